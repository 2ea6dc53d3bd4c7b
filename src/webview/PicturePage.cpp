#include "webview/PicturePage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace tvx::webview {

QString PicturePageHtml(const QString& picturePath, bool fitWidth, bool fitHeight) {
  const QString source = QString::fromLatin1(QUrl::fromLocalFile(picturePath).toEncoded(QUrl::FullyEncoded));
  QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + picturePath.toHtmlEscaped() +
                 QStringLiteral("</title></head><body><img src=\"") + source.toHtmlEscaped() + u'"';
  if (fitWidth) html += QStringLiteral(" width=\"100%\"");
  if (fitHeight) html += QStringLiteral(" height=\"100%\"");
  html += QStringLiteral("></body></html>");
  return html;
}

QString PicturePages::Write(const QString& picturePath, bool fitWidth, bool fitHeight, QString* error) {
  if (!dir_) {
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrinox-pages-XXXXXX"));
    if (!dir_->isValid()) {
      if (error) *error = dir_->errorString();
      dir_.reset();
      return QString();
    }
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  counter_ = (counter_ + 1) % 10000;
  const QString page = dir_->path() + QStringLiteral("/tv%1.htm").arg(counter_, 4, 10, QLatin1Char('0'));
  QSaveFile file(page);
  if (!file.open(QIODevice::WriteOnly) || file.write(PicturePageHtml(picturePath, fitWidth, fitHeight).toUtf8()) < 0 ||
      !file.commit()) {
    if (error) *error = file.errorString();
    return QString();
  }
  return page;
}

}  // namespace tvx::webview
