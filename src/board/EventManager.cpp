/*
 * Finds or creates the scene's event bus and runs its listener lists. The static calls reach the
 * bus through a held weak reference, which counts only while its scene serial matches the active
 * scene. Subscribing and unsubscribing replace an event's whole list instead of editing it, and a
 * trigger walks the list it picked up at its start.
 */
#include "board/EventManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"

namespace tt {
namespace {
// The held bus. It belongs to one scene; a new scene (every test) finds or makes its own.
struct BusState {
  eng::WeakRef<EventManager> bus;
  uint64_t sceneSerial = 0;
  void Reset() { *this = BusState{}; }
};
BusState& S() {
  static BusState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });
}  // namespace

EventManager* EventManager::live() {
  (void)registered;
  eng::Scene* scene = eng::Scene::Active();
  // The serial is compared before the reference is used, so a bus held for another scene is never
  // returned.
  if (!scene || S().sceneSerial != scene->serial()) return nullptr;
  EventManager* bus = S().bus.get();
  return bus && !bus->destroyPending() ? bus : nullptr;
}

EventManager& EventManager::instance() {
  if (EventManager* bus = live()) return *bus;
  eng::Scene& scene = *eng::Scene::Active();
  EventManager* bus = scene.FindObjectOfType<EventManager>();
  if (bus) {
    bus->gameObject().SetDontDestroyOnLoad(true);
  } else {
    eng::Log::Warning(kMissingWarning);
    bus = &scene.CreateGameObject(kObjectName).AddComponent<EventManager>();
  }
  S().bus = eng::WeakRef<EventManager>(bus);
  S().sceneSerial = scene.serial();
  bus->Init();
  bus->gameObject().SetName(kObjectName);
  return *bus;
}

void EventManager::Init() {
  // A bus found again after the held state was reset keeps its subscriptions, because only the
  // first Init clears them.
  if (initialised_) return;
  initialised_ = true;
  eventDictionary_.clear();
}

void EventManager::StartListening(std::string_view eventName, EventListener listener) {
  auto& dict = instance().eventDictionary_;
  auto it = dict.find(eventName);
  // Edits go to a fresh copy: growing the stored vector in place could invalidate the iterators of
  // a trigger that is walking it.
  auto next = std::make_shared<std::vector<EventListener>>();
  if (it != dict.end() && it->second) *next = *it->second;
  next->push_back(listener);
  if (it != dict.end())
    it->second = std::move(next);
  else
    dict.emplace(std::string(eventName), std::move(next));
}

void EventManager::StopListening(std::string_view eventName, EventListener listener) {
  EventManager* bus = live();
  if (!bus) return;
  auto it = bus->eventDictionary_.find(eventName);
  if (it == bus->eventDictionary_.end()) return;
  auto next = std::make_shared<std::vector<EventListener>>(it->second ? *it->second : std::vector<EventListener>{});
  for (auto r = next->rbegin(); r != next->rend(); ++r)
    if (*r == listener) {
      // base() points one past the reverse iterator's element, hence the extra step. In A, B, A
      // the search for A stops at index 2 and leaves A, B.
      next->erase(std::next(r).base());
      break;
    }
  it->second = std::move(next);  // stays in the map even when empty
}

void EventManager::TriggerEvent(std::string_view eventName, const EventMessage* message) {
  auto& dict = instance().eventDictionary_;
  auto it = dict.find(eventName);
  if (it == dict.end() || !it->second || it->second->empty()) return;
  ListenerList snapshot = it->second;  // keeps this trigger's list alive while listeners edit
  for (const EventListener& l : *snapshot) l(message);
}

}  // namespace tt
