#pragma once
// What every dialog of the system does when it is created and shown: scaling by the main
// window's scale step, centring on its owner, and the ":" that labels carry.

#include "core/text/TextDef.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Scales a freshly built dialog by 100 / AppScale() (a no-op at step 100).
void ScaleDialog(QWidget* dialog);

// Top-left corner of a window of the given frame size centred on the owner's frame: owner left +
// (owner width - width) / 2, top likewise, divisions toward zero.
QPoint CentredPosition(const QRect& ownerFrame, const QSize& frameSize);

// Moves the dialog to the centre of owner; with no owner, of the main window; with neither the
// window system places it.
void CentreOnOwner(QWidget* dialog, QWidget* owner);
