#pragma once
// SystemShell: the desktop's hand-offs — open a link in the user's browser or mail program,
// show a modal message box, send the app to the background. Each needs a windowed run (SDL
// video up); headless, nothing is shown and the call answers Headless, so the caller can
// log it instead. No checking here of what a link points to: the platform's UrlOpener
// decides which links may be opened at all.
#include <string>

namespace eng {

class SystemShell {
 public:
  enum class Result { Done, Headless, Failed };

  static Result OpenUrl(const std::string& url);
  // Blocks until the user presses the one button.
  static Result ShowMessage(const std::string& title, const std::string& message, const std::string& button);
  // Minimises the focused window (the app keeps running, as a phone app sent back).
  static Result MoveToBackground();
  static bool windowed();
};

}  // namespace eng
