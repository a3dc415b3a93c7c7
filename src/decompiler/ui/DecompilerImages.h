// The pictures of the decompile page: its image buttons (IDB_OPEN, IDB_SAVEF, pictures named
// caption + "U" / "D") and the banner. The program's own bitmaps are used when the resources
// hold them; otherwise the platform's icons and a drawn banner stand in.
#pragma once

#include <QPixmap>
#include <QString>

class QPushButton;
class QWidget;

namespace kw {

QPushButton* MakeImageButton(const QString& caption, QWidget* parent);
QPixmap DecompilerBanner();

}  // namespace kw
