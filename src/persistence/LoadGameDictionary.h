#pragma once
// LoadGameDictionary: the name -> record-text map a save file holds, serialised as a JSON
// object with two parallel string arrays, "_keys" and "_values".
//
//   LoadGameDictionary d;  d.Set("ads", R"({"RewardAdsViewed":2})");
//   std::string json = d.ToJson();                    // {"_keys":["ads"],"_values":["{...}"]}
//   auto back = LoadGameDictionary::FromJson(json);   // nullopt if it is not that form
//
// Names keep their insertion order; setting a name again replaces its value in place.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tt {

class LoadGameDictionary {
 public:
  static constexpr const char* kKeys = "_keys";
  static constexpr const char* kValues = "_values";

  void Set(std::string_view name, std::string value);
  const std::string* Find(std::string_view name) const;
  size_t size() const { return entries_.size(); }
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

  std::string ToJson() const;
  // Nullopt unless the text is an object whose "_keys" and "_values" are string arrays of
  // equal length. A repeated name keeps its last value.
  static std::optional<LoadGameDictionary> FromJson(std::string_view text);

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace tt
