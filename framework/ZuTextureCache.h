// The process-wide store of loaded textures, keyed by the path exactly as the
// caller spells it. The first request for a path loads the image; every later
// one returns the same texture, which lives until the process ends. An image
// that fails to load stays an empty texture (null views, binding it binds no
// view) and is not tried again. Callers keep the plain pointer and never delete
// it. Model materials load their own textures and never come here.
#pragma once

#include "framework/ZuTexture.h"

#include <map>
#include <memory>
#include <string>

class ZuTextureCache {
public:
    static ZuTextureCache& GetInstance();

    // Never null. Paths compare byte by byte: "a/b.png" and "a\\b.png" are two entries.
    ZuTexture* Get(std::string path);

    ~ZuTextureCache();
    ZuTextureCache(const ZuTextureCache&) = delete;
    ZuTextureCache& operator=(const ZuTextureCache&) = delete;

    std::map<std::string, std::unique_ptr<ZuTexture>> Entries;

private:
    ZuTextureCache() = default;
};
