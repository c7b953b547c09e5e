#pragma once

#include "base/Object.h"
#include "base/Value.h"
#include "vantor/messaging/HashedString.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <utility>

namespace Vantor
{

/// Typed reads of loose tuning values by name; a missing key or a value of another kind gives the fallback.
class IVariableProvider
{
public:
    virtual ~IVariableProvider() = default;
    virtual bool GetBool(const HashedString& key, bool fallback) const = 0;
    virtual std::string GetString(const HashedString& key, std::string fallback) const = 0;
    virtual std::int32_t GetInt(const HashedString& key, std::int32_t fallback) const = 0;
    virtual float GetFloat(const HashedString& key, float fallback) const = 0;
    virtual double GetDouble(const HashedString& key, double fallback) const = 0;
};

/// The balance values of the packaged JSON dictionaries, as the JSON reader made them: texts, booleans, 64-bit
/// integers, doubles and trees.
class OrphanVariables : public Base::Object, public IVariableProvider
{
public:
    using Values = tsl::ordered_map<HashedString, Base::Value, HashedString::Hasher>;

    explicit OrphanVariables(Values values = {}) : OrphanValues(std::move(values)) {}

    /// A key that is there already takes the new value.
    void AddRange(const Values& values);

    /// The stored value when it is held as exactly T.
    template <class T>
    std::pair<T, bool> GetValueIfType(const HashedString& key, T fallback) const
    {
        const auto found = OrphanValues.find(key);
        if (found == OrphanValues.end() || !found->second.Is<T>())
            return {std::move(fallback), false};
        return {found->second.Get<T>(), true};
    }

    bool GetBool(const HashedString& key, bool fallback) const override;
    std::string GetString(const HashedString& key, std::string fallback) const override;
    /// A 64-bit integer outside the 32-bit range raises `ArgumentError` (an overflow).
    std::int32_t GetInt(const HashedString& key, std::int32_t fallback) const override;
    float GetFloat(const HashedString& key, float fallback) const override;
    double GetDouble(const HashedString& key, double fallback) const override;

    Values OrphanValues;
};

} // namespace Vantor
