/*
 * Sorts the program's arguments into a CommandKind by looking at their joined and trimmed text.
 * existsOnDisk lets tests answer the file-existence question, which otherwise goes to
 * QFileInfo::exists.
 */
#include "platform/CommandLine.h"

#include <QFileInfo>

namespace tvx::platform {
namespace {

// After trimming, a leading quote is dropped, and so is the last character whenever more than one
// character was there. For example, "\"a b\"" becomes "a b", and a lone "\"" becomes "".
QString cleanPath(QString path) {
  path = path.trimmed();
  if (path.startsWith(u'"')) path = path.mid(1).chopped(path.size() > 1 ? 1 : 0);
  return path;
}

bool startsWithNoCase(const QString& text, QStringView prefix) {
  return text.startsWith(prefix, Qt::CaseInsensitive);
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& args,
                             const std::function<bool(const QString&)>& existsOnDisk) {
  CommandLine cl;
  cl.text = args.join(u' ');
  const QString trimmed = cl.text.trimmed();
  // Blank arguments leave kind Empty and path empty; only text is filled in.
  if (trimmed.isEmpty()) return cl;

  const QString first = args.isEmpty() ? QString() : args.first().trimmed();
  const auto isSwitch = [&](QStringView name) {
    // "/edit" and the path as separate arguments, or as one text "/edit path".
    return first.compare(name, Qt::CaseInsensitive) == 0 ||
           startsWithNoCase(trimmed, name.toString() + u' ');
  };
  if (isSwitch(u"/edit") || isSwitch(u"/list")) {
    // "/edit" and "/list" are both five characters, so mid(6) skips the switch and one separator
    // for either. For example, "/list  a.txt" gives " a.txt", which cleanPath trims.
    cl.kind = startsWithNoCase(trimmed, u"/edit") ? CommandKind::Edit : CommandKind::List;
    cl.path = cleanPath(trimmed.mid(6));
    return cl;
  }

  // "/rpt" alone, or followed by anything but '/', is a report, so "/rptx" is one too; "/rpt/x"
  // falls through to the path test.
  if (startsWithNoCase(trimmed, u"/rpt") && (trimmed.size() == 4 || trimmed.at(4) != u'/')) {
    cl.kind = CommandKind::Report;
    return cl;
  }

  if (trimmed.startsWith(u'/')) {
    const bool exists = existsOnDisk ? existsOnDisk(trimmed) : QFileInfo::exists(trimmed);
    // A leading "/" with no second "/" and nothing on disk is a wrong switch, such as "/x".
    // "/home/a", or a "/x" that exists, goes on as a path.
    if (trimmed.indexOf(u'/', 1) < 0 && !exists) {
      cl.kind = CommandKind::WrongSwitch;
      return cl;
    }
  }

  cl.kind = CommandKind::Path;
  cl.path = cleanPath(trimmed);
  return cl;
}

}  // namespace tvx::platform
