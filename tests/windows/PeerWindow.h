#pragma once
// Another process's window for tests, played by a registry with a made-up pid that
// answers from a thread of its own, as a process would from its event loop.
#include <QElapsedTimer>
#include <QThread>
#include <mutex>
#include <vector>

#include "platform/WindowRegistry.h"

namespace windowstest {

using tvx::platform::WindowRecord;
using tvx::platform::WindowRegistry;
using tvx::platform::WindowRequest;

inline WindowRecord Record(qint64 pid, const QString& title, qint64 activated = 0, qint64 registered = 1) {
  WindowRecord r;
  r.pid = pid;
  r.title = title;
  r.windowClass = QString::fromLatin1(tvx::platform::kMainWindowClass);
  r.activated = activated;
  r.registered = registered;
  return r;
}

class Peer {
 public:
  Peer(const QString& folder, const WindowRecord& record) {
    thread_.start();
    anchor_.moveToThread(&thread_);
    QMetaObject::invokeMethod(
        &anchor_,
        [&] {
          registry_ = new WindowRegistry(folder);
          registry_->onRequest = [this](WindowRequest r) {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(r);
          };
          registry_->pingStatus = [] { return QByteArrayLiteral("peer"); };
          registered_ = registry_->Register(record, &error_);
        },
        Qt::BlockingQueuedConnection);
  }
  ~Peer() {
    QMetaObject::invokeMethod(&anchor_, [&] { delete registry_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }
  bool registered() const { return registered_; }
  // The requests carried out so far, waiting up to a second for count of them.
  std::vector<WindowRequest> requests(size_t count) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1000) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (requests_.size() >= count) return requests_;
      }
      QThread::msleep(5);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  QThread thread_;
  QObject anchor_;
  WindowRegistry* registry_ = nullptr;
  bool registered_ = false;
  QString error_;
  std::mutex mutex_;
  std::vector<WindowRequest> requests_;
};

}  // namespace windowstest
