// LoadConfigText on any text, with or without its secrets (the first byte chooses), as a
// journal record's configuration or a commissioning template is loaded. A text that is refused
// changes nothing; an accepted one, saved without its secrets and loaded again into fresh
// pages, gives the same values, and the pages encode as usual.

#include "ConfigFile.h"
#include "FuzzCore.h"
#include "ModuleSession.h"
#include "PacketLink.h"
#include "ReadSteps.h"

namespace {

QList<TConfigValue> Values(const TModuleSession& session) {
    return ConfigValues(session.pages, session.config);
}

QList<TConfigValue> WithoutSecrets(QList<TConfigValue> values) {
    values.removeIf([](const TConfigValue& v) { return IsSecretConfigKey(v.key); });
    return values;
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
    FUZZ_CHECK(WithoutSecrets(Values(second)) == WithoutSecrets(loaded));

    const int r = EncodeAllPages(session.pages, session.config);
    FUZZ_CHECK(r == 0 || r == ManyParameters || r == TextNotInCodePage);
    return 0;
}
