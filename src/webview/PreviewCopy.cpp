/*
 * Keeps the list of preview copies this run wrote. After each change it mirrors that list into a
 * record file named by the process id, in a private folder of the user. Each record line holds a
 * copy's size, its modification time in milliseconds and its path, separated by tabs. RemoveAll,
 * also run by the destructor, deletes the copies and the record. RemoveAbandonedPreviewCopies
 * reads the records of processes that no longer run and deletes only the copies that still match
 * their recorded size and time.
 */
#include "webview/PreviewCopy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace tvx::webview {

namespace {

const QString kPrefix = QStringLiteral("~tmp~");

// A folder only this user may use; empty when it cannot be had safely (then no record
// is kept: the copies are still removed at a normal close).
QString PrivateFolder(const QString& wanted) {
  const QString folder =
      wanted.isEmpty() ? QDir::tempPath() + QStringLiteral("/tavrinox-previews-") + QString::number(geteuid()) : wanted;
  QDir().mkpath(folder);
  const QFileInfo info(folder);
  // A symlink, or a folder another user created beforehand, is refused, and the permissions are
  // narrowed only after this check.
  if (!info.isDir() || info.isSymLink() || info.ownerId() != geteuid()) return QString();
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folder;
}

// Signal 0 only probes. EPERM still means the process exists, so only ESRCH counts as gone.
bool ProcessRuns(qint64 pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

QString RecordLine(const QString& path) {
  const QFileInfo info(path);
  return QString::number(info.size()) + u'\t' + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'\t' +
         path;
}

}  // namespace

PreviewCopies::PreviewCopies(QString recordFolder) : recordFolder_(std::move(recordFolder)) {}

PreviewCopies::~PreviewCopies() { RemoveAll(); }

QString PreviewCopies::PathFor(const QString& docPath) const {
  const QFileInfo doc(docPath);
  const QString folder = doc.absolutePath();
  for (int n = 1;; ++n) {
    // For "page.htm" the names tried are "~tmp~page.htm", then "~tmp~2~page.htm",
    // "~tmp~3~page.htm" and so on. A name this run already wrote is taken again, so repeated
    // previews overwrite their own copy.
    const QString name = n == 1 ? kPrefix + doc.fileName() : kPrefix + QString::number(n) + u'~' + doc.fileName();
    const QString path = folder + u'/' + name;
    if (files_.contains(path) || !QFileInfo::exists(path)) return path;
  }
}

void PreviewCopies::Written(const QString& path) {
  if (!files_.contains(path)) files_ << path;
  WriteRecord();
}

void PreviewCopies::Remove(const QString& path) {
  // removeAll returns 0 for a path that is not listed, so a file this run did not write is never
  // deleted here.
  if (!files_.removeAll(path)) return;
  QFile::remove(path);
  WriteRecord();
}

void PreviewCopies::RemoveAll() {
  for (const QString& f : std::as_const(files_)) QFile::remove(f);
  files_.clear();
  const QString record = recordPath();
  if (!record.isEmpty()) QFile::remove(record);
}

QString PreviewCopies::MapBack(const QString& text, const QString& docPath) const {
  const QFileInfo doc(docPath);
  for (const QString& f : files_) {
    const QFileInfo copy(f);
    // Only copies in the document's folder whose names end with its name qualify. For
    // "/d/page.htm", the text "/d/~TMP~page.htm#a" becomes "/d/page.htm#a", with the first match
    // found regardless of case.
    if (copy.absolutePath() != doc.absolutePath() || !copy.fileName().endsWith(doc.fileName())) continue;
    const qsizetype at = text.indexOf(copy.fileName(), 0, Qt::CaseInsensitive);
    if (at >= 0) return QString(text).replace(at, copy.fileName().size(), doc.fileName());
  }
  return text;
}

QString PreviewCopies::recordPath() const {
  const QString folder = PrivateFolder(recordFolder_);
  if (folder.isEmpty()) return QString();
  // Process 4321 records to "<folder>/4321.lst". The folder is checked again on every call.
  return folder + u'/' + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".lst");
}

void PreviewCopies::WriteRecord() const {
  const QString record = recordPath();
  if (record.isEmpty()) return;
  QSaveFile out(record);
  if (!out.open(QIODevice::WriteOnly)) return;
  // An empty list still writes an empty record; if the record cannot be opened, the previous one
  // stays as it was.
  for (const QString& f : files_) out.write((RecordLine(f) + u'\n').toUtf8());
  out.commit();
}

void RemoveAbandonedPreviewCopies(const QString& recordFolder) {
  const QString folder = PrivateFolder(recordFolder);
  if (folder.isEmpty()) return;
  const QFileInfoList records = QDir(folder).entryInfoList({QStringLiteral("*.lst")}, QDir::Files);
  for (const QFileInfo& record : records) {
    bool ok = false;
    const qint64 pid = record.completeBaseName().toLongLong(&ok);
    if (!ok || pid <= 0 || ProcessRuns(pid)) continue;
    QFile in(record.filePath());
    if (in.open(QIODevice::ReadOnly)) {
      for (const QString& line : QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u'\t');
        if (parts.size() < 3) continue;
        // The fields after the second tab are joined back together, so a path that contains tabs
        // is kept whole.
        const QString path = parts.mid(2).join(u'\t');
        const QFileInfo copy(path);
        // Only a file that is still the copy that run wrote: the user may have made
        // another of the same name since.
        if (!copy.fileName().startsWith(kPrefix) || !copy.isFile() || copy.isSymLink() ||
            QString::number(copy.size()) != parts[0] ||
            QString::number(copy.lastModified().toMSecsSinceEpoch()) != parts[1])
          continue;
        QFile::remove(path);
      }
      in.close();
    }
    // The record goes even when it could not be read, so a dead run is handled only once.
    QFile::remove(record.filePath());
  }
}

}  // namespace tvx::webview
