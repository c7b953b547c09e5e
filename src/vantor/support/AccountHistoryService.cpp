#include "vantor/support/AccountHistoryService.h"

#include "base/Json.h"
#include "base/TextFormat.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/device/Identity.h"
#include "vantor/serialization/JsonConvert.h"
#include "vantor/serialization/JsonSerializer.h"
#include "vantor/time/DateTimeTools.h"

#include <boost/json.hpp>

namespace Vantor
{

void AccountHistoryService::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<AccountHistoryService, BaseBehaviour>("Vantor");
}

void AccountHistoryService::Start()
{
    Messenger::RegisterObserver(Identity::MESSAGE_ID_CHANGED, *this,
                                [this](SmartDictionary& parameters) { OnIdentityChanged(parameters); });
    LoadAccountHistory();
    if (const auto id = Identity::cloudUserID(); records.empty() && id && !id->empty())
        OnIdentityChanged(Identity::KIND_CLOUD_USER_ID, *id);
}

void AccountHistoryService::LoadAccountHistory()
{
    records.clear();
    const auto text = Runtime::Application::Current().GetPreferences().GetString(PREFERENCE_KEY);
    if (text.empty())
        return;
    try
    {
        const auto tree = JsonSerializer::Parse(text);
        std::vector<IdRecord> read;
        for (const auto& item : tree.as_array())
        {
            const auto& object = item.as_object();
            IdRecord record;
            record.id = HashedString(std::string(object.at("id").as_string()));
            auto timestamp =
                Base::ParseDate(std::string(object.at("timestamp").as_string()), {}, Base::DateZones::KeepUtc);
            timestamp.kind = Base::DateTimeKind::Utc;
            record.timestamp = timestamp;
            read.push_back(std::move(record));
        }
        records = std::move(read);
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[AccountHistoryService] The account history cannot be read: " + std::string(error.what()));
    }
}

void AccountHistoryService::SaveAccountHistory()
{
    try
    {
        boost::json::array list;
        for (const auto& record : records)
            list.push_back({{"id", record.id.ToString()}, {"timestamp", JsonConvert::FormatDate(record.timestamp)}});
        auto& preferences = Runtime::Application::Current().GetPreferences();
        preferences.SetString(PREFERENCE_KEY, Base::WriteJson(list, Base::JsonStyle::Indented(2)));
        preferences.Save();
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[AccountHistoryService] The account history cannot be written: " +
                            std::string(error.what()));
    }
}

void AccountHistoryService::OnIdentityChanged(SmartDictionary& parameters)
{
    const auto kind = parameters.GetValue<HashedString>(Identity::PARAM_KIND);
    const auto value = parameters.GetValue<std::optional<std::string>>(Identity::PARAM_VALUE);
    if (!HashedString::IsNullOrEmpty(kind) && value && !value->empty())
        OnIdentityChanged(kind, *value);
}

void AccountHistoryService::OnIdentityChanged(const HashedString& kind, const std::string& value)
{
    if (kind != Identity::KIND_CLOUD_USER_ID || !ShouldCreateNewRecordForValue(value))
        return;
    auto now = DateTimeTools::UtcNow();
    now.kind = Base::DateTimeKind::Utc;
    records.push_back({HashedString(value), now});
    SaveAccountHistory();
}

bool AccountHistoryService::ShouldCreateNewRecordForValue(const std::string& value) const
{
    return records.empty() || records.back().id != HashedString(value);
}

} // namespace Vantor
