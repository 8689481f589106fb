#pragma once
// DeviceInfo: what the game may ask about the machine it runs on — a stable per-install
// identifier, the model, the system language, the operating system, and the display's size
// and density.
//
//   eng::DeviceInfo::Init(eng::SaveDir::Current());   // once at start, after the save dir
//   std::string id = eng::DeviceInfo::deviceUniqueIdentifier();
//   std::string lang = eng::DeviceInfo::systemLanguage();   // "en"
//
// The identifier is 32 random hex digits in UUID layout (8-4-4-4-12), made once from the
// system's random source — never from the game's seeded Random, or two installs run with
// the same --seed would share it — and kept in <save dir>/device_id. The save files are
// keyed to it, so Init never replaces a readable identifier: an id file with any plausible
// text is kept as it is; only an empty or garbled one is replaced (with a warning). With
// no writable save dir the id lives for this run only (warning). Display values come from
// SDL when its video subsystem is up, else from phone-like defaults (headless runs).
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

namespace eng {

class DeviceInfo {
 public:
  static constexpr const char* kIdFile = "device_id";
  // Headless display: a 1080 × 1920 portrait phone at the density where 1 dp = 1 px.
  static constexpr int kDefaultWidth = 1080, kDefaultHeight = 1920;
  static constexpr float kDefaultDpi = 160.f;

  // Reads or creates the identifier in `saveDir`. Calling again with another folder
  // switches to that folder's identifier.
  static void Init(const std::filesystem::path& saveDir);
  // Init with eng::SaveDir::Current().
  static void Init();

  // Before Init: initialises from eng::SaveDir::Current() (a warning when that is unset).
  static const std::string& deviceUniqueIdentifier();
  // "<vendor> <product>" from the firmware tables, else "PC (<machine>)".
  static std::string deviceModel();
  // Two-letter code from LC_ALL, LC_MESSAGES or LANG ("en_GB.UTF-8" → "en"); "en" when
  // unset, "C" or "POSIX".
  static std::string systemLanguage();
  // English name of systemLanguage() ("English", "French"...); "Unknown" for others.
  static std::string systemLanguageName();
  // "<sysname> <release> <machine>" from uname, e.g. "Linux 6.1.0-18-amd64 x86_64".
  static std::string operatingSystem();
  // The main display in pixels, and its density in dots per inch.
  static glm::ivec2 displaySize();
  static float dpi();

  static bool IsWellFormedId(const std::string& text);
};

}  // namespace eng
