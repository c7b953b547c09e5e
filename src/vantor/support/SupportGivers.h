#pragma once

// The support givers: scene components that, once the system loader has started every system, carry out the
// support profile's actions of one kind and consume each one they carried out. An action that cannot be carried out
// now (an unknown purchasable, an error) stays in the profile for the next start.

#include "base/DateTime.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/economy/AwardableService.h"
#include "vantor/economy/PurchaseRecords.h"
#include "vantor/mail/MailLetter.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/support/SupportActions.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantor
{

class IPlayerSupportProfile;
class PurchaseSystem;

/// What the four givers share: they listen for "systemLoaderFinished" and walk their actions in profile order. A
/// giver does not run again from inside its own run (a message action may send "systemLoaderFinished"), and an
/// action whose run raises is logged and left unconsumed while the next one runs.
class SupportGiverBase : public BaseBehaviour, public IMessageObserver
{
public:
    static inline const HashedString MESSAGE_SYSTEM_LOADER_FINISHED{"systemLoaderFinished"};

    /// The support system's profile; none without the system or a profile.
    static std::shared_ptr<IPlayerSupportProfile> CurrentProfile();

protected:
    void Start() override;

    virtual void RunActions();
    /// Whatever the giver needs before any action runs; false stops the run (logged by the giver).
    virtual bool Prepare() { return true; }
    /// The profile's actions of the giver's kind.
    virtual std::vector<std::shared_ptr<ISupportAction>> GetActions(IPlayerSupportProfile& profile) = 0;
    virtual void RunAction(IPlayerSupportProfile& profile, const std::shared_ptr<ISupportAction>& action) = 0;

private:
    bool m_running = false;
};

/// A giver of one action type, with the tag of its elements.
template <class Action>
class SupportGiver : public SupportGiverBase
{
protected:
    std::vector<std::shared_ptr<ISupportAction>> GetActions(IPlayerSupportProfile& profile) override
    {
        std::vector<std::shared_ptr<ISupportAction>> actions;
        for (auto& action : profile.GetActions<Action>(Action::TAG))
            actions.push_back(std::move(action));
        return actions;
    }
    void RunAction(IPlayerSupportProfile& profile, const std::shared_ptr<ISupportAction>& action) override
    {
        RunAction(profile, static_cast<Action&>(*action));
    }
    virtual void RunAction(IPlayerSupportProfile& profile, Action& action) = 0;
};

/// Grants the awardables through the award service.
class SupportAwardablesGiver : public SupportGiver<GiveAwardablesAction>
{
public:
    static void RegisterType();

protected:
    bool Prepare() override;
    void RunAction(IPlayerSupportProfile& profile, GiveAwardablesAction& action) override;

    std::shared_ptr<IAwarder> Awarder;
};

/// Grants a purchasable's contents with its statistics and, for in-app purchases, a transaction record.
class SupportPurchasableGiver : public SupportGiver<GivePurchasableAction>
{
public:
    static void RegisterType();

protected:
    /// The device's local clock.
    virtual Base::DateTime Now() const;

    bool Prepare() override;
    void RunAction(IPlayerSupportProfile& profile, GivePurchasableAction& action) override;
    virtual bool ShouldGivePurchasable(const Purchasable& purchasable, const GivePurchasableAction& action);
    virtual bool ShouldRecordTransaction(const Purchasable& purchasable, const GivePurchasableAction& action);
    virtual void RecordTransaction(const Purchasable& purchasable);
    virtual void GivePurchasableContents(const Purchasable& purchasable, const GivePurchasableAction& action);
    virtual bool ShouldModifyStatistics(const GivePurchasableAction& action) const;
    virtual void ModifyStatistics(const Purchasable& purchasable, const GivePurchasableAction& action);

    std::shared_ptr<IAwarder> Awarder;
    std::shared_ptr<PurchaseSystem> purchaseSystem;
};

/// Delivers the letters as persistent mail.
class SupportMailGiver : public SupportGiver<MailLetterAction>
{
public:
    static void RegisterType();

protected:
    bool Prepare() override;
    void RunAction(IPlayerSupportProfile& profile, MailLetterAction& action) override;
    virtual std::shared_ptr<MultiLingualMailLetter> CreateLetter(const MailLetterAction& action) const;
};

/// Sends the messages on the bus, all at this point whatever their "where" says.
class SupportMessageDispatcher : public SupportGiver<MessageAction>
{
public:
    static void RegisterType();

protected:
    void RunAction(IPlayerSupportProfile& profile, MessageAction& action) override;
};

} // namespace Vantor
