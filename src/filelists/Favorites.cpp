/*
 * Reads and writes the favorites section body as a list of groups, and answers the lookups the
 * favorites commands make. Group 0 comes from the lines before the first "*" line, and every later
 * group starts at its own "*" line. Group names match without regard to case. kAllFilesGroup
 * stands for group 0 both in FindGroup and in GroupName.
 */
#include "filelists/Favorites.h"

#include <QRegularExpression>

namespace tvx::filelists {

const char16_t kAllFilesGroup[] = u"Все файлы";

namespace {

QString withoutLeadingBlanks(const QString& line) {
  qsizetype i = 0;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
  return line.mid(i);
}

QStringList pathLines(const QStringList& lines) {
  QStringList paths;
  for (const QString& line : lines) {
    const QString p = withoutLeadingBlanks(line);
    if (!p.isEmpty()) paths.append(p);
  }
  return paths;
}

}  // namespace

FavoriteGroups ParseFavorites(const QString& body) {
  // CR LF is tried first, so it counts as one line end and not two.
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
  const QStringList lines = body.split(lineEnd);
  // Parts start at each line that begins with "*"; the first part is group 0's.
  FavoriteGroups groups(1);
  QStringList part;
  bool named = false;
  // The part before the first "*" line becomes group 0 even when it is empty. A named part takes
  // its name from its first line with the "*" removed and trimmed, and a part with neither a name
  // nor paths, such as a lone "*", is dropped.
  const auto close = [&] {
    if (!named) {
      groups[0].paths = pathLines(part);
    } else if (!part.isEmpty()) {
      FavoriteGroup g;
      g.name = part.first().mid(1).trimmed();
      g.paths = pathLines(part.mid(1));
      if (!g.name.isEmpty() || !g.paths.isEmpty()) groups.push_back(std::move(g));
    }
    part.clear();
  };
  for (const QString& line : lines) {
    if (line.startsWith(u'*')) {
      close();
      named = true;
    }
    part.append(line);
  }
  close();
  return groups;
}

QString WriteFavorites(const FavoriteGroups& groups) {
  QStringList lines;
  for (size_t i = 0; i < groups.size(); ++i) {
    // Group 0 gets no "*" line, so it reads back as the part before the first group.
    if (i > 0) lines.append(u'*' + groups[i].name);
    lines.append(groups[i].paths);
  }
  return lines.join(QStringLiteral("\r\n"));
}

std::vector<ListedFavorite> ListFavorites(const FavoriteGroups& groups, int current) {
  if (current < 0 || current >= int(groups.size())) current = 0;
  std::vector<ListedFavorite> listed;
  // For current 0 the range covers every group from 0 to the last one; for any other group it
  // covers only that group.
  const int first = current, last = current == 0 ? int(groups.size()) - 1 : current;
  for (int g = first; g <= last; ++g)
    for (const QString& p : groups[size_t(g)].paths) listed.push_back({p, g});
  return listed;
}

bool GroupHasPath(const FavoriteGroup& group, const QString& path) { return group.paths.contains(path); }

void RemovePath(FavoriteGroup& group, const QString& path) { group.paths.removeAll(path); }

int FindGroup(const FavoriteGroups& groups, const QString& name) {
  // kAllFilesGroup always maps to 0, and the search starts at 1, so group 0's stored name never
  // matches.
  if (name.compare(QString::fromUtf16(kAllFilesGroup), Qt::CaseInsensitive) == 0) return 0;
  for (size_t i = 1; i < groups.size(); ++i)
    if (groups[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

QString GroupName(const FavoriteGroups& groups, int index) {
  // Index 0 and any index out of range are shown as kAllFilesGroup.
  if (index <= 0 || index >= int(groups.size())) return QString::fromUtf16(kAllFilesGroup);
  return groups[size_t(index)].name;
}

}  // namespace tvx::filelists
