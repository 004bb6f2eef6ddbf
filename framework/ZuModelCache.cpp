#include "framework/ZuModelCache.h"

ZuModelCache& ZuModelCache::GetInstance()
{
    static ZuModelCache instance;
    return instance;
}

ZuModel* ZuModelCache::Get(std::string path)
{
    const auto found = Entries.find(path);
    if (found != Entries.end()) return found->second.get();
    auto model = std::make_unique<ZuModel>();
    model->Load(path);  // a failure leaves the model empty, which is what is kept
    return Entries.emplace(std::move(path), std::move(model)).first->second.get();
}

ZuModelCache::~ZuModelCache()
{
    for (auto& [path, model] : Entries) model->Release();
    Entries.clear();
}
