#pragma once
// AdsObjects: the advertising and analytics scene objects of the game scene, built in one
// place: "TrackingManager" (analytics channels), "MainThreadDispatcher", "BusyOverlay" and
// "AdsManager" (its adapter "AdsAdapter" comes later, when the save data loads). Also installs the analytics hooks: the profile's reports (GameData::Events),
// the ad revenue report (AdNetworkAdapter::OnTrackRealTimeRevenue), the consent form's
// app-return rule (UmpManager::OnFormRequired), the tracking screen's events and the game
// buttons' "press_button" (CustomBaseButton::Events).
//
//   tt::AdsObjects::Build(scene);                      // GameScene, before the level controller
//   tt::AdsManager::I()->RegisterSaveData();           // GameManager, before SaveGameManager::Load
//   tt::SaveGameManager::I().Load(true, true);         // brings the ads up (once consent settled)
//
// The ad network's app key is the setting "ad_app_key"; empty leaves ads off (every load
// fails quietly, nothing shows). All objects are kept across scene loads.
#include "engine/core/Scene.h"

namespace tt {

class AdsObjects {
 public:
  static void Build(eng::Scene& scene);
  // Only the hooks: call it in the loader scene too, before its UmpManager starts.
  static void InstallHooks();
};

}  // namespace tt
