#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace tvx::platform {

QWidget* QtDialogs::parentWidget() {
  // A box raised while a file dialog is open (previews) belongs on top of that dialog.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

MsgResult QtDialogs::messageBox(const MessageBoxRequest& r) {
  QMessageBox box(parentWidget());
  box.setWindowTitle(r.title);
  box.setText(r.text);
  switch (r.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  QMessageBox::StandardButtons buttons;
  switch (r.buttons) {
    case MsgButtons::Ok: buttons = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel:
      buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
  }
  box.setStandardButtons(buttons);
  const auto toStandard = [](MsgResult m) {
    switch (m) {
      case MsgResult::Ok: return QMessageBox::Ok;
      case MsgResult::Cancel: return QMessageBox::Cancel;
      case MsgResult::Yes: return QMessageBox::Yes;
      case MsgResult::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
  };
  if (r.defaultButton) box.setDefaultButton(toStandard(*r.defaultButton));
  // Escape must give the cautious answer even for Yes/No boxes.
  box.setEscapeButton(toStandard(CautiousAnswer(r.buttons)));
  switch (box.exec()) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return CautiousAnswer(r.buttons);
  }
}

std::optional<QString> QtDialogs::inputBox(const InputBoxRequest& r) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(parentWidget(), r.title, r.prompt, QLineEdit::Normal, r.text, &ok);
  if (!ok) return std::nullopt;
  return text;
}

QStringList QtNameFilters(const QString& filter) {
  QStringList out;
  const QStringList parts = filter.split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList masks = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& m : masks) {
      m = m.trimmed();
      if (m == u"*.*") m = QStringLiteral("*");
    }
    out << parts[i] + QStringLiteral(" (") + masks.join(u' ') + u')';
  }
  return out;
}

std::optional<FileDialogResult> QtDialogs::fileDialog(const FileDialogRequest& r) {
  QFileDialog dlg(parentWidget(), r.title, r.folder);
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);  // the program asks its own question
  dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = QtNameFilters(r.filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    if (r.filterIndex >= 0 && r.filterIndex < filters.size())
      dlg.selectNameFilter(filters[r.filterIndex]);
  }
  if (!r.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(r.defaultSuffix);
  if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  FileDialogResult result;
  result.path = dlg.selectedFiles().first();
  result.filterIndex = int(filters.indexOf(dlg.selectedNameFilter()));
  if (result.filterIndex < 0) result.filterIndex = 0;
  return result;
}

}  // namespace tvx::platform
