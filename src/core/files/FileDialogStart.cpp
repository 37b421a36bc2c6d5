#include "core/files/FileDialogStart.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool IsFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString FileDialogFolder(const QString& lastFolder, const QString& documents, const QString& home) {
    if (IsFolder(lastFolder)) return lastFolder;
    if (IsFolder(documents)) return documents;
    return home;
}

QString FileDialogFolder(const QString& lastFolder) {
    return FileDialogFolder(lastFolder,
                            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                            QDir::homePath());
}

QString ProposedFileName(const QString& serialNumber, const QDate& date, const QString& kind) {
    const QString day =
        (kind.isEmpty() ? QString() : kind + u'_') + date.toString(QStringLiteral("yyyy-MM-dd"));
    QString serial = serialNumber.trimmed();
    if (serial.isEmpty()) return QStringLiteral("KVT-NBIoT_") + day;
    // Letters and digits as they are (a module's text may be Cyrillic); separators, dots and
    // blanks would make the name another path or another extension.
    for (QChar& c : serial)
        if (!c.isLetterOrNumber() && c != u'-') c = u'_';
    return QStringLiteral("SN") + serial + QLatin1Char('_') + day;
}
