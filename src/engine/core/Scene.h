#pragma once
// Scene: owns every game object and component, the routines running on them and the scene
// services. One scene is active at a time (Scene::Active()); singleton accessors and engine
// facades resolve against it. Building a new scene gives a clean world: each test makes one.
//
//   eng::Scene scene;                 // becomes the active scene
//   auto& go = scene.CreateGameObject("Board");
//   go.AddComponent<Spinner>();
//   scene.Destroy(go);                // gone at the end of the frame
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneService.h"

namespace eng {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The active scene, or null. The newest scene becomes active; destroying the active scene
  // clears it.
  static Scene* Active();
  static void SetActive(Scene* scene);
  // Unique per scene built in this process; caches compare it to know they are stale.
  uint64_t serial() const { return serial_; }

  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject& go);
  void Destroy(Component& component);
  // Destroys every object not marked DontDestroyOnLoad, at once (a scene change).
  void UnloadContent();

  const std::vector<Transform*>& roots() const { return roots_; }

  // By name anywhere, or by path from a root ("Canvas/Home/Play"). Active objects only
  // unless includeInactive.
  GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
  GameObject* FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  template <class T>
  T& Service();
  template <class T>
  T* FindService() const;
  const std::vector<SceneService*>& services() const { return serviceOrder_; }
  // Calls fn(service) for every service in stage order. A hook may create a service
  // (Service<T>() grows and re-sorts the list), so the walk reads a copy and never a list
  // that moved; a service made during a walk takes part from the next walk on.
  template <class Fn>
  void ForEachService(Fn&& fn);

  // Frame stages run by App.
  void RunUpdate();
  void RunRoutines();
  void RunLateUpdate();
  // Start, now, for everything gone live since the last update stage (what the next
  // RunUpdate starts first): for objects made mid-frame that must be set up before this
  // frame draws.
  void RunPendingStarts();
  void FlushDestroyed();
  void SendApplicationPause(bool paused);

  // Routines (use Component::StartRoutine).
  RoutineId StartRoutine(Component& host, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& host);
  size_t routineCount() const;

  size_t objectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  std::vector<Transform*>& rootsMutable() { return roots_; }
  void RegisterLive(Component& c);
  void UnregisterLive(Component& c);
  void DestroyNow(GameObject& go);
  void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) const;
  template <class Fn>
  void ForEachObject(bool includeInactive, Fn&& fn) const;
  bool StepRoutine(Routine::Handle h);
  void SweepRoutines();

  struct RunningRoutine {
    Routine::Handle handle;
    WeakRef<Component> host;
    uint64_t id;
    bool stopped = false;  // frame destroyed at the next sweep, never while it runs
  };
  struct ServiceSlot {
    std::type_index type;
    std::unique_ptr<SceneService> service;
  };

  uint64_t serial_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> live_;          // enabled-and-active components, in order
  std::vector<Component*> pendingStart_;  // live components whose Start has not run
  bool liveDirty_ = false;                // live_ holds nulls to compact
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<RunningRoutine> routines_;
  uint64_t nextRoutineId_ = 1;
  std::vector<ServiceSlot> serviceSlots_;
  std::vector<SceneService*> serviceOrder_;
  std::deque<std::vector<SceneService*>> serviceWalks_;  // one reused copy per nesting depth
  size_t serviceWalkDepth_ = 0;
  std::vector<Component*> spareStarts_;  // pendingStart_'s other buffer, reused
  bool walkingRoutines_ = false;         // RunRoutines is stepping routines_ by index
  bool tearingDown_ = false;
};

// ---- templates ----

template <class Fn>
void Scene::ForEachObject(bool includeInactive, Fn&& fn) const {
  for (const auto& go : objects_) {
    if (go->destroyPending()) continue;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    fn(*go);
  }
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (const auto& go : objects_) {
    if (go->destroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
    for (const auto& c : go->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObject(includeInactive, [&](GameObject& go) {
    for (const auto& c : go.components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
  });
  return out;
}

template <class T>
T& Scene::Service() {
  if (T* found = FindService<T>()) return *found;
  auto owned = std::make_unique<T>();
  T& ref = *owned;
  ref.scene_ = this;
  serviceSlots_.push_back({std::type_index(typeid(T)), std::move(owned)});
  serviceOrder_.push_back(&ref);
  std::stable_sort(serviceOrder_.begin(), serviceOrder_.end(),
                   [](SceneService* a, SceneService* b) { return a->order() < b->order(); });
  return ref;
}

template <class Fn>
void Scene::ForEachService(Fn&& fn) {
  if (serviceWalks_.size() <= serviceWalkDepth_) serviceWalks_.emplace_back();
  std::vector<SceneService*>& walk = serviceWalks_[serviceWalkDepth_];  // deque: stays put
  walk.assign(serviceOrder_.begin(), serviceOrder_.end());
  struct Depth {
    size_t& d;
    ~Depth() { --d; }
  } depth{++serviceWalkDepth_};
  for (SceneService* s : walk) fn(*s);
}

template <class T>
T* Scene::FindService() const {
  for (const auto& slot : serviceSlots_)
    if (slot.type == std::type_index(typeid(T))) return static_cast<T*>(slot.service.get());
  return nullptr;
}

}  // namespace eng
