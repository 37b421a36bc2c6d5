// The about box on real widgets: version line, texts, and the address it opens.

#include "core/text/TextDef.h"
#include "views/dialogs/AboutDialog.h"
#include "views/dialogs/AboutInfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Stands in for the browser: records what the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Every URL handed to Open, in call order.
    QList<QUrl> opened;
    // Q_INVOKABLE lets QDesktopServices call Open by name once the recorder is registered as the
    // handler for a scheme. The moc include at the end is needed because this Q_OBJECT class is
    // defined in a source file.
    Q_INVOKABLE void Open(const QUrl& url) { opened.append(url); }
};

void ClickOn(QWidget* widget) {
    // Sends a left press and release at the widget's centre. The release carries no held buttons,
    // as after a real release.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

TEST(AboutDialogTest, VersionLineHasTwoBlanksBeforeTheBuildDate) {
    // The label, the version and the build date in parentheses are joined with two blanks before
    // the parenthesis, and the date keeps its own double blank.
    EXPECT_EQ(BuildVersionLine(QStringLiteral("Version"), QStringLiteral("1.2.0.2"),
                               QStringLiteral("Mar  6 2026")),
              QStringLiteral("Version 1.2.0.2  (build on Mar  6 2026)"));
}

TEST(AboutDialogTest, TheBuildDateTakesTheLanguagesForm) {
    // With no format the build date comes back as given. With a format it is parsed from the
    // month-name form and rewritten, so 'Mar  6 2026' becomes '06.03.2026'.
    EXPECT_EQ(LocalBuildDate(QStringLiteral("Mar  6 2026"), QString()),
              QStringLiteral("Mar  6 2026"));
    EXPECT_EQ(LocalBuildDate(QStringLiteral("Mar  6 2026"), QStringLiteral("dd.MM.yyyy")),
              QStringLiteral("06.03.2026"));
    EXPECT_EQ(LocalBuildDate(QStringLiteral("Dec 13 2026"), QStringLiteral("dd.MM.yyyy")),
              QStringLiteral("13.12.2026"));
    // Russian: no English left in the version line.
    SetTextLookup([](const QString& key, const QString& def) {
        if (key == u"Common/VersionText") return QStringLiteral("Версия");
        if (key == u"Common/BuildOnText") return QStringLiteral("сборка от");
        if (key == u"Common/BuildDateFormat") return QStringLiteral("dd.MM.yyyy");
        return def;
    });
    TAboutDialog box(nullptr);
    SetTextLookup(nullptr);
    const QString version = box.findChild<QLabel*>(QStringLiteral("Version"))->text();
    // The date is matched by shape only, since the real build date changes with each build.
    const QRegularExpression form(QStringLiteral(
        "^Версия 1\\.2\\.0\\.2  \\(сборка от [0-3][0-9]\\.[01][0-9]\\.20[0-9]{2}\\)$"));
    EXPECT_TRUE(form.match(version).hasMatch()) << version.toStdString();
}

TEST(AboutDialogTest, ShowsGeneratedVersionInformation) {
    TAboutDialog box(nullptr);
    // The dialog is built with the default texts. The version line must hold the project's version
    // followed by the build date in its month-name form.
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("ProductName"))->text(),
              QStringLiteral("Утилиты для настройки модулей KVT NB-IoT"));
    const QString version = box.findChild<QLabel*>(QStringLiteral("Version"))->text();
    // The project's version, whatever it is now.
    const QRegularExpression form(
        QStringLiteral("^Version ") +
        QRegularExpression::escape(QStringLiteral(KVT_PROJECT_VERSION)) +
        QStringLiteral("  \\(build on [A-Z][a-z]{2} [ 1-3][0-9] 20[0-9]{2}\\)$"));
    EXPECT_TRUE(form.match(version).hasMatch()) << version.toStdString();
    EXPECT_EQ(box.findChild<QPushButton*>(QStringLiteral("EnterBtn"))->text(),
              QStringLiteral("OK"));
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("UrlLabel"))->text(),
              QString::fromLatin1(kMakerUrl));
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("ProgramIcon"))->toolTip(),
              QString::fromLatin1(kMakerUrl));
}

TEST(AboutDialogTest, AddressAndEmblemOpenTheWebAddress) {
    UrlRecorder recorder;
    // The recorder is registered for the scheme of the maker's address, so openUrl calls for that
    // scheme land in the recorder instead of a browser. A click on the address and one on the
    // emblem each open the address once, while a click on the product name opens nothing.
    const QString scheme = QUrl(QString::fromLatin1(kMakerUrl)).scheme();
    QDesktopServices::setUrlHandler(scheme, &recorder, "Open");
    TAboutDialog box(nullptr);
    box.show();
    ClickOn(box.findChild<QLabel*>(QStringLiteral("UrlLabel")));
    ClickOn(box.findChild<QLabel*>(QStringLiteral("ProgramIcon")));
    ClickOn(box.findChild<QLabel*>(QStringLiteral("ProductName")));
    // The handler is removed before the recorder goes out of scope.
    QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(recorder.opened, (QList<QUrl>{QUrl(QString::fromLatin1(kMakerUrl)),
                                            QUrl(QString::fromLatin1(kMakerUrl))}));
}

TEST(AboutDialogTest, EnterAndEscCloseAsOk) {
    // Return and Escape are each sent to a freshly shown dialog with focus on its OK button. Both
    // must hide the dialog with an Accepted result, so Escape does not reject it.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        TAboutDialog box(nullptr);
        box.show();
        box.findChild<QPushButton*>(QStringLiteral("EnterBtn"))->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&box, &press);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), QDialog::Accepted);
    }
}

} // namespace

#include "AboutDialog_test.moc"
