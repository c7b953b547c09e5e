/*
 * Keeps currency balances in a masked integer form and unmasks them on each read. Every write of a
 * balance through the methods ends in `Set`, which caps, stores and then raises the update event;
 * `Change` adds its own event after that. All stored forms share one `salt`, so it must travel
 * with them through JSON and must not be replaced while amounts are held.
 */
#include "vantor/economy/Wallet.h"

#include "base/Errors.h"
#include "vantor/economy/MaskedAmount.h"

#include <boost/json.hpp>

#include <cmath>
#include <limits>

namespace Vantor
{

Wallet::Wallet() : salt(Masked::DrawWalletMask()) {}

// A linear search in insertion order. The pointer goes stale once `currencies` gains or loses an
// entry, so use it at once.
std::int64_t* Wallet::Stored(const HashedString& key)
{
    for (auto& [held, stored] : currencies)
        if (held == key)
            return &stored;
    return nullptr;
}

const std::int64_t* Wallet::Stored(const HashedString& key) const
{
    return const_cast<Wallet*>(this)->Stored(key);
}

double Wallet::Get(const HashedString& key) const
{
    const auto* stored = Stored(key);
    return stored ? Masked::Read(*stored, salt) : 0.0;
}

void Wallet::Set(const HashedString& key, double amount)
{
    if (key.IsNull())
        throw Base::ArgumentError("A wallet needs a currency key");
    // Read before the write, because the cap depends on the old balance. From a finite balance,
    // adding infinity stores the largest finite double; an overflowing sum is capped the same way.
    const double before = Get(key);
    // Only a finite balance is capped, so a balance that already was infinite may be set to infinity again.
    if (capInfinity && !std::isinf(before) && std::isinf(amount))
        amount = amount > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
    if (auto* stored = Stored(key))
        *stored = Masked::Store(amount, salt);
    else
        currencies.emplace_back(key, Masked::Store(amount, salt));
    // Raised after storing, with the capped amount, so a listener that calls `Get` already sees
    // the new balance.
    onCurrencyUpdated.Raise(*this, key, amount);
}

void Wallet::Change(const HashedString& key, double delta)
{
    // `onCurrencyUpdated` therefore comes before `onCurrencyAdded`. The latter reports the
    // requested delta, even where the cap made the real change smaller.
    Set(key, Get(key) + delta);
    onCurrencyAdded.Raise(*this, key, delta);
}

void Wallet::AddPositive(const HashedString& key, double positiveDelta)
{
    Change(key, std::abs(positiveDelta));
}

void Wallet::AddNegative(const HashedString& key, double negativeDelta)
{
    // Both 5 and -5 take 5 away.
    Change(key, -std::abs(negativeDelta));
}

std::vector<std::pair<HashedString, double>> Wallet::Entries() const
{
    std::vector<std::pair<HashedString, double>> entries;
    for (const auto& [key, stored] : currencies)
        entries.emplace_back(key, Masked::Read(stored, salt));
    return entries;
}

bool Wallet::RemoveCurrency(const HashedString& key)
{
    for (auto entry = currencies.begin(); entry != currencies.end(); ++entry)
        if (entry->first == key)
        {
            currencies.erase(entry);
            return true;
        }
    return false;
}

boost::json::value Wallet::ToJson() const
{
    // Writes the stored forms as they are, without unmasking, which is why the salt goes along.
    boost::json::object stored;
    for (const auto& [key, value] : currencies)
        stored[key.ToString()] = value;
    return boost::json::object{{"capInfinity", capInfinity}, {"salt", salt}, {"currencies", std::move(stored)}};
}

Wallet Wallet::FromJson(const boost::json::value& json)
{
    const auto* object = json.if_object();
    if (!object)
        throw Base::FormatError("A wallet is a JSON object");
    // The new wallet starts with a freshly drawn salt, kept only when the JSON brings none; that
    // is allowed while there are no amounts.
    Wallet wallet;
    if (const auto* cap = object->if_contains("capInfinity"))
    {
        if (!cap->is_bool())
            throw Base::FormatError("The wallet's \"capInfinity\" is not a flag");
        wallet.capInfinity = cap->as_bool();
    }
    const auto* currencies = object->if_contains("currencies");
    const auto* salt = object->if_contains("salt");
    if (salt)
    {
        if (!salt->is_int64())
            throw Base::FormatError("The wallet's \"salt\" is not a 64-bit integer");
        wallet.salt = salt->as_int64();
    }
    if (currencies && !currencies->is_null())
    {
        if (!currencies->is_object())
            throw Base::FormatError("The wallet's \"currencies\" is not an object");
        // Stored forms mean nothing without the mask they were written under.
        if (!salt && !currencies->as_object().empty())
            throw Base::FormatError("The wallet's amounts come without their \"salt\"");
        for (const auto& [key, stored] : currencies->as_object())
        {
            if (!stored.is_int64())
                throw Base::FormatError("The wallet's amount of " + std::string(key) + " is not a 64-bit integer");
            // Added directly rather than through `Set`, which would mask the stored form a second
            // time and raise events.
            wallet.currencies.emplace_back(HashedString(std::string_view(key)), stored.as_int64());
        }
    }
    return wallet;
}

} // namespace Vantor
