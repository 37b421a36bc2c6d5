// The sheets module's entry: the .xlsx writer with libxlsxwriter, which the program and its
// window load with the first .xlsx file they write.

#include "core/files/XlsxModule.h"

extern "C" __attribute__((visibility("default"))) TXlsxFileWriter KvtXlsxFileWriter() {
    return ProgramXlsxFileWriter(nullptr);
}
