#pragma once
// The entries of the file manager's list: the files of a folder under a filter, or the
// open history or a favorites group narrowed by it, in one of three orders; and the
// menu items that show them.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tvx::filelists {

enum class ListView { Folder = 0, History = 1, Favorites = 2 };
enum class ListOrder { Name = 0, Extension = 1, Date = 2 };

// Folder listing: a Windows-style mask, ignoring case: "*.*" takes every name, "name."
// names without an extension, and a three-letter extension also takes longer ones that
// begin with it ("*.htm" takes "a.html").
bool FolderMaskMatches(const QString& mask, const QString& name);

// History and favorites: "*" any run, "?" one character, "#" one digit, "[abc]" one of
// them, "[!abc]" one not among them; both sides lower-cased.
bool PatternMatches(const QString& pattern, const QString& text);

// The plain files of folder (no folders, no "." or ".."), one entry per mask in mask
// order; a mask ending in ".html" is skipped when another ends in ".htm". A folder that
// cannot be read gives nothing.
QStringList ListFolder(const QString& folder, const QStringList& masks);

// The entries of texts that match a mask, grouped by mask; keep, when given, receives
// for each entry the index in texts it came from.
QStringList FilterByPatterns(const QStringList& texts, const QStringList& masks, std::vector<int>* keep = nullptr);

// Sorts entries (and tags alongside, when given). Date order: the folder's files newest
// first (folder set), else the list reversed. History and favorites in name or
// extension order keep each path once.
void SortEntries(QStringList& entries, ListOrder order, ListView view, const QString& folder,
                 std::vector<int>* tags = nullptr);

// The menu items of a built list.
inline constexpr int kListMenuItems = 64;

struct ListMenuItem {
  QString caption;
  bool enabled = true;
  bool checked = false;
};

struct ListMenu {
  std::vector<ListMenuItem> items;
  int position = -1;
};

// position: the one known before (-1 none); names: whether an entry names the shown
// document; exists: whether an entry's file is there (history and favorites views).
ListMenu BuildListMenu(const QStringList& entries, int position, ListView view,
                       const std::function<bool(const QString&)>& names,
                       const std::function<bool(const QString&)>& exists, const QString& emptyCaption,
                       const QString& othersCaption);

// The four stepping tooltips (first, previous, next, last); captions when there is no
// position. openText: "Открыть %1 из %2"; begin, end: the two end-of-list texts.
QStringList SteppingTips(const QStringList& entries, int position, const QStringList& captions,
                         const QString& openText, const QString& beginText, const QString& endText);

}  // namespace tvx::filelists
