#include "JournalLocation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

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
    if (!user.isEmpty()) text += user + QLatin1Char('@');
    // A socket folder goes in the query, where it reads as the path it is.
    if (host.startsWith(QLatin1Char('/')))
        return text + QLatin1Char('/') + database + QStringLiteral("?host=") + host +
               QStringLiteral("&port=") + QString::number(port);
    return text + host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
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
