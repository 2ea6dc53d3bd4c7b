#pragma once
// The search feature of the main window: the find/replace toolbar with its options and
// stored texts, the "Найти"/"Заменить" items, and the runs they start.
#include <QString>
#include <QStringList>

#include "host/FeatureModule.h"
#include "search/SearchEngine.h"

namespace tvx::search {

class SearchBar;

class SearchCommands : public host::FeatureModule, public host::SearchService {
 public:
  explicit SearchCommands(host::WindowContext& context);

  SearchBar* searchBar() const { return searchBar_; }
  SearchState& searchState() { return searchState_; }

  // Shows or hides the find/replace toolbar (the fields take their stored texts the
  // first time; a selection within one line becomes the search text).
  void ShowSearchBar(bool show);
  // "Найти ..." (Ctrl+F) and "Заменить ..." (Ctrl+H).
  void OpenSearchBar(bool replaceMode);
  void OnSearchOptionClicked(int index);
  // A run from the bar: its buttons, or Enter in a field.
  void RunSearchFromBar(bool replace, Qt::KeyboardModifiers modifiers);
  void FindingCommand(int index);  // mnu_Finding(0..3)
  SearchContext MakeSearchContext();

  // The stored "FindStr" and "ReplStr" go into the fields the first time the bar is shown.
  void FillSearchFieldsOnce();

  // host::SearchService
  void SwitchFromStartOn() override;
  void RepaintSearchMarks(bool markFragment) override;
  bool BarVisible() const override;
  void FocusField() override;
  int LastField() const override;
  bool FieldVisible(int field) const override;
  QString FieldText(int field) const override;
  void SetFieldText(int field, const QString& text) override;
  void FocusFieldAt(int field) override;
  void FieldClipboard(int field, int op) override;
  void TypeInField(int field, int key, const QString& text) override;

  // host::FeatureModule
  void ReadSettings() override;
  void WriteSettings(QStringList* failures) override;
  void EditModeChanged(bool edit) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs the engine with the busy flag that refuses closing meanwhile.
  void RunEngine(bool upward, bool replace, bool all);

  SearchBar* searchBar_ = nullptr;
  SearchState searchState_;
  bool searchBarShownOnce_ = false;
  int findSetupRead_ = 0;
  QString findStrRead_, replStrRead_;
};

}  // namespace tvx::search
