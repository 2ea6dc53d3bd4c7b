/*
 * Derives the window caption, the status text and the shown kind from a DocumentState, and sets a
 * state up as a new untitled document. ShownKind picks the web flag that matches the mode, and
 * WindowCaption uses it to decide whether a page title may be added.
 */
#include "document/DocumentState.h"

#include "messages/Catalogs.h"

namespace tvx::document {

const QString kTitleSuffix = QStringLiteral(" - Tavrinox");

QString WindowCaption(const DocumentState& doc) {
  QString caption = doc.fileName;
  if (doc.state == 1) caption += messages::CatalogEntry(1, 2);
  else if (doc.state == 2) caption += messages::CatalogEntry(1, 1);
  if (ShownKind(doc) == DocKind::Web && !doc.pageTitle.isEmpty()) {
    // The title is added only when it differs, ignoring case, from the name without its extension:
    // "index.html" titled "INDEX" gets no brackets. A name without a dot is its own stem.
    const qsizetype dot = doc.fileName.lastIndexOf(u'.');
    const QString stem = dot < 0 ? doc.fileName : doc.fileName.left(dot);
    if (doc.pageTitle.compare(stem, Qt::CaseInsensitive) != 0) caption += QStringLiteral(" [") + doc.pageTitle + u']';
  }
  return caption + kTitleSuffix;
}

QString DocumentStateText(const DocumentState& doc) {
  int entry = 0;
  // In edit mode webView is ignored: a web-edited picture gives 8 and other web edits give 6; text
  // gives 5 when new and 3 otherwise.
  if (doc.editMode) {
    if (doc.webEdit) entry = doc.picture ? 8 : 6;
    else entry = doc.isNew ? 5 : 3;
  } else if (doc.webView) {
    entry = doc.picture ? 9 : 7;
  } else {
    entry = 4;
  }
  return messages::CatalogEntry(1, entry);
}

void NameNewDocument(DocumentState& doc, const QString& folder, const QString& extension) {
  doc.isNew = true;
  doc.editMode = true;
  doc.extension = extension;
  doc.fileName = messages::CatalogEntry(4, 5) + extension;
  doc.folder = folder;
  // Exactly one "/" joins the two parts: folder "/home/u" gives "/home/u/" plus the name, and
  // folder "/" stays "/".
  doc.fullPath = (folder.endsWith(u'/') ? folder : folder + u'/') + doc.fileName;
  doc.webAnchor.clear();
  doc.state = 1;
}

DocKind ShownKind(const DocumentState& doc) {
  // The picture flag counts only when the flag for the present mode is set.
  const bool web = doc.editMode ? doc.webEdit : doc.webView;
  if (!web) return DocKind::Text;
  return doc.picture ? DocKind::Picture : DocKind::Web;
}

}  // namespace tvx::document
