/*
 * Scales dialogs by the program's scale and centres their frames over the owner's window, falling
 * back to the main window.
 */
#include "DialogFrame.h"

#include "AppContext.h"
#include "ScaleWidgets.h"

#include <QWidget>

void ScaleDialog(QWidget* dialog) {
    const int scale = AppScale();
    if (scale > 0) ScaleWidgetTree(dialog, 100, scale);
}

// An owner frame of 800×600 at (100,50) and a 400×300 frame give (300,200).
QPoint CentredPosition(const QRect& ownerFrame, const QSize& frameSize) {
    return QPoint(ownerFrame.left() + (ownerFrame.width() - frameSize.width()) / 2,
                  ownerFrame.top() + (ownerFrame.height() - frameSize.height()) / 2);
}

void CentreOnOwner(QWidget* dialog, QWidget* owner) {
    if (!owner) owner = AppMainWindow();
    if (!owner || owner == dialog) return;
    owner = owner->window();
    dialog->move(CentredPosition(owner->frameGeometry(), dialog->frameGeometry().size()));
}
