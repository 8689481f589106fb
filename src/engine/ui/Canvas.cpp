/*
 * Turns the registered rect transforms into one flat list in draw order and routes pointer input
 * through it. A layout pass picks the root rects, sizes each tree from the top down and records
 * the combined group values on each element as it joins drawOrder_. Drawing reads that list
 * forwards and hit testing backwards, so both agree on what lies on top. Both see the state of the
 * last layout, which is why PollInput and Click lay out again before they raycast. A press fixes
 * one target, and that object receives the gesture's events until the release.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputSurface.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {
struct SafeArea {
  float left = 0, top = 0, right = 0, bottom = 0;  // window pixels
  void Reset() { *this = SafeArea{}; }
};
// Function-local, so the insets exist by the time any static initialiser in another source file
// sets them.
SafeArea& Safe() {
  static SafeArea s;
  return s;
}
const bool registered = StaticState::Register([] { Safe().Reset(); });
}  // namespace

// Replaces the top inset only; the other three keep their values. Negative input counts as 0.
void Canvas::SetSafeAreaTopInset(float pixels) {
  (void)registered;
  Safe().top = std::max(0.f, pixels);
}

void Canvas::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  Safe() = SafeArea{std::max(0.f, left), std::max(0.f, top), std::max(0.f, right), std::max(0.f, bottom)};
}

void Canvas::SetScaleMode(ScaleMode mode, float match) {
  scaleMode_ = mode;
  match_ = std::clamp(match, 0.f, 1.f);
}

// Each side counts as at least one pixel, so a zero-sized window still gives a positive scale to
// divide by. Example: 1080 x 2400 gives ratios 1 and 1.25, so the scale is 1 and the canvas is
// 2400 units high.
float Canvas::ExpandScale(glm::ivec2 screenSize) {
  const glm::vec2 ratio = glm::max(glm::vec2(screenSize), glm::vec2(1.f)) / kReferenceSize;
  return std::min(ratio.x, ratio.y);
}

float Canvas::scaleFactor() const {
  if (scaleMode_ == ScaleMode::Expand) return ExpandScale(Input::ScreenSize());
  const glm::vec2 screen = glm::max(glm::vec2(Input::ScreenSize()), glm::vec2(1.f));
  const glm::vec2 ratio = screen / kReferenceSize;
  // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 with match_ 0.5
  // become 1 and -1, mix to 0 and give scale 1, where a plain average would give 1.25.
  return std::exp2(glm::mix(std::log2(ratio.x), std::log2(ratio.y), match_));
}

glm::vec2 Canvas::size() const { return glm::vec2(Input::ScreenSize()) / scaleFactor(); }

Rect Canvas::safeArea() const {
  const float s = scaleFactor();
  const SafeArea& a = Safe();
  const glm::vec2 full = size();
  // Canvas y points up, so the bottom inset raises min.y and the top inset lowers max.y. At scale
  // 0.5, a top inset of 44 pixels takes 88 canvas units.
  Rect r{{a.left / s, a.bottom / s}, {full.x - a.right / s, full.y - a.top / s}};
  r.max = glm::max(r.max, r.min);  // insets larger than the screen leave an empty area
  return r;
}

// Window y runs down from the top, so it is flipped before scaling: on a 540 x 960 window at scale
// 0.5, pixel (0, 0) becomes (0, 1920). CanvasToScreen is the exact inverse.
glm::vec2 Canvas::ScreenToCanvas(glm::vec2 p) const {
  const float s = scaleFactor();
  return {p.x / s, (static_cast<float>(Input::ScreenSize().y) - p.y) / s};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 c) const {
  const float s = scaleFactor();
  return {c.x * s, static_cast<float>(Input::ScreenSize().y) - c.y * s};
}

// ---- registry

void Canvas::Register(RectTransform& rt) {
  // The index is both the slot in all_ and the registered flag, so a second call changes nothing.
  if (rt.registryIndex_ >= 0) return;
  rt.registryIndex_ = static_cast<int>(all_.size());
  rt.serial_ = nextSerial_++;
  all_.push_back(&rt);
  ++registryRevision_;
}

void Canvas::Unregister(RectTransform& rt) {
  const int i = rt.registryIndex_;
  // The slot must really hold this rect; a stale index would otherwise remove another element.
  if (i < 0 || i >= static_cast<int>(all_.size()) || all_[i] != &rt) return;
  // Constant-time removal: the last entry fills the gap and takes over its index. If rt is itself
  // last, it is briefly given its own index again, so the reset to -1 has to come afterwards.
  all_[i] = all_.back();
  all_[i]->registryIndex_ = i;
  all_.pop_back();
  rt.registryIndex_ = -1;
  ++registryRevision_;
  // A destroyed element must not be drawn or hit before the next layout.
  std::erase(drawOrder_, &rt);
  std::erase(roots_, &rt);
}

void Canvas::Shutdown() {
  // With the index at -1, an Unregister that arrives after shutdown returns at once.
  for (RectTransform* rt : all_) rt->registryIndex_ = -1;
  all_.clear();
  ++registryRevision_;
  roots_.clear();
  drawOrder_.clear();
  gesture_ = Gesture{};
}

// ---- layout

void Canvas::Layout() { LayoutAll(); }
void Canvas::ForceLayout() { LayoutAll(); }

void Canvas::LayoutAll() {
  roots_.clear();
  // A root is an active rect whose direct parent carries no RectTransform. Only roots need the
  // check up the whole hierarchy, because Flatten stops at inactive children on the way down.
  for (RectTransform* rt : all_)
    if (!rt->destroyPending() && rt->gameObject().activeSelf() && !ParentRect(*rt) &&
        rt->gameObject().activeInHierarchy())
      roots_.push_back(rt);
  // Removal shuffles all_, so equal sorting orders fall back to the registration serial, which
  // keeps the stacking stable from frame to frame.
  std::sort(roots_.begin(), roots_.end(), [](const RectTransform* a, const RectTransform* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial_ < b->serial_;
  });

  drawOrder_.clear();
  const glm::vec2 full = size();
  const Rect safe = safeArea();
  for (RectTransform* root : roots_) {
    root->Layout(glm::mat3(1.f), root->ignoreSafeArea ? Rect{{0.f, 0.f}, full} : safe);
    Flatten(*root, 1.f, true, true);
  }
}

// rt.parentRect(), without looking through the parent's components each frame.
RectTransform* Canvas::ParentRect(RectTransform& rt) {
  const Transform* parent = rt.transform().parent();
  if (!parent) return nullptr;
  // The cached rect holds only for this parent and this registry revision. Since Unregister bumps
  // the revision, a pointer to a rect that has left the registry is not reused.
  if (rt.rootKeyParent_ != parent || rt.rootKeyRevision_ != registryRevision_) {
    rt.rootKeyParent_ = parent;
    rt.rootKeyRevision_ = registryRevision_;
    rt.parentFirstRect_ = nullptr;
    for (const auto& c : parent->gameObject().components())
      if (const Component& comp = *c; typeid(comp) == typeid(RectTransform)) {
        rt.parentFirstRect_ = static_cast<RectTransform*>(c.get());
        break;
      }
  }
  RectTransform* first = rt.parentFirstRect_;
  if (!first) return nullptr;
  // A rect waiting for destruction is still registered, so the revision has not moved yet and the
  // lookup is done afresh.
  return first->destroyPending() ? RectTransform::Of(parent->gameObject()) : first;
}

// Expects rt to be laid out already, since its children are placed from rt.world_ and rt.rect_.
// Group values pass down by argument: alpha 0.5 above a group of 0.4 gives 0.2, while
// ignoreParentGroups restarts from 1 and leaves 0.4.
void Canvas::Flatten(RectTransform& rt, float alpha, bool interactable, bool blocks) {
  if (const CanvasGroup* g = rt.group_) {
    if (g->ignoreParentGroups) {
      alpha = 1.f;
      interactable = blocks = true;
    }
    alpha *= g->alpha;
    interactable = interactable && g->interactable;
    blocks = blocks && g->blocksRaycasts;
  }
  rt.groupAlpha_ = alpha;
  rt.groupInteractable_ = interactable;
  rt.groupBlocksRaycasts_ = blocks;
  drawOrder_.push_back(&rt);
  for (Transform* child : rt.transform().children()) {
    GameObject& go = child->gameObject();
    if (!go.activeSelf() || go.destroyPending()) continue;
    RectTransform* c = RectTransform::Of(go);
    if (!c) continue;  // a non-UI object inside the UI: neither it nor its children lay out
    c->Layout(rt.world_, rt.rect_);
    Flatten(*c, alpha, interactable, blocks);
  }
}

void Canvas::BuildDrawList(UiDrawList& out) const {
  for (const RectTransform* rt : drawOrder_) {
    const Graphic* g = rt->graphic_;
    // Zero alpha skips drawing only; Raycast does not look at alpha, so such an element can still
    // catch a press.
    if (g && g->isActiveAndEnabled() && rt->groupAlpha_ > 0.f) g->Populate(out);
  }
}

// ---- hit testing

RectTransform* Canvas::Raycast(glm::vec2 p) const {
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    RectTransform* rt = *it;
    const Graphic* g = rt->graphic_;
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled() || !rt->groupBlocksRaycasts_) continue;
    if (rt->ContainsCanvasPoint(p)) return rt;
  }
  return nullptr;
}

// Climbs from the hit element to the nearest object with an enabled handler, so a press on a
// button's label reaches the button. Handlers are checked before the rect test, so the first
// ancestor without a RectTransform can still be the target.
GameObject* Canvas::HandlerTarget(RectTransform* hit) const {
  if (!hit) return nullptr;
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    GameObject& go = t->gameObject();
    for (const auto& c : go.components())
      if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return &go;
    if (!RectTransform::Of(go)) break;  // the UI tree ends here
  }
  return nullptr;
}

// Calls fn on each enabled handler of the object, not just the first. The size and the weak
// reference are read again on every step because fn can change both.
template <class Fn>
void Canvas::Send(GameObject& target, Fn&& fn) const {
  WeakRef<GameObject> alive(&target);
  // Index loop: a handler may add components; it may also destroy the object (pending only).
  for (size_t i = 0; alive && i < target.components().size(); ++i) {
    Component* c = target.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(c)) fn(*h);
  }
}

void Canvas::PollInput() {
  const bool down = Input::PointerDown(), up = Input::PointerUp();
  if (!down && !up && !gesture_.active) return;
  LayoutAll();  // hit test what this frame shows, including elements built since the last layout

  PointerEvent ev;
  ev.screenPosition = Input::PointerPosition();
  ev.canvasPosition = ScreenToCanvas(ev.screenPosition);
  ev.canvasDelta = glm::vec2(Input::PointerDelta().x, -Input::PointerDelta().y) / scaleFactor();

  if (down) {
    if (gesture_.active)  // a release we never saw: close the old gesture without a click
      if (GameObject* old = gesture_.target.get()) Send(*old, [&](PointerHandler& h) { h.OnPointerUp(ev); });
    RectTransform* hit = Raycast(ev.canvasPosition);
    GameObject* target = HandlerTarget(hit);
    gesture_ = Gesture{};
    gesture_.active = true;
    // A hit without any handler still counts as taken by the UI, so a plain panel keeps presses
    // from the game.
    gesture_.ui = hit && !(target && target->GetComponent<InputSurface>());
    gesture_.inside = true;
    gesture_.target = WeakRef<GameObject>(target);
    // Set before the handlers run, so that they already read the right value for this gesture.
    Input::SetPointerOverUi(gesture_.ui);
    if (target) Send(*target, [&](PointerHandler& h) { h.OnPointerDown(ev); });
    // A press and release within one frame falls through and is finished below as a complete
    // click.
    if (!up) return;
  }
  Input::SetPointerOverUi(gesture_.ui);
  // Fetched again because OnPointerDown may have destroyed the object. Without a target the
  // gesture stays active until the release, which keeps the over-UI flag steady.
  GameObject* target = gesture_.target.get();
  if (!target) {
    if (up) gesture_ = Gesture{};
    return;
  }
  // Compares handler targets, so moving between a button's own children stays inside, while an
  // element covering it counts as outside.
  const bool inside = HandlerTarget(Raycast(ev.canvasPosition)) == target;
  if (!down && Input::PointerDelta() != glm::vec2(0.f)) {
    if (inside != gesture_.inside) {
      gesture_.inside = inside;
      Send(*target, [&](PointerHandler& h) { inside ? h.OnPointerEnter(ev) : h.OnPointerExit(ev); });
    }
    // The enter or exit handler may have destroyed the target, hence the second look at the weak
    // reference.
    if (gesture_.target) Send(*target, [&](PointerHandler& h) { h.OnDrag(ev); });
  }
  if (up) {
    // Cleared before the handlers run, so pressTarget() is already null in OnPointerUp and
    // OnPointerClick.
    gesture_ = Gesture{};
    WeakRef<GameObject> alive(target);
    Send(*target, [&](PointerHandler& h) { h.OnPointerUp(ev); });
    if (inside && alive) Send(*target, [&](PointerHandler& h) { h.OnPointerClick(ev); });
  }
}

// ---- test and script presses

bool Canvas::Press(std::string_view path) {
  GameObject* go = scene_ ? scene_->Find(path) : nullptr;
  if (!go) {
    Log::Warning(std::string("UI press: no active element at ") + std::string(path));
    return false;
  }
  return Click(*go);
}

bool Canvas::Click(GameObject& go) {
  App* app = App::Current();
  if (!app) {
    Log::Error("UI press: no running app to step");
    return false;
  }
  LayoutAll();
  RectTransform* rt = RectTransform::Of(go);
  if (!rt || !go.activeInHierarchy()) return false;
  const glm::vec2 at = rt->canvasCenter();
  RectTransform* hit = Raycast(at);
  // Decided before the press is fed, because the click itself may close or rebuild the UI. A
  // covered element is still pressed at its centre; only the result becomes false.
  const bool reaches = hit && hit->transform().IsChildOf(go.transform());
  const glm::vec2 screen = CanvasToScreen(at);
  Input::FeedPointerDown(screen);
  // The press gets a frame of its own, so handlers see it held before the release arrives in the
  // next.
  app->Frame(App::kFixedStep);
  Input::FeedPointerUp(screen);
  app->Frame(App::kFixedStep);
  return reaches;
}

}  // namespace eng
