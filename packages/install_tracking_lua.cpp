/*
 * Publishes the install tracker and a table of ready-made event names to Lua as two static
 * classes. Scripts call Init, then Start, then TrackEvent; the C++ side enforces that order by
 * throwing, and nothing here checks it again.
 */
#include "packages/event_names.h"
#include "packages/install_tracker.h"
#include "packages/registration.h"
#include "scripting/scripting.h"

namespace packages {

void RegisterInstallTracking() {
  scripting::RegisterStaticClass("InstallTracking.Tracker", [](auto& t) {
    // The names follow the C++ parameter order; Lua sees the app key as devKey.
    t.StaticMethod("Init", &InstallTracker::Init).Named({"devKey", "appId"});
    t.StaticMethod("Start", &InstallTracker::Start).Named({"callback"});
    // Read as a property, while GetAttributionId below is a method and needs parentheses.
    t.StaticProperty("Started", &InstallTracker::Started);
    t.StaticMethod("SetCustomerUserId", &InstallTracker::SetCustomerUserId).Named({"id"});
    t.StaticProperty("CustomerUserId", &InstallTracker::CustomerUserId);
    // The values are optional on the C++ side, so an event may be tracked by name alone.
    t.StaticMethod("TrackEvent", &InstallTracker::TrackEvent).Named({"eventName", "values"});
    t.StaticProperty("TrackedEventCount", &InstallTracker::TrackedEventCount);
    t.StaticMethod("GetAttributionId", &InstallTracker::GetAttributionId);
  });

  namespace n = event_names;
  // The texts come from event_names, so the wording of an event changes there and scripts keep the
  // member name. TrackEvent accepts other non-empty names too; a constant missing here blocks no
  // event.
  scripting::RegisterStaticClass("InstallTracking.EventNames", [](auto& t) {
    t.Constant("Purchase", std::string(n::kPurchase));
    t.Constant("LevelAchieved", std::string(n::kLevelAchieved));
    t.Constant("TutorialCompletion", std::string(n::kTutorialCompletion));
    t.Constant("Login", std::string(n::kLogin));
    t.Constant("AddToCart", std::string(n::kAddToCart));
    t.Constant("AddToWishlist", std::string(n::kAddToWishlist));
    t.Constant("CompleteRegistration", std::string(n::kCompleteRegistration));
    t.Constant("InitiatedCheckout", std::string(n::kInitiatedCheckout));
    t.Constant("AchievementUnlocked", std::string(n::kAchievementUnlocked));
    t.Constant("ContentView", std::string(n::kContentView));
    t.Constant("Share", std::string(n::kShare));
    t.Constant("Invite", std::string(n::kInvite));
    t.Constant("AdView", std::string(n::kAdView));
    t.Constant("AdClick", std::string(n::kAdClick));
    t.Constant("Revenue", std::string(n::kRevenue));
    t.Constant("Currency", std::string(n::kCurrency));
    t.Constant("Level", std::string(n::kLevel));
    t.Constant("Score", std::string(n::kScore));
    t.Constant("ContentId", std::string(n::kContentId));
    t.Constant("Quantity", std::string(n::kQuantity));
    t.Constant("Success", std::string(n::kSuccess));
  });
}

}  // namespace packages
