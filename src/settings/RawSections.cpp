#include "settings/RawSections.h"

#include "platform/IniFile.h"

#include <QStringView>

#include <algorithm>

namespace tvx::settings {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNextSection = QStringLiteral("\r\n[");

// LF alone and CR alone become CR LF.
QString toCrLf(const QString& text) {
  if (!text.contains(u'\r') && !text.contains(u'\n')) return text;
  QString out;
  out.reserve(text.size() + text.size() / 16 + 2);
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == u'\r') {
      out += kCrLf;
      if (i + 1 < n && text[i + 1] == u'\n') ++i;
    } else if (c == u'\n') {
      out += kCrLf;
    } else {
      out += c;
    }
  }
  return out;
}

// Where the section's header line starts, -1 when the text has none. "[name]" only counts
// as a whole line, so a value that merely contains it is not taken for a header.
qsizetype findHeader(QStringView t, const QString& header) {
  const auto headerAt = [&](qsizetype at) {
    if (t.size() - at < header.size()) return false;
    if (t.sliced(at, header.size()).compare(header, Qt::CaseInsensitive) != 0) return false;
    const QStringView rest = t.sliced(at + header.size());
    return rest.isEmpty() || rest.startsWith(kCrLf);
  };
  if (headerAt(0)) return 0;
  for (qsizetype at = t.indexOf(kNextSection); at >= 0; at = t.indexOf(kNextSection, at + 2))
    if (headerAt(at + 2)) return at + 2;
  return -1;
}

struct Section {
  qsizetype headerEnd = -1;  // the header line's break (or the end of the text)
  qsizetype bodyBegin = 0;
  qsizetype bodyEnd = 0;     // the CR LF before the next section, or the end of the text
  bool last = true;          // no section follows
};

// The next header is looked for from the header's own line break on: a section with
// nothing in it must not swallow the header that follows.
Section locate(QStringView t, const QString& name) {
  Section s;
  const QString header = u'[' + name + u']';
  const qsizetype at = findHeader(t, header);
  if (at < 0) return s;
  s.headerEnd = at + header.size();
  s.bodyBegin = std::min(s.headerEnd + 2, t.size());
  const qsizetype next = t.indexOf(kNextSection, s.headerEnd);
  s.last = next < 0;
  s.bodyEnd = s.last ? t.size() : next;
  return s;
}

}  // namespace

QString ReadRawSection(const QString& wholeText, const QString& name) {
  if (name.isEmpty()) return {};
  const QString t = toCrLf(wholeText);
  const Section s = locate(t, name);
  if (s.headerEnd < 0 || s.bodyEnd <= s.bodyBegin) return {};
  return t.sliced(s.bodyBegin, s.bodyEnd - s.bodyBegin);
}

QString WriteRawSection(const QString& wholeText, const QString& name, const QString& body) {
  const QString t = toCrLf(wholeText);
  const QString b = toCrLf(body);
  if (name.isEmpty()) return t;  // such a section could never be read back
  const QString header = u'[' + name + u']';
  if (t.isEmpty()) return header + kCrLf + b;

  const Section s = locate(t, name);
  if (s.headerEnd >= 0) {
    QString out = t.first(s.headerEnd) + kCrLf + b;
    if (!s.last) out += kCrLf + t.sliced(s.bodyEnd);
    return out;
  }
  if (b.isEmpty()) return t;
  return t + (t.endsWith(kCrLf) ? QString() : kCrLf) + kCrLf + header + kCrLf + b;
}

bool UpdateRawSection(const QString& file, const QString& name,
                      const std::function<QString(const QString& stored)>& make, QString* error) {
  return platform::updateIniText(
      file,
      [&](platform::IniText& whole) {
        const QString stored = ReadRawSection(whole.text, name);
        const QString body = toCrLf(make(stored));
        if (body != stored) whole.text = WriteRawSection(whole.text, name, body);
        return true;
      },
      error);
}

}  // namespace tvx::settings
