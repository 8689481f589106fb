#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "app/GameSceneFixture.h"
#include "levels/RemoteConfigMgr.h"
#include "progression/BoosterPurchase.h"
#include "progression/ChestClaim.h"
#include "progression/ChestProgress.h"
#include "progression/ChestReward.h"
#include "board/TutorialManager.h"
#include "screens/StateHome.h"

namespace tt::test {
namespace {

// The built-in player between levels and when short of a booster: a ready chest at home is
// opened and claimed before the level, and an empty Hint with coins enough buys in the
// booster shop; both show on the level line.
class AutoPlayerShopping : public GameSceneFixture {
 protected:
  void SetProfile(int levelIndex, int coins, int hints) {
    eng::Prefs::SetInt(GameData::KEY_LEVEL, levelIndex);
    eng::Prefs::SetInt(GameData::KEY_DIAMOND, coins);
    eng::Prefs::SetInt(GameData::KEY_HINT, hints);
    parts.home->UpdateProgressChest();
  }
  // Steps the player until `until` holds or the run ends.
  void Play(AutoPlayer& player, const std::function<bool()>& until, int maxFrames = 60 * 600) {
    for (int i = 0; i < maxFrames && !player.done() && !until(); ++i) player.Step();
  }
  bool LevelStarted() {
    return sm().CurrentStateName() == ScreenNames::Game && !sm().TopPopup() && !gm().IsSpawning() &&
           !board().DragableObjects().empty() && clock().RemainTime() < clock().MAXTime();
  }
  // Five toys of five kinds in the tray and no other toy of those kinds left on the board:
  // nothing the player can see adds to the tray, so it is stuck.
  void Stick() {
    const std::vector<DragableObject*> five = DistinctKinds(5);
    ASSERT_EQ(five.size(), 5u);
    for (DragableObject* o : five) tray().Add(o);
    std::erase_if(board().DragableObjects(), [&](DragableObject* o) {
      const bool sameKind = std::any_of(five.begin(), five.end(), [&](auto* t) { return t->Index() == o->Index(); });
      if (sameKind) o->gameObject().SetActive(false);
      return sameKind;
    });
    h->StepFrames(2);
  }
};

TEST_F(AutoPlayerShopping, OpensTheReadyLevelChestAtHomeAndItsLineShowsTheReward) {
  SetProfile(4, 100, 2);  // level number 5: the level chest is ready
  ASSERT_TRUE(ChestProgress::LevelChest().ready);
  const int hints = GameData::GetHint(), freezes = GameData::GetFreeze(), magnets = GameData::GetMagnet(),
            times = GameData::GetTimeBooster();
  AutoPlayer player(h->app(), h->scene(), 1);
  player.printLines = false;
  bool sawChest = false;
  Play(player, [&] {
    sawChest = sawChest || sm().IsPopupShowing(ScreenNames::OpenChest);
    return LevelStarted();
  });
  ASSERT_TRUE(sawChest);
  EXPECT_FALSE(ChestClaim::Pending());
  EXPECT_FALSE(ChestProgress::LevelChest().ready);
  EXPECT_EQ(GameData::GetLevelChestRewardNext(), 2);
  // What the chest gave is in the profile before the level uses any of it.
  const int gotBoosters = GameData::GetHint() - hints + GameData::GetFreeze() - freezes + GameData::GetMagnet() -
                          magnets + GameData::GetTimeBooster() - times;
  Play(player, [] { return false; });
  ASSERT_EQ(player.lines().size(), 1u);
  const AutoPlayer::LevelLine& l = player.lines()[0];
  SCOPED_TRACE(AutoPlayer::Format(l));
  EXPECT_EQ(l.levelIndex, 4);
  EXPECT_EQ(l.chests, 1);
  EXPECT_EQ(l.chestBoosters, gotBoosters);
  EXPECT_GE(l.chestBoosters, 2);
  EXPECT_GE(l.coinsEarned, ChestReward::kMinCoins);
  EXPECT_EQ(l.bought, 0);
}

// Short of a booster with coins for one purchase and the continue it keeps back: stuck
// with no Hint, or late in the clock with no Freeze. The empty button opens the shop, the
// player buys, the shop closes back into the level, and the line shows the spend.
TEST_F(AutoPlayerShopping, ShortOfABoosterBuysInTheBoosterShopAndPlaysOn) {
  struct Case {
    BoosterType type;
    int levelIndex;
    bool stuck;  // else late: a fifth of the time left
  };
  for (const Case c : {Case{BoosterType::Hint, 5, true}, Case{BoosterType::Freeze, 10, false}}) {
    SCOPED_TRACE(c.levelIndex);
    h = std::make_unique<GameHarness>();
    eng::Prefs::Close();
    Open(h->saveDir());
    const int price = BoosterPurchase(c.type).boosterPrice();
    eng::Prefs::SetInt(GameData::KEY_LEVEL_CHEST_REWARD, 3);  // no chest waits at home
    eng::Prefs::SetInt(GameData::KEY_FREEZE, 0);
    const int reserve = RemoteConfigMgr::coinToContinue;
    SetProfile(c.levelIndex, price + reserve, 0);
    ASSERT_FALSE(ChestProgress::LevelChest().ready);
    AutoPlayer player(h->app(), h->scene(), 1);
    player.printLines = false;
    Play(player, [&] { return LevelStarted(); });
    ASSERT_TRUE(LevelStarted());
    if (c.stuck) Stick();
    else clock().Init(clock().MAXTime() * 0.2f, clock().MAXTime());
    bool sawShop = false;
    Play(player, [&] {
      sawShop = sawShop || sm().IsPopupShowing(ScreenNames::ShopBooster);
      return sawShop && !sm().TopPopup();
    });
    ASSERT_TRUE(sawShop);
    // The shop closed itself back into the level, with the three boosters paid for.
    EXPECT_EQ(sm().CurrentStateName(), ScreenNames::Game);
    EXPECT_EQ(GameData::GetGem(), reserve);
    EXPECT_EQ(c.type == BoosterType::Hint ? GameData::GetHint() : GameData::GetFreeze(), 3);
    Play(player, [] { return false; });
    ASSERT_EQ(player.lines().size(), 1u);
    const AutoPlayer::LevelLine& l = player.lines()[0];
    SCOPED_TRACE(AutoPlayer::Format(l));
    EXPECT_EQ(l.levelIndex, c.levelIndex);
    EXPECT_EQ(l.bought, 3);
    EXPECT_GE(l.coinsSpent, price);  // and perhaps the continue it kept back
    EXPECT_GE(l.boosters, 1);  // and it used what it bought
    EXPECT_EQ(l.chests, 0);
  }
}

// The freeze lesson of level number 10 with no Freeze left: the spotlighted button opens the
// booster shop over the dimmer; the player buys there as a person would, uses one, and the
// lesson ends (pressing the empty button again and again would hold it for ever).
TEST_F(AutoPlayerShopping, TheFreezeSpotlightWithNoneLeftBuysInTheShopAndUsesOne) {
  const int price = BoosterPurchase(BoosterType::Freeze).boosterPrice();
  eng::Prefs::SetInt(GameData::KEY_LEVEL_CHEST_REWARD, 3);  // no chest waits at home
  eng::Prefs::SetInt(GameData::KEY_FREEZE, 0);
  SetProfile(9, price, 5);
  AutoPlayer player(h->app(), h->scene(), 1);
  player.printLines = false;
  bool spotlight = false, shop = false;
  Play(player, [&] {
    TutorialManager* tut = TutorialManager::I();
    spotlight = spotlight || (tut && tut->IsTutorialBooster());
    shop = shop || sm().IsPopupShowing(ScreenNames::ShopBooster);
    return spotlight && shop && !tut->IsTutorialBooster() && !sm().TopPopup();
  }, 60 * 120);
  ASSERT_TRUE(spotlight);
  ASSERT_TRUE(shop);
  EXPECT_FALSE(TutorialManager::I()->IsTutorialBooster());
  EXPECT_EQ(GameData::GetGem(), 0);
  EXPECT_EQ(GameData::GetFreeze(), 2);  // three bought, one used
}

}  // namespace
}  // namespace tt::test
