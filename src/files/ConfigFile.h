#pragma once
// The keys of a configuration: everything the configuration pages show, written to and read
// from an XML store. Used on configuration files (.cfg) and on the settings file, which carries
// the pages from one run to the next.

#include "XmlFile.h"

#include <QByteArray>

class QString;
class TModuleSession;
struct TPageData;
struct TConfigImage;

// Document id and extension of a configuration file.
inline constexpr char kConfigDocId[] = "config";
inline constexpr char kConfigSuffix[] = "cfg";

// Groups below `start` (null: the root), in document order.
inline constexpr const char* kConfigGroups[] = {"Setting", "Timeout",  "Parameter",
                                                "Device",  "Counters", "Battery"};

// Brings the configuration image up to date from the page data (no exchange with the module),
// then replaces each group by a fresh one holding its keys. Write results are not looked at.
void SaveConfigKeys(TModuleSession& session, TMyXmlFile& store, TXmlElement start);

// Puts every key into its page data field; a missing group, key or unreadable value gives the
// key's load default. The parameter list area is decoded into the image and the parameter
// list's data. Nothing is sent to the module.
void LoadConfigKeys(TModuleSession& session, const TMyXmlFile& store, TXmlElement start);

// A configuration file: the page data saved to it in one atomic replace (a file this save
// created is removed again when it fails), or loaded from it. False on any failure; a load that
// fails changes nothing.
bool SaveConfigFile(TModuleSession& session, const QString& path);
bool LoadConfigFile(TModuleSession& session, const QString& path);

// The configuration as a configuration file holds it, without the access code and the cipher
// key ("Password/Hex", "Cipher/Hex"), for records kept outside the module. Encodes copies of the
// pages and the image: nothing the session shows changes.
QByteArray ConfigTextWithoutSecrets(const TPageData& pages, const TConfigImage& config);

// Loads a configuration document's text into the page data as a file load does, except that
// the access code and the cipher key keep the values the pages hold. False, with nothing
// changed, when the text is not a configuration document.
bool LoadConfigText(TModuleSession& session, const QByteArray& text);
