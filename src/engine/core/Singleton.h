#pragma once
// Singleton bases.
//
//   class BoxManager : public eng::MonoSingleton<BoxManager> { ... };
//   BoxManager::I()->Add(obj);      // the one BoxManager of the active scene, or null
//
// MonoSingleton / SingletonMono: a scene component found on first use in the active scene
// and cached; the cache is dropped when the scene changes or the component dies, so every
// test's fresh scene resolves anew. Singleton: a plain object created on first use and
// dropped by StaticState::ResetAll().
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"

namespace eng {

template <class T>
class MonoSingleton : public Component {
 public:
  static T* I() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    Cache& c = cache();
    if (c.serial == scene->serial())
      if (T* t = c.ref.get(); t && !t->destroyPending()) return t;
    T* found = scene->FindObjectOfType<T>(true);
    c.ref = WeakRef<T>(found);
    c.serial = found ? scene->serial() : 0;
    return found;
  }
  static T* instance() { return I(); }

 private:
  struct Cache {
    WeakRef<T> ref;
    uint64_t serial = 0;
  };
  static Cache& cache() {
    static Cache c;
    return c;
  }
};

// The framework managers' base; same rules as MonoSingleton.
template <class T>
using SingletonMono = MonoSingleton<T>;

template <class T>
class Singleton {
 public:
  static T& instance() {
    auto& p = holder();
    if (!p) p = std::make_unique<T>();
    return *p;
  }
  static T& I() { return instance(); }

 private:
  static std::unique_ptr<T>& holder() {
    static std::unique_ptr<T> p;
    static const bool registered = StaticState::Register([] { holder().reset(); });
    (void)registered;
    return p;
  }
};

}  // namespace eng
