#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/ui/LayoutElement.h"
#include "vantor/core/BaseBehaviour.h"

namespace Runtime
{
class RectTransform;
}

namespace Vantor
{

/// Keeps the place of a showcased object in its layout while the object sits on a showcase layer: the same parent,
/// sibling index, rect and layout sizes.
class ShowcasePlaceholder : public BaseBehaviour
{
public:
    static void RegisterType();

    /// Takes the showcased object's place.
    virtual void Initialize(Runtime::SceneObject& showcased);
    /// Copies anchor max, anchor min, pivot, local scale, size delta and anchored position, in that order.
    static void CopyUiRect(Runtime::RectTransform& source, Runtime::RectTransform& destination);

    Runtime::Ref<Runtime::SceneObject> original;
    Runtime::Ref<Runtime::LayoutElement> layoutElement;
};

} // namespace Vantor
