#include "JournalLocation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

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
    if (!PlainHost(host))
        return text + QLatin1Char('/') + name + QStringLiteral("?host=") +
               Escaped(host, QLatin1StringView("!$'()*,;:@/?")) + QStringLiteral("&port=") +
               QString::number(port);
    return text + host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + name;
}

QString TJournalLocation::Key() const {
    const QByteArray hash =
        QCryptographicHash::hash(Display().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(hash.left(16));
}

TJournalLocationParse ParseJournalLocation(const QString& text) {
    TJournalLocationParse parse;
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        parse.ok = true;
        return parse;
    }
    TJournalLocation& location = parse.location;
    const bool server = name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
                        name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
    if (!server) {
        location.kind = TJournalLocation::Kind::Sqlite;
        location.path = QDir::cleanPath(QDir::current().absoluteFilePath(name));
        parse.ok = true;
        return parse;
    }
    const QUrl url(name, QUrl::StrictMode);
    if (!url.isValid()) {
        parse.error = QStringLiteral("the journal's name is not a valid address: ") + name;
        return parse;
    }
    if (!url.password().isEmpty()) {
        parse.error = QStringLiteral("the journal's name must not hold a password: put it in the "
                                     "PostgreSQL password file or in PGPASSWORD");
        return parse;
    }
    location.kind = TJournalLocation::Kind::Postgres;
    location.user = url.userName();
    location.host = url.host(QUrl::FullyDecoded);
    // libpq's own form: a socket folder written percent-encoded in the host part.
    if (location.host.isEmpty()) {
        const QString authority = QUrl::fromPercentEncoding(url.authority().toUtf8());
        const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
        location.host = authority.mid(at + 1).section(QLatin1Char(':'), 0, 0);
    }
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("host")))
        location.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (location.host.isEmpty()) location.host = QStringLiteral("localhost");
    location.port = url.port(5432);
    if (query.hasQueryItem(QStringLiteral("port"))) {
        bool ok = false;
        const int port = query.queryItemValue(QStringLiteral("port")).toInt(&ok);
        if (!ok || port < 1 || port > 65535) {
            parse.error = QStringLiteral("the journal's address names no valid port: ") + name;
            return parse;
        }
        location.port = port;
    }
    location.database = url.path().mid(1);
    if (location.database.isEmpty() || location.database.contains(QLatin1Char('/'))) {
        parse.error = QStringLiteral("the journal's address names no database: ") + name;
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
