#pragma once
// What the window's fuzz targets share: the offscreen application, one main window on a
// temporary settings file and a port whose receive buffer holds the bytes under test.

#include "FuzzCore.h"
#include "app/window/MainForm.h"
#include "core/link/Port.h"

#include <QApplication>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace fuzz {

// Created on first use and kept for the whole run.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "kvt-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

inline TMainForm& Form() {
    static TMainForm* form = [] {
        App();
        TMainFormOptions options;
        options.settingsPath = WorkDir().filePath(QStringLiteral("settings.xml"));
        options.languageFolder = WorkDir().path();
        // With the DEBUG word, so that the debug commands' answers have their list.
        options.debugMode = true;
        return new TMainForm(options);
    }();
    return *form;
}

// A port that always holds one complete reply: the bytes under test, as the receive thread would
// have stored them (at most the buffer size - 1). Writes succeed at once.
class TReplyPort : public TPort {
public:
    static constexpr int32_t kSize = 1024;

    TReplyPort() {
        rxBuffer = rx.data();
        txBuffer = tx.data();
        rxCapacity = kSize;
        txCapacity = kSize;
        readTimeout = 1;
        breakTimeout = 1;
    }
    void Load(const uint8_t* data, size_t size) {
        const auto n = static_cast<int32_t>(std::min<size_t>(size, kSize - 1));
        if (n > 0) std::memcpy(rx.data(), data, static_cast<size_t>(n));
        rxCount.store(n, std::memory_order_release);
        replyComplete.store(1, std::memory_order_release);
    }

    TPortResult SetSettings(std::string_view) override { return TPortResult::PortOk; }
    TPortResult GetSettings(std::string* out) const override {
        return out ? TPortResult::PortOk : TPortResult::PortNotOpen;
    }
    TPortResult Open() override { return TPortResult::PortOk; }
    TPortResult Close() override { return TPortResult::PortOk; }
    bool IsOpen() const override { return true; }
    TPortResult Reset() override { return TPortResult::PortOk; } // the reply under test stays
    int Write(int count, const uint8_t* data) override { return StartWrite(count, data); }
    int StartWrite(int count, const uint8_t* data) override {
        if (count < 0 || count > kSize) return int(TPortResult::BadLength);
        if (data) std::memcpy(tx.data(), data, static_cast<size_t>(count));
        txOk.store(1, std::memory_order_release);
        txCount.store(0, std::memory_order_release);
        return count;
    }
    TPortResult WaitReply(uint8_t*) override { return TPortResult::PortOk; }
    TPortResult TakeReply(uint8_t*) override { return TPortResult::PortOk; }

private:
    std::array<uint8_t, kSize> rx{};
    std::array<uint8_t, kSize> tx{};
};

} // namespace fuzz
