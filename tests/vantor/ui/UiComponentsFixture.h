#pragma once

#include "runtime/scene/SceneObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "vantor/assets/SystemFixture.h"

namespace VantorTesting
{

/// A system loader's application with a root canvas, and UI rects made under it.
class UiComponentsFixture : public SystemFixture
{
protected:
    void StartUi(Runtime::ApplicationSettings settings = {})
    {
        Start(std::move(settings));
        canvasObject = World().CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Runtime::Canvas>();
    }

    struct Placement
    {
        glm::vec2 anchorMin{0.5f};
        glm::vec2 anchorMax{0.5f};
        glm::vec2 pivot{0.5f};
        glm::vec2 anchoredPosition{0.0f};
        glm::vec2 sizeDelta{100.0f};
    };

    std::shared_ptr<Runtime::RectTransform> Rect(const std::string& name, Runtime::SceneObject& parent,
                                                 const Placement& placement)
    {
        auto object = World().CreateObject(name);
        object->SetParent(&parent);
        auto rect = object->AddComponent<Runtime::RectTransform>();
        rect->SetAnchorMin(placement.anchorMin);
        rect->SetAnchorMax(placement.anchorMax);
        rect->SetPivot(placement.pivot);
        rect->SetSizeDelta(placement.sizeDelta);
        rect->SetAnchoredPosition(placement.anchoredPosition);
        return rect;
    }

    std::shared_ptr<Runtime::RectTransform> Rect(const std::string& name, Runtime::SceneObject& parent)
    {
        return Rect(name, parent, Placement{});
    }

    std::shared_ptr<Runtime::SceneObject> canvasObject;
    std::shared_ptr<Runtime::Canvas> canvas;
};

} // namespace VantorTesting
