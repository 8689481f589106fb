// The game's buttons through the real canvas: press sound, vibration, tint, bounce and the
// "press_button" event; refused presses; the sound and vibration switches, with the vibration
// setting always deciding.
#include <gtest/gtest.h>

#include "audio/AudioSystem.h"
#include "audio/NativeSoundPool.h"
#include "audio/SoundNames.h"
#include "audio/sfxCtrl.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UiFixture.h"
#include "persistence/GameData.h"
#include "platform/Haptics.h"
#include "support/LogCapture.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/SoundButton.h"
#include "widgets/UiKit.h"
#include "widgets/VibrateButton.h"

namespace tt::test {
namespace {

// Drives buttons with pointer input on a headless canvas and checks what a press leaves behind:
// sounds in AudioSystem, a running count of light vibrations, image tints, button scale and logged
// events. The fixture builds a screen with one labelled image, and each test adds the button
// component it needs. Pointer input is fed first and a frame stepped after it; tests then step a
// further 0.15 s before reading tints and scales, because those change over time. Settings are
// switched through GameData, and the toggle buttons are checked against those same settings.
struct Played {
  std::string name;
  float volume;
};

class ButtonsTest : public UiFixture {
 protected:
  ButtonsTest() {
    EXPECT_TRUE(eng::Prefs::Open(h.saveDir()));
    eng::Audio::Open(eng::AudioOutput::Silent);
    screen = &Panel("Screen");
    auto& play = Element("Play", screen, {0.5f, 0.5f}, {300, 120});
    image = &WithImage(play);
    auto& label = Element("Label", &play, {0.5f, 0.5f}, {200, 80});
    labelImage = &WithImage(label);
    // The label lies over the point the tests press, so it is kept out of raycasts and the hit
    // lands on the button's own image.
    labelImage->raycastTarget = false;
    // Records each event as one string, event name first and then key=value, so a test can compare
    // name, key and value together.
    CustomBaseButton::Events().LogEvent = [this](std::string_view e, std::string_view k, std::string_view v) {
      events.push_back(std::string(e) + " " + std::string(k) + "=" + std::string(v));
    };
  }
  // The fields are set before the first frame because the button starts in that frame; an empty
  // name, for one, is already warned about by the time this returns.
  CustomBaseButton& MakeButton(const std::string& name = "home_play") {
    auto& b = image->gameObject().AddComponent<CustomBaseButton>();
    b.buttonName = name;
    b.enableColorTint = true;
    h.StepFrames(1);  // starts
    return b;
  }
  // Feeds the press and runs one frame so the canvas handles it. One frame is too short for the
  // tint and bounce to finish, so callers step on before checking them.
  void Down() {
    eng::Input::FeedPointerDown(canvas().CanvasToScreen(kCentre));
    h.StepFrames(1);
  }
  void Up() {
    eng::Input::FeedPointerUp(canvas().CanvasToScreen(kCentre));
    h.StepFrames(1);
  }
  std::vector<Played> Sounds() const {
    std::vector<Played> out;
    // An entry without a clip is listed as "?" instead of being dereferenced.
    for (const sfxCtrl* fx : AudioSystem::sfxs()) out.push_back({fx->sfx ? fx->sfx->name() : "?", fx->volume});
    return out;
  }
  // A running total for the test, not a per-press value: compare it with the number of accepted
  // presses so far.
  static int Light() { return Haptics::count(HapticKind::Light); }

  eng::RectTransform* screen = nullptr;
  eng::Image* image = nullptr;
  eng::Image* labelImage = nullptr;
  std::vector<std::string> events;
  // In canvas units, converted to screen coordinates before feeding. The Play button, anchored in
  // the middle, lies under this point, while {100, 100} is well off it.
  const glm::vec2 kCentre{540, 960};
};

TEST_F(ButtonsTest, PressSoundsVibratesTintsBouncesAndReportsOnRelease) {
  CustomBaseButton& b = MakeButton();
  // Two images sit under the button but one counts as tintable: the label darkens to 0.6 while the
  // button's own image stays white.
  EXPECT_EQ(b.tintableCount(), 1u);
  Down();
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].name, SoundNames::kButton);
  EXPECT_FLOAT_EQ(Sounds()[0].volume, 1.f);
  EXPECT_EQ(Light(), 1);
  h.Step(0.15f);
  EXPECT_EQ(image->tint, glm::vec4(1.f));  // hoverColor, not the engine button's own tint
  EXPECT_FLOAT_EQ(labelImage->tint.r, 0.6f);
  EXPECT_FLOAT_EQ(labelImage->tint.a, 1.f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 0.92f);
  // The sound and vibration came with the press; the event waits for the release.
  EXPECT_TRUE(events.empty());
  Up();
  EXPECT_EQ(events, std::vector<std::string>{"press_button button_name_=home_play"});
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(labelImage->tint.r, 1.f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.f);
  // Sliding off while held releases without the event.
  Down();
  eng::Input::FeedPointerMove(canvas().CanvasToScreen({100, 100}));
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.f);
  EXPECT_EQ(events.size(), 1u);
  // And sliding back on presses again, sound and all.
  eng::Input::FeedPointerMove(canvas().CanvasToScreen(kCentre));
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 0.92f);
  // Three presses make three: the first, the one before sliding off, and the slide back on.
  EXPECT_EQ(Light(), 3);
}

TEST_F(ButtonsTest, CustomScaleBouncesAroundItsOwnSize) {
  auto& b = image->gameObject().AddComponent<CustomBaseButton>();
  b.buttonName = "x";
  b.customScaleSize = true;
  b.initScaleSize = 1.5f;
  h.StepFrames(1);
  Down();
  h.Step(0.15f);
  // The bounce multiplies the button's own size: 1.5 * 0.92 = 1.38 while held, then back to 1.5.
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.5f * 0.92f);
  Up();
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.5f);
}

TEST_F(ButtonsTest, RefusedPressPlaysTheRefusalOnly) {
  CustomBaseButton& b = MakeButton();
  b.interactable = false;
  h.Step(0.15f);  // the state change darkens the button
  EXPECT_FLOAT_EQ(labelImage->tint.r, 0.6f);
  Down();
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].name, SoundNames::kButtonDisabled);
  EXPECT_FLOAT_EQ(Sounds()[0].volume, 0.5f);
  EXPECT_EQ(Light(), 0);
  h.Step(0.15f);
  // A refused press does not bounce, so the scale is still 1 after the time a normal press needs
  // to shrink.
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.f);
  Up();
  EXPECT_EQ(events.size(), 1u);  // the event goes either way
  b.interactable = true;
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(labelImage->tint.r, 1.f);
}

TEST_F(ButtonsTest, NoEventWithoutANameOrWhileAnalyticsIsDown) {
  // Must exist before the button is made, since the warning is logged while the button starts.
  LogCapture log;
  MakeButton("");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "empty-namePlay"), 1u);
  Down();
  Up();
  EXPECT_TRUE(events.empty());
  // With a valid name in place, the analytics check is the one thing left that can hold the event
  // back.
  image->gameObject().GetComponent<CustomBaseButton>()->buttonName = "named";
  CustomBaseButton::Events().IsReady = [] { return false; };
  Down();
  Up();
  EXPECT_TRUE(events.empty());
}

TEST_F(ButtonsTest, SettingsOffSilenceAndStillTheButtons) {
  MakeButton();
  GameData::SetIsViBrate(false);
  GameData::SetIsSound(false);
  Down();
  Up();
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Light(), 0);
  // Sound stays off here, which shows that vibration follows its own setting; the count is 1
  // because the earlier press added nothing.
  GameData::SetIsViBrate(true);
  Down();
  EXPECT_EQ(Light(), 1);
}

TEST_F(ButtonsTest, PressNamesAreLowerCaseWordsJoinedByUnderscores) {
  auto& popup = Panel("TimeUp");
  auto& row = Element("FreeRow", &popup, {0.5f, 0.5f}, {300, 120});
  auto& button = Element("WatchVideo", &row, {0.5f, 0.5f}, {300, 120});
  auto& shout = Element("OpenVIPShop", &popup, {0.5f, 0.5f}, {300, 120});
  // The name joins the screen and the button and skips what lies between, so FreeRow does not
  // appear.
  EXPECT_EQ(UiKit::ButtonName(button.transform()), "time_up_watch_video");
  // A run of capitals is not split from the word after it: VIPShop becomes vipshop, not vip_shop.
  EXPECT_EQ(UiKit::ButtonName(shout.transform()), "time_up_open_vipshop");
  EXPECT_EQ(UiKit::ButtonName(image->transform()), "screen_play");
  EXPECT_EQ(UiKit::ButtonName(popup.transform()), "time_up") << "a screen's own button";
}

TEST_F(ButtonsTest, VibrationTogglesBuzzOnlyWhenTurnedOn) {
  auto& track = Element("Switch", screen, {0.5f, 0.2f}, {200, 90});
  WithImage(track);
  auto& knob = Element("Knob", &track, {0.5f, 0.5f}, {80, 80});
  auto& sw = track.gameObject().AddComponent<VibrateButton>();
  sw.knob = &knob;
  h.StepFrames(1);
  // Vibration starts on, which puts the knob at +50; off is the mirrored -50.
  EXPECT_FLOAT_EQ(knob.anchoredPosition.x, 50.f);
  ASSERT_TRUE(canvas().Press("Screen/Switch"));
  h.Step(0.2f);
  EXPECT_FALSE(GameData::GetIsVibrate());
  EXPECT_FLOAT_EQ(knob.anchoredPosition.x, -50.f);
  // The press that turns vibration off does not buzz.
  EXPECT_EQ(Light(), 0);
  ASSERT_TRUE(canvas().Press("Screen/Switch"));
  // Read without stepping a frame: the setting flips and the buzz is counted within the press
  // itself.
  EXPECT_TRUE(GameData::GetIsVibrate());
  EXPECT_EQ(Light(), 1);
}

TEST_F(ButtonsTest, SoundTogglesFlipTheSettingAndClickWhenOn) {
  auto& track = Element("Switch", screen, {0.5f, 0.2f}, {200, 90});
  WithImage(track);
  track.gameObject().AddComponent<SoundButton>();
  h.StepFrames(1);
  ASSERT_TRUE(canvas().Press("Screen/Switch"));  // off: the click is not heard
  EXPECT_FALSE(GameData::GetIsSound());
  EXPECT_EQ(NativeSoundPool::playingStreams(), 0);
  ASSERT_TRUE(canvas().Press("Screen/Switch"));
  EXPECT_TRUE(GameData::GetIsSound());
  // This click shows up as a native pool stream, so the test counts streams here instead of
  // calling Sounds().
  EXPECT_EQ(NativeSoundPool::playingStreams(), 1);
}

}  // namespace
}  // namespace tt::test
