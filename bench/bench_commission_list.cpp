// The check of a long commissioning list before anything is sent: 100,000 rows (or N) of
// address, user ID and server port parsed and applied to a template as the round will apply
// them, the code page included. Prints the parse, the check and the whole Prepare; the goal is at
// most 2 s for 100,000 rows.

#include "core/commission/CommissionRound.h"
#include "core/commission/ModuleList.h"
#include "core/files/ConfigFile.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadHost.h"
#include "sim/ConfigItems.h"
#include "sim/ModuleSimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    QTemporaryDir dir;

    // The template: a new module's configuration as read.
    const QString templatePath = dir.filePath(QStringLiteral("template.cfg"));
    {
        sim::TModuleSimulator source;
        sim::InstallConfigItems(source.Model());
        TModuleSession reader;
        reader.portSettings.portName = QString::fromStdString(source.DevicePath());
        reader.portSettings.readTimeout = 300;
        reader.portSettings.breakTimeout = 10;
        reader.portSettings.baudIndex = 12;
        TReadHost host(reader);
        if (reader.Run(OpReadConfig, host) != 0 || !SaveConfigFile(reader, templatePath)) {
            std::fprintf(stderr, "the template cannot be made\n");
            return 1;
        }
    }

    // Every row its own user ID; addresses and ports repeat as real lists do.
    QByteArray list = "Device/Setting/NetAdr;Device/Setting/UserID;Setting/Server/Port\n";
    for (int r = 0; r < rows; ++r)
        list +=
            QByteArray::number(1 + r % 240) + ";Квартира " +
            QByteArray::number(qEnvironmentVariableIsSet("KVT_BENCH_REPEAT") ? r % 240 : r + 1) +
            ";" + QByteArray::number(7000 + r % 16) + "\n";
    const QString listPath = dir.filePath(QStringLiteral("list.csv"));
    {
        QFile file(listPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size()) return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const TListParse parse = ParseModuleList(list, ConfigListRules(QString()));
    const double parseSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (!parse.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(ListErrorText(parse.error)));
        return 1;
    }

    TModuleSession session;
    TCommissionRound round(session);
    timer.restart();
    const bool prepared = round.Prepare({templatePath, listPath, QString(), true});
    const double prepareSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (!prepared) {
        std::fprintf(stderr, "%s\n", qPrintable(round.Error()));
        return 1;
    }
    std::printf("rows                   %d\n", rows);
    std::printf("parse                  %.3f s\n", parseSeconds);
    std::printf("prepare (parse, check) %.3f s (goal: at most 2 s for 100000 rows)\n",
                prepareSeconds);
    std::printf("per row                %.1f us\n", prepareSeconds * 1e6 / rows);
    return 0;
}
