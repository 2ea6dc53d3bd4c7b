#pragma once
// One converter per stream of bytes in a Windows code page: blocks go through it one
// after another, and a sequence cut at the end of a block (UTF-8, UTF-7, the lead byte of
// a double-byte code page, a surrogate pair) is completed by the next block.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>

namespace tvx::platform {

class CodePageConverter {
 public:
  // 1200 is UTF-16 little-endian. Code page 0 and code pages ICU cannot open give an
  // invalid converter, which converts nothing.
  explicit CodePageConverter(int codePage);
  ~CodePageConverter();
  CodePageConverter(CodePageConverter&&) noexcept;
  CodePageConverter& operator=(CodePageConverter&&) noexcept;
  CodePageConverter(const CodePageConverter&) = delete;
  CodePageConverter& operator=(const CodePageConverter&) = delete;

  bool isValid() const;
  int codePage() const { return codePage_; }
  // Most bytes one UTF-16 code unit can take in this code page.
  int maxBytesPerChar() const;

  // Bytes to text. With flush the stream ends: an incomplete sequence left over is
  // replaced and counted as invalid. Undecodable bytes become a substitution character.
  QString decode(const char* data, qsizetype size, bool flush);
  // The same, appended to out (whose capacity is reused from block to block).
  void decodeAppend(const char* data, qsizetype size, bool flush, QString& out);

  // Text to bytes. Characters the code page cannot hold become '?'. A high surrogate at
  // the end of the text waits for the next call unless flush is set.
  QByteArray encode(QStringView text, bool flush);
  void encodeAppend(QStringView text, bool flush, QByteArray& out);

  // Counted since construction or reset().
  qint64 invalidSequences() const;   // byte sequences decode replaced
  qint64 lostCharacters() const;     // characters encode wrote as '?'
  char32_t firstLostCharacter() const;  // the first of them, 0 when none
  bool anyLost() const { return invalidSequences() > 0 || lostCharacters() > 0; }

  // Drops any carried sequence and clears the counts.
  void reset();

 private:
  struct Impl;
  int codePage_ = 0;
  std::unique_ptr<Impl> d_;
};

}  // namespace tvx::platform
