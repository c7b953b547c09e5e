/*
 * Carries out the actions of the player's support profile, one kind per giver. Start subscribes to
 * a message whose arrival leads into RunActions, which calls Prepare, fetches the profile and
 * hands the matching actions one at a time to the giver's own RunAction. The givers share that
 * profile and the support system's memory of actions already carried out. Each RunAction does its
 * work first and calls ConsumeAction last, so an early return or an exception before that point
 * leaves the action in the profile.
 */
#include "vantor/support/SupportGivers.h"

#include "runtime/io/Log.h"
#include "runtime/random/Random.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/economy/Costs.h"
#include "vantor/economy/EconomyClock.h"
#include "vantor/economy/PurchaseSystem.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/support/PlayerSupportSystem.h"
#include "vantor/time/DateTimeTools.h"

namespace Vantor
{

namespace
{

// The typeid of a reference to a polymorphic class gives the dynamic type, so base class code logs
// under the concrete giver's name.
std::string GiverName(const SupportGiverBase& giver)
{
    return "[" + Base::ClassName(typeid(giver)) + "] ";
}

} // namespace

std::shared_ptr<IPlayerSupportProfile> SupportGiverBase::CurrentProfile()
{
    const auto system = PlayerSupportSystem::instance();
    return system && PlayerSupportSystem::exists() ? system->supportProfile() : nullptr;
}

void SupportGiverBase::Start()
{
    Messenger::RegisterObserver(MESSAGE_SYSTEM_LOADER_FINISHED, *this, [this] { RunActions(); });
}

void SupportGiverBase::RunActions()
{
    // A call that arrives while the loop below is under way returns here, so the outer run alone
    // works through the list.
    if (m_running)
        return;
    m_running = true;
    struct Release
    {
        bool& flag;
        ~Release() { flag = false; }
    } release{m_running};

    const auto keep = shared_from_this();
    try
    {
        // An exception from Prepare, such as a service lookup that fails, ends the run like a
        // false result does, but is logged here.
        if (!Prepare())
            return;
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error(GiverName(*this) + error.what());
        return;
    }
    const auto profile = CurrentProfile();
    if (!profile)
        return;
    const auto system = PlayerSupportSystem::instance();
    // The loop walks a separate vector of shared pointers, so ConsumeAction can erase from the
    // profile's list without disturbing the iteration, and the action stays valid after the
    // profile has let go of it.
    for (const auto& action : GetActions(*profile))
    {
        // The action just run may have ended this component's life, in which case the rest are
        // left for another run.
        if (!IsAlive())
            return;
        // Carried out on an earlier run whose shortened profile never reached the back end: consumed, not repeated.
        if (system && system->WasCarriedOut(*action))
        {
            Runtime::Log::Info(GiverName(*this) + "An action was carried out on an earlier run and is not repeated");
            profile->ConsumeAction(*action);
            continue;
        }
        // Taken before the run because the profile can only give a digest for an action it still
        // lists; afterwards it would be too late to learn it.
        const auto digest = profile->ActionDigest(*action);
        try
        {
            RunAction(*profile, action);
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error(GiverName(*this) + "An action failed and stays for the next start: " + error.what());
        }
        // Remembered, in the save, once it has left the profile.
        if (system && digest && !profile->ActionDigest(*action))
            system->RememberCarriedOut(*digest);
    }
}

void SupportAwardablesGiver::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<SupportAwardablesGiver, BaseBehaviour>("Vantor");
}

bool SupportAwardablesGiver::Prepare()
{
    // The provider's own error names the missing service.
    Awarder = ServiceProvider::DefaultProvider()->GetService<IAwarder>();
    return true;
}

void SupportAwardablesGiver::RunAction(IPlayerSupportProfile& profile, GiveAwardablesAction& action)
{
    // Awarding comes before consuming: if Award throws, the action is still listed and RunActions
    // logs the error. Each call passes a newly made GUID.
    Awarder->Award(action.Awardables, action.Reason, action.Source, Runtime::Random::NewGuid());
    profile.ConsumeAction(action);
}

void SupportPurchasableGiver::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<SupportPurchasableGiver, BaseBehaviour>("Vantor");
}

Base::DateTime SupportPurchasableGiver::Now() const
{
    return EconomyClock::LocalNow();
}

bool SupportPurchasableGiver::Prepare()
{
    Awarder = ServiceProvider::DefaultProvider()->GetService<IAwarder>();
    purchaseSystem = PurchaseSystem::instance();
    // Both tests must pass before the pointer is kept; otherwise it is reset so that no stale
    // system from an earlier run remains. The error is logged only when there is a profile, as
    // without one there would be nothing to grant.
    if (!purchaseSystem || !PurchaseSystem::exists())
    {
        purchaseSystem.reset();
        if (CurrentProfile())
            Runtime::Log::Error(GiverName(*this) + "There is no purchase system to grant purchasables with");
        return false;
    }
    return true;
}

void SupportPurchasableGiver::RunAction(IPlayerSupportProfile& profile, GivePurchasableAction& action)
{
    const auto id = action.Id.value_or("");
    const auto purchasable = purchaseSystem->GetPurchasable(HashedString(id));
    if (!purchasable)
    {
        Runtime::Log::Error(GiverName(*this) + "Could not find purchasable with ID \"" + id + "\"");
        return;
    }
    // A refusal by an override returns without consuming, so the same action comes up again on the
    // next run. To discard an action for good, an override has to consume it by other means.
    if (!ShouldGivePurchasable(*purchasable, action))
        return;
    GivePurchasableContents(*purchasable, action);
    if (ShouldModifyStatistics(action))
        ModifyStatistics(*purchasable, action);
    if (ShouldRecordTransaction(*purchasable, action))
        RecordTransaction(*purchasable);
    profile.ConsumeAction(action);
}

bool SupportPurchasableGiver::ShouldGivePurchasable(const Purchasable& /*purchasable*/,
                                                    const GivePurchasableAction& /*action*/)
{
    return true;
}

void SupportPurchasableGiver::GivePurchasableContents(const Purchasable& purchasable,
                                                      const GivePurchasableAction& action)
{
    Awarder->Award(Awarder->Expand(purchasable.items), action.Reason, action.Source, Runtime::Random::NewGuid());
}

bool SupportPurchasableGiver::ShouldModifyStatistics(const GivePurchasableAction& action) const
{
    return action.IncrementTimesPurchased || action.IncrementTimesViewed || action.UpdateLastTimePurchased ||
           action.UpdateLastTimeViewed;
}

void SupportPurchasableGiver::ModifyStatistics(const Purchasable& purchasable, const GivePurchasableAction& action)
{
    // Without a statistics entry the updates are skipped, but RunAction carries on and still
    // consumes the action.
    const auto statistics = purchaseSystem->GetPurchasableStatistics(purchasable, true);
    if (!statistics)
        return;
    // Read once, so that both time stamps are identical when an action asks for both.
    const auto now = Now();
    if (action.IncrementTimesPurchased)
        ++statistics->timesPurchased;
    if (action.IncrementTimesViewed)
        ++statistics->timesViewed;
    if (action.UpdateLastTimePurchased)
        statistics->lastTimePurchased = now;
    if (action.UpdateLastTimeViewed)
        statistics->lastTimeViewed = now;
}

bool SupportPurchasableGiver::ShouldRecordTransaction(const Purchasable& purchasable,
                                                      const GivePurchasableAction& action)
{
    // The purchase system is consulted only if the action asks for a record; both have to agree.
    return action.CreateTransactionRecord && purchaseSystem->ShouldRecordIapTransaction(&purchasable);
}

void SupportPurchasableGiver::RecordTransaction(const Purchasable& purchasable)
{
    IapTransactionRecord record;
    record.PurchasableId = purchasable.id;
    // The cast gives null for a purchasable with no cost or with another kind of cost; the record
    // is then still written, with MasterIapId left at its default.
    if (const auto* cost = dynamic_cast<const InAppPurchaseCost*>(purchasable.cost.get()); cost && cost->iapID)
        record.MasterIapId = HashedString(*cost->iapID);
    // The record is stamped in UTC and its kind set explicitly, whereas the purchase statistics
    // use the local time from Now.
    auto now = DateTimeTools::UtcNow();
    now.kind = Base::DateTimeKind::Utc;
    record.Timestamp = now;
    purchaseSystem->RecordIapTransaction(record);
}

void SupportMailGiver::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<SupportMailGiver, BaseBehaviour>("Vantor");
}

bool SupportMailGiver::Prepare()
{
    if (MailSystem::instance() && MailSystem::exists())
        return true;
    if (CurrentProfile())
        Runtime::Log::Error(GiverName(*this) + "There is no mail system to deliver letters to");
    return false;
}

void SupportMailGiver::RunAction(IPlayerSupportProfile& profile, MailLetterAction& action)
{
    const auto mail = MailSystem::instance();
    // Prepare checked this once for the whole run, but an earlier action may have changed matters
    // since; without the mail system the letter stays unconsumed.
    if (!mail || !MailSystem::exists())
        return;
    // A letter the mailbox refuses (deleted before, say) is consumed all the same: it was delivered once.
    mail->AddPersistentLetter(CreateLetter(action));
    profile.ConsumeAction(action);
}

std::shared_ptr<MultiLingualMailLetter> SupportMailGiver::CreateLetter(const MailLetterAction& action) const
{
    auto letter = std::make_shared<MultiLingualMailLetter>();
    letter->guid = action.Guid;
    letter->localizedTitleStrings = action.Titles.list;
    letter->localizedBodyStrings = action.Bodies.list;
    letter->awardables = action.Awardables;
    // Set for each support letter, as the action has no say in it here. An absent category or
    // sending date below becomes a default-constructed value.
    letter->isUserDeletable = true;
    letter->category = action.Category ? HashedString(*action.Category) : HashedString();
    letter->autoDisplayLocation = action.AutoDisplayLocation;
    letter->dateSent = action.DateSent.value_or(Base::DateTime());
    return letter;
}

void SupportMessageDispatcher::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<SupportMessageDispatcher, BaseBehaviour>("Vantor");
}

void SupportMessageDispatcher::RunAction(IPlayerSupportProfile& profile, MessageAction& action)
{
    // Observers may react to this message at once, including by sending the one that starts the
    // givers; the running flag in RunActions covers that case.
    Messenger::Dispatch(HashedString(action.Message));
    profile.ConsumeAction(action);
}

} // namespace Vantor
