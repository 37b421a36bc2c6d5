/*
 * Exports journal records to a report file by streaming pages from the store into
 * WriteReportStream. The highest id is fixed first, and the matching records are counted for
 * progress. One record is read to settle the title. The row callback then pages by (startedMs, id)
 * after each page's last record.
 */
#include "core/journal/JournalExport.h"

#include "core/files/ReportStream.h"
#include "core/journal/JournalReport.h"

TReportResult ExportJournal(TJournalDatabase& store, TJournalFilter filter, const QString& path,
                            const TJournalExportProgress& progress) {
    // Each failed store read reports Stopped with the store's own error text.
    const auto unread = [&store] {
        return TReportResult::Failure(TReportStatus::Stopped, store.Error());
    };
    const std::optional<qint64> last = store.LastId();
    if (!last) return unread();
    // Capping at the current last id keeps later records out. Clearing `after` makes the first
    // page start at the newest record.
    filter.lastId = *last;
    filter.after.reset();
    filter.limit = kJournalExportPage;
    const std::optional<qint64> count = store.Count(filter);
    if (!count) return unread();
    // Example: 2500 records exported to a report read twice give a total of 5000.
    const qint64 total = *count * ReportPasses(ReportFormatOf(path));
    qint64 done = 0;
    if (progress && !progress(done, total))
        return TReportResult::Failure(TReportStatus::Stopped, QStringLiteral("stopped"));

    // A filter by one module's serial number names it in the title, as a whole report of its
    // records does; the newest record says whether the filter's text is its serial number or
    // its device ID.
    QList<TJournalRecord> newest;
    if (!filter.serialOrDevice.isEmpty() && *count > 0) {
        TJournalFilter first = filter;
        first.limit = 1;
        const std::optional<QList<TJournalRecord>> found = store.Find(first);
        if (!found) return unread();
        // A match on device ID leaves `newest` empty, so the title names no module.
        if (!found->isEmpty() && found->first().serialNumber == filter.serialOrDevice)
            newest = *found;
    }

    bool readFailed = false;
    const TReportTable head = JournalReport(newest);
    TReportSource source;
    source.title = head.title;
    source.headers = head.headers;
    source.textColumns = head.textColumns;
    source.rows = [&](const std::function<bool(const QStringList&)>& take) {
        TJournalFilter page = filter;
        for (;;) {
            const std::optional<QList<TJournalRecord>> found = store.Find(page);
            if (!found) {
                readFailed = true;
                return false;
            }
            for (const TJournalRecord& record : *found)
                if (!take(JournalReportRow(record))) return false;
            done += found->size();
            if (progress && !progress(done, total)) return false;
            // A short page is the last one. A full page always asks for one more, which may come
            // back empty.
            if (found->size() < page.limit) return true;
            page.after = TJournalKey{found->last().startedMs, found->last().id};
        }
    };
    const TReportResult written = WriteReportStream(source, path);
    // A read failure inside the rows wins over whatever the writer returned.
    if (readFailed) return unread();
    return written;
}
