#pragma once
// The page margins of a window, in millimetres, and the text they are stored as:
// "left right top bottom", each number in its shortest form with the decimal separator
// of the user's number format.
#include <QLocale>
#include <QMargins>
#include <QString>

#include "document/PagedText.h"

namespace tvx::printing {

struct PageMarginsMm {
  float left = 20;
  float right = 15;
  float top = 15;
  float bottom = 15;
  bool operator==(const PageMarginsMm&) const = default;
};

// The shortest decimal form that reads back as the same single-precision value, at most
// seven significant digits, never with an exponent.
QString ShortestNumber(float value, const QLocale& locale);
QString MarginsText(const PageMarginsMm& margins, const QLocale& locale);
// The margins a stored text gives: all four defaults unless its first four items, split
// at single blanks, are numbers.
PageMarginsMm ParseMarginsText(const QString& text, const QLocale& locale);

// Millimetres to twips, to the nearest (halves to even).
int MillimetresToTwips(float mm);
document::MarginsTwips ToTwips(const PageMarginsMm& margins);
// For the page-setup dialog: left, top, right, bottom in hundredths of a millimetre.
QMargins ToHundredths(const PageMarginsMm& margins);
PageMarginsMm FromHundredths(const QMargins& hundredths);

}  // namespace tvx::printing
