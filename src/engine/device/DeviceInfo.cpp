/*
 * Answers questions about the machine from small text files, environment variables, uname and SDL,
 * with a fallback wherever a source gives nothing. The one piece of kept state is the install
 * identifier: Init reads it from the save folder or makes a new one, and deviceUniqueIdentifier
 * runs Init itself if nothing has been loaded yet. The other answers are worked out afresh on each
 * call. Display queries ask SDL only while its video subsystem is up.
 */
#include "engine/device/DeviceInfo.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <random>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

constexpr size_t kMaxIdBytes = 128;

struct DeviceState {
  std::string id;  // empty until Init
  void Reset() { id.clear(); }
};
DeviceState& S() {
  static DeviceState s;
  return s;
}
const bool registered = StaticState::Register([] { S().Reset(); });

// The lambda takes unsigned char because isspace is undefined for negative values. Text that is
// all whitespace is emptied by the first erase, and the second then does nothing.
std::string Trim(std::string s) {
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
  s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
  return s;
}

// Dashes go in before digits 8, 12, 16 and 20, giving groups of 8-4-4-4-12. Every digit is drawn,
// then two are overridden. Digit 16 keeps only its low two bits: a drawn 6 becomes 8 | 2 = 10,
// written as 'a', so it is always 8, 9, a or b.
std::string NewId() {
  std::random_device rd;
  std::uniform_int_distribution<int> hex(0, 15);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    int d = hex(rd);
    if (i == 12) d = 4;                 // version 4: random
    if (i == 16) d = 8 | (d & 3);       // RFC 4122 variant
    id += kDigits[d];
  }
  return id;
}

// Without a newline, find gives npos and substr takes the whole text. An unreadable file gives an
// empty string, which deviceModel treats as an absent value.
std::string ReadFirstLine(const fs::path& file) {
  const auto text = AtomicFile::Read(file, 4096);
  if (!text) return "";
  return Trim(text->substr(0, text->find('\n')));
}

}  // namespace

bool DeviceInfo::IsWellFormedId(const std::string& text) {
  // Any printable ASCII text of a sensible length: an id written by another build (or by
  // hand) still unlocks the save files made with it.
  if (text.size() < 8 || text.size() > kMaxIdBytes) return false;
  // Space (0x20) is refused too, so an id with a gap inside counts as garbled; Init trims the ends
  // first. As unsigned char, bytes of 0x80 and up fail the upper bound.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

// Every path leaves a non-empty id. A well-formed stored id is used as it is; a missing, garbled
// or moved-aside file leads to the write at the end; a file that can be neither read nor moved
// aside gives an id for this run only.
void DeviceInfo::Init(const fs::path& saveDir) {
  (void)registered;
  auto& s = S();
  if (saveDir.empty()) {
    s.id = NewId();
    Log::Warning("device id: no save folder, identifier kept for this run only");
    return;
  }
  const fs::path file = saveDir / kIdFile;
  std::string error;
  std::error_code ec;
  // Tells a missing file from an unreadable one when the read below fails. A missing file matches
  // none of the branches, so a first run gets its new id without a warning.
  const bool present = fs::exists(file, ec);
  // Four times the longest id leaves room for surrounding whitespace, which Trim removes before
  // the length is checked.
  if (auto text = AtomicFile::Read(file, kMaxIdBytes * 4, &error)) {
    std::string id = Trim(*text);
    if (IsWellFormedId(id)) {
      s.id = std::move(id);
      return;
    }
    Log::Warning(Concat("device id: garbled identifier in ", Quoted(file.string()), ", making a new one"));
  } else if (present && fs::status(file, ec).type() == fs::file_type::regular &&
             error.rfind("file too large", 0) != 0) {
    // There but unreadable (permissions, I/O): overwriting it would lose the key of every
    // save file for good, so this run uses a temporary id and leaves the file alone.
    s.id = NewId();
    Log::Warning(Concat("device id: cannot read ", Quoted(file.string()), " (", error, "), identifier kept for this run only"));
    return;
  } else if (present) {
    // A FIFO, folder or device, or a file far too big to be an id, holds no identifier: it is
    // moved aside (kept for a person to look at), so the new id is kept from now on instead
    // of a new one every run.
    std::string why;
    const fs::path aside = AtomicFile::MoveAside(file, &why);
    if (aside.empty()) {
      s.id = NewId();
      Log::Warning(Concat("device id: cannot read ", Quoted(file.string()), " (", error, ") nor move it aside (", why,
                          "), identifier kept for this run only"));
      return;
    }
    Log::Warning(Concat("device id: ", error, ", moved aside to ", Quoted(aside.string()), "; making a new one"));
  }
  s.id = NewId();
  // The result in ec is not examined: if the folder could not be made, the write below fails and
  // logs the reason.
  fs::create_directories(saveDir, ec);
  if (!AtomicFile::Write(file, s.id + "\n", &error))
    Log::Warning(Concat("device id: cannot keep identifier (", error, "), kept for this run only"));
}

void DeviceInfo::Init() { Init(SaveDir::Current()); }

// The reference points at the shared state, so a later Init or a StaticState reset changes the
// text behind it. Copy it to keep a value.
const std::string& DeviceInfo::deviceUniqueIdentifier() {
  if (S().id.empty()) Init();
  return S().id;
}

std::string DeviceInfo::deviceModel() {
  const std::string vendor = ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  const std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
  if (!product.empty()) return vendor.empty() ? product : Concat(vendor, " ", product);
  utsname u{};
  if (uname(&u) == 0) return Concat("PC (", u.machine, ")");
  return "PC";
}

// The first variable that yields a usable code wins. Letters are read up to the first non-letter,
// so "C.UTF-8" gives "c" and returns "en". A code that is not two or three letters long is skipped
// and the next variable is tried.
std::string DeviceInfo::systemLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string code;
    for (const char* p = v; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    if (code == "c" || code == "posix") return "en";
    if (code.size() >= 2 && code.size() <= 3) return code;
  }
  return "en";
}

std::string DeviceInfo::systemLanguageName() {
  static constexpr std::pair<const char*, const char*> kNames[] = {
      {"en", "English"},    {"fr", "French"},    {"de", "German"},     {"es", "Spanish"},  {"it", "Italian"},
      {"pt", "Portuguese"}, {"ru", "Russian"},   {"ja", "Japanese"},   {"ko", "Korean"},   {"zh", "Chinese"},
      {"vi", "Vietnamese"}, {"th", "Thai"},      {"id", "Indonesian"}, {"tr", "Turkish"},  {"ar", "Arabic"},
      {"hi", "Hindi"},      {"nl", "Dutch"},     {"pl", "Polish"},     {"sv", "Swedish"},  {"da", "Danish"},
      {"fi", "Finnish"},    {"nb", "Norwegian"}, {"no", "Norwegian"},  {"cs", "Czech"},    {"el", "Greek"},
      {"he", "Hebrew"},     {"hu", "Hungarian"}, {"ro", "Romanian"},   {"uk", "Ukrainian"}, {"ms", "Malay"},
  };
  const std::string code = systemLanguage();
  for (auto [c, name] : kNames)
    if (code == c) return name;
  return "Unknown";
}

std::string DeviceInfo::operatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return Concat(u.sysname, " ", u.release, " ", u.machine);
}

glm::ivec2 DeviceInfo::displaySize() {
  SDL_DisplayMode mode{};
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
    return {mode.w, mode.h};
  return {kDefaultWidth, kDefaultHeight};
}

// Asks for the diagonal density only; SDL accepts null for the horizontal and vertical values.
float DeviceInfo::dpi() {
  float ddpi = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
  return kDefaultDpi;
}

}  // namespace eng
