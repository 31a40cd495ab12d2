#pragma once
// The publisher's sister apps that the menus and the banner promote: package
// ids (for the installed-app check) and store addresses, all from settings.
#include <string>

namespace game {

enum class PromotedApp { Tolmaro, Pellicor, Skarnet };

// Package id of the app; empty when the settings name none.
std::string promotedPackage(PromotedApp app);
// Store address of the app as the banner opens it.
std::string promotedStoreUrl(PromotedApp app);
// Store address of the Pellicor app as the main menu opens it (its own referrer tag).
std::string pellicorMenuStoreUrl();

}  // namespace game
