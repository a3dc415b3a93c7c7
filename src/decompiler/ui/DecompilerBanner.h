// The banner at the top of the decompile page, drawn here (the program's pictures hold no
// banner of this page).
#pragma once

#include <QPixmap>

namespace kw {

QPixmap DecompilerBanner();

}  // namespace kw
