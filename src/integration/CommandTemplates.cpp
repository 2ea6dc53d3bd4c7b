/*
 * Expands @names in command templates. `NamesOf` derives the values from the document's path, and
 * `Expand` replaces the names in one pass. `Get_NormCmd` expands the whole template for display
 * and quotes @file. `ExpandCommand` first splits the template into program and arguments, then
 * expands each piece without quoting.
 */
#include "integration/CommandTemplates.h"

#include <QFileInfo>
#include <utility>

namespace tvx::integration {

namespace {

struct Names {
  QString folder, file, name, disk, path;
};

// Example: the path "/home/a b/x.tar.gz" gives folder "/home/a b", name "x.tar", and, with
// quoting, file "\"/home/a b/x.tar.gz\"". A trailing "/" is chopped only when more than one
// character remains, so "/" stays whole.
Names NamesOf(const TemplateValues& v, bool quoteFile) {
  const QFileInfo info(v.path);
  Names n;
  n.folder = info.path();
  if (n.folder.size() > 1 && n.folder.endsWith(u'/')) n.folder.chop(1);
  n.file = v.path;
  if (quoteFile && n.file.contains(u' ')) n.file = u'"' + n.file + u'"';
  n.name = info.completeBaseName();
  // A network folder "//server/share/dir" splits into "//server" and "share/dir"; a
  // local folder has no drive and stays whole.
  if (n.folder.startsWith(QLatin1String("//"))) {
    // Example: "//srv/share/dir" cuts at index 5, giving disk "//srv" and path "share/dir".
    // "//srv" alone has no cut, so the disk is the whole text and the path is empty.
    const int cut = n.folder.indexOf(u'/', 2);
    n.disk = cut < 0 ? n.folder : n.folder.left(cut);
    n.path = cut < 0 ? QString() : n.folder.mid(cut + 1);
  } else {
    n.path = n.folder;
  }
  return n;
}

// One pass over the text, so that a replaced value (a folder named "@name") is never
// read again. The longer names come first: "@dir" leaves "@dirapp" alone.
QString Expand(const QString& text, const Names& n, const TemplateValues& v) {
  const std::pair<QLatin1String, const QString*> names[] = {
      {QLatin1String("@dirapp"), &v.appFolder}, {QLatin1String("@dirtmp"), &v.tempFolder},
      {QLatin1String("@disk"), &n.disk},        {QLatin1String("@dir"), &n.folder},
      {QLatin1String("@file"), &n.file},        {QLatin1String("@name"), &n.name},
      {QLatin1String("@path"), &n.path}};
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    bool replaced = false;
    if (text.at(i) == u'@') {
      for (const auto& [name, value] : names) {
        // Names match case-insensitively, so "@FILE" is replaced too. An "@" that starts no known
        // name is copied one character at a time.
        if (QStringView(text).mid(i).startsWith(name, Qt::CaseInsensitive)) {
          out += *value;
          i += name.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text.at(i++);
  }
  return out;
}

}  // namespace

QString Get_NormCmd(const QString& commandTemplate, const TemplateValues& values) {
  if (commandTemplate.isEmpty()) return QString();
  return Expand(commandTemplate, NamesOf(values, true), values);
}

// The line is trimmed first. An unclosed opening quote makes the rest of the line the program with
// no parameters. After a closing quote, parameters are taken only when a blank follows it.
CommandParts SplitCommandLine(const QString& commandLine) {
  const QString line = commandLine.trimmed();
  CommandParts parts;
  if (line.startsWith(u'"')) {
    const qsizetype close = line.indexOf(u'"', 1);
    if (close < 0) {
      parts.program = line.mid(1);
    } else {
      parts.program = line.mid(1, close - 1);
      if (close + 1 < line.size() && line.at(close + 1) == u' ') parts.parameters = line.mid(close + 2);
    }
  } else {
    const qsizetype blank = line.indexOf(u' ');
    parts.program = blank < 0 ? line : line.left(blank);
    if (blank >= 0) parts.parameters = line.mid(blank + 1);
  }
  while (parts.parameters.startsWith(u' ')) parts.parameters.remove(0, 1);
  return parts;
}

// `any` marks that an argument has started, so a quoted empty string still gives an argument.
// Example: `a "b c" "" "x""y"` gives a, "b c", an empty argument, and x"y.
QStringList SplitArguments(const QString& parameters) {
  QStringList args;
  QString current;
  bool inQuotes = false, any = false;
  for (qsizetype i = 0; i < parameters.size(); ++i) {
    const QChar c = parameters.at(i);
    if (c == u'"') {
      if (inQuotes && i + 1 < parameters.size() && parameters.at(i + 1) == u'"') {
        current += u'"';
        ++i;
      } else {
        inQuotes = !inQuotes;
      }
      any = true;
    } else if ((c == u' ' || c == u'\t') && !inQuotes) {
      if (any) args << current;
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) args << current;
  return args;
}

// The split comes before the expansion, so a value that holds blanks or quotes stays inside the
// argument it was placed in.
ProgramCall ExpandCommand(const QString& commandTemplate, const TemplateValues& values) {
  const Names names = NamesOf(values, false);
  const CommandParts parts = SplitCommandLine(commandTemplate);
  ProgramCall call;
  call.program = Expand(parts.program, names, values);
  for (const QString& arg : SplitArguments(parts.parameters)) call.arguments << Expand(arg, names, values);
  return call;
}

}  // namespace tvx::integration
