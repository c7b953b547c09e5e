#pragma once

#include "base/DateTime.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/core/BehaviourSingleton.h"
#include "vantor/messaging/Messenger.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantor
{

/// Keeps, in the preferences, every cloud user id this device has played on, in order, for support staff to ask
/// about. A record is added when the id changes to one other than the last; nothing is ever removed.
class AccountHistoryService : public BehaviourSingleton<AccountHistoryService>, public IMessageObserver
{
public:
    static constexpr std::string_view PREFERENCE_KEY = "accountHistory";

    struct IdRecord
    {
        HashedString id;
        /// UTC.
        Base::DateTime timestamp;
    };

    static void RegisterType();

    const std::vector<IdRecord>& GetRecords() const { return records; }

protected:
    void Start() override;

    virtual void LoadAccountHistory();
    virtual void SaveAccountHistory();
    virtual void OnIdentityChanged(SmartDictionary& parameters);
    virtual void OnIdentityChanged(const HashedString& kind, const std::string& value);
    virtual bool ShouldCreateNewRecordForValue(const std::string& value) const;

    std::vector<IdRecord> records;
};

} // namespace Vantor
