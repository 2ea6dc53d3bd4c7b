#pragma once
// Helpers shared by the tests: a private temporary folder per test that also serves
// as the settings folder (TAVRINOX_HOME), and small file helpers.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Each test gets its own folder, made the settings folder for the duration of the test.
class TempHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    oldHome_ = qgetenv("TAVRINOX_HOME");
    hadHome_ = qEnvironmentVariableIsSet("TAVRINOX_HOME");
    qputenv("TAVRINOX_HOME", dir_.path().toUtf8());
  }
  void TearDown() override {
    if (hadHome_) qputenv("TAVRINOX_HOME", oldHome_);
    else qunsetenv("TAVRINOX_HOME");
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  QString home() const { return dir_.path(); }

  QTemporaryDir dir_;

 private:
  QByteArray oldHome_;
  bool hadHome_ = false;
};

}  // namespace testsupport
