#pragma once

#include "vantor/economy/AwardableService.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/ClientLoader.h"

namespace Vantor
{

/// Brings up the award service: offers it as `IAwarder`, adds one of every importable handler class, and grants a
/// single item for each "giveReward" message.
class AwardableServiceBootstrap : public ClientLoader<AwardableService>, public IMessageObserver
{
public:
    static constexpr const char* MessageGiveReward = "giveReward";
    static constexpr const char* ParamKind = "kind";
    static constexpr const char* ParamQuantity = "quantity";
    static constexpr const char* ParamComponents = "components";
    static constexpr const char* ParamReason = "reason";
    static constexpr const char* ParamSource = "source";
    static constexpr const char* ParamTransaction = "transaction";

    static void RegisterType();

    void InitializeSystem() override;

private:
    void OnGiveReward(SmartDictionary& parameters);
};

/// The bootstrap under its former name. Use IAwarder instead.
class RewardSystem : public AwardableServiceBootstrap
{};

} // namespace Vantor
