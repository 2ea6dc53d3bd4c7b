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
// with the object: another user cannot plant or read them.
class PicturePages {
 public:
  PicturePages() = default;
  PicturePages(const PicturePages&) = delete;
  PicturePages& operator=(const PicturePages&) = delete;

  // Writes the next page for the picture; its path, or empty with error holding the reason.
  QString Write(const QString& picturePath, bool fitWidth, bool fitHeight, QString* error);
  // The private folder; empty before the first page.
  QString folder() const { return dir_ ? dir_->path() : QString(); }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  int counter_ = 0;
};

}  // namespace tvx::webview
