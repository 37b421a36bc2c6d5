// The command line's golden run: every command and its main argument forms, run by the built
// program against the demo module (its clock standing still) and against the simulator's
// faults. Each run's exit code, standard output and error, the files it wrote and the frames the
// module received are compared with tests/app/cli/golden/<run>.txt. With KVT_GOLDEN_RECORD=1 the
// runs rewrite those files instead, after a deliberate change.

#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <ostream>
#include <vector>

namespace {

// 29.02.2024 13:45:07 UTC: a leap day, so the archives cross a month's and a year's end.
constexpr std::time_t kModuleTime = 1709214307;
// The port settings of every run that talks to the module: quick, as the other program tests.
const QStringList kPortOptions = {
    QStringLiteral("--baud"),          QStringLiteral("115200"),
    QStringLiteral("--read-timeout"),  QStringLiteral("300"),
    QStringLiteral("--break-timeout"), QStringLiteral("10"),
    QStringLiteral("--settings"),      QStringLiteral("settings.xml")};

// KVT_SOURCE_DIR is a string literal macro, joined to the relative path at compile time.
QString SourcePath(const QString& relative) {
    return QStringLiteral(KVT_SOURCE_DIR "/") + relative;
}

// For example, the run named status gives <source>/tests/app/cli/golden/status.txt.
QString GoldenPath(const QString& name) {
    return SourcePath(QStringLiteral("tests/app/cli/golden/%1.txt").arg(name));
}

// What a setup step may change before the program starts: the simulator, with its model and
// faults, and files in the working folder.
struct TRunContext {
    sim::TModuleSimulator& simulator;
    QDir dir;
};
using TSetup = std::function<void(TRunContext&)>;

// An aggregate with default member initialisers, so each entry in Runs can stop after any field
// and the rest take these defaults. For example, {"status", "status"} talks to the module with no
// input, records no files and keeps stdout as printed.
struct TGoldenRun {
    const char* name;            // names the golden file as well
    const char* words;           // after --cli, split at blanks
    std::vector<TSetup> setup{}; // before the program starts
    const char* input = "";      // standard input
    QStringList files{};         // files in the working folder to record (absent ones too)
    bool module = true;          // false: no port options (usage, help, ports)
    bool machineStdout = false;  // standard output lists this computer's serial ports
};

// Gives gtest the run's name for the parameter in failure messages, instead of a byte dump of the
// struct.
void PrintTo(const TGoldenRun& run, std::ostream* os) {
    *os << run.name;
}

// Setup steps are closures that capture their arguments by value, so they stay valid after Runs
// returns. Record calls them in their listed order.
TSetup Fault(sim::TFault fault) {
    return [fault](TRunContext& c) { c.simulator.AddFault(fault); };
}

// Sets both of the model's passwords before the run, so a command that needs them must carry the
// matching --password.
TSetup Passwords(const char* main, const char* additional) {
    return [=](TRunContext& c) {
        c.simulator.Model().SetMainPassword(main);
        c.simulator.Model().SetAltPassword(additional);
    };
}

// Gives the simulated module a different device code, for the run that checks what happens when
// another kind of device answers.
TSetup DeviceCode(uint8_t first, uint8_t second) {
    return [=](TRunContext& c) { c.simulator.Model().SetDeviceCode(first, second); };
}

// A file of tests/app/cli/golden/inputs copied into the working folder under the given name, with
// each {from, to} text replaced.
TSetup Input(const char* fixture, const char* as,
             std::vector<std::pair<const char*, const char*>> edits = {}) {
    // The copy is made when the step runs, inside that run's fresh folder. Each from text is
    // replaced at every occurrence.
    return [=](TRunContext& c) {
        QFile source(SourcePath(QStringLiteral("tests/app/cli/golden/inputs/") +
                                QString::fromLatin1(fixture)));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << fixture;
        QByteArray bytes = source.readAll();
        for (const auto& [from, to] : edits) {
            // A from text that is missing fails the step. If the fixture changes, an edit
            // therefore cannot silently leave the input as it was.
            ASSERT_TRUE(bytes.contains(from)) << fixture << ": " << from;
            bytes.replace(from, to);
        }
        // Written under the name the run's words refer to, for example in.cfg.
        QFile target(c.dir.filePath(QString::fromLatin1(as)));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write(bytes);
    };
}

// A settings file with the given elements, in place of the one the program creates.
TSetup Settings(const char* elements) {
    // Overwrites settings.xml before the program starts. The program reads that file because
    // kPortOptions passes --settings settings.xml, and runs without the module use it when they
    // name it themselves.
    return [=](TRunContext& c) {
        QFile file(c.dir.filePath(QStringLiteral("settings.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" "
                              "id=\"setting\" ver=\"1.0\">") +
                   elements + "</doc>\n");
    };
}

// Bytes as lines of text: valid UTF-8 as it is, control bytes (but the line end and the tab)
// and other bytes as \xNN, a backslash doubled and a carriage return as \r, so that each byte
// string has one rendering of its own.
QString Render(const QByteArray& bytes) {
    // For example, the bytes "a\r\n", 0x01, C3 A9 and a lone 0xC3 render as a, \r, a real line
    // end, \x01, the two-byte character unchanged, and \xC3.
    QByteArray out;
    const auto escape = [&out](uint8_t b) {
        out += QByteArray("\\x") + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    };
    const auto n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto b = uint8_t(bytes[i]);
        // Doubling the backslash keeps literal text such as \x01 apart from the escape of the byte
        // 0x01: the text renders as \\x01, the byte as \x01.
        if (b == '\\') {
            out += "\\\\";
            ++i;
        } else if (b == '\r') {
            out += "\\r";
            ++i;
        } else if (b == '\n' || b == '\t' || (b >= 0x20 && b < 0x7F)) {
            out += char(b);
            ++i;
        } else if (b < 0x80) {
            escape(b);
            ++i;
        } else {
            // The lead byte gives the sequence length: C2 to DF two bytes, E0 to EF three, F0 to
            // F4 four. Bytes 80 to C1 and F5 to FF start no sequence (length 0) and are escaped.
            const int length = b >= 0xC2 && b <= 0xDF   ? 2
                               : b >= 0xE0 && b <= 0xEF ? 3
                               : b >= 0xF0 && b <= 0xF4 ? 4
                                                        : 0;
            // A sequence that runs past the end, or has a following byte not of the form 10xxxxxx,
            // is rejected. Only its lead byte is escaped, and the bytes after it are looked at
            // again on their own.
            bool valid = length > 0 && i + length <= n;
            for (int k = 1; valid && k < length; ++k)
                valid = (uint8_t(bytes[i + k]) & 0xC0) == 0x80;
            if (valid) {
                out += bytes.mid(i, length);
                i += length;
            } else {
                escape(b);
                ++i;
            }
        }
    }
    // The output now holds only ASCII and sequences that passed the checks above, so it is decoded
    // as UTF-8.
    QString text = QString::fromUtf8(out);
    // A missing final line end is marked in words, so a file with one and a file without one
    // render differently. Empty input stays empty and gets no mark.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QStringLiteral("\n\\ no line end at the end\n");
    return text;
}

// A text file as lines: UTF-16 with its byte order mark (the text reports) decoded, when the
// decoding gives the same bytes back; anything else byte by byte.
QString RenderFile(const QByteArray& bytes, QString* form) {
    // Only an even size can hold whole two-byte code units after the two-byte mark.
    if (bytes.startsWith("\xFF\xFE") && bytes.size() % 2 == 0) {
        const QString text = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        // Re-encoding and comparing with the original accepts the decoded text only if the
        // decoding kept every byte. Anything it altered falls through to the raw rendering.
        const QByteArray back =
            QByteArray("\xFF\xFE") +
            QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        // utf16() gives code units in host order. The comparison with the file's little-endian
        // bytes is therefore taken as proof only on a little-endian host; elsewhere the bytes are
        // rendered raw.
        if (back == bytes && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            *form = QStringLiteral(" (UTF-16LE with byte order mark)");
            return Render(text.toUtf8());
        }
    }
    // Clears the form so that the caller's header names no encoding for a raw rendering.
    form->clear();
    return Render(bytes);
}

// Two upper-case hex digits per byte, separated by spaces: {0x01, 0xAB} gives "01 AB".
QString Hex(const std::vector<uint8_t>& frame) {
    QStringList bytes;
    for (const uint8_t b : frame)
        bytes << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return bytes.join(QLatin1Char(' '));
}

// Reads size bytes starting at at as a little-endian number: bytes 34 12 with size 2 give 0x1234.
// The caller must ensure at + size lies within bytes.
uint32_t Little(const QByteArray& bytes, qsizetype at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

// The entries of a zip archive (stored or deflated) by name, in the central directory's order;
// empty when the bytes are no such archive.
std::vector<std::pair<QString, QByteArray>> ZipEntries(const QByteArray& zip) {
    std::vector<std::pair<QString, QByteArray>> entries;
    // Searches backwards for the end-of-central-directory signature. Its record is 22 bytes long,
    // so a match too close to the end counts as no archive.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06"));
    if (end < 0 || end + 22 > zip.size()) return {};
    // Offset 10 of that record holds the total entry count, and offset 16 the central directory's
    // start.
    const uint32_t count = Little(zip, end + 10, 2);
    qsizetype at = Little(zip, end + 16, 4);
    for (uint32_t i = 0; i < count; ++i) {
        // Each central directory header has 46 fixed bytes. A header that is cut short or lacks
        // the signature makes the whole input count as no archive.
        if (at + 46 > zip.size() || Little(zip, at, 4) != 0x02014B50) return {};
        const uint32_t method = Little(zip, at + 10, 2);
        const uint32_t packed = Little(zip, at + 20, 4);
        const uint32_t size = Little(zip, at + 24, 4);
        const uint32_t nameLength = Little(zip, at + 28, 2);
        // The next header follows this one's name, extra field and comment, whose lengths are at
        // offsets 28, 30 and 32.
        const qsizetype next =
            at + 46 + nameLength + Little(zip, at + 30, 2) + Little(zip, at + 32, 2);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        // The data starts after the local header's 30 fixed bytes and its own name and extra
        // lengths. Those are read from the local header, at offsets 26 and 28, because they may
        // differ from the central directory's.
        const qsizetype local = Little(zip, at + 42, 4);
        if (local + 30 > zip.size()) return {};
        const qsizetype data = local + 30 + Little(zip, local + 26, 2) + Little(zip, local + 28, 2);
        if (data + packed > zip.size()) return {};
        // Sized to the recorded uncompressed size, which is where the inflated bytes are written.
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        // Method 0 entries are stored and copied as they are. Method 8 is raw deflate with no zlib
        // header, hence the negative window bits.
        if (method == 0) {
            bytes = zip.mid(data, packed);
        } else if (method == 8) {
            z_stream stream{};
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return {};
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            stream.avail_in = packed;
            stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
            stream.avail_out = size;
            const int result = inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
            // The entry must inflate completely into exactly its recorded size. Anything else
            // empties the result, which RenderBinary reports as not a zip archive.
            if (result != Z_STREAM_END || stream.total_out != size) return {};
        } else {
            return {};
        }
        entries.emplace_back(name, bytes);
        // Moves to the next central directory header; the entries come out in the central
        // directory's order.
        at = next;
    }
    return entries;
}

QString Sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A binary report: an .xls by its size and digest (two writes give the same bytes); an .xlsx,
// whose properties carry the time it was written, by its entries read back, that time replaced.
QString RenderBinary(const QString& name, const QByteArray& bytes) {
    // The .xls check goes by suffix. A .xlsx file fails it and goes on to be read as a zip
    // archive.
    if (name.endsWith(QLatin1String(".xls")))
        return QStringLiteral("== file %1: %2 bytes, sha256 %3\n")
            .arg(name)
            .arg(bytes.size())
            .arg(Sha256(bytes));
    const auto entries = ZipEntries(bytes);
    if (entries.empty())
        return QStringLiteral("== file %1: not a zip archive, %2 bytes\n")
            .arg(name)
            .arg(bytes.size());
    QString text =
        QStringLiteral("== file %1: zip archive of %2 entries\n").arg(name).arg(entries.size());
    // A UTC timestamp to the second, such as the creation and modification times.
    static const QRegularExpression written(
        QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"));
    for (const auto& [entry, content] : entries) {
        // Only the core properties entry is shown as text, with its times replaced. Every other
        // entry is shown by size and digest, which stay the same from run to run.
        if (entry == QLatin1String("docProps/core.xml")) {
            text += QStringLiteral("-- %1\n").arg(entry) +
                    Render(content).replace(written, QStringLiteral("<written>"));
            continue;
        }
        text += QStringLiteral("-- %1: %2 bytes, sha256 %3\n")
                    .arg(entry)
                    .arg(content.size())
                    .arg(Sha256(content));
    }
    return text;
}

// Only these two suffixes get RenderBinary; every other recorded file goes through RenderFile.
bool IsBinary(const QString& name) {
    return name.endsWith(QLatin1String(".xls")) || name.endsWith(QLatin1String(".xlsx"));
}

class CliGoldenTest : public ::testing::TestWithParam<TGoldenRun> {
protected:
    // setenv with overwrite 1 replaces any TZ given from outside, and tzset makes the C library
    // use it at once. The program itself gets TZ separately, through its environment in Record.
    static void SetUpTestSuite() {
        // The demo module's dates are local times: the same in every time zone this way.
        setenv("TZ", "UTC", 1);
        tzset();
    }

    QString Record(const TGoldenRun& run);

    // gtest builds a fresh fixture for each run, so every run has its own folder and simulator.
    // Faults, model changes and recorded requests never carry over between runs.
    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    // Declared after simulator, so it is built from an existing model; kModuleTime holds the demo
    // module's clock still.
    sim::TDemoModule demo{simulator.Model(), kModuleTime};
};

QString CliGoldenTest::Record(const TGoldenRun& run) {
    // Setup runs before the process starts, so faults, passwords and input files are in place
    // before the program opens the port.
    TRunContext context{simulator, QDir(dir.path())};
    for (const TSetup& step : run.setup)
        step(context);

    // The port options first, so that a run's own options override them.
    QStringList arguments = {QStringLiteral("--cli")};
    // A run with module false gets neither --port nor kPortOptions. Usage errors, help and the
    // port list are recorded as the program gives them without a module.
    if (run.module)
        arguments << QStringLiteral("--port") << QString::fromStdString(simulator.DevicePath())
                  << kPortOptions;
    const QString words = QString::fromUtf8(run.words);
    // An empty string would split into one empty argument, hence the check. usage-no-command
    // passes --cli alone.
    if (!words.isEmpty()) arguments << words.split(QLatin1Char(' '));

    QProcess process;
    // The system environment with a fixed zone, locale and the offscreen Qt platform, so output
    // does not depend on the machine and no display is needed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(KVT_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForStarted(10000));
    // The whole input is written before the channel closes. A program reading a password from "-"
    // then sees its lines followed by end of file.
    process.write(run.input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));

    // What truly varies between runs: the pseudo-terminal, the folder, the traffic's clock.
    const QString port = QString::fromStdString(simulator.DevicePath());
    // Both the path as given and its canonical form are replaced, since either may appear in the
    // output (for example, when the temporary folder lies under a symbolic link).
    const QStringList folders = {dir.path(), QDir(dir.path()).canonicalPath()};
    const auto normalise = [&](QString text) {
        for (const QString& folder : folders)
            text.replace(folder, QStringLiteral("<dir>"));
        // The \b keeps a longer device name that begins with the port's name from being half
        // replaced: with port /dev/pts/3, the text /dev/pts/31 is left as it is.
        text.replace(QRegularExpression(QRegularExpression::escape(port) + QStringLiteral("\\b")),
                     QStringLiteral("<port>"));
        // Only a time at the start of a line, as hh:mm:ss.mmm followed by a space, is replaced.
        // For example, "13:45:07.123 > 01 03" becomes "<time> > 01 03".
        static const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d "),
                                              QRegularExpression::MultilineOption);
        text.replace(stamp, QStringLiteral("<time> "));
        return text;
    };

    // The record's header: run name, the normalised command, the input if any, and the exit code,
    // or "crashed" after an abnormal end.
    QString out = QStringLiteral("run: %1\n").arg(QString::fromLatin1(run.name));
    out += QStringLiteral("command: %1\n").arg(normalise(arguments.join(QLatin1Char(' '))));
    if (*run.input) out += QStringLiteral("input: %1").arg(Render(run.input));
    out +=
        QStringLiteral("exit: %1\n")
            .arg(process.exitStatus() == QProcess::NormalExit ? QString::number(process.exitCode())
                                                              : QStringLiteral("crashed"));

    // Standard output is rendered before it is normalised, so escapes are made from the raw bytes
    // and only then are the folder, port and times replaced.
    QString standardOutput = normalise(Render(process.readAllStandardOutput()));
    if (run.machineStdout) {
        // This computer's ports differ from the next one's: only their form is kept.
        QStringList lines = standardOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // An empty list also passes all_of, so a computer with no serial ports gives the same
        // placeholder. Output with any other line, such as an error message, is kept as printed.
        const bool devices = std::all_of(lines.cbegin(), lines.cend(), [](const QString& name) {
            return !name.contains(QLatin1Char('/')) &&
                   QFile::exists(QStringLiteral("/dev/") + name);
        });
        if (devices) standardOutput = QStringLiteral("<names of devices under /dev, one a line>\n");
    }
    out += QStringLiteral("== stdout\n") + standardOutput;
    out += QStringLiteral("== stderr\n") + normalise(Render(process.readAllStandardError()));

    // Files are read after the run. A file that cannot be opened is recorded as absent, which also
    // checks that a refused command left no file behind, as with usage-out-pdf.
    for (const QString& name : run.files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            out += QStringLiteral("== file %1: absent\n").arg(name);
            continue;
        }
        const QByteArray bytes = file.readAll();
        if (IsBinary(name))
            out += RenderBinary(name, bytes);
        else {
            QString form;
            const QString text = RenderFile(bytes, &form);
            // Text files are normalised like the streams, since they may name the folder or the
            // port; binary ones are not.
            out += QStringLiteral("== file %1%2\n").arg(name, form) + normalise(text);
        }
    }

    // Every request the simulator received, one hex line each, so any change in what the program
    // sends shows in the comparison.
    const auto frames = simulator.Requests();
    out += QStringLiteral("== frames received: %1\n").arg(frames.size());
    for (const auto& frame : frames)
        out += Hex(frame) + QLatin1Char('\n');
    return out;
}

// The first line where the two differ, with its neighbours, for the failure message.
std::string FirstDifference(const QString& expected, const QString& actual) {
    const QStringList e = expected.split(QLatin1Char('\n'));
    const QStringList a = actual.split(QLatin1Char('\n'));
    qsizetype line = 0;
    while (line < e.size() && line < a.size() && e[line] == a[line])
        ++line;
    const auto at = [](const QStringList& lines, qsizetype i) {
        return i < lines.size() ? QStringLiteral("\"%1\"").arg(lines[i])
                                : QStringLiteral("(end of text)");
    };
    QString text = QStringLiteral("first difference at line %1\n").arg(line + 1);
    if (line > 0) text += QStringLiteral("  same:     \"%1\"\n").arg(e[line - 1]);
    text += QStringLiteral("  expected: %1\n  actual:   %2\n").arg(at(e, line), at(a, line));
    return text.toStdString();
}

TEST_P(CliGoldenTest, MatchesTheRecordedRun) {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(simulator.IsValid());
    const TGoldenRun& run = GetParam();
    const QString actual = Record(run);
    const QString path = GoldenPath(QString::fromLatin1(run.name));

    // In record mode the golden file is rewritten from this run and the test returns without
    // comparing, so it passes.
    if (qEnvironmentVariableIntValue("KVT_GOLDEN_RECORD") == 1) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(actual.toUtf8());
        return;
    }
    QFile file(path);
    // A missing golden file fails the run, with the way to record it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no recorded run " << path.toStdString()
                                                << " (record the runs with KVT_GOLDEN_RECORD=1)";
    const QString expected = QString::fromUtf8(file.readAll());
    // The whole text is compared; the message shows only the first differing line and the line
    // before it.
    if (expected != actual)
        ADD_FAILURE() << "run " << run.name << " differs from " << path.toStdString() << ": "
                      << FirstDifference(expected, actual);
}

// Setups used by several runs are built once here, and each entry keeps its own copy.
std::vector<TGoldenRun> Runs() {
    // The demo module's configuration as read-config saves it, and the same with every page's
    // check boxes on (but the PC clock's, which would put the time of the run into frames).
    const TSetup config = Input("module.cfg", "in.cfg");
    const TSetup pages = Input("pages.cfg", "in.cfg");
    const TSetup guarded = Passwords("11112222", "33334444");
    // A run with this setting refuses text the code page cannot hold, as the latin1 runs below
    // show.
    const TSetup latin1 = Settings("<Texts CodePage=\"latin1\"/>");
    // The program's own languages, beside it in the build.
    const std::vector<TSetup> russian = {Settings("<Language>Русский</Language>")};
    // Positional fields follow TGoldenRun's order: name, words, setup, input, files, module,
    // machineStdout. For example, {"ports", "ports", {}, "", {}, false, true} runs without the
    // module and replaces its device list with a placeholder.
    return {
        // Without the module.
        {"help", "--help", {}, "", {}, false},
        {"ports", "ports", {}, "", {}, false, true},
        {"usage-no-command", "", {}, "", {}, false},
        {"usage-unknown-command", "nonsense", {}, "", {}, false},
        {"usage-unknown-option", "status --colour", {}, "", {}, false},
        {"usage-missing-out", "read-config", {}, "", {}, false},
        {"usage-missing-value", "read-config --out", {}, "", {}, false},
        {"usage-bad-baud", "status --baud 12345", {}, "", {}, false},
        {"usage-bad-polls", "status --polls 0", {}, "", {}, false},
        {"usage-bad-interval", "status --interval -1", {}, "", {}, false},
        {"usage-out-pdf", "read-archive daily --out x.pdf", {}, "", {"x.pdf"}, false},
        {"usage-out-png-event-archive",
         "read-archive event-archive --out x.png",
         {},
         "",
         {"x.png"},
         false},
        {"usage-bad-csv-separator", "journal --csv-separator :", {}, "", {}, false},
        {"usage-option-of-another-command", "debug res --polls 2", {}, "", {}, false},
        {"usage-unknown-archive", "read-archive weekly", {}, "", {}, false},
        {"usage-unknown-page", "write-config --in in.cfg --page clocks", {}, "", {}, false},
        {"usage-bad-mask", "write-event-mask --mask 3FF9FFFFFFFFFFF", {}, "", {}, false},
        {"usage-two-commands", "status debug", {}, "", {}, false},
        // Against the demo module.
        {"read-config", "read-config --out a.cfg", {}, "", {"a.cfg", "settings.xml"}},
        {"read-config-into-missing-folder", "read-config --out none/a.cfg", {}, "", {"none/a.cfg"}},
        {"write-config", "write-config --in in.cfg", {config}},
        {"write-config-all-checked", "write-config --in in.cfg", {pages}},
        {"write-config-missing-file", "write-config --in absent.cfg"},
        {"write-config-page-device", "write-config --in in.cfg --page device", {config}},
        {"write-config-page-device-checked", "write-config --in in.cfg --page device", {pages}},
        {"write-config-page-protocol", "write-config --in in.cfg --page protocol", {config}},
        {"write-config-page-protocol-checked", "write-config --in in.cfg --page protocol", {pages}},
        {"write-config-page-params", "write-config --in in.cfg --page params", {config}},
        {"write-config-page-params-checked", "write-config --in in.cfg --page params", {pages}},
        {"write-config-page-time", "write-config --in in.cfg --page time", {config}},
        {"write-config-page-time-checked", "write-config --in in.cfg --page time", {pages}},
        {"write-config-page-battery", "write-config --in in.cfg --page battery", {config}},
        {"write-config-page-battery-checked", "write-config --in in.cfg --page battery", {pages}},
        {"write-config-page-counters", "write-config --in in.cfg --page counters", {config}},
        {"write-config-page-counters-checked", "write-config --in in.cfg --page counters", {pages}},
        {"write-config-page-timeouts", "write-config --in in.cfg --page timeouts", {config}},
        {"write-config-page-timeouts-checked", "write-config --in in.cfg --page timeouts", {pages}},
        {"write-config-undecodable-access-code",
         "write-config --in in.cfg --page protocol",
         {Input("pages.cfg", "in.cfg",
                {{"Password Enable=\"1\" Hex=\"\"",
                  "Password Enable=\"1\" Hex=\"3132333435363738\""}})}},
        {"status", "status"},
        {"status-polls-2", "status --polls 2"},
        {"status-polls-2-interval", "status --polls 2 --interval 1"},
        {"read-archive-daily", "read-archive daily"},
        {"read-archive-daily-no-weight", "read-archive daily --no-weight"},
        {"read-archive-monthly", "read-archive monthly"},
        {"read-archive-yearly", "read-archive yearly"},
        {"read-archive-event-status", "read-archive event-status"},
        {"read-archive-event-archive", "read-archive event-archive"},
        {"read-archive-event-mask", "read-archive event-mask"},
        {"read-archive-daily-txt", "read-archive daily --out r.txt", {}, "", {"r.txt"}},
        {"read-archive-daily-csv", "read-archive daily --out r.csv", {}, "", {"r.csv"}},
        {"read-archive-daily-xls", "read-archive daily --out r.xls", {}, "", {"r.xls"}},
        {"read-archive-daily-xlsx", "read-archive daily --out r.xlsx", {}, "", {"r.xlsx"}},
        {"read-archive-monthly-csv",
         "read-archive monthly --no-weight --out r.csv",
         {},
         "",
         {"r.csv"}},
        {"read-archive-yearly-txt", "read-archive yearly --out r.txt", {}, "", {"r.txt"}},
        {"read-archive-event-status-txt",
         "read-archive event-status --out r.txt",
         {},
         "",
         {"r.txt"}},
        {"read-archive-event-status-csv",
         "read-archive event-status --out r.csv",
         {},
         "",
         {"r.csv"}},
        {"read-archive-event-status-xls",
         "read-archive event-status --out r.xls",
         {},
         "",
         {"r.xls"}},
        {"read-archive-event-status-xlsx",
         "read-archive event-status --out r.xlsx",
         {},
         "",
         {"r.xlsx"}},
        {"read-archive-event-archive-txt",
         "read-archive event-archive --out r.txt",
         {},
         "",
         {"r.txt"}},
        {"read-archive-event-archive-csv",
         "read-archive event-archive --out r.csv",
         {},
         "",
         {"r.csv"}},
        {"read-archive-event-archive-xls",
         "read-archive event-archive --out r.xls",
         {},
         "",
         {"r.xls"}},
        {"read-archive-event-archive-xlsx",
         "read-archive event-archive --out r.xlsx",
         {},
         "",
         {"r.xlsx"}},
        {"usage-event-mask-has-no-report",
         "read-archive event-mask --out r.txt",
         {},
         "",
         {"r.txt"}},
        {"clear-archive-accumulations-no", "clear-archive accumulations"},
        {"clear-archive-accumulations-yes", "clear-archive accumulations --yes"},
        {"clear-archive-events-no", "clear-archive events"},
        {"clear-archive-events-yes", "clear-archive events --yes"},
        {"write-event-mask", "write-event-mask --mask 0123456789ABCDEF"},
        {"change-password-main", "change-password main --new 12345678"},
        {"change-password-additional", "change-password additional --new abc"},
        {"change-password-cyrillic", "change-password main --new Тест"},
        {"change-password-from-stdin", "change-password main --new -", {}, "87654321\n"},
        {"change-password-too-long", "change-password main --new 123456789"},
        {"debug-res", "debug res"},
        {"debug-off", "debug off"},
        {"debug-buf", "debug buf"},
        {"port-options", "status --parity even --stop 2 --repeat 1 --frame-end off"},
        {"inline-option-values", "status --polls=2 --frame-end=on"},
        {"trace-change-password", "change-password main --new 12345678 --trace"},
        {"trace-status", "status --trace"},
        // In the language the settings name, from the language file in the working folder.
        {"russian-status", "status", russian, "", {"settings.xml"}},
        {"russian-read-archive-event-archive-txt",
         "read-archive event-archive --out r.txt",
         russian,
         "",
         {"r.txt"}},
        {"russian-read-archive-monthly-csv",
         "read-archive monthly --out r.csv",
         russian,
         "",
         {"r.csv"}},
        {"russian-read-archive-monthly-csv-comma",
         "read-archive monthly --out r.csv --csv-separator ,",
         russian,
         "",
         {"r.csv"}},
        {"read-archive-monthly-csv-tab",
         "read-archive monthly --out r.csv --csv-separator tab",
         {},
         "",
         {"r.csv"}},
        {"russian-clear-archive-events-no", "clear-archive events", russian},
        {"russian-fault-no-answer",
         "debug buf --repeat 1 --read-timeout 100",
         {russian[0], Fault(sim::TFault::NoAnswer())}},
        {"latin1-refuses-cyrillic-password",
         "change-password main --new Тест",
         {latin1},
         "",
         {"settings.xml"}},
        {"latin1-refuses-cyrillic-user-id",
         "write-config --in in.cfg --page device",
         {pages, latin1}},
        // Passwords the module does not take by default.
        {"password-none", "write-event-mask --mask 3FF9FFFFFFFFFFFF", {guarded}},
        {"password-wrong",
         "write-event-mask --mask 3FF9FFFFFFFFFFFF --password 99990000",
         {guarded}},
        {"password-given",
         "write-event-mask --mask 3FF9FFFFFFFFFFFF --password 11112222",
         {guarded}},
        {"password-from-stdin",
         "write-event-mask --mask 3FF9FFFFFFFFFFFF --password -",
         {guarded},
         "11112222\n"},
        {"password-additional", "clear-archive events --yes --password 33334444", {guarded}},
        {"password-both-from-stdin",
         "change-password main --new - --password -",
         {guarded},
         "11112222\nabcdefgh\n"},
        // For scripts: JSON documents, and files on standard output.
        {"read-config-json", "read-config --json"},
        {"status-json", "status --json --polls 2"},
        {"read-archive-daily-json", "read-archive daily --json"},
        {"read-archive-event-status-json", "read-archive event-status --json"},
        {"read-archive-event-archive-json", "read-archive event-archive --json"},
        {"read-archive-event-mask-json", "read-archive event-mask --json"},
        {"diff-config-json",
         "diff-config --in in.cfg --json",
         {Input("module.cfg", "in.cfg", {{"Port=\"5555\"", "Port=\"6000\""}})}},
        {"read-config-stdout", "read-config --out -"},
        {"read-archive-daily-csv-stdout", "read-archive daily --out - --format csv"},
        {"usage-json-and-stdout", "read-archive daily --json --out -", {}, "", {}, false},
        {"usage-format-without-stdout",
         "read-archive daily --out r.csv --format csv",
         {},
         "",
         {},
         false},
        // Faults.
        {"fault-no-answer",
         "debug res --repeat 2 --read-timeout 100",
         {Fault(sim::TFault::NoAnswer())}},
        {"fault-no-answer-once", "status", {Fault(sim::TFault::NoAnswer(1))}},
        {"fault-crc",
         "read-config --out a.cfg --repeat 2",
         {Fault(sim::TFault::CorruptCrc())},
         "",
         {"a.cfg"}},
        {"fault-crc-once", "debug res", {Fault(sim::TFault::CorruptCrc(1))}},
        {"fault-crc-swapped", "debug res", {Fault(sim::TFault::SwapCrc())}},
        {"fault-illegal-access", "read-archive daily", {Fault(sim::TFault::WithStatus(4))}},
        {"fault-status-function", "debug res", {Fault(sim::TFault::WithStatus(1))}},
        {"fault-status-parameter", "read-archive event-mask", {Fault(sim::TFault::WithStatus(2))}},
        {"fault-status-argument", "status", {Fault(sim::TFault::WithStatus(3))}},
        {"fault-status-busy", "debug off", {Fault(sim::TFault::WithStatus(7))}},
        {"fault-wrong-address", "debug res", {Fault(sim::TFault::WrongAddress())}},
        {"fault-wrong-function", "debug res", {Fault(sim::TFault::WrongFunction())}},
        {"fault-wrong-echo", "debug res", {Fault(sim::TFault::WrongEcho())}},
        {"fault-error-bit", "debug res", {Fault(sim::TFault::ErrorBit())}},
        {"fault-truncated", "debug res", {Fault(sim::TFault::Truncate(5))}},
        {"fault-noise-before", "debug res", {Fault(sim::TFault::Noise({0xFF, 0x00, 0x55}))}},
        {"fault-another-device", "read-config --out a.cfg", {DeviceCode(1, 2)}, "", {"a.cfg"}},
        {"fault-hang-up", "read-config --out a.cfg", {Fault(sim::TFault::HangUp())}, "", {"a.cfg"}},
        {"fault-bursts",
         "read-archive yearly --break-timeout 200",
         {Fault(sim::TFault::Bursts(3, 2))}},
    };
}

// gtest test names allow only letters, digits and underscores, so each hyphen becomes an
// underscore: read-archive-daily becomes read_archive_daily. Names must stay unique after that
// change.
INSTANTIATE_TEST_SUITE_P(Runs, CliGoldenTest, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<TGoldenRun>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
