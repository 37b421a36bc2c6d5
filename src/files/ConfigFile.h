#pragma once
// The keys of a configuration: everything the configuration pages show, written to and read
// from an XML store. Used on configuration files (.cfg) and on the settings file, which carries
// the pages from one run to the next.

#include "XmlFile.h"

class TMainForm;

// Groups below `start` (null: the root), in document order.
inline constexpr const char* kConfigGroups[] = {"Setting", "Timeout",  "Parameter",
                                                "Device",  "Counters", "Battery"};

// Brings the configuration image up to date from every page (no exchange with the module), then
// replaces each group by a fresh one holding its keys. Write results are not looked at.
void SaveConfigKeys(TMainForm& form, TMyXmlFile& store, TXmlElement start);

// Puts every key into its control; a missing group, key or unreadable value gives the key's
// load default. The parameter list area is decoded into the image and both parameter grids are
// rebuilt. Nothing is sent to the module.
void LoadConfigKeys(TMainForm& form, const TMyXmlFile& store, TXmlElement start);
