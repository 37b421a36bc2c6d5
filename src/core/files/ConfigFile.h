#pragma once
// The keys of a configuration: everything the configuration pages show, written to and read
// from an XML store. Used on configuration files (.cfg) and on the settings file, which carries
// the pages from one run to the next.

#include "core/files/ReportResult.h"
#include "core/session/ConfigFields.h"
#include "core/text/XmlFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TModuleSession;
struct TPageData;
struct TConfigImage;

// Document id and extension of a configuration file.
inline constexpr char kConfigDocId[] = "config";
inline constexpr char kConfigSuffix[] = "cfg";

// Brings the configuration image up to date from the page data (no exchange with the module),
// then replaces each group by a fresh one holding its keys. Write results are not looked at.
void SaveConfigKeys(TModuleSession& session, TMyXmlFile& store, TXmlElement start);

// Puts every key into its page data field; a missing group, key or unreadable value gives the
// key's load default. The parameter list area is decoded into the image and the parameter
// list's data. Nothing is sent to the module.
void LoadConfigKeys(TModuleSession& session, const TMyXmlFile& store, TXmlElement start);

// A configuration file: the page data saved to it whole or not at all (a file this save created
// is removed again when it fails; an old one stays as it was), or loaded from it. A save that
// fails says why (SaveFailure.h); a load that fails returns false and changes nothing.
TReportResult SaveConfigFile(TModuleSession& session, const QString& path);
bool LoadConfigFile(TModuleSession& session, const QString& path);
// The same; a load that fails puts its reason into `reason` (the system's words for a file that
// cannot be read, the program's for one that is not a configuration file).
bool LoadConfigFile(TModuleSession& session, const QString& path, QString* reason);

// The configuration as a configuration file holds it, without the access code and the cipher
// key ("Password/Hex", "Cipher/Hex"), for records kept outside the module. Encodes copies of the
// pages and the image: nothing the session shows changes.
QByteArray ConfigTextWithoutSecrets(const TPageData& pages, const TConfigImage& config);

// Whether a configuration text's access code and cipher key are loaded, or the pages keep
// their own (a record kept outside the module has none).
enum class TConfigSecrets { Leave, Load };

// Loads a configuration document's text into the page data as a file load does, the secrets as
// chosen. False, with nothing changed, when the text is not a configuration document.
bool LoadConfigText(TModuleSession& session, const QByteArray& text,
                    TConfigSecrets secrets = TConfigSecrets::Leave);

// One value of a configuration under its file key: the group, then the key's path
// ("Setting/Server/Port", "Device/Setting/SerialNumber").
struct TConfigValue {
    QString key;
    QString value;
    bool operator==(const TConfigValue&) const = default;
};

// Every key of the configuration, in document order, with its text as a configuration file holds
// it (copies of the pages and the image encoded first, as a save does: nothing the session shows
// changes). The access code and the cipher key stand in the clear: whoever shows them masks them.
QList<TConfigValue> ConfigValues(const TPageData& pages, const TConfigImage& config);
// One key's text as ConfigValues gives it, the others left unencoded; empty for a key no
// configuration has.
QString ConfigValue(const TPageData& pages, const TConfigImage& config, const QString& key);
// Every key, in document order.
QStringList ConfigKeyNames();
// Sets one key from its file text as a load does; the other keys keep their values. False for a
// key no configuration has.
bool SetConfigValue(TModuleSession& session, const QString& key, const QString& value);
// The access code and the cipher key.
bool IsSecretConfigKey(const QString& key);
// How a key's text reads: a check box's "1" or "0", a whole number (a list's item index, a
// number field, the time zone), a field's text as typed, a secret, the parameter list area in
// hexadecimal. Unknown keys read as text.
enum class TConfigKeyKind { Flag, Number, Text, Secret, Hex };
TConfigKeyKind ConfigKeyKind(const QString& key);
