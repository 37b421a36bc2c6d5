/*
 * Widget page under the given parent, keeping the main form it is built with.
 */
#include "TimeoutsPage.h"

#include "MainForm.h"

TTimeoutsPage::TTimeoutsPage(TMainForm& form, QWidget* parent) : QWidget(parent), form(form) {}

void TTimeoutsPage::ApplyTexts() {}

void TTimeoutsPage::TimeoutsBtnClick(bool) {}

QLineEdit* TTimeoutsPage::EditOfItem(int) const {
    return nullptr;
}
