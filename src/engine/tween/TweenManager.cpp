/*
 * Keeps the pool of tween records that handles point at and plays them. Update walks active_ and
 * advances the top-level records; Advance spends the delay, then Goto places a record at an
 * absolute time, writing the value to its target or, for a sequence, moving its children, and
 * firing callbacks. User code may kill or create tweens at that point, so liveness is checked
 * again after it, and records ended during an update or a callback are recycled only when depth_
 * is 0 and updating_ is false.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/CatmullRom.h"
#include "engine/tween/Oscillator.h"

namespace eng {
namespace {

// Float sums of frame deltas land a hair short of round numbers (60 × 1/60 s): a tween this
// close to its end counts as there.
constexpr double kEpsilon = 1e-5;

constexpr std::string_view kSequenceLocked = "Tween: a sequence can't change once it plays or sits in another one";
constexpr std::string_view kChildRefused = "Tween: only a fresh top-level tween of this scene can join a sequence";
constexpr std::string_view kInfiniteChild = "Tween: infinite loops inside a sequence play once";
constexpr std::string_view kFromMismatch = "Tween: From value doesn't fit this tween";

// Handles hold a serial instead of a pointer, so one that outlives its manager finds nothing here.
// Serials start at 1 because 0 marks the null handle.
struct Registry {
  std::vector<TweenManager*> live;
  uint32_t next = 1;
};
Registry& Reg() {
  static Registry r;
  return r;
}

// Transform shortcuts: the target of these tweens is always the transform's game object.
Transform& Tr(Object& o) { return static_cast<GameObject&>(o).transform(); }
// These are free functions with one signature per value type, because their addresses are stored
// in the record and LocalPath swaps one pair for another.
glm::vec3 GetPosition(Object& o) { return Tr(o).position(); }
void SetPosition(Object& o, const glm::vec3& v) { Tr(o).SetPosition(v); }
glm::vec3 GetLocalPosition(Object& o) { return Tr(o).localPosition(); }
void SetLocalPosition(Object& o, const glm::vec3& v) { Tr(o).SetLocalPosition(v); }
glm::vec3 GetLocalScale(Object& o) { return Tr(o).localScale(); }
void SetLocalScale(Object& o, const glm::vec3& v) { Tr(o).SetLocalScale(v); }
glm::quat GetRotation(Object& o) { return Tr(o).rotation(); }
void SetRotation(Object& o, const glm::quat& q) { Tr(o).SetRotation(q); }
glm::quat GetLocalRotation(Object& o) { return Tr(o).localRotation(); }
void SetLocalRotation(Object& o, const glm::quat& q) { Tr(o).SetLocalRotation(q); }
glm::vec3 GetEuler(Object& o) { return Tr(o).eulerAngles(); }
void SetEuler(Object& o, const glm::vec3& v) { Tr(o).SetEulerAngles(v); }
glm::vec3 GetLocalEuler(Object& o) { return Tr(o).localEulerAngles(); }
void SetLocalEuler(Object& o, const glm::vec3& v) { Tr(o).SetLocalEulerAngles(v); }

// Which loop `t` seconds fall in and how far into it (0..1); done at the end of the last loop.
void Locate(double duration, int loops, double t, int64_t& loop, double& local, bool& done) {
  // A zero duration would divide by zero below, so it counts as finished on its last loop at once;
  // with endless loops that is loop 0.
  if (duration <= 0) {
    loop = std::max(loops, 1) - 1;
    local = 1;
    done = true;
    return;
  }
  // The end must stay on the last loop. With 3 loops of 0.5 s, t = 1.5 gives loop 2 at local 1;
  // the floor below would give loop 3 at local 0 and snap the value back to its start.
  if (loops >= 0 && t >= duration * loops - kEpsilon) {
    loop = loops - 1;
    local = 1;
    done = true;
    return;
  }
  t = std::max(t, 0.0);
  // With a duration of 0.5, t = 1.2 gives loop 2 and local 0.4.
  loop = static_cast<int64_t>(std::floor(t / duration));
  local = std::clamp((t - static_cast<double>(loop) * duration) / duration, 0.0, 1.0);
  done = false;
}

}  // namespace

// ---------------------------------------------------------------- life

TweenManager::TweenManager() : serial_(Reg().next++) { Reg().live.push_back(this); }

// Leaving the list is what makes FromSerial return null, so remaining handles turn inert.
TweenManager::~TweenManager() { std::erase(Reg().live, this); }

TweenManager* TweenManager::FromSerial(uint32_t serial) {
  if (serial == 0) return nullptr;
  for (TweenManager* m : Reg().live)
    if (m->serial_ == serial) return m;
  return nullptr;
}

void TweenManager::Shutdown() {
  // The scene is going: drop everything without callbacks. Recycling bumps generations, so
  // handles kept anywhere read as inactive.
  for (uint32_t i = 0; i < pool_.size(); ++i)
    if (pool_[i].state != State::Free) Recycle(i);
  active_.clear();
  // Records waiting here are Dead, not Free, so the loop above has recycled them already; flushing
  // them later would put their slots on the free list twice.
  pendingRelease_.clear();
}

// ---------------------------------------------------------------- records

uint32_t TweenManager::Acquire(Kind kind) {
  uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    pool_.emplace_back();
    i = static_cast<uint32_t>(pool_.size() - 1);
  }
  Record& r = pool_[i];
  r.state = State::Alive;
  r.kind = kind;
  // A reused slot can have an old and a new entry in active_ at once; the stored generation tells
  // Update which one is current.
  active_.push_back({i, r.generation});
  return i;
}

uint32_t TweenManager::NewTweener(const Object* target, TweenValueType type, Mode mode, const glm::vec4& end,
                                  float duration) {
  const uint32_t i = Acquire(Kind::Tweener);
  Record& r = pool_[i];
  r.mode = mode;
  r.valueType = type;
  r.end = end;
  r.duration = std::max(duration, 0.f);
  // hasTarget is kept beside the weak reference to tell a tween that never had a target, such as
  // Float, from one whose target has died.
  if (target) {
    r.target = WeakRef<Object>(target);
    r.hasTarget = true;
  }
  return i;
}

TweenManager::Record* TweenManager::Lookup(uint32_t index, uint32_t generation) {
  if (index >= pool_.size()) return nullptr;
  Record& r = pool_[index];
  // The generation alone is not enough: a record killed inside a callback keeps its generation
  // until it is recycled, and only its Dead state hides it.
  return r.generation == generation && r.state == State::Alive ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Lookup(uint32_t index, uint32_t generation) const {
  if (index >= pool_.size()) return nullptr;
  const Record& r = pool_[index];
  return r.generation == generation && r.state == State::Alive ? &r : nullptr;
}

bool TweenManager::Alive(uint32_t index, uint32_t generation) const { return Lookup(index, generation) != nullptr; }

// Ends a record without running callbacks. Children that are still alive go with their sequence,
// just as quietly.
void TweenManager::Release(uint32_t index) {
  Record& r = pool_[index];
  if (r.state != State::Alive) return;
  // Set before anything else, so handles read as inactive at once, even while the slot waits in
  // pendingRelease_.
  r.state = State::Dead;
  if (r.kind == Kind::Sequence)
    for (const Item& it : r.items)
      if (it.child != kNoOwner && Alive(it.child, it.childGeneration)) Release(it.child);
  // A running callback may belong to this record: its storage must outlive the call.
  if (depth_ > 0 || updating_)
    pendingRelease_.push_back(index);
  else
    Recycle(index);
}

void TweenManager::Recycle(uint32_t index) {
  Record& r = pool_[index];
  // The new generation makes old handles and active_ entries miss this slot. On wrap-around 0 is
  // skipped, as default handles carry it.
  uint32_t generation = r.generation + 1;
  if (generation == 0) generation = 1;
  // Keep the buffers so the next tween in this slot does not allocate.
  auto items = std::move(r.items);
  auto points = std::move(r.points);
  auto table = std::move(r.table);
  TweenId id = std::move(r.id);
  items.clear();
  points.clear();
  table.clear();
  id.Clear();
  // The reset also destroys the callbacks and whatever they captured. It would wipe the buffers
  // and the generation too, so those are put back afterwards.
  r = Record{};
  r.items = std::move(items);
  r.points = std::move(points);
  r.table = std::move(table);
  r.id = std::move(id);
  r.generation = generation;
  free_.push_back(index);
}

void TweenManager::FlushReleases() {
  // Recycling resets the record's std::function members, which must not happen while one of them
  // is still on the call stack.
  if (depth_ > 0 || updating_) return;
  for (size_t k = 0; k < pendingRelease_.size(); ++k) Recycle(pendingRelease_[k]);
  pendingRelease_.clear();
}

// Runs one callback and reports whether the record is still the same live one. Callers must stop
// touching it on false, since the callback may have killed it and the slot may already serve
// another tween.
bool TweenManager::Fire(uint32_t index, uint32_t generation, Callback which) {
  std::function<void()>& fn = pool_[index].*which;
  if (fn) {
    // A counter rather than a flag, because a callback can kill another tween whose own callbacks
    // then run inside this one.
    ++depth_;
    fn();
    --depth_;
    FlushReleases();
  }
  return Alive(index, generation);
}

// Fills the write slot of Float tweens, which have no object: the value goes to the stored
// function.
void TweenManager::WriteSink(Record& r, Object*, const glm::vec4& v) {
  if (r.floatSink) r.floatSink(v.x);
}

// ---------------------------------------------------------------- playing

void TweenManager::Capture(Record& r) {
  // Runs on the first Goto, after any delay, so a tween that waits behind another on the same
  // property starts from where that one left it.
  r.captured = true;
  Object* o = r.target.get();
  switch (r.mode) {
    case Mode::None: return;
    case Mode::Lerp:
    case Mode::Slerp:
      if (!r.fromGiven) r.start = (o && r.read) ? r.read(r, *o) : r.end;
      // The offset becomes an absolute end: start 2 with offset 3 ends at 5. For rotations the
      // offset is multiplied on the right, so it turns about the start's own axes.
      if (r.relative) {
        if (r.mode == Mode::Slerp)
          r.end = TweenValue<glm::quat>::Pack(TweenValue<glm::quat>::Unpack(r.start) *
                                              TweenValue<glm::quat>::Unpack(r.end));
        else
          r.end = r.start + r.end;
      }
      // Shortest way: q and -q are the same rotation, take the one on this side.
      if (r.mode == Mode::Slerp && glm::dot(r.start, r.end) < 0.f) r.end = -r.end;
      return;
    case Mode::Punch:
    case Mode::Shake:
      // For punches and shakes, end holds the strength and start is the rest value the swing is
      // added to.
      if (o && r.read) r.start = r.read(r, *o);
      return;
    case Mode::Path:
      if (o && r.read) r.start = r.read(r, *o);
      // The first point must be in place before Build, which derives the table from the points.
      if (!r.points.empty()) r.points[0] = glm::vec3(r.start);
      CatmullRom::Build(r.points, r.table);
      return;
  }
}

void TweenManager::Apply(Record& r, int64_t loop, double local) {
  // A delayed call has Mode::None and leaves here, as it has no value to write.
  if (r.mode == Mode::None || !r.write) return;
  // Odd Yoyo loops flip the time before easing, so the way back retraces the way out: loop 1 at
  // local 0.25 evaluates the ease at 0.75.
  const bool backward = r.loopType == LoopType::Yoyo && (loop % 2) == 1;
  const float t = static_cast<float>(backward ? 1.0 - local : local);
  const float e = Easing::Evaluate(r.ease, t, r.easeParam, r.easePeriod);
  glm::vec4 v;
  switch (r.mode) {
    case Mode::Lerp: {
      const glm::vec4 change = r.end - r.start;
      v = r.start + change * e;
      // With start 0, end 10 and e = 0.5, loop 2 gives 5 + 2 × 10 = 25.
      if (r.loopType == LoopType::Incremental) v += change * static_cast<float>(loop);
      break;
    }
    case Mode::Slerp:
      v = TweenValue<glm::quat>::Pack(
          glm::slerp(TweenValue<glm::quat>::Unpack(r.start), TweenValue<glm::quat>::Unpack(r.end), e));
      break;
    case Mode::Punch:
      v = r.start + glm::vec4(Oscillator::Punch(glm::vec3(r.end), e, r.vibrato, r.shape), 0.f);
      break;
    case Mode::Shake:
      v = r.start + glm::vec4(Oscillator::Shake(glm::vec3(r.end), e, r.vibrato, r.shape, r.seed), 0.f);
      break;
    case Mode::Path: {
      v = glm::vec4(CatmullRom::Evaluate(r.points, r.table, e), 0.f);
      // Shifts the curve by its net travel once per finished loop, so each loop begins where the
      // previous one ended.
      if (r.loopType == LoopType::Incremental && r.points.size() > 1)
        v += glm::vec4(r.points.back() - r.points.front(), 0.f) * static_cast<float>(loop);
      break;
    }
    case Mode::None: return;
  }
  Object* o = r.target.get();
  // Advance and MoveTimeline test the target before moving a tween, but an onStart that ran since
  // then may have destroyed it.
  if (r.hasTarget && !o) return;
  ++depth_;  // setters and sinks are the caller's code
  r.write(r, o, v);
  --depth_;
}

double TweenManager::FullLength(const Record& r) const {
  if (r.loops < 0) return -1;
  const double one = r.kind == Kind::Sequence ? r.seqDuration : r.duration;
  return one * r.loops;
}

bool TweenManager::Goto(uint32_t index, double t, bool callbacks) {
  return pool_[index].kind == Kind::Sequence ? GotoSequence(index, t, callbacks) : GotoTweener(index, t, callbacks);
}

// Places the tween at the absolute time t, forward or backward. Within a step the order is start,
// write, update, step completions, complete; false means the record ended on the way and must not
// be touched.
bool TweenManager::GotoTweener(uint32_t i, double t, bool callbacks) {
  const uint32_t gen = pool_[i].generation;
  Record& r = pool_[i];  // the pool keeps this valid; Alive() tells whether it still is ours
  if (!r.captured) Capture(r);
  if (!r.started) {
    r.started = true;
    if (callbacks && !Fire(i, gen, &Record::onStart)) return false;
  }
  int64_t loop;
  double local;
  bool done;
  Locate(r.duration, r.loops, t, loop, local, done);
  Apply(r, loop, local);
  // The setter or sink may have killed this very tween; Apply only lowers depth_, so a release it
  // deferred is carried out here when no update is running.
  FlushReleases();
  if (!Alive(i, gen)) return false;
  r.position = t;
  if (callbacks && r.onUpdate && !Fire(i, gen, &Record::onUpdate)) return false;
  // Endless loops are done only when the duration is zero; Locate then reports loop 0, which
  // counts as one finished loop.
  const int64_t finished = done ? (r.loops < 0 ? loop + 1 : r.loops) : loop;
  if (finished < r.completedLoops) r.completedLoops = finished;  // rewound by a sequence
  // One step can cross several loops. Going from 0.05 to 0.35 with a duration of 0.1 raises the
  // count from 0 to 3 and fires onStepComplete three times, each seeing the count already raised.
  while (r.completedLoops < finished) {
    ++r.completedLoops;
    if (callbacks && r.onStepComplete && !Fire(i, gen, &Record::onStepComplete)) return false;
  }
  if (!done) {
    // A sequence can move a finished child back; clearing the flag lets onComplete fire again on
    // the next pass.
    r.complete = false;
    return true;
  }
  if (!r.complete) {
    r.complete = true;
    if (callbacks && !Fire(i, gen, &Record::onComplete)) return false;
  }
  return true;
}

// Plays a sequence up to the absolute time t pass by pass, because the children and callbacks of a
// pass have to be brought to its end before the next one begins.
bool TweenManager::GotoSequence(uint32_t i, double t, bool callbacks) {
  const uint32_t gen = pool_[i].generation;
  Record& r = pool_[i];
  r.captured = true;
  if (!r.started) {
    r.started = true;
    if (callbacks && !Fire(i, gen, &Record::onStart)) return false;
  }
  int64_t pass;
  double local;
  bool done;
  Locate(r.seqDuration, r.loops, t, pass, local, done);
  const double d = r.seqDuration;
  auto backward = [&](int64_t p) { return r.loopType == LoopType::Yoyo && (p % 2) == 1; };
  while (r.seqPass < pass) {
    // Finish the current pass, then start the next: Restart (and Incremental, which sequences
    // treat as Restart) rewinds silently; Yoyo turns round where it is.
    if (!MoveTimeline(i, backward(r.seqPass) ? 0.0 : d, callbacks)) return false;
    ++r.seqPass;
    r.completedLoops = r.seqPass;
    if (callbacks && r.onStepComplete && !Fire(i, gen, &Record::onStepComplete)) return false;
    const int64_t remaining = pass - r.seqPass;
    if (remaining > 2) {  // a long stall over a short sequence: skip whole passes, keep parity
      // After pass 1 with 10 as the goal, 9 remain and 8 are skipped, which leaves one to play in
      // full. The even count keeps Yoyo's direction; callbacks of skipped passes do not run.
      const int64_t skip = (remaining - 1) / 2 * 2;
      r.seqPass += skip;
      r.completedLoops = r.seqPass;
    }
    if (r.loopType != LoopType::Yoyo) {
      if (!MoveTimeline(i, 0.0, false)) return false;
      // Puts the playhead before 0, so a callback placed at 0 counts as crossed again in the new
      // pass; from 0 itself it would not.
      r.seqTime = -1;
    }
  }
  if (pass < r.seqPass) {  // a parent sequence rewound this one
    r.seqPass = pass;
    r.completedLoops = pass;
  }
  // On a backward pass the timeline is read from its end: a length of 2 at local 0.25 gives 1.5.
  if (!MoveTimeline(i, backward(pass) ? d * (1.0 - local) : d * local, callbacks)) return false;
  r.position = t;
  if (callbacks && r.onUpdate && !Fire(i, gen, &Record::onUpdate)) return false;
  if (!done) {
    r.complete = false;
    return true;
  }
  // The loop above counts only the passes before the current one. With 3 loops it stops at 2, and
  // the last one is counted and announced here, once, as the flag blocks a repeat when a parent
  // goes on calling.
  if (!r.complete) {
    r.complete = true;
    r.completedLoops = r.loops < 0 ? pass + 1 : r.loops;
    if (callbacks && r.onStepComplete && !Fire(i, gen, &Record::onStepComplete)) return false;
    if (callbacks && !Fire(i, gen, &Record::onComplete)) return false;
  }
  return true;
}

// Moves the playhead and brings each child along, running the callbacks it crosses. A false return
// means this sequence itself ended during the move.
bool TweenManager::MoveTimeline(uint32_t i, double to, bool callbacks) {
  const uint32_t gen = pool_[i].generation;
  Record& r = pool_[i];
  const double from = r.seqTime;
  if (to == from) return true;
  const bool forward = to > from;
  const size_t n = r.items.size();  // fixed while the sequence plays
  // Forward, later items are applied last so they win on a shared property; backward, the
  // earliest wins. Children move by position, so a step that does not change one skips it.
  for (size_t k = 0; k < n; ++k) {
    Item& it = r.items[forward ? k : n - 1 - k];
    if (it.child == kNoOwner) {
      // The start of the step is left out and its end included, so a callback at 0.3 fires once
      // over the steps 0.2 to 0.3 and 0.3 to 0.4.
      const bool crossed = forward ? (it.start > from && it.start <= to) : (it.start >= to && it.start < from);
      if (crossed && callbacks && it.callback) {
        ++depth_;
        it.callback();
        --depth_;
        FlushReleases();
        if (!Alive(i, gen)) return false;
      }
      continue;
    }
    if (!Alive(it.child, it.childGeneration)) continue;
    Record& c = pool_[it.child];
    if (TargetGone(c)) {
      Release(it.child);
      continue;
    }
    // Touching a child early would capture its start value too soon, before earlier children have
    // moved the property.
    if (c.position < 0 && to < it.start) continue;  // not reached yet
    // A child that starts at 0.2 and lasts 0.1 is held at 0.1 once the playhead passes 0.3. That
    // last position is applied once, then the next test skips it.
    const double local = std::clamp(to - it.start, 0.0, it.length);
    if (c.position >= 0 && local == c.position) continue;
    // The result tells only whether the child survived, so it is ignored. A child that completes
    // is not released here, since a later pass may play it again; it goes with the sequence.
    Goto(it.child, local, callbacks);
    if (!Alive(i, gen)) return false;
  }
  r.seqTime = to;
  return true;
}

// Moves one top-level record by one frame: target check, pause, delay, then Goto, and Finish once
// it is complete.
void TweenManager::Advance(uint32_t i, float delta) {
  Record& r = pool_[i];
  const uint32_t gen = r.generation;
  if (TargetGone(r)) {  // ends quietly: nothing of the dead object may be touched
    Release(i);
    return;
  }
  if (r.paused) return;
  double dt = delta;
  if (r.delayElapsed < r.delay) {
    r.delayElapsed += dt;
    if (r.delayElapsed < r.delay - kEpsilon) return;
    // Time beyond the delay is played in the same frame. A 0.1 s delay with 0.06 s frames ends in
    // the second one, which still plays 0.02 s.
    dt = std::max(0.0, r.delayElapsed - r.delay);
  }
  r.elapsed += dt;
  if (!Goto(i, r.elapsed, true)) return;
  if (pool_[i].complete) Finish(i, gen);
}

void TweenManager::Finish(uint32_t i, uint32_t generation) {
  // onKill runs before the release, so the handle still reads as active inside it.
  if (!Fire(i, generation, &Record::onKill)) return;
  Release(i);
}

bool TweenManager::CompleteRecord(uint32_t i) {
  Record& r = pool_[i];
  const uint32_t gen = r.generation;
  // Reached when Kill(true) is called from the tween's own onComplete: the flag is already set, so
  // the callback does not run a second time.
  if (r.complete) return true;
  if (TargetGone(r)) {
    Release(i);
    return false;
  }
  if (r.loops < 0) {  // an endless loop completes the loop it is in
    const int64_t done = r.kind == Kind::Sequence ? r.seqPass : r.completedLoops;
    // With 2 loops finished, loops becomes 3, which gives FullLength a finite end to jump to.
    r.loops = static_cast<int>(std::clamp<int64_t>(done + 1, 1, INT_MAX));
  }
  r.delayElapsed = r.delay;
  r.elapsed = FullLength(r);
  return Goto(i, r.elapsed, true) && Alive(i, gen);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  if (updating_) return;  // not re-entrant: a callback calling Update does nothing
  updating_ = true;
  const size_t n = active_.size();
  // Survivors are packed to the front in place and keep their order; w never passes k, so no entry
  // is overwritten before it is read.
  size_t w = 0;
  for (size_t k = 0; k < n; ++k) {
    // Copied, because a callback that creates a tween grows active_ and may move its storage.
    const Entry e = active_[k];
    const Record& r = pool_[e.index];
    // Nested records drop out of the list here, as from now on their sequence moves them.
    if (r.generation != e.generation || r.state != State::Alive || r.owner != kNoOwner) continue;
    Advance(e.index, r.unscaled ? unscaledDelta : scaledDelta);
    if (Alive(e.index, e.generation) && pool_[e.index].owner == kNoOwner) active_[w++] = e;
  }
  // Tweens made by callbacks during the pass start moving next frame.
  for (size_t k = n; k < active_.size(); ++k) active_[w++] = active_[k];
  active_.resize(w);
  // Has to be cleared first, or FlushReleases would return without recycling.
  updating_ = false;
  FlushReleases();
}

void TweenManager::TweenStage() {
  const Clock& clock = Time::Main();
  Update(clock.deltaTime(), clock.unscaledDeltaTime());
}

size_t TweenManager::activeCount() const {
  size_t count = 0;
  for (const Entry& e : active_) {
    // Entries of ended and nested tweens stay in the list until the next Update, so they are
    // filtered out; a sequence counts as one.
    const Record* r = Lookup(e.index, e.generation);
    count += (r && r->owner == kNoOwner) ? 1 : 0;
  }
  return count;
}

// ---------------------------------------------------------------- creating

Tween TweenManager::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  const uint32_t i = NewTweener(nullptr, TweenValueType::Float, Mode::Lerp, TweenValue<float>::Pack(to), duration);
  Record& r = pool_[i];
  r.start = TweenValue<float>::Pack(from);
  // A Float tween has no getter, so without this flag Capture would set its start to its end.
  r.fromGiven = true;
  r.floatSink = std::move(onValue);
  r.write = &WriteSink;
  return Handle(i);
}

// A tween without a value whose duration is the wait and whose onComplete is the call. Calling
// OnComplete on the returned handle therefore replaces fn.
Tween TweenManager::DelayedCall(float seconds, std::function<void()> fn, bool unscaled, const TweenId& id) {
  const uint32_t i = NewTweener(nullptr, TweenValueType::None, Mode::None, glm::vec4(0.f), seconds);
  Record& r = pool_[i];
  r.onComplete = std::move(fn);
  r.unscaled = unscaled;
  r.id = id;
  return Handle(i);
}

Sequence TweenManager::NewSequence() {
  const uint32_t i = Acquire(Kind::Sequence);
  return Sequence(serial_, i, pool_[i].generation);
}

Tween TweenManager::Move(Transform& t, const glm::vec3& end, float duration) {
  return To<glm::vec3>(t.gameObject(), &GetPosition, &SetPosition, end, duration);
}
Tween TweenManager::LocalMove(Transform& t, const glm::vec3& end, float duration) {
  return To<glm::vec3>(t.gameObject(), &GetLocalPosition, &SetLocalPosition, end, duration);
}
Tween TweenManager::Scale(Transform& t, const glm::vec3& end, float duration) {
  return To<glm::vec3>(t.gameObject(), &GetLocalScale, &SetLocalScale, end, duration);
}
Tween TweenManager::Scale(Transform& t, float end, float duration) { return Scale(t, glm::vec3(end), duration); }
Tween TweenManager::Rotate(Transform& t, const glm::quat& end, float duration) {
  return To<glm::quat>(t.gameObject(), &GetRotation, &SetRotation, end, duration);
}
Tween TweenManager::LocalRotate(Transform& t, const glm::quat& end, float duration) {
  return To<glm::quat>(t.gameObject(), &GetLocalRotation, &SetLocalRotation, end, duration);
}
Tween TweenManager::Rotate(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  // Euler angles are tweened as plain numbers, so going from 0 to 720 makes two full turns; a
  // quaternion cannot tell 720 degrees from 0.
  if (mode == RotateMode::FastBeyond360) return To<glm::vec3>(t.gameObject(), &GetEuler, &SetEuler, endDegrees, duration);
  return Rotate(t, EulerToQuat(endDegrees), duration);
}
Tween TweenManager::LocalRotate(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  if (mode == RotateMode::FastBeyond360)
    return To<glm::vec3>(t.gameObject(), &GetLocalEuler, &SetLocalEuler, endDegrees, duration);
  return LocalRotate(t, EulerToQuat(endDegrees), duration);
}

Tween TweenManager::Oscillate(Transform& t, Mode mode, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set,
                              const glm::vec3& amount, float duration, int vibrato, float shape, uint32_t seed) {
  // Built as an ordinary vec3 tween and then switched over, so amount lands in end, where Apply
  // reads it as the strength.
  Tween h = To<glm::vec3>(t.gameObject(), get, set, amount, duration);
  Record& r = pool_[h.index_];
  r.mode = mode;
  // Linear hands the oscillator unbent time; a later SetEase still overrides it.
  r.ease = Ease::Linear;
  r.vibrato = std::max(vibrato, 1);
  r.shape = shape;
  r.seed = seed;
  return h;
}

Tween TweenManager::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  // Punches do not read the seed, so 0 is passed.
  return Oscillate(t, Mode::Punch, &GetLocalPosition, &SetLocalPosition, punch, duration, vibrato, elasticity, 0u);
}
Tween TweenManager::PunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  return Oscillate(t, Mode::Punch, &GetLocalEuler, &SetLocalEuler, punch, duration, vibrato, elasticity, 0u);
}
Tween TweenManager::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  return Oscillate(t, Mode::Punch, &GetLocalScale, &SetLocalScale, punch, duration, vibrato, elasticity, 0u);
}
// Shakes draw their seed from the game's one random source, so a seeded run repeats them.
Tween TweenManager::ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                                  float randomness) {
  return Oscillate(t, Mode::Shake, &GetLocalPosition, &SetLocalPosition, strength, duration, vibrato, randomness,
                   static_cast<uint32_t>(Random::engine()()));
}
Tween TweenManager::ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                                  float randomness) {
  return Oscillate(t, Mode::Shake, &GetLocalEuler, &SetLocalEuler, strength, duration, vibrato, randomness,
                   static_cast<uint32_t>(Random::engine()()));
}
Tween TweenManager::ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                               float randomness) {
  return Oscillate(t, Mode::Shake, &GetLocalScale, &SetLocalScale, strength, duration, vibrato, randomness,
                   static_cast<uint32_t>(Random::engine()()));
}

Tween TweenManager::Path(Transform& t, std::span<const glm::vec3> waypoints, float duration) {
  // In Path mode the value comes from points and end goes unread. An empty span falls back to the
  // current position, because back() needs at least one element.
  const glm::vec3 end = waypoints.empty() ? t.position() : waypoints.back();
  Tween h = To<glm::vec3>(t.gameObject(), &GetPosition, &SetPosition, end, duration);
  Record& r = pool_[h.index_];
  r.mode = Mode::Path;
  r.points.resize(waypoints.size() + 1);  // [0] becomes the position at the start
  std::copy(waypoints.begin(), waypoints.end(), r.points.begin() + 1);
  return h;
}

Tween TweenManager::LocalPath(Transform& t, std::span<const glm::vec3> waypoints, float duration) {
  Tween h = Path(t, waypoints, duration);
  Record& r = pool_[h.index_];
  // Swapping the accessors is enough, as nothing is read before the first move. The replacements
  // must keep the exact signatures of GetPosition and SetPosition, since the casts hide any
  // mismatch from the compiler.
  r.getter = reinterpret_cast<AnyFn>(&GetLocalPosition);
  r.setter = reinterpret_cast<AnyFn>(&SetLocalPosition);
  return h;
}

// ---------------------------------------------------------------- control

const void* TweenManager::KeyOf(const Transform& t) { return KeyOf(static_cast<const Object&>(t.gameObject())); }

// Calls fn on each live match and returns how many there were. A target key takes precedence over
// the id, and nested set to false leaves out tweens inside sequences.
template <class Fn>
int TweenManager::ForEachMatch(bool nested, const void* targetKey, const TweenId* id, Fn&& fn) {
  int count = 0;
  const uint32_t n = static_cast<uint32_t>(pool_.size());  // records made by callbacks are not reached
  for (uint32_t i = 0; i < n; ++i) {
    const Record& r = pool_[i];
    if (r.state != State::Alive || (!nested && r.owner != kNoOwner)) continue;
    const bool match = targetKey ? (r.hasTarget && r.target.key() == targetKey) : (id && !id->empty() && r.id == *id);
    if (!match) continue;
    ++count;
    fn(i, r.generation);
  }
  return count;
}

bool TweenManager::AnyMatch(const void* targetKey, const TweenId* id, bool onlyPlaying) const {
  for (size_t i = 0; i < pool_.size(); ++i) {
    const Record& r = pool_[i];
    if (r.state != State::Alive) continue;
    const bool match = targetKey ? (r.hasTarget && r.target.key() == targetKey) : (id && !id->empty() && r.id == *id);
    if (!match) continue;
    if (!onlyPlaying) return true;
    // Same climb as Tween::IsPlaying: a paused sequence pauses what it holds. A tween still in its
    // delay counts as playing.
    bool paused = r.paused;
    for (uint32_t o = r.owner; o != kNoOwner && !paused; o = pool_[o].owner) paused = pool_[o].paused;
    if (!paused) return true;
  }
  return false;
}

int TweenManager::KillMatches(const void* targetKey, const TweenId* id, bool complete) {
  // Nested tweens are included: one killed alone leaves a dead item that MoveTimeline skips, while
  // the rest of its sequence plays on.
  return ForEachMatch(true, targetKey, id, [&](uint32_t i, uint32_t gen) {
    if (!Alive(i, gen)) return;  // went with a sequence or a callback killed it
    HandleKill(Tween(serial_, i, gen), complete);
  });
}

int TweenManager::Kill(const Object& target, bool complete) { return KillMatches(KeyOf(target), nullptr, complete); }
int TweenManager::Kill(const Transform& target, bool complete) { return KillMatches(KeyOf(target), nullptr, complete); }
int TweenManager::Kill(const TweenId& id, bool complete) { return KillMatches(nullptr, &id, complete); }

int TweenManager::KillAll(bool complete) {
  int count = 0;
  // The count is fixed up front, so tweens created by the callbacks of this call survive it.
  const size_t n = active_.size();
  for (size_t k = 0; k < n; ++k) {
    const Entry e = active_[k];
    const Record* r = Lookup(e.index, e.generation);
    // Nested tweens are passed over because they are released along with their sequence.
    if (!r || r->owner != kNoOwner) continue;
    ++count;
    HandleKill(Tween(serial_, e.index, e.generation), complete);
  }
  return count;
}

int TweenManager::Complete(const Object& target) { return KillMatches(KeyOf(target), nullptr, true); }
int TweenManager::Complete(const Transform& target) { return KillMatches(KeyOf(target), nullptr, true); }
int TweenManager::Complete(const TweenId& id) { return KillMatches(nullptr, &id, true); }

// Pause and Play act on top-level records only: MoveTimeline does not look at a child's paused
// flag, so setting it there would not stop the child.
int TweenManager::Pause(const Object& target) {
  return ForEachMatch(false, KeyOf(target), nullptr, [&](uint32_t i, uint32_t) { pool_[i].paused = true; });
}
int TweenManager::Pause(const Transform& target) {
  return ForEachMatch(false, KeyOf(target), nullptr, [&](uint32_t i, uint32_t) { pool_[i].paused = true; });
}
int TweenManager::Pause(const TweenId& id) {
  return ForEachMatch(false, nullptr, &id, [&](uint32_t i, uint32_t) { pool_[i].paused = true; });
}
int TweenManager::Play(const Object& target) {
  return ForEachMatch(false, KeyOf(target), nullptr, [&](uint32_t i, uint32_t) { pool_[i].paused = false; });
}
int TweenManager::Play(const Transform& target) {
  return ForEachMatch(false, KeyOf(target), nullptr, [&](uint32_t i, uint32_t) { pool_[i].paused = false; });
}
int TweenManager::Play(const TweenId& id) {
  return ForEachMatch(false, nullptr, &id, [&](uint32_t i, uint32_t) { pool_[i].paused = false; });
}

bool TweenManager::IsTweening(const Object& target, bool onlyPlaying) const {
  return AnyMatch(KeyOf(target), nullptr, onlyPlaying);
}
bool TweenManager::IsTweening(const Transform& target, bool onlyPlaying) const {
  return AnyMatch(KeyOf(target), nullptr, onlyPlaying);
}
bool TweenManager::IsTweening(const TweenId& id, bool onlyPlaying) const { return AnyMatch(nullptr, &id, onlyPlaying); }

// ---------------------------------------------------------------- handle operations

void TweenManager::SetCallback(const Tween& h, Callback which, std::function<void()> fn) {
  if (Record* r = Lookup(h.index_, h.generation_)) r->*which = std::move(fn);
}

void TweenManager::SetFrom(const Tween& h, TweenValueType type, const glm::vec4& value) {
  Record* r = Lookup(h.index_, h.generation_);
  if (!r) return;
  // A number fits a vector tween as the same value on every axis (From(0) on a scale).
  glm::vec4 from = value;
  if (type == TweenValueType::Float && (r->valueType == TweenValueType::Vec2 || r->valueType == TweenValueType::Vec3)) {
    from = glm::vec4(value.x);
    type = r->valueType;
  }
  // Only values that run from a start to an end can take a From, and only before the start, since
  // afterwards the end may already hold the folded offset.
  if (r->valueType != type || (r->mode != Mode::Lerp && r->mode != Mode::Slerp) || r->started) {
    Log::Warning(kFromMismatch);
    return;
  }
  // A relative end is still added to this start by Capture: From(2) with offset 3 runs from 2 to
  // 5.
  r->start = from;
  r->fromGiven = true;
  Object* o = r->target.get();
  if (r->write && (o || !r->hasTarget)) {
    // Raising depth_ keeps this record from being recycled if the setter kills the tween.
    ++depth_;
    r->write(*r, o, from);
    --depth_;
    FlushReleases();
  }
}

// Swaps the two ends: the current value becomes the end, and the old end becomes the start.
void TweenManager::SetFromEnd(const Tween& h) {
  Record* r = Lookup(h.index_, h.generation_);
  if (!r) return;
  if ((r->mode != Mode::Lerp && r->mode != Mode::Slerp) || r->started) {
    Log::Warning(kFromMismatch);
    return;
  }
  Object* o = r->target.get();
  // A Float tween has no object to read, so its given start serves as the current value.
  const glm::vec4 current = (o && r->read) ? r->read(*r, *o) : (r->fromGiven ? r->start : r->end);
  glm::vec4 from = r->end;
  // An offset is made absolute first: with current 2 and offset 3 the tween runs from 5 to 2.
  if (r->relative)
    from = r->mode == Mode::Slerp ? TweenValue<glm::quat>::Pack(TweenValue<glm::quat>::Unpack(current) *
                                                                TweenValue<glm::quat>::Unpack(r->end))
                                  : current + r->end;
  // Both ends are absolute now; left set, the flag would make Capture add them and end at 7 in
  // that example.
  r->relative = false;
  r->end = current;
  SetFrom(h, r->valueType, from);
}

// With complete set, the tween first jumps to its end and runs onComplete, then onKill, and is
// then released. A callback that ends the record earlier stops the chain.
void TweenManager::HandleKill(const Tween& h, bool complete) {
  const uint32_t i = h.index_, gen = h.generation_;
  if (!Alive(i, gen)) return;
  if (complete && !CompleteRecord(i)) return;
  if (!Alive(i, gen)) return;
  Finish(i, gen);
}

TweenManager::Record* TweenManager::EditableSequence(const Sequence& s) {
  Record* r = Lookup(s.index_, s.generation_);
  if (!r || r->kind != Kind::Sequence) return nullptr;
  // MoveTimeline counts on a fixed number of items while it plays, and a parent has already copied
  // this sequence's length into its own item, so later additions would break both.
  if (r->started || r->owner != kNoOwner) {
    Log::Warning(kSequenceLocked);
    return nullptr;
  }
  return r;
}

void TweenManager::InsertItem(Record& seq, Item item) {
  // upper_bound puts an item after those with the same start, so of two tweens placed at 0.2 on
  // one property the later addition is applied last and wins going forward.
  auto at = std::upper_bound(seq.items.begin(), seq.items.end(), item.start,
                             [](double s, const Item& it) { return s < it.start; });
  seq.items.insert(at, std::move(item));
}

void TweenManager::SequenceAdd(const Sequence& s, double at, Tween child, bool append) {
  Record* seq = EditableSequence(s);
  if (!seq) return;
  // An index means nothing in another manager's pool, so the serial is compared before the lookup.
  Record* c = child.manager_ == serial_ ? Lookup(child.index_, child.generation_) : nullptr;
  // A nested sequence cannot hold its parent: s has no owner, so c (which has none either)
  // cannot contain it.
  if (!c || c->owner != kNoOwner || c->started || child.index_ == s.index_) {
    Log::Warning(kChildRefused);
    return;
  }
  if (c->loops < 0) {
    Log::Warning(kInfiniteChild);
    c->loops = 1;
  }
  // Appending a 0.2 s tween with 2 loops and a 0.1 s delay to a 0.5 s timeline gives place 0.5,
  // start 0.6 and length 0.4, so the timeline grows to 1.0.
  const double one = c->kind == Kind::Sequence ? c->seqDuration : c->duration;
  const double place = append ? seq->seqDuration : std::max(at, 0.0);
  Item item;
  item.start = place + c->delay;
  item.length = one * c->loops;
  item.child = child.index_;
  item.childGeneration = child.generation_;
  c->delay = 0;  // folded into the item's start
  c->delayElapsed = 0;
  // From here on the child belongs to the sequence: Update passes it over and Pause and Play no
  // longer reach it.
  c->owner = s.index_;
  seq->lastStart = place;
  // max keeps the length when an inserted tween ends before the current end.
  seq->seqDuration = std::max(seq->seqDuration, item.start + item.length);
  InsertItem(*seq, std::move(item));
}

void TweenManager::SequenceAddCallback(const Sequence& s, double at, std::function<void()> fn, bool append) {
  Record* seq = EditableSequence(s);
  if (!seq) return;
  Item item;
  item.start = append ? seq->seqDuration : std::max(at, 0.0);
  // child keeps its default, kNoOwner, by which MoveTimeline tells a callback item from a tween.
  item.callback = std::move(fn);
  seq->lastStart = item.start;
  seq->seqDuration = std::max(seq->seqDuration, item.start);
  InsertItem(*seq, std::move(item));
}

void TweenManager::SequenceShift(const Sequence& s, double seconds, bool prepend) {
  Record* seq = EditableSequence(s);
  if (!seq || seconds <= 0) return;
  if (prepend) {
    // All starts move by the same amount, so the items stay sorted.
    for (Item& it : seq->items) it.start += seconds;
    seq->lastStart += seconds;
  }
  // An appended interval leaves lastStart alone, so a Join after it still lines up with the last
  // tween or callback, not with the end of the gap.
  seq->seqDuration += seconds;
}

}  // namespace eng
