#pragma once
// PlayerModel: how a person of some skill plays the board, for the built-in player. A person
// needs a moment between taps (a reaction time with some spread), takes in only a few of the
// toys lying on top of the heap at each look (the look-ahead; covered toys are not seen),
// searches the heap for the kinds it holds in the tray (the tray is always remembered, and a
// toy one is looking for is spotted now and then), looks again before adding a new kind to a crowded tray (each
// look costs time), and now and then taps a toy that does not help (a poor pick). Seeded, so
// a run repeats exactly.
//
//   tt::PlayerModel model(*tt::PlayerModel::Find("regular"), seed);
//   float wait = model.NextReaction();                 // game seconds before the next tap
//   int i = model.Pick(candidates, trayCount);         // index into candidates, -1: none
//   wait += model.lastLookSeconds();                   // the extra looks it took
//
// It knows nothing of the engine: the caller lists what is on screen (BoardTapper) and taps
// the pick itself.
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace tt {

class PlayerModel {
 public:
  struct Skill {
    std::string_view name;
    float reactionSeconds;  // mean game seconds from one tap to the next
    float reactionSpread;   // a reaction lies uniformly within mean ± spread
    int lookAhead;          // exposed toys taken in per look (0: every one)
    float spotChance;       // chance to spot each exposed toy of a kind in the tray, per look
    float poorPickChance;   // chance that a tap goes to a random seen toy instead of the best
  };
  static constexpr float kMinReaction = 0.1f;  // no finger taps faster than this
  static constexpr int kCrowdedTray = 3;       // objects in the tray from which a new kind is a worry
  static constexpr int kMaxLooks = 3;          // looks per tap at most
  static constexpr float kLookShare = 0.5f;    // an extra look costs this share of the reaction time
  // The three settings of `--skill`. "expert" is the built-in player of old: every exposed
  // toy seen, no poor picks, a steady 0.3 s between taps; "regular" and "casual" are people.
  static constexpr Skill kCasual{"casual", 1.0f, 0.5f, 8, 0.15f, 0.04f};
  static constexpr Skill kRegular{"regular", 0.6f, 0.25f, 12, 0.3f, 0.02f};
  static constexpr Skill kExpert{"expert", 0.3f, 0.f, 0, 1.f, 0.f};
  // The setting of that name, or null.
  static const Skill* Find(std::string_view name);

  // A toy on screen as the player sees it.
  struct Candidate {
    int kind = 0;
    bool exposed = false;  // on top of the heap: nothing covers its centre
    int inTray = 0;        // copies of its kind in the tray now
  };

  explicit PlayerModel(const Skill& skill = kExpert, uint64_t seed = 1);
  // Game seconds until the next tap may land.
  float NextReaction();
  // The toy to tap: among a look at a few exposed toys (any toy when none is exposed) and
  // the toys of the tray's kinds it spotted, the kind the tray holds most of, then a kind with enough seen copies to make a three; with
  // the poor-pick chance, any one of those seen. With trayCount objects in the tray, from
  // kCrowdedTray on, a pick that adds nothing to a kind in the tray sends it to look again
  // (up to kMaxLooks looks, each seeing more). -1 when there is nothing to tap.
  int Pick(const std::vector<Candidate>& candidates, int trayCount = 0);
  bool lastPickPoor() const { return _lastPoor; }
  // Game seconds the extra looks of the last pick took.
  float lastLookSeconds() const { return _lastLookSeconds; }

 private:
  float Uniform();  // in [0, 1)
  int Best(const std::vector<Candidate>& candidates, const std::vector<int>& seen) const;

  Skill _skill;
  std::mt19937_64 _rng;
  bool _lastPoor = false;
  float _lastLookSeconds = 0.f;
};

}  // namespace tt
