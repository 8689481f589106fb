#include "app/PlayerModel.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace tt {

const PlayerModel::Skill* PlayerModel::Find(std::string_view name) {
  for (const Skill* s : {&kCasual, &kRegular, &kExpert})
    if (s->name == name) return s;
  return nullptr;
}

PlayerModel::PlayerModel(const Skill& skill, uint64_t seed) : _skill(skill), _rng(seed) {}

float PlayerModel::Uniform() {
  // 24 random bits: the same numbers on every standard library, unlike its distributions.
  return static_cast<float>(_rng() >> 40) / static_cast<float>(1u << 24);
}

float PlayerModel::NextReaction() {
  const float r = _skill.reactionSeconds + _skill.reactionSpread * (2.f * Uniform() - 1.f);
  return std::max(r, kMinReaction);
}

// The best of those seen: the kind the tray holds most of, then the kind with the most seen
// copies on top (up to a three). The first of equals wins.
int PlayerModel::Best(const std::vector<Candidate>& candidates, const std::vector<int>& seen) const {
  std::map<int, int> seenOfKind;
  for (int i : seen)
    if (candidates[i].exposed) ++seenOfKind[candidates[i].kind];
  int best = -1, bestScore = -1;
  for (int i : seen) {
    const Candidate& c = candidates[i];
    const auto it = seenOfKind.find(c.kind);
    const int onTop = it == seenOfKind.end() ? 0 : it->second;
    const int score = c.inTray * 100 + std::min(c.inTray + onTop, 3) * 10;
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

int PlayerModel::Pick(const std::vector<Candidate>& candidates, int trayCount) {
  _lastPoor = false;
  _lastLookSeconds = 0.f;
  std::vector<int> pool;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i)
    if (candidates[i].exposed) pool.push_back(i);
  // Nothing on top: a finger on any toy on screen still picks what lies under it.
  if (pool.empty()) {
    pool.resize(candidates.size());
    std::iota(pool.begin(), pool.end(), 0);
  }
  if (pool.empty()) return -1;
  // Each look takes in a few more toys, anywhere on the heap, and spots some of the toys of
  // the tray's kinds among the rest: the first `seen` of the pool, drawn without repeats.
  int seen = 0;
  auto look = [&] {
    const int total = static_cast<int>(pool.size());
    const int more = _skill.lookAhead > 0 ? std::min(_skill.lookAhead, total - seen) : total - seen;
    for (int i = seen; i < seen + more; ++i) {
      const int j = std::min(i + static_cast<int>(Uniform() * static_cast<float>(total - i)), total - 1);
      std::swap(pool[i], pool[j]);
    }
    seen += more;
    for (int i = seen; i < total; ++i) {
      const Candidate& c = candidates[pool[i]];
      if (c.exposed && c.inTray > 0 && Uniform() < _skill.spotChance) std::swap(pool[i], pool[seen++]);
    }
  };
  look();
  if (_skill.poorPickChance > 0.f && Uniform() < _skill.poorPickChance) {
    _lastPoor = true;
    return pool[std::min(static_cast<int>(Uniform() * static_cast<float>(seen)), seen - 1)];
  }
  std::vector<int> inView(pool.begin(), pool.begin() + seen);
  int best = Best(candidates, inView);
  for (int looks = 1; looks < kMaxLooks && trayCount >= kCrowdedTray && candidates[best].inTray == 0 &&
                      seen < static_cast<int>(pool.size());
       ++looks) {
    look();
    _lastLookSeconds += kLookShare * _skill.reactionSeconds;
    inView.assign(pool.begin(), pool.begin() + seen);
    best = Best(candidates, inView);
  }
  return best;
}

}  // namespace tt
