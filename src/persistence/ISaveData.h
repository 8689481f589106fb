#pragma once
// ISaveData: a record owner kept by the save-data store (SaveGameManager). The owner hands
// out its record as JSON, takes it back as JSON text (empty text: nothing saved), registers
// itself under a name, and says whether the record changed since it was last written.
//
//   class AdsManager : public eng::Component, public tt::ISaveData { ... };
//   RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData("ads", this); }
//
// An owner that dies is dropped from the store automatically, so the store never calls a
// dead owner.
#include <string_view>

#include <nlohmann/json.hpp>

namespace tt {

class ISaveData {
 public:
  virtual ~ISaveData();
  virtual nlohmann::ordered_json GetData() = 0;
  virtual void SetData(std::string_view data) = 0;
  virtual void RegisterSaveData() = 0;
  virtual bool DataChanged() const = 0;
  virtual void SetDataChanged(bool changed) = 0;
};

}  // namespace tt
