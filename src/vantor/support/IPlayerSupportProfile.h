#pragma once

#include "base/Value.h"
#include "runtime/io/Log.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/messaging/SmartDictionary.h"
#include "vantor/save/SaveSupportLink.h"
#include "vantor/serialization/XmlSerializer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor
{

/// One of the one-shot actions that a support profile carries.
class ISupportAction : public Base::Object, public ISerializableToXML
{};

/// The player's support profile: named properties and one-shot actions that customer support left for this player.
/// Whoever applies a property or an action consumes it, which marks the profile dirty until it has been uploaded.
class IPlayerSupportProfile : public ISaveSupportProfile, public ISerializableToXML
{
public:
    /// Makes an action from its element; raises when the element cannot be read.
    using ActionFactory = std::function<std::shared_ptr<ISupportAction>(const pugi::xml_node&)>;
    using ActionFilter = std::function<bool(const ISupportAction&)>;

    virtual bool isDirty() const = 0;
    virtual void ClearDirty() = 0;
    /// Counts every change: an upload may clear the dirty flag only when no change came after what it sent.
    virtual std::uint64_t revision() const = 0;

    /// None when the profile lacks the property.
    Base::Value GetProperty(const HashedString& key) const override = 0;
    /// True when the property existed.
    virtual bool RemoveProperty(const HashedString& key) = 0;
    void ConsumeProperty(const HashedString& key) override { RemoveProperty(key); }
    virtual void SetPropertyValue(const HashedString& key, Base::Value value) = 0;

    /// The profile's actions of one kind, in profile order: those already made, and those made now from their
    /// elements named `tag` (any case). An element that cannot be read is logged and stays as it is.
    virtual std::vector<std::shared_ptr<ISupportAction>> GetActions(std::string_view tag, std::string_view typeName,
                                                                    const ActionFilter& isOfType,
                                                                    const ActionFactory& make) = 0;
    /// True when the action was in the profile.
    virtual bool ConsumeAction(const ISupportAction& action) = 0;
    /// What tells the action apart from every other one that the profile may carry: a digest of its text as the
    /// profile came and of its place there. None when the action is not (or no longer) in the profile.
    virtual std::optional<std::string> ActionDigest(const ISupportAction& /*action*/) const { return std::nullopt; }
    /// The digests of every action that the profile holds, read or not.
    virtual std::vector<std::string> ActionDigests() const { return {}; }
    /// The profile has been stored as it is now written: the digests follow that text from now on.
    virtual void RebaseOnWrittenForm() {}

    /// The property as a T, or `fallback` when absent or when it does not convert (logged).
    template <class T>
    T GetProperty(const HashedString& key, T fallback) const
    {
        const auto value = GetProperty(key);
        if (value.IsNone())
            return fallback;
        try
        {
            return SmartDictionary::Cast<T>(value, fallback);
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error("[SupportProfile] The property \"" + key.ToString() +
                                "\" cannot be read: " + error.what());
            return fallback;
        }
    }
    template <class T>
    void SetProperty(const HashedString& key, const T& value)
    {
        SmartDictionary holder;
        holder.Set(key, value);
        SetPropertyValue(key, holder.At(key));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetActions(std::string_view tag)
    {
        std::vector<std::shared_ptr<T>> actions;
        for (auto& action : GetActions(
                 tag, Base::ClassName(typeid(T)),
                 [](const ISupportAction& candidate) { return dynamic_cast<const T*>(&candidate) != nullptr; },
                 [](const pugi::xml_node& node) -> std::shared_ptr<ISupportAction> {
                     return std::make_shared<T>(node);
                 }))
            actions.push_back(std::static_pointer_cast<T>(action));
        return actions;
    }
};

} // namespace Vantor
