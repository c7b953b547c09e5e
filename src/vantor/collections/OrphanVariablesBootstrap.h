#pragma once

#include "vantor/collections/OrphanVariables.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

#include <string>
#include <vector>

namespace Vantor
{

/// Loads the balance files through the asset-loader service, later files overriding earlier keys, and offers the
/// result as the service `OrphanVariables`. A missing file is logged and skipped.
class OrphanVariablesBootstrap : public BehaviourSystem<OrphanVariablesBootstrap>
{
public:
    static void RegisterType();

    void DeclareDependencies(DependencyAttributes& attributes) const override;
    void InitializeSystem() override;

    std::vector<std::string> resourcePaths = {"StaticData/OrphanVariables"};
    std::shared_ptr<OrphanVariables> orphanVariables;

    BOOST_DESCRIBE_CLASS(OrphanVariablesBootstrap, (), (resourcePaths), (), ())
};

} // namespace Vantor
