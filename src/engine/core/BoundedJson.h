#pragma once
// BoundedJson: the one door through which outside JSON text (settings, level tables, remote
// values, save files) becomes a document. The text's nesting is measured first, by a plain
// scan that never recurses, and a document deeper than the limit is refused before the
// parser, a copy or a print (all of which walk the tree recursively) can see it. Parse
// errors, numbers out of range (1e400) and every other library error come back as a reason
// instead of an exception.
//
//   std::string why;
//   auto doc = eng::BoundedJson::Parse(text, &why);        // nullopt: not used, see why
//   if (eng::BoundedJson::NestingDepth(text) > 4) ...       // the depth alone
//
// The reason is one line ("parse error at line 1, column 3: ...", "nested deeper than 64
// levels"). Game data nests a handful of levels; the limit is far above that and far below
// what the stack can take.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class BoundedJson {
 public:
  static constexpr int kMaxDepth = 64;

  // The deepest nesting of arrays and objects in `text` (0 for a bare value), counting
  // brackets outside strings; counting stops once it passes `stopAt`.
  static int NestingDepth(std::string_view text, int stopAt = kMaxDepth);
  // The document, or nullopt with *why set. `callback` is the parser's own (may be null).
  static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string* why = nullptr,
                                                     int maxDepth = kMaxDepth,
                                                     const nlohmann::ordered_json::parser_callback_t& callback = nullptr);
};

}  // namespace eng
