// A configuration file holding values its module items cannot hold: it loads as it stands, and
// writing it sends nothing, with the page, the field and what it may hold named.

#include "SimSession.h"
#include "app/cli/CliHost.h"
#include "core/files/ConfigFile.h"
#include "core/session/FieldRules.h"
#include "core/session/ModuleSession.h"
#include "sim/ConfigItems.h"
#include "sim/ModuleSimulator.h"

#include "core/text/XmlFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Every case runs against a simulated module with the 1.04 configuration items and a temporary
// directory for the files.
class RefusalSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
        sim::InstallConfigItems(simulator.Model(), "1.04");
    }

    std::unique_ptr<TModuleSession> NewSession() { return SimSession(simulator); }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
};

// A real read is saved once. Each case copies that file, overwrites a few keys so one holds a
// value its item cannot hold, loads the copy and runs the write. It expects ValueNotHeld, no
// request frame, and a message naming the page, the field and the allowed range.
TEST_F(RefusalSimTest, AFileValueTheModuleCannotHoldStopsTheWriteBeforeAnyFrame) {
    // Each case: keys of the file, as an edited file holds them (group/key = value).
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> keys;
        const char* field;
        const char* allowed;
    };
    const Case cases[] = {
        {"server port",
         {{"Setting/Server/Port", "99999"}},
         "Protocol / Server port",
         "1\u201365535"},
        {"client port",
         {{"Setting/Client/Port", "70000"}},
         "Protocol / Client port",
         "1\u201365535"},
        {"server address",
         {{"Setting/Server/Address", "999.1.2.300"}},
         "Protocol / Server address",
         "IPv4"},
        {"network address",
         {{"Device/Setting/SetDevice", "true"}, {"Device/Setting/NetAdr", "300"}},
         "Device / Network address",
         "0\u2013255"},
        {"manufacture date",
         {{"Device/Setting/SetDevice", "true"}, {"Device/Setting/AssemblyData", "31-02-2024"}},
         "Device / Manufacture date",
         "DD-MM-YYYY"},
        {"user ID",
         {{"Device/Setting/SetDevice", "true"},
          {"Device/Setting/UserID",
           "uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu"}},
         "Device / User ID",
         "at most 16 characters"},
        // A tab between date and time is as malformed as any other date.
        {"daylight saving with a tab",
         {{"Device/Time/PCTimeFlag", "0"},
          {"Device/Time/DisableDSFlag", "0"},
          {"Device/Time/AutoDSFlag", "0"},
          {"Device/Time/SetDSFlag", "1"},
          {"Device/Time/SummerTime", "29-03-2026\t02:00:00"}},
         "Time / Daylight saving begin",
         "DD-MM-YYYY hh:mm:ss"},
        {"device time with a tab",
         {{"Device/Time/PCTimeFlag", "0"},
          {"Device/Time/CTTimeFlag", "1"},
          {"Device/Time/CurrentTime", "01-02-2024\t10:20:30"}},
         "Time / Device time",
         "DD-MM-YYYY hh:mm:ss"},
    };
    // Both hosts print into one list, so a failed read shows everything that was printed.
    QStringList printed;
    const auto print = [&printed](const QString& line) { printed << line; };

    auto reader = NewSession();
    {
        // This host lives in its own scope, which ends before the file is saved.
        TCliHost host(*reader, print, print);
        ASSERT_EQ(host.RunOperation(OpReadConfig), 0) << printed.join('\n').toStdString();
    }
    const QString read = dir.filePath(QStringLiteral("read.cfg"));
    ASSERT_TRUE(SaveConfigFile(*reader, read));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".cfg"));
        // QFile::copy will not overwrite an existing file, so a file of the same name is removed
        // first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(read, path));
        {
            // The edits go through the XML file class with the configuration file's app tag and
            // document id, and they are saved before the copy is loaded.
            TMyXmlFile file(path, QString::fromLatin1(kXmlAppTag),
                            QString::fromLatin1(kConfigDocId), false);
            for (const auto& [key, value] : c.keys)
                file.WriteString(TXmlElement(), QString::fromLatin1(key),
                                 QString::fromLatin1(value));
            file.Save();
        }

        // Loaded as the file holds it.
        auto writer = NewSession();
        ASSERT_TRUE(LoadConfigFile(*writer, path));
        // Each case's last key holds the refused value. It must appear as written in one of the
        // eight fields it could land in, which shows the load neither clamps it nor rejects it.
        const QString last = QString::fromLatin1(c.keys.back().second);
        const TPageData& pages = writer->pages;
        EXPECT_TRUE(pages.protocol.serverPort == last || pages.protocol.clientPort == last ||
                    pages.protocol.serverAddress == last || pages.device.netAddress == last ||
                    pages.device.manufactureDate == last || pages.device.userId == last ||
                    pages.time.daylightBegin == last || pages.time.currentTime == last);

        // Requests are cleared first, so an empty list afterwards shows the write stopped before
        // sending any frame.
        simulator.ClearRequests();
        TCliHost host(*writer, print, print);
        EXPECT_EQ(host.RunOperation(OpWriteConfig), ValueNotHeld);
        EXPECT_TRUE(simulator.Requests().empty());
        // Info must name the field as "Page / Field" and give the range it may hold, such as
        // "1–65535" for the ports.
        EXPECT_TRUE(host.Info().contains(QString::fromUtf8(c.field))) << host.Info().toStdString();
        EXPECT_TRUE(host.Info().contains(QString::fromUtf8(c.allowed)))
            << host.Info().toStdString();
    }
}

} // namespace
