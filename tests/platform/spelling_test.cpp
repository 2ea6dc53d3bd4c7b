// The Hunspell backend: words go to the dictionary in its own encoding and proposals come
// back from it; a dictionary that is not there is named.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Spelling.h"

namespace {

// The fixture supplies path(), so each dictionary is written under the test's own home folder.
class HunspellBackendTest : public testsupport::TempHomeTest {};

TEST_F(HunspellBackendTest, ADictionaryInKoi8R) {
  // The .aff names KOI8-R, so words have to be converted from QString to that encoding before
  // lookup, and proposals converted back.
  testsupport::writeAll(path("dicts/ru_KOI.aff"), "SET KOI8-R\nTRY \xcf\xc9\xc1\n");
  // "ёжик", "кот", "кит" in KOI8-R.
  testsupport::writeAll(path("dicts/ru_KOI.dic"), "3\n\xa3\xd6\xc9\xcb\n\xcb\xcf\xd4\n\xcb\xc9\xd4\n");
  // The first folder holds no dictionary, so the lookup has to go on to the second folder.
  const auto provider = tvx::platform::MakeHunspellSpelling({path("empty"), path("dicts")});
  QString looked;
  const auto dict = provider->open(QStringLiteral("ru_KOI"), &looked);
  ASSERT_TRUE(dict);
  const struct {
    const char* word;
    bool correct;
  } cases[] = {{"ёжик", true}, {"кот", true}, {"кат", false}, {"ёжик€", false}, {"hello", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(dict->spell(QString::fromUtf8(c.word)), c.correct);
  }
  const QStringList proposals = dict->suggest(QStringLiteral("кут"));
  EXPECT_TRUE(proposals.contains(QStringLiteral("кот"))) << proposals.join(u',').toStdString();
  EXPECT_TRUE(proposals.contains(QStringLiteral("кит")));
  // The added word is accepted at once by the same open dictionary.
  dict->add(QStringLiteral("кат"));
  EXPECT_TRUE(dict->spell(QStringLiteral("кат")));
}

TEST_F(HunspellBackendTest, AMissingDictionaryIsNamed) {
  testsupport::writeAll(path("dicts/ru_RU.aff"), "SET UTF-8\n");  // the .dic is missing
  const auto provider = tvx::platform::MakeHunspellSpelling({path("dicts"), path("other")});
  QString looked;
  EXPECT_FALSE(provider->open(QStringLiteral("ru_RU"), &looked));
  // looked names the missing .dic next to the .aff that was found, not a path in the later "other"
  // folder.
  EXPECT_EQ(looked, path("dicts/ru_RU.dic"));
}

TEST_F(HunspellBackendTest, DebianDictionariesAreFound) {
  for (const char* language : {"ru_RU", "en_US"}) {
    SCOPED_TRACE(language);
    QString looked;
    // The default provider searches the system's folders, so this test depends on the installed
    // dictionary packages. On failure it prints looked.
    const auto dict = tvx::platform::HunspellSpelling().open(QString::fromLatin1(language), &looked);
    ASSERT_TRUE(dict) << looked.toStdString();
  }
}

}  // namespace
