#pragma once
// The status strip at the bottom of the main window: the windows button, the overwrite
// and encoding fields, the cursor position fields, the status text with the document's
// icon, and the progress of long work.
#include <QObject>
#include <QString>

#include "document/DocumentState.h"

class QLabel;
class QProgressBar;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

namespace tvx::host {

class WindowContext;

class StatusStrip : public QObject {
 public:
  StatusStrip(QWidget* window, WindowContext& context);

  // A new strip for a layout of kind (a page has no text fields); the window places it.
  QToolBar* Build(document::DocKind kind);
  // Deletes the strip; nothing is shown until the next Build.
  void TearDown();
  QToolBar* bar() const { return bar_; }

  // Busy text and progress; amount -1 starts a new progress.
  void ShowProgress(qint64 amount, qint64 total, const QString& text);
  void ClearProgress();
  // The status text; an empty text shows the document's state. icon -1: by document kind.
  void SetLCaption(const QString& text, int icon = -1);
  QString statusCaption() const;
  // The encoding field (none in a page's strip).
  bool HasEncodingField() const { return fields_[2] != nullptr; }
  QString encodingField() const;
  void SetEncodingField(const QString& name);
  // The overwrite button shows the editor's mode.
  void ShowOverwrite(bool on);

 private:
  QWidget* window_;
  WindowContext& ctx_;
  QToolBar* bar_ = nullptr;
  QToolButton* fields_[5] = {};
  QLabel* icon_ = nullptr;
  QLabel* text_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTimer* progressRedraw_ = nullptr;
};

}  // namespace tvx::host
