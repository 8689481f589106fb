#pragma once
// TweenValue<T>: how a tweenable type travels through the tween manager, which stores every
// value as a glm::vec4 (quaternions as x, y, z, w). Supported: float, glm::vec2, glm::vec3,
// glm::vec4 (colours) and glm::quat (interpolated by shortest-way slerp).
//
// It also names the getter and setter shapes of value tweens: plain function pointers that
// receive the tween's target, so a tween needs no allocation and can never outlive the object
// it writes to (the manager checks the target's life token before calling them).
//
//   float GetFill(eng::Object& o) { return static_cast<Image&>(o).fillAmount(); }
//   void SetFill(eng::Object& o, const float& v) { static_cast<Image&>(o).SetFillAmount(v); }
//   mgr.To<float>(image, &GetFill, &SetFill, 1.f, 0.3f);
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class Object;

template <class T>
using TweenGetter = T (*)(Object& target);
template <class T>
using TweenSetter = void (*)(Object& target, const T& value);

enum class TweenValueType : uint8_t { None, Float, Vec2, Vec3, Vec4, Quat };

template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
  static constexpr TweenValueType kType = TweenValueType::Float;
  static glm::vec4 Pack(float v) { return {v, 0.f, 0.f, 0.f}; }
  static float Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct TweenValue<glm::vec2> {
  static constexpr TweenValueType kType = TweenValueType::Vec2;
  static glm::vec4 Pack(const glm::vec2& v) { return {v, 0.f, 0.f}; }
  static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<glm::vec3> {
  static constexpr TweenValueType kType = TweenValueType::Vec3;
  static glm::vec4 Pack(const glm::vec3& v) { return {v, 0.f}; }
  static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<glm::vec4> {
  static constexpr TweenValueType kType = TweenValueType::Vec4;
  static glm::vec4 Pack(const glm::vec4& v) { return v; }
  static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};
template <>
struct TweenValue<glm::quat> {
  static constexpr TweenValueType kType = TweenValueType::Quat;
  static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
  static glm::quat Unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

}  // namespace eng
