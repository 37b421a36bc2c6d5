// Process start: the application, the main window and its message loop. An error while the
// window is created (a settings or language file that cannot be used) ends the process with
// its message.

#include "CliOptions.h"
#include "CliRunner.h"
#include "DemoModule.h"
#include "MainForm.h"
#include "ModuleSimulator.h"
#include "TerminationSignals.h"
#include "XmlFile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

namespace {

// The executable's path with ".xml" when that folder is writable, else the same file name in
// the per-user configuration folder.
QString DefaultSettingsPath() {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QString fileName = exe.completeBaseName() + QStringLiteral(".xml");
    if (QFileInfo(exe.absolutePath()).isWritable()) return exe.absoluteDir().filePath(fileName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

} // namespace

int main(int argc, char* argv[]) {
    // The command line: a session of its own, no widget, no platform plugin.
    if (IsCliInvocation(argc, argv)) {
        QuietQtMessages();
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kvt-nbiot-config"));
        return RunCli(QCoreApplication::arguments(), DefaultSettingsPath());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvt-nbiot-config"));
    // Before the window exists, so that no terminate signal finds the default action.
    TTerminationSignals terminationSignals;

    TMainFormOptions options;
    options.languageFolder = QDir::currentPath();
    bool demo = false;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg.toUpper() == QStringLiteral("DEBUG"))
            options.debugMode = true;
        else if (arg == QStringLiteral("--demo"))
            demo = true;
        else if (arg == QStringLiteral("--settings") && i + 1 < args.size())
            options.settingsPath = args.at(++i);
    }
    if (options.settingsPath.isEmpty()) options.settingsPath = DefaultSettingsPath();

    // Demo mode: a simulated module on a pseudo-terminal of this process.
    std::unique_ptr<sim::TModuleSimulator> simulator;
    std::unique_ptr<sim::TDemoModule> demoModule;
    if (demo) {
        simulator = std::make_unique<sim::TModuleSimulator>();
        demoModule = std::make_unique<sim::TDemoModule>(simulator->Model());
        if (!simulator->IsValid()) {
            std::fprintf(stderr, "The simulated module could not be started.\n");
            return 1;
        }
        options.demoPortName = QString::fromStdString(simulator->DevicePath());
    }

    std::unique_ptr<TMainForm> form;
    try {
        form = std::make_unique<TMainForm>(options);
    } catch (const XmlStoreError& error) {
        std::fprintf(stderr, "%s\n", error.Message().toLocal8Bit().constData());
        QMessageBox::critical(nullptr, QStringLiteral("Error"), error.Message());
        return 1;
    }
    terminationSignals.SetWindow(form.get());
    form->show();
    const int code = app.exec();
    form.reset();
    return code;
}
