// tt_synth: writes every sound clip of the game as a WAV file under an assets folder, and
// refuses (exit 1) when a clip is silent, clips, clicks at its edges, is too long, has a
// loop seam, or is near-identical to another clip. Deterministic: same bytes every run.
//
//   tt_synth <assets-dir> [--stamp FILE] [--report]   (--report: one line of numbers per clip)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Effects.h"
#include "Recipes.h"
#include "SoundAnalysis.h"
#include "engine/audio/WavFile.h"

namespace fs = std::filesystem;
using namespace tt::synth;

namespace {

eng::WavData ToPcm(const Buffer& b) {
  eng::WavData wav;
  wav.sampleRate = Buffer::kRate;
  wav.channels = b.channels();
  wav.samples.reserve(b.data().size());
  for (float s : b.data())
    wav.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)));
  return wav;
}

struct Rendered {
  eng::WavData wav;
  SoundStats stats;
  double ms = 0;  // render time
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tt_synth <assets-dir> [--stamp FILE]\n");
    return 2;
  }
  const fs::path out = argv[1];
  fs::path stamp;
  bool report = false;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--stamp" && i + 1 < argc) stamp = argv[++i];
    else if (std::string(argv[i]) == "--report") report = true;
  }

  const auto began = std::chrono::steady_clock::now();
  const auto& recipes = Recipes::All();
  const float peak = static_cast<float>(std::pow(10.0, SoundAnalysis::kPeakDb / 20));
  std::vector<Rendered> done(recipes.size());
  // Clips are independent: render them side by side, any long loop first so it does not
  // start last and hold up the build.
  std::vector<size_t> order(recipes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_partition(order.begin(), order.end(), [&](size_t i) { return recipes[i].loop; });
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (unsigned w = 0; w < threads; ++w)
    workers.emplace_back([&] {
      for (size_t n; (n = next++) < order.size();) {
        const size_t i = order[n];
        const auto t0 = std::chrono::steady_clock::now();
        Noise noise = Noise::ForName(recipes[i].name);
        Buffer b = recipes[i].render(noise);
        Effects::Finish(b, peak, recipes[i].loop);
        done[i].wav = ToPcm(b);
        done[i].stats = SoundAnalysis::Measure(done[i].wav);
        done[i].ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      }
    });
  for (auto& t : workers) t.join();

  if (report)
    for (size_t i = 0; i < recipes.size(); ++i) {
      const SoundStats& st = done[i].stats;
      std::printf("%-8s %-20s %5.2f s  peak %5.1f dB  rms %5.1f dB  %4.0f ms\n", recipes[i].folder.c_str(),
                  recipes[i].name.c_str(), st.seconds, st.peakDb, st.rmsDb, done[i].ms);
    }
  int failures = 0;
  for (size_t i = 0; i < recipes.size(); ++i)
    for (const std::string& p : SoundAnalysis::Problems(done[i].stats, recipes[i].loop)) {
      std::fprintf(stderr, "tt_synth: %s/%s: %s\n", recipes[i].folder.c_str(), recipes[i].name.c_str(), p.c_str());
      ++failures;
    }
  double closest = 1e9;
  std::string closestPair;
  for (size_t i = 0; i < recipes.size(); ++i)
    for (size_t j = i + 1; j < recipes.size(); ++j) {
      const double d = SoundAnalysis::Distance(done[i].stats, done[j].stats);
      if (d < closest) closest = d, closestPair = recipes[i].name + "\" and \"" + recipes[j].name;
      if (d < SoundAnalysis::kMinDistance) {
        std::fprintf(stderr, "tt_synth: \"%s\" and \"%s\" sound alike (%.2f)\n", recipes[i].name.c_str(),
                     recipes[j].name.c_str(), d);
        ++failures;
      }
    }
  if (failures) return 1;

  for (size_t i = 0; i < recipes.size(); ++i) {
    const fs::path dir = out / recipes[i].folder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!eng::WavFile::Write(dir / (recipes[i].name + ".wav"), done[i].wav)) {
      std::fprintf(stderr, "tt_synth: cannot write %s\n", (dir / (recipes[i].name + ".wav")).string().c_str());
      return 1;
    }
  }
  if (!stamp.empty()) std::ofstream(stamp) << recipes.size() << "\n";
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  std::printf("tt_synth: %zu clips in %.0f ms, closest pair \"%s\" at %.2f\n", recipes.size(), ms,
              closestPair.c_str(), closest);
  return 0;
}
