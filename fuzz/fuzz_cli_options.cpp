// ParseCliArguments on any argument vector: the input's bytes split at each zero byte, one
// argument each. An accepted vector names a known command and a time span that is not empty;
// "--cli" in front changes nothing; the chart check of the raw argv agrees with the parse. Every
// date or time --since takes is taken by --until too, and the two together name a span. Local
// time is Moscow's, whose past holds daylight saving gaps.

#include "FuzzCore.h"
#include "app/cli/CliOptions.h"

#include <QList>
#include <string>
#include <vector>

namespace {

TCliParse Parse(std::initializer_list<QString> words) {
    return ParseCliArguments(QStringList(words));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool zone = [] {
        qputenv("TZ", "Europe/Moscow");
        return true;
    }();
    (void)zone;
    fuzz::CoreApp();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> raw = bytes.split('\0');
    QStringList arguments;
    for (const QByteArray& word : raw)
        arguments << QString::fromUtf8(word);

    const TCliParse parse = ParseCliArguments(arguments);
    FUZZ_CHECK(parse.ok == parse.error.isEmpty());
    if (parse.ok && !parse.options.help) {
        const TCliOptions& o = parse.options;
        FUZZ_CHECK(!o.command.isEmpty());
        if (o.sinceMs && o.untilMs) FUZZ_CHECK(*o.sinceMs < *o.untilMs);
        FUZZ_CHECK(o.polls >= 1);
    }

    QStringList withCli = arguments;
    withCli.prepend(QStringLiteral("--cli"));
    const TCliParse again = ParseCliArguments(withCli);
    FUZZ_CHECK(again.ok == parse.ok && again.error == parse.error);

    std::vector<std::string> storage{"kvt-nbiot-config"};
    for (const QByteArray& word : raw)
        storage.emplace_back(word.constData(), size_t(word.size()));
    std::vector<char*> argv;
    for (std::string& word : storage)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    FUZZ_CHECK(IsChartExport(int(storage.size()), argv.data()) ==
               (parse.ok && !parse.options.help && IsChartExport(parse.options)));

    // Each word as a date or a time of the journal's filter.
    for (const QString& word : arguments) {
        const QString value = word.section(QLatin1Char('='), -1);
        const TCliParse since =
            Parse({QStringLiteral("journal"), QStringLiteral("--since"), value});
        const TCliParse until =
            Parse({QStringLiteral("journal"), QStringLiteral("--until"), value});
        FUZZ_CHECK(since.ok == until.ok);
        if (!since.ok) continue;
        const TCliParse both = Parse({QStringLiteral("journal"), QStringLiteral("--since"), value,
                                      QStringLiteral("--until"), value});
        FUZZ_CHECK(both.ok);
        FUZZ_CHECK(*both.options.sinceMs == *since.options.sinceMs);
        FUZZ_CHECK(*both.options.untilMs == *until.options.untilMs);
    }
    return 0;
}
