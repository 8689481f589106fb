// The chest, pack, shop and leaderboard popups in the real game scene, pressed through the
// canvas: what each shows, what its buttons pay, and where each one leads.
#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "app/PopupStager.h"
#include "board/GPoolManager.h"
#include "board/GameManager.h"
#include "board/ObjectLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MainThread.h"
#include "engine/core/SaveDir.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "persistence/GameData.h"
#include "platform/LocalGamesService.h"
#include "progression/ChestClaim.h"
#include "progression/NewPackController.h"
#include "progression/PackProgress.h"
#include "common/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateLeaderboard.h"
#include "screens/StateManager.h"
#include "screens/StateNewPack.h"
#include "screens/StateNewPackProgress.h"
#include "screens/StateOpenChest.h"
#include "screens/StateShop.h"
#include "screens/StateShopBooster.h"
#include "services/GamesServiceMgr.h"
#include "support/GameHarness.h"

namespace tt::test {
namespace {

using eng::Prefs;

// Builds the game scene on a save folder supplied by the harness, then plays it by pressing
// buttons through their canvas paths and stepping time. Tests set up a situation by writing stored
// counters, open a popup, and check both what the popup shows and what the stored balances became.
// Popups come in and leave over time, so a step follows each change of screen before the next one
// is looked for. Balances are often checked straight after a press, because they change before the
// animation that shows them has ended.
class ProgressionScreens : public ::testing::Test {
 protected:
  // The preferences and save folder are set before the scene is built, so nothing the build loads
  // or stores goes elsewhere. A failed assertion here keeps the test body from running, so the
  // bodies can rely on Home being the current state.
  void SetUp() override {
    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    eng::SaveDir::Set(h.saveDir());
    eng::Input::SetScreenSize({1080, 1920});
    parts = GameScene::Build(h.scene());
    h.Step(0.5f);
    ASSERT_EQ(sm()->CurrentStateName(), ScreenNames::Home);
  }
  StateManager* sm() { return parts.states; }
  // The hit is recorded before the two frames run, so the result tells whether the press landed,
  // not what it led to. Tests leave it unchecked where a press may rightly be ignored, such as a
  // second tap or a disabled button.
  bool Press(const char* path) {
    const bool hit = h.scene().Service<eng::Canvas>().Press(path);
    h.StepFrames(2);
    return hit;
  }
  bool Showing(const char* name) { return sm()->IsPopupShowing(name); }
  // Gives null when the popup found under that name is not a T, so the name and the type must
  // belong together; callers use the result without checking it.
  template <class T>
  T* Popup(const char* name) {
    return dynamic_cast<T*>(sm()->FindPopupByName(name));
  }
  // Adds up the four booster kinds, so a chest test need not know which kinds the reward held,
  // only how many pieces were paid.
  static int Boosters() {
    return GameData::GetHint() + GameData::GetFreeze() + GameData::GetMagnet() + GameData::GetTimeBooster();
  }

  // The harness is declared before the parts, so it is constructed first and destroyed last; the
  // parts point at objects in its scene.
  GameHarness h;
  GameScene::Parts parts;
};

TEST_F(ProgressionScreens, ChestPopupOpensTheChestAndClaimPaysOnce) {
  Prefs::SetInt(GameData::KEY_LEVEL, 4);  // level number 5: the level chest is ready
  const int coins = GameData::GetGem(), boosters = Boosters();
  ASSERT_TRUE(StateOpenChest::Open(false));
  EXPECT_FALSE(StateOpenChest::Open(false));  // a second tap
  h.Step(0.5f);
  auto* chest = Popup<StateOpenChest>(ScreenNames::OpenChest);
  ASSERT_TRUE(Showing(ScreenNames::OpenChest));
  EXPECT_FALSE(chest->isOpen());  // still shaking closed
  h.Step(1.f);
  EXPECT_TRUE(chest->isOpen());
  // A copy, so the expected sum still stands after the claim has closed the popup.
  const ChestReward shown = *chest->reward();
  ASSERT_TRUE(Press("OpenChest/Panel/Claim"));
  // The second press comes while the popup may still be leaving. The exact sums below catch a
  // double payment: coins would rise by twice the reward and boosters by 4 instead of 2.
  Press("OpenChest/Panel/Claim");
  h.Step(0.6f);
  EXPECT_FALSE(Showing(ScreenNames::OpenChest));
  EXPECT_EQ(GameData::GetGem(), coins + shown.coinReward);
  EXPECT_EQ(Boosters(), boosters + 2);
  EXPECT_FALSE(ChestClaim::Pending());
  EXPECT_EQ(GameData::GetLevelChestRewardNext(), 2);
}

// The home counter after a claim shows the old balance while the coins fly in, then counts
// up to the new one: the number the player sees never goes down on the way.
TEST_F(ProgressionScreens, ChestClaimCountsTheHomeBalanceUpWithoutADrop) {
  Prefs::SetInt(GameData::KEY_LEVEL, 4);  // the level chest is ready
  GameData::IncreaseGem(40, "Unknown");
  // The gems were added directly to the stored data, so the label is refreshed by hand; otherwise
  // it could differ from the balance taken as the starting point.
  sm()->StateHome->UpdateCoinText();
  const int before = GameData::GetGem();
  ASSERT_TRUE(StateOpenChest::Open(false));
  h.Step(1.5f);
  eng::GameObject* label = h.scene().Find("Home/Panel/Coins/Text");
  ASSERT_NE(label, nullptr);
  auto* text = label->GetComponent<eng::Text>();
  ASSERT_EQ(text->text(), std::to_string(before));
  ASSERT_TRUE(Press("OpenChest/Panel/Claim"));
  // The stored balance has already risen here, two frames after the press; only the label lags
  // behind it.
  const int after = GameData::GetGem();
  ASSERT_GT(after, before);
  std::vector<int> shown{before};
  for (int frame = 0; frame < 180; ++frame) {
    shown.push_back(std::stoi(text->text()));
    h.StepFrames(1);
  }
  // Compares each sampled value with the one before it. The list was seeded with the old balance,
  // so a drop in the very first frame is caught too.
  for (size_t i = 1; i < shown.size(); ++i)
    ASSERT_GE(shown[i], shown[i - 1]) << "the counter dropped at frame " << i << " (" << shown[i - 1] << " to " << shown[i] << ")";
  EXPECT_EQ(shown.back(), after);
  EXPECT_GT(std::count(shown.begin(), shown.end(), before), 10) << "the old balance shows while the coins fly";
}

// Follows one win through three popups: pack progress, the new toys, then Clear. The stored
// counter starts at 1, so this win brings it to the unlocking point, and the unlock is already in
// force while the progress bar is still filling.
TEST_F(ProgressionScreens, WinThatCompletesAPackUnlocksItShowsItsToysAndGoesOnToClear) {
  Prefs::SetInt(NewPackController::levelProgressUnlockPackKey, 1);  // the tutorial counted already
  parts.game->DecideWhereToGo();                                      // the second win
  h.Step(0.5f);
  ASSERT_TRUE(Showing(ScreenNames::NewPackProgress));
  auto* progress = Popup<StateNewPackProgress>(ScreenNames::NewPackProgress);
  EXPECT_EQ(progress->unlockedPack(), "Pack01");
  EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 1);
  EXPECT_EQ(ObjectLoader::I()->GetTempPrefabs(), ObjectLoader::I()->LoadPack("Pack01"));
  h.Step(1.5f);
  EXPECT_FLOAT_EQ(progress->shownFraction(), 1.f);

  // Time so far is 0.5 + 1.5 = 2.0 s, and this step makes it 2.3 s, just past the moment of
  // leaving. The popup is then still on its way out, and stepping by its own exit duration
  // completes that.
  h.Step(0.3f);  // 2.2 s after entering the progress popup leaves, and only then the toys come
  EXPECT_FALSE(Showing(ScreenNames::NewPack));
  h.Step(progress->durationOut);
  EXPECT_FALSE(Showing(ScreenNames::NewPackProgress));
  ASSERT_TRUE(Showing(ScreenNames::NewPack));
  auto* pack = Popup<StateNewPack>(ScreenNames::NewPack);
  ASSERT_EQ(pack->shownModels().size(), 8u);
  EXPECT_TRUE(pack->previewStage()->activeInHierarchy());
  // The models shown are pooled copies, so each is traced back to its prefab before being compared
  // with the pack's entry at the same index.
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(GPoolManager::I()->GetPrefab(pack->shownModels()[i]), ObjectLoader::I()->LoadPack("Pack01")[i]);
  h.Step(0.5f);
  ASSERT_TRUE(Press("NewPack/Panel/OK"));
  h.Step(0.6f);
  EXPECT_TRUE(Showing(ScreenNames::Clear));
  EXPECT_TRUE(pack->shownModels().empty());
  EXPECT_FALSE(pack->previewStage()->activeInHierarchy());
  // Leaving the popup must hand its toys back: a pool that still lists a spawned object would mean
  // a toy was left out in the scene.
  for (const auto& pool : GPoolManager::I()->pools()) EXPECT_TRUE(pool._spawned.empty()) << pool.prefab->name();
}

// The toys' stage is a 3D scene under the popup's canvas: at every window shape, and with the
// board camera moved down for a banner, each toy is seen inside its plate all through its swing
// and the grid between the caption and the OK button.
TEST_F(ProgressionScreens, NewToysSitInTheirPlatesBetweenCaptionAndOkAtAnyWindow) {
  struct Case {
    glm::ivec2 screen;
    float cameraShift;  // world units the camera moved down the board
  };
  for (const Case c : {Case{{1080, 1920}, 0.f}, Case{{540, 960}, 0.f}, Case{{540, 960}, 1.2f}, Case{{720, 1280}, 0.6f}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " shift " << c.cameraShift);
    eng::Input::SetScreenSize(c.screen);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    const glm::vec3 home = cam->transform().position();
    cam->transform().SetPosition({home.x, home.y, -c.cameraShift});
    // Puts the counter at the current threshold, so a pack is due again in each case and the popup
    // has new toys to show.
    Prefs::SetInt(NewPackController::levelProgressUnlockPackKey, NewPackController::LevelsToUnlockNewPack());
    PackProgress::UnlockIfDue(GameData::GetCurrentLevel());
    sm()->LoadPopup(ScreenNames::NewPack);
    h.Step(0.6f);
    auto* pack = Popup<StateNewPack>(ScreenNames::NewPack);
    ASSERT_EQ(pack->shownModels().size(), 8u);
    const glm::vec2 size(c.screen);
    auto& canvas = h.scene().Service<eng::Canvas>();
    canvas.ForceLayout();
    // Takes two opposite corners and sorts them by component, so first is the smaller and second
    // the larger corner whichever way the canvas axes run. Screen y grows downwards here, which
    // makes second.y a bottom edge and first.y a top edge.
    auto screenRect = [&](const char* path) {
      eng::GameObject* go = h.scene().Find(path);
      EXPECT_NE(go, nullptr) << path;
      glm::vec2 corners[4];
      eng::RectTransform::Of(*go)->GetCanvasCorners(corners);
      const glm::vec2 a = canvas.CanvasToScreen(corners[0]), b = canvas.CanvasToScreen(corners[2]);
      return std::pair{glm::min(a, b), glm::max(a, b)};
    };
    const float captionBottom = screenRect("NewPack/Panel/Caption").second.y;
    const float okTop = screenRect("NewPack/Panel/OK").first.y;
    // Projects the eight corners of a mesh's bounding box and returns the screen rectangle around
    // them. The bits of k choose the corner: k = 5 is binary 101 and takes hi.x, lo.y and hi.z.
    // The extremes start inverted, so the first corner replaces both.
    auto project = [&](glm::vec3 lo, glm::vec3 hi, const glm::mat4& m) {
      glm::vec2 a(1e9f), b(-1e9f);
      for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
        const glm::vec2 p(cam->WorldToScreenPoint(glm::vec3(m * glm::vec4(corner, 1.f)), size));
        a = glm::min(a, p);
        b = glm::max(b, p);
      }
      return std::pair{a, b};
    };
    // Plates are matched to toys by index, so the order of the stage's children has to agree with
    // the order of the shown models.
    std::vector<eng::GameObject*> plates;
    for (eng::Transform* child : pack->previewStage()->transform().children())
      if (child->gameObject().name() == "Plate") plates.push_back(&child->gameObject());
    ASSERT_EQ(plates.size(), 8u);
    // Six samples 0.5 s apart cover 2.5 s of the swing, since a toy that fits while facing forward
    // may still reach over the edge when turned.
    for (int sample = 0; sample < 6; ++sample) {
      for (size_t i = 0; i < 8; ++i) {
        const eng::GameObject& plateGo = *plates[i];
        auto* plateMesh = plateGo.GetComponent<eng::MeshRenderer>();
        const auto plate = project(plateMesh->mesh()->boundsMin(), plateMesh->mesh()->boundsMax(),
                                   plateGo.transform().localToWorldMatrix());
        EXPECT_GE(plate.first.y, captionBottom) << "plate " << i << " under the caption";
        EXPECT_LE(plate.second.y, okTop) << "plate " << i << " under the OK button";
        // Each mesh of a toy is tested on its own, so one part sticking out is enough to fail.
        for (eng::MeshRenderer* r : pack->shownModels()[i]->GetComponentsInChildren<eng::MeshRenderer>()) {
          const auto toy = project(r->mesh()->boundsMin(), r->mesh()->boundsMax(),
                                   r->transform().localToWorldMatrix());
          EXPECT_TRUE(glm::all(glm::greaterThanEqual(toy.first, plate.first)) &&
                      glm::all(glm::lessThanEqual(toy.second, plate.second)))
              << "toy " << i << " spills out of its plate at sample " << sample;
        }
      }
      h.Step(0.5f);
    }
    ASSERT_TRUE(Press("NewPack/Panel/OK"));
    h.Step(0.6f);
    // Pressing OK can lead on to another popup, so all are closed before the next case loads its
    // own; the camera also goes back to where it stood.
    sm()->ExitPopUpAll();
    h.Step(0.6f);
    cam->transform().SetPosition(home);
  }
}

// The price is 90: a balance of 89 is one short and leads to the coin shop with nothing spent,
// while 200 leaves 110 after one sale. The booster popup stays open beneath the coin shop, so its
// Buy button works again once the shop is closed.
TEST_F(ProgressionScreens, BoosterShopSendsShortPlayersToTheCoinShopAndSellsOncePerOpening) {
  // The chosen booster is shared state that outlives the popup, so it is set before the popup
  // loads.
  StateGame::ShopBooster() = BoosterType::Magnet;
  Prefs::SetInt(GameData::KEY_DIAMOND, 89);
  sm()->LoadPopup(ScreenNames::ShopBooster);
  h.Step(0.5f);
  ASSERT_TRUE(Press("StateShopBooster/Panel/Buy"));
  h.Step(0.5f);
  EXPECT_TRUE(Showing(ScreenNames::Shop));
  EXPECT_EQ(GameData::GetGem(), 89);
  ASSERT_TRUE(Press("Shop/Panel/Close"));
  h.Step(0.5f);

  Prefs::SetInt(GameData::KEY_DIAMOND, 200);
  Press("StateShopBooster/Panel/Buy");
  // A second sale in the same opening would leave 20 coins rather than 110.
  Press("StateShopBooster/Panel/Buy");
  EXPECT_EQ(GameData::GetMagnet(), 6);
  EXPECT_EQ(GameData::GetGem(), 110);
  h.Step(1.2f);  // the count-down, then the popup makes way for the booster selection
  EXPECT_FALSE(Showing(ScreenNames::ShopBooster));
  EXPECT_TRUE(Showing(ScreenNames::BoosterSelect));
}

// The coins are in the balance at once, while the shield stays up until the flying coins have
// landed.
TEST_F(ProgressionScreens, CoinShopHandsOutFreeCoinsThenCountsDown) {
  sm()->LoadPopup(ScreenNames::Shop);
  h.Step(0.5f);
  auto* shop = Popup<StateShop>(ScreenNames::Shop);
  ASSERT_TRUE(Press("Shop/Panel/Free/Button"));
  EXPECT_EQ(GameData::GetGem(), 10);
  EXPECT_TRUE(sm()->ShieldOn());
  h.Step(1.5f);
  EXPECT_EQ(shop->coinsFlying(), 0);
  EXPECT_FALSE(sm()->ShieldOn());
  // Only the first five characters are compared, so whatever follows them in the countdown text
  // does not matter.
  EXPECT_EQ(shop->shop().FreeCoinButton().text.substr(0, 5), "05:59");
  Press("Shop/Panel/Free/Button");  // disabled now
  EXPECT_EQ(GameData::GetGem(), 10);
  // No ad network in this scene: the video button stays off.
  EXPECT_FALSE(shop->shop().VideoCoinButton(false).interactable);
  Press("Shop/Panel/Video/Button");
  EXPECT_EQ(GameData::GetGem(), 10);
}

TEST_F(ProgressionScreens, LeaderboardButtonSignsInThenShowsTheStoredLevels) {
  Prefs::SetInt(GameData::KEY_LEVEL, 4);  // cleared before signing in
  GamesServiceMgr::OnLeaderboardClicked();
  // Runs the work queued for the main thread, which is where the sign-in's answer arrives; without
  // it the board would not yet be due to show.
  eng::MainThread::Drain();
  h.Step(0.5f);
  ASSERT_TRUE(Showing(ScreenNames::Leaderboard)) << "the press that signs in shows the board";
  EXPECT_EQ(Popup<StateLeaderboard>(ScreenNames::Leaderboard)->rowsShown(), 1);  // not empty
  ASSERT_TRUE(Press("Leaderboard/Panel/OK"));
  h.Step(0.5f);
  EXPECT_FALSE(Showing(ScreenNames::Leaderboard));
}

TEST_F(ProgressionScreens, HomeShowsBothChestsAndOpensTheReadyOne) {
  EXPECT_EQ(parts.home->levelText(), "Level 1");
  EXPECT_EQ(parts.home->levelChestText(), "1/5");
  EXPECT_FALSE(parts.home->levelChestPulsing());
  Press("Home/Panel/Chests/LevelChest");  // not ready: nothing opens
  h.Step(0.5f);
  EXPECT_FALSE(Showing(ScreenNames::OpenChest));

  // The stored level counts from zero, so 9 reads as level 10, and the second chest's goal is 2 x
  // 5 = 10, hence "10/10". Opening it moves on to the third chest and the label becomes "10/15".
  Prefs::SetInt(GameData::KEY_LEVEL, 9);
  Prefs::SetInt(GameData::KEY_LEVEL_CHEST_REWARD, 2);
  GameData::IncreaseStarChestProgress(1000);
  // The counters were written behind the screen's back, so Home has to be told to redraw its
  // chests.
  parts.home->UpdateProgressChest();
  EXPECT_EQ(parts.home->levelChestText(), "10/10");
  EXPECT_TRUE(parts.home->levelChestPulsing());
  EXPECT_TRUE(parts.home->starChestPulsing());
  const int coins = GameData::GetGem();
  ASSERT_TRUE(Press("Home/Panel/Chests/LevelChest"));
  EXPECT_TRUE(Showing(ScreenNames::OpenChest));
  // The chest is used up when it opens, not when its reward is claimed, so this holds before Claim
  // is pressed.
  EXPECT_EQ(GameData::GetLevelChestRewardNext(), 3);
  EXPECT_EQ(parts.home->levelChestText(), "10/15");
  EXPECT_FALSE(parts.home->levelChestPulsing());
  h.Step(1.5f);
  const int reward = Popup<StateOpenChest>(ScreenNames::OpenChest)->reward()->coinReward;
  Press("OpenChest/Panel/Claim");
  h.Step(2.f);  // the coins fly into the balance
  EXPECT_EQ(GameData::GetGem(), coins + reward);
  EXPECT_FALSE(sm()->ShieldOn());

  // The first chest's popup must be gone and the shield down before this press can land. Opening
  // the star chest likewise empties its progress at once.
  ASSERT_TRUE(Press("Home/Panel/Chests/StarChest"));
  EXPECT_EQ(GameData::GetStarChestProgress(), 0);
  EXPECT_FALSE(parts.home->starChestPulsing());
  EXPECT_TRUE(StateOpenChest::IsStarChest());
}

// Closes the shop before pressing the second button, so that the popup does not cover it.
TEST_F(ProgressionScreens, HomeButtonsOpenTheShopAndTheLeaderboard) {
  ASSERT_TRUE(Press("Home/Panel/Shop"));
  h.Step(0.5f);
  EXPECT_TRUE(Showing(ScreenNames::Shop));
  Press("Shop/Panel/Close");
  h.Step(0.5f);
  ASSERT_TRUE(Press("Home/Panel/Leaderboard"));  // signs in, then shows the board
  eng::MainThread::Drain();
  h.Step(0.5f);
  EXPECT_TRUE(Showing(ScreenNames::Leaderboard));
}

// The exit code is shared by the two stagers, so the accepted name is checked before the second
// stager is created and turns 0 into 2.
TEST_F(ProgressionScreens, PopupOptionOpensThePopupByNameAndRefusesUnknownNames) {
  h.scene().CreateGameObject("Stager").AddComponent<PopupStager>(ScreenNames::NewPack);
  h.Step(0.6f);
  EXPECT_TRUE(Showing(ScreenNames::NewPack));
  EXPECT_EQ(PopupStager::ExitCode(), 0);
  h.scene().CreateGameObject("Stager2").AddComponent<PopupStager>("NoSuchPopup");
  h.StepFrames(2);
  EXPECT_EQ(PopupStager::ExitCode(), 2);
}

}  // namespace
}  // namespace tt::test
