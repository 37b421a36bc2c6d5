// The Journal window's configuration tab: the record's configuration as fields and values under
// the viewer's captions, never its document's text, and never a secret.

#include "core/files/ConfigFile.h"
#include "core/journal/JournalRecord.h"
#include "core/session/ModuleSession.h"
#include "core/text/Language.h"
#include "core/text/TextDef.h"
#include "core/text/XmlFile.h"
#include "views/journal/JournalDetails.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The path is taken from this source file through __FILE__, three folders up, so the same language
// files are read wherever the build runs.
QString LangFolder() {
    return QFileInfo(QStringLiteral(__FILE__))
        .absoluteDir()
        .filePath(QStringLiteral("../../../lang"));
}

// The grid's rows, caption to value.
QMap<QString, QString> Shown(const TJournalDetails& details) {
    // The rows are keyed by caption, so of two rows with the same caption QMap keeps only the
    // later value.
    QMap<QString, QString> rows;
    const QAbstractItemModel* model = details.ConfigGrid->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows.insert(model->index(r, 0).data().toString(), model->index(r, 1).data().toString());
    return rows;
}

class ConfigTabTest : public ::testing::Test {
protected:
    // Without a valid temporary folder the test stops before writing any file.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Clearing the lookup keeps the language set in one test from reaching later ones.
    void TearDown() override { SetTextLookup({}); }

    // A configuration file's text with some values of our own and a secret the journal never
    // keeps, as a damaged or foreign record might still hold.
    QByteArray Configuration() {
        // The file is written by SaveConfigFile and read back, so the record holds the bytes
        // exactly as saved.
        TModuleSession session;
        session.pages.protocol.serverPort = QStringLiteral("7001");
        session.pages.protocol.apn = QStringLiteral("iot.example");
        // This access code is the secret that no grid value may contain.
        session.pages.protocol.accessCode = QStringLiteral("12345678");
        session.pages.device.serialNumber = QStringLiteral("10000042");
        session.pages.protocol.manufacturer = true;
        session.pages.protocol.device = false;
        const QString path = dir.filePath(QStringLiteral("c.cfg"));
        EXPECT_TRUE(SaveConfigFile(session, path).Ok());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
};

TEST_F(ConfigTabTest, FieldsAndValuesUnderTheViewersCaptionsAndNoSecret) {
    TJournalRecord record;
    record.operation = 2;
    record.configuration = Configuration();
    TModuleSession loaded;
    // Loading with TConfigSecrets::Load shows that the code really is in the saved bytes, so its
    // absence from the grid is the details view's doing.
    ASSERT_TRUE(LoadConfigText(loaded, record.configuration, TConfigSecrets::Load));
    ASSERT_EQ(loaded.pages.protocol.accessCode, QStringLiteral("12345678"));
    TJournalDetails details(nullptr);
    details.ShowRecord(record);
    ASSERT_FALSE(details.ConfigGrid->isHidden());
    EXPECT_TRUE(details.NoConfigLabel->isHidden());

    const struct {
        const char* language;
        const char* fieldHeader;
        const char* serverPort;
        const char* serialNumber;
        const char* apn;
        const char* manufacturerBox; // a ticked box, read as its answer
        const char* yes;
        const char* deviceBox; // an unticked one
        const char* no;
    } languages[] = {
        {"English", "Field", "Protocol / Server port", "Device / Serial number", "Protocol / APN",
         "Protocol / Manufacturer ✓", "Yes", "Protocol / Device ✓", "No"},
        {"Русский", "Поле", "Протокол / Порт сервера", "Устройство / Серийный номер",
         "Протокол / APN", "Протокол / Производитель ✓", "Да", "Протокол / Устройство ✓", "Нет"},
    };
    // One language object serves both passes. Each pass selects a language, routes the text lookup
    // through it and calls ApplyTexts, so the captions change without showing the record again.
    TLanguage language(QString::fromLatin1(kXmlAppTag), LangFolder());
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        language.SelectLanguage(QString::fromUtf8(l.language));
        SetTextLookup([&language](const QString& key, const QString& def) {
            return language.GetText(key, def);
        });
        details.ApplyTexts();
        EXPECT_EQ(details.ConfigGrid->model()->headerData(0, Qt::Horizontal).toString(),
                  QString::fromUtf8(l.fieldHeader));
        const QMap<QString, QString> rows = Shown(details);
        EXPECT_EQ(rows.value(QString::fromUtf8(l.serverPort)), QStringLiteral("7001"));
        EXPECT_EQ(rows.value(QString::fromUtf8(l.serialNumber)), QStringLiteral("10000042"));
        EXPECT_EQ(rows.value(QString::fromUtf8(l.apn)), QStringLiteral("iot.example"));
        EXPECT_EQ(rows.value(QString::fromUtf8(l.manufacturerBox)), QString::fromUtf8(l.yes));
        EXPECT_EQ(rows.value(QString::fromUtf8(l.deviceBox)), QString::fromUtf8(l.no));
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            // Every key has its caption: none shows as the document's path.
            EXPECT_FALSE(it.key().contains(QLatin1String("Setting/")) ||
                         it.key().contains(QLatin1String("Timeout/")) ||
                         it.key().contains(QLatin1String("Battery/")) ||
                         it.key().contains(QLatin1String("Counters/")))
                << it.key().toStdString();
            // No value may hold the access code or a '<', so neither the secret nor any markup of
            // the saved text shows.
            EXPECT_FALSE(it.value().contains(QLatin1String("12345678"))) << it.key().toStdString();
            EXPECT_FALSE(it.value().contains(QLatin1Char('<'))) << it.key().toStdString();
        }
    }
}

// A record without a configuration hides the grid and shows a label with some text instead.
TEST_F(ConfigTabTest, ARecordWithoutConfigurationSaysSo) {
    TJournalRecord record;
    record.operation = 3;
    TJournalDetails details(nullptr);
    details.ShowRecord(record);
    EXPECT_TRUE(details.ConfigGrid->isHidden());
    EXPECT_FALSE(details.NoConfigLabel->isHidden());
    EXPECT_FALSE(details.NoConfigLabel->text().isEmpty());
}

} // namespace
