#pragma once
// UiEvent: a list of listeners invoked in the order they were added (a button's onClick).
// Listeners may add or remove listeners, or destroy the button, while being invoked: the
// invocation works on a copy.
//
//   int id = button.onClick.AddListener([] { ... });
//   button.onClick.RemoveListener(id);
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
 public:
  using Fn = std::function<void(Args...)>;
  int AddListener(Fn fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    const auto copy = listeners_;
    for (const auto& e : copy) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace eng
