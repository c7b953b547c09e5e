/*
 * Puts a substitute into the slot of a showcased object, so that the layout around it keeps its
 * shape. Initialize must run while the object is still under its old parent, as it reads
 * everything from there; ShowcaseLayer uses CopyUiRect again for the way back.
 */
#include "vantor/ui/ShowcasePlaceholder.h"

#include "base/Errors.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/RectTransform.h"

namespace Vantor
{

namespace
{

// Throws instead of returning null, so Initialize needs a UI rect on both objects.
Runtime::RectTransform& RectOf(Runtime::SceneObject& object)
{
    auto* rect = Runtime::RectTransform::Of(object);
    if (!rect)
        throw Base::ArgumentError("The object " + object.Name() + " has no UI rect");
    return *rect;
}

} // namespace

void ShowcasePlaceholder::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<ShowcasePlaceholder, BaseBehaviour>("Vantor");
}

void ShowcasePlaceholder::Initialize(Runtime::SceneObject& showcased)
{
    original = &showcased;
    auto element = Owner().GetComponent<Runtime::LayoutElement>();
    if (!element)
        element = Owner().AddComponent<Runtime::LayoutElement>();
    layoutElement = element;

    auto& own = RectOf(Owner());
    auto& source = RectOf(showcased);
    // Read before the placeholder joins the same parent, which could shift it.
    const int index = showcased.SiblingIndex();
    own.SetParent(showcased.Parent(), true);
    if (showcased.Parent())
        Owner().SetSiblingIndex(index);
    // Follows SetParent, whose kept world place it overwrites with the source's own values.
    CopyUiRect(source, own);

    // The sizes are sampled once; later changes to the showcased object don't reach the
    // placeholder.
    element->SetMinWidth(Runtime::LayoutUtility::GetMinWidth(source));
    element->SetPreferredWidth(Runtime::LayoutUtility::GetPreferredWidth(source));
    element->SetFlexibleWidth(Runtime::LayoutUtility::GetFlexibleWidth(source));
    element->SetMinHeight(Runtime::LayoutUtility::GetMinHeight(source));
    element->SetPreferredHeight(Runtime::LayoutUtility::GetPreferredHeight(source));
    element->SetFlexibleHeight(Runtime::LayoutUtility::GetFlexibleHeight(source));
    bool ignores = false;
    // The first component that can ignore the layout decides. If it does, the placeholder takes no
    // room either; with none, it takes part.
    for (const auto& component : showcased.Components())
        if (const auto* ignorer = dynamic_cast<const Runtime::ILayoutIgnorer*>(component.get()))
        {
            ignores = ignorer->ignoreLayout();
            break;
        }
    element->SetIgnoreLayout(ignores);
}

void ShowcasePlaceholder::CopyUiRect(Runtime::RectTransform& source, Runtime::RectTransform& destination)
{
    // Anchors and pivot go first because size delta and anchored position are measured against
    // them.
    destination.SetAnchorMax(source.anchorMax());
    destination.SetAnchorMin(source.anchorMin());
    destination.SetPivot(source.pivot());
    destination.Owner().GetTransform().localScale = source.Owner().GetTransform().localScale;
    destination.SetSizeDelta(source.sizeDelta());
    destination.SetAnchoredPosition(source.anchoredPosition());
}

} // namespace Vantor
