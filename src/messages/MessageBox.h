#pragma once
// Every message of the program goes through ShowMessage, so all boxes look alike (the
// program's name as title) and leave the keyboard where the user was working.
#include <QString>
#include <functional>
#include <optional>

#include "platform/Dialogs.h"

namespace tvx::messages {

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

// One Esc press must not do two things: when it closed a box or stopped a run and is
// still held, this is set, and the next handler of Esc swallows it instead of acting.
bool& EscapeConsumed();

}  // namespace tvx::messages
