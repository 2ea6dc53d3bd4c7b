#pragma once
// Toolbar pictures: from the desktop's icon theme, else a small picture of our own.
#include <QIcon>

namespace tvx::platform {

// `themeName` as in the freedesktop naming spec ("document-new"); `glyph` is drawn
// when no theme has the icon.
QIcon ToolIcon(const QString& themeName, const QString& glyph);

}  // namespace tvx::platform
