/*
 * Turns a typed or linked path into an existing file's full path. It decodes "file:" addresses and
 * splits off a trailing web anchor. It then makes the path absolute against the current directory
 * and walks it from the root, giving each component its spelling on disk. The result is ok only
 * for an existing file that is not a folder.
 */
#include "document/PathResolution.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/PathNames.h"

namespace tvx::document {
namespace {

// The component's spelling in folder: exact, else the single case-insensitive match.
QString matchComponent(const QString& folder, const QString& name) {
  if (name.isEmpty() || name == u"." || name == u"..") return name;
  if (QFileInfo::exists(folder + u'/' + name)) return name;
  QString found;
  const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries) {
    if (e.compare(name, Qt::CaseInsensitive) != 0) continue;
    // Two entries that differ only in case give no match, so the path fails.
    if (!found.isEmpty()) return {};  // ambiguous
    found = e;
  }
  return found;
}

}  // namespace

ResolvedPath ResolveDocumentPath(const QString& given) {
  ResolvedPath r;
  QString path = given.trimmed();
  if (path.startsWith(u"file:", Qt::CaseInsensitive)) {
    // Split the anchor off first: QUrl would take it as a fragment anyway.
    const QUrl url(path);
    // For a "file:" address that is not a local file, everything after "file:" is percent-decoded.
    path = url.isLocalFile() ? url.toLocalFile() : QUrl::fromPercentEncoding(path.mid(5).toUtf8());
    if (url.hasFragment()) path += u'#' + url.fragment(QUrl::FullyDecoded);
  }
  const qsizetype hash = path.lastIndexOf(u'#');
  // "page.html#top" gives anchor "#top" and path "page.html", unless a file with the '#' in its
  // name exists.
  if (hash > 0 && path.left(hash).contains(u'.') && !QFileInfo::exists(path)) {
    r.anchor = path.mid(hash);
    path = path.left(hash);
  }
  if (path.isEmpty()) return r;
  path = QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(path));

  QString resolved = QStringLiteral("/");
  const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    const QString match = matchComponent(resolved, part);
    // Any component with no match leaves ok false.
    if (match.isEmpty()) return r;
    // The root already ends in '/', so no second slash is added.
    resolved = resolved.endsWith(u'/') ? resolved + match : resolved + u'/' + match;
  }
  const QFileInfo info(resolved);
  if (!info.exists() || info.isDir()) return r;
  r.ok = true;
  r.fullPath = resolved;
  r.folder = platform::folderOf(resolved);
  r.fileName = platform::fileNameOf(resolved);
  r.extension = platform::extensionOf(resolved);
  return r;
}

}  // namespace tvx::document
