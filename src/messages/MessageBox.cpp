/*
 * Every message box is built and shown here: the title falls back to the program's name, and a
 * null dialogs pointer gets CautiousAnswer(buttons) in place of a box.
 */
#include "messages/MessageBox.h"

#include "platform/KeyState.h"

namespace tvx::messages {

const QString kProgramTitle = QStringLiteral("Tavrinox");

// A function-local static, so the flag exists on first use and is shared by every caller for the
// life of the program.
bool& EscapeConsumed() {
  static bool consumed = false;
  return consumed;
}

platform::MsgResult ShowMessage(const MessageHost& host, const QString& text,
                                platform::MsgIcon icon, platform::MsgButtons buttons,
                                const QString& title,
                                std::optional<platform::MsgResult> defaultButton) {
  Q_ASSERT(host.dialogs);
  platform::MessageBoxRequest request;
  request.title = title.isEmpty() ? kProgramTitle : title;
  request.text = text;
  request.icon = icon;
  request.buttons = buttons;
  request.defaultButton = defaultButton;
  const platform::MsgResult result = host.dialogs ? host.dialogs->messageBox(request)
                                                  : platform::CautiousAnswer(buttons);
  // Checked after the box has closed. An Esc that closed it and is still held is marked, so the
  // next Esc handler does not act on the same press.
  if (platform::KeyState::instance().isDown(Qt::Key_Escape)) EscapeConsumed() = true;
  if (host.focusBack) host.focusBack();
  return result;
}

}  // namespace tvx::messages
