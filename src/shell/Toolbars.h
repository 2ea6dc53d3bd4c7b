#pragma once
// The toolbars of the main window's top strip and the status strip at the bottom: built
// for the layout of a document kind, shown and hidden from the "Панели инструментов"
// menu, their arrangement kept in "Tlbars".
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

#include "document/DocumentState.h"
#include "shell/ToolbarLayout.h"

class QMainWindow;
class QToolBar;
class QToolButton;

namespace tvx::host {
class StatusStrip;
class WindowContext;
}  // namespace tvx::host

namespace tvx::shell {

class Toolbars : public QObject {
 public:
  Toolbars(QMainWindow* window, host::WindowContext& context, host::StatusStrip& status);

  // A toolbar that a feature module makes and keeps (the search bar): the layout places
  // it, prepares it before it first shows it, and leaves showing and hiding to the module.
  struct ModuleBand {
    QToolBar* bar = nullptr;
    std::function<void()> prepare;
    std::function<void(bool)> show;
  };
  void SetModuleBand(int index, ModuleBand band);
  // Connects the "Панели инструментов" items.
  void ConnectMenu();

  // The bands of the stored arrangement for a layout of kind, and the status strip.
  void Build(DocKind kind);
  // Removes every band; a module's band is only hidden.
  void TearDown();
  // Writes "Tlbars" when the arrangement on screen differs from the stored one.
  void StoreToolbarArrangement();
  void RefreshToolbarMenu();
  // Shows or hides toolbar index (menu "Панели инструментов").
  void ToggleToolbar(int index);
  // A module showed or hid its band: the arrangement follows.
  void BandShown(int index, bool visible);
  QToolBar* toolbar(int index) const { return bars_[index]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A band that does not fit beside the bands before it on its row starts a row of its
  // own, and goes back once the window is wide enough; these rows are not stored.
  void WrapBands();
  QToolBar* BuildStandardBar(bool web);
  QToolButton* AddCommandButton(QToolBar* bar, const QString& item, const QString& icon, const QString& glyph);
  void AddSteppingButtons(QToolBar* bar);

  QMainWindow* window_;
  host::WindowContext& ctx_;
  host::StatusStrip& status_;
  DocKind kind_ = DocKind::Text;
  ToolbarArrangement tlbars_;
  QString tlbarsWritten_;
  QToolBar* bars_[4] = {};
  QSet<QToolBar*> wrapped_;  // bands that start a row because they did not fit
  ModuleBand moduleBands_[4];
};

}  // namespace tvx::shell
