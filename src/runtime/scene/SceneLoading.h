#pragma once

#include "runtime/scene/SceneObject.h"

#include <boost/json/value.hpp>

#include <functional>
#include <string>

namespace Runtime
{

class World;

/// Scene loads that replace what is loaded, and the objects that outlive them.
///
/// An object kept across loads takes its whole tree with it; keeping a child keeps its root. A single load destroys
/// every other root object and runs their destruction hooks (`World::DestroyNow`), then builds the named scene, whose
/// objects wake at once.
class SceneLoading
{
public:
    /// Gives the scene data of a scene by name, or raises (`FileError` when there is no such scene). The application
    /// sets it to read "scenes/<name>.json" of its package.
    using SceneSource = std::function<boost::json::value(const std::string& name)>;

    static void SetSource(SceneSource source);
    /// The scene data of the package's scene of that name. Raises (`InvalidStateError` when no source is set).
    static boost::json::value ReadScene(const std::string& name);

    static void DontDestroyOnLoad(SceneObject& object);
    /// Whether the object, or its root, is kept across loads.
    static bool IsKept(const SceneObject& object);

    /// Replaces the loaded scenes by the named one, which becomes the active scene. A scene that cannot be read is
    /// logged and nothing changes: no object is destroyed. False then.
    static bool LoadSingle(World& world, const std::string& name);
};

} // namespace Runtime
