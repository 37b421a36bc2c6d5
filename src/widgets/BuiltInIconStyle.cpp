#include "widgets/BuiltInIconStyle.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>
#include <QStyleOption>
#include <QWidget>
#include <vector>

namespace {

struct TBuiltInPicture {
    QStyle::StandardPixmap picture;
    const char* file;                 // in Qt's built-in pictures, without size and suffix
    std::initializer_list<int> sizes; // the sizes the file comes in, by width
    int heightPer16 = 16;             // the height at width 16 (the extension arrow is flat)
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
    {QStyle::SP_ToolBarHorizontalExtensionButton, "toolbar-ext-h", {8, 16, 32}, 10},
};

int Area(QSize size) {
    return size.width() * size.height();
}

// An icon of several files of one picture, each read only when a size needs it: a tool bar
// shows one size of each, and reading the largest ones costs more than all the rest. Sizes are
// chosen, scaled and drawn disabled the way Qt's own icons of several pixmaps do.
class TBuiltInIconEngine : public QIconEngine {
public:
    struct TFile {
        QString path;
        QSize size;
        QPixmap pixmap; // null until read
    };

    explicit TBuiltInIconEngine(std::vector<TFile> files) : files(std::move(files)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        TFile* file = BestFor(size);
        if (!file) return QPixmap();
        if (file->pixmap.isNull()) file->pixmap = Read(file->path);
        QPixmap picture = file->pixmap;
        if (picture.isNull()) return picture;
        QSize shown = picture.size();
        if (shown.width() > size.width() || shown.height() > size.height())
            shown.scale(size, Qt::KeepAspectRatio);
        const QString key = QStringLiteral("kvt_builtin_%1_%2_%3_%4x%5")
                                .arg(picture.cacheKey())
                                .arg(int(mode))
                                .arg(QGuiApplication::palette().cacheKey())
                                .arg(shown.width())
                                .arg(shown.height());
        QPixmap result;
        if (QPixmapCache::find(key, &result)) return result;
        result = picture.size() == shown
                     ? picture
                     : picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated =
                QApplication::style()->generatedIconPixmap(mode, result, &option);
            if (!generated.isNull()) result = generated;
        }
        QPixmapCache::insert(key, result);
        return result;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const TFile* file = BestFor(size);
        if (!file) return QSize();
        QSize shown = file->size;
        if (shown.width() > size.width() || shown.height() > size.height())
            shown.scale(size, Qt::KeepAspectRatio);
        return shown;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const TFile& file : files)
                sizes.append(file.size);
        return sizes;
    }

    QString key() const override { return QStringLiteral("KvtBuiltInIconEngine"); }
    QIconEngine* clone() const override { return new TBuiltInIconEngine(files); }
    bool isNull() override { return files.empty(); }

private:
    // The smallest file at least as large as asked for, else the largest; the first of equals.
    TFile* BestFor(QSize size) {
        const int wanted = Area(size);
        TFile* best = nullptr;
        for (TFile& file : files) {
            if (!best) {
                best = &file;
                continue;
            }
            const int a = Area(best->size);
            const int b = Area(file.size);
            const int chosen = std::min(a, b) >= wanted ? std::min(a, b) : std::max(a, b);
            if (chosen != a) best = &file;
        }
        return best;
    }

    static QPixmap Read(const QString& path) {
        // Read as PNG alone: a reader left to find the format asks every image plugin.
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        return QPixmap::fromImage(reader.read());
    }

    std::vector<TFile> files;
};

} // namespace

TBuiltInIconStyle::TBuiltInIconStyle(const QString& baseStyleName) : QProxyStyle(baseStyleName) {}

QIcon TBuiltInIconStyle::BuiltInIcon(StandardPixmap picture) {
    for (const TBuiltInPicture& entry : kPictures) {
        if (entry.picture != picture) continue;
        std::vector<TBuiltInIconEngine::TFile> files;
        for (const int size : entry.sizes) {
            const QString path =
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                    .arg(QLatin1String(entry.file))
                    .arg(size);
            if (!QFile::exists(path)) return QIcon(); // not this Qt's pictures: the style's own
            files.push_back({path, QSize(size, size * entry.heightPer16 / 16), QPixmap()});
        }
        return QIcon(new TBuiltInIconEngine(std::move(files)));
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
