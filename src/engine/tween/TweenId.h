#pragma once
// TweenId: the id a tween or delayed call is tagged with so a group can be killed, completed,
// paused or played together: a whole number or a short text. An empty id matches nothing.
//
//   mgr.DelayedCall(0.25f, fn, true, "arrange");
//   mgr.Kill(TweenId("arrange"));
//
// Ids of different kinds never match (7 is not "7").
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class TweenId {
 public:
  TweenId() = default;
  TweenId(int id) : kind_(Kind::Int), int_(id) {}                // NOLINT: implicit on purpose
  TweenId(int64_t id) : kind_(Kind::Int), int_(id) {}            // NOLINT
  TweenId(const char* id) : TweenId(std::string_view(id ? id : "")) {}  // NOLINT
  TweenId(std::string_view id) : kind_(id.empty() ? Kind::None : Kind::Text), text_(id) {}  // NOLINT
  TweenId(const std::string& id) : TweenId(std::string_view(id)) {}     // NOLINT

  bool empty() const { return kind_ == Kind::None; }
  bool isText() const { return kind_ == Kind::Text; }
  int64_t number() const { return int_; }
  const std::string& text() const { return text_; }

  bool operator==(const TweenId& o) const {
    if (kind_ != o.kind_) return false;
    if (kind_ == Kind::Int) return int_ == o.int_;
    return kind_ == Kind::Text && text_ == o.text_;
  }
  // Forgets the id but keeps the text's storage, so pooled records do not reallocate.
  void Clear() {
    kind_ = Kind::None;
    text_.clear();
  }

 private:
  enum class Kind : uint8_t { None, Int, Text };
  Kind kind_ = Kind::None;
  int64_t int_ = 0;
  std::string text_;
};

}  // namespace eng
