#include "document/TextStreaming.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "document/HSRichEdit.h"
#include "document/RtfReader.h"
#include "document/RtfWriter.h"
#include "document/TextMirror.h"
#include "platform/AtomicFile.h"
#include "platform/CodePageConverter.h"
#include "platform/RegularFile.h"

namespace tvx::document {
namespace {

// Large blocks keep the per-block costs (progress, events, Esc) out of the way; the
// first block alone is small, because detection looks at no more.
constexpr qint64 kBlockSize = qint64(1) << 20;
constexpr qint64 kPreviewBytes = 4090;
constexpr qint64 kPreviewBlock = 4096;  // a preview reads no more than it shows
constexpr qint64 kLoadAllLimit = 999999;

// Opens the file a load reads, or says why it cannot. Only a regular file is opened: a
// folder opens on Linux, and opening a pipe waits for a writer that may never come.
bool OpenForLoad(const QString& path, QFile& file, LoadResult& r) {
  int err = 0;
  struct stat st;
  const int fd = platform::OpenRegularFile(path, err, &st);
  if (fd < 0) {
    const bool special = err == EINVAL && !S_ISREG(st.st_mode);
    r.errorNumber = special ? 0 : err;
    r.error = special ? platform::NotRegularFileText(st.st_mode) : qt_error_string(err);
    return false;
  }
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    r.errorNumber = EIO;
    r.error = file.errorString();
    ::close(fd);
    return false;
  }
  r.fileSize = file.size();
  return true;
}

// The line ends of a text read in pieces: those of its first line end, which may be a CR
// closing one piece with its LF opening the next.
class LineEndsSniffer {
 public:
  void look(QStringView piece) {
    if (piece.isEmpty() || state_ == State::Known) return;
    if (state_ == State::CrAtEnd) {
      ends_ = piece.front() == u'\n' ? LineEnds::CrLf : LineEnds::Cr;
      state_ = State::Known;
      return;
    }
    for (qsizetype i = 0; i < piece.size(); ++i) {
      if (piece[i] == u'\n') {
        ends_ = LineEnds::Lf;
        state_ = State::Known;
        return;
      }
      if (piece[i] == u'\r') {
        if (i + 1 == piece.size()) {
          state_ = State::CrAtEnd;
          return;
        }
        ends_ = piece[i + 1] == u'\n' ? LineEnds::CrLf : LineEnds::Cr;
        state_ = State::Known;
        return;
      }
    }
  }
  LineEnds ends() const { return state_ == State::CrAtEnd ? LineEnds::Cr : ends_; }

 private:
  enum class State { Unknown, CrAtEnd, Known };
  State state_ = State::Unknown;
  LineEnds ends_ = LineEnds::Lf;
};

}  // namespace

bool CanOpenForLoad(const QString& path, QString* error, int* errorNumber) {
  QFile file;
  LoadResult r;
  if (OpenForLoad(path, file, r)) return true;
  if (error) *error = r.error;
  if (errorNumber) *errorNumber = r.errorNumber;
  return false;
}

LineEnds DetectLineEnds(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') return LineEnds::Lf;
    if (text[i] == u'\r') return i + 1 < text.size() && text[i + 1] == u'\n' ? LineEnds::CrLf : LineEnds::Cr;
  }
  return LineEnds::Lf;
}

QString LineEndText(LineEnds ends) {
  switch (ends) {
    case LineEnds::CrLf: return QStringLiteral("\r\n");
    case LineEnds::Lf: return QStringLiteral("\n");
    case LineEnds::Cr: return QStringLiteral("\r");
  }
  return QStringLiteral("\r\n");
}

LoadResult LoadFromFile(HSRichEdit& edit, const QString& path, encodings::EncodingState& state,
                        encodings::DetectionTables& tables, const StreamHooks& hooks,
                        bool userChoseEncoding) {
  LoadResult r;
  QFile file;
  if (!OpenForLoad(path, file, r)) return r;

  if (state.currentGroup == -1 && state.currentEncoding == encodings::kRowAutomatic)
    state.currentEncoding = state.lastRow;
  // A byte-order mark decides by itself unless the user has just chosen another encoding.
  // It is not text: it stays out of the editor, and the UTF-8 one is written back on saving.
  const QByteArray head = file.peek(3);
  if ((!userChoseEncoding || state.currentEncoding == encodings::kRowUnicode) &&
      head.startsWith(QByteArrayLiteral("\xFF\xFE"))) {
    file.read(2);
    state.currentEncoding = encodings::kRowUnicode;
  } else if ((!userChoseEncoding || state.currentEncoding == encodings::kRowUtf8) &&
             head == QByteArrayLiteral("\xEF\xBB\xBF")) {
    file.read(3);
    state.currentEncoding = encodings::kRowUtf8;
    r.utf8Mark = true;
  }

  edit.SetStoredTextLength(int(std::min<qint64>(r.fileSize, std::numeric_limits<int>::max())));
  edit.SetIsLoadAllText(r.fileSize <= kLoadAllLimit);

  QByteArray block;
  qint64 position = file.pos();
  if (state.currentEncoding == encodings::kRowAutomatic) {
    block = file.read(encodings::kFirstBlockSize);
    state.currentEncoding = encodings::DetectEncoding(state, tables, block, hooks.scanDosT);
    if (!encodings::IsGroupAnsiEncoding(state)) {
      // Another code page, or Rich Text Format: the file is read again with it.
      r.ok = true;
      r.reloadNeeded = true;
      return r;
    }
  }
  const int codePage = encodings::ConversionCodePage(state, state.currentEncoding);
  platform::CodePageConverter converter(codePage);
  if (!converter.isValid()) {
    r.error = QStringLiteral("code page %1 is not available").arg(codePage);
    return r;
  }

  // Each block goes into the editor as soon as it is decoded: the first screen is there
  // at once, and the window answers between blocks while the rest is read. The plain
  // view lays out only what it shows, so the pieces cost no more than one whole text.
  edit.SetRichView(false);
  edit.BeginAppend(qsizetype(codePage == 1200 ? r.fileSize / 2 : r.fileSize));
  QString text;
  LineEndsSniffer lineEnds;
  bool hasZero = false;
  // Puts in what is due, step by step, with progress and Esc between the steps; false
  // when Esc stopped the load.
  const auto append = [&](bool all) {
    lineEnds.look(text);
    hasZero = hasZero || text.contains(QChar(0));
    edit.Append(text);
    text.clear();
    while (edit.AppendStep(all) && edit.AppendStepDue(all)) {
      const qsizetype inDocument = edit.Mirror().size();
      // What the steps have put in, as a share of what was read.
      const qint64 shown = qint64(double(position) * double(inDocument) / double(inDocument + edit.AppendPending()));
      if (hooks.progress) hooks.progress(shown, r.fileSize);
      if (hooks.previewOnly) continue;
      if (hooks.escapePressed && hooks.escapePressed()) {
        if (hooks.loadInterrupted) hooks.loadInterrupted();
        r.interrupted = true;
        return false;
      }
    }
    return true;
  };
  for (;;) {
    if (block.isEmpty()) {
      errno = 0;
      block = file.read(hooks.previewOnly ? kPreviewBlock : kBlockSize);
    }
    if (block.isEmpty()) {
      if (file.error() != QFileDevice::NoError) {
        r.errorNumber = errno;
        r.error = file.errorString();
      }
      break;
    }
    converter.decodeAppend(block.constData(), block.size(), false, text);
    position += block.size();
    block.clear();
    if (!append(hooks.previewOnly)) break;
    if (hooks.progress) hooks.progress(position, r.fileSize);
    if (hooks.previewOnly && position > kPreviewBytes) {
      r.interrupted = true;
      break;
    }
    if (hooks.escapePressed && hooks.escapePressed()) {
      if (hooks.loadInterrupted) hooks.loadInterrupted();
      r.interrupted = true;
      break;
    }
  }
  if (!r.interrupted) {
    converter.decodeAppend(nullptr, 0, true, text);
    append(true);
  }
  // Stopped: what is in stays, the rest of what was read is left out.
  edit.EndAppend(r.interrupted);
  // Undecodable bytes, or NUL bytes of a binary file (whose line-end bytes would also
  // be rewritten on saving): the text is not the file's exact contents.
  r.damaged = converter.invalidSequences() > 0 || (codePage != 1200 && hasZero);
  r.lineEnds = lineEnds.ends();
  r.ok = r.error.isEmpty();
  if (r.interrupted || !r.ok) edit.SetIsLoadAllText(false);
  return r;
}

LoadResult LoadRtfFromFile(HSRichEdit& edit, const QString& path, int ansiCodePage, const StreamHooks& hooks) {
  LoadResult r;
  QFile file;
  if (!OpenForLoad(path, file, r)) return r;
  // A preview shows what the head of the file holds, as for text.
  const QByteArray data = hooks.previewOnly ? file.read(kPreviewBlock) : file.readAll();
  if (file.error() != QFileDevice::NoError) {
    r.error = file.errorString();
    return r;
  }
  edit.SetRichView(true);
  edit.SetText(QString());
  QTextDocument* doc = edit.Document();
  // Loading is not an edit to take back.
  const bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  bool escaped = false;
  RtfReadOptions options;
  if (!hooks.previewOnly) {
    options.step = [&](qint64 done, qint64 total) {
      if (hooks.progress) hooks.progress(done, total);
      escaped = hooks.escapePressed && hooks.escapePressed();
      return !escaped;
    };
  }
  QTextCursor cursor(doc);
  const RtfReadResult read = ReadRtf(data, cursor, ansiCodePage, options);
  doc->setUndoRedoEnabled(undo);
  edit.SetSelection(0, 0);
  // Said once the editor shows what was read.
  if (escaped && hooks.loadInterrupted) hooks.loadInterrupted();
  r.ok = read.ok;
  r.error = read.error;
  if (read.tooManyFonts)
    r.warning = QStringLiteral("В файле '%1' больше %2 разных шрифтов: текст в остальных показан основным шрифтом.")
                    .arg(path)
                    .arg(kRtfMaxFonts);
  r.interrupted = read.interrupted || (hooks.previewOnly && data.size() < r.fileSize);
  // Saving would write the replaced fonts over the file's own.
  r.damaged = (read.truncated && !r.interrupted) || read.tooManyFonts;
  r.lineEnds = LineEnds::CrLf;
  edit.SetIsLoadAllText(!r.interrupted);
  return r;
}

SaveResult SaveRtfToFile(const HSRichEdit& edit, const QString& path, int ansiCodePage) {
  SaveResult r;
  QString error;
  r.ok = platform::writeFileAtomically(path, WriteRtf(*edit.Document(), 0, -1, ansiCodePage), &error);
  r.error = error;
  return r;
}

SaveResult SaveToFile(const HSRichEdit& edit, const QString& path, const encodings::EncodingState& state,
                      TextForm form, const StreamHooks& hooks, bool allowLoss, int from, int to) {
  SaveResult r;
  int row = state.currentEncoding;
  if (row < 0) row = state.lastRow;
  LineEnds lineEnds = form.lineEnds;
  const int macRow = encodings::FindRowByKind(state, encodings::kKindMac);
  if (row == macRow && macRow >= 0) lineEnds = LineEnds::Cr;
  const int codePage = encodings::ConversionCodePage(state, row);
  platform::CodePageConverter converter(codePage);
  if (!converter.isValid()) {
    r.error = QStringLiteral("code page %1 is not available").arg(codePage);
    return r;
  }

  const TextMirror& text = edit.Mirror();
  const qsizetype begin = std::clamp<qsizetype>(from, 0, text.size());
  const qsizetype end = to < 0 ? text.size() : std::clamp<qsizetype>(to, begin, text.size());
  const QString ending = LineEndText(lineEnds);

  platform::AtomicFileWriter writer;
  if (!writer.begin(path)) {
    r.error = writer.error();
    return r;
  }
  if ((row == encodings::kRowUnicode && !writer.write("\xFF\xFE", 2)) ||
      (row == encodings::kRowUtf8 && form.utf8Mark && !writer.write("\xEF\xBB\xBF", 3))) {
    r.error = writer.error();
    return r;
  }
  QByteArray out;
  constexpr qsizetype kChunk = qsizetype(1) << 20;
  for (qsizetype pos = begin; pos < end; pos += kChunk) {
    QString chunk = text.mid(pos, std::min(kChunk, end - pos));
    if (ending != u"\r") chunk.replace(u'\r', ending);
    out.clear();
    converter.encodeAppend(chunk, pos + kChunk >= end, out);
    if (converter.lostCharacters() > 0 && !allowLoss) {
      writer.abort();
      r.lossy = true;
      r.firstLost = converter.firstLostCharacter();
      return r;
    }
    if (!writer.write(out)) {
      r.error = writer.error();
      return r;
    }
    if (hooks.progress) hooks.progress(pos - begin + chunk.size(), end - begin);
  }
  if (begin == end) {
    out.clear();
    converter.encodeAppend(QStringView(), true, out);
    writer.write(out);
  }
  if (!writer.commit()) {
    r.error = writer.error();
    return r;
  }
  r.lossy = converter.lostCharacters() > 0;
  r.firstLost = converter.firstLostCharacter();
  r.ok = true;
  return r;
}

}  // namespace tvx::document
