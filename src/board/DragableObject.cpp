/*
 * Carries one board object through pooling, falling, dragging, the tray and the way back by
 * passing control between tweens and the rigid body. Take fetches a copy and runs InitStep1, which
 * leaves it frozen and inactive; InitStep2 then places and shows it. InitStep1 also sets rig and
 * boxCollider, which most later methods use unchecked, so it has to come first. Tweens that carry
 * the object run with physics off or constrained, and a later step gives it back. The outline
 * width has its own tween handle, apart from the transform's tweens.
 */
#include "board/DragableObject.h"

#include "board/GPoolManager.h"

#include <algorithm>
#include <cmath>

#include "audio/Sfx.h"
#include "board/GameLogicController.h"
#include "board/LevelController.h"
#include "board/WallManager.h"
#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "platform/Haptics.h"

namespace tt {
namespace {

constexpr float kMinSpawnGap = 2.f;
// A level spawn redraws a candidate that stands too close to the previous one. On a very
// narrow play area no far-enough spot may exist; after this many tries the last draw stands.
constexpr int kMaxSpawnDraws = 64;
constexpr float kTouchVolume = 0.8f;
// How far inside the view's edges a toy appears above the board (a little over half a toy).
constexpr float kViewMargin = 0.8f;
constexpr const char* kTouchSound = "touch 1";

glm::vec4 OutlineColour() {
  LevelController* lc = LevelController::I();
  return lc ? lc->Blue() : glm::vec4(0.1f, 0.55f, 1.f, 1.f);
}

}  // namespace

// ---- outline: the mesh renderers' outline is the object's outline effect

void DragableObject::SetOutlineEnabled(bool on) {
  _outlineOn = on;
  for (auto* r : _renderers) r->SetOutline(on);
}

void DragableObject::SetOutlineWidth(float width) {
  _outlineWidth = width;
  for (auto* r : _renderers) r->SetOutlineWidth(width);
}

void DragableObject::TweenOutlineWidth(float to, bool switchOffAtEnd) {
  // Killing the previous tween also drops its switch-off callback, so a deselect followed at once
  // by a new drag does not turn the new outline off. The new tween starts from the current width,
  // so a change halfway does not jump.
  _Tweener.Kill();
  _Tweener = eng::Tweens::To<float>(
      *this, [](eng::Object& o) { return static_cast<DragableObject&>(o)._outlineWidth; },
      [](eng::Object& o, const float& w) { static_cast<DragableObject&>(o).SetOutlineWidth(w); }, to,
      INTERACT_ANIMATION_DURATION);
  if (switchOffAtEnd) _Tweener.OnComplete([this] { SetOutlineEnabled(false); });
}

// Stops the scale, move and rotate tweens bound to the transform; the outline tween is bound to
// this component and runs on.
void DragableObject::KillTransformTweens() { eng::Tweens::Kill(transform()); }

// ---- set-up

void DragableObject::OnFirstSpawn() {
  // The list is gathered once per copy and each outline call loops over it, so a renderer added
  // later would get no outline.
  _renderers = gameObject().GetComponentsInChildren<eng::MeshRenderer>(true);
  for (auto* r : _renderers) r->SetOutlineColor(OutlineColour());
  _willDestroy = false;
  originScale = Constant::OBJECT_SCALE;
}

DragableObject* DragableObject::Take(const eng::Prefab* prefab, int kind) {
  GPoolManager* pools = GPoolManager::I();
  eng::GameObject* copy = pools && prefab ? pools->Spawn(prefab) : nullptr;
  if (!copy) return nullptr;
  DragableObject* obj = copy->GetComponent<DragableObject>();
  // A copy without this component is fresh from its prefab and needs the one-time set-up; a reused
  // copy skips it, but both go through InitStep1.
  if (!obj) {
    obj = &copy->AddComponent<DragableObject>();
    obj->OnFirstSpawn();
  }
  obj->InitStep1(kind);
  return obj;
}

// Puts back what an earlier use may have changed on a pooled copy: scale, layer, velocity,
// gravity, trigger flag and kinematic state. It ends inactive with all axes frozen, and it is
// InitStep2 or UpdateConstraints that moves it on from there.
void DragableObject::InitStep1(int kind) {
  _willDestroy = false;
  index = kind;
  transform().SetLocalScale(originScale);
  rig = GetComponent<eng::RigidBody>();
  if (!rig) rig = &gameObject().AddComponent<eng::RigidBody>();
  boxCollider = GetComponent<eng::Collider>();
  if (!boxCollider) {
    // Copies of catalogue templates always carry their compound collider; a bare object
    // still gets a small box so it takes part in physics.
    boxCollider = &gameObject().AddComponent<eng::BoxCollider>();
  }
  rig->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
  gameObject().SetLayer(DRAGABLE_LAYER_INDEX);
  gameObject().SetTag(DRAGABLE_TAG);
  rig->SetVelocity(glm::vec3(0.f));
  rig->SetDrag(1.f);
  rig->SetAngularDrag(10.f);
  rig->SetUseGravity(true);
  boxCollider->SetEnabled(true);
  boxCollider->SetIsTrigger(false);
  EnableRig();
  gameObject().SetActive(false);
}

// With a pileAnchor, which is tested for null and nothing more, the object gets a random spot and
// grows in before it falls. Without one it stays at the given position, still frozen by InitStep1
// until UpdateConstraints or a drag changes its constraints.
void DragableObject::InitStep2(glm::vec3 position, const eng::Component* pileAnchor, bool isTutorialObject,
                               int spawnNumber, bool vibrate) {
  tutorial = isTutorialObject;
  if (tutorial) {
    for (auto* r : _renderers) r->SetOutlineColor(OutlineColour());
    SetOutlineWidth(OUTLINE_WIDTH);
    SetOutlineEnabled(true);
  } else {
    SetOutlineWidth(0.f);
    eng::Tweens::DelayedCall(INTERACT_ANIMATION_DURATION, [ref = eng::WeakRef<DragableObject>(this)] {
      if (DragableObject* self = ref.get()) self->SetOutlineEnabled(false);
    }, true);
  }
  gameObject().SetActive(true);
  // Every second spawn number gives a pulse, which halves the buzzing of a large pile.
  if (spawnNumber % 2 == 0 && vibrate) Haptics::LightImpact();
  transform().SetPosition(position);

  if (pileAnchor) {
    WallManager* walls = WallManager::I();
    glm::vec3 candidate = walls ? walls->RandomPosInBounce(spawnNumber) : position;
    // A reference to state shared by all objects, so the assignment further down sets the spot the
    // next spawn is compared with. When it is empty, the first draw stands.
    auto& previous = LevelController::previousSpawnPosition();
    if (previous && walls) {
      auto flatDistance = [&] { return glm::length(glm::vec2(candidate.x - previous->x, candidate.z - previous->z)); };
      // Height is ignored: with the previous object at x 1, z 1, a draw at 2, 2 is 1.41 away and
      // is redrawn, while 3, 2 is 2.24 away and stands. Counting from 1 includes the first draw in
      // the 64.
      for (int tries = 1; flatDistance() < kMinSpawnGap && tries < kMaxSpawnDraws; ++tries) {
        eng::Log::Info("Too close");
        candidate = walls->RandomPosInBounce(spawnNumber);
      }
    }
    // Keeps the drawn spot, not the one IntoView may shift it to below.
    previous = glm::vec3(candidate.x, spawnNumber * 0.0156f, candidate.z);
    transform().SetLocalScale(glm::vec3(0.f));
    const glm::vec3 at(candidate.x, static_cast<float>(eng::Random::Range(1, 6)), candidate.z);
    // On a wide screen the spawn strip reaches past the view at the upper heights.
    transform().SetPosition(walls ? walls->IntoView(at, kViewMargin) : at);
    // Held still and without collisions while it grows from zero size, so it neither falls nor
    // pushes others before it has its full shape.
    rig->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
    DisableRig();

    // The random delay staggers the pile: with the 0.5 s growth, objects start to fall between 0.5
    // and 1.1 s after their spawn.
    const float delay = eng::Random::Range(0.f, 0.6f);
    eng::Tweens::Scale(transform(), originScale, 0.5f)
        .SetDelay(delay)
        .SetEase(eng::Ease::OutQuad)
        .OnStart([this] {
          // Started from OnStart so the turn shares the growth's random delay and runs alongside
          // it.
          const float turn = static_cast<float>(eng::Random::Range(-180, 180));
          eng::Tweens::LocalRotate(transform(), glm::vec3(0.f, turn, 0.f), 0.5f)
              .SetRelative()
              .SetEase(eng::Ease::OutQuart);
        })
        .OnComplete([this] {
          rig->SetConstraints(eng::RigidbodyConstraints::None);
          EnableRig();
        });
  } else if (tutorial) {
    transform().SetEulerAngles({0.f, 180.f, 0.f});
  }
}

// Lets an object fall that InitStep2 left frozen, as it does for the tutorial.
void DragableObject::UpdateConstraints() { rig->SetConstraints(eng::RigidbodyConstraints::None); }

// ---- highlight

void DragableObject::OnDrag() {
  for (auto* r : _renderers) r->SetOutlineColor(OutlineColour());
  SetOutlineEnabled(true);
  TweenOutlineWidth(OUTLINE_WIDTH, false);
  Sfx::Play(kTouchSound, kTouchVolume);
  isFlying = false;
  // Physics may still move the object but not turn it, so the rotation tween below can set it
  // upright while keeping its heading.
  rig->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
  // Must come before the new tweens, or a running spawn or release tween would compete with them
  // for scale and rotation.
  KillTransformTweens();
  const float heading = transform().eulerAngles().y;
  eng::Tweens::Rotate(transform(), glm::vec3(0.f, heading, 0.f), INTERACT_ANIMATION_DURATION);
  eng::Tweens::Scale(transform(), originScale * 1.2f, INTERACT_ANIMATION_DURATION);
}

void DragableObject::OnDeselect() {
  TweenOutlineWidth(0.f, true);
  eng::Tweens::Scale(transform(), originScale, tutorial ? 0.2f : INTERACT_ANIMATION_DURATION);
  rig->SetConstraints(eng::RigidbodyConstraints::None);
  if (GameLogicController* board = GameLogicController::I()) board->ClearCurrentDragableObject();
}

void DragableObject::EndDrag() {
  KillTransformTweens();
  TweenOutlineWidth(0.f, true);
  isFlying = true;
  // Ties the timer to this release. Released at 0 s and again at 2 s, the first timer fires at 3
  // s, finds a newer serial and does nothing; the second clears isFlying at 5 s.
  const uint64_t serial = ++_flyingSerial;
  eng::Tweens::DelayedCall(3.f, [ref = eng::WeakRef<DragableObject>(this), serial] {
    if (DragableObject* self = ref.get(); self && self->_flyingSerial == serial) self->isFlying = false;
  }, true);
  gameObject().SetLayer(DRAGABLE_LAYER_INDEX);
  rig->SetUseGravity(true);
  rig->SetConstraints(eng::RigidbodyConstraints::None);
  eng::Tweens::Scale(transform(), originScale, INTERACT_ANIMATION_DURATION);
}

void DragableObject::ShowOutline() {
  if (_outlineOn) return;
  for (auto* r : _renderers) r->SetOutlineColor(OutlineColour());
  // A disabled component keeps its outline off even though the width still grows.
  SetOutlineEnabled(enabled());
  TweenOutlineWidth(OUTLINE_WIDTH, false);
}

void DragableObject::DisableOutline() {
  if (_outlineOn) SetOutlineEnabled(false);
}

void DragableObject::PrepareDropToTarget() {
  // Physics goes off first so that gravity and contacts cannot work against the lift tweens.
  DisableRig();
  ShowOutline();
  const glm::vec3 p = transform().position();
  eng::Tweens::Scale(transform(), originScale * 1.2f, 0.2f);
  eng::Tweens::Rotate(transform(), glm::vec3(0.f, 180.f, 0.f), 0.2f);
  // Lifts by one unit but caps the height at 3: from 0.5 to 1.5, from 2.6 to 3; an object already
  // above 3 comes down to it.
  eng::Tweens::Move(transform(), {p.x, std::min(p.y + 1.f, 3.f), p.z}, 0.2f);
}

// ---- physics on and off

void DragableObject::EnableRig() {
  if (!rig) return;
  rig->SetIsKinematic(false);
  rig->SetDetectCollisions(true);
}

// Kinematic, the body ignores gravity and forces and follows its tweens; with collisions off it
// does not shove the pile on its way.
void DragableObject::DisableRig() {
  if (!rig) return;
  rig->SetIsKinematic(true);
  rig->SetDetectCollisions(false);
}

void DragableObject::SetOnBox() {
  isOnBox = true;
  DisableOutline();
  DisableRig();
}

// Clears the flag and nothing else; physics comes back through EnableRig or OnContinue.
void DragableObject::SetOnBoard() { isOnBox = false; }

// ---- back onto the board, out of bounds, magnet

void DragableObject::OnContinue() {
  eng::Tweens::Scale(transform(), originScale, 0.2f);
  EnableRig();
  rig->SetConstraints(eng::RigidbodyConstraints::None);
  // A trigger for the first 0.2 s, so the object can leave its crowded neighbours without bumping
  // into them.
  boxCollider->SetIsTrigger(true);
  const glm::vec3 p = transform().position();
  // Upwards, and back towards the middle in depth: at z -8 the z part lies between 7 and 9.
  // Normalising makes the speed 20 whatever the distance.
  glm::vec3 dir(eng::Random::Range(-p.x, p.x), eng::Random::Range(6.f, 7.f), eng::Random::Range(-1.f, 1.f) - p.z);
  rig->SetVelocity(glm::length(dir) > 1e-5f ? glm::normalize(dir) * 20.f : glm::vec3(0.f));
  rig->SetAngularVelocity({eng::Random::Range(-60.f, 60.f) * 10.f, eng::Random::Range(-60.f, 60.f) * 10.f,
                           eng::Random::Range(-60.f, 60.f) * 10.f});
  eng::Tweens::DelayedCall(0.2f, [ref = eng::WeakRef<DragableObject>(this)] {
    if (DragableObject* self = ref.get()) self->boxCollider->SetIsTrigger(false);
  }, true);
}

bool DragableObject::IsOut() const {
  // Inactive objects, such as those waiting in the pool, do not count as out. A fall below -10
  // counts even without walls; standing exactly on a limit still counts as inside.
  if (!gameObject().activeInHierarchy()) return false;
  const glm::vec3 p = transform().position();
  if (p.y < -10.f) return true;
  WallManager* walls = WallManager::I();
  if (!walls) return false;
  return p.x > walls->RightLimit() || p.x < walls->LeftLimit() || p.z > walls->TopLimit() || p.z < walls->BotLimit();
}

void DragableObject::Relocate() {
  // Cleared first, or the object would carry its old speed from the new spot and could leave the
  // board again.
  rig->SetVelocity(glm::vec3(0.f));
  if (WallManager* walls = WallManager::I())
    transform().SetPosition(walls->IntoView(walls->GetRandomPosInBound(100), kViewMargin));
}

void DragableObject::OnUseForMagnet() {
  // Without gravity and as a trigger it floats through the pile. The target is local, so it ends
  // within 0.2 of its parent's origin, and the caller has to set the parent first.
  rig->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
  boxCollider->SetIsTrigger(true);
  rig->SetUseGravity(false);
  rig->SetVelocity(glm::vec3(0.f));
  // A uniform point in the unit disc.
  const float angle = eng::Random::Range(0.f, 6.2831853f);
  // The square root evens out the density: a draw of 0.25 gives radius 0.5, so a quarter of the
  // points fall in the inner half, which holds a quarter of the area.
  const float radius = std::sqrt(eng::Random::value());
  const glm::vec3 to(std::cos(angle) * radius * 0.2f, std::sin(angle) * radius * 0.2f, 0.f);
  eng::Tweens::LocalMove(transform(), to, eng::Random::Range(0.3f, 0.7f)).SetEase(eng::Ease::InSine);
}

// ---- contacts

void DragableObject::StopFlying(eng::Component& other) {
  // The first wall a released object meets takes its speed, so it drops there instead of bouncing
  // back. Clearing the flag leaves later wall contacts to normal physics.
  if (!isFlying || !other.gameObject().CompareTag(kWallTag)) return;
  isFlying = false;
  rig->SetVelocity(glm::vec3(0.f));
}

void DragableObject::OnCollisionEnter(const eng::Collision& c) {
  if (c.collider) StopFlying(*c.collider);
}

// While the object is a trigger, a wall reports here rather than as a collision, so both paths
// lead to the same stop.
void DragableObject::OnTriggerEnter(eng::Collider& other) { StopFlying(other); }

}  // namespace tt
