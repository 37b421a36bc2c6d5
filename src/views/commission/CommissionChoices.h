#pragma once
// What the Commissioning dialog was left with, given to its next opening in the same window. The
// box that goes on without the journal is left out: that is said anew each time.

#include <QString>
#include <QStringList>

struct TCommissionChoices {
    QStringList ports; // ticked, in the list's order; none: the window's port
    QString templatePath;
    QString listPath;
    QString matchKey;
    bool verify = true;
};
