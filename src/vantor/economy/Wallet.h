#pragma once

#include "base/Event.h"
#include "vantor/messaging/HashedString.h"

#include <boost/json/value.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace Vantor
{

/// Balances of virtual currencies by key.
template <class TKey>
class IWallet
{
public:
    virtual ~IWallet() = default;

    /// 0 for a key never set.
    virtual double Get(const TKey& key) const = 0;
    virtual void Set(const TKey& key, double amount) = 0;
    virtual void Change(const TKey& key, double delta) = 0;
    /// Changes by the absolute value; the sign of the argument never matters.
    virtual void AddPositive(const TKey& key, double positiveDelta) = 0;
    /// Changes by the negated absolute value.
    virtual void AddNegative(const TKey& key, double negativeDelta) = 0;
    virtual std::vector<std::pair<TKey, double>> Entries() const = 0;
};

/// A wallet keyed by currency. Balances may fall below 0: a wallet enforces nothing; the purchase path checks first.
class Wallet : public IWallet<HashedString>
{
public:
    Base::Event<Wallet&, const HashedString&, double> onCurrencyUpdated;
    /// After every `Change`, with the delta it was called with.
    Base::Event<Wallet&, const HashedString&, double> onCurrencyAdded;

    Wallet();

    double Get(const HashedString& key) const override;
    /// With `capInfinity`, an infinity replacing a finite balance is stored as the largest finite double.
    void Set(const HashedString& key, double amount) override;
    void Change(const HashedString& key, double delta) override;
    void AddPositive(const HashedString& key, double positiveDelta) override;
    void AddNegative(const HashedString& key, double negativeDelta) override;
    std::vector<std::pair<HashedString, double>> Entries() const override;
    /// Drops the key without an event; false when it was not there.
    bool RemoveCurrency(const HashedString& key);

    /// {"capInfinity", "salt", "currencies": {key: stored form}}.
    boost::json::value ToJson() const;
    /// Raises `FormatError` for a text without "salt" while it has stored amounts, or with members of a wrong kind.
    static Wallet FromJson(const boost::json::value& json);

    bool capInfinity = true;
    std::int64_t salt;

private:
    std::int64_t* Stored(const HashedString& key);
    const std::int64_t* Stored(const HashedString& key) const;

    std::vector<std::pair<HashedString, std::int64_t>> currencies;
};

} // namespace Vantor
