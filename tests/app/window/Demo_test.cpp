// The demo module: what the program meets when started with --demo.

#include "sim/DemoModule.h"
#include "support/FormFixture.h"
#include "views/archives/ArchiveTabs.h"

#include <QTabWidget>
#include <QTableWidget>

namespace {

// The demo module is built over the fixture's simulated model, so the window's operations are
// answered with demo data.
class DemoTest : public FormFixture {
protected:
    sim::TDemoModule demo{simulator.Model()};
};

TEST_F(DemoTest, AnswersAWholeConfigurationReadAndItsArchives) {
    TMainForm& f = Form();
    f.RunOperation(OpReadConfig);
    EXPECT_EQ(Info(), QStringLiteral("Reading complete"));
    EXPECT_EQ(f.config.firmwareVersion, 104);

    // The selector picks the archive that the next read fetches; the record counts come from the
    // demo data.
    f.archiveSelector = 1;
    f.RunOperation(OpReadAcc);
    EXPECT_EQ(Info(), QStringLiteral("Operation completed: 64 records read"));
    f.archiveSelector = 2;
    f.RunOperation(OpReadEvents);
    EXPECT_EQ(Info(), QStringLiteral("Operation completed: 46 records read"));

    for (int op : {OpDebugRes, OpDebugOff, OpDebugBuf}) {
        f.RunOperation(op);
        EXPECT_EQ(Info(), QStringLiteral("Operation completed")) << op;
    }
}

TEST_F(DemoTest, StatusAdvancesFromTickToTick) {
    // Each Tick must change this status item in the model, so two reads around one Tick differ.
    const auto before = simulator.Model().Item(1, 0, 0, 135, 3);
    demo.Tick();
    const auto after = simulator.Model().Item(1, 0, 0, 135, 3);
    ASSERT_TRUE(before && after);
    EXPECT_NE(*before, *after);
}

} // namespace
