/*
 * Plays the game with random input and stops at the first broken rule. Run draws an event kind, Do
 * turns it into pointer, back-key or background input, and the helpers step the app through Frame,
 * which consults the rules after each step. A broken rule goes to Fail, which fills _fault; Frame
 * and the loops test that string, so the rest of the event falls through without stepping the app.
 * The random choices here share one generator, so adding, removing or reordering a draw changes
 * what a given seed plays.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/BoardTapper.h"
#include "app/MonkeyChecks.h"
#include "app/Replay.h"
#include "board/BoxManager.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Strings.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "screens/GameState.h"
#include "common/ScreenNames.h"
#include "screens/StateManager.h"

namespace tt {
namespace {

namespace N = ScreenNames;

// Relative weights of the event kinds, in Kind order.
constexpr int kWeights[] = {25, 30, 25, 10, 5, 3, 2};
// A new kind without a weight fails to build here. The weights add up to 100, so each reads as a
// percentage of the draws made outside a streak.
static_assert(std::size(kWeights) == static_cast<size_t>(Monkey::Kind::kCount));
constexpr double kPressedWhileLeaving = 0.3;  // a background switch that comes mid-press
constexpr double kCarefulShare = 0.5;         // toy taps aimed as a careful player aims

std::string Point(glm::vec2 p) { return eng::Concat("(", static_cast<int>(p.x), ",", static_cast<int>(p.y), ")"); }

}  // namespace

Monkey::Monkey(eng::App& app, eng::Scene& scene, int64_t events, uint64_t seed)
    : _app(app), _scene(scene), _canvas(scene.Service<eng::Canvas>()), _events(events), _seed(seed),
      _rng(seed ^ 0x6d6f6e6b6579ull), _rules(app, _canvas) {}

const char* Monkey::Name(Kind kind) {
  switch (kind) {
    case Kind::Tap: return "tap";
    case Kind::Button: return "button";
    case Kind::Toy: return "toy";
    case Kind::Drag: return "drag";
    case Kind::Back: return "back";
    case Kind::Background: return "background";
    case Kind::Idle: return "idle";
    case Kind::kCount: break;
  }
  return "?";
}

// Both ends are included, so a caller picking an index passes size - 1 and must first rule out an
// empty list.
int Monkey::Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }

int Monkey::Run() {
  for (_event = 1; _event <= _events && _fault.empty(); ++_event) {
    const Kind kind = Draw();
    ++_counts[static_cast<int>(kind)];
    ReplayRecorder::Mark(eng::Concat("event ", _event));
    Do(kind);
    // Leaving here keeps "event-end" out of the recording for an event that broke a rule midway.
    if (!_fault.empty()) break;
    ReplayRecorder::Mark("event-end");
    CheckAfterEvent();
    if (!_fault.empty()) break;
    if (std::bernoulli_distribution(kQuietChance)(_rng)) QuietMoment();
    if (!_fault.empty()) break;
    Frames(Int(0, kMaxGapFrames));
  }
  if (!_fault.empty()) return 1;
  std::printf("%s\n", Summary().c_str());
  std::fflush(stdout);
  return 0;
}

Monkey::Kind Monkey::Draw() {
  const StateManager* sm = StateManager::I();
  // Streaks of toy taps run only in a level with no popup on top; anything else drops the rest of
  // the streak.
  const bool inLevel = sm && sm->CurrentStateName() == N::Game && !sm->TopPopup();
  if (!inLevel) _streak = 0;
  // The length includes this event: a streak of 5 makes this draw and the next four toys, as long
  // as the level stays in front.
  if (inLevel && _streak == 0 && std::bernoulli_distribution(kStreakChance)(_rng)) _streak = Int(kStreakMin, kStreakMax);
  if (_streak > 0) {
    --_streak;
    return Kind::Toy;
  }
  // Picks an index in proportion to its weight, and the cast relies on the table being in Kind
  // order.
  std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
  return static_cast<Kind>(pick(_rng));
}

void Monkey::Do(Kind kind) {
  switch (kind) {
    case Kind::Tap: {
      const glm::vec2 at = AnyPoint();
      const int hold = Int(1, 6);
      // Each event is noted before its input is fed, so the event that breaks a rule is in the
      // list Fail prints.
      Note(eng::Concat("tap ", Point(at), " held ", hold, " frames"));
      Press(at, hold);
      break;
    }
    case Kind::Button: {
      const auto buttons = MonkeyChecks::PressableButtons(_canvas);
      if (buttons.empty()) {
        Note("button: none to press");
        // With nothing to press the event still steps one frame, so the rules are checked and time
        // moves on.
        Frame();
        break;
      }
      const auto& b = buttons[static_cast<size_t>(Int(0, static_cast<int>(buttons.size()) - 1))];
      const int hold = Int(1, 4);
      Note(eng::Concat("button ", eng::Quoted(b.name), " at ", Point(b.screenPoint), " held ", hold, " frames"));
      Press(b.screenPoint, hold);
      break;
    }
    case Kind::Toy: {
      glm::vec2 at;
      if (!ToyPoint(&at)) at = AnyPoint();
      const int hold = Int(1, 4);
      Note(eng::Concat("toy tap ", Point(at), " held ", hold, " frames"));
      Press(at, hold);
      break;
    }
    case Kind::Drag: {
      glm::vec2 from;
      if (!ToyPoint(&from)) from = AnyPoint();
      const glm::vec2 to = AnyPoint();
      const int frames = Int(2, 30);
      Note(eng::Concat("drag ", Point(from), " to ", Point(to), " over ", frames, " frames"));
      Drag(from, to, frames);
      break;
    }
    case Kind::Back:
      Note("back key");
      eng::Input::FeedBack();
      Frame();
      break;
    case Kind::Background: {
      const int frames = Int(1, 120);
      const bool pressed = std::bernoulli_distribution(kPressedWhileLeaving)(_rng);
      glm::vec2 at{0.f};
      if (pressed && !ToyPoint(&at)) at = AnyPoint();
      Note(eng::Concat("background for ", frames, " frames", pressed ? ", finger down at " + Point(at) : ""));
      if (pressed) {
        // The finger goes down one frame before the app leaves, and its release is fed only after
        // the return, so the press spans the whole switch.
        eng::Input::FeedPointerDown(at);
        Frame();
      }
      _app.SetBackground(true);
      Frames(frames);
      _app.SetBackground(false);
      if (pressed) eng::Input::FeedPointerUp(at);
      Frame();
      break;
    }
    case Kind::Idle: {
      const int frames = Int(30, 180);
      Note(eng::Concat("idle ", frames, " frames"));
      Frames(frames);
      break;
    }
    case Kind::kCount: break;
  }
}

// Down and up are at least one frame apart because callers hold for 1 or more; the last frame lets
// the game handle the release.
void Monkey::Press(glm::vec2 at, int holdFrames) {
  eng::Input::FeedPointerDown(at);
  Frames(holdFrames);
  eng::Input::FeedPointerUp(at);
  Frame();
}

void Monkey::Drag(glm::vec2 from, glm::vec2 to, int moveFrames) {
  eng::Input::FeedPointerDown(from);
  Frame();
  // Counting from 1 to moveFrames makes the last move land on the target: over 4 frames the finger
  // is at a quarter, half, three quarters, then the end.
  for (int i = 1; i <= moveFrames && _fault.empty(); ++i) {
    eng::Input::FeedPointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moveFrames)));
    Frame();
  }
  eng::Input::FeedPointerUp(to);
  Frame();
}

// A board object's screen point, or false when no level is on the board. In a streak, and
// half the time otherwise, it is the toy a careful player would take (so levels are won too
// and the after-win screens run), else any toy of the heap.
bool Monkey::ToyPoint(glm::vec2* at) {
  GameLogicController* board = GameLogicController::I();
  GameManager* gm = GameManager::I();
  eng::Camera* camera = gm ? gm->CameraMain() : nullptr;
  // The check for an empty heap also protects the random index below, whose range would otherwise
  // be 0 to -1.
  if (!board || !camera || board->DragableObjects().empty()) return false;
  if (_streak > 0 || std::bernoulli_distribution(kCarefulShare)(_rng)) {
    const BoardTapper::Choice c = BoardTapper::Choose(camera, &_canvas);
    // When no careful choice is found, control falls through to a random toy.
    if (c.object) {
      *at = c.screenPoint;
      return true;
    }
  }
  const auto& objects = board->DragableObjects();
  const DragableObject* o = objects[static_cast<size_t>(Int(0, static_cast<int>(objects.size()) - 1))];
  // This is the toy's centre projected to the screen, with no test for what covers it, so the tap
  // may land on something else.
  const glm::vec3 s = camera->WorldToScreenPoint(o->transform().position());
  *at = {s.x, s.y};
  return true;
}

glm::vec2 Monkey::AnyPoint() {
  const glm::ivec2 screen = eng::Input::ScreenSize();
  // Braces evaluate left to right, so x is drawn before y; the order matters for repeating a seed.
  return {std::uniform_real_distribution<float>(0.f, static_cast<float>(screen.x))(_rng),
          std::uniform_real_distribution<float>(0.f, static_cast<float>(screen.y))(_rng)};
}

// Each step of the app goes through here. The fixed step keeps game time independent of real time,
// and milestones are counted only after a frame that kept the rules.
void Monkey::Frame() {
  if (!_fault.empty()) return;
  _app.Frame(eng::App::kFixedStep);
  if (std::string broken = _rules.AfterFrame(); !broken.empty()) return Fail(broken);
  CountMilestones();
}

void Monkey::Frames(int n) {
  for (int i = 0; i < n && _fault.empty(); ++i) Frame();
}

void Monkey::CheckAfterEvent() {
  if (StateManager::I()) {
    // Adds the frames since the last count to the screen showing now: at 340 frames with 300
    // counted, it gets 40. Frames run before the state machine exists wait and go to the first
    // screen counted.
    _framesOn[MonkeyRules::On()] += _rules.frames() - _framesCounted;
    _framesCounted = _rules.frames();
  }
  if (std::string broken = _rules.AfterEvent(); !broken.empty()) Fail(broken);
}

// No input at all until the game is playable, as a player who stops and waits.
void Monkey::QuietMoment() {
  ++_quiet;
  Note("quiet: waiting for a playable state");
  ReplayRecorder::Mark("quiet");
  _rules.BeginQuiet();
  std::string broken;
  // QuietOver is asked before each frame and either ends the wait, reports a broken rule through
  // the string, or lets another frame run.
  while (_fault.empty() && !_rules.QuietOver(&broken)) {
    if (!broken.empty()) return Fail(broken);
    Frame();
  }
}

// Counts changes from false to true, not frames, so a time-up popup that stays for 200 frames adds
// one.
void Monkey::CountMilestones() {
  const StateManager* sm = StateManager::I();
  if (!sm) return;
  const bool inLevel = sm->CurrentStateName() == N::Game;
  if (inLevel && !_wasInLevel) ++_levelsStarted;
  _wasInLevel = inLevel;
  const GameLogicController* board = GameLogicController::I();
  // A missing board reads as not complete, which lets the next win count.
  const bool complete = board && board->IsComplete();
  if (complete && !_wasComplete) ++_levelsWon;
  _wasComplete = complete;
  const bool timeUp = sm->IsPopupShowing(N::TimeUp);
  if (timeUp && !_wasTimeUp) ++_timeUps;
  _wasTimeUp = timeUp;
  if (const BoxManager* box = BoxManager::I()) _maxTray = std::max(_maxTray, static_cast<int>(box->Blocks().size()));
}

void Monkey::Note(const std::string& event) {
  std::string on = "loader";
  if (const StateManager* sm = StateManager::I()) {
    on = sm->CurrentStateName();
    // Popups follow the screen's name in the list's order, as in "Game > Pause".
    for (const GameState* p : sm->showingPopups()) on += " > " + p->Name();
  }
  _recent.push_back(eng::Concat("#", _event, " [", on, "] ", event));
  if (_recent.size() > static_cast<size_t>(kRecentEvents)) _recent.pop_front();
}

void Monkey::Fail(const std::string& what) {
  // Only the first fault is kept and printed; later ones would be consequences or repeats.
  if (!_fault.empty()) return;
  _fault = what;
  std::string out = _rules.Heading(what, _event, _events, _seed) + "\n  last events:\n";
  for (const std::string& e : _recent) out += "    " + e + "\n";
  out += "  state:\n" + MonkeyChecks::Describe(_canvas);
  // The failing event's number becomes the event count: a fault at event 812 of 5000 is repeated
  // with 812 events and the same seed, ending on that event.
  out += eng::Concat("  repeat: trinket-tray --monkey ", _event, " --seed ", _seed, "\n");
  std::fputs(out.c_str(), stderr);
  std::fflush(stderr);
}

std::string Monkey::Summary() const {
  std::string kinds;
  for (int k = 0; k < static_cast<int>(Kind::kCount); ++k)
    kinds += eng::Concat(k ? ", " : "", Name(static_cast<Kind>(k)), " ", _counts[k]);
  char time[32];
  std::snprintf(time, sizeof time, "%.0f", _rules.clock());
  // Where the run spent its time: the five screens seen longest, as shares of the frames.
  std::vector<std::pair<uint64_t, std::string>> on;
  // Frames come first in the pair so that sorting goes by time; the reversed iterators put the
  // longest first.
  for (const auto& [screen, frames] : _framesOn) on.push_back({frames, screen});
  std::sort(on.rbegin(), on.rend());
  std::string where;
  // Shares are whole percentages rounded down, so 45 of 400 frames shows as 11%. The floor of 1 on
  // the divisor covers a run with no frames.
  for (size_t i = 0; i < on.size() && i < 5; ++i)
    where += eng::Concat(i ? ", " : "", on[i].second, " ", on[i].first * 100 / std::max<uint64_t>(_rules.frames(), 1), "%");
  return eng::Concat("monkey: ", _events, " events (seed ", _seed, "), every rule held: ", kinds, "; levels started ",
                     _levelsStarted, ", won ", _levelsWon, ", time-up popups ", _timeUps, "; most in tray ", _maxTray,
                     "; quiet checks ", _quiet, "; game time ", time, " s, ", _rules.frames(), " frames; time on ", where);
}

}  // namespace tt
