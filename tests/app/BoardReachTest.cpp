// Every object of a level comes to rest where the player can see and tap it, on any screen
// shape: the real board and the real spawn, on screens from tall phones to a tablet, over
// several seeds and level sizes. "Reachable": the object's centre projects inside the screen
// with a margin, and the pick ray through that point reaches the object's collider.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/BoardScene.h"
#include "app/GameScreen.h"
#include "app/Sandbox.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameHarness.h"

namespace tt::test {
namespace {

constexpr float kMargin = 8.f;  // pixels from the screen's edge

struct Screen {
  int width, height;
};

// Why an object is out of reach, or empty.
// Where a player may aim: the object's origin and the middle of each of its colours (a toy's
// origin may sit at one end, and a bunch of grapes has gaps in its middle). A toy is one mesh
// with its parts' colours on the vertices; a colour's middle is that of its vertices' bounds.
std::vector<glm::vec3> AimPoints(const DragableObject& obj) {
  std::vector<glm::vec3> out{obj.transform().position()};
  for (const auto* r : obj.gameObject().GetComponentsInChildren<eng::MeshRenderer>(true)) {
    if (!r->mesh()) continue;
    std::vector<std::pair<glm::vec4, std::pair<glm::vec3, glm::vec3>>> colours;
    for (const eng::MeshVertex& v : r->mesh()->vertices()) {
      auto it = std::find_if(colours.begin(), colours.end(), [&](const auto& c) { return c.first == v.color; });
      if (it == colours.end()) {
        colours.push_back({v.color, {v.position, v.position}});
      } else {
        it->second.first = glm::min(it->second.first, v.position);
        it->second.second = glm::max(it->second.second, v.position);
      }
    }
    for (const auto& [colour, bounds] : colours) {
      const glm::vec3 mid = (bounds.first + bounds.second) * 0.5f;
      out.push_back(glm::vec3(r->transform().localToWorldMatrix() * glm::vec4(mid, 1.f)));
    }
  }
  return out;
}

bool OnScreen(const glm::vec3& s, glm::vec2 screen) {
  return s.z > 0.f && s.x >= kMargin && s.y >= kMargin && s.x <= screen.x - kMargin && s.y <= screen.y - kMargin;
}

// Empty when some aim point is on screen and the pick ray through it reaches the object.
std::string Unreachable(const DragableObject& obj, eng::Camera& cam, glm::vec2 screen) {
  for (const glm::vec3& p : AimPoints(obj)) {
    const glm::vec3 s = cam.WorldToScreenPoint(p);
    if (!OnScreen(s, screen)) continue;
    const std::vector<eng::RaycastHit> hits =
        eng::Physics::RaycastAll(cam.ScreenPointToRay({s.x, s.y}), GameLogicController::kRayLength,
                                 eng::LayerMask::Of(Constant::DRAGABLE_LAYER_INDEX));
    if (std::any_of(hits.begin(), hits.end(), [&](const eng::RaycastHit& h) {
          return h.collider && &h.collider->gameObject() == &obj.gameObject();
        }))
      return {};
  }
  const glm::vec3 p = obj.transform().position();
  const glm::vec3 s = cam.WorldToScreenPoint(p);
  return "kind " + std::to_string(obj.Index()) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
         std::to_string(p.z) + "), on screen at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
}

// Plays the spawn of one level on the bare board (nobody taps) and lets the heap settle.
std::vector<std::string> RestingOutOfReach(Screen screen, uint64_t seed, int levelIndex) {
  GameHarness h;
  eng::Random::Seed(seed);
  eng::Input::SetScreenSize({screen.width, screen.height});
  BoardScene::Build(h.scene());
  Sandbox& sb = h.scene().CreateGameObject("Sandbox").AddComponent<Sandbox>(levelIndex, false);
  h.StepFrames(2);
  for (int i = 0; i < 60 * 30 && sb.isSpawning(); ++i) h.StepFrames(1);
  EXPECT_FALSE(sb.isSpawning());
  // Settled: every body asleep, or a generous few seconds.
  const auto& objects = GameLogicController::I()->DragableObjects();
  for (int i = 0; i < 60 * 8; i += 10) {
    h.StepFrames(10);
    if (std::all_of(objects.begin(), objects.end(), [](const DragableObject* o) { return o->Rig()->IsSleeping(); }))
      break;
  }
  std::vector<std::string> out;
  eng::Camera* cam = eng::Camera::main();
  for (const DragableObject* obj : objects)
    if (std::string why = Unreachable(*obj, *cam, {screen.width, screen.height}); !why.empty()) out.push_back(why);
  return out;
}

// Windows from tall phones to landscape: the game plays on the screen each one gives it (its
// own shape where the portrait layout holds it, else the nearest shape that does, with bars).
TEST(BoardReach, NoObjectRestsOutOfReachOnAnyScreenShape) {
  const Screen windows[] = {{540, 960}, {600, 1300}, {768, 1024}, {1080, 1920}, {1200, 1200}, {1440, 1080}};
  const uint64_t seeds[] = {2, 7};
  const int levels[] = {25, 75};
  for (const Screen& window : windows) {
    const glm::ivec2 size = GameScreen::Size(window.width, window.height);
    const Screen screen{size.x, size.y};
    for (uint64_t seed : seeds)
      for (int level : levels) {
        const auto out = RestingOutOfReach(screen, seed, level);
        EXPECT_TRUE(out.empty()) << window.width << "x" << window.height << " (screen " << screen.width << "x"
                                 << screen.height << ") seed " << seed << " level " << level << ": " << out.size()
                                 << " out of reach, first " << (out.empty() ? "" : out.front());
      }
  }
}

}  // namespace
}  // namespace tt::test
