#pragma once
// How the program's windows, each in a process of its own, find and reach one another:
// every window keeps a record "<pid>.info" in a per-user folder and listens on a local
// socket "<pid>.sock" beside it. A list reads the records and never waits for a busy
// window; requests go over the sockets and are answered before they are carried out.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QLocalServer;

namespace tvx::platform {

struct WindowRecord {
  qint64 pid = 0;
  QString title;          // as the desktop shows it
  QString windowClass;    // kMainWindowClass for our main windows
  int state = 0;          // 0 normal, 1 minimised, 2 maximised
  qint64 activated = 0;   // when the window last became active, ms since the epoch; 0 never
  qint64 registered = 0;  // when the record was made, ms since the epoch
  quint64 windowId = 0;   // the X11 window; 0 elsewhere
};

inline constexpr char kMainWindowClass[] = "TavrinoxMainWindow";

QByteArray FormatWindowRecord(const WindowRecord& record);
// nullopt for a text that is not a record (a partial or foreign file).
std::optional<WindowRecord> ParseWindowRecord(const QByteArray& text);

// "$XDG_RUNTIME_DIR/tavrinox", else a folder of this user's own in the temporary folder.
QString DefaultWindowFolder();

// The windows of the program in the order the list shows them: the most recently
// activated first; windows never activated after them, oldest record first.
void SortWindows(std::vector<WindowRecord>& windows);

enum class WindowRequest { Activate, Minimize, Close, Ping };
QByteArray RequestWord(WindowRequest request);
std::optional<WindowRequest> ParseRequestWord(const QByteArray& word);

enum class SendResult {
  Answered,  // the window took the request
  NoAnswer,  // connected, but no answer in time: the window hangs
  Gone,      // nobody listens: the record was stale and is removed
};

class WindowRegistry : public QObject {
 public:
  explicit WindowRegistry(QString folder, QObject* parent = nullptr);
  ~WindowRegistry() override;

  // Makes the folder (this user's only), listens and writes the record. False, with the
  // reason in *error, when that fails: the window then works alone.
  bool Register(const WindowRecord& record, QString* error);
  bool registered() const { return server_ != nullptr; }
  const QString& folder() const { return folder_; }
  const WindowRecord& own() const { return own_; }
  // Writes the record again after a change of title, state or activation.
  void Update(const WindowRecord& record);

  // Every window of the program, this one included, in list order. Records of processes
  // that no longer listen are removed; records of another class or title are left alone.
  std::vector<WindowRecord> Enumerate() const;

  // Sends request to each window and waits at most timeoutMs in all for the answers;
  // one result per pid, in order. *replies gets each answer line when given.
  std::vector<SendResult> Send(const std::vector<qint64>& pids, WindowRequest request, int timeoutMs,
                               std::vector<QByteArray>* replies = nullptr) const;

  // Carries out a request; runs from the event loop after the answer went out.
  std::function<void(WindowRequest)> onRequest;
  // What a PING answers besides "OK" (the window's state, say).
  std::function<QByteArray()> pingStatus;

  QString recordPath(qint64 pid) const;
  QString socketPath(qint64 pid) const;

 private:
  bool WriteRecord(QString* error) const;
  void RemoveStale(qint64 pid) const;
  void OnConnection();

  QString folder_;
  WindowRecord own_;
  QLocalServer* server_ = nullptr;
};

}  // namespace tvx::platform
