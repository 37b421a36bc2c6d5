// The Commissioning dialog under Wine against the Linux simulator on the mapped COM port
// $KVT_TEST_COM (scripts/windows-test.sh): a round started while its long list is checked on a
// thread of its own, with a SQLite journal whose store the check opens there. That thread once
// crashed the Windows build when Start followed the list's path typed again. Parity stays off:
// even parity fails on a pseudo-terminal there.

#include "core/files/ConfigFile.h"
#include "core/journal/JournalLocation.h"
#include "core/journal/JournalWriter.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadHost.h"
#include "views/commission/CommissionDialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class WinCommissionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString port = qEnvironmentVariable("KVT_TEST_COM");
        if (port.isEmpty()) GTEST_SKIP() << "no mapped COM port (windows-test.sh)";
        ASSERT_TRUE(dir.isValid());
        TPortSettings& settings = window.portSettings;
        settings.portName = port;
        settings.parityIndex = 0;
        settings.baudIndex = 12; // 115200
        settings.readTimeout = 3000;
        settings.breakTimeout = 50;
        // The template: the simulated module's own configuration.
        TModuleSession reader;
        reader.portSettings = settings;
        TReadHost host(reader);
        ASSERT_EQ(reader.Run(OpReadConfig, host), 0);
        ASSERT_TRUE(SaveConfigFile(reader, Path("template.cfg")));
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    TModuleSession window;
};

TEST_F(WinCommissionDialogTest, ARoundStartsWhileItsLongListIsChecked) {
    // A list long enough that its check outlasts many of the window's events, giving no identity:
    // the one simulated module takes row 1.
    QByteArray list = "Device/Setting/UserID\n";
    for (int r = 1; r <= 2000; ++r)
        list += "flat " + QByteArray::number(r) + "\n";
    {
        QFile file(Path("long.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(list);
    }
    TJournalWriter journal(ParseJournalLocation(Path("journal.sqlite")).location, Path("spool"));
    TCommissionDialog dialog(window, &journal);
    dialog.Round().probeIntervalMs = 200;
    dialog.Round().probeTimeoutMs = 1000;
    dialog.Round().moduleWaitMs = 60000;
    dialog.Round().removalWaitMs = 60000;
    dialog.Round().spoolFolder = Path("spool");
    dialog.TemplateEdit->setText(Path("template.cfg"));
    dialog.show();

    // The path typed again, then Start at once; while the list is checked the path is typed
    // again and Start pressed again, which the dialog ignores until the check is over.
    dialog.ListEdit->setText(Path("long.csv"));
    emit dialog.ListEdit->editingFinished();
    int ticksWhileChecking = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (dialog.IsChecking()) {
            ++ticksWhileChecking;
            dialog.ListEdit->setText(Path("long.csv"));
            emit dialog.ListEdit->editingFinished();
            dialog.Start();
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            return;
        }
        // The module on the probe done, the round ends rather than wait for the next one.
        const QTableWidgetItem* state = dialog.RowGrid->item(0, dialog.RowGrid->columnCount() - 1);
        if (dialog.IsRunning() && state != nullptr &&
            state->text().endsWith(QStringLiteral("verified")))
            dialog.Stop();
    });
    tick.start(5);
    dialog.StartBtn->click();
    tick.stop();

    EXPECT_GT(ticksWhileChecking, 0);
    EXPECT_FALSE(dialog.IsRunning());
    ASSERT_EQ(dialog.RowGrid->rowCount(), 2000) << dialog.LineLabel->text().toStdString();
    const int stateColumn = dialog.RowGrid->columnCount() - 1;
    EXPECT_TRUE(dialog.RowGrid->item(0, stateColumn)->text().endsWith(QStringLiteral("verified")))
        << dialog.RowGrid->item(0, stateColumn)->text().toStdString();
    EXPECT_EQ(dialog.RowGrid->item(0, stateColumn - 1)->text(), window.portSettings.portName);
    EXPECT_EQ(dialog.RowGrid->item(1, stateColumn)->text(), QStringLiteral("waiting"));
    EXPECT_TRUE(dialog.LineLabel->text().contains(QStringLiteral(": 1 of 2000 rows done")))
        << dialog.LineLabel->text().toStdString();
}

} // namespace
