#include "integration/ShellOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "integration/CommandTemplates.h"
#include "messages/Catalogs.h"
#include "platform/ProgramStarter.h"
#include "platform/UrlOpener.h"

namespace tvx::integration {

namespace {

// The result codes of the desktop's shell that we can meet here.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;
constexpr int kOtherError = 1;

struct ErrorRow {
  int code;
  int number;  // 0: the code minus 2147220456
  const char* message;
};

constexpr ErrorRow kErrors[] = {
    {0, 7, "Out of memory"},
    {2, 53, "File not found"},
    {3, 76, "Path not found"},
    {5, 75, "Path/file access error"},
    {8, 7, "Out of memory"},
    {11, 0, "The executable file is invalid or corrupt"},
    {26, 75, "A sharing violation occurred"},
    {27, 0, "This file type does not have a valid file association"},
    {28, 286, "The file could not be opened due to time out. Please try again in a moment"},
    {29, 285, "The file could not be opened because the DDE transaction failed. Please try again in a moment"},
    {30, 285, "The file could not be opened because the target application is busy. Please try again in a moment"},
    {31, 0, "No application is associated with this file type"},
    {32, 48, "The specified dynamic-link library was not found"},
};

bool IsAddress(const QString& file) {
  // "mailto:x", "https://x": a scheme of two letters or more (one letter would be a drive).
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(file).hasMatch();
}

}  // namespace

QString ShellErrorText(const QString& file, int code) {
  const QString head = messages::CatalogText(14, 4, {file});
  const ErrorRow* row = nullptr;
  for (const ErrorRow& r : kErrors)
    if (r.code == code) row = &r;
  const QString message = row ? QString::fromUtf8(row->message)
                              : QStringLiteral("An error occurred occurred whilst trying to open or print the selected file");
  const qint32 number = row && row->number ? row->number : static_cast<qint32>(static_cast<qint64>(code) - 2147220456LL);
  return head + QStringLiteral("\r\n\r\n") + message + QStringLiteral(" (") + QString::number(number) + u')';
}

QString Shell_Open(const QString& file, const QStringList& arguments, const QString& folder, const Starters& starters) {
  if (file.isEmpty()) return messages::CatalogText(14, 4, {file});
  if (!folder.isEmpty() && !QFileInfo(folder).isDir()) return ShellErrorText(file, kPathNotFound);

  if (IsAddress(file) && !QFileInfo::exists(file))
    return starters.desktop.open(QUrl(file)) ? QString() : ShellErrorText(file, kNoAssociation);

  // A name with no folder is looked for on PATH, a relative path in the working folder.
  QString program;
  if (!file.contains(u'/')) {
    program = QStandardPaths::findExecutable(file);
    if (program.isEmpty() && !folder.isEmpty() && QFileInfo(QDir(folder).filePath(file)).isFile())
      program = QDir(folder).filePath(file);
  } else {
    program = QDir::isRelativePath(file) && !folder.isEmpty() ? QDir(folder).filePath(file) : file;
  }
  const QFileInfo info(program.isEmpty() ? file : program);
  if (program.isEmpty() || !info.exists()) return ShellErrorText(file, kFileNotFound);

  if (info.isFile() && info.isExecutable()) {
    QString why;
    if (starters.programs.start({info.absoluteFilePath(), arguments, folder}, &why)) return QString();
    return ShellErrorText(file, why.contains(QLatin1String("ermission")) ? kAccessDenied : kOtherError);
  }
  // A document or a folder: its own program shows it; the arguments have no place there.
  return starters.desktop.open(QUrl::fromLocalFile(info.absoluteFilePath())) ? QString()
                                                                             : ShellErrorText(file, kNoAssociation);
}

QString OpenWithDesktop(const QString& path, const Starters& starters) {
  const QFileInfo info(path);
  if (!info.exists()) return ShellErrorText(path, kFileNotFound);
  return starters.desktop.open(QUrl::fromLocalFile(info.absoluteFilePath())) ? QString()
                                                                             : ShellErrorText(path, kNoAssociation);
}

QString RunCommandLine(const QString& commandLine, const QString& folder, const Starters& starters) {
  // Split as the templates are: what the line holds reaches the program as its arguments,
  // and no shell ever reads them.
  const CommandParts parts = SplitCommandLine(commandLine);
  return Shell_Open(parts.program, SplitArguments(parts.parameters), folder, starters);
}

}  // namespace tvx::integration
