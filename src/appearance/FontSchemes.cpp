/*
 * Stores named font schemes in the [FontsList] section, one semicolon-separated line per numbered
 * key starting at 1. SchemeLine and ParseSchemeLine turn a FontScheme into its line and back,
 * ReadSchemes reads keys in order until the first empty one, and WriteSchemeKeys rewrites a range
 * of indices, writing empty text past the list's end. AddScheme caps the list at kMaxSchemes,
 * StorableName keeps the separator out of names, and TakeScheme leaves underline and strike-out
 * untouched when a scheme is applied.
 */
#include "appearance/FontSchemes.h"

#include <QStringList>

#include "settings/IniValues.h"
#include "settings/Settings.h"

namespace tvx::appearance {

namespace {

const QString kSection = QStringLiteral("FontsList");

}  // namespace

QString SchemeLine(const FontScheme& s) {
  const Appearance& a = s.look;
  // The field order puts color2 last, after both backgrounds, unlike the order of the struct;
  // ParseSchemeLine reads the same order.
  return QStringList{StorableName(s.name),
                     a.fontName,
                     QString::number(a.size),
                     settings::BoolText(a.bold),
                     settings::BoolText(a.italic),
                     QString::number(a.charSet),
                     ColourText(a.color),
                     ColourText(a.backColor1),
                     ColourText(a.backColor2),
                     ColourText(a.color2)}
      .join(u';');
}

FontScheme ParseSchemeLine(const QString& line, const Appearance& current, const QString& untitled) {
  const QStringList f = line.split(u';');
  const auto field = [&](int i) { return i < f.size() ? f[i].trimmed() : QString(); };
  FontScheme s;
  s.look = current;
  // Any field that is missing or unreadable keeps the value from current. For example "Mono;;12"
  // keeps current's font name, sets size 12 and leaves everything after it as in current.
  s.name = field(0).isEmpty() ? untitled : field(0);
  Appearance& a = s.look;
  if (!field(1).isEmpty()) a.fontName = field(1);
  if (const auto size = settings::ParseIniInteger(field(2), true); size && *size >= 1 && *size <= kMaxSize)
    a.size = *size;
  // Bold changes only when the field reads as an integer, so an empty or garbled field keeps
  // current's value.
  if (settings::ParseIniInteger(field(3), true)) a.bold = settings::IniBool(field(3));
  if (settings::ParseIniInteger(field(4), true)) a.italic = settings::IniBool(field(4));
  if (const auto cs = settings::ParseIniInteger(field(5), true); cs && *cs >= 0 && *cs <= 255) a.charSet = *cs;
  a.color = ParseColour(field(6)).value_or(a.color);
  a.backColor1 = ParseColour(field(7)).value_or(a.backColor1);
  a.backColor2 = ParseColour(field(8)).value_or(a.backColor2);
  a.color2 = ParseColour(field(9)).value_or(a.color2);
  return s;
}

std::vector<FontScheme> ReadSchemes(const QString& file, const Appearance& current, const QString& untitled) {
  std::vector<FontScheme> schemes;
  for (int k = 1; k <= kMaxSchemes; ++k) {
    const QString line = settings::ReadIniString(kSection, QString::number(k), file);
    // The first empty key ends the list, so no scheme is read past a gap.
    if (line.trimmed().isEmpty()) break;
    schemes.push_back(ParseSchemeLine(line, current, untitled));
  }
  return schemes;
}

bool WriteSchemeKeys(const QString& file, const std::vector<FontScheme>& schemes, int first, int last,
                     QString* error) {
  bool ok = true;
  for (int i = first; i <= last && i < kMaxSchemes; ++i) {
    // Index i is stored under key i + 1; an index past the list's end gets empty text, which
    // erases that key.
    const QString text = i < int(schemes.size()) ? SchemeLine(schemes[size_t(i)]) : QString();
    QString why;
    if (!settings::WriteIniString(kSection, QString::number(i + 1), text, file, &why)) {
      // Only the first failure's message is kept, but every key in the range is still tried.
      if (ok && error) *error = why;
      ok = false;
    }
  }
  return ok;
}

QString SchemeCaption(const QString& name, int index) {
  // The digit is (index + 1) modulo 10, so index 9 shows Ctrl+Shift+0.
  return name + QStringLiteral("   [Ctrl+Shift+") + QString::number((index + 1) % 10) + u']';
}

QString StorableName(const QString& name) {
  QString s = name;
  // A semicolon would split the name into separate fields of the line, so it becomes a comma.
  s.replace(u';', u',');
  return s.trimmed();
}

void AddScheme(std::vector<FontScheme>& schemes, FontScheme scheme) {
  while (int(schemes.size()) >= kMaxSchemes) schemes.erase(schemes.begin());
  scheme.name = StorableName(scheme.name);
  schemes.push_back(std::move(scheme));
}

void TakeScheme(Appearance& current, const FontScheme& scheme) {
  const bool underline = current.underline, strikeOut = current.strikeOut;
  current = scheme.look;
  current.underline = underline;
  current.strikeOut = strikeOut;
}

}  // namespace tvx::appearance
