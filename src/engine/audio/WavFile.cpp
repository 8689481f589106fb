/*
 * Converts between RIFF/WAVE bytes and 16-bit samples. Parse walks the chunks in order, insists on
 * a valid format chunk before a data chunk, and returns at the first data chunk; Read loads a file
 * under the size cap and hands it to Parse. In the other direction Encode lays out header and
 * samples in memory, and Write stores them. Reading reports a reason for failure, while Write
 * gives only true or false.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace eng {
namespace {

// Assembles the value byte by byte, so neither host byte order nor alignment matters: 44 AC 00 00
// in hex gives 44100.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::optional<WavData> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

std::optional<WavData> WavFile::Parse(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() > kMaxBytes) return Fail(error, "file too large");
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF/WAVE file");

  bool haveFormat = false;
  uint16_t channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  size_t pos = 12;
  // A chunk header takes 8 bytes; fewer left over at the end are ignored.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* head = bytes.data() + pos;
    const size_t declared = U32(head + 4);
    const size_t bodyAt = pos + 8;
    const size_t available = bytes.size() - bodyAt;
    const size_t size = declared < available ? declared : available;  // a cut file keeps what it has
    const uint8_t* body = bytes.data() + bodyAt;

    if (std::memcmp(head, "fmt ", 4) == 0) {
      // Tests the clamped size, which keeps the field reads below inside the buffer.
      if (size < 16) return Fail(error, "format chunk too short");
      uint16_t tag = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      blockAlign = U16(body + 12);
      bits = U16(body + 14);
      // The sub-format starts at byte 24, so 26 bytes are needed to read it. A shorter extensible
      // chunk keeps its tag and is refused as not PCM.
      if (tag == kFormatExtensible && size >= 26) tag = U16(body + 24);  // sub-format GUID's first bytes
      if (tag != kFormatPcm) return Fail(error, "not PCM");
      if (bits != 16) return Fail(error, "not 16-bit samples");
      if (channels != 1 && channels != 2) return Fail(error, "not mono or stereo");
      if (rate < 1000 || rate > 384000) return Fail(error, "bad sample rate");
      // Leaves blockAlign at 2 or 4, so the division in the data branch cannot be by zero.
      if (blockAlign != channels * 2) return Fail(error, "bad block alignment");
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "data before format");
      WavData wav;
      wav.sampleRate = static_cast<int>(rate);
      wav.channels = channels;
      // Dividing first drops a partial frame: 10 bytes of stereo give 10 / 4 = 2 frames, so 4
      // values, and the last 2 bytes are left out.
      const size_t values = (size / blockAlign) * channels;
      wav.samples.resize(values);
      for (size_t i = 0; i < values; ++i) wav.samples[i] = static_cast<int16_t>(U16(body + 2 * i));
      return wav;
    }
    // Chunks are padded to even sizes; stop cleanly when the padding runs past the end.
    const size_t next = bodyAt + declared + (declared & 1u);
    // The step uses the declared size, so a chunk claiming more than the file holds ends the walk.
    // The first test catches an addition that wrapped around.
    if (next <= pos || next > bytes.size()) break;
    pos = next;
  }
  return Fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

std::optional<WavData> WavFile::Read(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return Fail(error, "cannot open file");
  // Checked before the buffer is allocated; Parse repeats the test for bytes that did not come
  // from a file.
  if (size > kMaxBytes) return Fail(error, "file too large");
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(error, "cannot open file");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Fail(error, "cannot read file");
  return Parse(bytes, error);
}

// Relies on the caller for a valid channel count and size; Write checks both before calling.
std::vector<uint8_t> WavFile::Encode(const WavData& wav) {
  const uint32_t dataBytes = static_cast<uint32_t>(wav.samples.size() * 2);
  const uint16_t channels = static_cast<uint16_t>(wav.channels);
  std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
  uint8_t* p = out.data();
  auto tag = [&](const char* four) {
    std::memcpy(p, four, 4);
    p += 4;
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
  };
  auto u16 = [&](uint16_t v) {
    *p++ = static_cast<uint8_t>(v);
    *p++ = static_cast<uint8_t>(v >> 8);
  };
  tag("RIFF");
  // Counts everything after this field, 44 - 8 = 36 header bytes plus the data: one second of
  // 44100 Hz mono has 88200 data bytes, giving 88236.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(kFormatPcm);
  u16(channels);
  u32(static_cast<uint32_t>(wav.sampleRate));
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
  u32(static_cast<uint32_t>(wav.sampleRate) * channels * 2);
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(dataBytes);
  for (int16_t s : wav.samples) u16(static_cast<uint16_t>(s));
  return out;
}

bool WavFile::Write(const std::filesystem::path& file, const WavData& wav) {
  if (wav.channels != 1 && wav.channels != 2) return false;
  // The same cap as for reading, so a file is not written that Read would refuse as too large.
  if (wav.samples.size() * 2 + 44 > kMaxBytes) return false;
  const auto bytes = Encode(wav);
  std::filesystem::path temp = file;
  temp += ".part";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (!ec) return true;
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
  return false;
}

}  // namespace eng
