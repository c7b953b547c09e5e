/*
 * Keeps an ordered list of handlers and sends each item to the first one that accepts it. Award
 * grants items exactly as given, so a caller who wants a bundle's contents granted one by one
 * calls Expand first, and Collapse to merge like items. Expand and Collapse grant nothing and
 * return new lists.
 */
#include "vantor/economy/AwardableService.h"

#include "runtime/io/Log.h"

#include <algorithm>

namespace Vantor
{

namespace
{

void LogMissingHandler(const Awardable& item)
{
    Runtime::Log::Error("Could not find handler for awardable item \"" + item.ToString() + "\"");
}

} // namespace

void AwardableService::AddHandler(std::shared_ptr<IAwardableHandler> handler)
{
    _handlers.push_back(std::move(handler));
}

void AwardableService::RemoveHandler(const std::shared_ptr<IAwardableHandler>& handler)
{
    // Removes one entry by pointer identity; a handler added twice stays registered once, and an
    // unknown one changes nothing.
    if (const auto found = std::find(_handlers.begin(), _handlers.end(), handler); found != _handlers.end())
        _handlers.erase(found);
}

std::shared_ptr<IAwardableHandler> AwardableService::GetHandlerForAwardable(const Awardable& awardable) const
{
    // Order of adding decides: an earlier handler hides a later one for the same kind. Null
    // entries are skipped.
    for (const auto& handler : _handlers)
        if (handler && handler->CanHandle(awardable))
            return handler;
    return nullptr;
}

void AwardableService::Award(const std::vector<Awardable>& items, const std::optional<std::string>& reason,
                             const std::optional<std::string>& source, const std::optional<std::string>& transactionID)
{
    for (const auto& item : items)
    {
        if (const auto handler = GetHandlerForAwardable(item))
            handler->Award(item, AwardContext{reason, source, transactionID});
        else
            LogMissingHandler(item);
    }
    // Raised for an empty list too, and the list still contains items that had no handler.
    m_onAwarded.Raise(items, reason, source, transactionID);
}

std::vector<Awardable> AwardableService::Expand(const std::vector<Awardable>& items)
{
    std::vector<Awardable> expanded;
    for (const auto& item : items)
        ExpandInto(item, expanded);
    return expanded;
}

void AwardableService::ExpandInto(const Awardable& item, std::vector<Awardable>& into)
{
    const auto handler = GetHandlerForAwardable(item);
    if (!handler)
        return LogMissingHandler(item);
    if (!handler->IsExpandable(item))
        return into.push_back(item);
    // Contents may be bundles themselves: a chest of 5 gems and a bag of 10 coins yields the gems,
    // then the coins. A bundle must not contain itself, even indirectly, or the recursion would
    // not end. The handler gets the whole item, so any effect of the bundle's quantity has to come
    // from its Expand.
    for (const auto& inner : handler->Expand(item))
        ExpandInto(inner, into);
}

std::vector<Awardable> AwardableService::Collapse(const std::vector<Awardable>& items,
                                                  const CombineItemsDelegate& combine) const
{
    const auto& merge = combine ? combine : DefaultCombineFunction;
    std::vector<Awardable> collapsed;
    for (const auto& item : items)
    {
        auto entry = collapsed.begin();
        // The new item is passed first and the result takes the older entry's place. Gem x2, coin
        // x1, gem x3 become gem x5, coin x1, with the origin and isHidden of the last gem.
        for (; entry != collapsed.end(); ++entry)
            if (auto merged = merge(item, *entry))
            {
                *entry = std::move(*merged);
                break;
            }
        if (entry == collapsed.end())
            collapsed.push_back(item);
    }
    return collapsed;
}

std::optional<Awardable> AwardableService::CombineIfKindAndComponentsSame(const Awardable& lhs, const Awardable& rhs)
{
    if (!SameKind(lhs.kind, rhs.kind) || !DoAwardablesHaveTheSameComponents(lhs, rhs))
        return std::nullopt;
    Awardable merged = lhs;
    merged.quantity = lhs.quantity + rhs.quantity;
    return merged;
}

bool AwardableService::DoAwardablesHaveTheSameComponents(const Awardable& lhs, const Awardable& rhs)
{
    // Absent matches only absent, not an empty list. Present lists must agree in order as well as
    // in content.
    if (!lhs.components || !rhs.components)
        return !lhs.components && !rhs.components;
    return *lhs.components == *rhs.components;
}

} // namespace Vantor
