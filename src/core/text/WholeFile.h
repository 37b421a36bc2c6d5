#pragma once
// The one way the program writes a file: whole, or not at all. The bytes go to a new file beside
// the target; every write, the sync to the disk and the close are checked, and only then does the
// new file take the target's name. On any failure the new file is removed and the old one is left
// as it was, byte for byte; the caller learns the system's reason ("No space left on device").

#include "core/text/FileAccess.h"

#include <QByteArray>
#include <QString>

struct TFileWrite {
    enum class Failure {
        None,
        Create,  // the new file could not be made beside the target
        Write,   // writing, syncing or closing it failed
        Replace, // it could not take the target's name
    };
    Failure failure = Failure::None;
    QString reason; // the system's words for the failure; empty on success

    bool Ok() const { return failure == Failure::None; }
};

// Replaces the file at `path` (the file a symbolic link names, the link itself stays) with
// `bytes`.
TFileWrite WriteWholeFile(const QString& path, const QByteArray& bytes,
                          TFileAccess access = TFileAccess::Kept);

// The same written piece by piece, for files too large to hold: the pieces go to the new file
// beside the target as they come, and only Finish lets it take the target's name. A writer
// given up (Abandon, or destroyed before Finish) removes the new file and leaves the old one as
// it was.
class TWholeFileWriter {
public:
    TWholeFileWriter() = default;
    ~TWholeFileWriter();
    TWholeFileWriter(const TWholeFileWriter&) = delete;
    TWholeFileWriter& operator=(const TWholeFileWriter&) = delete;

    // Makes the new file; a failure (Failure::Create) leaves nothing behind.
    TFileWrite Open(const QString& path, TFileAccess access = TFileAccess::Kept);
    // Appends the bytes; after a failure the new file is gone and every further call fails.
    TFileWrite Write(const QByteArray& bytes);
    // Syncs and closes the new file and gives it the target's name.
    TFileWrite Finish();
    void Abandon();

private:
    TFileWrite Fail(TFileWrite::Failure failure, int error);

    QString target;
    QString temp;
    qintptr handle = -1; // the new file's descriptor (a HANDLE on Windows); -1: none
    TFileWrite failed;
};
