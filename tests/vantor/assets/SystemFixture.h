#pragma once

#include "runtime/Application.h"
#include "support/Paths.h"
#include "vantor/VantorMoreTypes.h"
#include "vantor/VantorTesting.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/SystemLoader.h"

#include <gtest/gtest.h>

#include <optional>

namespace VantorTesting
{

/// An application over a package in a temporary folder, with a system loader on its scene. Write the package's files
/// before `Start`.
class SystemFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTypes();
        Vantor::RegisterMoreTypes();
        folder.Write("package/app.json", "{}");
    }
    void TearDown() override
    {
        if (application)
            application->GetWorld().Shutdown();
        application.reset();
        Vantor::Messenger::RemoveAllObservers();
        Vantor::ServiceProvider::ResetDefaultProvider();
    }

    void Start(Runtime::ApplicationSettings settings = {})
    {
        settings.packagePath = folder / "package";
        settings.homePath = folder / "home";
        application.emplace(std::move(settings));
        loader = Add<Vantor::SystemLoader>();
    }
    Runtime::World& World() { return application->GetWorld(); }

    template <class T, class Configure>
    std::shared_ptr<T> Add(Configure configure)
    {
        return World().CreateObject(Base::ClassName(typeid(T)))->AddComponent<T>(configure);
    }
    template <class T>
    std::shared_ptr<T> Add()
    {
        return Add<T>([](T&) {});
    }

    /// Frames of 0.25 s: the loader's start delay of 0.5 s passes in the third.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            application->RunFrame(0.25);
    }

    Testing::TemporaryFolder folder;
    std::optional<Runtime::Application> application;
    std::shared_ptr<Vantor::SystemLoader> loader;
    LogCapture log;
};

} // namespace VantorTesting
