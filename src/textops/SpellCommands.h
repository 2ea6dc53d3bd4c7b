#pragma once
// "Правописание": the scan that marks misspelt words in the editor (F7) and steps through
// them (Shift+F7, Ctrl+F7, Ctrl+Shift+F7), and the check that goes through them one by one
// in the spelling dialog and corrects the text. The marks are drawn over the text: the
// document, its undo steps and its modified state stay as they were.
#include <memory>

#include "host/FeatureModule.h"
#include "platform/Spelling.h"
#include "textops/SpellCheck.h"

namespace tvx::textops {

// The user's own words, in the settings folder.
inline constexpr char kPersonalWordsFile[] = "UserWords.dic";

class SpellCommands : public host::FeatureModule {
 public:
  explicit SpellCommands(host::WindowContext& context);
  ~SpellCommands() override;

  // F7: the marks and then the result.
  void Scan();
  // The marks alone: 0 when the scan ran, -1 when there is no dictionary.
  int SetCheckSpelling();
  void StepError(bool forward);
  void ShowResult();
  // mode 0: spelling, in the spelling dialog; mode 1: grammar, which has no engine here.
  void CheckSpellGram(int mode);

  int currentError() const { return current_; }

 private:
  // Opens the dictionaries on first use and reads the personal list; false (after telling
  // the user) when the Russian dictionary is missing.
  bool PrepareChecker();
  void CheckSpelling();
  bool SavePersonalWords();
  QString PersonalWordsPath();

  std::unique_ptr<platform::SpellDictionary> russian_;
  std::unique_ptr<platform::SpellDictionary> english_;
  bool englishTried_ = false;
  SpellChecker checker_;
  // The editor's mark generation when the last scan ended; -1: no scan for this text.
  int scannedGeneration_ = -1;
  int current_ = 0;  // 1-based index of the error selected last
};

}  // namespace tvx::textops
