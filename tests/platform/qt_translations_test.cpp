// Qt's own texts in the standard dialogs: Russian once the program has installed Qt's
// catalogs, English (and nothing breaks) when the catalogs are missing.
#include "platform/QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include "TestSupport.h"
#include "platform/QtDialogs.h"

namespace {

using namespace tvx::platform;

// Removing the translators after each test lets the English test, and any later test, start
// without Russian catalogs.
class QtTranslationsTest : public testsupport::TempHomeTest {
 protected:
  void TearDown() override {
    RemoveQtTranslations();
    TempHomeTest::TearDown();
  }
};

// Calls act with the dialog of type D once the code under test has opened it (modally).
template <typename D>
void whenOpen(std::function<void(D*)> act) {
  // The timer is parented to the application so that it outlives this function. Once it has found
  // a dialog it stops and deletes itself, so act runs only once.
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    // It takes the first visible top-level widget of type D. act runs inside that dialog's own
    // modal loop.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<D*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      timer->stop();
      timer->deleteLater();
      act(dialog);
      return;
    }
  });
  timer->start();
}

// The box is built but never shown. The texts are sorted so that the order in which the platform
// lays out the buttons does not matter.
QStringList buttonTexts(QDialogButtonBox::StandardButtons which) {
  QDialogButtonBox box(which);
  QStringList texts;
  for (QAbstractButton* b : box.buttons()) texts << b->text();
  texts.sort();
  return texts;
}

// Cyrillic script is used to tell translated text from text left in English without naming every
// string.
bool hasCyrillic(const QString& s) {
  for (const QChar c : s)
    if (c.script() == QChar::Script_Cyrillic) return true;
  return false;
}

TEST_F(QtTranslationsTest, StandardDialogsSpeakRussian) {
  // The function returns how many catalogs it loaded, and at least one is needed.
  ASSERT_GE(InstallQtTranslations(), 1) << "Qt's Russian catalogs are missing: run scripts/install-deps";
  const QStringList standard = buttonTexts(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
  // "&" marks the mnemonic letter. After sorting, "&Да" and "&Нет" come before "Отмена" because
  // "&" sorts before any letter.
  EXPECT_EQ(standard, (QStringList{QStringLiteral("&Да"), QStringLiteral("&Нет"), QStringLiteral("Отмена")}))
      << standard.join(u',').toStdString();

  // A question through the real message-box backend.
  QStringList shownButtons;
  whenOpen<QMessageBox>([&](QMessageBox* box) {
    for (QAbstractButton* b : box->buttons()) shownButtons << b->text();
    // Clicking No closes the box, so messageBox returns and the answer can be checked.
    box->button(QMessageBox::No)->click();
  });
  QtDialogs dialogs;
  const MsgResult answer = dialogs.messageBox(
      {QStringLiteral("Tavrinox"), QStringLiteral("Сохранить?"), MsgIcon::Question, MsgButtons::YesNo, {}});
  EXPECT_EQ(answer, MsgResult::No);
  shownButtons.sort();
  EXPECT_EQ(shownButtons, (QStringList{QStringLiteral("&Да"), QStringLiteral("&Нет")}))
      << shownButtons.join(u',').toStdString();

  // The labels and buttons of the open dialog through the real file-dialog backend.
  QStringList labels, englishLeft;
  whenOpen<QFileDialog>([&](QFileDialog* dialog) {
    // A label that cannot be found is simply not counted, and the size check after the dialog
    // closes catches it.
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
      if (auto* label = dialog->findChild<QLabel*>(QLatin1String(name))) labels << label->text();
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
      for (QAbstractButton* b : buttons->buttons())
        if (!hasCyrillic(b->text())) englishLeft << b->text();
    } else {
      // A placeholder keeps the emptiness check from passing when there is no button box.
      englishLeft << QStringLiteral("(no button box)");
    }
    dialog->reject();
  });
  FileDialogRequest request;
  request.title = QStringLiteral("Открыть");
  request.folder = home();
  request.filter = QStringLiteral("Текст|*.txt");
  // Rejecting the dialog must give no path.
  EXPECT_FALSE(dialogs.fileDialog(request).has_value());
  ASSERT_EQ(labels.size(), 3);
  for (const QString& label : labels) EXPECT_TRUE(hasCyrillic(label)) << label.toStdString();
  EXPECT_TRUE(englishLeft.isEmpty()) << englishLeft.join(u',').toStdString();

  // A second call adds nothing.
  const int installed = InstallQtTranslations();
  // A second install and a third install return the same count.
  EXPECT_EQ(InstallQtTranslations(), installed);
}

TEST_F(QtTranslationsTest, WithoutTheCatalogsDialogsStayEnglish) {
  // A folder that does not exist gives zero catalogs and no error.
  EXPECT_EQ(InstallQtTranslations(path(QStringLiteral("no-translations"))), 0);
  // Sorting by character code puts "&No" before "&Yes" ('N' before 'Y'), and both before "Cancel",
  // because '&' sorts below 'C'.
  EXPECT_EQ(buttonTexts(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel),
            (QStringList{QStringLiteral("&No"), QStringLiteral("&Yes"), QStringLiteral("Cancel")}));
  QStringList shownButtons;
  whenOpen<QMessageBox>([&](QMessageBox* box) {
    for (QAbstractButton* b : box->buttons()) shownButtons << b->text();
    // Clicking Yes ends the box with that answer.
    box->button(QMessageBox::Yes)->click();
  });
  QtDialogs dialogs;
  EXPECT_EQ(dialogs.messageBox({QStringLiteral("Tavrinox"), QStringLiteral("?"), MsgIcon::Question,
                                MsgButtons::YesNo, {}}),
            MsgResult::Yes);
  shownButtons.sort();
  EXPECT_EQ(shownButtons, (QStringList{QStringLiteral("&No"), QStringLiteral("&Yes")}));
}

}  // namespace
