// The program's, its window module's and the journal module's own source of the .xlsx writer:
// the sheets module, loaded with the first .xlsx file and tried once. Defined here, it keeps the
// linked writer (XlsxWriterLinked.cpp), and with it libxlsxwriter, zlib, minizip and libcrypto,
// out of all three.

#include "app/ProgramModules.h"
#include "core/files/XlsxModule.h"

TXlsxFileWriter ProgramXlsxFileWriter(QString* error) {
    static const TLoadedEntry<TXlsxFileWriter> loaded = [] {
        TLoadedEntry<TXlsxFileWriter> module;
        module.entry = LoadSheetsModule(ProgramModuleCandidates(kSheetsModuleName), &module.error);
        return module;
    }();
    if (!loaded.entry && error) *error = loaded.error;
    return loaded.entry;
}
