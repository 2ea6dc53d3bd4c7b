// Keys in the search fields that act on the window: F2 saves the document.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "../textops/TextOpsWindow.h"
#include "search/SearchBar.h"
#include "search/SearchCommands.h"

namespace {

// Select(3, 3) leaves an empty selection after "abc", so SetSelText appends "d" and marks the
// document modified; the saved file must then read "abcd".
class SearchFieldKeysTest : public textopstest::TextOpsWindowTest {};

TEST_F(SearchFieldKeysTest, F2InAFieldSavesTheDocument) {
  Open("abc");
  Select(3, 3);
  edit().SetSelText("d");
  ASSERT_TRUE(w->documentCommands().IsModified());
  // Triggering this item shows the search bar, so its first field exists to take the key.
  w->menuItem("mnu_FindRepl")->trigger();
  QLineEdit* field = w->searchCommands().searchBar()->field(0)->lineEdit();
  QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
  // sendEvent delivers the key at once, so the save has finished before the checks run.
  QApplication::sendEvent(field, &f2);
  EXPECT_FALSE(w->documentCommands().IsModified());
  EXPECT_EQ(testsupport::readAll(path("work/doc.txt")), QByteArray("abcd"));
}

}  // namespace
