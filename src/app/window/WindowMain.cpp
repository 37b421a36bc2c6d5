// The window's process start: the application, the main window and its message loop. The
// program loads this module only when it opens the window, so the command line never loads a
// widget library. An error while the window is created (a settings or language file that cannot
// be used) ends the process with its message.

#include "app/window/WindowMain.h"
#include "app/window/ChartModuleLoader.h"
#include "app/window/MainForm.h"
#include "app/window/StartupTrace.h"
#include "app/window/TerminationSignals.h"
#include "app/window/ViewTour.h"
#include "core/files/AtomicFile.h"
#include "core/files/SaveFailure.h"
#include "core/files/SettingsFile.h"
#include "core/journal/JournalLocation.h"
#include "core/text/Language.h"
#include "core/text/XmlFile.h"
#include "widgets/BuiltInIconStyle.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#ifndef Q_OS_WIN // the simulator serves pseudo-terminals, which Windows has not
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "sim/ModuleStack.h"
#endif

namespace {

// Reads the demo module into the window and saves every view as FOLDER/VIEW-LANG.png.
int TakeScreenshots(TMainForm& form, const QString& folder) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "The folder %s could not be created.\n", qPrintable(folder));
        return 1;
    }
    const QString code = LanguageCode(form.language->CurrentFileName());
    int failures = 0;
    ReadEveryView(form);
    VisitEveryView(form, [&](const QString& view, QWidget* window) {
        const QString path = QDir(folder).filePath(view + u'-' + code + QStringLiteral(".png"));
        QBuffer picture;
        picture.open(QIODevice::WriteOnly);
        const TReportResult saved =
            window->grab().save(&picture, "PNG")
                ? SaveFileAtomically(path, picture.data())
                : TReportResult::Failure(TReportStatus::BuildFailed, QStringLiteral("no picture"));
        if (saved) {
            std::printf("%s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(FileNotSavedText(path, saved)));
            ++failures;
        }
    });
    return failures == 0 ? 0 : 1;
}

// Marks the end of the window's first paint, once the event that painted it is done.
class TFirstPaintMark : public QObject {
public:
    explicit TFirstPaintMark(QWidget& window) : window(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window && event->type() == QEvent::Paint) {
            window.removeEventFilter(this);
            QTimer::singleShot(0, [] {
                StartupMark("paint");
                // For profiling the start alone: end once the window has painted.
                if (qEnvironmentVariableIsSet("KVT_STARTUP_EXIT")) QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget& window;
};

} // namespace

extern "C" KVT_WINDOW_EXPORT int KvtWindowMain(int argc, char* argv[]) {
    QApplication app(argc, argv);
#ifndef Q_OS_WIN // Windows' style draws the system's own pictures
    QApplication::setStyle(new TBuiltInIconStyle(QApplication::style()->name()));
#endif
    StartupMark("application");
    QApplication::setApplicationName(QStringLiteral("kvt-nbiot-config"));
    SetChartModuleLoader(LoadChartModuleBesideWindow);
    // Before the window exists, so that no terminate signal finds the default action.
    TTerminationSignals terminationSignals;

    TMainFormOptions options;
    bool demo = false;
    QString screenshotFolder; // --screenshots FOLDER: save every view of the demo and end
    int demoModules = 0;      // --demo --modules N: N demo modules on the probe one after another
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg.toUpper() == QStringLiteral("DEBUG"))
            options.debugMode = true;
        else if (arg == QStringLiteral("--demo"))
            demo = true;
        else if (arg == QStringLiteral("--settings") && i + 1 < args.size())
            options.settingsPath = args.at(++i);
        else if (arg == QStringLiteral("--screenshots") && i + 1 < args.size())
            screenshotFolder = args.at(++i);
        else if (arg == QStringLiteral("--journal") && i + 1 < args.size())
            options.journal = args.at(++i);
        else if (arg == QStringLiteral("--no-journal"))
            options.noJournal = true;
        else if (arg == QStringLiteral("--modules") && i + 1 < args.size())
            demoModules = std::max(0, args.at(++i).toInt());
#ifdef Q_OS_WIN
        // The screenshots read a module on this port (the Linux simulator behind a COM port).
        else if (arg == QStringLiteral("--port") && i + 1 < args.size())
            options.demoPortName = args.at(++i);
#endif
    }
    if (options.settingsPath.isEmpty()) options.settingsPath = DefaultSettingsPath();
#ifdef Q_OS_WIN
    if (demo || (!screenshotFolder.isEmpty() && options.demoPortName.isEmpty())) {
        std::fprintf(stderr, "The simulated module is not in this build: give --port NAME with "
                             "--screenshots.\n");
        return 2;
    }
    Q_UNUSED(demoModules);
#else
    if (!screenshotFolder.isEmpty()) demo = true;

    // Demo mode: a simulated module on a pseudo-terminal of this process.
    std::unique_ptr<sim::TModuleSimulator> simulator;
    std::unique_ptr<sim::TDemoModule> demoModule;
    std::unique_ptr<sim::TModuleStack> demoStack;
    if (demo) {
        simulator = std::make_unique<sim::TModuleSimulator>();
        demoModule = std::make_unique<sim::TDemoModule>(simulator->Model());
        // A stack for trying a commissioning round: each taken off once written, then the next.
        if (demoModules > 0) {
            sim::TStackOptions stackOptions;
            stackOptions.modules = demoModules;
            demoStack = std::make_unique<sim::TModuleStack>(simulator->Model(), stackOptions);
        }
        if (!simulator->IsValid()) {
            std::fprintf(stderr, "The simulated module could not be started.\n");
            return 1;
        }
        options.demoPortName = QString::fromStdString(simulator->DevicePath());
        // The simulated module's records go to a journal of their own, never among the real
        // modules' ones (a team's shared journal least of all).
        if (!options.journal && !options.noJournal)
            options.journal = QFileInfo(DefaultJournalPath())
                                  .dir()
                                  .filePath(QStringLiteral("demo-journal.sqlite"));
    }
#endif

    std::unique_ptr<TMainForm> form;
    try {
        form = std::make_unique<TMainForm>(options);
    } catch (const XmlStoreError& error) {
        const QString text = XmlStoreErrorText(error);
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        QMessageBox::critical(nullptr, QStringLiteral("Error"), text);
        return 1;
    }
    StartupMark("pages");
    form->AttachTerminationSignals(terminationSignals);
    TFirstPaintMark firstPaint(*form);
    form->show();
    if (!screenshotFolder.isEmpty()) {
        const int code = TakeScreenshots(*form, screenshotFolder);
        form->close();
        form.reset();
        return code;
    }
    const int code = app.exec();
    form.reset();
    return code;
}
