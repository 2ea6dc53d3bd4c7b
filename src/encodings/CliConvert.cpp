// tavrinox-cli convert [--from CP|auto] --to CP FILE [-o OUT]
//
// Streams the file through one converter per side in large blocks, so any size runs in
// constant memory. With -o the result goes to a temporary file beside OUT that replaces
// OUT only when everything was written.
#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringView>

#include <cerrno>
#include <optional>
#include <unistd.h>

#include "encodings/CharsetNames.h"
#include "encodings/CliCommands.h"
#include "encodings/Detection.h"
#include "encodings/EncodingTable.h"
#include "platform/AppPaths.h"
#include "platform/CodePageConverter.h"
#include "platform/LocaleInfo.h"

namespace tvx::encodings {
namespace {

// One mebibyte per read. Memory in use stays near this block plus one block's decoded text and
// encoded bytes, whatever the file size. A read shorter than this marks the last block.
constexpr qint64 kBlockSize = qint64(1) << 20;

// Status 1 also covers a failed detection and an unavailable detected code page. Status 3 means
// the output was written in full but something in it was replaced.
enum ExitCode { kOk = 0, kIoError = 1, kUsageError = 2, kLossy = 3 };

// from stays "auto" unless --from is given; an output of "-" is also taken as standard output.
struct ConvertArgs {
  QString from = QStringLiteral("auto");
  QString to;
  QString input;
  QString output;  // "" for stdout
};

// One line on stderr; returns the status to exit with.
int fail(QTextStream& err, int code, const QString& message) {
  err << "tavrinox-cli: " << message << '\n';
  err.flush();
  return code;
}

// An option takes its value from the next argument, or from the text after "=" when it starts with
// "--" ("--to=a=b" gives "a=b"). A repeated option keeps its last value. On failure *status gets
// the usage status and nullopt is returned; on success *status is left untouched.
std::optional<ConvertArgs> parseArgs(const QStringList& args, QTextStream& err, int* status) {
  ConvertArgs a;
  bool haveInput = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    QString* target = nullptr;
    QString name = arg;
    QString inlineValue;
    bool hasInline = false;
    if (arg.startsWith(u"--") && arg.contains(u'=')) {
      name = arg.section(u'=', 0, 0);
      inlineValue = arg.section(u'=', 1);
      hasInline = true;
    }
    if (name == u"--from") target = &a.from;
    else if (name == u"--to") target = &a.to;
    else if (name == u"-o" || name == u"--output") target = &a.output;
    if (target) {
      if (hasInline) {
        *target = inlineValue;
      } else if (i + 1 < args.size()) {
        *target = args[++i];
      } else {
        *status = fail(err, kUsageError, arg + QStringLiteral(" needs a value"));
        return std::nullopt;
      }
      // Rejects "--to=" and an empty next argument alike, so afterwards an empty a.to can only
      // mean --to was missing, and an empty a.output only that -o was not given.
      if (target->isEmpty()) {
        *status = fail(err, kUsageError, name + QStringLiteral(" needs a value"));
        return std::nullopt;
      }
      continue;
    }
    if (arg.startsWith(u'-') && arg != u"-") {
      *status = fail(err, kUsageError, QStringLiteral("convert: unknown option '%1'").arg(arg));
      return std::nullopt;
    }
    if (haveInput) {
      *status = fail(err, kUsageError, QStringLiteral("convert: one input file only ('%1')").arg(arg));
      return std::nullopt;
    }
    a.input = arg;
    haveInput = true;
  }
  if (a.to.isEmpty()) {
    *status = fail(err, kUsageError, QStringLiteral("convert: --to CP is required"));
    return std::nullopt;
  }
  if (!haveInput) {
    *status = fail(err, kUsageError, QStringLiteral("convert: no input file"));
    return std::nullopt;
  }
  return a;
}

// The code page named on the command line; 0 after reporting the error.
int resolveCodePage(const QString& text, QTextStream& err, int* status) {
  const int cp = CodePageForCharsetName(text);
  if (cp == 0) {
    *status = fail(err, kUsageError, QStringLiteral("unknown code page '%1'").arg(text));
    return 0;
  }
  // A name in the table is not enough: a converter for that code page must also be usable on this
  // system.
  if (!platform::CodePageConverter(cp).isValid()) {
    *status = fail(err, kUsageError,
                   QStringLiteral("code page %1 (%2) is not available").arg(cp).arg(CharsetNameForCodePage(cp)));
    return 0;
  }
  return cp;
}

// Reads until the buffer is full or the input ends; -1 on a read error.
qint64 readBlock(QFile& in, char* data, qint64 size) {
  qint64 got = 0;
  // Loops because standard input and pipes may return fewer bytes than asked. Stopping at the
  // first short read would make the caller take a partial block for the last one.
  while (got < size) {
    const qint64 n = in.read(data + got, size - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += n;
  }
  return got;
}

// The encoding of a file from its first block, as the editor decides it when it opens a
// file: a UTF-16 byte-order mark first, then the detection of the thread locale's group.
// *skip is the length of a byte-order mark, which marks the encoding and is no text.
int detectCodePage(QByteArrayView head, qsizetype* skip, QString* problem) {
  *skip = 0;
  // The two-byte mark gives code page 1200 and the three-byte mark 65001. *skip lets the caller
  // drop the mark from the first block, so it is not converted as text.
  if (head.startsWith("\xFF\xFE")) {
    *skip = 2;
    return 1200;
  }
  if (head.startsWith("\xEF\xBB\xBF")) {
    *skip = 3;
    return 65001;
  }
  // A fresh table for the thread locale's group, group 0. Rows whose code page cannot be converted
  // are marked unavailable, so detection can never pick them. The tables are local to this call.
  EncodingState state;
  const platform::ThreadLocale thread = platform::DetectThreadLocale();
  state.threadLcid = thread.lcid;
  state.threadAnsiCodePage = thread.ansiCodePage;
  state.multiCodePath = platform::FindDataFile(
      platform::DetectAppPaths(QCoreApplication::applicationFilePath()), QStringLiteral("MultiCode.ini"));
  InitEncodingTable(state, QString());
  LoadLanguageGroup(state, 0);
  for (EncodingRow& row : state.table)
    if (!IsCodePageAvailable(row.codePage)) row.unavailable = 1;
  DetectionTables tables;
  // Only the first kFirstBlockSize bytes of the 1 MiB block are examined, as the editor sees a
  // file; scanDosT is off.
  const int row = DetectEncoding(state, tables, head.first(std::min<qsizetype>(head.size(), kFirstBlockSize)),
                                 false);
  if (row == kRowRtf) {
    *problem = QStringLiteral("the file is Rich Text Format; give --from to convert its bytes");
    return 0;
  }
  const int cp = ConversionCodePage(state, row);
  if (cp == 0) *problem = QStringLiteral("the encoding could not be determined; give --from");
  return cp;
}

bool writeAllTo(int fd, const char* data, qint64 size, int* error) {
  while (size > 0) {
    // Writes at most 1 GiB per call and loops on partial writes. An interrupted call is retried;
    // any other error is returned in *error.
    const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, qint64(1) << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

QString describeCharacter(char32_t c) {
  // Pads to at least four uppercase hex digits: 0xE9 gives "U+00E9", and 0x1F600 gives "U+1F600".
  return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

int RunConvertCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  int status = kOk;
  const std::optional<ConvertArgs> parsed = parseArgs(args, err, &status);
  if (!parsed) return status;
  const ConvertArgs& a = *parsed;

  const int toCp = resolveCodePage(a.to, err, &status);
  if (toCp == 0) return status;
  const bool autoFrom = a.from.compare(u"auto", Qt::CaseInsensitive) == 0;
  int fromCp = 0;
  if (!autoFrom) {
    fromCp = resolveCodePage(a.from, err, &status);
    if (fromCp == 0) return status;
  }

  QFile in;
  const bool fromStdin = a.input == u"-";
  const QString inName = fromStdin ? QStringLiteral("standard input") : a.input;
  if (fromStdin) {
    if (!in.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered))
      return fail(err, kIoError, inName + QStringLiteral(": ") + in.errorString());
  } else {
    if (QFileInfo(a.input).isDir())
      return fail(err, kIoError, inName + QStringLiteral(": is a folder, not a file"));
    in.setFileName(a.input);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
      return fail(err, kIoError, inName + QStringLiteral(": ") + in.errorString());
  }

  // The first block is read before any output is opened, because auto detection needs it and may
  // still fail.
  QByteArray block(kBlockSize, Qt::Uninitialized);
  qint64 got = readBlock(in, block.data(), kBlockSize);
  if (got < 0) return fail(err, kIoError, inName + QStringLiteral(": ") + in.errorString());

  qsizetype skip = 0;
  if (autoFrom) {
    QString problem;
    fromCp = detectCodePage(QByteArrayView(block.constData(), got), &skip, &problem);
    if (fromCp == 0) return fail(err, kIoError, inName + QStringLiteral(": ") + problem);
    if (!platform::CodePageConverter(fromCp).isValid())
      return fail(err, kIoError, QStringLiteral("%1: detected code page %2 (%3) is not available")
                                     .arg(inName).arg(fromCp).arg(CharsetNameForCodePage(fromCp)));
  }

  platform::CodePageConverter decoder(fromCp);
  platform::CodePageConverter encoder(toCp);

  QSaveFile saveFile;
  // An empty output or "-" sends raw bytes to descriptor 1. Otherwise QSaveFile writes beside OUT
  // and replaces OUT only on commit.
  const bool toStdout = a.output.isEmpty() || a.output == u"-";
  const QString outName = toStdout ? QStringLiteral("standard output") : a.output;
  if (!toStdout) {
    if (QFileInfo(a.output).isDir())
      return fail(err, kIoError, outName + QStringLiteral(": is a folder, not a file"));
    saveFile.setFileName(a.output);
    if (!saveFile.open(QIODevice::WriteOnly))
      return fail(err, kIoError, outName + QStringLiteral(": ") + saveFile.errorString());
  }
  // Text already buffered in out must reach standard output before the raw writes below, or it
  // would appear after the converted bytes.
  out.flush();

  QString text;
  QByteArray bytes;
  // The byte-order mark is skipped only in the first block.
  const char* data = block.constData() + skip;
  qint64 size = got - skip;
  for (;;) {
    // A block shorter than kBlockSize ends the input. A file of exactly 2 MiB reads 1 MiB, then 1
    // MiB, then 0 bytes, and that empty pass runs both converters once more with last set.
    const bool last = got < kBlockSize;
    text.resize(0);
    bytes.resize(0);
    // last tells each converter that no further input follows.
    decoder.decodeAppend(data, size, last, text);
    encoder.encodeAppend(text, last, bytes);
    if (toStdout) {
      int error = 0;
      if (!writeAllTo(STDOUT_FILENO, bytes.constData(), bytes.size(), &error))
        return fail(err, kIoError, outName + QStringLiteral(": ") + qt_error_string(error));
    } else if (saveFile.write(bytes) != bytes.size()) {
      // The reason is taken before cancelWriting, and the cancelled save leaves OUT as it was.
      const QString why = saveFile.errorString();
      saveFile.cancelWriting();
      return fail(err, kIoError, outName + QStringLiteral(": ") + why);
    }
    if (last) break;
    got = readBlock(in, block.data(), kBlockSize);
    // A read error after output began also abandons the save. On standard output, the bytes
    // already written stay.
    if (got < 0) {
      const QString why = in.errorString();
      if (!toStdout) saveFile.cancelWriting();
      return fail(err, kIoError, inName + QStringLiteral(": ") + why);
    }
    data = block.constData();
    size = got;
  }
  // Only a successful commit replaces OUT; a failure here is an I/O error even though every block
  // was converted.
  if (!toStdout && !saveFile.commit())
    return fail(err, kIoError, outName + QStringLiteral(": ") + saveFile.errorString());

  // Everything was written; say what did not survive.
  QStringList losses;
  // Losses are reported only once the output is complete, so status 3 comes with a full result.
  // Both counts share one line, e.g. "in.txt: 2 character(s) not in windows-1251 were written as
  // '?' (the first is U+20AC)".
  if (decoder.invalidSequences() > 0)
    losses << QStringLiteral("%1 byte sequence(s) invalid in %2 were replaced")
                  .arg(decoder.invalidSequences()).arg(CharsetNameForCodePage(fromCp));
  if (encoder.lostCharacters() > 0)
    losses << QStringLiteral("%1 character(s) not in %2 were written as '?' (the first is %3)")
                  .arg(encoder.lostCharacters()).arg(CharsetNameForCodePage(toCp))
                  .arg(describeCharacter(encoder.firstLostCharacter()));
  if (!losses.isEmpty()) return fail(err, kLossy, inName + QStringLiteral(": ") + losses.join(QStringLiteral("; ")));
  return kOk;
}

}  // namespace tvx::encodings
