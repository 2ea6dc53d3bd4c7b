/*
 * Holds two constant key tables, one for the editor and one for the web view, each mapping a
 * modifier state and a virtual key to a command name, and looks keys up in them. Both lookups walk
 * their table from the top and return the first row that fits, so row order decides between rows
 * that could match the same key. The tables are static, so the spans and row pointers handed out
 * stay valid. The editor's mode column is left to the caller, while the web view's when column is
 * checked during the search.
 */
#include "host/KeyTable.h"

#include "document/EditorKeys.h"

namespace tvx::host {

namespace {

using document::kAltBit;
using document::kCtrlBit;
using document::kShiftBit;
// Modifier states are masks compared as a whole, so kCtrlShift rows match only Ctrl and Shift
// together, never Ctrl alone or Ctrl+Shift+Alt.
constexpr int kNone = 0;
constexpr int kCtrlShift = kCtrlBit | kShiftBit;
constexpr int kShiftAlt = kShiftBit | kAltBit;
// Function keys are offsets from kVkF1, which relies on F1 to F12 having consecutive codes: F2 is
// kVkF1 + 1 and F12 is kVkF1 + 11.
constexpr int kVkF2 = document::kVkF1 + 1;
constexpr int kVkF5 = document::kVkF1 + 4;
constexpr int kVkF6 = document::kVkF1 + 5;
constexpr int kVkF8 = document::kVkF1 + 7;
constexpr int kVkF9 = document::kVkF1 + 8;
constexpr int kVkF12 = document::kVkF1 + 11;
constexpr int kVkBackquote = 192, kVkQuote = 222, kVkBackslash = 220;

// FindEditorKey returns the first row whose state and key both equal the pressed ones, so a later
// row with the same pair would never be reached. Example: Ctrl+Shift+1 has the state kCtrlShift
// and finds mnu_FontS(0), not the kCtrlBit row mnu_CodeText(1). One command may have several keys:
// Ctrl+Shift+Z and Alt+Right both run mnu_Redo. The font and printing rows come after the groups
// by modifier, which the lookup does not mind because it scans every row.
constexpr KeyRow kRows[] = {
    {kNone, document::kVkEscape, KeyMode::Any, "Escape"},
    {kShiftBit, document::kVkEscape, KeyMode::Any, "MinimizeWindow"},
    // Shift
    {kShiftBit, document::kVkTab, KeyMode::EditModeElseNothing, "mnu_StrEdit(7)"},
    {kShiftBit, kVkF6, KeyMode::EditMode, "RecodeMenu"},
    {kShiftBit, document::kVkHome, KeyMode::Any, "SmartHomeShift"},
    {kShiftBit, document::kVkEnd, KeyMode::Any, "SmartEndShift"},
    {kShiftBit, document::kVkDown, KeyMode::Any, "ParagraphDown"},
    // Ctrl
    {kCtrlBit, document::kVkTab, KeyMode::Any, "NextWindow"},
    {kCtrlBit, document::kVkUp, KeyMode::Any, "ScrollLineUp"},
    {kCtrlBit, document::kVkDown, KeyMode::Any, "ScrollLineDown"},
    {kCtrlBit, '1', KeyMode::Any, "mnu_CodeText(1)"},
    {kCtrlBit, '2', KeyMode::Any, "mnu_CodeText(2)"},
    {kCtrlBit, '3', KeyMode::Any, "mnu_CodeText(3)"},
    {kCtrlBit, '4', KeyMode::Any, "mnu_CodeText(4)"},
    {kCtrlBit, '5', KeyMode::Any, "mnu_CodeText(6)"},
    {kCtrlBit, '6', KeyMode::Any, "mnu_CodeText(7)"},
    {kCtrlBit, '7', KeyMode::Any, "mnu_CodeText(8)"},
    {kCtrlBit, '8', KeyMode::Any, "mnu_CodeText(9)"},
    {kCtrlBit, '9', KeyMode::Any, "mnu_CodeText(10)"},
    {kCtrlBit, '0', KeyMode::Any, "mnu_CodeText(11)"},
    {kCtrlBit, kVkBackquote, KeyMode::Any, "mnu_CodeText(0)"},
    {kCtrlBit, document::kVkOemMinus, KeyMode::Any, "mnu_CodeText(12)"},
    {kCtrlBit, document::kVkOemPlus, KeyMode::Any, "LanguageGroupMenu"},
    {kCtrlBit, kVkBackslash, KeyMode::Any, "mnu_AutoScanedCode"},
    {kCtrlBit, 'Q', KeyMode::Any, "mnu_WinCloseAll"},
    {kCtrlBit, 'Y', KeyMode::EditMode, "mnu_StrEdit(3)"},
    {kCtrlBit, kVkQuote, KeyMode::EditMode, "Apostrophe"},
    {kCtrlBit, kVkF6, KeyMode::EditMode, "RecodeDefault"},
    // Ctrl+Shift
    {kCtrlShift, document::kVkTab, KeyMode::EditMode, "mnu_StrEdit(8)"},
    {kCtrlShift, 'C', KeyMode::EditMode, "mnu_PasteAuto(0)"},
    {kCtrlShift, 'V', KeyMode::EditMode, "mnu_PasteAuto(1)"},
    {kCtrlShift, 'Y', KeyMode::EditMode, "mnu_StrEdit(4)"},
    {kCtrlShift, 'Z', KeyMode::EditMode, "mnu_Redo"},
    {kCtrlShift, 'N', KeyMode::Any, "mnu_NewWindow"},
    {kCtrlShift, 'F', KeyMode::Any, "ShowSearchBar"},
    // Shift+Alt
    {kShiftAlt, document::kVkUp, KeyMode::Any, "mnu_StrEdit(0)"},
    {kShiftAlt, document::kVkDown, KeyMode::Any, "mnu_StrEdit(1)"},
    {kShiftAlt, '1', KeyMode::Any, "mnu_GotoPosSim(0)"},
    {kShiftAlt, '2', KeyMode::Any, "mnu_GotoPosSim(1)"},
    {kShiftAlt, '3', KeyMode::Any, "mnu_GotoPosSim(2)"},
    {kShiftAlt, 'S', KeyMode::Any, "mnu_SlideShow"},
    {kShiftAlt, document::kVkReturn, KeyMode::Any, "mnu_ExecSel(0)"},
    // Alt
    {kAltBit, document::kVkHome, KeyMode::Any, "mnu_OpenBtn(0)"},
    {kAltBit, document::kVkPrior, KeyMode::Any, "mnu_OpenBtn(1)"},
    {kAltBit, document::kVkNext, KeyMode::Any, "mnu_OpenBtn(2)"},
    {kAltBit, document::kVkEnd, KeyMode::Any, "mnu_OpenBtn(3)"},
    {kAltBit, document::kVkLeft, KeyMode::Any, "mnu_Undo"},
    {kAltBit, document::kVkRight, KeyMode::Any, "mnu_Redo"},
    {kAltBit, kVkF5, KeyMode::Any, "mnu_OpenNew"},
    {kAltBit, kVkF8, KeyMode::Any, "mnu_RunFile(0)"},
    {kAltBit, document::kVkReturn, KeyMode::Any, "mnu_ExecSel(1)"},
    {kAltBit, document::kVkUp, KeyMode::Any, "HistoryBack"},
    {kAltBit, document::kVkDown, KeyMode::Any, "HistoryForward"},
    {kAltBit, 'S', KeyMode::Any, "mnu_SlideShow"},
    {kAltBit, '1', KeyMode::EditMode, "mnu_StrEdit(9)"},
    {kAltBit, '2', KeyMode::EditMode, "mnu_StrEdit(10)"},
    {kAltBit, '3', KeyMode::EditMode, "mnu_StrEdit(12)"},
    {kAltBit, '4', KeyMode::EditMode, "mnu_StrEdit(13)"},
    {kAltBit, '5', KeyMode::EditMode, "mnu_StrEdit(17)"},
    {kAltBit, '6', KeyMode::EditMode, "mnu_StrEdit(19)"},
    {kAltBit, '7', KeyMode::EditMode, "mnu_StrEdit(20)"},
    {kAltBit, '8', KeyMode::EditMode, "mnu_StrEdit(21)"},
    {kAltBit, '9', KeyMode::EditMode, "mnu_StrEdit(22)"},
    {kAltBit, 'R', KeyMode::EditMode, "MultiReplaceMenu"},
    // No modifier
    {kNone, document::kVkEnd, KeyMode::Any, "SmartEnd"},
    {kNone, document::kVkHome, KeyMode::Any, "SmartHome"},
    {kNone, kVkF2, KeyMode::Any, "mnu_Save"},
    {kNone, kVkF6, KeyMode::Any, "EncodingMenu"},
    {kNone, kVkF8, KeyMode::Any, "OpenInMenu"},
    {kNone, kVkF9, KeyMode::Any, "WindowListMenu"},
    {kNone, kVkF12, KeyMode::Any, "FileListMenu"},
    {kNone, document::kVkInsert, KeyMode::EditMode, "OverwriteQuestion"},
    {kNone, document::kVkReturn, KeyMode::EditMode, "AutoIndent"},
    {kNone, document::kVkTab, KeyMode::EditModeElseNothing, "IndentOrTab"},
    // ---- The text's font and colours
    {kCtrlBit, 'B', KeyMode::Any, "mnu_Font"},
    {kCtrlBit, document::kVkAdd, KeyMode::Any, "FontLarger"},
    {kCtrlBit, document::kVkSubtract, KeyMode::Any, "FontSmaller"},
    {kCtrlShift, 'B', KeyMode::Any, "FontSchemeMenu"},
    {kCtrlShift, '1', KeyMode::Any, "mnu_FontS(0)"},
    {kCtrlShift, '2', KeyMode::Any, "mnu_FontS(1)"},
    {kCtrlShift, '3', KeyMode::Any, "mnu_FontS(2)"},
    {kCtrlShift, '4', KeyMode::Any, "mnu_FontS(3)"},
    {kCtrlShift, '5', KeyMode::Any, "mnu_FontS(4)"},
    {kCtrlShift, '6', KeyMode::Any, "mnu_FontS(5)"},
    {kCtrlShift, '7', KeyMode::Any, "mnu_FontS(6)"},
    {kCtrlShift, '8', KeyMode::Any, "mnu_FontS(7)"},
    {kCtrlShift, '9', KeyMode::Any, "mnu_FontS(8)"},
    {kCtrlShift, '0', KeyMode::Any, "mnu_FontS(9)"},
    {kShiftAlt, 'B', KeyMode::Any, "mnu_bColorM(0)"},
    {kCtrlBit | kAltBit, 'B', KeyMode::Any, "mnu_bColorM(1)"},
    {kAltBit, 'B', KeyMode::Any, "FontMenu"},
    // ---- Printing
    {kCtrlShift, 'P', KeyMode::Any, "mnu_printSetup"},
    {kAltBit, 'P', KeyMode::Any, "mnu_printPage"},
};

// Rows for the web view, which FindWebViewKey matches on the when column as well as on state and
// key. The kAnyOtherState row for Escape has to stay after that key's exact rows. Plain Escape
// reaches the kNone row first and runs Escape, while Shift+Escape, Ctrl+Escape or any other state
// passes it and runs MinimizeWindow. Plain 1 and 2 are claimed here for fitting a picture.
constexpr WebKeyRow kWebRows[] = {
    {kCtrlBit, document::kVkTab, WebKeyWhen::Always, "NextWindow"},
    {kNone, kVkF2, WebKeyWhen::Always, "mnu_Save"},
    {kNone, kVkF8, WebKeyWhen::Always, "OpenInMenu"},
    {kNone, kVkF9, WebKeyWhen::Always, "WindowListMenu"},
    {kNone, kVkF12, WebKeyWhen::Always, "FileListMenu"},
    {kNone, '1', WebKeyWhen::Always, "FitPictureWidth"},
    {kNone, '2', WebKeyWhen::Always, "FitPictureHeight"},
    {kNone, document::kVkNext, WebKeyWhen::PictureAndFileManager, "mnu_OpenBtn(2)"},
    {kNone, document::kVkPrior, WebKeyWhen::PictureAndFileManager, "mnu_OpenBtn(1)"},
    {kNone, document::kVkHome, WebKeyWhen::PictureAndFileManager, "mnu_OpenBtn(0)"},
    {kNone, document::kVkEnd, WebKeyWhen::PictureAndFileManager, "mnu_OpenBtn(3)"},
    {kNone, document::kVkEscape, WebKeyWhen::Always, "Escape"},
    {kCtrlBit, 'S', WebKeyWhen::Always, "mnu_Save"},
    {kCtrlBit, 'Q', WebKeyWhen::Always, "mnu_WinCloseAll"},
    {kCtrlBit, kVkF12, WebKeyWhen::Always, "SettingsFileMenu"},
    {kCtrlShift, 'P', WebKeyWhen::Always, "mnu_printSetup"},
    {kCtrlShift, 'N', WebKeyWhen::Always, "mnu_NewWindow"},
    {kAltBit, 'P', WebKeyWhen::Always, "mnu_printPage"},
    {kAltBit, 'S', WebKeyWhen::Always, "mnu_SlideShow"},
    {kAltBit, kVkF5, WebKeyWhen::Always, "mnu_OpenNew"},
    {kAltBit, kVkF8, WebKeyWhen::Always, "mnu_RunFile(0)"},
    {kAltBit, document::kVkUp, WebKeyWhen::Always, "HistoryBack"},
    {kAltBit, document::kVkDown, WebKeyWhen::Always, "HistoryForward"},
    {kAltBit, document::kVkNext, WebKeyWhen::FileManager, "mnu_OpenBtn(2)"},
    {kAltBit, document::kVkPrior, WebKeyWhen::FileManager, "mnu_OpenBtn(1)"},
    {kAltBit, document::kVkHome, WebKeyWhen::FileManager, "mnu_OpenBtn(0)"},
    {kAltBit, document::kVkEnd, WebKeyWhen::FileManager, "mnu_OpenBtn(3)"},
    {kShiftAlt, 'S', WebKeyWhen::Always, "mnu_SlideShow"},
    {kAnyOtherState, document::kVkEscape, WebKeyWhen::Always, "MinimizeWindow"},
};

}  // namespace

// The whole web table in row order, backed by static storage.
std::span<const WebKeyRow> WebViewKeyTable() { return kWebRows; }

// Example: plain PageDown with the file manager on but no picture skips its PictureAndFileManager
// row. No other row has that key, so the result is nullptr and the key stays with the page.
// Alt+PageDown with the file manager on finds mnu_OpenBtn(2).
const WebKeyRow* FindWebViewKey(int state, int key, bool fileManagerOn, bool pictureShown) {
  for (const WebKeyRow& row : kWebRows) {
    // A wildcard row takes its key in any state, so only its place after the exact rows keeps
    // those rows reachable.
    if (row.key != key || (row.state != state && row.state != kAnyOtherState)) continue;
    if (row.when == WebKeyWhen::FileManager && !fileManagerOn) continue;
    if (row.when == WebKeyWhen::PictureAndFileManager && !(fileManagerOn && pictureShown)) continue;
    return &row;
  }
  return nullptr;
}

std::span<const KeyRow> EditorKeyTable() { return kRows; }

// Linear exact match on state and key. The mode column is not looked at here, so the caller
// decides whether the row applies in view mode.
const KeyRow* FindEditorKey(int state, int key) {
  for (const KeyRow& row : kRows)
    if (row.state == state && row.key == key) return &row;
  return nullptr;
}

}  // namespace tvx::host
