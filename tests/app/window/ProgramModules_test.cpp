// The journal's store and the .xlsx writer as modules of their own: the window loads the real
// modules from the build with the first record, the first look at the journal and the first
// .xlsx file, never at its start; a module that is missing or damaged says what is missing, and
// the operations, the other reports and the records themselves keep working.

#include "core/files/ReportFile.h"
#include "core/files/XlsxModule.h"
#include "core/journal/JournalDatabase.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalWriter.h"
#include "core/session/SessionRequests.h"
#include "sim/DemoModule.h"
#include "support/FormFixture.h"
#include "views/journal/JournalView.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <atomic>

namespace {

// Whether a mapped file of this process has `name` in its path, from /proc/self/maps.
bool Mapped(const QString& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(name);
}

void WaitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A module's file where the loader looks for it: the build's own, or one in a folder of the
// test's that is missing or holds something else under the module's name.
struct TModulePlace {
    const char* what;
    QByteArray contents; // the file put there; empty: none
    const char* reason;  // what the loader's message says of it
};
const TModulePlace kBrokenPlaces[] = {
    {"missing", {}, "No such file or directory"},
    {"damaged", QByteArray(4096, 'x'), "invalid ELF header"},
};

std::string InBuild(const char* moduleName) {
    return std::string(KVT_MODULE_DIR "/") + moduleName;
}

std::string Placed(const QTemporaryDir& dir, const char* moduleName, const TModulePlace& place) {
    const QString path = dir.filePath(QString::fromLatin1(moduleName));
    if (!place.contents.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(place.contents);
    }
    return path.toStdString();
}

class ProgramModulesTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        options.journal = dir.filePath(QStringLiteral("journal.sqlite"));
    }
    void TearDown() override {
        form.reset();
        SetJournalDatabaseLoader({});
        SetXlsxWriterLoader({});
        FormFixture::TearDown();
    }

    // The journal's databases from the module at `path`, each ask counted.
    void LoadJournalFrom(const std::string& path) {
        SetJournalDatabaseLoader([this, path](QString* error) {
            ++journalAsks;
            const TJournalModuleEntry entry = LoadJournalModule({path}, error);
            return std::unique_ptr<TJournalDatabase>(entry ? entry() : nullptr);
        });
    }

    void ReadConfig() {
        Form().RunOperation(OpReadConfig);
        EXPECT_EQ(Form().LastResult(), 0) << Info().toStdString();
        ASSERT_TRUE(Form().Journal()->WaitIdle(30000));
        QCoreApplication::processEvents(); // the notices come queued
    }

    // The records in the journal file, read by the store linked into this test.
    QList<TJournalRecord> Stored() {
        TJournalStore store;
        if (!store.OpenForReading(Form().JournalLocation())) return {};
        return store.Find({}).value_or(QList<TJournalRecord>());
    }

    TJournalView* OpenJournalView() {
        Form().JournalAction->trigger();
        TJournalView* view = Form().journalView;
        if (view) WaitUntil([view] { return !view->Reading(); });
        return view;
    }

    sim::TDemoModule demo{simulator.Model()};
    std::atomic<int> journalAsks{0};
};

TEST_F(ProgramModulesTest, TheJournalsDatabaseComesWithTheFirstRecordNotAtStart) {
    LoadJournalFrom(InBuild(kJournalModuleName));
    Form().show();
    QCoreApplication::processEvents();
    EXPECT_EQ(journalAsks, 0);
    EXPECT_FALSE(Mapped(QString::fromLatin1(kJournalModuleName)));

    ReadConfig();
    EXPECT_EQ(journalAsks, 1);
    EXPECT_TRUE(Mapped(QString::fromLatin1(kJournalModuleName)));
    EXPECT_FALSE(Info().contains(QStringLiteral("journal"))) << Info().toStdString();
    const QList<TJournalRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).operation, OpReadConfig);

    // The Journal window asks for a database of its own at its first look, and lists the record.
    TJournalView* view = OpenJournalView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(journalAsks, 2);
    ASSERT_EQ(view->Records().size(), 1) << view->NoteLabel->text().toStdString();
    EXPECT_EQ(view->Records().at(0).uid, stored.at(0).uid);
}

TEST_F(ProgramModulesTest, AJournalModuleThatCannotBeLoadedSaysWhatIsMissing) {
    for (const TModulePlace& place : kBrokenPlaces) {
        SCOPED_TRACE(place.what);
        QTemporaryDir folder;
        const std::string path = Placed(folder, kJournalModuleName, place);
        LoadJournalFrom(path);
        ReadConfig();
        // The operation is done (ReadConfig checks); the line under it says why it is not in the
        // journal yet.
        const QString said = QStringLiteral("The journal's database could not be loaded: %1")
                                 .arg(QString::fromStdString(path));
        EXPECT_TRUE(Info().contains(said)) << Info().toStdString();
        EXPECT_TRUE(Info().contains(QLatin1String(place.reason))) << Info().toStdString();

        TJournalView* view = OpenJournalView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->Records().isEmpty());
        EXPECT_TRUE(view->NoteLabel->text().contains(said))
            << view->NoteLabel->text().toStdString();
        view->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The records waited in the spool: with the module back, the next record brings them all.
    LoadJournalFrom(InBuild(kJournalModuleName));
    ReadConfig();
    EXPECT_EQ(Stored().size(), 3);
}

// A report as a user saves it: a title, a header row and data, numbers among them.
TReportTable SampleTable() {
    TReportTable table;
    table.title = QStringLiteral("Накопления - Суточные");
    table.headers = {QStringLiteral("Дата"), QStringLiteral("Счётчик 1")};
    table.rows = {{QStringLiteral("02-03-2026"), QStringLiteral("12.5")},
                  {QStringLiteral("01-03-2026"), QStringLiteral("0001")}};
    return table;
}

// The cells of a workbook, read back by a reader of our tests' own (zipfile and ElementTree).
QJsonArray WorkbookCells(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("python3"),
                 {QStringLiteral(KVT_FILES_TOOLS_DIR "/read_xlsx.py"), path});
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0) {
        ADD_FAILURE() << reader.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object()["cells"].toArray();
}

TEST_F(ProgramModulesTest, TheXlsxWriterComesWithTheFirstXlsxFile) {
    int asks = 0;
    SetXlsxWriterLoader([&asks](QString* error) {
        ++asks;
        return LoadSheetsModule({InBuild(kSheetsModuleName)}, error);
    });
    QTemporaryDir out;
    ASSERT_TRUE(WriteReportFile(SampleTable(), out.filePath("report.csv")).Ok());
    ASSERT_TRUE(WriteReportFile(SampleTable(), out.filePath("report.xls")).Ok());
    EXPECT_EQ(asks, 0);
    EXPECT_FALSE(Mapped(QString::fromLatin1(kSheetsModuleName)));

    const QString path = out.filePath("report.xlsx");
    const TReportResult written = WriteReportFile(SampleTable(), path);
    ASSERT_TRUE(written.Ok()) << written.detail.toStdString();
    EXPECT_EQ(asks, 1);
    EXPECT_TRUE(Mapped(QString::fromLatin1(kSheetsModuleName)));
    const QJsonArray cells = WorkbookCells(path);
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells[0].toArray().at(0).toString(), QStringLiteral("Накопления - Суточные"));
    EXPECT_EQ(cells[2].toArray().at(1).toString(), QStringLiteral("Счётчик 1"));
    // The date as a spreadsheet's day number: 46083 days after 30-12-1899.
    EXPECT_EQ(cells[3].toArray().at(0).toString(), QStringLiteral("46083"));
    EXPECT_EQ(cells[3].toArray().at(1).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(cells[4].toArray().at(1).toString(), QStringLiteral("0001"));
}

TEST_F(ProgramModulesTest, AnXlsxWriterThatCannotBeLoadedSaysWhatIsMissing) {
    for (const TModulePlace& place : kBrokenPlaces) {
        SCOPED_TRACE(place.what);
        QTemporaryDir folder;
        const std::string module = Placed(folder, kSheetsModuleName, place);
        SetXlsxWriterLoader([module](QString* error) { return LoadSheetsModule({module}, error); });
        QTemporaryDir out;
        const TReportResult written = WriteReportFile(SampleTable(), out.filePath("report.xlsx"));
        EXPECT_FALSE(written.Ok());
        EXPECT_TRUE(
            written.detail.startsWith(QStringLiteral("The .xlsx writer could not be loaded: %1")
                                          .arg(QString::fromStdString(module))))
            << written.detail.toStdString();
        EXPECT_TRUE(written.detail.contains(QLatin1String(place.reason)))
            << written.detail.toStdString();
        EXPECT_FALSE(QFile::exists(out.filePath("report.xlsx")));
        // The other formats have no module to miss.
        EXPECT_TRUE(WriteReportFile(SampleTable(), out.filePath("report.xls")).Ok());
        EXPECT_TRUE(WriteReportFile(SampleTable(), out.filePath("report.csv")).Ok());
    }
}

} // namespace
