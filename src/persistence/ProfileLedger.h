#pragma once
// ProfileLedger: running totals of what each balance of the profile (coins and the four
// boosters) has gained and lost, committed in the same transaction as the balance itself.
// So a balance can always be accounted for, across kills and restarts:
//
//   balance == opening + Gained(key) - Lost(key)
//
// where the opening balance (the new player's default, or what an older profile held when
// its ledger began) never changes. Totals only grow. GameData's booster and coin sums and
// ProfileJournal's changes write through Record; `trinket-tray --print-profile` shows the
// totals and the opening balance, and the kill check holds them to the rule above.
//
//   std::vector<std::pair<std::string, int>> writes;
//   ProfileLedger::Record(GameData::KEY_DIAMOND, before, after, writes);
//   writes.emplace_back(GameData::KEY_DIAMOND, after);
//   eng::Prefs::SetInts(writes);
//
// It does not say why a balance moved: the analytics events do that.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tt {

class ProfileLedger {
 public:
  static constexpr const char* kGainedSuffix = "Gained";
  static constexpr const char* kLostSuffix = "Lost";

  // The balances kept in the ledger, in a fixed order (coins first).
  static const std::vector<std::string_view>& Balances();
  static bool Tracks(std::string_view balanceKey);
  // The balance as the profile reads it (its default for a new player, within its bounds).
  static int Balance(std::string_view balanceKey);
  static std::string GainedKey(std::string_view balanceKey);
  static std::string LostKey(std::string_view balanceKey);
  static int Gained(std::string_view balanceKey);
  static int Lost(std::string_view balanceKey);
  // The opening balance: Balance - Gained + Lost.
  static long long Opening(std::string_view balanceKey);
  // Appends the totals that go with moving the balance from `before` to `after` (nothing
  // when it does not move). Totals saturate at the int maximum.
  static void Record(std::string_view balanceKey, int before, int after,
                     std::vector<std::pair<std::string, int>>& writes);
};

}  // namespace tt
