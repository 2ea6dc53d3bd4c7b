#pragma once
// The toolbar arrangement stored as "Tlbars": one code per band, in band order;
// code = toolbar index + 32 when the band starts a new row + 64 when it is visible.
#include <QString>
#include <vector>

namespace tvx::shell {

enum class DocKind { Text, Web, Picture };

enum ToolbarIndex { kStandardBar = 0, kSearchBar = 1, kWebBar = 2, kStatusBar = 3 };

// Standard and search bar serve text documents, the Standard WEB bar web pages and
// pictures, the status bar every document.
bool ToolbarApplies(int index, DocKind kind);

struct ToolbarBand {
  int index = 0;
  bool visible = true;
  bool newRow = false;
};

struct ToolbarArrangement {
  std::vector<ToolbarBand> topBands;  // the top-strip toolbars that apply, in band order
  bool statusVisible = false;
  std::vector<int> setAside;          // codes of toolbars that do not apply, kept unchanged
};

ToolbarArrangement ReadTlbars(const QString& text, DocKind kind);
QString WriteTlbars(const ToolbarArrangement& arrangement);

}  // namespace tvx::shell
