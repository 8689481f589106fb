// Switching physics off and on for an object (the tray does it to every object it takes,
// the pool to every object it hands out) must not allocate once the world is warm.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFixtures.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/GameHarness.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* BulletAlloc(size_t n) {
  if (g_counting) ++g_allocations;
  return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }
}  // namespace

// The whole plain new/delete family is replaced together (a sanitizer would otherwise
// pair our delete with its own new). Not inlined: GCC would see free() meet new.
namespace {
void* Counted(size_t n) {
  if (g_counting) ++g_allocations;
  return std::malloc(n ? n : 1);
}
}  // namespace
[[gnu::noinline]] void* operator new(size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
[[gnu::noinline]] void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace eng {
namespace {

struct CountAllocations {
  CountAllocations() {
    g_allocations = 0;
    g_counting = true;
  }
  ~CountAllocations() { g_counting = false; }
  long count() const { return g_allocations; }
};

TEST(PhysicsAllocation, TogglingPhysicsAllocatesNothingOnceWarm) {
  btAlignedAllocSetCustom(BulletAlloc, BulletFree);
  tt::test::GameHarness h;
  test::MakeFloor(h.scene());
  std::vector<GameObject*> heap;
  for (int i = 0; i < 20; ++i) heap.push_back(&test::MakeBox(h.scene(), {(i % 5) - 2.f, 0.5f + i / 5, 0}));
  PhysicsWorld& world = *h.scene().FindService<PhysicsWorld>();
  GameObject& box = *heap[7];
  auto& rb = *box.GetComponent<RigidBody>();
  auto& col = *box.GetComponent<Collider>();
  auto cycle = [&] {
    rb.SetIsKinematic(true);
    rb.SetDetectCollisions(false);
    for (int i = 0; i < 10; ++i) {
      box.transform().SetPosition({4, 1 + 0.1f * i, 3});
      world.FixedStep(App::kFixedStep);
      world.AfterPhysics();
    }
    rb.SetIsKinematic(false);
    rb.SetDetectCollisions(true);
    col.SetIsTrigger(true);
    col.SetIsTrigger(false);
    col.SetEnabled(false);
    col.SetEnabled(true);
    box.SetActive(false);
    box.SetActive(true);
    rb.SetVelocity({0, 2, 0});
    Physics::Raycast({{0, 10, 0}, {0, -1, 0}}, 20);
    for (int i = 0; i < 30; ++i) {
      world.FixedStep(App::kFixedStep);
      world.AfterPhysics();
    }
  };
  for (int warm = 0; warm < 3; ++warm) cycle();
  long counted;
  {
    CountAllocations count;
    cycle();
    counted = count.count();
  }
  btAlignedAllocSetCustom(nullptr, nullptr);
  EXPECT_EQ(counted, 0);
  EXPECT_NEAR(box.transform().position().x, 4.f, 0.2f);  // and it is back in play
}

}  // namespace
}  // namespace eng
