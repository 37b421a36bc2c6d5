// Journal names: the forms a server's address takes, the names that are refused, and a
// password that never shows in what the program says.

#ifndef Q_OS_WIN
#include "SilentProxy.h"
#endif
#include "TestJournal.h"
#include "core/journal/JournalLocation.h"
#include "core/journal/JournalSpool.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct TNameCase {
    const char* name;
    bool ok;
    TJournalLocation::Kind kind;
    const char* host; // Postgres: the host or socket folder; Sqlite: the path
    int port;
    const char* database;
};

using K = TJournalLocation::Kind;

const TNameCase kNames[] = {
    {"/tmp/a/j.sqlite", true, K::Sqlite, "/tmp/a/j.sqlite", 0, ""},
    // A drive letter is a path, not an address's scheme.
    {"C:/journal.sqlite", true, K::Sqlite, nullptr, 0, ""},
    {"postgresql://svc@db.example:6543/journal", true, K::Postgres, "db.example", 6543, "journal"},
    // No host: the server on this computer.
    {"postgresql:///journal", true, K::Postgres, "localhost", 5432, "journal"},
    {"postgres://svc@/journal", true, K::Postgres, "localhost", 5432, "journal"},
    {"postgresql://svc@/journal?host=/run/pg&port=5433", true, K::Postgres, "/run/pg", 5433,
     "journal"},
    // libpq's own form of a socket folder: percent-encoded in the host part.
    {"postgresql://%2Fvar%2Frun%2Fpostgresql/db", true, K::Postgres, "/var/run/postgresql", 5432,
     "db"},
    {"postgresql://svc@%2Frun%2Fpg:5433/db", true, K::Postgres, "/run/pg", 5433, "db"},
    // Neither a path nor a well-formed address.
    {"postgresql:/team", false, K::Off, nullptr, 0, ""},
    {"postgresql:team", false, K::Off, nullptr, 0, ""},
    {"POSTGRES:/team", false, K::Off, nullptr, 0, ""},
    {"mysql://db.example/journal", false, K::Off, nullptr, 0, ""},
    {"postgresql://db.example", false, K::Off, nullptr, 0, ""},
    {"postgresql://%41host/db", false, K::Off, nullptr, 0, ""},
};

TEST(JournalNameTest, EachNameTakesItsFormOrIsRefused) {
    for (const TNameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        const TJournalLocationParse parse = ParseJournalLocation(QString::fromUtf8(c.name));
        ASSERT_EQ(parse.ok, c.ok) << parse.error.toStdString();
        if (!c.ok) {
            EXPECT_FALSE(parse.error.isEmpty());
            continue;
        }
        EXPECT_EQ(parse.location.kind, c.kind);
        if (c.kind == K::Sqlite) {
            if (c.host) {
                // On Windows a path from the root is on the working folder's drive.
                EXPECT_EQ(parse.location.path,
                          QFileInfo(QString::fromUtf8(c.host)).absoluteFilePath());
            }
            continue;
        }
        EXPECT_EQ(parse.location.host, QString::fromUtf8(c.host));
        EXPECT_EQ(parse.location.port, c.port);
        EXPECT_EQ(parse.location.database, QString::fromUtf8(c.database));
        // What the messages show reads back as the same journal.
        EXPECT_EQ(ParseJournalLocation(parse.location.Display()).location.Display(),
                  parse.location.Display());
    }
}

// A name that starts with a colon is a file in the working folder like any other relative name,
// never one of Qt's built-in resources (whose names start so and which cannot be written).
TEST(JournalNameTest, ANameStartingWithAColonIsAFileInTheWorkingFolder) {
    const QString here = QDir::currentPath();
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {":journal.sqlite", here + QStringLiteral("/:journal.sqlite")},
        {":.t/..", here},
        {":/j.sqlite", here + QStringLiteral("/:/j.sqlite")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TJournalLocationParse parse = ParseJournalLocation(QString::fromUtf8(c.name));
        ASSERT_TRUE(parse.ok) << parse.error.toStdString();
        EXPECT_EQ(parse.location.kind, K::Sqlite);
        EXPECT_EQ(parse.location.path, QDir::cleanPath(c.path));
        EXPECT_EQ(ParseJournalLocation(parse.location.Display()).location.path,
                  parse.location.path);
    }
}

// Every name with a password is refused, and the refusal shows the password as "**".
TEST(JournalNameTest, APasswordNeverShowsInARefusal) {
    const char* const names[] = {
        "postgresql://bob:Hunter2Secret@db.example/journal",
        "postgresql://bob:Hunter2Secret@db.example",          // no database
        "postgresql://bob:Hunter2Secret@db exa mple/journal", // not a valid address
        "postgresql://bob:Hunter2Secret@%41host/journal",     // a host that is neither
        "postgresql://db.example/journal?password=Hunter2Secret",
        "postgresql://db.example/journal?sslmode=require&password=Hunter2Secret",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const TJournalLocationParse parse = ParseJournalLocation(QString::fromUtf8(name));
        EXPECT_FALSE(parse.ok);
        EXPECT_FALSE(parse.error.isEmpty());
        EXPECT_FALSE(parse.error.contains(QStringLiteral("Hunter2Secret")))
            << parse.error.toStdString();
    }
    EXPECT_EQ(MaskedJournalName(QStringLiteral("postgresql://bob:pw@host:5/db?password=x&a=b")),
              QStringLiteral("postgresql://bob:**@host:5/db?password=**&a=b"));
    EXPECT_EQ(MaskedJournalName(QStringLiteral("postgresql://bob@host/db")),
              QStringLiteral("postgresql://bob@host/db"));
    EXPECT_EQ(MaskedJournalName(QStringLiteral("/home/bob:pw@x/j.sqlite")),
              QStringLiteral("/home/bob:pw@x/j.sqlite"));
}

// libpq's parameters in a name are passed on, each by its name, and shown in the name the
// messages give; a name libpq's parameters do not hold, or one given a second way, is refused
// by its name.
TEST(JournalNameTest, EachParameterIsPassedOnOrRefusedByItsName) {
    const TJournalLocationParse parse = ParseJournalLocation(
        QStringLiteral("postgresql://svc@db.example/journal?sslmode=require&connect_timeout=3"));
    ASSERT_TRUE(parse.ok) << parse.error.toStdString();
    EXPECT_EQ(parse.location.options, (QList<std::pair<QString, QString>>{
                                          {"sslmode", "require"}, {"connect_timeout", "3"}}));
    EXPECT_EQ(parse.location.Display(), QStringLiteral("postgresql://svc@db.example:5432/journal"
                                                       "?sslmode=require&connect_timeout=3"));
    EXPECT_EQ(ParseJournalLocation(parse.location.Display()).location.options,
              parse.location.options);
    // The parameters are part of which journal it is: a spool kept for one never goes to the
    // other.
    EXPECT_NE(
        parse.location.Key(),
        ParseJournalLocation(QStringLiteral("postgresql://svc@db.example/journal")).location.Key());

    const struct {
        const char* name;
        const char* says; // the refusal names this
    } refused[] = {
        {"postgresql://db.example/journal?sslmod=require", "\"sslmod\""},
        {"postgresql://db.example/journal?sslmode=require&frobnicate=1", "\"frobnicate\""},
        {"postgresql://db.example/journal?user=bob", "\"user\""},
        {"postgresql://db.example/journal?dbname=other", "\"dbname\""},
        {"postgresql://db.example/journal?options=a;b", "\"options\""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const TJournalLocationParse r = ParseJournalLocation(QString::fromUtf8(c.name));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << r.error.toStdString();
    }
}

// A password stays masked whatever it holds: "/", "?", "#", "@", "&", with or without the
// address's slashes, in the userinfo or as a parameter. Each name goes through every message
// that shows one: the refusal, and the mask the messages use.
TEST(JournalNameTest, APasswordStaysMaskedWhateverItHolds) {
    const char* const names[] = {
        "postgresql://bob:S3cr/et@db.example/journal",
        "postgresql://bob:S3cr?et@db.example/journal",
        "postgresql://bob:S3cr#et@db.example/journal",
        "postgresql://bob:S3cr@et@db.example/journal",
        "postgresql://bob:S3cr/?#@et@db.example",
        "postgresql:bob:S3cr/et@db.example/journal",
        "postgresql:/bob:S3cr/et@db.example/journal",
        "postgres:bob:S3cr?et@db.example",
        "postgresql://db.example/journal?password=S3cr&et",
        "postgresql://db.example/journal?password=S3cr#et&sslmode=require",
        "postgresql://db.example/journal?sslpassword=S3cr/et",
        "postgresql://db.example/journal?sslmode=require&PASSWORD=S3cr@et",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString text = QString::fromUtf8(name);
        const TJournalLocationParse parse = ParseJournalLocation(text);
        EXPECT_FALSE(parse.ok);
        EXPECT_FALSE(parse.error.isEmpty());
        for (const QString& shown : {parse.error, MaskedJournalName(text)}) {
            EXPECT_FALSE(shown.contains(QStringLiteral("S3cr"))) << shown.toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("et@db"))) << shown.toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("et&"))) << shown.toStdString();
        }
        EXPECT_TRUE(MaskedJournalName(text).contains(QStringLiteral("**")));
    }
}

// The percent-encoded socket form reaches a real server: the one the tests run, named by its
// socket folder written as libpq writes it.
TEST(JournalNameTest, APercentEncodedSocketFolderReachesTheServer) {
    TTestJournal journal(TBackend::Postgres);
    if (!journal.Ready()) {
        if (!TTestJournal::PostgresRequired()) GTEST_SKIP() << journal.SkipReason().constData();
        FAIL() << journal.SkipReason().constData();
    }
    ASSERT_TRUE(journal.location.host.startsWith(u'/')) << "the test server listens on a socket";
    const QString name =
        QStringLiteral("postgresql://%1@%2:%3/%4")
            .arg(journal.location.user,
                 QString::fromLatin1(QUrl::toPercentEncoding(journal.location.host)),
                 QString::number(journal.location.port), journal.location.database);
    const TJournalLocationParse parse = ParseJournalLocation(name);
    ASSERT_TRUE(parse.ok) << parse.error.toStdString();
    EXPECT_EQ(parse.location.host, journal.location.host);
    TJournalStore store;
    ASSERT_TRUE(store.Open(parse.location)) << store.Error().toStdString();
    ASSERT_TRUE(store.Add({SampleRecord(1'780'000'000'000LL, QStringLiteral("SN1"))}));
    EXPECT_EQ(store.Find({})->size(), 1);
}

#ifndef Q_OS_WIN // a PostgreSQL journal is the Linux build's only
// "sslmode=require" against the test server, which has no TLS, reached over TCP (libpq never
// uses TLS on a Unix socket): the connection is refused, the record waits in the spool and the
// user is told why; never written in clear. The same name without it writes, through the same
// port.
TEST(JournalNameTest, RequiredTlsThatTheServerLacksKeepsTheRecordOutOfTheJournal) {
    TTestJournal journal(TBackend::Postgres);
    if (!journal.Ready()) {
        if (!TTestJournal::PostgresRequired()) GTEST_SKIP() << journal.SkipReason().constData();
        FAIL() << journal.SkipReason().constData();
    }
    ASSERT_TRUE(journal.location.host.startsWith(u'/')) << "the test server listens on a socket";
    TSilentProxy proxy(ServerSocket(journal.location), "never sent");
    ASSERT_NE(proxy.Port(), 0);
    const QString address = QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
                                .arg(journal.location.user)
                                .arg(proxy.Port())
                                .arg(journal.location.database);
    QTemporaryDir spool;
    ASSERT_TRUE(spool.isValid());
    {
        TJournalStore made; // the journal there already, so that its records can be counted
        ASSERT_TRUE(made.Open(journal.location)) << made.Error().toStdString();
    }

    const TJournalLocationParse tls = ParseJournalLocation(address + "?sslmode=require");
    ASSERT_TRUE(tls.ok) << tls.error.toStdString();
    {
        TJournalWriter writer(tls.location, spool.path());
        writer.Submit(SampleRecord(1'780'000'000'000LL, QStringLiteral("SN1")));
        writer.Finish();
        const QList<TJournalNotice> notices = writer.TakeNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::NotWritten);
        const QString text = JournalNoticeText(notices.at(0));
        EXPECT_TRUE(text.contains(QStringLiteral("SSL"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("sslmode=require"))) << text.toStdString();
    }
    EXPECT_EQ(TJournalSpool(spool.path(), tls.location.Key()).Count(), 1);
    EXPECT_EQ(journal.RecordCount(), 0);

    const TJournalLocationParse clear = ParseJournalLocation(address + "?sslmode=disable");
    ASSERT_TRUE(clear.ok) << clear.error.toStdString();
    TJournalStore store;
    ASSERT_TRUE(store.Open(clear.location)) << store.Error().toStdString();
    ASSERT_TRUE(store.Add({SampleRecord(1'780'000'001'000LL, QStringLiteral("SN2"))}));
    EXPECT_EQ(journal.RecordCount(), 1);
}

#endif

} // namespace
