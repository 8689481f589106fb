/*
 * Builds screens out of scene objects. Rect makes an object with its RectTransform, and the other
 * builders add an image, a text or a button to such an object, some of them with child objects
 * too. What comes back are references, or structs of pointers, to components that sit on those
 * objects, so they are good for as long as the objects are. An element needs its parents in place
 * before it becomes a button, because the analytics name is worked out from the hierarchy at that
 * moment.
 */
#include "widgets/UiKit.h"

#include "widgets/CustomBaseButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tt {

// Takes one byte per channel from 0xRRGGBB and divides it by 255: 0xFF9800 gives 255, 152 and 0,
// so about {1, 0.596, 0}. Bits above the lowest 24 are ignored, so opacity comes from alpha alone.
glm::vec4 UiKit::Hex(unsigned rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
          static_cast<float>(rgb & 255) / 255.f, alpha};
}

// These are filled by calls to Hex during start-up, so a static initialiser in another source file
// cannot rely on them being set yet.
const glm::vec4 UiKit::kInk = UiKit::Hex(0x3A2E7A);
const glm::vec4 UiKit::kViolet = UiKit::Hex(0x5E4BC4);
const glm::vec4 UiKit::kCream = UiKit::Hex(0xFFFDF7);
const glm::vec4 UiKit::kRibbon = UiKit::Hex(0xFF6F91);
const glm::vec4 UiKit::kGreen = UiKit::Hex(0x4CAF50);
const glm::vec4 UiKit::kOrange = UiKit::Hex(0xFF9800);
const glm::vec4 UiKit::kRed = UiKit::Hex(0xFF3D57);
const glm::vec4 UiKit::kGold = UiKit::Hex(0xFFC400);
const glm::vec4 UiKit::kSky = UiKit::Hex(0x29B6F6);
const glm::vec4 UiKit::kAmber = UiKit::Hex(0xFFB300);
const glm::vec4 UiKit::kDim = UiKit::Hex(0x1E1440, 0.55f);

eng::RectTransform& UiKit::Rect(eng::Scene& scene, std::string_view name, eng::Transform* parent, glm::vec2 anchor,
                                glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  auto& go = scene.CreateGameObject(std::string(name), parent);
  auto& rt = go.AddComponent<eng::RectTransform>();
  // Both anchors sit on one point, so sizeDelta is the element's own size and does not follow the
  // parent's.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

eng::RectTransform& UiKit::ScreenRoot(eng::Scene& scene, std::string_view name) {
  auto& rt = Rect(scene, name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt.Stretch();
  rt.ignoreSafeArea = true;
  return rt;
}

// Adds a new Image at each call, so call it once per object. It leaves raycastTarget alone;
// callers that draw mere decoration turn it off on the returned image.
eng::Image& UiKit::Panel(eng::RectTransform& rt, glm::vec4 color, float radius, float border, glm::vec4 borderColor) {
  auto& img = rt.gameObject().AddComponent<eng::Image>();
  img.color = color;
  img.cornerRadius = radius;
  img.borderWidth = border;
  img.borderColor = borderColor;
  return img;
}

eng::Text& UiKit::Label(eng::Scene& scene, eng::Transform& parent, std::string_view name, const std::string& text,
                        float size, glm::vec4 color, glm::vec2 position, glm::vec2 box) {
  auto& rt = Rect(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
  // A box of exactly {0, 0} stands for "fill the parent"; with just one side at zero the box is
  // used as given.
  if (box == glm::vec2(0, 0)) rt.Stretch();
  auto& t = rt.gameObject().AddComponent<eng::Text>();
  t.SetText(text);
  t.fontSize = size;
  t.color = color;
  t.wrap = false;
  t.shadowColor = {0.f, 0.f, 0.f, 0.25f};
  t.shadowOffset = {0.f, -5.f};
  return t;
}

eng::Image& UiKit::Icon(eng::Scene& scene, eng::Transform& parent, std::string_view icon, glm::vec4 color,
                        glm::vec2 position, float size) {
  auto& rt = Rect(scene, "Icon", &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {size, size});
  auto& img = rt.gameObject().AddComponent<eng::Image>();
  img.SetSprite(icon);
  img.preserveAspect = true;
  img.color = color;
  // The icon lies over its button, so it must let presses through to the face below.
  img.raycastTarget = false;
  return img;
}

eng::RectTransform& UiKit::Pill(eng::Scene& scene, eng::Transform& parent, std::string_view name, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, glm::vec4 color) {
  // The anchor doubles as the pivot, so a pill anchored at {0, 1} hangs by its own top left corner
  // from the parent's, and position is the gap between the two. In the next line half the height
  // as radius makes the ends round.
  auto& rt = Rect(scene, name, &parent, anchor, anchor, position, size);
  Panel(rt, color, size.y * 0.5f, 6.f, kWhite).raycastTarget = false;
  return rt;
}

namespace {
// "TimeUp" -> "time_up": the press names are lower case, words joined by "_".
void AppendSnake(std::string& out, const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool upper = c >= 'A' && c <= 'Z';
    // A capital starts a new word unless it is the first character, follows a "_" or follows
    // another capital: "Home_Play" gives "home_play" and "UIRoot" gives "uiroot". The i > 0 test
    // comes first because it guards both out.back() and name[i - 1].
    if (upper && i > 0 && out.back() != '_' && !(name[i - 1] >= 'A' && name[i - 1] <= 'Z')) out += '_';
    out += upper ? static_cast<char>(c - 'A' + 'a') : c;
  }
}
}  // namespace

std::string UiKit::ButtonName(const eng::Transform& button) {
  // The screen is the topmost object above the button: "home_play", "time_up_action".
  const eng::Transform* top = &button;
  while (top->parent()) top = top->parent();
  std::string name;
  // A button with no parent is its own topmost object and gets just its own name, not the same
  // name twice. Objects in between are skipped: Pause/Panel/Resume gives "pause_resume".
  if (top != &button) {
    AppendSnake(name, top->gameObject().name());
    name += '_';
  }
  AppendSnake(name, button.gameObject().name());
  return name;
}

CustomBaseButton& UiKit::GameButton(eng::RectTransform& rt) {
  auto& b = rt.gameObject().AddComponent<CustomBaseButton>();
  // The name is stored once, so renaming or moving the object later does not change what is
  // reported.
  b.buttonName = ButtonName(rt.transform());
  return b;
}

eng::Button& UiKit::TextButton(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                               const std::string& label, glm::vec4 color, glm::vec2 position, glm::vec2 size) {
  auto& rt = Rect(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  // The image goes on before the button, which expects one on its object. Radius and text follow
  // the height: at 130 the radius is 58.5 and the label size 54.6.
  Panel(rt, color, size.y * 0.45f, 7.f, kWhite);
  auto& b = GameButton(rt);
  Label(scene, rt.transform(), "Label", label, size.y * 0.42f, kWhite);
  return b;
}

UiKit::RoundButton UiKit::RoundIconButton(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                          std::string_view icon, glm::vec4 color, glm::vec2 anchor, glm::vec2 position,
                                          float diameter, bool badge) {
  RoundButton out;
  auto& rt = Rect(scene, name, &parent, anchor, {0.5f, 0.5f}, position, {diameter, diameter});
  out.face = &Panel(rt, color, diameter * 0.5f, 7.f, kWhite);
  out.button = &GameButton(rt);
  out.icon = &Icon(scene, rt.transform(), icon, kWhite, {0, 0}, diameter * 0.55f);
  // Without a badge, out.badge and out.count stay null, so callers must check before setting a
  // count. For a diameter of 100 the badge is 40 across and its digits 24 high.
  if (badge) {
    const float d = diameter * 0.4f;
    out.badge = &Rect(scene, "Count", &rt.transform(), {0.85f, 0.85f}, {0.5f, 0.5f}, {0, 0}, {d, d});
    Panel(*out.badge, kRed, d * 0.5f, 5.f, kWhite).raycastTarget = false;
    out.count = &Label(scene, out.badge->transform(), "Text", "0", d * 0.6f, kWhite);
  }
  return out;
}

UiKit::Popup UiKit::PopupFrame(eng::Scene& scene, std::string_view name, const std::string& title, glm::vec2 size) {
  Popup p;
  p.root = &ScreenRoot(scene, name);
  // The backdrop catches presses, so nothing under a popup can be touched.
  p.backdrop = &Panel(*p.root, kDim, 0.f);
  // The panel is a child of the dimmed root, so scaling it leaves the backdrop at full size.
  p.panel = &Rect(scene, "Panel", &p.root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, size);
  Panel(*p.panel, kCream, 64.f, 10.f, kViolet);
  // Anchored to the panel's top edge and centred on it, so the ribbon straddles the rim, 6 units
  // low. A panel 760 wide gets a ribbon of 562.4.
  auto& ribbon = Rect(scene, "Title", &p.panel->transform(), {0.5f, 1.f}, {0.5f, 0.5f}, {0, -6}, {size.x * 0.74f, 130});
  Panel(ribbon, kRibbon, 65.f, 8.f, kWhite).raycastTarget = false;
  p.title = &Label(scene, ribbon.transform(), "Text", title, 72.f, kWhite);
  // Lets a long title shrink from 72 down to 36 to fit the ribbon.
  p.title->bestFit = true;
  p.title->maxSize = 72.f;
  p.title->minSize = 36.f;
  return p;
}

}  // namespace tt
