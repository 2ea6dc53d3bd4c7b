/*
 * Turns the raw "FilesFilter" section text into a list of name and mask pairs and back, and
 * answers extension questions against ";"-separated mask lists. ParseFilters reads the stored
 * text, FilterSectionText writes it back, and DialogFilterText gives the Open and Save As dialogs
 * their type list. Extensions are always taken as the text after a mask's last ".".
 */
#include "filelists/FileFilters.h"

#include <QStringList>

namespace tvx::filelists {

// With ownCaption the name stands alone; otherwise the masks follow in brackets, so name "Web"
// with masks "*.htm" gives "Web (*.htm)".
QString FileFilter::caption() const { return ownCaption ? name : name + QStringLiteral(" (") + masks + u')'; }

QString DefaultFilterText() {
  return QStringLiteral(
      "Текстовые файлы|*.txt|Rtf файлы|*.rtf|Web страницы|*.htm;*.html;*.shtm;*.shtml;*.mht|"
      "Web картинки|*.gif;*.jpg;*.jpeg;*.png;*.art;*.aiff;*.xbm|Web прочее|*.css;*.xml;*.js;*.vbs;*.asp;*.php*|"
      "Почта eMail|*.eml|Все файлы|*.*|> Быстрый фильтр|*.*");
}

std::vector<FileFilter> ParseFilters(const QString& sectionBody) {
  QString text = sectionBody;
  text.remove(u'\r');
  text.remove(u'\n');
  const QStringList parts = text.split(u'|');
  std::vector<FileFilter> filters;
  // Parts are taken two at a time, so an odd count leaves the last name with empty masks:
  // "A|*.a|B" gives A/"*.a" and B/"".
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    FileFilter f;
    f.name = parts[i];
    f.masks = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("");
    // A trailing "|" leaves one empty part, as in "A|*.a|" splitting into "A", "*.a" and ""; that
    // empty pair is dropped here.
    if (f.name.isEmpty() && f.masks.isEmpty()) continue;
    filters.push_back(f);
  }
  return filters;
}

QString FilterSectionText(const std::vector<FileFilter>& filters) {
  QStringList lines;
  for (const FileFilter& f : filters) lines << f.name + u'|' + f.masks;
  // Each pair but the last ends in "|" before its line break, and ParseFilters removes the breaks,
  // so the text reads back into the same pairs.
  return lines.join(QStringLiteral("|\r\n"));
}

QStringList SplitMasks(const QString& masks) {
  QStringList out;
  for (const QString& m : masks.split(u';')) {
    const QString t = m.trimmed();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

bool IsExtInString(const QString& masks, const QString& extension) {
  for (const QString& m : masks.split(u';')) {
    const QString mask = m.trimmed();
    const qsizetype dot = mask.lastIndexOf(u'.');
    // A mask without "." gives an empty extension, which matches only an empty extension.
    const QString ext = dot < 0 ? QString() : mask.mid(dot + 1);
    if (ext.compare(extension, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString DefaultExtensionFor(const QString& masks) {
  const QStringList list = masks.split(u';');
  // A blank list gives "txt" before the first mask is looked at.
  if (masks.trimmed().isEmpty()) return QStringLiteral("txt");
  const QString first = list.first().trimmed();
  // A list such as ";*.rtf" has an empty first mask and gives an empty extension.
  if (first.isEmpty()) return QString();
  const qsizetype dot = first.lastIndexOf(u'.');
  // "*.php*" gives "php" once "*" is removed, while "*.*" leaves nothing and so falls back to
  // "txt".
  if (dot < 0) return QStringLiteral("txt");
  QString ext = first.mid(dot + 1);
  ext.remove(u'*');
  ext.remove(u'?');
  return ext.isEmpty() ? QStringLiteral("txt") : ext;
}

int FilterForExtension(const std::vector<FileFilter>& filters, const QString& extension) {
  // The search starts at 1 because item 0 is built from the current document's extension and would
  // always match.
  for (size_t i = 1; i < filters.size(); ++i)
    if (IsExtInString(filters[i].masks, extension)) return int(i);
  return -1;
}

QString DialogFilterText(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& f : filters) parts << f.caption() << f.masks;
  return parts.join(u'|');
}

}  // namespace tvx::filelists
