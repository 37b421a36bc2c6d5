// Texts that travel to and from the module in its code page, end to end: the window reads,
// saves, loads and writes them through the real port and the simulated module.

#include "app/window/ConfigFileActions.h"
#include "core/link/ModuleText.h"
#include "sim/ConfigItems.h"
#include "support/FormFixture.h"
#include "views/config/DevicePage.h"
#include "widgets/ModuleTextValidator.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace {

// These tests carry module texts end to end through the window, the port and the simulated module,
// on top of FormFixture's simulator, settings path and temporary folder. Each test prepares the
// module's items or the settings file before the first Form() call, then drives the form's read,
// save, load and write operations and checks the module's stored bytes, the saved file or the
// information line. TearDown puts the file chooser and the module code page back to their
// defaults, so a test that switches to Latin-1 does not carry it over to the next one.
class ModuleTextsTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        // This runs after the base SetUp, so the simulator's model holds the config items before
        // any test reads or writes them.
        sim::InstallConfigItems(simulator.Model());
    }

    void TearDown() override {
        SetFileChooser({});
        SetModuleCodePage(TCodePage::Windows1251);
    }

    void WriteSettings(const char* body) {
        QFile settings(options.settingsPath);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // This overwrites the whole settings file. Each test calls it before Form(), so the window
        // starts with these settings.
        settings.write(
            QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" "
                       "id=\"setting\" ver=\"1.0\">") +
            body + "</doc>\n");
    }

    void UseFile(const QString& path) {
        // The chooser ignores the parent and the request, so both Save and Load use this one path.
        SetFileChooser([path](QWidget*, const TFileDialogRequest&) { return path; });
    }

    std::vector<uint8_t> UserIdItem() {
        // A missing item gives an empty vector, which never equals the 16-byte value the test
        // expects.
        return simulator.Model().Item(22, 0, 0, 0).value_or(std::vector<uint8_t>());
    }

    static void Type(QLineEdit* edit, const QString& text) {
        // Key code 0 with only the text sends the bare character through the edit's normal key
        // handling. sendEvent delivers it at once.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit, &press);
    }
};

TEST_F(ModuleTextsTest, CyrillicUserIdReadsSavesLoadsAndWritesAsWindows1251) {
    std::vector<uint8_t> item = {0xD2, 0xE5, 0xF1, 0xF2};
    // The item is padded with zeros to 16 bytes, and the final check compares all 16 bytes.
    item.resize(16, 0);
    simulator.Model().SetItem(22, 0, 0, 0, item);
    TMainForm& f = Form();
    f.RunOperation(OpReadConfig);
    ASSERT_EQ(Info(), QStringLiteral("Reading complete"));
    EXPECT_EQ(f.devicePage->DeviceUserIDEdit->text(), QStringLiteral("Тест"));

    // The file holds Unicode, whatever the module's code page.
    const QString path = dir.filePath(QStringLiteral("module.cfg"));
    UseFile(path);
    SaveActionExecute(f);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Тест")));

    // The module gets a different value, so the final check can only pass if the write sends the
    // text loaded from the file.
    std::vector<uint8_t> other(16, 0);
    other[0] = 'x';
    simulator.Model().SetItem(22, 0, 0, 0, other);
    f.devicePage->DeviceUserIDEdit->clear();
    LoadActionExecute(f);
    EXPECT_EQ(f.devicePage->DeviceUserIDEdit->text(), QStringLiteral("Тест"));
    f.devicePage->cbSetDevice->setChecked(true);
    f.RunOperation(OpWriteConfig);
    ASSERT_EQ(Info(), QStringLiteral("Writing complete"));
    EXPECT_EQ(UserIdItem(), item);
}

TEST_F(ModuleTextsTest, UnderLatin1ACyrillicLetterIsRefusedWhileTypingAndByTheWrite) {
    WriteSettings("<Texts CodePage=\"latin1\"/>");
    TMainForm& f = Form();
    EXPECT_EQ(ModuleCodePage(), TCodePage::Latin1);
    f.show();
    f.devicePage->show();
    QLineEdit* edit = f.devicePage->DeviceUserIDEdit;
    edit->setFocus();
    edit->clear();
    Type(edit, QStringLiteral("é"));
    Type(edit, QStringLiteral("Ж"));
    // "é" fits Latin-1 and is kept, while the refused letter leaves the text as it was and shows
    // the code-page hint as a tooltip.
    EXPECT_EQ(edit->text(), QStringLiteral("é"));
    EXPECT_EQ(QToolTip::text(), CodePageHintText());
    EXPECT_TRUE(CodePageHintText().contains(QStringLiteral("latin1")));

    // A text set as a file sets it is never sent as "?": the page's Write stops before a frame.
    edit->setText(QStringLiteral("Жук"));
    // The request count is reset, so a count of zero proves the button's refusal came before any
    // frame was sent.
    simulator.ClearRequests();
    f.devicePage->cbSetDevice->setChecked(true);
    f.devicePage->DeviceBtnClick(true);
    // The refusal names the field and the character.
    EXPECT_EQ(Info(), QStringLiteral("A text holds a character that the module's code page "
                                     "cannot hold: Device / User ID: the code page latin1 has no "
                                     "\"Ж\""));
    EXPECT_EQ(InfoColour(), QColor(0xFF, 0, 0));
    EXPECT_EQ(simulator.RequestCount(), 0u);
    // A full Write operation is refused too, with the same message as the page's own button.
    f.RunOperation(OpWriteConfig);
    // The refusal names the field and the character.
    EXPECT_EQ(Info(), QStringLiteral("A text holds a character that the module's code page "
                                     "cannot hold: Device / User ID: the code page latin1 has no "
                                     "\"Ж\""));
    f.hide();
}

TEST_F(ModuleTextsTest, TheCodePageSettingIsKeptInTheSettingsFile) {
    WriteSettings("<Texts CodePage=\"LATIN1\"/>");
    Form().close();
    // Closing the form saves the settings, and the reset destroys the window. The file now holds
    // the code page in lower case, though it was written as LATIN1.
    form.reset();
    QFile settings(options.settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("CodePage=\"latin1\""));
}

} // namespace
