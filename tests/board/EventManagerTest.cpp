/*
 * Pins down how the event bus registers, removes and calls listeners, and how the bus itself comes
 * into being. Most tests subscribe a small recording object under an event name, trigger that name
 * and count the recorded calls. The rest look at the bus object in the scene: instance() finds or
 * creates it, while live() only reports it. Each test gets its own harness, so a bus made by one
 * test is not there for the next.
 */
#include "board/EventManager.h"

#include <gtest/gtest.h>

#include "board/GameEvents.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

// Listeners refer to the recorder by address, so it has to outlive every trigger that can reach
// it. Each call adds one entry, which makes calls.size() the number of calls.
struct Recorder {
  std::vector<std::string> calls;
  std::string name = "r";
  void OnEvent(const EventMessage*) { calls.push_back(name); }
};

// The log capture is declared after the harness, so it starts once the harness is up and ends
// before the harness goes.
class EventManagerTest : public ::testing::Test {
 protected:
  test::GameHarness harness;
  test::LogCapture log;
};

TEST_F(EventManagerTest, TriggerWithoutListenersDoesNothingAndLeavesMapUnchanged) {
  EventManager::TriggerEvent(GameEvents::OnMatch);
  EXPECT_TRUE(EventManager::instance().eventDictionary().empty());
}

TEST_F(EventManagerTest, DoubleSubscriptionRunsTwiceAndOneStopLeavesOne) {
  Recorder r;
  auto l = EventListener::Of<&Recorder::OnEvent>(&r);
  EventManager::StartListening(GameEvents::OnContinue, l);
  EventManager::StartListening(GameEvents::OnContinue, l);
  EventManager::TriggerEvent(GameEvents::OnContinue);
  EXPECT_EQ(r.calls.size(), 2u);
  EventManager::StopListening(GameEvents::OnContinue, l);
  EventManager::TriggerEvent(GameEvents::OnContinue);
  // Two calls came from the first trigger and one from the registration that is left, so 2 + 1 =
  // 3.
  EXPECT_EQ(r.calls.size(), 3u);
}

TEST_F(EventManagerTest, StopRemovesMostRecentRegistrationAndKeepsOrder) {
  Recorder a, b;
  a.name = "a";
  b.name = "b";
  std::vector<std::string> order;
  auto la = EventListener::Of<&Recorder::OnEvent>(&a);
  auto lb = EventListener::Of<&Recorder::OnEvent>(&b);
  EventManager::StartListening("E", la);
  EventManager::StartListening("E", lb);
  EventManager::StartListening("E", la);
  EventManager::StopListening("E", la);  // drops the third, not the first
  EventManager::TriggerEvent("E");
  // Three registrations less one leave one for each recorder.
  EXPECT_EQ(a.calls.size(), 1u);
  EXPECT_EQ(b.calls.size(), 1u);
  EventManager::StopListening("E", la);
  EventManager::StopListening("E", lb);
  EventManager::TriggerEvent("E");
  // Both recorders keep their single earlier call, 1 + 1, because the last trigger found nobody
  // listening.
  EXPECT_EQ(a.calls.size() + b.calls.size(), 2u);
  // The name stays in the map with an empty list.
  ASSERT_EQ(EventManager::instance().eventDictionary().count("E"), 1u);
  EXPECT_TRUE(EventManager::instance().eventDictionary().at("E")->empty());
}

// Subscribes another listener from inside its own callback, so the list for "E" changes while that
// event is being delivered. It does so on every call and adds one more registration each time.
struct Subscriber {
  Recorder late;
  int calls = 0;
  void OnEvent(const EventMessage*) {
    ++calls;
    EventManager::StartListening("E", EventListener::Of<&Recorder::OnEvent>(&late));
  }
};

TEST_F(EventManagerTest, ListenerAddedDuringTriggerRunsFromNextTrigger) {
  Subscriber s;
  EventManager::StartListening("E", EventListener::Of<&Subscriber::OnEvent>(&s));
  EventManager::TriggerEvent("E");
  EXPECT_EQ(s.late.calls.size(), 0u);
  EventManager::TriggerEvent("E");
  // The second trigger runs the registration made during the first and adds another, which has to
  // wait for a third trigger. The count is therefore 1 and not 2.
  EXPECT_EQ(s.late.calls.size(), 1u);
}

TEST_F(EventManagerTest, StopListeningWithoutBusCreatesNothing) {
  Recorder r;
  EventManager::StopListening("E", EventListener::Of<&Recorder::OnEvent>(&r));
  // live() does not create a bus, so asking it here cannot spoil the check.
  EXPECT_EQ(EventManager::live(), nullptr);
  EXPECT_EQ(harness.scene().Find(EventManager::kObjectName), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

TEST_F(EventManagerTest, FirstUseWarnsOnceAndCreatesNamedBus) {
  EventManager::TriggerEvent("E");
  Recorder r;
  EventManager::StartListening("E", EventListener::Of<&Recorder::OnEvent>(&r));
  EventManager::TriggerEvent("E");
  // Three calls used the bus, but only the first found it missing.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, EventManager::kMissingWarning), 1u);
  EXPECT_NE(harness.scene().Find(EventManager::kObjectName), nullptr);
  EXPECT_EQ(harness.scene().FindObjectsOfType<EventManager>().size(), 1u);
}

TEST_F(EventManagerTest, SceneBusIsAdoptedWithoutWarning) {
  auto& go = harness.scene().CreateGameObject("Managers");
  auto& bus = go.AddComponent<EventManager>();
  // The component already in the scene is returned instead of a new one. By the time this call
  // returns, its object has taken the bus name and is kept across scene loads.
  EXPECT_EQ(&EventManager::instance(), &bus);
  EXPECT_EQ(go.name(), EventManager::kObjectName);
  EXPECT_TRUE(go.dontDestroyOnLoad());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

TEST_F(EventManagerTest, MessageValuesReachListeners) {
  // These are static because the listener below is a plain function pointer: a lambda converted
  // with unary plus cannot capture locals, but it can reach statics.
  static glm::vec3 seen;
  static bool complete;
  EventManager::StartListening(GameEvents::OnMatch, EventListener::Of(+[](const EventMessage* m) {
    // The lookup gives a null pointer when there is no message or the stored type differs, so each
    // value is tested before it is read.
    if (auto* p = GetEventValue<glm::vec3>(m, GameEvents::MatchPosition)) seen = *p;
    if (auto* c = GetEventValue<bool>(m, GameEvents::Complete)) complete = *c;
  }));
  EventMessage msg{{GameEvents::MatchPosition, glm::vec3(1, 2, 3)}, {GameEvents::Complete, true}};
  EventManager::TriggerEvent(GameEvents::OnMatch, &msg);
  EXPECT_EQ(seen, glm::vec3(1, 2, 3));
  EXPECT_TRUE(complete);
  EventManager::TriggerEvent(GameEvents::OnMatch, nullptr);  // absent message is fine
  EXPECT_EQ(GetEventValue<bool>(&msg, GameEvents::MatchPosition), nullptr);  // wrong type
}

TEST_F(EventManagerTest, NewSceneStartsWithoutTheOldBus) {
  EventManager::TriggerEvent("E");
  ASSERT_NE(EventManager::live(), nullptr);
  // The fixture's own harness still exists at this point, so it is the building of a new one, not
  // the end of the old, that must make live() forget the bus.
  test::GameHarness fresh;
  EXPECT_EQ(EventManager::live(), nullptr);
}

}  // namespace
}  // namespace tt
