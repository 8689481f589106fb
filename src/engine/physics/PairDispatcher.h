#pragma once
// PairDispatcher: Bullet's collision dispatcher with the narrow phase (the contact tests of
// every overlapping pair) shared out over a HelperCrew, with exactly the result of the
// serial pass.
//
// Each pair's contacts depend only on its own two bodies and its own manifold, but the
// serial pass also keeps the world's manifold list, whose order the solver follows: a
// manifold is appended when a pair makes one and swapped out when a pair drops one. So the
// helpers compute the pairs of convex shapes side by side and only log what they did to
// the list (made or dropped a manifold); then, on the calling thread and in pair order,
// the logs are applied and every other pair (compounds, meshes: their tests touch shared
// state) is computed as the serial pass would. The list, the manifolds and every contact
// come out bit for bit as the serial pass makes them. Allocations from Bullet's pools are
// locked while the helpers run; the global contact callbacks must stay unset.
//
// Internal to the physics module.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/physics/BulletConvert.h"

namespace eng {

class HelperCrew;

class PairDispatcher : public btCollisionDispatcher {
 public:
  explicit PairDispatcher(btCollisionConfiguration* config);
  ~PairDispatcher() override;

  // How many helper threads share the narrow phase (0: the serial pass). Applies from the
  // next step; threads start when first needed and stop with the dispatcher.
  void SetHelpers(int helpers);
  int helpers() const { return helpers_; }
  // Called as a step begins: when the last step shared its narrow phase, the helpers are
  // woken now so that they are spinning by the time this one's comes.
  void StepBegins();
  // Steps whose narrow phase ran on the helpers (for tests and benchmarks).
  uint64_t sharedSteps() const { return sharedSteps_; }

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;
  btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
  void releaseManifold(btPersistentManifold* manifold) override;
  void* allocateCollisionAlgorithm(int size) override;
  void freeCollisionAlgorithm(void* ptr) override;

  // Fewer pairs than this are not worth waking the helpers for.
  static constexpr int kMinSharedPairs = 48;
  static constexpr int kPairsPerChunk = 16;

 private:
  struct Op {
    int pair;
    bool release;  // else made
    btPersistentManifold* manifold;
  };
  struct Pass;
  static void RunChunk(void* pass, int chunk);

  int helpers_ = 0;
  std::unique_ptr<HelperCrew> crew_;
  bool lastShared_ = false;
  bool sharing_ = false;  // helpers are running: pools are locked
  std::mutex pools_;
  std::vector<std::vector<Op>> ops_;  // per chunk, in pair order
  std::vector<unsigned char> serial_;  // per pair: left for the calling thread
  uint64_t sharedSteps_ = 0;
};

}  // namespace eng
