/*
 * Judges the running game from its live managers and canvas, and answers in text: empty when a
 * rule holds, otherwise one line on what differed. Nothing is remembered between calls, so the
 * checks can run in any order. A manager that does not exist yet makes its rule hold or its line
 * drop out, which lets the same calls run while the loader is still up. PressableButtons feeds
 * both Playable and the state dump in Describe, and Describe also reuses Conservation for its
 * object counts.
 */
#include "app/MonkeyChecks.h"

#include <array>
#include <cstdio>
#include <unordered_map>

#include "ads/AdsManager.h"
#include "board/BoxManager.h"
#include "board/CardListManager.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GPoolManager.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "board/MagnetManager.h"
#include "board/TutorialManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Input.h"
#include "engine/core/Strings.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "persistence/GameData.h"
#include "platform/LocalAdNetwork.h"
#include "screens/GameState.h"
#include "common/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/SceneLoader.h"
#include "screens/StateManager.h"

namespace tt {
namespace {

namespace N = ScreenNames;

// Where a board object is; a copy listed in two places is counted in both.
enum Place { kBoard, kInFlight, kTray, kMagnet, kCollected, kPlaces };
// Indexed by Place, so the names must stay in the enum's order.
constexpr const char* kPlaceNames[kPlaces] = {"board", "in flight", "tray", "magnet", "collected row"};

}  // namespace

// Exactly kCapacity objects still passes; only one more breaks the rule. Without a tray there is
// nothing to judge.
std::string MonkeyChecks::Tray() {
  BoxManager* box = BoxManager::I();
  if (!box) return {};
  const size_t n = box->Blocks().size();
  if (n <= static_cast<size_t>(BoxManager::kCapacity)) return {};
  return eng::Concat("the tray holds ", n, " objects (at most ", BoxManager::kCapacity, ")");
}

// Works from two sides: it first notes where the board's lists hold each object, then walks every
// pool copy and compares. The figures are written even when a rule is broken, but stay untouched
// if the pools or the board do not exist.
std::string MonkeyChecks::Conservation(PoolFigures* figures) {
  GPoolManager* pools = GPoolManager::I();
  GameLogicController* board = GameLogicController::I();
  if (!pools || !board) return {};
  // Every list that holds board objects, and how often each object appears in it.
  std::unordered_map<const DragableObject*, std::array<int, kPlaces>> where;
  // A first sighting creates a zeroed row in the map, so the increment starts from 0. Objects
  // listed nowhere get no row, which the pool walk reads as zero places.
  auto note = [&](const std::vector<DragableObject*>& list, Place place) {
    for (const DragableObject* o : list) ++where[o][place];
  };
  note(board->DragableObjects(), kBoard);
  note(board->handingOff(), kInFlight);
  if (BoxManager* box = BoxManager::I()) note(box->Blocks(), kTray);
  if (MagnetManager* magnet = MagnetManager::I()) note(magnet->taken(), kMagnet);
  if (CardListManager* row = CardListManager::I()) note(row->DragableObjects(), kCollected);

  PoolFigures f;
  std::string broken;
  // Keeps the first fault only and lets the walk go on, so the figures are complete whatever
  // broke.
  auto fault = [&](const std::string& line) {
    if (broken.empty()) broken = line;
  };
  // The new-pack popup shows catalogue copies of its own while it is open.
  const StateManager* sm = StateManager::I();
  // Those copies are spawned but on no list, so the "lost" fault is held back while the popup
  // shows. An object in two places is still reported then.
  const bool showcaseCopies = sm && sm->IsPopupShowing(N::NewPack);
  int pooled = 0;
  for (const GPoolManager::ObjectPool& pool : pools->pools()) {
    for (const eng::GameObject* copy : pool._objectPool) {
      const DragableObject* o = copy->GetComponent<DragableObject>();
      // Pools can hold copies that are not board objects; they are left out of every figure, made
      // included.
      if (!o) continue;
      ++f.made;
      ++f.free;
      if (auto it = where.find(o); it != where.end()) {
        for (int p = 0; p < kPlaces; ++p)
          if (it->second[p]) fault(eng::Concat("object ", copy->name(), " is free in its pool but listed in the ", kPlaceNames[p]));
        // Counts listed objects that some pool owns, for the comparison with the map's size after
        // the walk.
        ++pooled;
      }
    }
    for (const eng::GameObject* copy : pool._spawned) {
      const DragableObject* o = copy->GetComponent<DragableObject>();
      if (!o) continue;
      ++f.made;
      auto it = where.find(o);
      int places = 0;
      if (it != where.end()) {
        ++pooled;
        for (int p = 0; p < kPlaces; ++p) places += it->second[p];
      }
      // Listings are summed, so twice in one list is as wrong as once in two: one board and one
      // tray entry give 2 places and the text "board x1, tray x1".
      if (places > 1) {
        std::string in;
        for (int p = 0; p < kPlaces; ++p)
          if (it->second[p]) in += eng::Concat(in.empty() ? "" : ", ", kPlaceNames[p], " x", it->second[p]);
        fault(eng::Concat("object ", copy->name(), " is in ", places, " places (", in, ")"));
      } else if (places == 0 && o->WillDestroy()) {
        // Only a merging copy that has left every list counts here; one still listed in the tray
        // is counted as tray.
        ++f.leaving;
      } else if (places == 0 && !showcaseCopies) {
        fault(eng::Concat("object ", copy->name(), " (kind ", o->Index(),
                          ") is out of its pool but on no list: lost to the board and the tray"));
      }
    }
  }
  // The map has one entry per object however often it is listed, so duplicates do not disturb
  // this. With 30 objects listed and 29 met in the pools, the line reports 1.
  if (pooled != static_cast<int>(where.size()))
    fault(eng::Concat(static_cast<int>(where.size()) - pooled, " listed board objects are no pool's copies"));
  // Adds up listings rather than objects, so a copy listed twice counts twice and the sum then
  // exceeds made.
  for (const auto& [o, count] : where) {
    f.board += count[kBoard];
    f.inFlight += count[kInFlight];
    f.tray += count[kTray];
    f.magnet += count[kMagnet];
    f.collected += count[kCollected];
  }
  if (figures) *figures = f;
  return broken;
}

// Reports the first negative row only; zero is a valid balance.
std::string MonkeyChecks::Balances() {
  struct Row {
    const char* name;
    float value;
  };
  // Whole counts become floats to share one table with the clock; the sign, all that is tested,
  // survives the cast.
  std::vector<Row> rows = {
      {"coins", static_cast<float>(GameData::GetGem())},
      {"hint boosters", static_cast<float>(GameData::GetHint())},
      {"freeze boosters", static_cast<float>(GameData::GetFreeze())},
      {"magnet boosters", static_cast<float>(GameData::GetMagnet())},
      {"extra-time boosters", static_cast<float>(GameData::GetTimeBooster())},
      {"star-chest progress", static_cast<float>(GameData::GetStarChestProgress())},
  };
  // The level's screen and clock do not exist outside a level, so their rows join only when
  // present.
  if (StateGame* screen = StateGame::I()) rows.push_back({"level stars", static_cast<float>(screen->StarCount)});
  if (ClockController* clock = ClockController::I()) rows.push_back({"clock seconds left", clock->RemainTime()});
  for (const Row& r : rows)
    if (r.value < 0.f) return eng::Concat(r.name, " went negative: ", r.value);
  return {};
}

// Tests each button at its centre alone: it must be enabled and interactable, on the screen, and
// what a raycast hits there. The raycast takes the canvas point, while the caller gets the window
// point.
std::vector<MonkeyChecks::Target> MonkeyChecks::PressableButtons(const eng::Canvas& canvas) {
  std::vector<Target> out;
  const glm::ivec2 screen = eng::Input::ScreenSize();
  for (eng::RectTransform* rt : canvas.drawOrder()) {
    eng::GameObject& go = rt->gameObject();
    auto* button = go.GetComponent<eng::Button>();
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) continue;
    const glm::vec2 at = rt->canvasCenter();
    const glm::vec2 screenPoint = canvas.CanvasToScreen(at);
    // The far edges are outside: at a width of 1080, x = 1079.5 counts and x = 1080 does not.
    if (screenPoint.x < 0.f || screenPoint.y < 0.f || screenPoint.x >= static_cast<float>(screen.x) ||
        screenPoint.y >= static_cast<float>(screen.y))
      continue;  // off the screen (sliding in or out): no finger reaches it
    // The hit may be a part inside the button, such as its label, so ancestry is tested instead of
    // equality.
    const eng::RectTransform* hit = canvas.Raycast(at);
    if (!hit || !hit->transform().IsChildOf(go.transform())) continue;  // covered
    out.push_back({screenPoint, go.name()});
  }
  return out;
}

// Stops at the first obstacle and names it in why, which may be null and is left alone when the
// game is playable.
bool MonkeyChecks::Playable(const eng::Canvas& canvas, std::string* why) {
  auto no = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  const StateManager* sm = StateManager::I();
  if (!sm) {
    // The loader's one-time notice waits for a tap on its Accept: that is a playable moment.
    const eng::Scene* scene = eng::Scene::Active();
    const eng::GameObject* accept = scene ? scene->Find(SceneLoader::kAcceptPath) : nullptr;
    if (accept && accept->activeInHierarchy() && !PressableButtons(canvas).empty()) return true;
    return no("the game scene is not up (the loader still runs)");
  }
  if (sm->IsBusy()) return no("a screen transition is under way");
  if (sm->ShieldOn()) return no("the input shield is up");
  if (PressableButtons(canvas).empty()) return no("no button a finger can press");
  // A full-screen ad (paused for, or the return-to-app one) holds the level until its close
  // button is pressed; once closed, the board must take touches again.
  if (AdsManager::IsGamePausedForAd()) return true;
  if (const eng::Scene* scene = eng::Scene::Active(); scene && scene->Find(LocalAdNetwork::kOverlayName)) return true;
  GameManager* gm = GameManager::I();
  GameLogicController* board = GameLogicController::I();
  // The board's own tests apply only to an unfinished level with no popup over it; everywhere else
  // a pressable button is enough.
  if (gm && board && sm->CurrentStateName() == N::Game && !sm->TopPopup() && !board->IsComplete()) {
    const TutorialManager* tut = TutorialManager::I();
    // A booster spotlight excuses both spawning and disabled touch, since the button found above
    // is the way on.
    const bool spotlight = tut && tut->IsTutorialBooster();
    if (gm->IsSpawning() && !spotlight) return no("the level is still spawning");
    if (gm->DisableTouch() && !spotlight) return no("the board does not take touches");
  }
  return true;
}

std::string MonkeyChecks::Describe(const eng::Canvas& canvas) {
  std::string out;
  const StateManager* sm = StateManager::I();
  if (!sm) return "  the loader (no game scene yet)\n";
  std::string popups;
  for (const GameState* p : sm->showingPopups()) popups += (popups.empty() ? "" : " > ") + p->Name();
  std::string visible;  // popups drawn now, listed or not
  for (const GameState* p : sm->popups)
    if (p && p->CanvasEnabled()) visible += (visible.empty() ? "" : ", ") + p->Name();
  out += eng::Concat("  screen ", eng::Quoted(sm->CurrentStateName()), ", popups [", popups, "] (drawn: ", visible,
                     "), busy ", sm->IsBusy(), ", shield ", sm->ShieldOn(), "\n");
  if (GameManager* gm = GameManager::I())
    out += eng::Concat("  level index ", gm->CurrentLevelIndex(), ", spawning ", gm->IsSpawning(),
                       ", touch disabled ", gm->DisableTouch(), "\n");
  if (const TutorialManager* tut = TutorialManager::I())
    out += eng::Concat("  booster spotlight ", tut->IsTutorialBooster(), "\n");
  // Only the figures are wanted here, so the verdict is dropped; before a board exists they all
  // print as 0.
  PoolFigures f;
  Conservation(&f);
  out += eng::Concat("  objects: made ", f.made, " = board ", f.board, " + in flight ", f.inFlight, " + tray ", f.tray,
                     " + leaving ", f.leaving, " + magnet ", f.magnet, " + collected ", f.collected, " + free ", f.free,
                     "\n");
  if (BoxManager* box = BoxManager::I()) {
    std::string kinds;
    // Prints kinds in tray order, for example "3 3* 5" when the second object is merging out.
    for (const DragableObject* o : box->Blocks())
      kinds += eng::Concat(kinds.empty() ? "" : " ", o->Index(), o->WillDestroy() ? "*" : "");
    out += eng::Concat("  tray kinds [", kinds, "] (* merging)\n");
  }
  if (GameLogicController* board = GameLogicController::I())
    out += eng::Concat("  board complete ", board->IsComplete(), ", pairs ", board->PairCount(), "\n");
  // Stays empty without a clock, so the line then ends after the time boosters.
  char clock[64] = "";
  if (ClockController* c = ClockController::I())
    std::snprintf(clock, sizeof clock, ", clock %.1f of %.0f s", c->RemainTime(), c->MAXTime());
  out += eng::Concat("  coins ", GameData::GetGem(), ", hint ", GameData::GetHint(), ", freeze ", GameData::GetFreeze(),
                     ", magnet ", GameData::GetMagnet(), ", time ", GameData::GetTimeBooster(), clock, "\n");
  std::string buttons;
  // Lists the first 12 names in draw order and leaves out the rest.
  int shown = 0;
  for (const Target& t : PressableButtons(canvas))
    if (shown++ < 12) buttons += (buttons.empty() ? "" : ", ") + t.name;
  out += eng::Concat("  pressable: ", buttons.empty() ? "none" : buttons, "\n");
  return out;
}

}  // namespace tt
