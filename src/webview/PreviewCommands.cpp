/*
 * Writes the document's current text to a preview copy beside it and turns the preview mode on.
 * While that mode is on, it maps the copy's name back to the document's name in shown texts.
 * PreviewCopies tracks the copies and removes them.
 */
#include "webview/PreviewCommands.h"

#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"

namespace tvx::webview {

PreviewCommands::PreviewCommands(host::WindowContext& context) : host::FeatureModule(context) {
  // Copies a run that ended without closing its window left behind.
  RemoveAbandonedPreviewCopies();
}

QString PreviewCommands::WritePreviewCopy() {
  const QString path = copies_.PathFor(doc().fullPath);
  // The status line names the copy only while it is being saved, and is cleared whatever the
  // outcome.
  ctx_.status().SetLCaption(messages::CatalogText(9, 8, {path}));
  QString error;
  const bool written = ctx_.documents().SaveTextCopy(path, &error);
  ctx_.status().SetLCaption(QString());
  if (!written) {
    messages::ShowMessage(ctx_.messages(), messages::CatalogText(4, 11, {path}), platform::MsgIcon::Error);
    return QString();
  }
  previewMode_ = true;
  copies_.Written(path);
  lastCopy_ = path;
  return path;
}

void PreviewCommands::RemovePreviewCopy() {
  previewMode_ = false;
  // Only the last copy goes now; any other copies stay recorded until PreviewCopies removes them
  // all.
  copies_.Remove(lastCopy_);
  lastCopy_.clear();
}

QString PreviewCommands::MapPreviewName(const QString& text) const {
  return previewMode_ ? copies_.MapBack(text, doc().fullPath) : text;
}

}  // namespace tvx::webview
