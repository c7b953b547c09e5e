#pragma once

namespace Runtime
{
class SceneObject;
}

namespace Vantor
{

class SceneObjectUtils
{
public:
    /// Destroys every child of a live container; they go at the end of the frame, as every destroyed object does.
    static void DestroyAllChildren(Runtime::SceneObject* container);
};

} // namespace Vantor
