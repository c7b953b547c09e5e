#pragma once

#include "base/Object.h"

#include <boost/json/value.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Runtime
{

class World;

/// The additive load of a scene. It takes a few frames, as the engine's do: its progress reads 0 in the frame it
/// starts, rises by 0.45 in each of the next two, and in the third the scene's objects are built and wake, and the
/// load is done with progress 1.
class SceneLoadOperation : public Base::Object
{
public:
    SceneLoadOperation(std::string sceneName, boost::json::value data, std::string source)
        : m_sceneName(std::move(sceneName)), m_data(std::move(data)), m_source(std::move(source))
    {}

    const std::string& SceneName() const { return m_sceneName; }
    bool IsDone() const { return m_done; }
    float Progress() const { return m_progress; }

private:
    friend class Scenes;

    std::string m_sceneName;
    boost::json::value m_data;
    std::string m_source;
    int m_steps = 0;
    float m_progress = 0.0f;
    bool m_done = false;
};

/// The scenes of a world, by name, in the order in which they were loaded, and the active one, in which new objects
/// are created. The world starts with its first scene, "MAIN", loaded and active; a single load (`SceneLoading`)
/// leaves its scene the only one.
///
/// A scene is found by name, first as "<name>.scene" in a loaded asset bundle, then as the package's
/// "scenes/<name>.json"; both hold scene data. Main thread only.
class Scenes
{
public:
    explicit Scenes(World& world) : m_world(world) {}

    bool IsLoaded(const std::string& name) const;
    /// The loaded scenes' names, in load order.
    const std::vector<std::string>& Names() const { return m_names; }

    /// A new empty scene; false when one of that name is loaded already.
    bool Create(const std::string& name);
    /// Starts an additive load. None, with an error logged, when no bundle and no package has the scene or its data
    /// cannot be read; the scene is read at once, so a bundle may be unloaded while the load runs.
    std::shared_ptr<SceneLoadOperation> LoadAdditiveAsync(const std::string& name);
    /// Forgets the scene and destroys its objects, whose hooks have run when it returns (`World::DestroyNow`). When it
    /// was active, the first scene still loaded becomes active. False for a scene that is not loaded.
    bool Unload(const std::string& name);

    const std::string& Active() const;
    /// False, changing nothing, for a scene that is not loaded.
    bool SetActive(const std::string& name);

    /// The world's first step of each frame: advances the running loads.
    void Step();
    /// After a single load: the scene is the only one, and active.
    void ResetTo(const std::string& name);

private:
    World& m_world;
    std::vector<std::string> m_names{"MAIN"};
    std::vector<std::shared_ptr<SceneLoadOperation>> m_loads;
};

} // namespace Runtime
