/*
 * Runs the file manager's menus: views, orders, filters, the list itself, the four stepping
 * buttons and the slide show. The handlers share the filter list, the current filter, view and
 * order, and the built entries with their checked position. A change only sets upToDate_ false,
 * and Rebuild redoes the list lazily when it is shown or stepped through. The filters come from
 * the current settings file's raw section and are loaded on first use; item 0 is remade whenever
 * the document's extension changes. View, order, on/off and slide time are written as soon as they
 * change, while the chosen filter is written only through WriteSettings.
 */
#include "filelists/FileListCommands.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "filelists/OpenHistory.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "platform/BusyCursor.h"
#include "platform/IniFile.h"
#include "platform/KeyState.h"
#include "platform/MountTable.h"
#include "settings/IniValues.h"
#include "settings/RawSections.h"
#include "settings/Settings.h"

namespace tvx::filelists {

using messages::CatalogEntry;
using messages::CatalogText;
using messages::ShowMessage;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSection = QStringLiteral("FilesFilter");

void SetTip(QAction* action, const QString& tip) {
  action->setProperty(host::kButtonTipProperty, tip);
  action->setToolTip(tip);
}

}  // namespace

FileListCommands::FileListCommands(host::WindowContext& context) : FeatureModule(context) {
  // The single-shot timer is started again after each step, so the interval runs only from the
  // moment the previous file was opened.
  slideTimer_ = new QTimer(this);
  slideTimer_->setSingleShot(true);
  connect(slideTimer_, &QTimer::timeout, this, [this] { SlideTick(); });

  OnMenu(QStringLiteral("mnu_IsQuickFiles"), [this] { SetOn(!on_, true); });
  for (int i = 0; i < 3; ++i) {
    OnMenu(QStringLiteral("mnu_CaseDir(%1)").arg(i), [this, i] { ChooseView(i); });
    OnMenu(QStringLiteral("mnu_ListSort(%1)").arg(i), [this, i] { ChooseOrder(i); });
  }
  OnMenu(QStringLiteral("mnu_FilesFilter(0)"), [this] { ChooseFilter(0); });
  // Item 0 is never deleted by Rebuild, and ListItem only connects the items it creates, so item
  // 0's handler is connected here.
  OnMenu(QStringLiteral("mnu_ListFile(0)"), [this] { ClickItem(0, QGuiApplication::queryKeyboardModifiers()); });
  OnMenu(QStringLiteral("mnu_OpenAsShow"), [this] { ShowSettingsMenu(); });
  OnMenu(QStringLiteral("mnu_OpenBtn(0)"), [this] { OpenFirst(); });
  OnMenu(QStringLiteral("mnu_OpenBtn(1)"),
         [this] { OpenNextPrevFile(true, QGuiApplication::queryKeyboardModifiers()); });
  OnMenu(QStringLiteral("mnu_OpenBtn(2)"),
         [this] { OpenNextPrevFile(false, QGuiApplication::queryKeyboardModifiers()); });
  OnMenu(QStringLiteral("mnu_OpenBtn(3)"), [this] { OpenLast(); });
  OnMenu(QStringLiteral("mnu_SlideShow"), [this] { SlideShowCommand(QGuiApplication::queryKeyboardModifiers()); });
  // The top menu "mnu_FileList" is a button: it shows the list instead of opening itself.
  if (QMenu* top = ctx_.menu(QStringLiteral("mnu_FileList")))
    connect(top, &QMenu::aboutToShow, this, [this, top] {
      // The hide is deferred to the event loop so the menu has finished opening before it is
      // closed and the list pops up in its place.
      QTimer::singleShot(0, this, [this, top] {
        top->hide();
        ShowListMenu();
      });
    });
  ctx_.RegisterCommand(QStringLiteral("FileListMenu"), [this] {
    if (!on_) return false;
    ShowListMenu();
    return true;
  });
}

// ---- Settings -------------------------------------------------------------------------

void FileListCommands::ReadSettings() {
  const settings::SettingsFiles& files = process().settings;
  // Filters are loaded first so the stored index can be clamped to their count.
  LoadFilters();
  const QString stored = settings::ReadSetupRaw(files, QStringLiteral("IndexFilter"));
  indexFilterRead_ = settings::ParseIniInteger(stored.trimmed(), true).value_or(0);
  current_ = std::clamp(indexFilterRead_, 0, int(filters_.size()) - 1);
  // Example: a stored 9 with 8 filters becomes 7. indexFilterRead_ takes the clamped value, so
  // StoreFilterChoice writes only after the user picks another filter.
  indexFilterRead_ = current_;
  // Only on the first read and not during a restart does the command-line file choose the filter;
  // later rereads keep the user's choice.
  if (firstRead_ && !process().restarting) {
    // The file named on the command line chooses its filter.
    const platform::CommandKind kind = process().commandLine.kind;
    if (kind == platform::CommandKind::Path || kind == platform::CommandKind::Edit ||
        kind == platform::CommandKind::List || kind == platform::CommandKind::WrongSwitch)
      FilterForOpenedFile(doc().extension);
  }
  firstRead_ = false;
  view_ = std::clamp(setup().listCase, 0, 2);
  order_ = std::clamp(setup().listSort, 0, 2);
  // Reading the settings does not write IsQuickFiles back.
  SetOn(setup().isQuickFiles, /*write=*/false);
  // ChooseView also sets the view checks and favorites menus, but it writes ListCase only after
  // start-up.
  ChooseView(view_);
  for (int i = 0; i < 3; ++i)
    if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_ListSort(%1)").arg(i))) a->setChecked(i == order_);
  upToDate_ = false;
}

void FileListCommands::StoreFilterChoice(QStringList* failures) {
  if (current_ == indexFilterRead_) return;
  WriteSetting(QStringLiteral("IndexFilter"), QString::number(current_), failures);
  indexFilterRead_ = current_;
}

void FileListCommands::WriteSettings(QStringList* failures) {
  StoreFilterChoice(failures);
  // Writing the settings also stops a running slide show.
  if (slide_ != 0) StopSlideShow();
}

// ---- Filters --------------------------------------------------------------------------

std::vector<FileFilter>& FileListCommands::EnsureFilters() {
  if (!filtersLoaded_) LoadFilters();
  return filters_;
}

void FileListCommands::LoadFilters() {
  const QString path = process().settings.currentPath;
  const platform::IniText whole = platform::loadIniText(path);
  // A settings file that does not exist, or a blank section, gives the default filters.
  QString body = whole.existed ? settings::ReadRawSection(whole.text, kSection) : QString();
  const bool missing = body.trimmed().isEmpty();
  if (missing) body = DefaultFilterText();
  FileFilter first;
  first.ownCaption = true;
  // The existing item 0 survives a reload with its extension caption; a fresh item 0 only has
  // ownCaption set.
  if (!filters_.empty()) first = filters_.front();
  filters_.assign(1, first);
  for (const FileFilter& f : ParseFilters(body)) filters_.push_back(f);
  filtersLoaded_ = true;
  FollowExtension(doc().extension);
  // Rebuild the filter items of this settings file.
  for (int i = 1;; ++i) {
    QAction* a = ctx_.menuItem(QStringLiteral("mnu_FilesFilter(%1)").arg(i));
    if (!a) break;
    delete a;
  }
  for (int i = 1; i < int(filters_.size()); ++i) FilterItem(i)->setText(host::MenuText(filters_[size_t(i)].caption()));
  current_ = std::clamp(current_, 0, int(filters_.size()) - 1);
  ShowFilterChecks();
  // Defaults are written back only when the section was missing.
  if (missing) StoreFilters();
}

void FileListCommands::StoreFilters() {
  // Item 0 is never stored; it is remade from the document's extension.
  const std::vector<FileFilter> stored(filters_.begin() + 1, filters_.end());
  // Written silently: the filters in use stay what they are when the file cannot take them.
  settings::UpdateRawSection(process().settings.currentPath, kSection, [&](const QString& body) {
    // The same pairs in another layout need no write.
    if (!body.trimmed().isEmpty() && DialogFilterText(ParseFilters(body)) == DialogFilterText(stored)) return body;
    return FilterSectionText(stored);
  });
}

QAction* FileListCommands::FilterItem(int index) {
  const QString name = QStringLiteral("mnu_FilesFilter(%1)").arg(index);
  if (QAction* a = ctx_.menuItem(name)) return a;
  QMenu* menu = ctx_.menu(QStringLiteral("mnu_ListFiles"));
  auto* a = new QAction(menu);
  a->setObjectName(name);
  a->setCheckable(true);
  connect(a, &QAction::triggered, this, [this, index] {
    // Clicks are ignored while process().loading is set.
    if (!process().loading) ChooseFilter(index);
  });
  menu->insertAction(ctx_.menuItem(QStringLiteral("mnu_t22")), a);
  return a;
}

void FileListCommands::ShowFilterChecks() {
  for (int i = 0; i < int(filters_.size()); ++i)
    if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_FilesFilter(%1)").arg(i))) a->setChecked(i == current_);
  ShowCaptions();
}

void FileListCommands::ShowCaptions() {
  if (QMenu* m = ctx_.menu(QStringLiteral("mnu_ListFiles"))) m->setTitle(host::MenuText(filterCaption()));
  if (QMenu* m = ctx_.menu(QStringLiteral("mnu_FileList"))) m->setTitle(host::MenuText(CatalogEntry(1, 14 + view_)));
}

void FileListCommands::FollowExtension(const QString& extension) {
  if (!filtersLoaded_) {
    // LoadFilters sets filtersLoaded_ before it calls back here, so this does not recurse.
    LoadFilters();  // it follows the extension itself
    return;
  }
  FileFilter& f = filters_.front();
  const QString masks = QStringLiteral("*.") + extension;
  // A fresh item 0 has an empty name, so the first call always fills it. Example: extension "rtf"
  // gives masks "*.rtf" and a catalog caption naming them.
  if (f.masks == masks && !f.name.isEmpty()) return;
  f.masks = masks;
  f.name = CatalogText(4, 8, {masks});
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_FilesFilter(0)"))) a->setText(host::MenuText(f.name));
  // Only while item 0 is chosen does the list go stale.
  if (current_ == 0) {
    upToDate_ = false;
    ShowCaptions();
  }
}

void FileListCommands::FilterForOpenedFile(const QString& extension) {
  const int found = FilterForExtension(EnsureFilters(), extension);
  // With no matching filter, or the one already chosen, nothing changes.
  if (found < 0 || found == current_) return;
  current_ = found;
  upToDate_ = false;
  ShowFilterChecks();
}

void FileListCommands::SetCurrentFilter(int index) {
  if (index < 0 || index >= int(EnsureFilters().size()) || index == current_) return;
  current_ = index;
  position_ = -1;
  upToDate_ = false;
  ShowFilterChecks();
}

// Example: current masks "*.htm;*.html" give "htm".
QString FileListCommands::DefaultExtension() { return DefaultExtensionFor(EnsureFilters()[size_t(current_)].masks); }

QString FileListCommands::DialogFilter(int* currentIndex) {
  // The index counts item 0, in the same order as the dialog's type list.
  if (currentIndex) *currentIndex = current_;
  return DialogFilterText(EnsureFilters());
}

QString FileListCommands::filterMasks() const {
  // The bound guards against filters that have not been loaded yet.
  return current_ < int(filters_.size()) ? filters_[size_t(current_)].masks : QString();
}

QString FileListCommands::filterCaption() const {
  return current_ < int(filters_.size()) ? filters_[size_t(current_)].caption() : QString();
}

QString FileListCommands::orderCaption() const {
  const QAction* a = ctx_.menuItem(QStringLiteral("mnu_ListSort(%1)").arg(order_));
  return a ? a->text() : QString();
}

// A new document has no folder, so the process's working folder is listed.
QString FileListCommands::folder() const { return doc().isNew ? QDir::currentPath() : doc().folder; }

// ---- Views, orders, filters -------------------------------------------------------------

void FileListCommands::SetOn(bool on, bool write) {
  on_ = on;
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_IsQuickFiles"))) a->setChecked(on);
  for (const char* name : {"mnu_ListFiles", "mnu_FileList"})
    if (QAction* a = ctx_.menuItem(QString::fromLatin1(name))) a->setVisible(on);
  for (int i = 0; i < 4; ++i)
    if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_OpenBtn(%1)").arg(i))) a->setEnabled(on);
  // The flag is stored as "-1" or "0".
  if (write) WriteSettingNow(QStringLiteral("IsQuickFiles"), on ? QStringLiteral("-1") : QStringLiteral("0"));
  setup().isQuickFiles = on;
  if (on) RefreshSteppingTips();
}

void FileListCommands::ChooseView(int view) {
  // changed compares the raw argument before it is clamped.
  const bool changed = view != view_;
  view_ = std::clamp(view, 0, 2);
  for (int i = 0; i < 3; ++i)
    if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_CaseDir(%1)").arg(i))) a->setChecked(i == view_);
  position_ = -1;
  upToDate_ = false;
  ShowFilterChecks();
  // The favorites submenus belong to the favorites feature; without it they stay hidden.
  const bool favorites = view_ == 2 && favorites_;
  for (const char* name : {"mnu_Favor(0)", "mnu_Favor(1)", "mnu_t90"})
    if (QAction* a = ctx_.menuItem(QString::fromLatin1(name))) a->setVisible(favorites);
  // ListCase is written only after start-up, and then only when the view changed or the stored
  // value differs.
  if (process().startupDone && (changed || setup().listCase != view_)) {
    setup().listCase = view_;
    WriteSettingNow(QStringLiteral("ListCase"), QString::number(view_));
  }
}

void FileListCommands::ChooseOrder(int order) {
  position_ = -1;
  order_ = std::clamp(order, 0, 2);
  for (int i = 0; i < 3; ++i)
    if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_ListSort(%1)").arg(i))) a->setChecked(i == order_);
  setup().listSort = order_;
  WriteSettingNow(QStringLiteral("ListSort"), QString::number(order_));
  upToDate_ = false;
}

void FileListCommands::ChooseFilter(int index) {
  std::vector<FileFilter>& filters = EnsureFilters();
  if (index < 0 || index >= int(filters.size())) return;
  FileFilter& f = filters[size_t(index)];
  // A quick filter asks for its masks each time it is chosen. Cancelling leaves empty masks, and
  // the new caption and masks are stored at once.
  if (index > 0 && f.quick()) {
    platform::InputBoxRequest request;
    request.title = messages::kProgramTitle;
    request.prompt = CatalogEntry(5, 4 + view_) + kCrLf + kCrLf + CatalogEntry(5, 7);
    request.text = f.masks;
    const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
    f.masks = answer.value_or(QString());
    if (QAction* a = FilterItem(index)) a->setText(host::MenuText(f.caption()));
    StoreFilters();
  }
  position_ = -1;
  current_ = index;
  upToDate_ = false;
  ShowFilterChecks();
  // An untouched new document takes the extension of the new filter.
  if (doc().isNew && !ctx_.documents().IsModified()) {
    doc().extension = DefaultExtension();
    ctx_.documents().NewDocument();
  }
  ctx_.SetFocusCurAll();
}

void FileListCommands::MarkStale(bool clearPosition) {
  upToDate_ = false;
  if (clearPosition) position_ = -1;
  if (on_) RefreshSteppingTips();
}

void FileListCommands::SetFavoritesSource(std::function<std::vector<host::FavoriteEntry>()> source) {
  favorites_ = std::move(source);
  upToDate_ = false;
  // ChooseView is run again so the favorites submenus appear now that a source exists.
  ChooseView(view_);
}

// ---- The list ---------------------------------------------------------------------------

bool FileListCommands::NamesShown(const QString& entry) const {
  if (doc().isNew) return false;
  // The folder view compares bare file names; the other views compare full paths after
  // WithoutAnchor.
  return view_ == 0 ? entry == doc().fileName : WithoutAnchor(entry) == doc().fullPath;
}

QAction* FileListCommands::ListItem(int index) {
  const QString name = QStringLiteral("mnu_ListFile(%1)").arg(index);
  if (QAction* a = ctx_.menuItem(name)) return a;
  QMenu* menu = ctx_.menu(QStringLiteral("mnu_ListFilesS"));
  // Without the list menu there is no item; Rebuild skips that index.
  if (!menu) return nullptr;
  auto* a = new QAction(menu);
  a->setObjectName(name);
  a->setCheckable(true);
  connect(a, &QAction::triggered, this, [this, index] {
    if (!process().loading) ClickItem(index, QGuiApplication::queryKeyboardModifiers());
  });
  menu->addAction(a);
  return a;
}

void FileListCommands::Rebuild(bool force) {
  // A forced build (F12, a report) is built even while the file manager is off: a report
  // lists the files whether the menus are shown or not.
  if (!force && (!on_ || upToDate_)) return;
  platform::BusyCursor busy;
  const QStringList masks = SplitMasks(filterMasks());
  // groups_ is filled only in the favorites view, where it runs parallel to entries_.
  groups_.clear();
  if (view_ == 0) {
    entries_ = ListFolder(folder(), masks);
  } else if (view_ == 1) {
    entries_ = FilterByPatterns(AuditPaths(ctx_.history().Get_AuditText()), masks);
  } else {
    const std::vector<host::FavoriteEntry> all = favorites_ ? favorites_() : std::vector<host::FavoriteEntry>{};
    QStringList paths;
    for (const host::FavoriteEntry& f : all) paths << f.path;
    std::vector<int> from;
    entries_ = FilterByPatterns(paths, masks, &from);
    // from holds, for each kept path, its index in all, so each entry gets its own group.
    // SortEntries then moves the groups with their entries.
    for (int i : from) groups_.push_back(all[size_t(i)].group);
  }
  SortEntries(entries_, ListOrder(order_), ListView(view_), folder(), view_ == 2 ? &groups_ : nullptr);

  const int n = int(entries_.size());
  const platform::RemotePaths remote(*process().mounts);
  const ListMenu menu = BuildListMenu(
      entries_, position_, ListView(view_), [this](const QString& e) { return NamesShown(e); },
      [&remote](const QString& e) {
        // A look at a file on a share that does not answer would hang the menu: such an
        // item stays enabled, as one the user can still try. Anything but a regular file
        // (a pipe, a device) is never opened from here.
        const QString file = WithoutAnchor(e);
        return remote.contains(file) || QFileInfo(file).isFile();
      },
      CatalogEntry(13, 2),
      CatalogText(4, 7, {QString::number(n - kListMenuItems)}));
  // Items from 1 on are deleted and made anew. Example: 70 entries give 65 items, 64 entries and
  // the overflow item at index 64.
  for (int i = 1;; ++i) {
    QAction* a = ctx_.menuItem(QStringLiteral("mnu_ListFile(%1)").arg(i));
    if (!a) break;
    delete a;
  }
  for (int i = 0; i < int(menu.items.size()); ++i) {
    QAction* a = ListItem(i);
    if (!a) continue;
    const ListMenuItem& item = menu.items[size_t(i)];
    a->setText(host::MenuText(item.caption));
    a->setEnabled(item.enabled);
    a->setChecked(item.checked);
  }
  position_ = menu.position;
  upToDate_ = true;
  RefreshSteppingTips();
  if (builtHook_) builtHook_();
}

void FileListCommands::RefreshSteppingTips() {
  QStringList captions;
  for (int i = 0; i < 4; ++i) {
    const QAction* a = ctx_.menuItem(QStringLiteral("mnu_OpenBtn(%1)").arg(i));
    captions << (a ? a->text() : QString());
  }
  // A stale list gives -1, and the buttons then keep their captions as tips.
  const QStringList tips = SteppingTips(entries_, upToDate_ ? position_ : -1, captions, CatalogEntry(7, 5),
                                        CatalogEntry(7, 3), CatalogEntry(7, 2));
  for (int i = 0; i < 4; ++i)
    if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_OpenBtn(%1)").arg(i))) SetTip(a, tips[i]);
}

void FileListCommands::PopUp(const QString& menuName) {
  QMenu* menu = ctx_.menu(menuName);
  QWidget* w = ctx_.window();
  if (!menu || !w) return;
  // At the top of the client area, centred on the pointer.
  const QPoint top = w->mapToGlobal(QPoint(0, 0));
  const int x = QCursor::pos().x() - menu->sizeHint().width() / 2;
  menu->popup(QPoint(x, top.y()));
}

void FileListCommands::ShowListMenu() {
  if (!on_) return;
  Rebuild(true);
  PopUp(QStringLiteral("mnu_ListFilesS"));
}

void FileListCommands::ShowSettingsMenu() {
  if (on_) PopUp(QStringLiteral("mnu_ListFiles"));
}

void FileListCommands::ClickItem(int index, Qt::KeyboardModifiers held) {
  // Index 64 is the overflow item; it only reports how many entries there are against the 64
  // shown.
  if (index >= kListMenuItems) {
    ShowMessage(ctx_.messages(),
                CatalogText(5, 8, {QString::number(entries_.size()), QString::number(kListMenuItems)}),
                platform::MsgIcon::Information);
    return;
  }
  OpenEntry(index, held);
}

void FileListCommands::ShowPositionCheck(int oldPosition) {
  const auto item = [this](int p) {
    // A position past the shown entries checks the overflow item.
    return ctx_.menuItem(QStringLiteral("mnu_ListFile(%1)").arg(std::min(p, kListMenuItems)));
  };
  if (oldPosition >= 0)
    if (QAction* a = item(oldPosition)) a->setChecked(false);
  if (position_ >= 0)
    if (QAction* a = item(position_)) a->setChecked(true);
}

bool FileListCommands::OpenEntry(int index, Qt::KeyboardModifiers held, bool quiet) {
  if (index < 0 || index >= entries_.size() || entries_[index].isEmpty()) return false;
  const QString full = view_ == 0 ? folder() + u'/' + entries_[index] : entries_[index];
  // Only Shift on its own opens the entry in a new window, and the position stays as it was.
  if (held == Qt::ShiftModifier) {
    ctx_.programWindows().OpenInNewWindow(full, doc().editMode);
    return true;
  }
  // quiet keeps a missing file from being reported, so stepping can offer the next entry instead.
  if (!ctx_.documents().OpenDocument(full, -1, {.quietIfMissing = quiet})) return false;
  if (!process().restarting) {
    const int old = position_;
    position_ = index;
    ShowPositionCheck(old);
    RefreshSteppingTips();
  }
  // Each successful open is recorded in the history with its anchor.
  ctx_.history().Fill_FileLasted(doc().fullPath + doc().webAnchor);
  return true;
}

void FileListCommands::OpenFirst() {
  Rebuild(false);
  OpenEntry(0, QGuiApplication::queryKeyboardModifiers());
  ctx_.SetFocusCurAll();
}

void FileListCommands::OpenLast() {
  Rebuild(false);
  // An empty list gives -1, which OpenEntry rejects.
  OpenEntry(int(entries_.size()) - 1, QGuiApplication::queryKeyboardModifiers());
  ctx_.SetFocusCurAll();
}

void FileListCommands::OpenNextPrevFile(bool back, Qt::KeyboardModifiers held) {
  Rebuild(false);
  // With no position, forward goes to entry 0, while back gives -2 and reports the start of the
  // list.
  int target = back ? position_ - 1 : position_ + 1;
  for (;;) {
    // An empty list still has its one empty entry to step onto.
    const int n = std::max(1, int(entries_.size()));
    if (!back && target > n - 1) {
      // Slide mode 2 wraps to the first entry; mode 1 stops at the end, and so does plain
      // stepping.
      if (slide_ == 2) {
        target = 0;
      } else {
        if (slide_ == 1) StopSlideShow();
        ShowMessage(ctx_.messages(), CatalogEntry(7, 2), platform::MsgIcon::Information);
        return;
      }
    }
    if (back && target < 0) {
      // Stepping back past the start stops any slide show.
      if (slide_ != 0) StopSlideShow();
      ShowMessage(ctx_.messages(), CatalogEntry(7, 3), platform::MsgIcon::Information);
      return;
    }
    const QString entry = target < entries_.size() ? entries_[target] : QString();
    if (OpenEntry(target, held, /*quiet=*/true)) return;
    const QString full = view_ == 0 ? folder() + u'/' + entry : WithoutAnchor(entry);
    if (!entry.isEmpty() && QFileInfo(full).isFile()) return;  // the user kept the document: no stepping over it
    const int neighbour = back ? target - 1 : target + 1;
    // Example: entry 3 is missing and entry 4 exists, so the user is asked whether to skip to 4.
    // Yes repeats the loop at 4, and the question repeats for each further missing entry.
    if (neighbour >= 0 && neighbour < entries_.size() && !entries_[neighbour].isEmpty()) {
      const QString question = CatalogText(7, 1, {entry}) + kCrLf + kCrLf + CatalogText(7, 0, {entries_[neighbour]});
      if (ShowMessage(ctx_.messages(), question, platform::MsgIcon::Question, platform::MsgButtons::YesNo) !=
          platform::MsgResult::Yes)
        return;
      target = neighbour;
      continue;
    }
    // With no neighbour to move to, the end of the list is reported as a warning.
    ShowMessage(ctx_.messages(), CatalogEntry(7, back ? 3 : 2), platform::MsgIcon::Warning);
    return;
  }
}

// ---- Slide show ---------------------------------------------------------------------------

int FileListCommands::slideInterval() const { return slideTimer_->interval(); }

void FileListCommands::SlideShowCommand(Qt::KeyboardModifiers held) {
  // The command toggles: while a show runs it stops it.
  if (slide_ != 0) {
    StopSlideShow();
    return;
  }
  // Shift or Shift+Alt gives mode 1, which stops at the end; anything else gives mode 2, which
  // wraps.
  const int mode = held == Qt::ShiftModifier || held == (Qt::ShiftModifier | Qt::AltModifier) ? 1 : 2;
  const QString name = CatalogEntry(2, 8) + CatalogEntry(2, mode == 1 ? 10 : 9);
  if (!on_) SetOn(true, true);
  // A negative slideTime_ means the setting has not been read yet; it is read once.
  if (slideTime_ < 0) slideTime_ = settings::ReadSetupNumber(process().settings, QStringLiteral("SlideTime"));
  platform::InputBoxRequest request;
  const QAction* item = ctx_.menuItem(QStringLiteral("mnu_SlideShow"));
  request.title = item ? item->text() : messages::kProgramTitle;
  request.prompt = CatalogText(2, 0, {name});
  request.text = QString::number(slideTime_);
  const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
  const std::optional<int> seconds = answer ? settings::ParseIniInteger(answer->trimmed(), false) : std::nullopt;
  // Only a whole number from 1 to 16000 seconds starts the show; cancelling or any other answer
  // only returns focus.
  if (!seconds || *seconds < 1 || *seconds > 16000) {
    ctx_.SetFocusCurAll();
    return;
  }
  if (*seconds != slideTime_) {
    slideTime_ = *seconds;
    WriteSettingNow(QStringLiteral("SlideTime"), QString::number(slideTime_));
  }
  slide_ = mode;
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_SlideShow"))) {
    a->setCheckable(true);
    a->setChecked(true);
  }
  ShowSlideCaption();
  slideTimer_->start(slideTime_ * 1000);
  ctx_.SetFocusCurAll();
}

void FileListCommands::ShowSlideCaption() {
  ctx_.status().SetLCaption(QString());
  if (slide_ == 0) return;
  // The caption is cleared first, so a stopped show leaves no suffix behind.
  const QString suffix = slide_ == 1 ? CatalogEntry(2, 8) : CatalogEntry(2, 8) + CatalogEntry(2, 9);
  ctx_.status().SetLCaption(ctx_.status().statusCaption() + QStringLiteral(" [") + suffix + u']');
}

void FileListCommands::StopSlideShow() {
  slide_ = 0;
  slideTimer_->stop();
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_SlideShow"))) a->setChecked(false);
  ShowSlideCaption();
}

void FileListCommands::SlideTick() {
  if (slide_ == 0) return;
  // Escape held when the timer fires stops the show and closes the window.
  if (platform::KeyState::instance().isDown(Qt::Key_Escape)) {
    StopSlideShow();
    if (QWidget* w = ctx_.window()) w->close();
    return;
  }
  OpenNextPrevFile(false);
  // Stepping may have stopped the show at the list's end or start, so the timer is started again
  // only while it still runs.
  if (slide_ != 0) {
    ShowSlideCaption();
    slideTimer_->start(slideTime_ * 1000);
  }
}

}  // namespace tvx::filelists
