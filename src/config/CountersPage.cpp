/*
 * Constructs the Counters page as a child widget that keeps a reference to the main form.
 */
#include "CountersPage.h"

#include "MainForm.h"

TCountersPage::TCountersPage(TMainForm& form, QWidget* parent) : QWidget(parent), form(form) {}

void TCountersPage::ApplyTexts() {}

void TCountersPage::CountersBtnClick(bool) {}

void TCountersPage::MirrorCounter1() {}
