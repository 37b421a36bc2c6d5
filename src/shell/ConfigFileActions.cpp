#include "ConfigFileActions.h"

#include "ConfigFile.h"
#include "DefaultTexts.h"
#include "FileDialogStart.h"
#include "FileTexts.h"
#include "MainForm.h"
#include "PageControl.h"
#include "Report.h"
#include "XmlFile.h"

#include <QDate>
#include <QFileInfo>

namespace {

QString FilterPart(const TextDef& name, const char* pattern) {
    return Tr(name) + QLatin1Char('|') + QLatin1String(pattern);
}

TFileDialogRequest ConfigRequest(bool save) {
    TFileDialogRequest request;
    request.save = save;
    request.title = Tr(save ? kMainFormSaveCfgDialogTitle : kMainFormLoadCfgDialogTitle);
    request.filter = FilterPart(kMainFormSaveDialogCfgFiles, "*.cfg") + QLatin1Char('|') +
                     FilterPart(kMainFormSaveDialogAllFiles, "*.*");
    request.defaultSuffix = QLatin1String(kConfigSuffix);
    return request;
}

// An accumulation archive is also offered as a picture of its chart.
TFileDialogRequest ReportRequest(bool chart) {
    TFileDialogRequest request;
    request.suffixFollowsFilter = true;
    request.title = Tr(kMainFormSaveReportDialogTitle);
    QStringList filters = {FilterPart(kMainFormSaveDialogTxtFiles, "*.txt"),
                           FilterPart(kMainFormSaveDialogXlsFiles, "*.xls"),
                           FilterPart(kMainFormSaveDialogXlsxFiles, "*.xlsx"),
                           FilterPart(kMainFormSaveDialogCsvFiles, "*.csv")};
    if (chart)
        filters << FilterPart(kMainFormSaveDialogPngFiles, "*.png")
                << FilterPart(kMainFormSaveDialogSvgFiles, "*.svg");
    filters << FilterPart(kMainFormSaveDialogAllFiles, "*.*");
    request.filter = filters.join(QLatin1Char('|'));
    request.defaultSuffix = QStringLiteral("txt");
    return request;
}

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
        config ? ConfigRequest(true) : ReportRequest(page == form.AccTabSheet);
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
    const QString path = ChooseFile(&form, ConfigRequest(false));
    if (path.isEmpty()) return;
    if (LoadConfigFile(form.session, path)) {
        ShowAllPages(form.ConfigPages());
        form.ShowInfo(Tr(kMainFormFileLoadedText), ButtonFace(form));
        form.ShowValuesSource(Tr(kMainFormFileValuesText).arg(QFileInfo(path).fileName()));
    } else {
        form.ShowMessageBox(Tr(kCommonErrorText), Tr(kMainFormFileNotLoadedText), MessageOk);
    }
}
