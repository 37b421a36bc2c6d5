#pragma once
// Which control of the configuration pages shows each configuration-file key, and the marks a
// comparison leaves on the controls whose values differ.

#include "views/config/ConfigSteps.h"

#include <QHash>
#include <QSet>
#include <QString>

class QWidget;

struct TKeyControl {
    QWidget* control = nullptr;
    QWidget* page = nullptr; // the configuration page that holds it
};

// Every key of a configuration with its control ("Setting/Server/Port" → the server port's
// edit); the parameter list is the grid of selected parameters.
QHash<QString, TKeyControl> ConfigKeyControls(const TConfigPages& pages);

// The dynamic property that marks a control whose value differs.
inline constexpr char kDiffersProperty[] = "kvtDiffers";

// Marks one control (or takes the mark away): a highlighted background, kDiffersProperty.
void MarkControl(QWidget* control, bool differs);

// Marks the controls of `keys` (a highlighted background and kDiffersProperty) after clearing
// every earlier mark; returns the pages that hold a marked control.
QSet<QWidget*> MarkDifferingControls(const TConfigPages& pages, const QSet<QString>& keys);
void ClearDifferingControls(const TConfigPages& pages);
