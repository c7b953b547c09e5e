#include "base/Files.h"
#include "corvane/assets/ResourceManager.h"
#include "corvane/core/Facade.h"
#include "game/helpers/ExpressionHelper.h"
#include "runtime/io/WebRequest.h"
#include "runtime/routines/Routine.h"
#include "uikit/NTexture.h"

namespace Game
{

namespace
{

using TextureAnswer = std::function<void(const std::shared_ptr<UiKit::NTexture>&)>;

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Every failure answers the same way: with none.
Runtime::Routine StreamTexture(std::string url, TextureAnswer answer)
{
    if (url.empty())
    {
        answer(nullptr);
        co_return;
    }
    const auto request = Runtime::WebRequest::Get(url)->SendWebRequest();
    auto done = Runtime::WaitFor(request);
    co_await done;
    std::shared_ptr<UiKit::NTexture> texture;
    if (!request->Error())
    {
        try
        {
            // A copy of the texture that the request made, as the engine does before it hands it to the UI.
            texture = std::make_shared<UiKit::NTexture>(
                std::make_shared<Runtime::Texture>(Runtime::AssetName(url), request->Data()));
        }
        catch (const Base::FormatError&)
        {
            texture.reset();
        }
    }
    answer(texture);
}

void Start(const std::string& url, TextureAnswer answer)
{
    // Without a facade or its resource manager there is nowhere to run: a failure like any other.
    std::shared_ptr<CorvaneEngine::ResourceManager> resources;
    try
    {
        resources = CorvaneEngine::Facade::SharedInstance()->ResourceManager();
    }
    catch (const Base::Error&)
    {}
    if (!resources)
    {
        answer(nullptr);
        return;
    }
    resources->StartRoutine(
        StreamTexture(JoinPath(ExpressionHelper::GetPlatFormStreamingAssetsPath(), url), std::move(answer)));
}

} // namespace

void ExpressionHelper::WriteAllBytesToFileByWWW(const std::string& path,
                                                const std::shared_ptr<Runtime::WebRequest>& www)
{
    if (!www || path.empty())
        return;
    WriteAllBytesToFile(path, www->Data());
}

void ExpressionHelper::LuaGetAssetsUiTextureByUrl(const std::string& url, Script::Function lf)
{
    Start(url, [lf = std::move(lf)](const std::shared_ptr<UiKit::NTexture>& texture) mutable {
        // Released right after its one answer.
        const Script::Function answer = std::exchange(lf, Script::Function());
        if (!answer)
            return;
        if (texture)
            answer.Call(texture);
        else
            answer.Call();
    });
}

void ExpressionHelper::GetAssetsUiTextureByUrl(const std::string& url, TextureAnswer ac)
{
    Start(url, [ac = std::move(ac)](const std::shared_ptr<UiKit::NTexture>& texture) {
        if (ac)
            ac(texture);
    });
}

} // namespace Game
