/*
 * Draws each tool bar icon on a fresh 20 by 20 transparent pixmap with antialiasing, using a
 * shared ink colour and a white sheet colour, and wraps the result in a QIcon. Nothing is cached,
 * so every call paints the icon anew.
 */
#include "widgets/ToolIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QColor kInk(0x33, 0x4D, 0x80);
const QColor kSheet(0xFF, 0xFF, 0xFF);

QPixmap Blank() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon CompareIcon() {
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(kSheet);
    // Coordinates ending in .5 put the 1 px outlines on pixel centres, so antialiasing keeps them
    // sharp.
    painter.drawRect(QRectF(1.5, 2.5, 7, 15));
    painter.drawRect(QRectF(11.5, 2.5, 7, 15));
    painter.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.5));
    for (const qreal y : {7.0, 11.0, 15.0}) {
        painter.drawLine(QPointF(3, y - 1), QPointF(7, y - 1));
        // Each line is drawn one pixel above its listed y. On the right sheet the line at 6 runs
        // to 17, while the lines at 10 and 14 stop at 15, which makes the two sheets differ.
        painter.drawLine(QPointF(13, y - 1), QPointF(y < 10 ? 17 : 15, y - 1));
    }
    return QIcon(pixmap);
}

QIcon JournalIcon() {
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(QColor(0x5A, 0x7F, 0xB8));
    painter.drawRoundedRect(QRectF(3.5, 1.5, 13, 17), 1.5, 1.5);
    painter.setBrush(kSheet);
    painter.drawRect(QRectF(6.5, 3.5, 8, 13));
    painter.setPen(QPen(kInk, 1));
    for (const qreal y : {6.5, 9.5, 12.5})
        painter.drawLine(QPointF(8, y), QPointF(13, y));
    return QIcon(pixmap);
}

QIcon CommissionIcon() {
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(QColor(0xD8, 0xDE, 0xE8));
    // The three bars are drawn from bottom to top, 4 px apart and 5 px high, so they overlap by
    // one pixel and each upper bar is painted over the one below it.
    for (const qreal y : {12.5, 8.5, 4.5})
        painter.drawRoundedRect(QRectF(1.5, y, 12, 5), 1, 1);
    painter.setPen(QPen(QColor(0x1E, 0x90, 0x32), 2.2));
    painter.drawLine(QPointF(11, 13), QPointF(14, 17));
    painter.drawLine(QPointF(14, 17), QPointF(19, 9));
    return QIcon(pixmap);
}

QIcon AboutIcon() {
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1F, 0x4E, 0x9C), 1));
    painter.setBrush(QColor(0x3C, 0x78, 0xD8));
    painter.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSheet);
    painter.drawEllipse(QRectF(8.6, 4.2, 2.8, 2.8));
    painter.drawRoundedRect(QRectF(8.7, 8.2, 2.6, 7.8), 1, 1);
    return QIcon(pixmap);
}
