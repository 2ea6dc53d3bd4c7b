#pragma once
// A named pipe for tests, with a time limit: once it is up, whoever waits to read the
// pipe is let go (the guard opens it for writing and closes it again), so that a program
// that waits on it fails the test instead of hanging the suite.
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

class PipeGuard {
 public:
  PipeGuard(const QString& path, std::chrono::milliseconds limit) : path_(QFile::encodeName(path)) {
    made_ = ::mkfifo(path_.constData(), 0644) == 0;
    thread_ = std::thread([this, limit] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (cv_.wait_for(lock, limit, [this] { return done_; })) return;
      fired_ = true;
      // Again and again: a reader may open the pipe once more after being let go.
      while (!done_) {
        const int fd = ::open(path_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
      }
    });
  }
  ~PipeGuard() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  PipeGuard(const PipeGuard&) = delete;
  PipeGuard& operator=(const PipeGuard&) = delete;

  bool made() const { return made_; }
  // The time ran out: something waited on the pipe (or the test was that slow).
  bool fired() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
  }

 private:
  QByteArray path_;
  bool made_ = false;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

}  // namespace testsupport
