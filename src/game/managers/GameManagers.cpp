#include "game/managers/GameManagers.h"

#include "corvane/core/Environment.h"
#include "runtime/Application.h"
#include "runtime/assets/Resources.h"

#include <algorithm>

namespace Game
{

void GameResourceManager::LoadTemplates(const std::string& abName, const std::vector<std::string>& assetNames,
                                        Script::Function func, bool once)
{
    if (Runtime::Application::Current().Platform() == Runtime::PlatformKind::Editor)
    {
        std::string folder = abName;
        std::replace(folder.begin(), folder.end(), '_', '/');
        Base::ValueList loaded;
        for (const auto& name : assetNames)
        {
            auto asset = Runtime::Resources::Load(folder + "/" + name);
            if (!asset)
                break;
            loaded.emplace_back(std::move(asset));
        }
        if (!loaded.empty())
        {
            if (func)
                func.Call(Base::ValueList{Base::Value(std::move(loaded))});
            return;
        }
    }
    LoadAsset(abName, assetNames, nullptr, [this, abName, func = std::move(func), once](const Assets& assets) mutable {
        Base::ValueList list;
        for (const auto& asset : assets)
            list.emplace_back(asset);
        // Released right after its one answer, also when it fails.
        const Script::Function answer = std::exchange(func, Script::Function());
        try
        {
            if (answer)
                answer.Call(Base::ValueList{Base::Value(std::move(list))});
        }
        catch (const std::exception&)
        {
            if (once)
                UnloadAssetBundle(abName, false);
            throw;
        }
        if (once)
            UnloadAssetBundle(abName, false);
    });
}

} // namespace Game
