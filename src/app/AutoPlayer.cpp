#include "app/AutoPlayer.h"

#include <cstdio>
#include <thread>
#include <utility>

#include "app/BoardTapper.h"
#include "board/BoxManager.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "board/TutorialManager.h"
#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Strings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "levels/RemoteConfigMgr.h"
#include "persistence/GameData.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalAdOverlay.h"
#include "progression/BoosterPurchase.h"
#include "progression/ChestClaim.h"
#include "progression/ChestProgress.h"
#include "screens/GameState.h"
#include "screens/PopupButton.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "screens/StateClear.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateFail.h"
#include "screens/StateNewPack.h"
#include "screens/StatePause.h"
#include "screens/StateRating.h"
#include "screens/StateOpenChest.h"
#include "screens/StateShopBooster.h"
#include "screens/StateStarMultiple.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalAdOverlay.h"
#include "screens/StateTimeUp.h"
#include "widgets/CustomBaseButton.h"

namespace tt {
namespace {

namespace N = ScreenNames;

const std::string kHomePlay = std::string(N::Home) + "/Panel/" + StateHome::kPlayButton;
const std::string kLevelChestPath = std::string(N::Home) + "/Panel/Chests/" + StateHome::kLevelChestButton;
const std::string kStarChestPath = std::string(N::Home) + "/Panel/Chests/" + StateHome::kStarChestButton;
const std::string kHintPath = std::string(N::Game) + "/SafeArea/Boosters/Hint";
const std::string kFreezePath = std::string(N::Game) + "/SafeArea/Boosters/Freeze";
const std::string kShopBuyPath = std::string(N::ShopBooster) + "/Panel/" + StateShopBooster::kBuyButton;
const std::string kChestClaimPath = std::string(N::OpenChest) + "/Panel/" + StateOpenChest::kClaimButton;

int Stock(BoosterType type) {
  switch (type) {
    case BoosterType::Hint: return GameData::GetHint();
    case BoosterType::Freeze: return GameData::GetFreeze();
    case BoosterType::Magnet: return GameData::GetMagnet();
    case BoosterType::ExtraTime: return GameData::GetTimeBooster();
  }
  return 0;
}

const std::string kStarVideoClaim = std::string(N::StarMultiple) + "/Panel/" + StateStarMultiple::kMultipleButton;
const std::string kStarClaim = std::string(N::StarMultiple) + "/Panel/" + StateStarMultiple::kClaimButton;
const std::string kClearNext = std::string(N::Clear) + "/Panel/" + StateClear::kNextButton;
const std::string kClearHome = std::string(N::Clear) + "/Panel/" + StateClear::kHomeButton;
const std::string kAdClose = std::string(LocalAdNetwork::kOverlayName) + "/Close";

// The button that takes each popup on; "" for a popup that moves on by itself (the pack
// progress, the ad break).
std::string ActionPath(const std::string& popup) {
  const char* button = nullptr;
  if (popup == N::NewPack) button = StateNewPack::kOkButton;
  else if (popup == N::OpenChest) button = StateOpenChest::kClaimButton;
  else if (popup == N::Leaderboard) button = "OK";
  else if (popup == N::Shop || popup == N::ShopBooster || popup == N::Setting) button = PopupButton::kClose;
  else if (popup == N::Pause) button = StatePause::kResumeButton;
  else if (popup == N::Rating) button = StateRating::kLaterButton;
  if (!button) return {};
  return popup + "/Panel/" + button;
}

}  // namespace

AutoPlayer::AutoPlayer(eng::App& app, eng::Scene& scene, int levels, const PlayerModel::Skill& skill, uint64_t seed)
    : _app(app), _scene(scene), _levels(levels), _model(skill, seed) {}

std::string AutoPlayer::Format(const LevelLine& l) {
  char time[64];
  std::snprintf(time, sizeof time, "%.1f of %.0f s", l.secondsUsed, l.levelSeconds);
  return eng::Concat("autoplay: level ", l.levelIndex, " (Lv. ", l.levelIndex + 1, "), ", l.result, ", time ", time,
                     ", stars ", l.stars, ", boosters ", l.boosters, ", taps ", l.taps, ", coins -", l.coinsSpent,
                     " +", l.coinsEarned, ", chests ", l.chests, " (boosters ", l.chestBoosters, "), bought ", l.bought,
                     l.continued ? ", continued" : "");
}

int AutoPlayer::Run(eng::FrameHost* host) {
  _host = host;
  if (_host) _lastNow = _host->Now();
  _app.SetOverlapPhysics(_host != nullptr);  // in a window, as the game's own loop runs
  while (!done() && !_app.quitRequested() && !(_host && _host->QuitRequested())) Step();
  return _stalled ? 1 : 0;
}

void AutoPlayer::Frame() {
  if (!_host) {
    _app.Frame(eng::App::kFixedStep);
    return;
  }
  const double now = _host->Now();
  _app.Frame(static_cast<float>(now - _lastNow));
  _lastNow = now;
  _host->Present();
}

void AutoPlayer::Step() {
  Think();
  Frame();
}

bool AutoPlayer::Press(const std::string& path) {
  // Presses run frames of their own, so they go between frames.
  return _scene.Service<eng::Canvas>().Press(path);
}

void AutoPlayer::TakeCoins() {
  const int coins = GameData::GetGem();
  if (_lastCoins >= 0 && coins < _lastCoins) _coinsSpent += _lastCoins - coins;
  if (_lastCoins >= 0 && coins > _lastCoins) _coinsEarned += coins - _lastCoins;
  _lastCoins = coins;
}

void AutoPlayer::Think() {
  TakeCoins();
  // A tap in progress is held for a couple of frames, as a finger is.
  if (_holdFrames > 0) {
    if (--_holdFrames == 0) eng::Input::FeedPointerUp(_tapPoint);
    return;
  }
  if (WatchAd()) return;
  StateManager* sm = StateManager::I();
  GameManager* gm = GameManager::I();
  // The loader's one-time notice waits for its Accept, as a player taps it.
  if (!sm) {
    if (const eng::GameObject* accept = _scene.Find(SceneLoader::kAcceptPath); accept && accept->activeInHierarchy())
      Press(SceneLoader::kAcceptPath);
    return;
  }
  if (!sm || !gm || sm->IsBusy() || sm->ShieldOn()) {
    if (_inLevel && !_ended) PlayLevel();  // the level's end is still watched
    return;
  }
  if (GameState* top = sm->TopPopup()) {
    if (top->CanvasEnabled()) HandlePopup(top->Name());
    return;
  }
  if (sm->CurrentStateName() == N::Home) {
    if (!OpenReadyChest()) Press(kHomePlay);
    return;
  }
  if (sm->CurrentStateName() == N::Game) {
    // A won board stays on screen until the next level starts (behind an interstitial, a
    // moment later): it is never the start of a line.
    if (!_inLevel) {
      GameLogicController* board = GameLogicController::I();
      if (board && board->IsComplete()) return;
      BeginLevel();
    }
    PlayLevel();
  }
}

void AutoPlayer::HandlePopup(const std::string& name) {
  // The time-up popup is the line's result, also over a board taken for cleared whose win
  // never came: the level was lost.
  if (name == N::TimeUp && _inLevel && (!_ended || _winPending)) {
    _ended = _winPending = false;
    GameManager* gm = GameManager::I();
    EndLevel(gm && gm->timeUpIsTimeOut ? kTimeUp : kTrayFull);
  }
  if (_winPending && (name == N::StarMultiple || name == N::Clear || name == N::NewPackProgress)) {
    // The stars have all landed by the time the after-win screens open.
    _winPending = false;
    if (StateGame* screen = StateGame::I()) _current.stars = screen->StarCount;
    Report();
  }
  if (done()) return;
  if (name == N::OpenChest) return ClaimChest();
  if (name == N::ShopBooster) return HandleBoosterShop();
  if (name == N::StarMultiple) {
    ClaimStars();
    return;
  }
  if (name == N::Clear) {
    // A chest waiting at home hides Next: home first, where it is opened.
    auto* clear = dynamic_cast<StateClear*>(StateManager::I()->TopPopup());
    const bool next = clear && clear->ButtonNext && clear->ButtonNext->gameObject().activeSelf();
    Press(next ? kClearNext : kClearHome);
    return;
  }
  if (HandleLossPopup(name)) return;
  if (const std::string path = ActionPath(name); !path.empty()) Press(path);
}

// The multiplier where the indicator happens to be: by video when one is on offer, else as
// the stars are. A video under way is left to run (WatchAd closes it once it paid).
void AutoPlayer::ClaimStars() {
  StateStarMultiple* popup = dynamic_cast<StateStarMultiple*>(StateManager::I()->TopPopup());
  if (!popup || popup->videoPending() || popup->didGetStars) return;
  if (popup->ButtonMultiple && popup->ButtonMultiple->IsInteractable()) {
    if (Press(kStarVideoClaim) && popup->videoPending()) return;
  }
  Press(kStarClaim);
}

// A full-screen ad of the local network is closed as soon as its close button is there (a
// rewarded video: once it has paid).
bool AutoPlayer::WatchAd() {
  eng::GameObject* go = _scene.Find(LocalAdNetwork::kOverlayName, false);
  LocalAdOverlay* ad = go ? go->GetComponent<LocalAdOverlay>() : nullptr;
  if (!ad) return false;
  if (ad->rewarded() ? ad->rewardEarned() : ad->closeShown()) Press(kAdClose);
  return true;
}

// The booster selection and the popups of a lost level, pressed by path. False: not one of
// them.
bool AutoPlayer::HandleLossPopup(const std::string& name) {
  StateManager* sm = StateManager::I();
  GameState* top = sm ? sm->TopPopup() : nullptr;
  if (name == N::BoosterSelect) {
    _inLevel = false;  // a new level starts from here
    auto* selection = dynamic_cast<StateBoosterSelection*>(top);
    if (selection && !selection->isAnimating)
      Press(std::string(N::BoosterSelect) + "/Panel/" + StateBoosterSelection::kPlayButton);
    return true;
  }
  if (name == N::TimeUp) {
    auto* timeUp = dynamic_cast<StateTimeUp*>(top);
    if (!timeUp) return false;
    const std::string panel = std::string(N::TimeUp) + "/Panel/";
    bool chose = false;
    if (GameData::GetGem() >= RemoteConfigMgr::coinToContinue) {
      // The coin continue of whichever part shows.
      const bool freePart = timeUp->FreePart->activeSelf() && timeUp->ButtonCoinContinueFreePart->gameObject().activeSelf();
      chose = Press(panel + (freePart ? std::string(StateTimeUp::kFreePart) + "/" + StateTimeUp::kCoinContinueFree
                                      : std::string(StateTimeUp::kCoinPart) + "/" + StateTimeUp::kCoinContinue));
      if (chose) {
        _inLevel = false;  // a paid continue resumes the level: a new line starts for it
        _current.continued = true;
      }
    } else {
      // "No thanks" shows after two seconds; with stars at stake the first press only warns.
      chose = Press(panel + StateTimeUp::kNoThanks) && sm->TopPopup() != timeUp;
    }
    if (chose && _lossPending) {
      _lossPending = false;
      Report();
    }
    return true;
  }
  if (name == N::Fail) {
    if (!TrySkip()) Press(std::string(N::Fail) + "/Panel/" + StateFail::kRestartButton);
    return true;
  }
  return false;
}

// Skip, where "Fail" shows it and it can be paid for: by video, or by coins that leave a
// continue's worth over. A video skip runs the ad (WatchAd closes it) and goes on by itself.
bool AutoPlayer::TrySkip() {
  auto* fail = dynamic_cast<StateFail*>(StateManager::I()->TopPopup());
  if (!fail || !fail->ButtonSkip || !fail->ButtonSkip->gameObject().activeSelf() || !fail->ButtonSkip->interactable)
    return false;
  if (!fail->isSkipByVideo && GameData::GetGem() < StateFail::COIN_TO_SKIP + RemoteConfigMgr::coinToContinue)
    return false;
  return Press(std::string(N::Fail) + "/Panel/" + StateFail::kSkipButton);
}

void AutoPlayer::BeginLevel() {
  GameManager* gm = GameManager::I();
  _inLevel = true;
  _ended = false;
  _current = LevelLine{};
  _current.levelIndex = gm ? gm->CurrentLevelIndex() : GameData::GetCurrentLevel();
  if (ClockController* clock = ClockController::I()) _current.levelSeconds = clock->MAXTime();
  _levelStartedAt = eng::Time::time();
  _nextTapAt = 0.f;
}

void AutoPlayer::EndLevel(const char* result) {
  if (_ended) return;
  _ended = true;
  _current.result = result;
  if (ClockController* clock = ClockController::I()) {
    _current.levelSeconds = clock->MAXTime();
    _current.secondsUsed = clock->MAXTime() - clock->RemainTime();
  }
  if (StateGame* screen = StateGame::I()) _current.stars = screen->StarCount;
  if (_current.result == kCleared)
    _winPending = true;  // reported when the after-win screen opens, with every star counted
  else if (_current.result == kTimeUp || _current.result == kTrayFull)
    _lossPending = true;  // reported once the time-up popup's choice is made
  else
    Report();
}

void AutoPlayer::Report() {
  TakeCoins();
  _current.coinsSpent = std::exchange(_coinsSpent, 0);
  _current.coinsEarned = std::exchange(_coinsEarned, 0);
  _current.chests = std::exchange(_chests, 0);
  _current.chestBoosters = std::exchange(_chestBoosters, 0);
  _current.bought = std::exchange(_bought, 0);
  _lines.push_back(_current);
  if (!printLines) return;
  std::printf("%s\n", Format(_current).c_str());
  std::fflush(stdout);
}

void AutoPlayer::PlayLevel() {
  GameManager* gm = GameManager::I();
  GameLogicController* board = GameLogicController::I();
  if (!gm || !board) return;
  if (!_ended && board->IsComplete()) {
    // The win: the clock's time left is read before it drains into stars.
    EndLevel(kCleared);
    return;
  }
  if (_ended) return;
  if (eng::Time::time() - _levelStartedAt > kStallSeconds) {
    _stalled = true;
    ReportStall(gm->CameraMain());
    EndLevel("stalled");
    return;
  }
  if (gm->DisableTouch() || gm->IsSpawning() || eng::Time::time() < _nextTapAt) return;
  if (FollowTutorial()) return;
  int trayCount = 0;
  if (BoxManager* box = BoxManager::I())
    for (const DragableObject* o : box->Blocks()) trayCount += o->WillDestroy() ? 0 : 1;
  const BoardTapper::Choice c =
      BoardTapper::Choose(gm->CameraMain(), &_scene.Service<eng::Canvas>(), &_model, trayCount);
  if (TryBooster(trayCount, c.object ? c.inTray : 0, c.object && c.exposed, c.object == nullptr)) return;
  if (!c.object) return;
  Tap(c.screenPoint);
  _nextTapAt += _model.lastLookSeconds();  // the extra looks before this tap delay the next
}

// A level that never ends: what is left on the board and whether a finger could reach it, on
// stderr, so a soak's failure says whether the board or the player is at fault.
void AutoPlayer::ReportStall(eng::Camera* camera) {
  GameLogicController* board = GameLogicController::I();
  if (!board || !camera) return;
  const std::vector<BoardTapper::Choice> visible = BoardTapper::Visible(camera, &_scene.Service<eng::Canvas>());
  for (DragableObject* o : board->DragableObjects()) {
    const glm::vec3 p = o->transform().position();
    const glm::vec3 s = camera->WorldToScreenPoint(p);
    const char* reach = "out of reach";
    for (const BoardTapper::Choice& c : visible)
      if (c.object == o) reach = c.exposed ? "exposed" : "covered";
    std::fprintf(stderr, "stalled: kind %d at (%.2f, %.2f, %.2f), screen (%.0f, %.0f), %s\n", o->Index(), p.x, p.y,
                 p.z, s.x, s.y, reach);
  }
  if (BoxManager* box = BoxManager::I())
    for (const DragableObject* o : box->Blocks())
      std::fprintf(stderr, "stalled: tray holds kind %d%s\n", o->Index(), o->WillDestroy() ? " (merging)" : "");
}

// The tutorial leads: a spotlighted booster is pressed, and on the first level the toy under the
// hand is tapped (while the hand is away between taps, the player waits for it).
bool AutoPlayer::FollowTutorial() {
  TutorialManager* tut = TutorialManager::I();
  if (!tut) return false;
  if (tut->IsTutorialBooster()) {
    const bool freeze = tut->TutHandFreeze && tut->TutHandFreeze->gameObject().activeSelf();
    // None left: the press opens the booster shop over the spotlight, and a player buys there.
    _shopping = Stock(freeze ? BoosterType::Freeze : BoosterType::Hint) <= 0;
    Press(freeze ? kFreezePath : kHintPath);
    if (!tut->IsTutorialBooster()) ++_current.boosters;  // used: the spotlight is over
    _nextTapAt = eng::Time::time() + _model.NextReaction();
    return true;
  }
  GameManager* gm = GameManager::I();
  if (!gm || gm->CurrentLevelIndex() != 0 || !tut->IsStartTutorial() || tut->TutorialIndex() != 1) return false;
  DragableObject* target = tut->HandTarget();
  if (!target) return true;
  const glm::vec3 s = gm->CameraMain()->WorldToScreenPoint(target->transform().position());
  Tap({s.x, s.y});
  return true;
}

void AutoPlayer::Tap(glm::vec2 screenPoint) {
  _tapPoint = screenPoint;
  eng::Input::FeedPointerDown(_tapPoint);
  _holdFrames = kTapHoldFrames;
  _nextTapAt = eng::Time::time() + _model.NextReaction();
  ++_current.taps;
}

// Stuck: the tray is nearly full and the best visible toy adds nothing to a kind it holds, or
// the tray waits for toys that no finger can reach (one resting under the booster row): the
// hint flies them in, as a person would press it.
bool AutoPlayer::TryBooster(int live, int inTrayOfChoice, bool anyExposed, bool noneReachable) {
  GameManager* gm = GameManager::I();
  BoxManager* box = BoxManager::I();
  ClockController* clock = ClockController::I();
  if (!gm || !box) return false;
  const bool stuck = (live >= kStuckTrayObjects && (inTrayOfChoice == 0 || !anyExposed)) || (noneReachable && live > 0);
  const int level = gm->CurrentLevelIndex();
  if (stuck && GameData::GetHint() > 0 && level + 1 >= StateGame::kHintLevelRequired && gm->CanUseBooster() &&
      box->CanHint()) {
    const int before = GameData::GetHint();
    Press(kHintPath);
    if (GameData::GetHint() < before) {
      ++_current.boosters;
      return true;
    }
  }
  if (stuck && GameData::GetHint() <= 0 && level + 1 >= StateGame::kHintLevelRequired &&
      ShopForBooster(BoosterType::Hint, kHintPath))
    return true;
  const bool late = clock && clock->MAXTime() > 0.f && clock->RemainTime() < kFreezeBelowShare * clock->MAXTime();
  if (late && GameData::GetFreeze() > 0 && level >= StateGame::kFreezeFromLevelIndex && clock && !clock->IsFreeze() &&
      gm->CanUseBooster()) {
    const int before = GameData::GetFreeze();
    Press(kFreezePath);
    if (GameData::GetFreeze() < before) {
      ++_current.boosters;
      return true;
    }
  }
  if (late && GameData::GetFreeze() <= 0 && level >= StateGame::kFreezeFromLevelIndex && clock && !clock->IsFreeze() &&
      ShopForBooster(BoosterType::Freeze, kFreezePath))
    return true;
  return false;
}

// A ready chest on "Home" is opened before the next level, as a player would. False: none is
// ready (or its button did not open the popup).
bool AutoPlayer::OpenReadyChest() {
  if (ChestProgress::LevelChest().ready) return Press(kLevelChestPath);
  if (ChestProgress::StarChest().ready) return Press(kStarChestPath);
  return false;
}

// The chest popup: Claim once the chest has opened on its reward, which goes on the next line.
void AutoPlayer::ClaimChest() {
  auto* popup = dynamic_cast<StateOpenChest*>(StateManager::I()->TopPopup());
  if (!popup) return (void)Press(ActionPath(N::OpenChest));
  if (!popup->isOpen() || !popup->reward()) return;
  const int boosters = popup->reward()->BoosterTotal();
  // Claim credits the pending reward; a press that credited nothing (a preview) counts nothing.
  if (!ChestClaim::Pending() || !Press(kChestClaimPath) || ChestClaim::Pending()) return;
  ++_chests;
  _chestBoosters += boosters;
}

// Out of a booster it wants: with the coins for its price and a continue, press its empty button, which opens
// the booster shop. True: the shop is open to buy.
bool AutoPlayer::ShopForBooster(BoosterType type, const std::string& buttonPath) {
  GameManager* gm = GameManager::I();
  if (!gm || gm->IsSpawning() || gm->DisableTouch()) return false;
  // The coins of one continue are kept back: a continue saves the level, a booster only helps.
  if (GameData::GetGem() < BoosterPurchase(type).boosterPrice() + RemoteConfigMgr::coinToContinue) return false;
  _shopping = Press(buttonPath) && StateManager::I()->TopPopup() &&
              StateManager::I()->TopPopup()->Name() == N::ShopBooster;
  return _shopping;
}

// The booster shop: buy when it was opened to buy and the coins are there, else close it. After
// a purchase the popup counts the coins down and closes itself back into the level.
void AutoPlayer::HandleBoosterShop() {
  auto* shop = dynamic_cast<StateShopBooster*>(StateManager::I()->TopPopup());
  const BoosterPurchase* purchase = shop ? shop->purchase() : nullptr;
  if (purchase && purchase->callOnce()) return;
  const bool buy = _shopping && purchase && GameData::GetGem() >= purchase->boosterPrice();
  _shopping = false;
  if (!buy) return (void)Press(ActionPath(N::ShopBooster));
  const int before = Stock(purchase->boosterType());
  if (Press(kShopBuyPath)) _bought += Stock(purchase->boosterType()) - before;
}

}  // namespace tt
