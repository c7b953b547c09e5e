#pragma once

#include "base/Event.h"
#include "base/Object.h"
#include "vantor/economy/Awardable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// Routes granted items to the first handler that accepts their kind, expands bundles and merges like items.
class IAwarder : public Base::Object
{
public:
    using OnAwarded =
        Base::Event<const std::vector<Awardable>&, const std::optional<std::string>& /*reason*/,
                    const std::optional<std::string>& /*source*/, const std::optional<std::string>& /*transactionID*/>;
    using CombineItemsDelegate = std::function<std::optional<Awardable>(const Awardable&, const Awardable&)>;

    ~IAwarder() override = default;

    virtual OnAwarded& Awarded() = 0;
    virtual void AddHandler(std::shared_ptr<IAwardableHandler> handler) = 0;
    virtual void RemoveHandler(const std::shared_ptr<IAwardableHandler>& handler) = 0;
    virtual std::shared_ptr<IAwardableHandler> GetHandlerForAwardable(const Awardable& awardable) const = 0;
    /// Grants each item through its handler; an item without one is logged and skipped. `Awarded` is raised once
    /// afterwards with the whole list.
    virtual void Award(const std::vector<Awardable>& items, const std::optional<std::string>& reason,
                       const std::optional<std::string>& source, const std::optional<std::string>& transactionID) = 0;
    /// Bundles replaced by their contents, depth first; items of unknown kinds are logged and left out.
    virtual std::vector<Awardable> Expand(const std::vector<Awardable>& items) = 0;
    virtual std::vector<Awardable> Collapse(const std::vector<Awardable>& items,
                                            const CombineItemsDelegate& combine = {}) const = 0;
};

class AwardableService : public IAwarder
{
public:
    OnAwarded& Awarded() override { return m_onAwarded; }
    void AddHandler(std::shared_ptr<IAwardableHandler> handler) override;
    void RemoveHandler(const std::shared_ptr<IAwardableHandler>& handler) override;
    std::shared_ptr<IAwardableHandler> GetHandlerForAwardable(const Awardable& awardable) const override;
    void Award(const std::vector<Awardable>& items, const std::optional<std::string>& reason,
               const std::optional<std::string>& source, const std::optional<std::string>& transactionID) override;
    std::vector<Awardable> Expand(const std::vector<Awardable>& items) override;
    std::vector<Awardable> Collapse(const std::vector<Awardable>& items,
                                    const CombineItemsDelegate& combine = {}) const override;

    /// The sum of two items of the same kind and components, with the first one's other members.
    static std::optional<Awardable> CombineIfKindAndComponentsSame(const Awardable& lhs, const Awardable& rhs);
    static bool DoAwardablesHaveTheSameComponents(const Awardable& lhs, const Awardable& rhs);

    CombineItemsDelegate DefaultCombineFunction = &CombineIfKindAndComponentsSame;

private:
    void ExpandInto(const Awardable& item, std::vector<Awardable>& into);

    std::vector<std::shared_ptr<IAwardableHandler>> _handlers;
    OnAwarded m_onAwarded;
};

} // namespace Vantor
