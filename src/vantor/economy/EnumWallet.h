#pragma once

#include "vantor/economy/Wallet.h"

#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>

#include <map>
#include <utility>
#include <vector>

namespace Vantor
{

/// A wallet addressed by the members of a described enumeration: each member is the key of its name. Keys that name
/// no member are kept, and left out of `EnumEntries`.
template <class TEnum>
class EnumWallet : public Wallet
{
public:
    using Wallet::AddNegative;
    using Wallet::AddPositive;
    using Wallet::Change;
    using Wallet::Get;
    using Wallet::Set;

    double Get(TEnum key) const { return Wallet::Get(Key(key)); }
    void Set(TEnum key, double amount) { Wallet::Set(Key(key), amount); }
    void Change(TEnum key, double delta) { Wallet::Change(Key(key), delta); }
    void AddPositive(TEnum key, double positiveDelta) { Wallet::AddPositive(Key(key), positiveDelta); }
    void AddNegative(TEnum key, double negativeDelta) { Wallet::AddNegative(Key(key), negativeDelta); }

    std::vector<std::pair<TEnum, double>> EnumEntries() const
    {
        std::vector<std::pair<TEnum, double>> entries;
        for (const auto& [key, amount] : Entries())
        {
            TEnum member{};
            if (boost::describe::enum_from_string(key.ToString().c_str(), member))
                entries.emplace_back(member, amount);
        }
        return entries;
    }

private:
    const HashedString& Key(TEnum member) const
    {
        auto found = keyLookup.find(member);
        if (found == keyLookup.end())
            found = keyLookup.emplace(member, HashedString(boost::describe::enum_to_string(member, ""))).first;
        return found->second;
    }

    mutable std::map<TEnum, HashedString> keyLookup;
};

} // namespace Vantor
