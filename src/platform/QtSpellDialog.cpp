// The spelling dialog: the word in its context, the replacement field with the
// dictionary's proposals below it, and one button per answer.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/QtDialogs.h"

namespace tvx::platform {

SpellCheckAnswer QtDialogs::spellCheck(const SpellCheckRequest& r) {
  QDialog dlg(parentWidget());
  dlg.setWindowTitle(r.title);
  auto* grid = new QGridLayout(&dlg);

  auto* context = new QTextEdit(&dlg);
  context->setReadOnly(true);
  context->setAcceptRichText(false);
  // The word is cut from the context at wordStart with the word's length, and each of the three
  // parts is HTML-escaped before the red bold span goes around the word, so markup characters in
  // the text show as typed.
  const QString before = r.context.left(r.wordStart).toHtmlEscaped();
  const QString word = r.context.mid(r.wordStart, r.word.size()).toHtmlEscaped();
  const QString after = r.context.mid(r.wordStart + r.word.size()).toHtmlEscaped();
  context->setHtml(before + QStringLiteral("<span style=\"color:#ff0000;font-weight:bold\">") + word +
                   QStringLiteral("</span>") + after);
  // The context's height is capped at five lines of its font.
  context->setMaximumHeight(context->fontMetrics().height() * 5);
  grid->addWidget(new QLabel(QStringLiteral("Нет в словаре:"), &dlg), 0, 0, 1, 2);
  grid->addWidget(context, 1, 0, 1, 2);

  // The field starts with the first proposal, or with the unknown word itself when there is none.
  auto* replacement = new QLineEdit(r.suggestions.value(0, r.word), &dlg);
  grid->addWidget(new QLabel(QStringLiteral("Заменить на:"), &dlg), 2, 0, 1, 2);
  grid->addWidget(replacement, 3, 0);
  auto* list = new QListWidget(&dlg);
  list->addItems(r.suggestions);
  if (!r.suggestions.isEmpty()) list->setCurrentRow(0);
  grid->addWidget(new QLabel(QStringLiteral("Варианты:"), &dlg), 4, 0);
  grid->addWidget(list, 5, 0);

  SpellCheckAnswer answer;
  auto* buttons = new QVBoxLayout;
  auto add = [&](const QString& caption, SpellAction action) {
    auto* b = new QPushButton(caption, &dlg);
    buttons->addWidget(b);
    // Every answer button copies the field's current text into the answer and accepts the dialog;
    // answer and the widgets are captured by reference and used only while exec runs.
    QObject::connect(b, &QPushButton::clicked, &dlg, [&, action] {
      answer.action = action;
      answer.replacement = replacement->text();
      dlg.accept();
    });
    return b;
  };
  QPushButton* replace = add(QStringLiteral("Заменить"), SpellAction::Replace);
  add(QStringLiteral("Заменить все"), SpellAction::ReplaceAll);
  add(QStringLiteral("Пропустить"), SpellAction::Skip);
  add(QStringLiteral("Пропустить все"), SpellAction::SkipAll);
  add(QStringLiteral("Добавить в словарь"), SpellAction::AddToDictionary);
  buttons->addStretch();
  add(QStringLiteral("Отмена"), SpellAction::Cancel);
  grid->addLayout(buttons, 3, 1, 3, 1);
  replace->setDefault(true);

  // Picking a proposal copies it into the field; an empty text, as when the list has no current
  // row, leaves the field alone.
  QObject::connect(list, &QListWidget::currentTextChanged, &dlg, [replacement](const QString& text) {
    if (!text.isEmpty()) replacement->setText(text);
  });
  // A double click on a proposal acts like the Replace button.
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dlg, [replace] { replace->click(); });
  replacement->setFocus();
  // Closing the window without pressing a button gives a default-constructed answer.
  if (dlg.exec() != QDialog::Accepted) return {};
  return answer;
}

}  // namespace tvx::platform
