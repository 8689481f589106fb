#pragma once
// StateManager: the screen state machine. Exactly one state (full-screen screen: "Home",
// "Game") is current; popups open over it on a stack, the last opened on top. Screens are
// addressed by their object name. Every transition runs as a routine on this manager in
// unscaled time, with an invisible full-screen input shield up while it runs.
//
//   StateManager* sm = StateManager::I();
//   sm->LoadState(ScreenNames::Game);      // dropped while IsBusy()
//   sm->LoadPopup(ScreenNames::TimeUp);    // a popup already open is not opened twice
//   sm->ExitPopUp();                       // the top popup animates out, then leaves the stack
//
// Timings: a state switch holds IsBusy for 0.3 s (both canvases on meanwhile; entering
// "Game" is not animated); a popup opening holds it for the popup's durationIn; a closing
// takes durationOut and does not set IsBusy; close-all takes 0.4 s and closes the popups open
// when it started (one opened meanwhile stays). The back key (Escape on
// desktop) goes to the top popup, or to the current state when none is open.
// Not here: what any screen shows (each screen's own class).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"

namespace eng {
class Image;
}

namespace tt {

class GameState;

class StateManager : public eng::SingletonMono<StateManager> {
 public:
  static constexpr float kStateSwitchWait = 0.3f;
  static constexpr float kCloseAllWait = 0.4f;
  // Sorting of the screen roots: states below popups, popups in stack order (each opened one
  // above every popup still showing), the shield on top.
  static constexpr int kStateOrder = 0;
  static constexpr int kPopupOrder = 20;
  static constexpr int kShieldOrder = 1000;
  static constexpr const char* kNoPopupWarning = "NO CURRENT POP-UP";
  static constexpr const char* kLoadPopupLog = "Load Popup: ";

  // ---- scene data
  std::vector<GameState*> states;
  std::vector<GameState*> popups;
  eng::Image* Shield = nullptr;
  GameState* StateGame = nullptr;
  GameState* StateHome = nullptr;
  GameState* StateTimeUp = nullptr;

  void LoadState(std::string_view name);
  void LoadPopup(std::string_view name);
  void ExitPopUp();
  void ExitPopUpAll();
  GameState* FindStateByName(std::string_view name) const;
  GameState* FindPopupByName(std::string_view name) const;
  std::string CurrentStateName() const;
  void EnableShield();
  void DisableShield();
  bool IsBusy() const { return _isBusy; }
  bool ShieldOn() const;

  GameState* CurrentState() const { return _currentState; }
  const std::vector<GameState*>& showingPopups() const { return _showingPopups; }
  bool IsPopupShowing(std::string_view name) const;
  GameState* TopPopup() const { return _showingPopups.empty() ? nullptr : _showingPopups.back(); }
  // Looked up when the manager starts (none when absent).
  GameState* StateSetting() const { return _stateSetting; }
  GameState* StateShop() const { return _stateShop; }
  GameState* StateOpenChest() const { return _stateOpenChest; }

 protected:
  void Start() override;
  void Update() override;

 private:
  int NextPopupOrder() const;
  eng::Routine C_LoadState(std::string name);
  eng::Routine C_LoadPopup(GameState* popup);
  eng::Routine C_ExitPopup();
  eng::Routine C_ExitAll();

  GameState* _currentState = nullptr;
  std::vector<GameState*> _showingPopups;
  GameState* _stateSetting = nullptr;
  GameState* _stateShop = nullptr;
  GameState* _stateOpenChest = nullptr;
  bool _isBusy = false;
  // Each popup's latest showing (a running count), so a close that waited acts on the showing
  // it began with, not on a later one of the same popup.
  std::unordered_map<const GameState*, uint64_t> _shownAt;
  uint64_t _showings = 0;
};

}  // namespace tt
