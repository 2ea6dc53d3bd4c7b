#pragma once
// The editor's key table: which command a key with a modifier state runs, in the order
// the key handler tests it. A command is a menu item ("mnu_...") or the name a feature
// registered with the window (WindowContext::RegisterCommand).
#include <span>

namespace tvx::host {

enum class KeyMode {
  Any,                  // in edit and view mode
  EditMode,             // only in edit mode; otherwise the editor gets the key
  EditModeElseNothing,  // only in edit mode; otherwise the key is swallowed
};

struct KeyRow {
  int state;            // 1 Shift, 2 Ctrl, 4 Alt, compared as a whole
  int key;              // virtual key (document/EditorKeys.h), from the physical key
  KeyMode mode;
  const char* command;
};

std::span<const KeyRow> EditorKeyTable();
// The first row for the key and state; nullptr when the table has none.
const KeyRow* FindEditorKey(int state, int key);

// The keys that work while the web view has the focus, which keeps every other key to
// the page. A row may hold only while a picture is shown, or the file manager is on.
enum class WebKeyWhen { Always, FileManager, PictureAndFileManager };

struct WebKeyRow {
  int state;  // as KeyRow; kAnyOtherState: any state no earlier row of the key took
  int key;
  WebKeyWhen when;
  const char* command;
};
constexpr int kAnyOtherState = -1;

std::span<const WebKeyRow> WebViewKeyTable();
const WebKeyRow* FindWebViewKey(int state, int key, bool fileManagerOn, bool pictureShown);

}  // namespace tvx::host
