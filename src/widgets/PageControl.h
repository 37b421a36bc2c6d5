#pragma once
// The main window's page control with owner-drawn tabs: captions centred in Arial, the active
// tab larger and bold, both sized by the window's scale step.

#include <QTabBar>
#include <QTabWidget>

class TPageTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TPageTabBar(QWidget* parent = nullptr);
    void SetScale(int scale);
    int Scale() const { return scale; }
    // Font pixel heights at the current scale: 1500 / scale, 2000 / scale for the active tab.
    int TabFontHeight(bool active) const;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    int scale = 100;
};

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    TPageTabBar* PageTabBar() const { return tabs; }

private:
    TPageTabBar* tabs;
};
