/*
 * Converts the [Font] section of the settings file to and from an Appearance, and turns an
 * Appearance into the editor's font and colours. Colours travel as whole numbers: ParseColour and
 * ColourText read and write their stored text, ColourNumber packs a chosen QColor, and
 * ResolveColour maps system codes to palette roles through RoleOfSystemColour. ReadAppearance
 * reads each key as text and AppearanceFromKeys checks each one, keeping the default for any it
 * cannot use. FontKeys and FontKeyText give the key order and the stored text that
 * SaveChangedFontKeys compares, so only changed keys are written.
 */
#include "appearance/Appearance.h"

#include <QPalette>

#include "settings/IniValues.h"
#include "settings/Settings.h"

namespace tvx::appearance {

namespace {

const QString kSection = QStringLiteral("Font");

// The system colours a stored code may name, as the palette roles that play their part.
QPalette::ColorRole RoleOfSystemColour(int index) {
  // Any index not listed gives NoRole, which ParseColour rejects and ResolveColour replaces with
  // the text role.
  switch (index) {
    case 5: return QPalette::Base;             // window
    case 8: return QPalette::Text;             // window text
    case 13: return QPalette::Highlight;       // highlight
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;          // button face
    case 18: return QPalette::ButtonText;
    case 4: return QPalette::Window;           // menu
    case 7: return QPalette::WindowText;       // menu text
    default: return QPalette::NoRole;
  }
}

}  // namespace

std::optional<qint64> ParseColour(const QString& text) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  // Plain RGB values pass as they are; numbers from 0x1000000 up to just below the flag fall
  // through and are rejected further down.
  if (n >= 0 && n <= 0xFFFFFF) return n;
  // A system colour: 0x80000000 + index, also written as a negative 32-bit number.
  const qint64 code = n < 0 ? n + 0x100000000LL : n;
  // For example -2147483640 becomes 2147483656, that is 0x80000008, index 8, the text role; a
  // number below -2^32 stays negative and is rejected.
  if (code >= kSystemColourFlag && RoleOfSystemColour(int(code - kSystemColourFlag)) != QPalette::NoRole)
    return code;
  return std::nullopt;
}

QString ColourText(qint64 colour) {
  // The inverse of the negative form ParseColour accepts: 0x80000008 is written as -2147483640.
  if (colour >= kSystemColourFlag) return QString::number(colour - 0x100000000LL);
  return QString::number(colour);
}

qint64 ColourNumber(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  // Red goes in the lowest byte, so pure blue (0, 0, 255) gives 0xFF0000, that is 16711680.
  return qint64(rgb.red()) | (qint64(rgb.green()) << 8) | (qint64(rgb.blue()) << 16);
}

QColor ResolveColour(qint64 colour, const QPalette& palette) {
  if (colour >= kSystemColourFlag) {
    const QPalette::ColorRole role = RoleOfSystemColour(int(colour - kSystemColourFlag));
    return palette.color(QPalette::Active, role == QPalette::NoRole ? QPalette::Text : role);
  }
  // Unpacks the bytes in the same order that ColourNumber packs them.
  return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

Appearance AppearanceFromKeys(const FontKeyValues& k) {
  Appearance a;
  if (!k.name.trimmed().isEmpty()) a.fontName = k.name.trimmed();
  // A value outside its range leaves the struct's default, so a Size of 0 or 2000 keeps 10.
  if (const auto cs = settings::ParseIniInteger(k.charSet, true); cs && *cs >= 0 && *cs <= 255) a.charSet = *cs;
  if (const auto size = settings::ParseIniInteger(k.size, true); size && *size >= 1 && *size <= kMaxSize)
    a.size = *size;
  a.bold = settings::IniBool(k.bold);
  a.italic = settings::IniBool(k.italic);
  // An unreadable colour falls back to the system text or window colour, not to black.
  a.color = ParseColour(k.color).value_or(kSystemWindowText);
  a.color2 = ParseColour(k.color2).value_or(kSystemWindowText);
  a.backColor1 = ParseColour(k.backColor1).value_or(kSystemWindow);
  a.backColor2 = ParseColour(k.backColor2).value_or(kSystemWindow);
  return a;
}

Appearance ReadAppearance(const QString& file) {
  const auto read = [&](const char* key) { return settings::ReadIniString(kSection, QString::fromLatin1(key), file); };
  return AppearanceFromKeys({read("Name"), read("CharSet"), read("Size"), read("Bold"), read("Italic"), read("Color"),
                             read("Color2"), read("BackColor1"), read("BackColor2")});
}

QStringList FontKeys() {
  return {QStringLiteral("Name"),   QStringLiteral("CharSet"), QStringLiteral("Size"),
          QStringLiteral("Bold"),   QStringLiteral("Italic"),  QStringLiteral("Color"),
          QStringLiteral("Color2"), QStringLiteral("BackColor1"), QStringLiteral("BackColor2")};
}

QString FontKeyText(const Appearance& a, const QString& key) {
  if (key == u"Name") return a.fontName;
  if (key == u"CharSet") return QString::number(a.charSet);
  if (key == u"Size") return QString::number(a.size);
  if (key == u"Bold") return settings::BoolText(a.bold);
  if (key == u"Italic") return settings::BoolText(a.italic);
  if (key == u"Color") return ColourText(a.color);
  if (key == u"Color2") return ColourText(a.color2);
  if (key == u"BackColor1") return ColourText(a.backColor1);
  if (key == u"BackColor2") return ColourText(a.backColor2);
  return QString();
}

// The keys are compared by their stored text, so a colour held as a different number that gives
// the same text counts as unchanged.
bool SaveChangedFontKeys(const QString& file, const Appearance& current, Appearance& written, QString* error) {
  bool ok = true;
  for (const QString& key : FontKeys()) {
    const QString text = FontKeyText(current, key);
    if (text == FontKeyText(written, key)) continue;
    QString why;
    if (!settings::WriteIniString(kSection, key, text, file, &why)) {
      // Only the first failure's message reaches *error, but the loop still tries every remaining
      // key.
      if (ok && error) *error = why;
      ok = false;
      continue;
    }
    // Only this key counts as written.
    Appearance updated = written;
    if (key == u"Name") updated.fontName = current.fontName;
    else if (key == u"CharSet") updated.charSet = current.charSet;
    else if (key == u"Size") updated.size = current.size;
    else if (key == u"Bold") updated.bold = current.bold;
    else if (key == u"Italic") updated.italic = current.italic;
    else if (key == u"Color") updated.color = current.color;
    else if (key == u"Color2") updated.color2 = current.color2;
    else if (key == u"BackColor1") updated.backColor1 = current.backColor1;
    else if (key == u"BackColor2") updated.backColor2 = current.backColor2;
    written = updated;
  }
  return ok;
}

QFont FontOf(const Appearance& a) {
  QFont font(a.fontName);
  // The TypeWriter hint makes a family the system lacks fall back to a monospaced font.
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(std::clamp(a.size, 1, kMaxSize));
  font.setBold(a.bold);
  font.setItalic(a.italic);
  // Underline and strike-out are not among FontKeys, so they exist only in memory.
  font.setUnderline(a.underline);
  font.setStrikeOut(a.strikeOut);
  return font;
}

qint64 TextColourOf(const Appearance& a, bool editMode) { return editMode ? a.color : a.color2; }
qint64 BackColourOf(const Appearance& a, bool editMode) { return editMode ? a.backColor1 : a.backColor2; }

}  // namespace tvx::appearance
