/*
 * Each constant is the exact text that TrackEvent writes to the log. TrackEvent does not compare
 * names with this list, so an event under another name is logged just the same. Lua sees these
 * strings through the constants that RegisterInstallTracking copies from here, so a new name needs
 * a line there too.
 */
#pragma once
// Names of the in-app events and their values that the install tracker
// knows, for InstallTracker::TrackEvent.

namespace packages::event_names {

inline constexpr const char* kPurchase = "purchase";
inline constexpr const char* kLevelAchieved = "level_achieved";
inline constexpr const char* kTutorialCompletion = "tutorial_completion";
inline constexpr const char* kLogin = "login";
inline constexpr const char* kAddToCart = "add_to_cart";
inline constexpr const char* kAddToWishlist = "add_to_wishlist";
inline constexpr const char* kCompleteRegistration = "complete_registration";
inline constexpr const char* kInitiatedCheckout = "initiated_checkout";
inline constexpr const char* kAchievementUnlocked = "achievement_unlocked";
inline constexpr const char* kContentView = "content_view";
inline constexpr const char* kShare = "share";
inline constexpr const char* kInvite = "invite";
inline constexpr const char* kAdView = "ad_view";
inline constexpr const char* kAdClick = "ad_click";
// Value names.
inline constexpr const char* kRevenue = "revenue";
// Used as a key in TrackEvent's values: revenue 5 and currency EUR are logged as " currency=EUR
// revenue=5".
inline constexpr const char* kCurrency = "currency";
inline constexpr const char* kLevel = "level";
inline constexpr const char* kScore = "score";
inline constexpr const char* kContentId = "content_id";
inline constexpr const char* kQuantity = "quantity";
inline constexpr const char* kSuccess = "success";

}  // namespace packages::event_names
