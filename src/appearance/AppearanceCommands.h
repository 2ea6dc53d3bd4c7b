#pragma once
// The "Шрифт и фон текста" menu: the text font, the colours of edit and view mode, the
// font size from the keyboard, the named font schemes, and the pseudo-graphics font of
// DOS texts.
#include <QList>
#include <optional>
#include <vector>

#include "appearance/Appearance.h"
#include "appearance/FontSchemes.h"
#include "host/FeatureModule.h"

class QAction;

namespace tvx::appearance {

// The font that shows the box-drawing characters of DOS texts, and its character set.
inline const QString kPseudoGraphicsFont = QStringLiteral("DejaVu Sans Mono");
constexpr int kOemCharSet = 255;

class AppearanceCommands final : public host::FeatureModule, public host::AppearanceService {
 public:
  explicit AppearanceCommands(host::WindowContext& context);

  void ReadSettings() override;
  void WriteSettings(QStringList* failures) override;
  void EditModeChanged(bool edit) override;

  void ApplyEncodingFont(int row) override;
  void Set_BackColor() override;

  const Appearance& current() const { return current_; }
  const std::vector<FontScheme>& schemes() const { return schemes_; }
  bool pseudoGraphicsFontOn() const { return dosMemory_.has_value(); }

  // Commands.
  void FontCommand();
  void ColourCommand(int item);  // 0 background, 1 text, of the current mode
  void StepFontSize(int step);
  void ApplySchemeCommand(int index);
  void AddSchemeCommand();
  void ReplaceSchemeCommand(int index);
  void RenameSchemeCommand(int index);
  void DeleteSchemeCommand(int index);
  void DeleteAllSchemesCommand();

 private:
  QString SettingsFile() const;
  // The [Font] keys are read once per start-up, before the first document needs them.
  void EnsureRead();
  // The font (size changed by step first, unless that makes 0) and the text colour of the
  // mode go to the whole text; withBackground: the background too.
  void SetFont_Text(int step, bool withBackground);
  // The substitution list takes the font and the edit-mode colours.
  void SetFont_List1();
  void Save_Font();
  void SetColourCaptions(bool edit);
  void RebuildSchemeMenus();
  void WriteSchemes(int first, int last);
  platform::MsgResult Ask(const QString& text);
  void ReportWriteFailure(const QString& error);

  Appearance current_;
  Appearance written_;  // the values as last read or written
  bool read_ = false;
  // The user's font name and character set while the pseudo-graphics font is on.
  std::optional<std::pair<QString, int>> dosMemory_;
  std::optional<QFont> appliedFont_;  // the font the editor was given last
  std::vector<FontScheme> schemes_;
  QList<QAction*> madeItems_;
};

}  // namespace tvx::appearance
