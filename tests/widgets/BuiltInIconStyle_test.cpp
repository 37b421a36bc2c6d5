// The style's tool bar pictures read straight from Qt's built-in images: the same pictures the
// style underneath shows when the desktop's icon theme has none, found without a plugin.

#include "widgets/BuiltInIconStyle.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The pictures the window's tool bar asks the style for.
const QStyle::StandardPixmap kToolBarPictures[] = {
    QStyle::SP_DialogCloseButton,
    QStyle::SP_DialogOpenButton,
    QStyle::SP_DialogSaveButton,
    QStyle::SP_ArrowDown,
    QStyle::SP_ArrowUp,
    QStyle::SP_BrowserStop,
    QStyle::SP_DriveNetIcon,
    QStyle::SP_ComputerIcon,
    QStyle::SP_FileDialogDetailedView,
    QStyle::SP_TitleBarMaxButton,
    QStyle::SP_ToolBarHorizontalExtensionButton,
};

// Renders the icon at a square size in the given mode and converts it to one pixel format, so two
// pictures compare by their pixels alone.
QImage Picture(const QIcon& icon, int size, QIcon::Mode mode) {
    return icon.pixmap(QSize(size, size), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Reads the process's memory map, a Linux file: any mapped path under an imageformats directory
// means a Qt image format plugin was loaded. Where the file cannot be opened the answer is false.
bool ImageFormatPluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

TEST(BuiltInIconStyleTest, EveryToolBarPictureIsTheStylesOwnAtEverySizeAndMode) {
    // No icon theme: the style underneath falls back to its built-in pictures.
    QIcon::setThemeSearchPaths({});
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    const TBuiltInIconStyle style(QStringLiteral("Fusion"));
    for (const QStyle::StandardPixmap picture : kToolBarPictures) {
        const QIcon ours = style.standardIcon(picture);
        const QIcon theirs = plain->standardIcon(picture);
        ASSERT_FALSE(ours.isNull()) << picture;
        // The same list of sizes, and below the same pixels at a range of sizes in each of three
        // modes.
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << picture;
        for (const int size : {16, 20, 24, 32, 40, 48, 64})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
                EXPECT_EQ(Picture(ours, size, mode), Picture(theirs, size, mode))
                    << "picture " << picture << ", size " << size << ", mode " << mode;
    }
}

TEST(BuiltInIconStyleTest, ThePicturesAreReadWithoutAnyImageFormatPlugin) {
    // A loaded plugin stays mapped for the rest of the process, so the check only means something
    // when none is loaded yet.
    if (ImageFormatPluginLoaded()) GTEST_SKIP() << "an earlier test of this process loaded one";
    const TBuiltInIconStyle style(QStringLiteral("Fusion"));
    for (const QStyle::StandardPixmap picture : kToolBarPictures)
        ASSERT_FALSE(style.standardIcon(picture).pixmap(20, 20).isNull()) << picture;
    // Every tool bar picture was drawn, and still no plugin got mapped.
    EXPECT_FALSE(ImageFormatPluginLoaded());
}

// Pictures outside the tool bar's list must match those of a plain Fusion style.
TEST(BuiltInIconStyleTest, OtherPicturesComeFromTheStyleUnderneath) {
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    const TBuiltInIconStyle style(QStringLiteral("Fusion"));
    for (const QStyle::StandardPixmap picture :
         {QStyle::SP_MessageBoxWarning, QStyle::SP_TitleBarCloseButton, QStyle::SP_DirIcon})
        EXPECT_EQ(Picture(style.standardIcon(picture), 32, QIcon::Normal),
                  Picture(plain->standardIcon(picture), 32, QIcon::Normal))
            << picture;
}

} // namespace
