#pragma once
// The preview copies of edited pages: the text as it stands, written beside the document
// (so that the page's relative links still work) under the name "~tmp~" + its name.
// Every copy this run writes is removed when the window closes, and a run that ended
// without closing leaves a record from which the next start removes its copies.
#include <QString>
#include <QStringList>

namespace tvx::webview {

class PreviewCopies {
 public:
  // recordFolder holds the records of the runs; empty: a private folder of this user in
  // the system's temporary folder.
  explicit PreviewCopies(QString recordFolder = QString());
  ~PreviewCopies();
  PreviewCopies(const PreviewCopies&) = delete;
  PreviewCopies& operator=(const PreviewCopies&) = delete;

  // Where the copy of docPath goes: "~tmp~" + name beside it, unless a file of that name
  // exists that this run did not write: never overwrite a file of the user's. Then a free
  // "~tmp~N~" + name is taken.
  QString PathFor(const QString& docPath) const;
  // A copy was written to path: it is removed at close, or at the next start after a crash.
  void Written(const QString& path);
  // The copy at path is removed now (errors ignored) and no longer recorded.
  void Remove(const QString& path);
  const QStringList& files() const { return files_; }
  // Removes every copy (errors ignored) and the record.
  void RemoveAll();
  // The document's own name for a text that names its copy (an address, a status text).
  QString MapBack(const QString& text, const QString& docPath) const;

 private:
  void WriteRecord() const;
  QString recordPath() const;

  QString recordFolder_;
  QStringList files_;
};

// Removes the copies listed by the records of runs that no longer go on, as long as each
// copy is still the file that run wrote (same size and time), and those records.
void RemoveAbandonedPreviewCopies(const QString& recordFolder = QString());

}  // namespace tvx::webview
