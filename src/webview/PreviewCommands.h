#pragma once
// The preview copy of the document: written when a changed page is shown or handed to
// another program before it is saved, removed when the window closes.
#include "host/FeatureModule.h"
#include "webview/PreviewCopy.h"

namespace tvx::webview {

class PreviewCommands : public host::FeatureModule, public host::PreviewService {
 public:
  explicit PreviewCommands(host::WindowContext& context);

  QString WritePreviewCopy() override;
  bool PreviewMode() const override { return previewMode_; }
  void SetPreviewMode(bool on) override { previewMode_ = on; }
  QString MapPreviewName(const QString& text) const override;
  void RemovePreviewCopy() override;

  const PreviewCopies& copies() const { return copies_; }

 private:
  PreviewCopies copies_;
  QString lastCopy_;  // what the last preview wrote
  bool previewMode_ = false;
};

}  // namespace tvx::webview
