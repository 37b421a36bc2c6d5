#include "ConfigFileActions.h"

#include "ConfigFile.h"
#include "DefaultTexts.h"
#include "FileTexts.h"
#include "MainForm.h"
#include "PageControl.h"
#include "Report.h"
#include "XmlFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QVariant>

namespace {

// Both dialogs share one initial folder, kept on the window it belongs to.
inline constexpr char kFolderProperty[] = "kvtFileDialogFolder";

QString RunFileDialog(QWidget* owner, const TFileDialogRequest& request) {
    QFileDialog dialog(owner, request.title, request.initialFolder, QtFileFilter(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.save && request.defaultSuffix != QLatin1String(kConfigSuffix)) {
        // A report named without an extension takes the one of the filter in use.
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
                const qsizetype dot = filter.lastIndexOf(QLatin1String("*."));
                const QString suffix = dot < 0 ? QString() : filter.mid(dot + 2).chopped(1);
                dialog.setDefaultSuffix(suffix == QLatin1String("*") ? QString() : suffix);
            });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

TFileChooser& Chooser() {
    static TFileChooser chooser;
    return chooser;
}

QString ChooseFile(TMainForm& form, TFileDialogRequest request) {
    request.initialFolder = FileDialogFolder(form);
    if (request.initialFolder.isEmpty())
        request.initialFolder = QCoreApplication::applicationDirPath();
    const QString path = Chooser() ? Chooser()(&form, request) : RunFileDialog(&form, request);
    if (!path.isEmpty()) form.setProperty(kFolderProperty, QFileInfo(path).absolutePath());
    return path;
}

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

TFileDialogRequest ReportRequest() {
    TFileDialogRequest request;
    request.title = Tr(kMainFormSaveReportDialogTitle);
    request.filter = QStringList{FilterPart(kMainFormSaveDialogTxtFiles, "*.txt"),
                                 FilterPart(kMainFormSaveDialogXlsFiles, "*.xls"),
                                 FilterPart(kMainFormSaveDialogXlsxFiles, "*.xlsx"),
                                 FilterPart(kMainFormSaveDialogCsvFiles, "*.csv"),
                                 FilterPart(kMainFormSaveDialogAllFiles, "*.*")}
                         .join(QLatin1Char('|'));
    request.defaultSuffix = QStringLiteral("txt");
    return request;
}

QColor ButtonFace(const TMainForm& form) {
    return form.palette().color(QPalette::Button);
}

} // namespace

void SetFileChooser(TFileChooser chooser) {
    Chooser() = std::move(chooser);
}

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return filters.join(QStringLiteral(";;"));
}

QString FileDialogFolder(const TMainForm& form) {
    return form.property(kFolderProperty).toString();
}

void SaveActionExecute(TMainForm& form) {
    QWidget* page = form.PageControl->currentWidget();
    const bool config = page == form.ConfigTabSheet;
    // Masks has no report: the action does nothing there.
    if (!config && ReportGridInFront(form) == nullptr) return;

    const QString path = ChooseFile(form, config ? ConfigRequest(true) : ReportRequest());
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
    const QString path = ChooseFile(form, ConfigRequest(false));
    if (path.isEmpty()) return;
    if (LoadConfigFile(form.session, path)) {
        ShowAllPages(form.ConfigPages());
        form.ShowInfo(Tr(kMainFormFileLoadedText), ButtonFace(form));
        form.ShowValuesSource(Tr(kMainFormFileValuesText).arg(QFileInfo(path).fileName()));
    } else {
        form.ShowMessageBox(Tr(kCommonErrorText), Tr(kMainFormFileNotLoadedText), MessageOk);
    }
}
