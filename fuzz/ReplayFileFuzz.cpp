// A replay file from any text: the reader refuses it with one line naming a line, or reads it
// whole; what it read then plays as far as the reader vouches (checks recomputed, keys and
// answers bounded).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto replay = tt::ReplayFile::Parse(text, &error);
  if (!replay) {
    if (error.empty() || error.find('\n') != std::string::npos || error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  // What a read file promises the player: frames in order, an end line last and at its frame.
  uint64_t last = 0;
  for (const auto& e : replay->events) {
    if (e.frame < last || e.frame > tt::ReplayFile::kMaxFrames) __builtin_trap();
    last = e.frame;
    if (e.kind == tt::ReplayFile::Event::Kind::Check) {
      tt::StateDigest d = e.digest;
      d.Seal();
      if (d.hash != e.digest.hash) __builtin_trap();
    }
  }
  if (replay->events.empty() || replay->events.back().kind != tt::ReplayFile::Event::Kind::End ||
      replay->events.back().frame != replay->endFrame)
    __builtin_trap();
  return 0;
}
