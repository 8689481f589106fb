/*
 * Describes what can be tapped now as JSON text and publishes it to a file. LateUpdate asks
 * Describe for the text every few frames, compares it with the last text written, and swaps in a
 * new file only on a difference. Describe tests positions in view pixels and adds the view's
 * corner when it writes them.
 */
#include "app/LayoutFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/BoardTapper.h"
#include "board/BoxManager.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"
#include "persistence/GameData.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"

namespace tt {
namespace {

// Walks up the parents, putting each name in front, so Resume under Panel under Pause gives
// "Pause/Panel/Resume".
std::string PathOf(const eng::GameObject& go) {
  std::string path = go.name();
  for (const eng::Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

int Px(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

std::string LayoutFile::Describe() const {
  using nlohmann::json;
  // The game sees its view; a window of another shape has bars around it, so points are
  // moved by the view's corner into the window.
  const glm::ivec2 screen = eng::Input::ScreenSize();
  glm::vec2 corner(0.f);
  glm::ivec2 window = screen;
  // Without an open window the corner stays at zero and the window equals the screen, so the view
  // fills it.
  if (const eng::Window* w = gameObject().scene().FindService<eng::Window>(); w && w->isOpen()) {
    corner = {static_cast<float>(w->view().x), static_cast<float>(w->view().y)};
    window = w->windowPixels();
  }
  json out = {{"window", {window.x, window.y}},
              {"view", {Px(corner.x), Px(corner.y), screen.x, screen.y}}};
  const StateManager* sm = StateManager::I();
  out["screen"] = sm ? sm->CurrentStateName() : "";
  json popups = json::array();
  if (sm)
    for (const GameState* p : sm->showingPopups()) popups.push_back(p->Name());
  out["popups"] = popups;
  GameManager* gm = GameManager::I();
  if (gm) out["level"] = gm->CurrentLevelIndex();
  out["coins"] = GameData::GetGem();
  out["hint"] = GameData::GetHint();
  out["freeze"] = GameData::GetFreeze();
  json tray = json::array();
  // Pieces already marked for destruction are left out, though the box still holds them.
  if (BoxManager* box = BoxManager::I())
    for (const DragableObject* o : box->Blocks())
      if (!o->WillDestroy()) tray.push_back(o->Index());
  out["tray"] = tray;

  eng::Canvas* canvas = gameObject().scene().FindService<eng::Canvas>();
  json buttons = json::array();
  if (canvas)
    for (eng::RectTransform* rt : canvas->drawOrder()) {
      eng::GameObject& go = rt->gameObject();
      auto* button = go.GetComponent<eng::Button>();
      if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) continue;
      const glm::vec2 centre = canvas->CanvasToScreen(rt->canvasCenter());
      if (centre.x < 0.f || centre.y < 0.f || centre.x >= static_cast<float>(screen.x) ||
          centre.y >= static_cast<float>(screen.y))
        continue;  // sliding in or out: no finger reaches it
      // The ray may land on a part inside the button, so a hit counts when it belongs to the
      // button's own branch of the hierarchy.
      const eng::RectTransform* hit = canvas->Raycast(rt->canvasCenter());
      if (!hit || !hit->transform().IsChildOf(go.transform())) continue;  // covered
      glm::vec2 corners[4];
      rt->GetCanvasCorners(corners);
      // The bounds start inside out, so the first corner replaces both. Taking the min and max of
      // all four gives a top-left origin and a positive size whichever way the canvas axes run.
      glm::vec2 lo(1e9f), hi(-1e9f);
      for (const glm::vec2& c : corners) {
        const glm::vec2 s = canvas->CanvasToScreen(c) + corner;
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
      }
      buttons.push_back({{"name", PathOf(go)}, {"rect", {Px(lo.x), Px(lo.y), Px(hi.x - lo.x), Px(hi.y - lo.y)}}});
    }
  out["buttons"] = buttons;

  json toys = json::array();
  // The corner shifts view points into the window: with a 100 pixel bar on the left, a toy at view
  // x 212 is written at 312.
  if (gm)
    for (const BoardTapper::Choice& c : BoardTapper::Visible(gm->CameraMain(), canvas))
      toys.push_back({{"at", {Px(c.screenPoint.x + corner.x), Px(c.screenPoint.y + corner.y)}},
                      {"kind", c.object->Index()},
                      {"exposed", c.exposed}});
  out["toys"] = toys;
  return out.dump() + "\n";
}

void LayoutFile::LateUpdate() {
  if (_failed || _frame++ % kEveryFrames != 0) return;
  std::string text = Describe();
  if (text == _written) return;
  // A reader sees the old layout or the new one, never half of one.
  const std::filesystem::path temp = _file.string() + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << text;
    // Flushing here brings out a write error before the rename, so a half-written temporary does
    // not replace the good file. After a failure _failed stops further attempts.
    if (!f.flush()) {
      _failed = true;
      eng::Log::Error("cannot write the layout file " + temp.string());
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, _file, ec);
  if (ec) {
    _failed = true;
    eng::Log::Error("cannot write the layout file " + _file.string() + ": " + ec.message());
    return;
  }
  // Remembered only after the rename succeeded, so this text is what the file holds.
  _written = std::move(text);
}

}  // namespace tt
