// The command line of a chart export, on a QApplication: Qt Charts draws through the graphics
// scene, which needs one. With no display asked for, it draws on the offscreen platform, so an
// export runs the same from a terminal, a script or a service without a screen.

#include "app/ChartMain.h"
#include "app/cli/CliRunner.h"
#include "core/files/SettingsFile.h"
#include "views/charts/ChartFile.h"

#include <QApplication>

extern "C" KVT_WINDOW_EXPORT int KvtChartMain(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QuietQtMessages();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvt-nbiot-config"));
    return RunCli(QApplication::arguments(), DefaultSettingsPath(), WriteChartFile);
}
