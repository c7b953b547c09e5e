#include "runtime/scene/SceneLoading.h"

#include "runtime/io/Log.h"
#include "runtime/scene/SceneData.h"
#include "runtime/scene/Scenes.h"
#include "runtime/scene/World.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Runtime
{

namespace
{

SceneLoading::SceneSource& Source()
{
    static SceneLoading::SceneSource source;
    return source;
}

// The roots that outlive scene loads. Weak, so that a destroyed root simply drops out.
std::vector<std::weak_ptr<SceneObject>>& KeptRoots()
{
    static std::vector<std::weak_ptr<SceneObject>> roots;
    return roots;
}

const SceneObject& RootOf(const SceneObject& object)
{
    const SceneObject* root = &object;
    while (root->Parent())
        root = root->Parent();
    return *root;
}

} // namespace

void SceneLoading::SetSource(SceneSource source)
{
    Source() = std::move(source);
}

void SceneLoading::DontDestroyOnLoad(SceneObject& object)
{
    if (!object.IsAlive() || IsKept(object))
        return;
    auto& roots = KeptRoots();
    std::erase_if(roots, [](auto& weak) { return weak.expired(); });
    roots.push_back(std::static_pointer_cast<SceneObject>(
        std::const_pointer_cast<Base::Object>(RootOf(object).shared_from_this())));
}

bool SceneLoading::IsKept(const SceneObject& object)
{
    const SceneObject& root = RootOf(object);
    return std::any_of(KeptRoots().begin(), KeptRoots().end(), [&](auto& weak) { return weak.lock().get() == &root; });
}

boost::json::value SceneLoading::ReadScene(const std::string& name)
{
    if (!Source())
        throw Base::InvalidStateError("no scene source is set");
    return Source()(name);
}

bool SceneLoading::LoadSingle(World& world, const std::string& name)
{
    const std::string file = "scenes/" + name + ".json";
    boost::json::value data;
    try
    {
        data = ReadScene(name);
    }
    catch (const std::exception& error)
    {
        Log::Error("The scene " + name + " cannot be loaded: " + error.what());
        return false;
    }

    // As in an engine, the replaced scenes go first: their destruction hooks run, with what dies beside them still
    // reachable, before the new scene's objects wake. So a scene controller that the new scene brings again starts
    // after the old one has shut down, and the old one's last calls never reach the new scene.
    std::vector<std::shared_ptr<SceneObject>> replaced;
    for (const auto& root : world.Roots())
        if (root->IsAlive() && !IsKept(*root))
            replaced.push_back(root);
    world.DestroyNow(replaced);

    world.GetScenes().ResetTo(name);
    try
    {
        SceneData::Instantiate(world, data, file);
    }
    catch (const std::exception& error)
    {
        // What was built of it is gone again; the old scene is gone too, as the load had begun.
        Log::Error("The scene " + name + " cannot be loaded: " + error.what());
        return false;
    }
    return true;
}

} // namespace Runtime
