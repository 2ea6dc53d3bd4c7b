#pragma once
// Commands that work on the selection ask, when nothing is selected, whether to work on
// the whole text instead.
#include "messages/MessageBox.h"

namespace tvx::document {
class HSRichEdit;
}

namespace tvx::search {

// True at once when something is selected. Otherwise asks; on Yes the whole text is
// selected (caret at the start, so the view stays at the top) and the answer is true.
bool RequireSelection(document::HSRichEdit& edit, const messages::MessageHost& host);

}  // namespace tvx::search
