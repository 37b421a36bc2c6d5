/*
 * Runs the program's file dialogs and remembers the folder last chosen, one per outermost window.
 * ChooseFile takes the start folder from that remembered folder. It then runs either the installed
 * chooser or a QFileDialog built from the request, and stores the chosen file's folder back. The
 * request's pipe-form filter is turned into Qt's ";;" form for the real dialog.
 */
#include "widgets/FileDialogs.h"

#include "core/files/FileDialogStart.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QVariant>
#include <QWidget>

namespace {

// All dialogs share one folder, kept on the outermost widget: the main window, also for a
// panel that floats as a window of its own.
inline constexpr char kFolderProperty[] = "kvtFileDialogFolder";

// `widget` must not be null; the loop stops at the first widget that has no parent.
const QWidget* Outermost(const QWidget* widget) {
    while (widget->parentWidget() != nullptr)
        widget = widget->parentWidget();
    return widget;
}

// Non-const twin of the lookup above, needed to set the property.
QWidget* Outermost(QWidget* widget) {
    while (widget->parentWidget() != nullptr)
        widget = widget->parentWidget();
    return widget;
}

QString RunFileDialog(QWidget* owner, const TFileDialogRequest& request) {
    QFileDialog dialog(owner, request.title, request.initialFolder, QtFileFilter(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // A proposed name comes without an extension, so the suffix is added here: "report" with "txt"
    // becomes "report.txt".
    if (request.save && !request.fileName.isEmpty())
        dialog.selectFile(request.defaultSuffix.isEmpty()
                              ? request.fileName
                              : request.fileName + QLatin1Char('.') + request.defaultSuffix);
    if (request.save && request.suffixFollowsFilter) {
        // A name typed without an extension takes the one of the filter in use.
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
                // For "Pictures (*.png)" the suffix after "*." is "png)", and chopping the ")"
                // leaves "png". "All (*.*)" yields "*", which clears the suffix.
                const qsizetype dot = filter.lastIndexOf(QLatin1String("*."));
                const QString suffix = dot < 0 ? QString() : filter.mid(dot + 2).chopped(1);
                dialog.setDefaultSuffix(suffix == QLatin1String("*") ? QString() : suffix);
            });
    }
    // Cancelling and an accepted dialog with no selection both give the empty text that callers
    // read as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

// One chooser for the whole program; it stays empty until SetFileChooser installs one.
TFileChooser& Chooser() {
    static TFileChooser chooser;
    return chooser;
}

} // namespace

void SetFileChooser(TFileChooser chooser) {
    Chooser() = std::move(chooser);
}

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs, and a trailing name without a pattern is dropped: "Text|*.txt|All"
    // gives "Text (*.txt)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return filters.join(QStringLiteral(";;"));
}

QString LastFileFolder(const QWidget* widget) {
    return Outermost(widget)->property(kFolderProperty).toString();
}

void SetLastFileFolder(QWidget* widget, const QString& folder) {
    Outermost(widget)->setProperty(kFolderProperty, folder);
}

QString ChooseFile(QWidget* owner, TFileDialogRequest request) {
    // Any initialFolder set by the caller is overwritten here.
    request.initialFolder = FileDialogFolder(LastFileFolder(owner));
    const QString path = Chooser() ? Chooser()(owner, request) : RunFileDialog(owner, request);
    // Only a chosen path changes the remembered folder; cancelling keeps the old one.
    if (!path.isEmpty()) SetLastFileFolder(owner, QFileInfo(path).absolutePath());
    return path;
}
