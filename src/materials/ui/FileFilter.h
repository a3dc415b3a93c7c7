// The file dialogs' filters are written as the desktop they were designed on writes them
// ("TGA Files (*.tga)|*.tga|All Supported Files|*.tga;*.jpg|"); Qt wants "Name (patterns)"
// entries separated by ";;". Shared by the material and VTF export pages.
#pragma once

#include <QString>
#include <QStringList>

namespace kw {

// Each description is shown exactly as written, followed by its patterns in Qt's form unless it
// already ends with them ("TGA/LST Files (*.tga,*lst)" + "*.tga;*.lst" -> "TGA/LST Files
// (*.tga,*lst) (*.tga *.lst)"; "TGA Files (*.tga)" + "*.tga" stays as it is).
QStringList QtNameFilters(const QString& pairedFilter);

}  // namespace kw
