/*
 * Pairs a recency list, which holds the keys and textures, with a map from key to list position;
 * the two must change together. Find and Put move the touched entry to the front, so the back is
 * the next to evict.
 */
#include "render/CXTextCache.h"

#include "platform/Director.h"

CXTextCache::~CXTextCache() {
    Clear();
}

void CXTextCache::Remove(pf::Texture* texture) {
    if (!texture) return;
    if (const auto& cache = pf::Director::get().services().textures) cache->removeTexture(texture);
}

bool CXTextCache::Find(const std::string& key, pf::Texture*& texture) {
    auto found = m_mapEntries.find(key);
    if (found == m_mapEntries.end()) return false;
    // Splicing relinks the node without copying it, so the iterator stored in the map stays valid.
    m_listEntries.splice(m_listEntries.begin(), m_listEntries, found->second);
    texture = found->second->m_pTexture;
    return true;
}

void CXTextCache::Put(const std::string& key, pf::Texture* texture) {
    if (auto found = m_mapEntries.find(key); found != m_mapEntries.end()) {
        // Putting the same texture again must not remove it, since the entry goes on using it.
        if (found->second->m_pTexture != texture) Remove(found->second->m_pTexture);
        found->second->m_pTexture = texture;
        m_listEntries.splice(m_listEntries.begin(), m_listEntries, found->second);
        return;
    }
    m_listEntries.push_front({key, texture});
    m_mapEntries.emplace(key, m_listEntries.begin());
    while (m_listEntries.size() > m_nCapacity) {
        Remove(m_listEntries.back().m_pTexture);
        // The map entry goes first because its key is read from the node that pop_back destroys.
        m_mapEntries.erase(m_listEntries.back().m_strKey);
        m_listEntries.pop_back();
    }
}

void CXTextCache::Clear() {
    for (const XEntry& e : m_listEntries) Remove(e.m_pTexture);
    m_listEntries.clear();
    m_mapEntries.clear();
}
