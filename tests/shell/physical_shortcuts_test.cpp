// Menu shortcuts under a layout without Latin letters: Ctrl+Я is Ctrl+Z by its place.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

#include "../document/EditorTestSupport.h"
#include "../textops/TextOpsWindow.h"
#include "search/SearchBar.h"
#include "search/SearchCommands.h"

namespace {

class PhysicalShortcutsTest : public textopstest::TextOpsWindowTest {};

TEST_F(PhysicalShortcutsTest, CyrillicLettersWithCtrlRunTheLatinShortcutsOfTheirKeys) {
  Open("one two");
  Select(0, 3);
  const struct {
    const char* what;
    int key;  // the Russian letter on the key
    QString expected;
    QString clipboard;
  } cases[] = {
      {"Ctrl+С copies", 0x421, "one two", "one"},
      {"Ctrl+Ч cuts", 0x427, " two", "one"},
      {"Ctrl+Я undoes", 0x42F, "one two", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QGuiApplication::clipboard()->clear();
    editortest::pressKey(edit(), c.key, Qt::ControlModifier);
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard);
  }
  // A Latin key stays Qt's own business; a key no item has goes on to the editor's table.
  Select(0, 0);
  editortest::pressKey(edit(), 0x41D, Qt::ControlModifier);  // Ctrl+Н: the Y key, delete the paragraph
  EXPECT_EQ(Text(), "");
}

}  // namespace
