#pragma once
// Named font schemes: up to ten saved looks of the text, kept in the [FontsList] section
// under the keys "1" to "10", each the ten fields of a scheme joined by ";".
#include <QString>
#include <vector>

#include "appearance/Appearance.h"

namespace tvx::appearance {

constexpr int kMaxSchemes = 10;

struct FontScheme {
  QString name;
  Appearance look;  // underline and strikethrough are not part of a scheme
};

// name; font name; size; bold; italic; character set; text colour (edit);
// background (edit); background (view); text colour (view)
QString SchemeLine(const FontScheme& scheme);
// A field that is missing, empty or unreadable takes the value of current; an empty
// name becomes untitled.
FontScheme ParseSchemeLine(const QString& line, const Appearance& current, const QString& untitled);

// The keys "1" upwards while they hold text, at most ten.
std::vector<FontScheme> ReadSchemes(const QString& file, const Appearance& current, const QString& untitled);
// Writes the keys first + 1 .. last + 1 from schemes; a key past the end is emptied.
bool WriteSchemeKeys(const QString& file, const std::vector<FontScheme>& schemes, int first, int last,
                     QString* error);

// The menu caption of scheme index: its name and its key, Ctrl+Shift with 1 to 9, and 0
// for the tenth.
QString SchemeCaption(const QString& name, int index);
// A name as stored: ";" would split the line.
QString StorableName(const QString& name);

// Adds a scheme at the end; with ten already, the oldest leaves and the others move up.
void AddScheme(std::vector<FontScheme>& schemes, FontScheme scheme);
// The look of the text takes the scheme's fields; underline and strikethrough stay.
void TakeScheme(Appearance& current, const FontScheme& scheme);

}  // namespace tvx::appearance
