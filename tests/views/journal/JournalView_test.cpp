// The journal view on a real SQLite journal in a temporary folder: the list newest first and
// each filter, read page by page as it is scrolled, a journal that cannot be read, the export of
// every record and its Cancel, and a record's configuration loaded into the real window's pages
// or saved as a configuration file.

#include "core/files/ConfigFile.h"
#include "core/files/FileTexts.h"
#include "core/journal/JournalEntry.h"
#include "core/journal/JournalExport.h"
#include "core/journal/JournalLocation.h"
#include "core/journal/JournalReport.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalTexts.h"
#include "core/session/ModuleSession.h"
#include "core/session/SessionRequests.h"
#include "support/FormFixture.h"
#include "views/config/ConfigSteps.h"
#include "views/config/ProtocolPage.h"
#include "views/journal/JournalDetails.h"
#include "views/journal/JournalView.h"
#include "views/journal/JournalViewTexts.h"
#include "widgets/FileDialogs.h"
#include "widgets/PageControl.h"

#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QThread>
#include <QTimer>

namespace {

// Lets events through until `done` or five seconds are up; false on time-out.
bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

TJournalLocation SqliteAt(const QString& path) {
    const TJournalLocationParse parse = ParseJournalLocation(path);
    EXPECT_TRUE(parse.ok) << parse.error.toStdString();
    return parse.location;
}

qint64 LocalMs(const QDate& day, const QTime& time) {
    return QDateTime(day, time).toMSecsSinceEpoch();
}

TJournalRecord Record(const char* uid, qint64 startedMs, int operation, const char* serial,
                      const char* device, int result) {
    TJournalRecord r;
    r.uid = QString::fromLatin1(uid);
    r.startedMs = startedMs;
    r.endedMs = startedMs + 1500;
    r.operation = operation;
    r.operationName = QStringLiteral("op %1").arg(operation);
    r.port = QStringLiteral("/dev/ttyUSB0");
    r.lineSettings = QStringLiteral("8E1,2400");
    r.serialNumber = QString::fromLatin1(serial);
    r.deviceId = QString::fromLatin1(device);
    r.resultCode = result;
    r.resultText = result == 0 ? QStringLiteral("done") : QStringLiteral("failed");
    r.framesSent = 7;
    r.repeatedAttempts = 2;
    return r;
}

QStringList Uids(const QList<TJournalRecord>& records) {
    QStringList uids;
    for (const TJournalRecord& r : records)
        uids << r.uid;
    return uids;
}

// A view over a journal of the test's own, with the host's messages kept.
class JournalViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        location = SqliteAt(dir.filePath(QStringLiteral("journal.sqlite")));
    }

    void AddRecords(const QList<TJournalRecord>& records) {
        TJournalStore store;
        ASSERT_TRUE(store.Open(location)) << store.Error().toStdString();
        ASSERT_TRUE(store.Add(records)) << store.Error().toStdString();
    }

    TJournalView& OpenView() {
        TJournalViewHost host;
        host.location = location;
        host.showInfo = [this](const QString& text) { infos << text; };
        host.showError = [this](const QString& text) { errors << text; };
        host.loadConfiguration = [](const TJournalRecord&) { return false; };
        view = std::make_unique<TJournalView>(std::move(host), nullptr);
        view->show();
        EXPECT_TRUE(WaitUntil([this] { return !view->Reading(); }));
        return *view;
    }

    // The list once the view has read it with the filters as set.
    QStringList Listed() {
        EXPECT_TRUE(WaitUntil([this] { return !view->Reading(); }));
        return Uids(view->Records());
    }

    QTemporaryDir dir;
    TJournalLocation location;
    std::unique_ptr<TJournalView> view;
    QStringList infos, errors;
};

// Four records around a day's edges in local time: "a" and "b" on day D, "c" at the first
// moment of D + 1, "d" on D + 3.
class JournalFilterTest : public JournalViewTest {
protected:
    void SetUp() override {
        JournalViewTest::SetUp();
        AddRecords(
            {Record("a", LocalMs(day, QTime(10, 0)), OpReadConfig, "SN1", "DEV1", 0),
             Record("b", LocalMs(day, QTime(23, 59, 59)), OpWriteConfig, "SN2", "DEV2", 0),
             Record("c", LocalMs(day.addDays(1), QTime(0, 0)), OpReadAcc, "SN1", "DEV1", 9),
             Record("d", LocalMs(day.addDays(3), QTime(12, 0)), OpReadConfig, "SN3", "DEV3", 0)});
    }

    const QDate day = QDate::currentDate().addDays(-10);
};

TEST_F(JournalFilterTest, ListsNewestFirstInTheGrid) {
    TJournalView& v = OpenView();
    EXPECT_EQ(Uids(v.Records()), QStringList({"d", "c", "b", "a"}));
    // The grid shows the rows in the list's order, start times in local time.
    QAbstractItemModel* model = v.Grid->model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->index(0, 0).data().toString(),
              JournalTimeText(LocalMs(day.addDays(3), QTime(12, 0))));
    EXPECT_EQ(model->index(3, 0).data().toString(), JournalTimeText(LocalMs(day, QTime(10, 0))));
    EXPECT_EQ(model->index(1, 7).data().toString(), QStringLiteral("SN1"));
    EXPECT_TRUE(v.NoteLabel->text().contains(Tr(kJournalCountText).arg(4)))
        << v.NoteLabel->text().toStdString();
}

struct TFilterCase {
    const char* name;
    std::function<void(TJournalView&, const QDate& day)> set;
    QStringList expected;
};

TEST_F(JournalFilterTest, EachFilterNarrowsTheList) {
    const auto serial = [](const char* text) {
        return [text](TJournalView& v, const QDate&) { v.SerialEdit->setText(text); };
    };
    const auto from = [](int days) {
        return [days](TJournalView& v, const QDate& d) {
            v.FromEdit->setDate(d.addDays(days));
            v.FromCheck->setChecked(true);
        };
    };
    const auto to = [](int days) {
        return [days](TJournalView& v, const QDate& d) {
            v.ToEdit->setDate(d.addDays(days));
            v.ToCheck->setChecked(true);
        };
    };
    const auto operation = [](int op) {
        return [op](TJournalView& v, const QDate&) {
            v.OperationCombo->setCurrentIndex(v.OperationCombo->findData(op));
        };
    };
    const auto result = [](int index) {
        return [index](TJournalView& v, const QDate&) { v.ResultCombo->setCurrentIndex(index); };
    };
    const std::vector<TFilterCase> cases = {
        {"serial number", serial("SN1"), {"c", "a"}},
        {"device ID", serial("DEV2"), {"b"}},
        {"serial number with blanks around it", serial(" SN3 "), {"d"}},
        {"a serial number no record has", serial("SN9"), {}},
        {"from the day after: its first moment included", from(1), {"d", "c"}},
        {"to the day: its last second included, the next day's first moment not",
         to(0),
         {"b", "a"}},
        {"from and to one day",
         [&](TJournalView& v, const QDate& d) {
             from(1)(v, d);
             to(1)(v, d);
         },
         {"c"}},
        {"a day ticked off again applies no more",
         [&](TJournalView& v, const QDate& d) {
             from(3)(v, d);
             v.FromCheck->setChecked(false);
         },
         {"d", "c", "b", "a"}},
        {"operation", operation(OpReadConfig), {"d", "a"}},
        {"succeeded", result(1), {"d", "b", "a"}},
        {"failed", result(2), {"c"}},
        {"serial number and result together",
         [&](TJournalView& v, const QDate& d) {
             serial("SN1")(v, d);
             result(1)(v, d);
         },
         {"a"}},
    };
    for (const TFilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJournalView& v = OpenView();
        c.set(v, day);
        EXPECT_EQ(Listed(), c.expected);
        EXPECT_EQ(v.Grid->model()->rowCount(), c.expected.size());
    }
}

// More records than several pages, many of them started at one moment: the list reads a page,
// and the next each time the grid is scrolled to its end, until every record is there once,
// newest first and those of one moment the later stored first. The count names them all.
TEST_F(JournalViewTest, ListsEveryRecordPageByPageAsTheGridIsScrolled) {
    const int total = 2 * TJournalView::kPageSize + 57;
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - 86400000;
    QList<TJournalRecord> records;
    // Stored in this order, one moment for each run of seven: the expected list is the
    // reverse, as the moments rise with the order of storing.
    QStringList expected;
    for (int i = 0; i < total; ++i) {
        records << Record(qPrintable(QStringLiteral("r%1").arg(i)), start + (i / 7) * 1000, 0,
                          i % 3 == 0 ? "SN0" : "SN1", "DEV1", 0);
        expected.prepend(records.last().uid);
    }
    AddRecords(records);
    TJournalView& v = OpenView();
    EXPECT_EQ(v.Records().size(), TJournalView::kPageSize) << "the first page only";
    EXPECT_TRUE(v.NoteLabel->text().contains(Tr(kJournalCountText).arg(total)))
        << v.NoteLabel->text().toStdString();

    QScrollBar* bar = v.Grid->verticalScrollBar();
    for (int scrolls = 0; v.Records().size() < total && scrolls < 10; ++scrolls) {
        const qsizetype before = v.Records().size();
        bar->setValue(bar->maximum());
        ASSERT_TRUE(WaitUntil([&] { return v.Records().size() > before; }))
            << "no page came after " << before << " records";
        EXPECT_EQ(v.Grid->model()->rowCount(), v.Records().size());
    }
    EXPECT_EQ(Uids(v.Records()), expected);
    // The grid shows the last page's rows too.
    EXPECT_EQ(v.Grid->model()->index(total - 1, 7).data().toString(), QStringLiteral("SN0"));
    // Scrolled to the end once more, nothing more is asked for.
    bar->setValue(bar->maximum());
    EXPECT_FALSE(v.Reading());
    EXPECT_EQ(v.Records().size(), total);

    // A filter starts the list again, from its first page.
    v.SerialEdit->setText(QStringLiteral("SN0"));
    const QStringList listed = Listed();
    QStringList sn0;
    for (const QString& uid : expected)
        if (uid.mid(1).toInt() % 3 == 0) sn0 << uid;
    EXPECT_EQ(listed, sn0.mid(0, TJournalView::kPageSize));
    EXPECT_TRUE(v.NoteLabel->text().contains(Tr(kJournalCountText).arg(sn0.size())));
}

TEST_F(JournalViewTest, AJournalThatCannotBeReadSaysWhyInTheView) {
    // A folder that cannot be made: its parent is a file.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const struct {
        const char* name;
        TJournalLocation location;
    } cases[] = {
        {"SQLite in a folder that cannot be made",
         SqliteAt(dir.filePath(QStringLiteral("file/sub/journal.sqlite")))},
        {"SQLite at a folder's path", SqliteAt(dir.filePath(QStringLiteral("folder")))},
        {"a PostgreSQL server that is not there",
         ParseJournalLocation(QStringLiteral("postgresql://kvt@127.0.0.1:1/journal")).location},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        location = c.location;
        TJournalView& v = OpenView();
        EXPECT_TRUE(v.Records().isEmpty());
        EXPECT_EQ(v.Grid->model()->rowCount(), 0);
        const QString shown = v.NoteLabel->text();
        const QString expected = Tr(kJournalNotReadText).arg(location.Display(), QString());
        EXPECT_TRUE(shown.startsWith(expected)) << shown.toStdString();
        EXPECT_GT(shown.size(), expected.size()) << "no reason given";
        // Asked again, it says so again.
        v.Refresh();
        EXPECT_TRUE(Listed().isEmpty());
        EXPECT_TRUE(v.NoteLabel->text().startsWith(expected));
    }
}

// The view only reads: a file that is no journal is refused with the reason and left byte for
// byte as it was, and nothing is made beside it.
TEST_F(JournalViewTest, AFileThatIsNoJournalIsRefusedAndLeftAsItWas) {
    const QString path = dir.filePath(QStringLiteral("modules.csv"));
    const QByteArray bytes = "serial;value\r\n10000002;5\r\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QStringList files = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    location = SqliteAt(path);
    TJournalView& v = OpenView();
    EXPECT_TRUE(v.Records().isEmpty());
    EXPECT_TRUE(v.NoteLabel->text().contains(QStringLiteral("is not a journal")))
        << v.NoteLabel->text().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files);
}

TEST_F(JournalViewTest, AJournalThatIsOffSaysSoAndReadsNothing) {
    location = TJournalLocation();
    TJournalView& v = OpenView();
    EXPECT_EQ(v.NoteLabel->text(), Tr(kJournalOffText));
    EXPECT_FALSE(v.Grid->isEnabled());
    EXPECT_FALSE(v.ExportBtn->isEnabled());
}

TEST_F(JournalFilterTest, ExportWritesTheListedRows) {
    TJournalView& v = OpenView();
    v.ResultCombo->setCurrentIndex(1);
    ASSERT_EQ(Listed(), QStringList({"d", "b", "a"}));
    const QString path = dir.filePath(QStringLiteral("journal.csv"));
    TFileDialogRequest asked;
    SetFileChooser([&](QWidget*, const TFileDialogRequest& request) {
        asked = request;
        return path;
    });
    v.ExportBtn->click();
    SetFileChooser({});
    EXPECT_TRUE(asked.filter.contains(QStringLiteral("*.csv")));
    EXPECT_TRUE(asked.filter.contains(QStringLiteral("*.xlsx")));
    EXPECT_EQ(infos, QStringList({Tr(kMainFormFileSavedText)}));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype sn3 = text.indexOf(QStringLiteral("SN3"));
    const qsizetype sn2 = text.indexOf(QStringLiteral("SN2"));
    const qsizetype sn1 = text.indexOf(QStringLiteral("SN1"));
    EXPECT_TRUE(text.contains(Tr(kJournalSerialText)));
    EXPECT_TRUE(sn3 >= 0 && sn3 < sn2 && sn2 < sn1) << text.toStdString();
    // The failed record was not listed, so it is not exported.
    EXPECT_EQ(text.count(QStringLiteral("SN1")), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("failed")));
}

// What a second reader finds in the journal: the records that succeeded.
qint64 SucceededInJournal(const QString& path) {
    const QString connection = QStringLiteral("second-reader");
    qint64 count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() &&
            q.exec(QStringLiteral("SELECT count(*) FROM journal_records WHERE result_code = 0")) &&
            q.next())
            count = q.value(0).toLongLong();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return count;
}

// The serial numbers of a report file's data rows, in order: column 8 of the text report's
// bordered lines or of the comma-separated lines.
QStringList ExportedSerials(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("(missing)")};
    const QByteArray bytes = file.readAll();
    const bool text = path.endsWith(QLatin1String(".txt"));
    const QString all =
        text ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2)
             : QString::fromUtf8(bytes);
    QStringList lines = all.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList serials;
    const QChar separator = text ? u'|' : u',';
    // The text report: title, border, header, border, rows, border; the other: header, rows.
    lines = text ? lines.mid(4, lines.size() - 5) : lines.mid(1);
    for (const QString& line : lines) {
        // Fields split at separators outside quotes ("8E1,2400" is one field).
        QStringList fields{QString()};
        bool quoted = false;
        for (const QChar ch : line) {
            if (ch == u'"')
                quoted = !quoted;
            else if (ch == separator && !quoted)
                fields << QString();
            else
                fields.last() += ch;
        }
        serials << fields.value(text ? 8 : 7).trimmed();
    }
    return serials;
}

// More records than a page of the export, many started at one moment, a quarter failed: the
// file holds every record the list's filter takes, as many as a second reader counts in the
// journal, newest first, although the list itself has read only its first page.
TEST_F(JournalViewTest, AnExportHoldsEveryRecordTheFilterTakesPastOnePage) {
    const int total = 2 * kJournalExportPage + 345;
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - 86400000;
    QList<TJournalRecord> records;
    QStringList expected; // newest first: the reverse of the order of storing
    for (int i = 0; i < total; ++i) {
        const QString serial = QStringLiteral("SN%1").arg(i);
        records << Record(qPrintable(QStringLiteral("r%1").arg(i)), start + (i / 5) * 1000, 0,
                          qPrintable(serial), "DEV1", i % 4 == 0 ? 9 : 0);
        if (i % 4 != 0) expected.prepend(serial);
    }
    AddRecords(records);
    TJournalView& v = OpenView();
    v.ResultCombo->setCurrentIndex(1);
    ASSERT_EQ(Listed().size(), TJournalView::kPageSize);
    ASSERT_EQ(SucceededInJournal(location.path), expected.size());

    for (const char* name : {"journal.csv", "journal.txt"}) {
        SCOPED_TRACE(name);
        infos.clear();
        const QString path = dir.filePath(QString::fromLatin1(name));
        SetFileChooser([&](QWidget*, const TFileDialogRequest&) { return path; });
        v.ExportBtn->click();
        SetFileChooser({});
        EXPECT_EQ(infos, QStringList({Tr(kMainFormFileSavedText)}));
        EXPECT_TRUE(errors.isEmpty());
        const QStringList serials = ExportedSerials(path);
        EXPECT_EQ(serials.size(), SucceededInJournal(location.path));
        EXPECT_EQ(serials, expected);
    }
}

// An export stopped after its first page (Cancel under the progress bar) leaves the file that
// was there as it was, and nothing beside it; told how far it is, it learns the whole count.
TEST_F(JournalViewTest, ACancelledExportLeavesTheOldFileAndNoTemporary) {
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - 86400000;
    QList<TJournalRecord> records;
    for (int i = 0; i < kJournalExportPage + 10; ++i)
        records << Record(qPrintable(QStringLiteral("r%1").arg(i)), start + i * 1000, 0, "SN1",
                          "DEV1", 0);
    AddRecords(records);
    TJournalView& v = OpenView();
    for (const char* name : {"old.csv", "old.txt", "old.xlsx", "old.xls"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the export before");
        }
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QList<qint64> told;
        qint64 whole = 0;
        const TReportResult written = v.ExportTo(path, [&](qint64 done, qint64 total) {
            told << done;
            whole = total;
            return done == 0;
        });
        EXPECT_EQ(written.status, TReportStatus::Stopped);
        EXPECT_EQ(told, QList<qint64>({0, kJournalExportPage}));
        EXPECT_EQ(whole,
                  qint64(records.size()) * (QString::fromLatin1(name).endsWith(".txt") ? 2 : 1));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("the export before"));
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            before);
    }
}

TEST_F(JournalFilterTest, AnExportThatCannotBeWrittenSaysFileNotSaved) {
    TJournalView& v = OpenView();
    SetFileChooser([&](QWidget*, const TFileDialogRequest&) {
        return dir.filePath(QStringLiteral("missing/journal.csv"));
    });
    v.ExportBtn->click();
    SetFileChooser({});
    EXPECT_TRUE(infos.isEmpty());
    EXPECT_EQ(errors, QStringList({QStringLiteral("File not saved: ") +
                                   dir.filePath(QStringLiteral("missing/journal.csv")) +
                                   QStringLiteral(": No such file or directory")}));
}

TEST_F(JournalViewTest, DetailsShowEveryFieldAndAnArchiveReadsRecords) {
    TJournalRecord archive =
        Record("arc", LocalMs(QDate(2025, 3, 4), QTime(5, 6, 7)), OpReadAcc, "SN7", "DEV7", 0);
    archive.firmwareVersion = QStringLiteral("1.03");
    archive.netAddress = QStringLiteral("300");
    archive.origin = TJournalOrigin::CommandLine;
    TReportTable table;
    table.headers = {QStringLiteral("Date"), QStringLiteral("Value")};
    table.rows = {{QStringLiteral("01.03.2025"), QStringLiteral("12")},
                  {QStringLiteral("02.03.2025"), QStringLiteral("15")}};
    archive.archive = ArchiveJson(table);
    AddRecords({archive});

    TJournalView& v = OpenView();
    ASSERT_EQ(v.Records().size(), 1);
    EXPECT_FALSE(v.Details->Tabs->isVisible());
    v.Grid->selectRow(0);
    ASSERT_TRUE(WaitUntil([&] { return v.Details->Record().has_value(); }));
    const TJournalRecord& shown = *v.Details->Record();
    EXPECT_EQ(shown.archive, archive.archive) << "the whole record is read for the details";

    QStringList values;
    for (int i = 0; i < TJournalDetails::kFieldCount; ++i)
        values << v.Details->findChild<QLabel*>(QStringLiteral("FieldValue%1").arg(i))->text();
    for (const QString& expected :
         {JournalTimeText(archive.startedMs), JournalTimeText(archive.endedMs),
          QStringLiteral("1.5"), Tr(kJournalCommandLineText), QStringLiteral("8E1,2400"),
          QStringLiteral("SN7"), QStringLiteral("DEV7"), QStringLiteral("1.03"),
          QStringLiteral("300"), QStringLiteral("7"), QStringLiteral("2")})
        EXPECT_TRUE(values.contains(expected)) << expected.toStdString();

    const QAbstractItemModel* rows = v.Details->ArchiveGrid->model();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    EXPECT_EQ(rows->index(1, 1).data().toString(), QStringLiteral("15"));
    // No configuration: nothing to load or save.
    EXPECT_FALSE(v.Details->LoadPagesBtn->isEnabled());
    EXPECT_FALSE(v.Details->SaveConfigBtn->isEnabled());
}

// The real window with its journal in the test's folder.
class JournalWindowTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        options.journal = dir.filePath(QStringLiteral("journal.sqlite"));
    }

    // A record of a configuration read whose APN is `apn`, stored in the window's journal.
    void AddConfigurationRecord(const QString& apn) {
        TMainForm& f = Form();
        const QString before = f.protocolPage->OperatorAPNEdit->text();
        f.protocolPage->OperatorAPNEdit->setText(apn);
        TakeAllPages(f.ConfigPages());
        TJournalRecord r = Record("cfg", QDateTime::currentMSecsSinceEpoch() - 60000, OpReadConfig,
                                  "SN42", "DEV42", 0);
        r.configuration = ConfigTextWithoutSecrets(f.session.pages, f.session.config);
        f.protocolPage->OperatorAPNEdit->setText(before);
        TakeAllPages(f.ConfigPages());
        TJournalStore store;
        ASSERT_TRUE(store.Open(SqliteAt(*options.journal)));
        ASSERT_TRUE(store.Add({r}));
    }

    TJournalView& OpenRecord() {
        TMainForm& f = Form();
        f.JournalAction->trigger();
        TJournalView* v = f.journalView;
        EXPECT_NE(v, nullptr);
        EXPECT_TRUE(WaitUntil([v] { return !v->Reading(); }));
        EXPECT_EQ(v->Records().size(), 1);
        v->Grid->selectRow(0);
        EXPECT_TRUE(WaitUntil([v] { return v->Details->Record().has_value(); }));
        return *v;
    }
};

// A journal name the window cannot use: it says so, never that a record is kept, and never
// shows the password the name holds.
TEST_F(JournalWindowTest, ARefusedNameSaysNothingIsRecordedAndHidesItsPassword) {
    options.journal = QStringLiteral("postgresql://bob:Hunter2Secret@db example/journal");
    TMainForm& f = Form();
    const QString shown = f.InfoPanel->text();
    EXPECT_TRUE(shown.startsWith(Tr(kJournalNameRefusedText).arg(QString())))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("kept"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Hunter2Secret"))) << shown.toStdString();
    EXPECT_EQ(f.Journal(), nullptr);
}

TEST_F(JournalWindowTest, LoadIntoPagesShowsTheRecordsValuesAndKeepsThePagesSecrets) {
    AddConfigurationRecord(QStringLiteral("journal.apn"));
    TMainForm& f = Form();
    f.show();
    f.PageControl->setCurrentWidget(f.AccTabSheet);
    // Typed on the page, not yet taken into its data.
    f.protocolPage->OperatorAPNEdit->setText(QStringLiteral("page.apn"));
    f.protocolPage->PasswordEdit->setText(QStringLiteral("0123456789ABCDEF"));
    f.protocolPage->CipherKeyEdit->setText(QStringLiteral("00112233445566778899AABBCCDDEEFF"));

    TJournalView& v = OpenRecord();
    ASSERT_TRUE(v.Details->LoadPagesBtn->isEnabled());
    v.Details->LoadPagesBtn->click();

    EXPECT_EQ(f.protocolPage->OperatorAPNEdit->text(), QStringLiteral("journal.apn"));
    EXPECT_EQ(f.session.pages.protocol.apn, QStringLiteral("journal.apn"));
    EXPECT_EQ(f.protocolPage->PasswordEdit->text(), QStringLiteral("0123456789ABCDEF"));
    EXPECT_EQ(f.protocolPage->CipherKeyEdit->text(),
              QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    EXPECT_EQ(f.PageControl->currentWidget(), f.ConfigTabSheet);
    EXPECT_EQ(Info(), Tr(kJournalLoadedText));
    EXPECT_TRUE(f.SourceLabel->isVisibleTo(&f));
    EXPECT_TRUE(f.SourceLabel->text().contains(QStringLiteral("SN42")))
        << f.SourceLabel->text().toStdString();
}

TEST_F(JournalWindowTest, LoadIntoPagesIsRefusedWhileAnOperationRuns) {
    AddConfigurationRecord(QStringLiteral("journal.apn"));
    TMainForm& f = Form();
    TJournalView& v = OpenRecord();
    QStringList messages;
    f.messageAnswer = [&](const QString&, const QString& text, int) {
        messages << text;
        return int(mrOk);
    };
    bool clicked = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (clicked || !f.IsRunning()) return;
        clicked = true;
        v.Details->LoadPagesBtn->click();
    });
    during.start(1);
    f.RunOperation(OpReadConfig);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(messages, QStringList({Tr(kJournalBusyText)}));
    EXPECT_NE(f.session.pages.protocol.apn, QStringLiteral("journal.apn"));
    EXPECT_NE(Info(), Tr(kJournalLoadedText));
}

TEST_F(JournalWindowTest, SaveAsConfigurationFileWritesAFileThatLoadsBack) {
    AddConfigurationRecord(QStringLiteral("saved.apn"));
    TJournalView& v = OpenRecord();
    const QString path = dir.filePath(QStringLiteral("from-journal.cfg"));
    TFileDialogRequest asked;
    SetFileChooser([&](QWidget*, const TFileDialogRequest& request) {
        asked = request;
        return path;
    });
    v.Details->SaveConfigBtn->click();
    SetFileChooser({});
    EXPECT_TRUE(asked.save);
    EXPECT_TRUE(asked.filter.contains(QStringLiteral("*.cfg")));
    EXPECT_EQ(asked.defaultSuffix, QStringLiteral("cfg"));
    EXPECT_TRUE(asked.fileName.contains(QStringLiteral("SN42"))) << asked.fileName.toStdString();
    EXPECT_EQ(Info(), Tr(kMainFormFileSavedText));

    TModuleSession loaded;
    ASSERT_TRUE(LoadConfigFile(loaded, path));
    EXPECT_EQ(loaded.pages.protocol.apn, QStringLiteral("saved.apn"));
}

} // namespace
