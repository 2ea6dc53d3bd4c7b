#pragma once
// The substitution list: a sorted list of the user's snippets that pops up at the caret,
// completes or wraps the word there, names snippets for the macros, and is kept in the
// "SubStr" section of the settings file.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "host/FeatureModule.h"
#include "host/Services.h"

class QListWidget;

namespace tvx::textops {

class SubstitutionCommands : public host::FeatureModule, public host::SubstitutionListService {
 public:
  explicit SubstitutionCommands(host::WindowContext& context);

  enum class ListOp { Add, Replace, Edit, Delete, DeleteAll, Save, Close };

  // host::SubstitutionListService.
  std::optional<QString> Get_IdStrList(const QString& alias) override;

  // Opens the list at the caret; a unique completion of the word is inserted at once
  // unless modifiers hold Ctrl+Shift.
  void SetPozList(Qt::KeyboardModifiers modifiers = Qt::NoModifier) override;
  void CloseList();
  bool IsOpen() const;
  // The user moved or sized the list: its size is saved with the rows.
  bool IsSubStrSize() const { return IsSubStrSize_; }
  // Selects the row the word (or sF) begins; its index when it completes the word alone,
  // else -1.
  int FindListItem(const QString& sF);
  // Puts the current row in place of the word: key 13 Enter or 32 Space, with the
  // modifier keys held at that moment.
  void InsertListRow(int key, Qt::KeyboardModifiers modifiers);
  // For the search bar: the row the field in use begins goes into that field.
  void FindListItemFind();
  void EditSubstitutionList(ListOp op);
  void LoadSubstitutionList();

  QListWidget* List1() const { return List1_; }
  const QStringList& rows() const { return rows_; }
  int WordStart() const { return wordStart_; }
  int WordEnd() const { return wordEnd_; }

  // host::FeatureModule: another settings file has its own list.
  void ReadSettings() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetListMenuState(bool open);
  void onEditorKeyDown(int* keyCode, int* shift);
  void onEditorChange();
  bool listKeyDown(int key, Qt::KeyboardModifiers modifiers);
  bool listKeyPress(const QString& text, int key);
  // Moving and sizing the list with the mouse at its edges; true when the event was one.
  bool listMouse(QEvent* event, QPoint at);
  void showList();
  void placeList();
  void selectRow(int index);
  // row takes its sorted place (instead of row replacing, when that is one) and is selected.
  void putRow(const QString& row, int replacing);
  void setRows(const QStringList& rows, int select);
  void showCurrentRowInStatus();
  bool rowTooLong(const QString& encoded);
  // The focus where the user was before a dialog, and the list's afterwards.
  void focusBackToList();
  void ensureLoaded();
  // The search bar, not the editor, is where the user works.
  bool searchPanelFocused();
  // Enter or Space on the list: the row goes where the user works.
  void putCurrentRow(int key, Qt::KeyboardModifiers modifiers);

  QListWidget* List1_ = nullptr;
  QStringList rows_;
  bool loaded_ = false;
  int wordStart_ = 0;
  int wordEnd_ = 0;
  QString typed_;  // what the user typed into the list to find a row
  // The list wrote a row into the search field, all of it selected, since it opened: the
  // next character typed replaces it.
  bool wroteField_ = false;
  bool IsSubStrSize_ = false;
  enum class Grip { None, Move, Left, Bottom, BottomLeft };
  Grip grip_ = Grip::None;  // the edge being dragged
  QPoint gripFrom_;         // where the drag began, in window coordinates
  QRect gripGeometry_;      // the list's place when it began
  Grip gripAt(QPoint at) const;
};

}  // namespace tvx::textops
