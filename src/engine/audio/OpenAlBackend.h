#pragma once
// OpenAlBackend: sound through OpenAL Soft. Open() picks the default device; on a machine
// with no sound hardware (no /dev/snd and no sound server named in the environment) it
// first selects OpenAL Soft's null driver through ALSOFT_DRIVERS, unless the caller set
// that variable. Open returns null when no device or context can be made, and the caller
// falls back to the silent back end. One voice is one OpenAL source, made at open.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class OpenAlBackend final : public AudioBackend {
 public:
  static constexpr int kSlots = 32;

  // `deviceSerial` tags the buffers this device makes (see AudioClip::deviceBuffer). On
  // failure `why` says what refused.
  static std::unique_ptr<OpenAlBackend> Open(uint64_t deviceSerial, std::string* why);
  ~OpenAlBackend() override;

  const std::string& deviceName() const { return deviceName_; }

  bool silent() const override { return false; }
  void Start(int slot, const AudioClip& clip, bool loop, float gain, float pitch) override;
  void Stop(int slot) override;
  void SetPaused(int slot, bool paused) override;
  void SetGain(int slot, float gain) override;
  void SetPitch(int slot, float pitch) override;
  void SetLoop(int slot, bool loop) override;
  bool IsPlaying(int slot) override;
  void Advance(float) override {}
  void SetMasterGain(float gain) override;
  void ReleaseBuffer(uint32_t buffer) override;

 private:
  OpenAlBackend() = default;
  uint32_t BufferFor(const AudioClip& clip);

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  uint64_t serial_ = 0;
  std::string deviceName_;
  std::array<uint32_t, kSlots> sources_{};
  std::vector<uint32_t> buffers_;  // every buffer made and not yet released, freed at close
};

}  // namespace eng
