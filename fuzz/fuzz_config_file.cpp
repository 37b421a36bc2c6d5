// LoadConfigKeys on an arbitrary configuration file: every key goes into the page data or takes
// its default, whatever the file holds; the pages then encode into the image as usual, or refuse
// what the module could not hold. No window: the file is loaded into a session of its own.

#include "FuzzSupport.h"
#include "core/files/ConfigFile.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadSteps.h"
#include "core/text/XmlFile.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TModuleSession& session = *new TModuleSession;
    const QString name = fuzz::WorkDir().filePath(QStringLiteral("input.cfg"));
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    try {
        const TMyXmlFile store(name, QString::fromLatin1(kXmlAppTag), QStringLiteral("config"),
                               false);
        LoadConfigKeys(session, store, TXmlElement());
        const int r = EncodeAllPages(session.pages, session.config);
        // A parameter list too long, or a text the module's code page cannot hold.
        FUZZ_CHECK(r == 0 || r == ManyParameters || r == TextNotInCodePage);
    } catch (const XmlStoreError& error) {
        FUZZ_CHECK(error.Code() >= XmlCreateFailed && error.Code() <= XmlSaveFailed);
    }
    return 0;
}
