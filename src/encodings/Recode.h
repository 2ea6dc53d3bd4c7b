#pragma once
// Repairing text that was read with the wrong code page: the text is taken back to the
// bytes it was read from (the system code page), those bytes are decoded with the code
// page they really are in and the letters written in another, and the result is read
// back as the system code page reads it. Also the pairs the recoding menu offers.
#include <QString>
#include <QStringView>
#include <vector>

#include "encodings/EncodingTable.h"

namespace tvx::encodings {

struct RecodePair {
  int fromRow = 0;
  int toRow = 0;
  int fromCodePage = 0;
  int toCodePage = 0;
  QString caption;  // "<from> --> <to>" with the encoding menu's names
};

// Every ordered pair of distinct rows from row 6 on, without the DOS+ row and rows whose
// code page is missing, by from-row, then to-row. None with all code pages chosen.
std::vector<RecodePair> BuildRecodePairs(const EncodingState& state);

struct RecodeOutcome {
  QString text;
  bool ok = true;
  // What could not be carried over when !ok: a character (lostChar) or a byte of a code
  // page (lostByte >= 0), and that code page.
  char32_t lostChar = 0;
  int lostByte = -1;
  int codePage = 0;
};

// The text recoded from one code page to another through systemCodePage. Nothing is
// replaced on the way: a character or byte that has no counterpart makes the whole
// recoding fail (text empty), so the caller can say so and keep the text.
RecodeOutcome RecodeBytes(QStringView text, int fromCodePage, int toCodePage, int systemCodePage);

// The user's message for a failed recoding.
QString RecodeFailureText(const RecodeOutcome& outcome);

}  // namespace tvx::encodings
