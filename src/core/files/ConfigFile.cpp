/*
 * Moves a session's page data to and from an XML configuration document, key by key, in
 * ConfigFields order. Saving encodes all pages into the image first. It then writes each key under
 * its group element in the form its TKeyForm calls for: a box, an integer, text, a scrambled
 * secret, or the parameter area as hexadecimal. Loading reads in two passes, keys not marked late
 * first and late ones after. It gives defaults for missing groups and unusable values, then
 * settles the boxes that exclude each other and rebuilds the parameter texts. Single-value access,
 * listing and the text without secrets all go through an in-memory document, so every path uses
 * the same encoding.
 */
#include "core/files/ConfigFile.h"

#include "core/files/ConfigCodec.h"
#include "core/files/FileTexts.h"
#include "core/session/DateTimeText.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadSteps.h"
#include "core/text/XmlFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>
#include <variant>

namespace {

using KeyForm = TKeyForm;
using TConfigKey = TConfigField;

// Uses the group's index into kConfigGroups, with a slash so the result names a child element
// path.
QString GroupPath(TConfigGroup group) {
    return QString::fromLatin1(kConfigGroups[int(group)]) + QLatin1Char('/');
}

// key.value returns a variant of pointers. std::get throws std::bad_variant_access when the key's
// form and the pointer type asked for disagree.
template <typename T> T& Field(TPageData& pages, const TConfigKey& key) {
    return *std::get<T*>(key.value(pages));
}

// The load default as a number: a box's 1 or 0, a list's item, a number field's value.
int FallbackNumber(const TConfigKey& key) {
    // A null or non-numeric fallback reads as 0.
    return QByteArray(key.fallback).toInt();
}

void SaveKey(TModuleSession& session, TMyXmlFile& store, TXmlElement group, const TConfigKey& key) {
    const QString path = QString::fromLatin1(key.path);
    TPageData& pages = session.pages;
    switch (key.form) {
    case KeyForm::Bool:
        store.WriteBool(group, path, Field<bool>(pages, key));
        break;
    case KeyForm::Index:
    case KeyForm::FirstItem:
        store.WriteInteger(group, path, Field<int>(pages, key));
        break;
    case KeyForm::Text:
    case KeyForm::Number:
    case KeyForm::TimeZone:
        store.WriteString(group, path, Field<QString>(pages, key));
        break;
    case KeyForm::Password:
        // Secrets are written scrambled, never in the clear; LoadKey reverses this with the same
        // addend.
        store.WriteString(group, path, ScrambleText(Field<QString>(pages, key), kPasswordAddend));
        break;
    case KeyForm::CipherKey:
        store.WriteString(group, path, ScrambleText(Field<QString>(pages, key), kCipherKeyAddend));
        break;
    case KeyForm::HexBlock:
        // The HexBlock key writes the whole parameter area from the image, always kParamAreaSize
        // bytes, and not from a page field.
        store.WriteString(group, path,
                          HexBlockText(session.config.paramArea.data(), kParamAreaSize));
        break;
    }
}

// `group` is null when the file lacks the group: every key then takes its default.
void LoadKey(TModuleSession& session, const TMyXmlFile& store, TXmlElement group,
             const TConfigKey& key) {
    const QString path = QString::fromLatin1(key.path);
    // When the group is null, every read returns the default without touching the store.
    const auto readInt = [&](int def) { return group ? store.ReadInteger(group, path, def) : def; };
    const auto readText = [&](const char* def) {
        // A null fallback becomes empty text.
        const QString fallback = QString::fromLatin1(def ? def : "");
        return group ? store.ReadString(group, path, fallback) : fallback;
    };
    TPageData& pages = session.pages;
    switch (key.form) {
    case KeyForm::Bool: {
        const bool def = FallbackNumber(key) != 0;
        Field<bool>(pages, key) = group ? store.ReadBool(group, path, def) : def;
        break;
    }
    case KeyForm::Index: {
        int index = readInt(FallbackNumber(key));
        // An index the list does not have cannot be shown: it counts as unreadable.
        if (index < 0 || index >= key.items) index = FallbackNumber(key);
        Field<int>(pages, key) = index;
        break;
    }
    case KeyForm::FirstItem:
        // This form is never read from the file; loading always resets it to the first item.
        Field<int>(pages, key) = 0;
        break;
    case KeyForm::Text:
        Field<QString>(pages, key) = readText(key.fallback);
        break;
    case KeyForm::Number:
        // The value is read as an integer and turned back into text, so the page gets
        // QString::number's form of it.
        Field<QString>(pages, key) = QString::number(readInt(FallbackNumber(key)));
        break;
    case KeyForm::Password:
        // Pairs that are not hexadecimal give an empty secret.
        Field<QString>(pages, key) = UnscrambleText(readText(key.fallback), kPasswordAddend);
        break;
    case KeyForm::CipherKey:
        Field<QString>(pages, key) = UnscrambleText(readText(key.fallback), kCipherKeyAddend);
        break;
    case KeyForm::TimeZone: {
        // The byte is read as signed, so a stored 254 becomes -2. The image keeps the raw byte, so
        // it and the page text agree.
        const auto zone = static_cast<int8_t>(static_cast<uint8_t>(readInt(FallbackNumber(key))));
        session.config.timeSync[1] = static_cast<uint8_t>(zone);
        Field<QString>(pages, key) = TimeZoneText(zone);
        break;
    }
    case KeyForm::HexBlock:
        // The decoded count is ignored: bytes past a bad pair stay zero.
        HexBlockToArea(readText(key.fallback), session.config.paramArea.data(), kParamAreaSize);
        break;
    }
}

bool IsSecret(const TConfigKey& key) {
    return key.form == KeyForm::Password || key.form == KeyForm::CipherKey;
}

void SaveKeys(TModuleSession& session, TMyXmlFile& store, TXmlElement start,
              TConfigSecrets secrets) {
    // The HexBlock key writes from session.config, so the image is encoded from the pages before
    // anything is written.
    EncodeAllPages(session.pages, session.config);
    std::optional<TConfigGroup> current;
    TXmlElement group;
    for (const TConfigKey& key : ConfigFields()) {
        // Keys of one group must be adjacent in ConfigFields. If a group came back later, its
        // second run would delete what the first run wrote.
        if (key.group != current) {
            current = key.group;
            // The old group is deleted first, so keys not written this time, such as secrets under
            // Leave, do not survive from an earlier document.
            store.DeleteKey(start, GroupPath(key.group));
            group = store.GetOrCreateElement(start, GroupPath(key.group));
        }
        // Without its group element a key would land on the start element: leave it out.
        if (group && !(secrets == TConfigSecrets::Leave && IsSecret(key)))
            SaveKey(session, store, group, key);
    }
}

void LoadKeys(TModuleSession& session, const TMyXmlFile& store, TXmlElement start,
              TConfigSecrets secrets) {
    // Late keys are loaded only after every other key in every group, so they land on fields the
    // first pass has already filled.
    for (const bool late : {false, true}) {
        std::optional<TConfigGroup> current;
        TXmlElement group;
        for (const TConfigKey& key : ConfigFields()) {
            if (key.group != current) {
                current = key.group;
                // A null group sends every key of that group to its default.
                group = store.FindElement(start, GroupPath(key.group));
            }
            if (key.late == late && !(secrets == TConfigSecrets::Leave && IsSecret(key)))
                LoadKey(session, store, group, key);
        }
    }
    // The boxes were ticked in the page's order: of the ones that exclude each other, the last
    // ticked stays.
    SettleTimeBoxes(session.pages.time);
    SettleBatteryBoxes(session.pages.battery);
    // This runs after both passes, so it sees the area the HexBlock key just decoded.
    session.pages.params.texts = ParamTextsOfArea(session.config.paramArea);
}

} // namespace

void SaveConfigKeys(TModuleSession& session, TMyXmlFile& store, TXmlElement start) {
    SaveKeys(session, store, start, TConfigSecrets::Load);
}

void LoadConfigKeys(TModuleSession& session, const TMyXmlFile& store, TXmlElement start) {
    LoadKeys(session, store, start, TConfigSecrets::Load);
}

// Works on a copy, so the encoding SaveKeys performs leaves the caller's pages and image
// unchanged. Any exception gives an empty text.
QByteArray ConfigTextWithoutSecrets(const TPageData& pages, const TConfigImage& config) {
    TModuleSession copy;
    copy.pages = pages;
    copy.config = config;
    try {
        TMyXmlFile store(TMyXmlFile::TInMemory{}, QByteArray(), QString::fromLatin1(kXmlAppTag),
                         QString::fromLatin1(kConfigDocId));
        SaveKeys(copy, store, TXmlElement(), TConfigSecrets::Leave);
        return store.Text();
    } catch (const std::exception&) {
        return QByteArray();
    }
}

bool LoadConfigText(TModuleSession& session, const QByteArray& text, TConfigSecrets secrets) {
    // Empty text is refused before any parsing.
    if (text.isEmpty()) return false;
    try {
        const TMyXmlFile store(TMyXmlFile::TInMemory{}, text, QString::fromLatin1(kXmlAppTag),
                               QString::fromLatin1(kConfigDocId));
        // Keys are loaded one at a time, so an exception partway through can leave the session
        // partly changed even though the call returns false.
        LoadKeys(session, store, TXmlElement(), secrets);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString KeyName(const TConfigKey& key) {
    return ConfigKeyName(key);
}

const TConfigKey* FindKey(const QString& name) {
    return ConfigFieldOfKey(name);
}

QStringList ConfigKeyNames() {
    QStringList names;
    for (const TConfigKey& key : ConfigFields())
        names << KeyName(key);
    return names;
}

bool IsSecretConfigKey(const QString& name) {
    const TConfigKey* key = FindKey(name);
    return key != nullptr && IsSecret(*key);
}

TConfigKeyKind ConfigKeyKind(const QString& name) {
    const TConfigKey* key = FindKey(name);
    // An unknown name counts as Text.
    if (key == nullptr) return TConfigKeyKind::Text;
    switch (key->form) {
    case KeyForm::Bool:
        return TConfigKeyKind::Flag;
    case KeyForm::Index:
    case KeyForm::FirstItem:
    case KeyForm::Number:
    case KeyForm::TimeZone:
        return TConfigKeyKind::Number;
    case KeyForm::Password:
    case KeyForm::CipherKey:
        return TConfigKeyKind::Secret;
    case KeyForm::HexBlock:
        return TConfigKeyKind::Hex;
    case KeyForm::Text:
        break;
    }
    return TConfigKeyKind::Text;
}

// Every value is read back from a saved in-memory document, so it is the text a file would hold.
// Any exception empties the whole list rather than leaving part of it.
QList<TConfigValue> ConfigValues(const TPageData& pages, const TConfigImage& config) {
    TModuleSession copy;
    copy.pages = pages;
    copy.config = config;
    QList<TConfigValue> values;
    try {
        TMyXmlFile store(TMyXmlFile::TInMemory{}, QByteArray(), QString::fromLatin1(kXmlAppTag),
                         QString::fromLatin1(kConfigDocId));
        SaveKeys(copy, store, TXmlElement(), TConfigSecrets::Load);
        for (const TConfigKey& key : ConfigFields()) {
            QString value = store.ReadString(store.FindElement(TXmlElement(), GroupPath(key.group)),
                                             QString::fromLatin1(key.path), QString());
            // The secrets compare as their clear text, not as the file's scrambled form.
            if (key.form == KeyForm::Password || key.form == KeyForm::CipherKey)
                value = Field<QString>(copy.pages, key);
            values.push_back({KeyName(key), value});
        }
    } catch (const std::exception&) {
        values.clear();
    }
    return values;
}

// Text-like forms, secrets included, come straight from the page. Other forms are saved through
// one key of a scratch document and read back as text.
QString ConfigValue(const TPageData& pages, const TConfigImage& config, const QString& name) {
    const TConfigKey* found = FindKey(name);
    if (found == nullptr) return QString();
    const TConfigKey& key = *found;
    switch (key.form) {
    // Saved as the page holds them (the secrets in the clear, as ConfigValues gives them).
    case KeyForm::Text:
    case KeyForm::Number:
    case KeyForm::TimeZone:
    case KeyForm::Password:
    case KeyForm::CipherKey:
        // The const_cast is needed only because Field takes a non-const reference; the page is
        // only read here.
        return Field<QString>(const_cast<TPageData&>(pages), key);
    default:
        break;
    }
    TModuleSession copy;
    copy.pages = pages;
    copy.config = config;
    try {
        TMyXmlFile store(TMyXmlFile::TInMemory{}, QByteArray(), QString::fromLatin1(kXmlAppTag),
                         QString::fromLatin1(kConfigDocId));
        // The pages are encoded first because the HexBlock form writes from the image.
        EncodeAllPages(copy.pages, copy.config);
        const TXmlElement group = store.GetOrCreateElement(TXmlElement(), GroupPath(key.group));
        SaveKey(copy, store, group, key);
        return store.ReadString(group, QString::fromLatin1(key.path), QString());
    } catch (const std::exception&) {
        return QString();
    }
}

// The value goes through a scratch document and then LoadKey, so it is checked the same way as on
// load: an out-of-range index falls back to its default, and a Number is parsed.
bool SetConfigValue(TModuleSession& session, const QString& name, const QString& value) {
    if (const TConfigKey* found = FindKey(name)) {
        const TConfigKey& key = *found;
        try {
            TMyXmlFile store(TMyXmlFile::TInMemory{}, QByteArray(), QString::fromLatin1(kXmlAppTag),
                             QString::fromLatin1(kConfigDocId));
            const TXmlElement group = store.GetOrCreateElement(TXmlElement(), GroupPath(key.group));
            const QString path = QString::fromLatin1(key.path);
            QString text = value;
            // Secrets are scrambled first so that LoadKey's unscramble gives back the clear text
            // that was passed in.
            if (key.form == KeyForm::Password) text = ScrambleText(value, kPasswordAddend);
            if (key.form == KeyForm::CipherKey) text = ScrambleText(value, kCipherKeyAddend);
            if (store.WriteString(group, path, text) != 0) return false;
            LoadKey(session, store, group, key);
            // LoadKeys' closing steps do not run here, so the parameter texts must be rebuilt from
            // the area directly.
            if (key.form == KeyForm::HexBlock)
                session.pages.params.texts = ParamTextsOfArea(session.config.paramArea);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

TReportResult SaveConfigFile(TModuleSession& session, const QString& path) {
    // Checked before the store is made, since making it may create the file.
    const bool existed = QFileInfo::exists(path);
    TReportResult result;
    try {
        // The file carries the access code and the cipher key: for its owner's eyes only.
        TMyXmlFile store(path, QString::fromLatin1(kXmlAppTag), QString::fromLatin1(kConfigDocId),
                         true, TFileAccess::OwnerOnly);
        SaveConfigKeys(session, store, TXmlElement());
        store.Save();
        return TReportResult::Success();
    } catch (const XmlStoreError& error) {
        // A file that is there but no configuration of ours is refused before anything is
        // written; any other failure is the system's.
        const bool foreign = error.Reason().isEmpty() &&
                             (error.Code() == XmlLoadFailed || error.Code() == XmlWrongDocument);
        result =
            TReportResult::Failure(foreign ? TReportStatus::BadInput : TReportStatus::WriteFailed,
                                   foreign                    ? Tr(kMainFormNotConfigFileText)
                                   : error.Reason().isEmpty() ? error.Message()
                                                              : error.Reason());
    } catch (const std::exception& error) {
        result =
            TReportResult::Failure(TReportStatus::BuildFailed, QString::fromUtf8(error.what()));
    }
    // A file this save created is not left behind half made.
    if (!existed) QFile::remove(path);
    return result;
}

bool LoadConfigFile(TModuleSession& session, const QString& path) {
    return LoadConfigFile(session, path, nullptr);
}

bool LoadConfigFile(TModuleSession& session, const QString& path, QString* reason) {
    // The system's words for a file that cannot be read at all.
    if (QFile file(path); !file.open(QIODevice::ReadOnly)) {
        if (reason != nullptr) *reason = file.errorString();
        return false;
    }
    try {
        const TMyXmlFile store(path, QString::fromLatin1(kXmlAppTag),
                               QString::fromLatin1(kConfigDocId), false);
        LoadConfigKeys(session, store, TXmlElement());
        return true;
    } catch (const XmlStoreError& error) {
        if (reason != nullptr)
            *reason = !error.Reason().isEmpty() ? error.Reason()
                      : error.Code() == XmlWrongDocument || error.Code() == XmlLoadFailed
                          ? Tr(kMainFormNotConfigFileText)
                          : error.Message();
        return false;
    } catch (const std::exception& error) {
        if (reason != nullptr) *reason = QString::fromUtf8(error.what());
        return false;
    }
}
