/*
 * Checks coin amounts as full grouped text and as a shorter K form.
 */
#include "game/economy/coin_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(CoinText, GroupsThousandsWhateverTheSign) {
  // INT_MIN has no positive int counterpart, so negating before formatting would overflow.
  const struct {
    int amount;
    const char* shown;
  } cases[] = {{0, "0"},           {999, "999"},         {1000, "1,000"},  {999999, "999,999"},
               {1234567, "1,234,567"}, {-1200, "-1,200"}, {INT_MAX, "2,147,483,647"},
               {INT_MIN, "-2,147,483,648"}};
  for (const auto& c : cases) EXPECT_EQ(game::CoinText(c.amount), c.shown) << c.amount;
}

TEST(CoinText, ShortFormIsExactOrNotUsed) {
  // One decimal at most: 2500 gives 2.5K, 2550 falls back to 2,550, and -2500 stays in full.
  const struct {
    int amount;
    const char* shown;
  } cases[] = {{950, "950"},   {1000, "1K"},      {2500, "2.5K"}, {12000, "12K"},
               {24300, "24.3K"}, {2550, "2,550"}, {1001000, "1,001K"}, {-2500, "-2,500"}};
  for (const auto& c : cases) EXPECT_EQ(game::ShortCoinText(c.amount), c.shown) << c.amount;
}

}  // namespace
