/*
 * Banks a won level's stars, either as they stand or multiplied by the zone under a swinging
 * needle after a rewarded video. Build lays out the widgets and wires the buttons; OnEnter resets
 * the per-showing flags and starts the swing. A plain claim banks, closes and moves on at once. A
 * video claim pauses the needle and waits for OnVideoResult, which banks first and then plays
 * StarShower, whose last timer closes the popup. didGetStars, _closing and _videoPending together
 * keep out a second claim, and _entry tells delayed callbacks that their showing is over.
 */
#include "screens/StateStarMultiple.h"

#include <cmath>
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "analytics/GameEventLog.h"
#include "audio/AudioSystem.h"
#include "audio/SoundNames.h"
#include "board/GameManager.h"
#include "engine/core/Strings.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "persistence/GameData.h"
#include "progression/ProfileJournal.h"
#include "progression/WonStars.h"
#include "screens/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"
#include "widgets/VibrateManager.h"

namespace tt {
namespace {

constexpr glm::vec2 kPanelSize{900, 1180};
constexpr float kTrackY = -80.f;
// Outer edge of the two x2 zones. It lies beyond MoveLimit (267), so the needle turns round while
// still over the track.
constexpr float kTrackHalf = 300.f;
// Star i leaves its scattered spot at 0.3 + 0.02 * i seconds and flies for 0.5, so the first of
// ten lands at 0.8 s and the last at 0.98 s.
constexpr float kShowerFlyIn = 0.3f, kShowerStagger = 0.02f, kShowerFlyToMarker = 0.5f;
// Measured from the launch of the stars, the number counts from 0.7 to 1.0 s, just as they land,
// and the popup closes at 1.6 s.
constexpr float kCountDelay = 0.7f, kCountSeconds = 0.3f, kCloseDelay = 0.6f;

// Without a game screen the count is 0, so the claims still run but bank nothing extra.
int StarCount() {
  StateGame* screen = StateGame::I();
  return screen ? screen->StarCount : 0;
}

// Through the analytics fan-out the profile's own reports use (unset: nothing is sent).
void TrackEvent(const std::string& name) {
  if (auto& hook = GameData::Events().TrackEvent) hook(name);
}

// Moves an element's anchored position from where it is when the tween starts.
eng::Tween MoveAnchored(eng::RectTransform& rt, glm::vec2 to, float seconds) {
  // The start point is shared between the setter and OnStart, which samples it again when the
  // tween really begins. StarShower creates the delayed second flight while the star is still at
  // the origin; with the position captured here it would jump back there before flying on.
  auto from = std::make_shared<glm::vec2>(rt.anchoredPosition);
  return eng::Tweens::Float(0.f, 1.f, seconds, [&rt, from, to](float k) { rt.anchoredPosition = glm::mix(*from, to, k); })
      .SetTarget(rt)
      .SetUnscaled()
      .OnStart([&rt, from] { *from = rt.anchoredPosition; });
}

// One zone of the track: [from, to) in canvas x, coloured, with its multiplier.
void Zone(eng::Scene& scene, eng::Transform& track, float from, float to, int m, glm::vec4 colour) {
  // The rect is centred on the middle of the range and 4 units narrower, which leaves a gap
  // between neighbours: 157.7 to 235.4 gives centre 196.55 and width 73.7. The gap is only drawn;
  // MultipleAt has no gaps.
  auto& z = UiKit::Rect(scene, eng::Concat("x", m), &track, {0.5f, 0.5f}, {0.5f, 0.5f},
                        {(from + to) * 0.5f, 0}, {to - from - 4.f, 84});
  UiKit::Panel(z, colour, 18.f).raycastTarget = false;
  auto& t = UiKit::Label(scene, z.transform(), "Text", eng::Concat("x", m), 44, UiKit::kWhite);
  t.outlineWidth = 3.f;
  t.outlineColor = UiKit::kInk;
}

}  // namespace

StateStarMultiple& StateStarMultiple::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::StarMultiple, "Great Job!", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateStarMultiple>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  eng::Transform& panel = frame.panel->transform();

  // The star amount over a slowly turning burst of light.
  auto& rays = UiKit::Rect(scene, "Rays", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {520, 520});
  // Each petal is a bar centred on the pivot, so three of them at 0, 60 and 120 degrees look like
  // six rays.
  for (int i = 0; i < 3; ++i) {
    auto& petal = UiKit::Rect(scene, "Ray", &rays.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 110});
    UiKit::Panel(petal, UiKit::Hex(0xFFE082, 0.55f), 55.f).raycastTarget = false;
    petal.transform().SetLocalRotation(glm::angleAxis(glm::radians(60.f * i), glm::vec3(0, 0, 1)));
  }
  auto& glow = UiKit::Rect(scene, "Glow", &rays.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
  UiKit::Panel(glow, UiKit::Hex(0xFFF3C4), 150.f).raycastTarget = false;
  s.Rays = &rays;
  auto& caption = UiKit::Label(scene, panel, "Caption", "Stars earned", 46, UiKit::kInk, {0, 420}, {700, 60});
  caption.shadowColor.a = 0.f;
  s.TextStarQuanlity = &UiKit::Label(scene, panel, "TextStarQuanlity", eng::Concat(kStarFormat, 0), 130,
                                     UiKit::kGold, {0, 250}, {600, 170});
  s.TextStarQuanlity->outlineWidth = 7.f;
  s.TextStarQuanlity->outlineColor = UiKit::Hex(0x8A5A00);
  // The target is a child of the star text, so positions from FindCharPos, which are in the text's
  // own units, can be assigned to it directly.
  s.StarTargetl = &UiKit::Rect(scene, "StarTarget", &s.TextStarQuanlity->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                               {0, 0}, {10, 10});

  // The track: x2 | x3 | x4 | x5 | x4 | x3 | x2, the zone limits mirrored around the centre.
  auto& tip = UiKit::Label(scene, panel, "Tip", "Stop the arrow for more stars!", 40, UiKit::kInk, {0, 60}, {760, 56});
  tip.shadowColor.a = 0.f;
  auto& track = UiKit::Rect(scene, "Track", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kTrackY},
                            {2 * kTrackHalf + 24, 108});
  UiKit::Panel(track, UiKit::kInk, 30.f, 6.f, UiKit::kWhite).raycastTarget = false;
  const float l0 = s.levels[0], l1 = s.levels[1], l2 = s.levels[2];
  const glm::vec4 c2 = UiKit::Hex(0x7E8CE0), c3 = UiKit::Hex(0x4FC3F7), c4 = UiKit::Hex(0x66BB6A),
                  c5 = UiKit::Hex(0xFFB300);
  // The zones are drawn from the same levels that MultipleAt reads, so the picture and the payout
  // agree. They are laid out once, here: changing levels later moves the payout limits but not the
  // coloured zones.
  Zone(scene, track.transform(), -kTrackHalf, -l2, 2, c2);
  Zone(scene, track.transform(), -l2, -l1, 3, c3);
  Zone(scene, track.transform(), -l1, -l0, 4, c4);
  Zone(scene, track.transform(), -l0, l0, 5, c5);
  Zone(scene, track.transform(), l0, l1, 4, c4);
  Zone(scene, track.transform(), l1, l2, 3, c3);
  Zone(scene, track.transform(), l2, kTrackHalf, 2, c2);
  // The indicator: a white needle with a red knob above the track.
  s.Indicator = &UiKit::Rect(scene, "Indicator", &track.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {s.MoveLimit.x, 0},
                             {26, 150});
  UiKit::Panel(*s.Indicator, UiKit::kWhite, 13.f, 5.f, UiKit::kInk).raycastTarget = false;
  UiKit::Icon(scene, s.Indicator->transform(), "circle", UiKit::kRed, {0, 80}, 52);

  // The video claim, and the plain claim under it.
  eng::Button& video =
      UiKit::TextButton(scene, panel, kMultipleButton, "Claim x5", UiKit::kGreen, {30, -270}, {560, 150});
  s.ButtonMultiple = &video;
  // Relies on TextButton making the label the button's first child. The label is then shifted
  // right to leave room for the video disc at the button's left end.
  s.TextMultiple = video.transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
  s.TextMultiple->rectTransform()->anchoredPosition = {40, 0};
  auto& tv = UiKit::Rect(scene, "Video", &video.transform(), {0.f, 0.5f}, {0.5f, 0.5f}, {90, 0}, {96, 96});
  UiKit::Panel(tv, UiKit::kWhite, 48.f).raycastTarget = false;
  UiKit::Icon(scene, tv.transform(), "video", UiKit::kGreen, {0, 0}, 54);
  eng::Button& claim = UiKit::TextButton(scene, panel, kClaimButton, "Claim", UiKit::kOrange, {0, -450}, {340, 110});
  s.ButtonClaim = &claim;

  // The listeners hold weak references, so a press that arrives after the popup is destroyed does
  // nothing.
  video.onClick.AddListener([ref = eng::WeakRef<StateStarMultiple>(&s)] {
    if (auto* p = ref.get()) p->OnMultipleClaimClicked();
  });
  claim.onClick.AddListener([ref = eng::WeakRef<StateStarMultiple>(&s)] {
    if (auto* p = ref.get()) p->OnClaimClicked();
  });
  return s;
}

// Intervals are closed on the left and open on the right: x = -60.9 pays 5, while x = 60.9 already
// pays 4. Past the last limit on either side the result is 2, so the needle's end at 267 pays 2. A
// levels list that is too short falls back to the default limits.
int StateStarMultiple::MultipleAt(float x, const std::vector<float>& levels) {
  const float l0 = levels.size() > 0 ? levels[0] : 60.9f;
  const float l1 = levels.size() > 1 ? levels[1] : 157.7f;
  const float l2 = levels.size() > 2 ? levels[2] : 235.4f;
  if (x >= -l0 && x < l0) return 5;
  if ((x >= -l1 && x < -l0) || (x >= l0 && x < l1)) return 4;
  if ((x >= -l2 && x < -l1) || (x >= l1 && x < l2)) return 3;
  return 2;
}

// Takes the count before the claim, so 2 to 5 and 9 stand for the third to sixth and the tenth x3
// video.
bool StateStarMultiple::IsStarVideo3Milestone(int countBefore) {
  return (countBefore >= 2 && countBefore <= 5) || countBefore == 9;
}

// Reads the needle where it is now, not a zone remembered from a press. The stored index serves
// only when there is no indicator.
int StateStarMultiple::MultipleIndex() const {
  return Indicator ? MultipleAt(Indicator->anchoredPosition.x, levels) : multipleIndex;
}

// Averages the two corners of the glyph's quad. An index outside the laid-out quads, as with empty
// text, gives the text's origin instead of reading past the end.
glm::vec2 StateStarMultiple::FindCharPos(const eng::Text& text, int index) {
  const auto& quads = text.layout().quads();
  if (index < 0 || index >= static_cast<int>(quads.size())) return {0.f, 0.f};
  return (quads[index].rect.min + quads[index].rect.max) * 0.5f;
}

void StateStarMultiple::OnEnter(bool isAnim) {
  // A new number makes pending shower and video callbacks of an earlier showing fail their
  // comparison, so they cannot pay into or close this one.
  ++_entry;
  _closing = false;
  _videoPending = false;
  didGetStars = false;
  _availabilityTimer = 0.f;
  if (Rays) {
    // The turn loops without end and OnExit merely pauses it, so the old tween is killed before a
    // new one starts; otherwise each showing would add another.
    eng::Tweens::Kill(eng::TweenId(kLightTween));
    Rays->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    eng::Tweens::LocalRotate(Rays->transform(), glm::vec3(0, 0, -360.f), 12.f, eng::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1)
        .SetUnscaled()
        .SetId(kLightTween);
  }
  AudioSystem::playEffect(SoundNames::kMultiplierOpens, 1.f);
  ShowStars(StarCount());
  // Sets the label before the first swing update. On the first showing the needle stands at -267,
  // which gives "Claim x2".
  multipleIndex = MultipleIndex();
  if (TextMultiple) TextMultiple->SetText(kClaimFormat + std::to_string(multipleIndex));
  StartSwing();
  // The marker needs the laid-out position of the first character, so it is placed a moment after
  // ShowStars has set the text.
  eng::Tweens::DelayedCall(kMarkerDelay, [ref = eng::WeakRef<StateStarMultiple>(this)] {
    StateStarMultiple* p = ref.get();
    if (p && p->TextStarQuanlity && p->StarTargetl)
      p->StarTargetl->anchoredPosition = FindCharPos(*p->TextStarQuanlity, 0);
  }, true);
  RefreshVideoButton();
  GameState::OnEnter(isAnim);
}

// Restarts the needle from the left limit. Killing the old tween first matters because a previous
// showing leaves it paused, not finished.
void StateStarMultiple::StartSwing() {
  if (!Indicator) return;
  eng::Tweens::Kill(eng::TweenId(kIndicatorTween));
  Indicator->anchoredPosition.x = MoveLimit.x;
  eng::RectTransform& ind = *Indicator;
  // One pass takes kSwingSeconds and the yoyo loop sends it back the same way. The sine easing
  // makes the needle slowest at the x2 ends and fastest across the x5 centre.
  eng::Tweens::Float(MoveLimit.x, MoveLimit.y, kSwingSeconds, [&ind](float x) { ind.anchoredPosition.x = x; })
      .SetTarget(ind)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetUnscaled()
      .SetId(kIndicatorTween)
      .OnUpdate([ref = eng::WeakRef<StateStarMultiple>(this)] {
        // Runs on each tween update but rewrites the label only when the zone changes, for example
        // from 2 to 3 as the needle passes -235.4 going right.
        StateStarMultiple* p = ref.get();
        if (!p) return;
        p->curMultipleIndex = p->MultipleIndex();
        if (p->curMultipleIndex != p->multipleIndex) {
          p->multipleIndex = p->curMultipleIndex;
          if (p->TextMultiple) p->TextMultiple->SetText(kClaimFormat + std::to_string(p->multipleIndex));
        }
      });
}

// The pause is delayed so that the light and the needle keep moving while the popup animates out.
// The callback captures nothing and works by tween id, so it does not depend on the popup still
// existing.
void StateStarMultiple::OnExit(bool isAnim) {
  GameState::OnExit(isAnim);
  eng::Tweens::DelayedCall(kExitPauseDelay, [] {
    eng::Tweens::Pause(eng::TweenId(kLightTween));
    eng::Tweens::Pause(eng::TweenId(kIndicatorTween));
  }, true);
}

void StateStarMultiple::Update() {
  // The video button follows the facade's availability twice a second while visible.
  if (CanvasEnabled()) {
    // Unscaled time keeps the polling going while the game's clock is paused. OnEnter refreshes
    // the button itself, so the first poll can wait a full period.
    _availabilityTimer += eng::Time::unscaledDeltaTime();
    if (_availabilityTimer >= kAvailabilityPeriod) {
      _availabilityTimer = 0.f;
      RefreshVideoButton();
    }
  }
  // A video that failed or was closed before its reward gets no answer: once the game is
  // back (and a late reward had its moment), the indicator swings again.
  if (_videoPending && _videoWatch.Gone(eng::Time::unscaledDeltaTime())) OnVideoResult(false);
}

void StateStarMultiple::RefreshVideoButton() {
  AdsManager* ads = AdsManager::I();
  // The button is off without an ads facade or a ready video, while a video is being waited for,
  // and once the stars have been paid.
  if (ButtonMultiple) ButtonMultiple->interactable = ads && ads->IsRewardAvailable() && !_videoPending && !didGetStars;
}

void StateStarMultiple::ShowStars(int amount) {
  if (TextStarQuanlity) TextStarQuanlity->SetText(kStarFormat + std::to_string(amount));
}

void StateStarMultiple::OnClaimClicked() {
  StateManager* sm = StateManager::I();
  // Refuses a press once the stars are paid, while closing, while a video is pending, or when
  // another popup lies on top. Without these checks two quick presses could bank the same stars
  // twice.
  if (didGetStars || _closing || _videoPending || (sm && sm->TopPopup() != this)) return;
  // The claim count travels in the same change as the stars, so that WonStars::Bank can record
  // both together.
  ProfileJournal::Change claim;
  claim.SetInt(kStarMultipleCountKey, eng::Prefs::GetInt(kStarMultipleCountKey, 0) + 1);
  WonStars::Bank(StarCount(), claim);
  // The popup leaves the stack before the after-win decision, which may open something else.
  Close();
  DecideWhereToGo();
  GameEventLog::TrackClaimStar();
}

void StateStarMultiple::OnMultipleClaimClicked() {
  StateManager* sm = StateManager::I();
  AdsManager* ads = AdsManager::I();
  if (didGetStars || _closing || _videoPending || !ads || (sm && sm->TopPopup() != this)) return;
  // Freezes the needle under the press. OnVideoResult reads its position to find the multiplier,
  // and resumes the swing if no reward came.
  eng::Tweens::Pause(eng::TweenId(kIndicatorTween));
  // Set before the video is requested, so an answer given from inside ShowRewardVideo is not
  // overwritten by a late "pending".
  _videoPending = true;
  _videoWatch.Start();
  RefreshVideoButton();
  ads->ShowRewardVideo([ref = eng::WeakRef<StateStarMultiple>(this), entry = _entry](bool rewarded) {
    StateStarMultiple* p = ref.get();
    // A reward that comes after the wait gave up still pays, while the popup is open.
    if (p && p->_entry == entry && !p->didGetStars && !p->_closing) p->OnVideoResult(rewarded);
  }, kPlacement);
}

void StateStarMultiple::OnVideoResult(bool rewarded) {
  _videoPending = false;
  if (!rewarded) {
    eng::Tweens::Play(eng::TweenId(kIndicatorTween));
    RefreshVideoButton();
    return;
  }
  // The shield stays on through the star shower; Close takes it off.
  if (StateManager* sm = StateManager::I()) sm->EnableShield();
  const int m = MultipleIndex();
  const int stars = StarCount();
  // Read before banking, because the milestone check below needs the count as it was before this
  // claim.
  const int before = eng::Prefs::GetInt(kStarVideo3CountKey, 0);
  ProfileJournal::Change claim;
  claim.SetInt(kStarMultipleCountKey, kStarMultipleCountAfterVideo);
  if (m == 3) claim.SetInt(kStarVideo3CountKey, before + 1);
  // Banks the whole product, not a bonus on top: 12 stars at x4 bank 48. This comes before the
  // shower, which only displays the result, so the payment does not wait for the animation.
  WonStars::Bank(m * stars, claim);
  // x2 sends no event. At x3 with two earlier x3 videos, both the multiplier event and
  // "StarVideo3_3" go out.
  if (m >= 3) TrackEvent(kMultiVideoEvent + std::to_string(m));
  if (m == 3 && IsStarVideo3Milestone(before)) TrackEvent(kStarVideo3Event + std::to_string(before + 1));
  didGetStars = true;
  RefreshVideoButton();
  StarShower(m);
}

// Hands out the first inactive pooled star, or makes one when all are flying. A reused star keeps
// its old position and scale, so the caller must set both.
eng::RectTransform& StateStarMultiple::TakeStar() {
  for (eng::RectTransform* rt : _pool)
    if (!rt->gameObject().activeSelf()) {
      rt->gameObject().SetActive(true);
      return *rt;
    }
  eng::Scene& sc = gameObject().scene();
  auto& rt = UiKit::Rect(sc, "Star", moveablePanel ? &moveablePanel->transform() : &transform(), {0.5f, 0.5f},
                         {0.5f, 0.5f}, kShowerOrigin, {kShowerStarSize, kShowerStarSize});
  auto& img = rt.gameObject().AddComponent<eng::Image>();
  img.SetSprite("star");
  img.preserveAspect = true;
  img.color = UiKit::kGold;
  img.raycastTarget = false;
  _pool.push_back(&rt);
  return rt;
}

// Being inactive is what marks a star as free; the pool keeps its pointer throughout.
void StateStarMultiple::ReturnStar(eng::RectTransform& star) { star.gameObject().SetActive(false); }

void StateStarMultiple::StarShower(int m) {
  const int entry = _entry;
  auto ref = eng::WeakRef<StateStarMultiple>(this);
  eng::Tweens::DelayedCall(0.01f, [ref, entry, m] {
    StateStarMultiple* p = ref.get();
    if (!p || p->_entry != entry) return;
    // The marker is in the star text's units; the stars fly in the panel's.
    glm::vec2 target{0.f};
    // Adding the text's own position turns the marker's text units into panel units: a marker at
    // (-60, 0) in a text at (0, 250) gives (-60, 250), and the shift below makes it (-80, 250).
    if (p->StarTargetl && p->TextStarQuanlity)
      target = p->StarTargetl->anchoredPosition + p->TextStarQuanlity->rectTransform()->anchoredPosition;
    target.x -= 20.f;
    for (int i = 0; i < kShowerStars; ++i) {
      eng::RectTransform& star = p->TakeStar();
      star.transform().SetLocalScale(glm::vec3(1.f));
      star.sizeDelta = {kShowerStarSize, kShowerStarSize};
      star.anchoredPosition = kShowerOrigin;
      const glm::vec2 offset{static_cast<float>(eng::Random::Range(-150, 150)),
                             static_cast<float>(eng::Random::Range(-150, 150))};
      // The scatter flight ends at 0.3 s and the earliest second flight starts then, so the two
      // tweens do not write the same star's position together.
      MoveAnchored(star, kShowerOrigin + offset, kShowerFlyIn);
      eng::RectTransform* s = &star;
      MoveAnchored(star, target, kShowerFlyToMarker)
          .SetDelay(kShowerFlyIn + kShowerStagger * static_cast<float>(i))
          .SetEase(eng::Ease::InBack)
          .OnComplete([ref, s] {
            if (StateStarMultiple* q = ref.get()) q->ReturnStar(*s);
            VibrateManager::Haptic(HapticKind::Light);
          });
    }
    eng::Tweens::DelayedCall(kCountDelay, [ref, entry, m] {
      StateStarMultiple* q = ref.get();
      if (!q || q->_entry != entry) return;
      AudioSystem::playEffect(SoundNames::kMultiplierApplied, 1.f);
      // The screen's count is still the unmultiplied one, so 12 stars at x3 count from 12 up to
      // 36.
      const int from = StarCount(), to = m * StarCount();
      auto shown = std::make_shared<int>(from);
      eng::Tweens::Float(static_cast<float>(from), static_cast<float>(to), kCountSeconds, [ref, shown](float v) {
        StateStarMultiple* r = ref.get();
        // The value is cut to a whole number, and the text is set only when that number changes.
        // OnComplete then writes the exact end value, in case the cut left it one short.
        const int whole = static_cast<int>(v);
        if (!r || whole == *shown) return;
        *shown = whole;
        r->ShowStars(whole);
        // The first character can move as the number changes, so the marker is placed again after
        // each new text.
        if (r->TextStarQuanlity && r->StarTargetl) r->StarTargetl->anchoredPosition = FindCharPos(*r->TextStarQuanlity, 0);
      })
          .SetUnscaled()
          .OnComplete([ref, to] {
            if (StateStarMultiple* r = ref.get()) r->ShowStars(to);
          });
      eng::Tweens::DelayedCall(kCountSeconds + kCloseDelay, [ref, entry] {
        StateStarMultiple* r = ref.get();
        if (!r || r->_entry != entry) return;
        r->Close();
        r->DecideWhereToGo();
      }, true);
    }, true);
  }, true);
}

void StateStarMultiple::Close() {
  // Set first, so presses and late video answers during the closing animation are refused.
  _closing = true;
  if (StateManager* sm = StateManager::I()) {
    sm->DisableShield();
    // Exits only when this popup is on top; otherwise ExitPopUp would take away a different one.
    if (sm->TopPopup() == this) sm->ExitPopUp();
  }
}

void StateStarMultiple::DecideWhereToGo() {
  if (GameManager* gm = GameManager::I()) gm->DecideWhereToGo();
}

}  // namespace tt
