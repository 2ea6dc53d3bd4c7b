/*
 * Lets selection commands go ahead: a non-empty selection passes at once, and an empty one becomes
 * a Yes/No question.
 */
#include "search/RequireSelection.h"

#include <QCoreApplication>

#include "document/HSRichEdit.h"
#include "messages/Catalogs.h"

namespace tvx::search {

bool RequireSelection(document::HSRichEdit& edit, const messages::MessageHost& host) {
  int start = 0, end = 0;
  edit.GetSelection(start, end);
  if (start != end) return true;
  const platform::MsgResult answer = messages::ShowMessage(host, messages::CatalogEntry(5, 3), platform::MsgIcon::Question,
                                                           platform::MsgButtons::YesNo);
  // Any answer other than Yes leaves the selection as it was and returns false.
  if (answer != platform::MsgResult::Yes) return false;
  QCoreApplication::processEvents();
  edit.TextLength(true);
  edit.SetSelection(-1, 0);
  return true;
}

}  // namespace tvx::search
