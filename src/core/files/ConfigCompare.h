#pragma once
// Configurations compared value by value under their file keys: a write's read-back against
// what it wrote, the module against a file, one file against another.

#include "core/files/ConfigFile.h"

#include <QList>
#include <QSet>
#include <QString>

struct TConfigDifference {
    QString key;
    QString expected; // written, or the first file's
    QString actual;   // read back, or the second one's
    bool operator==(const TConfigDifference&) const = default;
};

// The keys whose texts differ, in the expected side's order; keys in `skip` and keys one side
// lacks are left out.
QList<TConfigDifference> CompareConfigValues(const QList<TConfigValue>& expected,
                                             const QList<TConfigValue>& actual,
                                             const QSet<QString>& skip = {});

// Keys a comparison with the module never looks at: what the module changes by itself (its
// clock, working time, counters and their difference, batteries), what it only reports (ID,
// software version, type), the check boxes that only say what a write sends (a read clears
// them), and the access code and cipher key, which a module takes but never gives back.
const QSet<QString>& KeysNotCompared();

// Keys a comparison of two configuration files leaves out: the module's clock and working time
// as they stood when each file was saved.
const QSet<QString>& KeysNotComparedBetweenFiles();

// The keys whose values operation `operation` (a whole write or one page's Write) sends with
// these page data and a read-back can check, as its encoders decide from the check boxes and
// the firmware version in the image; none for another operation.
QSet<QString> KeysWrittenBy(int operation, const TPageData& pages, const TConfigImage& image);

// A secret's value as a comparison shows it.
QString ShownConfigValue(const QString& key, const QString& value);
