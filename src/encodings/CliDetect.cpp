// tavrinox-cli detect [--group LCID] [--verbose] FILE...
//
// The editor's own detection on the editor's first block of each file, with the shipped
// "MultiCode.ini": one line "PATH: CHARSET" per file.
#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "encodings/CharsetNames.h"
#include "encodings/CliCommands.h"
#include "encodings/Detection.h"
#include "encodings/EncodingNames.h"
#include "encodings/EncodingTable.h"
#include "platform/AppPaths.h"
#include "platform/LocaleInfo.h"

namespace tvx::encodings {
namespace {

// Status 1 when any file could not be read; the other files are still reported.
enum ExitCode { kOk = 0, kFileError = 1, kUsageError = 2 };

struct DetectArgs {
  int groupLcid = 0;  // 0: the thread locale
  bool verbose = false;
  QStringList files;
};

// Everything after "--" is a file name, as is any argument not starting with "-" and a lone "-".
// "--group" takes the next argument or the text after "--group=", which must be a positive whole
// number. An empty file list is an error.
bool parseArgs(const QStringList& args, DetectArgs& out, QString& problem) {
  bool optionsEnd = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (optionsEnd || !a.startsWith(u'-') || a == u"-") {
      out.files.append(a);
    } else if (a == u"--") {
      optionsEnd = true;
    } else if (a == u"--verbose" || a == u"-v") {
      out.verbose = true;
    } else if (a == u"--group" || a.startsWith(u"--group=")) {
      QString value;
      if (a == u"--group") {
        if (++i >= args.size()) {
          problem = QStringLiteral("--group needs a locale number");
          return false;
        }
        value = args[i];
      } else {
        value = a.mid(8);
      }
      bool ok = false;
      out.groupLcid = value.toInt(&ok);
      if (!ok || out.groupLcid <= 0) {
        problem = QStringLiteral("--group needs a locale number, not '%1'").arg(value);
        return false;
      }
    } else {
      problem = QStringLiteral("unknown option '%1'").arg(a);
      return false;
    }
  }
  if (out.files.isEmpty()) problem = QStringLiteral("no file given");
  return !out.files.isEmpty();
}

// The first block of the file, as the editor's loading reads it.
bool readFirstBlock(const QString& path, QByteArray& block, QString& problem) {
  // Reads up to kFirstBlockSize bytes with POSIX calls, retrying interrupted reads. block is then
  // resized to what was read, so a 100-byte file gives 100 bytes.
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  block.resize(kFirstBlockSize);
  qsizetype got = 0;
  while (got < kFirstBlockSize) {
    const ssize_t n = ::read(fd, block.data() + got, size_t(kFirstBlockSize - got));
    if (n < 0) {
      if (errno == EINTR) continue;
      problem = QString::fromLocal8Bit(std::strerror(errno));
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += n;
  }
  ::close(fd);
  block.resize(got);
  return true;
}

QString charsetOfRow(const EncodingState& state, int row) {
  // RTF has no code page of its own; a row without one prints "unknown".
  if (row == kRowRtf) return QStringLiteral("RTF");
  const int cp = ConversionCodePage(state, row);
  return cp == 0 ? QStringLiteral("unknown") : CharsetNameForCodePage(cp);
}

}  // namespace

int RunDetectCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  DetectArgs a;
  QString problem;
  if (!parseArgs(args, a, problem)) {
    err << "tavrinox-cli detect: " << problem << "\n"
        << "usage: tavrinox-cli detect [--group LCID] [--verbose] FILE...\n";
    return kUsageError;
  }

  EncodingState state;
  const platform::ThreadLocale thread = platform::DetectThreadLocale();
  state.threadLcid = thread.lcid;
  state.threadAnsiCodePage = thread.ansiCodePage;
  state.multiCodePath = platform::FindDataFile(
      platform::DetectAppPaths(QCoreApplication::applicationFilePath()), QStringLiteral("MultiCode.ini"));
  // A --group equal to the thread locale counts as the default. Any other number is passed as the
  // locale list, and group 1 is loaded instead of group 0.
  const bool otherGroup = a.groupLcid != 0 && a.groupLcid != thread.lcid;
  InitEncodingTable(state, otherGroup ? QString::number(a.groupLcid) : QString());
  if (!LoadLanguageGroup(state, otherGroup ? 1 : 0)) {
    err << "tavrinox-cli detect: no language group for locale " << a.groupLcid << "\n";
    return kUsageError;
  }
  if (state.multiCodePath.isEmpty())
    err << "tavrinox-cli detect: MultiCode.ini not found; only RTF, MAC, UTF-16 and "
           "plain text can be told apart\n";
  // As the encoding menu does: code pages this system cannot convert are never detected.
  for (EncodingRow& row : state.table)
    if (!IsCodePageAvailable(row.codePage)) row.unavailable = 1;
  // The process-wide tables are marked stale, so the first DetectEncoding loads them for this
  // group; later files reuse them.
  DetectionTables& tables = ProcessDetectionTables();
  state.detectionTablesStale = true;

  int status = kOk;
  QByteArray block;
  for (const QString& path : a.files) {
    if (!readFirstBlock(path, block, problem)) {
      // Results printed so far are flushed first, so the error line follows them in order; the
      // remaining files are still examined.
      out.flush();
      err << "tavrinox-cli detect: " << path << ": " << problem << "\n";
      err.flush();
      status = kFileError;
      continue;
    }
    int row;
    if (block.startsWith("\xFF\xFE")) {
      row = kRowUnicode;  // read as Unicode whatever the encoding, without detection
    } else {
      // Reset for each file because DetectEncoding ignores CRs while the current encoding is the
      // Unicode row, which would switch off the lone-CR rule.
      state.currentEncoding = kRowAutomatic;
      row = DetectEncoding(state, tables, block, false);
    }
    out << path << ": " << charsetOfRow(state, row);
    // Verbose output adds the table row number and its display name.
    if (a.verbose) out << " (row " << row << ", " << EncodingName(state, row, false) << ")";
    out << "\n";
  }
  out.flush();
  return status;
}

}  // namespace tvx::encodings
