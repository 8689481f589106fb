#pragma once
// AppServicesAuth: signs the player in anonymously once the app-services gate opens, and
// keeps the user id for the run (the settings screen puts it into its support e-mail).
//
//   go.AddComponent<tt::AppServicesAuth>();     // signs in when it starts
//   const std::string& id = tt::AppServicesAuth::userID();   // empty until signed in
//
// A failed or cancelled sign-in is logged and leaves the id empty; nothing is retried.
#include <string>

#include "engine/core/Component.h"

namespace tt {

class AppServicesAuth : public eng::Component {
 public:
  static const std::string& userID();
  static void SignInAnonymously();

 protected:
  void Start() override;
};

}  // namespace tt
