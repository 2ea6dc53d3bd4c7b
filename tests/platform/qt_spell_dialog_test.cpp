// The real spelling dialog: a proposal picked in the list goes into the field, and each
// button gives its answer.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/QtDialogs.h"

using tvx::platform::SpellAction;

namespace {

// Each case opens a fresh real dialog for the same misspelt word and presses the button whose
// visible text matches.
TEST(QtSpellDialogTest, ButtonsGiveTheirAnswers) {
  const struct {
    const char* button;
    int pickRow;  // -1: leave the list alone
    const char* typed;
    SpellAction action;
    const char* replacement;
  } cases[] = {
      {"Заменить", -1, nullptr, SpellAction::Replace, "привет"},  // the first proposal is offered
      {"Заменить все", 1, nullptr, SpellAction::ReplaceAll, "привес"},
      {"Заменить", -1, "приветик", SpellAction::Replace, "приветик"},
      {"Пропустить", -1, nullptr, SpellAction::Skip, nullptr},
      {"Пропустить все", -1, nullptr, SpellAction::SkipAll, nullptr},
      {"Добавить в словарь", -1, nullptr, SpellAction::AddToDictionary, nullptr},
      {"Отмена", -1, nullptr, SpellAction::Cancel, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    tvx::platform::SpellCheckRequest request;
    request.title = QStringLiteral("Проверка орфографии");
    request.word = QStringLiteral("превет");
    request.context = QStringLiteral("Всем превет!");
    // "Всем " has five characters, so the word starts at index 5 of the context.
    request.wordStart = 5;
    request.suggestions = {QStringLiteral("привет"), QStringLiteral("привес")};
    bool clicked = false;
    QTimer poll;
    poll.setInterval(10);
    // The timer fires inside the modal loop that spellCheck runs. The poll keeps firing until it
    // goes out of scope, so clicked keeps a second pass from pressing anything.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || clicked) return;
      // Picking a row or typing happens before the click, so the field holds the picked proposal
      // or the typed text when the button is pressed.
      if (c.pickRow >= 0) dialog->findChild<QListWidget*>()->setCurrentRow(c.pickRow);
      if (c.typed) dialog->findChild<QLineEdit*>()->setText(QString::fromUtf8(c.typed));
      for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(c.button)) {
          clicked = true;
          b->click();
          return;
        }
    });
    poll.start();
    // The call blocks until a button closes the dialog, which is why the poll is started first.
    const tvx::platform::SpellCheckAnswer answer = tvx::platform::QtDialogs().spellCheck(request);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(answer.action, c.action);
    // Only the Replace cases check the replacement; the other cases leave it null.
    if (c.replacement) EXPECT_EQ(answer.replacement, QString::fromUtf8(c.replacement));
  }
}

}  // namespace
