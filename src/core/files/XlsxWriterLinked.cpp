// The .xlsx writer linked into the program, as the sheets module and every program without a
// sheets module of its own have it. Compiled on its own (not batched with the library's other
// files), so that a program defining its own ProgramXlsxFileWriter links neither this nor the
// writer.

#include "core/files/XlsxModule.h"
#include "core/files/XlsxWriter.h"

TXlsxFileWriter ProgramXlsxFileWriter(QString*) {
    static const TXlsxWriters writers{&WriteXlsxFile, &WriteXlsxReportStream};
    return &writers;
}
