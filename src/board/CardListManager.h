#pragma once
// CardListManager: the row of collected objects shown as tilted cards near the top of the
// play area. The row takes screen space only while the remote flag enableCollection is on
// (the walls' top limit moves down for it). No step of play adds cards in this version:
// the row is set up at start, emptied at every level start and when the player goes home,
// and refilled from a level snapshot that lists collected objects.
//
//   CardListManager::I()->UpdateOriginPoint();       // once, when the level controller starts
//   CardListManager::I()->ClearList(false);          // level start: cards slide off, whoosh
//   CardListManager::I()->ClearList(true);           // going home: gone at once, silently
//   CardListManager::I()->PlaceCard(obj, n, triples);   // a snapshot restore, card n
//
// Cards are pooled copies (GPoolManager); the row holds them until it is cleared, then
// returns each to its pool. Not here: the snapshot itself, the cards' background look.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Singleton.h"

namespace tt {

class DragableObject;

class CardListManager : public eng::MonoSingleton<CardListManager> {
 public:
  static constexpr const char* kClearSound = "Short_Whoosh_9";
  static constexpr float kClearVolume = 0.5f, kClearPitch = 0.7f;
  static constexpr float kSlideDistance = 4.f, kSlideTime = 0.2f, kSlideStagger = 0.01f;

  // Row geometry shared by every row (x and z of the origin are recomputed at set-up).
  static glm::vec3 originalPosition;
  static glm::vec3 cardRotation;  // Euler degrees
  static float distanceBetweenCard;

  // ---- scene data
  bool shiftBlock = false;
  float duration = 0.15f, duration2 = 0.15f, delayTime = 0.35f;

  void UpdateOriginPoint();
  void ClearList(bool fast);
  // Puts a card at row position n of a level of `levelTriples` triples and appends it.
  void PlaceCard(DragableObject* card, int n, int levelTriples);
  // Row pose of card n (position; the rotation is cardRotation for every card).
  glm::vec3 CardPosition(int n, int levelTriples) const;

  std::vector<DragableObject*>& DragableObjects() { return _dragableObjects; }
  float RatioScale() const { return ratioScale; }

 protected:
  void Awake() override;

 private:
  static void ResetCard(DragableObject& card);

  std::vector<DragableObject*> _dragableObjects;
  float ratioScale = 1.f;
};

}  // namespace tt
