#include "ArchiveTabs.h"

#include <QTabWidget>
#include <QVBoxLayout>

TAccumulationsTab::TAccumulationsTab(TMainForm& form, QWidget* parent)
    : QWidget(parent), form(form) {
    auto* layout = new QVBoxLayout(this);
    AccPageControl = new QTabWidget(this);
    layout->addWidget(AccPageControl);
}

void TAccumulationsTab::ApplyTexts() {}

int TAccumulationsTab::ActiveTag() const {
    return AccPageControl->currentIndex() + 1;
}

TEventsTab::TEventsTab(TMainForm& form, QWidget* parent) : QWidget(parent), form(form) {
    auto* layout = new QVBoxLayout(this);
    EventPageControl = new QTabWidget(this);
    layout->addWidget(EventPageControl);
}

void TEventsTab::ApplyTexts() {}

int TEventsTab::ActiveTag() const {
    return EventPageControl->currentIndex() + 1;
}
