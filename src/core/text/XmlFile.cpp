/*
 * Loads an XML store into a pugixml document, accepts it only when its root is <doc> with the
 * expected app and id attributes, and saves it through WriteWholeFile in the encoding, and with or
 * without the byte-order mark, it was read with. A constructor either reads and Parses an existing
 * file, or runs CreateDocument and, for a file store, Saves it at once. ParseXmlPath splits key
 * paths into element steps and an optional final attribute name. Reads walk the steps with
 * ChildElement and give false or the default on failure; writes create missing steps and return 0
 * or -2. Opening and saving raise XmlStoreError with a code, and the path helpers raise the bare
 * "Fail" error.
 */
#include "core/text/XmlFile.h"

#include "core/text/WholeFile.h"
#include "core/text/XmlPath.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <new>

// utf8 is built from the member message, not from the moved-from parameter, so what() points into
// storage that lives as long as the exception.
XmlStoreError::XmlStoreError(QString message, int code, QString reason, QString fileName)
    : message(std::move(message)), code(code), reason(std::move(reason)),
      fileName(std::move(fileName)), utf8(this->message.toStdString()) {}

namespace {

// Raised by path resolution when the store has no document or no root.
[[noreturn]] void Fail() {
    throw XmlStoreError(QStringLiteral("Fail"), XmlNoCode);
}

// Plain and CDATA text both count as element text, so a value reads the same whichever way it was
// stored.
bool IsTextNode(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Returns the first element child whose UTF-8 name matches exactly; later siblings of the same
// name are never reached, and no match gives a null node.
pugi::xml_node ChildElement(pugi::xml_node parent, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && std::strcmp(child.name(), utf8.constData()) == 0)
            return child;
    return {};
}

// The first text child: the only child of a text element, or the first text node of mixed
// content.
pugi::xml_node TextChild(pugi::xml_node element) {
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (IsTextNode(child)) return child;
    return {};
}

QString ElementText(pugi::xml_node element) {
    const pugi::xml_node text = TextChild(element);
    // An element without a text child reads as an empty string.
    return text ? QString::fromUtf8(text.value()) : QString();
}

bool SetElementText(pugi::xml_node element, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    pugi::xml_node text = TextChild(element);
    // With no text child, all other children (sub-elements, comments) are removed before one text
    // node is appended, so writing text into an element that held only sub-elements discards them.
    // With a text child present, only that node changes and mixed content stays.
    if (!text) {
        while (element.first_child())
            element.remove_child(element.first_child());
        text = element.append_child(pugi::node_pcdata);
        if (!text) return false;
    }
    return text.set_value(utf8.constData());
}

// Collects pugixml's output in memory, so that Text can hand the whole document to WriteWholeFile
// as one piece.
struct ByteWriter : pugi::xml_writer {
    QByteArray data;
    void write(const void* bytes, size_t size) override {
        data.append(static_cast<const char*>(bytes), static_cast<qsizetype>(size));
    }
};

bool StartsWithUtf8Bom(const QByteArray& data) {
    return data.startsWith("\xEF\xBB\xBF");
}

} // namespace

// The message is the prefix followed by the file name; an in-memory store has an empty file name,
// so its message ends at the prefix.
void TMyXmlFile::Raise(const char* prefix, int code, const QString& reason) const {
    throw XmlStoreError(QString::fromLatin1(prefix) + fileName, code, reason, fileName);
}

TMyXmlFile::TMyXmlFile(const QString& fileName, const QString& appTag, const QString& docId,
                       bool createIfMissing, TFileAccess access)
    : fileName(fileName), appTag(appTag), docId(docId), access(access) {
    // An allocation failure becomes XmlCreateFailed, so callers see a single exception type.
    try {
        doc = std::make_unique<pugi::xml_document>();
    } catch (const std::bad_alloc&) {
        Raise("Error creating XML file: ", XmlCreateFailed);
    }

    if (QFileInfo::exists(fileName)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            Raise("Error loading XML file: ", XmlLoadFailed, file.errorString());
        const QByteArray data = file.readAll();
        // readAll has no failure result of its own, so the device's error is checked after it.
        if (file.error() != QFileDevice::NoError)
            Raise("Error loading XML file: ", XmlLoadFailed, file.errorString());
        Parse(data);
        return;
    }

    // A missing file without createIfMissing raises XmlFileMissing. Otherwise the new document is
    // saved at once, so the file exists from here on, and a failed save raises XmlSaveFailed out
    // of the constructor.
    if (!createIfMissing) Raise("Error creating XML file: ", XmlFileMissing);
    CreateDocument();
    Save();
}

TMyXmlFile::TMyXmlFile(TInMemory, const QByteArray& text, const QString& appTag,
                       const QString& docId)
    : appTag(appTag), docId(docId), inMemory(true) {
    try {
        doc = std::make_unique<pugi::xml_document>();
    } catch (const std::bad_alloc&) {
        Raise("Error creating XML file: ", XmlCreateFailed);
    }
    // An empty text starts a new document, because Parse would reject it as XmlWrongDocument for
    // lack of a root.
    if (text.isEmpty())
        CreateDocument();
    else
        Parse(text);
}

void TMyXmlFile::Parse(const QByteArray& data) {
    // Declarations, comments and processing instructions are kept in the tree, so a later save
    // writes them back.
    const unsigned flags =
        pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;
    const pugi::xml_parse_result parsed = doc->load_buffer(
        data.constData(), static_cast<size_t>(data.size()), flags, pugi::encoding_auto);
    // A document that parses but has no element at all lacks its root: a wrong document,
    // not a broken one.
    if (parsed.status == pugi::status_no_document_element)
        Raise("Error XML file: ", XmlWrongDocument);
    if (!parsed) Raise("Error loading XML file: ", XmlLoadFailed);
    encoding = parsed.encoding;
    // Example: a file detected as UTF-16 keeps that encoding and gets writeBom true; a UTF-8 file
    // keeps a BOM only if it started with one.
    writeBom = encoding != pugi::encoding_utf8 || StartsWithUtf8Bom(data);

    const pugi::xml_node root = doc->document_element();
    // Name, app and id are compared exactly, case and whitespace included; any difference raises
    // XmlWrongDocument.
    if (!root || std::strcmp(root.name(), "doc") != 0 ||
        QString::fromUtf8(root.attribute("app").value()) != appTag ||
        QString::fromUtf8(root.attribute("id").value()) != docId)
        Raise("Error XML file: ", XmlWrongDocument);
}

// The declaration names utf-8, which agrees with the default encoding and the unset writeBom that
// a new store keeps.
void TMyXmlFile::CreateDocument() {
    pugi::xml_node declaration = doc->append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc->append_child("doc");
    root.append_attribute("app") = appTag.toUtf8().constData();
    root.append_attribute("id") = docId.toUtf8().constData();
    root.append_attribute("ver") = "1.0";
}

TMyXmlFile::~TMyXmlFile() = default;

QByteArray TMyXmlFile::Text() const {
    if (!doc) Raise("Error saving XML file:", XmlNoCode);
    ByteWriter writer;
    // Tabs indent each level; the document is written in the encoding it was loaded with.
    unsigned flags = pugi::format_indent;
    if (writeBom) flags |= pugi::format_write_bom;
    doc->save(writer, "\t", flags, encoding);
    return writer.data;
}

void TMyXmlFile::Save() {
    // An in-memory store raises here with XmlNoCode; its document is reached through Text.
    if (!doc || inMemory) Raise("Error saving XML file:", XmlNoCode);
    const QByteArray text = Text();

    // Written beside the old file and renamed over it once every byte is on the disk: a crash
    // or a full disk leaves either the old file or the new one, never a truncated mix.
    const TFileWrite written = WriteWholeFile(fileName, text, access);
    if (!written.Ok()) Raise("Error saving XML file: ", XmlSaveFailed, written.reason);
}

namespace {

// The start element, or the root for a null start; null when neither exists or the start
// belongs to another document.
pugi::xml_node ResolveStart(const pugi::xml_document& doc, pugi::xml_node start) {
    if (!start) return doc.document_element();
    // Comparing the start's root with this document turns a handle from another store into null;
    // text nodes and the document node itself are turned away the same way.
    if (start.type() != pugi::node_element || start.root() != doc) return {};
    return start;
}

} // namespace

TXmlElement TMyXmlFile::FindElement(TXmlElement start, const QString& path) const {
    if (!doc) Fail();
    pugi::xml_node element = ResolveStart(*doc, start);
    if (!element) return {};
    // The final piece is not consulted, so "A/B/x" and "A/B/" reach the same element.
    for (const QString& step : ParseXmlPath(path).steps) {
        element = ChildElement(element, step);
        if (!element) return {};
    }
    return element;
}

TXmlElement TMyXmlFile::GetOrCreateElement(TXmlElement start, const QString& path) {
    if (!doc) Fail();
    pugi::xml_node element = ResolveStart(*doc, start);
    // Unlike FindElement, an unusable start raises rather than returning null.
    if (!element) Fail();
    for (const QString& step : ParseXmlPath(path).steps) {
        pugi::xml_node child = ChildElement(element, step);
        if (!child) {
            // A name is checked only when it must be created; an existing child is found by plain
            // comparison first.
            if (!IsXmlName(step)) Fail();
            child = element.append_child(step.toUtf8().constData());
            if (!child) Fail();
        }
        element = child;
    }
    return element;
}

bool TMyXmlFile::ReadValue(TXmlElement start, const QString& path, QString* value) const {
    if (!doc) Raise("Error reading XML file:", XmlNoCode);
    // Any std::exception thrown while resolving is turned into false, so the public readers fall
    // back to their default; only a store without a document raises.
    try {
        pugi::xml_node element = ResolveStart(*doc, start);
        if (!element) return false;
        const TXmlPath parsed = ParseXmlPath(path);
        for (const QString& step : parsed.steps) {
            element = ChildElement(element, step);
            if (!element) return false;
        }
        // Example: "A/B/" reads B's first text, while "A/B/x" reads attribute x of B; both are
        // trimmed.
        if (parsed.final.isEmpty()) {
            *value = XmlTrim(ElementText(element));
            return true;
        }
        const pugi::xml_attribute attribute = element.attribute(parsed.final.toUtf8().constData());
        if (!attribute) return false;
        *value = XmlTrim(QString::fromUtf8(attribute.value()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString TMyXmlFile::ReadString(TXmlElement start, const QString& path, const QString& def) const {
    QString value;
    return ReadValue(start, path, &value) ? value : def;
}

bool TMyXmlFile::ReadBool(TXmlElement start, const QString& path, bool def) const {
    QString value;
    if (!ReadValue(start, path, &value)) return def;
    // Example: "1" or "$10" gives true and "0" gives false; "yes" or "tRUE" matches no word and
    // does not convert, so def is returned.
    if (value == u"true" || value == u"TRUE" || value == u"True") return true;
    if (value == u"false" || value == u"FALSE" || value == u"False") return false;
    int32_t number;
    return XmlTextToInt(value, &number) ? number != 0 : def;
}

int32_t TMyXmlFile::ReadInteger(TXmlElement start, const QString& path, int32_t def) const {
    QString value;
    int32_t number;
    // A value that exists but does not convert, or exceeds 32 bits, returns def just as a missing
    // one does.
    return ReadValue(start, path, &value) && XmlTextToInt(value, &number) ? number : def;
}

int TMyXmlFile::WriteString(TXmlElement start, const QString& path, const QString& value) {
    if (!doc) Raise("Error writing XML file:", XmlNoCode);
    try {
        pugi::xml_node element = ResolveStart(*doc, start);
        if (!element) return -2;
        const TXmlPath parsed = ParseXmlPath(path);
        // pugixml would write any name as given and produce a file that no longer loads, so
        // names that XML does not allow are refused before anything is created.
        for (const QString& step : parsed.steps)
            if (!IsXmlName(step)) return -2;
        if (!parsed.final.isEmpty() && !IsXmlName(parsed.final)) return -2;
        for (const QString& step : parsed.steps) {
            pugi::xml_node child = ChildElement(element, step);
            // A missing step is appended as the last child, and an existing first match is reused,
            // so two writes to "A/B/x" touch the same B.
            if (!child) child = element.append_child(step.toUtf8().constData());
            if (!child) return -2;
            element = child;
        }
        // Text goes through SetElementText, which can drop the element's sub-elements.
        if (parsed.final.isEmpty()) return SetElementText(element, value) ? 0 : -2;
        const QByteArray name = parsed.final.toUtf8();
        pugi::xml_attribute attribute = element.attribute(name.constData());
        if (!attribute) attribute = element.append_attribute(name.constData());
        // An existing attribute is overwritten in place and keeps its position among the element's
        // attributes.
        return attribute && attribute.set_value(value.toUtf8().constData()) ? 0 : -2;
    } catch (const std::exception&) {
        return -2;
    }
}

int TMyXmlFile::WriteBool(TXmlElement start, const QString& path, bool value) {
    // Booleans are stored as "1" and "0", which ReadBool reads back through XmlTextToInt.
    return WriteString(start, path, value ? QStringLiteral("1") : QStringLiteral("0"));
}

int TMyXmlFile::WriteInteger(TXmlElement start, const QString& path, int32_t value) {
    return WriteString(start, path, QString::number(value));
}

void TMyXmlFile::DeleteKey(TXmlElement start, const QString& path) {
    if (!doc) Raise("Error deleting in XML file:", XmlNoCode);
    try {
        pugi::xml_node element = ResolveStart(*doc, start);
        if (!element) return;
        const TXmlPath parsed = ParseXmlPath(path);
        for (const QString& step : parsed.steps) {
            element = ChildElement(element, step);
            if (!element) return;
        }
        // With a final piece, only that attribute is removed; "A/B/" removes element B with
        // everything below it.
        if (!parsed.final.isEmpty()) {
            element.remove_attribute(parsed.final.toUtf8().constData());
            return;
        }
        // Without its root the file could never be opened again.
        pugi::xml_node parent = element.parent();
        // An empty path reaches the root, whose parent is the document node, so nothing is
        // removed.
        if (parent && parent.type() != pugi::node_document) parent.remove_child(element);
    } catch (const std::exception&) {
    }
}
