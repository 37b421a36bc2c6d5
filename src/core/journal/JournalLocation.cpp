#include "core/journal/JournalLocation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cstring>

namespace {

// The text as one part of the address: ASCII letters, digits, "-._~" and the part's own
// `keep` characters stay, and so does any other character outside ASCII (a blank or control
// character aside); the rest is percent-encoded. An ordinary name shows, and keys its spool,
// as it always has.
QString Escaped(const QString& text, QLatin1StringView keep) {
    QString out;
    for (const QChar c : text) {
        const bool stays = c.unicode() < 0x80
                               ? (c.isLetterOrNumber() || QLatin1StringView("-._~").contains(c) ||
                                  keep.contains(c))
                               : !c.isSpace() && c.category() != QChar::Other_Control;
        if (stays)
            out += c;
        else
            out += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
    }
    return out;
}

// A host name that stands in the address as it is; anything else (a socket folder, an IPv6
// address, a name no address could hold) goes in the query.
bool PlainHost(const QString& host) {
    const bool plain = !host.isEmpty() && std::all_of(host.begin(), host.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_';
    });
    if (!plain) return false;
    QUrl probe;
    probe.setHost(host, QUrl::StrictMode);
    return probe.isValid() && probe.host(QUrl::FullyDecoded) == host;
}

} // namespace

QString TJournalLocation::Display() const {
    switch (kind) {
    case Kind::Off:
        return QString();
    case Kind::Sqlite:
        return QDir::toNativeSeparators(path);
    case Kind::Postgres:
        break;
    }
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty()) text += Escaped(user, QLatin1StringView("!$&'()*+,;=")) + QLatin1Char('@');
    const QString name = Escaped(database, QLatin1StringView("!$&'()*+,;=:@"));
    // A socket folder goes in the query, where it reads as the path it is.
    QStringList query;
    if (!PlainHost(host)) {
        text += QLatin1Char('/') + name;
        query << QStringLiteral("host=") + Escaped(host, QLatin1StringView("!$'()*,;:@/?"))
              << QStringLiteral("port=") + QString::number(port);
    } else {
        text += host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + name;
    }
    for (const auto& [key, value] : options)
        query << key + QLatin1Char('=') + Escaped(value, QLatin1StringView("!$'()*,;:@/?"));
    return query.isEmpty() ? text : text + QLatin1Char('?') + query.join(QLatin1Char('&'));
}

QString TJournalLocation::Key() const {
    const QByteArray hash =
        QCryptographicHash::hash(Display().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(hash.left(16));
}

namespace {

const QString kPasswordMask = QStringLiteral("**");

// The parameters of libpq a journal's name may give, sorted. The password and the key's
// passphrase never stand in a name; the address's own parts (host, port, user, database) are
// named in the address.
constexpr const char* kPostgresParameters[] = {
    "application_name",
    "channel_binding",
    "connect_timeout",
    "gssencmode",
    "hostaddr",
    "keepalives",
    "keepalives_count",
    "keepalives_idle",
    "keepalives_interval",
    "krbsrvname",
    "options",
    "passfile",
    "requirepeer",
    "service",
    "ssl_max_protocol_version",
    "ssl_min_protocol_version",
    "sslcert",
    "sslcompression",
    "sslcrl",
    "sslcrldir",
    "sslkey",
    "sslmode",
    "sslrootcert",
    "sslsni",
    "target_session_attrs",
    "tcp_user_timeout",
};

// "scheme:" at the start of an address: a letter, then letters, digits, "+", "-" or "."; at
// least two characters, so that a drive letter ("C:/journal.sqlite") stays a path.
qsizetype SchemeLength(const QString& name) {
    qsizetype i = 0;
    while (i < name.size() &&
           (name[i].isLetter() || (i > 0 && (name[i].isDigit() || name[i] == u'+' ||
                                             name[i] == u'-' || name[i] == u'.'))))
        ++i;
    return i >= 2 && i < name.size() && name[i] == u':' ? i : 0;
}

// Where the authority of "scheme://authority/..." ends: the first "/", "?" or "#" after it.
qsizetype AuthorityEnd(const QString& name, qsizetype from) {
    qsizetype end = from;
    while (end < name.size() && name[end] != u'/' && name[end] != u'?' && name[end] != u'#')
        ++end;
    return end;
}

} // namespace

QString MaskedJournalName(const QString& text) {
    QString name = text;
    const qsizetype scheme = SchemeLength(name);
    if (scheme == 0) return name;
    // user:password@host, with or without the slashes. A password may hold any character, "/",
    // "?", "#" and "@" among them, so it runs from the first colon to the last "@": a name
    // without a password loses at most a port and a path to the mask.
    qsizetype from = scheme + 1;
    while (from < name.size() && name[from] == u'/')
        ++from;
    const qsizetype at = name.lastIndexOf(u'@');
    const qsizetype colon = name.indexOf(u':', from);
    if (colon >= 0 && colon < at) name.replace(colon + 1, at - colon - 1, kPasswordMask);
    // password=... (sslpassword= too) up to the next "&name=", or to the end: "#" and a lone "&"
    // may be the password's own. No regular expression: this runs in the journal writer's
    // thread too, and a MinGW build frees the thread-local stack of Qt's regular expressions
    // before its destructor runs at that thread's end, which crashed on Windows.
    const QLatin1String key("password=");
    for (qsizetype i = name.indexOf(key, 0, Qt::CaseInsensitive); i >= 0;
         i = name.indexOf(key, i, Qt::CaseInsensitive)) {
        const qsizetype start = i + key.size();
        qsizetype end = start;
        for (; end < name.size(); ++end) {
            if (name[end] != u'&') continue;
            qsizetype k = end + 1;
            while (k < name.size() && (name[k].isLetterOrNumber() || name[k] == u'_'))
                ++k;
            if (k > end + 1 && k < name.size() && name[k] == u'=') break;
        }
        name.replace(start, end - start, kPasswordMask);
        i = start + kPasswordMask.size();
    }
    return name;
}

TJournalLocationParse ParseJournalLocation(const QString& text) {
    TJournalLocationParse parse;
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        parse.ok = true;
        return parse;
    }
    TJournalLocation& location = parse.location;
    const qsizetype scheme = SchemeLength(name);
    const QString schemeName = name.left(scheme).toLower();
    const bool postgres =
        schemeName == QLatin1String("postgresql") || schemeName == QLatin1String("postgres");
    if (scheme == 0 || (!postgres && name.mid(scheme, 2) != QLatin1String(":/"))) {
        location.kind = TJournalLocation::Kind::Sqlite;
        // Qt takes a name that starts with a colon for one of its built-in resources; here it
        // is a file in the working folder like any other relative name.
        location.path =
            QDir::cleanPath(name.startsWith(u':') ? QDir::currentPath() + QLatin1Char('/') + name
                                                  : QDir::current().absoluteFilePath(name));
        parse.ok = true;
        return parse;
    }
    if (!postgres || name.mid(scheme, 3) != QLatin1String("://")) {
        parse.error = QStringLiteral("the journal's name is neither a file nor a "
                                     "postgresql://user@host/database address: ") +
                      MaskedJournalName(name);
        return parse;
    }
    // libpq's own form of a socket folder, percent-encoded in the host part, is no host a URL
    // may hold: it is taken out before the rest is read.
    QString address = name;
    QString socketFolder;
    {
        const qsizetype from = scheme + 3;
        const qsizetype end = AuthorityEnd(name, from);
        const qsizetype hostStart = name.lastIndexOf(u'@', end - 1) + 1;
        const qsizetype hostFrom = std::max(hostStart, from);
        qsizetype hostEnd = name.indexOf(u':', hostFrom);
        if (hostEnd < 0 || hostEnd > end) hostEnd = end;
        const QString host = name.mid(hostFrom, hostEnd - hostFrom);
        if (host.contains(u'%')) {
            socketFolder = QUrl::fromPercentEncoding(host.toUtf8());
            if (!socketFolder.startsWith(u'/')) {
                parse.error = QStringLiteral("the journal's address names a host that is "
                                             "neither a name nor a socket folder: ") +
                              MaskedJournalName(name);
                return parse;
            }
            address.remove(hostFrom, hostEnd - hostFrom);
        }
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) {
        parse.error =
            QStringLiteral("the journal's name is not a valid address: ") + MaskedJournalName(name);
        return parse;
    }
    const QUrlQuery query(url);
    if (!url.password().isEmpty() || query.hasQueryItem(QStringLiteral("password")) ||
        query.hasQueryItem(QStringLiteral("sslpassword"))) {
        parse.error = QStringLiteral("the journal's name must not hold a password: put it in the "
                                     "PostgreSQL password file or in PGPASSWORD");
        return parse;
    }
    location.kind = TJournalLocation::Kind::Postgres;
    location.user = url.userName();
    location.host = socketFolder.isEmpty() ? url.host(QUrl::FullyDecoded) : socketFolder;
    if (query.hasQueryItem(QStringLiteral("host")))
        location.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (location.host.isEmpty()) location.host = QStringLiteral("localhost");
    location.port = url.port(5432);
    // Port 0 is no server's, after the host as in the query.
    if (location.port < 1) {
        parse.error =
            QStringLiteral("the journal's address names no valid port: ") + MaskedJournalName(name);
        return parse;
    }
    if (query.hasQueryItem(QStringLiteral("port"))) {
        bool ok = false;
        const int port = query.queryItemValue(QStringLiteral("port")).toInt(&ok);
        if (!ok || port < 1 || port > 65535) {
            parse.error = QStringLiteral("the journal's address names no valid port: ") +
                          MaskedJournalName(name);
            return parse;
        }
        location.port = port;
    }
    // libpq's own parameters, each passed on as it is; the address's own parts are read above.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host") || key == QLatin1String("port")) continue;
        if (key == QLatin1String("user") || key == QLatin1String("dbname")) {
            parse.error = QStringLiteral("the journal's address gives \"%1\" as a parameter: name "
                                         "it in the address itself (postgresql://user@host/"
                                         "database)")
                              .arg(key);
            return parse;
        }
        const QByteArray known = key.toLatin1();
        if (!std::binary_search(
                std::begin(kPostgresParameters), std::end(kPostgresParameters), known.constData(),
                [](const char* a, const char* b) { return std::strcmp(a, b) < 0; })) {
            parse.error = QStringLiteral("the journal's address names the parameter \"%1\", "
                                         "which this program does not pass on to PostgreSQL")
                              .arg(key);
            return parse;
        }
        // Qt hands the options to libpq split at semicolons.
        if (value.contains(u';')) {
            parse.error = QStringLiteral("the journal's parameter \"%1\" holds a semicolon, "
                                         "which cannot be passed on to PostgreSQL")
                              .arg(key);
            return parse;
        }
        location.options.append({key, value});
    }
    location.database = url.path().mid(1);
    if (location.database.isEmpty() || location.database.contains(QLatin1Char('/'))) {
        parse.error =
            QStringLiteral("the journal's address names no database: ") + MaskedJournalName(name);
        return parse;
    }
    parse.ok = true;
    return parse;
}

QString DefaultJournalPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("journal.sqlite"));
}

QString DefaultJournalSpoolFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("journal-pending"));
}
