#pragma once
// TweenManager: the scene service that runs every tween, sequence and delayed call of its
// scene, in the tween stage of the frame (after routines, before LateUpdate). Get it with
// scene.Service<TweenManager>(), or use the eng::Tweens facade, which resolves the active
// scene's manager.
//
//   auto& tw = scene.Service<eng::TweenManager>();
//   tw.Kill(tr);                                           // before a new tween on tr
//   tw.LocalRotate(tr, glm::vec3(0, 180, 0), 0.2f);        // shortest way, OutQuad
//   tw.Scale(tr, 0.86f, 0.2f).OnComplete([] { ... });
//   tw.DelayedCall(0.25f, [this] { Arrange(); }, true, "arrange");   // unscaled seconds
//   tw.To<float>(outline, &GetWidth, &SetWidth, 6.f, 0.1f);          // any value of any object
//
// Time: each tween advances by the frame's scaled delta, or unscaled delta when SetUnscaled;
// time scale 0 freezes only the scaled ones. A tween made during a frame first moves in that
// frame's tween stage (if made before it) and reads its start value then.
//
// Targets are held by their life token (eng::Object), never by pointer: a tween whose target
// is destroyed (Destroy called, even before the object goes at the end of the frame) ends
// quietly at its next update without calling anything. Kill/Complete/Pause/
// Play by target or id reach top-level tweens and sequences; Kill (without complete) and
// IsTweening also reach tweens nested in sequences, so after Kill(target) nothing moves it.
//
// Records are pooled: once warm, starting and ending tweens allocates nothing (callbacks whose
// captures fit std::function's small buffer, ids up to 15 characters). Main thread only.
// Not here: UI and renderer shortcuts (anchors, fill, alpha, colours, outline width) — those
// modules build them on To<T>().
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/SceneService.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenValue.h"

namespace eng {

class Transform;

// Fast: to the end rotation by the shortest way (quaternion slerp). FastBeyond360: Euler angles
// interpolated as numbers, so 0 -> 720 turns twice (use with SetRelative to turn "by").
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

class TweenManager : public SceneService {
 public:
  TweenManager();
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // ---- value tweens
  // Tweens whatever get/set read and write on target, from its value at the start to end.
  template <class T>
  Tween To(const Object& target, TweenGetter<T> get, TweenSetter<T> set, const T& end, float duration);
  // A number from `from` to `to`, handed to onValue every update; no target (give it one with
  // SetTarget when onValue touches an object).
  Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
  // fn after `seconds`; killable by id (and by target after SetTarget).
  Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false, const TweenId& id = {});
  Sequence NewSequence();

  // ---- transform shortcuts (the target is the transform's game object)
  Tween Move(Transform& t, const glm::vec3& end, float duration);
  Tween LocalMove(Transform& t, const glm::vec3& end, float duration);
  Tween Scale(Transform& t, const glm::vec3& end, float duration);
  Tween Scale(Transform& t, float end, float duration);
  Tween Rotate(Transform& t, const glm::quat& end, float duration);
  Tween LocalRotate(Transform& t, const glm::quat& end, float duration);
  // Euler degrees, applied z, x, y as Transform does.
  Tween Rotate(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode = RotateMode::Fast);
  Tween LocalRotate(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode = RotateMode::Fast);
  // Offsets from the pose at the start, coming back to it (local position, local Euler degrees,
  // local scale). See Oscillator.
  Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.f);
  Tween PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration, int vibrato = 10,
                      float elasticity = 1.f);
  Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.f);
  Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.f);
  Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strengthDegrees, int vibrato = 10,
                      float randomness = 90.f);
  Tween ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                   float randomness = 90.f);
  // Through the waypoints at constant speed on a Catmull-Rom curve that starts at the current
  // position (world, or local for LocalPath).
  Tween Path(Transform& t, std::span<const glm::vec3> waypoints, float duration);
  Tween LocalPath(Transform& t, std::span<const glm::vec3> waypoints, float duration);

  // ---- control; each returns how many tweens it reached
  int Kill(const Object& target, bool complete = false);
  int Kill(const Transform& target, bool complete = false);
  int Kill(const TweenId& id, bool complete = false);
  int KillAll(bool complete = false);
  int Complete(const Object& target);
  int Complete(const Transform& target);
  int Complete(const TweenId& id);
  int Pause(const Object& target);
  int Pause(const Transform& target);
  int Pause(const TweenId& id);
  int Play(const Object& target);
  int Play(const Transform& target);
  int Play(const TweenId& id);
  // Alive tweens on the target (paused ones too unless onlyPlaying).
  bool IsTweening(const Object& target, bool onlyPlaying = false) const;
  bool IsTweening(const Transform& target, bool onlyPlaying = false) const;
  bool IsTweening(const TweenId& id, bool onlyPlaying = false) const;

  // Alive top-level tweens, sequences and delayed calls.
  size_t activeCount() const;
  // Records ever made (alive, nested, or waiting for reuse).
  size_t poolSize() const { return pool_.size(); }

  // Advances every tween by explicit deltas (seconds). TweenStage calls it with the main
  // clock's; tests and tools may call it directly.
  void Update(float scaledDelta, float unscaledDelta);
  void TweenStage() override;
  void Shutdown() override;

  // The manager with this serial, or null once it is gone (handles resolve through it).
  static TweenManager* FromSerial(uint32_t serial);
  uint32_t serial() const { return serial_; }

 private:
  friend class Tween;
  friend class Sequence;

  using AnyFn = void (*)();
  struct Record;
  using ReadFn = glm::vec4 (*)(const Record&, Object&);
  using WriteFn = void (*)(Record&, Object*, const glm::vec4&);
  using Callback = std::function<void()> Record::*;

  enum class State : uint8_t { Free, Alive, Dead };
  enum class Kind : uint8_t { Tweener, Sequence };
  // Lerp: start + change × e. Slerp: quaternions. Punch/Shake: Oscillator offsets from the
  // start, `end` holding the punch or strength. Path: CatmullRom through `points`.
  enum class Mode : uint8_t { None, Lerp, Slerp, Punch, Shake, Path };
  static constexpr uint32_t kNoOwner = 0xffffffffu;

  struct Item {  // one entry of a sequence's timeline
    double start = 0;   // seconds from the sequence's start
    double length = 0;  // seconds (0 for a callback)
    uint32_t child = kNoOwner;  // kNoOwner: a callback item
    uint32_t childGeneration = 0;
    std::function<void()> callback;
  };

  struct Record {
    // Hot: read every update.
    State state = State::Free;
    Kind kind = Kind::Tweener;
    Mode mode = Mode::None;
    TweenValueType valueType = TweenValueType::None;
    bool paused = false;
    bool unscaled = false;
    bool captured = false;   // start value read
    bool started = false;    // OnStart sent
    bool complete = false;   // at the end of its last loop
    bool relative = false;
    bool fromGiven = false;  // start set by From(value)/Float, not read from the target
    bool hasTarget = false;
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::kDefault;
    uint32_t generation = 1;
    uint32_t owner = kNoOwner;  // the sequence record holding this one
    int loops = 1;              // -1: forever
    int64_t completedLoops = 0;
    float delay = 0, duration = 0;
    float easeParam = -1.f, easePeriod = 0.f;
    double delayElapsed = 0;
    double elapsed = 0;    // top level: seconds played since the delay ended
    double position = -1;  // seconds of the last Goto; -1 before the first
    WeakRef<Object> target;
    glm::vec4 start{0.f}, end{0.f};
    ReadFn read = nullptr;
    WriteFn write = nullptr;
    AnyFn getter = nullptr;
    AnyFn setter = nullptr;
    int vibrato = 10;
    float shape = 1.f;  // punch elasticity or shake randomness
    uint32_t seed = 0;
    // Sequences.
    double seqDuration = 0;  // one pass
    double seqTime = -1;     // timeline position; -1 before a pass begins
    int64_t seqPass = 0;
    double lastStart = 0;    // where Join puts the next tween
    // Cold.
    TweenId id;
    std::function<void(float)> floatSink;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::vector<Item> items;
    std::vector<glm::vec3> points;
    std::vector<float> table;
  };
  struct Entry {
    uint32_t index;
    uint32_t generation;
  };
  // Records in fixed chunks: contiguous for the update pass, and never moved, so a record
  // stays valid while a callback creates more.
  class Pool {
   public:
    static constexpr uint32_t kChunk = 256;
    Record& operator[](size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const Record& operator[](size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    size_t size() const { return size_; }
    void emplace_back() {
      if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<Record[]>(kChunk));
      ++size_;
    }

   private:
    std::vector<std::unique_ptr<Record[]>> chunks_;
    size_t size_ = 0;
  };

  // ---- records
  uint32_t Acquire(Kind kind);
  uint32_t NewTweener(const Object* target, TweenValueType type, Mode mode, const glm::vec4& end, float duration);
  Record* Lookup(uint32_t index, uint32_t generation);
  const Record* Lookup(uint32_t index, uint32_t generation) const;
  Tween Handle(uint32_t index) const { return Tween(serial_, index, pool_[index].generation); }
  bool Alive(uint32_t index, uint32_t generation) const;
  // Marks dead (children too) and recycles now, or after the outermost callback returns.
  void Release(uint32_t index);
  void Recycle(uint32_t index);
  void FlushReleases();
  bool Fire(uint32_t index, uint32_t generation, Callback which);
  // Destroy() takes effect at the end of the frame, but the game has let go of the object
  // already: its tweens end now.
  static bool TargetGone(const Record& r) {
    if (!r.hasTarget) return false;
    const Object* o = r.target.get();
    return !o || o->destroyPending();
  }

  // ---- playing
  void Capture(Record& r);
  void Apply(Record& r, int64_t loop, double local);
  // Moves a record to `t` seconds after its start. False when it died in a callback.
  bool Goto(uint32_t index, double t, bool callbacks);
  bool GotoTweener(uint32_t index, double t, bool callbacks);
  bool GotoSequence(uint32_t index, double t, bool callbacks);
  bool MoveTimeline(uint32_t index, double to, bool callbacks);
  double FullLength(const Record& r) const;  // delay excluded; -1 when infinite
  void Advance(uint32_t index, float delta);
  void Finish(uint32_t index, uint32_t generation);
  bool CompleteRecord(uint32_t index);  // false if it died on the way

  // ---- control helpers
  template <class Fn>
  int ForEachMatch(bool nested, const void* targetKey, const TweenId* id, Fn&& fn);
  bool AnyMatch(const void* targetKey, const TweenId* id, bool onlyPlaying) const;
  int KillMatches(const void* targetKey, const TweenId* id, bool complete);
  static const void* KeyOf(const Object& o) { return o.life().get(); }
  static const void* KeyOf(const Transform& t);

  // ---- handle operations (Tween and Sequence forward here)
  void SetCallback(const Tween& h, Callback which, std::function<void()> fn);
  void SetFrom(const Tween& h, TweenValueType type, const glm::vec4& value);
  void SetFromEnd(const Tween& h);
  void HandleKill(const Tween& h, bool complete);
  void SequenceAdd(const Sequence& s, double at, Tween child, bool append);
  void SequenceAddCallback(const Sequence& s, double at, std::function<void()> fn, bool append);
  void SequenceShift(const Sequence& s, double seconds, bool prepend);
  Record* EditableSequence(const Sequence& s);
  void InsertItem(Record& seq, Item item);

  template <class T>
  static glm::vec4 ReadThunk(const Record& r, Object& o) {
    return TweenValue<T>::Pack(reinterpret_cast<TweenGetter<T>>(r.getter)(o));
  }
  template <class T>
  static void WriteThunk(Record& r, Object* o, const glm::vec4& v) {
    reinterpret_cast<TweenSetter<T>>(r.setter)(*o, TweenValue<T>::Unpack(v));
  }
  static void WriteSink(Record& r, Object*, const glm::vec4& v);
  // Punch or shake on one transform property; the curve lives in the oscillation, so the
  // time runs linearly.
  Tween Oscillate(Transform& t, Mode mode, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set,
                  const glm::vec3& amount, float duration, int vibrato, float shape, uint32_t seed);

  uint32_t serial_;
  Pool pool_;
  std::vector<uint32_t> free_;
  std::vector<Entry> active_;  // top-level records in creation order
  std::vector<uint32_t> pendingRelease_;
  int depth_ = 0;  // callbacks running
  bool updating_ = false;
};

// ---- templates ----

template <class T>
Tween TweenManager::To(const Object& target, TweenGetter<T> get, TweenSetter<T> set, const T& end, float duration) {
  constexpr TweenValueType type = TweenValue<T>::kType;
  const uint32_t i = NewTweener(&target, type, type == TweenValueType::Quat ? Mode::Slerp : Mode::Lerp,
                                TweenValue<T>::Pack(end), duration);
  Record& r = pool_[i];
  r.getter = reinterpret_cast<AnyFn>(get);
  r.setter = reinterpret_cast<AnyFn>(set);
  // Without a getter the start is the end (or a From value); without a setter nothing moves.
  r.read = get ? &ReadThunk<T> : nullptr;
  r.write = set ? &WriteThunk<T> : nullptr;
  return Handle(i);
}

}  // namespace eng
