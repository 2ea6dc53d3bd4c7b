#pragma once
// A path as given (typed, dropped, from a link) turned into the document's file on disk.
#include <QString>

namespace tvx::document {

struct ResolvedPath {
  bool ok = false;
  QString fullPath;   // the spelling stored on disk
  QString folder;
  QString fileName;
  QString extension;
  QString anchor;     // "#part" of a web address, kept for the history
};

// "file:" addresses are decoded; a web anchor ("#...", after a "." in the path) is split
// off; each component takes its spelling on disk: an exact match, else the one entry
// that matches without regard to case. Fails for a missing file or a folder.
ResolvedPath ResolveDocumentPath(const QString& path);

}  // namespace tvx::document
