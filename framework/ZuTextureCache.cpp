/*
 * Looks a path up in one map and loads its texture on a miss. The map owns the textures through
 * unique_ptr, so pointers already handed out stay valid as entries are added.
 */
#include "framework/ZuTextureCache.h"

ZuTextureCache& ZuTextureCache::GetInstance()
{
    static ZuTextureCache instance;
    return instance;
}

ZuTexture* ZuTextureCache::Get(std::string path)
{
    const auto found = Entries.find(path);
    if (found != Entries.end()) return found->second.get();
    auto texture = std::make_unique<ZuTexture>();
    texture->Load(path, false, false, false);  // a failure leaves the texture empty, which is what is kept
    return Entries.emplace(std::move(path), std::move(texture)).first->second.get();
}

ZuTextureCache::~ZuTextureCache()
{
    for (auto& [path, texture] : Entries) texture->Release();
    Entries.clear();
}
