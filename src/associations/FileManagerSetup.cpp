/*
 * Rewrites the Viewer or Editor entry under Tools in a Double Commander configuration as text
 * edits, so everything outside that one element keeps its exact characters. scan walks the XML
 * once with a stream reader. It records where the root, the first Tools and the first matching
 * tool begin and end, together with the tool's attributes, Path, Parameters and other children.
 * WriteExternalTool then replaces or inserts text at those offsets. RunFileManagerCommand ties
 * this to the settings file: it stores the user's earlier values in the FileManager section before
 * the first change, and on restore puts them back and then deletes them.
 */
#include "associations/FileManagerSetup.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/IniFile.h"

namespace tvx::associations {
namespace {

// Keys in this section are the tool name joined with a field, as in ViewerPath.
const QString kBackupSection = QStringLiteral("FileManager");

// Where an element stands in the text: [begin, end) is the whole element.
struct Span {
  // -1 marks a part that the scan did not find.
  qsizetype begin = -1, end = -1;
  bool found() const { return begin >= 0; }
};

struct ToolLayout {
  // rootEndTag and toolsEndTag are where the closing tags begin, the places before which new
  // content is inserted.
  Span root, tools, tool;
  qsizetype rootEndTag = -1, toolsEndTag = -1;
  QXmlStreamAttributes attributes;
  QString path, parameters;
  // The children of the tool other than Path and Parameters, as written.
  std::vector<Span> others;
};

// Finds the tool's element; false with *error when the text is not a configuration.
bool scan(const QString& xml, const QString& tool, ToolLayout& out, QString* error) {
  QXmlStreamReader r(xml);
  QStringList stack;
  int inTool = 0;  // 1 while inside the first matching tool element
  bool toolsSeen = false, inTools = false;
  QString* text = nullptr;
  Span child;
  while (!r.atEnd()) {
    const QXmlStreamReader::TokenType token = r.readNext();
    // The reader's offset may stand a character past the tag (it reads ahead after
    // text): the tag is found from its own brackets.
    qsizetype after = 0, before = 0;
    if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndElement) {
      // after is one past the last '>' at or before the offset, and before is the '<' that opens
      // that tag. Example: in "<a><b/></a>", once <b/> is read the offset is 7, so after is 7 and
      // before is 3, giving "<b/>".
      after = xml.lastIndexOf(u'>', std::min<qsizetype>(r.characterOffset(), xml.size()) - 1) + 1;
      before = std::max<qsizetype>(0, xml.lastIndexOf(u'<', after - 1));
    }
    if (token == QXmlStreamReader::StartElement) {
      const QString name = r.name().toString();
      stack << name;
      const qsizetype depth = stack.size();
      if (depth == 1) {
        // A root other than doublecmd stops the scan with no reader error; the root check below
        // then reports the text as not a configuration.
        if (name != u"doublecmd") break;
        out.root.begin = before;
      } else if (depth == 2 && name == u"Tools" && !toolsSeen) {
        toolsSeen = inTools = true;
        out.tools.begin = before;
      } else if (depth == 3 && inTools && name == tool && !out.tool.found()) {
        inTool = 1;
        out.tool.begin = before;
        out.attributes = r.attributes();
      } else if (depth == 4 && inTool) {
        child = Span{before, -1};
        // Path and Parameters collect their text. Clearing it makes a repeated Path replace the
        // earlier value instead of joining it.
        text = name == u"Path" ? &out.path : name == u"Parameters" ? &out.parameters : nullptr;
        if (text) text->clear();
      }
    } else if (token == QXmlStreamReader::EndElement) {
      const qsizetype depth = stack.size();
      if (depth == 1) {
        out.rootEndTag = before;
        out.root.end = after;
      } else if (depth == 2 && inTools) {
        out.toolsEndTag = before;
        out.tools.end = after;
        inTools = false;
      } else if (depth == 3 && inTool) {
        out.tool.end = after;
        inTool = 0;
      } else if (depth == 4 && inTool) {
        child.end = after;
        // Every other child is later copied exactly as written, from its '<' to just after its
        // closing '>'.
        if (!text && stack.last() != u"Path" && stack.last() != u"Parameters") out.others.push_back(child);
        text = nullptr;
      }
      stack.removeLast();
    } else if (token == QXmlStreamReader::Characters && text && stack.size() == 4) {
      *text += r.text();
    }
  }
  // Parse errors carry the reader's line number and message. A root that was not doublecmd, or
  // never closed, fails the second check.
  if (r.hasError()) {
    if (error) *error = QStringLiteral("строка %1: %2").arg(r.lineNumber()).arg(r.errorString());
    return false;
  }
  if (!out.root.found() || out.root.end < 0 || out.rootEndTag < 0) {
    if (error) *error = QStringLiteral("это не файл настроек Double Commander");
    return false;
  }
  return true;
}

QString escaped(const QString& s) { return s.toHtmlEscaped(); }

// Only the spaces and tabs directly before at count, so the result is the indentation of a tag
// that begins its line, or empty. Example: "\n    <Viewer" at the '<' gives four spaces.
QString indentBefore(const QString& xml, qsizetype at) {
  qsizetype b = at;
  while (b > 0 && (xml[b - 1] == u' ' || xml[b - 1] == u'\t')) --b;
  return xml.sliced(b, at - b);
}

QString element(const QString& name, const QString& value) {
  // An empty value becomes a self-closing tag. Any other value is escaped with toHtmlEscaped,
  // which also escapes '"'.
  return value.isEmpty() ? u'<' + name + QStringLiteral("/>")
                         : u'<' + name + u'>' + escaped(value) + QStringLiteral("</") + name + u'>';
}

// The tool's element written anew, its other attributes and children kept.
QString toolElement(const QString& xml, const QString& tool, const ToolLayout& layout, const ExternalTool& value,
                    const QString& indent) {
  QString start = u'<' + tool;
  bool enabledWritten = false;
  const QString enabled = value.enabled ? QStringLiteral("True") : QStringLiteral("False");
  // Attributes are rewritten in their order with their values escaped again. Enabled takes the new
  // state, and it is appended when it was missing.
  for (const QXmlStreamAttribute& a : layout.attributes) {
    const bool isEnabled = a.qualifiedName() == u"Enabled";
    enabledWritten = enabledWritten || isEnabled;
    start += u' ' + a.qualifiedName().toString() + QStringLiteral("=\"") +
             escaped(isEnabled ? enabled : a.value().toString()) + u'"';
  }
  if (!enabledWritten) start += QStringLiteral(" Enabled=\"") + enabled + u'"';
  const QString inner = indent + QStringLiteral("  ");
  QString out = start + u'>';
  out += u'\n' + inner + element(QStringLiteral("Path"), value.path);
  out += u'\n' + inner + element(QStringLiteral("Parameters"), value.parameters);
  // An existing tool keeps its other children verbatim after the new Path and Parameters; a new
  // tool gets both terminal options switched off.
  if (layout.tool.found()) {
    for (const Span& s : layout.others) out += u'\n' + inner + xml.sliced(s.begin, s.end - s.begin);
  } else {
    out += u'\n' + inner + QStringLiteral("<RunInTerminal>False</RunInTerminal>");
    out += u'\n' + inner + QStringLiteral("<KeepTerminalOpen>False</KeepTerminalOpen>");
  }
  return out + u'\n' + indent + QStringLiteral("</") + tool + u'>';
}

// Example: key("Viewer", "Path") is "ViewerPath".
QString key(const QString& tool, const char* field) { return tool + QLatin1String(field); }

std::optional<ExternalTool> readBackup(const QString& file, const QString& tool) {
  const QString text = platform::loadIniText(file).text;
  bool found = false;
  ExternalTool t;
  // Enabled is stored as -1 or 0, and its key alone decides whether a backup exists. Errors
  // loading the file are not checked here.
  t.enabled = platform::iniGetWholeValue(text, kBackupSection, key(tool, "Enabled"), &found) == u"-1";
  if (!found) return std::nullopt;
  t.path = platform::iniGetWholeValue(text, kBackupSection, key(tool, "Path"));
  t.parameters = platform::iniGetWholeValue(text, kBackupSection, key(tool, "Parameters"));
  return t;
}

bool changeBackup(const QString& file, const QString& tool, const std::optional<ExternalTool>& value,
                  QString* error) {
  // With nullopt the values are unused and all three keys are removed; otherwise all three are set
  // in one update of the file.
  const std::pair<const char*, QString> fields[] = {
      {"Enabled", value && value->enabled ? QStringLiteral("-1") : QStringLiteral("0")},
      {"Path", value ? value->path : QString()},
      {"Parameters", value ? value->parameters : QString()}};
  return platform::updateIniText(
      file,
      [&](platform::IniText& ini) {
        for (const auto& [field, v] : fields)
          ini.text = value ? platform::iniSetValue(ini.text, kBackupSection, key(tool, field), v)
                           : platform::iniRemoveKey(ini.text, kBackupSection, key(tool, field));
        return true;
      },
      error);
}

}  // namespace

std::optional<ExternalTool> ReadExternalTool(const QString& xml, const QString& tool, QString* error) {
  ToolLayout layout;
  if (!scan(xml, tool, layout, error)) return std::nullopt;
  ExternalTool t;
  // A missing element reads as the default: off, with an empty path and empty parameters.
  if (!layout.tool.found()) return t;
  // Only the text True, in any case, means enabled; a missing attribute reads as off.
  t.enabled = layout.attributes.value(QStringLiteral("Enabled")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
  t.path = layout.path;
  t.parameters = layout.parameters;
  return t;
}

std::optional<QString> WriteExternalTool(const QString& xml, const QString& tool, const ExternalTool& value,
                                         QString* error) {
  ToolLayout layout;
  if (!scan(xml, tool, layout, error)) return std::nullopt;
  QString out = xml;
  // There are three cases: replace the element in place, add it as the last child of Tools, or add
  // a whole new Tools before the root's closing tag.
  if (layout.tool.found()) {
    const QString indent = indentBefore(xml, layout.tool.begin);
    out.replace(layout.tool.begin, layout.tool.end - layout.tool.begin,
                toolElement(xml, tool, layout, value, indent));
  } else if (layout.tools.found() && layout.toolsEndTag >= 0 && layout.toolsEndTag > layout.tools.begin) {
    // This branch is reached when Tools has an end tag after its start. The new tool is indented
    // two spaces deeper than Tools.
    const QString outer = indentBefore(xml, layout.tools.begin);
    // Inserting at the start of the closing tag's indentation keeps that tag's own indent after
    // the new line. Example: "  <Tools>\n  </Tools>" becomes "  <Tools>\n    <Viewer ...>\n
    // </Tools>".
    const qsizetype at = layout.toolsEndTag - indentBefore(xml, layout.toolsEndTag).size();
    const QString indent = outer + QStringLiteral("  ");
    out.insert(at, indent + toolElement(xml, tool, layout, value, indent) + u'\n');
  } else {
    const qsizetype at = layout.rootEndTag - indentBefore(xml, layout.rootEndTag).size();
    // Without Tools the indentation is fixed: two spaces for Tools and four for the tool.
    const QString indent = QStringLiteral("    ");
    out.insert(at, QStringLiteral("  <Tools>\n") + indent + toolElement(xml, tool, layout, value, indent) +
                       QStringLiteral("\n  </Tools>\n"));
  }
  return out;
}

QString FindFileManagerConfig(const QString& configHome, const QString& home) {
  QStringList candidates;
  // The XDG location is tried first, and an empty directory argument is skipped. The first
  // candidate that is an existing file wins.
  if (!configHome.isEmpty()) candidates << configHome + QStringLiteral("/doublecmd/doublecmd.xml");
  if (!home.isEmpty()) candidates << home + QStringLiteral("/.config/doublecmd/doublecmd.xml");
  for (const QString& c : candidates)
    if (QFileInfo(c).isFile()) return c;
  return {};
}

bool RunFileManagerCommand(const FileManagerPlace& place, FileManagerCommand which, QString* error) {
  // The values the user had are kept in our settings file: one that is there but cannot be
  // read tells nothing about them, so nothing is changed on its word.
  QString unreadable;
  platform::loadIniText(place.backupFile, &unreadable);
  if (!unreadable.isEmpty()) {
    if (error) *error = unreadable;
    return false;
  }
  QFile file(place.configFile);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = place.configFile + QStringLiteral(": ") + file.errorString();
    return false;
  }
  QByteArray bytes = file.readAll();
  file.close();
  // A UTF-8 byte order mark is dropped before decoding and written back in front of the new text.
  const bool bom = bytes.startsWith("\xEF\xBB\xBF");
  if (bom) bytes.remove(0, 3);
  QStringDecoder decode(QStringDecoder::Utf8);
  const QString xml = decode(bytes);
  // Decoding is strict: any invalid byte stops the command, because the re-encoded text would
  // differ from the file in places nobody edited.
  if (decode.hasError()) {
    if (error) *error = place.configFile + QStringLiteral(": файл не в кодировке UTF-8");
    return false;
  }
  const auto fail = [&](const QString& reason) {
    if (error) *error = place.configFile + QStringLiteral(": ") + reason;
    return false;
  };

  QStringList tools;
  if (which == FileManagerCommand::Viewer) tools << QStringLiteral("Viewer");
  if (which == FileManagerCommand::Editor) tools << QStringLiteral("Editor");
  // Restore handles both tools in one pass and writes the file once.
  if (which == FileManagerCommand::Restore) tools << QStringLiteral("Viewer") << QStringLiteral("Editor");

  QString text = xml;
  for (const QString& tool : tools) {
    QString reason;
    // Each tool is read from the text as already changed for the tool before it.
    const std::optional<ExternalTool> now = ReadExternalTool(text, tool, &reason);
    if (!now) return fail(reason);
    ExternalTool wanted;
    if (which == FileManagerCommand::Restore) {
      // Without a backup, the tool goes back to the file manager's default of off and empty.
      wanted = readBackup(place.backupFile, tool).value_or(ExternalTool{});
    } else {
      // Example: for Viewer the wanted tool is enabled, with the program's path and /list.
      wanted = {true, place.executable,
                which == FileManagerCommand::Viewer ? QStringLiteral("/list") : QStringLiteral("/edit")};
      // What the user had is kept once, before it is first replaced.
      if (*now != wanted && !readBackup(place.backupFile, tool) && !changeBackup(place.backupFile, tool, *now, error))
        return false;
    }
    const std::optional<QString> changed = WriteExternalTool(text, tool, wanted, &reason);
    if (!changed) return fail(reason);
    text = *changed;
  }
  // Unchanged text means nothing is written, so a command that finds its values already in place
  // leaves the file as it was.
  if (text != xml) {
    const QByteArray out = (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    if (!platform::writeFileAtomically(place.configFile, out, error)) return false;
  }
  // Backups are removed only after the configuration was written; a failed write returns earlier
  // and keeps them for another restore.
  if (which == FileManagerCommand::Restore)
    for (const QString& tool : tools)
      if (!changeBackup(place.backupFile, tool, std::nullopt, error)) return false;
  return true;
}

}  // namespace tvx::associations
