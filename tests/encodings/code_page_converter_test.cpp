// The streaming converter: sequences cut by block boundaries, lost characters.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

#include "platform/CodePageConverter.h"

using tvx::platform::CodePageConverter;

namespace {

// Decodes bytes cut at every position into two blocks.
void expectEverySplitDecodes(int codePage, const QByteArray& bytes, const QString& text) {
  // cut runs from 0 up to the size inclusive, so an empty first block and an empty last block are
  // also tried.
  for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
    CodePageConverter c(codePage);
    // With final false an unfinished sequence stays pending, and the closing final call must
    // complete it.
    QString out = c.decode(bytes.constData(), cut, false);
    c.decodeAppend(bytes.constData() + cut, bytes.size() - cut, true, out);
    EXPECT_EQ(out, text) << "code page " << codePage << ", cut at " << cut;
    // No cut may make a valid sequence count as invalid.
    EXPECT_EQ(c.invalidSequences(), 0) << "code page " << codePage << ", cut at " << cut;
  }
}

TEST(CodePageConverter, SequencesCutByABlockBoundary) {
  const struct {
    int codePage;
    QByteArray bytes;
    const char16_t* text;
  } cases[] = {
      {65001, "\xD0\xA9\xD1\x83 \xE2\x82\xAC \xF0\x9F\x98\x80!", u"Щу € 😀!"},
      {932, "a\x82\xA0\x8A\xBF", u"aあ漢"},                 // Shift-JIS lead and trail bytes
      {936, "x\xC4\xE3\xBA\xC3", u"x你好"},                 // GB pairs
      {1200, QByteArray("\x29\x04\x3D\xD8\x00\xDE", 6), u"Щ😀"},  // odd cuts, surrogate pair
      {65000, "a+BCkEQw-b", u"aЩуb"},                        // UTF-7 base64 run
      {1251, "\xD9\xF3\xEA\xE0", u"Щука"},
  };
  // The cases cover UTF-8 from two to four bytes, double-byte code pages, UTF-16 cut inside a unit
  // and inside a surrogate pair, a UTF-7 base64 run, and a single-byte code page.
  for (const auto& c : cases) expectEverySplitDecodes(c.codePage, c.bytes, QString::fromUtf16(c.text));
}

TEST(CodePageConverter, ByteByByte) {
  const QString text = QStringLiteral("Съешь же ещё этих мягких булок 😀 ∑");
  const QByteArray utf8 = text.toUtf8();
  CodePageConverter c(65001);
  QString out;
  // Each byte is fed alone with final false. The empty final call at the end flushes whatever is
  // still pending.
  for (char b : utf8) c.decodeAppend(&b, 1, false, out);
  c.decodeAppend(nullptr, 0, true, out);
  EXPECT_EQ(out, text);
}

TEST(CodePageConverter, SurrogatePairCutBetweenEncodeCalls) {
  const QString text = QStringLiteral("a😀b");
  CodePageConverter c(65001);
  // first(2) is "a" and the high surrogate. The encoder must hold that surrogate until the low
  // half arrives, and count nothing as lost.
  QByteArray out = c.encode(QStringView(text).first(2), false);  // ends with the high surrogate
  c.encodeAppend(QStringView(text).sliced(2), true, out);
  EXPECT_EQ(out, QByteArray("a\xF0\x9F\x98\x80" "b"));
  EXPECT_EQ(c.lostCharacters(), 0);
}

TEST(CodePageConverter, LostCharactersBecomeQuestionMarks) {
  const struct {
    int codePage;
    const char16_t* text;
    QByteArray bytes;
    qint64 lost;
    char32_t first;
  } cases[] = {
      {866, u"AЖ€Ж", "A\x86?\x86", 1, 0x20AC},
      {1251, u"😀x😀", "?x?", 2, 0x1F600},  // a pair is one character, one '?'
      {1252, u"Жé", "?\xE9", 1, U'Ж'},
      {1200, u"AЖ", QByteArray("A\0\x16\x04", 4), 0, 0},
      {65001, u"ok", "ok", 0, 0},
  };
  for (const auto& c : cases) {
    CodePageConverter conv(c.codePage);
    // Each case encodes in one call with final true. A surrogate pair that cannot be held is one
    // lost character and gives one '?'.
    EXPECT_EQ(conv.encode(QString::fromUtf16(c.text), true), c.bytes) << c.codePage;
    EXPECT_EQ(conv.lostCharacters(), c.lost) << c.codePage;
    EXPECT_EQ(conv.firstLostCharacter(), c.first) << c.codePage;
    // anyLost must agree with lostCharacters being above zero.
    EXPECT_EQ(conv.anyLost(), c.lost > 0) << c.codePage;
  }
}

TEST(CodePageConverter, InvalidBytesAreCounted) {
  CodePageConverter c(65001);
  // Four bytes: 'a', FF, 'b', and a lead byte D0 with nothing after it yet.
  QString out = c.decode("a\xFF" "b\xD0", 4, false);
  EXPECT_EQ(c.invalidSequences(), 1) << "the cut sequence waits for the next block";
  c.decodeAppend(nullptr, 0, true, out);
  EXPECT_EQ(c.invalidSequences(), 2) << "the stream ended inside a sequence";
  // The two letters plus one unit for each invalid sequence give 4.
  EXPECT_EQ(out.size(), 4);
  EXPECT_TRUE(out.startsWith(u'a'));
  // reset clears both the invalid count and the lost state.
  c.reset();
  EXPECT_EQ(c.invalidSequences(), 0);
  EXPECT_FALSE(c.anyLost());
}

TEST(CodePageConverter, UnknownCodePagesConvertNothing) {
  // Zero, a negative number and a number with no code page behind it must all leave the converter
  // invalid, and every conversion empty.
  for (int cp : {0, -5, 99999}) {
    CodePageConverter c(cp);
    EXPECT_FALSE(c.isValid()) << cp;
    EXPECT_TRUE(c.decode("abc", 3, true).isEmpty()) << cp;
    EXPECT_TRUE(c.encode(u"abc", true).isEmpty()) << cp;
  }
}

TEST(CodePageConverter, OutputRoomFollowsTheCodePage) {
  const struct {
    int codePage, maxBytes;
  } cases[] = {{1251, 1}, {866, 1}, {932, 2}, {65001, 3}, {1200, 2}, {54936, 4}};
  // maxBytesPerChar is the most bytes one UTF-16 unit can need. UTF-8 gets 3 and UTF-16 gets 2.
  for (const auto& c : cases) EXPECT_EQ(CodePageConverter(c.codePage).maxBytesPerChar(), c.maxBytes) << c.codePage;
}

TEST(CodePageConverter, LargeBlocksRoundTrip) {
  // Several megabytes of mixed text through UTF-8 and GB18030 in uneven blocks.
  QString text;
  QRandomGenerator rng(7);
  // Splitting on spaces keeps "\n" as one of the pieces.
  const QStringList pieces = QString::fromUtf16(u"a b c Ж щ ё € 你 好 😀 \n").split(u' ');
  while (text.size() < 3'000'000) text += pieces[int(rng.bounded(quint32(pieces.size())))];
  for (int cp : {65001, 54936}) {
    CodePageConverter enc(cp), dec(cp);
    QByteArray bytes;
    // Encoding goes in blocks of 1,000,003 units, an odd size, so a boundary can fall between
    // surrogate halves. final is true only for the block that reaches the end.
    for (qsizetype at = 0; at < text.size(); at += 1'000'003)
      enc.encodeAppend(QStringView(text).sliced(at, std::min<qsizetype>(1'000'003, text.size() - at)),
                       at + 1'000'003 >= text.size(), bytes);
    QString back;
    // Decoding goes in blocks of 777,777 bytes, unrelated to the encoding blocks, so multi-byte
    // sequences get cut at many points.
    for (qsizetype at = 0; at < bytes.size(); at += 777'777)
      dec.decodeAppend(bytes.constData() + at, std::min<qsizetype>(777'777, bytes.size() - at),
                       at + 777'777 >= bytes.size(), back);
    EXPECT_EQ(back, text) << cp;
    // Both directions must finish with no lost characters.
    EXPECT_FALSE(enc.anyLost() || dec.anyLost()) << cp;
  }
}

}  // namespace
