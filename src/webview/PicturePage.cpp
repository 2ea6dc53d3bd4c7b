/*
 * Builds the HTML that shows one picture and writes it as numbered pages into a temporary folder
 * of this process with mode 0700. The first Write clears away the folders of this user's dead
 * processes and then creates the folder. Later Writes and Rewrites only touch pages that lie
 * directly in that folder.
 */
#include "webview/PicturePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace tvx::webview {

QString PicturePageHtml(const QString& picturePath, bool fitWidth, bool fitHeight) {
  // The fully encoded file URL is plain ASCII, so reading it as Latin-1 loses nothing.
  const QString source = QString::fromLatin1(QUrl::fromLocalFile(picturePath).toEncoded(QUrl::FullyEncoded));
  QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + picturePath.toHtmlEscaped() +
                 QStringLiteral("</title></head><body><img src=\"") + source.toHtmlEscaped() + u'"';
  if (fitWidth) html += QStringLiteral(" width=\"100%\"");
  if (fitHeight) html += QStringLiteral(" height=\"100%\"");
  html += QStringLiteral("></body></html>");
  return html;
}

namespace {

const QString kFolderPrefix = QStringLiteral("tavrinox-pages-");

}  // namespace

void RemoveAbandonedPageFolders(const QString& tempFolder) {
  const QFileInfoList folders =
      QDir(tempFolder).entryInfoList({kFolderPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QFileInfo& folder : folders) {
    if (folder.ownerId() != geteuid()) continue;
    bool ok = false;
    // For a folder named "tavrinox-pages-1234-aB3xYz", the part after the prefix up to the first
    // "-" gives the process id 1234.
    const qint64 pid = folder.fileName().mid(kFolderPrefix.size()).section(u'-', 0, 0).toLongLong(&ok);
    if (!ok || pid <= 0) continue;
    // Signal 0 only probes. Success or EPERM both mean a process with that id exists, so only
    // ESRCH marks the folder as abandoned.
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running
    QDir(folder.filePath()).removeRecursively();
  }
}

QString PicturePages::Write(const QString& picturePath, bool fitWidth, bool fitHeight, QString* error) {
  // The folder is created lazily, so a window that never shows a picture makes none.
  if (!dir_) {
    RemoveAbandonedPageFolders(QDir::tempPath());
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + u'/' + kFolderPrefix +
                                           QString::number(QCoreApplication::applicationPid()) +
                                           QStringLiteral("-XXXXXX"));
    if (!dir_->isValid()) {
      if (error) *error = dir_->errorString();
      dir_.reset();
      return QString();
    }
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The first page is tv0001.htm. After tv9999.htm the counter wraps to tv0000.htm, and later
  // pages reuse the old names.
  counter_ = (counter_ + 1) % 10000;
  const QString page = dir_->path() + QStringLiteral("/tv%1.htm").arg(counter_, 4, 10, QLatin1Char('0'));
  return Rewrite(page, picturePath, fitWidth, fitHeight, error) ? page : QString();
}

bool PicturePages::Rewrite(const QString& page, const QString& picturePath, bool fitWidth, bool fitHeight,
                           QString* error) {
  // Only pages of the private folder.
  if (!dir_ || QFileInfo(page).absolutePath() != QFileInfo(dir_->path()).absoluteFilePath()) {
    if (error) *error = QStringLiteral("not a picture page: ") + page;
    return false;
  }
  // QSaveFile replaces the page only on commit, so a failed write leaves the old page whole.
  QSaveFile file(page);
  if (!file.open(QIODevice::WriteOnly) || file.write(PicturePageHtml(picturePath, fitWidth, fitHeight).toUtf8()) < 0 ||
      !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace tvx::webview
