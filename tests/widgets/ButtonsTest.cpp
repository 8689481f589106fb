// The game's buttons through the real canvas: press sound, vibration, tint, bounce and the
// "press_button" event; refused presses; the raised-shape buttons; the sound and vibration
// toggles, with the vibration setting always deciding.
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
#include "widgets/AdvancedButton.h"
#include "widgets/ButtonSound.h"
#include "widgets/ButtonTapSound.h"
#include "widgets/ButtonVibrate.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/GButton.h"
#include "widgets/SoundButton.h"
#include "widgets/VibrateButton.h"

namespace tt::test {
namespace {

// One entry of AudioSystem's effect list, copied out so that a test can compare it by value.
struct Played {
  std::string name;
  float volume;
};

// Builds a Play image in the middle of a panel with a Label image on top, but no button: each test
// adds the component it needs to Play's object and sets its fields before stepping the first
// frame.
class ButtonsTest : public UiFixture {
 protected:
  ButtonsTest() {
    // Settings go to the harness's temporary directory, so the toggles flipped here stay out of
    // any real preferences.
    EXPECT_TRUE(eng::Prefs::Open(h.saveDir()));
    eng::Audio::Open(eng::AudioOutput::Silent);
    screen = &Panel("Screen");
    auto& play = Element("Play", screen, {0.5f, 0.5f}, {300, 120});
    image = &WithImage(play);
    auto& label = Element("Label", &play, {0.5f, 0.5f}, {200, 80});
    labelImage = &WithImage(label);
    // The label covers the point where the presses land, so it must let the pointer through to
    // Play.
    labelImage->raycastTarget = false;
    // Flattens an event to "name key=value", the form the tests compare. The hook is reached
    // through the class, not through one button, so it can be set before any button exists.
    CustomBaseButton::Events().LogEvent = [this](std::string_view e, std::string_view k, std::string_view v) {
      events.push_back(std::string(e) + " " + std::string(k) + "=" + std::string(v));
    };
  }
  // The fields are filled in before the frame is stepped, so the button already has its name and
  // tint flag when it starts.
  CustomBaseButton& MakeButton(const std::string& name = "home_play") {
    auto& b = image->gameObject().AddComponent<CustomBaseButton>();
    b.buttonName = name;
    b.enableColorTint = true;
    h.StepFrames(1);  // starts
    return b;
  }
  // Feeding only queues the pointer for the canvas; the one frame lets the button react. Tint and
  // bounce need more time, which the tests step themselves.
  void Down() {
    eng::Input::FeedPointerDown(canvas().CanvasToScreen(kCentre));
    h.StepFrames(1);
  }
  void Up() {
    eng::Input::FeedPointerUp(canvas().CanvasToScreen(kCentre));
    h.StepFrames(1);
  }
  // Reads the list as it stands now, so call it soon after the press. An effect without a clip
  // shows up as "?".
  std::vector<Played> Sounds() const {
    std::vector<Played> out;
    for (const sfxCtrl* fx : AudioSystem::sfxs()) out.push_back({fx->sfx ? fx->sfx->name() : "?", fx->volume});
    return out;
  }
  // A running total for the test, not a count per press, so expectations grow with each buzz.
  static int Light() { return Haptics::count(HapticKind::Light); }

  eng::RectTransform* screen = nullptr;
  eng::Image* image = nullptr;
  eng::Image* labelImage = nullptr;
  std::vector<std::string> events;
  // In canvas units. Play is 300 x 120 around this point, so it covers x 390 to 690 and y 900 to
  // 1020.
  const glm::vec2 kCentre{540, 960};
};

TEST_F(ButtonsTest, PressSoundsVibratesTintsBouncesAndReportsOnRelease) {
  CustomBaseButton& b = MakeButton();
  // Only the label counts as tintable, although Play carries an image as well.
  EXPECT_EQ(b.tintableCount(), 1u);
  Down();
  // An assertion rather than an expectation, because the next lines index the first entry.
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].name, SoundNames::kButton);
  EXPECT_FLOAT_EQ(Sounds()[0].volume, 1.f);
  EXPECT_EQ(Light(), 1);
  // Nine frames of 1/60 s, enough for the tint and the bounce to reach their end values, which are
  // then compared directly.
  h.Step(0.15f);
  EXPECT_EQ(image->tint, glm::vec4(1.f));  // hoverColor, not the engine button's own tint
  EXPECT_FLOAT_EQ(labelImage->tint.r, 0.6f);
  EXPECT_FLOAT_EQ(labelImage->tint.a, 1.f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 0.92f);
  EXPECT_TRUE(events.empty());
  Up();
  EXPECT_EQ(events, std::vector<std::string>{"press_button button_name_=home_play"});
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(labelImage->tint.r, 1.f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.f);
  // Sliding off while held releases without the event.
  Down();
  // The point (100, 100) lies outside Play, so the held press is let go without a pointer up.
  eng::Input::FeedPointerMove(canvas().CanvasToScreen({100, 100}));
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.f);
  EXPECT_EQ(events.size(), 1u);
  // And sliding back on presses again, sound and all.
  eng::Input::FeedPointerMove(canvas().CanvasToScreen(kCentre));
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 0.92f);
  // One buzz each for the first press, the second press and the slide back on.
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
  // The bounce multiplies the button's own size: 1.5 * 0.92 = 1.38. The release must return to
  // 1.5, not to 1.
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
  // Exactly one entry shows that the refusal replaces the normal click instead of joining it.
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].name, SoundNames::kButtonDisabled);
  EXPECT_FLOAT_EQ(Sounds()[0].volume, 0.5f);
  EXPECT_EQ(Light(), 0);
  h.Step(0.15f);
  // Checked after the time a bounce would take, so a late one would be caught too.
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.f);
  Up();
  EXPECT_EQ(events.size(), 1u);  // the event goes either way
  b.interactable = true;
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(labelImage->tint.r, 1.f);
}

TEST_F(ButtonsTest, NoEventWithoutANameOrWhileAnalyticsIsDown) {
  LogCapture log;
  MakeButton("");
  // The warning text ends with the name of the object, Play, which tells the unnamed button apart.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "empty-namePlay"), 1u);
  Down();
  Up();
  EXPECT_TRUE(events.empty());
  // With a name set, readiness is the only thing left that can hold the event back.
  image->gameObject().GetComponent<CustomBaseButton>()->buttonName = "named";
  CustomBaseButton::Events().IsReady = [] { return false; };
  Down();
  Up();
  EXPECT_TRUE(events.empty());
}

TEST_F(ButtonsTest, SettingsOffSilenceAndStillTheButtons) {
  MakeButton();
  // Sits on the same object as the button, so a single press reaches both components.
  image->gameObject().AddComponent<ButtonTapSound>();
  GameData::SetIsViBrate(false);
  GameData::SetIsSound(false);
  Down();
  Up();
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Light(), 0);
  // Sound stays off here, which shows that vibration follows its own setting.
  GameData::SetIsViBrate(true);
  Down();
  EXPECT_EQ(Light(), 2);  // the button and the tap sound component
}

TEST_F(ButtonsTest, RaisedButtonsSinkTheirFaceAndComeBack) {
  // The face starts 10 units up, so a release that reset it to zero instead of its starting place
  // would show.
  auto& face = Element("Face", image->rectTransform(), {0.5f, 0.5f}, {300, 120}, {0, 10});
  auto& g = image->gameObject().AddComponent<GButton>();
  g.graphic = &face;
  g.isScale = true;
  g.tints = {labelImage};
  h.StepFrames(1);
  Down();
  EXPECT_TRUE(g.pressedDown);
  // Pressing lowers the face by 22, from 10 to -12. Position and scale are there after a single
  // frame, while the tint is given 0.15 s.
  EXPECT_EQ(face.anchoredPosition, glm::vec2(0, 10 - 22));
  EXPECT_FLOAT_EQ(face.transform().localScale().x, 0.9f);
  EXPECT_EQ(Sounds().back().name, SoundNames::kButton);
  EXPECT_FLOAT_EQ(Sounds().back().volume, 1.f);
  h.Step(0.15f);
  EXPECT_EQ(labelImage->tint, g.tintColor);
  Up();
  EXPECT_FALSE(g.pressedDown);
  EXPECT_EQ(face.anchoredPosition, glm::vec2(0, 10));
  EXPECT_FLOAT_EQ(face.transform().localScale().x, 1.f);
  h.Step(0.15f);
  EXPECT_EQ(labelImage->tint, glm::vec4(1.f));
  // A non-interactable engine button on the same object is enough to make GButton refuse: the
  // decline sound plays and the face stays at 10.
  auto& button = image->gameObject().AddComponent<eng::Button>();
  button.interactable = false;
  Down();
  EXPECT_EQ(Sounds().back().name, SoundNames::kDecline);
  EXPECT_EQ(face.anchoredPosition, glm::vec2(0, 10));
}

TEST_F(ButtonsTest, AdvancedButtonFollowsTheFingerOffAndBackOn) {
  auto& face = Element("Face", image->rectTransform(), {0.5f, 0.5f}, {300, 120});
  auto& a = image->gameObject().AddComponent<AdvancedButton>();
  a.graphic = &face;
  a.isScalable = true;
  a.scaleTo = 0.8f;
  a.isShadowLike = false;
  h.StepFrames(1);
  Down();
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(face.transform().localScale().x, 0.8f);
  EXPECT_EQ(face.anchoredPosition, glm::vec2(0));  // not shadow-like: the face stays put
  eng::Input::FeedPointerMove(canvas().CanvasToScreen({100, 100}));
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(face.transform().localScale().x, 1.f);
  EXPECT_EQ(face.anchoredPosition, glm::vec2(0));
  eng::Input::FeedPointerMove(canvas().CanvasToScreen(kCentre));
  h.Step(0.15f);
  EXPECT_FLOAT_EQ(face.transform().localScale().x, 0.8f);
  // The press and the slide back on buzz once each; sliding off adds nothing.
  EXPECT_EQ(Light(), 2);
}

TEST_F(ButtonsTest, VibrationTogglesBuzzOnlyWhenTurnedOn) {
  auto& toggle = image->gameObject().AddComponent<ButtonVibrate>();
  toggle.spriteOn = "mobile";
  toggle.spriteOff = "bell";
  h.StepFrames(1);
  // The setting starts on, so this first press turns it off, and that makes no buzz.
  ASSERT_TRUE(canvas().Press("Screen/Play"));
  EXPECT_FALSE(GameData::GetIsVibrate());
  EXPECT_EQ(Light(), 0);
  ASSERT_TRUE(canvas().Press("Screen/Play"));
  EXPECT_TRUE(GameData::GetIsVibrate());
  EXPECT_EQ(Light(), 1);
  // The sliding switch does the same.
  auto& track = Element("Switch", screen, {0.5f, 0.2f}, {200, 90});
  WithImage(track);
  auto& knob = Element("Knob", &track, {0.5f, 0.5f}, {80, 80});
  auto& sw = track.gameObject().AddComponent<VibrateButton>();
  sw.knob = &knob;
  h.StepFrames(1);
  // The knob rests at +50 because the toggle above left vibration on; both controls read the same
  // setting.
  EXPECT_FLOAT_EQ(knob.anchoredPosition.x, 50.f);
  ASSERT_TRUE(canvas().Press("Screen/Switch"));
  // Gives the knob time to slide across to -50.
  h.Step(0.2f);
  EXPECT_FALSE(GameData::GetIsVibrate());
  EXPECT_FLOAT_EQ(knob.anchoredPosition.x, -50.f);
  // Still the one buzz from the first toggle, since switching off adds none.
  EXPECT_EQ(Light(), 1);
  ASSERT_TRUE(canvas().Press("Screen/Switch"));
  EXPECT_EQ(Light(), 2);
}

TEST_F(ButtonsTest, SoundTogglesFlipTheSettingAndClickWhenOn) {
  auto& toggle = image->gameObject().AddComponent<ButtonSound>();
  toggle.spriteOn = "volume-up";
  toggle.spriteOff = "volume-off";
  h.StepFrames(1);
  // Kept as a pointer, so the last comparison proves that the very same sprite returns when sound
  // is back on.
  const eng::Sprite* on = image->sprite;
  ASSERT_TRUE(canvas().Press("Screen/Play"));
  EXPECT_FALSE(GameData::GetIsSound());
  EXPECT_NE(image->sprite, on);
  ASSERT_TRUE(canvas().Press("Screen/Play"));
  EXPECT_TRUE(GameData::GetIsSound());
  EXPECT_EQ(image->sprite, on);
  auto& track = Element("Switch", screen, {0.5f, 0.2f}, {200, 90});
  WithImage(track);
  // Sound is on again at this point, so the switch's first press turns it off and its second turns
  // it on.
  track.gameObject().AddComponent<SoundButton>();
  h.StepFrames(1);
  ASSERT_TRUE(canvas().Press("Screen/Switch"));  // off: the click is not heard
  EXPECT_EQ(NativeSoundPool::playingStreams(), 0);
  ASSERT_TRUE(canvas().Press("Screen/Switch"));
  // The click is looked for among the native pool's streams, not in the effect list that Sounds()
  // reads.
  EXPECT_EQ(NativeSoundPool::playingStreams(), 1);
}

}  // namespace
}  // namespace tt::test
