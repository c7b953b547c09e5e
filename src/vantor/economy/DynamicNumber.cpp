/*
 * Creates numbers by text id and keeps them current from bus messages. `RegisterTypes` ties each
 * concrete kind to its id, and `CreateInstance` builds one and runs its `Initialize`, which sets a
 * first value, registers observers or does both. Purchase and unlock numbers are read afresh from
 * their systems, whereas message counts live in the number itself and grow by one. New values go
 * through `SetNumber`, which announces them until `Dispose` ends the number for good.
 */
#include "vantor/economy/DynamicNumber.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/economy/PurchaseSystem.h"
#include "vantor/economy/StackableNumber.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/reflection/TypeActivator.h"
#include "vantor/systems/SystemLoader.h"
#include "vantor/unlocks/LockedContentSystem.h"

namespace Vantor
{

namespace
{

TypeActivator<DynamicNumber>& Activator()
{
    static TypeActivator<DynamicNumber> activator;
    return activator;
}

// `T` supplies its id through `DYNAMIC_NUMBER_ID`, so a new kind needs that constant and its own
// line in `RegisterTypes` before `CreateInstance` can find it.
template <class T>
void RegisterKind(Runtime::TypeRegistry& registry)
{
    ImportMarks::MarkActivatorID(registry.Register<T, DynamicNumber>("Vantor"), std::string(T::DYNAMIC_NUMBER_ID));
}

// The returned pointer owns nothing, since the local shared pointer ends with this function.
// Callers use it at once without storing it, and treat null as no purchases.
PurchaseSystem* Purchases()
{
    const auto system = PurchaseSystem::instance();
    return system && PurchaseSystem::exists() ? system.get() : nullptr;
}

const HashedString MESSAGE_SAVE_DATA_LOADED("saveDataLoaded");

} // namespace

void DynamicNumber::RegisterTypes()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    ImportMarks::MarkImportable(registry.Register<DynamicNumber>("Vantor"), ImportableTypeMethod::typeOnly);
    RegisterKind<OwnedPurchasablesNumber>(registry);
    RegisterKind<OwnedPurchasableTagNumber>(registry);
    RegisterKind<ConstantNumber>(registry);
    RegisterKind<MessageNumber>(registry);
    RegisterKind<MessageWithArgumentsNumber>(registry);
    RegisterKind<UnlockedContentDynamicNumber>(registry);
}

// A change raised inside `Initialize` comes before the caller can have added a listener, so read
// `value()` once after creation instead of waiting for the event. An error raised for a bad
// argument passes through to the caller.
std::shared_ptr<DynamicNumber> DynamicNumber::CreateInstance(const HashedString& id,
                                                             const std::optional<std::string>& argument)
{
    auto number = Activator().CreateInstance(id);
    if (number)
        number->Initialize(argument);
    return number;
}

// Setting an equal value is silent, which lets the `Recompute` methods run on many messages
// without repeated events. The value is stored before the event goes out, so listeners read the
// new one.
void DynamicNumber::SetNumber(double number)
{
    if (m_disposed || number == _value)
        return;
    _value = number;
    // A listener may dispose this number, or drop the last share in it.
    const auto keep = weak_from_this().lock();
    onValueChanged.Raise(*this);
}

void DynamicNumber::Dispose()
{
    if (m_disposed)
        return;
    // From here on `SetNumber` ignores updates, which is why `_value` is cleared directly below.
    m_disposed = true;
    onValueChanged.Clear();
    _value = 0;
    // The bus callbacks captured `this`, so they must not outlive the number's use.
    Messenger::RemoveObserver(*this);
}

void OwnedPurchasablesNumber::Initialize(const std::optional<std::string>& argument)
{
    if (!argument)
        return;
    // Set before the observers and the first `Recompute`, which depend on it.
    purchasableID = HashedString(*argument);
    Messenger::RegisterObserver(PurchaseSystem::MESSAGE_PURCHASE_FINISHED, *this, [this](SmartDictionary& parameters) {
        // Read as a general value first, so a result of another type ends as null and is ignored.
        // `result` keeps the object alive while `finished` points to it.
        const auto result = parameters.GetValue<Base::Value>(PurchaseSystem::PARAM_RESULT);
        const auto* finished = result.Is<std::shared_ptr<Base::Object>>()
                                   ? dynamic_cast<const PurchaseResult*>(result.AsObject<Base::Object>().get())
                                   : nullptr;
        // Only a successful purchase of this purchasable leads to a recount. The request and its
        // purchasable may be null, so both are tested before the id is read.
        if (finished && finished->isSuccessful() && finished->request && finished->request->purchasable &&
            finished->request->purchasable->id == purchasableID)
            Recompute();
    });
    // The purchase system may not be there yet when the number is created, which gives 0; the
    // count is read again once loading has finished.
    Messenger::RegisterObserver(SystemLoader::MESSAGE_SYSTEM_LOADER_FINISHED, *this, [this] { Recompute(); });
    Recompute();
}

// Takes the total from the statistics instead of adding one, so handling a message twice does not
// count a purchase twice. Without a system or statistics the value is 0.
void OwnedPurchasablesNumber::Recompute()
{
    if (isDisposed())
        return;
    auto* purchases = Purchases();
    const auto statistics = purchases ? purchases->GetPurchasableStatistics(purchasableID, false) : nullptr;
    SetNumber(statistics ? statistics->timesPurchased : 0);
}

void OwnedPurchasableTagNumber::Initialize(const std::optional<std::string>& argument)
{
    if (!argument)
        return;
    tag = HashedString(*argument);
    Messenger::RegisterObserver(PurchaseSystem::MESSAGE_PURCHASE_FINISHED, *this, [this](SmartDictionary& parameters) {
        const auto result = parameters.GetValue<Base::Value>(PurchaseSystem::PARAM_RESULT);
        const auto* finished = result.Is<std::shared_ptr<Base::Object>>()
                                   ? dynamic_cast<const PurchaseResult*>(result.AsObject<Base::Object>().get())
                                   : nullptr;
        // The tag is not compared here, so each successful purchase leads to a recount; if the
        // tag's count is unchanged, `SetNumber` raises nothing.
        if (finished && finished->isSuccessful())
            Recompute();
    });
    Messenger::RegisterObserver(SystemLoader::MESSAGE_SYSTEM_LOADER_FINISHED, *this, [this] { Recompute(); });
    Recompute();
}

void OwnedPurchasableTagNumber::Recompute()
{
    if (isDisposed())
        return;
    auto* purchases = Purchases();
    SetNumber(purchases ? purchases->GetTimesTagPurchased(tag) : 0);
}

// Registers no observer, so the value stays as set here until `Dispose`.
void ConstantNumber::Initialize(const std::optional<std::string>& argument)
{
    SetNumber(argument ? ParseInvariantNumber(*argument) : 0);
}

void MessageNumber::Initialize(const std::optional<std::string>& argument)
{
    if (!argument)
        return;
    // Adds to the current value, so counting continues from a restored one: after `SetValue(7)`,
    // two messages give 9.
    Messenger::RegisterObserver(*argument, *this, [this] { SetNumber(value() + 1); });
}

void MessageWithArgumentsNumber::Initialize(const std::optional<std::string>& argument)
{
    if (!argument)
        return;
    // Parsed before the observer is registered, because the callback compares incoming parameters
    // with `smartDictionary`.
    ParseArguments(*argument);
    const auto name = ParseMessageName(*argument);
    Runtime::Log::Info(Base::Format("[MessageWithArguments] Message Name: {0}, number of arguments extracted: {1}",
                                    name, smartDictionary.Count()));
    Messenger::RegisterObserver(name, *this, [this](SmartDictionary& parameters) {
        if (HandleArguments(parameters))
            SetNumber(value() + 1);
    });
}

// Cuts at the last '?', so earlier ones belong to the name: "test?message?hi" gives
// "test?message".
std::string MessageWithArgumentsNumber::ParseMessageName(const std::string& text)
{
    const auto last = text.rfind('?');
    if (last == std::string::npos)
        return text;
    if (last + 1 == text.size())
    {
        Runtime::Log::Warning("[MessageWithArguments] Input message ends with a '?' character and no specified "
                              "arguments.Make sure your message is formatted correctly.\nWill register the message "
                              "observer for " +
                              text);
        return text;
    }
    return text.substr(0, last);
}

// Splits at '&' and accepts a piece with exactly one '=': "a=1&b=2" stores two pairs, "a=b=c" is
// refused, and "a=" is stored with an empty value.
void MessageWithArgumentsNumber::ParseArguments(const std::string& text)
{
    const auto last = text.rfind('?');
    const std::string_view pairs =
        last == std::string::npos ? std::string_view(text) : std::string_view(text).substr(last + 1);
    std::size_t stored = 0;
    std::size_t start = 0;
    // The `<=` lets an empty last piece be seen and logged: for "a=1&", of length 4, `start`
    // becomes 4 and is handled once more, then 5 ends the loop.
    while (start <= pairs.size())
    {
        auto end = pairs.find('&', start);
        if (end == std::string_view::npos)
            end = pairs.size();
        const auto piece = pairs.substr(start, end - start);
        const auto equals = piece.find('=');
        if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos)
        {
            smartDictionary.Set(HashedString(piece.substr(0, equals)),
                                Base::Value(std::string(piece.substr(equals + 1))));
            ++stored;
        }
        else
            Runtime::Log::Error("[MessageWithArguments] Could not parse the argument [" + std::string(piece) +
                                "]. Please make sure it is in the format [ARG_KEY=ARG_VALUE]");
        start = end + 1;
    }
    if (last != std::string::npos && stored == 0)
        Runtime::Log::Error("[MessageWithArguments] The input message " + text +
                            " is formatted with a '?' character, but could not find any arguments.\nPlease make sure "
                            "your input string is in the format: MESSAGE_NAME?ARG_KEY=ARG_VALUE");
}

// Parameters beyond the expected ones are ignored, and with no expected pairs each message
// matches.
bool MessageWithArgumentsNumber::HandleArguments(const SmartDictionary& parameters) const
{
    for (const auto& [key, expected] : smartDictionary)
    {
        if (!parameters.Contains(key))
            return false;
        // The parameter's own equality: a hashed name equals a text of the same hash, as content ids arrive.
        const auto& actual = parameters.At(key);
        if (const auto hashed = HashedString::FromValue(actual))
        {
            if (!hashed->Equals(expected))
                return false;
        }
        else if (actual.IsNone() || !(actual == expected))
            return false;
    }
    return true;
}

// Compares nothing itself, so the log has to be read by eye. The names are, in order, the
// unchanged text, the text with its '?' kept, "testMessageNumberWithArguments", "test?message" and
// "test?message?hi".
void MessageWithArgumentsNumber::TestMessageNameParse()
{
    for (const std::string input :
         {"testMessageNumberWithArguments", "testMessageNumberWithArguments?",
          "testMessageNumberWithArguments?key=test", "test?message?hi", "test?message?hi?key=id"})
        Runtime::Log::Info("[MessageWithArgumentsNumber] Input: " + input +
                           " -- Extracted message name: " + ParseMessageName(input));
}

void UnlockedContentDynamicNumber::Initialize(const std::optional<std::string>& argument)
{
    if (!argument)
        return;
    contentID = HashedString(*argument);
    Recompute();
    Messenger::RegisterObserver(LockedContentSystem::MESSAGE_CONTENT_STATE_CHANGED, *this, [this] { Recompute(); });
    // Loaded save data may bring a different unlock state, so it is read again then.
    Messenger::RegisterObserver(MESSAGE_SAVE_DATA_LOADED, *this, [this] { Recompute(); });
}

// A missing system counts as locked, so the value stays 0 until a later message finds the content
// unlocked.
void UnlockedContentDynamicNumber::Recompute()
{
    if (isDisposed())
        return;
    const auto system = LockedContentSystem::instance();
    SetNumber(system && LockedContentSystem::exists() && system->IsContentUnlocked(contentID) ? 1 : 0);
}

} // namespace Vantor
