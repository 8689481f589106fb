/*
 * Loads the remote tuning values into class-wide fields in one pass. OnEnable waits for the app
 * services, then FetchAndRead registers defaults, fetches and, whatever the outcome, calls
 * ReadValues. That method checks each key except the custom level text before replacing a field,
 * publishes the ad intervals, calls UpdatePara to split the structured strings into numbers and
 * sets isFinish last. The helpers at the top split the work: the Matches functions check shape,
 * the InRange functions check size.
 */
#include "levels/RemoteConfigMgr.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "levels/LevelFailSupporter.h"
#include "platform/RemoteConfigService.h"
#include "services/AppServicesInstance.h"

namespace tt {
namespace {

// Runs during start-up initialisation; the bool exists only so that the registration call has
// somewhere to happen.
const bool registered = eng::StaticState::Register([] { RemoteConfigMgr::ResetStatics(); });

// Compares against the character range directly because std::isdigit depends on the locale and is
// undefined for negative char values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The empty text needs its own test: all_of is true for an empty range, so "5," would otherwise
// pass as a pair.
bool AllDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); }

// "\d+,\d+"
bool IsPair(std::string_view s) {
  const auto parts = eng::Split(s, ',');
  return parts.size() == 2 && AllDigits(parts[0]) && AllDigits(parts[1]);
}

// A part that does not fit 32 bits reads as 0.
int ParseIntOrZero(std::string_view s) {
  int v = 0;
  // from_chars stops at the first character it cannot use, so the end check is what rejects "12a".
  // On overflow it reports an error, which turns "4294967296" into 0.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

// Clamps instead of casting, since a cast would keep only the low 32 bits: 4294967297 becomes
// INT_MAX here, not 1.
int Narrow(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

RemoteConfigValue Get(const char* key) { return RemoteConfigService::GetValue(key); }

// A part of a structured value as a 32-bit integer: one too long to fit reads as 0.
bool PartInRange(std::string_view s, int min, int max) {
  const int v = ParseIntOrZero(s);
  // AllDigits is needed beside the range test, because text such as "abc" also reads as 0 and
  // would pass when min is 0.
  return AllDigits(s) && v >= min && v <= max;
}

// Whole decimal digits within [min, max] that fit 32 bits.
bool StrictPartInRange(std::string_view s, int min, int max) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && v >= min && v <= max;
}

// An integer key's value within [0, max], or `previous` (logged) when it is outside or is no
// number that fits 64 bits (read as 0, a text or a huge number would pass as a free price).
int64_t Bounded(const char* key, const RemoteConfigValue& read, int64_t max, int64_t previous) {
  // An empty optional means the value is no usable number; it must stay distinct from a real 0,
  // which is accepted.
  const std::optional<int64_t> value = read.TryLongValue();
  if (value && *value >= 0 && *value <= max) return *value;
  // Logs the parsed number when there is one, otherwise the raw text, so the log shows what was
  // received.
  eng::Log::Error(eng::Concat(key, ": ", value ? std::to_string(*value) : eng::Quoted(read.StringValue),
                              " is outside 0 to ", max));
  return previous;
}

// A boolean key's value, or `previous` (logged) when the text is no boolean.
bool BooleanOr(const char* key, bool previous) {
  const RemoteConfigValue read = Get(key);
  if (const std::optional<bool> value = read.TryBooleanValue()) return *value;
  eng::Log::Error(eng::Concat(key, ": ", eng::Quoted(read.StringValue), " is not true or false"));
  return previous;
}

}  // namespace

bool RemoteConfigMgr::MatchesOptionLevelFail(std::string_view value) {
  const auto parts = eng::Split(value, '|');
  if (parts.size() != 3 || !AllDigits(parts[0])) return false;
  // A first part made only of zeros is refused, while leading zeros are fine: "000|1|1" fails and
  // "005|1|1" passes.
  if (std::all_of(parts[0].begin(), parts[0].end(), [](char c) { return c == '0'; })) return false;
  for (size_t i = 1; i < 3; ++i)
    if (!AllDigits(parts[i]) || parts[i].size() > 10) return false;
  return true;
}

bool RemoteConfigMgr::MatchesRepeatObject(std::string_view value) { return IsPair(value); }

bool RemoteConfigMgr::MatchesSupportRestartTimeUp(std::string_view value) {
  const auto rows = eng::Split(value, '|');
  return std::all_of(rows.begin(), rows.end(), IsPair);
}

bool RemoteConfigMgr::OptionLevelFailInRange(std::string_view value) {
  const auto parts = eng::Split(value, '|');
  // Because an overlong part reads as 0, "1|9999999999|0" passes and later gives a bonusTime of 0.
  // The same digits in the first part fail, as its minimum is 1.
  return parts.size() == 3 && PartInRange(parts[0], 1, kMaxMinLevelFailCount) && PartInRange(parts[1], 0, kMaxBonusTime) &&
         PartInRange(parts[2], 0, kMaxEnableSkip);
}

bool RemoteConfigMgr::SupportRestartTimeUpInRange(std::string_view value) {
  for (std::string_view row : eng::Split(value, '|')) {
    // One bad pair rejects the whole table: in "20,4|1001,2" the 1001 exceeds kMaxRestartValue, so
    // the first row is not used either.
    const auto parts = eng::Split(row, ',');
    if (parts.size() != 2 || !StrictPartInRange(parts[0], 0, kMaxRestartValue) ||
        !StrictPartInRange(parts[1], 0, kMaxRestartValue))
      return false;
  }
  return true;
}

// Repeats the initialisers in the header, so a changed initial value must be changed in both
// places. The OnAdIntervalsRead callback is dropped too and has to be assigned again after a
// reset.
void RemoteConfigMgr::ResetStatics() {
  continueWithTwoOption = true;
  coinToContinue = 100;
  enableCollection = false;
  optionLevelFail = "1|0|0";
  minLevelFailCount = 5;
  bonusTime = 0;
  enableSkip = 0;
  optionLimitVideoContinue = 0;
  repeatObject = "0,1";
  enableRepeatObject = false;
  loopObjectInLevel = 1;
  customLevel.clear();
  SupportRestartTimeUp = "20,4|15,2|10,1";
  isFinish = false;
  adBreakTime = 100.f;
  adInterTime = 30.f;
  OnAdIntervalsRead = nullptr;
}

void RemoteConfigMgr::OnEnable() {
  (void)registered;
  // The guard is per component, so enabling the same one again does not start a second fetch.
  if (started_) return;
  started_ = true;
  // Waits, checking once per frame, until the app-services platform is usable.
  StartRoutine([]() -> eng::Routine {
    // The lambda captures nothing, which matters because its temporary object is gone before the
    // suspended routine resumes.
    co_await eng::WaitUntil([] { return AppServicesInstance::HasInstance(); });
    FetchAndRead();
  }());
}

void RemoteConfigMgr::FetchAndRead() {
  // "CustomLevel" has no registered default: it reads as empty.
  nlohmann::ordered_json defaults = {
      {CONTINUE_WITH_TWO_OPTION, true},
      {TIME_BETWEEN_2_INTERS_GAMEPLAY, static_cast<int64_t>(adBreakTime)},
      {TIME_BETWEEN_2_INTERS_GENERAL, static_cast<int64_t>(adInterTime)},
      {COIN_TO_CONTINUE, 100},
      {ENABLE_COLLECTION, false},
      {OPTION_LEVEL_FAIL, "1|0|0"},
      {OPTION_LIMIT_VIDEO_CONTINUE, 0},
      {REPEAT_OBJECT, "0,1"},
      {SUPPORT_RESTART_TIME_UP, "20,4|15,2|10,1"},
  };
  RemoteConfigService::SetConfigSettings(0);
  // Defaults are registered before the fetch starts, so they are in place when the callback reads
  // the keys, even after a failed fetch.
  RemoteConfigService::SetDefaults(defaults);
  RemoteConfigService::FetchAsync([](const RemoteConfigService::FetchResult& r) {
    if (r.status == RemoteConfigService::FetchResult::Status::NoSource) {
      eng::Log::Info(kLoadFailed);  // nothing to fetch: the defaults are the values
    } else if (!r.ok()) {
      eng::Log::Warning(kLoadFailed);
    } else {
      eng::Log::Info(kLoadCompleted);
      // Activation comes before ReadValues below; in the other order this run would read the
      // values that were active before the fetch.
      RemoteConfigService::Activate();
    }
    ReadValues();
  });
}

void RemoteConfigMgr::ReadValues() {
  // Each plain key passes its current field as the fallback, so a bad value leaves that field
  // alone without affecting the other keys.
  continueWithTwoOption = BooleanOr(CONTINUE_WITH_TWO_OPTION, continueWithTwoOption);
  // The fallback goes through int64_t, so a fractional interval already in the field would lose
  // its fraction.
  adBreakTime = static_cast<float>(Bounded(TIME_BETWEEN_2_INTERS_GAMEPLAY, Get(TIME_BETWEEN_2_INTERS_GAMEPLAY),
                                           kMaxAdInterval, static_cast<int64_t>(adBreakTime)));
  adInterTime = static_cast<float>(Bounded(TIME_BETWEEN_2_INTERS_GENERAL, Get(TIME_BETWEEN_2_INTERS_GENERAL),
                                           kMaxAdInterval, static_cast<int64_t>(adInterTime)));
  coinToContinue = Narrow(Bounded(COIN_TO_CONTINUE, Get(COIN_TO_CONTINUE), kMaxCoinToContinue, coinToContinue));
  enableCollection = BooleanOr(ENABLE_COLLECTION, enableCollection);
  // Outside 0 to 2, or no number: 0.
  optionLimitVideoContinue = Narrow(Get(OPTION_LIMIT_VIDEO_CONTINUE).LongValue());
  // Unlike the keys above, an unusable number here resets the field to 0 and is not logged.
  // Narrowing first keeps a huge value out of range: 4294967297 arrives as INT_MAX and becomes 0.
  if (optionLimitVideoContinue < 0 || optionLimitVideoContinue > 2) optionLimitVideoContinue = 0;

  const std::string levelFail = Get(OPTION_LEVEL_FAIL).StringValue;
  // The pattern is tested first, then the size of each number; both must hold before the string
  // that UpdatePara splits is replaced.
  if (MatchesOptionLevelFail(levelFail) && OptionLevelFailInRange(levelFail))
    optionLevelFail = levelFail;
  else
    eng::Log::Error(eng::Concat("level fail option: ", eng::Quoted(levelFail), " is incorrect format"));

  const std::string repeat = Get(REPEAT_OBJECT).StringValue;
  if (MatchesRepeatObject(repeat))
    repeatObject = repeat;
  else
    eng::Log::Error(eng::Concat("Repeat object: ", eng::Quoted(repeat), " is incorrect format"));

  // Stored as received, with no pattern check or log at this point; an empty text is a normal
  // result.
  customLevel = Get(CUSTOM_LEVEL).StringValue;

  const std::string restart = Get(SUPPORT_RESTART_TIME_UP).StringValue;
  if (MatchesSupportRestartTimeUp(restart) && SupportRestartTimeUpInRange(restart))
    SupportRestartTimeUp = restart;
  else
    eng::Log::Error(eng::Concat("SupportRestartTimeUp: ", eng::Quoted(restart), " is incorrect format"));

  // The callback runs before UpdatePara, so it must rely on its two arguments: bonusTime,
  // enableSkip and the other parsed fields still hold their earlier values.
  if (OnAdIntervalsRead) OnAdIntervalsRead(adBreakTime, adInterTime);
  UpdatePara();
  // Set last, so code that sees true also finds the parsed fields and the restart table up to
  // date.
  isFinish = true;
}

void RemoteConfigMgr::UpdatePara() {
  // Works from the stored strings, whether or not they were just replaced. "3|30|1" gives
  // minLevelFailCount 3, bonusTime 30 and enableSkip 1. With the built-in "1|0|0",
  // minLevelFailCount goes from its initial 5 to 1.
  const auto fail = eng::Split(optionLevelFail, '|');
  minLevelFailCount = fail.size() > 0 ? ParseIntOrZero(fail[0]) : 0;
  bonusTime = fail.size() > 1 ? ParseIntOrZero(fail[1]) : 0;
  enableSkip = fail.size() > 2 ? ParseIntOrZero(fail[2]) : 0;
  const auto repeat = eng::Split(repeatObject, ',');
  // Only the number 1 switches repetition on: "1,2" enables it with a count of 2, while "2,5"
  // leaves it off and still stores 5.
  enableRepeatObject = !repeat.empty() && ParseIntOrZero(repeat[0]) == 1;
  loopObjectInLevel = repeat.size() > 1 ? ParseIntOrZero(repeat[1]) : 0;
  LevelFailSupporter::Init(SupportRestartTimeUp);
}

}  // namespace tt
