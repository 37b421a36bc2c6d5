/*
 * Builds the file dialog requests for configuration and report files, with localised titles and
 * filters in the pipe form that QtFileFilter converts.
 */
#include "widgets/FileRequests.h"

#include "core/files/ConfigFile.h"
#include "core/files/FileTexts.h"

#include <QStringList>

namespace {

// Gives one "name|pattern" pair; pairs are joined with a further '|' into the whole filter.
QString FilterPart(const TextDef& name, const char* pattern) {
    return Tr(name) + QLatin1Char('|') + QLatin1String(pattern);
}

} // namespace

TFileDialogRequest ConfigFileRequest(bool save) {
    TFileDialogRequest request;
    request.save = save;
    request.title = Tr(save ? kMainFormSaveCfgDialogTitle : kMainFormLoadCfgDialogTitle);
    request.filter = FilterPart(kMainFormSaveDialogCfgFiles, "*.cfg") + QLatin1Char('|') +
                     FilterPart(kMainFormSaveDialogAllFiles, "*.*");
    request.defaultSuffix = QLatin1String(kConfigSuffix);
    return request;
}

// An accumulation archive is also offered as a picture of its chart.
TFileDialogRequest ReportFileRequest(bool chart) {
    TFileDialogRequest request;
    // Picking a format in the dialog switches the suffix a typed name receives.
    request.suffixFollowsFilter = true;
    request.title = Tr(kMainFormSaveReportDialogTitle);
    QStringList filters = {FilterPart(kMainFormSaveDialogTxtFiles, "*.txt"),
                           FilterPart(kMainFormSaveDialogXlsFiles, "*.xls"),
                           FilterPart(kMainFormSaveDialogXlsxFiles, "*.xlsx"),
                           FilterPart(kMainFormSaveDialogCsvFiles, "*.csv")};
    // The picture formats are inserted before All files, so the catch-all filter stays last.
    if (chart)
        filters << FilterPart(kMainFormSaveDialogPngFiles, "*.png")
                << FilterPart(kMainFormSaveDialogSvgFiles, "*.svg");
    filters << FilterPart(kMainFormSaveDialogAllFiles, "*.*");
    request.filter = filters.join(QLatin1Char('|'));
    // Matches the first filter, .txt, which the dialog starts with.
    request.defaultSuffix = QStringLiteral("txt");
    return request;
}
