/*
 * Turns title news into letters and holds back the ready status until they have been dealt with.
 * InitializeSystem starts GetTitleMail, which builds on GetTitleNews and passes each item through
 * ParseNewsIntoLetter; the letters then go to AddMailToMailSystem. Replies can come after the
 * system is gone, so the callbacks that use it lock a weak pointer and check IsAlive first.
 */
#include "vantor/cloud/TitleCloudDataSystem.h"

#include "runtime/io/Log.h"
#include "services/playfab/PlayFabClientAPI.h"
#include "vantor/cloud/CloudAuthenticationSystem.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/serialization/JsonSerializer.h"
#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

namespace
{

void LogPlayFabError(const Services::PlayFabError& error)
{
    Runtime::Log::Error("[TitleCloudDataSystem] Encountered PlayFab error.\n" + error.GenerateErrorReport());
}

} // namespace

void TitleCloudDataSystem::RegisterType()
{
    LoadableSystemTypes::Register<TitleCloudDataSystem, BaseBehaviour>();
}

void TitleCloudDataSystem::DeclareDependencies(DependencyAttributes& attributes) const
{
    BehaviourSystem<TitleCloudDataSystem>::DeclareDependencies(attributes);
    // Added to the base's own dependencies, because the client requests made here need a logged-in
    // player.
    attributes.System<CloudAuthenticationSystem>();
}

void TitleCloudDataSystem::InitializeSystem()
{
    // Without mail to wait for, the system is ready before this method returns.
    if (!getTitleMailOnLoad)
    {
        SetSystemStatus(SystemStatus::ready);
        return;
    }
    std::weak_ptr<Base::Object> weak = shared_from_this();
    GetTitleMail([weak, this](bool successful, std::optional<Letters> letters) {
        // The locked pointer also keeps the system alive for the rest of the callback, which makes
        // the captured `this` usable.
        const auto self = weak.lock();
        if (!self || !IsAlive())
            return;
        // Ready whatever became of the letters: one that cannot be added holds nothing back.
        try
        {
            if (successful && letters && !letters->empty())
                AddMailToMailSystem(*letters);
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error("[TitleCloudDataSystem] The title mail could not be added: " +
                                std::string(error.what()));
        }
        SetSystemStatus(SystemStatus::ready);
    });
}

// The callback gets the data, or false and none after the error was logged; without a callback a
// failure is still logged.
void TitleCloudDataSystem::GetTitleData(std::vector<std::string> keys, CloudDataResultCallback<DataMap> callback)
{
    Services::PlayFabClientAPI::GetTitleData(
        {std::move(keys)},
        [callback](const Services::GetTitleDataResult& result) {
            if (callback)
                callback(true, result.Data);
        },
        [callback](const Services::PlayFabError& error) {
            LogPlayFabError(error);
            if (callback)
                callback(false, std::nullopt);
        });
}

void TitleCloudDataSystem::AddMailToMailSystem(const Letters& letters)
{
    const auto mail = MailSystem::instance();
    if (!mail || !MailSystem::exists())
        return;
    for (const auto& letter : letters)
    {
        if (!letter)
            continue;
        // Caught letter by letter, so with three letters and a failure on the second, the third is
        // still added.
        try
        {
            if (titleMailIsPersistent)
                mail->AddPersistentLetter(letter);
            else
                mail->AddNonPersistentLetter(letter);
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error("[TitleCloudDataSystem] The letter " + letter->guid +
                                " could not be added: " + error.what());
        }
    }
}

void TitleCloudDataSystem::GetTitleNews(CloudDataResultCallback<std::vector<Services::TitleNewsItem>> callback)
{
    Services::PlayFabClientAPI::GetTitleNews(
        {},
        [callback](const Services::GetTitleNewsResult& result) {
            if (callback)
                callback(true, result.News);
        },
        [callback](const Services::PlayFabError& error) {
            LogPlayFabError(error);
            if (callback)
                callback(false, std::nullopt);
        });
}

void TitleCloudDataSystem::GetTitleMail(CloudDataResultCallback<Letters> callback)
{
    std::weak_ptr<Base::Object> weak = shared_from_this();
    GetTitleNews([weak, this, callback](bool successful, std::optional<std::vector<Services::TitleNewsItem>> news) {
        // Stays empty when the request failed or the system is gone. The callback then gets an
        // empty list rather than none, together with the news request's own success: a system that
        // went away meanwhile can report true with no letters.
        Letters letters;
        const auto self = weak.lock();
        if (successful && news && self && IsAlive())
            for (const auto& item : *news)
                if (auto letter = ParseNewsIntoLetter(item))
                    letters.push_back(std::move(letter));
        if (callback)
            callback(successful, std::move(letters));
    });
}

std::shared_ptr<MultiLingualMailLetter>
TitleCloudDataSystem::ParseNewsIntoLetter(const Services::TitleNewsItem& newsItem)
{
    try
    {
        // A missing body is read as empty text, which holds no object, so it ends as a logged,
        // skipped item like any other unreadable body.
        const auto tree = JsonSerializer::Parse(newsItem.Body.value_or(""));
        if (!tree.is_object())
            throw JsonSerializationException("The text holds no JSON object");
        return MultiLingualMailLetter::FromJson(tree);
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[TitleCloudDataSystem] The news item " + newsItem.NewsId.value_or("") +
                            " holds no mail letter: " + error.what());
        // Null tells GetTitleMail to leave this item out and go on with the next.
        return nullptr;
    }
}

} // namespace Vantor
