// The language files that ship with the program: every text key of the program in each of them
// and nothing else, each found by its name, and a window started in Russian speaking Russian.

#include "core/files/CompareTexts.h"
#include "core/session/RunnerTexts.h"
#include "core/text/Language.h"
#include "core/text/Plural.h"
#include "core/text/XmlFile.h"
#include "support/FormFixture.h"
#include "views/archives/ArchiveGrid.h"
#include "views/archives/ArchiveTabs.h"
#include "views/config/BatteryPage.h"
#include "views/config/DevicePage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/dialogs/PortDialog.h"
#include "widgets/DefaultTexts.h"
#include "widgets/PageControl.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QToolButton>

namespace {

// Takes the folder of this source file from __FILE__ and climbs three levels, from
// tests/app/window to the source root, so the language files are read from the source tree
// wherever the test binary runs.
QString SourceRoot() {
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../../.."));
}

QString LangFolder() {
    return QDir(SourceRoot()).filePath(QStringLiteral("lang"));
}

// Runs scripts/texts.py with "check" and both shipped language files. The test passes only when
// the script exits with 0 and its joined output contains " keys of " exactly twice, matching the
// two files passed.
TEST(LanguageFilesTest, EachHoldsEveryKeyOfTheProgramAndNothingElse) {
    QProcess check;
    // The interpreter is given by its full path /usr/bin/python3, so this test needs Python at
    // that place.
    check.start(QStringLiteral("/usr/bin/python3"),
                {QDir(SourceRoot()).filePath(QStringLiteral("scripts/texts.py")),
                 QStringLiteral("check"),
                 QDir(LangFolder()).filePath(QStringLiteral("English.xml")),
                 QDir(LangFolder()).filePath(QStringLiteral("Russian.xml"))});
    // Waits at most 60000 ms; if the script has not finished by then, the assertion ends the test
    // before any output is read.
    ASSERT_TRUE(check.waitForFinished(60000));
    // Standard output and error are joined so that a failing expectation prints everything the
    // script said.
    const QString report =
        QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
    EXPECT_EQ(check.exitCode(), 0) << report.toStdString();
    EXPECT_EQ(report.count(QStringLiteral(" keys of ")), 2) << report.toStdString();
}

// Loads the folder directly, with no window. Languages are found and selected by the name each
// file declares, so Russian is addressed as "Русский", not by its file name, and it is expected at
// index 1 after English.
TEST(LanguageFilesTest, BothAreListedLatinFirstAndTranslate) {
    TLanguage language(QStringLiteral("kvt-nbiot"), LangFolder());
    ASSERT_EQ(language.LanguageCount(), 2);
    EXPECT_EQ(language.LanguageName(0), QStringLiteral("English"));
    EXPECT_EQ(language.LanguageName(1), QStringLiteral("Русский"));

    language.SelectLanguage(QStringLiteral("English"));
    EXPECT_EQ(language.CurrentLanguage(), QStringLiteral("English"));
    // For English, each of these built-in definitions must come back unchanged from the file: the
    // key is read as Latin-1 and the expected text as UTF-8, and the empty default proves the
    // value came from the file.
    for (const TextDef* def : {&kMainFormWaitingTimeoutText, &kMainFormReadingCompleteText,
                               &kMainFormClearAccQuestionText})
        EXPECT_EQ(language.GetText(QString::fromLatin1(def->key), QString()),
                  QString::fromUtf8(def->text));

    language.SelectLanguage(QStringLiteral("Русский"));
    // The default passed here is English; getting the Russian word back shows that the file's
    // entry wins over the default.
    EXPECT_EQ(language.GetText(QStringLiteral("Common/ErrorText"), QStringLiteral("Error")),
              QStringLiteral("Ошибка"));
    EXPECT_EQ(language.GetText(QStringLiteral("StateForm/State08Text"), QString()),
              QStringLiteral("Проверка связи с модемом"));
}

// Copies both language files into the fixture's directory and then writes a settings file naming
// Russian. Both must exist before Form() builds the window, because the window reads them when it
// is made.
class RussianWindowTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        for (const char* name : {"English.xml", "Russian.xml"})
            ASSERT_TRUE(QFile::copy(QDir(LangFolder()).filePath(QString::fromLatin1(name)),
                                    dir.filePath(QString::fromLatin1(name))));
        QFile settings(options.settingsPath);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // The root's app and id attributes are the same pair later passed to TMyXmlFile for this
        // settings file.
        settings.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" "
                       "id=\"setting\" ver=\"1.0\"><Language>Русский</Language></doc>\n");
    }
};

TEST_F(RussianWindowTest, ResultsAreWordedInRussian) {
    TMainForm& f = Form();
    EXPECT_EQ(f.cbLanguage->currentText(), QStringLiteral("Русский"));
    // A 100 ms timeout and a single try keep the no-answer run short; the expected message ends
    // with the simulator's device path.
    f.portSettings.readTimeout = 100;
    f.portSettings.repeatCount = 1;
    simulator.AddFault(sim::TFault::NoAnswer());
    f.RunOperation(OpReadConfig);
    EXPECT_EQ(Info(), QStringLiteral("Таймаут ожидания ответа от порта ") +
                          QString::fromStdString(simulator.DevicePath()));
}

// No English left on the pages and in the dialogs: flags, parity names, units, counts; and
// the Time page shows every date in one form.
TEST_F(RussianWindowTest, ValuesUnitsAndCountsAreWordedInRussian) {
    TMainForm& f = Form();
    EXPECT_EQ(f.protocolPage->ScramblingComboBox->itemText(0), QStringLiteral("нет"));
    EXPECT_EQ(f.protocolPage->AvoidComboBox->itemText(1), QStringLiteral("да"));
    EXPECT_EQ(f.batteryPage->Battery1Label->text(), QStringLiteral("Батарея 1 (МК), мкА\u00b7ч:"));
    TComDialog port(&f);
    EXPECT_EQ(port.ParityComboBox->itemText(2), QStringLiteral("Чёт"));
    EXPECT_TRUE(port.ReadTimeoutEdit->toolTip().endsWith(QStringLiteral("от 100 до 65535 мс")));
    // The count picks the Russian plural form: 1 takes the singular, 3 the form for two to four,
    // and 11 the form for many, even though 11 ends in 1.
    const QStringList differ = {TrCount(kMainFormDifferencesText, 1),
                                TrCount(kMainFormDifferencesText, 3),
                                TrCount(kMainFormDifferencesText, 11)};
    EXPECT_EQ(differ, (QStringList{QStringLiteral("Различается 1 значение"),
                                   QStringLiteral("Различаются 3 значения"),
                                   QStringLiteral("Различаются 11 значений")}));

    // The window's clock shows the PC's time on its next tick.
    for (int i = 0; i < 100 && f.timePage->CurrentPCTimeEdit->text().isEmpty(); ++i) {
        // Each round handles events for at most 50 ms and then sleeps 20 ms; 100 rounds bound the
        // wait near 7 s, and the loop stops as soon as the clock field has text.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    // Static, so the pattern is compiled once; it asks for two, two and four digits joined by
    // hyphens, then a time with seconds.
    static const QRegularExpression pageForm(
        QStringLiteral("^[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}$"));
    EXPECT_TRUE(pageForm.match(f.timePage->CurrentPCTimeEdit->text()).hasMatch())
        << f.timePage->CurrentPCTimeEdit->text().toStdString();
}

// The write button on the archive tabs and the clear question, in Russian; No ends Cancelled.
TEST_F(RussianWindowTest, ClearingAnArchiveIsWordedInRussian) {
    // The write action's text and tooltip follow the page in front: the daily, monthly and yearly
    // archive tab offers a clear, and the tooltip ends with the shortcut in parentheses.
    TMainForm& f = Form();
    f.PageControl->setCurrentWidget(f.AccTabSheet);
    EXPECT_EQ(f.WriteAction->text(), QStringLiteral("Очистить архив…"));
    EXPECT_EQ(
        f.WriteAction->toolTip(),
        QStringLiteral("Очистить в модуле суточный, месячный и годовой архивы (Ctrl+Return)"));
    f.PageControl->setCurrentWidget(f.EventsTabSheet);
    // The events tab has pages of its own: its archive and state pages offer a clear, its mask
    // page a write.
    f.EventsTab()->EventPageControl->setCurrentWidget(f.EventsTab()->EventArcTabSheet);
    EXPECT_EQ(f.WriteAction->text(), QStringLiteral("Очистить архив…"));
    EXPECT_EQ(f.WriteAction->toolTip(),
              QStringLiteral("Очистить в модуле состояние событий и архив событий (Ctrl+Return)"));
    f.EventsTab()->EventPageControl->setCurrentWidget(f.EventsTab()->EventMaskTabSheet);
    EXPECT_EQ(f.WriteAction->text(), QStringLiteral("Записать маску событий"));
    f.PageControl->setCurrentWidget(f.ConfigTabSheet);
    EXPECT_EQ(f.WriteAction->toolTip(),
              QStringLiteral("Записать настройки устройства (Ctrl+Return)"));

    QString asked;
    // Stands in for the message box: it records the question and returns 7, which the test expects
    // to end the operation as cancelled without clearing.
    f.messageAnswer = [&asked](const QString&, const QString& text, int) {
        asked = text;
        return 7;
    };
    f.PageControl->setCurrentWidget(f.EventsTabSheet);
    // The state page asks the same clearing question, naming both the event state and the event
    // archive.
    f.EventsTab()->EventPageControl->setCurrentWidget(f.EventsTab()->EventStateTabSheet);
    f.WriteAction->trigger();
    EXPECT_EQ(asked, QStringLiteral("Очистить архив событий?\nВ модуле будут стёрты состояние "
                                    "событий и архив событий.\nЭто действие нельзя отменить."));
    EXPECT_EQ(Info(), QStringLiteral("Отменено"));
}

TEST_F(RussianWindowTest, LoginPromptsAreWordedInRussian) {
    TMainForm& f = Form();
    // Both passwords are set to one value; the prompt callback records each prompt and returns 2,
    // an answer the test expects to leave each run cancelled.
    simulator.Model().SetMainPassword("11112222");
    simulator.Model().SetAltPassword("11112222");
    QStringList prompts;
    f.passwordAnswer = [&prompts](const QString& prompt, QString*) {
        prompts << prompt;
        return 2;
    };
    f.newPassword = "12345678";
    // Kind 0 and then kind 1 ask for the main and then the additional password, one prompt per
    // run, so exactly two prompts are expected.
    for (const uint8_t kind : {0, 1}) {
        f.passwordKind = kind;
        f.RunOperation(OpChangePassword);
    }
    EXPECT_EQ(prompts, QStringList({QStringLiteral("Введите основной пароль устройства:"),
                                    QStringLiteral("Введите дополнительный пароль устройства:")}));
    EXPECT_EQ(Info(), QStringLiteral("Отменено"));
}

TEST_F(RussianWindowTest, QtsOwnButtonsSpeakTheProgramsLanguage) {
    // The window is built only for what it installs: while it lives, Qt's standard buttons are
    // worded in its language.
    Form();
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Открыть"));
    // Destroying the window removes its translator, so a button box made afterwards is back to
    // Qt's English.
    form.reset();
    // The window gone, its translator goes with it.
    QDialogButtonBox after(QDialogButtonBox::Cancel);
    EXPECT_EQ(after.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// The window reads the folder its settings name; a half-saved file there is told on the
// information line, and the window starts in its language all the same.
TEST_F(RussianWindowTest, AHalfSavedLanguageFileIsToldAndTheWindowStarts) {
    // The settings below name this folder by the relative name "languages", and the expected
    // message shows it resolved inside the fixture's directory.
    const QString folder = dir.filePath(QStringLiteral("languages"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"English.xml", "Russian.xml"})
        ASSERT_TRUE(QFile::copy(QDir(LangFolder()).filePath(QString::fromLatin1(name)),
                                QDir(folder).filePath(QString::fromLatin1(name))));
    QFile half(QDir(folder).filePath(QStringLiteral("half.xml")));
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    // Cut off inside an element, so the file cannot be parsed; it is skipped, which leaves two
    // entries in the language box.
    half.write("<doc app=\"kvt-nbiot\" id=\"language\" name=\"Half\"><Main");
    half.close();
    QFile settings(options.settingsPath);
    // Truncate replaces the settings the fixture wrote, which carry no folder.
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" "
                   "id=\"setting\" ver=\"1.0\"><Language>Русский</Language><Texts "
                   "LanguageFolder=\"languages\"/></doc>\n");
    settings.close();
    // With the option empty, the folder comes from the settings file.
    options.languageFolder.clear();
    TMainForm& f = Form();
    EXPECT_EQ(f.cbLanguage->currentText(), QStringLiteral("Русский"));
    EXPECT_EQ(f.cbLanguage->count(), 2);
    EXPECT_EQ(Info(), QStringLiteral("Файл языка пропущен, его не удаётся прочитать: ") +
                          QDir(folder).filePath(QStringLiteral("half.xml")));
}

// Writes no settings, so every window here starts as a first start. The system locale is fixed to
// en_US, and the language files are copied with Russian first.
class NoLanguageNamedTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        for (const char* name : {"Russian.xml", "English.xml"})
            ASSERT_TRUE(QFile::copy(QDir(LangFolder()).filePath(QString::fromLatin1(name)),
                                    dir.filePath(QString::fromLatin1(name))));
        options.systemLocale = QStringLiteral("en_US.UTF-8");
    }
};

TEST_F(NoLanguageNamedTest, TheLanguageBoxShowsEnglishTheTextsInUse) {
    TMainForm& f = Form();
    EXPECT_EQ(f.cbLanguage->currentText(), QStringLiteral("English"));
    // The hint is the text looked up for the current language, with the shortcut appended after a
    // space.
    EXPECT_EQ(f.ReadAction->toolTip(), Tr(kMainFormReadActionHint) + QStringLiteral(" (Ctrl+R)"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// A first start speaks the system's language (LANG) when a language file has it; a language
// once chosen stays whatever the system says.
TEST_F(NoLanguageNamedTest, AFirstStartTakesTheSystemsLanguage) {
    // Both the full locale and a bare "ru" choose Russian, while a locale with no language file
    // ("de_DE", "C") falls back to English.
    const struct {
        const char* locale;
        const char* language;
        const char* hint;
    } cases[] = {
        {"ru_RU.UTF-8", "Русский", "Прочитать настройки устройства (Ctrl+R)"},
        {"ru", "Русский", "Прочитать настройки устройства (Ctrl+R)"},
        {"de_DE.UTF-8", "English", "Read device settings (Ctrl+R)"},
        {"C", "English", "Read device settings (Ctrl+R)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        options.systemLocale = QString::fromLatin1(c.locale);
        // Resetting before each case makes every case a new window, started with that case's
        // locale.
        form.reset();
        TMainForm& f = Form();
        EXPECT_EQ(f.cbLanguage->currentText(), QString::fromUtf8(c.language));
        EXPECT_EQ(f.ReadAction->toolTip(), QString::fromUtf8(c.hint));
    }
    // The last window saved English as its choice: Russian's LANG no longer matters.
    form.reset();
    TMyXmlFile saved(options.settingsPath, QStringLiteral("kvt-nbiot"), QStringLiteral("setting"),
                     true);
    // Stores English as the chosen language, so the next window must keep it even though the
    // locale now asks for Russian.
    saved.WriteString(TXmlElement(), QStringLiteral("Language/"), QStringLiteral("English"));
    saved.Save();
    options.systemLocale = QStringLiteral("ru_RU.UTF-8");
    EXPECT_EQ(Form().cbLanguage->currentText(), QStringLiteral("English"));
}

// Choosing another language in the box words the window anew at once, Qt's own buttons too.
TEST_F(NoLanguageNamedTest, TheLanguageBoxAppliesAtOnce) {
    TMainForm& f = Form();
    ASSERT_EQ(f.SourceLabel->text(), QStringLiteral("Choose the probe's port, then Read"));
    const int russian = f.cbLanguage->findText(QStringLiteral("Русский"));
    ASSERT_GE(russian, 0);
    // Setting the index by code does not emit activated, the signal Qt raises for a choice made by
    // the user, so the test emits it by hand to apply the language.
    f.cbLanguage->setCurrentIndex(russian);
    emit f.cbLanguage->activated(russian);
    EXPECT_EQ(f.ReadAction->toolTip(), QStringLiteral("Прочитать настройки устройства (Ctrl+R)"));
    EXPECT_EQ(f.SourceLabel->text(),
              QStringLiteral("Выберите порт зонда, затем прочитайте модуль"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));

    const int english = f.cbLanguage->findText(QStringLiteral("English"));
    f.cbLanguage->setCurrentIndex(english);
    emit f.cbLanguage->activated(english);
    EXPECT_EQ(f.ReadAction->toolTip(), QStringLiteral("Read device settings (Ctrl+R)"));
    QDialogButtonBox after(QDialogButtonBox::Cancel);
    EXPECT_EQ(after.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    // The choice is what the settings keep.
    f.close();
    // Closing first, and then destroying, has the window write its settings; the file then holds
    // the language last chosen, English.
    form.reset();
    TMyXmlFile saved(options.settingsPath, QStringLiteral("kvt-nbiot"), QStringLiteral("setting"),
                     true);
    EXPECT_EQ(saved.ReadString(TXmlElement(), QStringLiteral("Language/"), QString()),
              QStringLiteral("English"));
}

// A first start says what to do first and proposes the first USB adapter; a later start shows
// the last session's values on the port it left.
TEST_F(NoLanguageNamedTest, AFirstStartSaysWhatToDoAndProposesTheUsbAdapter) {
    // Three ports: a serial port with no description, then two with descriptions and true flags;
    // the test expects ttyACM2, the one listed before ttyUSB0.
    options.ports = [] {
        return QList<TPortEntry>{{"ttyS0", QString(), false},
                                 {"ttyACM2", "Optical probe", true},
                                 {"ttyUSB0", "FTDI FT232R", true}};
    };
    // On no simulator: its port would be a port chosen before the proposal.
    form = std::make_unique<TMainForm>(options);
    // Built directly rather than through Form(), so the window starts on its default COM1 and the
    // proposal can be seen replacing it.
    TMainForm& f = *form;
    // The window opens on the default port and proposes the adapter once it has painted.
    EXPECT_TRUE(f.ComBtn->text().startsWith(QStringLiteral("COM1,")))
        << f.ComBtn->text().toStdString();
    f.show();
    QElapsedTimer waited;
    waited.start();
    // The proposal comes through the event loop after the window is shown, so events are handled
    // for up to 5000 ms until the button names ttyACM2.
    while (!f.ComBtn->text().startsWith(QStringLiteral("ttyACM2,")) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(f.ComBtn->text().startsWith(QStringLiteral("ttyACM2,")))
        << f.ComBtn->text().toStdString();
    EXPECT_EQ(f.SourceLabel->text(), QStringLiteral("Choose the probe's port, then Read"));
    // Set by hand before the close, so the saved port is ttyS0 and the next start opens there.
    f.portSettings.portName = QStringLiteral("ttyS0");
    f.close();
    form.reset();
    TMainForm& again = Form();
    again.show();
    EXPECT_TRUE(again.ComBtn->text().startsWith(QStringLiteral("ttyS0,")))
        << again.ComBtn->text().toStdString();
    // Nothing was read, loaded or typed: no values of a last session to speak of.
    EXPECT_EQ(again.SourceLabel->text(), QStringLiteral("Choose the probe's port, then Read"));
    EXPECT_EQ(again.devicePage->DeviceAssemblyDataEdit->text(), QString());

    // A value typed is one.
    again.devicePage->DeviceUserIDEdit->setText(QStringLiteral("Flat 12"));
    // The typed value is saved at close, and it counts as a value of the last session: the third
    // window restores it and says so on the source line.
    again.close();
    form.reset();
    TMainForm& third = Form();
    EXPECT_EQ(third.SourceLabel->text(),
              QStringLiteral("Values from the last session: read the module to see its own"));
    EXPECT_EQ(third.devicePage->DeviceUserIDEdit->text(), QStringLiteral("Flat 12"));
}

} // namespace
