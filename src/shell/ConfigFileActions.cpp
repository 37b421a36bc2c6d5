/*
 * Carries out the tool bar's Save, Load and Compare on the main window. Each action picks a file
 * through ChooseFile, stops quietly when the dialog is cancelled, and reports in the information
 * line or a message box. Configuration files go through the session's page data, so the widgets
 * are taken into it before saving or comparing and shown again after saving or loading. Compare
 * loads the file into a separate session, lists the differing keys in a dialog and marks them on
 * the pages.
 */
#include "ConfigFileActions.h"

#include "CompareTexts.h"
#include "ConfigFile.h"
#include "ConfigVerify.h"
#include "DefaultTexts.h"
#include "DifferencesDlg.h"
#include "FileDialogStart.h"
#include "FileRequests.h"
#include "FileTexts.h"
#include "MainForm.h"
#include "ModuleSession.h"
#include "PageControl.h"
#include "Report.h"
#include "SaveFailure.h"
#include "XmlFile.h"

#include <QDate>
#include <QFileInfo>

namespace {

// The information line's neutral colour, used for success and for a comparison without
// differences.
QColor ButtonFace(const TMainForm& form) {
    return form.palette().color(QPalette::Button);
}

} // namespace

QString ProposedFileName(const TMainForm& form) {
    // The proposed name is built from the serial number held in the device page data and today's
    // date.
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

    TReportResult saved;
    if (config) {
        // Saving encodes the pages, which shows them back normalised.
        TakeAllPages(form.ConfigPages());
        saved = SaveConfigFile(form.session, path);
        ShowAllPages(form.ConfigPages());
    } else {
        saved = WriteReport(form, path);
    }
    // On failure the result is also passed, with the path, to FileNotSavedText to build the
    // message.
    if (saved)
        form.ShowInfo(Tr(kMainFormFileSavedText), ButtonFace(form));
    else
        form.ShowMessageBox(Tr(kCommonErrorText), FileNotSavedText(path, saved), MessageOk);
}

void LoadActionExecute(TMainForm& form) {
    if (form.PageControl->currentWidget() != form.ConfigTabSheet) return;
    // The file to load is the user's to find: no name is proposed.
    const QString path = ChooseFile(&form, ConfigFileRequest(false));
    if (path.isEmpty()) return;
    if (LoadConfigFile(form.session, path)) {
        // Marks from an earlier comparison no longer apply to the loaded values.
        form.ClearDifferenceMarks();
        ShowAllPages(form.ConfigPages());
        form.ShowInfo(Tr(kMainFormFileLoadedText), ButtonFace(form));
        // The information line names the source file without its folder.
        form.ShowValuesSource(kMainFormFileValuesText, {QFileInfo(path).fileName()});
    } else {
        form.ShowMessageBox(Tr(kCommonErrorText), Tr(kMainFormFileNotLoadedText), MessageOk);
    }
}

void CompareActionExecute(TMainForm& form) {
    if (form.PageControl->currentWidget() != form.ConfigTabSheet) return;
    TFileDialogRequest request = ConfigFileRequest(false);
    request.title = Tr(kMainFormCompareCfgDialogTitle);
    const QString path = ChooseFile(&form, request);
    if (path.isEmpty()) return;
    // The file goes into a session of its own: the pages keep what they show.
    TModuleSession file;
    // A file that cannot be loaded leaves the pages and their marks untouched.
    if (!LoadConfigFile(file, path)) {
        form.ShowMessageBox(Tr(kCommonErrorText), Tr(kMainFormFileNotLoadedText), MessageOk);
        return;
    }
    // Takes the widgets' values into the page data first, so the comparison also sees edits that
    // have not been saved.
    TakeAllPages(form.ConfigPages());
    // The pages are the expected side and the file the actual side; the keys listed by
    // KeysNotComparedBetweenFiles are skipped.
    const QList<TConfigDifference> differences =
        CompareConfigValues(ConfigValues(form.session.pages, form.session.config),
                            ConfigValues(file.pages, file.config), KeysNotComparedBetweenFiles());
    QSet<QString> keys;
    QList<QStringList> rows;
    for (const TConfigDifference& difference : differences) {
        keys.insert(difference.key);
        // Each row holds the key, the pages' value and the file's value, in the order of the
        // dialog's three columns.
        rows.push_back({difference.key, ShownConfigValue(difference.key, difference.expected),
                        ShownConfigValue(difference.key, difference.actual)});
    }
    form.MarkDifferences(keys);
    const QString text =
        Tr(kMainFormComparedText)
            .arg(QFileInfo(path).fileName(), DifferenceCountText(int(rows.size())));
    // Yellow signals that differences were found; otherwise the neutral colour is used.
    form.ShowInfo(text, rows.isEmpty() ? ButtonFace(form) : QColor(0xFF, 0xFF, 0x00));
    // The dialog opens only when there is at least one row.
    if (!rows.isEmpty())
        ShowDifferences(Tr(kDifferencesFormCompareCaption), text,
                        {Tr(kDifferencesFormKeyCaption), Tr(kDifferencesFormPagesCaption),
                         Tr(kDifferencesFormFileCaption)},
                        rows);
}
