/*
 * Converts page margins between millimetre floats, their stored text, twips and hundredths of a
 * millimetre. ShortestNumber formats one margin with std::to_chars and, past seven significant
 * digits, rounds and trims it. MarginsText joins the four in left, right, top, bottom order, and
 * ParseMarginsText reads that order back, falling back to the struct's defaults on any bad item.
 * ToTwips and ToHundredths reorder the values to left, top, right, bottom.
 */
#include "printing/PageMargins.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <string>

namespace tvx::printing {

namespace {

constexpr int kMaxDigits = 7;
// 1440 twips to the inch, 25.4 millimetres to the inch.
constexpr double kTwipsPerMillimetre = 56.6929;

// Counts digits after the leading zeros and skips '.' and '-'; "0.0125" gives 3, while "120" gives
// 3 because trailing zeros count.
int SignificantDigits(const std::string& fixed) {
  int digits = 0;
  bool leading = true;
  for (char c : fixed) {
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits;
}

// Only text with a decimal point is trimmed, so "1200" keeps its zeros; "12.500" becomes "12.5"
// and "12.000" becomes "12".
void DropTrailingZeros(std::string& fixed) {
  if (fixed.find('.') == std::string::npos) return;
  while (!fixed.empty() && fixed.back() == '0') fixed.pop_back();
  if (!fixed.empty() && fixed.back() == '.') fixed.pop_back();
}

}  // namespace

QString ShortestNumber(float value, const QLocale& locale) {
  if (!std::isfinite(value)) return QString::number(double(value));
  char buffer[128];
  // Without a precision, the float overload gives the shortest fixed text that reads back as the
  // same float.
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, r.ptr);
  if (SignificantDigits(text) > kMaxDigits) {
    // Round to seven significant digits.
    const double magnitude = std::fabs(double(value));
    // For 123.4567 this gives 3 integer digits and 4 decimals. For 0.0123, floor(log10) is -2, so
    // decimals become 7 + 2 - 1 = 8, which keeps seven digits after the leading zeros.
    const int integerDigits = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 0;
    int decimals = kMaxDigits - integerDigits;
    if (magnitude > 0 && magnitude < 1) decimals += -int(std::floor(std::log10(magnitude))) - 1;
    r = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, std::max(decimals, 0));
    text.assign(buffer, r.ptr);
    DropTrailingZeros(text);
  }
  // A small negative value rounded to zero, or negative zero itself, prints as "-0"; it is shown
  // as plain 0.
  if (text == "-0") text = "0";
  QString out = QString::fromLatin1(text.data(), qsizetype(text.size()));
  // Only the point and the minus sign are localised; the digits stay ASCII.
  out.replace(u'.', locale.decimalPoint());
  if (out.startsWith(u'-')) out.replace(0, 1, locale.negativeSign());
  return out;
}

QString MarginsText(const PageMarginsMm& m, const QLocale& locale) {
  return QStringList{ShortestNumber(m.left, locale), ShortestNumber(m.right, locale), ShortestNumber(m.top, locale),
                     ShortestNumber(m.bottom, locale)}
      .join(u' ');
}

PageMarginsMm ParseMarginsText(const QString& text, const QLocale& locale) {
  const PageMarginsMm defaults;
  if (text.isEmpty()) return defaults;
  // Splitting at single blanks means a doubled blank yields an empty item, which fails to parse;
  // items after the fourth are ignored.
  const QStringList items = text.split(u' ');
  if (items.size() < 4) return defaults;
  float values[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = locale.toFloat(items[i], &ok);
    // One bad, infinite or NaN item discards all four values, not just that one.
    if (!ok || !std::isfinite(values[i])) return defaults;
  }
  return PageMarginsMm{values[0], values[1], values[2], values[3]};
}

// 10 mm gives 566.929, which rounds to 567 twips; nearbyint follows the current rounding mode.
int MillimetresToTwips(float mm) { return int(std::nearbyint(double(mm) * kTwipsPerMillimetre)); }

document::MarginsTwips ToTwips(const PageMarginsMm& m) {
  return document::MarginsTwips{MillimetresToTwips(m.left), MillimetresToTwips(m.top), MillimetresToTwips(m.right),
                                MillimetresToTwips(m.bottom)};
}

QMargins ToHundredths(const PageMarginsMm& m) {
  const auto h = [](float mm) { return int(std::nearbyint(double(mm) * 100.0)); };
  return QMargins(h(m.left), h(m.top), h(m.right), h(m.bottom));
}

PageMarginsMm FromHundredths(const QMargins& h) {
  // PageMarginsMm is built as left, right, top, bottom, unlike QMargins' left, top, right, bottom.
  return PageMarginsMm{float(h.left() / 100.0), float(h.right() / 100.0), float(h.top() / 100.0),
                       float(h.bottom() / 100.0)};
}

}  // namespace tvx::printing
