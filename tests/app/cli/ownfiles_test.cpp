// The program runs only its own files: its languages come from its own language folder, never
// from the folder it is started in, and its window module only from beside it.

#include "app/ModulePath.h"
#include "core/files/ConfigFile.h"
#include "core/session/ModuleSession.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kRussianNoDifferences = QStringLiteral("Различий нет");

class OwnFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work")));
        TModuleSession session;
        ASSERT_TRUE(SaveConfigFile(session, Path("a.cfg")));
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Settings naming the Russian language, and the language folder when one is given.
    void Settings(const QString& languageFolder = QString()) {
        QByteArray texts;
        if (!languageFolder.isEmpty())
            texts = "<Texts LanguageFolder=\"" + languageFolder.toUtf8() + "\"/>";
        Write(Path("settings.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" id=\"setting\" "
              "ver=\"1.0\"><Language>Русский</Language>" +
                  texts + "</doc>\n");
    }

    // A comparison of a file with itself, which says so in the language in use; started in
    // the folder "work".
    TProgramRun Diff() {
        QProcess process;
        process.setWorkingDirectory(Path("work"));
        process.start(QStringLiteral(KVT_PROGRAM),
                      {QStringLiteral("--cli"), QStringLiteral("diff-config"),
                       QStringLiteral("--in"), Path("a.cfg"), QStringLiteral("--against"),
                       Path("a.cfg"), QStringLiteral("--settings"), Path("settings.xml"),
                       QStringLiteral("--no-journal")});
        EXPECT_TRUE(process.waitForStarted(10000));
        return FinishProgram(process);
    }

    QTemporaryDir dir;
};

TEST_F(OwnFilesTest, FilesInTheWorkingFolderAreNeverRead) {
    Settings();
    // A half-saved file, and one planted to change the program's messages.
    Write(Path("work/half.xml"), "<doc app=\"kvt-nbiot\" id=\"language\" name=\"Half\"><Main");
    Write(Path("work/planted.xml"),
          "<doc app=\"kvt-nbiot\" id=\"language\" ver=\"1.0\" name=\"Русский\"><MainForm>"
          "<NoDifferencesText text=\"PLANTED\"/></MainForm></doc>");
    const TProgramRun run = Diff();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The language beside the program, the build's own.
    EXPECT_EQ(run.err.trimmed(), kRussianNoDifferences);
    EXPECT_FALSE(run.err.contains(QStringLiteral("PLANTED")));
    EXPECT_FALSE(run.err.contains(QStringLiteral("half.xml")));
}

TEST_F(OwnFilesTest, ADamagedOrForeignFileInTheLanguageFolderIsSkippedWithAMessage) {
    const QString folder = Path("languages");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVT_SOURCE_DIR "/lang/Russian.xml"),
                            QDir(folder).filePath(QStringLiteral("Russian.xml"))));
    Write(QDir(folder).filePath(QStringLiteral("half.xml")), "<doc app=\"kvt-nbiot\" id=\"langu");
    Write(QDir(folder).filePath(QStringLiteral("other.xml")), "<project><name/></project>");
    // A folder named relative to the settings file, whatever the working folder.
    Settings(QStringLiteral("languages"));
    const TProgramRun run = Diff();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.err.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << run.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Файл языка пропущен")));
    EXPECT_TRUE(lines[0].endsWith(QDir(folder).filePath(QStringLiteral("half.xml"))));
    EXPECT_TRUE(lines[1].endsWith(QDir(folder).filePath(QStringLiteral("other.xml"))));
    // A damaged file and a foreign one are told apart.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("не удаётся прочитать")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("не файл языка")));
    EXPECT_EQ(lines[2], kRussianNoDifferences);
}

TEST(ModulePath, OnlyAbsolutePathsFromTheProgramsOwnFolder) {
    EXPECT_EQ(ModuleCandidates("/opt/kvt/bin/", "libkvt-nbiot-window.so", "../lib/kvt"),
              (std::vector<std::string>{"/opt/kvt/bin/libkvt-nbiot-window.so",
                                        "/opt/kvt/bin/../lib/kvt/libkvt-nbiot-window.so"}));
    // No folder, or one that is not absolute: the search path or the working folder would
    // decide, so nothing is tried.
    for (const char* folder : {"", "bin/", "./", "/opt/kvt/bin"})
        EXPECT_TRUE(ModuleCandidates(folder, "libkvt-nbiot-window.so", "../lib/kvt").empty())
            << folder;
}

// The program copied alone into a folder finds no window module, even with the library search
// path and the working folder both at the build's modules: it says so and stops.
TEST(ModuleLoading, AProgramWithoutItsModulesSaysSoAndStops) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("kvt-nbiot-config"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVT_PROGRAM), copy));
    const QString build = QFileInfo(QStringLiteral(KVT_PROGRAM)).absolutePath();
    ASSERT_TRUE(QFile::exists(QDir(build).filePath(QStringLiteral("libkvt-nbiot-window.so"))));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), build);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(build);
    process.start(copy, {QStringLiteral("--settings"), dir.filePath(QStringLiteral("s.xml"))});
    ASSERT_TRUE(process.waitForStarted(10000));
    const TProgramRun run = FinishProgram(process);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.err.startsWith(QStringLiteral("The program's window module could not be loaded")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(dir.path())) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("s.xml"))));
}

} // namespace
