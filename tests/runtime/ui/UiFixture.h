/*
 * Starts an application for each test from a nearly empty package in a temporary folder and gives
 * it one canvas object. Tests add their own rects below that object and run frames or load scenes
 * themselves.
 */
#pragma once

#include "runtime/Application.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/types/RuntimeTypes.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "support/Paths.h"
#include "support/UiRects.h"

#include <gtest/gtest.h>

#include <optional>

namespace Testing
{

/// An application on a 1080 × 1920 screen with a root canvas, and a way to build UI rects under it.
class UiFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The type registry outlives a single test, so a later test in the same process finds
        // Canvas there and does not register the types again.
        if (!Runtime::TypeRegistry::Instance().Find<Runtime::Canvas>())
            Runtime::RegisterTypes();
        folder.Write("package/app.json", "{}");
        Runtime::ApplicationSettings settings;
        settings.packagePath = folder / "package";
        settings.homePath = folder / "home";
        application.emplace(std::move(settings));
        canvasObject = application->GetWorld().CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Runtime::Canvas>();
    }
    void TearDown() override
    {
        // The world is shut down while the application still exists, since the fixture's own
        // pointers keep the canvas and its object alive past this point.
        application->GetWorld().Shutdown();
        application.reset();
    }

    using Placement = Testing::RectPlacement;

    std::shared_ptr<Runtime::RectTransform> Rect(const std::string& name, Runtime::SceneObject& parent,
                                                 const Placement& placement)
    {
        return Testing::MakeRect(application->GetWorld(), name, parent, placement);
    }

    // Declared first and so destroyed last.
    TemporaryFolder folder;
    std::optional<Runtime::Application> application;
    std::shared_ptr<Runtime::SceneObject> canvasObject;
    std::shared_ptr<Runtime::Canvas> canvas;
};

} // namespace Testing
