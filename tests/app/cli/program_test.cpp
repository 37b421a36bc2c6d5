// The command line as a script meets it: the built program run as a child process against the
// simulated module on a pseudo-terminal, with its settings file in a temporary folder.

#include "app/window/ConfigFileActions.h"
#include "app/window/MainForm.h"
#include "core/files/ConfigFile.h"
#include "core/link/ComPort.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "support/FormFixture.h"
#include "support/ProgramRun.h"
#include "views/config/DevicePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TRun = TProgramRun;

// Each test gets a fresh temporary folder, used as the child's working folder and for its files.
// It also gets a fresh simulator whose device path the program opens as its port. demo is built
// from the simulator's model, so it must stay declared after simulator, because members are
// constructed in declaration order.
class CliProgramTest : public ::testing::Test {
protected:
    // Both checks are fatal, because every test writes into the folder and talks to the simulator.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
    }

    // A file name inside the temporary folder, as an absolute path.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Runs the program with the port and settings of this test before the given words.
    TRun Run(const QStringList& words, const QByteArray& input = QByteArray()) {
        // The fixed port, speed, timeouts and settings file are appended after the test's words. A
        // test that repeats one of them, such as --read-timeout, therefore hands the parser both
        // values.
        QStringList arguments = {QStringLiteral("--cli")};
        arguments << words;
        arguments << QStringLiteral("--port") << QString::fromStdString(simulator.DevicePath())
                  << QStringLiteral("--baud") << QStringLiteral("115200")
                  << QStringLiteral("--read-timeout") << QStringLiteral("300")
                  << QStringLiteral("--break-timeout") << QStringLiteral("10")
                  << QStringLiteral("--settings") << Path("settings.xml");
        return RunProgram(arguments, input);
    }

    // The child starts in the temporary folder, so relative names such as a.cfg in the
    // file-to-file comparison resolve there. Any input is written before standard input is closed.
    // With no input it is closed at once, so a prompt reads end of input.
    TRun RunProgram(const QStringList& arguments, const QByteArray& input = QByteArray()) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(KVT_PROGRAM), arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
        if (!input.isEmpty()) process.write(input);
        process.closeWriteChannel();
        return FinishProgram(process);
    }

    // A configuration file with some values changed, saved under another name.
    void ChangeFile(const char* from, const char* to,
                    std::initializer_list<std::pair<const char*, const char*>> values) {
        // Loads the file named by from, applies each key and value through SetConfigValue, and
        // saves the result under to. A key the session does not accept fails the test and names
        // that key.
        TModuleSession session;
        ASSERT_TRUE(LoadConfigFile(session, Path(from)));
        for (const auto& [key, value] : values)
            ASSERT_TRUE(SetConfigValue(session, QString::fromLatin1(key), QString::fromUtf8(value)))
                << key;
        ASSERT_TRUE(SaveConfigFile(session, Path(to)));
    }

    // Scans every value of the loaded file for the key. A key that is not found gives an empty
    // string, the same as an empty value would.
    QString FileValue(const char* file, const char* key) {
        TModuleSession session;
        EXPECT_TRUE(LoadConfigFile(session, Path(file)));
        for (const TConfigValue& value : ConfigValues(session.pages, session.config))
            if (value.key == QLatin1String(key)) return value.value;
        return QString();
    }

    // Function byte and P (byte 2) of every request since the last clear.
    std::vector<std::pair<int, int>> RequestHeads() const {
        // frame[1] is the function byte and frame[2] the P byte. -1 marks a byte the frame is too
        // short to have, so a truncated request is still listed.
        std::vector<std::pair<int, int>> heads;
        for (const auto& frame : simulator.Requests())
            heads.emplace_back(frame.size() > 1 ? frame[1] : -1, frame.size() > 2 ? frame[2] : -1);
        return heads;
    }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    sim::TDemoModule demo{simulator.Model()};
};

TEST_F(CliProgramTest, ReadThenWriteConfigSendsTheWindowsWriteFrames) {
    // The first read creates a.cfg from the demo module. Its messages go to standard error, and
    // standard output stays empty.
    const TRun read = Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_TRUE(read.out.isEmpty());
    EXPECT_TRUE(read.err.contains(QStringLiteral("Reading complete"))) << read.err.toStdString();
    ASSERT_TRUE(QFile::exists(Path("a.cfg")));
    // Created at start when missing, and never written back.
    ASSERT_TRUE(QFile::exists(Path("settings.xml")));
    // The settings file as it stands after the read, kept to show at the end that the write leaves
    // it byte for byte the same.
    QFile settingsFile(Path("settings.xml"));
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray settingsBefore = settingsFile.readAll();
    settingsFile.close();

    // Cleared so that RequestHeads holds only the write's frames.
    simulator.ClearRequests();
    const TRun write = Run({QStringLiteral("write-config"), QStringLiteral("--in"), Path("a.cfg")});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    EXPECT_TRUE(write.err.contains(QStringLiteral("Writing complete"))) << write.err.toStdString();
    const auto cliHeads = RequestHeads();

    // The window, loading the same file and pressing Write, sends the same requests.
    simulator.ClearRequests();
    {
        // The window gets its own settings file, so it cannot change settings.xml before the
        // comparison at the end.
        TMainFormOptions options;
        options.settingsPath = Path("window.xml");
        options.languageFolder = dir.path();
        TMainForm form(options);
        form.portSettings.portName = QString::fromStdString(simulator.DevicePath());
        // The window's port settings: the same device and timeouts as Run, with the speed given as
        // a table index rather than a rate.
        form.portSettings.baudIndex = 12;
        form.portSettings.readTimeout = 300;
        form.portSettings.breakTimeout = 10;
        const QString file = Path("a.cfg");
        // The chooser answers with a.cfg so the load needs no dialog. It is reset right after, so
        // no later code gets this answer.
        SetFileChooser([file](QWidget*, const TFileDialogRequest&) { return file; });
        LoadActionExecute(form);
        SetFileChooser({});
        // The whole write, started the way the Write button starts it; the panel text then shows
        // that it finished.
        form.RunOperation(OpWriteConfig);
        EXPECT_EQ(form.InfoPanel->text(), QStringLiteral("Writing complete"));
    }
    // The block has closed and the form is destroyed before its requests are read.
    const auto windowHeads = RequestHeads();
    // Both paths must send the same function and P bytes in the same order.
    EXPECT_EQ(cliHeads, windowHeads);
    // Operation 1: login, block writes, logout.
    ASSERT_FALSE(cliHeads.empty());
    // Function 31 (0x1F) with P 0 is the frame that the trace test shows carrying the masked
    // password.
    EXPECT_NE(std::find(cliHeads.begin(), cliHeads.end(), std::make_pair(31, 0)), cliHeads.end());
    // At least five function-16 block writes.
    EXPECT_GE(std::count_if(cliHeads.begin(), cliHeads.end(),
                            [](const auto& head) { return head.first == 16; }),
              5);
    // The last frame is function 32 with P 0.
    EXPECT_EQ(cliHeads.back(), std::make_pair(32, 0));

    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    // The file read again after the write must equal the snapshot, which shows write-config did
    // not save the settings.
    EXPECT_EQ(settingsFile.readAll(), settingsBefore);
}

TEST_F(CliProgramTest, WriteConfigVerifyPassesOrListsTheValueTheModuleKept) {
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")}).exitCode,
              0);
    // The APN as the demo module reported it, kept to show below that "internet" came from b.cfg
    // and not from the module's starting value.
    const QString apn = FileValue("a.cfg", "Setting/Operator/APN");
    ChangeFile("a.cfg", "b.cfg", {{"Setting/Operator/APN", "internet"}});
    const TRun verified = Run({QStringLiteral("write-config"), QStringLiteral("--in"),
                               Path("b.cfg"), QStringLiteral("--verify")});
    EXPECT_EQ(verified.exitCode, 0) << verified.err.toStdString();
    EXPECT_TRUE(verified.err.startsWith(QStringLiteral("Writing complete and verified: ")))
        << verified.err.toStdString();

    ChangeFile("a.cfg", "c.cfg", {{"Setting/Operator/APN", "iot.example"}});
    // With this set, the module keeps the value b.cfg wrote. --verify therefore reads back
    // "internet" where c.cfg wrote "iot.example".
    simulator.Model().KeepOldValueOnce(69, 82);
    const TRun failed = Run({QStringLiteral("write-config"), QStringLiteral("--in"), Path("c.cfg"),
                             QStringLiteral("--verify")});
    // A mismatch exits with status 1. Standard error gets a count line, then one line per
    // differing value with what was written and what was read.
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, QStringLiteral("Verification failed: 1 value differs\n"
                                         "Setting/Operator/APN: written \"iot.example\", read "
                                         "\"internet\"\n"))
        << failed.err.toStdString();
    EXPECT_TRUE(failed.out.isEmpty());
    // The original APN was not "internet", so the value read back can only be the one b.cfg wrote.
    EXPECT_NE(apn, QStringLiteral("internet"));

    // Without --verify nothing is read back.
    simulator.ClearRequests();
    ASSERT_EQ(Run({QStringLiteral("write-config"), QStringLiteral("--in"), Path("c.cfg")}).exitCode,
              0);
    const auto heads = RequestHeads();
    // Function 3 with P 69 is the read that --verify makes of that item; a plain write makes none.
    EXPECT_EQ(std::count(heads.begin(), heads.end(), std::make_pair(3, 69)), 0);
}

TEST_F(CliProgramTest, PageWriteVerifiesWhatThatPageSends) {
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")}).exitCode,
              0);
    // Server/Port belongs to the protocol page. The two device fields also differ from the module,
    // but the protocol page's write does not send them, so --verify must not report them.
    ChangeFile("a.cfg", "d.cfg",
               {{"Setting/Server/Port", "7001"},
                // Not the protocol page's: a whole write would send it, this page write does not.
                {"Device/Setting/SetDevice", "1"},
                {"Device/Setting/UserID", "U-9"}});
    // Set for one write only, so the port read back is the one the module had before, which is the
    // value a.cfg holds.
    simulator.Model().KeepOldValueOnce(69, 80);
    const QStringList words = {
        QStringLiteral("write-config"), QStringLiteral("--in"),     Path("d.cfg"),
        QStringLiteral("--page"),       QStringLiteral("protocol"), QStringLiteral("--verify")};
    const TRun run = Run(words);
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Exactly the count line and one difference; the device fields changed in d.cfg are absent.
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Verification failed: 1 value differs"));
    EXPECT_EQ(lines[1], QStringLiteral("Setting/Server/Port: written \"7001\", read \"%1\"")
                            .arg(FileValue("a.cfg", "Setting/Server/Port")));

    // The same write passes the second time, because the old value was kept only once.
    const TRun again = Run(words);
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
}

// A file made with another module's identity: its serial number goes into this module only when
// meant. The command line refuses it unless --change-identity, the window asks (No unless Yes is
// pressed); either decides after the module's own serial number is read and before anything is
// written. The same holds for the whole write and the Device page's.
TEST_F(CliProgramTest, AnotherModulesSerialNumberIsWrittenOnlyWhenMeant) {
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")}).exitCode,
              0);
    // The module's serial number is set to the eight ASCII digits 10000001, which differs from the
    // 00000001 written into old.cfg.
    simulator.Model().SetItem(18, 0, 0, 0, {'1', '0', '0', '0', '0', '0', '0', '1'});
    ChangeFile("a.cfg", "old.cfg",
               {{"Device/Setting/SerialNumber", "00000001"}, {"Device/Setting/SetDevice", "1"}});
    // Reads item 18 and stops at the first zero byte; a missing item gives an empty string.
    const auto moduleSerial = [this] {
        const auto bytes = simulator.Model().Item(18, 0, 0, 0).value_or(std::vector<uint8_t>());
        return QString::fromLatin1(
            reinterpret_cast<const char*>(bytes.data()),
            qsizetype(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin()));
    };
    // The exact text that the command line prints and the window shows, built from the module's
    // number and the file's number.
    const QString question = QStringLiteral("The module on the probe is 10000001; the pages would "
                                            "write serial number 00000001 to it. Write anyway?");
    // Functions 16 and 0x68 are the frames that change the module; reads are not counted.
    const auto writes = [this] {
        const auto heads = RequestHeads();
        return std::count_if(heads.begin(), heads.end(), [](const auto& head) {
            return head.first == 16 || head.first == 0x68;
        });
    };
    // The same checks run once for the whole write and once for the device page's write.
    for (const QStringList& command :
         {QStringList{QStringLiteral("write-config"), QStringLiteral("--in"), Path("old.cfg")},
          QStringList{QStringLiteral("write-config"), QStringLiteral("--in"), Path("old.cfg"),
                      QStringLiteral("--page"), QStringLiteral("device")}}) {
        SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
        // Reset at each turn, because the previous turn ended with the module holding 00000001.
        simulator.Model().SetItem(18, 0, 0, 0, {'1', '0', '0', '0', '0', '0', '0', '1'});
        simulator.ClearRequests();
        const TRun refused = Run(command);
        EXPECT_EQ(refused.exitCode, 1);
        // The answer No is printed after the question together with the option that would change
        // it. Cancelled follows, and the exit status is 1.
        EXPECT_EQ(refused.err, question + QStringLiteral(" No (--change-identity)\nCancelled\n"));
        EXPECT_EQ(writes(), 0);
        // Identification, the version, the login, the serial number, the network address: the
        // last request.
        ASSERT_FALSE(RequestHeads().empty());
        // The last request is the read of item 21 (function 3, P 21). The program stops at the
        // question, before any write.
        EXPECT_EQ(RequestHeads().back(), std::make_pair(3, 21));
        EXPECT_EQ(moduleSerial(), QStringLiteral("10000001"));

        // The window asks, No by default; No writes nothing either.
        TMainFormOptions options;
        options.settingsPath = Path("window.xml");
        options.languageFolder = dir.path();
        TMainForm form(options);
        form.portSettings.portName = QString::fromStdString(simulator.DevicePath());
        form.portSettings.baudIndex = 12;
        form.portSettings.readTimeout = 300;
        form.portSettings.breakTimeout = 10;
        const QString file = Path("old.cfg");
        SetFileChooser([file](QWidget*, const TFileDialogRequest&) { return file; });
        LoadActionExecute(form);
        SetFileChooser({});
        QStringList asked;
        // The answer starts as No. The handler records every question and checks that each is
        // asked with No as the default.
        int answer = mrNo;
        form.messageAnswer = [&](const QString&, const QString& text, int kind) {
            asked << text;
            EXPECT_EQ(kind, mkQuestion | mkDefaultNo);
            return answer;
        };
        const bool page = command.contains(QStringLiteral("--page"));
        // The page run presses the Device page's button; the whole run calls the write operation
        // directly.
        const auto press = [&form, page] {
            if (page)
                form.devicePage->DeviceBtn->click();
            else
                form.RunOperation(OpWriteConfig);
        };
        simulator.ClearRequests();
        press();
        // One question, with the same text as the command line's.
        EXPECT_EQ(asked, QStringList{question});
        EXPECT_EQ(form.InfoPanel->text(), QStringLiteral("Cancelled"));
        EXPECT_EQ(writes(), 0);
        EXPECT_EQ(moduleSerial(), QStringLiteral("10000001"));
        // Yes this time: the same press asks again, which makes two questions, and the file's
        // serial number is written.
        answer = mrYes;
        press();
        EXPECT_EQ(asked.size(), 2);
        EXPECT_EQ(moduleSerial(), QStringLiteral("00000001"));

        // --change-identity writes it.
        simulator.Model().SetItem(18, 0, 0, 0, {'1', '0', '0', '0', '0', '0', '0', '1'});
        // The module was first set back to 10000001, because the window's Yes wrote 00000001.
        // --change-identity then prints Yes after the question and writes.
        const TRun meant = Run(command + QStringList{QStringLiteral("--change-identity")});
        EXPECT_EQ(meant.exitCode, 0) << meant.err.toStdString();
        EXPECT_TRUE(meant.err.startsWith(question + QStringLiteral(" Yes\n")))
            << meant.err.toStdString();
        EXPECT_EQ(moduleSerial(), QStringLiteral("00000001"));
        // The module's own number again: nothing to ask.
        simulator.ClearRequests();
        // The module now holds the file's own number, so nothing is asked and no text about the
        // probe appears. Writes are still sent.
        const TRun same = Run(command);
        EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
        EXPECT_FALSE(same.err.contains(QStringLiteral("probe"))) << same.err.toStdString();
        EXPECT_GT(writes(), 0);
    }
}

// A module that loses every reply to the read of its serial number, or of its network address,
// does not tell what a device write would replace: the write asks as for another identity, the
// command line refuses it with its own result unless --change-identity says to go on, and nothing
// is written before that.
TEST_F(CliProgramTest, AnUnansweredIdentityReadRefusesTheDeviceWrite) {
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")}).exitCode,
              0);
    // The question below names network address 1, the address other.cfg keeps from a.cfg.
    ChangeFile("a.cfg", "other.cfg",
               {{"Device/Setting/SerialNumber", "00000001"}, {"Device/Setting/SetDevice", "1"}});
    const std::vector<uint8_t> ownSerial = {'1', '0', '0', '0', '0', '0', '0', '1'};
    // The same reading as above, returned as a std::string for direct comparison with literals.
    const auto moduleSerial = [this] {
        const auto bytes = simulator.Model().Item(18, 0, 0, 0).value_or(std::vector<uint8_t>());
        return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
    };
    const auto writes = [this] {
        const auto heads = RequestHeads();
        return std::count_if(heads.begin(), heads.end(), [](const auto& head) {
            return head.first == 16 || head.first == 0x68;
        });
    };
    // The exact text when the identity read fails. What the module holds is unknown, so both the
    // file's serial number and its address are named.
    const QString question =
        QStringLiteral("The module on the probe did not tell its serial number or network address; "
                       "the pages would write serial number 00000001 and network address 1 to it. "
                       "Write anyway?");
    // The item whose read loses its replies: the serial number, then the network address.
    for (const int item : {18, 21}) {
        for (const QStringList& command :
             {QStringList{QStringLiteral("write-config"), QStringLiteral("--in"),
                          Path("other.cfg")},
              QStringList{QStringLiteral("write-config"), QStringLiteral("--in"), Path("other.cfg"),
                          QStringLiteral("--page"), QStringLiteral("device")}}) {
            SCOPED_TRACE(item);
            SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
            // Reset at each turn, because the --change-identity run below writes 00000001.
            simulator.Model().SetItem(18, 0, 0, 0, ownSerial);
            simulator.ClearRequests();
            // Every attempt of the one read (three by default) goes unanswered.
            simulator.AddFault(sim::TFault::NoAnswer(3).For(3, item));
            // With the fault in place for function 3 and this item, the run must refuse.
            const TRun refused = Run(command);
            // Faults are cleared right after each run so they never reach the next one; the
            // --change-identity run adds its own.
            simulator.ClearFaults();
            EXPECT_EQ(refused.exitCode, 1);
            // The refusal ends with its own reason instead of Cancelled, so a script can tell a
            // failed read from a different identity.
            EXPECT_EQ(refused.err,
                      question + QStringLiteral(" No (--change-identity)\n") +
                          QStringLiteral("Nothing written: the module did not tell its serial "
                                         "number or network address\n"));
            // Nothing is written, because the question comes before any write.
            EXPECT_EQ(writes(), 0);
            EXPECT_EQ(moduleSerial(), "10000001");

            simulator.ClearRequests();
            simulator.AddFault(sim::TFault::NoAnswer(3).For(3, item));
            // With the same unanswered read, --change-identity answers Yes and the write goes on.
            const TRun meant = Run(command + QStringList{QStringLiteral("--change-identity")});
            simulator.ClearFaults();
            EXPECT_EQ(meant.exitCode, 0) << meant.err.toStdString();
            EXPECT_TRUE(meant.err.startsWith(question + QStringLiteral(" Yes\n")))
                << meant.err.toStdString();
            EXPECT_EQ(moduleSerial(), "00000001");
        }
    }
}

// The network address is the module's identity on the line as much as its serial number: a write
// that would change it asks too, in one question with the serial number.
TEST_F(CliProgramTest, AnotherNetworkAddressIsWrittenOnlyWhenMeant) {
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")}).exitCode,
              0);
    const std::vector<uint8_t> ownSerial = {'1', '0', '0', '0', '0', '0', '0', '1'};
    // The first byte of item 21; at() throws when the item is missing or empty.
    const auto moduleAddress = [this] {
        return simulator.Model().Item(21, 0, 0, 0).value_or(std::vector<uint8_t>{}).at(0);
    };
    // The frames that write: function 16 and the guarded identity writes.
    const auto writes = [this] {
        const auto heads = RequestHeads();
        return std::count_if(heads.begin(), heads.end(), [](const auto& head) {
            return head.first == 16 || head.first == 0x68;
        });
    };
    // The data byte of the W(21, 0) frame sent, -1 when none was.
    const auto addressSent = [this] {
        for (const auto& frame : simulator.Requests())
            if (frame.size() > 4 && frame[1] == 16 && frame[2] == 21) return int(frame[4]);
        return -1;
    };
    // serial and address are what other.cfg gets, and question is the exact text expected.
    struct TCase {
        const char* serial;
        const char* address;
        int sent; // the byte W(21, 0) carries
        const char* question;
    };
    // The module is reset to serial 10000001 and address 1 before each run. A new address alone
    // asks about the address, and a new serial with a new address asks about both. A new serial
    // with address 1 asks about the serial number only.
    const TCase cases[] = {
        {"10000001", "7", 7,
         "The module on the probe has network address 1; the pages would write network address 7 "
         "to it. Write anyway?"},
        {"00000042", "42", 42,
         "The module on the probe is 10000001 with network address 1; the pages would write "
         "serial number 00000042 and network address 42 to it. Write anyway?"},
        // The module's own address with another serial number is the serial number's question.
        {"00000042", "1", 1,
         "The module on the probe is 10000001; the pages would write serial number 00000042 to "
         "it. Write anyway?"},
    };
    for (const TCase& c : cases) {
        // Each case writes a fresh other.cfg from a.cfg with that serial number, that address and
        // SetDevice 1.
        ChangeFile("a.cfg", "other.cfg",
                   {{"Device/Setting/SerialNumber", c.serial},
                    {"Device/Setting/NetAdr", c.address},
                    {"Device/Setting/SetDevice", "1"}});
        const QString question = QString::fromUtf8(c.question);
        for (const bool page : {false, true}) {
            QStringList command = {QStringLiteral("write-config"), QStringLiteral("--in"),
                                   Path("other.cfg")};
            if (page) command << QStringLiteral("--page") << QStringLiteral("device");
            SCOPED_TRACE(
                (QString::fromUtf8(c.address) + QLatin1Char(' ') + command.join(QLatin1Char(' ')))
                    .toStdString());
            // Puts back the module's own identity and clears the requests. It is called before
            // each run, because Yes and --change-identity both change the module.
            const auto reset = [&] {
                simulator.Model().SetItem(18, 0, 0, 0, ownSerial);
                simulator.Model().SetItem(21, 0, 0, 0, {1});
                simulator.ClearRequests();
            };
            reset();
            const TRun refused = Run(command);
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_EQ(refused.err,
                      question + QStringLiteral(" No (--change-identity)\nCancelled\n"));
            EXPECT_EQ(writes(), 0);
            // The serial number, then the address: one exchange more than a read of the serial
            // number alone, and the last before the question.
            const auto heads = RequestHeads();
            // At least the two identity reads must be there.
            ASSERT_GE(heads.size(), 2u);
            // The serial number is read first, and the address is read last before the question.
            EXPECT_EQ(heads[heads.size() - 2], std::make_pair(3, 18));
            EXPECT_EQ(heads.back(), std::make_pair(3, 21));
            EXPECT_EQ(moduleAddress(), 1);

            // The window asks with No as default; No writes nothing, Yes writes the address.
            TMainFormOptions options;
            options.settingsPath = Path("window.xml");
            options.languageFolder = dir.path();
            TMainForm form(options);
            form.portSettings.portName = QString::fromStdString(simulator.DevicePath());
            form.portSettings.baudIndex = 12;
            form.portSettings.readTimeout = 300;
            form.portSettings.breakTimeout = 10;
            const QString file = Path("other.cfg");
            SetFileChooser([file](QWidget*, const TFileDialogRequest&) { return file; });
            LoadActionExecute(form);
            SetFileChooser({});
            QStringList asked;
            int answer = mrNo;
            form.messageAnswer = [&](const QString&, const QString& text, int kind) {
                asked << text;
                EXPECT_EQ(kind, mkQuestion | mkDefaultNo);
                return answer;
            };
            const auto press = [&form, page] {
                if (page)
                    form.devicePage->DeviceBtn->click();
                else
                    form.RunOperation(OpWriteConfig);
            };
            reset();
            press();
            EXPECT_EQ(asked, QStringList{question});
            EXPECT_EQ(form.InfoPanel->text(), QStringLiteral("Cancelled"));
            EXPECT_EQ(writes(), 0);
            EXPECT_EQ(moduleAddress(), 1);
            answer = mrYes;
            reset();
            press();
            EXPECT_EQ(asked.size(), 2);
            // In the third case the address is unchanged, yet a W(21, 0) frame carrying 1 is still
            // expected, because -1 would fail. The write therefore sends the address even when it
            // stays the same.
            EXPECT_EQ(addressSent(), c.sent);
            EXPECT_EQ(moduleAddress(), c.sent);

            // --change-identity writes it.
            reset();
            const TRun meant = Run(command + QStringList{QStringLiteral("--change-identity")});
            EXPECT_EQ(meant.exitCode, 0) << meant.err.toStdString();
            EXPECT_TRUE(meant.err.startsWith(question + QStringLiteral(" Yes\n")))
                << meant.err.toStdString();
            EXPECT_EQ(addressSent(), c.sent);
            EXPECT_EQ(moduleAddress(), c.sent);
        }
    }
}

TEST_F(CliProgramTest, DiffConfigAgainstTheModuleAndBetweenTwoFiles) {
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")}).exitCode,
              0);
    // Without --against the file is compared with the module; just after a read there is nothing
    // to report.
    const TRun same = Run({QStringLiteral("diff-config"), QStringLiteral("--in"), Path("a.cfg")});
    EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_TRUE(same.out.isEmpty()) << same.out.toStdString();
    // The summary goes to standard error; standard output holds only the differences.
    EXPECT_TRUE(same.err.endsWith(QStringLiteral("No value differs\n"))) << same.err.toStdString();

    const QString apn = FileValue("a.cfg", "Setting/Operator/APN");
    ChangeFile("a.cfg", "b.cfg",
               {{"Setting/Operator/APN", "internet"},
                // What a module never gives back or changes by itself is not compared with it.
                {"Setting/Password/Hex", "12345678"},
                {"Device/Setting/SetDevice", "1"},
                {"Counters/Counter1", "777"}});
    const TRun module = Run({QStringLiteral("diff-config"), QStringLiteral("--in"), Path("b.cfg")});
    // One difference gives exit status 1 and one line on standard output with the file's and the
    // module's values. The password, SetDevice and counter changes are not compared with the
    // module.
    EXPECT_EQ(module.exitCode, 1) << module.err.toStdString();
    EXPECT_EQ(module.out,
              QStringLiteral("Setting/Operator/APN: file \"internet\", module \"%1\"\n").arg(apn));
    EXPECT_TRUE(module.err.endsWith(QStringLiteral("1 value differs\n")))
        << module.err.toStdString();

    simulator.ClearRequests();
    // No --port is given and the files are named as typed. The comparison of two files opens no
    // port, as RequestCount 0 shows, and labels its values with the names as given.
    const TRun files =
        RunProgram({QStringLiteral("--cli"), QStringLiteral("diff-config"), QStringLiteral("--in"),
                    QStringLiteral("a.cfg"), QStringLiteral("--against"), QStringLiteral("b.cfg"),
                    QStringLiteral("--settings"), Path("settings.xml")});
    EXPECT_EQ(files.exitCode, 1) << files.err.toStdString();
    EXPECT_EQ(simulator.RequestCount(), 0u);
    const QStringList lines = files.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Between two files every changed key is listed, in the program's own order rather than that
    // of ChangeFile. The password shows as "**" against an empty value.
    EXPECT_EQ(lines,
              QStringList({QStringLiteral("Setting/Password/Hex: a.cfg \"\", b.cfg \"**\""),
                           QStringLiteral("Setting/Operator/APN: a.cfg \"%1\", b.cfg "
                                          "\"internet\"")
                               .arg(apn),
                           QStringLiteral("Device/Setting/SetDevice: a.cfg \"0\", b.cfg \"1\""),
                           QStringLiteral("Counters/Counter1: a.cfg \"%1\", b.cfg \"777\"")
                               .arg(FileValue("a.cfg", "Counters/Counter1"))}));
    // The password's digits appear on neither stream.
    EXPECT_FALSE(files.out.contains(QStringLiteral("12345678")));
    EXPECT_FALSE(files.err.contains(QStringLiteral("12345678")));

    const TRun itself =
        RunProgram({QStringLiteral("--cli"), QStringLiteral("diff-config"), QStringLiteral("--in"),
                    Path("b.cfg"), QStringLiteral("--against"), Path("b.cfg"),
                    QStringLiteral("--settings"), Path("settings.xml")});
    // A file compared with itself exits with status 0.
    EXPECT_EQ(itself.exitCode, 0) << itself.err.toStdString();
    const TRun missing =
        RunProgram({QStringLiteral("--cli"), QStringLiteral("diff-config"), QStringLiteral("--in"),
                    Path("none.cfg"), QStringLiteral("--settings"), Path("settings.xml"),
                    QStringLiteral("--port"), QString::fromStdString(simulator.DevicePath())});
    // A file that cannot be loaded ends with exit status 1 and "File not loaded", not with the
    // usage status 2.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("File not loaded")))
        << missing.err.toStdString();
}

TEST_F(CliProgramTest, SilentPortEndsWithTheTimeoutText) {
    simulator.AddFault(sim::TFault::NoAnswer());
    const TRun run = Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg"),
                          QStringLiteral("--read-timeout"), QStringLiteral("100"),
                          QStringLiteral("--repeat"), QStringLiteral("1")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Timeout for waiting a reply from port ") +
                                 QString::fromStdString(simulator.DevicePath())))
        << run.err.toStdString();
    // The failed read leaves no a.cfg behind.
    EXPECT_FALSE(QFile::exists(Path("a.cfg")));
}

TEST_F(CliProgramTest, PortHeldByAnotherProgramSaysSo) {
    // Another port object opens the device first, so the program's own open finds it busy.
    TComPort holder;
    ASSERT_EQ(holder.SetSettings("com name=" + simulator.DevicePath()), TPortResult::PortOk);
    ASSERT_EQ(holder.Open(), TPortResult::PortOk);
    const TRun run =
        Run({QStringLiteral("debug"), QStringLiteral("res"), QStringLiteral("--trace")});
    EXPECT_EQ(run.exitCode, 1);
    const QString text =
        QStringLiteral("Error opening port ") + QString::fromStdString(simulator.DevicePath()) +
        QStringLiteral(": Device or resource busy (another program uses the port)");
    // The trace line and the result.
    EXPECT_TRUE(run.err.contains(QStringLiteral(" | -101 ") + text + QLatin1Char('\n')))
        << run.err.toStdString();
    // With --trace the failure appears twice: in the trace line after the code and bar, and as the
    // last line of standard error.
    EXPECT_TRUE(run.err.endsWith(text + QLatin1Char('\n'))) << run.err.toStdString();
    // The open fails before any frame is sent.
    EXPECT_EQ(simulator.RequestCount(), 0u);
}

// Without --password the prompt counts as cancelled; a wrong one is the module's refusal.
TEST_F(CliProgramTest, RefusedPasswordWithoutAnswerIsCancelledAndAWrongOneInvalid) {
    // Both passwords are set to a value the program is not given. The command cannot log in until
    // a password is supplied.
    simulator.Model().SetMainPassword("11112222");
    simulator.Model().SetAltPassword("11112222");
    const QStringList words = {QStringLiteral("write-event-mask"), QStringLiteral("--mask"),
                               QStringLiteral("3FF9FFFFFFFFFFFF")};
    // No --password is given and standard input is already closed, so the prompt reads nothing and
    // the command counts as cancelled. Standard error may carry a prompt line before Cancelled.
    const TRun refused = Run(words);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.endsWith(QStringLiteral("\nCancelled\n")) ||
                refused.err == QStringLiteral("Cancelled\n"))
        << refused.err.toStdString();

    // A wrong answer is given once, not asked for again and again.
    const TRun wrong =
        Run(QStringList(words) << QStringLiteral("--password") << QStringLiteral("99990000"));
    EXPECT_EQ(wrong.exitCode, 1);
    // The exact text: one refusal, with no second prompt.
    EXPECT_EQ(wrong.err, QStringLiteral("Invalid password\n")) << wrong.err.toStdString();

    // The right one, from standard input.
    simulator.ClearRequests();
    // --password - reads the password from standard input, here the right one followed by a
    // newline.
    const TRun right =
        Run(QStringList(words) << QStringLiteral("--password") << QStringLiteral("-"),
            QByteArray("11112222\n"));
    EXPECT_EQ(right.exitCode, 0) << right.err.toStdString();
    EXPECT_TRUE(right.err.contains(QStringLiteral("Operation completed")));
}

TEST_F(CliProgramTest, UsageErrorsExitWithTwoAndHelpListsTheCommands) {
    // Each of these, from no command at all to a bad baud rate, must give exit status 2 with text
    // only on standard error.
    for (const QStringList& words :
         {QStringList{QStringLiteral("--cli")},
          QStringList{QStringLiteral("--cli"), QStringLiteral("nonsense")},
          QStringList{QStringLiteral("--cli"), QStringLiteral("read-config")},
          QStringList{QStringLiteral("--cli"), QStringLiteral("status"), QStringLiteral("--baud"),
                      QStringLiteral("12345")}}) {
        const TRun run = RunProgram(words);
        EXPECT_EQ(run.exitCode, 2) << words.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.out.isEmpty());
    }
    // --help prints to standard output and exits 0. The list checks commands, options and the exit
    // status section.
    const TRun help = RunProgram({QStringLiteral("--cli"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"ports", "read-config", "write-config", "status", "read-archive",
                             "clear-archive", "write-event-mask", "change-password", "debug",
                             "--password", "--yes", "--trace", "Exit status"})
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(word))) << word;
}

// Without --cli, help and refusals come before any display is asked for: with none at all, a
// program that opened the window would abort instead.
TEST_F(CliProgramTest, WithoutCliHelpAndRefusalsNeedNoDisplay) {
    // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed, the child has no display to open.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    struct TCase {
        QStringList words;
        int exit;
        const char* out; // in standard output, or nothing there when empty
        const char* err; // in standard error, or nothing there when empty
    };
    // Help, -h and --version succeed, also after --demo. An unknown option is a usage error that
    // names the option. A command word without --cli is a usage error that points to --cli.
    const TCase cases[] = {
        {{QStringLiteral("--help")}, 0, "--demo", ""},
        {{QStringLiteral("-h")}, 0, "read-config", ""},
        {{QStringLiteral("--demo"), QStringLiteral("--help")}, 0, "Exit status", ""},
        {{QStringLiteral("--version")}, 0, "kvt-nbiot-config ", ""},
        {{QStringLiteral("--bogus")}, 2, "", "unknown option --bogus"},
        {{QStringLiteral("--demo"), QStringLiteral("-x")}, 2, "", "unknown option -x"},
        {{QStringLiteral("status")}, 2, "", "add --cli"},
        {{QStringLiteral("read-config"), QStringLiteral("--out"), QStringLiteral("a.cfg")},
         2,
         "",
         "--cli read-config"},
    };
    for (const TCase& c : cases) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KVT_PROGRAM), c.words);
        ASSERT_TRUE(process.waitForStarted(10000));
        const TRun run = FinishProgram(process);
        const std::string shown = c.words.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, c.exit) << shown << "\n" << run.err.toStdString();
        // An empty string literal means that stream must stay empty.
        if (*c.out) {
            EXPECT_TRUE(run.out.contains(QString::fromLatin1(c.out))) << shown;
        } else {
            EXPECT_TRUE(run.out.isEmpty()) << shown;
        }
        if (*c.err) {
            EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.err)))
                << shown << run.err.toStdString();
        } else {
            EXPECT_TRUE(run.err.isEmpty()) << shown;
        }
    }
}

// A journal in a folder that does not exist is refused before anything is sent, and no folder
// is made for it; one in a folder that exists is made as before.
TEST_F(CliProgramTest, JournalInAMissingFolderIsRefusedAndNoFolderMade) {
    // The journal file is placed two folders below one that does not exist.
    const QString missing = Path("missing/deeper");
    const TRun refused = Run({QStringLiteral("status"), QStringLiteral("--journal"),
                              missing + QStringLiteral("/journal.sqlite")});
    // Refused as a usage error that names the missing folder, with nothing sent and no folder
    // made.
    EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(missing)) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
    EXPECT_TRUE(simulator.Requests().empty());

    // In an existing folder the journal file is created and the command succeeds.
    const TRun made =
        Run({QStringLiteral("status"), QStringLiteral("--journal"), Path("journal.sqlite")});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(QFileInfo(Path("journal.sqlite")).isFile());
}

// With no port given and none saved a command never waits on the settings' default port: here,
// with no USB adapter, it is refused at once and names the ports there are.
TEST_F(CliProgramTest, NoPortGivenNorSavedIsRefusedWithThePortsThereAre) {
    // QDir::System is needed to list device nodes. With a USB or ACM serial device present, the
    // case tested here cannot arise, so the test is skipped.
    const QDir dev(QStringLiteral("/dev"));
    if (!dev.entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}, QDir::System)
             .isEmpty())
        GTEST_SKIP() << "a USB serial adapter is plugged in here";
    // ports lists one port per line; the refusal must name each of them.
    const TRun ports = RunProgram({QStringLiteral("--cli"), QStringLiteral("ports")});
    ASSERT_EQ(ports.exitCode, 0);
    // fresh.xml does not exist yet, so there is no saved port.
    const TRun run =
        RunProgram({QStringLiteral("--cli"), QStringLiteral("status"), QStringLiteral("--settings"),
                    Path("fresh.xml"), QStringLiteral("--no-journal")});
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("--port"))) << run.err.toStdString();
    for (const QString& port : ports.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(run.err.contains(port)) << port.toStdString();
    // No timeout text appears: the refusal comes before any wait on a port.
    EXPECT_FALSE(run.err.contains(QStringLiteral("timeout"), Qt::CaseInsensitive));
}

TEST_F(CliProgramTest, PasswordsGoInTheModulesCodePageOrAreRefused) {
    // Windows-1251 by default: a Cyrillic password reaches the module as its bytes.
    const TRun changed = Run({QStringLiteral("change-password"), QStringLiteral("main"),
                              QStringLiteral("--new"), QStringLiteral("Тест")});
    ASSERT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    // Four letters become four bytes, and the password is padded with spaces to eight bytes.
    EXPECT_EQ(simulator.Model().MainPassword(), "\xD2\xE5\xF1\xF2    ");

    // Under latin1 the same letters cannot be sent: refused before a frame goes out.
    QFile settings(Path("settings.xml"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The settings are rewritten with only the code page latin1, which has no Cyrillic letters.
    settings.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" "
                   "id=\"setting\" ver=\"1.0\"><Texts CodePage=\"latin1\"/></doc>\n");
    settings.close();
    simulator.ClearRequests();
    // Both a new password and a --password used for the login are checked against the code page.
    const QStringList refusals[] = {
        {QStringLiteral("change-password"), QStringLiteral("main"), QStringLiteral("--new"),
         QStringLiteral("Тест")},
        {QStringLiteral("write-event-mask"), QStringLiteral("--mask"),
         QStringLiteral("3FF9FFFFFFFFFFFF"), QStringLiteral("--password"), QStringLiteral("Тест")},
    };
    for (const QStringList& words : refusals) {
        const TRun refused = Run(words);
        // Refused as a usage error whose message names the code page.
        EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("code page latin1")))
            << refused.err.toStdString();
    }
    // Counted since the clear above: neither refusal sent a frame.
    EXPECT_EQ(simulator.RequestCount(), 0u);
}

TEST_F(CliProgramTest, TraceShowsBothDirectionsAndHidesPasswords) {
    const TRun run =
        Run({QStringLiteral("change-password"), QStringLiteral("main"), QStringLiteral("--new"),
             QStringLiteral("12345678"), QStringLiteral("--trace")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A trace line shows the direction, the frame bytes in hexadecimal and, after the bar, the
    // result.
    EXPECT_TRUE(run.err.contains(QStringLiteral(" TX 00 03 00 00 00 00 1B 44 | 0 OK")));
    EXPECT_TRUE(run.err.contains(QStringLiteral(" RX 00 03 00 00 05 05")));
    // The login (function 0x1F) and the write to P 0x25 carry passwords, so each of their eight
    // data bytes is shown as ** instead of its value.
    EXPECT_TRUE(run.err.contains(QStringLiteral(" TX 00 1F 00 00 ** ** ** ** ** ** ** ** ")));
    EXPECT_TRUE(run.err.contains(QStringLiteral(" TX 00 10 25 00 ** ** ** ** ** ** ** ** ")));
    // Neither the factory password nor the new one, in hexadecimal.
    EXPECT_FALSE(run.err.contains(QStringLiteral("35 38 33 32 36 31 34 37")));
    EXPECT_FALSE(run.err.contains(QStringLiteral("31 32 33 34 35 36 37 38")));
    // The result line comes last, after the trace.
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("Password change completed\n")));
    EXPECT_EQ(simulator.Model().MainPassword(), "12345678");
}

TEST_F(CliProgramTest, StatusPrintsEachSnapshot) {
    const TRun run =
        Run({QStringLiteral("status"), QStringLiteral("--polls"), QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Two polls give two snapshots, each with one Current time line.
    EXPECT_EQ(run.out.count(QStringLiteral("Current time: ")), 2) << run.out.toStdString();
    // Exactly one blank line, the one between the two snapshots.
    EXPECT_EQ(run.out.count(QStringLiteral("\n\n")), 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Operation completed")));
}

TEST_F(CliProgramTest, ArchivePrintedAsTheTextReportOrWrittenByExtension) {
    // Without --out the archive is printed as the text report: a title line first, then a table
    // whose border starts on the third line.
    const TRun printed = Run({QStringLiteral("read-archive"), QStringLiteral("monthly")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QStringList lines = printed.out.split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Accumulations - Monthly")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("+-")));

    // With --out the extension picks the format, and nothing goes to standard output.
    const TRun saved = Run({QStringLiteral("read-archive"), QStringLiteral("event-archive"),
                            QStringLiteral("--out"), Path("events.csv")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.isEmpty());
    EXPECT_TRUE(QFile::exists(Path("events.csv")));
}

// Without --yes nothing is cleared, and the command says so and fails.
TEST_F(CliProgramTest, ClearQuestionIsNoUnlessYes) {
    const TRun no = Run({QStringLiteral("clear-archive"), QStringLiteral("accumulations")});
    EXPECT_EQ(no.exitCode, 1);
    // Without --yes the question is printed with the answer No, then Cancelled, and nothing is
    // cleared.
    EXPECT_EQ(no.err, QStringLiteral("Clear accumulated values archive? No\nCancelled\n"));
    EXPECT_TRUE(simulator.Model().ClearedArchives().empty());
    const TRun yes = Run({QStringLiteral("clear-archive"), QStringLiteral("accumulations"),
                          QStringLiteral("--yes")});
    EXPECT_EQ(yes.exitCode, 0) << yes.err.toStdString();
    // Clearing accumulations clears three archives in the simulator, recorded in the order 42, 43,
    // 44.
    EXPECT_EQ(simulator.Model().ClearedArchives(), (std::vector<uint8_t>{42, 43, 44}));
}

} // namespace
