#pragma once
// A stack of simulated modules on a pseudo-terminal, a template read from a module of the same
// kind, and a SQLite journal, all in a temporary folder; short timeouts throughout.

#include "core/files/ConfigFile.h"
#include "core/journal/JournalLocation.h"
#include "core/journal/JournalStore.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadHost.h"
#include "core/session/ReadSteps.h"
#include "core/session/ReplyData.h"
#include "sim/ConfigItems.h"
#include "sim/ModuleSimulator.h"
#include "sim/ModuleStack.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A module that answers does so at once; the read timeout and the attempts only matter on a
// busy machine, where a reply can come late or be cut, and are generous for it.
inline void QuickPort(TModuleSession& session, const sim::TModuleSimulator& simulator) {
    TPortSettings& port = session.portSettings;
    port.portName = QString::fromStdString(simulator.DevicePath());
    port.readTimeout = 1500;
    port.breakTimeout = 10;
    port.baudIndex = 12; // 115200
    port.repeatCount = 3;
}

// A round that would wait for good ends with its own line well within the test's time.
constexpr int kTestWaitMs = 60000;
// A look answered late on a busy machine would count as a module taken off.
constexpr int kTestProbeTimeoutMs = 1000;

class RoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
        sim::InstallConfigItems(simulator.Model());
        // The template: a new module's configuration with the server the round gives them all.
        {
            sim::TModuleSimulator source;
            sim::InstallConfigItems(source.Model());
            TModuleSession reader;
            QuickPort(reader, source);
            TReadHost host(reader);
            ASSERT_EQ(reader.Run(OpReadConfig, host), 0);
            ASSERT_TRUE(SetConfigValue(reader, QStringLiteral("Setting/Server/Address"),
                                       QStringLiteral("10.0.0.5")));
            ASSERT_TRUE(SetConfigValue(reader, QStringLiteral("Setting/Server/Port"),
                                       QStringLiteral("7001")));
            ASSERT_TRUE(SaveConfigFile(reader, Path("template.cfg")));
        }
        journalLocation = ParseJournalLocation(Path("journal.sqlite")).location;
    }

    void StartStack(int modules) {
        sim::TStackOptions options;
        options.modules = modules;
        options.quietBeforeRemoval = std::chrono::milliseconds(80);
        options.absence = std::chrono::milliseconds(120);
        stack = std::make_unique<sim::TModuleStack>(simulator.Model(), options);
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QString WriteFile(const char* name, const QByteArray& bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }

    // What module n held when taken off: item (p, o) as a text up to its first zero byte.
    std::string HeldText(int module, uint8_t p, uint8_t o = 0) const {
        const auto items = stack->ItemsOf(module);
        const auto found = items.find(sim::TItemKey{3, p, o, 0, 0});
        if (found == items.end()) return {};
        std::string text(found->second.begin(), found->second.end());
        return text.substr(0, text.find('\0'));
    }
    int HeldByte(int module, uint8_t p, uint8_t o = 0, size_t at = 0) const {
        const auto items = stack->ItemsOf(module);
        const auto found = items.find(sim::TItemKey{3, p, o, 0, 0});
        return found == items.end() || found->second.size() <= at ? -1 : found->second[at];
    }

    QList<TJournalRecord> Records(int operation = -1) {
        TJournalStore store;
        EXPECT_TRUE(store.Open(journalLocation));
        TJournalFilter filter;
        filter.operation = operation;
        auto found = store.Find(filter);
        EXPECT_TRUE(found.has_value());
        QList<TJournalRecord> records = found.value_or(QList<TJournalRecord>());
        std::reverse(records.begin(), records.end()); // oldest first
        return records;
    }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    std::unique_ptr<sim::TModuleStack> stack;
    TJournalLocation journalLocation;
};
