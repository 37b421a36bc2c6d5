// The store linked into the program, as the journal module and every program without a journal
// module of its own have it. Compiled on its own (not batched with the library's other files),
// so that a program defining its own ProgramJournalDatabase links neither this nor the store.

#include "core/journal/JournalDatabase.h"
#include "core/journal/JournalStore.h"

namespace {

class TLinkedJournalDatabase final : public TJournalDatabase {
public:
    bool Open(const TJournalLocation& location) override { return store.Open(location); }
    bool OpenForReading(const TJournalLocation& location) override {
        return store.OpenForReading(location);
    }
    void Close() override { store.Close(); }
    bool IsOpen() const override { return store.IsOpen(); }
    bool Add(const QList<TJournalRecord>& records) override { return store.Add(records); }
    std::optional<QList<TJournalRecord>> Find(const TJournalFilter& filter) override {
        return store.Find(filter);
    }
    std::optional<TJournalRecord> Record(qint64 id) override { return store.Record(id); }
    std::optional<qint64> Count(const TJournalFilter& filter) override {
        return store.Count(filter);
    }
    std::optional<qint64> LastId() override { return store.LastId(); }
    std::optional<QList<TRoundWriteRecord>> RoundDigests() override { return store.RoundDigests(); }
    void SetGiveUp(std::function<bool()> giveUp) override { store.SetGiveUp(std::move(giveUp)); }
    void Interrupt() override { store.Interrupt(); }
    const QString& Error() const override { return store.Error(); }
    const QString& MovedAside() const override { return store.MovedAside(); }
    const TJournalLocation& Location() const override { return store.Location(); }

private:
    TJournalStore store;
};

} // namespace

std::unique_ptr<TJournalDatabase> ProgramJournalDatabase(QString*) {
    return std::make_unique<TLinkedJournalDatabase>();
}
