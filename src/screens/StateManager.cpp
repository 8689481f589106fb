/*
 * Switches full-screen states and stacks popups over them, with each transition run as a routine
 * that raises the input shield, waits in real time and lowers it again. The public calls check a
 * request first and start a routine only when there is something to switch, open or close.
 * _showingPopups keeps the newest popup last, which decides who gets the back key and what
 * ExitPopUp closes. Popup routines can overlap, so _shownAt numbers the showings and lets a
 * finished wait tell whether its popup has been reopened.
 */
#include "screens/StateManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameState.h"
#include "common/ScreenNames.h"

namespace tt {
namespace {

// Null entries are skipped, and of two screens with the same name the first in the list wins.
GameState* FindIn(const std::vector<GameState*>& list, std::string_view name) {
  for (GameState* s : list)
    if (s && s->Name() == name) return s;
  return nullptr;
}

void SetOrder(GameState& s, int order) {
  if (eng::RectTransform* rt = eng::RectTransform::Of(s.gameObject())) rt->sortingOrder = order;
}

}  // namespace

// Screens are initialised and their canvases turned off before the home state enters. Popups get
// no sorting order here because each receives one when it opens. The three popup lookups come
// last, so their getters still return null during that first OnEnter.
void StateManager::Start() {
  for (GameState* s : states) {
    if (!s) continue;
    s->Init();
    SetOrder(*s, kStateOrder);
    s->SetCanvasEnabled(false);
  }
  for (GameState* p : popups) {
    if (!p) continue;
    p->Init();
    p->SetCanvasEnabled(false);
  }
  if (Shield)
    if (eng::RectTransform* rt = eng::RectTransform::Of(Shield->gameObject())) rt->sortingOrder = kShieldOrder;
  _currentState = StateHome ? StateHome : FindStateByName(ScreenNames::Home);
  if (_currentState) {
    _currentState->SetCanvasEnabled(true);
    _currentState->OnEnter(false);
  }
  DisableShield();
  _stateSetting = FindPopupByName(ScreenNames::Setting);
  _stateShop = FindPopupByName(ScreenNames::Shop);
  _stateOpenChest = FindPopupByName(ScreenNames::OpenChest);
}

void StateManager::Update() {
  if (!eng::Input::BackPressed()) return;
  if (GameState* top = TopPopup())
    top->OnKeyBack();
  else if (_currentState)
    _currentState->OnKeyBack();
}

GameState* StateManager::FindStateByName(std::string_view name) const { return FindIn(states, name); }
GameState* StateManager::FindPopupByName(std::string_view name) const { return FindIn(popups, name); }

std::string StateManager::CurrentStateName() const { return _currentState ? _currentState->Name() : std::string(); }

bool StateManager::IsPopupShowing(std::string_view name) const { return FindIn(_showingPopups, name) != nullptr; }

void StateManager::EnableShield() {
  if (Shield) Shield->raycastTarget = true;
}

void StateManager::DisableShield() {
  if (Shield) Shield->raycastTarget = false;
}

bool StateManager::ShieldOn() const { return Shield && Shield->raycastTarget; }

// ---- states

void StateManager::LoadState(std::string_view name) {
  if (_isBusy) return;
  if (CurrentStateName() == name) {
    eng::Log::Error(std::string(name));
    return;
  }
  GameState* next = FindStateByName(name);
  if (!next) {
    eng::Log::Error("no state named " + std::string(name));
    return;
  }
  // The routine gets its own copy of the name, since the caller's view may not outlive the wait.
  StartRoutine(C_LoadState(std::string(name)));
}

eng::Routine StateManager::C_LoadState(std::string name) {
  _isBusy = true;
  EnableShield();
  GameState* leaving = _currentState;
  GameState* next = FindStateByName(name);
  next->SetCanvasEnabled(true);
  next->OnEnter(name != ScreenNames::Game);
  if (leaving) leaving->OnExit(true);
  co_await eng::WaitRealtime(kStateSwitchWait);
  if (leaving) leaving->SetCanvasEnabled(false);
  _isBusy = false;
  // Set only after the wait, so until then CurrentState() and the back key still refer to the
  // leaving state.
  _currentState = next;
  DisableShield();
}

// ---- popups

void StateManager::LoadPopup(std::string_view name) {
  eng::Log::Info(std::string(kLoadPopupLog) + std::string(name));
  if (StateGame) StateGame->HideTopRightFunctionButton();
  if (StateHome) StateHome->HideTopRightFunctionButton();
  // A popup that is still animating out is also listed, so a request to open it again during that
  // time is dropped here.
  if (IsPopupShowing(name)) return;
  GameState* popup = FindPopupByName(name);
  if (!popup) {
    eng::Log::Error("no popup named " + std::string(name));
    return;
  }
  StartRoutine(C_LoadPopup(popup));
}

eng::Routine StateManager::C_LoadPopup(GameState* popup) {
  _isBusy = true;
  EnableShield();
  SetOrder(*popup, NextPopupOrder());
  popup->gameObject().SetActive(true);
  popup->SetCanvasEnabled(true);
  popup->SetEntering(true);
  popup->OnEnter(true);
  _showingPopups.push_back(popup);
  const uint64_t showing = _shownAt[popup] = ++_showings;
  co_await eng::WaitRealtime(popup->durationIn);
  if (_shownAt[popup] == showing) popup->SetEntering(false);  // not a later showing's entry
  _isBusy = false;
  DisableShield();
}

// One above every popup still showing: counting the list would tie with a popup that kept
// the order it got when a popup under it, since closed, still counted.
int StateManager::NextPopupOrder() const {
  // With popups at 20 and 21 the next one gets 22, and still 22 once the one at 20 has closed.
  // With none open it gets 20, and the cap is 999.
  int order = kPopupOrder;
  for (GameState* p : _showingPopups)
    if (eng::RectTransform* rt = p ? eng::RectTransform::Of(p->gameObject()) : nullptr)
      order = std::max(order, rt->sortingOrder + 1);
  return std::min(order, kShieldOrder - 1);  // the shield stays above every popup
}

void StateManager::ExitPopUp() {
  if (StateGame) StateGame->ShowTopRightFunctionButton();
  if (StateHome) {
    StateHome->ShowTopRightFunctionButton();
    StateHome->UpdateCoinText();
  }
  if (StateTimeUp) StateTimeUp->UpdateCoinText();
  if (_showingPopups.empty()) {
    eng::Log::Warning(kNoPopupWarning);
    return;
  }
  StartRoutine(C_ExitPopup());
}

// Leaves _isBusy untouched, so LoadState is still accepted while a popup closes. The popup stays
// listed until the wait ends, so TopPopup() keeps returning it unless another opens above.
eng::Routine StateManager::C_ExitPopup() {
  EnableShield();
  GameState* top = _showingPopups.back();
  const uint64_t showing = _shownAt[top];
  top->OnExit(true);
  co_await eng::WaitRealtime(top->durationOut);
  // By identity: another popup may have been opened on top meanwhile; and by showing: a
  // close-all may have taken this one off and it may have been opened again since.
  if (_shownAt[top] == showing) std::erase(_showingPopups, top);
  DisableShield();
}

void StateManager::ExitPopUpAll() {
  if (StateGame) StateGame->ShowTopRightFunctionButton();
  if (_showingPopups.empty()) {
    eng::Log::Warning(kNoPopupWarning);
    return;
  }
  StartRoutine(C_ExitAll());
}

eng::Routine StateManager::C_ExitAll() {
  EnableShield();
  GameState* top = _showingPopups.back();
  // Recorded before the wait, because the list can change during it. Popups under the top one are
  // hidden at once, so only the top is seen animating out.
  std::vector<std::pair<GameState*, uint64_t>> closing;  // each popup with its showing
  for (GameState* p : _showingPopups) {
    closing.emplace_back(p, _shownAt[p]);
    if (p != top) p->SetCanvasEnabled(false);
  }
  top->OnExit(true);
  co_await eng::WaitRealtime(kCloseAllWait);
  // Only the showings that were open when it began: a popup opened during the wait (or
  // closed alone and opened again) stays open, listed and drawn.
  auto closed = [&](GameState* p) {
    // Both parts must match: a popup recorded with showing 3 that was closed and reopened as
    // showing 5 fails the test and stays open.
    return std::any_of(closing.begin(), closing.end(), [&](auto& c) { return c.first == p && c.second == _shownAt[p]; });
  };
  if (closed(top)) top->SetCanvasEnabled(false);
  std::erase_if(_showingPopups, closed);
  DisableShield();
}

}  // namespace tt
