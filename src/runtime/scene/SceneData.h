#pragma once

#include "runtime/scene/SceneObject.h"

#include <boost/json/value.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace Runtime
{

class World;

/// Builds scene objects from scene data, the form that scenes and templates share:
///
/// ```
/// {"objects":[{"name":"MAIN_CONTROLLER", "active":true, "tag":"Untagged", "layer":0,
///              "position":[0,0,0], "rotation":[0,90,0], "scale":[1,1,1],
///              "components":[{"class":"GameController", "SomeField":1}], "children":[...]}]}
/// ```
///
/// Beside "class", a component's members are its fields under their own names, set before its creation hook. Every
/// object is built before any creation hook runs; then the objects wake in file order. An unknown class, field or
/// member raises a `FormatError` that names `source` and the place ("scenes/MAIN.json: objects[0].components[1]: ...").
class SceneData
{
public:
    /// The roots that were built, in file order, under `parent` when one is given.
    static std::vector<std::shared_ptr<SceneObject>>
    Instantiate(World& world, const boost::json::value& data, std::string_view source, SceneObject* parent = nullptr);

    /// One object of the same form, as templates hold it.
    static std::shared_ptr<SceneObject> InstantiateObject(World& world, const boost::json::value& object,
                                                          std::string_view source, SceneObject* parent = nullptr);
};

} // namespace Runtime
