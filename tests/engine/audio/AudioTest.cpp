/*
 * Plays short generated clips through the audio engine, moves time on with a game harness, and
 * checks which sounds still count as playing and how many voices are in use. Most cases drive an
 * AudioSource on a scene object; the voice cases call Audio directly and keep the handles it
 * returns. Each timing check steps to just before an expected end and then just past it. The
 * listener's pause, mute and volume are global, so they act on sources the test never passes to
 * them. The device cases open the OpenAL output explicitly; the others rely on the harness's
 * silent one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using eng::Audio;
using eng::AudioClip;
using eng::AudioListener;
using eng::AudioSource;
using tt::test::GameHarness;
using tt::test::LogCapture;

// A clip of the given length in seconds (1 kHz sample rate keeps it small).
std::shared_ptr<AudioClip> Clip(float seconds, int channels = 1) {
  // Seconds become whole frames before the channel count multiplies them, so a stereo clip never
  // ends in half a frame: 2 s with 2 channels gives 2000 frames, or 4000 samples.
  eng::WavData wav{1000, channels, std::vector<int16_t>(static_cast<size_t>(seconds * 1000) * channels, 100)};
  return AudioClip::FromWav("test", std::move(wav));
}

struct AudioFixture : ::testing::Test {
  // Must stay above source, whose initialiser already uses the harness's scene; members are
  // initialised in declaration order.
  GameHarness h;
  AudioSource& source = h.scene().CreateGameObject("Sound").AddComponent<AudioSource>();
};

TEST_F(AudioFixture, SilentOutputEndsASoundAfterItsLengthInUnscaledTime) {
  EXPECT_TRUE(Audio::silent());
  source.SetClip(Clip(0.5f));
  source.Play();
  eng::Time::SetTimeScale(0);  // a stopped game clock does not stop sound
  h.Step(0.45f);
  EXPECT_TRUE(source.isPlaying());
  h.Step(0.1f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, PitchDelayAndLoopShapeTheTiming) {
  struct Case {
    float pitch;
    float delay;
    bool loop;
    // Both are counted from the PlayDelayed call, so they include the delay. A negative endedBy
    // skips the check for an end.
    float stillPlayingAt, endedBy;  // seconds
  } cases[] = {
      {2.f, 0.f, false, 0.45f, 0.55f},  // a 1 s clip at double speed lasts 0.5 s
      {1.f, 0.5f, false, 1.45f, 1.55f}, // delay then the whole clip
      {1.f, 0.f, true, 5.f, -1.f},      // a loop never ends by itself
  };
  for (const Case& c : cases) {
    source.SetClip(Clip(1.f));
    source.SetPitch(c.pitch);
    source.SetLoop(c.loop);
    source.PlayDelayed(c.delay);
    const float started = eng::Time::unscaledTime();
    h.Step(c.stillPlayingAt);
    EXPECT_TRUE(source.isPlaying()) << "pitch " << c.pitch << " delay " << c.delay;
    if (c.endedBy > 0) {
      // Steps only what is left according to the clock, so rounding in the first step does not add
      // up. In the first row that is about 0.55 - 0.45 = 0.1 s.
      h.Step(c.endedBy - (eng::Time::unscaledTime() - started));
      EXPECT_FALSE(source.isPlaying()) << "pitch " << c.pitch << " delay " << c.delay;
    }
    // The looping row ends only here, and the shared source must be idle before the next row
    // reuses it.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
  }
}

TEST_F(AudioFixture, GlobalPauseHoldsEverySoundWhereItIs) {
  source.SetClip(Clip(1.f));
  source.Play();
  auto& menu = h.scene().CreateGameObject("Menu").AddComponent<AudioSource>();
  menu.SetClip(Clip(1.f));
  menu.SetIgnoreListenerPause(true);
  menu.Play();
  auto& delayed = h.scene().CreateGameObject("Later").AddComponent<AudioSource>();
  delayed.SetClip(Clip(0.2f));
  delayed.PlayDelayed(0.5f);
  // At 0.6 s the first source is 0.6 s into its 1 s clip, and the delayed one, started at 0.5 s,
  // is 0.1 s into its 0.2 s clip.
  h.Step(0.6f);
  EXPECT_TRUE(delayed.isPlaying());

  AudioListener::SetPaused(true);
  EXPECT_TRUE(AudioListener::paused());
  // Far longer than any clip has left, so whatever still plays afterwards was truly held. The menu
  // sound had 0.4 s to go and runs out.
  h.Step(3.f);
  EXPECT_TRUE(source.isPlaying()) << "paused sounds still count as playing";
  EXPECT_FALSE(menu.isPlaying()) << "a sound that ignores the pause ran to its end";

  AudioListener::SetPaused(false);
  h.Step(0.3f);
  EXPECT_TRUE(source.isPlaying()) << "0.4 s of the clip were left";
  h.Step(0.2f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, DelayDoesNotRunWhilePaused) {
  AudioListener::SetPaused(true);
  source.SetClip(Clip(0.2f));
  source.PlayDelayed(0.3f);
  // Delay and clip together last 0.5 s, so both would be over by now if the pause did not hold
  // them. After it, 0.4 s covers the 0.3 s delay and half the clip, and 0.2 s more passes the end.
  h.Step(2.f);
  AudioListener::SetPaused(false);
  h.Step(0.4f);
  EXPECT_TRUE(source.isPlaying());
  h.Step(0.2f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, MuteAndVolumeChangeLoudnessNotTiming) {
  AudioListener::SetVolume(0.4f);
  AudioListener::SetMute(true);
  source.SetClip(Clip(0.5f));
  source.Play();
  h.Step(0.4f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(AudioListener::muted());
  AudioListener::SetMute(false);
  // Muting leaves the stored volume alone, so unmuting brings back the same level.
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
  // Volume is capped at 1, so 3 reads back as 1.
  AudioListener::SetVolume(3.f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
  h.Step(0.2f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, OneShotsOverlapAndStopEndsThemAll) {
  source.SetClip(Clip(0.2f));
  source.Play();
  // Each one-shot takes a voice of its own beside the source's main clip, hence three voices.
  source.PlayOneShot(Clip(1.f), 0.5f);
  source.PlayOneShot(Clip(1.f));
  EXPECT_EQ(Audio::activeVoices(), 3);
  // The 0.2 s main clip is over by now, so isPlaying can only be answering for the one-shots.
  h.Step(0.5f);
  EXPECT_TRUE(source.isPlaying()) << "the one-shots are still sounding";
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Audio::activeVoices(), 0);
}

TEST_F(AudioFixture, PauseUnPauseAndDisablingTheSource) {
  source.SetClip(Clip(0.5f));
  source.Play();
  source.Pause();
  // A source's own pause reports not playing, unlike the listener's global pause, under which
  // sounds still count as playing.
  EXPECT_FALSE(source.isPlaying());
  // Twice the clip's length: if time ran on during the pause, nothing would be left to resume.
  h.Step(1.f);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying()) << "a paused sound keeps its place";
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_FALSE(source.isPlaying()) << "an inactive source stays quiet";
  EXPECT_EQ(Audio::activeVoices(), 0);
}

TEST_F(AudioFixture, DestroyingASourceFreesItsVoices) {
  source.SetClip(Clip(5.f));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(Clip(5.f));
  h.scene().Destroy(source.gameObject());
  // One frame is far too short for the loop or the 5 s one-shot to finish, so a count of zero can
  // only come from the destruction.
  h.StepFrames(1);
  EXPECT_EQ(Audio::activeVoices(), 0);
}

TEST(AudioVoices, AFullTableTakesTheOldestOneShotNeverALoop) {
  GameHarness h;
  eng::VoiceParams looping;
  looping.loop = true;
  const auto loopVoice = Audio::Play(Clip(1.f), looping);
  std::vector<eng::VoiceHandle> shots;
  // With the loop these fill the table exactly. No frame is stepped in this test, so no voice is
  // freed by a clip reaching its end.
  for (int i = 0; i < Audio::kMaxVoices - 1; ++i) shots.push_back(Audio::PlayOneShot(Clip(10.f)));
  EXPECT_EQ(Audio::activeVoices(), Audio::kMaxVoices);

  const auto extra = Audio::PlayOneShot(Clip(10.f));
  EXPECT_TRUE(Audio::IsPlaying(extra));
  EXPECT_FALSE(Audio::IsPlaying(shots.front())) << "the oldest one-shot gave up its voice";
  EXPECT_TRUE(Audio::IsPlaying(shots[1]));
  EXPECT_TRUE(Audio::IsPlaying(loopVoice));
  Audio::Stop(shots.front());  // a stale handle must not stop the voice's new sound
  EXPECT_TRUE(Audio::IsPlaying(extra));

  // Turns every voice into a loop: the one-shots are replaced one by one until none is left to
  // take. The log capture starts afterwards, so it sees only the final refusal.
  for (int i = 0; i < Audio::kMaxVoices; ++i) Audio::Play(Clip(1.f), looping);
  LogCapture log;
  EXPECT_FALSE(Audio::Play(Clip(1.f), looping).valid()) << "every voice loops: refused";
  EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0u);
}

TEST(AudioVoices, ADelayedOneShotStartsWithoutAnyAudioSource) {
  GameHarness h;
  eng::VoiceParams later;
  later.delay = 0.5f;
  const auto v = Audio::Play(Clip(0.2f), later);
  // 0.5 s of delay plus 0.1 s of the 0.2 s clip. Had the voice started only at the query below, it
  // would last until 0.8 s and still be playing at 0.75 s.
  h.Step(0.6f);
  EXPECT_TRUE(Audio::IsPlaying(v));
  h.Step(0.15f);  // started at 0.5 s by the frame update, not late at the first query
  EXPECT_FALSE(Audio::IsPlaying(v));
  EXPECT_EQ(Audio::activeVoices(), 0);
}

TEST(AudioClips, LoadCachesAndReportsAMissingClipOnce) {
  GameHarness h;
  LogCapture log;
  EXPECT_EQ(AudioClip::Load("Sounds/no such clip"), nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/no such clip"), nullptr);
  // The second failed load is silent, so asking for a missing clip repeatedly does not flood the
  // log.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no such clip"), 1u);
  EXPECT_EQ(AudioClip::Load("../../etc/passwd"), nullptr);
  auto a = AudioClip::Load("Sounds/match");
  ASSERT_NE(a, nullptr) << "run with TT_ASSETS pointing at the built assets";
  EXPECT_EQ(AudioClip::Load("Sounds/match"), a);
  EXPECT_EQ(a->name(), "match");
}

// OpenAL Soft's null driver (the tests' ALSOFT_DRIVERS=null): the device path runs for real.
TEST(AudioDevice, OpenAlTakesTheSameCallsAndLogsNothingLouderThanInformation) {
  GameHarness h;
  LogCapture log;
  Audio::Open(eng::AudioOutput::Device);
  ASSERT_FALSE(Audio::silent()) << "the null driver should open";
  auto& source = h.scene().CreateGameObject("Sound").AddComponent<AudioSource>();
  source.SetClip(Clip(2.f, 2));
  source.SetVolume(0.5f);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  AudioListener::SetPaused(true);
  AudioListener::SetMute(true);
  h.StepFrames(2);
  EXPECT_TRUE(source.isPlaying());
  AudioListener::SetPaused(false);
  source.PlayOneShot(Clip(2.f));
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  // Held in a variable so that the clip outlives Close and is released only after the device is
  // gone.
  auto clip = Clip(0.1f);
  Audio::PlayOneShot(clip);
  Audio::Close();
  clip.reset();  // its device copy went with the device
  EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0u);
  EXPECT_TRUE(Audio::silent()) << "after Close, any call opens the silent output";
}

// OpenAL Soft reads ALSOFT_DRIVERS once per process, so this runs in a fresh child process.
TEST(AudioDevice, NoDeviceFallsBackToSilentQuietly) {
  // In this style the child runs the test binary afresh instead of continuing a fork, so the
  // variable is set before OpenAL Soft first reads it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failed expectations inside the child would not reach the parent, so all conditions are folded
  // into the exit code.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        GameHarness h;
        LogCapture log;
        Audio::Open(eng::AudioOutput::Device);
        const auto v = Audio::PlayOneShot(Clip(0.1f));
        const bool ok = Audio::silent() && Audio::IsPlaying(v) && log.Count(eng::LogLevel::Info, "silent output") == 1 &&
                        log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error) == 0;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
