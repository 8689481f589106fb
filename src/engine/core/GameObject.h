/*
 * Ties a transform, a list of owned components and a scene together, and offers typed lookups over
 * them. AddComponent takes ownership first and then runs the activation hooks through
 * AttachComponent. The lookups match with dynamic_cast and pass over components that are pending
 * destruction; the child and parent variants repeat the same search along the transform tree.
 */
#pragma once
// GameObject: a named node of the scene with a transform and components. Create them
// through Scene::CreateGameObject; destroy them with Scene::Destroy (takes effect at the end
// of the frame). Pooled objects are deactivated with SetActive(false), never destroyed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Physics layer, 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Kept when the scene's content is swapped (loader to game scene).
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  void SetDontDestroyOnLoad(bool keep) { dontDestroyOnLoad_ = keep; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  // On an active object Awake, and OnEnable if the component is enabled, run inside this call, so
  // whatever the caller sets on the returned reference comes after them.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  // Disabled components are returned too; only those pending destruction are left out.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // In the order of adding, and including components that are pending destruction, unlike the
  // lookups above.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void AttachComponent(Component& c);
  // Re-evaluates the subtree after SetActive or SetParent changed what is active.
  void OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy);
  void PropagateActivation(bool nowActive);

  // Not owned; the scene has to outlive its use through this object.
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool dontDestroyOnLoad_ = false;
  // Declared before components_, so it is destroyed after them and still exists while component
  // destructors run.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  // Must be set before AttachComponent, because the hooks reach the transform and scene through
  // this pointer, which is null during the component's constructor.
  ref.gameObject_ = this;
  // Stored before any hook runs, so Awake can already find the new component through GetComponent.
  // The move leaves ref valid, since only the owning pointer changes hands.
  components_.push_back(std::move(owned));
  AttachComponent(ref);
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  // T may be a base class, in which case the earliest added match wins.
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // The test is repeated for each child, so an inactive branch is skipped while its active
  // siblings are still searched.
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  // Results come parent first, then each child's subtree in child order, so the first entry is
  // what GetComponentInChildren returns.
  auto mine = GetComponents<T>();
  out.insert(out.end(), mine.begin(), mine.end());
  for (Transform* child : transform_.children()) {
    auto theirs = child->gameObject().GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), theirs.begin(), theirs.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  // Starts at this object, so its own component wins over a parent's. Whether the objects are
  // active is not considered.
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

// Defined here because Component.h only forward-declares GameObject; code that calls it needs this
// header.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace eng
