#pragma once
// Self-sizing layout of the message box: from the measured message text and the current
// geometry of the picture and the buttons to the client size and the positions of everything.
// All figures in client pixels; divisions truncate toward zero.

#include <QRect>
#include <QSize>

struct TMessageLayoutInput {
    QSize text;   // the message text as measured with the label's font
    int labelTop; // the label's top edge
    QRect image;  // picture area
    QSize yesBtn; // size of YesBtn
    QSize noBtn;  // size of NoBtn
    bool noBtnVisible;
};

struct TMessageLayout {
    QSize client;
    QRect label;
    QRect yesBtn;
    QRect noBtn; // null when NoBtn is hidden
};

TMessageLayout ComputeMessageLayout(const TMessageLayoutInput& in);
