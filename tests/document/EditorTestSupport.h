#pragma once
// A shown editor on the offscreen platform, with the live modifier state under the test's
// control, and key presses delivered the way the window system delivers them.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "document/HSRichEdit.h"
#include "document/TextMirror.h"

namespace editortest {

using tvx::document::HSRichEdit;

struct KeyOutcome {
  bool overrideAccepted;  // accepted: window shortcuts would not see the key
  bool pressAccepted;     // accepted: taken by the editor (used or swallowed)
};

// The shortcut check first, then the press and the release.
inline KeyOutcome pressKey(HSRichEdit& edit, int key, Qt::KeyboardModifiers modifiers,
                           const QString& text = {}, quint32 scanCode = 0) {
  QWidget* view = edit.RichEdithWnd();
  QKeyEvent shortcut(QEvent::ShortcutOverride, key, modifiers, scanCode, 0, 0, text);
  shortcut.ignore();
  QApplication::sendEvent(view, &shortcut);
  QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
  QApplication::sendEvent(view, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
  QApplication::sendEvent(view, &release);
  return {shortcut.isAccepted(), press.isAccepted()};
}

inline void typeText(HSRichEdit& edit, const QString& text) {
  for (const QChar ch : text) {
    const int key = ch == u'\r' ? int(Qt::Key_Return) : int(ch.toUpper().unicode());
    pressKey(edit, key, Qt::NoModifier, QString(ch));
  }
}

// The search mirror holds exactly the document's text, one CR per paragraph end.
inline void expectMirrorInStep(const HSRichEdit& edit) {
  QString expected = edit.Text();
  expected.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  ASSERT_EQ(edit.Mirror().size(), expected.size());
  EXPECT_EQ(edit.Mirror().toString(), expected);
}

// Every editor test runs against both views: the plain one (parameter false) and the
// rich one.
class EditorTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    edit = std::make_unique<HSRichEdit>();
    edit->SetRichView(GetParam());
    edit->resize(400, 300);
    edit->SetModifierSource([this] { return modifiers; });
    edit->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { edit.reset(); }

  std::unique_ptr<HSRichEdit> edit;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

inline std::string ViewName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "RichView" : "PlainView";
}

}  // namespace editortest

#define TAVRINOX_BOTH_VIEWS(Suite) \
  INSTANTIATE_TEST_SUITE_P(Views, Suite, ::testing::Bool(), editortest::ViewName)
