#pragma once
// The small page that shows a picture, fitted to the view's width or height, and the
// private folder its files are written to.
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tvx::webview {

// The page's text. The path is escaped for HTML in the title, and given as an encoded
// file URL in src: a name with quotes, "<", "#" or "%" can neither break out of the
// attribute nor point the picture elsewhere.
QString PicturePageHtml(const QString& picturePath, bool fitWidth, bool fitHeight);

// The pages of one window, in a folder only this user can read (mode 0700), removed
// with the object: another user cannot plant or read them. The folder's name carries the
// process id, so that the folders a crashed process left behind are found and removed.
// Removes the page folders under tempFolder that belong to this user and to a process that
// no longer runs.
void RemoveAbandonedPageFolders(const QString& tempFolder);

class PicturePages {
 public:
  PicturePages() = default;
  PicturePages(const PicturePages&) = delete;
  PicturePages& operator=(const PicturePages&) = delete;

  // Writes the next page for the picture; its path, or empty with error holding the reason.
  QString Write(const QString& picturePath, bool fitWidth, bool fitHeight, QString* error);
  // Writes page (one written before) again for the picture, fitted anew.
  bool Rewrite(const QString& page, const QString& picturePath, bool fitWidth, bool fitHeight, QString* error);
  // The private folder; empty before the first page.
  QString folder() const { return dir_ ? dir_->path() : QString(); }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  int counter_ = 0;
};

}  // namespace tvx::webview
