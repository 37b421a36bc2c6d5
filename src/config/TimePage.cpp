/*
 * A widget page placed under the given parent that keeps the main form it is constructed with.
 */
#include "TimePage.h"

#include "MainForm.h"

TTimePage::TTimePage(TMainForm& form, QWidget* parent) : QWidget(parent), form(form) {}

void TTimePage::ApplyTexts() {}

void TTimePage::TimeBtnClick(bool) {}

void TTimePage::cbCurrentPCTimeClick() {}
void TTimePage::cbCurrentTimeClick() {}
void TTimePage::cbDisableDSClick() {}
void TTimePage::cbAutoDSClick() {}
void TTimePage::cbSetDSClick() {}
