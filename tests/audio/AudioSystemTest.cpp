// The sound-effect players over the real clips on the silent output: the sound setting,
// missing clips, the life of an effect, pausing, the board's forwarder and the sound log.
#include <gtest/gtest.h>

#include <fstream>

#include "audio/AudioSystem.h"
#include "audio/NativeSoundPool.h"
#include "audio/Sfx.h"
#include "audio/SoundLog.h"
#include "audio/SoundNames.h"
#include "audio/sfxCtrl.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

// Each test drives the static players from a fresh fixture, steps the harness clock, then reads
// the outcome from three places: the list of live effects, the engine's active voices and the text
// of the sound log. SetUp opens the preferences first, then the silent output, then loads the
// clips, and stops the test if none were found. Lifetimes are measured against the real clip
// length, so a replaced clip needs no new numbers here.
class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
    eng::Audio::Open(eng::AudioOutput::Silent);
    AudioSystem::Init();
    ASSERT_FALSE(AudioSystem::allMusic().empty()) << "run with TT_ASSETS=<build>/assets";
  }
  size_t Effects() const { return AudioSystem::sfxGo() ? AudioSystem::sfxGo()->transform().children().size() : 0; }
  // Closes the log before reading it, so sounds played after this call are not recorded. A missing
  // file also reads as no lines, which is why the tests first assert that Open succeeded.
  std::vector<std::string> LogLines() {
    SoundLog::Close();
    std::ifstream in(logFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  test::GameHarness h;
  // Built from h, so it must stay declared after it: members are initialised in declaration order.
  std::string logFile = (h.saveDir() / "sounds.tsv").string();
};

TEST_F(AudioSystemTest, SoundOffCreatesAndPlaysNothing) {
  // The log is open before anything is requested, so its emptiness at the end shows that refused
  // sounds are not logged either.
  ASSERT_TRUE(SoundLog::Open(logFile));
  GameData::SetIsSound(false);
  AudioSystem::playEffect(SoundNames::kMatch, 1.f);
  AudioSystem::PlayOneShotEffect(SoundNames::kMatch);
  EXPECT_EQ(AudioSystem::playEffectLoop(SoundNames::kClock, 1.f), nullptr);
  EXPECT_EQ(AudioSystem::playEffectWithDelay(SoundNames::kMatch, 1.f, 0.3f, true), nullptr);
  EXPECT_EQ(AudioSystem::playEffectWithPitch(SoundNames::kWhoosh, 0.5f, 0.f, 0.7f), nullptr);
  Sfx::Play(SoundNames::kTouch, 0.8f);
  NativeSoundPool::PlayEffect(SoundNames::kToggle, 0.f, 1.f, 1.f);
  h.StepFrames(2);
  EXPECT_TRUE(Sfx::muted());
  EXPECT_EQ(Effects(), 0u);
  EXPECT_EQ(eng::Audio::activeVoices(), 0);
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(AudioSystemTest, OneShotLivesTwiceItsLengthLoopUntilRemoved) {
  const float length = AudioSystem::allMusic().at(SoundNames::kMatch)->length();
  AudioSystem::playEffect(SoundNames::kMatch, 1.f);
  sfxCtrl* loop = AudioSystem::playEffectLoop(SoundNames::kClock, 0.6f);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(AudioSystem::sfxs().size(), 2u);
  h.StepFrames(1);
  ASSERT_NE(loop->AS, nullptr);
  EXPECT_TRUE(loop->AS->isPlaying());
  EXPECT_FLOAT_EQ(loop->AS->volume(), 0.6f);
  // The two checks bracket the expiry at twice the length. For a 1 s clip they fall just after 1.9
  // s and 2.1 s: the one-shot is still listed at the first and gone at the second, leaving the
  // loop.
  h.Step(2.f * length - 0.1f);
  EXPECT_EQ(AudioSystem::sfxs().size(), 2u);
  h.Step(0.2f);
  EXPECT_EQ(AudioSystem::sfxs().size(), 1u);
  h.Step(10.f);
  ASSERT_EQ(AudioSystem::sfxs().size(), 1u);  // a loop never expires by itself
  EXPECT_TRUE(loop->AS->isPlaying());
  EXPECT_FLOAT_EQ(loop->AS->pitch(), 1.f);
  AudioSystem::RemoveEffect(loop);
  h.StepFrames(1);
  EXPECT_EQ(Effects(), 0u);
  EXPECT_EQ(eng::Audio::activeVoices(), 0);
}

TEST_F(AudioSystemTest, DelayedEffectSoundsBeforeItExpires) {
  sfxCtrl* fx = AudioSystem::playEffectWithDelay(SoundNames::kMatch, 1.f, 5.f, true);
  ASSERT_NE(fx, nullptr);
  h.StepFrames(1);
  EXPECT_GE(fx->AS->pitch(), sfxCtrl::kMinRandomPitch);
  EXPECT_LE(fx->AS->pitch(), sfxCtrl::kMaxRandomPitch);
  // Just past the 5 s delay the effect must be listed and playing, so the delay has to be added to
  // its life. Counted from creation alone, a 1 s clip would have expired at 2 s without a sound.
  h.Step(5.05f);
  ASSERT_EQ(AudioSystem::sfxs().size(), 1u);
  EXPECT_TRUE(fx->AS->isPlaying());
}

TEST_F(AudioSystemTest, MissingClipWarnsOnceAndEndsSilently) {
  test::LogCapture log;
  sfxCtrl* a = AudioSystem::playEffectWithPitch("no such sound", 1.f, 0.f, 1.f);
  AudioSystem::playEffect("no such sound", 1.f);
  ASSERT_NE(a, nullptr);
  // Checked before stepping, because the effect is gone two frames later and the pointer must not
  // be used after that.
  EXPECT_EQ(a->sfx, nullptr);
  h.StepFrames(2);
  EXPECT_EQ(Effects(), 0u);
  EXPECT_TRUE(AudioSystem::sfxs().empty());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no such sound"), 1u);
  AudioSystem::playEffect(SoundNames::kMatch, 1.f);  // others play on
  h.StepFrames(1);
  EXPECT_EQ(eng::Audio::activeVoices(), 1);
}

TEST_F(AudioSystemTest, PausingTwiceAndResumingOnceLeavesItPlaying) {
  const float length = AudioSystem::allMusic().at(SoundNames::kMatch)->length();
  sfxCtrl* fx = AudioSystem::playEffectWithDelay(SoundNames::kMatch, 1.f, 0.f, false);
  h.StepFrames(1);
  AudioSystem::PauseSound();
  // A second pause on an effect already paused by PauseSound. Pauses are not counted, so the
  // single ResumeSound below is enough.
  fx->PauseSfx();
  EXPECT_FALSE(fx->AS->isPlaying());
  h.Step(3.f * length);  // a paused effect does not age
  ASSERT_EQ(AudioSystem::sfxs().size(), 1u);
  AudioSystem::ResumeSound();
  EXPECT_TRUE(fx->AS->isPlaying());
  // No margin is needed: the frame stepped before the pause has already used up part of the life.
  h.Step(2.f * length);
  EXPECT_TRUE(AudioSystem::sfxs().empty());
}

TEST_F(AudioSystemTest, GamePauseHoldsAnEffectsLife) {
  const float length = AudioSystem::allMusic().at(SoundNames::kMatch)->length();
  AudioSystem::playEffect(SoundNames::kMatch, 1.f);
  h.StepFrames(1);
  AudioSystem::SetGamePaused(true);
  // Longer than the whole life of two lengths, so the effect would be gone if it aged during the
  // game pause.
  h.Step(3.f * length);
  EXPECT_EQ(AudioSystem::sfxs().size(), 1u);
  AudioSystem::SetGamePaused(false);
  h.Step(2.f * length + 0.1f);
  EXPECT_TRUE(AudioSystem::sfxs().empty());
}

TEST_F(AudioSystemTest, BoardForwarderAndSoundLog) {
  ASSERT_TRUE(SoundLog::Open(logFile));
  h.Step(1.f);
  Sfx::Play(SoundNames::kWhoosh, 0.5f, 0.f, 0.7f);
  AudioSystem::playEffectWithDelay(SoundNames::kMatch, 1.f, 0.3f, false);
  NativeSoundPool::PlayEffect(SoundNames::kToggle, 0.25f, 1.f, 1.f);
  h.StepFrames(1);
  // Two, not three: the native pool's sound is logged but is not in this list.
  ASSERT_EQ(AudioSystem::sfxs().size(), 2u);
  EXPECT_FLOAT_EQ(AudioSystem::sfxs()[0]->AS->pitch(), 0.7f);
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "1.000\tShort_Whoosh_9\t0.50");
  // Lines keep the order of the calls while the time includes the delay: 1.0 + 0.3 gives 1.300,
  // written ahead of the later call's 1.0 + 0.25 = 1.250.
  EXPECT_EQ(lines[1], "1.300\tmatch\t1.00");  // when it starts to sound
  EXPECT_EQ(lines[2], "1.250\tbutton\t1.00");
  h.Step(3.f);  // one-shots all
  EXPECT_TRUE(AudioSystem::sfxs().empty());
}

TEST_F(AudioSystemTest, NativePoolHasNineStreamsAndTheMuteKey) {
  for (int i = 0; i < 12; ++i) NativeSoundPool::PlayEffect("button.mp3", 0.f, 1.f, 1.f);
  EXPECT_EQ(NativeSoundPool::playingStreams(), NativeSoundPool::kStreams);
  EXPECT_EQ(eng::Audio::activeVoices(), NativeSoundPool::kStreams);
  // The streams were started as "button.mp3" and this name has no extension, yet one call stops
  // them all: the extension does not count.
  NativeSoundPool::RemoveEffect(SoundNames::kToggle);
  EXPECT_EQ(NativeSoundPool::playingStreams(), 0);
  test::LogCapture log;
  NativeSoundPool::PlayEffect("no such sound", 0.f, 1.f, 1.f);
  // Same missing sound with an extension, so it shares the single warning.
  NativeSoundPool::PlayEffect("no such sound.mp3", 0.f, 1.f, 1.f);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "native sound 'no such sound'"), 1u);
  EXPECT_EQ(NativeSoundPool::playingStreams(), 0);
  // The streams are free and the clip exists, so only this preference can keep the next request
  // silent. It is read at play time, with no new Init.
  eng::Prefs::SetInt(NativeSoundPool::kMuteKey, NativeSoundPool::kMuted);
  NativeSoundPool::PlayEffect(SoundNames::kToggle, 0.f, 1.f, 1.f);
  EXPECT_EQ(NativeSoundPool::playingStreams(), 0);
}

}  // namespace
}  // namespace tt
