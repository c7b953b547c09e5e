#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/World.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/systems/LoadableSystemBase.h"

#include <memory>

namespace Vantor
{

/// A client that is a scene component takes its configuration through this instead of its constructor.
template <class TConfiguration>
class IMonoClient
{
public:
    virtual ~IMonoClient() = default;
    virtual void SetConfiguration(std::shared_ptr<TConfiguration> configuration) = 0;
};

template <class TClient, class TConfiguration = void>
class ClientLoader;

/// A loadable component whose start makes a plain client object, for where the working object is not a scene
/// component. It registers with the loader on its first frame, like any system; it is no singleton.
template <class TClient>
class ClientLoader<TClient, void> : public Runtime::Component, public LoadableSystemBase
{
public:
    /// The client, once the loader has started this system.
    std::shared_ptr<TClient> Client;
    /// The provider of the preparation, from which the client is built.
    std::shared_ptr<ServiceProvider> serviceProvider;

    void PrepareSystemForLoader() override
    {
        serviceProvider = ServiceProvider::DefaultProvider();
        LoadableSystemBase::PrepareSystemForLoader();
    }

    /// Makes the client with its parameterless constructor; then ready.
    void InitializeSystem() override
    {
        if constexpr (std::is_default_constructible_v<TClient> && !std::is_abstract_v<TClient>)
        {
            Client = std::make_shared<TClient>();
            SetSystemStatus(SystemStatus::ready);
        }
        else
        {
            throw Base::NotSupportedError(Base::ClassName(typeid(TClient)) + " has no parameterless constructor");
        }
    }

protected:
    void Start() override { PrepareSystemForLoader(); }
};

/// The same, with a configuration that is filled from the provider's services before the client is made; the
/// system also waits for those services. A client that is a scene component (an `IMonoClient`) is the first live one
/// in the world and receives the configuration; any other client is made with it.
template <class TClient, class TConfiguration>
class ClientLoader : public ClientLoader<TClient, void>
{
public:
    static constexpr bool DependOnConfigurationServices = true;

    void InitializeSystem() override
    {
        auto configuration = CreateConfigurationObject();
        PopulateConfigurationObject(*configuration);
        if constexpr (std::is_base_of_v<IMonoClient<TConfiguration>, TClient>)
            this->Client = InitializeMonoClient(this->GetWorld(), std::move(configuration));
        else
            this->Client = InstantiateActivatableClient(std::move(configuration));
        this->SetSystemStatus(SystemStatus::ready);
    }

    /// The first live client component in the world, given the configuration; raises when there is none.
    static std::shared_ptr<TClient> InitializeMonoClient(Runtime::World& world,
                                                         std::shared_ptr<TConfiguration> configuration)
    {
        const auto clients = world.FindObjectsOfType<TClient>();
        if (clients.empty())
            throw Base::InvalidStateError("There is no " + Base::ClassName(typeid(TClient)) + " in the scene");
        clients.front()->SetConfiguration(std::move(configuration));
        return clients.front();
    }

    static std::shared_ptr<TClient> InstantiateActivatableClient(std::shared_ptr<TConfiguration> configuration)
    {
        return std::make_shared<TClient>(std::move(configuration));
    }

protected:
    /// A new configuration whose service fields are filled from this loader's provider.
    virtual std::shared_ptr<TConfiguration> CreateConfigurationObject()
    {
        auto configuration = std::make_shared<TConfiguration>();
        if constexpr (HasServiceFields<TConfiguration>)
            this->serviceProvider->Build(*configuration);
        return configuration;
    }
    /// Lets a subclass fill in the rest before the client is made.
    virtual void PopulateConfigurationObject(TConfiguration& /*configuration*/) {}

    /// The class's own dependencies, then one on every service that the configuration asks for.
    std::shared_ptr<SystemDependencyObserver> CreateDependencyObserver() override
    {
        auto dependencies = SystemDependencyObserver::GetDependentTypeFromAttribute(*this);
        for (const auto* type : ServiceProvider::GetServiceFields<TConfiguration>())
            dependencies.push_back(std::make_shared<ServiceDependency>(*type));
        return SystemDependencyObserver::Create(std::move(dependencies), this->SuccessCallback(),
                                                this->FailureCallback());
    }
};

} // namespace Vantor
