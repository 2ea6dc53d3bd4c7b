/*
 * Builds the window's status toolbar and keeps pointers to its parts so later calls can update
 * them without searching. The fields sit in `fields_` by fixed index: 0 the windows button, 1
 * overwrite, 2 encoding, 3 position, 4 line; 1 to 4 exist only in a text layout. `Build` always
 * starts with `TearDown`, and every setter checks its pointer, so calls made while no strip exists
 * do nothing. Clicks on fields 0, 3 and 4 report the modifiers that `eventFilter` recorded at the
 * mouse press.
 */
#include "host/StatusStrip.h"

#include <QAction>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <limits>

#include "document/HSRichEdit.h"
#include "host/WindowContext.h"
#include "messages/Catalogs.h"
#include "platform/Icons.h"

namespace tvx::host {
namespace {

// The status caption takes the room the strip has left and cuts a long text short with
// an ellipsis: asking for its whole width would send it behind the strip's overflow arrow.
class CaptionLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  // Both hints report only 40 pixels of width, so the toolbar never reserves room for the whole
  // text; the Expanding policy set in `Build` then lets the caption grow into whatever width is
  // left.
  QSize sizeHint() const override { return {kSmallest, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {kSmallest, QLabel::minimumSizeHint().height()}; }

 protected:
  // The label paints its text itself, elided in the middle to the contents width. The tooltip
  // holds the full text only when something was cut, and is cleared when the text fits. The
  // comparison keeps a repaint from setting the tooltip again when it has not changed.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
    const QString tip = shown == text() ? QString() : text();
    if (toolTip() != tip) setToolTip(tip);
  }

 private:
  // The width both size hints report.
  static constexpr int kSmallest = 40;
};

}  // namespace

// The single-shot 10 ms timer merges repaints: `ShowProgress` starts it only when it is idle, so
// many progress updates inside 10 ms give one forced `repaint()`.
StatusStrip::StatusStrip(QWidget* window, WindowContext& context) : QObject(window), window_(window), ctx_(context) {
  progressRedraw_ = new QTimer(this);
  progressRedraw_->setSingleShot(true);
  progressRedraw_->setInterval(10);
  connect(progressRedraw_, &QTimer::timeout, this, [this] {
    if (progress_) progress_->repaint();
  });
}

// The old strip goes first, so no field pointer from a previous layout survives. A non-text kind
// gets only the windows button, the icon, the caption and the progress bar.
QToolBar* StatusStrip::Build(document::DocKind kind) {
  TearDown();
  bar_ = new QToolBar(QStringLiteral("Состояние"), window_);
  bar_->setObjectName(QStringLiteral("ToolbarStatus"));
  bar_->setIconSize(QSize(16, 16));
  bar_->setMovable(false);

  // Each field is an auto-raised, text-only button, stored at `fields_[i]` so the setters can find
  // it by index.
  auto field = [&](int i, const QString& tip) {
    auto* b = new QToolButton(bar_);
    b->setObjectName(QStringLiteral("StatusField%1").arg(i));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar_->addWidget(b);
    fields_[i] = b;
    return b;
  };
  QToolButton* windows = field(0, QString());
  windows->setToolButtonStyle(Qt::ToolButtonIconOnly);
  windows->setIcon(platform::ToolIcon(QStringLiteral("preferences-system-windows"), QStringLiteral("▣")));
  // The filter records the modifiers at the mouse press, before `clicked` fires.
  windows->installEventFilter(this);
  connect(windows, &QToolButton::clicked, this, [this] {
    // Keyboard activation has no press, so the current modifiers are used. The value is reset so a
    // later keyboard click cannot pick up a stale mouse value.
    const Qt::KeyboardModifiers modifiers = clickModifiers_.value_or(QGuiApplication::keyboardModifiers());
    clickModifiers_.reset();
    if (windowButtonClick_) windowButtonClick_(modifiers);
  });
  if (kind == document::DocKind::Text) {
    QToolButton* overwrite = field(1, messages::CatalogEntry(3, 3));
    overwrite->setText(QStringLiteral("Замена"));
    overwrite->setCheckable(true);
    // The button starts with the editor's present mode.
    overwrite->setChecked(ctx_.TextCmd().OverwriteMode());
    // The button flips the mode without the question the Insert key asks.
    connect(overwrite, &QToolButton::clicked, this, [this] {
      document::HSRichEdit& edit = ctx_.TextCmd();
      edit.SetOverwriteMode(!edit.OverwriteMode());
      // Reads the mode back from the editor, so the button shows what the editor really holds.
      ShowOverwrite(edit.OverwriteMode());
      ctx_.SetFocusCur();
    });
    QToolButton* encoding = field(2, QStringLiteral("Кодировка текста  [F6]"));
    encoding->setText(ctx_.process().encoding.lastStatusName);
    connect(encoding, &QToolButton::clicked, this, [this, encoding] {
      // The y offset of minus the menu's height opens the menu above the button, since the strip
      // lies at the bottom of the window.
      if (QMenu* code = ctx_.menu(QStringLiteral("mnu_Code")))
        code->popup(encoding->mapToGlobal(QPoint(0, -code->sizeHint().height())));
    });
    bar_->addWidget(AddPositionField(3));
    // The line field is added only when `showPozText` is not 1. Its action is kept so that
    // `SetPositionMode` can remove it later.
    if (ctx_.setup().showPozText != 1) lineFieldAction_ = bar_->addWidget(AddPositionField(4));
    ApplyPositionTooltip();
  }
  bar_->addSeparator();
  icon_ = new QLabel(bar_);
  bar_->addWidget(icon_);
  text_ = new CaptionLabel(bar_);
  text_->setObjectName(QStringLiteral("StatusText"));
  text_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar_->addWidget(text_);
  progress_ = new QProgressBar(bar_);
  progress_->setObjectName(QStringLiteral("StatusProgress"));
  progress_->setMaximumWidth(200);
  progress_->setTextVisible(false);
  // Widgets in a toolbar are shown and hidden through their action. The object name lets
  // `ShowProgress` and `ClearProgress` find this action again.
  QAction* progressAction = bar_->addWidget(progress_);
  progressAction->setObjectName(QStringLiteral("tba_StatusProgress"));
  progressAction->setVisible(false);
  return bar_;
}

// `ClearProgress` runs while the pointers are still valid. Deleting the bar also deletes every
// widget and action it holds, so each pointer is reset. The stored position texts are kept for the
// next `Build`.
void StatusStrip::TearDown() {
  ClearProgress();
  delete bar_;
  bar_ = nullptr;
  for (QToolButton*& f : fields_) f = nullptr;
  lineFieldAction_ = nullptr;
  icon_ = nullptr;
  text_ = nullptr;
  progress_ = nullptr;
}

void StatusStrip::ShowProgress(qint64 amount, qint64 total, const QString& text) {
  // Does nothing when there is no strip, the strip is hidden, or there is no progress bar.
  if (!bar_ || bar_->isHidden() || !progress_) return;
  text_->setText(text);
  // A negative amount resets the bar to show no progress; the text is still set.
  if (amount < 0) {
    progress_->reset();
  } else {
    // QProgressBar counts in int: scale large totals down.
    int shift = 0;
    while ((total >> shift) > std::numeric_limits<int>::max() / 2) ++shift;
    progress_->setMaximum(int(std::max<qint64>(total >> shift, 1)));
    progress_->setValue(int(std::min(amount, total) >> shift));
  }
  if (QAction* a = bar_->findChild<QAction*>(QStringLiteral("tba_StatusProgress"))) a->setVisible(true);
  if (!progressRedraw_->isActive()) progressRedraw_->start();
}

// Hides the bar and clears the caption; the bar's range and value stay as they were.
void StatusStrip::ClearProgress() {
  if (!progress_) return;
  if (QAction* a = bar_->findChild<QAction*>(QStringLiteral("tba_StatusProgress"))) a->setVisible(false);
  text_->clear();
}

QString StatusStrip::statusCaption() const { return text_ ? text_->text() : QString(); }

// With `icon` -1, the web flag comes from `webEdit` in edit mode and from `webView` otherwise. Not
// web gives 0; web gives 2 with a picture and 1 without. Example: `editMode` true and `webEdit`
// false give 0 even when `picture` is set.
void StatusStrip::SetLCaption(const QString& text, int icon) {
  if (!text_) return;
  const document::DocumentState& doc = ctx_.doc();
  text_->setText(text.isEmpty() ? document::DocumentStateText(doc) : text);
  if (icon == -1) {
    const bool web = doc.editMode ? doc.webEdit : doc.webView;
    icon = !web ? 0 : (doc.picture ? 2 : 1);
  }
  // The last two: this window, and another window, while Ctrl+Tab steps through them.
  static const char* const names[] = {"text-x-generic", "text-html", "image-x-generic", "window", "window-new"};
  // These strings are the second argument `ToolIcon` receives, in the same order as `names`.
  static const char* const glyphs[] = {"T", "W", "P", "▣", "□"};
  iconIndex_ = icon;
  // An index outside 0 to 4 is still stored in `iconIndex_`, but the pixmap stays as it was.
  if (icon >= 0 && icon < 5)
    icon_->setPixmap(
        platform::ToolIcon(QString::fromLatin1(names[icon]), QString::fromLatin1(glyphs[icon])).pixmap(16, 16));
}

QString StatusStrip::encodingField() const { return fields_[2] ? fields_[2]->text() : QString(); }

void StatusStrip::SetEncodingField(const QString& name) {
  if (fields_[2]) fields_[2]->setText(name);
}

void StatusStrip::ShowOverwrite(bool on) {
  if (fields_[1]) fields_[1]->setChecked(on);
}

// The text comes from the stored texts, so a field that is rebuilt or added again shows the last
// values at once. Only field 4 gets its tooltip here; field 3 gets its tooltip from
// `ApplyPositionTooltip`.
QToolButton* StatusStrip::AddPositionField(int i) {
  auto* b = new QToolButton(bar_);
  b->setObjectName(QStringLiteral("StatusField%1").arg(i));
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setText(i == 3 ? positionText_ : lineText_);
  if (i == 4) b->setToolTip(QStringLiteral("Строку в тексте"));
  b->installEventFilter(this);
  connect(b, &QToolButton::clicked, this, [this, b, i] {
    // A click from the keyboard has no mouse press to take the modifiers from.
    const Qt::KeyboardModifiers modifiers = clickModifiers_.value_or(QGuiApplication::keyboardModifiers());
    clickModifiers_.reset();
    // `popupAt` is the button's top-left corner in global coordinates.
    if (positionClick_) positionClick_(i, modifiers, b->mapToGlobal(QPoint(0, 0)));
  });
  fields_[i] = b;
  return b;
}

void StatusStrip::ApplyPositionTooltip() {
  if (fields_[3])
    fields_[3]->setToolTip(fields_[4] ? QStringLiteral("Отображать тек.позицию в строке")
                                      : QStringLiteral("Отображать текущую позицию в тексте"));
}

// Only records the modifiers for fields 0, 3 and 4. It never consumes an event, because it returns
// the base class's result.
bool StatusStrip::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && (watched == fields_[0] || watched == fields_[3] || watched == fields_[4]))
    clickModifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
  return QObject::eventFilter(watched, event);
}

// The texts are stored even when no fields exist, so the next `Build` can show them.
void StatusStrip::SetPositionTexts(const QString& position, const QString& line) {
  positionText_ = position;
  lineText_ = line;
  // Only a changed text is set: setting it asks the strip to lay itself out again.
  if (fields_[3] && fields_[3]->text() != position) fields_[3]->setText(position);
  if (fields_[4] && fields_[4]->text() != line) fields_[4]->setText(line);
}

QString StatusStrip::positionField() const { return fields_[3] ? fields_[3]->text() : QString(); }

QString StatusStrip::lineField() const { return fields_[4] ? fields_[4]->text() : QString(); }

// Needs a built strip with a position field. Mode 1 removes the line field; any other mode adds it
// when it is missing. A call that matches the current state changes only the tooltip and the
// layout.
void StatusStrip::SetPositionMode(int mode) {
  if (!bar_ || !fields_[3]) return;
  if (mode == 1 && fields_[4]) {
    bar_->removeAction(lineFieldAction_);
    delete lineFieldAction_;
    lineFieldAction_ = nullptr;
    fields_[4] = nullptr;  // the action took its widget along
  } else if (mode != 1 && !fields_[4]) {
    // Right after the position field: before whatever follows it.
    const QList<QAction*> actions = bar_->actions();
    QAction* before = nullptr;
    // When field 3 is the last action, `before` stays null and `insertWidget` appends the line
    // field at the end.
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
      if (bar_->widgetForAction(actions[i]) == fields_[3]) before = actions[i + 1];
    lineFieldAction_ = bar_->insertWidget(before, AddPositionField(4));
  }
  ApplyPositionTooltip();
  // Asks for a new layout, since a field was added or removed.
  bar_->updateGeometry();
}

}  // namespace tvx::host
