/*
 * Scales dialogs by the application scale and centres them on their owner's top-level frame, or on
 * the main window when there is no owner.
 */
#include "widgets/DialogFrame.h"

#include "widgets/AppContext.h"
#include "widgets/ScaleWidgets.h"

#include <QWidget>

void ScaleDialog(QWidget* dialog) {
    const int scale = AppScale();
    if (scale > 0) ScaleWidgetTree(dialog, 100, scale);
}

// A dialog larger than its owner gets a negative offset: owner at (100, 50) and 800×600 with a
// 900×100 dialog gives (50, 300).
QPoint CentredPosition(const QRect& ownerFrame, const QSize& frameSize) {
    return QPoint(ownerFrame.left() + (ownerFrame.width() - frameSize.width()) / 2,
                  ownerFrame.top() + (ownerFrame.height() - frameSize.height()) / 2);
}

void CentreOnOwner(QWidget* dialog, QWidget* owner) {
    if (!owner) owner = AppMainWindow();
    if (!owner || owner == dialog) return;
    // A child widget passed as owner is replaced by its window, so the dialog is centred on the
    // whole window.
    owner = owner->window();
    dialog->move(CentredPosition(owner->frameGeometry(), dialog->frameGeometry().size()));
}
