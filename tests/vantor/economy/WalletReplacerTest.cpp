/*
 * Formats text whose wallet tags stand for a currency's balance, looked up in the shared wallet at
 * each call.
 */
#include "vantor/economy/WalletReplacer.h"

#include <gtest/gtest.h>

TEST(WalletReplacer, ShowsTheWalletsAmountOfEachCurrencyAsANumberToken)
{
    const auto wallet = std::make_shared<Vantor::Wallet>();
    wallet->Set(Vantor::HashedString("gold"), 1234.5);
    Vantor::WalletReplacer replacer(wallet);
    EXPECT_EQ(replacer.FormatText("<wallet=gold format=N1> and <wallet key=gems> and <number=gold>"),
              "1,234.5 and 0 and <number=gold>")
        << "the key from the tag or the key property; a currency never set is 0; other tags stay";
    // 1234.5 + 1 = 1235.5, and a tag without a format shows a whole number.
    wallet->Change(Vantor::HashedString("gold"), 1);
    EXPECT_EQ(replacer.FormatText("<wallet=gold>"), "1236") << "read when formatted, halves away from zero";
}
