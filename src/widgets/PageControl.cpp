/*
 * Tab bar that paints each tab's shape through the style but draws its caption itself, centred at
 * the top in Arial. Tab sizes come from the same fonts. The scale set by SetScale divides font
 * heights and the tab width, so a larger scale gives smaller tabs. TPageControl only installs this
 * bar on its tab widget.
 */
#include "widgets/PageControl.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <algorithm>

namespace {
constexpr int kTabWidth = 125;
}

TPageTabBar::TPageTabBar(QWidget* parent) : QTabBar(parent) {
    setDrawBase(true);
    setExpanding(false);
}

void TPageTabBar::SetScale(int value) {
    // A zero or negative value falls back to 100, which also keeps the divisions below from
    // dividing by zero.
    scale = value > 0 ? value : 100;
    updateGeometry();
    update();
}

int TPageTabBar::TabFontHeight(bool active) const {
    // Example: at scale 100 the active font is 20 px and the others 15 px; at scale 125 integer
    // division gives 16 and 12.
    return (active ? 2000 : 1500) / scale;
}

QSize TPageTabBar::tabSizeHint(int index) const {
    QSize size = QTabBar::tabSizeHint(index);
    // The set tab width, widened where the active caption would not fit it.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(TabFontHeight(true));
    font.setWeight(QFont::Bold);
    // Every tab is measured with the active tab's bold font, so its width does not depend on which
    // tab is current. The extra 12 px gives the caption room around it.
    const int captionWidth = QFontMetrics(font).horizontalAdvance(tabText(index)) + 12;
    size.setWidth(std::max(kTabWidth * 100 / scale, captionWidth));
    size.setHeight(TabFontHeight(true) + 10 * 100 / scale);
    return size;
}

void TPageTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i)) continue;
        QStyleOptionTab option;
        initStyleOption(&option, i);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_TabBarTabShape, option);

        const bool active = i == currentIndex();
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(TabFontHeight(active));
        font.setWeight(active ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect rect = option.rect;
        QRect textRect(rect.left(), rect.top() + 2, rect.width(), rect.height() - 2);
        painter.setClipRect(rect);
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, caption);
        painter.setClipping(false);
    }
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent), tabs(new TPageTabBar(this)) {
    setTabBar(tabs);
}
