// The source folders form layers: a file includes headers of its own layer and of the
// layers below it, never above. The feature modules (*Commands) are the top of their
// subsystem and may reach the host interfaces they are given.
#include <QDir>
#include "SourceDataDir.h"
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

struct Violation {
  QString file;
  QString include;
};

// Which folders a folder's files may include from.
const std::map<QString, std::set<QString>>& allowedBelow() {
  static const std::set<QString> engines = {"platform", "messages", "settings", "encodings", "document", "search"};
  static const std::map<QString, std::set<QString>> rules = {
      {"platform", {"platform"}},
      {"messages", {"platform", "messages"}},
      {"settings", {"platform", "messages", "settings"}},
      {"encodings", engines},
      {"document", engines},
      {"search", engines},
      // Beside search: nothing below includes it.
      {"textops", {"platform", "messages", "settings", "encodings", "document", "search", "textops"}},
      // The file lists and the program windows: beside textops.
      {"filelists", {"platform", "messages", "settings", "encodings", "document", "search", "filelists"}},
      {"windows", {"platform", "messages", "settings", "encodings", "document", "search", "windows"}},
      // The web view: beside textops too.
      {"webview", {"platform", "messages", "settings", "encodings", "document", "search", "webview"}},
      // Handing documents to other programs: above the line operations it uses.
      {"integration", {"platform", "messages", "settings", "encodings", "document", "search", "textops", "integration"}},
      // File types and the outside file manager; the settings window above them.
      {"associations", {"platform", "messages", "settings", "associations"}},
      {"preferences", {"platform", "messages", "settings", "encodings", "document", "search", "associations",
                       "preferences"}},
      // The text's font and colours: beside textops.
      {"appearance", {"platform", "messages", "settings", "encodings", "document", "search", "appearance"}},
      // Printing: beside textops.
      {"printing", {"platform", "messages", "settings", "encodings", "document", "search", "printing"}},
      {"host", {"platform", "messages", "settings", "encodings", "document", "search", "textops", "filelists", "windows",
                "host"}},
      {"shell", {"platform", "messages", "settings", "encodings", "document", "search", "host", "shell", "textops",
                 "filelists", "windows", "webview", "integration", "preferences", "appearance", "printing"}},
  };
  return rules;
}

std::vector<Violation> findViolations(const QString& sourceRoot) {
  std::vector<Violation> found;
  static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"([a-z]+)/[^"]+")"),
                                          QRegularExpression::MultilineOption);
  for (const auto& [folder, allowed] : allowedBelow()) {
    QDirIterator it(sourceRoot + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) {
        found.push_back({path, QStringLiteral("(unreadable)")});
        continue;
      }
      const QString text = QString::fromUtf8(f.readAll());
      const bool module = QFileInfo(path).completeBaseName().endsWith(QLatin1String("Commands"));
      for (auto m = include.globalMatch(text); m.hasNext();) {
        const QString target = m.next().captured(1);
        if (allowed.count(target)) continue;
        if (target == QLatin1String("host") && module) continue;
        found.push_back({QDir(sourceRoot).relativeFilePath(path), target});
      }
    }
  }
  return found;
}

TEST(LayersTest, IncludesPointDown) {
  const QString sourceRoot = QDir::cleanPath(QStringLiteral(TAVRINOX_SOURCE_DATA_DIR) + QStringLiteral("/../src"));
  ASSERT_TRUE(QDir(sourceRoot + QStringLiteral("/shell")).exists()) << sourceRoot.toStdString();
  std::string report;
  for (const Violation& v : findViolations(sourceRoot))
    report += v.file.toStdString() + " includes " + v.include.toStdString() + "/\n";
  EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
