/*
 * Keeps names and record texts in a vector searched from the front, and turns it into two parallel
 * JSON arrays and back. Set is the one way in, for callers and FromJson alike, so a name occurs at
 * most once. Record texts stay opaque: their own JSON is not parsed here.
 */
#include "persistence/LoadGameDictionary.h"

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"

namespace tt {

using Json = nlohmann::ordered_json;

void LoadGameDictionary::Set(std::string_view name, std::string value) {
  for (auto& [k, v] : entries_)
    if (k == name) {
      v = std::move(value);
      return;
    }
  entries_.emplace_back(std::string(name), std::move(value));
}

// The pointer aims into entries_, so a later Set can leave it dangling or change its text.
const std::string* LoadGameDictionary::Find(std::string_view name) const {
  for (const auto& [k, v] : entries_)
    if (k == name) return &v;
  return nullptr;
}

std::string LoadGameDictionary::ToJson() const {
  Json keys = Json::array();
  Json values = Json::array();
  for (const auto& [k, v] : entries_) {
    keys.push_back(k);
    values.push_back(v);
  }
  Json doc = Json::object();
  doc[kKeys] = std::move(keys);
  doc[kValues] = std::move(values);
  // Invalid UTF-8 becomes replacement characters here; the default handler would throw.
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<LoadGameDictionary> LoadGameDictionary::FromJson(std::string_view text) {
  const auto parsed = eng::BoundedJson::Parse(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const Json& doc = *parsed;
  auto keys = doc.find(kKeys);
  auto values = doc.find(kValues);
  if (keys == doc.end() || values == doc.end() || !keys->is_array() || !values->is_array() ||
      keys->size() != values->size())
    return std::nullopt;
  LoadGameDictionary out;
  for (size_t i = 0; i < keys->size(); ++i) {
    const Json& k = (*keys)[i];
    const Json& v = (*values)[i];
    if (!k.is_string() || !v.is_string()) return std::nullopt;
    // Names a, b, a with texts x, y, z come out as a=z, b=y.
    out.Set(k.get_ref<const std::string&>(), v.get<std::string>());
  }
  return out;
}

}  // namespace tt
