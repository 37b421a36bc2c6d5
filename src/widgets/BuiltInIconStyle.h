#pragma once
// The application's style with the tool bar's standard pictures taken straight from the
// pictures built into Qt. The style would look each one up in the desktop's icon theme first
// (a search of its folders on every call) and then read the built-in files without saying their
// format, which loads every image format plugin to ask which of them reads the file: about a
// fifth of the window's start. The pictures are the same ones the style falls back to; the
// others come from the style underneath.

#include <QProxyStyle>
#include <map>

class TBuiltInIconStyle : public QProxyStyle {
public:
    // Over the style of this name (the application's: the desktop's or the one -style names).
    explicit TBuiltInIconStyle(const QString& baseStyleName);

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // The built-in picture for this standard picture; a null icon where there is none of ours.
    static QIcon BuiltInIcon(StandardPixmap picture);

private:
    mutable std::map<StandardPixmap, QIcon> icons; // read once each
};
