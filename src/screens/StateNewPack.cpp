#include "screens/StateNewPack.h"

#include <string>

#include "audio/Sfx.h"
#include "board/GPoolManager.h"
#include "board/ObjectLoader.h"
#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/NewPackController.h"
#include "progression/PackProgress.h"
#include "common/ScreenNames.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

constexpr float kColumnStep = 1.16f, kRowStep = 1.45f;  // world units between slots
constexpr glm::vec3 kRestAngles{20.f, 0.f, 0.f};      // tipped towards the camera a little
constexpr float kSwingFrom = 20.f, kSwingTo = -40.f;  // degrees of turn about y, the idle swing's ends
constexpr float kPlateY = StateNewPack::kStageHeight - 0.55f;
constexpr glm::vec2 kPlateSize{1.08f, 1.3f};          // x, z
// Where the grid's middle is seen: this far above the screen's middle, in reference-canvas
// units, between the caption and the OK button whatever the window's shape.
constexpr float kGridCanvasY = 30.f;
constexpr float kReferenceHeight = 1920.f;
// The share of a plate a toy may cover, swinging included.
constexpr float kPlateFill = 0.8f;

glm::vec3 SlotPosition(int i) {
  const float x = (static_cast<float>(i % 4) - 1.5f) * kColumnStep;
  const float z = (i < 4 ? 0.5f : -0.5f) * kRowStep;
  return {x, StateNewPack::kStageHeight, z};
}

// The box round a copy's meshes, in the frame of `into`.
void BoundsIn(const eng::GameObject& model, const eng::Transform& into, glm::vec3& lo, glm::vec3& hi) {
  lo = glm::vec3(1e9f);
  hi = glm::vec3(-1e9f);
  const glm::mat4 toInto = into.worldToLocalMatrix();
  for (eng::MeshRenderer* r : model.GetComponentsInChildren<eng::MeshRenderer>()) {
    if (!r->mesh()) continue;
    const glm::mat4 m = toInto * r->transform().localToWorldMatrix();
    const glm::vec3 a = r->mesh()->boundsMin(), b = r->mesh()->boundsMax();
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 corner{(c & 1) ? b.x : a.x, (c & 2) ? b.y : a.y, (c & 4) ? b.z : a.z};
      const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
}

// Stage pieces neither cast nor receive shadows. As the toy copies stop receiving them too, no
// shadow shows up on the stage.
eng::MeshRenderer& Look(eng::GameObject& go, const eng::MeshPtr& mesh, glm::vec4 color) {
  auto& r = go.AddComponent<eng::MeshRenderer>();
  r.SetMesh(mesh);
  r.SetColor(color);
  r.SetSpecular(0.3f);
  r.SetCastShadows(false);
  r.SetReceiveShadows(false);
  return r;
}

// Only receiving is switched; whether the model casts shadows is left as it was.
void SetShadowReceiving(eng::GameObject& model, bool on) {
  for (eng::MeshRenderer* r : model.GetComponentsInChildren<eng::MeshRenderer>(true)) r->SetReceiveShadows(on);
}

// A copy that has been on the board carries physics; on the stage it must stay put.
void SetStagePhysics(eng::GameObject& model, bool onStage) {
  // The body is looked up on the model itself, while colliders are collected from its children as
  // well. Passing false makes the body dynamic and enables every collider found, whatever their
  // state was before.
  if (auto* body = model.GetComponent<eng::RigidBody>()) body->SetIsKinematic(onStage);
  for (eng::Collider* c : model.GetComponentsInChildren<eng::Collider>(true)) c->SetEnabled(!onStage);
}

}  // namespace

StateNewPack& StateNewPack::Build(eng::Scene& scene) {
  eng::RectTransform& root = UiKit::ScreenRoot(scene, ScreenNames::NewPack);
  // Clear, but it still takes the presses meant for what lies under the popup.
  UiKit::Panel(root, glm::vec4(0.f), 0.f);
  auto& s = root.gameObject().AddComponent<StateNewPack>();
  auto& panel = UiKit::Rect(scene, "Panel", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 1500});
  s.moveablePanel = &panel;
  auto& ribbon = UiKit::Rect(scene, "Title", &panel.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 560}, {760, 150});
  UiKit::Panel(ribbon, UiKit::kRibbon, 75, 9, UiKit::kWhite).raycastTarget = false;
  auto& title = UiKit::Label(scene, ribbon.transform(), "Text", "New Toys!", 84, UiKit::kWhite);
  title.outlineWidth = 4.f;
  title.outlineColor = UiKit::Hex(0xC2185B);
  s._caption = &UiKit::Label(scene, panel.transform(), "Caption", "", 50, UiKit::kWhite, {0, 410}, {900, 80});
  eng::Button& ok = UiKit::TextButton(scene, panel.transform(), kOkButton, "OK", UiKit::kGreen, {0, -540}, {420, 150});
  ok.onClick.AddListener([ref = eng::WeakRef<StateNewPack>(&s)] {
    if (StateNewPack* p = ref.get()) p->OnOkClicked();
  });

  // The stage: a deep backdrop across the view, eight plates and the slots above them.
  s._stage = &scene.CreateGameObject("NewPackPreview");
  auto& backdrop = scene.CreateGameObject("Backdrop", &s._stage->transform());
  backdrop.transform().SetLocalPosition({0.f, kStageHeight - 1.6f, 0.f});
  Look(backdrop, eng::Primitives::Box({40.f, 0.1f, 40.f}), UiKit::Hex(0x3B2C8C));
  auto& slotsParent = scene.CreateGameObject("NewObjectsParent", &s._stage->transform());
  for (int i = 0; i < kShowcaseSize; ++i) {
    auto& plate = scene.CreateGameObject("Plate", &s._stage->transform());
    plate.transform().SetLocalPosition({SlotPosition(i).x, kPlateY, SlotPosition(i).z});
    Look(plate, eng::Primitives::RoundedBox({kPlateSize.x, 0.12f, kPlateSize.y}, 0.06f), UiKit::Hex(0x6A58D6));
    s._plates.push_back(&plate);
    auto& slot = scene.CreateGameObject("Slot" + std::to_string(i), &slotsParent.transform());
    slot.transform().SetLocalPosition(SlotPosition(i));
    s._slots.push_back(&slot.transform());
  }
  s._stage->SetActive(false);
  return s;
}

void StateNewPack::OnEnter(bool isAnim) {
  _closing = false;
  ReturnModels();
  _stage->SetActive(true);
  PlaceStage();
  for (eng::Transform* slot : _slots) {
    eng::Tweens::Kill(*slot);
    slot->SetLocalScale(glm::vec3(1.f));
  }
  const std::string pack = PackProgress::NewestPack();
  ObjectLoader* loader = ObjectLoader::I();
  GPoolManager* pool = GPoolManager::I();
  const ObjectLoader::PrefabList* templates = loader && !pack.empty() ? &loader->LoadPack(pack) : nullptr;
  const bool show = templates && pool && static_cast<int>(templates->size()) == kShowcaseSize;
  for (eng::GameObject* plate : _plates) plate->SetActive(show);
  _caption->SetText(show ? "Look out for them in your next levels" : "New toys join your next levels");
  if (show) {
    for (int i = 0; i < kShowcaseSize; ++i) {
      eng::GameObject* copy = pool->Spawn((*templates)[static_cast<size_t>(i)]);
      if (!copy) continue;
      eng::Transform& t = copy->transform();
      t.SetParent(_slots[static_cast<size_t>(i)], false);
      t.SetLocalPosition(glm::vec3(0.f));
      t.SetLocalEulerAngles(kRestAngles);
      t.SetLocalScale(Constant::OBJECT_SCALE);
      FitToPlate(*copy, *_slots[static_cast<size_t>(i)]);
      SetShadowReceiving(*copy, false);
      SetStagePhysics(*copy, true);
      // Idle motion: turn to one side, then swing to the other and back, for as long as shown.
      eng::Sequence swing = eng::Tweens::NewSequence();
      swing.Append(eng::Tweens::LocalRotate(t, kRestAngles + glm::vec3(0.f, kSwingFrom, 0.f), kSwingIn))
          .Append(eng::Tweens::NewSequence()
                      .Append(eng::Tweens::LocalRotate(t, kRestAngles + glm::vec3(0.f, kSwingTo, 0.f), kSwing)
                                  .SetEase(eng::Ease::InOutSine))
                      .SetLoops(-1, eng::LoopType::Yoyo));
      swing.SetTarget(t).SetUnscaled();
      _models.push_back(copy);
    }
    for (eng::Transform* slot : _slots)
      eng::Tweens::Scale(*slot, kSlotScale, kSlotShrinkTime).SetEase(eng::Ease::OutBack).SetUnscaled();
  }
  Sfx::Play(kSound);
  // The screen under the popup is drawn over the 3D stage; it is hidden while the toys show.
  StateManager* sm = StateManager::I();
  _hiddenState = sm && sm->CurrentState() && sm->CurrentState()->CanvasEnabled() ? sm->CurrentState() : nullptr;
  if (_hiddenState) _hiddenState->SetCanvasEnabled(false);
  GameState::OnEnter(isAnim);
}

void StateNewPack::PlaceStage() {
  // The board camera sits lower on the board when a banner takes the screen's bottom, more so
  // in a small window: the stage follows it, so the grid is seen where the popup's layout
  // leaves room for it.
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  const float depth = cam->transform().position().y - kStageHeight;
  const glm::vec3 middle = cam->ViewportToWorldPoint({0.5f, 0.5f - kGridCanvasY / kReferenceHeight, depth});
  _stage->transform().SetPosition({middle.x, 0.f, middle.z});
  // Each plate lies where its toy is seen, on the line from the camera through the toy, so a
  // toy above an outer plate does not seem to slide off it.
  const glm::vec3 eye = _stage->transform().InverseTransformPoint(cam->transform().position());
  const float k = (eye.y - kPlateY) / (eye.y - kStageHeight);
  for (size_t i = 0; i < _plates.size(); ++i) {
    const glm::vec3 toy = SlotPosition(static_cast<int>(i));
    const glm::vec2 seen = glm::vec2(eye.x, eye.z) + (glm::vec2(toy.x, toy.z) - glm::vec2(eye.x, eye.z)) * k;
    _plates[i]->transform().SetLocalPosition({seen.x, kPlateY, seen.y});
  }
}

void StateNewPack::FitToPlate(eng::GameObject& model, eng::Transform& slot) {
  // Measured at the toy's pose, turned as far as its swing goes: the footprint on the plate's
  // plane (x, z of the slot) must stay within the plate's share, and the middle on the slot.
  eng::Transform& t = model.transform();
  glm::vec3 lo, hi;
  glm::vec2 reach{0.f};
  for (float yaw : {kSwingTo, kSwingTo * 0.5f, 0.f, kSwingFrom}) {
    t.SetLocalEulerAngles(kRestAngles + glm::vec3(0.f, yaw, 0.f));
    BoundsIn(model, slot, lo, hi);
    reach = glm::max(reach, glm::vec2(hi.x - lo.x, hi.z - lo.z));
  }
  t.SetLocalEulerAngles(kRestAngles);
  BoundsIn(model, slot, lo, hi);
  const glm::vec2 room = kPlateSize * kPlateFill / kSlotScale;  // in the slot's frame
  const float fit = std::min({1.f, room.x / std::max(reach.x, 1e-4f), room.y / std::max(reach.y, 1e-4f)});
  const glm::vec3 middle = (lo + hi) * 0.5f;
  t.SetLocalScale(t.localScale() * fit);
  t.SetLocalPosition(-glm::vec3(middle.x, 0.f, middle.z) * fit);
}

void StateNewPack::OnOkClicked() {
  StateManager* sm = StateManager::I();
  // ExitPopUp takes no argument, so this popup must be on top before it is called. _closing makes
  // a second press during the closing do nothing.
  if (_closing || !sm || sm->IsBusy() || sm->TopPopup() != this) return;
  _closing = true;
  sm->ExitPopUp();
  sm->LoadPopup(ScreenNames::Clear);
}

void StateNewPack::OnExit(bool isAnim) {
  GameState::OnExit(isAnim);
  ReturnModels();
  for (eng::Transform* slot : _slots) {
    // Back to full scale, so that the next showing again shrinks from 1 to 0.7.
    eng::Tweens::Kill(*slot);
    slot->SetLocalScale(glm::vec3(1.f));
  }
  _stage->SetActive(false);
  StateManager* sm = StateManager::I();
  // If another state has become current in the meantime, the remembered one is left hidden.
  if (_hiddenState && sm && sm->CurrentState() == _hiddenState) _hiddenState->SetCanvasEnabled(true);
  _hiddenState = nullptr;
}

// Safe to call with nothing shown: the loop is skipped. The swing is killed before the angles are
// reset, since a live tween would overwrite them on its next step.
void StateNewPack::ReturnModels() {
  GPoolManager* pool = GPoolManager::I();
  for (eng::GameObject* copy : _models) {
    eng::Tweens::Kill(copy->transform());
    SetShadowReceiving(*copy, true);
    SetStagePhysics(*copy, false);
    copy->transform().SetLocalScale(Constant::OBJECT_SCALE);
    copy->transform().SetLocalEulerAngles(glm::vec3(0.f));
    if (pool) pool->Despawn(copy);
  }
  // Cleared so that a later call cannot despawn the same copies twice.
  _models.clear();
}

}  // namespace tt
