// The main window's side of the journal view: opening it and loading a record's configuration
// into the pages.

#include "app/window/MainForm.h"

#include "core/files/ConfigFile.h"
#include "core/journal/JournalReport.h"
#include "core/text/CommonTexts.h"
#include "views/journal/JournalView.h"
#include "views/journal/JournalViewTexts.h"
#include "widgets/DialogFrame.h"
#include "widgets/FitScrollArea.h"
#include "widgets/PageControl.h"

void TMainForm::JournalActionExecute() {
    if (journalView) {
        journalView->showNormal();
        journalView->raise();
        journalView->activateWindow();
        return;
    }
    TJournalViewHost host;
    host.location = journalLocation;
    host.loadConfiguration = [this](const TJournalRecord& record) {
        return LoadJournalConfiguration(record);
    };
    host.showInfo = [this](const QString& text) {
        ShowInfo(text, palette().color(QPalette::Button));
    };
    host.showError = [this](const QString& text) {
        ShowMessageBox(Tr(kCommonErrorText), text, mkMessage);
    };
    // Modeless: the journal stays open beside the window while the user works.
    auto* view = new TJournalView(std::move(host), this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    ScaleDialog(view);
    view->resize(view->size().boundedTo(AvailableWindowSize(this)));
    CentreOnOwner(view, this);
    view->show();
    journalView = view;
}

bool TMainForm::LoadJournalConfiguration(const TJournalRecord& record) {
    if (IsRunning()) {
        ShowMessageBox(Tr(kCommonWarningText), Tr(kJournalBusyText), mkMessage);
        return false;
    }
    // The access code and cipher key kept are the ones the pages show, typed or not.
    TakeAllPages(ConfigPages());
    if (!LoadConfigText(session, record.configuration)) {
        ShowAllPages(ConfigPages());
        ShowMessageBox(Tr(kCommonErrorText), Tr(kJournalNotLoadedText), mkMessage);
        return false;
    }
    ShowAllPages(ConfigPages());
    PageControl->setCurrentWidget(ConfigTabSheet);
    ShowInfo(Tr(kJournalLoadedText), palette().color(QPalette::Button));
    const QString module = !record.serialNumber.isEmpty() ? record.serialNumber
                           : !record.deviceId.isEmpty()   ? record.deviceId
                                                          : record.port;
    ShowValuesSource(kJournalValuesText, {JournalTimeText(record.startedMs), module});
    return true;
}
