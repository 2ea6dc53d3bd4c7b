/*
 * Reads whole regular files and turns their bytes into text, and encodes text and writes it back
 * to files. Reading refuses non-regular files and files over a size limit. Decoding picks a code
 * page from the caller's encoding row, or from a leading FF FE or "{\rtf" head. Writing either
 * replaces the file atomically or appends to it; a failed append cuts the file back to its old
 * length. Every error goes out as text through an optional QString pointer. The file also finds
 * the line-end style of an existing file and formats byte counts for display.
 */
#include "document/TextFiles.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/CodePageConverter.h"
#include "platform/RegularFile.h"

namespace tvx::document {
namespace {

// The two-byte head of UTF-16 little-endian files. DecodeFileText looks for it, and EncodeText
// gives it to code page 1200 as the mark to write.
const QByteArray kUnicodeMark("\xFF\xFE", 2);

// Every error argument is optional; with a null pointer the message is simply dropped.
void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

// "<description> (<number>)."
QString readFailure(int err, const QString& description = QString()) {
  // With no description, the system's text for err is used. The number follows in parentheses,
  // then a full stop.
  return (description.isEmpty() ? qt_error_string(err) : description) + QStringLiteral(" (") +
         QString::number(err) + QStringLiteral(").");
}

QString notRegularText() {
  return QStringLiteral("Это не обычный файл (папка, устройство, канал или сокет)");
}

// Owns a descriptor and closes it on destruction, so each early return closes the file. release()
// hands the descriptor over, so the caller can check close's result without the destructor closing
// it a second time.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

// Appends: the mark goes in front when the file was missing or empty, the line break when
// it was not. A failed write cuts the file back to its old length.
bool appendBytes(const QString& path, const QByteArray& data, const QByteArray& lineBreak,
                 const QByteArray& markWhenEmpty, QString* error) {
  const QByteArray name = QFile::encodeName(path);
  Fd file;
  // O_NONBLOCK: a pipe without a reader must not hang the program.
  file.fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (file.fd < 0) {
    setError(error, qt_error_string(errno));
    return false;
  }
  // fstat runs on the open descriptor, so the regular-file test checks the very file that will be
  // written. O_NONBLOCK only keeps the open from waiting on a FIFO, which is then refused here.
  struct stat st;
  if (::fstat(file.fd, &st) != 0) {
    setError(error, qt_error_string(errno));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    setError(error, notRegularText());
    return false;
  }
  // st_size is the length before writing. It decides between mark and break: a missing file (just
  // created) or an empty one gets only the mark, any other gets only the break. It is also the
  // length a failed write cuts back to.
  const bool empty = st.st_size == 0;
  QByteArray out;
  out.reserve(markWhenEmpty.size() + lineBreak.size() + data.size());
  if (empty) out += markWhenEmpty;
  else out += lineBreak;
  out += data;
  int err = 0;
  // Success needs both the full write and fsync. The writer fills err when it fails; when fsync
  // fails instead, err is still 0 and errno is taken.
  if (!platform::writeAllToDescriptor(file.fd, out, err) || ::fsync(file.fd) != 0) {
    if (err == 0) err = errno;
    if (::ftruncate(file.fd, st.st_size) != 0) {
      // The old bytes are still there; only the tail may be left over.
    }
    setError(error, qt_error_string(err));
    return false;
  }
  // close's result is checked too, since a failing close is reported as a failed append.
  if (::close(file.release()) != 0) {
    setError(error, qt_error_string(errno));
    return false;
  }
  return true;
}

bool replaceFile(const QString& path, const QByteArray& data, QString* error) {
  QString why;
  // On failure, the writer's message has the file name cut from its front: "x.txt: Permission
  // denied" becomes "Permission denied". When the exact path prefix is absent, everything up to
  // the first ": " is cut.
  if (platform::writeFileAtomically(path, data, &why)) return true;
  // The writer names the file in front of the description; the caller's message names it already.
  const QString prefix = path + QStringLiteral(": ");
  if (why.startsWith(prefix)) why.remove(0, prefix.size());
  else if (const qsizetype colon = why.indexOf(QStringLiteral(": ")); colon >= 0) why.remove(0, colon + 2);
  setError(error, why);
  return false;
}

QByteArray lineBreakBytes(bool crOnly) { return crOnly ? QByteArrayLiteral("\r") : QByteArrayLiteral("\r\n"); }

int winRow(const encodings::EncodingState& state) {
  const int row = encodings::FindRowByKind(state, encodings::kKindWin);
  // Falls back to the system row when the group has no WIN-kind row.
  return row >= 0 ? row : encodings::kRowSystem;
}

}  // namespace

QByteArray ReadFileBytes(const QString& path, QString* error, bool* ok, qint64 maxBytes) {
  if (ok) *ok = false;
  QByteArray bytes;
  int err = 0;
  // EINVAL and EFBIG get their own descriptions. With the default 256 MiB limit, the size message
  // shows 256.
  if (!platform::ReadRegularFile(path, maxBytes, bytes, err)) {
    if (err == EINVAL) setError(error, readFailure(EINVAL, notRegularText()));
    else if (err == EFBIG)
      setError(error, readFailure(EFBIG, QStringLiteral("Файл больше %1 МБ: такие файлы целиком не читаются")
                                             .arg(maxBytes / (1024 * 1024))));
    else setError(error, readFailure(err));
    return {};
  }
  if (ok) *ok = true;
  return bytes;
}

bool DecodeFileText(const QByteArray& bytes, int& encodingRow, const encodings::EncodingState& state,
                    QString& text, bool* unicode, bool forInsert) {
  // The caller's declaration is read before *unicode is reset, because the same flag carries the
  // answer out.
  const bool declared = unicode && *unicode;
  if (unicode) *unicode = false;
  const bool automatic = encodingRow == encodings::kRowAutomatic;
  int codePage = 0;
  // UTF-16 is chosen when the caller declares it, or when the bytes start with FF FE and the row
  // is automatic or the read is for insert. A declared read keeps the caller's row; a detected one
  // moves it to the WIN row.
  if (declared || ((automatic || forInsert) && bytes.startsWith(kUnicodeMark))) {
    if (!declared) encodingRow = winRow(state);
    if (unicode) *unicode = true;
    codePage = 1200;
  } else {
    if (automatic) {
      encodingRow = winRow(state);
      // Example: automatic row and bytes "{\rtf1..." give encodingRow = kRowRtf, yet the code page
      // below comes from the WIN row.
      if (bytes.startsWith("{\\rtf")) encodingRow = encodings::kRowRtf;
    }
    // RTF is read as the text of the group's ANSI code page.
    codePage = encodings::ConversionCodePage(state, encodingRow == encodings::kRowRtf ? winRow(state) : encodingRow);
    // A row with no conversion code page falls back to the thread's ANSI code page.
    if (codePage == 0) codePage = state.threadAnsiCodePage;
  }
  platform::CodePageConverter converter(codePage);
  if (!converter.isValid()) {
    text.clear();
    return false;
  }
  // The final flag is set because the bytes are the whole file, so an incomplete trailing sequence
  // is flushed rather than held for more input.
  text = converter.decode(bytes.constData(), bytes.size(), true);
  // For code pages 1200 and 65001 a leading U+FEFF is dropped, so the file's mark never shows up
  // as text.
  if ((codePage == 1200 || codePage == 65001) && text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return true;
}

QString ReadTextFile(const QString& path, int& encodingRow, const encodings::EncodingState& state, bool* unicode,
                     QString* error, bool forInsert, bool* ok, qint64 maxBytes) {
  // The result flag is cleared before the read; decode failures then return with it still false.
  bool read = false;
  const QByteArray bytes = ReadFileBytes(path, error, &read, maxBytes);
  if (ok) *ok = false;
  if (!read) {
    if (unicode) *unicode = false;
    return {};
  }
  QString text;
  if (!DecodeFileText(bytes, encodingRow, state, text, unicode, forInsert)) {
    setError(error, readFailure(EINVAL, QStringLiteral("Кодировка текста недоступна")));
    return {};
  }
  if (ok) *ok = true;
  return text;
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes, int mode, bool crOnly, QString* error) {
  QByteArray data = bytes;
  // Only CR LF pairs are shortened; a lone LF stays. Example: "a\r\nb\n" becomes "a\rb\n".
  if (crOnly) data.replace("\r\n", "\r");
  if (mode == kWriteReplace || mode == kWriteReplaceSelection) return replaceFile(path, data, error);
  // Plain appends get no line break, and single-byte text gets no mark even when the file is
  // empty.
  return appendBytes(path, data, mode == kWriteAppendLine ? lineBreakBytes(crOnly) : QByteArray(), QByteArray(),
                     error);
}

bool EncodeText(QStringView text, LineEnds ends, int codePage, EncodedText& out, QString* error) {
  platform::CodePageConverter converter(codePage);
  if (!converter.isValid()) {
    setError(error, QStringLiteral("Кодовая страница %1 недоступна").arg(codePage));
    return false;
  }
  const QString lineEnd = ends == LineEnds::Cr ? QStringLiteral("\r") : ends == LineEnds::Lf ? QStringLiteral("\n")
                                                                                        : QStringLiteral("\r\n");
  // CrLf is the form the text already has, so it is encoded directly. Other line-end styles work
  // on a copy with each CR LF replaced.
  if (ends != LineEnds::CrLf) out.data = converter.encode(text.toString().replace(QLatin1String("\r\n"), lineEnd), true);
  else out.data = converter.encode(text, true);
  // The lost character is read before reset(), which starts the line break's encoding from a fresh
  // state.
  out.firstLost = converter.firstLostCharacter();
  converter.reset();
  out.lineBreak = converter.encode(lineEnd, true);
  // Only UTF-16 gets a mark; every other code page writes its data bare.
  out.mark = codePage == 1200 ? kUnicodeMark : QByteArray();
  return true;
}

std::optional<LineEnds> FileLineEnds(const QString& path, int codePage) {
  int err = 0;
  Fd file;
  file.fd = platform::OpenRegularFile(path, err);
  platform::CodePageConverter converter(codePage);
  if (file.fd < 0 || !converter.isValid()) return std::nullopt;
  // The file is decoded in 64 KiB blocks, and scanning stops at the first line end, so a large
  // file is not read whole.
  char block[65536];
  QString piece;
  bool crBefore = false;  // the last character seen is a CR: what follows decides
  for (;;) {
    const ssize_t n = ::read(file.fd, block, sizeof block);
    // An interrupted read is retried. Any other error is treated like end of file.
    if (n < 0 && errno == EINTR) continue;
    const bool end = n <= 0;
    piece.clear();
    // On the last call the converter is flushed, so characters split across blocks still decode.
    converter.decodeAppend(block, end ? 0 : n, end, piece);
    for (const QChar c : std::as_const(piece)) {
      // crBefore carries across blocks, so a CR at the end of one block and an LF at the start of
      // the next still count as CrLf. Example: "ab\rcd" gives Cr, "ab\r\ncd" gives CrLf, "ab\n"
      // gives Lf.
      if (crBefore) return c == u'\n' ? LineEnds::CrLf : LineEnds::Cr;
      if (c == u'\n') return LineEnds::Lf;
      crBefore = c == u'\r';
    }
    // A file ending in a bare CR reports Cr. A file with no CR or LF gives no answer.
    if (end) return crBefore ? std::optional<LineEnds>(LineEnds::Cr) : std::nullopt;
  }
}

bool WriteEncodedText(const QString& path, const EncodedText& text, int mode, QString* error) {
  // A replace writes the mark first whenever EncodedText has one.
  if (mode == kWriteReplace || mode == kWriteReplaceSelection) return replaceFile(path, text.mark + text.data, error);
  // For appends the mark is passed as the empty-file head, so only a missing or empty file
  // receives it.
  return appendBytes(path, text.data, mode == kWriteAppendLine ? text.lineBreak : QByteArray(), text.mark, error);
}

bool WriteTextFile(const QString& path, QStringView text, int mode, bool crOnly, int codePage, QString* error) {
  EncodedText encoded;
  return EncodeText(text, crOnly ? LineEnds::Cr : LineEnds::CrLf, codePage, encoded, error) &&
         WriteEncodedText(path, encoded, mode, error);
}

QString SizeText(qint64 bytes) {
  QLocale locale;
  const QString exact = locale.toString(bytes);
  if (bytes < 1024) return exact + QStringLiteral(" bytes");
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  // The unit is chosen by whole KiB k, which gives about three significant digits. Example: 2,560
  // bytes gives k=2, hence "2.50KB". 1,024,000 bytes gives k=1000, hence "0.98MB". 1,572,864 bytes
  // gives "1.50MB".
  const qint64 k = bytes / 1024;
  const double kb = double(bytes) / 1024.0;
  const double mb = double(bytes) / 1048576.0;
  QString value;
  if (k < 10) value = locale.toString(kb, 'f', 2) + QStringLiteral("KB");
  else if (k < 100) value = locale.toString(kb, 'f', 1) + QStringLiteral("KB");
  else if (k < 1000) value = locale.toString(kb, 'f', 0) + QStringLiteral("KB");
  else if (k < 10000) value = locale.toString(mb, 'f', 2) + QStringLiteral("MB");
  else if (k < 100000) value = locale.toString(mb, 'f', 1) + QStringLiteral("MB");
  else if (k < 1000000) value = locale.toString(mb, 'f', 0) + QStringLiteral("MB");
  else value = locale.toString(mb / 1024.0, 'f', 2) + QStringLiteral("GB");
  // The group separators are dropped only from the rounded value; the exact count in parentheses
  // keeps them.
  return value + QStringLiteral(" (") + exact + QStringLiteral(" bytes)");
}

}  // namespace tvx::document
