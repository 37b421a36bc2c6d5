#pragma once
// The Accumulations and Events tabs of the main window.

#include <QWidget>

class QTabWidget;
class TMainForm;

class TAccumulationsTab : public QWidget {
    Q_OBJECT
public:
    TAccumulationsTab(TMainForm& form, QWidget* parent);
    void ApplyTexts();
    // Tag (1 to 3) of the sub-page in front.
    int ActiveTag() const;

    QTabWidget* AccPageControl = nullptr;

private:
    TMainForm& form;
};

class TEventsTab : public QWidget {
    Q_OBJECT
public:
    TEventsTab(TMainForm& form, QWidget* parent);
    void ApplyTexts();
    int ActiveTag() const;

    QTabWidget* EventPageControl = nullptr;

private:
    TMainForm& form;
};
