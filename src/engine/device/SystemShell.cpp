/*
 * Hands links, message boxes and minimising over to SDL. Each action first asks windowed() and
 * answers Headless when video is not up; otherwise it reports Done or Failed.
 */
#include "engine/device/SystemShell.h"

#include <SDL.h>

namespace eng {

bool SystemShell::windowed() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

SystemShell::Result SystemShell::OpenUrl(const std::string& url) {
  if (!windowed()) return Result::Headless;
  return SDL_OpenURL(url.c_str()) == 0 ? Result::Done : Result::Failed;
}

SystemShell::Result SystemShell::ShowMessage(const std::string& title, const std::string& message,
                                             const std::string& button) {
  if (!windowed()) return Result::Headless;
  SDL_MessageBoxButtonData buttons[1] = {};
  // Return and Escape both trigger the single button, so either key dismisses the box.
  buttons[0].flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  buttons[0].text = button.c_str();
  SDL_MessageBoxData data = {};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.window = SDL_GetKeyboardFocus();
  data.title = title.c_str();
  data.message = message.c_str();
  data.numbuttons = 1;
  data.buttons = buttons;
  int pressed = -1;
  return SDL_ShowMessageBox(&data, &pressed) == 0 ? Result::Done : Result::Failed;
}

SystemShell::Result SystemShell::MoveToBackground() {
  if (!windowed()) return Result::Headless;
  SDL_Window* w = SDL_GetKeyboardFocus();
  if (!w) w = SDL_GetWindowFromID(1);  // the game's only window
  if (!w) return Result::Failed;
  // SDL_MinimizeWindow returns nothing, so Done means the request was made, not that the window is
  // known to be minimised.
  SDL_MinimizeWindow(w);
  return Result::Done;
}

}  // namespace eng
