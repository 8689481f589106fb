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
// Printing is bounded the same way: Dump measures a document's depth without recursing
// (a document built in memory, or copied from one that was never measured, may be deep)
// and refuses one past the limit; bytes that are not UTF-8 are printed as U+FFFD instead of
// throwing.
//
//   auto text = eng::BoundedJson::Dump(doc);                // nullopt: too deep to print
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
  // Parse, or a discarded document when the text is refused (for `j.is_discarded()` callers).
  static nlohmann::ordered_json ParseOrDiscarded(std::string_view text, std::string* why = nullptr);

  // The deepest nesting of arrays and objects in `doc` (0 for a bare value), walked without
  // recursion; the walk stops once it passes `stopAt`.
  static int Depth(const nlohmann::ordered_json& doc, int stopAt = kMaxDepth);
  // `doc` as text (indent as nlohmann's dump: -1 for one line), or nullopt with *why set
  // when it nests deeper than maxDepth.
  static std::optional<std::string> Dump(const nlohmann::ordered_json& doc, std::string* why = nullptr,
                                         int indent = -1, char indentChar = ' ', int maxDepth = kMaxDepth);
  // Dump for a log line: one line, cut to at most maxChars (with "..." when cut); a document
  // too deep to print reads "(nested deeper than 64 levels)".
  static std::string Excerpt(const nlohmann::ordered_json& doc, size_t maxChars = 200);
};

}  // namespace eng
