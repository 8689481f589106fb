#pragma once
// ParticleBurst: a short effect of camera-facing particles (a match pop, sparkles, a star
// trail). The simulation runs in Update and needs no GPU, so pools can play and reclaim
// bursts headless; only drawing needs GL. Particles live in world space from the point they
// were emitted (moving the object afterwards does not drag them along).
//
//   auto& fx = go.AddComponent<eng::ParticleBurst>();
//   fx.settings().count = 24;
//   fx.settings().colorOverLife = {{0, {1, .9f, .3f, 1}}, {1, {1, .3f, .1f, 0}}};
//   fx.Play();                          // restarts if already playing
//   if (!fx.IsAlive()) pool.Return(go);
//
// Storage: the particle array is sized to `count` on Play and reused afterwards, so playing
// a burst again allocates nothing. Random values come from the burst's own generator, so
// effects never shift the game's seeded random sequence.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class ParticleBurst : public Component {
 public:
  enum class Blend { Additive, Alpha };
  enum class Shape { Glow, Star };  // a soft round dot, or a four-pointed sparkle
  struct Range {
    float min, max;
  };
  struct ColorKey {
    float t;          // 0..1 of the particle's life
    glm::vec4 color;  // sRGB, alpha = opacity
  };
  struct SizeKey {
    float t;
    float scale;  // multiplies the particle's start size
  };
  struct Settings {
    int count = 24;            // particles per burst (also the pool size); clamped 0..4096
    float emitDuration = 0.f;  // seconds over which they are emitted; 0 = all at once
    bool loop = false;         // re-emit forever until Stop()
    bool playOnEnable = false;
    bool unscaledTime = false;
    Range lifetime{0.5f, 0.9f};       // seconds
    Range startSpeed{1.5f, 3.5f};     // world units per second
    Range startSize{0.08f, 0.16f};    // world units (diameter)
    Range spin{-180.f, 180.f};        // degrees per second (Star shape)
    glm::vec3 gravity{0.f, -6.f, 0.f};
    float drag = 1.5f;                 // fraction of speed lost per second, roughly
    float emitRadius = 0.05f;          // particles start inside this sphere
    glm::vec3 direction{0.f, 1.f, 0.f};
    float spread = 1.f;                // 0: along direction only, 1: every direction
    Blend blend = Blend::Additive;
    Shape shape = Shape::Glow;
    // Piecewise linear over life; an empty list means white, full size.
    std::vector<ColorKey> colorOverLife{{0.f, {1.f, 1.f, 1.f, 1.f}}, {1.f, {1.f, 1.f, 1.f, 0.f}}};
    std::vector<SizeKey> sizeOverLife{{0.f, 1.f}, {1.f, 0.3f}};
    // Each particle's colour is multiplied by a random blend of these two.
    glm::vec4 tintA{1.f, 1.f, 1.f, 1.f}, tintB{1.f, 1.f, 1.f, 1.f};
  };
  struct Particle {
    glm::vec3 position, velocity;
    float age, lifetime;
    float size;            // start size, world units
    float rotation, spin;  // degrees, degrees per second
    glm::vec4 tint;
  };

  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }

  void Play();
  // Stops emitting; particles in flight finish their lives.
  void Stop();
  // Removes every particle at once and stops.
  void Clear();
  // Emitting, or at least one particle alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  // Seconds from Play until the last particle of a non-looping burst has died.
  float duration() const;

  const std::vector<Particle>& particles() const { return particles_; }
  // Colour (sRGB, alpha) and size of a particle now, from the curves.
  glm::vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Advances the simulation by dt seconds (Update calls it with the frame's delta).
  void Simulate(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Random01();
  float RandomIn(Range r) { return r.min + (r.max - r.min) * Random01(); }
  void Emit(int n);

  Settings settings_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitClock_ = 0.f;  // seconds since this round of emission began
  int emitted_ = 0;        // particles emitted this round
  uint32_t rng_ = 0;
};

}  // namespace eng
