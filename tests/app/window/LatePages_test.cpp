// A window started with its size in the settings makes each configuration page when it is first
// shown or needed. A page made that way comes out as the page a first start makes with the
// window: the same texts, hints, values, fonts and sizes, in both languages and at every step,
// and taking input only when the window's other pages do.

#include "core/text/Language.h"
#include "sim/DemoModule.h"
#include "support/FormFixture.h"
#include "support/WidgetMeasures.h"
#include "views/config/ConfigKeyControls.h"
#include "views/config/ProtocolPage.h"
#include "widgets/ScaleWidgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>

namespace {

// Everything a user sees of a page, and what its layout asks for: one line per widget.
std::string PageState(QWidget* page) {
    std::ostringstream out;
    out << ScaledMeasures(page);
    page->ensurePolished();
    out << "page hint " << page->sizeHint().width() << 'x' << page->sizeHint().height() << " least "
        << page->minimumSizeHint().width() << 'x' << page->minimumSizeHint().height() << '\n';
    QList<QWidget*> widgets = page->findChildren<QWidget*>();
    widgets.prepend(page);
    for (QWidget* widget : widgets) {
        if (widget->isWindow() && widget != page) continue;
        out << widget->objectName().toStdString() << (widget->isEnabled() ? "" : " disabled")
            << (widget == page || widget->isVisibleTo(page) ? "" : " hidden") << " hint \""
            << widget->toolTip().toStdString() << '"'
            << (widget->property(kDiffersProperty).toBool() ? " marked" : "");
        if (const auto* label = qobject_cast<QLabel*>(widget))
            out << " label \"" << label->text().toStdString() << '"';
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            out << " button \"" << button->text().toStdString() << '"'
                << (button->isChecked() ? " checked" : "");
        if (const auto* edit = qobject_cast<QLineEdit*>(widget))
            out << " edit \"" << edit->text().toStdString() << '"'
                << (edit->isReadOnly() ? " read-only" : "") << " max " << edit->maxLength()
                << (edit->validator() ? " validated" : "");
        if (const auto* combo = qobject_cast<QComboBox*>(widget)) {
            out << " combo " << combo->currentIndex() << " of";
            for (int i = 0; i < combo->count(); ++i)
                out << " \"" << combo->itemText(i).toStdString() << '"';
        }
        if (const auto* group = qobject_cast<QGroupBox*>(widget))
            out << " group \"" << group->title().toStdString() << '"';
        if (const auto* grid = qobject_cast<QTableWidget*>(widget)) {
            // The first column's width follows the window's; the second is set by the step.
            out << " grid " << grid->rowCount() << 'x' << grid->columnCount() << " column 1 "
                << grid->columnWidth(1);
            for (int row = 0; row < grid->rowCount(); ++row)
                for (int column = 0; column < grid->columnCount(); ++column)
                    if (const QTableWidgetItem* item = grid->item(row, column))
                        out << " [" << item->text().toStdString() << ']';
        }
        out << '\n';
    }
    return out.str();
}

// The lines of two descriptions that differ, "made: ..." against "first: ...".
std::string DifferingLines(const std::string& made, const std::string& first) {
    const QStringList a = QString::fromStdString(made).split(u'\n');
    const QStringList b = QString::fromStdString(first).split(u'\n');
    std::string out;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            out += "made:  " + a.value(i).toStdString() + "\nfirst: " + b.value(i).toStdString() +
                   '\n';
    return out;
}

// A window on the demo module, and the settings a session leaves that read it and closed.
class SessionFixture : public FormFixture {
protected:
    void ReadTheModuleAndClose() {
        TMainForm& f = Form();
        f.show();
        f.RunOperation(OpReadConfig);
        ASSERT_EQ(f.LastResult(), 0) << Info().toStdString();
        f.close();
        form.reset();
    }

    sim::TDemoModule demo{simulator.Model()};
};

class LatePagesTest : public SessionFixture,
                      public ::testing::WithParamInterface<std::tuple<const char*, int>> {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        options.languageFolder = SourceLanguageFolder();
    }

    // The settings a window that read the demo module left at its close, in the language and at
    // the step of the test; with or without the window's size.
    QString LastSessionSettings(const QString& name, bool withWindowSize) {
        if (!QFile::exists(options.settingsPath)) ReadTheModuleAndClose();
        QFile file(options.settingsPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(file.readAll());
        const auto [language, step] = GetParam();
        xml.replace(QRegularExpression(QStringLiteral("<Language>[^<]*</Language>")),
                    QStringLiteral("<Language>%1</Language>").arg(QString::fromUtf8(language)));
        xml.replace(QRegularExpression(QStringLiteral("<MainForm [^>]*/>")),
                    withWindowSize ? QStringLiteral("<MainForm Left=\"8\" Top=\"8\" Width=\"1000\" "
                                                    "Height=\"700\" State=\"1\" Scale=\"%1\" />")
                                         .arg(step)
                                   : QStringLiteral("<MainForm Scale=\"%1\" />").arg(step));
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml.toUtf8());
        return path;
    }

    std::unique_ptr<TMainForm> Window(const QString& settingsPath) {
        TMainFormOptions windowOptions = options;
        windowOptions.settingsPath = settingsPath;
        auto window = std::make_unique<TMainForm>(windowOptions);
        UseSimulator(*window);
        window->resize(1000, 700);
        window->show();
        return window;
    }
};

TEST_P(LatePagesTest, PagesMadeWhenNeededMatchThePagesAFirstStartMakes) {
    const auto [language, step] = GetParam();
    auto first = Window(LastSessionSettings(QStringLiteral("first.xml"), false));
    auto later = Window(LastSessionSettings(QStringLiteral("later.xml"), true));
    ASSERT_EQ(later->scale, step);
    ASSERT_EQ(later->language->CurrentLanguage(), QString::fromUtf8(language));
    // A first start makes every page; a later one the page in front only.
    for (int index = 0; index < TMainForm::kPageCount; ++index) {
        EXPECT_NE(first->MadePage(index), nullptr) << index;
        EXPECT_EQ(later->MadePage(index) != nullptr, index == TMainForm::kDevicePage) << index;
    }

    // Made out of their order: a side button, then every page an operation needs. The first
    // window shows the same pages, which lays them out alike.
    for (TMainForm* window : {first.get(), later.get()}) {
        window->TimeoutsButton->click();
        EXPECT_EQ(window->ConfigPageControl->currentWidget(),
                  window->MadePage(TMainForm::kTimeoutsPage));
        window->ParamsButton->click();
    }
    later->ConfigPages();
    for (int index = 0; index < TMainForm::kPageCount; ++index) {
        EXPECT_EQ(later->ConfigPageControl->widget(index), later->MadePage(index)) << index;
        EXPECT_EQ(
            DifferingLines(PageState(later->MadePage(index)), PageState(first->MadePage(index))),
            "")
            << "page " << index;
    }

    // Tab goes through the pages in their order, then on to the side buttons.
    const auto focusChain = [](QWidget* window) {
        QStringList chain;
        QWidget* widget = window;
        do {
            if (widget->focusPolicy() & Qt::TabFocus)
                chain << QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                             widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != window && chain.size() < 5000);
        return chain.join(u'\n').toStdString();
    };
    EXPECT_EQ(DifferingLines(focusChain(later.get()), focusChain(first.get())), "");

    // And both go on with the window's next step alike.
    const int next = step == 60 ? 100 : 60;
    first->SetScale(next);
    later->SetScale(next);
    for (int index = 0; index < TMainForm::kPageCount; ++index)
        EXPECT_EQ(
            DifferingLines(PageState(later->MadePage(index)), PageState(first->MadePage(index))),
            "")
            << "page " << index << " at step " << next;
}

TEST_P(LatePagesTest, APageMadeAfterTheLanguageChangesSpeaksTheNewOne) {
    auto later = Window(LastSessionSettings(QStringLiteral("later.xml"), true));
    const QString other = later->language->CurrentLanguage() == QStringLiteral("English")
                              ? QStringLiteral("Русский")
                              : QStringLiteral("English");
    later->cbLanguage->setCurrentText(other);
    emit later->cbLanguage->activated(later->cbLanguage->currentIndex());
    ASSERT_EQ(later->language->CurrentLanguage(), other);
    later->ConfigPages();

    // A window that started in that language.
    const auto [language, step] = GetParam();
    QFile file(dir.filePath(QStringLiteral("later.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(file.readAll());
    file.close();
    xml.replace(QStringLiteral("<Language>%1</Language>").arg(QString::fromUtf8(language)),
                QStringLiteral("<Language>%1</Language>").arg(other));
    QFile otherFile(dir.filePath(QStringLiteral("other.xml")));
    ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
    otherFile.write(xml.toUtf8());
    otherFile.close();
    auto started = Window(otherFile.fileName());
    started->ConfigPages();
    for (int index = 0; index < TMainForm::kPageCount; ++index) {
        if (index == TMainForm::kDevicePage) continue; // made before the change
        EXPECT_EQ(
            DifferingLines(PageState(later->MadePage(index)), PageState(started->MadePage(index))),
            "")
            << "page " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSteps, LatePagesTest,
                         ::testing::Combine(::testing::Values("English", "Русский"),
                                            ::testing::Values(100, 80, 60)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)[0] == 'E' ? "English"
                                                                                  : "Russian") +
                                    std::to_string(std::get<1>(info.param));
                         });

class LaterStartTest : public SessionFixture {
protected:
    // A settings file with the window's size: the start of every session after the first.
    void SetUp() override {
        SessionFixture::SetUp();
        QFile settings(options.settingsPath);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" "
                       "id=\"setting\" ver=\"1.0\"><MainForm Left=\"8\" Top=\"8\" Width=\"1000\" "
                       "Height=\"700\" State=\"1\" Scale=\"100\" /></doc>\n");
    }
};

TEST_F(LaterStartTest, PagesMadeDuringAnOperationTakeNoInputUntilItEnds) {
    TMainForm& f = Form();
    f.show();
    ASSERT_EQ(f.MadePage(TMainForm::kProtocolPage), nullptr);
    // The read's first step shows on every page, making them while the controls are locked.
    QStringList takingInput;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!f.IsRunning()) return;
        for (int index = 0; index < TMainForm::kPageCount; ++index)
            if (QWidget* page = f.MadePage(index); page && page->isEnabled())
                takingInput << page->objectName() + QString::number(index);
    });
    watch.start(5);
    f.RunOperation(OpReadConfig);
    watch.stop();
    ASSERT_EQ(f.LastResult(), 0) << Info().toStdString();
    EXPECT_TRUE(takingInput.isEmpty()) << takingInput.join(u' ').toStdString();
    for (int index = 0; index < TMainForm::kPageCount; ++index) {
        ASSERT_NE(f.MadePage(index), nullptr) << index;
        EXPECT_TRUE(f.MadePage(index)->isEnabled()) << index;
    }
}

TEST_F(LaterStartTest, ClearingMarksMakesNoPageAndAMarkShowsOnItsPagesButton) {
    TMainForm& f = Form();
    f.ClearDifferenceMarks();
    EXPECT_EQ(f.MadePage(TMainForm::kProtocolPage), nullptr);
    f.MarkDifferences({QStringLiteral("Setting/Server/Port")});
    ASSERT_NE(f.protocolPage, nullptr);
    EXPECT_TRUE(f.ProtocolButton->property(kDiffersProperty).toBool());
    EXPECT_FALSE(f.DeviceButton->property(kDiffersProperty).toBool());
    const QList<QWidget*> marked = [&] {
        QList<QWidget*> found;
        for (QWidget* widget : f.protocolPage->findChildren<QWidget*>())
            if (widget->property(kDiffersProperty).toBool()) found << widget;
        return found;
    }();
    EXPECT_EQ(marked.size(), 1);
}

TEST_F(LaterStartTest, ThePagesValuesAreKeptAtCloseWhetherMadeOrNot) {
    // A close before any page but the first was made writes the values the start read.
    ReadTheModuleAndClose();
    QFile saved(options.settingsPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray afterRead = saved.readAll();
    saved.close();

    TMainForm& again = Form();
    again.show();
    EXPECT_EQ(again.MadePage(TMainForm::kProtocolPage), nullptr);
    again.close();
    form.reset();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The same elements (the store keeps the order it read them in), but for the window's own.
    const auto values = [](const QByteArray& xml) {
        QStringList lines = QString::fromUtf8(xml).split(u'\n');
        lines.removeIf([](const QString& line) { return line.contains(u"<MainForm "); });
        lines.sort();
        return lines.join(u'\n').toStdString();
    };
    EXPECT_EQ(DifferingLines(values(saved.readAll()), values(afterRead)), "");
}

} // namespace
