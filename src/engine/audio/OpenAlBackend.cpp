/*
 * Plays clips on a fixed row of OpenAL sources, one per slot. Open builds the device, the context
 * and the sources in that order, and the destructor takes down whatever exists, so a half-finished
 * Open needs little cleanup of its own. Start gets a clip's buffer from BufferFor, which uploads
 * it on first use and notes the handle both in the clip and in buffers_. The remaining slot calls
 * act directly on that slot's source.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioUnlock.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace eng {
namespace {

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

bool HasSoundServer() {
  if (const char* pulse = std::getenv("PULSE_SERVER"); pulse && *pulse) return true;
  // With an error_code, exists reports a failed lookup as false instead of throwing.
  std::error_code ec;
  return std::filesystem::exists("/dev/snd", ec);
}

// Without hardware, OpenAL Soft's default device fails to open (and complains on stderr);
// its null driver mixes into nothing and opens everywhere.
void PreferNullDriverWithoutHardware() {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  if ((drivers && *drivers) || HasSoundServer()) return;
  setenv("ALSOFT_DRIVERS", "null", 0);
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(uint64_t deviceSerial, std::string* why) {
  // Has to precede alcOpenDevice, because OpenAL Soft reads ALSOFT_DRIVERS when it first loads its
  // drivers.
  PreferNullDriverWithoutHardware();
  std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
  b->serial_ = deviceSerial;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (why) *why = "no sound device";
    return nullptr;
  }
  b->device_ = device;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // context_ is not set yet, so the destructor would miss this context.
    if (context) alcDestroyContext(context);
    if (why) *why = "no sound context";
    return nullptr;  // the destructor closes the device
  }
  b->context_ = context;
  AudioUnlock::AfterContextMade();
  if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER)) b->deviceName_ = name;

  // Clears any older error, so the check below judges alGenSources alone.
  alGetError();
  alGenSources(kSlots, b->sources_.data());
  if (alGetError() != AL_NO_ERROR) {
    // Zeros tell the destructor that there are no sources to delete.
    b->sources_.fill(0);
    if (why) *why = "no sound sources";
    return nullptr;
  }
  for (ALuint s : b->sources_) {
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // 2D sounds: no distance or panning
    alSource3f(s, AL_POSITION, 0.f, 0.f, 0.f);
  }
  return b;
}

OpenAlBackend::~OpenAlBackend() {
  if (context_) {
    // Sources let go of their buffers first, since OpenAL refuses to delete a buffer still
    // attached to one.
    for (ALuint s : sources_)
      if (s) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
      }
    if (sources_[0]) alDeleteSources(kSlots, sources_.data());
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
  }
  if (device_) alcCloseDevice(Dev(device_));
}

uint32_t OpenAlBackend::BufferFor(const AudioClip& clip) {
  if (uint32_t b = clip.deviceBuffer(serial_)) return b;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // The size is in bytes over all channels: 1000 stereo frames are 2000 values, so 4000 bytes.
  alBufferData(buffer, format, clip.data().data(), static_cast<ALsizei>(clip.data().size() * sizeof(int16_t)),
               clip.frequency());
  if (alGetError() != AL_NO_ERROR) {
    if (buffer) alDeleteBuffers(1, &buffer);
    Log::Info(Concat("audio: device refused clip ", clip.name()));
    // Nothing is stored in the clip, so its next Start tries the upload again.
    return 0;
  }
  clip.SetDeviceBuffer(serial_, buffer);
  buffers_.push_back(buffer);
  return buffer;
}

void OpenAlBackend::Start(int slot, const AudioClip& clip, bool loop, float gain, float pitch) {
  const ALuint s = sources_[slot];
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);
  const uint32_t buffer = clip.samples() ? BufferFor(clip) : 0;
  // An empty or refused clip leaves the slot stopped, and IsPlaying then returns false.
  if (!buffer) return;
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(s, AL_GAIN, gain);
  alSourcef(s, AL_PITCH, pitch);
  alSourcePlay(s);
}

void OpenAlBackend::Stop(int slot) {
  alSourceStop(sources_[slot]);
  alSourcei(sources_[slot], AL_BUFFER, 0);
}

void OpenAlBackend::SetPaused(int slot, bool paused) {
  const ALuint s = sources_[slot];
  ALint state = 0;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  // The state checks matter: alSourcePlay on a playing source would restart it, and on a finished
  // one would replay it.
  if (paused && state == AL_PLAYING) alSourcePause(s);
  if (!paused && state == AL_PAUSED) alSourcePlay(s);
}

void OpenAlBackend::SetGain(int slot, float gain) { alSourcef(sources_[slot], AL_GAIN, gain); }
void OpenAlBackend::SetPitch(int slot, float pitch) { alSourcef(sources_[slot], AL_PITCH, pitch); }
void OpenAlBackend::SetLoop(int slot, bool loop) { alSourcei(sources_[slot], AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }

bool OpenAlBackend::IsPlaying(int slot) {
  ALint state = 0;
  alGetSourcei(sources_[slot], AL_SOURCE_STATE, &state);
  // A source that ran out is AL_STOPPED and one reset by Stop is AL_INITIAL, so both read as
  // ended.
  return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::SetMasterGain(float gain) { alListenerf(AL_GAIN, gain); }

void OpenAlBackend::ReleaseBuffer(uint32_t buffer) {
  // Unknown handles are ignored; a known one leaves the list, so the destructor won't delete it
  // twice.
  for (auto it = buffers_.begin(); it != buffers_.end(); ++it)
    if (*it == buffer) {
      buffers_.erase(it);
      ALuint b = buffer;
      alDeleteBuffers(1, &b);
      return;
    }
}

}  // namespace eng
