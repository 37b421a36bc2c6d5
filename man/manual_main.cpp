// kvt-nbiot-manual FOLDER: writes the manual pages kvt-nbiot-config.1 and kvt-nbiot-sim.1 into
// FOLDER from the help tables that --help prints. Run by the build; not installed.

#include "app/cli/CliHelp.h"
#include "app/cli/CliOptions.h"
#include "sim/SimHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

namespace {

bool Write(const QString& path, const QString& page) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: kvt-nbiot-manual FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString version = QString::fromLatin1(ProgramVersion());
    const bool ok = Write(folder.filePath(QStringLiteral("kvt-nbiot-config.1")),
                          ManualPage(CliHelpTable(), version)) &&
                    Write(folder.filePath(QStringLiteral("kvt-nbiot-sim.1")),
                          ManualPage(SimHelpTable(), version));
    return ok ? 0 : 1;
}
