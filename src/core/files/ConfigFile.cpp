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
#include <variant>

namespace {

enum class KeyForm {
    Bool,      // check box, "1" / "0"
    Index,     // drop-down list item index
    FirstItem, // item index written, never read back: the list takes its first item
    Text,      // field text, unchanged
    Number,    // field text written unchanged, read as an integer
    Password,  // scrambled access code
    CipherKey, // scrambled encryption key
    TimeZone,  // edit text written, read as one signed byte
    HexBlock,  // the parameter list area of the image, as element text
};

enum Group { Setting, Timeout, Parameter, Device, Counters, Battery };

// The page data field of a key: a check box's flag, a list's item index or a text.
using TFieldRef = std::variant<std::monostate, bool*, int*, QString*>;

struct TConfigKey {
    Group group;
    const char* path;
    KeyForm form;
    TFieldRef (*field)(TPageData&); // null for the hex block
    int number;                     // default of Bool, Index, Number and TimeZone
    const char* text;               // default of Text
    // Read after all other keys: on the page, ticking a daylight saving flag fills its preset
    // dates, which must not replace the dates the file holds.
    bool late = false;
    int items = 0; // entries of an Index key's list
};

#define KVT_FIELD(name) [](TPageData& d) -> TFieldRef { return &d.name; }

// Every key in document order.
// clang-format off
const TConfigKey kConfigKeys[] = {
    {Setting, "Manufacturer/Enable", KeyForm::Bool, KVT_FIELD(protocol.manufacturer), 1, nullptr},
    {Setting, "Manufacturer/Text", KeyForm::Text, KVT_FIELD(protocol.manufacturerText), 0, "ORB"},
    {Setting, "Device/Enable", KeyForm::Bool, KVT_FIELD(protocol.device), 1, nullptr},
    {Setting, "Device/Index", KeyForm::FirstItem, KVT_FIELD(protocol.deviceCode), 0, nullptr},
    {Setting, "SerialNumber/Enable", KeyForm::Bool, KVT_FIELD(protocol.serialNumber), 1, nullptr},
    {Setting, "SerialNumber/Use", KeyForm::Bool, KVT_FIELD(protocol.useSerialNumber), 0, nullptr},
    {Setting, "SerialNumber/Text", KeyForm::Text, KVT_FIELD(protocol.serialNumberText), 0, "00000000"},
    {Setting, "NetAddr/Enable", KeyForm::Bool, KVT_FIELD(protocol.netAddr), 0, nullptr},
    {Setting, "NetAddr/Use", KeyForm::Bool, KVT_FIELD(protocol.useNetAddr), 0, nullptr},
    {Setting, "NetAddr/Text", KeyForm::Text, KVT_FIELD(protocol.netAddrText), 0, "0"},
    {Setting, "Password/Enable", KeyForm::Bool, KVT_FIELD(protocol.password), 0, nullptr},
    {Setting, "Password/Hex", KeyForm::Password, KVT_FIELD(protocol.accessCode), 0, ""},
    {Setting, "Cipher/Enable", KeyForm::Bool, KVT_FIELD(protocol.cipher), 0, nullptr},
    {Setting, "Cipher/Index", KeyForm::Index, KVT_FIELD(protocol.cipherType), 0, nullptr, false, kCipherCount},
    {Setting, "Cipher/Hex", KeyForm::CipherKey, KVT_FIELD(protocol.cipherKey), 0, ""},
    {Setting, "WaitCommand/Enable", KeyForm::Bool, KVT_FIELD(protocol.waitCommand), 0, nullptr},
    {Setting, "FullDataSend", KeyForm::Bool, KVT_FIELD(protocol.fullDataSend), 0, nullptr},
    {Setting, "Operator/Scrambling", KeyForm::Index, KVT_FIELD(protocol.scrambling), 1, nullptr, false, kBooleanListCount},
    {Setting, "Operator/Avoid", KeyForm::Index, KVT_FIELD(protocol.avoid), 1, nullptr, false, kBooleanListCount},
    {Setting, "Operator/Code", KeyForm::Text, KVT_FIELD(protocol.operatorCode), 0, "25701"},
    {Setting, "Operator/APN", KeyForm::Text, KVT_FIELD(protocol.apn), 0, "nbiot"},
    {Setting, "Client/Port", KeyForm::Number, KVT_FIELD(protocol.clientPort), 5555, nullptr},
    {Setting, "Server/Type", KeyForm::Index, KVT_FIELD(protocol.serverType), 0, nullptr, false, kServerTypeCount},
    {Setting, "Server/Address", KeyForm::Text, KVT_FIELD(protocol.serverAddress), 0, "127.0.0.1"},
    {Setting, "Server/Port", KeyForm::Number, KVT_FIELD(protocol.serverPort), 9999, nullptr},

    {Timeout, "Period", KeyForm::Index, KVT_FIELD(protocol.period), 18, nullptr, false, kPeriodCount},
    {Timeout, "PlusHour", KeyForm::Number, KVT_FIELD(protocol.plusHour), 0, nullptr},
    {Timeout, "PlusMin", KeyForm::Number, KVT_FIELD(protocol.plusMin), 0, nullptr},
    {Timeout, "Random", KeyForm::Number, KVT_FIELD(protocol.randomTimeout), 0, nullptr},
    {Timeout, "Error", KeyForm::Number, KVT_FIELD(protocol.errorTimeout), 60, nullptr},
    {Timeout, "ErrorNumber", KeyForm::Number, KVT_FIELD(protocol.errorNumber), 3, nullptr},
    {Timeout, "WaitCommand", KeyForm::Number, KVT_FIELD(protocol.waitCommandTimeout), 10000, nullptr},
    {Timeout, "Repeate/Enable", KeyForm::Bool, KVT_FIELD(protocol.repeatSend), 0, nullptr},
    {Timeout, "Repeate/Count", KeyForm::Number, KVT_FIELD(protocol.repeatCount), 3, nullptr},
    {Timeout, "Repeate/Timeout", KeyForm::Number, KVT_FIELD(protocol.repeatTimeout), 3000, nullptr},
    {Timeout, "Module/RxTimeout", KeyForm::Number, KVT_FIELD(protocol.moduleRxTimeout), 20, nullptr},
    {Timeout, "Module/AnswerTimeout", KeyForm::Number, KVT_FIELD(protocol.moduleAnswerTimeout), 3000, nullptr},
    {Timeout, "Module/RepeateAT", KeyForm::Number, KVT_FIELD(protocol.repeatAt), 3, nullptr},
    {Timeout, "Module/NetworkTimeout", KeyForm::Number, KVT_FIELD(protocol.networkTimeout), 120, nullptr},
    {Timeout, "Module/SendTimeout", KeyForm::Number, KVT_FIELD(protocol.sendTimeout), 3000, nullptr},

    {Parameter, "Hex/", KeyForm::HexBlock, nullptr, 0, ""},

    {Device, "Setting/ID", KeyForm::Text, KVT_FIELD(device.id), 0, ""},
    {Device, "Setting/SoftVer", KeyForm::Text, KVT_FIELD(device.softwareVersion), 0, ""},
    {Device, "Setting/Type", KeyForm::Text, KVT_FIELD(device.type), 0, ""},
    {Device, "Setting/AssemblyData", KeyForm::Text, KVT_FIELD(device.manufactureDate), 0, ""},
    {Device, "Setting/SerialNumber", KeyForm::Text, KVT_FIELD(device.serialNumber), 0, ""},
    {Device, "Setting/NetAdr", KeyForm::Text, KVT_FIELD(device.netAddress), 0, ""},
    {Device, "Setting/UserID", KeyForm::Text, KVT_FIELD(device.userId), 0, ""},
    {Device, "Setting/SetDevice", KeyForm::Bool, KVT_FIELD(device.setDevice), 0, nullptr},
    {Device, "Setting/SetManuf", KeyForm::Bool, KVT_FIELD(device.setManufactureDate), 0, nullptr},
    {Device, "Time/CurrentTime", KeyForm::Text, KVT_FIELD(time.currentTime), 0, ""},
    {Device, "Time/WorkingTime", KeyForm::Text, KVT_FIELD(time.workingTime), 0, ""},
    {Device, "Time/TimeSync", KeyForm::Bool, KVT_FIELD(time.timeSync), 1, nullptr},
    {Device, "Time/TimeZone", KeyForm::TimeZone, KVT_FIELD(time.timeZone), 3, nullptr},
    {Device, "Time/LowerLimit", KeyForm::Text, KVT_FIELD(time.lowerLimit), 0, "0"},
    {Device, "Time/UpperLimit", KeyForm::Text, KVT_FIELD(time.upperLimit), 0, "0"},
    {Device, "Time/SummerTime", KeyForm::Text, KVT_FIELD(time.daylightBegin), 0, "", true},
    {Device, "Time/WinterTime", KeyForm::Text, KVT_FIELD(time.daylightEnd), 0, "", true},
    {Device, "Time/PCTimeFlag", KeyForm::Bool, KVT_FIELD(time.setPcClock), 0, nullptr},
    {Device, "Time/CTTimeFlag", KeyForm::Bool, KVT_FIELD(time.setPageClock), 0, nullptr},
    {Device, "Time/DisableDSFlag", KeyForm::Bool, KVT_FIELD(time.disableDs), 0, nullptr},
    {Device, "Time/AutoDSFlag", KeyForm::Bool, KVT_FIELD(time.autoDs), 0, nullptr},
    {Device, "Time/SetDSFlag", KeyForm::Bool, KVT_FIELD(time.setDs), 0, nullptr},
    {Device, "Timeout/PollingPeriod", KeyForm::Text, KVT_FIELD(timeouts.timing[0]), 0, ""},
    {Device, "Timeout/DeactPeriod", KeyForm::Text, KVT_FIELD(timeouts.timing[1]), 0, ""},
    {Device, "Timeout/LightingTime", KeyForm::Text, KVT_FIELD(timeouts.timing[2]), 0, ""},
    {Device, "Timeout/DelayBefore", KeyForm::Text, KVT_FIELD(timeouts.timing[3]), 0, ""},
    {Device, "Timeout/DelayBetween", KeyForm::Text, KVT_FIELD(timeouts.timing[4]), 0, ""},
    {Device, "Timeout/NoiseFilter", KeyForm::Text, KVT_FIELD(timeouts.timing[5]), 0, ""},
    {Device, "Timeout/ActivationTimeout", KeyForm::Text, KVT_FIELD(timeouts.timing[6]), 0, ""},
    {Device, "Timeout/DeactivationTimeout", KeyForm::Text, KVT_FIELD(timeouts.timing[7]), 0, ""},
    {Device, "Timeout/OptoOnTimeout", KeyForm::Text, KVT_FIELD(timeouts.timing[8]), 0, ""},
    {Device, "Timeout/OptoOffTimeout", KeyForm::Text, KVT_FIELD(timeouts.timing[9]), 0, ""},

    {Counters, "WeightMul1", KeyForm::Text, KVT_FIELD(counters.weight1Multiplier), 0, ""},
    {Counters, "WeightDiv1", KeyForm::Text, KVT_FIELD(counters.weight1Divider), 0, ""},
    {Counters, "WeightMul2", KeyForm::Text, KVT_FIELD(counters.weight2Multiplier), 0, ""},
    {Counters, "WeightDiv2", KeyForm::Text, KVT_FIELD(counters.weight2Divider), 0, ""},
    {Counters, "Difference", KeyForm::Text, KVT_FIELD(counters.difference), 0, ""},
    {Counters, "Counter1", KeyForm::Text, KVT_FIELD(counters.counter1), 0, ""},
    {Counters, "Counter2", KeyForm::Text, KVT_FIELD(counters.counter2), 0, ""},
    {Counters, "Maximum1", KeyForm::Text, KVT_FIELD(counters.max1), 0, ""},
    {Counters, "Maximum2", KeyForm::Text, KVT_FIELD(counters.max2), 0, ""},
    {Counters, "CountersFlag", KeyForm::Bool, KVT_FIELD(counters.set), 0, nullptr},

    {Battery, "Max1", KeyForm::Number, KVT_FIELD(battery.battery1Max), 1200000, nullptr},
    {Battery, "Cur1", KeyForm::Number, KVT_FIELD(battery.battery1Current), 1200000, nullptr},
    {Battery, "Max2", KeyForm::Number, KVT_FIELD(battery.battery2Max), 17000000, nullptr},
    {Battery, "Cur2", KeyForm::Number, KVT_FIELD(battery.battery2Current), 17000000, nullptr},
    {Battery, "BatteryFlag", KeyForm::Bool, KVT_FIELD(battery.set), 0, nullptr},
    {Battery, "BatteryNewFlag", KeyForm::Bool, KVT_FIELD(battery.replaced), 0, nullptr},
};
// clang-format on

#undef KVT_FIELD

QString GroupPath(Group group) {
    return QString::fromLatin1(kConfigGroups[group]) + QLatin1Char('/');
}

template <typename T> T& Field(TPageData& pages, const TConfigKey& key) {
    return *std::get<T*>(key.field(pages));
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
        store.WriteString(group, path, ScrambleText(Field<QString>(pages, key), kPasswordAddend));
        break;
    case KeyForm::CipherKey:
        store.WriteString(group, path, ScrambleText(Field<QString>(pages, key), kCipherKeyAddend));
        break;
    case KeyForm::HexBlock:
        store.WriteString(group, path,
                          HexBlockText(session.config.paramArea.data(), kParamAreaSize));
        break;
    }
}

// `group` is null when the file lacks the group: every key then takes its default.
void LoadKey(TModuleSession& session, const TMyXmlFile& store, TXmlElement group,
             const TConfigKey& key) {
    const QString path = QString::fromLatin1(key.path);
    const auto readInt = [&](int def) { return group ? store.ReadInteger(group, path, def) : def; };
    const auto readText = [&](const char* def) {
        const QString fallback = QString::fromLatin1(def ? def : "");
        return group ? store.ReadString(group, path, fallback) : fallback;
    };
    TPageData& pages = session.pages;
    switch (key.form) {
    case KeyForm::Bool: {
        const bool def = key.number != 0;
        Field<bool>(pages, key) = group ? store.ReadBool(group, path, def) : def;
        break;
    }
    case KeyForm::Index: {
        int index = readInt(key.number);
        // An index the list does not have cannot be shown: it counts as unreadable.
        if (index < 0 || index >= key.items) index = key.number;
        Field<int>(pages, key) = index;
        break;
    }
    case KeyForm::FirstItem:
        Field<int>(pages, key) = 0;
        break;
    case KeyForm::Text:
        Field<QString>(pages, key) = readText(key.text);
        break;
    case KeyForm::Number:
        Field<QString>(pages, key) = QString::number(readInt(key.number));
        break;
    case KeyForm::Password:
        Field<QString>(pages, key) = UnscrambleText(readText(key.text), kPasswordAddend);
        break;
    case KeyForm::CipherKey:
        Field<QString>(pages, key) = UnscrambleText(readText(key.text), kCipherKeyAddend);
        break;
    case KeyForm::TimeZone: {
        const auto zone = static_cast<int8_t>(static_cast<uint8_t>(readInt(key.number)));
        session.config.timeSync[1] = static_cast<uint8_t>(zone);
        Field<QString>(pages, key) = TimeZoneText(zone);
        break;
    }
    case KeyForm::HexBlock:
        HexBlockToArea(readText(key.text), session.config.paramArea.data(), kParamAreaSize);
        break;
    }
}

bool IsSecret(const TConfigKey& key) {
    return key.form == KeyForm::Password || key.form == KeyForm::CipherKey;
}

void SaveKeys(TModuleSession& session, TMyXmlFile& store, TXmlElement start,
              TConfigSecrets secrets) {
    EncodeAllPages(session.pages, session.config);
    int current = -1;
    TXmlElement group;
    for (const TConfigKey& key : kConfigKeys) {
        if (key.group != current) {
            current = key.group;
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
    for (const bool late : {false, true}) {
        int current = -1;
        TXmlElement group;
        for (const TConfigKey& key : kConfigKeys) {
            if (key.group != current) {
                current = key.group;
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
    session.pages.params.texts = ParamTextsOfArea(session.config.paramArea);
}

} // namespace

void SaveConfigKeys(TModuleSession& session, TMyXmlFile& store, TXmlElement start) {
    SaveKeys(session, store, start, TConfigSecrets::Load);
}

void LoadConfigKeys(TModuleSession& session, const TMyXmlFile& store, TXmlElement start) {
    LoadKeys(session, store, start, TConfigSecrets::Load);
}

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
    if (text.isEmpty()) return false;
    try {
        const TMyXmlFile store(TMyXmlFile::TInMemory{}, text, QString::fromLatin1(kXmlAppTag),
                               QString::fromLatin1(kConfigDocId));
        LoadKeys(session, store, TXmlElement(), secrets);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString KeyName(const TConfigKey& key) {
    return GroupPath(key.group) + QString::fromLatin1(key.path);
}

// Each key under its name: a list check looks keys up for every value of every row.
const TConfigKey* FindKey(const QString& name) {
    static const QHash<QString, const TConfigKey*> index = [] {
        QHash<QString, const TConfigKey*> keys;
        for (const TConfigKey& key : kConfigKeys)
            keys.insert(KeyName(key), &key);
        return keys;
    }();
    return index.value(name, nullptr);
}

QStringList ConfigKeyNames() {
    QStringList names;
    for (const TConfigKey& key : kConfigKeys)
        names << KeyName(key);
    return names;
}

bool IsSecretConfigKey(const QString& name) {
    const TConfigKey* key = FindKey(name);
    return key != nullptr && IsSecret(*key);
}

TConfigKeyKind ConfigKeyKind(const QString& name) {
    const TConfigKey* key = FindKey(name);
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

QList<TConfigValue> ConfigValues(const TPageData& pages, const TConfigImage& config) {
    TModuleSession copy;
    copy.pages = pages;
    copy.config = config;
    QList<TConfigValue> values;
    try {
        TMyXmlFile store(TMyXmlFile::TInMemory{}, QByteArray(), QString::fromLatin1(kXmlAppTag),
                         QString::fromLatin1(kConfigDocId));
        SaveKeys(copy, store, TXmlElement(), TConfigSecrets::Load);
        for (const TConfigKey& key : kConfigKeys) {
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
        EncodeAllPages(copy.pages, copy.config);
        const TXmlElement group = store.GetOrCreateElement(TXmlElement(), GroupPath(key.group));
        SaveKey(copy, store, group, key);
        return store.ReadString(group, QString::fromLatin1(key.path), QString());
    } catch (const std::exception&) {
        return QString();
    }
}

bool SetConfigValue(TModuleSession& session, const QString& name, const QString& value) {
    if (const TConfigKey* found = FindKey(name)) {
        const TConfigKey& key = *found;
        try {
            TMyXmlFile store(TMyXmlFile::TInMemory{}, QByteArray(), QString::fromLatin1(kXmlAppTag),
                             QString::fromLatin1(kConfigDocId));
            const TXmlElement group = store.GetOrCreateElement(TXmlElement(), GroupPath(key.group));
            const QString path = QString::fromLatin1(key.path);
            QString text = value;
            if (key.form == KeyForm::Password) text = ScrambleText(value, kPasswordAddend);
            if (key.form == KeyForm::CipherKey) text = ScrambleText(value, kCipherKeyAddend);
            if (store.WriteString(group, path, text) != 0) return false;
            LoadKey(session, store, group, key);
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
    const bool existed = QFileInfo::exists(path);
    TReportResult result;
    try {
        TMyXmlFile store(path, QString::fromLatin1(kXmlAppTag), QString::fromLatin1(kConfigDocId),
                         true);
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
