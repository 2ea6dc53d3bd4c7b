// The editor's key table through the window: every row's key, pressed as the US and as
// the Russian layout deliver it, runs that row's command and no other; rows for edit mode
// do nothing in view mode.
#include <gtest/gtest.h>

#include <QSet>

#include "../document/EditorTestSupport.h"
#include "../textops/TextOpsWindow.h"
#include "document/EditorKeys.h"
#include "host/KeyTable.h"
#include "host/WindowContext.h"

using tvx::host::KeyMode;
using tvx::host::KeyRow;

namespace {

// How a key arrives: the Qt key a layout gives it, and the physical key's X11 code.
struct Press {
  int qtKey;
  // The evdev code plus 8, as X11 numbers keys; 0 where the test gives none.
  quint32 scanCode;
  Qt::KeyboardModifiers extra = {};  // the keypad's keys say so themselves
};

// The key as the US layout and as the Russian layout deliver it.
std::pair<Press, Press> PressesOf(int vk) {
  using namespace tvx::document;
  // A physical key: its code in the key table, the Qt key each layout reports for it, and its
  // evdev number.
  struct Physical {
    int vk;
    int latin;
    int russian;
    quint32 evdev;
  };
  // Letters and the first two punctuation keys report different Qt keys under the two layouts,
  // while minus, equals and backslash report the same one.
  static const Physical kKeys[] = {
      {'C', Qt::Key_C, 0x421, 46},          {'V', Qt::Key_V, 0x41C, 47},
      {'Y', Qt::Key_Y, 0x41D, 21},          {'Z', Qt::Key_Z, 0x42F, 44},
      {'F', Qt::Key_F, 0x410, 33},          {'R', Qt::Key_R, 0x41A, 19},
      {'N', Qt::Key_N, 0x422, 49},          {'Q', Qt::Key_Q, 0x419, 16},
      {192, Qt::Key_QuoteLeft, 0x401, 41},  {222, Qt::Key_Apostrophe, 0x42D, 40},
      {kVkOemMinus, Qt::Key_Minus, Qt::Key_Minus, 12}, {kVkOemPlus, Qt::Key_Equal, Qt::Key_Equal, 13},
      {220, Qt::Key_Backslash, Qt::Key_Backslash, 43},
      {'S', Qt::Key_S, 0x42B, 31},          {'B', Qt::Key_B, 0x418, 48},
      {'P', Qt::Key_P, 0x417, 25},
  };
  for (const Physical& k : kKeys)
    if (k.vk == vk) return {{k.latin, k.evdev + 8}, {k.russian, k.evdev + 8}};
  // Digits report the same key under both layouts; their evdev codes start at 2 for '1', so '5'
  // gets 5 - 1 + 2 + 8 = 14.
  if (vk >= '1' && vk <= '9') return {{vk, quint32(vk - '1' + 2 + 8)}, {vk, quint32(vk - '1' + 2 + 8)}};
  // '0' follows '9' with evdev 11, so its code is 19.
  if (vk == '0') return {{Qt::Key_0, 11 + 8}, {Qt::Key_0, 11 + 8}};
  if (vk == kVkAdd || vk == kVkSubtract) {
    // Keypad plus and minus carry the keypad modifier and the codes 86 and 82.
    const Press keypad{vk == kVkAdd ? Qt::Key_Plus : Qt::Key_Minus, vk == kVkAdd ? 78u + 8 : 74u + 8,
                       Qt::KeypadModifier};
    return {keypad, keypad};
  }
  // Any other key reports the same Qt key under both layouts and no scan code.
  int qt = 0;
  switch (vk) {
    case kVkEscape: qt = Qt::Key_Escape; break;
    case kVkTab: qt = Qt::Key_Tab; break;
    case kVkHome: qt = Qt::Key_Home; break;
    case kVkEnd: qt = Qt::Key_End; break;
    case kVkUp: qt = Qt::Key_Up; break;
    case kVkDown: qt = Qt::Key_Down; break;
    case kVkLeft: qt = Qt::Key_Left; break;
    case kVkRight: qt = Qt::Key_Right; break;
    case kVkInsert: qt = Qt::Key_Insert; break;
    case kVkPrior: qt = Qt::Key_PageUp; break;
    case kVkNext: qt = Qt::Key_PageDown; break;
    case kVkReturn: qt = Qt::Key_Return; break;
    default:
      // F1 to F12 in order, so kVkF1 + 3 gives Key_F4.
      if (vk >= kVkF1 && vk < kVkF1 + 12) qt = Qt::Key_F1 + (vk - kVkF1);
  }
  // A key not covered above yields 0, which the test rejects.
  return {{qt, 0}, {qt, 0}};
}

class KeyTableTest : public textopstest::TextOpsWindowTest {};

TEST_F(KeyTableTest, EveryRowRunsItsCommandUnderBothLayoutsAndOnlyInItsMode) {
  Open("some text");
  // Every command only records that it ran.
  QStringList ran;
  // A set, so a command named by several rows is registered once.
  QSet<QString> names;
  for (const KeyRow& row : tvx::host::EditorKeyTable()) names.insert(QString::fromLatin1(row.command));
  for (const QString& name : names)
    w->context().RegisterCommand(name, [&ran, name] {
      ran << name;
      return true;
    });

  for (const bool editMode : {true, false}) {
    // mnu_Edit switches between edit and view mode, so each pass sets its mode first.
    if (w->document().editMode != editMode) Trigger("mnu_Edit");
    ASSERT_EQ(w->document().editMode, editMode);
    for (const KeyRow& row : tvx::host::EditorKeyTable()) {
      const auto [latin, russian] = PressesOf(row.key);
      ASSERT_NE(latin.qtKey, 0) << row.command;
      // Rows for edit mode run only in edit mode, while rows marked Any run in both.
      const bool runs = editMode || row.mode == KeyMode::Any;
      const struct {
        const char* layout;
        Press press;
      } ways[] = {{"US", latin}, {"Russian", russian}, {"Russian, no scan code", {russian.qtKey, 0, russian.extra}}};
      for (const auto& way : ways) {
        SCOPED_TRACE(std::string(row.command) + " " + way.layout + (editMode ? " edit" : " view"));
        ran.clear();
        // The row's state gives the modifiers, and keypad keys add their own.
        editortest::pressKey(edit(), way.press.qtKey, tvx::document::ModifiersOfState(row.state) | way.press.extra, {},
                             way.press.scanCode);
        // Exactly this row's command runs, or none in a mode the row does not allow.
        EXPECT_EQ(ran, runs ? QStringList{QString::fromLatin1(row.command)} : QStringList{});
      }
    }
  }
}

TEST_F(KeyTableTest, EachKeyAndStateHasOneRow) {
  QSet<QPair<int, int>> seen;
  for (const KeyRow& row : tvx::host::EditorKeyTable()) {
    // Two rows with the same state and key would leave FindEditorKey returning the same row for
    // both.
    EXPECT_FALSE(seen.contains({row.state, row.key})) << row.command;
    seen.insert({row.state, row.key});
    // The lookup returns the table's own row, compared by address.
    EXPECT_EQ(tvx::host::FindEditorKey(row.state, row.key), &row);
  }
}

}  // namespace
