#pragma once
// The characters that end a word for the word commands: the search engine's helpers and
// the substitution list take the word around the caret between two of them.
#include <QString>
#include <QStringView>

namespace tvx::search {

// Space . , : ; ? ! = + - * ) ( [ ] { } > < / \ & | " TAB CR LF, in this order.
const QString& WordDelimiters();
bool IsWordDelimiter(QChar ch);

// text without the delimiters, except CR and LF.
QString StripDelimiters(QStringView text);

// The largest 1-based position at or before p (p counted from 1; a p beyond the text
// counts from the end) that holds a delimiter; 0 when p <= 0 or there is none. With the
// caret's 0-based column as p, that is the column where the word under the caret starts.
int WordStartBefore(QStringView text, int p);

// When p + 1 < length: the 0-based index of the first delimiter at index p or later;
// otherwise, or when there is none, the length of text. With the caret's column as p,
// that is the column where the word under the caret ends.
int WordEndAfter(QStringView text, int p);

}  // namespace tvx::search
