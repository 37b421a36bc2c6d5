#pragma once
// A real main window on a temporary settings file, talking through the real serial port to the
// simulated module; and a helper that answers modal dialogs the way a user would.

#include "app/window/MainForm.h"
#include "sim/ModuleSimulator.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// The program's own language files, in the sources.
inline QString SourceLanguageFolder() {
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../../lang"));
}

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
        options.settingsPath = dir.filePath(QStringLiteral("settings.xml"));
        options.languageFolder = dir.path();
    }

    TMainForm& Form() {
        if (!form) {
            form = std::make_unique<TMainForm>(options);
            UseSimulator(*form);
        }
        return *form;
    }

    void UseSimulator(TMainForm& f) {
        f.portSettings.portName = QString::fromStdString(simulator.DevicePath());
        f.portSettings.readTimeout = 300;
        f.portSettings.breakTimeout = 10;
        f.portSettings.baudIndex = 6;
        f.portSettings.repeatCount = 3;
    }

    QString Info() { return Form().InfoPanel->text(); }
    QColor InfoColour() { return Form().InfoPanel->palette().color(QPalette::Window); }

    QTemporaryDir dir;
    TMainFormOptions options;
    sim::TModuleSimulator simulator;
    std::unique_ptr<TMainForm> form;
};

// Calls answer(dialog) for every modal dialog that opens while it lives (polled every 20 ms).
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer) : answer(std::move(answer)) {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && !modal->property("kvtAnswered").toBool()) {
                modal->setProperty("kvtAnswered", true);
                ++count;
                this->answer(modal);
            }
        });
        timer.start(20);
    }
    int Count() const { return count; }

private:
    std::function<void(QWidget*)> answer;
    QTimer timer;
    int count = 0;
};

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
