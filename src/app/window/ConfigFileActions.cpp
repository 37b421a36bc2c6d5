/*
 * Carries out the main form's Save, Load and Compare. Save writes the configuration pages, or the
 * report grid in front, to a chosen file. Load reads a configuration file into the form's session
 * and shows the pages again. Compare reads a file into a separate session, then marks and lists
 * the keys whose values differ from the pages. Each action asks ChooseFile for a path and stops
 * when it comes back empty. The pages are taken into the session with TakeAllPages before their
 * values are saved or compared.
 */
#include "app/window/ConfigFileActions.h"

#include "app/window/MainForm.h"
#include "app/window/Report.h"
#include "core/files/CompareTexts.h"
#include "core/files/ConfigCaptions.h"
#include "core/files/ConfigFile.h"
#include "core/files/ConfigVerify.h"
#include "core/files/FileDialogStart.h"
#include "core/files/FileTexts.h"
#include "core/files/SaveFailure.h"
#include "core/session/FieldRules.h"
#include "core/session/ModuleSession.h"
#include "core/text/XmlFile.h"
#include "views/archives/ArchiveTabs.h"
#include "views/dialogs/DifferencesDlg.h"
#include "widgets/DefaultTexts.h"
#include "widgets/FileRequests.h"
#include "widgets/PageControl.h"

#include <QDate>
#include <QFileInfo>

namespace {

// The status line's ordinary background, used for results that are not warnings.
QColor ButtonFace(const TMainForm& form) {
    return form.palette().color(QPalette::Button);
}

// What Compare with file leaves out: what the module changes by itself or only reports, and the
// boxes that only say what a write sends, as a comparison with the module does. The access code
// and cipher key stay: the pages hold what was typed there, and the file its own.
const QSet<QString>& KeysNotComparedWithFile() {
    // Built once on first use and shared by every comparison after that.
    static const QSet<QString> keys = [] {
        QSet<QString> left = KeysNotCompared();
        left.removeIf([](const QString& key) { return IsSecretConfigKey(key); });
        return left;
    }();
    return keys;
}

} // namespace

QString DifferenceCaption(const QString& key) {
    const QString caption = ConfigKeyCaption(key);
    // ConfigKeyCaption gives back the key itself when it has no caption; any other result is used
    // as it is.
    if (caption != key) return caption;
    // The secrets, which the journal's tables leave out, have their field's caption.
    const TConfigField* field = ConfigFieldOfKey(key);
    // A key with no field, or whose field has no caption, is shown as the raw key.
    if (!field || FieldCaption(field->rule).isEmpty()) return key;
    return PageCaption(field->rule.page) + QStringLiteral(" / ") + FieldCaption(field->rule);
}

QString ProposedFileName(const TMainForm& form) {
    return ProposedFileName(form.session.pages.device.serialNumber, QDate::currentDate());
}

QString ProposedReportName(const TMainForm& form) {
    // Tags 1 to 3 on Accumulations and 1 to 2 on Events pick the name's kind. For example,
    // Accumulations tag 2 gives "monthly". Any other tag, or another tab, leaves kind empty.
    static const char* const kAccumulations[] = {"daily", "monthly", "yearly"};
    static const char* const kEvents[] = {"event_status", "event_archive"};
    QString kind;
    if (form.PageControl->currentWidget() == form.AccTabSheet && form.MadeAccTab()) {
        const int tag = form.MadeAccTab()->ActiveTag();
        if (tag >= 1 && tag <= 3) kind = QString::fromLatin1(kAccumulations[tag - 1]);
    } else if (form.PageControl->currentWidget() == form.EventsTabSheet && form.MadeEventsTab()) {
        const int tag = form.MadeEventsTab()->ActiveTag();
        if (tag >= 1 && tag <= 2) kind = QString::fromLatin1(kEvents[tag - 1]);
    }
    return ProposedFileName(form.session.pages.device.serialNumber, QDate::currentDate(), kind);
}

void SaveActionExecute(TMainForm& form) {
    QWidget* page = form.PageControl->currentWidget();
    const bool config = page == form.ConfigTabSheet;
    // Masks has no report: the action does nothing there.
    if (!config && ReportGridInFront(form) == nullptr) return;

    TFileDialogRequest request =
        config ? ConfigFileRequest(true) : ReportFileRequest(page == form.AccTabSheet);
    request.fileName = config ? ProposedFileName(form) : ProposedReportName(form);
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
    // A failed result is passed on to FileNotSavedText for the message.
    if (saved)
        form.ShowInfo(Tr(kMainFormFileSavedText), ButtonFace(form));
    else
        form.ShowMessageBox(Tr(kCommonErrorText), FileNotSavedText(path, saved), mkMessage);
}

void LoadActionExecute(TMainForm& form) {
    if (form.PageControl->currentWidget() != form.ConfigTabSheet) return;
    // The file to load is the user's to find: no name is proposed.
    const QString path = ChooseFile(&form, ConfigFileRequest(false));
    if (path.isEmpty()) return;
    // On success, old difference marks are cleared before the pages show the loaded values, and
    // the source label names the file. On failure the pages are left as they were.
    if (QString reason; LoadConfigFile(form.session, path, &reason)) {
        form.ClearDifferenceMarks();
        ShowAllPages(form.ConfigPages());
        form.ShowInfo(Tr(kMainFormFileLoadedText), ButtonFace(form));
        form.ShowValuesSource(kMainFormFileValuesText, {QFileInfo(path).fileName()});
    } else {
        form.ShowMessageBox(Tr(kCommonErrorText), FileNotLoadedText(path, reason), mkMessage);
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
    // A file that cannot be loaded ends the comparison before the pages are taken or any mark
    // changes.
    if (QString reason; !LoadConfigFile(file, path, &reason)) {
        form.ShowMessageBox(Tr(kCommonErrorText), FileNotLoadedText(path, reason), mkMessage);
        return;
    }
    // Taking the pages first means the comparison sees edits that are not yet in the session.
    TakeAllPages(form.ConfigPages());
    // The pages are the expected side and the file the actual side, so each row shows the pages'
    // value before the file's.
    const QList<TConfigDifference> differences =
        CompareConfigValues(ConfigValues(form.session.pages, form.session.config),
                            ConfigValues(file.pages, file.config), KeysNotComparedWithFile());
    // keys holds each differing key once, for MarkDifferences. rows holds one caption, pages value
    // and file value per difference, in the order CompareConfigValues returns them.
    QSet<QString> keys;
    QList<QStringList> rows;
    for (const TConfigDifference& difference : differences) {
        keys.insert(difference.key);
        rows.push_back({DifferenceCaption(difference.key),
                        ShownConfigValue(difference.key, difference.expected),
                        ShownConfigValue(difference.key, difference.actual)});
    }
    // When nothing differs, the empty set clears the marks left by an earlier comparison.
    form.MarkDifferences(keys);
    const QString text =
        Tr(kMainFormComparedText)
            .arg(QFileInfo(path).fileName(), DifferenceCountText(int(rows.size())));
    // Yellow, and the differences dialog, only when at least one value differs.
    form.ShowInfo(text, rows.isEmpty() ? ButtonFace(form) : QColor(0xFF, 0xFF, 0x00));
    if (!rows.isEmpty())
        ShowDifferences(Tr(kDifferencesFormCompareCaption), text,
                        {Tr(kDifferencesFormKeyCaption), Tr(kDifferencesFormPagesCaption),
                         Tr(kDifferencesFormFileCaption)},
                        rows);
}
