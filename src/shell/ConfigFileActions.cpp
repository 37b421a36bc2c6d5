#include "ConfigFileActions.h"

#include "ConfigFile.h"
#include "DefaultTexts.h"
#include "FileDialogStart.h"
#include "FileRequests.h"
#include "FileTexts.h"
#include "MainForm.h"
#include "PageControl.h"
#include "Report.h"
#include "XmlFile.h"

#include <QDate>
#include <QFileInfo>

namespace {

QColor ButtonFace(const TMainForm& form) {
    return form.palette().color(QPalette::Button);
}

} // namespace

QString ProposedFileName(const TMainForm& form) {
    return ProposedFileName(form.session.pages.device.serialNumber, QDate::currentDate());
}

void SaveActionExecute(TMainForm& form) {
    QWidget* page = form.PageControl->currentWidget();
    const bool config = page == form.ConfigTabSheet;
    // Masks has no report: the action does nothing there.
    if (!config && ReportGridInFront(form) == nullptr) return;

    TFileDialogRequest request =
        config ? ConfigFileRequest(true) : ReportFileRequest(page == form.AccTabSheet);
    request.fileName = ProposedFileName(form);
    const QString path = ChooseFile(&form, request);
    if (path.isEmpty()) return;

    bool saved = false;
    if (config) {
        // Saving encodes the pages, which shows them back normalised.
        TakeAllPages(form.ConfigPages());
        saved = SaveConfigFile(form.session, path);
        ShowAllPages(form.ConfigPages());
    } else {
        saved = WriteReport(form, path).Ok();
    }
    if (saved)
        form.ShowInfo(Tr(kMainFormFileSavedText), ButtonFace(form));
    else
        form.ShowMessageBox(Tr(kCommonErrorText), Tr(kMainFormFileNotSavedText), MessageOk);
}

void LoadActionExecute(TMainForm& form) {
    if (form.PageControl->currentWidget() != form.ConfigTabSheet) return;
    // The file to load is the user's to find: no name is proposed.
    const QString path = ChooseFile(&form, ConfigFileRequest(false));
    if (path.isEmpty()) return;
    if (LoadConfigFile(form.session, path)) {
        ShowAllPages(form.ConfigPages());
        form.ShowInfo(Tr(kMainFormFileLoadedText), ButtonFace(form));
        form.ShowValuesSource(Tr(kMainFormFileValuesText).arg(QFileInfo(path).fileName()));
    } else {
        form.ShowMessageBox(Tr(kCommonErrorText), Tr(kMainFormFileNotLoadedText), MessageOk);
    }
}
