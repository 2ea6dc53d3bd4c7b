/*
 * Gives one desktop-backed opener shared by the process, and a recording opener for tests that
 * keeps addresses it accepts.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace tvx::platform {

namespace {

class SystemOpener final : public UrlOpener {
 public:
  bool open(const QUrl& address) override { return QDesktopServices::openUrl(address); }
};

}  // namespace

UrlOpener& SystemUrlOpener() {
  static SystemOpener opener;
  return opener;
}

bool RecordingUrlOpener::open(const QUrl& address) {
  // A failing opener records nothing.
  if (fail) return false;
  opened.push_back(address);
  return true;
}

}  // namespace tvx::platform
