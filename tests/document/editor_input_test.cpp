// Keys, mouse, drops, focus events and program formatting of the editor.
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "EditorTestSupport.h"
#include "document/EditorKeys.h"

namespace {

using editortest::EditorTest;
using editortest::expectMirrorInStep;
using editortest::pressKey;
using editortest::typeText;
using tvx::document::HSRichEdit;

// Each case builds a key press from a Qt key, modifiers and a native scan code, and checks the
// code VirtualKeyCode gives for it. A letter of another layout maps to the Latin key it sits on,
// either from the scan code when one is given or without one. Keypad keys get codes apart from the
// main row: Minus gives 189 plain but 109 with KeypadModifier.
TEST(EditorKeysTest, PhysicalKeysGiveVirtualKeyCodes) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    int expected;
  } cases[] = {
      {Qt::Key_B, Qt::ControlModifier, 0, 'B'},
      {0x418, Qt::ControlModifier, 0, 'B'},           // Cyrillic И without a scan code
      {0x418, Qt::ControlModifier, 48 + 8, 'B'},      // with the xkb key code of B
      {0x415, Qt::ControlModifier, 20 + 8, 'T'},      // Е is on the T key
      {0x451, Qt::NoModifier, 0, 192},                // ё on the ` key
      {Qt::Key_Equal, Qt::NoModifier, 0, 187},
      {Qt::Key_Minus, Qt::NoModifier, 0, 189},
      {Qt::Key_Plus, Qt::KeypadModifier, 0, 107},
      {Qt::Key_Minus, Qt::KeypadModifier, 0, 109},
      {Qt::Key_Minus, Qt::KeypadModifier, 74 + 8, 109},
      {Qt::Key_1, Qt::KeypadModifier, 0, 97},
      {Qt::Key_Exclam, Qt::ShiftModifier, 0, '1'},
      {Qt::Key_Backtab, Qt::ShiftModifier, 0, 9},
      {Qt::Key_F5, Qt::NoModifier, 0, 116},
      {Qt::Key_Home, Qt::NoModifier, 0, 36},
  };
  for (const Case& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
    // The key is printed in hex with its scan code, so a failing case can be told apart from the
    // others.
    EXPECT_EQ(tvx::document::VirtualKeyCode(event), c.expected) << std::hex << c.key << " scan " << c.scanCode;
  }
}

TEST(EditorKeysTest, ReservedCombinations) {
  using tvx::document::IsReservedKey;
  // Tab (9) is reserved with no modifier mask and with mask 1, but not with 2, the bit that
  // KeyTest shows Ctrl+T reporting.
  EXPECT_TRUE(IsReservedKey(9, 0));
  EXPECT_TRUE(IsReservedKey(9, 1));
  EXPECT_FALSE(IsReservedKey(9, 2));
  // These keys are reserved with bit 2 set, still reserved when bits 1 and 4 are added, and never
  // reserved with no modifier at all.
  for (int key : std::initializer_list<int>{'A', 'B', 'C', 'E', 'I', 'L', 'N', 'P', 'R', 'U', 'V', 'W', 'X', 'Y', 'Z', 32, 107, 109, 187, 189}) {
    EXPECT_TRUE(IsReservedKey(key, 2)) << key;
    EXPECT_TRUE(IsReservedKey(key, 2 | 1 | 4)) << key;
    EXPECT_FALSE(IsReservedKey(key, 0)) << key;
  }
  // Ctrl with these keys stays with the editor; 36 is the code the first test gives Home.
  for (int key : std::initializer_list<int>{'D', 'F', 'G', 'H', 'J', 'K', 'M', 'O', 'Q', 'S', 'T', 36, 35})
    EXPECT_FALSE(IsReservedKey(key, 2)) << key;
}

class KeyTest : public EditorTest {
 protected:
  // Every case starts from "abc\r\ndef" with the caret at 1, so any insertion or selection a key
  // makes shows up in Text() or SelLength().
  void SetUp() override {
    EditorTest::SetUp();
    edit->SetText("abc\r\ndef");
    edit->SetSelection(1, 1);
    // Records each KeyDown as (code, shift mask) and zeroes the code when it equals dropCode,
    // which makes the editor drop the key.
    QObject::connect(edit.get(), &HSRichEdit::KeyDown, [this](int* code, int* shift) {
      keyDowns.emplace_back(*code, *shift);
      if (*code == dropCode) *code = 0;
    });
  }
  std::vector<std::pair<int, int>> keyDowns;
  // -1 matches no key code, so no key is dropped unless a test sets this.
  int dropCode = -1;
};

TEST_P(KeyTest, ReservedKeysAreLeftToTheWindow) {
  // With text on the clipboard, a Ctrl+V that reached the engine would change the text, which the
  // case then catches.
  QGuiApplication::clipboard()->setText("PASTED");
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int code;
  } cases[] = {
      {Qt::Key_V, Qt::ControlModifier, "\x16", 'V'},
      {Qt::Key_A, Qt::ControlModifier, "\x01", 'A'},
      {Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, "\x18", 'X'},
      {Qt::Key_Z, Qt::ControlModifier, "\x1a", 'Z'},
      {Qt::Key_Tab, Qt::NoModifier, "\t", 9},
      {Qt::Key_Backtab, Qt::ShiftModifier, {}, 9},
      {0x41C, Qt::ControlModifier, {}, 'V'},  // Ctrl+М under a Russian layout
  };
  for (const auto& c : cases) {
    keyDowns.clear();
    // A reserved key must leave ShortcutOverride unaccepted, so window shortcuts can take it, yet
    // the press itself is accepted once KeyDown has seen it.
    const auto outcome = pressKey(*edit, c.key, c.modifiers, c.text);
    EXPECT_FALSE(outcome.overrideAccepted) << c.code;
    EXPECT_TRUE(outcome.pressAccepted) << c.code;  // swallowed after KeyDown
    ASSERT_EQ(keyDowns.size(), 1u) << c.code;
    EXPECT_EQ(keyDowns[0].first, c.code);
    // Text and selection are unchanged, so neither the paste nor Ctrl+A select-all ran in the
    // editor.
    EXPECT_EQ(edit->Text(), QString("abc\r\ndef")) << c.code;
    EXPECT_EQ(edit->SelLength(), 0) << c.code;
  }
}

TEST_P(KeyTest, OtherKeysReachTheEngine) {
  // Ctrl+T is not reserved: KeyDown sees ('T', 2) and the press goes on to the engine.
  const auto ctrlT = pressKey(*edit, Qt::Key_T, Qt::ControlModifier, "\x14");
  ASSERT_EQ(keyDowns.size(), 1u);
  EXPECT_EQ(keyDowns[0], std::make_pair(int('T'), 2));
  EXPECT_FALSE(ctrlT.pressAccepted);  // the engine had nothing to do with it and passed it on
  // Ctrl+End moves to the text end; CR-LF counts as one position here (a0 b1 c2 CR3 d4 e5 f6), so
  // that end is 7.
  pressKey(*edit, Qt::Key_End, Qt::ControlModifier);
  int start = 0, end = 0;
  edit->GetSelection(start, end);
  EXPECT_EQ(start, 7);
  typeText(*edit, "g");
  EXPECT_EQ(edit->Text(), QString("abc\r\ndefg"));
}

TEST_P(KeyTest, ShiftEnterMakesARealParagraph) {
  // Shift+Return at caret 1 splits "abc" into two paragraphs, giving three lines, not a soft line
  // break inside one.
  pressKey(*edit, Qt::Key_Return, Qt::ShiftModifier, "\r");
  EXPECT_EQ(edit->Text(), QString("a\r\nbc\r\ndef"));
  EXPECT_EQ(edit->LineCount(), 3);
  expectMirrorInStep(*edit);
}

TEST_P(KeyTest, AChangedKeyCodeDropsTheKey) {
  // The KeyDown handler zeroes 'Q', so q is never inserted.
  dropCode = 'Q';
  pressKey(*edit, Qt::Key_Q, Qt::NoModifier, "q");
  EXPECT_EQ(edit->Text(), QString("abc\r\ndef"));
  int chars = 0;
  // Zeroing the character in KeyPress drops it as well; 'w' is dropped and 's' lands at caret 1,
  // giving "asbc". Both characters still reach the handler, so the count is 2.
  QObject::connect(edit.get(), &HSRichEdit::KeyPress, [&](int* ch) {
    ++chars;
    if (*ch == 'w') *ch = 0;
  });
  pressKey(*edit, Qt::Key_W, Qt::NoModifier, "w");
  pressKey(*edit, Qt::Key_S, Qt::NoModifier, "s");
  EXPECT_EQ(chars, 2);
  EXPECT_EQ(edit->Text(), QString("asbc\r\ndef"));
}

TEST_P(KeyTest, CtrlIAsksForLayoutInversionInAWritableEditorOnly) {
  int inversions = 0;
  QObject::connect(edit.get(), &HSRichEdit::InvertLayoutRequested, [&] { ++inversions; });
  auto outcome = pressKey(*edit, Qt::Key_I, Qt::ControlModifier, "\t");
  EXPECT_EQ(inversions, 1);
  EXPECT_TRUE(outcome.overrideAccepted);
  EXPECT_TRUE(keyDowns.empty());
  edit->SetReadOnly(true);
  // When read-only the request is not made, the override is not accepted, KeyDown fires once and
  // the tab is not inserted.
  outcome = pressKey(*edit, Qt::Key_I, Qt::ControlModifier, "\t");
  EXPECT_EQ(inversions, 1);
  EXPECT_FALSE(outcome.overrideAccepted);
  ASSERT_EQ(keyDowns.size(), 1u);
  EXPECT_EQ(edit->Text(), QString("abc\r\ndef"));
}

TEST_P(EditorTest, ProgramFormattingLeavesTheDocumentUnmodified) {
  edit->SetText("one two http://example.org/path three");
  ASSERT_FALSE(edit->Modified());
  int changes = 0;
  QObject::connect(edit.get(), &HSRichEdit::Change, [&] { ++changes; });
  edit->SetSelection(0, 3);
  // Selection colours, fonts, whole-text colours and URL detection are program formatting: none of
  // them may set Modified or emit Change.
  edit->SetSelBackColor(Qt::yellow);
  edit->SetSelColor(Qt::red);
  edit->SetFont(QFont("Serif", 14), Qt::blue, 1, false, 1);
  EXPECT_FALSE(edit->Modified());
  QColor colour;
  // link starts true so that the check below shows GetFont wrote false into it.
  bool link = true;
  int kind = 0;
  edit->SetSelection(0, 2);
  // The selection 0..2 lies inside the range formatted above, so the font reads back as 14 pt,
  // kind 1 and blue.
  const QFont font = edit->GetFont(true, colour, link, kind);
  EXPECT_EQ(font.pointSize(), 14);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(colour, QColor(Qt::blue));
  EXPECT_FALSE(link);
  edit->Set_TextColor(false, HSRichEdit::kMaskColor | HSRichEdit::kMaskBackColor, Qt::black, Qt::white);
  EXPECT_EQ(edit->CharFormatRange(), 1);
  edit->SetForeColor(Qt::darkGreen);
  edit->SetBackColor(Qt::lightGray);
  edit->SetAutoURLDetect(true);
  // Lets the deferred URL detection run before the flags are read.
  QCoreApplication::processEvents();
  EXPECT_FALSE(edit->Modified());
  EXPECT_EQ(changes, 0);  // formats are not a change of the text
  expectMirrorInStep(*edit);
  edit->SetSelection(3, 3);
  // Only a typed character makes the document modified, with exactly one Change.
  typeText(*edit, "x");
  EXPECT_TRUE(edit->Modified());
  EXPECT_EQ(changes, 1);
}

TEST_P(EditorTest, WholeTextColoursOfPlainTextAddNoUndoStep) {
  edit->SetText("plain text");
  edit->Set_TextColor(false, HSRichEdit::kMaskColor | HSRichEdit::kMaskBackColor, Qt::black, Qt::white);
  edit->SetForeColor(Qt::darkBlue);
  edit->SetCharFormatRange(4);
  // Whole-text colours and fonts on plain text record no undo step.
  edit->SetFont(QFont("Serif", 13));
  EXPECT_EQ(edit->Font().pointSize(), 13);
  EXPECT_FALSE(edit->CanUndo());
  EXPECT_FALSE(edit->Modified());
}

TEST_P(EditorTest, LinksAreReportedUnderThePointer) {
  edit->SetText("see http://example.org/a now");  // the address is [4, 24)
  edit->SetAutoURLDetect(true);
  QCoreApplication::processEvents();
  std::vector<std::tuple<int, int, int>> links;
  QObject::connect(edit.get(), &HSRichEdit::LinkOver,
                   [&](int message, int start, int end) { links.emplace_back(message, start, end); });
  // Maps a character position to viewport pixels, moves 2 and 4 pixels inside the glyph, and sends
  // a MouseMove to the scroll area's viewport, where mouse input arrives.
  auto moveTo = [&](int pos) {
    int x = 0, y = 0;
    edit->GetPosFromChar(pos, x, y);
    QWidget* viewport = edit->RichEdithWnd()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
    ASSERT_NE(viewport, nullptr);
    QMouseEvent move(QEvent::MouseMove, QPointF(x + 2, y + 4), viewport->mapToGlobal(QPointF(x + 2, y + 4)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
  };
  // Position 1 lies before the link [4, 24), so nothing is reported.
  moveTo(1);
  EXPECT_TRUE(links.empty());
  moveTo(10);
  ASSERT_EQ(links.size(), 1u);
  // Inside the link, LinkOver gives message 32 and the whole link range; hovering adds no undo
  // step and leaves the document unmodified.
  EXPECT_EQ(links[0], std::make_tuple(32, 4, 24));
  EXPECT_FALSE(edit->CanUndo());
  EXPECT_FALSE(edit->Modified());
}

TEST_P(EditorTest, DroppedFilesAreTakenOnlyWithABorder) {
  edit->SetText("text");
  std::vector<QStringList> drops;
  QObject::connect(edit.get(), &HSRichEdit::DropFile, [&](const QStringList& paths) { drops.push_back(paths); });
  QWidget* viewport = edit->RichEdithWnd()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
  ASSERT_NE(viewport, nullptr);
  // As the window system does it: the drop reaches only a view that took the drag.
  auto drop = [&] {
    // The second path holds a space, to check that paths come through whole.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/b c.txt")});
    QDragEnterEvent enter(QPoint(20, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Both events start ignored, so isAccepted() is true only if the viewport accepted them
    // itself.
    enter.ignore();
    QApplication::sendEvent(viewport, &enter);
    QDropEvent event(QPointF(20, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    QApplication::sendEvent(viewport, &event);
    return enter.isAccepted() && event.isAccepted();
  };
  edit->SetBorder(false);
  // Without a border the drag is refused and DropFile is not emitted.
  EXPECT_FALSE(drop());
  EXPECT_TRUE(drops.empty());
  edit->SetBorder(true);
  EXPECT_TRUE(drop());
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0], QStringList({"/tmp/a.txt", "/tmp/b c.txt"}));
  // With a border the drop is accepted and gives one DropFile with both local paths in order.
  EXPECT_EQ(edit->Text(), QString("text"));  // never inserted as text
}

TEST(EditorFormFocusTest, AlternatesOnActivationChanges) {
  HSRichEdit fresh;  // not shown: no activation has reached it yet
  QStringList seen;
  QObject::connect(&fresh, &HSRichEdit::GotFormFocus, [&] { seen << "got"; });
  QObject::connect(&fresh, &HSRichEdit::LostFormFocus, [&] { seen << "lost"; });
  // The kind of activation message is not looked at.
  for (auto type : {QEvent::WindowActivate, QEvent::WindowActivate, QEvent::WindowDeactivate}) {
    QEvent event(type);
    QApplication::sendEvent(&fresh, &event);
  }
  EXPECT_EQ(seen, QStringList({"got", "lost", "got"}));
}

TEST_P(EditorTest, MouseEventsComeInTwips) {
  std::vector<std::array<int, 4>> downs;
  QObject::connect(edit.get(), &HSRichEdit::MouseDown,
                   [&](int* b, int* s, int* x, int* y) { downs.push_back({*b, *s, *x, *y}); });
  QWidget* viewport = edit->RichEdithWnd()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
  ASSERT_NE(viewport, nullptr);
  // The fixture's modifiers, not the event's NoModifier, supply the shift mask, which comes out as
  // 1.
  modifiers = Qt::ShiftModifier;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 20), viewport->mapToGlobal(QPointF(10, 20)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  ASSERT_EQ(downs.size(), 1u);
  // 1440 twips per inch over the logical dpi; at 96 dpi that is 15 twips a pixel, so (10, 20)
  // becomes (150, 300). The right button reports 2.
  const double twipsPerPixel = 1440.0 / edit->RichEdithWnd()->logicalDpiX();
  EXPECT_EQ(downs[0], (std::array<int, 4>{2, 1, qRound(10 * twipsPerPixel), qRound(20 * twipsPerPixel)}));
}

// Instantiates the KeyTest cases with TAVRINOX_BOTH_VIEWS.
TAVRINOX_BOTH_VIEWS(KeyTest);

}  // namespace
