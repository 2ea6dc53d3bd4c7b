// Where a page's navigation goes: each case names the facts the engine and the window
// report and what must become of the navigation.
#include <gtest/gtest.h>

#include "webview/LinkRouting.h"

using tvx::webview::AddressKind;
using tvx::webview::DecideNavigation;
using tvx::webview::LinkAction;
using tvx::webview::NavigationFacts;

namespace {

bool exists(const QString& path) { return !path.contains(QLatin1String("missing")); }

// The kind follows from how an address begins: a file URL, an absolute path or a drive letter is
// Local; a bare host name, https and ftp are Remote; mailto is Mail; the javascript prefix matches
// regardless of case, as JavaScript:alert(1) shows.
TEST(LinkRoutingTest, AddressesAreClassifiedByTheirBeginning) {
  const struct {
    const char* address;
    AddressKind kind;
  } cases[] = {
      {"file:///home/u/a.htm", AddressKind::Local}, {"/home/u/a.htm", AddressKind::Local},
      {"c:/a.htm", AddressKind::Local},             {"www.example.org", AddressKind::Remote},
      {"https://example.org/", AddressKind::Remote}, {"mailto:a@b.ru", AddressKind::Mail},
      {"javascript:void(0)", AddressKind::Script},  {"JavaScript:alert(1)", AddressKind::Script},
      {"ftp://x/y", AddressKind::Remote},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tvx::webview::ClassifyAddress(QString::fromUtf8(c.address)), c.kind) << c.address;
}

TEST(LinkRoutingTest, DecisionsFollowWhoAskedAndWhatIsClicked) {
  const QString remote = QStringLiteral("https://example.org/x");
  const QString txt = QStringLiteral("file:///d/note.txt");
  const QString pdf = QStringLiteral("file:///d/book.pdf");
  const QString gone = QStringLiteral("file:///d/missing.pdf");
  // The flags map in order onto the NavigationFacts fields set below; accept and action are the
  // expected decision, where accept means the view goes on loading the address itself.
  struct Case {
    const char* name;
    QString url;
    bool userClick, hovered, programLoad, busy, ready, ctrlOnly, mainFrame;
    bool accept;
    LinkAction action;
  };
  // Handing an address out to the browser or the file view is expected only when the user clicked
  // and the hovered link is that same address. The same address by script, or clicked while
  // another link is hovered, gets no action and is refused. Own types open here whether clicked or
  // not, and a program load, a busy view or a document that is not yet ready lets a local page go
  // on.
  const Case cases[] = {
      {"our own load goes on", txt, false, false, true, false, false, false, true, true, LinkAction::None},
      {"a local page during a load goes on", txt, false, false, false, true, true, false, true, true, LinkAction::None},
      {"a local page before the document is ready goes on", txt, false, false, false, false, false, false, true, true,
       LinkAction::None},
      {"own type clicked: opened here", txt, true, false, false, false, true, false, true, false,
       LinkAction::OpenDocument},
      {"own type by script: opened here too", txt, false, false, false, false, true, false, true, false,
       LinkAction::OpenDocument},
      {"foreign type clicked on the hovered link", pdf, true, true, false, false, true, false, true, false,
       LinkAction::ShowForeignFile},
      {"foreign type clicked without hover", pdf, true, false, false, false, true, false, true, false,
       LinkAction::None},
      {"foreign type by script", pdf, false, true, false, false, true, false, true, false, LinkAction::None},
      {"foreign file missing", gone, true, true, false, false, true, false, true, false, LinkAction::WarnMissing},
      {"remote clicked on the hovered link", remote, true, true, false, false, true, false, true, false,
       LinkAction::OpenInBrowser},
      {"remote by script, though hovered", remote, false, true, false, false, true, false, true, false,
       LinkAction::None},
      {"remote clicked, another link hovered", remote, true, false, false, false, true, false, true, false,
       LinkAction::None},
      {"Ctrl on a local link: the browser", txt, true, true, false, false, true, true, true, false,
       LinkAction::OpenInBrowser},
      {"mail clicked", QStringLiteral("mailto:a@b.ru"), true, false, false, false, true, false, true, false,
       LinkAction::OpenMail},
      {"mail by script", QStringLiteral("mailto:a@b.ru"), false, false, false, false, true, false, true, false,
       LinkAction::None},
      {"script link", QStringLiteral("javascript:alert(1)"), true, true, false, false, true, false, true, false,
       LinkAction::None},
      {"empty address", QString(), true, true, true, false, true, false, true, false, LinkAction::None},
      {"res:// alone", QStringLiteral("res://"), true, true, true, false, true, false, true, false, LinkAction::None},
      {"a remote frame is not fetched", remote, false, false, false, false, true, false, false, false,
       LinkAction::None},
      {"a local frame is", QStringLiteral("file:///d/frame.htm"), false, false, false, false, true, false, false, true,
       LinkAction::None},
  };
  for (const Case& c : cases) {
    NavigationFacts f;
    f.url = QUrl(c.url);
    f.userClick = c.userClick;
    // An unhovered case still has a different remote link under the pointer, so these cases test
    // whether the hovered link matches the address, not whether anything is hovered.
    f.hoveredLink = c.hovered ? c.url : QStringLiteral("https://elsewhere.org/");
    f.programLoad = c.programLoad;
    f.busy = c.busy;
    f.documentReady = c.ready;
    f.ctrlOnly = c.ctrlOnly;
    f.mainFrame = c.mainFrame;
    // Web types the view shows: pdf is absent, so book.pdf is a foreign type, while note.txt
    // counts as its own type without being listed.
    f.ieList = QStringLiteral("htm;html;png");
    const auto d = DecideNavigation(f, &exists);
    EXPECT_EQ(d.accept, c.accept) << c.name;
    EXPECT_EQ(d.action, c.action) << c.name;
    if (c.action == LinkAction::OpenDocument || c.action == LinkAction::ShowForeignFile ||
        c.action == LinkAction::WarnMissing)
      EXPECT_EQ(d.target, QUrl(c.url).toLocalFile()) << c.name;
  }
}

// Text and rtf are own types whatever the lists hold, and the extension is compared regardless of
// case. xml is own through the first list and htm through the second. The type comes from the file
// name alone, so /d.htm/readme is not own.
TEST(LinkRoutingTest, OwnTypesAreTextRtfAndTheWebLists) {
  const struct {
    const char* path;
    bool own;
  } cases[] = {{"/d/a.TXT", true}, {"/d/a.rtf", true}, {"/d/a.htm", true}, {"/d/a.xml", true},
               {"/d/a.pdf", false}, {"/d/noext", false}, {"/d.htm/readme", false}};
  for (const auto& c : cases)
    EXPECT_EQ(tvx::webview::IsOwnType(QString::fromUtf8(c.path), QStringLiteral("xml"), QStringLiteral("htm;html")),
              c.own)
        << c.path;
}

}  // namespace
