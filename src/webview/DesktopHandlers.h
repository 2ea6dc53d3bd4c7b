#pragma once
// What a page's links hand over to the desktop: mail to the mail handler, remote addresses
// to the system browser, a local file of another program's type to a read-only view of
// our own (never to a program that might run it).
#include <QString>
#include <QUrl>
#include <functional>

#include "platform/UrlOpener.h"

class QWebEngineProfile;

namespace tvx::webview {

class DesktopHandlers {
 public:
  virtual ~DesktopHandlers() = default;
  virtual void OpenMail(const QUrl& address) = 0;
  virtual void OpenInBrowser(const QUrl& address) = 0;
  virtual void ShowLocalFile(const QString& path) = 0;
};

// The real desktop: mail and remote addresses go through the window's desktop opener,
// like every other address the program hands over; the read-only windows use the profile
// given (asked for only when one is shown: it starts the web engine).
class SystemDesktopHandlers final : public DesktopHandlers {
 public:
  SystemDesktopHandlers(std::function<QWebEngineProfile*()> profile, platform::UrlOpener& desktop)
      : profile_(std::move(profile)), desktop_(desktop) {}
  void OpenMail(const QUrl& address) override;
  void OpenInBrowser(const QUrl& address) override;
  void ShowLocalFile(const QString& path) override;

 private:
  std::function<QWebEngineProfile*()> profile_;
  platform::UrlOpener& desktop_;
};

}  // namespace tvx::webview
