/*
 * Merges dictionaries of loose values and reads them back by type. The getters go through
 * GetValueIfType, whose flag tells a stored value from the fallback. The numeric ones ask for
 * their own type first and then for the sibling of the other width, because the stored type has to
 * match exactly.
 */
#include "vantor/collections/OrphanVariables.h"

#include <limits>

namespace Vantor
{

void OrphanVariables::AddRange(const Values& values)
{
    // Merging key by key lets a later call override an earlier one, while keys absent from the new
    // values stay.
    for (const auto& [key, value] : values)
        OrphanValues.insert_or_assign(key, value);
}

bool OrphanVariables::GetBool(const HashedString& key, bool fallback) const
{
    return GetValueIfType<bool>(key, fallback).first;
}

std::string OrphanVariables::GetString(const HashedString& key, std::string fallback) const
{
    return GetValueIfType<std::string>(key, std::move(fallback)).first;
}

std::int32_t OrphanVariables::GetInt(const HashedString& key, std::int32_t fallback) const
{
    if (const auto [value, found] = GetValueIfType<std::int32_t>(key, fallback); found)
        return value;
    // Reached when no 32-bit integer is stored. The 0 is a mere placeholder, dropped unless the
    // flag is set.
    if (const auto [value, found] = GetValueIfType<std::int64_t>(key, 0); found)
    {
        // The range is checked before the cast, which would otherwise change the number silently:
        // 2147483647 passes, 2147483648 throws.
        if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
            throw Base::ArgumentError("The value of " + key.ToString() + " does not fit a 32-bit integer");
        return static_cast<std::int32_t>(value);
    }
    return fallback;
}

float OrphanVariables::GetFloat(const HashedString& key, float fallback) const
{
    if (const auto [value, found] = GetValueIfType<float>(key, fallback); found)
        return value;
    // Narrowing rounds to the nearest float. Integers are not tried, so an entry held as an
    // integer gives the fallback.
    if (const auto [value, found] = GetValueIfType<double>(key, 0); found)
        return static_cast<float>(value);
    return fallback;
}

double OrphanVariables::GetDouble(const HashedString& key, double fallback) const
{
    if (const auto [value, found] = GetValueIfType<double>(key, fallback); found)
        return value;
    if (const auto [value, found] = GetValueIfType<float>(key, 0); found)
        return value;
    return fallback;
}

} // namespace Vantor
