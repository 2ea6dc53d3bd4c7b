/*
 * Shows the program's requests as Qt widgets: message, input, file, font, colour, print and
 * page-setup dialogs, plus the program's own modal windows. Each one is owned by the active modal
 * widget or the active window, runs with exec, and turns its outcome into the program's types,
 * giving nullopt or the cautious answer on cancel. The file dialog gets an extra grid row for an
 * encoding box and a preview check box, and calls the request's preview callback while the user
 * browses. Page setup writes the requested margins into the shared printer and puts back its old
 * layout when cancelled.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace tvx::platform {

QWidget* QtDialogs::parentWidget() {
  // A box raised while a file dialog is open (previews) belongs on top of that dialog.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  // With no modal widget, the active window is used; it may be null, and the dialog then has no
  // owner.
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
    // Cancel, closing the window, or any other result gives the cautious answer for this button
    // set.
    default: return CautiousAnswer(r.buttons);
  }
}

std::optional<QString> QtDialogs::inputBox(const InputBoxRequest& r) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(parentWidget(), r.title, r.prompt, QLineEdit::Normal, r.text, &ok);
  // A cancel gives nullopt, which is different from an accepted empty text.
  if (!ok) return std::nullopt;
  return text;
}

// Captions and masks alternate between the "|" separators, and a trailing caption without masks is
// dropped. Example: "Text (*.txt)|*.txt|All|*.*" gives {"Text (*.txt)", "All (*)"}: "(*.txt)" is
// cut from the caption and then added back from the masks.
QStringList QtNameFilters(const QString& filter) {
  QStringList out;
  const QStringList parts = filter.split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList masks = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& m : masks) {
      m = m.trimmed();
      if (m == u"*.*") m = QStringLiteral("*");
    }
    // A caption that already names its masks names them once, in the form the dialog
    // filters by (blank-separated).
    QString name = parts[i].trimmed();
    const QString named = QStringLiteral("(") + parts[i + 1].trimmed() + u')';
    if (name.endsWith(named)) name = name.chopped(named.size()).trimmed();
    out << name + QStringLiteral(" (") + masks.join(u' ') + u')';
  }
  return out;
}

std::optional<FileDialogResult> QtDialogs::fileDialog(const FileDialogRequest& r) {

  QFileDialog dlg(parentWidget(), r.title, r.folder);
  // The Qt-drawn dialog is needed for the extra row, because the encoding box is only added when
  // the dialog's layout is a QGridLayout.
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

  // The encoding box and the preview check box go below the file-type box.
  QComboBox* encodings = nullptr;
  QCheckBox* preview = nullptr;
  auto* grid = qobject_cast<QGridLayout*>(dlg.layout());
  if (grid && !r.encodings.isEmpty()) {
    // The new row goes below every existing row, so below the file-type box.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("Кодировка:"), &dlg), row, 0);
    encodings = new QComboBox(&dlg);
    encodings->setObjectName(QStringLiteral("EncodingBox"));
    for (const QString& e : r.encodings) {
      // A "-" becomes a separator, which still takes an index, so the box's indices stay equal to
      // positions in r.encodings.
      if (e == u"-") encodings->insertSeparator(encodings->count());
      else encodings->addItem(e);
    }
    // With three entries, an index of -1 becomes 0 and an index of 7 becomes 2.
    encodings->setCurrentIndex(std::clamp(r.encodingIndex, 0, int(r.encodings.size()) - 1));
    encodings->setEnabled(r.encodingEnabled);
    grid->addWidget(encodings, row, 1);
    if (r.showPreview) {
      preview = new QCheckBox(QStringLiteral("Просмотр"), &dlg);
      preview->setObjectName(QStringLiteral("PreviewBox"));
      grid->addWidget(preview, row, 2);
    }
  }
  bool previewOn = r.previewOn;
  bool firstSelection = true;
  QString selected;
  if (preview) {
    // A remembered preview starts unchecked; the first selection only checks the box.
    QObject::connect(preview, &QCheckBox::toggled, &dlg, [&](bool on) { previewOn = on; });
    // Every change is remembered in selected, even a folder, so that the encoding slot can check
    // it again; only files are previewed. When the preview was remembered as on, the first file
    // only checks the box, and toggling the box itself previews nothing.
    QObject::connect(&dlg, &QFileDialog::currentChanged, &dlg, [&](const QString& path) {
      selected = path;
      if (!QFileInfo(path).isFile()) return;
      if (firstSelection && previewOn && !preview->isChecked()) {
        firstSelection = false;
        preview->setChecked(true);
        return;
      }
      firstSelection = false;
      if (preview->isChecked() && r.preview) r.preview(path, encodings->currentIndex());
    });
    // A new encoding previews the last selected file again with that index.
    QObject::connect(encodings, &QComboBox::currentIndexChanged, &dlg, [&](int index) {
      if (preview->isChecked() && r.preview && QFileInfo(selected).isFile()) r.preview(selected, index);
    });
  }
  const bool accepted = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
  if (!accepted) return std::nullopt;
  FileDialogResult result;
  result.encodingIndex = encodings ? encodings->currentIndex() : r.encodingIndex;
  result.previewOn = preview ? preview->isChecked() : r.previewOn;
  result.path = dlg.selectedFiles().first();
  // The chosen filter is looked up by its text; when it is not found, or there are no filters, -1
  // becomes 0.
  result.filterIndex = int(filters.indexOf(dlg.selectedNameFilter()));
  if (result.filterIndex < 0) result.filterIndex = 0;
  return result;
}

// ---- The program's own modal windows ----

QPoint CentredPlace(const QRect& owner, const QSize& size, const QRect& screen) {
  // Example: for an owner at 0,0 of size 200x100 (centre 99,49) and a window of 300x200, the
  // window goes to -51,-51; on a 1920x1080 screen at 0,0, both coordinates clamp to 0.
  QPoint at = owner.center() - QPoint(size.width() / 2, size.height() / 2);
  if (screen.isValid()) {
    // QRect's right and bottom are inclusive, hence the +1; when the window is larger than the
    // screen, the left or top bound wins.
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
  }
  return at;
}

int QtDialogs::modalWindow(QDialog& window) {
  // When nothing is active, or the window is itself the active one, it opens where Qt places it.
  if (QWidget* owner = parentWidget(); owner && owner != &window) {
    window.setWindowIcon(owner->window()->windowIcon());
    window.adjustSize();
    const QRect frame = owner->window()->frameGeometry();
    const QScreen* screen = owner->window()->screen();
    // An owner without a screen passes an invalid rectangle, which skips the clamping.
    window.move(CentredPlace(frame, window.size(), screen ? screen->availableGeometry() : QRect()));
  }
  return window.exec();
}

}  // namespace tvx::platform

// ---- Font and colour dialogs
#include <QColorDialog>
#include <QFontDialog>

namespace tvx::platform {

std::optional<FontChoice> QtDialogs::fontDialog(const FontChoice& initial) {
  QFont font(initial.family);
  font.setPointSize(std::max(1, initial.pointSize));
  font.setBold(initial.bold);
  font.setItalic(initial.italic);
  font.setUnderline(initial.underline);
  font.setStrikeOut(initial.strikeOut);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, parentWidget());
  if (!ok) return std::nullopt;
  FontChoice c;
  c.family = chosen.family();
  // When pointSize() is not positive, the rounded pointSizeF() is used.
  c.pointSize = chosen.pointSize() > 0 ? chosen.pointSize() : qRound(chosen.pointSizeF());
  c.bold = chosen.bold();
  c.italic = chosen.italic();
  c.underline = chosen.underline();
  c.strikeOut = chosen.strikeOut();
  return c;
}

std::optional<QColor> QtDialogs::colourDialog(const QColor& initial) {
  // The custom colours start white each time.
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
  const QColor chosen = QColorDialog::getColor(initial, parentWidget());
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

// ---- Printing dialogs

bool QtDialogs::printDialog(const PrintDialogRequest& r) {
  if (!r.printer) return false;
  QPrintDialog dlg(r.printer, parentWidget());
  if (r.setupOnly) dlg.setWindowTitle(QStringLiteral("Настройка принтера"));
  // No page range: what is printed is the whole text or the selection.
  QAbstractPrintDialog::PrintDialogOptions options = dlg.options();
  options.setFlag(QAbstractPrintDialog::PrintPageRange, false);
  options.setFlag(QAbstractPrintDialog::PrintCurrentPage, false);
  // A selection range is offered only for a real print that has a selection, and it is then chosen
  // in advance.
  options.setFlag(QAbstractPrintDialog::PrintSelection, r.selection && !r.setupOnly);
  dlg.setOptions(options);
  if (r.selection && !r.setupOnly) dlg.setPrintRange(QAbstractPrintDialog::Selection);
  return dlg.exec() == QDialog::Accepted;
}

std::optional<QMargins> QtDialogs::pageSetupDialog(const PageSetupRequest& r) {
  if (!r.printer) return std::nullopt;
  QPrinter& printer = *r.printer;
  // The layout is saved first, because the margins are written into the shared printer before the
  // dialog opens.
  const QPageLayout before = printer.pageLayout();
  // Margins below the printer's minimum stay as they are: the program places the text.
  printer.setFullPage(true);
  // The program's margins are hundredths of a millimetre: 2500 becomes 25 mm.
  printer.setPageMargins(QMarginsF(r.margins.left(), r.margins.top(), r.margins.right(), r.margins.bottom()) / 100.0,
                         QPageLayout::Millimeter);
  QPageSetupDialog dlg(&printer, parentWidget());
  if (dlg.exec() != QDialog::Accepted) {
    printer.setPageLayout(before);
    return std::nullopt;
  }
  const QMarginsF mm = printer.pageLayout().margins(QPageLayout::Millimeter);
  // The margins are rounded back to hundredths, so 25.004 mm gives 2500.
  const auto hundredths = [](qreal v) { return int(std::lround(v * 100.0)); };
  return QMargins(hundredths(mm.left()), hundredths(mm.top()), hundredths(mm.right()), hundredths(mm.bottom()));
}

void QtDialogs::printPreview(const PrintPreviewRequest& r) {
  if (!r.printer) return;
  QPrintPreviewDialog dlg(r.printer, parentWidget());
  // The preview may ask for pages more than once, and each request hands the dialog's printer to
  // the caller's paint.
  QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&r](QPrinter* printer) {
    if (r.paint) r.paint(printer);
  });
  dlg.exec();
}

}  // namespace tvx::platform
