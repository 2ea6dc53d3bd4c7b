/*
 * Converts between the text of the "Tlbars" setting and a ToolbarArrangement for one document
 * kind. ReadTlbars splits the semicolon-separated codes into the bands that apply to the kind, the
 * status strip's visibility, and the codes of bands for other kinds. WriteTlbars joins these back,
 * with the set-aside codes kept unchanged, so the layout a text document stores does not erase the
 * one kept for pages.
 */
#include "shell/ToolbarLayout.h"

#include <QStringList>

namespace tvx::shell {

bool ToolbarApplies(int index, DocKind kind) {
  switch (index) {
    case kStandardBar:
    case kSearchBar: return kind == DocKind::Text;
    case kWebBar: return kind != DocKind::Text;
    case kStatusBar: return true;
    default: return false;
  }
}

ToolbarArrangement ReadTlbars(const QString& text, DocKind kind) {
  ToolbarArrangement a;
  for (const QString& item : text.split(u';', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int code = item.trimmed().toInt(&ok);
    if (!ok || code < 0) continue;
    // Clearing bits 32 and 64 leaves the index: code 97 = 1 + 32 + 64 gives index 1, shown,
    // starting a row.
    const int index = code & ~(32 | 64);
    if (index < 0 || index > 3) continue;  // names no toolbar
    if (!ToolbarApplies(index, kind)) {
      a.setAside.push_back(code);
      continue;
    }
    const bool visible = code & 64;
    if (index == kStatusBar) {
      a.statusVisible = visible;
      continue;
    }
    // Only the first code for a band counts; a repeated index is dropped.
    bool seen = false;
    for (const ToolbarBand& b : a.topBands) seen = seen || b.index == index;
    if (!seen) a.topBands.push_back({index, visible, bool(code & 32)});
  }
  return a;
}

QString WriteTlbars(const ToolbarArrangement& a) {
  QStringList codes;
  for (const ToolbarBand& b : a.topBands)
    codes << QString::number(b.index + (b.newRow ? 32 : 0) + (b.visible ? 64 : 0));
  codes << (a.statusVisible ? QStringLiteral("99") : QStringLiteral("3"));
  for (int code : a.setAside) codes << QString::number(code);
  return codes.join(u';');
}

}  // namespace tvx::shell
