#pragma once
// What to do with an address a page wants to go to. Pure decisions: the page cancels or
// lets the navigation go on, and the action (if any) runs later, outside the engine's call.
#include <QString>
#include <QUrl>

namespace tvx::webview {

enum class AddressKind { Local, Remote, Mail, Script };

// Local: a file address, or one without a scheme that does not begin with "www.";
// mail: "mailto:"; a "javascript:" address is a script; any other scheme is remote.
AddressKind ClassifyAddress(const QString& address);

// What a document is opened by for an address: a file address as its path (with its
// "#anchor"), anything else as it stands.
QString DocumentPathOf(const QUrl& address);

// A file the program opens as its own document: "rtf", "txt", or a type of either web list.
bool IsOwnType(const QString& path, const QString& ieEdit, const QString& ieList);

struct NavigationFacts {
  QUrl url;
  bool mainFrame = true;
  bool userClick = false;       // the engine reports a followed link
  QString hoveredLink;          // the address last shown as the link under the pointer
  bool programLoad = false;     // the program itself asked for this address
  bool busy = false;            // a page is loading
  bool documentReady = true;    // no document is being opened
  bool ctrlOnly = false;        // Ctrl is the only modifier held
  QString ieEdit, ieList;
};

enum class LinkAction {
  None,
  OpenMail,         // the desktop's mail handler
  OpenInBrowser,    // the system browser
  OpenDocument,     // as this window's document
  ShowForeignFile,  // a local file of another type, in a read-only view of our own
  WarnMissing,      // "Файл '%1' не найден!"
};

struct LinkDecision {
  bool accept = false;  // the navigation goes on in the view
  LinkAction action = LinkAction::None;
  QString target;  // for OpenDocument, ShowForeignFile, WarnMissing: the local path
};

// fileExists answers whether a local path names an existing file.
LinkDecision DecideNavigation(const NavigationFacts& facts, bool (*fileExists)(const QString&));

}  // namespace tvx::webview
