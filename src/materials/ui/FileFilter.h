// The file dialogs' filters are written as the desktop they were designed on writes them
// ("TGA Files (*.tga)|*.tga|All Supported Files|*.tga;*.jpg|"); Qt wants "Name (patterns)"
// entries separated by ";;". Shared by the material and VTF export pages.
#pragma once

#include <QString>
#include <QStringList>

namespace kw {

// Each description keeps its words; its own parenthesised pattern list, if any, is replaced by
// the real patterns ("TGA/LST Files (*.tga,*lst)" + "*.tga;*.lst" -> "TGA/LST Files (*.tga
// *.lst)").
QStringList QtNameFilters(const QString& pairedFilter);

}  // namespace kw
