// Each text field at its bounds, end to end: a configuration file whose APN, operator code or
// access code is just within what the module's item holds is written, and the module receives
// exactly those bytes; one character more and the command line fails before anything is written.
// Told by the exit code and the frames the module received, never by the message's wording.

#include "core/files/ConfigCodec.h"
#include "core/text/XmlFile.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using TFrame = sim::TModuleSimulator::TFrame;

constexpr uint8_t kWrite = 16;
constexpr uint8_t kChannelGroup = 69;

class BoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    TProgramRun Run(const QStringList& words) {
        return RunCliOnPort(QStringLiteral(KVT_PROGRAM),
                            QString::fromStdString(simulator.DevicePath()), dir.path(), words,
                            {QStringLiteral("--settings"), Path(QStringLiteral("settings.xml")),
                             QStringLiteral("--no-journal")});
    }

    // The data of the channel's item `o` as the module received it in a write; none when no
    // such write arrived.
    std::optional<TFrame> Written(uint8_t o) const {
        for (const TFrame& frame : simulator.Requests())
            if (frame.size() >= 6 && frame[1] == kWrite && frame[2] == kChannelGroup &&
                frame[3] == o)
                return TFrame(frame.begin() + 4, frame.end() - 2);
        return std::nullopt;
    }
    size_t Writes() const {
        size_t count = 0;
        for (const TFrame& frame : simulator.Requests())
            if (frame.size() >= 2 && frame[1] == kWrite) ++count;
        return count;
    }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    sim::TDemoModule demo{simulator.Model()};
};

TFrame Bytes(const QString& text) {
    const QByteArray latin = text.toLatin1();
    return TFrame(latin.begin(), latin.end());
}

// A counted item as it travels: its length in two bytes, least significant first, then the text.
TFrame Counted(const QString& text) {
    TFrame bytes = {uint8_t(text.size()), 0};
    const TFrame data = Bytes(text);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

TEST_F(BoundsTest, EachTextIsWrittenUpToItsBoundAndRefusedPastIt) {
    ASSERT_EQ(
        Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("base.cfg")}).exitCode,
        0);
    const QString apn = QStringLiteral("Setting/Operator/APN");
    const QString code = QStringLiteral("Setting/Operator/Code");
    const QString access = QStringLiteral("Setting/Password/Hex");
    const QString access16 = QStringLiteral("0123456789abcdef");
    const QString access17 = access16 + QLatin1Char('g');
    const struct {
        const char* what;
        QString key;
        QString value;               // as typed; the file holds an access code scrambled
        uint8_t item;                // the channel's item that carries it
        std::optional<TFrame> bytes; // what reaches the module; none: refused
    } cases[] = {
        {"APN of 99", apn, QString(99, u'a'), 82, Bytes(QString(99, u'a'))},
        {"APN of 100", apn, QString(100, u'a'), 82, std::nullopt},
        {"empty APN", apn, QString(), 82, TFrame()},
        {"operator code of 4", code, QStringLiteral("2500"), 81, std::nullopt},
        {"operator code of 5", code, QStringLiteral("25001"), 81, Bytes(QStringLiteral("25001"))},
        {"operator code of 6", code, QStringLiteral("250099"), 81, Bytes(QStringLiteral("250099"))},
        {"operator code of 7", code, QStringLiteral("2500991"), 81, std::nullopt},
        {"access code of 16", access, access16, 79, Counted(access16)},
        {"access code of 17", access, access17, 79, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file as a user may write it: a save from the window would cut the text.
        QFile::remove(Path("case.cfg"));
        ASSERT_TRUE(QFile::copy(Path("base.cfg"), Path("case.cfg")));
        {
            TMyXmlFile file(Path("case.cfg"), QStringLiteral("kvt-nbiot"), QStringLiteral("config"),
                            false);
            const bool secret = c.key == access;
            file.WriteString(TXmlElement(), c.key,
                             secret ? ScrambleText(c.value, kPasswordAddend) : c.value);
            if (secret)
                file.WriteBool(TXmlElement(), QStringLiteral("Setting/Password/Enable"), true);
            file.Save();
        }
        simulator.ClearRequests();
        const TProgramRun run =
            Run({QStringLiteral("write-config"), QStringLiteral("--in"), Path("case.cfg"),
                 QStringLiteral("--page"), QStringLiteral("protocol")});
        if (c.bytes) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(Written(c.item), c.bytes);
        } else {
            EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
            EXPECT_EQ(Writes(), 0u);
        }
    }
}

} // namespace
