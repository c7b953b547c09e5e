#pragma once

#include "runtime/scene/SceneObject.h"

#include <memory>
#include <vector>

namespace Game
{

/// Visits `root` and then its descendants depth first, in child order. Without `includeInactive`, an inactive
/// descendant is skipped with everything below it; `root` itself is visited either way, as the helpers that work
/// "under an object" have it.
template <class Visit>
void ForEachUnder(Runtime::SceneObject& root, bool includeInactive, Visit visit)
{
    std::vector<Runtime::SceneObject*> pending{&root};
    while (!pending.empty())
    {
        Runtime::SceneObject* object = pending.back();
        pending.pop_back();
        visit(*object);
        const auto& children = object->Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if ((*child)->IsAlive() && (includeInactive || (*child)->ActiveSelf()))
                pending.push_back(child->get());
    }
}

/// The live components of type T under `root`, in the order of `ForEachUnder`.
template <class T>
std::vector<std::shared_ptr<T>> ComponentsUnder(Runtime::SceneObject& root, bool includeInactive)
{
    std::vector<std::shared_ptr<T>> found;
    ForEachUnder(root, includeInactive, [&](Runtime::SceneObject& object) {
        for (auto& component : object.GetComponents<T>())
            found.push_back(std::move(component));
    });
    return found;
}

} // namespace Game
