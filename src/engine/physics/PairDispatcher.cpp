/*
 * Runs the narrow phase in two stages: helper threads compute convex pairs in chunks, then the
 * calling thread replays what they logged and computes the pairs held back. A thread-local log
 * decides where a manifold request goes: while RunChunk has it pointed at a chunk's list, making
 * or releasing a manifold is recorded there, otherwise it reaches the base class. Each chunk
 * writes only its own log, so the logs need no lock; Bullet's shared pools do, and sharing_ turns
 * that lock on for the length of the pass.
 */
#include "engine/physics/PairDispatcher.h"

#include <algorithm>
#include <new>

#include <LinearMath/btPoolAllocator.h>

#include "engine/core/HelperCrew.h"

namespace eng {
namespace {

// Set while this thread computes a pair in a shared pass: where its manifold changes go.
struct PairLog {
  // Null means this thread is not in a shared pass, and the manifold overrides then act as the
  // base class does.
  void* ops = nullptr;  // std::vector<PairDispatcher::Op>
  int pair = -1;
};
thread_local PairLog tLog;

}  // namespace

// Lives on the stack of dispatchAllCollisionPairs, so Run must not return before the last chunk is
// done.
struct PairDispatcher::Pass {
  PairDispatcher* self;
  btBroadphasePairArray* pairs;
  const btDispatcherInfo* info;
  int count;
};

PairDispatcher::PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
PairDispatcher::~PairDispatcher() = default;

void PairDispatcher::SetHelpers(int helpers) {
  helpers = std::max(0, helpers);
  if (helpers == helpers_) return;
  helpers_ = helpers;
  // Dropping the crew makes the next shared dispatch build one of the new size; an unchanged count
  // returned early and keeps its running threads.
  crew_.reset();
}

void PairDispatcher::StepBegins() {
  if (lastShared_ && crew_) crew_->Wake();
}

void PairDispatcher::RunChunk(void* p, int chunk) {
  const Pass& pass = *static_cast<const Pass*>(p);
  PairDispatcher& self = *pass.self;
  const int first = chunk * kPairsPerChunk;
  // The last chunk may be short: with 50 pairs, chunk 3 covers 48 and 49.
  const int last = std::min(pass.count, first + kPairsPerChunk);
  btNearCallback near = self.getNearCallback();
  tLog.ops = &self.ops_[static_cast<size_t>(chunk)];
  for (int i = first; i < last; ++i) {
    if (self.serial_[static_cast<size_t>(i)]) continue;
    tLog.pair = i;
    near((*pass.pairs)[i], self, *pass.info);
  }
  // A log left set would make later manifold calls on this thread append to a finished chunk
  // instead of reaching the base class.
  tLog = PairLog{};
}

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
  // The shared pass reproduces the hashed pair cache's plain walk (pairs in array order,
  // none removed) with Bullet's own near callback; anything else takes the serial pass.
  lastShared_ = false;
  auto* hashed = dynamic_cast<btHashedOverlappingPairCache*>(cache);
  const int n = cache->getNumOverlappingPairs();
  if (helpers_ <= 0 || !hashed || n < kMinSharedPairs || dispatcher != this ||
      info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || info.m_deterministicOverlappingPairs ||
      getNearCallback() != &btCollisionDispatcher::defaultNearCallback || gContactAddedCallback ||
      gContactStartedCallback || gContactEndedCallback || gContactDestroyedCallback || gContactProcessedCallback) {
    btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, dispatcher);
    return;
  }
  if (!crew_) crew_ = std::make_unique<HelperCrew>(helpers_);
  if (crew_->helpers() == 0) {
    btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, dispatcher);
    return;
  }
  btBroadphasePairArray& pairs = hashed->getOverlappingPairArray();
  // Convex against convex touches only the pair's own algorithm and manifold; the rest
  // (compound children, mesh triangles) waits for the calling thread.
  serial_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto* o0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    serial_[static_cast<size_t>(i)] = !(o0->getCollisionShape()->isConvex() && o1->getCollisionShape()->isConvex());
  }
  // Rounds up: 50 pairs give (50 + 15) / 16 = 4 chunks.
  const int chunks = (n + kPairsPerChunk - 1) / kPairsPerChunk;
  // The set of logs never shrinks, which keeps their capacity between steps; clearing the ones in
  // use stops an earlier step's operations from being replayed.
  if (ops_.size() < static_cast<size_t>(chunks)) ops_.resize(static_cast<size_t>(chunks));
  for (int c = 0; c < chunks; ++c) ops_[static_cast<size_t>(c)].clear();

  Pass pass{this, &pairs, &info, n};
  sharing_ = true;
  crew_->Run(chunks, &PairDispatcher::RunChunk, &pass);
  sharing_ = false;
  ++sharedSteps_;
  lastShared_ = true;

  // In pair order, as the serial pass: the logged manifold changes, and the pairs left out.
  btNearCallback near = getNearCallback();
  for (int c = 0; c < chunks; ++c) {
    const std::vector<Op>& ops = ops_[static_cast<size_t>(c)];
    size_t k = 0;
    const int last = std::min(n, (c + 1) * kPairsPerChunk);
    for (int i = c * kPairsPerChunk; i < last; ++i) {
      if (serial_[static_cast<size_t>(i)]) {
        near(pairs[i], *this, info);
        continue;
      }
      // RunChunk walks its pairs upwards, so one cursor per chunk suffices; a pair may have logged
      // several operations or none.
      for (; k < ops.size() && ops[k].pair == i; ++k) {
        btPersistentManifold* m = ops[k].manifold;
        if (ops[k].release) {
          btCollisionDispatcher::releaseManifold(m);
        } else {
          // The index must be the manifold's slot in the list, because the base class's release
          // uses it to swap the last entry into the gap.
          m->m_index1a = m_manifoldsPtr.size();
          m_manifoldsPtr.push_back(m);
        }
      }
    }
  }
}

btPersistentManifold* PairDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
  if (!tLog.ops) return btCollisionDispatcher::getNewManifold(b0, b1);
  // As the base does, less the list: the manifold joins it when the log is applied.
  const btScalar breaking =
      (m_dispatcherFlags & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
          ? btMin(b0->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                  b1->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
          : gContactBreakingThreshold;
  const btScalar processing = btMin(b0->getContactProcessingThreshold(), b1->getContactProcessingThreshold());
  void* mem = nullptr;
  {
    std::lock_guard<std::mutex> lock(pools_);
    mem = m_persistentManifoldPoolAllocator->allocate(sizeof(btPersistentManifold));
  }
  // An exhausted pool gives null; unless the flag forbids it, the manifold then comes from the
  // heap, and the base release tells the two apart by address.
  if (!mem) {
    if (m_dispatcherFlags & CD_DISABLE_CONTACTPOOL_DYNAMIC_ALLOCATION) return nullptr;
    mem = btAlignedAlloc(sizeof(btPersistentManifold), 16);
  }
  auto* manifold = new (mem) btPersistentManifold(b0, b1, 0, breaking, processing);
  static_cast<std::vector<Op>*>(tLog.ops)->push_back({tLog.pair, false, manifold});
  return manifold;
}

void PairDispatcher::releaseManifold(btPersistentManifold* manifold) {
  if (!tLog.ops) {
    btCollisionDispatcher::releaseManifold(manifold);
    return;
  }
  // Nothing is freed yet: at replay the base release takes the manifold off the list and frees it,
  // on the calling thread.
  static_cast<std::vector<Op>*>(tLog.ops)->push_back({tLog.pair, true, manifold});
}

void* PairDispatcher::allocateCollisionAlgorithm(int size) {
  if (!sharing_) return btCollisionDispatcher::allocateCollisionAlgorithm(size);
  std::lock_guard<std::mutex> lock(pools_);
  return btCollisionDispatcher::allocateCollisionAlgorithm(size);
}

void PairDispatcher::freeCollisionAlgorithm(void* ptr) {
  if (!sharing_) {
    btCollisionDispatcher::freeCollisionAlgorithm(ptr);
    return;
  }
  std::lock_guard<std::mutex> lock(pools_);
  btCollisionDispatcher::freeCollisionAlgorithm(ptr);
}

}  // namespace eng
