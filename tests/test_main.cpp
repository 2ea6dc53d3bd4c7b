#include <QApplication>
#include <gtest/gtest.h>

#include "platform/WebEngineStart.h"

namespace {

// The offscreen platform warns about window hints it cannot honour; that noise hides
// real failures in the test log.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints")) || message.startsWith(QLatin1String("QStandardPaths:")))
    return;
  qt_message_output(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(quietHandler);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  tvx::platform::PrepareWebEngineStart();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
