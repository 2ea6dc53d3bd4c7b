#pragma once
// The one way the program shows a message: title "Tavrinox", one icon, the buttons
// asked for; afterwards the Escape that closed the box is marked consumed and the
// focus goes back to the current pane.
#include <QString>
#include <functional>
#include <optional>

#include "platform/Dialogs.h"

namespace tvx::shell {

struct MessageHost {
  platform::Dialogs* dialogs = nullptr;
  std::function<void()> focusBack;  // returns the keyboard focus to the current view
};

extern const QString kProgramTitle;  // "Tavrinox"

platform::MsgResult ShowMessage(const MessageHost& host, const QString& text,
                                platform::MsgIcon icon,
                                platform::MsgButtons buttons = platform::MsgButtons::Ok,
                                const QString& title = QString(),
                                std::optional<platform::MsgResult> defaultButton = std::nullopt);

// Process-wide: set when the Escape key that closed a message box (or cancelled a run)
// is still down, so that the same press does not also close the window. The next
// Escape handler clears it.
bool& EscapeConsumed();

}  // namespace tvx::shell
