#pragma once
// The daily archive the archive benchmarks read: records with rising readings, newest first.

#include "sim/ArchiveItems.h"

#include <vector>

inline void FillDailyArchive(sim::TArchiveItems& archives, int count) {
    std::vector<sim::TAccRecord> records(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        records[size_t(i)].counter1 = 1000.5 + i;
        records[size_t(i)].order = uint16_t(count - i);
    }
    archives.SetAccArchive(sim::kDailyArchive, records);
}
