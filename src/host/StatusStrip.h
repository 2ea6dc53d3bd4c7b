#pragma once
// The status strip at the bottom of the main window: the windows button, the overwrite
// and encoding fields, the cursor position fields, the status text with the document's
// icon, and the progress of long work.
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

#include "document/DocumentState.h"

class QAction;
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
  // icon: 0 text, 1 web page, 2 picture, kIconThisWindow, kIconOtherWindow.
  void SetLCaption(const QString& text, int icon = -1);
  static constexpr int kIconThisWindow = 3;
  static constexpr int kIconOtherWindow = 4;
  QString statusCaption() const;
  // The icon beside the status text, by the numbers SetLCaption takes.
  int statusIcon() const { return iconIndex_; }
  // The encoding field (none in a page's strip).
  bool HasEncodingField() const { return fields_[2] != nullptr; }
  QString encodingField() const;
  void SetEncodingField(const QString& name);
  // The overwrite button shows the editor's mode.
  void ShowOverwrite(bool on);

  // The position fields: field 3 the position, field 4 the line (only in mode 0, the
  // position in the line). Texts are kept for the next Build; a text that did not change
  // is not set again.
  void SetPositionTexts(const QString& position, const QString& line);
  QString positionField() const;
  QString lineField() const;
  bool HasLineField() const { return fields_[4] != nullptr; }
  // Mode 1 (the position in the text) has no line field; mode 0 adds it after field 3.
  void SetPositionMode(int mode);
  // A click on field 3 or 4, with the modifier keys held, and where a pop-up would go.
  using PositionClick = std::function<void(int field, Qt::KeyboardModifiers modifiers, QPoint popupAt)>;
  void SetPositionClickHandler(PositionClick handler) { positionClick_ = std::move(handler); }
  // The windows button (field 0): a click with the modifier keys held; nullptr while the
  // strip is not built.
  using WindowButtonClick = std::function<void(Qt::KeyboardModifiers modifiers)>;
  void SetWindowButtonHandler(WindowButtonClick handler) { windowButtonClick_ = std::move(handler); }
  QToolButton* windowButton() const { return fields_[0]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* AddPositionField(int i);
  void ApplyPositionTooltip();

  QWidget* window_;
  WindowContext& ctx_;
  QToolBar* bar_ = nullptr;
  QToolButton* fields_[5] = {};
  QAction* lineFieldAction_ = nullptr;
  QString positionText_, lineText_;
  PositionClick positionClick_;
  WindowButtonClick windowButtonClick_;
  std::optional<Qt::KeyboardModifiers> clickModifiers_;
  QLabel* icon_ = nullptr;
  int iconIndex_ = -1;
  QLabel* text_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTimer* progressRedraw_ = nullptr;
};

}  // namespace tvx::host
