// Every page, tab and dialog with the demo module's data, in each shipped language and at each
// scale step, started as a user would start it (language and scale from the settings file):
// each visible text must fit its widget or grid cell.

#include "app/window/ViewTour.h"
#include "core/files/SettingsFile.h"
#include "core/text/Language.h"
#include "sim/DemoModule.h"
#include "support/FormFixture.h"
#include "widgets/PageControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <tuple>

#include "support/TextFit.h"

namespace {

QString LangFolder() {
    return QFileInfo(QStringLiteral(__FILE__))
        .absoluteDir()
        .filePath(QStringLiteral("../../../lang"));
}

class TextFitTest : public FormFixture,
                    public ::testing::WithParamInterface<std::tuple<const char*, int>> {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        options.languageFolder = LangFolder();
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
