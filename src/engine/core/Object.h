#pragma once
// Object: the base of everything that lives in a scene (game objects and components).
// Each object owns a small life token; WeakRef<T> holds the token, not the object, so a
// tween, routine or callback that outlives its target finds it gone instead of dangling.
//
//   eng::WeakRef<Transform> target(&t);
//   if (Transform* t = target.get()) ...   // null once the object was destroyed
#include <memory>

namespace eng {

class Object {
 public:
  struct Life {
    Object* object;
  };

  Object() : life_(std::make_shared<Life>(Life{this})) {}
  virtual ~Object() { life_->object = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<Life>& life() const { return life_; }
  // True from Destroy() until the object is gone at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Scene;
  std::shared_ptr<Life> life_;
  bool destroyPending_ = false;
};

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(const T* object) : life_(object ? object->life() : nullptr) {}  // NOLINT: implicit on purpose

  T* get() const {
    return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  bool Is(const Object* other) const { return life_ && other && life_.get() == other->life().get(); }
  // True when this never pointed at anything (as opposed to pointing at a dead object).
  bool empty() const { return !life_; }
  void reset() { life_.reset(); }
  // Identity of the target for lookups by target (stable after the target dies).
  const void* key() const { return life_.get(); }

 private:
  std::shared_ptr<Object::Life> life_;
};

}  // namespace eng
