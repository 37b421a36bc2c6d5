/*
 * Turns each poll's status snapshot into what the status dialog shows. RefreshStateDialog builds a
 * view with StatusView, ShowStatusView writes every text, hint and colour into the dialog's
 * fields, and then the dialog's Refreshed signal is emitted. A field's colour is set through the
 * Base role of its own palette, and every refresh sets the colour of the activated field and of
 * both battery percent fields again.
 */
#include "views/archives/StatusRefresh.h"

#include "core/session/StatusDecode.h"
#include "views/archives/StateDialog.h"

#include <QLineEdit>

namespace {

// Maps a field colour to an RGB value. Normal falls through to the widget's own Button colour, so
// an unmarked field takes the dialog's button shade rather than its usual edit background.
QColor ColourOf(TFieldColour colour, const QWidget* widget) {
    switch (colour) {
    case TFieldColour::Lime:
        return QColor(0x00, 0xFF, 0x00);
    case TFieldColour::Red:
        return QColor(0xFF, 0x00, 0x00);
    case TFieldColour::Yellow:
        return QColor(0xFF, 0xFF, 0x00);
    case TFieldColour::Silver:
        return QColor(0xC0, 0xC0, 0xC0);
    case TFieldColour::Normal:
        break;
    }
    return widget->palette().color(QPalette::Button);
}

// Changes Base, the role a line edit paints its background with, on a copy of the edit's palette
// and puts that copy back, so only this one field changes.
void SetColour(QLineEdit* edit, TFieldColour colour) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, ColourOf(colour, edit));
    edit->setPalette(palette);
}

} // namespace

void RefreshStateDialog(TStateDialog* dialog, const TStatusSnapshot& snapshot) {
    // With no dialog open nothing is written and no Refreshed signal is sent.
    if (dialog == nullptr) return;
    ShowStatusView(*dialog, StatusView(snapshot));
    emit dialog->Refreshed();
}

// Writes every field on each call, including the hidden pointer fields, so a value that is empty
// in the view clears whatever the last poll showed.
void ShowStatusView(TStateDialog& d, const TStatusView& view) {
    d.TotalTimeEdit->setText(view.totalTime);
    d.CurTimeEdit->setText(view.curTime);
    d.AlarmEdit->setText(view.alarm);
    d.ActivatedEdit->setText(view.activated);
    SetColour(d.ActivatedEdit, view.activatedColour);
    d.CurStateEdit->setText(view.curState);
    d.CurStateDescrEdit->setText(view.curStateDescr);
    d.CurStateDescrEdit->setToolTip(view.curStateHint);
    d.FailStateEdit->setText(view.failState);
    d.FailStateDescrEdit->setText(view.failStateDescr);
    d.FailStateDescrEdit->setToolTip(view.failStateHint);
    d.CSQEdit->setText(view.csq);
    d.CGATTEdit->setText(view.cgatt);
    d.SuccessCountEdit->setText(view.successCount);
    d.SuccessCountEdit->setToolTip(view.successHint);
    d.FailCountEdit->setText(view.failCount);
    d.FailCountEdit->setToolTip(view.failHint);
    d.Counter1Edit->setText(view.counter1);
    d.Time1Edit->setText(view.time1);
    d.Counter2Edit->setText(view.counter2);
    d.Time2Edit->setText(view.time2);
    d.DifferenceEdit->setText(view.difference);
    d.DifferenceTimeEdit->setText(view.differenceTime);
    // Pairs each battery's four edits with view.batteries[i] so that both batteries go through one
    // loop; only the percent field takes the view's colour.
    const struct {
        QLineEdit *hour, *current, *maximum, *percent;
    } batteries[2] = {
        {d.Battery1HourEdit, d.Battery1CurEdit, d.Battery1MaxEdit, d.Battery1Edit},
        {d.Battery2HourEdit, d.Battery2CurEdit, d.Battery2MaxEdit, d.Battery2Edit},
    };
    for (int i = 0; i < 2; ++i) {
        batteries[i].hour->setText(view.batteries[i].hour);
        batteries[i].current->setText(view.batteries[i].current);
        batteries[i].maximum->setText(view.batteries[i].maximum);
        batteries[i].percent->setText(view.batteries[i].percent);
        SetColour(batteries[i].percent, view.batteries[i].colour);
    }
    d.PointerEdit->setText(view.pointer);
    d.PointerPrevEdit->setText(view.pointerPrev);
}
