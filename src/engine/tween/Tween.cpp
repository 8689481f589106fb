/*
 * Turns calls on a tween handle into reads and writes of the pooled record behind it. The manager
 * is found by serial and the record by index and generation, so a handle whose manager or record
 * is gone reads as zero or false and ignores changes. Plain settings are written here through
 * Edit, while From values and kills go to the manager, because they can run setters and callbacks.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace eng {

TweenManager* Tween::Manager() const { return TweenManager::FromSerial(manager_); }

bool Tween::IsActive() const {
  TweenManager* m = Manager();
  return m && m->Lookup(index_, generation_);
}

bool Tween::IsPlaying() const {
  TweenManager* m = Manager();
  const TweenManager::Record* r = m ? m->Lookup(index_, generation_) : nullptr;
  if (!r) return false;
  bool paused = r->paused;
  // Pausing a sequence marks only its own record, so the owner chain is climbed: a tween two
  // sequences deep reads as not playing when the outermost one is paused.
  for (uint32_t o = r->owner; o != TweenManager::kNoOwner && !paused; o = m->pool_[o].owner) paused = m->pool_[o].paused;
  return !paused;
}

float Tween::Duration(bool includeLoops) const {
  TweenManager* m = Manager();
  const TweenManager::Record* r = m ? m->Lookup(index_, generation_) : nullptr;
  if (!r) return 0.f;
  if (includeLoops) return static_cast<float>(m->FullLength(*r));
  // A sequence keeps its length in seqDuration, which grows as items are added, so this value can
  // change until playback starts.
  return static_cast<float>(r->kind == TweenManager::Kind::Sequence ? r->seqDuration : r->duration);
}

float Tween::Elapsed() const {
  TweenManager* m = Manager();
  const TweenManager::Record* r = m ? m->Lookup(index_, generation_) : nullptr;
  if (!r) return 0.f;
  // Advance adds up elapsed on top-level records only; a nested one is placed by its sequence
  // through position, which stays negative until the timeline first reaches it.
  return static_cast<float>(r->owner == TweenManager::kNoOwner ? r->elapsed : std::max(r->position, 0.0));
}

int Tween::CompletedLoops() const {
  TweenManager* m = Manager();
  const TweenManager::Record* r = m ? m->Lookup(index_, generation_) : nullptr;
  return r ? static_cast<int>(r->completedLoops) : 0;
}

// The template body lives in this source file, so Edit can be instantiated only here.
template <class Fn>
Tween& Tween::Edit(Fn&& fn) {
  if (TweenManager* m = Manager())
    if (TweenManager::Record* r = m->Lookup(index_, generation_)) fn(*r);
  return *this;
}

Tween& Tween::SetEase(Ease ease, float param, float period) {
  return Edit([&](auto& r) {
    r.ease = ease;
    r.easeParam = param;
    r.easePeriod = period;
  });
}
Tween& Tween::SetDelay(float seconds) {
  return Edit([&](auto& r) {
    // Once started, the delay is spent. Raising it from 0.1 to 0.5 then would make Advance wait
    // again and freeze a running tween for 0.4 s.
    if (!r.started) r.delay = std::max(seconds, 0.f);
  });
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  return Edit([&](auto& r) {
    // FullLength and Locate test for loops below 0, so -5 is stored as the same endless -1.
    r.loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    r.loopType = type;
  });
}
Tween& Tween::SetId(const TweenId& id) {
  return Edit([&](auto& r) { r.id = id; });
}
Tween& Tween::SetTarget(const Object& target) {
  return Edit([&](auto& r) {
    r.target = WeakRef<Object>(&target);
    r.hasTarget = true;
  });
}
// KeyOf maps a Transform to its game object in the same way, which is how Kill(transform) finds
// tweens tied here.
Tween& Tween::SetTarget(const Transform& target) { return SetTarget(static_cast<const Object&>(target.gameObject())); }
Tween& Tween::SetUnscaled(bool unscaled) {
  return Edit([&](auto& r) { r.unscaled = unscaled; });
}
Tween& Tween::SetRelative(bool relative) {
  return Edit([&](auto& r) {
    // Capture folds the offset into the end value once, so a later change could not undo it.
    if (!r.captured) r.relative = relative;
  });
}

Tween& Tween::From() {
  if (TweenManager* m = Manager()) m->SetFromEnd(*this);
  return *this;
}
Tween& Tween::From(float value) {
  // The value travels as a vec4 with a type tag, which SetFrom compares with the tween's own type.
  if (TweenManager* m = Manager()) m->SetFrom(*this, TweenValueType::Float, TweenValue<float>::Pack(value));
  return *this;
}
Tween& Tween::From(const glm::vec2& value) {
  if (TweenManager* m = Manager()) m->SetFrom(*this, TweenValueType::Vec2, TweenValue<glm::vec2>::Pack(value));
  return *this;
}
Tween& Tween::From(const glm::vec3& value) {
  if (TweenManager* m = Manager()) m->SetFrom(*this, TweenValueType::Vec3, TweenValue<glm::vec3>::Pack(value));
  return *this;
}
Tween& Tween::From(const glm::vec4& value) {
  if (TweenManager* m = Manager()) m->SetFrom(*this, TweenValueType::Vec4, TweenValue<glm::vec4>::Pack(value));
  return *this;
}
Tween& Tween::From(const glm::quat& value) {
  if (TweenManager* m = Manager()) m->SetFrom(*this, TweenValueType::Quat, TweenValue<glm::quat>::Pack(value));
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  // Each event has one slot in the record, so a second call replaces the first function.
  if (TweenManager* m = Manager()) m->SetCallback(*this, &TweenManager::Record::onStart, std::move(fn));
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenManager* m = Manager()) m->SetCallback(*this, &TweenManager::Record::onUpdate, std::move(fn));
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (TweenManager* m = Manager()) m->SetCallback(*this, &TweenManager::Record::onStepComplete, std::move(fn));
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenManager* m = Manager()) m->SetCallback(*this, &TweenManager::Record::onComplete, std::move(fn));
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (TweenManager* m = Manager()) m->SetCallback(*this, &TweenManager::Record::onKill, std::move(fn));
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenManager* m = Manager()) m->HandleKill(*this, complete);
}
void Tween::Complete() { Kill(true); }
// A nested tween follows its sequence's clock; pausing it alone would tear it off the timeline.
void Tween::Pause() {
  Edit([](auto& r) {
    if (r.owner == TweenManager::kNoOwner) r.paused = true;
  });
}
void Tween::Play() {
  Edit([](auto& r) {
    if (r.owner == TweenManager::kNoOwner) r.paused = false;
  });
}

}  // namespace eng
