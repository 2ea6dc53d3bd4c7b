#pragma once
// Copy, cut and paste on the editor or the search field in use, the paste of a large
// text, InsertText, and the auto-paste mode that collects what other programs copy while
// the window is in the background.
#include <QString>

#include "host/FeatureModule.h"

class QMimeData;
class QTimer;

namespace tvx::textops {

class ClipboardCommands : public host::FeatureModule {
 public:
  explicit ClipboardCommands(host::WindowContext& context);

  enum class Op { Copy, Cut, Paste };
  void ClipboardCommand(Op op);
  // "Вставка большого текста": the editor's paste alone.
  void PasteLargeText();
  // The whole text becomes text.
  void InsertText(const QString& text);

  bool AutoPaste() const { return autoPaste_; }
  void SetAutoPaste(bool on);
  // One tick of the auto-paste timer.
  void AutoPasteTick();

 private:
  // The clipboard changed; ours: this program put the content there.
  void ClipboardChanged(bool ours);

  bool autoPaste_ = false;
  QTimer* timer_ = nullptr;
  // Changes other programs made to the clipboard: counted as they come, compared per tick.
  quint64 foreignChanges_ = 0;
  quint64 seenChanges_ = 0;
  bool inTick_ = false;
  bool copying_ = false;  // our own copy or cut is under way
};

// An offer a password manager marks as a secret: never collected.
bool IsSecretOffer(const QMimeData* data);

}  // namespace tvx::textops
