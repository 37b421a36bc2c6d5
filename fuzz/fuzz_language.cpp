// The language scan over a folder holding an arbitrary file: the scan lists it, passes over it
// (no name) or skips it with a message, never raises, and selecting and reading any language
// it lists never fails.

#include "FuzzSupport.h"
#include "core/text/Language.h"
#include "core/text/XmlFile.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QString folder = [] {
        fuzz::App();
        const QString path = fuzz::WorkDir().filePath(QStringLiteral("lang"));
        QDir().mkpath(path);
        return path;
    }();
    {
        QFile file(folder + QStringLiteral("/input.xml"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    TLanguage language(QString::fromLatin1(kXmlAppTag), folder);
    FUZZ_CHECK(language.LanguageCount() + language.SkippedTexts().size() <= 1);
    for (int i = -1; i <= language.LanguageCount(); ++i) {
        const QString name = language.LanguageName(i);
        language.SelectLanguage(name);
        (void)language.GetText(QStringLiteral("MainForm/ReadConfigText"),
                               QStringLiteral("Read config"));
        (void)language.GetText(QStringLiteral("/"), QString());
        (void)language.PeekText(name, QStringLiteral("Common/WarningText"),
                                QStringLiteral("Warning"));
    }
    return 0;
}
