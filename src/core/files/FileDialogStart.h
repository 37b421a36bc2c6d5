#pragma once
// Where the program's file dialogs open and the name a save dialog proposes.

#include <QDate>
#include <QString>

// The folder a file dialog opens in: the last folder a file was chosen in, while it still
// exists; else the user's documents folder, or the home folder where there is none.
QString FileDialogFolder(const QString& lastFolder, const QString& documents, const QString& home);
// The same with this user's documents and home folders.
QString FileDialogFolder(const QString& lastFolder);

// The name, without extension, that a save dialog proposes: the module's serial number and the
// date, "SN00000001_2026-12-13"; "KVT-NBIoT_2026-12-13" while no serial number is known. A
// character no file name should hold becomes "_".
// A report names its kind between the two ("SN00000001_daily_2026-12-13"), so that one export
// does not offer to overwrite another.
QString ProposedFileName(const QString& serialNumber, const QDate& date,
                         const QString& kind = QString());
