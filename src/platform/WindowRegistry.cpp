/*
 * Keeps this process's window record and socket in a per-user folder and talks to the other
 * windows there. Register makes the folder private, listens on "<pid>.sock" and writes
 * "<pid>.info"; Update rewrites the record in place, and the destructor removes both files only
 * when Register succeeded. Enumerate reads every record, probes its socket and deletes files of
 * processes that refuse connection. Send writes one request word per socket and waits for an "OK"
 * line, while OnConnection answers incoming words at once and hands the request to onRequest later
 * from the event loop.
 */
#include "platform/WindowRegistry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tvx::platform {

namespace {

// First line of every record; ParseWindowRecord rejects any text whose first line differs.
const QByteArray kRecordHead = QByteArrayLiteral("tavrinox-window 1");

QString SystemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The folder exists, is a real folder (not a link someone put there) of this user and
// nobody else may enter it.
bool MakePrivateFolder(const QString& path, QString* error) {
  const QByteArray native = QFile::encodeName(path);
  // EEXIST is tolerated since the folder normally survives from earlier windows; the checks below
  // then decide whether it is usable.
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
    *error = path + QStringLiteral(": ") + SystemError(errno);
    return false;
  }
  struct stat st {};
  // lstat, not stat, so a symbolic link shows as a non-folder and is refused.
  if (::lstat(native.constData(), &st) != 0) {
    *error = path + QStringLiteral(": ") + SystemError(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    *error = path + QStringLiteral(": не папка этого пользователя");
    return false;
  }
  // chmod runs only when the mode is not exactly 0700.
  if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
    *error = path + QStringLiteral(": ") + SystemError(errno);
    return false;
  }
  return true;
}

qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

QByteArray FormatWindowRecord(const WindowRecord& r) {
  // One "key=value" line per field, numbers in decimal, text in UTF-8.
  QByteArray out = kRecordHead + '\n';
  out += "pid=" + QByteArray::number(r.pid) + '\n';
  out += "class=" + r.windowClass.toUtf8() + '\n';
  out += "state=" + QByteArray::number(r.state) + '\n';
  out += "activated=" + QByteArray::number(r.activated) + '\n';
  out += "registered=" + QByteArray::number(r.registered) + '\n';
  out += "wid=" + QByteArray::number(r.windowId) + '\n';
  // Last: a title may hold any character but a line break, which titles do not have.
  QString title = r.title;
  // The parser splits on '\n', so a line break would cut the title short.
  title.replace(u'\n', u' ');
  out += "title=" + title.toUtf8() + '\n';
  return out;
}

std::optional<WindowRecord> ParseWindowRecord(const QByteArray& text) {
  const QList<QByteArray> lines = text.split('\n');
  if (lines.isEmpty() || lines.first() != kRecordHead) return std::nullopt;
  WindowRecord r;
  bool pidSeen = false, titleSeen = false;
  for (const QByteArray& line : lines.mid(1)) {
    const qsizetype eq = line.indexOf('=');
    // Skips lines with no '=' or an empty key, including the empty piece after the final newline;
    // unknown keys are ignored.
    if (eq <= 0) continue;
    // Only the first '=' separates, so "title=a=b" gives the title "a=b".
    const QByteArray key = line.left(eq), value = line.mid(eq + 1);
    bool ok = true;
    if (key == "pid") {
      r.pid = value.toLongLong(&ok);
      // A pid of zero or below parses but leaves the record invalid.
      pidSeen = ok && r.pid > 0;
    } else if (key == "class") {
      r.windowClass = QString::fromUtf8(value);
    } else if (key == "state") {
      r.state = value.toInt(&ok);
    } else if (key == "activated") {
      r.activated = value.toLongLong(&ok);
    } else if (key == "registered") {
      r.registered = value.toLongLong(&ok);
    } else if (key == "wid") {
      r.windowId = value.toULongLong(&ok);
    } else if (key == "title") {
      r.title = QString::fromUtf8(value);
      titleSeen = true;
    }
    // Any malformed number rejects the whole record.
    if (!ok) return std::nullopt;
  }
  // A record cut short while being written lacks its last line.
  if (!pidSeen || !titleSeen) return std::nullopt;
  return r;
}

QString DefaultWindowFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) return runtime + QStringLiteral("/tavrinox");
  // With uid 1000 and a temporary folder of /tmp this gives "/tmp/tavrinox-1000".
  return QDir::tempPath() + QStringLiteral("/tavrinox-%1").arg(::geteuid());
}

void SortWindows(std::vector<WindowRecord>& windows) {
  // Newest activation first, then oldest registration, then lower pid; never-activated windows
  // have 0 and fall last. Activated 5, then unactivated ones registered at 1 and 2, sort in that
  // order.
  std::stable_sort(windows.begin(), windows.end(), [](const WindowRecord& a, const WindowRecord& b) {
    if (a.activated != b.activated) return a.activated > b.activated;
    if (a.registered != b.registered) return a.registered < b.registered;
    return a.pid < b.pid;
  });
}

QByteArray RequestWord(WindowRequest request) {
  switch (request) {
    case WindowRequest::Activate: return QByteArrayLiteral("ACTIVATE");
    case WindowRequest::Minimize: return QByteArrayLiteral("MINIMIZE");
    case WindowRequest::Close: return QByteArrayLiteral("CLOSE");
    case WindowRequest::Ping: return QByteArrayLiteral("PING");
  }
  // Reached only for a value outside the enumerators; yields an empty word.
  return {};
}

std::optional<WindowRequest> ParseRequestWord(const QByteArray& word) {
  for (WindowRequest r : {WindowRequest::Activate, WindowRequest::Minimize, WindowRequest::Close, WindowRequest::Ping})
    if (word.trimmed() == RequestWord(r)) return r;
  return std::nullopt;
}

WindowRegistry::WindowRegistry(QString folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {}

WindowRegistry::~WindowRegistry() {
  // Only a registered registry owns files in the folder.
  if (!server_) return;
  server_->close();
  QFile::remove(recordPath(own_.pid));
  QFile::remove(socketPath(own_.pid));
}

QString WindowRegistry::recordPath(qint64 pid) const { return folder_ + QStringLiteral("/%1.info").arg(pid); }

QString WindowRegistry::socketPath(qint64 pid) const { return folder_ + QStringLiteral("/%1.sock").arg(pid); }

bool WindowRegistry::Register(const WindowRecord& record, QString* error) {
  QString reason;
  // A null error pointer is replaced by a local so every path below may write the reason.
  if (!error) error = &reason;
  own_ = record;
  // Zero pid or registration time is filled in from the process and the clock.
  if (own_.pid == 0) own_.pid = QCoreApplication::applicationPid();
  if (own_.registered == 0) own_.registered = NowMs();
  if (folder_.isEmpty()) {
    *error = QStringLiteral("no folder");
    return false;
  }
  // The runtime folder itself may be missing when its variable points nowhere yet.
  const QString parent = QFileInfo(folder_).absolutePath();
  if (!QFileInfo(parent).isDir()) {
    // Made as the desktop makes a runtime folder: its user's only.
    if (!QDir().mkpath(parent)) {
      *error = parent + QStringLiteral(": ") + SystemError(ENOTDIR);
      return false;
    }
    // The folder made for the parent is left readable, writable and enterable by its owner alone.
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  if (!MakePrivateFolder(folder_, error)) return false;

  // Held in unique_ptr so failing to listen deletes the server; registered() stays false until
  // release.
  auto server = std::make_unique<QLocalServer>(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  const QString socket = socketPath(own_.pid);
  QLocalServer::removeServer(socket);  // a socket left by an earlier process with our pid
  if (!server->listen(socket)) {
    *error = socket + QStringLiteral(": ") + server->errorString();
    return false;
  }
  server_ = server.release();
  connect(server_, &QLocalServer::newConnection, this, &WindowRegistry::OnConnection);
  // If the record cannot be written, server and socket are undone so the registry stays
  // unregistered.
  if (!WriteRecord(error)) {
    delete server_;
    server_ = nullptr;
    QFile::remove(socket);
    return false;
  }
  return true;
}

void WindowRegistry::Update(const WindowRecord& record) {
  // pid and registration time stay as Register set them whatever the new record says.
  const qint64 pid = own_.pid, registeredAt = own_.registered;
  own_ = record;
  own_.pid = pid;
  own_.registered = registeredAt;
  // Before a successful Register nothing is written; the record is only kept in memory.
  if (server_) WriteRecord(nullptr);
}

bool WindowRegistry::WriteRecord(QString* error) const {
  // Written beside and renamed over: a reader sees the old record or the new one.
  const QString target = recordPath(own_.pid);
  const QString temporary = target + QStringLiteral(".tmp");
  QFile file(temporary);
  const QByteArray data = FormatWindowRecord(own_);
  // A short write or failed flush counts as failure and removes the temporary file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() || !file.flush()) {
    if (error) *error = temporary + QStringLiteral(": ") + file.errorString();
    file.close();
    QFile::remove(temporary);
    return false;
  }
  file.close();
  // rename replaces the target in one step on the same filesystem, so readers never see a half
  // record.
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
    if (error) *error = target + QStringLiteral(": ") + SystemError(errno);
    QFile::remove(temporary);
    return false;
  }
  return true;
}

void WindowRegistry::RemoveStale(qint64 pid) const {
  // Never deletes this process's own files.
  if (pid == own_.pid) return;
  QFile::remove(recordPath(pid));
  QFile::remove(socketPath(pid));
}

std::vector<WindowRecord> WindowRegistry::Enumerate() const {
  std::vector<WindowRecord> windows;
  // An unregistered window lists only itself.
  if (!server_) {
    windows.push_back(own_);
    return windows;
  }
  const QStringList files = QDir(folder_).entryList({QStringLiteral("*.info")}, QDir::Files);
  bool ownSeen = false;
  for (const QString& name : files) {
    QFile file(folder_ + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) continue;
    // Reads at most 64 KiB of each record.
    const std::optional<WindowRecord> record = ParseWindowRecord(file.read(64 * 1024));
    if (!record) continue;
    // Records of another class are skipped and their files left in place.
    if (record->windowClass.compare(QLatin1String(kMainWindowClass), Qt::CaseInsensitive) != 0) continue;
    if (record->pid == own_.pid) {
      ownSeen = true;
      windows.push_back(own_);  // our own is fresher in memory
      continue;
    }
    if (record->title.isEmpty()) continue;
    // A record whose process is gone, or whose pid another program now has, refuses.
    QLocalSocket probe;
    probe.connectToServer(socketPath(record->pid));
    // Each probe waits up to 200 ms; only "not found" and "refused" remove files, so a timed-out
    // window is omitted but its record kept.
    if (!probe.waitForConnected(200)) {
      if (probe.error() == QLocalSocket::ServerNotFoundError || probe.error() == QLocalSocket::ConnectionRefusedError)
        RemoveStale(record->pid);
      continue;
    }
    probe.abort();
    windows.push_back(*record);
  }
  // Own record is listed even when its file is missing.
  if (!ownSeen) windows.push_back(own_);
  SortWindows(windows);
  return windows;
}

std::vector<SendResult> WindowRegistry::Send(const std::vector<qint64>& pids, WindowRequest request, int timeoutMs,
                                             std::vector<QByteArray>* replies) const {
  // Each result stays Gone unless a connection is made.
  std::vector<SendResult> results(pids.size(), SendResult::Gone);
  if (replies) replies->assign(pids.size(), {});
  std::vector<std::unique_ptr<QLocalSocket>> sockets(pids.size());
  QElapsedTimer clock;
  clock.start();
  // Remaining budget, never negative: after 300 ms of a 1000 ms budget it returns 700.
  const auto left = [&] { return int(std::max<qint64>(0, timeoutMs - clock.elapsed())); };
  // Every request goes out first, so one slow window does not hold the others back.
  for (size_t i = 0; i < pids.size(); ++i) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(socketPath(pids[i]));
    // Each connection waits at most one second and never past the overall budget.
    if (!socket->waitForConnected(std::min(left(), 1000))) {
      if (socket->error() == QLocalSocket::ServerNotFoundError ||
          socket->error() == QLocalSocket::ConnectionRefusedError) {
        RemoveStale(pids[i]);
        results[i] = SendResult::Gone;
      } else {
        results[i] = SendResult::NoAnswer;
      }
      continue;
    }
    socket->write(RequestWord(request) + '\n');
    socket->flush();
    // Connected counts as NoAnswer until an OK line arrives.
    results[i] = SendResult::NoAnswer;
    sockets[i] = std::move(socket);
  }
  for (size_t i = 0; i < pids.size(); ++i) {
    QLocalSocket* socket = sockets[i].get();
    if (!socket) continue;
    // Past the time, what has arrived is still read.
    while (!socket->canReadLine() && socket->state() == QLocalSocket::ConnectedState)
      if (!socket->waitForReadyRead(left())) break;
    if (!socket->canReadLine()) continue;
    const QByteArray line = socket->readLine().trimmed();
    // Any line starting "OK" counts, such as "OK status" from a ping; "ERR" leaves NoAnswer.
    if (line.startsWith("OK")) {
      results[i] = SendResult::Answered;
      if (replies) (*replies)[i] = line;
    }
    socket->disconnectFromServer();
  }
  return results;
}

void WindowRegistry::OnConnection() {
  // Drains every pending connection, not only one per signal.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    // Each socket deletes itself after the peer disconnects.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // Several request lines in one read are each answered in turn.
      while (socket->canReadLine()) {
        const std::optional<WindowRequest> request = ParseRequestWord(socket->readLine());
        if (!request) {
          // An unknown word gets "ERR" and reading goes on with the next line.
          socket->write("ERR\n");
          continue;
        }
        // The answer goes out at once; the request waits for the event loop, so the
        // sender is never stuck behind a question this window asks.
        QByteArray answer = QByteArrayLiteral("OK");
        // The status is added after one space only when pingStatus is set.
        if (*request == WindowRequest::Ping && pingStatus) answer += ' ' + pingStatus();
        socket->write(answer + '\n');
        socket->flush();
        // Ping is fully answered here and never reaches onRequest.
        if (*request != WindowRequest::Ping)
          QTimer::singleShot(0, this, [this, r = *request] {
            if (onRequest) onRequest(r);
          });
      }
    });
  }
}

}  // namespace tvx::platform
