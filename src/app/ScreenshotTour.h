// A look at the real window for the people who build it: with KILNWORKS_SCREENSHOT_DIR set, the
// window selects each tab in turn, saves a picture of itself from the screen as
// "<index>-<tab>.png" (and the About box as "about.png"), then closes.
#pragma once

#include <QString>

namespace kw {

class MainWindow;

// True when the tour was started (the variable is set).
bool StartScreenshotTourIfAsked(MainWindow& window);

}  // namespace kw
