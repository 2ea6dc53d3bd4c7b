#include <gtest/gtest.h>

#include <QStringList>

#include "shell/ToolbarLayout.h"

using namespace tvx::shell;

namespace {

QString bandsOf(const ToolbarArrangement& a) {
  QStringList out;
  for (const ToolbarBand& b : a.topBands)
    out << QString("%1%2%3").arg(b.index).arg(b.visible ? "v" : "").arg(b.newRow ? "n" : "");
  return out.join(' ');
}

TEST(Tlbars, ReadingByDocumentKind) {
  const struct {
    const char* text;
    DocKind kind;
    const char* bands;
    bool status;
    std::vector<int> aside;
  } cases[] = {
      {"98;96;1;99", DocKind::Text, "0vn 1", true, {98}},
      {"98;96;1;99", DocKind::Web, "2vn", true, {96, 1}},
      {"98;96;1;99", DocKind::Picture, "2vn", true, {96, 1}},
      {"7;96;x;;35", DocKind::Text, "0vn", false, {}},  // 7 and "x" name no toolbar; 35 is the hidden status bar
      {"65;64;99", DocKind::Text, "1v 0v", true, {}},    // band order follows the codes
      {"", DocKind::Text, "", false, {}},
  };
  for (const auto& c : cases) {
    const ToolbarArrangement a = ReadTlbars(c.text, c.kind);
    EXPECT_EQ(bandsOf(a), QString(c.bands)) << c.text;
    EXPECT_EQ(a.statusVisible, c.status) << c.text;
    EXPECT_EQ(a.setAside, c.aside) << c.text;
  }
}

TEST(Tlbars, WritingKeepsTheCodesOfOtherDocumentKinds) {
  ToolbarArrangement a = ReadTlbars("98;96;1;99", DocKind::Text);
  EXPECT_EQ(WriteTlbars(a), QStringLiteral("96;1;99;98"));
  a.topBands[1].visible = true;  // the search bar shown on the same row
  a.statusVisible = false;
  EXPECT_EQ(WriteTlbars(a), QStringLiteral("96;65;3;98"));
  // The round trip through the other kind gives the text layout back unchanged.
  const ToolbarArrangement web = ReadTlbars(WriteTlbars(a), DocKind::Web);
  EXPECT_EQ(WriteTlbars(ReadTlbars(WriteTlbars(web), DocKind::Text)), QStringLiteral("96;65;3;98"));
}

}  // namespace
