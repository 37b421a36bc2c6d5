/*
 * Constructs the Battery page as a child widget that keeps a reference to the main form it edits.
 */
#include "BatteryPage.h"

#include "MainForm.h"

TBatteryPage::TBatteryPage(TMainForm& form, QWidget* parent) : QWidget(parent), form(form) {}

void TBatteryPage::ApplyTexts() {}

void TBatteryPage::BatteryBtnClick(bool) {}

void TBatteryPage::cbBatteryClick() {}
void TBatteryPage::cbBatteryNewClick() {}
