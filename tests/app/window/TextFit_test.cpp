// Every page, tab and dialog with the demo module's data, in each shipped language and at each
// scale step, started as a user would start it (language and scale from the settings file):
// each visible text must fit its widget or grid cell.

#include "app/window/ViewTour.h"
#include "core/files/SettingsFile.h"
#include "core/text/Language.h"
#include "sim/DemoModule.h"
#include "support/FormFixture.h"
#include "views/commission/CommissionDialog.h"
#include "widgets/PageControl.h"

#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <tuple>

#include "support/TextFit.h"

namespace {

class TextFitTest : public FormFixture,
                    public ::testing::WithParamInterface<std::tuple<const char*, int>> {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        options.languageFolder = SourceLanguageFolder();
        const auto [language, scale] = GetParam();
        QFile settings(options.settingsPath);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc "
                                      "app=\"kvt-nbiot\" id=\"setting\" ver=\"1.0\"><Language>%1"
                                      "</Language><MainForm Scale=\"%2\"/></doc>\n")
                           .arg(QString::fromUtf8(language))
                           .arg(scale)
                           .toUtf8());
    }

    sim::TDemoModule demo{simulator.Model()};
};

TEST_P(TextFitTest, EveryTextFitsItsWidget) {
    // Named copies: the lambdas below capture them.
    const char* const language = std::get<0>(GetParam());
    const int scale = std::get<1>(GetParam());
    TMainForm& f = Form();
    ASSERT_EQ(f.scale, scale);
    ASSERT_EQ(f.language->CurrentLanguage(), QString::fromUtf8(language));
    f.show();
    ReadEveryView(f);
    ASSERT_EQ(f.LastResult(), 0) << f.InfoPanel->text().toStdString();

    // The window stays on the screen at every step; at the default step on this screen it
    // opens large enough to show every page whole, with no scroll bar.
    const QSize screen = f.screen()->availableGeometry().size();
    EXPECT_LE(f.width(), screen.width());
    EXPECT_LE(f.height(), screen.height());
    auto* pageScroll = qobject_cast<QScrollArea*>(f.PageScroll);
    ASSERT_NE(pageScroll, nullptr);

    QStringList views;
    VisitEveryView(f, [&](const QString& view, QWidget* window) {
        views << view;
        if (window == &f && f.PageControl->currentWidget() == f.ConfigTabSheet && scale == 100) {
            EXPECT_FALSE(pageScroll->verticalScrollBar()->isVisible() ||
                         pageScroll->horizontalScrollBar()->isVisible())
                << view.toStdString() << " " << language << " scrolls at " << f.width() << "x"
                << f.height();
        }
        if (window != &f) {
            EXPECT_LE(window->width(), screen.width()) << view.toStdString();
            EXPECT_LE(window->height(), screen.height()) << view.toStdString();
        }
        // The commissioning table shows every column whole, its rows' states ("done before", a
        // failure's reason) included, where the screen has room: a state cut at the dialog's
        // edge once read "done be".
        if (auto* commission = qobject_cast<TCommissionDialog*>(window)) {
            // Scaled by 100 / step when created, as the window's other dialogs.
            EXPECT_NEAR(commission->font().pointSizeF(),
                        QApplication::font().pointSizeF() * 100 / scale, 0.01);
            QTableWidget* rows = commission->RowGrid;
            EXPECT_GT(rows->rowCount(), 0);
            ASSERT_GT(rows->columnCount(), 0);
            const int last = rows->columnCount() - 1;
            // The longest state, 2 pixels in from the cell's edge and clear of the next.
            int widest = QFontMetrics(rows->horizontalHeader()->font())
                             .horizontalAdvance(rows->horizontalHeaderItem(last)->text());
            for (int row = 0; row < rows->rowCount(); ++row)
                widest = std::max(
                    widest,
                    QFontMetrics(rows->font()).horizontalAdvance(rows->item(row, last)->text()));
            const int right = rows->columnViewportPosition(last) + widest + 4;
            if (window->frameGeometry().width() < screen.width()) {
                EXPECT_LE(right, rows->viewport()->width())
                    << language << " scale " << scale << ", dialog " << window->width();
            }
        }
        for (const TTextMisfit& misfit : TextsThatDoNotFit(window))
            ADD_FAILURE() << view.toStdString() << " " << language << " scale " << scale << ": "
                          << misfit.widget.toStdString() << " \"" << misfit.text.toStdString()
                          << "\" needs " << misfit.needed << " px, has " << misfit.room;
    });
    EXPECT_EQ(views.size(), 27) << views.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScales, TextFitTest,
                         ::testing::Combine(::testing::Values("English", "Русский"),
                                            ::testing::ValuesIn(kScaleSteps.begin(),
                                                                kScaleSteps.end())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)[0] == 'E' ? "en" : "ru") +
                                    "_" + std::to_string(std::get<1>(info.param));
                         });

} // namespace
