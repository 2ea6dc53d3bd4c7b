#pragma once
// The real dialogs, shown with Qt widgets.
#include <QPoint>
#include <QRect>
#include <QSize>

#include "platform/Dialogs.h"

class QWidget;

namespace tvx::platform {

class QtDialogs final : public Dialogs {
 public:
  MsgResult messageBox(const MessageBoxRequest& request) override;
  std::optional<QString> inputBox(const InputBoxRequest& request) override;
  std::optional<FileDialogResult> fileDialog(const FileDialogRequest& request) override;
  int modalWindow(QDialog& window) override;
  // ---- Font and colour dialogs
  std::optional<FontChoice> fontDialog(const FontChoice& initial) override;
  std::optional<QColor> colourDialog(const QColor& initial) override;
  SpellCheckAnswer spellCheck(const SpellCheckRequest& request) override;

  // ---- Printing dialogs
  bool printDialog(const PrintDialogRequest& request) override;
  std::optional<QMargins> pageSetupDialog(const PageSetupRequest& request) override;
  void printPreview(const PrintPreviewRequest& request) override;

 private:
  static QWidget* parentWidget();
};

// Where a window of size goes to be centred on owner and still lie whole on the screen
// (a settings window larger than a small main window in a corner would start off it).
QPoint CentredPlace(const QRect& owner, const QSize& size, const QRect& screen);

// "Name|*.a;*.b|Other|*.*" -> {"Name (*.a *.b)", "Other (*)"}
QStringList QtNameFilters(const QString& filter);

}  // namespace tvx::platform
