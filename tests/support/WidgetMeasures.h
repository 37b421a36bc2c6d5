#pragma once
// What scaling sets on each widget of a tree, one line per widget in the order the tree holds
// them: font, least and largest size, layout margins and spacing, grid row height. Two trees
// that were scaled alike give the same lines.

#include <QHeaderView>
#include <QLayout>
#include <QWidget>
#include <sstream>
#include <string>

inline std::string ScaledMeasures(QWidget* root) {
    std::ostringstream out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (widget->isWindow() && widget != root) continue;
        out << widget->metaObject()->className() << ' ' << widget->objectName().toStdString()
            << " font " << widget->font().pointSizeF() << '/' << widget->font().pixelSize()
            << (widget->font().bold() ? " bold" : "") << " min " << widget->minimumWidth() << 'x'
            << widget->minimumHeight() << " max " << widget->maximumWidth() << 'x'
            << widget->maximumHeight();
        if (const QLayout* layout = widget->layout()) {
            const QMargins m = layout->contentsMargins();
            out << " margins " << m.left() << ',' << m.top() << ',' << m.right() << ','
                << m.bottom() << " spacing " << layout->spacing();
        }
        if (const auto* header = qobject_cast<QHeaderView*>(widget))
            out << " section " << header->defaultSectionSize();
        out << '\n';
    }
    return out.str();
}
