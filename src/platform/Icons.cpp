/*
 * Gives toolbar icons from the desktop's icon theme, switching once to the first installed
 * fallback theme when the current one lacks a standard icon. When the theme still lacks the name,
 * it paints a rounded tile with a text glyph at three sizes instead.
 */
#include "platform/Icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace tvx::platform {
namespace {

// Desktops without a theme of their own (bare X sessions) get a full classic theme
// when one is installed.
void chooseThemeOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  if (QIcon::hasThemeIcon(QStringLiteral("document-new"))) return;
  // Each candidate is set in turn; if none has the icon, the last one tried stays set.
  for (const char* theme : {"Tango", "breeze", "oxygen", "Adwaita"}) {
    QIcon::setThemeName(QString::fromLatin1(theme));
    if (QIcon::hasThemeIcon(QStringLiteral("document-new"))) return;
  }
}

QIcon glyphIcon(const QString& glyph) {
  QIcon icon;
  for (int size : {16, 24, 32}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 90, 120), 1));
    p.setBrush(QColor(235, 240, 248));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
    QFont f;
    // The glyph is 62% of the tile: 9, 14 and 19 pixels for the 16, 24 and 32 sizes.
    f.setPixelSize(int(size * 0.62));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(40, 60, 100));
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    // Painting is finished before the pixmap is copied into the icon.
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace

QIcon ToolIcon(const QString& themeName, const QString& glyph) {
  chooseThemeOnce();
  if (QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
  return glyphIcon(glyph);
}

}  // namespace tvx::platform
