/*
 * Shows a one-button message through the system shell and keeps a count and the last texts in one
 * static state, which the three getters read and a StaticState reset clears. When the shell shows
 * no box, the message goes to the log instead.
 */
#include "platform/NativeAlert.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/device/SystemShell.h"

namespace tt {
namespace {

struct AlertState {
  int shown = 0;
  std::string title, message;
  void Reset() { *this = AlertState{}; }
};
AlertState& S() {
  static AlertState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

}  // namespace

void NativeAlert::Show(std::string_view title, std::string_view message, std::string_view button,
                       std::function<void()> onClosed) {
  (void)registered;
  auto& s = S();
  // Counted and stored before the shell is asked, so headless and failed alerts show up in the
  // getters too.
  ++s.shown;
  s.title = title;
  s.message = message;
  const std::string label = button.empty() ? std::string("OK") : std::string(button);
  switch (eng::SystemShell::ShowMessage(s.title, s.message, label)) {
    case eng::SystemShell::Result::Done: break;
    case eng::SystemShell::Result::Headless: eng::Log::Info(eng::Concat("alert: ", title, ": ", message)); break;
    case eng::SystemShell::Result::Failed: eng::Log::Warning(eng::Concat("alert not shown: ", title, ": ", message)); break;
  }
  // Queued for all three results, so a caller that waits for the close goes on even when the box
  // failed to open.
  if (onClosed) eng::MainThread::Post(std::move(onClosed));
}

int NativeAlert::shownCount() { return S().shown; }
const std::string& NativeAlert::lastTitle() { return S().title; }
const std::string& NativeAlert::lastMessage() { return S().message; }

}  // namespace tt
