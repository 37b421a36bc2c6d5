#include "DevicePage.h"

#include "MainForm.h"

TDevicePage::TDevicePage(TMainForm& form, QWidget* parent) : QWidget(parent), form(form) {}

void TDevicePage::ApplyTexts() {}

void TDevicePage::DeviceBtnClick(bool) {}

void TDevicePage::DeviceSerialNumberEditChange() {}
