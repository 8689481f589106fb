/*
 * Emits particles at the object's transform, moves and ages them on the CPU, and reads their
 * current colour and size from curves over life. Play starts a round, emitting everything at once
 * or, with an emitDuration, leaving it to later frames. Update then hands the frame's delta to
 * Simulate, which emits what is due before it moves the living and removes the dead. emitClock_
 * and emitted_ hold the progress of the current round.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {
constexpr int kMaxCount = 4096;
std::atomic<uint32_t> g_seed{0x9e3779b9u};

// Keys must be in ascending t; outside their range the end key's value holds. With size keys 1 at
// t 0 and 0.3 at t 1, t = 0.5 gives 0.65.
template <class Key, class Value, class Get>
Value Evaluate(const std::vector<Key>& keys, float t, Value fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().t) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].t) {
      const float span = keys[i].t - keys[i - 1].t;
      // Keys closer than 1e-6 act as a step to the later one, avoiding a division by almost zero.
      const float f = span > 1e-6f ? (t - keys[i - 1].t) / span : 1.f;
      return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
    }
  return get(keys.back());
}
}  // namespace

void ParticleBurst::OnEnable() {
  scene().Service<Renderer>().Add(*this);
  if (settings_.playOnEnable) Play();
}
void ParticleBurst::OnDisable() {
  if (auto* r = scene().FindService<Renderer>()) r->Remove(*this);
  // A deactivated (pooled) burst comes back clean.
  Clear();
}

void ParticleBurst::Update() {
  Simulate(settings_.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

float ParticleBurst::Random01() {
  // Seeded on first use from a counter shared by all bursts. The low bit is forced on because a
  // xorshift state of 0 would stay 0 forever.
  if (rng_ == 0) rng_ = (g_seed += 0x6d2b79f5u) | 1u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
  return static_cast<float>(rng_ >> 8) * (1.f / 16777216.f);
}

float ParticleBurst::duration() const {
  return std::max(0.f, settings_.emitDuration) + std::max(settings_.lifetime.min, settings_.lifetime.max);
}

void ParticleBurst::Play() {
  const int count = std::clamp(settings_.count, 0, kMaxCount);
  particles_.clear();
  if (particles_.capacity() < static_cast<size_t>(count)) particles_.reserve(static_cast<size_t>(count));
  emitting_ = count > 0;
  emitClock_ = 0.f;
  emitted_ = 0;
  if (settings_.emitDuration <= 0.f) {
    Emit(count);
    emitted_ = count;
    // An instant burst is already complete here; only a looping one stays in the emitting state,
    // to time its next round.
    emitting_ = settings_.loop && count > 0;
  }
}

void ParticleBurst::Stop() { emitting_ = false; }

void ParticleBurst::Clear() {
  emitting_ = false;
  particles_.clear();
}

void ParticleBurst::Emit(int n) {
  const Settings& s = settings_;
  const glm::vec3 origin = transform().position();
  const float scale = transform().lossyScale().x;
  const glm::vec3 axis = glm::length(s.direction) > 1e-6f ? glm::normalize(s.direction) : glm::vec3(0, 1, 0);
  const float spread = std::clamp(s.spread, 0.f, 1.f);
  // Stopping at capacity means push_back never reallocates. Particles that do not fit are dropped,
  // and a raised count may need another Play to reserve room.
  for (int i = 0; i < n && particles_.size() < particles_.capacity(); ++i) {
    // Uniform direction on the sphere, then pulled towards the axis by (1 - spread).
    const float z = Random01() * 2.f - 1.f, a = Random01() * 6.2831853f;
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    glm::vec3 dir(r * std::cos(a), z, r * std::sin(a));
    // At spread 0.5 a direction opposite to the axis mixes to zero; the small push along the axis
    // gives normalize something to work with.
    dir = glm::normalize(glm::mix(axis, dir, spread) + axis * 1e-4f);
    const glm::vec3 offset = dir * s.emitRadius * Random01() * scale;
    Particle p;
    p.position = origin + offset;
    p.velocity = dir * RandomIn(s.startSpeed) * scale;
    p.age = 0.f;
    // The floor keeps age / lifetime in ColorOf and SizeOf from dividing by zero.
    p.lifetime = std::max(1e-3f, RandomIn(s.lifetime));
    p.size = RandomIn(s.startSize) * scale;
    p.rotation = Random01() * 360.f;
    p.spin = RandomIn(s.spin);
    p.tint = glm::mix(s.tintA, s.tintB, Random01());
    particles_.push_back(p);
  }
}

void ParticleBurst::Simulate(float dt) {
  if (!(dt > 0.f)) return;
  const Settings& s = settings_;
  const int count = std::clamp(s.count, 0, kMaxCount);
  // Emission over time (and looping rounds).
  if (emitting_) {
    emitClock_ += dt;
    if (s.emitDuration > 0.f) {
      // With count 24 and emitDuration 0.5, a clock of 0.1 gives 4.8, so 4 are due in total; min
      // caps a frame that overshoots the round.
      const int due = std::min(count, static_cast<int>(std::floor(emitClock_ / s.emitDuration * count)));
      if (due > emitted_) {
        Emit(due - emitted_);
        emitted_ = due;
      }
    }
    const float round = s.emitDuration > 0.f ? s.emitDuration : std::max(s.lifetime.max, 1e-2f);
    if (emitClock_ >= round) {
      if (s.loop) {
        // Subtracting the round instead of zeroing the clock carries the leftover time over, so
        // loops do not drift.
        emitClock_ -= round;
        emitted_ = 0;
        if (s.emitDuration <= 0.f) Emit(count);
      } else {
        emitting_ = false;
      }
    }
  }
  // Motion and death; dead particles are swapped out (order does not matter when additive,
  // and alpha particles are sorted at draw time).
  const float damping = std::max(0.f, 1.f - s.drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      // i stays put, since the particle swapped into this slot has not been stepped yet.
      continue;
    }
    // Velocity changes before position, so the move already includes this step's gravity and drag.
    // Drag 1.5 at dt 0.02 keeps 0.97 of the speed.
    p.velocity = (p.velocity + s.gravity * dt) * damping;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    ++i;
  }
}

glm::vec4 ParticleBurst::ColorOf(const Particle& p) const {
  const float t = p.age / p.lifetime;
  return p.tint * Evaluate(settings_.colorOverLife, t, glm::vec4(1.f), [](const ColorKey& k) { return k.color; });
}

float ParticleBurst::SizeOf(const Particle& p) const {
  const float t = p.age / p.lifetime;
  return p.size * Evaluate(settings_.sizeOverLife, t, 1.f, [](const SizeKey& k) { return k.scale; });
}

}  // namespace eng
