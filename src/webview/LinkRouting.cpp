#include "webview/LinkRouting.h"

#include <QFileInfo>

#include "settings/IniValues.h"

namespace tvx::webview {

AddressKind ClassifyAddress(const QString& address) {
  if (address.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)) return AddressKind::Script;
  if (address.startsWith(QLatin1String("file:"))) return AddressKind::Local;
  if (address.startsWith(QLatin1String("mailto:"))) return AddressKind::Mail;
  // A drive letter ("c:") or no scheme at all is a path; "www." names a site.
  if (address.indexOf(u':') < 2) return address.startsWith(QLatin1String("www.")) ? AddressKind::Remote : AddressKind::Local;
  return AddressKind::Remote;
}

QString DocumentPathOf(const QUrl& address) {
  if (!address.isLocalFile()) return address.toString();
  QString path = address.toLocalFile();
  if (address.hasFragment()) path += u'#' + address.fragment();
  return path;
}

bool IsOwnType(const QString& path, const QString& ieEdit, const QString& ieList) {
  const QString name = QFileInfo(path).fileName();
  const int dot = name.lastIndexOf(u'.');
  if (dot < 0) return false;
  const QString ext = name.mid(dot + 1);
  if (ext.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0 ||
      ext.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
    return true;
  return settings::ListContains(ieEdit, ext) || settings::ListContains(ieList, ext);
}

namespace {

bool IsUserClickOn(const NavigationFacts& f) {
  return f.userClick && !f.hoveredLink.isEmpty() && QUrl(f.hoveredLink) == f.url;
}

}  // namespace

LinkDecision DecideNavigation(const NavigationFacts& f, bool (*fileExists)(const QString&)) {
  const QString address = f.url.toString();
  if (address.isEmpty() || address.compare(QLatin1String("http:///"), Qt::CaseInsensitive) == 0 ||
      address.compare(QLatin1String("res://"), Qt::CaseInsensitive) == 0)
    return {};
  const AddressKind kind = ClassifyAddress(address);
  if (kind == AddressKind::Script) return {};
  // What the program loads itself, and the view's own steps, are not links.
  if (f.programLoad) return {true, LinkAction::None, {}};
  if (!f.mainFrame) return {kind == AddressKind::Local || f.url.scheme() == QLatin1String("data"), LinkAction::None, {}};
  if (kind == AddressKind::Mail) return {false, f.userClick ? LinkAction::OpenMail : LinkAction::None, {}};
  if (kind == AddressKind::Local && !f.ctrlOnly) {
    if (f.busy || !f.documentReady) return {true, LinkAction::None, {}};
    const QString path = f.url.isLocalFile() ? f.url.toLocalFile() : address;
    if (IsOwnType(path, f.ieEdit, f.ieList)) return {false, LinkAction::OpenDocument, path};
    // Another program's file: only when the user clicked that very link.
    if (!IsUserClickOn(f)) return {};
    if (!fileExists(path)) return {false, LinkAction::WarnMissing, path};
    return {false, LinkAction::ShowForeignFile, path};
  }
  // A remote address (or Ctrl on a local link) goes to the system browser, but only for
  // the link the user clicked: a page cannot send the user anywhere by itself.
  if (!IsUserClickOn(f)) return {};
  return {false, LinkAction::OpenInBrowser, {}};
}

}  // namespace tvx::webview
