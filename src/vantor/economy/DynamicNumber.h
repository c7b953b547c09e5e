#pragma once

// Live numbers for progress conditions: each kind is made by a text id, configured by one argument text, keeps its
// value current by listening to the message bus, and announces every change.

#include "base/Event.h"
#include "base/Object.h"
#include "vantor/core/IDisposable.h"
#include "vantor/messaging/Messenger.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor
{

class DynamicNumber : public Base::Object, public IDisposable, public IMessageObserver
{
public:
    using ValueChanged = Base::Event<DynamicNumber&>;

    ~DynamicNumber() override = default;

    double value() const { return _value; }
    ValueChanged onValueChanged;

    /// Called once right after creation. A kind that needs its argument reads 0 without one.
    virtual void Initialize(const std::optional<std::string>& argument) = 0;
    /// Drops the change listeners and the bus registrations and reads 0 from then on, without an event. A second
    /// call does nothing.
    void Dispose() override;

    /// The kind registered under `id`, initialized with the argument; none, with the error logged, for an unknown id.
    static std::shared_ptr<DynamicNumber> CreateInstance(const HashedString& id,
                                                         const std::optional<std::string>& argument = std::nullopt);

    static void RegisterTypes();

protected:
    /// Raises the change when the value differs.
    void SetNumber(double number);
    bool isDisposed() const { return m_disposed; }

private:
    double _value = 0;
    bool m_disposed = false;
};

/// A number whose value is state that the game may save and restore.
class IPersistentDynamicNumber
{
public:
    virtual ~IPersistentDynamicNumber() = default;
    virtual void SetValue(double value) = 0;
};

/// How often a purchasable was bought.
class OwnedPurchasablesNumber : public DynamicNumber
{
public:
    static constexpr std::string_view DYNAMIC_NUMBER_ID = "ItemsOwned";
    void Initialize(const std::optional<std::string>& argument) override;
    HashedString purchasableID;

private:
    void Recompute();
};

/// How many purchases carried a tag.
class OwnedPurchasableTagNumber : public DynamicNumber
{
public:
    static constexpr std::string_view DYNAMIC_NUMBER_ID = "TagsOwned";
    void Initialize(const std::optional<std::string>& argument) override;
    HashedString tag;

private:
    void Recompute();
};

/// The argument read as a number; a text that is no number raises `FormatError`.
class ConstantNumber : public DynamicNumber
{
public:
    static constexpr std::string_view DYNAMIC_NUMBER_ID = "Constant";
    void Initialize(const std::optional<std::string>& argument) override;
};

/// How often the named message went out since creation or the last `SetValue`.
class MessageNumber : public DynamicNumber, public IPersistentDynamicNumber
{
public:
    static constexpr std::string_view DYNAMIC_NUMBER_ID = "Message";
    void Initialize(const std::optional<std::string>& argument) override;
    void SetValue(double value) override { SetNumber(value); }
};

/// How often a message went out with all the given parameters: "name?key=value&key2=value2".
class MessageWithArgumentsNumber : public DynamicNumber, public IPersistentDynamicNumber
{
public:
    static constexpr std::string_view DYNAMIC_NUMBER_ID = "MessageWithArguments";
    void Initialize(const std::optional<std::string>& argument) override;
    void SetValue(double value) override { SetNumber(value); }

    /// The text before the last '?'; the whole text when there is none or it ends in '?'.
    static std::string ParseMessageName(const std::string& text);
    /// The pairs after the last '?' into `smartDictionary`; malformed pieces are logged and skipped.
    void ParseArguments(const std::string& text);
    /// True when the parameters hold every expected pair.
    bool HandleArguments(const SmartDictionary& parameters) const;
    /// Logs the parse of five sample inputs.
    static void TestMessageNameParse();

    SmartDictionary smartDictionary;
};

/// 1 while the content is unlocked, else 0.
class UnlockedContentDynamicNumber : public DynamicNumber
{
public:
    static constexpr std::string_view DYNAMIC_NUMBER_ID = "UnlockedContent";
    void Initialize(const std::optional<std::string>& argument) override;
    HashedString contentID;

private:
    void Recompute();
};

} // namespace Vantor
