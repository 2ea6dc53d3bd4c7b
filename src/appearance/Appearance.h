#pragma once
// The look of the text: one font for the whole text, and a text colour and a background
// colour for edit mode and for view mode, as the [Font] section of the settings keeps them.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QPalette;

namespace tvx::appearance {

// Colours are stored as whole numbers: an RGB value with red in the lowest byte, or the
// code of a system colour (the high bit set, the colour's index below it).
constexpr qint64 kSystemColourFlag = 0x80000000LL;
constexpr qint64 kSystemWindow = kSystemColourFlag | 5;      // the window's background
constexpr qint64 kSystemWindowText = kSystemColourFlag | 8;  // the window's text

// A stored colour number; nothing for text that is not one (out of range included).
// System codes are accepted as the unsigned number and as its 32-bit negative form.
std::optional<qint64> ParseColour(const QString& text);
// The text a colour number is stored as (system codes in their negative form).
QString ColourText(qint64 colour);
// The number of a chosen colour.
qint64 ColourNumber(const QColor& colour);
// The colour a number stands for; system colours come from palette.
QColor ResolveColour(qint64 colour, const QPalette& palette);

inline const QString kDefaultFontName = QStringLiteral("Courier New");
constexpr int kDefaultCharSet = 1;
constexpr int kDefaultSize = 10;
// Sizes above this are not a font size anyone chose: the default is taken instead.
constexpr int kMaxSize = 1638;

struct Appearance {
  QString fontName = kDefaultFontName;
  int charSet = kDefaultCharSet;  // kept for the settings file; Qt chooses glyphs itself
  int size = kDefaultSize;        // points
  bool bold = false;
  bool italic = false;
  bool underline = false;  // not stored: as last chosen in the font dialog
  bool strikeOut = false;
  qint64 color = kSystemWindowText;   // text, edit mode
  qint64 color2 = kSystemWindowText;  // text, view mode
  qint64 backColor1 = kSystemWindow;  // background, edit mode
  qint64 backColor2 = kSystemWindow;  // background, view mode

  bool operator==(const Appearance&) const = default;
};

// Values read from the [Font] keys; anything missing or unreadable takes its default.
struct FontKeyValues {
  QString name, charSet, size, bold, italic, color, color2, backColor1, backColor2;
};
Appearance AppearanceFromKeys(const FontKeyValues& keys);
// The [Font] section of file.
Appearance ReadAppearance(const QString& file);

// The stored [Font] keys, in the order they are written, with their texts for a.
QStringList FontKeys();
QString FontKeyText(const Appearance& a, const QString& key);

// Writes the keys whose text differs between current and written; written takes each
// key that was written. False, with *error, when a key could not be written.
bool SaveChangedFontKeys(const QString& file, const Appearance& current, Appearance& written, QString* error);

// The font of the text. A name the system lacks falls back to a monospaced font.
QFont FontOf(const Appearance& a);
// The colours of edit mode or view mode.
qint64 TextColourOf(const Appearance& a, bool editMode);
qint64 BackColourOf(const Appearance& a, bool editMode);

}  // namespace tvx::appearance
