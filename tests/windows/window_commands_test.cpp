// Starting other windows of the program: what the new process is given.
#include <QAction>

#include "WindowFixture.h"

namespace {

using testsupport::WindowTest;
using testsupport::writeAll;

class WindowCommandsTest : public WindowTest {};

// The file name holds blanks, a semicolon, a shell substitution and quotes, so a path that was
// split or passed through a shell would give wrong arguments. A plain new window gets no
// arguments. Opening a new window hands over the mode switch and the path as two separate
// arguments.
TEST_F(WindowCommandsTest, NewWindowsGetTheModeAndThePathAsOneArgument) {
  const QString file = path("work/a b; $(x) 'c'.txt");
  writeAll(file, "text");
  struct Case {
    QStringList args;
    const char* item;
    QStringList expected;
  };
  const Case cases[] = {
      {{file}, "mnu_NewWindow", {}},
      {{"/edit", file}, "mnu_OpenNew", {"/edit", file}},
      {{"/list", file}, "mnu_OpenNew", {"/list", file}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Cleared for each case, so the one start counted belongs to this menu item only.
    programs_.started.clear();
    auto w = start(c.args);
    w->menuItem(c.item)->trigger();
    ASSERT_EQ(programs_.started.size(), 1u);
    EXPECT_EQ(programs_.started[0].program, tvx::platform::OwnExecutable());
    EXPECT_EQ(programs_.started[0].arguments, c.expected);
  }
}

TEST_F(WindowCommandsTest, DroppedFilesBeyondTheFirstOpenInWindowsOfTheirOwn) {
  const QString a = path("work/a.txt"), b = path("work/b.txt"), c = path("work/c.txt");
  for (const QString& f : {a, b, c}) writeAll(f, "x");
  auto w = start({"/list", a});
  // The first dropped file replaces this window's document. The second, c, starts one new process,
  // which carries this window's own /list mode.
  w->documentCommands().DropFiles({b, c});
  EXPECT_EQ(w->context().doc().fullPath, b);
  ASSERT_EQ(programs_.started.size(), 1u);
  EXPECT_EQ(programs_.started[0].arguments, (QStringList{"/list", c}));
}

}  // namespace
