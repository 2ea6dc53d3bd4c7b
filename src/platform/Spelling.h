#pragma once
// Spell checking of single words against one language's dictionary. What counts as a
// word, and the rules for ё, capitals and mixed scripts, belong to the callers.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace tvx::platform {

class SpellDictionary {
 public:
  virtual ~SpellDictionary() = default;
  virtual bool spell(const QString& word) = 0;
  // Best first; empty when the dictionary knows nothing close.
  virtual QStringList suggest(const QString& word) = 0;
  // The word is accepted from now on, for the life of this object.
  virtual void add(const QString& word) = 0;
};

class SpellingProvider {
 public:
  virtual ~SpellingProvider() = default;
  // language as the dictionaries are named: "ru_RU", "en_US". Null when the dictionary
  // cannot be opened; error then names what was looked for.
  virtual std::unique_ptr<SpellDictionary> open(const QString& language, QString* error) = 0;
};

// Hunspell over the dictionaries installed where Debian puts them
// (/usr/share/hunspell, /usr/share/myspell/dicts).
SpellingProvider& HunspellSpelling();

// Hunspell looking only in these folders (tests, a program's own dictionaries).
std::unique_ptr<SpellingProvider> MakeHunspellSpelling(const QStringList& folders);

// Word lists in memory, for tests: a dictionary accepts exactly its words and suggests
// those within two edits, nearest first. A language without a list cannot be opened.
class FakeSpelling final : public SpellingProvider {
 public:
  std::map<QString, QStringList> languages;
  int opened = 0;  // how many dictionaries were opened so far
  std::unique_ptr<SpellDictionary> open(const QString& language, QString* error) override;
};

}  // namespace tvx::platform
