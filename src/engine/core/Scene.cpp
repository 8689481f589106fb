#include "engine/core/Scene.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"

namespace eng {
namespace {
struct SceneState {
  Scene* active = nullptr;
  uint64_t nextSerial = 1;
};
SceneState& S() {
  static SceneState s;
  return s;
}

// The timed cases also need a frame later than p.frame, so a wait of 0 seconds is not met in the
// frame recorded there. Until has no such test and asks its predicate each time.
bool WaitSatisfied(const Routine::promise_type& p) {
  const Clock& clock = Time::Main();
  switch (p.wait) {
    case Routine::WaitKind::None: return true;
    case Routine::WaitKind::NextFrame: return clock.frameCount() > p.frame;
    case Routine::WaitKind::Scaled: return clock.frameCount() > p.frame && clock.timeAsDouble() >= p.until;
    case Routine::WaitKind::Unscaled:
      return clock.frameCount() > p.frame && clock.unscaledTimeAsDouble() >= p.until;
    case Routine::WaitKind::Until: return p.predicate();
  }
  return true;
}
}  // namespace

Scene::Scene() : serial_(S().nextSerial++) { S().active = this; }

Scene::~Scene() {
  tearingDown_ = true;
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  // Disable everything, then destroy everything, while the services still exist.
  for (size_t i = 0; i < objects_.size(); ++i)
    for (size_t j = 0; j < objects_[i]->components_.size(); ++j) {
      Component& c = *objects_[i]->components_[j];
      if (c.live_) c.GoDead();
    }
  for (size_t i = 0; i < objects_.size(); ++i)
    for (size_t j = 0; j < objects_[i]->components_.size(); ++j) {
      Component& c = *objects_[i]->components_[j];
      if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroy();
      }
    }
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  ForEachService([](SceneService& s) { s.Shutdown(); });
  live_.clear();
  pendingStart_.clear();
  roots_.clear();
  objects_.clear();
  // Services go newest first, each taken out of the lists before it is deleted, so one that
  // looks up an older service while it shuts down finds it alive (and never finds itself).
  serviceOrder_.clear();
  while (!serviceSlots_.empty()) {
    std::unique_ptr<SceneService> last = std::move(serviceSlots_.back().service);
    serviceSlots_.pop_back();
    last.reset();
  }
  if (S().active == this) S().active = nullptr;
}

Scene* Scene::Active() { return S().active; }
void Scene::SetActive(Scene* scene) { S().active = scene; }

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& go = *owned;
  objects_.push_back(std::move(owned));
  if (parent) {
    go.transform_.parent_ = parent;
    parent->children_.push_back(&go.transform_);
  } else {
    roots_.push_back(&go.transform_);
  }
  return go;
}

void Scene::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) const {
  out.push_back(&go);
  for (Transform* c : go.transform_.children()) CollectSubtree(c->gameObject(), out);
}

// Marks the whole subtree at once, so lookups and update stages skip it from now on, but queues
// just its root.
void Scene::Destroy(GameObject& go) {
  if (go.destroyPending()) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  for (GameObject* g : subtree) {
    g->destroyPending_ = true;
    for (auto& c : g->components_) c->destroyPending_ = true;
  }
  destroyQueue_.push_back(&go);
}

void Scene::Destroy(Component& component) {
  if (component.destroyPending()) return;
  component.destroyPending_ = true;
  componentDestroyQueue_.push_back(&component);
}

void Scene::UnloadContent() {
  for (Transform* root : std::vector<Transform*>(roots_))
    if (!root->gameObject().dontDestroyOnLoad()) Destroy(root->gameObject());
}

// Takes the whole subtree out of play before the first OnDestroy runs. The awoken_ and destroyed_
// flags give OnDestroy at most one run, and only to components that awoke. The memory stays until
// FlushDestroyed erases the objects.
void Scene::DestroyNow(GameObject& go) {
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  for (GameObject* g : subtree)
    for (size_t j = 0; j < g->components_.size(); ++j)
      if (g->components_[j]->live_) g->components_[j]->GoDead();
  for (GameObject* g : subtree)
    for (size_t j = 0; j < g->components_.size(); ++j) {
      Component& c = *g->components_[j];
      StopRoutinesOf(c);
      if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroy();
      }
    }
  go.transform_.DetachFromParent();
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more; loop until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The queue is emptied before the hooks run, so a component destroyed by one of them waits for
    // the next turn of the loop. An object destroyed by these component hooks still joins this
    // batch, as its queue is taken later.
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : comps) {
      if (c->live_) c->GoDead();
      StopRoutinesOf(*c);
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
    }
    // Objects are queued as subtree roots; a root inside another queued subtree is handled
    // with it. Deletion happens after every hook of this batch has run.
    auto gos = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::vector<GameObject*> doomed;
    for (GameObject* g : gos) {
      // Example: a piece and then its parent board were destroyed, so gos holds both. The piece is
      // skipped here and DestroyNow on the board covers it.
      bool insideAnother = false;
      for (GameObject* other : gos)
        if (other != g && g->transform_.IsChildOf(other->transform_)) insideAnother = true;
      if (insideAnother) continue;
      DestroyNow(*g);
      CollectSubtree(*g, doomed);
    }
    SweepRoutines();  // frames of stopped routines go before their hosts do
    // Must come before the objects are erased, because the owning list is reached through the
    // component's gameObject_.
    for (Component* c : comps) {
      auto& list = c->gameObject_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    if (!doomed.empty()) {
      std::sort(doomed.begin(), doomed.end());
      std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) {
        return std::binary_search(doomed.begin(), doomed.end(), p.get());
      });
    }
  }
  SweepRoutines();
}

void Scene::SweepRoutines() {
  // RunRoutines steps routines_ by index and sweeps when it is done; a sweep in between
  // (a routine that flushes destroyed objects) would free a running frame and shift the list.
  if (walkingRoutines_) return;
  for (auto& r : routines_)
    if (r.stopped && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
  auto parts = Split(nameOrPath, '/');
  if (!parts.empty() && parts.front().empty()) parts.erase(parts.begin());
  if (parts.empty()) return nullptr;
  // The first part is compared with every object, root or not, in creation order. If the rest of
  // the path fails below one match, the search goes on to the next object of that name.
  for (const auto& go : objects_) {
    if (go->destroyPending() || go->name() != parts.front()) continue;
    const Transform* at = &go->transform_;
    for (size_t i = 1; at && i < parts.size(); ++i) at = at->Find(parts[i]);
    if (!at) continue;
    GameObject& found = at->gameObject();
    if (includeInactive || found.activeInHierarchy()) return &found;
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& go : objects_)
    if (!go->destroyPending() && go->activeInHierarchy() && go->tag() == tag) return go.get();
  return nullptr;
}

// A component whose Start has run joins live_ alone, so enabling it again does not run Start
// twice.
void Scene::RegisterLive(Component& c) {
  c.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&c);
  if (!c.started_) {
    c.startIndex_ = static_cast<int>(pendingStart_.size());
    pendingStart_.push_back(&c);
  }
}

// O(1): the component knows its slots. Pooled objects go in and out of play by the hundred.
void Scene::UnregisterLive(Component& c) {
  if (c.liveIndex_ >= 0) {
    live_[static_cast<size_t>(c.liveIndex_)] = nullptr;
    c.liveIndex_ = -1;
    liveDirty_ = true;
  }
  if (c.startIndex_ >= 0) {
    pendingStart_[static_cast<size_t>(c.startIndex_)] = nullptr;
    c.startIndex_ = -1;
  }
}

void Scene::RunUpdate() {
  // Start runs for everything that went live since the last update stage, before any
  // Update of this frame.
  RunPendingStarts();
  // The size is fixed first and entries are read by index, because an Update may append to live_.
  // Newcomers wait for a later frame; components that left are null when reached.
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && c->started_ && !c->destroyPending()) c->Update();
  }
}

void Scene::RunPendingStarts() {
  // The batch leaves the list before any Start runs: a Start may make more components (they
  // wait for the next pass) or run this again (it then works on those alone).
  std::vector<Component*> batch = std::move(pendingStart_);
  pendingStart_ = std::move(spareStarts_);
  pendingStart_.clear();
  for (Component* c : batch)
    if (c) c->startIndex_ = -1;
  for (Component* c : batch) {
    // Objects are deleted only at the end of the frame, so a component of the batch is still
    // there even when an earlier Start destroyed or disabled it.
    if (c && c->live_ && !c->started_ && !c->destroyPending()) {
      c->started_ = true;
      c->Start();
    }
  }
  batch.clear();
  if (batch.capacity() > spareStarts_.capacity()) spareStarts_ = std::move(batch);
}

void Scene::RunLateUpdate() {
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && c->started_ && !c->destroyPending()) c->LateUpdate();
  }
  // Nulls are removed here, after the loop, so no index shifts while components run. Each
  // liveIndex_ has to be rewritten, or UnregisterLive would clear another component's slot.
  if (liveDirty_) {
    std::erase(live_, nullptr);
    for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = static_cast<int>(i);
    liveDirty_ = false;
  }
}

void Scene::SendApplicationPause(bool paused) {
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]) {
      c->OnApplicationPause(paused);
      c->OnApplicationFocus(!paused);
    }
}

// Takes over the coroutine frame, which is then freed by h.destroy() here or by a later sweep. The
// entry is stored before the first step, so code run in that step can already stop it. The step
// may also start other routines and grow the vector, hence the search by id afterwards. A routine
// that ends in its first step gives an empty id.
RoutineId Scene::StartRoutine(Component& host, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!host.isActiveAndEnabled() || tearingDown_) {
    Log::Warning(Concat("Routine couldn't be started because '", host.gameObject().name(),
                        "' is inactive or disabled"));
    h.destroy();
    return {};
  }
  const uint64_t id = nextRoutineId_++;
  routines_.push_back({h, WeakRef<Component>(&host), id});
  if (StepRoutine(h)) {
    for (auto& r : routines_)
      if (r.id == id) r.stopped = true;
    return {};
  }
  return {id};
}

// Follows the child links to the innermost routine, the one whose wait counts, and resumes it if
// that wait is met. Returns true once the outermost routine has ended.
bool Scene::StepRoutine(Routine::Handle top) {
  Routine::Handle leaf = top;
  while (leaf.promise().child) leaf = leaf.promise().child;
  if (!leaf.done()) {
    if (!WaitSatisfied(leaf.promise())) return false;
    // Cleared before resuming, because the resumed code stores its next wait in these same fields.
    leaf.promise().wait = Routine::WaitKind::None;
    leaf.promise().predicate = nullptr;
    leaf.resume();
  }
  // A nested routine that ended hands control back to its parent within the same step.
  while (true) {
    leaf = top;
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (!leaf.done() || leaf == top) break;
    // Example: top awaits a middle routine that awaits an inner one. When the inner ends, the
    // middle resumes and its await_resume clears the child link; if it ends too, the next turn
    // resumes top.
    leaf.promise().parent.resume();
  }
  return top.done();
}

void Scene::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id.value) r.stopped = true;
}

void Scene::StopRoutinesOf(const Component& host) {
  for (auto& r : routines_)
    if (r.host.Is(&host)) r.stopped = true;
}

size_t Scene::routineCount() const {
  size_t n = 0;
  for (const auto& r : routines_) n += (r.handle && !r.stopped) ? 1 : 0;
  return n;
}

void Scene::RunRoutines() {
  // Routines started during this stage ran their first part already; they wait a frame.
  // The vector may grow while a routine runs, so entries are reached by index.
  if (walkingRoutines_) return;  // re-entered from a routine: the outer walk steps them
  walkingRoutines_ = true;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].stopped || !routines_[i].handle) continue;
    Component* host = routines_[i].host.get();
    if (!host || !host->isActiveAndEnabled() || host->destroyPending()) {
      routines_[i].stopped = true;
      continue;
    }
    if (StepRoutine(routines_[i].handle)) routines_[i].stopped = true;
  }
  walkingRoutines_ = false;
  SweepRoutines();
}

}  // namespace eng
