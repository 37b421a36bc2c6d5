// The main window's layout against its screen (800x600 here): the traffic panel's divider at
// its two limits, the window at the largest scale step, and the note under the page list saying
// where the pages' values come from.

#include "app/window/ConfigFileActions.h"
#include "core/files/ConfigFile.h"
#include "sim/DemoModule.h"
#include "support/FormFixture.h"
#include "views/traffic/TrafficPanel.h"

#include <QButtonGroup>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>

namespace {

class WindowLayoutTest : public FormFixture {};

TEST_F(WindowLayoutTest, TrafficDividerKeepsThePanelAndTheStatusBarInSight) {
    TMainForm& f = Form();
    f.show();
    f.TrafficAction->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(f.trafficPanel->isVisible());
    const int line = f.trafficPanel->Memo()->fontMetrics().lineSpacing();

    // Dragged down to nothing: a few lines of frames stay.
    f.resizeDocks({f.trafficPanel}, {0}, Qt::Vertical);
    QApplication::processEvents();
    EXPECT_GE(f.trafficPanel->Memo()->height(), 4 * line);

    // Dragged up as far as it goes: the status bar stays inside the window, and the page
    // above keeps a place (it scrolls rather than being squeezed).
    f.resizeDocks({f.trafficPanel}, {5000}, Qt::Vertical);
    QApplication::processEvents();
    const QRect status = f.statusBar()->geometry();
    EXPECT_TRUE(f.rect().contains(status))
        << status.y() << "+" << status.height() << " in " << f.height();
    EXPECT_TRUE(f.InfoPanel->isVisible());
    EXPECT_GT(f.PageScroll->height(), 0);
    EXPECT_LE(f.height(), f.screen()->availableGeometry().height());
}

TEST_F(WindowLayoutTest, TheLargestScaleStaysOnTheScreenAndThePagesScroll) {
    TMainForm& f = Form();
    f.show();
    f.SetScale(60);
    QApplication::processEvents();
    const QSize screen = f.screen()->availableGeometry().size();
    EXPECT_LE(f.width(), screen.width());
    EXPECT_LE(f.height(), screen.height());
    EXPECT_LE(f.minimumWidth(), screen.width());
    EXPECT_LE(f.minimumHeight(), screen.height());
    // The Protocol page is larger than this screen at this step: it scrolls.
    f.ProtocolButton->click();
    QApplication::processEvents();
    auto* scroll = qobject_cast<QScrollArea*>(f.PageScroll);
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible() ||
                scroll->horizontalScrollBar()->isVisible());
}

TEST_F(WindowLayoutTest, PagesSayWhereTheirValuesComeFromUntilARead) {
    sim::TDemoModule demo{simulator.Model()};
    TMainForm& f = Form();
    f.show();
    // A first start (no settings yet): what to do first.
    EXPECT_TRUE(f.SourceLabel->isVisible());
    EXPECT_EQ(f.SourceLabel->text(), QStringLiteral("Choose the probe's port, then Read"));

    const QString path = dir.filePath(QStringLiteral("meter 17.cfg"));
    ASSERT_TRUE(SaveConfigFile(f.session, path));
    SetFileChooser([&](QWidget*, const TFileDialogRequest&) { return path; });
    f.LoadAction->trigger();
    SetFileChooser(nullptr);
    EXPECT_EQ(f.SourceLabel->text(),
              QStringLiteral("Values from the file meter 17.cfg: read the module to see its own"));

    f.RunOperation(OpReadConfig);
    ASSERT_EQ(f.LastResult(), 0) << Info().toStdString();
    // After a read: the module the values came from, its serial number and device ID as the
    // module holds them (item 18's text; item 0's two bytes, high byte first).
    const auto serial = simulator.Model().Item(18, 0, 0, 0).value_or(std::vector<uint8_t>{});
    const auto id = simulator.Model().Item(0, 0, 0, 0).value_or(std::vector<uint8_t>{});
    ASSERT_GE(id.size(), 2u);
    const QString expected =
        QStringLiteral("Values read from module %1, ID %2")
            .arg(QString::fromLatin1(
                     reinterpret_cast<const char*>(serial.data()),
                     qsizetype(std::find(serial.begin(), serial.end(), 0) - serial.begin())),
                 QStringLiteral("%1%2")
                     .arg(id[1], 2, 16, QLatin1Char('0'))
                     .arg(id[0], 2, 16, QLatin1Char('0'))
                     .toUpper());
    EXPECT_TRUE(f.SourceLabel->isVisible());
    EXPECT_EQ(f.SourceLabel->text(), expected);

    // The next start still names that module; after a file's values, it names none.
    const QString moduleNamed = expected.mid(expected.indexOf(QStringLiteral("module")));
    f.close();
    form.reset();
    EXPECT_EQ(Form().SourceLabel->text(),
              QStringLiteral("Values from the last session, read from %1: read the module to see "
                             "its own")
                  .arg(moduleNamed));
    SetFileChooser([&](QWidget*, const TFileDialogRequest&) { return path; });
    Form().LoadAction->trigger();
    SetFileChooser(nullptr);
    Form().close();
    form.reset();
    EXPECT_EQ(Form().SourceLabel->text(),
              QStringLiteral("Values from the last session: read the module to see its own"));
}

// The note stands under the page list, in the room the list leaves: the pages keep their whole
// height with it, and the note shows whole.
TEST_F(WindowLayoutTest, TheValuesNoteTakesNoHeightFromThePages) {
    TMainForm& f = Form();
    f.show();
    QApplication::processEvents();
    f.ShowValuesSource(QString());
    QApplication::processEvents();
    const QSize without = f.PageScroll->size();
    const QSize window = f.size();
    f.ShowValuesSource(QStringLiteral(
        "Values from the journal record of 13-12-2026 19:45:00, module 10000001: read the "
        "module to see its own"));
    QApplication::processEvents();
    EXPECT_EQ(f.PageScroll->size(), without);
    EXPECT_EQ(f.size(), window);
    EXPECT_TRUE(f.ButtonsPanel->isAncestorOf(f.SourceLabel));
    EXPECT_GE(f.SourceLabel->height(), f.SourceLabel->heightForWidth(f.SourceLabel->width()));
    EXPECT_TRUE(f.ButtonsPanel->rect().contains(
        QRect(f.SourceLabel->mapTo(f.ButtonsPanel, QPoint(0, 0)), f.SourceLabel->size())));
}

// A long message wraps in the information line: the window keeps its width (a long refusal
// once made it as wide as the screen) and the message shows whole.
TEST_F(WindowLayoutTest, ALongMessageWrapsInsteadOfWideningTheWindow) {
    TMainForm& f = Form();
    f.show();
    QApplication::processEvents();
    const int width = f.width();
    const int minimum = f.minimumWidth();
    QString message = QStringLiteral("Nothing written: Protocol / APN = \"");
    for (int i = 0; i < 12; ++i)
        message += QStringLiteral("internet.nb-iot.operator-%1.example ").arg(i);
    message += QStringLiteral("\" cannot be held by the module (allowed: Latin letters, digits, "
                              "dots and hyphens, at most 99 characters)");
    f.ShowInfo(message, Qt::red);
    // The status bar, then the window, lay themselves out anew.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(f.width(), width);
    EXPECT_LE(f.minimumWidth(), minimum);
    EXPECT_LE(f.width(), f.screen()->availableGeometry().width());
    EXPECT_EQ(f.InfoPanel->text(), message);
    EXPECT_GT(f.InfoPanel->height(), 2 * f.InfoPanel->fontMetrics().lineSpacing());
    EXPECT_GE(f.InfoPanel->height(), f.InfoPanel->heightForWidth(f.InfoPanel->width()));
    EXPECT_TRUE(f.rect().contains(f.statusBar()->geometry()));
}

// A file name wider than the note wraps inside itself: nothing is painted past the note's
// margins, and the note is as high as its lines.
TEST_F(WindowLayoutTest, ALongFileNameInTheValuesNoteIsShownWhole) {
    TMainForm& f = Form();
    f.show();
    QApplication::processEvents();
    const QString name = QStringLiteral("SN00000001_gui_configuration_backup_2026.cfg");
    f.ShowValuesSource(
        QStringLiteral("Values from the file %1: read the module to see its own").arg(name));
    QApplication::processEvents();
    QLabel* note = f.SourceLabel;
    const QRect text = note->contentsRect();
    const int advance = note->fontMetrics().horizontalAdvance(name);
    ASSERT_GT(advance, text.width()); // else there is nothing to show here
    const int nameLines = (advance + text.width() - 1) / text.width();
    EXPECT_GE(text.height(), (nameLines + 2) * note->fontMetrics().height());
    EXPECT_TRUE(f.ButtonsPanel->rect().contains(
        QRect(note->mapTo(f.ButtonsPanel, QPoint(0, 0)), note->size())));
    const QImage shot = note->grab().toImage();
    const QColor paper = note->palette().color(note->backgroundRole());
    const int ratio = int(note->devicePixelRatioF());
    int inked = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const bool ink = std::abs(qGray(shot.pixel(x, y)) - qGray(paper.rgb())) > 60;
            if (!ink) continue;
            ++inked;
            EXPECT_TRUE(text.contains(QPoint(x / ratio, y / ratio))) << x << "," << y;
            if (!text.contains(QPoint(x / ratio, y / ratio))) return;
        }
    EXPECT_GT(inked, 0);
}

// On a 1024-pixel screen every page fits beside the page list, its Write button whole, with no
// horizontal scroll bar: in each language, the page's least width and what the window puts
// beside it (the page list, frames, a vertical scroll bar) within 1024 pixels.
TEST_F(WindowLayoutTest, EveryPageFitsA1024PixelWideScreenInEachLanguage) {
    options.languageFolder = SourceLanguageFolder();
    for (const char* language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        form.reset();
        QFile settings(options.settingsPath);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc "
                                      "app=\"kvt-nbiot\" id=\"setting\" ver=\"1.0\"><Language>%1"
                                      "</Language></doc>\n")
                           .arg(QString::fromUtf8(language))
                           .toUtf8());
        settings.close();
        TMainForm& f = Form();
        f.show();
        QApplication::processEvents();
        auto* scroll = qobject_cast<QScrollArea*>(f.PageScroll);
        ASSERT_NE(scroll, nullptr);
        for (QAbstractButton* button : f.ConfigButtons->buttons()) {
            button->click();
            QApplication::processEvents();
            const int beside = f.width() - scroll->viewport()->width() +
                               scroll->verticalScrollBar()->sizeHint().width();
            const int page = scroll->widget()->minimumSizeHint().width();
            EXPECT_LE(page + beside, 1024) << button->text().toStdString();
        }
        f.close();
    }
}

// A window kept partly off the screen (a larger screen before, or the first start's 8, 8 with a
// window as wide as the screen) comes back whole on it.
TEST_F(WindowLayoutTest, AWindowKeptPastTheScreensEdgeComesBackOnIt) {
    QFile settings(options.settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" "
                   "id=\"setting\" ver=\"1.0\"><MainForm Left=\"500\" Top=\"400\" "
                   "Width=\"700\" Height=\"500\"/></doc>\n");
    settings.close();
    TMainForm& f = Form();
    const QRect screen = f.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(f.geometry())) << f.geometry().x() << "," << f.geometry().y();
}

} // namespace
