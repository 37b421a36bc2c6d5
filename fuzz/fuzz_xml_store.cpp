// The XML store opening and reading an arbitrary file. The first input line is a key path the
// reads follow; the rest is the file. Opening raises XmlStoreError or gives a store whose reads
// never fail; saving it back gives a file that opens again.

#include "FuzzSupport.h"
#include "core/text/XmlFile.h"

#include <QFile>

namespace {

// Writes the file part where the store will open it; if the work file cannot be opened, the run is
// aborted outright.
void WriteFile(const QString& path, const char* data, qsizetype size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    // The first newline splits path from file: "A/B\n<x/>" gives path "A/B" and the 4-byte file
    // "<x/>". With no newline, the path is empty and every byte is file.
    const char* newline = static_cast<const char*>(std::memchr(text, '\n', size));
    const qsizetype pathSize = newline ? newline - text : 0;
    const QString path = QString::fromUtf8(text, pathSize);
    const char* file = newline ? newline + 1 : text;
    const qsizetype fileSize = static_cast<qsizetype>(size) - (file - text);

    const QString name = fuzz::WorkDir().filePath(QStringLiteral("store.xml"));
    WriteFile(name, file, fileSize);
    // These two helpers see only the path text, never the store.
    int32_t number = 0;
    (void)XmlTextToInt(path, &number);
    (void)XmlTrim(path);
    // Opening and every call inside may throw XmlStoreError, and only that type is caught here.
    try {
        TMyXmlFile store(name, QString::fromLatin1(kXmlAppTag), QStringLiteral("setting"), false);
        (void)store.FindElement(TXmlElement(), path);
        (void)store.ReadString(TXmlElement(), path, QStringLiteral("def"));
        (void)store.ReadInteger(TXmlElement(), path, -1);
        (void)store.ReadBool(TXmlElement(), path, true);
        for (const char* key : {"Window/Left", "Com/Port", "Com/Baudrate", "Language/Name",
                                "Setting/Manufacturer", "/", ""}) {
            (void)store.ReadString(TXmlElement(), QString::fromLatin1(key), QString());
            (void)store.ReadInteger(TXmlElement(), QString::fromLatin1(key), 0);
        }
        // The path is non-empty only when a byte precedes the newline, so data[0] exists and
        // belongs to the path. Its low bit picks whether the write, save and reopen round runs.
        if (!path.isEmpty() && (data[0] & 1)) {
            const int w = store.WriteString(TXmlElement(), path, QStringLiteral("value"));
            FUZZ_CHECK(w == 0 || w == -2);
            // A key beside the written one, usually absent, is deleted before saving.
            store.DeleteKey(TXmlElement(), path + QStringLiteral("x"));
            store.Save();
            TMyXmlFile again(name, QString::fromLatin1(kXmlAppTag), QStringLiteral("setting"),
                             false);
            // Only a successful write is compared: the reopened file must read the same as the
            // store in memory.
            if (w == 0)
                FUZZ_CHECK(again.ReadString(TXmlElement(), path, QString()) ==
                           store.ReadString(TXmlElement(), path, QString()));
        }
    } catch (const XmlStoreError& error) {
        // Any refusal must carry a code in the range XmlCreateFailed to XmlSaveFailed.
        FUZZ_CHECK(error.Code() >= XmlCreateFailed && error.Code() <= XmlSaveFailed);
    }
    return 0;
}
