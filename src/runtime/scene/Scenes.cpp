/*
 * Keeps the list of loaded scene names and carries additive loads over several frames.
 * LoadAdditiveAsync reads and parses the data at once and queues an operation; Step, which
 * World::Update calls first, counts its frames and at last builds the objects. The active scene is
 * not stored here: it is the world's creation scene, which Step borrows while it builds. Objects
 * are tied to a scene by its name alone, so Unload finds them by walking the world's roots.
 */
#include "runtime/scene/Scenes.h"

#include "base/Json.h"
#include "base/ScopeExit.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneData.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/World.h"

#include <algorithm>

namespace Runtime
{

bool Scenes::IsLoaded(const std::string& name) const
{
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}

bool Scenes::Create(const std::string& name)
{
    if (name.empty() || IsLoaded(name))
        return false;
    m_names.push_back(name);
    return true;
}

// A name that is loaded already is not turned down: the load then builds its objects beside those
// that are there.
std::shared_ptr<SceneLoadOperation> Scenes::LoadAdditiveAsync(const std::string& name)
{
    try
    {
        for (const auto& bundle : AssetBundle::AllLoaded())
            if (bundle->Contains(name + ".scene"))
            {
                const auto asset = bundle->LoadAsset<RawAsset>(name + ".scene");
                if (!asset)
                    throw Base::FormatError("the bundle " + bundle->Name() + " holds it as another kind of asset");
                auto load = std::make_shared<SceneLoadOperation>(name, Base::ParseJson(asset->Bytes()),
                                                                 bundle->Name() + ": " + name + ".scene");
                m_loads.push_back(load);
                return load;
            }
        auto load =
            std::make_shared<SceneLoadOperation>(name, SceneLoading::ReadScene(name), "scenes/" + name + ".json");
        m_loads.push_back(load);
        return load;
    }
    catch (const std::exception& error)
    {
        Log::Error("The scene " + name + " cannot be loaded: " + error.what());
        return nullptr;
    }
}

bool Scenes::Unload(const std::string& name)
{
    const auto found = std::find(m_names.begin(), m_names.end(), name);
    if (found == m_names.end())
        return false;
    const bool wasActive = *found == Active();
    m_names.erase(found);
    // The active scene moves on first, so that what the destruction hooks create does not land in the dying scene.
    if (wasActive)
        m_world.SetCreationScene(m_names.empty() ? "" : m_names.front());
    // Gathered first, because the destruction takes roots out of the list walked here. Children go
    // with their roots; roots that SceneLoading keeps stay.
    std::vector<std::shared_ptr<SceneObject>> objects;
    for (const auto& root : m_world.Roots())
        if (root->IsAlive() && root->Scene() == name && !SceneLoading::IsKept(*root))
            objects.push_back(root);
    m_world.DestroyNow(objects);
    return true;
}

const std::string& Scenes::Active() const
{
    return m_world.CreationScene();
}

bool Scenes::SetActive(const std::string& name)
{
    if (!IsLoaded(name))
        return false;
    m_world.SetCreationScene(name);
    return true;
}

void Scenes::Step()
{
    if (m_loads.empty())
        return;
    // Loads that finish here may start others; those take their first step in the next frame.
    for (const auto& load : std::vector(m_loads))
    {
        // The first step gives 0.45 and the second 0.9; the third goes on to the build.
        if (++load->m_steps < 3)
        {
            load->m_progress = 0.45f * static_cast<float>(load->m_steps);
            continue;
        }
        std::erase(m_loads, load);
        // Create or another load may have listed the name in the meantime, and it must stand in
        // the list only once.
        if (!IsLoaded(load->m_sceneName))
            m_names.push_back(load->m_sceneName);
        // A copy, since the next line changes the string that CreationScene refers to.
        const std::string active = m_world.CreationScene();
        m_world.SetCreationScene(load->m_sceneName);
        {
            const Base::ScopeExit restore([&] { m_world.SetCreationScene(active); });
            try
            {
                SceneData::Instantiate(m_world, load->m_data, load->m_source);
            }
            catch (const std::exception& error)
            {
                // What was built of it is gone again; the scene counts as loaded, and empty.
                Log::Error("The scene " + load->m_sceneName + " cannot be built: " + error.what());
            }
        }
        // Frees the parsed data even while a caller still holds the operation.
        load->m_data = nullptr;
        load->m_progress = 1.0f;
        load->m_done = true;
    }
}

void Scenes::ResetTo(const std::string& name)
{
    // Running loads are left alone, so one begun earlier still adds its scene to this list.
    m_names = {name};
    m_world.SetCreationScene(name);
}

} // namespace Runtime
