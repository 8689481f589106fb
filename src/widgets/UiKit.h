#pragma once
// UiKit: the shared look of every screen, so they all read as one game: the palette, the
// rounded panel and pill, labels with their soft shadow, icons of the icon font, the
// pill-shaped text button, the round icon button with a count badge, and the popup frame
// (dimmed backdrop, cream panel, ribbon title). Screens compose their layouts from these.
//
//   auto& root = UiKit::ScreenRoot(scene, "Pause");                  // full-screen root
//   UiKit::Popup pop = UiKit::PopupFrame(scene, root, "Paused", {760, 560});
//   eng::Button& b = UiKit::TextButton(scene, pop.panel->transform(), "Resume", "Resume",
//                                      UiKit::kGreen, {0, 110}, {340, 130});
//
// Every button is the game's own (CustomBaseButton: press sound, light vibration, bounce,
// "press_button" on release) and carries an analytics name of its screen and its own
// object name, in lower case with words joined by "_" ("home_play"), so a press is told
// apart in the reports.
//
// Sizes and positions are canvas units of the 1080 x 1920 reference canvas. Only building
// here: behaviour (what a press does) belongs to each screen.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace eng

namespace tt {

class CustomBaseButton;

class UiKit {
 public:
  static glm::vec4 Hex(unsigned rgb, float alpha = 1.f);

  // ---- palette
  static inline const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
  static const glm::vec4 kInk;        // dark text on light panels
  static const glm::vec4 kViolet;     // pills of the top bar
  static const glm::vec4 kCream;      // popup panels
  static const glm::vec4 kRibbon;     // popup titles
  static const glm::vec4 kGreen;      // go on (play, resume, next)
  static const glm::vec4 kOrange;     // secondary (home, retry)
  static const glm::vec4 kRed;        // badges
  static const glm::vec4 kGold;       // stars and coins
  static const glm::vec4 kSky;        // freeze
  static const glm::vec4 kAmber;      // hint
  static const glm::vec4 kDim;        // popup backdrop

  // ---- building blocks
  static eng::RectTransform& Rect(eng::Scene& scene, std::string_view name, eng::Transform* parent, glm::vec2 anchor,
                                  glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
  // A root element stretched over the whole screen (notch included).
  static eng::RectTransform& ScreenRoot(eng::Scene& scene, std::string_view name);
  static eng::Image& Panel(eng::RectTransform& rt, glm::vec4 color, float radius, float border = 0.f,
                           glm::vec4 borderColor = glm::vec4(1.f));
  static eng::Text& Label(eng::Scene& scene, eng::Transform& parent, std::string_view name, const std::string& text,
                          float size, glm::vec4 color, glm::vec2 position = {0, 0}, glm::vec2 box = {0, 0});
  static eng::Image& Icon(eng::Scene& scene, eng::Transform& parent, std::string_view icon, glm::vec4 color,
                          glm::vec2 position, float size);
  // A violet pill with a white rim (level, stars, coins of the top bar).
  static eng::RectTransform& Pill(eng::Scene& scene, eng::Transform& parent, std::string_view name, glm::vec2 anchor,
                                  glm::vec2 position, glm::vec2 size, glm::vec4 color);
  // The game's button on an element, named for analytics after the screen it sits on.
  static CustomBaseButton& GameButton(eng::RectTransform& rt);
  // "<screen>_<button>": the topmost object above the button and the button's own name, each
  // in lower case with its words joined by "_" ("TimeUp", "FreeCoins": "time_up_free_coins").
  static std::string ButtonName(const eng::Transform& button);
  static eng::Button& TextButton(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                 const std::string& label, glm::vec4 color, glm::vec2 position, glm::vec2 size);

  struct RoundButton {
    eng::Button* button = nullptr;
    eng::Image* face = nullptr;
    eng::Image* icon = nullptr;
    eng::RectTransform* badge = nullptr;
    eng::Text* count = nullptr;
  };
  // A round icon button; with a badge (top right) showing a count.
  static RoundButton RoundIconButton(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                     std::string_view icon, glm::vec4 color, glm::vec2 anchor, glm::vec2 position,
                                     float diameter, bool badge);

  struct Popup {
    eng::RectTransform* root = nullptr;   // the screen object
    eng::Image* backdrop = nullptr;
    eng::RectTransform* panel = nullptr;  // scales in and out
    eng::Text* title = nullptr;
  };
  static Popup PopupFrame(eng::Scene& scene, std::string_view name, const std::string& title, glm::vec2 size);
};

}  // namespace tt
