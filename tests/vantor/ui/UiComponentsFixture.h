/*
 * Starts an application with a canvas and makes named rects under a given parent. A test calls
 * StartUi itself, with its own settings if it needs them, and before any rect, because the rects
 * go into the world that Start sets up.
 */
#pragma once

#include "runtime/scene/SceneObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "support/UiRects.h"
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

    using Placement = Testing::RectPlacement;

    std::shared_ptr<Runtime::RectTransform> Rect(const std::string& name, Runtime::SceneObject& parent,
                                                 const Placement& placement)
    {
        return Testing::MakeRect(World(), name, parent, placement);
    }

    std::shared_ptr<Runtime::RectTransform> Rect(const std::string& name, Runtime::SceneObject& parent)
    {
        return Rect(name, parent, Placement{});
    }

    // Both are null until StartUi has run; the canvas is a component of this object.
    std::shared_ptr<Runtime::SceneObject> canvasObject;
    std::shared_ptr<Runtime::Canvas> canvas;
};

} // namespace VantorTesting
