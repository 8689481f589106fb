#pragma once
// ConsentService: the privacy-consent SDK of this desktop build. It answers whether consent
// is required where the player is (the setting "consent_required", or a test's override),
// loads its form after a simulated delay ("consent_form_delay" seconds, unscaled) and shows
// the form as an in-game dialog, "ConsentDialog", over everything. The player's answer is
// kept in the preferences store, so a player who answered is not asked again.
//
//   tt::ConsentService::RequestConsentInfoUpdate([](const std::string& error) { ... });
//   if (tt::ConsentService::IsConsentFormAvailable())
//     tt::ConsentService::LoadForm([](bool loaded, const std::string& error) { ... });
//   tt::ConsentService::ShowForm([](const std::string& error) { ... });   // dismissal
//   tt::ConsentService::Status();                                          // ConsentStatus
//
// Dialog buttons: "ConsentDialog/Panel/Accept" and ".../Decline" record an answer (status
// Obtained); ".../Close" dismisses it undecided (status stays Required). Callbacks run on the
// main thread; an error text is empty on success. The delay runs on the active scene's
// delayed calls, so callbacks of a scene that ended are dropped.
#include <functional>
#include <optional>
#include <string>

namespace tt {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

class ConsentService {
 public:
  static constexpr const char* kStatusKey = "ConsentStatus";
  static constexpr const char* kAcceptedKey = "ConsentAccepted";
  static constexpr const char* kDialogName = "ConsentDialog";

  static void RequestConsentInfoUpdate(std::function<void(const std::string& error)> done);
  static bool IsConsentFormAvailable();
  static void LoadForm(std::function<void(bool loaded, const std::string& error)> done);
  // Shows the loaded form; done runs when the player dismisses it.
  static void ShowForm(std::function<void(const std::string& error)> done);
  static ConsentStatus Status();
  // Where consent applies, the player may change the answer later (from Settings): the form
  // is loaded and shown again, and the new answer replaces the stored one. done runs when it
  // is dismissed (an error text when it could not be shown).
  static bool PrivacyOptionsRequired();
  static void ShowPrivacyOptionsForm(std::function<void(const std::string& error)> done);
  // Whether the recorded answer allows personalised ads.
  static bool Accepted();
  static void Reset();
  static bool formShowing();

  // Test hooks: force "required" (nullopt: the setting) and make requests fail.
  static void SetRequiredForTest(std::optional<bool> required);
  static void SetFailRequestForTest(bool fail);
  static void SetFailLoadForTest(bool fail);
  // Answers the dialog as the player would (tools, tests): accept, decline or close.
  static bool Answer(bool accept);
  static bool Dismiss();
};

}  // namespace tt
