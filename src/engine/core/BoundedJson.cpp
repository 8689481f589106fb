/*
 * Guards nlohmann's parser with a character scan that needs only a depth counter and two flags.
 * The scan does not validate the text; malformed input within the limit goes on to the parser,
 * which reports it.
 */
#include "engine/core/BoundedJson.h"

#include "engine/core/Strings.h"

namespace eng {
namespace {

// nlohmann's messages read "[json.exception.parse_error.101] parse error at line 2, column
// 5: ..."; keep what follows the tag, on one line.
std::string OneLine(std::string what) {
  if (size_t at = what.find("] "); at != std::string::npos) what.erase(0, at + 2);
  for (char& c : what)
    if (c == '\n' || c == '\r') c = ' ';
  return what;
}

}  // namespace

int BoundedJson::NestingDepth(std::string_view text, int stopAt) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and expose its brackets to the count.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > deepest) deepest = depth;
        // With a limit of 64 this returns 65 at the 65th open level, enough for Parse to refuse.
        if (deepest > stopAt) return deepest;
        break;
      case ']':
      case '}':
        // Stray closers stop at zero; otherwise "]][[" would count as depth 0 instead of 2.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return deepest;
}

std::optional<nlohmann::ordered_json> BoundedJson::Parse(std::string_view text, std::string* why, int maxDepth,
                                                         const nlohmann::ordered_json::parser_callback_t& callback) {
  auto fail = [&](std::string reason) -> std::optional<nlohmann::ordered_json> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (NestingDepth(text, maxDepth) > maxDepth) return fail(Concat("nested deeper than ", maxDepth, " levels"));
  try {
    auto doc = nlohmann::ordered_json::parse(text.begin(), text.end(), callback);
    if (doc.is_discarded()) return fail("nothing left after the parser's filter");
    // Removes a reason left from an earlier call.
    if (why) why->clear();
    return doc;
  } catch (const nlohmann::ordered_json::exception& e) {
    return fail(OneLine(e.what()));
  }
}

}  // namespace eng
