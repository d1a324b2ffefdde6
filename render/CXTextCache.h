#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

namespace pf {
struct Texture;
}

// Rendered strings as engine textures under a key naming the text and how it
// was rendered, the least recently used dropped (its texture removed) past
// the capacity. A failed rendering is kept as a null texture so it is not
// retried every frame.
class CXTextCache {
public:
    static constexpr size_t kDefaultCapacity = 128;  // strings

    explicit CXTextCache(size_t capacity = kDefaultCapacity) : m_nCapacity(capacity > 0 ? capacity : 1) {}
    ~CXTextCache();
    CXTextCache(const CXTextCache&) = delete;
    CXTextCache& operator=(const CXTextCache&) = delete;

    // True when the key is known; `texture` is then its texture (maybe null).
    bool Find(const std::string& key, pf::Texture*& texture);
    void Put(const std::string& key, pf::Texture* texture);
    void Clear();
    size_t Size() const { return m_listEntries.size(); }

private:
    struct XEntry {
        std::string m_strKey;
        pf::Texture* m_pTexture;
    };
    static void Remove(pf::Texture* texture);

    size_t m_nCapacity;
    std::list<XEntry> m_listEntries;  // most recent first
    std::unordered_map<std::string, std::list<XEntry>::iterator> m_mapEntries;
};
