#pragma once
// Settings: the values a build carries (service endpoints, support address, store links,
// ad keys...), read at start from config/settings.json beside the binary or from the file
// given with --settings. Every key is declared once in Settings.cpp with its type and
// default; a file with an unknown key or a value of the wrong type is refused with one line
// naming the key and the file (the game exits with code 2). An empty string switches the
// service it configures off.
//
//   if (auto err = eng::Settings::Load(path); !err.empty()) { print err; exit 2; }
//   std::string src = eng::Settings::GetString("remote_values_source");
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class Settings {
 public:
  // Empty string on success, else the one-line error. Keys absent from the file keep their
  // defaults. Loading again replaces all values.
  static std::string Load(const std::filesystem::path& file);
  // The default file: config/settings.json beside the binary (or one level up).
  static std::filesystem::path DefaultFile();

  static std::string GetString(std::string_view key);
  static bool GetBool(std::string_view key);
  static double GetNumber(std::string_view key);
  // Test and tool hook: overrides one declared key (false if undeclared or wrong type).
  static bool SetString(std::string_view key, std::string value);
  static bool SetBool(std::string_view key, bool value);
  static bool SetNumber(std::string_view key, double value);
};

}  // namespace eng
