/*
 * Builds the settings popup, lays it out again on each entry and composes the feedback mail. Build
 * creates all five column buttons and records two lists: the buttons, and the other centred
 * children with their distance from the panel's top. OnEnter decides which buttons show, and
 * Restack then sizes the panel and places both lists. The click handlers hand over to the rating,
 * leaderboard, consent and link services; the mail link is put together from build settings,
 * device details and the player's level.
 */
#include "screens/StateSetting.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/core/Settings.h"
#include "engine/device/DeviceInfo.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "persistence/GameData.h"
#include "platform/ConsentService.h"
#include "platform/UrlOpener.h"
#include "screens/PopupButton.h"
#include "screens/RatingCotroller.h"
#include "screens/ScreenNames.h"
#include "screens/StateManager.h"
#include "services/AppServicesAuth.h"
#include "services/GamesServiceMgr.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/SoundButton.h"
#include "widgets/UiKit.h"
#include "widgets/VibrateButton.h"

#ifndef TT_VERSION
// Fallback for builds that define no version; the text ends up in the feedback mail.
#define TT_VERSION "0.0.0"
#endif

namespace tt {
namespace {

// The height equals the column formula for four buttons: 550 + 3 * 165 + 135 = 1180. Build places
// everything against this height, and Restack corrects it once the number of shown buttons is
// known.
constexpr glm::vec2 kPanelSize{860, 1180};
// The button column: the first button's centre below the panel's top, the step between
// buttons, and the room under the last one's centre.
constexpr float kFirstPillFromTop = 550.f, kPillStep = 165.f, kUnderLastPill = 135.f;
constexpr glm::vec2 kTrackSize{170, 84};

// Connects a button to a member function of the popup. The pointer to the member is copied into
// the listener, while the popup is held weakly, so a late press on a destroyed popup is dropped.
template <class Fn>
void OnClick(CustomBaseButton& b, StateSetting& s, Fn fn) {
  b.onClick.AddListener([ref = eng::WeakRef<StateSetting>(&s), fn] {
    if (StateSetting* p = ref.get()) (p->*fn)();
  });
}

// One settings row: an icon, its name, and the sliding switch on the right.
template <class SwitchT>
void SwitchRow(eng::Scene& scene, eng::Transform& panel, const char* name, std::string_view icon,
               const std::string& label, float y) {
  auto& row = UiKit::Rect(scene, std::string(name) + "Row", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {700, 130});
  UiKit::Panel(row, UiKit::kWhite, 44, 5, UiKit::Hex(0xE3DBFF)).raycastTarget = false;
  UiKit::Icon(scene, row.transform(), icon, UiKit::kViolet, {-270, 0}, 76).raycastTarget = false;
  auto& text = UiKit::Label(scene, row.transform(), "Label", label, 52, UiKit::kInk, {-60, 0}, {300, 80});
  text.align = eng::TextAlign::Left;
  text.shadowColor.a = 0.f;
  // The track is a child of the panel, not of the row, so its path is "Setting/Panel/Sound". Row
  // and track must therefore share the same y; Build records both, and Restack shifts them by the
  // same amount.
  auto& track = UiKit::Rect(scene, name, &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {230, y}, kTrackSize);
  UiKit::Panel(track, UiKit::kGreen, kTrackSize.y * 0.5f, 5, UiKit::kWhite);
  auto& knob = UiKit::Rect(scene, "Knob", &track.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {66, 66});
  // The card, the icon and the knob give up raycasts, so that they don't take the tap meant for
  // the track, which carries the switch.
  UiKit::Panel(knob, UiKit::kWhite, 33).raycastTarget = false;
  auto& sw = track.gameObject().AddComponent<SwitchT>();
  sw.knob = &knob;
  // Track length less its height, 170 - 84 = 86: the distance between the centres of its two round
  // ends.
  sw.knobTravel = kTrackSize.x - kTrackSize.y;
}

// Fills "{0}" to "{9}" with the argument of that index. Anything else is copied as it stands,
// including a placeholder without an argument, such as "{8}" when eight are given. Inserted text
// is not scanned again, so braces inside an argument stay untouched.
std::string Format(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    // The length test comes before the look at i + 2, so a lone brace near the end reads nothing
    // past the text. A placeholder that closes the format still matches, as "{7}" does in the mail
    // body.
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
        format[i + 1] <= '9' && static_cast<size_t>(format[i + 1] - '0') < args.size()) {
      out += args[static_cast<size_t>(format[i + 1] - '0')];
      // Skips the digit and the closing brace; the loop's own step has covered the opening one.
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace

StateSetting& StateSetting::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::Setting, "Settings", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateSetting>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  // The group lets OnExit fade the whole popup, backdrop included, through one alpha.
  s._group = &frame.root->gameObject().AddComponent<eng::CanvasGroup>();
  eng::Transform& panel = frame.panel->transform();

  SwitchRow<SoundButton>(scene, panel, kSoundSwitch, "volume-up", "Sound", 380);
  SwitchRow<VibrateButton>(scene, panel, kVibrateSwitch, "mobile", "Vibration", 220);
  CustomBaseButton& mail = PopupButton::IconPill(scene, panel, kMailButton, "envelope", "Mail us", UiKit::kSky,
                                                  {0, 40}, {620, 140}, "setting_mail");
  OnClick(mail, s, &StateSetting::OnMailClicked);
  s._mail = &mail.gameObject();
  CustomBaseButton& rate = PopupButton::IconPill(scene, panel, kRateButton, "heart", "Rate us", UiKit::kRibbon,
                                                  {0, -125}, {620, 140}, "setting_rate");
  OnClick(rate, s, &StateSetting::OnRateClicked);
  s._rate = &rate.gameObject();
  CustomBaseButton& board = PopupButton::IconPill(scene, panel, kLeaderboardButton, "trophy", "Leaderboard",
                                                   UiKit::kGold, {0, -290}, {620, 140}, "setting_leaderboard");
  OnClick(board, s, &StateSetting::OnLeaderboardClicked);
  CustomBaseButton& more = PopupButton::IconPill(scene, panel, kMoreGamesButton, "puzzle", "More games",
                                                  UiKit::kViolet, {0, -455}, {620, 140}, "setting_more_games");
  OnClick(more, s, &StateSetting::OnMoreGamesClicked);
  s.ButtonMoreGames = &more.gameObject();
  CustomBaseButton& privacy = PopupButton::IconPill(scene, panel, kPrivacyButton, "shield", "Privacy", UiKit::kOrange,
                                                     {0, -620}, {620, 140}, "setting_privacy");
  OnClick(privacy, s, &StateSetting::OnPrivacyClicked);
  s._privacy = &privacy.gameObject();
  // The order of this list is the order on screen, top first. It must be filled before the scan
  // below, which takes every centred panel child that is not a button as fixed and stores its
  // distance from the top: the Sound row at y 380 gives 590 - 380 = 210. Children with other
  // anchors are left out.
  for (CustomBaseButton* pill : {&mail, &rate, &board, &more, &privacy})
    s._pills.push_back(eng::RectTransform::Of(pill->gameObject()));
  // The switch rows keep their distance from the panel's top when it grows or shrinks.
  for (eng::Transform* child : panel.children())
    if (eng::RectTransform* rt = eng::RectTransform::Of(child->gameObject());
        rt && std::find(s._pills.begin(), s._pills.end(), rt) == s._pills.end() && rt->anchorMin == glm::vec2(0.5f))
      s._fixed.emplace_back(rt, kPanelSize.y * 0.5f - rt->anchoredPosition.y);
  // Created after the scan, so it is not in the fixed list and Restack leaves its position alone.
  PopupButton::Close(scene, *frame.panel).onClick.AddListener([ref = eng::WeakRef<StateSetting>(&s)] {
    if (StateSetting* p = ref.get()) p->OnCloseClicked();
  });
  return s;
}

void StateSetting::OnEnter(bool /*isAnim*/) {
  // A link the build leaves empty hides its button.
  if (_mail) _mail->SetActive(!eng::Settings::GetString(eng::Settings::kSupportEmail).empty());
  if (_rate) _rate->SetActive(RatingCotroller::HasStorePage());
  if (ButtonMoreGames) ButtonMoreGames->SetActive(!eng::Settings::GetString(eng::Settings::kMoreGamesLink).empty());
  if (_privacy) _privacy->SetActive(ConsentService::PrivacyOptionsRequired());
  // Must follow the SetActive calls above, because Restack counts the buttons that are active.
  Restack();
  if (_group) {
    // A fade from the last OnExit may still be running and would pull the alpha back down. It is
    // stopped before the alpha is restored, and before the entry animation starts.
    eng::Tweens::Kill(_group->gameObject());
    _group->alpha = 1.f;
  }
  GameState::OnEnter(true);
}

// The argument is ignored, as in OnEnter: this popup animates both ways. The fade lasts as long as
// the base class's exit time.
void StateSetting::OnExit(bool /*isAnim*/) {
  GameState::OnExit(true);
  if (_group) eng::UiTweens::Fade(*_group, 0.f, durationOut);
}

void StateSetting::OnCloseClicked() {
  StateManager* sm = StateManager::I();
  // Acts only while this popup is on top, so a press can't close another one that covers it.
  if (sm && sm->TopPopup() == this) sm->ExitPopUp();
}

// The buttons shown, one under the other from the top, and the panel just tall enough.
void StateSetting::Restack() {
  if (!moveablePanel) return;
  int shown = 0;
  for (const eng::RectTransform* rt : _pills) shown += rt && rt->gameObject().activeSelf() ? 1 : 0;
  // Height from the number of shown buttons: three give 550 + 2 * 165 + 135 = 1015. The max keeps
  // the step count from going negative, so with none shown the height is 685, the same as with
  // one.
  const float height = kFirstPillFromTop + kPillStep * static_cast<float>(std::max(shown - 1, 0)) + kUnderLastPill;
  moveablePanel->sizeDelta.y = height;
  const float top = height * 0.5f;
  // Positions count from the panel's centre, so a fixed distance from the top needs a new y
  // whenever the height changes. At 1345, with five buttons, the Sound row moves from 380 to 672.5
  // - 210 = 462.5.
  for (auto& [rt, fromTop] : _fixed) rt->anchoredPosition.y = top - fromTop;
  float fromTop = kFirstPillFromTop;
  for (eng::RectTransform* rt : _pills) {
    // A hidden button uses up no step, which closes the gap it would leave.
    if (!rt || !rt->gameObject().activeSelf()) continue;
    rt->anchoredPosition.y = top - fromTop;
    fromTop += kPillStep;
  }
}

void StateSetting::OnPrivacyClicked() {
  // The callback captures nothing of the popup, so it may run after the popup is gone.
  ConsentService::ShowPrivacyOptionsForm([](const std::string& error) {
    if (!error.empty()) eng::Log::Warning("settings: privacy options: " + error);
  });
}

void StateSetting::OnRateClicked() { RatingCotroller::Rate(); }

void StateSetting::OnLeaderboardClicked() { GamesServiceMgr::OnLeaderboardClicked(); }

void StateSetting::OnMoreGamesClicked() {
  const std::string link = eng::Settings::GetString(eng::Settings::kMoreGamesLink);
  if (!link.empty()) UrlOpener::OpenURL(link);
}

std::string StateSetting::FeedbackSubject() { return std::string(kProductName) + kSubjectSuffix; }

std::string StateSetting::FeedbackBody() {
  // The order must match the numbers in kBodyFormat, "{0}" to "{7}". The level gets one added, so
  // a stored 0 is reported as 1.
  return Format(kBodyFormat, {kProductName, TT_VERSION, eng::DeviceInfo::systemLanguageName(),
                              eng::DeviceInfo::deviceModel(), eng::DeviceInfo::operatingSystem(),
                              AppServicesAuth::userID(), kAdsStatus, std::to_string(GameData::GetCurrentLevel() + 1)});
}

std::string StateSetting::FeedbackLink() {
  const std::string address = eng::Settings::GetString(eng::Settings::kSupportEmail);
  if (address.empty()) return {};
  // Subject and body are escaped because spaces, line breaks or an "&" in them would break the
  // link's query part.
  return "mailto:" + address + "?subject=" + UrlOpener::Escape(FeedbackSubject()) +
         "&body=" + UrlOpener::Escape(FeedbackBody());
}

void StateSetting::SendEmail() {
  const std::string link = FeedbackLink();
  if (!link.empty()) UrlOpener::OpenURL(link);
}

}  // namespace tt
