#pragma once
// A copy of the editor's text with one '\r' per paragraph end, kept in step with the
// document, so that searches (for words and for paragraph ends alike) run over plain
// memory instead of the document's fragments.
//
// It is a gap buffer: an edit near the previous one moves only the text in between, and
// a search never moves it (a match across the gap is checked on a small copy). While the
// characters beyond ASCII number at most 128, the text is held one byte per character
// through a table; the first character that does not fit turns it into UTF-16 once.
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>

namespace tvx::document {

class TextMirror {
 public:
  TextMirror();
  ~TextMirror();
  TextMirror(const TextMirror&) = delete;
  TextMirror& operator=(const TextMirror&) = delete;

  // Fills the mirror from a text whose paragraphs end in CR LF, LF, CR or U+2029. Returns
  // false, leaving the mirror empty, when the text holds a character the editor keeps out
  // (U+2028, U+FDD0, U+FDD1, U+FFFC): the caller cleans the text and tries again.
  bool assignText(QStringView text);
  void clear();
  // Room for a text of this many characters, so that appending up to it moves nothing.
  void reserve(qsizetype characters);
  // Replaces [pos, pos + removed) with a text already in mirror form.
  void replace(qsizetype pos, qsizetype removed, QStringView added);

  qsizetype size() const { return size_; }
  char16_t at(qsizetype pos) const;
  QString mid(qsizetype pos, qsizetype length) const;
  QString toString() const { return mid(0, size_); }
  bool matchesAt(qsizetype pos, QStringView text) const;

  // First match that starts at or after from and ends at or before to; -1 if none.
  qsizetype indexOf(QStringView needle, qsizetype from, qsizetype to, Qt::CaseSensitivity cs,
                    bool wholeWord) const;
  // Last match that ends at or before endLimit; -1 if none.
  qsizetype lastIndexOf(QStringView needle, qsizetype endLimit, Qt::CaseSensitivity cs,
                        bool wholeWord) const;

  bool isCompact() const { return !wide_; }
  qsizetype bytesReserved() const { return capacity_ * (wide_ ? 2 : 1); }

 private:
  struct Piece;
  void resetTables();
  int codeFor(char16_t unit);  // adds to the table; -1 when the table is full
  void widen();
  void moveGap(qsizetype pos);
  void ensureGap(qsizetype needed);
  qsizetype physical(qsizetype pos) const { return pos < gapStart_ ? pos : pos + (gapEnd_ - gapStart_); }
  bool isWordAt(qsizetype pos) const;
  bool wholeWordAt(qsizetype pos, qsizetype length) const;
  bool encodeNeedle(QStringView needle, Qt::CaseSensitivity cs, std::u16string& out) const;
  qsizetype searchPiece(const Piece& piece, const std::u16string& needle, Qt::CaseSensitivity cs,
                        bool wholeWord, bool backward) const;

  bool wide_ = false;
  std::unique_ptr<uint8_t[]> bytes_;
  std::unique_ptr<char16_t[]> units_;
  qsizetype capacity_ = 0;
  qsizetype gapStart_ = 0;
  qsizetype gapEnd_ = 0;
  qsizetype size_ = 0;

  // One-byte form: codes below 0x80 are ASCII, codes from 0x80 index highUnits_.
  std::array<char16_t, 128> highUnits_{};
  int highCount_ = 0;
  std::unique_ptr<uint8_t[]> codeOfUnit_;        // 65536 entries; 0 = no code yet
  std::unique_ptr<uint16_t[]> codeOfFolded_;     // case-folded unit -> representative code
  std::array<uint8_t, 256> foldedCode_{};        // code -> representative code
  std::array<bool, 256> wordCode_{};             // code is a letter or a digit
};

// The editor keeps out characters that take a position without ending a paragraph: a
// line separator (U+2028) becomes a paragraph end ("\n"), frame markers (U+FDD0, U+FDD1)
// and object marks (U+FFFC) are dropped.
bool HasKeptOutChars(QStringView text);
QString WithoutKeptOutChars(QStringView text);

}  // namespace tvx::document
