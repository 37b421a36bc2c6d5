/*
 * Lays out the message box in integer arithmetic. The width comes from the text and the picture,
 * with at least 200 px. The height comes from the lower bottom edge of the text and the picture,
 * plus the buttons and margins.
 */
#include "widgets/MessageLayout.h"

#include <algorithm>

TMessageLayout ComputeMessageLayout(const TMessageLayoutInput& in) {
    TMessageLayout out;
    // The label gets 5 px more than its text so that no glyph touches its edge.
    const int labelWidth = in.text.width() + 5;
    const int imageRight = in.image.x() + in.image.width();
    // Text 100 wide gives a label 105 wide, and with a 32 px picture that makes 105+32+50=187,
    // raised to 200.
    const int clientWidth = std::max(200, labelWidth + in.image.width() + 50);
    // The label is centred in the space right of the picture: with the picture ending at 48,
    // 48+(200-48-105)/2 = 71.
    const int labelLeft = imageRight + (clientWidth - imageRight - labelWidth) / 2;
    out.label = QRect(labelLeft, in.labelTop, labelWidth, in.text.height());

    int yesLeft;
    int noLeft = 0;
    if (in.noBtnVisible) {
        // The width is split into three gaps: buttons 75 wide in 200 give gaps of 16, No at 107,
        // and 18 at the right edge from the remainder.
        yesLeft = (clientWidth - in.yesBtn.width() - in.noBtn.width()) / 3;
        noLeft = 2 * yesLeft + in.yesBtn.width();
    } else {
        yesLeft = (clientWidth - in.yesBtn.width()) / 2;
    }

    const int labelBottom = in.labelTop + in.text.height();
    const int imageBottom = in.image.y() + in.image.height();
    const int bottom = (labelBottom > imageBottom ? labelBottom : imageBottom) + in.yesBtn.height();
    // The 32 extra pixels are 16 above the buttons and 16 below them, since buttonTop works out to
    // the lower content edge plus 16.
    const int clientHeight = bottom + 32;
    const int buttonTop = clientHeight - in.yesBtn.height() - 16;

    out.client = QSize(clientWidth, clientHeight);
    out.yesBtn = QRect(QPoint(yesLeft, buttonTop), in.yesBtn);
    if (in.noBtnVisible) out.noBtn = QRect(QPoint(noLeft, buttonTop), in.noBtn);
    return out;
}
