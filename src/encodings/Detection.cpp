#include "encodings/Detection.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <climits>

#include "platform/IcuConvert.h"
#include "platform/IniFile.h"

namespace tvx::encodings {
namespace {

// Values read from the settings file are at most 254 characters, so no value holds more
// than 128 fields; a larger ScanCount cannot add byte values, only memory.
constexpr int kMaxScanCount = 256;

int parseWhole(QStringView text, bool sixteenBit) {
  const QString t = text.trimmed().toString();
  bool ok = false;
  const int v = sixteenBit ? int(t.toShort(&ok)) : t.toInt(&ok);
  return ok ? v : -1;
}

int absoluteKey(const QString& path, const QString& section, const QString& key) {
  const int v = parseWhole(platform::iniReadString(path, section, key), false);
  return v == INT_MIN ? INT_MAX : std::abs(v);
}

// Splits at ";" into at most limit fields; the last field keeps the rest of the value.
QStringList splitFields(const QString& value, int limit) {
  QStringList fields;
  qsizetype from = 0;
  while (fields.size() < limit - 1) {
    const qsizetype at = value.indexOf(u';', from);
    if (at < 0) break;
    fields.append(value.mid(from, at - from));
    from = at + 1;
  }
  fields.append(value.mid(from));
  return fields;
}

QString rowKey(const EncodingRow& row) {
  return row.kind == kKindDosPlus ? QStringLiteral("DOSPL") : QString::number(row.codePage);
}

int byteValue(const DetectionTables& t, int row, int j) {
  if (row < 0 || row >= int(t.weights.size()) || j > t.scanCount) return 0;
  return t.weights[size_t(row)][size_t(j)];
}

// A lone first CR means a Macintosh text: row 9, where a group with WIN, DOS and DOS+
// keeps its MAC row. A table too short to have row 9 gets its MAC row, else System.
int macRow(const EncodingState& state) {
  if (state.table.size() > 9) return 9;
  for (size_t r = 0; r < state.table.size(); ++r)
    if (state.table[r].kind == kKindMac) return int(r);
  return kRowSystem;
}

// The sample without a last UTF-8 sequence that it cuts short: a block or ScanLen ends it
// anywhere, and what is cut off is no error.
QByteArrayView withoutCutCharacter(QByteArrayView sample) {
  qsizetype end = sample.size();
  for (qsizetype i = end - 1; i >= 0 && i >= end - 3; --i) {
    const uchar c = uchar(sample[i]);
    if ((c & 0xC0) == 0x80) continue;  // a trail byte: look further back for its lead
    if (c >= 0xC2 && c <= 0xF4 && end - i < (c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2)) end = i;
    break;
  }
  return sample.first(end);
}

bool isValidUtf8UpToCut(QByteArrayView sample) {
  const QByteArrayView whole = withoutCutCharacter(sample);
  return platform::isValidUtf8(QByteArray::fromRawData(whole.data(), whole.size()));
}

bool hasHighBytes(QByteArrayView bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
}

bool hasRtfHead(QByteArrayView bytes) {
  return bytes.size() > 5 && QByteArrayView(bytes.first(5)).compare("{\\rtf", Qt::CaseInsensitive) == 0;
}

// True when sample is UTF-8 with at least one multi-byte character.
bool isMultiByteUtf8(QByteArrayView sample) {
  return hasHighBytes(withoutCutCharacter(sample)) && isValidUtf8UpToCut(sample);
}

}  // namespace

void LoadDetectionTables(EncodingState& state, DetectionTables& tables) {
  if (state.currentGroup < 0 || state.currentGroup >= int(state.languageGroups.size())) return;
  const QString section = QString::number(state.languageGroups[size_t(state.currentGroup)]);
  const QString& path = state.multiCodePath;
  tables.scanLen = absoluteKey(path, section, QStringLiteral("ScanLen"));
  tables.scanCount = std::min(absoluteKey(path, section, QStringLiteral("ScanCount")), kMaxScanCount);
  tables.weights.assign(state.table.size(), std::vector<int>(size_t(tables.scanCount) + 1, 0));
  for (size_t r = 0; r < state.table.size(); ++r) {
    EncodingRow& row = state.table[r];
    if (row.unavailable != 0 || row.detectionMode == kModeNever) continue;
    const QString value = platform::iniReadString(path, section, rowKey(row));
    if (value.isEmpty()) continue;
    const QStringList fields = splitFields(value, tables.scanCount + 1);
    row.detectionMode = parseWhole(fields[0], true);
    if (row.detectionMode != kModeFrequency && row.detectionMode != kModeUtf7 &&
        row.detectionMode != kModeUtf8)
      continue;
    for (int j = 1; j <= tables.scanCount && j < fields.size(); ++j) {
      const int b = parseWhole(fields[j], true);
      if (b >= 1 && b <= 255) tables.weights[r][size_t(j)] = b;
    }
  }
  state.detectionTablesStale = false;
}

int DetectEncoding(EncodingState& state, DetectionTables& tables, QByteArrayView bytes,
                   bool scanDosT) {
  if (state.detectionTablesStale) LoadDetectionTables(state, tables);
  const qsizetype count = bytes.size();
  if (hasRtfHead(bytes)) return kRowRtf;
  if (state.currentGroup == -1) return kRowSystem;

  const size_t rows = std::min(state.table.size(), tables.weights.size());
  for (std::vector<int>& w : tables.weights) w[0] = 0;

  // The first row with mode 1 that lists a byte value is the only one it scores for.
  std::array<int, 256> voter;
  voter.fill(-1);
  for (size_t r = rows; r-- > 0;) {
    if (state.table[r].detectionMode != kModeFrequency) continue;
    for (int j = 1; j <= tables.scanCount; ++j)
      if (const int b = tables.weights[r][size_t(j)]; b != 0) voter[size_t(b)] = int(r);
  }

  const int n = int(std::min<qsizetype>(count, tables.scanLen));
  auto at = [&](int i) -> int { return i < n ? int(uchar(bytes[i])) : 0; };  // two zeros follow
  // UTF-8 is judged on the whole sample: one letter that looks like UTF-8 says little,
  // and a sample that is not valid UTF-8 cannot be it, whatever its bytes score.
  const bool utf8Rule = byteValue(tables, kRowUtf8, 1) != 0;
  if (utf8Rule && isMultiByteUtf8(bytes.first(n))) return kRowUtf8;
  const int utf7Mark = byteValue(tables, kRowUtf7, 1);
  const int utf7Next = byteValue(tables, kRowUtf7, 2);
  bool crSeen = false, utf7Seen = false;

  for (int i = 0; i <= n; ++i) {
    const int c = at(i);
    if (c == 13) {
      if (state.currentEncoding == kRowUnicode || crSeen) continue;
      if (at(i + 1) != 10) return macRow(state);
      crSeen = true;
    } else if (utf7Mark != 0 && utf7Next != 0 && c == utf7Mark && !utf7Seen) {
      if (0 < i && i < n - 3 && at(i + 1) == utf7Next && at(i - 1) == 32 && at(i + 2) != 32)
        return kRowUtf7;
      utf7Seen = true;
    } else if (const int r = voter[size_t(c)]; r >= 0) {
      ++tables.weights[size_t(r)][0];
    }
  }

  auto score = [&](size_t r) -> int& { return tables.weights[r][0]; };
  if (scanDosT && rows > 8) {
    score(8) += score(7);
    score(7) = 0;
  }
  // The sample is no UTF-8 by now; the bytes that row lists still count for no other row.
  if (rows > size_t(kRowUtf8)) score(kRowUtf8) = 0;
  int best = kRowSystem, bestScore = 0;
  for (size_t r = 0; r < rows; ++r)
    if (score(r) > bestScore) {
      best = int(r);
      bestScore = score(r);
    }
  return best;
}

int InheritedEncoding(const EncodingState& state, QByteArrayView head, int inheritedRow) {
  if (isMultiByteUtf8(head)) return kRowUtf8;
  const bool rtfHead = hasRtfHead(head);
  bool fits = true;
  switch (inheritedRow) {
    case kRowUtf8:
      fits = isValidUtf8UpToCut(head);
      break;
    case kRowUtf7:
      fits = !hasHighBytes(head);
      break;
    case kRowUnicode:
      fits = head.isEmpty() || head.startsWith("\xFF\xFE");
      break;
    case kRowRtf:
      fits = head.isEmpty() || rtfHead;
      break;
    default:
      break;
  }
  if (fits) return inheritedRow;
  if (state.currentGroup == -1) return rtfHead ? kRowRtf : kRowSystem;
  return kRowAutomatic;
}

DetectionTables& ProcessDetectionTables() {
  static DetectionTables tables;
  return tables;
}

int ApplyRtfExtensionRule(RtfExtensionMemory& memory, const QString& extension,
                          int currentEncoding, int lastRow, bool scanCode) {
  if (extension.compare(u"RTF", Qt::CaseInsensitive) == 0) {
    memory.active = true;
    memory.rememberedRow = currentEncoding == kRowAutomatic ? lastRow : currentEncoding;
    return kRowRtf;
  }
  if (memory.active && currentEncoding == kRowAutomatic) {
    memory.active = false;
    if (!scanCode) return memory.rememberedRow;
  }
  return currentEncoding;
}

int BeginAutoDetect(EncodingState& state) {
  const int remembered = state.currentEncoding;
  state.currentEncoding = kRowAutomatic;
  return remembered;
}

int FinishAutoDetect(EncodingState& state, int rememberedRow) {
  if (state.currentEncoding == kRowAutomatic) state.currentEncoding = rememberedRow;
  return state.currentEncoding;
}

}  // namespace tvx::encodings
