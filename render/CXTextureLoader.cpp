/*
 * Turns image names into bitmaps backed by engine textures and counts how many loaded bitmaps
 * share each texture. Load adds to the count and may register the bitmap; FreeMyBitmap takes one
 * off and removes the texture with its last user. Release empties the register through
 * FreeMyBitmap. Bitmaps the sprite manager holds are passed over, so their counts stay.
 */
#include "render/CXTextureLoader.h"

#include <unordered_map>

#include "platform/Director.h"
#include "platform/Log.h"
#include "render/CXSpriteManager.h"

std::vector<_MyBitmap*> CXTextureLoader::m_vecMyBitmapManager;
CXSpriteManager* CXTextureLoader::m_pSpriteManager = nullptr;

namespace {

// The engine cache hands the same texture to every load of a name, so a
// texture may back several bitmaps; it is removed with the last of them.
std::unordered_map<pf::Texture*, int>& textureUsers() {
    static std::unordered_map<pf::Texture*, int> users;
    return users;
}

bool kept(const _MyBitmap* bitmap) {
    // With no sprite manager set, nothing counts as kept.
    return CXTextureLoader::m_pSpriteManager && CXTextureLoader::m_pSpriteManager->IsHeld(bitmap);
}

}  // namespace

_MyBitmap* CXTextureLoader::Load(const std::string& name, int id) {
    const auto& cache = pf::Director::get().services().textures;
    pf::Texture* texture = cache ? cache->addImage(name + ".png") : nullptr;
    if (!texture) {
        pf::log("Warning: CXTextureLoader::Load");
        return nullptr;
    }
    auto* bitmap = new _MyBitmap();
    bitmap->m_pTexture = texture;
    // A new entry starts at 0, so the first load makes it 1; a second load that gets the same
    // texture makes it 2, and the texture then survives the first free.
    ++textureUsers()[texture];
    if (id >= 0) m_vecMyBitmapManager.push_back(bitmap);
    return bitmap;
}

void CXTextureLoader::Prefetch(const std::vector<std::string>& names, const std::vector<std::string>& lasting) {
    const auto& cache = pf::Director::get().services().textures;
    if (!cache) return;
    auto png = [](const std::vector<std::string>& list) {
        std::vector<std::string> files;
        files.reserve(list.size());
        for (const std::string& name : list) files.push_back(name + ".png");
        return files;
    };
    cache->prefetch(png(names), png(lasting));
}

void CXTextureLoader::FreeMyBitmap(_MyBitmap* bitmap) {
    if (!bitmap || kept(bitmap)) return;
    if (pf::Texture* texture = bitmap->m_pTexture) {
        // Bitmaps made elsewhere (downloads) are their texture's only user.
        auto users = textureUsers().find(texture);
        const bool last = users == textureUsers().end() || --users->second <= 0;
        if (last) {
            if (users != textureUsers().end()) textureUsers().erase(users);
            if (const auto& cache = pf::Director::get().services().textures) cache->removeTexture(texture);
        }
    }
    delete bitmap;
}

void CXTextureLoader::Release() {
    std::vector<_MyBitmap*> registered;
    // The register is emptied before the frees, so a bitmap the sprite manager keeps leaves it
    // too, and a later Release does not reach it.
    registered.swap(m_vecMyBitmapManager);
    for (_MyBitmap* bitmap : registered) FreeMyBitmap(bitmap);
}
