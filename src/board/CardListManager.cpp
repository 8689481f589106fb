/*
 * Lays out a row of tilted cards, fills it and empties it. UpdateOriginPoint needs the screen
 * factor read in Awake and sets the origin from which CardPosition computes each pose. PlaceCard
 * changes a card's pose and shadows, and ResetCard puts rotation, scale and shadows back before
 * the card returns to its pool.
 */
#include "board/CardListManager.h"

#include <algorithm>

#include "audio/Sfx.h"
#include "board/DragableObject.h"
#include "board/GPoolManager.h"
#include "board/LevelController.h"
#include "board/ScreenScale.h"
#include "board/WallManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace tt {
namespace {
constexpr glm::vec3 kOriginalPosition{2.9f, 5.0f, 4.6f};
constexpr glm::vec3 kCardRotation{-7.3f, 19.1f, 33.5f};
constexpr float kDistanceBetweenCard = 0.17f;
// Puts the defaults back, since UpdateOriginPoint overwrites x and z of the shared origin.
const bool registered = eng::StaticState::Register([] {
  CardListManager::originalPosition = kOriginalPosition;
  CardListManager::cardRotation = kCardRotation;
  CardListManager::distanceBetweenCard = kDistanceBetweenCard;
});
}  // namespace

glm::vec3 CardListManager::originalPosition = kOriginalPosition;
glm::vec3 CardListManager::cardRotation = kCardRotation;
float CardListManager::distanceBetweenCard = kDistanceBetweenCard;

void CardListManager::Awake() {
  (void)registered;
  ratioScale = ScreenScale::ScreenRatio();
}

void CardListManager::UpdateOriginPoint() {
  _dragableObjects.clear();
  // Must precede the cap below: a factor of 1.2 gives x = 3.36 here, while the spacing later uses
  // 1. A second call would see the capped factor.
  originalPosition.x = ratioScale * 2.8f;  // the uncapped factor, on purpose
  ratioScale = std::min(ratioScale, 1.f);
  WallManager* walls = WallManager::I();
  LevelController* lc = LevelController::I();
  const float bz = walls ? walls->ScreenBounds().z : 0.f;
  const bool notch = walls && walls->SafeAreaDiffers();
  // The shift is -0.2 only when the safe area differs and the level's scale is below 1; otherwise
  // it is 0.2.
  const float offset = notch && lc && lc->ratioScale() < 1.f ? -0.2f : 0.2f;
  originalPosition.z = bz * 0.5f + offset;
}

void CardListManager::ResetCard(DragableObject& card) {
  card.transform().SetLocalEulerAngles(glm::vec3(0.f));
  card.transform().SetLocalScale(card.OriginScale());
  for (auto* r : card.gameObject().GetComponentsInChildren<eng::MeshRenderer>(true)) r->SetCastShadows(true);
  if (GPoolManager* pools = GPoolManager::I()) pools->Despawn(&card.gameObject());
}

void CardListManager::ClearList(bool fast) {
  if (!fast && !_dragableObjects.empty()) Sfx::Play(kClearSound, kClearVolume, 0.f, kClearPitch);
  for (size_t i = 0; i < _dragableObjects.size(); ++i) {
    DragableObject* card = _dragableObjects[i];
    if (fast) {
      eng::Tweens::Kill(card->transform());
      ResetCard(*card);
      continue;
    }
    const glm::vec3 to = card->transform().position() + glm::vec3(kSlideDistance, 0.f, 0.f);
    // Card i starts i * 0.01 s late, so the tenth leaves 0.09 s after the first. The list is
    // emptied at once, and each card reaches its pool when its own slide ends.
    eng::Tweens::Move(card->transform(), to, kSlideTime)
        .SetEase(eng::Ease::InBack)
        .SetDelay(static_cast<float>(i) * kSlideStagger)
        .OnComplete([ref = eng::WeakRef<DragableObject>(card)] {
          if (DragableObject* c = ref.get()) ResetCard(*c);
        });
  }
  _dragableObjects.clear();
}

glm::vec3 CardListManager::CardPosition(int n, int levelTriples) const {
  const float fn = static_cast<float>(n);
  // Up to 20 triples the spacing is 1.5 * 0.17 = 0.255; beyond that it tightens, so 60 triples
  // give 0.085 and the row keeps its length.
  const float spacing = 30.f / static_cast<float>(std::max(levelTriples, 20)) * distanceBetweenCard;
  // Each card sits slightly higher than the one before, which keeps overlapping cards from sharing
  // a height.
  return {originalPosition.x - spacing * fn * ratioScale, originalPosition.y + 0.001f * fn,
          originalPosition.z - 0.0006f * fn * ratioScale};
}

void CardListManager::PlaceCard(DragableObject* card, int n, int levelTriples) {
  if (!card) return;
  card->transform().SetPosition(CardPosition(n, levelTriples));
  card->transform().SetEulerAngles(cardRotation);
  for (auto* r : card->gameObject().GetComponentsInChildren<eng::MeshRenderer>(true)) r->SetCastShadows(false);
  card->DisableRig();
  _dragableObjects.push_back(card);
}

}  // namespace tt
