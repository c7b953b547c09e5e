#pragma once

#include "vantor/VantorTesting.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/systems/BehaviourSystem.h"
#include "vantor/systems/LoadableSystemTypes.h"

#include <boost/describe/class.hpp>

#include <string>
#include <vector>

namespace VantorTesting
{

/// Every probe's start, in order: "Probe<1> ".
inline std::string probeJournal;

/// A system for the loader's tests: its dependencies and the way its start goes are set per object, in scene data
/// or by the test. Each N is a type of its own.
template <int N>
class Probe : public Vantor::BehaviourSystem<Probe<N>>
{
public:
    enum StartMode
    {
        readyAtOnce = 0,
        readyLater = 1,
        failAtOnce = 2,
        raise = 3,
        neverReport = 4,
    };

    int startMode = readyAtOnce;
    /// For `readyLater`: the frames after the start at which the system reports ready.
    int framesToReady = 1;
    /// Full names of the systems it depends on.
    std::vector<std::string> dependsOn;
    std::vector<std::string> weakDependsOn;
    /// Full names of the service interfaces it needs.
    std::vector<std::string> needsServices;

    int initializeCalls = 0;

    void DeclareDependencies(Vantor::DependencyAttributes& attributes) const override
    {
        for (const auto& name : dependsOn)
            attributes.systems.push_back(Vantor::DependsOnSystemAttribute::Named(name));
        for (const auto& name : weakDependsOn)
            attributes.systems.push_back(Vantor::DependsOnSystemAttribute::Named(name, true));
        for (const auto& name : needsServices)
            attributes.services.push_back({Runtime::TypeRegistry::Instance().Find(name)});
    }

    void InitializeSystem() override
    {
        ++initializeCalls;
        probeJournal += Base::ClassName(typeid(*this)) + " ";
        switch (startMode)
        {
        case readyAtOnce:
            this->SetSystemStatus(Vantor::SystemStatus::ready);
            break;
        case failAtOnce:
            this->SetSystemStatus(Vantor::SystemStatus::failed);
            break;
        case raise:
            throw Base::InvalidStateError("cannot start");
        default:
            m_framesLeft = framesToReady;
            break;
        }
    }

    static void Register()
    {
        if (!Runtime::TypeRegistry::Instance().Find<Probe>())
            Vantor::LoadableSystemTypes::Register<Probe, Vantor::BaseBehaviour>("Test");
    }

protected:
    void Update() override
    {
        if (startMode == readyLater && this->systemStatus() == Vantor::SystemStatus::initializing &&
            --m_framesLeft <= 0)
            this->SetSystemStatus(Vantor::SystemStatus::ready);
    }

private:
    int m_framesLeft = 0;

    BOOST_DESCRIBE_CLASS(Probe, (), (startMode, framesToReady, dependsOn, weakDependsOn, needsServices), (), ())
};

inline void RegisterProbes()
{
    RegisterTypes();
    Probe<1>::Register();
    Probe<2>::Register();
    Probe<3>::Register();
    Probe<4>::Register();
    Probe<5>::Register();
    Probe<6>::Register();
}

} // namespace VantorTesting
