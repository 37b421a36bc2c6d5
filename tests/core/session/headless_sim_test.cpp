// A session with no window against the simulated module, through the real serial port: the
// configuration read into page data, kept in a configuration file, loaded into another session
// and written back, with the command line as the operations' host. What goes back to the module
// is what came from it, for both firmware paths.

#include "SimSession.h"
#include "app/cli/CliHost.h"
#include "core/files/ConfigFile.h"
#include "core/session/ModuleSession.h"
#include "sim/ConfigItems.h"
#include "sim/ModuleSimulator.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class SessionSimTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
        sim::InstallConfigItems(simulator.Model(), GetParam());
    }

    std::unique_ptr<TModuleSession> NewSession() { return SimSession(simulator); }

    int Run(TModuleSession& session, int operation) {
        TCliHost host(
            session, [this](const QString& line) { printed << line; },
            [this](const QString& line) { printed << line; });
        return host.RunOperation(operation);
    }

    // The data of each write (function 16) by its P and O.
    std::map<std::pair<int, int>, Bytes> Writes() const {
        std::map<std::pair<int, int>, Bytes> writes;
        for (const auto& frame : simulator.Requests())
            if (frame.size() >= 6 && frame[1] == 16)
                writes[{frame[2], frame[3]}] = Bytes(frame.begin() + 4, frame.end() - 2);
        return writes;
    }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    QStringList printed;
};

TEST_P(SessionSimTest, ReadConfigurationGoesBackUnchangedThroughAFile) {
    const bool ownCounter2 = QByteArray(GetParam()) >= "1.03";
    const bool timeSync = QByteArray(GetParam()) >= "1.04";
    sim::TModuleModel& module = simulator.Model();

    auto reader = NewSession();
    ASSERT_EQ(Run(*reader, OpReadConfig), 0) << printed.join('\n').toStdString();
    const TPageData& read = reader->pages;
    EXPECT_EQ(read.device.softwareVersion, QString::fromLatin1(GetParam()));
    if (!ownCounter2) {
        EXPECT_EQ(read.counters.max2, read.counters.max1);
    }
    if (!timeSync) {
        EXPECT_EQ(read.time.timeZone, QStringLiteral("+3"));
    }

    const QString path = dir.filePath(QStringLiteral("module.cfg"));
    ASSERT_TRUE(SaveConfigFile(*reader, path));
    auto writer = NewSession();
    ASSERT_TRUE(LoadConfigFile(*writer, path));
    EXPECT_EQ(writer->pages.protocol, reader->pages.protocol);
    EXPECT_EQ(writer->pages.timeouts, reader->pages.timeouts);
    EXPECT_EQ(writer->config.paramArea, reader->config.paramArea);

    // Every item the whole-configuration write sends, as the module held it before.
    std::map<std::pair<int, int>, Bytes> before;
    for (const int o : {70, 71, 72, 73, 75, 76, 77, 78, 80, 81, 82, 11})
        if (const auto item = module.Item(69, uint8_t(o), 0, 0)) before[{69, o}] = *item;
    for (const uint8_t k : kSensorTimingItems)
        before[{24, k}] = *module.Item(24, 0, 0, k);

    simulator.ClearRequests();
    ASSERT_EQ(Run(*writer, OpWriteConfig), 0) << printed.join('\n').toStdString();
    const auto writes = Writes();
    for (const auto& [item, bytes] : before) {
        SCOPED_TRACE(testing::Message() << "item " << item.first << "/" << item.second);
        const auto written = writes.find(item);
        if (item == std::pair(69, 11) && !timeSync) {
            EXPECT_EQ(written, writes.end());
            continue;
        }
        ASSERT_NE(written, writes.end());
        if (item == std::pair(69, 70)) {
            // The parameter list goes as its whole records; the module's area is zero beyond.
            ASSERT_LE(written->second.size(), bytes.size());
            EXPECT_TRUE(std::equal(written->second.begin(), written->second.end(), bytes.begin()));
            EXPECT_TRUE(std::all_of(bytes.begin() + written->second.size(), bytes.end(),
                                    [](uint8_t b) { return b == 0; }));
            continue;
        }
        EXPECT_EQ(written->second, bytes);
    }
    // Nothing asked to set the device items, the clock, the batteries or the counters.
    for (const auto& item : {std::pair(21, 0), std::pair(32, 0), std::pair(33, 0), std::pair(1, 3)})
        EXPECT_EQ(writes.count(item), 0u) << item.first;
}

INSTANTIATE_TEST_SUITE_P(Firmware, SessionSimTest, ::testing::Values("1.02", "1.04"));

} // namespace
