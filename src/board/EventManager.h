#pragma once
// EventManager: the game's publish/subscribe hub for the level-flow events (GameEvents.h),
// keyed by exact event name. Everything else between managers is direct calls.
//
//   EventManager::StartListening(GameEvents::OnMatch, EventListener::Of<&Board::OnMatch>(this));
//   EventMessage msg{{GameEvents::MatchPosition, glm::vec3(0, 1, 0)}};
//   EventManager::TriggerEvent(GameEvents::OnMatch, &msg);   // listeners run before this returns
//
// Listener lists have value semantics: a trigger runs the list stored when it began, so a
// listener that subscribes or unsubscribes during a trigger takes effect from the next one.
// The same listener may be registered more than once; StopListening removes the most recent
// registration. The bus is created on first use (with a warning when the scene had none) and
// never by StopListening. Main thread only; nothing is caught: a throwing listener aborts the
// trigger and reaches the raiser.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace tt {

// A message value: a flag or a world-space position.
using MessageValue = std::variant<bool, glm::vec3>;
// Built fresh by the raiser; listeners only read it. Listeners get null for "no message".
using EventMessage = std::map<std::string, MessageValue, std::less<>>;

// A comparable callable: an object plus a function, so the same bound member can be found
// again to unsubscribe it.
struct EventListener {
  void* object = nullptr;
  void (*call)(void* object, const EventMessage* message) = nullptr;

  template <auto Member, class T>
  static EventListener Of(T* object) {
    return {object, [](void* o, const EventMessage* m) { (static_cast<T*>(o)->*Member)(m); }};
  }
  static EventListener Of(void (*fn)(const EventMessage*)) {
    return {reinterpret_cast<void*>(fn),
            [](void* o, const EventMessage* m) { reinterpret_cast<void (*)(const EventMessage*)>(o)(m); }};
  }
  void operator()(const EventMessage* message) const { call(object, message); }
  bool operator==(const EventListener&) const = default;
};

// Reads a typed value from a message; null when the message, the key or the type is absent.
template <class T>
const T* GetEventValue(const EventMessage* message, std::string_view key) {
  if (!message) return nullptr;
  auto it = message->find(key);
  return it == message->end() ? nullptr : std::get_if<T>(&it->second);
}

class EventManager : public eng::Component {
 public:
  static constexpr const char* kObjectName = "EventManager";
  static constexpr const char* kMissingWarning =
      "There needs to be one active EventManager script on a GameObject in your scene.";

  using ListenerList = std::shared_ptr<const std::vector<EventListener>>;

  // The live bus, created on first use.
  static EventManager& instance();
  // The live bus if there is one; never creates it.
  static EventManager* live();

  void Init();

  static void StartListening(std::string_view eventName, EventListener listener);
  static void StopListening(std::string_view eventName, EventListener listener);
  static void TriggerEvent(std::string_view eventName, const EventMessage* message = nullptr);

  const std::map<std::string, ListenerList, std::less<>>& eventDictionary() const { return eventDictionary_; }

 private:
  std::map<std::string, ListenerList, std::less<>> eventDictionary_;
  bool initialised_ = false;
};

}  // namespace tt
