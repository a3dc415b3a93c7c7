// The maker's pages: help, updates and the tools page, and the mail address, all on Kilnworks'
// own placeholder site.
#pragma once

#include <string_view>

#include "app/Version.h"

namespace kw::maker {

inline constexpr std::string_view kSite = "https://kilnworks.example.org";
inline constexpr std::string_view kHelpPath = "/ravelkit.php?program=Kilnworks_help";
inline constexpr std::string_view kUpdatePath =
    "/ravelkit.php?program=checkversion&name=kilnworks&version=0.3.1a/";
inline constexpr std::string_view kToolsPath = "/ravelkit.htm";
inline constexpr std::string_view kMailName = "kilnworks@example.org";
inline constexpr std::string_view kVersionText = version::kAboutText;

}  // namespace kw::maker
