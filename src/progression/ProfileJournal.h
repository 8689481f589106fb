#pragma once
// ProfileJournal: several profile writes that land together or not at all, as far as a
// killed process can tell. The preferences store commits each write on its own, so a
// reward that touches coins, boosters and a claim marker could otherwise be cut in half.
// Commit first stores the whole change as one journal entry (one atomic write), then
// applies it, then removes the journal; Recover(), run at start before anything reads the
// profile, applies a journal left behind by a process that died part-way.
//
//   ProfileJournal::Change c;
//   c.SetInt(GameData::KEY_DIAMOND, GameData::GetGem() + 10);   // absolute values only
//   c.Delete("PendingChestReward");
//   ProfileJournal::Commit(c);
//
// Values are absolute, never deltas, so applying a journal twice is harmless. A change that
// moves coins or boosters also carries their ledger totals (ProfileLedger), so a balance and
// its totals land together. Callers
// compute them from the current profile just before committing, on the main thread, with
// no other profile write in between. Not a lock and not for other threads.
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class ProfileJournal {
 public:
  static constexpr const char* kKey = "ProfileJournal";

  class Change {
   public:
    Change& SetInt(std::string_view key, int value);
    Change& SetString(std::string_view key, std::string_view value);
    Change& Delete(std::string_view key);
    bool empty() const { return _ops.empty(); }

   private:
    friend class ProfileJournal;
    enum class Kind { Int, String, Delete };
    struct Op {
      Kind kind;
      std::string key;
      int i = 0;
      std::string s;
    };
    std::vector<Op> _ops;
  };

  // False (and nothing applied) when the journal itself could not be stored.
  static bool Commit(const Change& change);
  // Completes a journal left by a killed process; true when there was one.
  static bool Recover();
};

}  // namespace tt
