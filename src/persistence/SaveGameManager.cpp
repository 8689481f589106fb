#include "persistence/SaveGameManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/device/DeviceInfo.h"
#include "persistence/LoadGameDictionary.h"

namespace fs = std::filesystem;

namespace tt {
namespace {

struct StoreState {
  SaveGameManager* live = nullptr;  // the instance, while it exists
  std::function<std::string()> deviceIdProvider;
  std::string sDeviceUDID;
  bool udidRead = false;
  void Reset() {
    deviceIdProvider = nullptr;
    sDeviceUDID.clear();
    udidRead = false;
  }
};
StoreState& S() {
  static StoreState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

bool AnyChanged(const SaveGameManager::Registrations& map) {
  return std::any_of(map.begin(), map.end(), [](const auto& r) { return r.second->DataChanged(); });
}

// The map in one file's bytes as they lie on disk (still scrambled); nullopt when they do
// not decode (damaged, or scrambled on another device).
std::optional<LoadGameDictionary> Decode(std::string bytes) {
  SaveGameManager::SimpleEncrypt(bytes);
  return LoadGameDictionary::FromJson(bytes);
}

// The decoded map of one file, nullopt when it is missing, unreadable or does not decode.
// `present` tells a missing file from a bad one.
std::optional<LoadGameDictionary> ReadMap(const fs::path& file, bool* present) {
  std::error_code ec;
  *present = fs::exists(file, ec) || fs::is_symlink(file, ec);
  if (!*present) return std::nullopt;
  std::string error;
  auto bytes = eng::AtomicFile::Read(file, SaveGameManager::kMaxFileBytes, &error);
  if (!bytes) {
    eng::Log::Error(eng::Concat("cannot load ", eng::Quoted(file.filename().string()), ": ", error));
    return std::nullopt;
  }
  return Decode(std::move(*bytes));
}

}  // namespace

ISaveData::~ISaveData() { SaveGameManager::Forget(this); }

SaveGameManager::SaveGameManager() {
  (void)registered;
  S().live = this;
}

SaveGameManager::~SaveGameManager() {
  if (S().live == this) S().live = nullptr;
}

void SaveGameManager::Forget(const ISaveData* data) {
  if (S().live) S().live->Unregister(data);
}

void SaveGameManager::Register(Registrations& map, std::string_view name, ISaveData* data) {
  if (!data) return;
  for (auto& [n, owner] : map)
    if (n == name) {
      eng::Log::Warning(eng::Concat("save data ", eng::Quoted(name), " registered again: the new owner replaces the old"));
      owner = data;
      return;
    }
  map.emplace_back(std::string(name), data);
}

void SaveGameManager::RegisterMandatoryData(std::string_view name, ISaveData* data) { Register(mandatory_, name, data); }
void SaveGameManager::RegisterOptionalData(std::string_view name, ISaveData* data) { Register(optional_, name, data); }

void SaveGameManager::Unregister(const ISaveData* data) {
  for (Registrations* map : {&mandatory_, &optional_})
    std::erase_if(*map, [data](const auto& r) { return r.second == data; });
}

fs::path SaveGameManager::GetSavePath() { return eng::SaveDir::Current(); }

void SaveGameManager::SetDeviceIdProvider(std::function<std::string()> provider) {
  auto& s = S();
  s.deviceIdProvider = std::move(provider);
  s.udidRead = false;
  s.sDeviceUDID.clear();
}

const std::string& SaveGameManager::GetUDID() {
  auto& s = S();
  if (!s.udidRead) {
    s.udidRead = true;
    s.sDeviceUDID = s.deviceIdProvider ? s.deviceIdProvider() : eng::DeviceInfo::deviceUniqueIdentifier();
    if (s.sDeviceUDID.empty()) eng::Log::Warning("no device identifier: save files are written unscrambled");
  }
  return s.sDeviceUDID;
}

void SaveGameManager::SimpleEncrypt(std::string& data) {
  const std::string& key = GetUDID();
  if (key.empty()) return;
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(data[i] ^ key[i % key.size()]);
}

bool SaveGameManager::SaveToFile(std::string_view fileName, std::string data, bool hasBackup) {
  const fs::path dir = GetSavePath();
  if (dir.empty()) {
    eng::Log::Error(eng::Concat("cannot save ", eng::Quoted(fileName), ": no save folder"));
    return false;
  }
  const fs::path file = dir / std::string(fileName);
  const fs::path backup = dir / eng::Concat(kBackupPrefix, fileName);
  std::error_code ec;
  const bool hadFile = fs::exists(file, ec);
  std::string error;
  if (hasBackup && hadFile) {
    // The backup is refreshed from the old file before the file changes, so one of the two
    // always holds a whole record; an old file that does not decode never replaces it. A
    // backup that cannot be written (a full disk, say) costs the backup, not
    // the save: the file itself is still replaced whole.
    auto old = eng::AtomicFile::Read(file, kMaxFileBytes, &error);
    if (old && !Decode(*old)) {
      eng::Log::Warning(eng::Concat("save file ", eng::Quoted(fileName), " does not decode; its backup is kept"));
    } else if (!old || !eng::AtomicFile::Write(backup, *old, &error)) {
      eng::Log::Error(eng::Concat("cannot back up ", eng::Quoted(fileName), " (", error, "); saving without a backup"));
    }
  }
  SimpleEncrypt(data);
  if (!eng::AtomicFile::Write(file, data, &error)) {
    eng::Log::Error(eng::Concat("cannot save ", eng::Quoted(fileName), ": ", error));
    return false;
  }
  if (hasBackup && !hadFile) fs::remove(backup, ec);  // a backup older than a missing file is stale
  return true;
}

bool SaveGameManager::LoadFromFile(std::string_view fileName, std::string& data) {
  data.clear();
  const fs::path dir = GetSavePath();
  if (dir.empty()) return false;
  const fs::path file = dir / std::string(fileName);
  const fs::path backup = dir / eng::Concat(kBackupPrefix, fileName);
  std::error_code ec;
  fs::path source;
  if (fs::exists(file, ec))
    source = file;
  else if (fs::exists(backup, ec))
    source = backup;
  else
    return false;
  std::string error;
  auto bytes = eng::AtomicFile::Read(source, kMaxFileBytes, &error);
  if (!bytes) {
    eng::Log::Error(eng::Concat("cannot load ", eng::Quoted(fileName), ": ", error));
    return false;
  }
  data = std::move(*bytes);
  SimpleEncrypt(data);
  return true;
}

void SaveGameManager::SaveMap(Registrations& map, const char* fileName, bool hasBackup) {
  if (!AnyChanged(map)) return;
  LoadGameDictionary dict;
  for (const auto& [name, owner] : map)
    dict.Set(name, owner->GetData().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  // Flags are cleared only once the file is safely written: a failed write is retried by
  // the next Save instead of being forgotten.
  if (!SaveToFile(fileName, dict.ToJson(), hasBackup)) return;
  for (const auto& [name, owner] : map) owner->SetDataChanged(false);
}

void SaveGameManager::LoadMap(Registrations& map, const char* fileName) {
  // The file, else its backup: a file that is there but does not decode falls back to the
  // backup too, instead of handing every owner a fresh record.
  LoadGameDictionary dict;
  const fs::path dir = GetSavePath();
  if (!dir.empty()) {
    bool filePresent = false, backupPresent = false;
    auto main = ReadMap(dir / fileName, &filePresent);
    if (main) {
      dict = std::move(*main);
    } else {
      auto backup = ReadMap(dir / eng::Concat(kBackupPrefix, fileName), &backupPresent);
      if (filePresent)
        eng::Log::Warning(eng::Concat("save file ", eng::Quoted(fileName), " does not decode; ",
                                      backup ? "read its backup" : "no usable backup, starting fresh records"));
      else if (backupPresent && !backup)
        eng::Log::Warning(eng::Concat("save backup of ", eng::Quoted(fileName), " does not decode; starting fresh records"));
      if (backup) dict = std::move(*backup);
    }
  }
  // Copy: an owner's SetData may register or unregister others.
  const Registrations owners = map;
  for (const auto& [name, owner] : owners) {
    const bool stillThere = std::any_of(map.begin(), map.end(), [o = owner](const auto& r) { return r.second == o; });
    if (!stillThere) continue;
    const std::string* value = dict.Find(name);
    // A record nested past what any owner writes is refused here, before an owner parses,
    // copies or prints it (all recursive).
    if (value && eng::BoundedJson::NestingDepth(*value) > eng::BoundedJson::kMaxDepth) {
      eng::Log::Warning(eng::Concat("save record ", eng::Quoted(name), " nested too deep; starting a fresh record"));
      value = nullptr;
    }
    owner->SetData(value ? std::string_view(*value) : std::string_view());
  }
}

void SaveGameManager::Load(bool mandatory, bool optional) {
  if (mandatory) LoadMap(mandatory_, MANDATORY_SAVE_NAME);
  if (optional) LoadMap(optional_, OPTIONAL_SAVE_NAME);
}

void SaveGameManager::Save(bool mandatory, bool optional, bool hasBackup) {
  if (mandatory) SaveMap(mandatory_, MANDATORY_SAVE_NAME, hasBackup);
  if (optional) SaveMap(optional_, OPTIONAL_SAVE_NAME, hasBackup);
}

}  // namespace tt
