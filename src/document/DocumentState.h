#pragma once
// The current document of a main window.
#include <QString>

namespace tvx::document {

// How a file ends its lines; a document is saved with the line ends it was read with.
enum class LineEnds { CrLf, Lf, Cr };

// What a saved file carries besides its characters: the line ends it was read with, and
// whether it began with the UTF-8 byte-order mark (kept out of the text, written back).
struct TextForm {
  TextForm(LineEnds ends = LineEnds::Lf, bool mark = false) : lineEnds(ends), utf8Mark(mark) {}
  LineEnds lineEnds;
  bool utf8Mark;
};

struct DocumentState {
  QString fullPath;    // for a new document: the current folder, "/" and the generated name
  QString folder;      // without a trailing "/"
  QString fileName;    // name part, with extension
  QString extension;   // text after the last "." of the file name
  QString webAnchor;   // "#..." split off the path when opening
  bool isNew = true;
  bool editMode = true;
  int state = 1;       // 0 unchanged, 1 new, 2 modified
  int textLoaded = 1;  // 1 when the file's text is in the editor
  bool webView = false;    // extension in "IEList"
  bool webEdit = false;    // extension in "IEEdit"
  bool picture = false;    // extension in "IEPicters"
  bool fitWidth = false;   // extension in "IEtoWidth"
  bool fitHeight = false;  // extension in "IEtoHeight"
  int encoding = -1;       // a row of the encoding table; -1 automatic
  bool changeSeen = false;
  bool saveFailed = false;
  LineEnds lineEnds = LineEnds::Lf;  // a new document gets LF
  bool utf8Mark = false;             // the file began with EF BB BF
  // Only part of the file's text is in the editor (Esc, a read error) or bytes the code
  // page does not define were replaced: saving over the file asks first.
  bool incomplete = false;
  QString pageTitle;  // the title of the page the web view shows; empty when it has none
};

// How a document is shown: its text in the editor, or a page or picture in the web view.
enum class DocKind { Text, Web, Picture };

// The kind the document is shown as in its present mode.
DocKind ShownKind(const DocumentState& doc);

extern const QString kTitleSuffix;  // " - Tavrinox"

// File name, " <новый>" or " <изменен>" by state, the page's title in brackets for a page
// shown in the web view (unless it only repeats the file's name), " - Tavrinox".
QString WindowCaption(const DocumentState& doc);

// The status text that names the document's kind and mode ("Правка текстового документа" ...).
QString DocumentStateText(const DocumentState& doc);

// Names a new untitled document "Безымянный.<ext>" in the given folder and marks it new.
void NameNewDocument(DocumentState& doc, const QString& folder, const QString& extension);

}  // namespace tvx::document
