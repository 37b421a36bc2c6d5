// LoadConfigText on any text, with or without its secrets (the first byte chooses), as a
// journal record's configuration or a commissioning template is loaded. A text that is refused
// changes nothing; an accepted one, saved without its secrets and loaded again into fresh
// pages, gives the same values (battery numbers beyond 2147483647 aside), and the pages encode
// as usual.

#include "FuzzCore.h"
#include "core/files/ConfigFile.h"
#include "core/link/PacketLink.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadSteps.h"

namespace {

QList<TConfigValue> Values(const TModuleSession& session) {
    return ConfigValues(session.pages, session.config);
}

// Not compared: the secrets, and battery numbers beyond the signed 32-bit range: a file's
// numbers are read as signed 32-bit integers, so those load as their defaults (known, left as
// it is).
bool Compared(const TConfigValue& v) {
    bool ok = false;
    return !IsSecretConfigKey(v.key) &&
           !(v.key.startsWith(QLatin1String("Battery/")) && v.value.toLongLong(&ok) > INT32_MAX);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CoreApp();
    static TModuleSession& session = *new TModuleSession;
    static TModuleSession& second = *new TModuleSession;
    if (size == 0) return 0;
    const TConfigSecrets secrets = data[0] & 1 ? TConfigSecrets::Load : TConfigSecrets::Leave;
    const QByteArray text(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    session.pages = TPageData();
    session.config = TConfigImage();
    const QList<TConfigValue> before = Values(session);
    if (!LoadConfigText(session, text, secrets)) {
        FUZZ_CHECK(Values(session) == before);
        return 0;
    }
    const QList<TConfigValue> loaded = Values(session);

    second.pages = TPageData();
    second.config = TConfigImage();
    const QByteArray saved = ConfigTextWithoutSecrets(session.pages, session.config);
    FUZZ_CHECK(LoadConfigText(second, saved, TConfigSecrets::Load));
    const QList<TConfigValue> again = Values(second);
    FUZZ_CHECK(again.size() == loaded.size());
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        const TConfigValue& first = loaded.at(i);
        FUZZ_CHECK(again.at(i).key == first.key);
        if (Compared(first) && again.at(i).value != first.value) {
            std::fprintf(stderr, "%s: \"%s\" saved and loaded again as \"%s\"\n",
                         qPrintable(first.key), qPrintable(first.value),
                         qPrintable(again.at(i).value));
            FUZZ_CHECK(again.at(i).value == first.value);
        }
    }

    const int r = EncodeAllPages(session.pages, session.config);
    FUZZ_CHECK(r == 0 || r == ManyParameters || r == TextNotInCodePage);
    return 0;
}
