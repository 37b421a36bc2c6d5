// Faults the sanitizer trees and the fuzzers found, each kept as a test of its own. Some only
// show their fault in the sanitizer trees (./test.sh runs every suite there too).

#include "core/link/ComPort.h"
#include "core/session/ArchiveDecode.h"
#include "core/session/ByteView.h"
#include "core/session/ParamText.h"
#include "views/archives/ArchiveGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// The grid's hint filter sits on the viewport; the viewport's last event (Destroy) arrives
// while the grid is half destroyed. The filter asked the grid for its viewport then: a member
// call on a destroyed object (UndefinedBehaviorSanitizer: vptr).
TEST(FindingsTest, ArchiveGridWithItsHintsIsDestroyedWithoutTouchingTheGrid) {
    const int scale = 100;
    auto* grid = MakeArchiveGrid(nullptr, 5, &scale);
    SetCellText(grid, 1, 1, QStringLiteral("a text wider than its column, for a hint"));
    grid->resize(300, 120);
    grid->show();
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), QPointF(20, 30), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid->viewport(), &leave);
    EXPECT_TRUE(grid->toolTip().isEmpty());
    delete grid;
}

// The record decoders formed pointers to the date-time of a record the reply does not reach
// (past its end, or from a null start for an empty reply) before checking it was there
// (fuzzing, UndefinedBehaviorSanitizer: pointer overflow).
TEST(FindingsTest, RecordDecodersFormNoPointerOutsideTheReply) {
    const TByteView empty{nullptr, 0};
    EXPECT_EQ(empty.At(0), nullptr);
    EXPECT_EQ(empty.At(24), nullptr);
    const uint8_t bytes[10] = {};
    const TByteView shortView{bytes, 10};
    EXPECT_EQ(shortView.At(10), bytes + 10);
    EXPECT_EQ(shortView.At(11), nullptr);
    EXPECT_EQ(shortView.At(-1), nullptr);

    for (bool withWeight : {true, false}) {
        const auto texts = AccRecordTexts(nullptr, 0, withWeight);
        EXPECT_EQ(texts[4], QStringLiteral("???"));
    }
    const TEventRecordView record = EventRecordView(bytes, 4);
    EXPECT_EQ(record.time, QStringLiteral("???"));
}

// A negative or large number for an unsigned field was kept as its unsigned value, which
// GetSettings wrote back and SetSettings then refused: the port's own settings string did not
// apply again (fuzzing).
TEST(FindingsTest, PortSettingsStringAppliesAgainWhateverItHolds) {
    const char* const inputs[] = {
        "com wtime=-90",
        "com rtime=3000000000 btime=4294967295 baud=-1",
        "com wbsz=4294967291 rbsz=2147483648 ritime=-2147483648",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        TComPort first;
        ASSERT_EQ(first.SetSettings(input), TPortResult::PortOk);
        std::string settings;
        first.GetSettings(&settings);
        TComPort second;
        ASSERT_EQ(second.SetSettings(settings), TPortResult::PortOk);
        std::string again;
        second.GetSettings(&again);
        EXPECT_EQ(again, settings);
    }
    TComPort port;
    port.SetSettings("com wtime=-90 btime=4294967296 rtime=-2147483649");
    EXPECT_EQ(port.GetWriteTimeout(), 4294967206u);
    EXPECT_EQ(port.GetBreakTimeout(), 50u); // beyond 32 bits: not a number, kept
    EXPECT_EQ(port.GetReadTimeout(), 2000u);
}

// The encoder wrote every record length as one byte, but the walk reads a length of 240 or more
// as the long form: in an area larger than the module's, a long record read back as another
// length and cut the list (fuzzing). Long records now take the long form; one the walk could
// not read at all (256 bytes or more) does not fit.
TEST(FindingsTest, LongParameterRecordsReadBackWhole) {
    for (const int arguments : {238, 239, 254}) {
        SCOPED_TRACE(arguments);
        QString text = QStringLiteral("F=3, P=");
        for (int k = 0; k < arguments; ++k)
            text +=
                QString::number(k % 200) + (k + 1 < arguments ? QStringLiteral(", ") : QString());
        std::vector<uint8_t> area(300, 0xEE);
        ASSERT_TRUE(EncodeParamTexts({text}, area.data(), int(area.size())));
        const TParamAreaWalk walk = WalkParamArea(area.data(), int(area.size()));
        EXPECT_EQ(walk.cut, -1);
        ASSERT_EQ(walk.records.size(), 1u);
        EXPECT_EQ(walk.records[0].length, arguments + 1);
        EXPECT_EQ(walk.records[0].data, arguments + 1 >= 240 ? 3 : 2);
        EXPECT_EQ(area[size_t(walk.records[0].data)], 3);
        EXPECT_EQ(BuildParamText(area.data() + walk.records[0].data, walk.records[0].length), text);
    }
    QString tooLong = QStringLiteral("F=3, P=0");
    for (int k = 0; k < 255; ++k)
        tooLong += QStringLiteral(",1");
    std::vector<uint8_t> area(1024, 0xEE);
    EXPECT_FALSE(EncodeParamTexts({QStringLiteral("F=1, P=5"), tooLong}, area.data(), 1024));
    const TParamAreaWalk walk = WalkParamArea(area.data(), 1024);
    EXPECT_EQ(walk.cut, -1);
    EXPECT_EQ(walk.records.size(), 1u);
}

} // namespace
