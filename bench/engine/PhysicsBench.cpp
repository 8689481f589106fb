// One physics step of a full board: 300 toy-sized bodies dropped one per step into a
// walled board (floor and four walls), as a level spawn does, then left to settle. Every
// step of the run is timed; the counters report the median and the worst step, in ms.
//
//   bench_PhysicsBench --benchmark_filter=Board/CompoundOf3
//
// Shapes compared: the naive twenty-point hull, a twelve-point hull, a compound of three
// primitives (what catalogue templates describe), and a plain box.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CompoundCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr int kBodies = 300;
constexpr int kSettleSteps = 600;  // 10 s after the last body appears
constexpr float kStep = 1.f / 60.f;
// Board interior, metres: about what the game's camera shows on a 9:16 screen.
constexpr float kHalfWidth = 5.f, kNear = -6.6f, kFar = 7.f;

enum Shape { Hull20, Hull12, CompoundOf3, Box };

std::vector<glm::vec3> ToyPoints() {
  // Twenty points on a squashed ellipsoid about one unit across, fixed for every run.
  std::vector<glm::vec3> pts;
  const float golden = 2.39996323f;
  for (int i = 0; i < 20; ++i) {
    const float y = 1.f - 2.f * (i + 0.5f) / 20.f;
    const float r = std::sqrt(1.f - y * y);
    pts.push_back({0.5f * r * std::cos(golden * i), 0.35f * y, 0.45f * r * std::sin(golden * i)});
  }
  return pts;
}

void AddStatic(eng::Scene& scene, const glm::vec3& pos, const glm::vec3& size) {
  auto& go = scene.CreateGameObject("Wall");
  go.transform().SetPosition(pos);
  go.AddComponent<eng::BoxCollider>().SetSize(size);
}

void Board(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  std::vector<double> stepMs;
  size_t asleep = 0;
  for (auto _ : state) {
    eng::Random::Seed(7);
    eng::Scene scene;
    AddStatic(scene, {0, -0.5f, 0}, {2 * kHalfWidth + 2, 1, kFar - kNear + 2});
    AddStatic(scene, {-kHalfWidth - 0.5f, 5, 0}, {1, 10, kFar - kNear + 2});
    AddStatic(scene, {kHalfWidth + 0.5f, 5, 0}, {1, 10, kFar - kNear + 2});
    AddStatic(scene, {0, 5, kNear - 0.5f}, {2 * kHalfWidth + 2, 10, 1});
    AddStatic(scene, {0, 5, kFar + 0.5f}, {2 * kHalfWidth + 2, 10, 1});
    const auto raw = ToyPoints();
    auto hull = std::make_shared<const std::vector<glm::vec3>>(
        eng::MeshCollider::BuildHull(raw, shape == Hull12 ? 12 : 20));
    auto top = eng::ShapePart::Sphere(0.2f);
    top.position = {0.15f, 0.15f, 0};
    auto side = eng::ShapePart::Capsule(0.12f, 0.7f, 2);
    side.position = {-0.2f, -0.1f, 0};
    const std::vector<eng::ShapePart> parts{eng::ShapePart::Box({0.8f, 0.4f, 0.6f}), top, side};

    // Built inactive up front, like pooled copies; a level spawn activates one per frame.
    std::vector<eng::GameObject*> bodies;
    for (int i = 0; i < kBodies; ++i) {
      auto& go = scene.CreateGameObject("Toy");
      go.SetActive(false);
      switch (shape) {
        case Hull20:
        case Hull12: go.AddComponent<eng::MeshCollider>().SetHull(hull); break;
        case CompoundOf3: go.AddComponent<eng::CompoundCollider>().SetParts(parts); break;
        case Box: go.AddComponent<eng::BoxCollider>().SetSize({0.9f, 0.6f, 0.8f}); break;
      }
      auto& rb = go.AddComponent<eng::RigidBody>();
      rb.SetDrag(1.f);
      rb.SetAngularDrag(10.f);
      bodies.push_back(&go);
    }
    auto& world = scene.Service<eng::PhysicsWorld>();
    stepMs.clear();
    for (int step = 0; step < kBodies + kSettleSteps; ++step) {
      if (step < kBodies) {
        auto& go = *bodies[step];
        go.transform().SetPosition({eng::Random::Range(-kHalfWidth + 0.6f, kHalfWidth - 0.6f),
                                    static_cast<float>(eng::Random::Range(1, 6)),
                                    eng::Random::Range(kNear + 0.6f, kFar - 0.6f)});
        go.transform().SetEulerAngles({0, eng::Random::Range(-180.f, 180.f), 0});
        go.SetActive(true);
      }
      const auto t0 = std::chrono::steady_clock::now();
      world.FixedStep(kStep);
      world.AfterPhysics();
      const auto t1 = std::chrono::steady_clock::now();
      stepMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    asleep = world.sleepingBodyCount();
  }
  std::vector<double> sorted = stepMs;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_ms"] = sorted[sorted.size() / 2];
  state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
  state.counters["worst_ms"] = sorted.back();
  state.counters["spawn_median_ms"] = [&] {
    std::vector<double> spawn(stepMs.begin(), stepMs.begin() + kBodies);
    std::sort(spawn.begin(), spawn.end());
    return spawn[spawn.size() / 2];
  }();
  state.counters["asleep_at_end"] = static_cast<double>(asleep);
}

}  // namespace

BENCHMARK(Board)
    ->ArgName("shape")
    ->Arg(Hull20)
    ->Arg(Hull12)
    ->Arg(CompoundOf3)
    ->Arg(Box)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
