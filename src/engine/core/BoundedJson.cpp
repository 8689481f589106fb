/*
 * Keeps the JSON library's recursive parsing and printing away from trees that nest too deep, by
 * measuring depth first with loops: over the raw text before a parse, over the built tree before a
 * dump. Both counts stop as soon as they pass their limit, so a result above it means "too deep",
 * not the true depth. Parse and Dump answer a refusal with an empty optional and a reason, and
 * clear the reason on success. ParseOrDiscarded and Excerpt wrap them for callers that need a
 * value either way.
 */
#include "engine/core/BoundedJson.h"

#include <utility>
#include <vector>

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
        if (deepest > stopAt) return deepest;
        break;
      case ']':
      case '}':
        // Stops at 0 so stray closers cannot hide later openers: "]][[" counts as 2, not 0.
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
    // Malformed text throws instead; this is a callback that rejected the root value.
    if (doc.is_discarded()) return fail("nothing left after the parser's filter");
    if (why) why->clear();
    return doc;
  } catch (const nlohmann::ordered_json::exception& e) {
    return fail(OneLine(e.what()));
  }
}

nlohmann::ordered_json BoundedJson::ParseOrDiscarded(std::string_view text, std::string* why) {
  auto doc = Parse(text, why);
  return doc ? std::move(*doc) : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
}

int BoundedJson::Depth(const nlohmann::ordered_json& doc, int stopAt) {
  int deepest = 0;
  std::vector<std::pair<const nlohmann::ordered_json*, int>> pending{{&doc, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    if (depth + 1 > deepest) deepest = depth + 1;
    if (deepest > stopAt) return deepest;
    // Scalars are never queued, so a long flat array adds nothing to the pending list.
    for (const auto& child : *node)
      if (child.is_structured()) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

std::optional<std::string> BoundedJson::Dump(const nlohmann::ordered_json& doc, std::string* why, int indent,
                                             char indentChar, int maxDepth) {
  if (Depth(doc, maxDepth) > maxDepth) {
    if (why) *why = Concat("nested deeper than ", maxDepth, " levels");
    return std::nullopt;
  }
  if (why) why->clear();
  return doc.dump(indent, indentChar, false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string BoundedJson::Excerpt(const nlohmann::ordered_json& doc, size_t maxChars) {
  std::string why;
  auto text = Dump(doc, &why);
  if (!text) return "(" + why + ")";
  // The limit counts bytes and the dots come on top: 200 gives at most 203.
  if (text->size() > maxChars) {
    // Cut on a character boundary, not inside a UTF-8 sequence.
    size_t cut = maxChars;
    while (cut > 0 && (static_cast<unsigned char>((*text)[cut]) & 0xC0) == 0x80) --cut;
    text->resize(cut);
    *text += "...";
  }
  return *text;
}

}  // namespace eng
