#pragma once
// PollingPool<T>: a self-reclaiming pool for short-lived effects (match particles, sound
// sources). Items are never returned by hand: the first Get of a later frame reclaims every
// item whose IsActive test says it has finished. Reclaiming runs at most once per frame and
// re-uses list nodes, so taking an item allocates nothing once the pool has grown.
//
//   ParticlePooling pool(&matchEffectPrefab, scene);
//   ParticleBurst* fx = pool.Spawn();   // active; comes back by itself when it is over
#include <functional>
#include <list>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"

namespace tt {

template <class T>
class PollingPool {
 public:
  using BusyTest = std::function<bool(const T&)>;

  PollingPool(const eng::Prefab* prefab, eng::Scene& scene, BusyTest isActive)
      : template_(prefab), scene_(&scene), isActive_(std::move(isActive)) {}

  T* Get() {
    const int64_t frame = static_cast<int64_t>(eng::Time::frameCount());
    if (lastCheckFrame != frame) {
      lastCheckFrame = frame;
      for (auto it = inuse.begin(); it != inuse.end();) {
        auto next = std::next(it);
        if (!isActive_(**it)) {
          (*it)->gameObject().SetActive(false);
          pool.splice(pool.end(), inuse, it);  // the node moves with the item
        }
        it = next;
      }
    }
    T* item;
    if (!pool.empty()) {
      item = pool.front();
      inuse.splice(inuse.end(), pool, pool.begin());
    } else {
      item = Create();
      if (!item) return nullptr;
      inuse.push_back(item);  // the pool grows by one node, kept for good
    }
    item->gameObject().SetActive(true);
    return item;
  }
  T* Spawn() { return Get(); }

  size_t freeCount() const { return pool.size(); }
  size_t inUseCount() const { return inuse.size(); }
  int64_t lastCheckFrame = -1;

 private:
  T* Create() {
    if (!template_) return nullptr;
    eng::GameObject& go = template_->Instantiate(*scene_);
    return go.GetComponentInChildren<T>(true);
  }

  const eng::Prefab* template_;
  eng::Scene* scene_;
  BusyTest isActive_;
  // Free items, oldest first, and items in use. A node moves between the two lists with its
  // item (splice), so once the pool has grown no list operation allocates.
  std::list<T*> pool, inuse;
};

}  // namespace tt
