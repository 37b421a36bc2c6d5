#include "views/journal/JournalQuery.h"

#include <QThread>

TJournalQuery::TJournalQuery(TJournalLocation location, QObject* parent)
    : QObject(parent), location(std::move(location)) {
    thread = new QThread(this);
    thread->setObjectName(QStringLiteral("JournalQuery"));
    worker = new QObject;
    worker->moveToThread(thread);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    thread->start();
}

TJournalQuery::~TJournalQuery() {
    // The store's connection belongs to the thread: it is closed there.
    QMetaObject::invokeMethod(
        worker, [this] { store.reset(); }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
}

TJournalDatabase* TJournalQuery::OpenStore(QString* error) {
    if (store && store->IsOpen()) return store.get();
    // The first look at the journal may load its store from the module.
    store = NewJournalDatabase(error);
    if (!store) return nullptr;
    // Only read: a view never makes, converts or moves a journal.
    const bool opened = store->OpenForReading(location);
    if (opened) return store.get();
    *error = store->Error();
    // Tried again with the next request: the journal may be reachable by then.
    store.reset();
    return nullptr;
}

void TJournalQuery::Find(const TJournalFilter& filter) {
    const int ticket = ++findTicket;
    finding = true;
    QMetaObject::invokeMethod(worker, [this, filter, ticket] {
        // A newer request waits behind this one: it answers instead.
        if (ticket != findTicket.load()) return;
        TJournalFound answer;
        answer.continued = filter.after.has_value();
        answer.limit = filter.limit;
        if (TJournalDatabase* s = OpenStore(&answer.error)) {
            if (std::optional<QList<TJournalRecord>> records = s->Find(filter)) {
                answer.ok = true;
                answer.records = std::move(*records);
            } else {
                answer.error = s->Error();
                store.reset();
            }
        }
        // The destructor waits for this call, so this object is still there; an answer it
        // has not taken when it goes is dropped with it.
        QMetaObject::invokeMethod(
            this,
            [this, answer = std::move(answer), ticket] {
                if (ticket != findTicket.load()) return;
                finding = false;
                if (found) found(answer);
            },
            Qt::QueuedConnection);
    });
}

void TJournalQuery::Record(qint64 id) {
    const int ticket = ++recordTicket;
    QMetaObject::invokeMethod(worker, [this, id, ticket] {
        if (ticket != recordTicket.load()) return;
        TJournalRecordRead answer;
        if (TJournalDatabase* s = OpenStore(&answer.error)) {
            answer.record = s->Record(id);
            if (!answer.record) answer.error = s->Error();
        }
        QMetaObject::invokeMethod(
            this,
            [this, answer = std::move(answer), ticket] {
                if (ticket != recordTicket.load()) return;
                if (recordRead) recordRead(answer);
            },
            Qt::QueuedConnection);
    });
}

void TJournalQuery::Count(const TJournalFilter& filter) {
    const int ticket = ++countTicket;
    counting = true;
    QMetaObject::invokeMethod(worker, [this, filter, ticket] {
        if (ticket != countTicket.load()) return;
        TJournalCounted answer;
        if (TJournalDatabase* s = OpenStore(&answer.error)) {
            answer.count = s->Count(filter);
            if (!answer.count) {
                answer.error = s->Error();
                store.reset();
            }
        }
        QMetaObject::invokeMethod(
            this,
            [this, answer = std::move(answer), ticket] {
                if (ticket != countTicket.load()) return;
                counting = false;
                if (counted) counted(answer);
            },
            Qt::QueuedConnection);
    });
}
