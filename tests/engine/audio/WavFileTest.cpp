/*
 * Checks the WAV reader and writer, first by a round trip through real files and then by parsing
 * byte buffers altered by hand. Most cases encode a small valid clip and change bytes at fixed
 * offsets, so they depend on the encoder's layout: a 12-byte RIFF header, a 24-byte format chunk,
 * then the data chunk at offset 36. Damaged sizes must still yield the whole frames present, while
 * unsupported formats must fail with a reason.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/audio/WavFile.h"

namespace {

using eng::WavData;
using eng::WavFile;

// Encodes an empty mono clip and overwrites its format fields, low byte first. The block size at
// offset 32 follows from the others: 3 channels of 16 bits give 6 bytes.
std::vector<uint8_t> Header(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  eng::WavData wav{static_cast<int>(rate), 1, {}};
  auto bytes = WavFile::Encode(wav);
  auto put16 = [&](size_t at, uint16_t v) { bytes[at] = v & 0xFF, bytes[at + 1] = v >> 8; };
  put16(20, tag);
  put16(22, channels);
  put16(32, static_cast<uint16_t>(channels * bits / 8));
  put16(34, bits);
  return bytes;
}

TEST(WavFile, RoundTripsMonoAndStereoThroughAFile) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("tt-wav-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (int channels : {1, 2}) {
    WavData wav{22050, channels, {0, 1, -1, 32767, -32768, 1234, -4321, 7}};
    const auto file = dir / ("clip" + std::to_string(channels) + ".wav");
    ASSERT_TRUE(WavFile::Write(file, wav));
    std::string error;
    auto back = WavFile::Read(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->channels, channels);
    EXPECT_EQ(back->samples, wav.samples);
    // The same 8 samples make 8 mono frames or 4 stereo ones.
    EXPECT_EQ(back->frames(), 8u / channels);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
  }
  std::filesystem::remove_all(dir);
}

TEST(WavFile, SkipsUnknownChunksAndHonoursOddPadding) {
  auto bytes = WavFile::Encode({8000, 1, {5, 6, 7}});
  // Insert an odd-sized "LIST" chunk (3 bytes + 1 pad) between "fmt " and "data".
  const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // The RIFF size field is not updated, so the parse must also cope with a total that is 12 bytes
  // short.
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  auto wav = WavFile::Parse(bytes);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->samples, (std::vector<int16_t>{5, 6, 7}));
}

TEST(WavFile, TruncatedDataKeepsTheWholeFramesPresent) {
  auto bytes = WavFile::Encode({8000, 2, {1, 2, 3, 4, 5, 6}});
  // Of 12 data bytes 9 remain: two whole 4-byte frames and one spare byte, which is dropped.
  bytes.resize(bytes.size() - 3);  // cuts the last stereo frame in half
  auto wav = WavFile::Parse(bytes);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->samples, (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST(WavFile, RefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto noRiff = WavFile::Encode({8000, 1, {1}});
  std::memcpy(noRiff.data(), "RIFX", 4);
  auto noData = WavFile::Encode({8000, 1, {}});
  // Cuts right after the format chunk, before the data chunk's header.
  noData.resize(36);
  auto dataFirst = WavFile::Encode({8000, 1, {1}});
  // Offset 12 holds the format chunk's name, so the parser now meets data before any format.
  std::memcpy(dataFirst.data() + 12, "data", 4);
  const Case cases[] = {
      {"empty", {}},
      {"not RIFF", noRiff},
      {"8-bit", Header(1, 1, 8000, 8)},
      {"float", Header(3, 1, 8000, 16)},
      {"three channels", Header(1, 3, 8000, 16)},
      {"zero rate", Header(1, 1, 0, 16)},
      {"no data chunk", noData},
      {"data before format", dataFirst},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(WavFile::Parse(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(WavFile, ADeclaredSizeLargerThanTheFileIsNotTrusted) {
  auto bytes = WavFile::Encode({8000, 1, {9, 9}});
  bytes[40] = bytes[41] = bytes[42] = 0xFF;  // data chunk claims ~16 MB
  auto wav = WavFile::Parse(bytes);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->samples.size(), 2u);
}

}  // namespace
