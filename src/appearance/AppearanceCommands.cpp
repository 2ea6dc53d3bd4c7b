/*
 * Carries the text window's font and colour commands. current_ holds the working look and written_
 * the last stored one; a command that changes the look applies current_ to the editor and to the
 * List1 widget, then saves only the keys that differ from written_. EnsureRead loads the [Font]
 * section once, and WriteSettings arms it to load again. schemes_ is read in ReadSettings, changed
 * by the scheme commands, written back by key range and mirrored into menus whose extra items are
 * rebuilt. A DOS-plus encoding row swaps in the pseudo-graphics font, and dosMemory_ keeps the
 * user's font until another row brings it back.
 */
#include "appearance/AppearanceCommands.h"

#include <QAction>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>

#include "document/HSRichEdit.h"
#include "encodings/EncodingTable.h"
#include "messages/Catalogs.h"
#include "settings/Settings.h"

namespace tvx::appearance {

using messages::CatalogEntry;
using messages::CatalogText;

namespace {

QColor Resolve(qint64 colour) { return ResolveColour(colour, QGuiApplication::palette()); }

}  // namespace

AppearanceCommands::AppearanceCommands(host::WindowContext& context) : FeatureModule(context) {
  // These handlers serve item 0 of each scheme list; items 1 and up are connected in
  // RebuildSchemeMenus.
  OnMenu(QStringLiteral("mnu_Font"), [this] { FontCommand(); });
  OnMenu(QStringLiteral("mnu_bColorM(0)"), [this] { ColourCommand(0); });
  OnMenu(QStringLiteral("mnu_bColorM(1)"), [this] { ColourCommand(1); });
  OnMenu(QStringLiteral("mnu_FontS(0)"), [this] { ApplySchemeCommand(0); });
  OnMenu(QStringLiteral("mnu_SchemeAdd"), [this] { AddSchemeCommand(); });
  OnMenu(QStringLiteral("mnu_SchemeReplS(0)"), [this] { ReplaceSchemeCommand(0); });
  OnMenu(QStringLiteral("mnu_SchemeDelS(0)"), [this] { DeleteSchemeCommand(0); });
  OnMenu(QStringLiteral("mnu_SchemeDelAll"), [this] { DeleteAllSchemesCommand(); });
  OnMenu(QStringLiteral("mnu_SchemeNameS(0)"), [this] { RenameSchemeCommand(0); });

  const auto popUp = [this](const QString& name) {
    return [this, name] {
      // The named menu pops up at the bottom-left of the caret's screen rectangle; if there is no
      // such menu the command still returns true.
      if (QMenu* menu = ctx_.menu(name)) menu->popup(TextCmd().CaretScreenRect().bottomLeft());
      return true;
    };
  };
  ctx_.RegisterCommand(QStringLiteral("FontMenu"), popUp(QStringLiteral("mnu_Fnt")));
  ctx_.RegisterCommand(QStringLiteral("FontSchemeMenu"), popUp(QStringLiteral("mnu_Scheme")));
  ctx_.RegisterCommand(QStringLiteral("FontLarger"), [this] {
    StepFontSize(1);
    return true;
  });
  ctx_.RegisterCommand(QStringLiteral("FontSmaller"), [this] {
    StepFontSize(-1);
    return true;
  });
  // Ctrl+Shift+digit: a scheme that does not exist takes the key and does nothing.
  for (int k = 0; k < kMaxSchemes; ++k)
    ctx_.RegisterCommand(QStringLiteral("mnu_FontS(%1)").arg(k), [this, k] {
      // ApplySchemeCommand returns at once for an index beyond the current list.
      ApplySchemeCommand(k);
      return true;
    });
}

QString AppearanceCommands::SettingsFile() const { return ctx_.process().settings.currentPath; }

void AppearanceCommands::EnsureRead() {
  if (read_) return;
  read_ = true;
  // Underline and strike-out are not stored, so they survive a re-read instead of being reset to
  // false.
  const bool underline = current_.underline, strikeOut = current_.strikeOut;
  // Both copies take the file's values, so right after reading nothing counts as changed.
  current_ = written_ = ReadAppearance(SettingsFile());
  current_.underline = underline;
  current_.strikeOut = strikeOut;
  // A DOS text still shown keeps its font; the settings' font comes back after it.
  if (dosMemory_) {
    // The pseudo-graphics font stays on screen, and the freshly read user font waits in dosMemory_
    // in place of the old one.
    dosMemory_ = std::pair{current_.fontName, current_.charSet};
    current_.fontName = kPseudoGraphicsFont;
    current_.charSet = kOemCharSet;
  }
}

void AppearanceCommands::ReadSettings() {
  EnsureRead();
  // Schemes start from current_, so a scheme line with a missing field takes that field from the
  // look just read.
  schemes_ = ReadSchemes(SettingsFile(), current_, CatalogEntry(13, 3));
  RebuildSchemeMenus();
  SetColourCaptions(doc().editMode);
  SetFont_Text(0, true);
  SetFont_List1();
}

void AppearanceCommands::WriteSettings(QStringList* failures) {
  (void)failures;  // every key was written when it changed
  // The next start-up may read another settings file.
  read_ = false;
}

void AppearanceCommands::EditModeChanged(bool edit) {
  SetColourCaptions(edit);
  EnsureRead();
  // This is measured before SetFont_Text, which sets the text colour but keeps the existing
  // background.
  const bool coloursDiffer = TextCmd().ForeColor() != Resolve(TextColourOf(current_, edit)) ||
                             TextCmd().BackColor() != Resolve(BackColourOf(current_, edit));
  // At start-up the mode is set before the document is read: a text read afterwards is
  // laid out once, in its own font.
  SetFont_Text(0, false);
  // Set_BackColor, with its repaint of the search marks, runs only when a colour of the new mode
  // differs from what is shown.
  if (coloursDiffer) Set_BackColor();
}

void AppearanceCommands::SetColourCaptions(bool edit) {
  for (int i = 0; i < 2; ++i)
    if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_bColorM(%1)").arg(i)))
      item->setText(host::MenuText(CatalogEntry(2, (edit ? 1 : 3) + i)));
}

// ---------------------------------------------------------------- applying

void AppearanceCommands::SetFont_Text(int step, bool withBackground) {
  EnsureRead();
  // The step is taken only if the result stays in 1..kMaxSize: at size 1 a step of -1 would give
  // 0, so the size is left unchanged.
  if (step != 0 && current_.size + step >= 1 && current_.size + step <= kMaxSize) {
    current_.size += step;
    // The size is kept at once, whatever else is still unsaved.
    Appearance sizeOnly = written_;
    // Only Size differs between sizeOnly and written_, so only that key is written; other changes
    // in current_ stay pending.
    sizeOnly.size = current_.size;
    QString error;
    if (!SaveChangedFontKeys(SettingsFile(), sizeOnly, written_, &error)) ReportWriteFailure(error);
  }
  const bool edit = doc().editMode;
  const bool wasReady = process().documentReady;
  // Whatever reads documentReady sees the document as not ready while the font and colours change;
  // the old value comes back afterwards.
  process().documentReady = false;
  // The same font again would only lay the whole text out anew (and take a rich text's
  // fonts from it).
  const QFont font = FontOf(current_);
  if (!appliedFont_ || *appliedFont_ != font) {
    TextCmd().SetFont(font, QColor(), 0, false, 4);
    appliedFont_ = font;
  }
  TextCmd().SetDefaultColours(Resolve(TextColourOf(current_, edit)),
                              withBackground ? Resolve(BackColourOf(current_, edit)) : TextCmd().BackColor());
  process().documentReady = wasReady;
}

void AppearanceCommands::Set_BackColor() {
  EnsureRead();
  const bool edit = doc().editMode;
  TextCmd().SetDefaultColours(Resolve(TextColourOf(current_, edit)), Resolve(BackColourOf(current_, edit)));
  // Text coloured by a search keeps its marks until the whole text takes the background.
  ctx_.search().RepaintSearchMarks(false);
}

void AppearanceCommands::SetFont_List1() {
  auto* list = ctx_.window()->findChild<QWidget*>(QStringLiteral("List1"));
  if (!list) return;
  // Built like FontOf but without underline or strike-out; the list always takes the edit-mode
  // colours, whatever the mode.
  QFont font(current_.fontName);
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(std::clamp(current_.size, 1, kMaxSize));
  font.setBold(current_.bold);
  font.setItalic(current_.italic);
  list->setFont(font);
  QPalette palette = list->palette();
  palette.setColor(QPalette::Text, Resolve(current_.color));
  palette.setColor(QPalette::Base, Resolve(current_.backColor1));
  list->setPalette(palette);
}

void AppearanceCommands::Save_Font() {
  QString error;
  if (!SaveChangedFontKeys(SettingsFile(), current_, written_, &error)) ReportWriteFailure(error);
}

void AppearanceCommands::ReportWriteFailure(const QString& error) {
  messages::ShowMessage(ctx_.messages(), CatalogText(14, 10, {SettingsFile()}) + QStringLiteral("\r\n") + error,
                        platform::MsgIcon::Error);
}

void AppearanceCommands::ApplyEncodingFont(int row) {
  EnsureRead();
  const auto& table = process().encoding.table;
  // A row outside the table counts as not DOS-plus.
  const bool pseudoGraphics =
      row >= 0 && row < int(table.size()) && table[size_t(row)].kind == encodings::kKindDosPlus;
  if (pseudoGraphics) {
    // The user's font is saved only on the first DOS-plus row, so a second one does not overwrite
    // it with the pseudo-graphics font.
    if (!dosMemory_) dosMemory_ = std::pair{current_.fontName, current_.charSet};
    // Already on: nothing is laid out again.
    if (current_.fontName == kPseudoGraphicsFont && current_.charSet == kOemCharSet) return;
    current_.fontName = kPseudoGraphicsFont;
    current_.charSet = kOemCharSet;
    SetFont_Text(0, false);
  } else if (dosMemory_) {
    current_.fontName = dosMemory_->first;
    current_.charSet = dosMemory_->second;
    dosMemory_.reset();
    SetFont_Text(0, false);
  }
}

// ---------------------------------------------------------------- commands

void AppearanceCommands::FontCommand() {
  EnsureRead();
  platform::FontChoice initial;
  // A family that is not installed is shown in the one the system puts in its place: the
  // dialog starts on that one, the font the user sees.
  const QString shownFamily = QFontInfo(FontOf(current_)).family();
  initial.family = shownFamily;
  initial.pointSize = current_.size;
  initial.bold = current_.bold;
  initial.italic = current_.italic;
  initial.underline = current_.underline;
  initial.strikeOut = current_.strikeOut;
  if (const auto chosen = ctx_.messages().dialogs->fontDialog(initial)) {
    // The family left as it was keeps the name it is stored under.
    if (!chosen->family.trimmed().isEmpty() && chosen->family != shownFamily) current_.fontName = chosen->family.trimmed();
    // A size outside 1..kMaxSize from the dialog is ignored and the old size stays.
    if (chosen->pointSize >= 1 && chosen->pointSize <= kMaxSize) current_.size = chosen->pointSize;
    current_.bold = chosen->bold;
    current_.italic = chosen->italic;
    current_.underline = chosen->underline;
    current_.strikeOut = chosen->strikeOut;
    SetFont_Text(0, false);
    SetFont_List1();
    Save_Font();
  }
  ctx_.SetFocusCurAll();
}

void AppearanceCommands::ColourCommand(int item) {
  EnsureRead();
  const bool edit = doc().editMode;
  // The reference points into current_, so the chosen number lands in the field of the current
  // mode: item 0 a background, any other item a text colour.
  qint64& colour = item == 0 ? (edit ? current_.backColor1 : current_.backColor2)
                             : (edit ? current_.color : current_.color2);
  // A cancelled or invalid colour changes nothing, though focus is still restored.
  if (const auto chosen = ctx_.messages().dialogs->colourDialog(Resolve(colour)); chosen && chosen->isValid()) {
    colour = ColourNumber(*chosen);
    Set_BackColor();
    SetFont_List1();
    Save_Font();
  }
  ctx_.SetFocusCurAll();
}

void AppearanceCommands::StepFontSize(int step) {
  TextCmd().BeginUndoGroup();
  SetFont_Text(step, false);
  SetFont_List1();
  TextCmd().EndUndoGroup();
}

void AppearanceCommands::ApplySchemeCommand(int index) {
  if (index < 0 || index >= int(schemes_.size())) return;
  const FontScheme& scheme = schemes_[size_t(index)];
  TextCmd().BeginUndoGroup();
  // The chosen look replaces current_ only when the scheme has a font name; the font, colours and
  // save still run either way.
  if (!scheme.look.fontName.isEmpty()) TakeScheme(current_, scheme);
  SetFont_Text(0, true);
  SetFont_List1();
  Save_Font();
  TextCmd().EndUndoGroup();
  ctx_.SetFocusCurAll();
}

// ---------------------------------------------------------------- the scheme list

platform::MsgResult AppearanceCommands::Ask(const QString& text) {
  return messages::ShowMessage(ctx_.messages(), text, platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                               CatalogEntry(18, 5));
}

void AppearanceCommands::WriteSchemes(int first, int last) {
  QString error;
  if (!WriteSchemeKeys(SettingsFile(), schemes_, first, last, &error)) ReportWriteFailure(error);
}

void AppearanceCommands::AddSchemeCommand() {
  EnsureRead();
  platform::InputBoxRequest request;
  request.title = CatalogEntry(18, 5);
  request.prompt = CatalogEntry(18, 0);
  // The name offered is the font and size, for example "Courier New (10)".
  request.text = current_.fontName + QStringLiteral(" (") + QString::number(current_.size) + u')';
  const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
  if (answer && !StorableName(*answer).isEmpty()) {
    // Measured before AddScheme: at the limit it drops the first scheme and every later one moves
    // down one index.
    const bool full = int(schemes_.size()) >= kMaxSchemes;
    AddScheme(schemes_, FontScheme{*answer, current_});
    RebuildSchemeMenus();
    const int last = int(schemes_.size()) - 1;
    // A full list rewrites every key from index 0; otherwise only the new last key is written.
    WriteSchemes(full ? 0 : last, last);
  }
  ctx_.SetFocusCurAll();
}

void AppearanceCommands::ReplaceSchemeCommand(int index) {
  if (index < 0 || index >= int(schemes_.size())) return;
  EnsureRead();
  if (Ask(CatalogText(18, 4, {SchemeCaption(schemes_[size_t(index)].name, index)})) == platform::MsgResult::Yes) {
    // The scheme takes underline and strike-out too, though SchemeLine does not store them.
    schemes_[size_t(index)].look = current_;
    WriteSchemes(index, index);
    RebuildSchemeMenus();
  }
}

void AppearanceCommands::RenameSchemeCommand(int index) {
  if (index < 0 || index >= int(schemes_.size())) return;
  platform::InputBoxRequest request;
  request.title = CatalogEntry(18, 5);
  request.prompt = CatalogEntry(18, 3);
  request.text = schemes_[size_t(index)].name;
  const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
  if (answer && !StorableName(*answer).isEmpty()) {
    schemes_[size_t(index)].name = StorableName(*answer);
    WriteSchemes(index, index);
    RebuildSchemeMenus();
  }
  ctx_.SetFocusCurAll();
}

void AppearanceCommands::DeleteSchemeCommand(int index) {
  if (index < 0 || index >= int(schemes_.size())) return;
  if (Ask(CatalogText(18, 2, {SchemeCaption(schemes_[size_t(index)].name, index)})) == platform::MsgResult::Yes) {
    const int last = int(schemes_.size()) - 1;
    // The later schemes move down one index, so keys index..old last are rewritten; the old last
    // key is written empty because it lies past the shortened list. With 3 schemes, deleting index
    // 0 rewrites keys 1 and 2 and empties key 3.
    schemes_.erase(schemes_.begin() + index);
    WriteSchemes(index, last);
    RebuildSchemeMenus();
  }
}

void AppearanceCommands::DeleteAllSchemesCommand() {
  if (schemes_.empty()) return;
  if (Ask(CatalogEntry(18, 1)) == platform::MsgResult::Yes) {
    const int last = int(schemes_.size()) - 1;
    schemes_.clear();
    // Every old key is written empty, so ReadSchemes stops at key 1 next time.
    WriteSchemes(0, last);
    RebuildSchemeMenus();
  }
}

// The schemes menu and the Replace, Delete and Rename submenus list the schemes; item 0
// of each is in the menu table, the others are made here.
void AppearanceCommands::RebuildSchemeMenus() {
  // An item may be the one whose command runs now: it goes once the command is over.
  for (QAction* item : std::as_const(madeItems_)) {
    // The name is cleared at once, so a removed item no longer carries the name that the rebuilt
    // item receives.
    item->setObjectName(QString());
    if (auto* menu = qobject_cast<QMenu*>(item->parent())) menu->removeAction(item);
    item->deleteLater();
  }
  madeItems_.clear();
  const int n = int(schemes_.size());
  struct List {
    const char* item;
    const char* before;  // the item the made ones go before; nullptr: at the end
    void (AppearanceCommands::*command)(int);
  };
  const List lists[] = {
      {"mnu_FontS", "mnu_t240", &AppearanceCommands::ApplySchemeCommand},
      {"mnu_SchemeReplS", nullptr, &AppearanceCommands::ReplaceSchemeCommand},
      {"mnu_SchemeDelS", "mnu_t68", &AppearanceCommands::DeleteSchemeCommand},
      {"mnu_SchemeNameS", nullptr, &AppearanceCommands::RenameSchemeCommand},
  };
  for (const List& list : lists) {
    const QString name = QString::fromLatin1(list.item);
    QAction* first = ctx_.menuItem(name + QStringLiteral("(0)"));
    if (!first) continue;
    // With no schemes, item 0 shows the untitled catalogue text and is disabled.
    first->setText(host::MenuText(n == 0 ? CatalogEntry(13, 2) : SchemeCaption(schemes_[0].name, 0)));
    first->setEnabled(n > 0);
    QMenu* menu = qobject_cast<QMenu*>(first->parent());
    if (!menu) continue;
    QAction* before = list.before ? ctx_.menuItem(QString::fromLatin1(list.before)) : nullptr;
    for (int k = 1; k < n; ++k) {
      auto* item = new QAction(host::MenuText(SchemeCaption(schemes_[size_t(k)].name, k)), menu);
      item->setObjectName(name + QStringLiteral("(%1)").arg(k));
      // A null before appends the item at the end of the menu.
      menu->insertAction(before, item);
      const auto command = list.command;
      // k is captured by value, so each item calls the command with its own index.
      connect(item, &QAction::triggered, this, [this, command, k] { (this->*command)(k); });
      madeItems_.append(item);
    }
  }
  // Delete All is enabled only while there is at least one scheme.
  if (QAction* all = ctx_.menuItem(QStringLiteral("mnu_SchemeDelAll"))) all->setEnabled(n > 0);
}

}  // namespace tvx::appearance
