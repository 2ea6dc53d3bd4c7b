#pragma once
// Which toolbars the user shows, in what order and on which rows, kept in one setting:
// a number per toolbar, its index with flags added for "starts a row" (32) and "shown" (64).
#include <QString>
#include <vector>

#include "document/DocumentState.h"
#include "host/ToolbarIndex.h"

namespace tvx::shell {

using document::DocKind;
using host::ToolbarIndex;
using host::kStandardBar;
using host::kSearchBar;
using host::kWebBar;
using host::kStatusBar;

// Text documents and pages have toolbars of their own; the status strip is always there.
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
