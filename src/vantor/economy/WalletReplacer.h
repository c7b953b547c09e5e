#pragma once

#include "vantor/economy/Wallet.h"
#include "vantor/text/NumberReplacer.h"

#include <memory>

namespace Vantor
{

/// The number tokens of a wallet: "{wallet:key=gold}" shows the wallet's amount of the currency "gold", formatted as
/// any number token. Every key is accepted; a currency never set reads as 0.
class WalletReplacer : public NumberReplacer
{
public:
    explicit WalletReplacer(std::shared_ptr<const IWallet<HashedString>> wallet) : m_wallet(std::move(wallet)) {}

    std::string_view tag() const override { return "wallet"; }
    bool ContainsKey(const std::string& /*key*/) const override { return true; }
    double GetNumber(const std::string& key) const override
    {
        return m_wallet ? m_wallet->Get(HashedString(key)) : 0.0;
    }

private:
    std::shared_ptr<const IWallet<HashedString>> m_wallet;
};

} // namespace Vantor
