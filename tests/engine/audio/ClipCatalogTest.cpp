// The built assets hold every clip the game plays by name, each fit to play and unlike the
// others. The list is the game's catalogue of sounds, written out here on purpose: a clip
// dropped from the synthesiser must fail this test.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "support/GameHarness.h"
#include "synth/SoundAnalysis.h"

namespace {

using tt::synth::SoundAnalysis;

const char* const kSounds[] = {
    "Button2", "cat-ngao", "ui_decline", "touch 1", "match", "take magic candy", "Short_Whoosh_9", "Clock",
    "activate_bonus", "areablaster_bonus", "blaster", "Counter_one_shot", "meow_sad", "Update Cut", "GameOver",
    "Lose Orchestral", "Win Orchestral", "cute-cat-meo", "Sound -008", "Sound -009", "Coin Fountain",
    "Achievement 2", "Decide", "meow_adbreak", "Correct", "create_bonus",
};

struct Loaded {
  std::string path;
  bool loop;
  tt::synth::SoundStats stats;
};

TEST(ClipCatalog, EveryNamedClipIsBuiltCleanAndDistinct) {
  tt::test::GameHarness h;
  std::vector<Loaded> clips;
  for (const char* name : kSounds) clips.push_back({std::string("Sounds/") + name, false, {}});
  clips.push_back({"Musics/button", false, {}});

  for (Loaded& c : clips) {
    auto clip = eng::AudioClip::Load(c.path);
    ASSERT_NE(clip, nullptr) << c.path;
    eng::WavData wav{clip->frequency(), clip->channels(), clip->data()};
    c.stats = SoundAnalysis::Measure(wav);
    for (const std::string& p : SoundAnalysis::Problems(c.stats, c.loop)) ADD_FAILURE() << c.path << ": " << p;
    if (!c.loop) {
      EXPECT_LE(clip->length(), 2.5f) << c.path << " is an effect, keep it short";
    }
  }
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j)
      EXPECT_GE(SoundAnalysis::Distance(clips[i].stats, clips[j].stats), SoundAnalysis::kMinDistance)
          << clips[i].path << " and " << clips[j].path << " sound alike";
}

TEST(ClipCatalog, TheAnalysisTellsSilenceClicksAndCopiesApart) {
  // Guards the checks above: a silent clip, a clip that starts mid-wave, and a copy.
  eng::WavData silent{44100, 1, std::vector<int16_t>(4410, 0)};
  EXPECT_FALSE(SoundAnalysis::Problems(SoundAnalysis::Measure(silent), false).empty());

  eng::WavData tone{44100, 1, {}};
  for (int i = 0; i < 8820; ++i) tone.samples.push_back(static_cast<int16_t>(29000 * std::sin(0.1 * i + 1)));
  const auto stats = SoundAnalysis::Measure(tone);
  EXPECT_FALSE(SoundAnalysis::Problems(stats, false).empty()) << "hard edges click";
  EXPECT_LT(SoundAnalysis::Distance(stats, stats), SoundAnalysis::kMinDistance);
}

}  // namespace
