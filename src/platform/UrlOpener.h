#pragma once
// Handing a file or an address to the program the desktop associates with it. The window
// keeps one opener; tests give it a recording one so that nothing is opened for real.
#include <QUrl>
#include <vector>

namespace tvx::platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the desktop has no program for it (or could not start one).
  virtual bool open(const QUrl& address) = 0;
};

// QDesktopServices::openUrl.
UrlOpener& SystemUrlOpener();

// Records what it was asked to open; fails when told to.
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool open(const QUrl& address) override;
  std::vector<QUrl> opened;
  bool fail = false;
};

}  // namespace tvx::platform
