// The process-wide store of loaded models, keyed by the path exactly as the
// caller spells it. The first request for a path loads the file; every later one
// returns the same model, which lives until the process ends. A file that fails
// to load stays an empty model (it draws and ray-tests nothing) and is not tried
// again. Callers keep the plain pointer and never delete it.
#pragma once

#include "framework/ZuModel.h"

#include <map>
#include <memory>
#include <string>

class ZuModelCache {
public:
    static ZuModelCache& GetInstance();

    // Never null. Paths compare byte by byte: "a/b.gltf" and "a\\b.gltf" are two entries.
    ZuModel* Get(std::string path);

    ~ZuModelCache();
    ZuModelCache(const ZuModelCache&) = delete;
    ZuModelCache& operator=(const ZuModelCache&) = delete;

    std::map<std::string, std::unique_ptr<ZuModel>> Entries;

private:
    ZuModelCache() = default;
};
