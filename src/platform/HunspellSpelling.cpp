// Hunspell takes and gives words in its dictionary's own encoding (the "SET" line of the
// .aff file): UTF-8 in Debian's dictionaries today, KOI8-R or ISO8859-x in older ones.
#include <QFileInfo>
#include <hunspell/hunspell.hxx>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <string>

#include "platform/Spelling.h"

namespace tvx::platform {

namespace {

// Hunspell's names for encodings ICU knows under others.
QByteArray IcuEncodingName(const std::string& hunspellName) {
  // Trims and upper-cases the name before any comparison, so "utf-8" and " UTF-8 " both come out
  // as "UTF-8"; only an empty result falls back.
  QByteArray name = QByteArray::fromStdString(hunspellName).trimmed().toUpper();
  // "microsoft-cp1251" arrives as "MICROSOFT-CP1251"; mid(12) drops the twelve-character prefix
  // and gives "windows-1251".
  if (name.startsWith("MICROSOFT-CP")) return "windows-" + name.mid(12);
  if (name.isEmpty()) return "ISO-8859-1";  // Hunspell's own default
  return name;
}

// Wraps one Hunspell instance and carries words across in UTF-8 directly or through one ICU
// converter for the dictionary's code page. When a non-UTF-8 dictionary gets no converter, every
// word fails to encode: spell answers false, suggest returns nothing and add does nothing.
class HunspellDictionary final : public SpellDictionary {
 public:
  HunspellDictionary(const QString& aff, const QString& dic)
      : hunspell_(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData()) {
    const QByteArray name = IcuEncodingName(hunspell_.get_dict_encoding());
    // Both spellings are accepted because IcuEncodingName passes other names through unchanged
    // apart from case.
    utf8_ = name == "UTF-8" || name == "UTF8";
    if (!utf8_) {
      UErrorCode status = U_ZERO_ERROR;
      converter_ = ucnv_open(name.constData(), &status);
      // A failed open leaves converter_ null and utf8_ false, which makes encode and decode refuse
      // every word.
      if (U_FAILURE(status)) converter_ = nullptr;
      if (converter_) {
        // A character the dictionary's code page cannot hold makes the word unknown,
        // never a '?' that might match something.
        status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
      }
    }
  }
  ~HunspellDictionary() override {
    if (converter_) ucnv_close(converter_);
  }

  bool spell(const QString& word) override {
    std::string encoded;
    // A word that cannot be encoded counts as misspelled without asking Hunspell.
    return encode(word, encoded) && hunspell_.spell(encoded);
  }

  QStringList suggest(const QString& word) override {
    std::string encoded;
    QStringList out;
    if (!encode(word, encoded)) return out;
    // A suggestion that fails to decode is still appended, as an empty string.
    for (const std::string& s : hunspell_.suggest(encoded)) out << decode(s);
    return out;
  }

  void add(const QString& word) override {
    std::string encoded;
    if (encode(word, encoded)) hunspell_.add(encoded);
  }

 private:
  bool encode(const QString& word, std::string& out) {
    if (utf8_) {
      out = word.toStdString();
      return true;
    }
    if (!converter_) return false;
    // Four bytes per UTF-16 unit plus four. If that is still too small, ucnv_fromUChars reports a
    // failure and the word is treated as unencodable.
    out.resize(size_t(word.size()) * 4 + 4);
    UErrorCode status = U_ZERO_ERROR;
    // The converter is shared by every call, so it is reset first to keep state left by an earlier
    // or failed conversion out of this word.
    ucnv_resetFromUnicode(converter_);
    const int32_t n = ucnv_fromUChars(converter_, out.data(), int32_t(out.size()),
                                      reinterpret_cast<const UChar*>(word.utf16()), int32_t(word.size()), &status);
    // Because of the STOP callback, a character missing from the code page fails the conversion
    // here instead of being substituted.
    if (U_FAILURE(status)) return false;
    out.resize(size_t(n));
    return true;
  }

  QString decode(const std::string& bytes) {
    if (utf8_) return QString::fromStdString(bytes);
    if (!converter_) return {};
    // Two UTF-16 units per input byte plus two; the string is truncated afterwards to the length
    // ICU returns.
    QString out(qsizetype(bytes.size()) * 2 + 2, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter_);
    const int32_t n = ucnv_toUChars(converter_, reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                    bytes.data(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status)) return {};
    out.truncate(n);
    return out;
  }

  Hunspell hunspell_;
  bool utf8_ = true;
  UConverter* converter_ = nullptr;
};

class HunspellProvider final : public SpellingProvider {
 public:
  explicit HunspellProvider(QStringList folders) : folders_(std::move(folders)) {}

  // Folders are tried in order, and the first one holding both LANGUAGE.aff and LANGUAGE.dic as
  // readable regular files wins. For example, "en_US" in /usr/share/hunspell needs
  // /usr/share/hunspell/en_US.aff and /usr/share/hunspell/en_US.dic.
  std::unique_ptr<SpellDictionary> open(const QString& language, QString* error) override {
    for (const QString& folder : folders_) {
      const QString base = folder + u'/' + language;
      const QFileInfo aff(base + QStringLiteral(".aff"));
      const QFileInfo dic(base + QStringLiteral(".dic"));
      if (aff.isFile() && aff.isReadable() && dic.isFile() && dic.isReadable())
        return std::make_unique<HunspellDictionary>(aff.filePath(), dic.filePath());
    }
    // The message names only the .dic path in the first folder, even when several were searched;
    // with no folders, value(0) is empty and the path starts with "/".
    if (error) *error = folders_.value(0) + u'/' + language + QStringLiteral(".dic");
    return nullptr;
  }

 private:
  const QStringList folders_;
};

}  // namespace

// A single provider per process, built on the first call, searching the system's dictionary
// folders in this order.
SpellingProvider& HunspellSpelling() {
  static HunspellProvider provider({QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
                                    QStringLiteral("/usr/share/myspell")});
  return provider;
}

// A separate provider over caller-chosen folders, owned by the caller.
std::unique_ptr<SpellingProvider> MakeHunspellSpelling(const QStringList& folders) {
  return std::make_unique<HunspellProvider>(folders);
}

}  // namespace tvx::platform
