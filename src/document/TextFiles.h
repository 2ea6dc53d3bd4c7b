#pragma once
// Whole text files in one go: the reader and writer that insert-from-file, save-selection
// and the program's own lists use, and the size text of the properties box.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

#include "document/DocumentState.h"

#include "encodings/EncodingTable.h"

namespace tvx::document {

// Files larger than this are refused rather than read whole into memory.
constexpr qint64 kMaxWholeFileBytes = qint64(256) * 1024 * 1024;

// Write modes of the whole-file writer.
enum WriteMode {
  kWriteReplace = 0,           // replaced atomically: the old file stays until the new one is complete
  kWriteReplaceSelection = 1,  // the same, used when saving a selection
  kWriteAppend = 2,            // the bytes go at the end of the file (made when missing)
  kWriteAppendLine = 3,        // the same, after a line break unless the file is empty
};

// All bytes of a regular file. Folders, devices, pipes and files over maxBytes are
// refused. On failure the result is empty and *error holds the system's description,
// " (", the error number and ")." — the tail of the read-failure message.
QByteArray ReadFileBytes(const QString& path, QString* error = nullptr, bool* ok = nullptr,
                         qint64 maxBytes = kMaxWholeFileBytes);

// File bytes as text.
//   encodingRow in: a row of state.table, or -1 (automatic: the WIN row of the group).
//   unicode in: the caller declares the file UTF-16 little-endian; out: it was read so.
//   forInsert: the read serves the insert-from-file dialog, which honours a FF FE head
//   whatever row was chosen.
// With -1 (or forInsert) bytes that begin with FF FE are UTF-16 LE: *unicode becomes
// true and encodingRow the WIN row. With -1, bytes that begin with "{\rtf" set
// encodingRow to the RTF row (the text is still decoded as the WIN row's). Otherwise -1
// becomes the WIN row and the bytes are decoded with the row's code page. A byte-order
// mark at the head of UTF-16 or UTF-8 is not part of the text. False when the row's code
// page cannot be converted.
bool DecodeFileText(const QByteArray& bytes, int& encodingRow, const encodings::EncodingState& state,
                    QString& text, bool* unicode = nullptr, bool forInsert = false);

// ReadFileBytes, then DecodeFileText. On failure the result is empty, *ok false, and
// *error as for ReadFileBytes.
QString ReadTextFile(const QString& path, int& encodingRow, const encodings::EncodingState& state,
                     bool* unicode = nullptr, QString* error = nullptr, bool forInsert = false,
                     bool* ok = nullptr, qint64 maxBytes = kMaxWholeFileBytes);

// Writes bytes (single-byte text) in the given mode. crOnly: every CR LF becomes CR and
// mode 3's line break is CR (otherwise CR LF). On failure nothing of the old file is lost
// and *error holds the system's description.
bool WriteFileBytes(const QString& path, const QByteArray& bytes, int mode, bool crOnly,
                    QString* error = nullptr);

// Text encoded for a file: codePage a Windows code page (1200 is UTF-16 LE); every CR LF
// of the text becomes the line end of ends. Characters the code page cannot hold become
// '?'; firstLost names the first of them (0 when every one fits), so that the caller can
// ask before writing.
struct EncodedText {
  QByteArray data;
  QByteArray lineBreak;  // mode 3's break in the same encoding
  QByteArray mark;       // FF FE for UTF-16
  char32_t firstLost = 0;
};
// False, with *error, when the code page cannot be converted.
bool EncodeText(QStringView text, LineEnds ends, int codePage, EncodedText& out, QString* error = nullptr);

// The line ends of the text a regular file holds, read in codePage: those of its first
// line end. None for a file that is missing, unreadable, not regular or has no line end.
std::optional<LineEnds> FileLineEnds(const QString& path, int codePage);

// Writes encoded text in the given mode. UTF-16 gets the mark FF FE when the file is
// replaced, or when it is appended to but was missing or empty; never a second one. On
// failure nothing of the old file is lost and *error holds the system's description.
bool WriteEncodedText(const QString& path, const EncodedText& text, int mode, QString* error = nullptr);

// EncodeText, then WriteEncodedText.
bool WriteTextFile(const QString& path, QStringView text, int mode, bool crOnly, int codePage,
                   QString* error = nullptr);

// "512 bytes", "2.50KB (2,560 bytes)", "1.5MB (1,572,864 bytes)"... with the separators of
// QLocale() (the system's unless a default was set).
QString SizeText(qint64 bytes);

}  // namespace tvx::document
