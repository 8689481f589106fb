#pragma once
// SaveGameManager: the store for structured records kept as files (not single preference
// entries). Owners implement ISaveData and register under a name, as mandatory or optional
// data; each group lives in its own file in the save folder, scrambled with the device
// identifier, with an optional backup of the previous file ("_" + name).
//
//   SaveGameManager::I().RegisterMandatoryData("ads", &adsRecordOwner);
//   SaveGameManager::I().Load(true, true);           // every owner gets one SetData call
//   SaveGameManager::I().Save(true, false, true);    // writes when some owner DataChanged
//
// File content: the JSON object {"_keys":[names], "_values":[record JSON texts]}, XORed with
// the device identifier's bytes repeated. A file that is missing or does not decode (damaged,
// scrambled on another device) is replaced by its backup, with a warning; when neither
// decodes its owners start from fresh records. A record nested deeper than BoundedJson's
// limit is handed over as empty.
//
// Writes never leave a half file: the new bytes go to a temporary, are flushed and renamed
// over the file; the backup is refreshed from the old file first (only when the old file
// decodes, so garbage never replaces a good backup), so at every moment the file or its
// backup holds a whole record. A backup that cannot be written is logged and the file is
// saved all the same. A failed write keeps the owners' DataChanged set, so the next Save
// tries again. Main thread only; reads and writes are synchronous.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Singleton.h"
#include "persistence/ISaveData.h"

namespace tt {

class SaveGameManager : public eng::Singleton<SaveGameManager> {
 public:
  static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
  static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";
  static constexpr const char* kBackupPrefix = "_";
  static constexpr size_t kMaxFileBytes = 16 << 20;

  using Registrations = std::vector<std::pair<std::string, ISaveData*>>;

  SaveGameManager();
  ~SaveGameManager();
  SaveGameManager(const SaveGameManager&) = delete;
  SaveGameManager& operator=(const SaveGameManager&) = delete;

  // A second registration under a name replaces the first (with a warning).
  void RegisterMandatoryData(std::string_view name, ISaveData* data);
  void RegisterOptionalData(std::string_view name, ISaveData* data);
  // Drops every registration of the owner (ISaveData's destructor calls this).
  void Unregister(const ISaveData* data);

  void Load(bool mandatory, bool optional);
  void Save(bool mandatory, bool optional, bool hasBackup);
  // Scrambles and writes one file in the save folder. False (and logged) on any I/O error.
  bool SaveToFile(std::string_view fileName, std::string data, bool hasBackup);
  // Reads and unscrambles one file, or its backup when the file is missing.
  bool LoadFromFile(std::string_view fileName, std::string& data);
  // XOR with the device identifier, in place; its own inverse. An empty identifier leaves
  // the bytes as they are.
  static void SimpleEncrypt(std::string& data);

  const Registrations& mMandatory() const { return mandatory_; }
  const Registrations& mOptional() const { return optional_; }

  // The save folder (eng::SaveDir::Current()).
  static std::filesystem::path GetSavePath();
  // The device identifier, asked once and cached for the run: the provider's answer, or
  // eng::DeviceInfo's per-install identifier when no provider is set.
  static const std::string& GetUDID();
  // Replaces where the identifier comes from (tests, tools); clears the cached one.
  static void SetDeviceIdProvider(std::function<std::string()> provider);

 private:
  friend class ISaveData;
  static void Forget(const ISaveData* data);
  static void Register(Registrations& map, std::string_view name, ISaveData* data);
  void SaveMap(Registrations& map, const char* fileName, bool hasBackup);
  void LoadMap(Registrations& map, const char* fileName);

  Registrations mandatory_;
  Registrations optional_;
};

}  // namespace tt
