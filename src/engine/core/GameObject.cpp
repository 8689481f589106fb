/*
 * Works out whether an object is active through its chain of parents and carries changes down to
 * components and children. SetActive notes the old result before flipping the flag, and the
 * subtree is walked only if the result differs.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  OnHierarchyActiveMaybeChanged(was);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy) {
  const bool now = activeInHierarchy();
  if (now != wasActiveInHierarchy && !destroyPending()) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
  // Index loops: hooks may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    // Refers to the component itself, not its slot, so it stays valid when a hook adds components
    // and the vector reallocates.
    Component& c = *components_[i];
    if (c.destroyPending()) continue;
    if (nowActive) {
      if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
      }
      // Awake may have deactivated the object or already made the component live, so the state is
      // tested afresh.
      if (c.enabled_ && !c.live_ && activeInHierarchy()) c.GoLive();
    } else if (c.live_) {
      c.GoDead();
    }
  }
  for (size_t i = 0; i < transform_.children().size(); ++i) {
    GameObject& child = transform_.children()[i]->gameObject();
    // A child that is switched off itself was inactive before and stays so; its whole subtree is
    // skipped.
    if (child.activeSelf_) child.PropagateActivation(nowActive);
  }
}

void GameObject::AttachComponent(Component& c) {
  // On an inactive object the component stays unawoken until PropagateActivation first reaches it
  // with an active state.
  if (!activeInHierarchy() || destroyPending()) return;
  c.awoken_ = true;
  c.Awake();
  if (c.enabled_ && !c.live_ && activeInHierarchy() && !c.destroyPending()) c.GoLive();
}

}  // namespace eng
