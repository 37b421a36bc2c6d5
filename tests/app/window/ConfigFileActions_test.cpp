// The Save and Load actions on a real main window: file dialogs (replaced by a chooser that
// records what it was asked), status line, error boxes, and reports of the archive grids.

#include "app/window/ConfigFileActions.h"
#include "core/files/FileDialogStart.h"
#include "support/FormFixture.h"
#include "views/archives/ArchiveGrid.h"
#include "views/archives/ArchiveTabs.h"
#include "views/config/ProtocolPage.h"
#include "views/traffic/TrafficPanel.h"
#include "widgets/PageControl.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QStringDecoder>
#include <QTableWidget>

namespace {

// Every test gets a scripted file chooser instead of a real dialog. Each request the window makes
// is kept in `requests`, and the chooser returns whatever `answer` holds at that moment, so a test
// sets `answer` before triggering Save or Load. An empty `answer` behaves like a cancelled dialog.
class ActionsTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        // The lambda captures `this`, so it must not outlive the fixture; TearDown removes it.
        SetFileChooser([this](QWidget*, const TFileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    // Installing an empty chooser restores the real file dialog, so no later test calls into a
    // lambda that points at a destroyed fixture.
    void TearDown() override { SetFileChooser({}); }

    // Runs the action, answering any message box with OK and keeping its texts.
    void Trigger(QAction* action) {
        // Answers each modal box that opens during the action. It records the box as "title: label
        // texts", which is the same shape that ErrorNotSaved and kErrorNotLoaded build. done(1)
        // closes the box as accepted, so the action goes on instead of blocking the test.
        ModalAnswerer answerer([this](QWidget* dialog) {
            QStringList texts;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (!label->text().isEmpty()) texts << label->text();
            boxes << dialog->windowTitle() + QStringLiteral(": ") + texts.join(QLatin1Char(' '));
            static_cast<QDialog*>(dialog)->done(1);
        });
        // The answerer is declared in this scope, so it is alive during the whole synchronous
        // trigger, including any modal loop it opens.
        action->trigger();
    }
    void Save() { Trigger(Form().SaveAction); }
    void Load() { Trigger(Form().LoadAction); }

    // A file that cannot be opened yields empty bytes, so a missing file fails a comparison
    // instead of stopping the test.
    QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Path the chooser returns next; it is empty for a cancel.
    QString answer;
    // One entry per dialog request, in order, so a test can check titles, filters, folders and
    // proposed names afterwards.
    std::vector<TFileDialogRequest> requests;
    // Texts of the message boxes answered by Trigger; it stays empty when an action raises no
    // error.
    QStringList boxes;
};

// The box of a file that was not saved: its name and why.
QString ErrorNotSaved(const QString& path, const char* reason) {
    // Expected text of the error box for a failed save: "Error" is the box's title, followed by
    // the path and the reason.
    return QStringLiteral("Error: File not saved: ") + path + QStringLiteral(": ") +
           QString::fromUtf8(reason);
}
// Indexed by ActiveTag() - 1, so tags 1, 2 and 3 name the daily, monthly and yearly reports.
const char* const kAccKinds[] = {"daily", "monthly", "yearly"};
// A failed load's box starts with this text; each case appends ": path: reason" to it.
const QString kErrorNotLoaded = QStringLiteral("Error: File not loaded");

TEST_F(ActionsTest, SaveAndLoadAConfigurationFile) {
    TMainForm& form = Form();
    answer = dir.filePath(QStringLiteral("module.cfg"));
    form.protocolPage->ManufacturerEdit->setText(QStringLiteral("ABC"));
    Save();
    // Exactly one dialog per Save.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].title, QStringLiteral("Save configuration"));
    EXPECT_EQ(requests[0].filter, QStringLiteral("Configuration files|*.cfg|All files|*.*"));
    EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("cfg"));
    // The first dialog opens in the user's documents folder.
    EXPECT_EQ(requests[0].initialFolder, FileDialogFolder(QString()));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Info(), QStringLiteral("File saved"));
    // The status uses the button colour, which distinguishes a success from an error colour.
    EXPECT_EQ(InfoColour(), form.palette().color(QPalette::Button));
    // The saved file carries id="config", the identifier that the loader insists on in
    // FilesThatAreNotConfigurationsAreNotLoaded.
    EXPECT_TRUE(FileBytes(answer).contains("id=\"config\""));

    // The field is changed after saving, so only a real load can bring "ABC" back.
    form.protocolPage->ManufacturerEdit->setText(QStringLiteral("changed"));
    Load();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[1].save);
    EXPECT_EQ(requests[1].title, QStringLiteral("Load configuration"));
    EXPECT_EQ(requests[1].filter, requests[0].filter);
    // Both dialogs open where the last file was chosen; a load proposes no name.
    EXPECT_EQ(QDir(requests[1].initialFolder), QDir(dir.path()));
    EXPECT_TRUE(requests[1].fileName.isEmpty());
    EXPECT_EQ(form.protocolPage->ManufacturerEdit->text(), QStringLiteral("ABC"));
    EXPECT_EQ(Info(), QStringLiteral("File loaded"));
    EXPECT_TRUE(boxes.isEmpty());
}

// An empty `answer` makes both dialogs count as cancelled.
TEST_F(ActionsTest, CancellingWritesAndReadsNothing) {
    TMainForm& form = Form();
    form.protocolPage->ManufacturerEdit->setText(QStringLiteral("kept"));
    const QString info = Info();
    answer.clear();
    Save();
    Load();
    EXPECT_EQ(requests.size(), 2u);
    // Only the fixture's own settings file may exist afterwards: neither the cancelled Save nor
    // the cancelled Load created a file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.xml"});
    EXPECT_EQ(form.protocolPage->ManufacturerEdit->text(), QStringLiteral("kept"));
    EXPECT_EQ(Info(), info);
    // A cancelled dialog does not remember a folder.
    EXPECT_TRUE(LastFileFolder(&form).isEmpty());
}

TEST_F(ActionsTest, DialogsOpenInTheLastFolderUsedAcrossRunsAndProposeSerialAndDate) {
    // Proposed names end in the date in this format.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString folder = dir.filePath(QStringLiteral("reports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        TMainForm& form = Form();
        // Before any module was read, the name has the date alone.
        answer.clear();
        Save();
        ASSERT_EQ(requests.size(), 1u);
        // The proposed name has no extension; the real-dialog test shows the dialog adding ".cfg".
        EXPECT_EQ(requests[0].fileName, QStringLiteral("KVT-NBIoT_") + today);
        EXPECT_EQ(requests[0].initialFolder, FileDialogFolder(QString()));

        // The serial number of the module read last, as a read leaves it on the Device page.
        form.session.pages.device.serialNumber = QStringLiteral("00000042");
        ShowAllPages(form.ConfigPages());
        // Saving into `folder` makes it the last folder used, which all later dialogs, even in a
        // new window, must open in.
        answer = QDir(folder).filePath(QStringLiteral("one.cfg"));
        Save();
        // On the accumulation tab, Save becomes a report of the active archive sub-tab.
        form.PageControl->setCurrentWidget(form.AccTabSheet);
        // This report dialog is cancelled, yet its request is still recorded and its proposed name
        // and folder are checked below.
        answer.clear();
        Save();
        // The traffic panel's save shares the folder; each kind of file names itself, so that
        // one does not offer to overwrite another.
        form.trafficPanel->SaveBtnClick();
        // The four requests are: the date-only save, one.cfg, the cancelled report, and the
        // traffic save.
        ASSERT_EQ(requests.size(), 4u);
        EXPECT_EQ(requests[1].fileName, QStringLiteral("SN00000042_") + today);
        // The archive kind follows whichever accumulation sub-tab is active, through kAccKinds.
        EXPECT_EQ(requests[2].fileName,
                  QStringLiteral("SN00000042_") +
                      QString::fromLatin1(kAccKinds[form.AccTab()->ActiveTag() - 1]) + u'_' +
                      today);
        EXPECT_EQ(requests[3].fileName, QStringLiteral("SN00000042_traffic_") + today);
        EXPECT_EQ(QDir(requests[2].initialFolder), QDir(folder));
        EXPECT_EQ(QDir(requests[3].initialFolder), QDir(folder));
        EXPECT_EQ(requests[3].defaultSuffix, QStringLiteral("txt"));
        EXPECT_EQ(requests[3].filter, QStringLiteral("Text files|*.txt|All files|*"));
        // Closing the window writes the settings, and the reset destroys the window so that Form()
        // builds a fresh one from those settings.
        form.close();
    }
    form.reset();
    requests.clear();

    // The settings file keeps the folder beside the window's own keys.
    QFile settings(options.settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(settings.readAll());
    // Storing the folder must leave the window's other keys in the settings file.
    EXPECT_TRUE(xml.contains(QStringLiteral("Scale=\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Com ")));
    answer.clear();
    // Form() creates a new window, which reads the stored folder.
    Form();
    Load();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(QDir(requests[0].initialFolder), QDir(folder));

    // A folder that is gone opens the documents folder again.
    form->close();
    form.reset();
    requests.clear();
    // Removing the remembered folder must make the dialog fall back to the documents folder
    // instead of opening a path that no longer exists.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    Form();
    Load();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].initialFolder, FileDialogFolder(QString()));
}

// One load that must fail: the file's name, its bytes, and the reason expected in the box.
struct BadFile {
    const char* name;
    const char* content; // null: the file does not exist
    const char* reason;
};

TEST_F(ActionsTest, FilesThatAreNotConfigurationsAreNotLoaded) {
    TMainForm& form = Form();
    // The cases are a missing file, an unterminated element, a file of this program with another
    // id, and a file of another program.
    const BadFile cases[] = {
        {"missing.cfg", nullptr, "No such file or directory"},
        {"broken.cfg", "<doc app=\"kvt-nbiot\" id=\"config\"",
         "not a configuration file of this program"},
        {"language.xml", "<doc app=\"kvt-nbiot\" id=\"language\" ver=\"1.0\"/>",
         "not a configuration file of this program"},
        {"other.cfg", "<doc app=\"another\" id=\"config\" ver=\"1.0\"/>",
         "not a configuration file of this program"},
    };
    for (const BadFile& c : cases) {
        answer = dir.filePath(QString::fromLatin1(c.name));
        // A null content leaves the file absent, which gives the missing-file case.
        if (c.content) {
            QFile file(answer);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The QFile closes at the end of this scope, so every byte is on disk before Load
            // reads it.
            file.write(c.content);
        }
        // The field is reset in each case, so any partial load would show up as a changed text.
        form.protocolPage->ManufacturerEdit->setText(QStringLiteral("untouched"));
        // The box list is cleared, so each case sees only its own box.
        boxes.clear();
        // A failed load must leave the status line as it was.
        const QString info = Info();
        Load();
        // The box names the file and why it was not loaded.
        EXPECT_EQ(boxes, QStringList{kErrorNotLoaded + QStringLiteral(": ") + answer +
                                     QStringLiteral(": ") + QString::fromUtf8(c.reason)})
            << c.name;
        EXPECT_EQ(form.protocolPage->ManufacturerEdit->text(), QStringLiteral("untouched"))
            << c.name;
        EXPECT_EQ(Info(), info) << c.name;
    }
}

// Save refuses a file that is not a configuration file of this program, and it must not overwrite
// it.
TEST_F(ActionsTest, SavingOverALanguageFileFailsAndLeavesItAlone) {
    Form();
    answer = dir.filePath(QStringLiteral("Deutsch.xml"));
    const QByteArray language = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<doc app=\"kvt-nbiot\" id=\"language\" ver=\"1.0\">"
                                "<Info Name=\"Deutsch\"/></doc>\n";
    {
        QFile file(answer);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(language);
    }
    const QString info = Info();
    Save();
    EXPECT_EQ(boxes,
              QStringList{ErrorNotSaved(answer, "not a configuration file of this program")});
    EXPECT_EQ(FileBytes(answer), language);
    EXPECT_EQ(Info(), info);
}

// A path whose folder does not exist must fail with the reason in the box and create nothing.
TEST_F(ActionsTest, SavingIntoAMissingFolderLeavesNoFile) {
    Form();
    answer = dir.filePath(QStringLiteral("absent/module.cfg"));
    Save();
    EXPECT_EQ(boxes, QStringList{ErrorNotSaved(answer, "No such file or directory")});
    EXPECT_FALSE(QFile::exists(answer));
}

// Load exists only on the configuration tab.
TEST_F(ActionsTest, LoadIsOnlyOfferedOnTheConfigTab) {
    TMainForm& form = Form();
    form.PageControl->setCurrentWidget(form.AccTabSheet);
    EXPECT_FALSE(form.LoadAction->isEnabled());
    // Calling the action directly on another tab must not open a dialog either.
    LoadActionExecute(form);
    EXPECT_TRUE(requests.empty());
    form.PageControl->setCurrentWidget(form.ConfigTabSheet);
    EXPECT_TRUE(form.LoadAction->isEnabled());
}

// The grid grows only when the row is past its end: row 1 in a one-row grid makes two rows. The
// grid takes ownership of each new item.
void PutRow(QTableWidget* grid, int row, const QStringList& texts) {
    if (grid->rowCount() <= row) grid->setRowCount(row + 1);
    for (int c = 0; c < texts.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(texts[c]));
}

// Checks the byte-order mark FF FE and decodes the rest as UTF-16LE. The text must end in CRLF;
// that final CRLF is chopped before splitting, so "a\r\n\r\nb\r\n" gives ["a", "", "b"] with no
// empty last line.
QStringList TextLines(const QByteArray& bytes) {
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << "UTF-16 little-endian with a byte-order mark";
    auto decode = QStringDecoder(QStringDecoder::Utf16LE);
    const QString text = decode(bytes.mid(2));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    return text.chopped(2).split(QStringLiteral("\r\n"));
}

TEST_F(ActionsTest, ReportOfTheDailyGridAsTextAndSpreadsheet) {
    TMainForm& form = Form();
    form.PageControl->setCurrentWidget(form.AccTabSheet);
    form.AccTab()->AccPageControl->setCurrentWidget(form.AccTab()->AccDayTabSheet);
    QTableWidget* grid = form.AccTab()->sgAccDay;
    // The daily archive's one record, as a read leaves it in the session and the grid.
    const QStringList record = {"1", " 12.5 ", "3", "9.5", "01-02-2024 00:00:00"};
    form.session.archive.acc[0] = {record};
    // The data goes in row 1, because row 0 holds the column captions read below.
    PutRow(grid, 1, record);
    // The checkbox's caption appears in the report title.
    form.AccTab()->cbDailyWithWeight->setChecked(true);
    QStringList headers;
    for (int c = 0; c < grid->columnCount(); ++c)
        headers << grid->item(0, c)->text().trimmed();

    answer = dir.filePath(QStringLiteral("daily.txt"));
    Save();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, QStringLiteral("Save report"));
    // An accumulation sub-tab also offers its chart as a picture.
    EXPECT_EQ(requests[0].filter,
              QStringLiteral("Text report files|*.txt|Excel report files|*.xls|"
                             "Excel 2007 report files|*.xlsx|CSV report files|*.csv|"
                             "PNG chart pictures|*.png|SVG chart pictures|*.svg|All files|*.*"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Info(), QStringLiteral("File saved"));
    // Records not read from a module: the counters' unit alone follows the captions.
    const QString title = QStringLiteral("Accumulations - Daily ([v] ") +
                          form.AccTab()->cbDailyWithWeight->text() +
                          QStringLiteral(") - counters in pulses × pulse weight");
    const QStringList lines = TextLines(FileBytes(answer));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], title);
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("| ") + headers[0]));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("| 1 ")));
    EXPECT_TRUE(lines[5].contains(QStringLiteral("| 12.5 ")));

    // An uppercase extension must still select the Excel format.
    answer = dir.filePath(QStringLiteral("daily.XLS"));
    Save();
    EXPECT_TRUE(boxes.isEmpty());
    // The file is checked by its leading magic bytes, so it is a binary workbook and not text.
    EXPECT_TRUE(FileBytes(answer).startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    // The workbook's contents are checked only where a Python interpreter is present. The script
    // prints JSON with the sheet names and the cell rows.
    if (QFile::exists(QStringLiteral("/usr/bin/python3"))) {
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(KVT_FILES_TOOLS_DIR "/read_xls.py"), answer,
                      QStringLiteral("--no-styles")});
        // A timeout of two minutes.
        ASSERT_TRUE(reader.waitForFinished(120000));
        if (reader.exitCode() == 0) {
            const QJsonObject book =
                QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
            EXPECT_EQ(book["sheets"].toArray().at(0).toString(), QStringLiteral("Отчет"));
            const QJsonArray cells = book["cells"].toArray();
            ASSERT_GE(cells.size(), 4);
            // Cell rows are: 0 the title, 2 the captions, 3 the record.
            EXPECT_EQ(cells[0].toArray().at(0).toString(), title);
            EXPECT_EQ(cells[2].toArray().at(0).toString(), headers[0]);
            // The cell holds "12.5" without the record's surrounding spaces.
            EXPECT_EQ(cells[3].toArray().at(1).toString(), QStringLiteral("12.5"));
        } else {
            ADD_FAILURE() << reader.readAllStandardError().toStdString();
        }
    }
}

// The event archive gives a text report, while the masks sub-tab and the debug tab give no report.
TEST_F(ActionsTest, EventReportsAndNoneForTheMasks) {
    TMainForm& form = Form();
    form.PageControl->setCurrentWidget(form.EventsTabSheet);
    form.EventsTab()->EventPageControl->setCurrentWidget(form.EventsTab()->EventArcTabSheet);
    answer = dir.filePath(QStringLiteral("events.txt"));
    Save();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    const QStringList lines = TextLines(FileBytes(answer));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("Events - Archive"));

    form.EventsTab()->EventPageControl->setCurrentWidget(form.EventsTab()->EventMaskTabSheet);
    answer = dir.filePath(QStringLiteral("masks.txt"));
    Save();
    // Still one request: no dialog opened for the masks.
    EXPECT_EQ(requests.size(), 1u) << "no dialog for the masks";
    EXPECT_FALSE(QFile::exists(answer));

    form.PageControl->setCurrentWidget(form.DebugTabSheet);
    Save();
    EXPECT_EQ(requests.size(), 1u);
}

// A report into a missing folder gets an error box and leaves the status unchanged.
TEST_F(ActionsTest, ReportThatCannotBeWrittenIsReported) {
    TMainForm& form = Form();
    form.PageControl->setCurrentWidget(form.AccTabSheet);
    const QString info = Info();
    answer = dir.filePath(QStringLiteral("absent/report.xls"));
    Save();
    EXPECT_EQ(boxes, QStringList{ErrorNotSaved(answer, "No such file or directory")});
    EXPECT_EQ(Info(), info);
    EXPECT_FALSE(QFile::exists(answer));
}

TEST_F(ActionsTest, RealDialogAsksForTheFileWithTheTextsAndFolder) {
    TMainForm& form = Form();
    // An empty chooser makes Save open the real QFileDialog, which the answerer below inspects.
    SetFileChooser({});
    const QString path = dir.filePath(QStringLiteral("real.cfg"));
    QString title;
    QStringList filters;
    bool saveMode = false;
    QStringList unexpected;
    QStringList selected;
    QString proposed;
    QString folder;
    ModalAnswerer answerer([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        // Any other modal is recorded and rejected, so the test fails instead of hanging.
        if (dialog == nullptr) {
            unexpected << QString::fromLatin1(w->metaObject()->className());
            if (auto* other = qobject_cast<QDialog*>(w)) other->done(0);
            return;
        }
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        saveMode = dialog->acceptMode() == QFileDialog::AcceptSave;
        // Typed into the name field, as a user does.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name != nullptr) proposed = name->text();
        folder = dialog->directory().absolutePath();
        if (name != nullptr) name->setText(path);
        selected = dialog->selectedFiles();
        // Without the name field, the dialog is rejected and `selected` stays empty, so the checks
        // below fail.
        static_cast<QDialog*>(dialog)->done(name != nullptr ? QDialog::Accepted
                                                            : QDialog::Rejected);
    });
    form.SaveAction->trigger();
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(title, QStringLiteral("Save configuration"));
    // The pipe-separated filter reaches the dialog converted to Qt's form.
    EXPECT_EQ(filters, (QStringList{"Configuration files (*.cfg)", "All files (*.*)"}));
    EXPECT_TRUE(saveMode);
    EXPECT_EQ(proposed, QStringLiteral("KVT-NBIoT_") +
                            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                            QStringLiteral(".cfg"));
    EXPECT_EQ(QDir(folder), QDir(FileDialogFolder(QString())));
    EXPECT_EQ(selected, QStringList{path});
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(Info(), QStringLiteral("File saved"));
}

// Each "description|pattern" pair becomes "description (pattern)", and the pairs are joined with
// ";;".
TEST(FileFilter, VclFormBecomesQtForm) {
    EXPECT_EQ(QtFileFilter(QStringLiteral("Configuration files|*.cfg|All files|*.*")),
              QStringLiteral("Configuration files (*.cfg);;All files (*.*)"));
}

} // namespace
