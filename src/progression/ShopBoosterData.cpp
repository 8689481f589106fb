/*
 * Turns the booster shop's JSON text into a list of records and keeps one loaded copy. Instance
 * hands the text to Parse, which matches each entry to a booster type and passes it to ReadEntry.
 * That starts from the type's default record and lets EntryReader overwrite just the fields that
 * pass their checks. Types still absent after the walk get default records, so a lookup by type
 * finds a record in whatever Parse returns. The loaded copy lives until the reset registered with
 * StaticState drops it, so a reference from Instance must not be kept past that point.
 */
#include "progression/ShopBoosterData.h"

#include <array>
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/ui/Icons.h"

namespace tt {
namespace {

using Json = nlohmann::ordered_json;

struct InstanceState {
  std::unique_ptr<ShopBoosterData> data;
  void Reset() { data.reset(); }
};
InstanceState& S() {
  static InstanceState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

// Drives TypeFromName, Defaults and the gap filling in Parse. A type left out of this list could
// not be read from the asset and would get no default record.
constexpr std::array<BoosterType, 4> kTypes = {BoosterType::Hint, BoosterType::Freeze, BoosterType::Magnet,
                                               BoosterType::ExtraTime};

struct BoosterDefaults {
  const char* description;
  const char* icon;
};
BoosterDefaults DefaultsOf(BoosterType type) {
  switch (type) {
    case BoosterType::Hint: return {"Sends a matching three straight to the tray.", "lightbulb"};
    case BoosterType::Freeze: return {"Stops the clock for ten seconds of play.", "snowflake"};
    case BoosterType::Magnet: return {"Takes up to five threes of a kind off the board as the level starts.", "magnet"};
    case BoosterType::ExtraTime: return {"Starts the level with a minute more on the clock.", "hourglass"};
  }
  // Reached only by a value outside the four enumerators.
  return {"", "gift"};
}

// Keeps a reference to the entry, so it must not outlive the parsed document. Each reader leaves
// `out` untouched when the field is absent or bad, which is why the caller fills it with the
// default first.
class EntryReader {
 public:
  EntryReader(const Json& entry, size_t index, BoosterType type)
      : _entry(entry), _where(eng::Concat("ShopBoosterData entry ", index, " (", ShopBoosterData::TypeName(type), ")")) {}

  void Text(const char* field, std::string& out) const {
    // An absent field keeps the default without a warning; only a present but bad one is logged.
    if (!_entry.contains(field)) return;
    const Json& v = _entry[field];
    if (v.is_string() && !v.get<std::string>().empty()) out = v.get<std::string>();
    else Warn(field, "is not a non-empty text");
  }
  void Icon(const char* field, std::string& out) const {
    // Starts from the default name, so when Text rejects the field the lookup below checks the
    // default again and `out` stays as it was.
    std::string name = out;
    Text(field, name);
    if (eng::Icons::CodePoint(name) != 0) out = name;
    else Warn(field, eng::Concat("names no icon: '", name, "'"));
  }
  void Price(const char* field, int& out) const {
    if (!_entry.contains(field)) return;
    const Json& v = _entry[field];
    if (v.is_number_integer()) {
      // Read as 64 bits so the range check sees the real number: 3000000000 is rejected here
      // instead of being squeezed into an int first. A price written as 90.0 is not an integer to
      // the parser and also gets the warning.
      const int64_t price = v.get<int64_t>();
      if (price >= ShopBoosterData::kMinPrice && price <= ShopBoosterData::kMaxPrice) {
        out = static_cast<int>(price);
        return;
      }
    }
    Warn(field, eng::Concat(eng::BoundedJson::Excerpt(v, 80), " is not a whole number from ", ShopBoosterData::kMinPrice, " to ",
                            ShopBoosterData::kMaxPrice));
  }

 private:
  void Warn(const char* field, const std::string& why) const {
    eng::Log::Warning(eng::Concat(_where, ": ", field, " ", why, "; using the default"));
  }
  const Json& _entry;
  std::string _where;
};

BoosterData ReadEntry(const Json& entry, size_t index, BoosterType type) {
  BoosterData d = ShopBoosterData::DefaultRecord(type);
  EntryReader r(entry, index, type);
  r.Text("BoosterName", d.BoosterName);
  // Running the rule on a title that already went through it changes nothing, because every
  // capital it split off now follows a space.
  d.BoosterName = ShopBoosterData::BoosterName(d.BoosterName);
  r.Text("BoosterDescritption", d.BoosterDescritption);
  r.Icon("BoosterImage", d.BoosterImage);
  r.Price("BoosterPrice", d.BoosterPrice);
  return d;
}

}  // namespace

std::string_view ShopBoosterData::TypeName(BoosterType type) {
  switch (type) {
    case BoosterType::Hint: return "Hint";
    case BoosterType::Freeze: return "Freeze";
    case BoosterType::Magnet: return "Magnet";
    case BoosterType::ExtraTime: return "ExtraTime";
  }
  return "";
}

// The match is exact, including case: "hint" gives no type.
std::optional<BoosterType> ShopBoosterData::TypeFromName(std::string_view name) {
  for (BoosterType t : kTypes)
    if (TypeName(t) == name) return t;
  return std::nullopt;
}

std::string ShopBoosterData::BoosterName(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 4);
  for (size_t i = 0; i < name.size(); ++i) {
    const bool capital = std::isupper(static_cast<unsigned char>(name[i])) != 0;
    // Each capital counts on its own, so "ABC" becomes "A B C". The first character never gets a
    // space before it.
    if (i > 0 && capital && name[i - 1] != ' ') out += ' ';
    out += name[i];
  }
  return out;
}

const char* ShopBoosterData::DefaultIcon(BoosterType type) { return DefaultsOf(type).icon; }

BoosterData ShopBoosterData::DefaultRecord(BoosterType type) {
  const BoosterDefaults d = DefaultsOf(type);
  return {type, BoosterName(TypeName(type)), d.description, d.icon, kDefaultPrice};
}

ShopBoosterData ShopBoosterData::Defaults() {
  ShopBoosterData data;
  for (BoosterType t : kTypes) data.boosterDatas.push_back(DefaultRecord(t));
  return data;
}

ShopBoosterData ShopBoosterData::Parse(std::string_view json) {
  const Json root = eng::BoundedJson::ParseOrDiscarded(json);
  // The order of the tests matters: operator[] on a const Json needs an existing key, so contains
  // has to come first.
  if (root.is_discarded() || !root.is_object() || !root.contains("boosterDatas") || !root["boosterDatas"].is_array()) {
    eng::Log::Error("ShopBoosterData: not an object with a \"boosterDatas\" list; every booster uses its defaults");
    return Defaults();
  }
  ShopBoosterData data;
  const Json& list = root["boosterDatas"];
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    // Null for an entry that is not an object or lacks the field, so both cases end in the same
    // warning as an unknown name.
    const Json* type = entry.is_object() && entry.contains("BoosterType") ? &entry["BoosterType"] : nullptr;
    const auto parsed = type && type->is_string() ? TypeFromName(type->get<std::string>()) : std::nullopt;
    if (!parsed) {
      eng::Log::Warning(eng::Concat("ShopBoosterData entry ", i, ": no BoosterType of Hint, Freeze, Magnet or ExtraTime; skipped"));
      continue;
    }
    // Records keep the asset's order, and a second entry for the same type is stored too, though
    // GetBoosterData returns the first.
    data.boosterDatas.push_back(ReadEntry(entry, i, *parsed));
  }
  // Runs after the whole list so that only true gaps are filled, at the end: an asset with just
  // Magnet yields Magnet, Hint, Freeze, ExtraTime.
  for (BoosterType t : kTypes)
    if (!data.GetBoosterData(t)) {
      eng::Log::Warning(eng::Concat("ShopBoosterData: no entry for ", TypeName(t), "; using the defaults"));
      data.boosterDatas.push_back(DefaultRecord(t));
    }
  return data;
}

const ShopBoosterData& ShopBoosterData::Instance() {
  (void)registered;
  if (!S().data) {
    auto text = eng::Resources::ReadText(eng::Concat(kResourceName, ".json"));
    if (!text) eng::Log::Error("ShopBoosterData: resource missing; every booster uses its defaults");
    // Defaults used for a missing resource are cached as well, so the file is not tried again
    // until a reset.
    S().data = std::make_unique<ShopBoosterData>(text ? Parse(*text) : Defaults());
  }
  return *S().data;
}

// The pointer refers into boosterDatas; adding records to the list can invalidate it.
const BoosterData* ShopBoosterData::GetBoosterData(BoosterType type) const {
  for (const BoosterData& d : boosterDatas)
    if (d.boosterType == type) return &d;
  return nullptr;
}

int ShopBoosterData::PriceOf(BoosterType type) const {
  const BoosterData* d = GetBoosterData(type);
  return d ? d->BoosterPrice : kDefaultPrice;
}

}  // namespace tt
