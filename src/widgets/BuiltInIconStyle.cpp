#include "widgets/BuiltInIconStyle.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <QStyleOption>
#include <QWidget>

namespace {

struct TBuiltInPicture {
    QStyle::StandardPixmap picture;
    const char* file;                 // in Qt's built-in pictures, without size and suffix
    std::initializer_list<int> sizes; // the sizes the file comes in, by width
};

// The standard pictures the window asks for, and the files the style shows for them.
const TBuiltInPicture kPictures[] = {
    {QStyle::SP_DialogCloseButton, "standardbutton-close", {16, 32, 128}},
    {QStyle::SP_DialogOpenButton, "standardbutton-open", {16, 32, 128}},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", {16, 32, 128}},
    {QStyle::SP_ArrowDown, "down", {16, 32, 128}},
    {QStyle::SP_ArrowUp, "up", {16, 32, 128}},
    {QStyle::SP_BrowserStop, "stop", {24, 32}},
    {QStyle::SP_DriveNetIcon, "networkdrive", {16}},
    {QStyle::SP_ComputerIcon, "computer", {16}},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed", {16, 32, 128}},
    {QStyle::SP_TitleBarMaxButton, "titlebar-max", {16, 32, 48}},
    {QStyle::SP_ToolBarHorizontalExtensionButton, "toolbar-ext-h", {8, 16, 32}},
};

} // namespace

TBuiltInIconStyle::TBuiltInIconStyle(const QString& baseStyleName) : QProxyStyle(baseStyleName) {}

QIcon TBuiltInIconStyle::BuiltInIcon(StandardPixmap picture) {
    for (const TBuiltInPicture& entry : kPictures) {
        if (entry.picture != picture) continue;
        QIcon icon;
        for (const int size : entry.sizes) {
            // Read as PNG alone: a reader left to find the format asks every image plugin.
            QImageReader reader(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                    .arg(QLatin1String(entry.file))
                    .arg(size),
                "png");
            reader.setAutoDetectImageFormat(false);
            const QPixmap pixmap = QPixmap::fromImage(reader.read());
            if (pixmap.isNull()) return QIcon(); // not this Qt's pictures: the style's own
            icon.addPixmap(pixmap);
        }
        return icon;
    }
    return QIcon();
}

QIcon TBuiltInIconStyle::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                      const QWidget* widget) const {
    // A tool bar laid out right to left has its arrow the other way round: the style's own.
    const bool rightToLeft = widget ? widget->layoutDirection() == Qt::RightToLeft
                                    : option && option->direction == Qt::RightToLeft;
    if (!rightToLeft) {
        auto kept = icons.find(picture);
        if (kept == icons.end()) kept = icons.emplace(picture, BuiltInIcon(picture)).first;
        if (!kept->second.isNull()) return kept->second;
    }
    return QProxyStyle::standardIcon(picture, option, widget);
}
