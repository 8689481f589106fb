#pragma once
// CoinShop: the coin shop's rules: free coins every six hours, coins for rewarded videos
// up to ten a day, and the texts its buttons show.
//
//   CoinShop shop(clock);                       // an EventClock
//   shop.OnEnter();                             // a new day clears the video count
//   CoinShop::ButtonState free = shop.FreeCoinButton();        // "GET" or "05:59:59"
//   CoinShop::ButtonState video = shop.VideoCoinButton(adReady);
//   if (shop.ClaimFreeCoin()) play the coin animation;
//   if (shop.OnVideoCoinReward()) play the coin animation;  // after the rewarded video paid
//
// Coins and the event's stamp (and the video count) land in one ProfileJournal change: a
// kill can neither pay a claim twice nor record a claim without its coins. The limits live
// only in the preferences store, so they hold across restarts.
#include <string>

#include "progression/EventClock.h"

namespace tt {

class CoinShop {
 public:
  static constexpr const char* kFreeCoinKey = "FreeCoin";
  static constexpr const char* kVideoCoinKey = "VideoCoin";
  static constexpr const char* kVideoCoinCountKey = "VideoCoinCount";
  static constexpr const char* kGetText = "GET";
  static constexpr int kFreeCoinHours = 6;
  // Rewarded-video placement of the shop's video button.
  static constexpr const char* kFreeCoinShopPlacement = "FreeCoinShop";

  struct ButtonState {
    bool interactable = false;
    std::string text;       // free: "GET" or the countdown; video: the countdown when spent
    int videosLeft = 0;     // video button only
    bool showCount = false; // video button: the remaining count and the video icon
  };

  explicit CoinShop(EventClock& clock) : _clock(clock) {}

  void OnEnter() { ResetVideoCountIfNewDay(); }
  void ResetVideoCountIfNewDay();
  int VideoCoinsLeft() const;

  ButtonState FreeCoinButton();
  ButtonState VideoCoinButton(bool videoAvailable);

  bool ClaimFreeCoin();
  bool OnVideoCoinReward();

  // "{0:00}:{1:00}:{2:00}" of whole hours, minutes and seconds (fractions dropped).
  static std::string Countdown(double seconds);

 private:
  EventClock& _clock;
};

}  // namespace tt
