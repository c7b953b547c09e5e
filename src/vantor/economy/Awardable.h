#pragma once

// What the game grants: the awardable record, the context of one award and the handler interface that grants a kind.

#include "base/Object.h"
#include "vantor/messaging/HashedString.h"

#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// One granted item: a kind, a quantity and the texts that qualify the kind. Copied by value.
struct Awardable
{
    using Components = std::vector<std::optional<std::string>>;

    HashedString kind;
    double quantity = 0;
    std::optional<Components> components;
    std::optional<std::string> origin;
    bool isHidden = false;

    Awardable() = default;
    Awardable(HashedString kind, double quantity, std::optional<std::string> origin = std::nullopt,
              std::optional<Components> components = std::nullopt);

    /// The component at that position, none outside the list or without components.
    std::optional<std::string> operator[](int index) const;
    /// "gem, red, x5": the kind, every component followed by ", ", then "x" and the quantity.
    std::string ToString() const;
    std::string ComponentsToString() const;

    /// {"kind", "quantity", "components", "origin", "isHidden"}; absent members are left out.
    boost::json::value ToJson() const;
    /// A missing member reads as absent, 0 or false.
    static Awardable FromJson(const boost::json::value& json);
};

/// Two kinds are the same when both are absent or both present with equal hashes.
bool SameKind(const HashedString& left, const HashedString& right);

struct AwardContext
{
    std::optional<std::string> reason;
    std::optional<std::string> source;
    std::optional<std::string> transactionID;
};

/// Grants the items of the kinds it accepts. The game supplies one a kind.
class IAwardableHandler : public Base::Object
{
public:
    ~IAwardableHandler() override = default;

    virtual bool CanHandle(const Awardable& awardable) const = 0;
    virtual void Award(const Awardable& awardable, const AwardContext& context) = 0;
    /// True for a bundle, which stands for the items of `Expand`.
    virtual bool IsExpandable(const Awardable& awardable) const = 0;
    virtual std::vector<Awardable> Expand(const Awardable& awardable) = 0;
    virtual double GetAmountOwned(const Awardable& awardable) const = 0;
};

/// A handler bound to one kind; bundles override `IsExpandable` and `Expand`. Every concrete subclass is importable:
/// the award service makes one of each through its parameterless constructor.
class BaseAwardableHandler : public IAwardableHandler
{
public:
    explicit BaseAwardableHandler(HashedString kind) : awardableKind(std::move(kind)) {}

    bool CanHandle(const Awardable& awardable) const override { return SameKind(awardable.kind, awardableKind); }
    bool IsExpandable(const Awardable&) const override { return false; }
    /// Raises `NotSupportedError`: only a handler that expands overrides it.
    std::vector<Awardable> Expand(const Awardable& awardable) override;

    const HashedString awardableKind;
};

} // namespace Vantor
