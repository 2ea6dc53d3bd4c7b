#pragma once
// Sorting the lines of a text for the "Сортировка ..." commands.
//
// Each line is sorted by a key: for the text kinds the line without the word delimiters,
// compared as Russian text without regard to case (ё a letter of its own after е); for
// the exact kinds the line without spaces and tabs, compared by code point. Lines whose
// key is empty stay where they are; the others fill the remaining places in key order,
// lines with equal keys in the order they had.
#include <QString>

namespace tvx::textops {

enum class SortKind {
  Text = 0,                 // as text, without regard to case
  Exact = 1,                // by code point
  TextWithoutDuplicates = 2,
  ExactWithoutDuplicates = 3,
};

// text holds lines separated by CR (the editor's paragraph ends). The kinds without
// duplicates leave out a line whose key equals that of the line output just before it;
// a line with an empty key is always kept and starts the comparison afresh.
void SortLines(QString& text, SortKind kind);

}  // namespace tvx::textops
