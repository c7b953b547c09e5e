/*
 * Builds the store of loose values while the framework loads. The asset loader is declared as a
 * dependency, then fetched from the default provider to read each resource path in turn into one
 * shared store. The system reports ready after the last path, even if some dictionaries were not
 * found.
 */
#include "vantor/collections/OrphanVariablesBootstrap.h"

#include "vantor/assets/IAssetLoader.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

void OrphanVariablesBootstrap::RegisterType()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    // The interface is registered first, as the next line names it as the base of OrphanVariables.
    registry.Register<IVariableProvider>("Vantor");
    registry.Register<OrphanVariables, IVariableProvider>("Vantor");
    LoadableSystemTypes::Register<OrphanVariablesBootstrap, BaseBehaviour>();
}

void OrphanVariablesBootstrap::DeclareDependencies(DependencyAttributes& attributes) const
{
    BehaviourSystem<OrphanVariablesBootstrap>::DeclareDependencies(attributes);
    // InitializeSystem uses the loader without a null check, so it relies on this declaration.
    attributes.Service<IAssetLoader>();
}

void OrphanVariablesBootstrap::InitializeSystem()
{
    const auto provider = ServiceProvider::DefaultProvider();
    const auto loader = provider->GetService<IAssetLoader>();
    orphanVariables = std::make_shared<OrphanVariables>();
    provider->AddService<OrphanVariables>(orphanVariables);
    for (const auto& path : resourcePaths)
    {
        // List order is priority: with a key in both the first and second path, the second one's
        // value stays.
        if (const auto values = loader->LoadJson<OrphanVariables::Values>(path))
            orphanVariables->AddRange(*values);
        else
            Runtime::Log::Error("[OrphanVariables] Could not find orphan variables dictionary at resource path \"" +
                                path + "\"");
    }
    SetSystemStatus(SystemStatus::ready);
}

} // namespace Vantor
