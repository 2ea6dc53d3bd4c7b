#pragma once
// The find/replace toolbar ("Поиск - замена") with its two fields and buttons, and the
// options panel (ToolbarFOpt) with the nine option boxes.
#include <QFrame>
#include <QToolBar>

#include "search/SearchHistory.h"

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QTimer;
class QToolButton;

namespace tvx::search {

class SearchBar : public QToolBar {
  Q_OBJECT

 public:
  explicit SearchBar(QWidget* window);

  // FindString(0) and FindString(1).
  QComboBox* field(int index) const { return fields_[index]; }
  QString searchText() const;
  QString replaceText() const;
  void setSearchText(const QString& text);
  void setReplaceText(const QString& text);

  // CheckOpt(i).
  QCheckBox* option(int index) const { return options_[index]; }
  OptionValues optionValues() const;
  void setOption(int index, bool on);  // without running the click

  // Find mode shows three items, replace mode five (the Replace button and field).
  bool replaceMode() const { return replaceMode_; }
  void setReplaceMode(bool on);

  // The options panel.
  QFrame* panel() const { return panel_; }
  void showPanel();
  // Hides the panel unless an option box has the focus or the Options button pins it.
  void hidePanel();
  bool panelPinned() const;

  // The fields' histories grow at the end of every run.
  void AddToHistory(bool replaceRun);
  // 0 find, 1 replace, 2 while an option box has the focus.
  int mode() const { return mode_; }
  // The field that had the keyboard last: 0 find, 1 replace.
  int lastField() const { return lastField_; }

 Q_SIGNALS:
  // A run: the Find or Replace button, or Enter in a field (replace = from the replacement field).
  void runRequested(bool replace, Qt::KeyboardModifiers modifiers, bool fromButton);
  void optionClicked(int index);
  void fieldEdited(int index);
  void fieldFocused(int index);
  // Esc in a field or on an option box.
  void closeRequested();
  // Esc on an option box.
  void optionEscapePressed();
  // Space with a modifier in a field: the substitution list is wanted.
  void listRequested(Qt::KeyboardModifiers modifiers);
  // F2 in a field: the document is saved (the field keeps the key too).
  void saveRequested();
  // A key of the window's own in a field (Ctrl+Tab, Ctrl+Q): the command of that name.
  void commandKey(const QString& command);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Ctrl+Tab and Ctrl+Q in a field or on an option box: the window's commands.
  bool IsWindowKey(QObject* watched, const QKeyEvent* key);
  void buildPanel();
  void hoverCheck();
  void autoComplete(int index);

  QComboBox* fields_[2] = {};
  QToolButton* findButton_ = nullptr;
  QToolButton* replaceButton_ = nullptr;
  QToolButton* optionsButton_ = nullptr;
  QAction* replaceButtonAction_ = nullptr;
  QAction* replaceFieldAction_ = nullptr;
  QCheckBox* options_[9] = {};
  QFrame* panel_ = nullptr;
  QTimer* hoverTimer_ = nullptr;
  bool replaceMode_ = false;
  int mode_ = 0;
  int lastField_ = 0;
  bool suppressCompletion_ = false;
  bool completing_ = false;
};

}  // namespace tvx::search
