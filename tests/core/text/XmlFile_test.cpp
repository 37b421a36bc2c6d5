// The XML store against real files in a temporary folder.

#include "core/text/XmlFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Each test gets a fresh temporary folder; the byte helpers read and write files directly, so
// saved output is checked byte for byte apart from the store.
class XmlFileTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Uses EXPECT because the helper returns a value; after a failed open readAll gives empty
    // bytes, and the failure is still recorded.
    static QByteArray ReadBytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // The full byte count must be written, so a short write fails here instead of leaving a
    // truncated file behind.
    static void WriteBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The error raised by opening path, or code -1 when it opens.
    static XmlStoreError OpenError(const QString& path, const char* id, bool create) {
        // The store goes out of scope at once; only the error from opening matters.
        try {
            TMyXmlFile file(path, kXmlAppTag, QString::fromLatin1(id), create);
        } catch (const XmlStoreError& error) {
            return error;
        }
        return XmlStoreError(QString(), -1);
    }

    QTemporaryDir dir;
};

TEST_F(XmlFileTest, CreatedFileHasHeaderAndTabIndentationByteForByte) {
    const QString path = Path("settings.xml");
    // With create true and no file, the constructor writes the file at once: the header and an
    // empty root that carries app, id and ver.
    TMyXmlFile store(path, kXmlAppTag, QStringLiteral("setting"), true);
    EXPECT_EQ(ReadBytes(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                         "<doc app=\"kvt-nbiot\" id=\"setting\" ver=\"1.0\" />\n"));

    // A trailing slash names the element itself, so "Language/" sets the element's text instead of
    // an attribute.
    EXPECT_EQ(store.WriteString({}, QStringLiteral("Language/"), QStringLiteral("English")), 0);
    // The part before the last slash is walked and created, and MainForm is returned, so the next
    // two keys become its attributes.
    const TXmlElement group = store.GetOrCreateElement({}, QStringLiteral("MainForm/"));
    EXPECT_EQ(store.WriteInteger(group, QStringLiteral("Left"), 8), 0);
    EXPECT_EQ(store.WriteInteger(group, QStringLiteral("Top"), -8), 0);
    // Bools are stored as "1" and "0", and the elements Com and Line are created on the way.
    EXPECT_EQ(store.WriteBool({}, QStringLiteral("Com/Line/Dtr"), true), 0);
    EXPECT_EQ(store.WriteBool({}, QStringLiteral("Com/Line/Rts"), false), 0);
    store.Save();

    // Each nesting level adds one tab, attributes keep their write order, and elements without
    // children are written self-closing with a space before "/>".
    EXPECT_EQ(ReadBytes(path), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                          "<doc app=\"kvt-nbiot\" id=\"setting\" ver=\"1.0\">\n"
                                          "\t<Language>English</Language>\n"
                                          "\t<MainForm Left=\"8\" Top=\"-8\" />\n"
                                          "\t<Com>\n"
                                          "\t\t<Line Dtr=\"1\" Rts=\"0\" />\n"
                                          "\t</Com>\n"
                                          "</doc>\n"));
}

TEST_F(XmlFileTest, MissingFileWithoutCreateFails1004AndCreatesNothing) {
    const QString path = Path("absent.xml");
    const XmlStoreError error = OpenError(path, "setting", false);
    EXPECT_EQ(error.Code(), XmlFileMissing);
    EXPECT_EQ(error.Message(), QStringLiteral("Error creating XML file: ") + path);
    // The failed open leaves the folder empty: neither the file nor any temporary file appears.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(XmlFileTest, OpeningErrorsCarryCodeAndMessage) {
    struct Case {
        const char* content;
        int code;
        const char* prefix;
    };
    // The parseable documents each fail one check (wrong id, other or absent app, a root named Doc
    // because names are case sensitive, or no root element) and give XmlWrongDocument; text that
    // does not parse gives XmlLoadFailed.
    const Case cases[] = {
        {"<doc app=\"kvt-nbiot\" id=\"config\" ver=\"1.0\"/>", XmlWrongDocument,
         "Error XML file: "},
        {"<doc app=\"other\" id=\"setting\"/>", XmlWrongDocument, "Error XML file: "},
        {"<doc id=\"setting\"/>", XmlWrongDocument, "Error XML file: "},
        {"<Doc app=\"kvt-nbiot\" id=\"setting\"/>", XmlWrongDocument, "Error XML file: "},
        {"<?xml version=\"1.0\"?><!-- only a comment -->", XmlWrongDocument, "Error XML file: "},
        {"<doc app=\"kvt-nbiot\" id=\"setting\">", XmlLoadFailed, "Error loading XML file: "},
        {"not xml at all <", XmlLoadFailed, "Error loading XML file: "},
        // What a crash in the middle of a plain overwrite would leave behind.
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" id=\"setting\" "
         "ver=\"1.0\">\n\t<Com Name=\"CO",
         XmlLoadFailed, "Error loading XML file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const QString path = Path("doc.xml");
        // Truncate makes each round start from exactly its own bytes, although the same file name
        // is reused.
        WriteBytes(path, c.content);
        // Create is true, so these cases also show that an existing bad file is never replaced by
        // a new empty document.
        const XmlStoreError error = OpenError(path, "setting", true);
        EXPECT_EQ(error.Code(), c.code);
        EXPECT_EQ(error.Message(), QString::fromLatin1(c.prefix) + path);
        // A rejected file is left exactly as it was.
        EXPECT_EQ(ReadBytes(path), QByteArray(c.content));
    }
}

TEST_F(XmlFileTest, CreatingInMissingFolderFails1005) {
    // The folders are not created, so the save that create makes fails with XmlSaveFailed rather
    // than the missing-file code.
    const QString path = Path("no/such/folder/settings.xml");
    const XmlStoreError error = OpenError(path, "setting", true);
    EXPECT_EQ(error.Code(), XmlSaveFailed);
    EXPECT_EQ(error.Message(), QStringLiteral("Error saving XML file: ") + path);
}

TEST_F(XmlFileTest, ReadsFallBackToDefaultsAsSpecifiedPerValue) {
    const QString path = Path("values.xml");
    // One element G holds every attribute, so the cases below differ only in the attribute's text.
    WriteBytes(path, "<doc app=\"kvt-nbiot\" id=\"setting\" ver=\"1.0\">\n"
                     "<G Blank=\"  42  \" Bad=\"4x\" Empty=\"\" Word=\"  two words \""
                     " True1=\"True\" True2=\"true\" True3=\"TRUE\" False1=\"FALSE\""
                     " False2=\"false\" False3=\"False\" Two=\"2\" Zero=\"0\" Yes=\"yes\""
                     " Mixed=\"tRUE\" Hex1=\"$1F\" Hex2=\"0x1f\" Hex3=\"0X1F\" HexAll=\"$FFFFFFFF\""
                     " HexNeg=\"-$10\" HexOver=\"$100000000\" Max=\"2147483647\""
                     " Min=\"-2147483648\" Over=\"2147483648\" Under=\"-2147483649\""
                     " Plus=\"+7\" Inner=\"4 2\" Sign=\"-\" Dollar=\"$\" Dec=\"1.5\"/>\n"
                     "<Deep><Er><Est V=\"5\"/></Er></Deep>\n"
                     "</doc>\n");
    const TMyXmlFile store(path, kXmlAppTag, QStringLiteral("setting"), false);

    enum Kind { String, Integer, Bool };
    struct Case {
        const char* path;
        Kind kind;
        const char* expected; // "def": the default comes back
    };
    // Traced from the table: paths are trimmed and empty segments skipped, names are case
    // sensitive, integer text is trimmed, "$", "0x" and "0X" mark hex, "$FFFFFFFF" wraps to -1
    // while "$100000000" and decimals beyond 32 bits give the default, and bools take only three
    // casings of true or false or an integer, where non-zero is true.
    const Case cases[] = {
        {"G/Blank", String, "42"},
        {"G/Blank", Integer, "42"},
        {" G / Blank ", Integer, "42"},
        {"//G//Blank", Integer, "42"},
        {"G/Bad", Integer, "def"},
        {"G/Empty", String, ""},
        {"G/Empty", Integer, "def"},
        {"G/Empty", Bool, "def"},
        {"G/Word", String, "two words"},
        {"G/Missing", String, "def"},
        {"Nope/Blank", String, "def"},
        {"g/Blank", String, "def"},
        {"G/blank", String, "def"},
        {"G/True1", Bool, "1"},
        {"G/True2", Bool, "1"},
        {"G/True3", Bool, "1"},
        {"G/False1", Bool, "0"},
        {"G/False2", Bool, "0"},
        {"G/False3", Bool, "0"},
        {"G/Two", Bool, "1"},
        {"G/Zero", Bool, "0"},
        {"G/Yes", Bool, "def"},
        {"G/Mixed", Bool, "def"},
        {"G/Hex1", Integer, "31"},
        {"G/Hex2", Integer, "31"},
        {"G/Hex3", Integer, "31"},
        {"G/HexAll", Integer, "-1"},
        {"G/HexNeg", Integer, "-16"},
        {"G/HexOver", Integer, "def"},
        {"G/Max", Integer, "2147483647"},
        {"G/Min", Integer, "-2147483648"},
        {"G/Over", Integer, "def"},
        {"G/Under", Integer, "def"},
        {"G/Plus", Integer, "7"},
        {"G/Inner", Integer, "def"},
        {"G/Sign", Integer, "def"},
        {"G/Dollar", Integer, "def"},
        {"G/Dec", Integer, "def"},
        {"Deep/Er/Est/V", Integer, "5"},
        {"G/True1", Integer, "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString key = QString::fromLatin1(c.path);
        // "def" selects the default; any other expected text is the value itself, with "1" and "0"
        // standing for true and false.
        const bool isDefault = QByteArray(c.expected) == "def";
        switch (c.kind) {
        case String:
            EXPECT_EQ(store.ReadString({}, key, QStringLiteral("DEF")),
                      isDefault ? QStringLiteral("DEF") : QString::fromLatin1(c.expected));
            break;
        case Integer:
            // -77 is a default no case reads back, so a fallback cannot pass for a parsed value.
            EXPECT_EQ(store.ReadInteger({}, key, -77),
                      isDefault ? -77 : QByteArray(c.expected).toInt());
            break;
        case Bool:
            // Both defaults are tried, so a value read as false cannot pass for a default that
            // happens to be false.
            for (bool def : {false, true})
                EXPECT_EQ(store.ReadBool({}, key, def),
                          isDefault ? def : QByteArray(c.expected) == "1");
            break;
        }
    }
    // Relative to a group element.
    const TXmlElement group = store.FindElement({}, QStringLiteral("G/"));
    ASSERT_TRUE(group);
    EXPECT_EQ(store.ReadInteger(group, QStringLiteral("Blank"), 0), 42);
}

TEST_F(XmlFileTest, ElementTextThroughTrailingSlash) {
    const QString path = Path("settings.xml");
    {
        // The block ends the store's life before the file is read and opened again.
        TMyXmlFile store(path, kXmlAppTag, QStringLiteral("setting"), true);
        EXPECT_EQ(store.ReadString({}, QStringLiteral("Language/"), QStringLiteral("none")),
                  QStringLiteral("none"));
        EXPECT_EQ(store.WriteString({}, QStringLiteral("Language/"), QStringLiteral("English")), 0);
        // The second write replaces the text instead of adding a node, as the single pcdata child
        // checked below shows.
        EXPECT_EQ(store.WriteString({}, QStringLiteral("Language/"), QStringLiteral("Русский")), 0);
        EXPECT_EQ(store.ReadString({}, QStringLiteral("Language/"), QString()),
                  QStringLiteral("Русский"));
        const TXmlElement element = store.FindElement({}, QStringLiteral("Language/"));
        ASSERT_TRUE(element);
        ASSERT_TRUE(element.first_child());
        EXPECT_EQ(element.first_child().type(), pugi::node_pcdata);
        EXPECT_FALSE(element.first_child().next_sibling());
        store.Save();
    }
    // The Cyrillic text is saved as literal characters, not as character references.
    EXPECT_TRUE(ReadBytes(path).contains("\t<Language>Русский</Language>\n"));
    const TMyXmlFile reopened(path, kXmlAppTag, QStringLiteral("setting"), false);
    EXPECT_EQ(reopened.ReadString({}, QStringLiteral("Language/"), QString()),
              QStringLiteral("Русский"));
}

TEST_F(XmlFileTest, ElementTextOfMixedContentAndReplacedChildren) {
    const QString path = Path("mixed.xml");
    // M mixes text with a child element; E has only child elements and no text.
    WriteBytes(path, "<doc app=\"kvt-nbiot\" id=\"setting\"><M>  first <b/>second</M>"
                     "<E><x/><y/></E></doc>");
    TMyXmlFile store(path, kXmlAppTag, QStringLiteral("setting"), false);
    // Reading takes the first text node, trimmed: "  first " gives "first", and "second" after the
    // b element is not joined to it.
    EXPECT_EQ(store.ReadString({}, QStringLiteral("M/"), QString()), QStringLiteral("first"));
    // An element without text reads as empty, not as the default "d".
    EXPECT_EQ(store.ReadString({}, QStringLiteral("E/"), QStringLiteral("d")), QString());
    // An element without text gets one text node in place of its children.
    EXPECT_EQ(store.WriteString({}, QStringLiteral("E/"), QStringLiteral("v")), 0);
    const TXmlElement e = store.FindElement({}, QStringLiteral("E/"));
    EXPECT_EQ(std::distance(e.children().begin(), e.children().end()), 1);
    EXPECT_STREQ(e.child_value(), "v");
    // Mixed content keeps its elements; the first text node takes the value.
    EXPECT_EQ(store.WriteString({}, QStringLiteral("M/"), QStringLiteral("new")), 0);
    EXPECT_TRUE(store.FindElement({}, QStringLiteral("M/b/")));
    EXPECT_EQ(store.ReadString({}, QStringLiteral("M/"), QString()), QStringLiteral("new"));
}

TEST_F(XmlFileTest, FindAndCreateElements) {
    TMyXmlFile store(Path("s.xml"), kXmlAppTag, QStringLiteral("setting"), true);
    // An empty path names the root element.
    const TXmlElement root = store.FindElement({}, QString());
    ASSERT_TRUE(root);
    EXPECT_STREQ(root.name(), "doc");
    EXPECT_FALSE(store.FindElement({}, QStringLiteral("A/B/")));

    // Segments are trimmed and the piece after the last slash is ignored, so " A / B /ignored"
    // creates A and then B and returns B.
    const TXmlElement b = store.GetOrCreateElement({}, QStringLiteral(" A / B /ignored"));
    ASSERT_TRUE(b);
    EXPECT_STREQ(b.name(), "B");
    EXPECT_STREQ(b.parent().name(), "A");
    // Once the path exists, Find and GetOrCreate both return the same node, so the second
    // GetOrCreate adds no sibling.
    EXPECT_TRUE(store.FindElement({}, QStringLiteral("A/B/")) == b);
    EXPECT_TRUE(store.GetOrCreateElement({}, QStringLiteral("A/B/")) == b);
    // No "/": the final piece is ignored and the start element comes back.
    EXPECT_TRUE(store.FindElement(b, QStringLiteral("Name")) == b);

    EXPECT_EQ(store.WriteString(b, QStringLiteral("C/D/Value"), QStringLiteral("1")), 0);
    // Writing again replaces the value in place: D keeps a single attribute, now "2".
    EXPECT_EQ(store.WriteString(b, QStringLiteral("C/D/Value"), QStringLiteral("2")), 0);
    const TXmlElement d = store.FindElement(b, QStringLiteral("C/D/"));
    ASSERT_TRUE(d);
    EXPECT_STREQ(d.first_attribute().value(), "2");
    EXPECT_FALSE(d.first_attribute().next_attribute());
}

TEST_F(XmlFileTest, WritesReportFailureForNamesXmlRejects) {
    const QString path = Path("s.xml");
    TMyXmlFile store(path, kXmlAppTag, QStringLiteral("setting"), true);
    // A space in an element name, a name starting with a digit and a '<' in an attribute name are
    // each refused with -2.
    EXPECT_EQ(store.WriteString({}, QStringLiteral("Bad Name/Value"), QStringLiteral("1")), -2);
    EXPECT_EQ(store.WriteString({}, QStringLiteral("Group/1st"), QStringLiteral("1")), -2);
    EXPECT_EQ(store.WriteInteger({}, QStringLiteral("Group/a<b"), 1), -2);
    // A refused write creates nothing along its path: Group is absent although its own name is
    // valid.
    EXPECT_FALSE(store.FindElement({}, QStringLiteral("Group/")));
    // Where the write functions return -2, GetOrCreateElement throws instead.
    EXPECT_THROW(store.GetOrCreateElement({}, QStringLiteral("Bad Name/")), XmlStoreError);
    // Values of any content round-trip through escaping.
    const QString odd = QStringLiteral("<a & \"b\" 'c'>");
    EXPECT_EQ(store.WriteString({}, QStringLiteral("Group/Odd"), odd), 0);
    store.Save();
    const TMyXmlFile reopened(path, kXmlAppTag, QStringLiteral("setting"), false);
    EXPECT_EQ(reopened.ReadString({}, QStringLiteral("Group/Odd"), QString()), odd);
}

TEST_F(XmlFileTest, DeleteKeyRemovesGroupsAndAttributesAndIgnoresMissingPaths) {
    const QString path = Path("s.xml");
    TMyXmlFile store(path, kXmlAppTag, QStringLiteral("setting"), true);
    store.WriteInteger({}, QStringLiteral("MainForm/Left"), 8);
    store.WriteInteger({}, QStringLiteral("MainForm/Inner/Top"), 9);
    store.WriteString({}, QStringLiteral("Com/Name"), QStringLiteral("COM1"));
    store.WriteString({}, QStringLiteral("Com/Stale"), QStringLiteral("x"));
    store.Save();
    // The snapshot shows that deleting paths that do not exist changes nothing on disk.
    const QByteArray before = ReadBytes(path);

    // Missing groups at any depth and missing attributes are ignored without throwing.
    store.DeleteKey({}, QStringLiteral("Nope/Deeper/"));
    store.DeleteKey({}, QStringLiteral("Com/Nope"));
    store.DeleteKey({}, QStringLiteral("MainForm/Nope/"));
    store.Save();
    EXPECT_EQ(ReadBytes(path), before);

    // A trailing slash deletes the element with everything under it, Inner and Top included.
    store.DeleteKey({}, QStringLiteral("MainForm/"));
    EXPECT_FALSE(store.FindElement({}, QStringLiteral("MainForm/")));
    EXPECT_EQ(store.ReadInteger({}, QStringLiteral("MainForm/Inner/Top"), -1), -1);

    // Without a slash only that attribute goes; its sibling Name stays.
    store.DeleteKey({}, QStringLiteral("Com/Stale"));
    EXPECT_EQ(store.ReadString({}, QStringLiteral("Com/Stale"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    EXPECT_EQ(store.ReadString({}, QStringLiteral("Com/Name"), QString()), QStringLiteral("COM1"));

    // The root stays: without it the file could not be opened again.
    store.DeleteKey({}, QString());
    // "/" names the root too, once empty segments are skipped, and is kept the same way.
    store.DeleteKey({}, QStringLiteral("/"));
    store.Save();
    EXPECT_NO_THROW(TMyXmlFile(path, kXmlAppTag, QStringLiteral("setting"), false));
}

// A save that runs out of room (the file size limit stands in for a full disk) must leave the
// previous file whole and no temporary file behind.
TEST_F(XmlFileTest, InterruptedSaveLeavesOldFileIntact) {
    const QString path = Path("settings.xml");
    TMyXmlFile store(path, kXmlAppTag, QStringLiteral("setting"), true);
    store.WriteString({}, QStringLiteral("Com/Name"), QStringLiteral("COM7"));
    store.Save();
    const QByteArray before = ReadBytes(path);
    // The saved file must fit under the 1024-byte limit set below; the 400 values added next push
    // the document well past it.
    ASSERT_LT(before.size(), 1024);

    for (int i = 0; i < 400; ++i)
        store.WriteInteger({}, QStringLiteral("Big/Value%1").arg(i), i);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; with the
    // signal ignored the write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, so the saved limits can be put back without privileges.
    limited.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    int code = -1;
    try {
        store.Save();
    } catch (const XmlStoreError& error) {
        code = error.Code();
    }
    // Limits and handler are restored before any expectation runs, so later tests write without
    // the cap.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(code, XmlSaveFailed);
    EXPECT_EQ(ReadBytes(path), before);
    // Hidden is included so that a leftover temporary file whose name starts with a dot would also
    // show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{QStringLiteral("settings.xml")});
    const TMyXmlFile reopened(path, kXmlAppTag, QStringLiteral("setting"), false);
    EXPECT_EQ(reopened.ReadString({}, QStringLiteral("Com/Name"), QString()),
              QStringLiteral("COM7"));

    // With room again the same document saves completely.
    store.Save();
    const TMyXmlFile complete(path, kXmlAppTag, QStringLiteral("setting"), false);
    EXPECT_EQ(complete.ReadInteger({}, QStringLiteral("Big/Value399"), -1), 399);
}

TEST_F(XmlFileTest, LoadedDocumentKeepsItsEncodingAndDeclaration) {
    const QString path = Path("utf16.xml");
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                       "<doc app=\"kvt-nbiot\" id=\"language\" name=\"Русский\"/>");
    // The file is built as UTF-16 little-endian with a byte-order mark: FF FE, then the text's
    // 16-bit code units at two bytes each.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    WriteBytes(path, bytes);
    {
        TMyXmlFile store(path, kXmlAppTag, QStringLiteral("language"), false);
        EXPECT_EQ(store.ReadString({}, QStringLiteral("name"), QString()),
                  QStringLiteral("Русский"));
        store.WriteString({}, QStringLiteral("Common/ErrorText/text"), QStringLiteral("Ошибка"));
        store.Save();
    }
    // The saved file still starts with the byte-order mark and "<?" in 16-bit units, so the store
    // kept UTF-16 and did not rewrite the file as UTF-8.
    EXPECT_TRUE(ReadBytes(path).startsWith(QByteArray("\xFF\xFE<\0?\0", 6)));
    const TMyXmlFile reopened(path, kXmlAppTag, QStringLiteral("language"), false);
    EXPECT_EQ(reopened.ReadString({}, QStringLiteral("Common/ErrorText/text"), QString()),
              QStringLiteral("Ошибка"));
}

} // namespace
