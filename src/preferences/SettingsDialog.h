#pragma once
// The settings window: five tabs whose controls show SettingsValues, and the Ok, Отмена
// and Применить buttons. What applying does is the caller's (hooks), so the window itself
// holds no program logic beyond its controls' rules.
#include <QDialog>
#include <functional>
#include <vector>

#include "associations/Associations.h"
#include "preferences/SettingsModel.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace tvx::preferences {

struct SettingsDialogHooks {
  // Takes the values (Применить, and Ok before closing).
  std::function<void(const SettingsValues&)> apply;
  // The association tab: the list of extensions, the text of one, and applying changes.
  std::function<associations::ExtensionList(bool showAll)> listExtensions;
  std::function<QString(const QString& extension, bool checked)> associationText;
  std::function<void(const QStringList& items, const std::vector<bool>& checked, std::vector<bool>& snapshot)>
      applyAssociations;
  // The file manager's buttons: 0 viewer, 1 editor, 2 restore; the button's caption.
  std::function<void(int which, const QString& caption)> fileManager;
  // The tab shown (1 to 5) whenever it changes.
  std::function<void(int tab)> tabShown;
};

class SettingsDialog final : public QDialog {
 public:
  // tab: 1 to 5. extension: the current document's; settingsFileCaption: names the
  // current settings file.
  SettingsDialog(QWidget* parent, const SettingsValues& values, SettingsDialogHooks hooks, int tab,
                 const QString& extension, const QString& settingsFileCaption);

  // What the controls show now.
  SettingsValues values() const;
  int currentTab() const;  // 1 to 5
  void showTab(int tab);
  bool associationsChanged() const { return associationsChanged_; }
  void Apply();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildMainTab(const SettingsValues& v);
  QWidget* buildEncodingTab(const SettingsValues& v);
  QWidget* buildWebTab(const SettingsValues& v);
  QWidget* buildAssociationTab(const QString& extension);
  QWidget* buildOtherTab(const SettingsValues& v, const QString& settingsFileCaption);

  // The association tab's rules.
  void FillTypes();
  void ExtensionEdited(const QString& text, bool exactOnly = true);
  void TypeClicked(QListWidgetItem* item);
  void ActionClicked();
  void ShowAssociationState();

  SettingsDialogHooks hooks_;
  SettingsValues shown_;  // the values the window opened with (languages' names, ids)
  QTabWidget* tabs_ = nullptr;
  QCheckBox *loadWeb_ = nullptr, *loadEdit_ = nullptr, *alwaysSave_ = nullptr, *saveBak_ = nullptr,
            *wrap_ = nullptr, *notLinks_ = nullptr, *loadAll_ = nullptr, *lastPos_ = nullptr,
            *noLastSel_ = nullptr, *scanCode_ = nullptr, *scanDos_ = nullptr, *showAll_ = nullptr;
  QListWidget* languages_ = nullptr;
  QLineEdit *ieList_ = nullptr, *ieEdit_ = nullptr, *iePicters_ = nullptr, *maxLineAudit_ = nullptr;
  QLineEdit *extension_ = nullptr, *association_ = nullptr;
  QListWidget* types_ = nullptr;
  QPushButton* action_ = nullptr;
  std::vector<bool> snapshot_;
  bool languagesChanged_ = false;
  bool associationsChanged_ = false;
  bool filling_ = false;
};

}  // namespace tvx::preferences
