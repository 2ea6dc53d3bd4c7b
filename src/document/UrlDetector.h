#pragma once
// Finds addresses in one paragraph of text, the way the editor marks them as links:
// a known scheme ("http:", "https:", "ftp:", "file:", "mailto:", "news:", "nntp:",
// "telnet:", "gopher:", "wais:", "prospero:") or "www.", up to the next blank or bracket.
#include <QStringView>
#include <utility>
#include <vector>

namespace tvx::document {

// [start, end) offsets of every address in the text, in order.
std::vector<std::pair<int, int>> FindUrls(QStringView text);

}  // namespace tvx::document
