#pragma once
// AdsFixture: a headless game scene with the ads and analytics objects built over the local
// ad network, the save folder set and the settings tuned for quick ads (no load latency,
// every load fills). Tests change settings before Bring(), which loads the save data and so
// brings the ads up.
#include <gtest/gtest.h>

#include "ads/AdNetworkAdapter.h"
#include "ads/AdsManager.h"
#include "ads/AdsObjects.h"
#include "engine/audio/Audio.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"
#include "persistence/SaveGameManager.h"
#include "platform/LocalAdNetwork.h"
#include "support/GameHarness.h"

namespace tt::test {

class AdsFixture : public ::testing::Test {
 protected:
  AdsFixture() {
    eng::SaveDir::Set(h.saveDir());
    eng::Prefs::Open(h.saveDir());
    eng::Settings::SetString(eng::Settings::kAdAppKey, "local-test-key");
    eng::Settings::SetNumber(eng::Settings::kAdLoadLatency, 0.5);
    eng::Settings::SetNumber(eng::Settings::kAdFillRate, 1.0);
    eng::Settings::SetNumber(eng::Settings::kAdInterstitialSeconds, 3.0);
    eng::Settings::SetNumber(eng::Settings::kAdRewardedSeconds, 5.0);
  }
  ~AdsFixture() override {
    eng::Audio::SetPaused(false);
    eng::Prefs::Close();
  }

  void Bring() {
    AdsObjects::Build(h.scene());
    ads = AdsManager::I();
    ads->Config.AdsFirstDelayTime = 1.f;
    ads->RegisterSaveData();
    SaveGameManager::I().Load(true, false);
    adapter = dynamic_cast<AdNetworkAdapter*>(ads->Adapter());
    net = adapter ? adapter->network() : nullptr;
  }
  // Until an interstitial is loaded (loop start 1 s + 2 s, latency 0.5 s) and the general
  // pacing clock allows one.
  void WarmUp(float seconds = 31.f) { h.Step(seconds); }

  GameHarness h;
  AdsManager* ads = nullptr;
  AdNetworkAdapter* adapter = nullptr;
  LocalAdNetwork* net = nullptr;
};

}  // namespace tt::test
