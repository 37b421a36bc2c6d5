#pragma once
// The XML store: every file the program keeps (settings, languages, configurations) is a
// document with the root <doc app=".." id=".." ver="1.0"> read and written through key paths.
//
// A key path is cut at "/": every piece followed by "/" is an element step (trimmed, empty steps
// skipped), the piece after the last "/" names an attribute; when it is empty the path means the
// text of the element reached. Reads never fail (they fall back to the caller's default), writes
// return 0 or -2, and only opening raises XmlStoreError.

#include "core/text/FileAccess.h"

#include <QByteArray>
#include <QString>
#include <exception>
#include <memory>
#include <pugixml.hpp>

// Application tag carried by every document of this program.
inline constexpr char kXmlAppTag[] = "kvt-nbiot";

enum XmlStoreCode : int {
    XmlNoCode = 0,
    XmlCreateFailed = 1001,
    XmlLoadFailed = 1002,
    XmlWrongDocument = 1003,
    XmlFileMissing = 1004,
    XmlSaveFailed = 1005,
};

class XmlStoreError : public std::exception {
public:
    XmlStoreError(QString message, int code, QString reason = QString(),
                  QString fileName = QString());
    const QString& Message() const { return message; }
    int Code() const { return code; }
    // The system's words when a file could not be read or written ("No space left on device");
    // empty when the file itself is wrong.
    const QString& Reason() const { return reason; }
    // The store's file; empty for "Fail".
    const QString& FileName() const { return fileName; }
    const char* what() const noexcept override { return utf8.c_str(); }

private:
    QString message;
    int code;
    QString reason;
    QString fileName;
    std::string utf8;
};

// Element handle of a store; a null handle as start element means the root "doc".
using TXmlElement = pugi::xml_node;

class TMyXmlFile {
public:
    // Opens fileName, or creates it (saved at once) when it is missing and createIfMissing is
    // set. Raises XmlStoreError with codes 1001 to 1005. `access`: who may read the file each
    // save writes (OwnerOnly for a document that holds secrets).
    TMyXmlFile(const QString& fileName, const QString& appTag, const QString& docId,
               bool createIfMissing, TFileAccess access = TFileAccess::Kept);
    // A store kept in memory only, from the text of a document (a new document when the text is
    // empty); Save raises, Text gives the document. Raises XmlStoreError like a file that does
    // not load.
    struct TInMemory {};
    TMyXmlFile(TInMemory, const QByteArray& text, const QString& appTag, const QString& docId);
    ~TMyXmlFile();
    TMyXmlFile(const TMyXmlFile&) = delete;
    TMyXmlFile& operator=(const TMyXmlFile&) = delete;

    const QString& FileName() const { return fileName; }

    // Replaces the file whole: a failed save leaves the previous file as it was.
    // Raises XmlStoreError "Error saving XML file: <name>" (1005), with the system's reason, when
    // the file cannot be written.
    void Save();
    // The document as Save writes it.
    QByteArray Text() const;

    // Follows the element steps only (the final piece is ignored); null when a step is missing.
    TXmlElement FindElement(TXmlElement start, const QString& path) const;
    // Follows the element steps, appending every missing one.
    TXmlElement GetOrCreateElement(TXmlElement start, const QString& path);

    QString ReadString(TXmlElement start, const QString& path, const QString& def) const;
    bool ReadBool(TXmlElement start, const QString& path, bool def) const;
    int32_t ReadInteger(TXmlElement start, const QString& path, int32_t def) const;

    // 0 done, -2 failed.
    int WriteString(TXmlElement start, const QString& path, const QString& value);
    int WriteBool(TXmlElement start, const QString& path, bool value);
    int WriteInteger(TXmlElement start, const QString& path, int32_t value);

    // Removes the attribute, or the element with everything below it; a missing path is no
    // error. The root element itself is never removed.
    void DeleteKey(TXmlElement start, const QString& path);

private:
    bool ReadValue(TXmlElement start, const QString& path, QString* value) const;
    void Parse(const QByteArray& data);
    void CreateDocument();
    [[noreturn]] void Raise(const char* prefix, int code, const QString& reason = QString()) const;

    std::unique_ptr<pugi::xml_document> doc;
    QString fileName;
    QString appTag;
    QString docId;
    // How a loaded file was written, so that saving it keeps its declaration truthful.
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    bool writeBom = false;
    bool inMemory = false;
    TFileAccess access = TFileAccess::Kept;
};

// Text-to-integer conversion of the store: the whole text, optional sign, decimal digits or
// hexadecimal after "$" or "0x"; false when it does not convert or does not fit in 32 bits.
bool XmlTextToInt(const QString& text, int32_t* value);
// Removes leading and trailing characters up to and including the blank (U+0020).
QString XmlTrim(const QString& text);
