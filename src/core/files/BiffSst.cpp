#include "core/files/Biff.h"

#include <algorithm>
#include <vector>

namespace {

struct TBucket {
    uint32_t streamPos; // absolute position of the string's header in the stream
    uint16_t recordPos; // its position inside its record, counting the 4-byte record header
};

// Cuts the strings into an SST record and as many CONTINUE records as needed. A string's
// 3-byte header never straddles two records; its characters are split only at whole code
// units outside surrogate pairs, and each continued part starts with its own flags byte.
class TSstWriter {
public:
    TSstWriter(TBiffStream& stream) : stream(stream), recordStart(stream.Position()) {}

    void Write(const QList<QString>& strings, uint32_t totalRefs, int perBucket,
               std::vector<TBucket>* buckets) {
        body.U32(totalRefs).U32(uint32_t(strings.size()));
        for (qsizetype i = 0; i < strings.size(); ++i) {
            const QString& text = strings.at(i);
            if (kBiffMaxBody - body.Size() < 3 + 2) Flush(false);
            if (i % perBucket == 0)
                buckets->push_back(
                    {uint32_t(recordStart + 4 + body.Size()), uint16_t(4 + body.Size())});
            body.U16(uint16_t(text.size())).U8(1);
            qsizetype pos = 0;
            while (pos < text.size()) {
                qsizetype take = std::min((kBiffMaxBody - body.Size()) / 2, text.size() - pos);
                if (pos + take < text.size() && take > 0 &&
                    text.at(pos + take - 1).isHighSurrogate())
                    --take;
                if (take == 0) {
                    Flush(true);
                    continue;
                }
                body.Utf16(text.mid(pos, take));
                pos += take;
            }
        }
        Flush(false);
    }

private:
    void Flush(bool continuesString) {
        stream.Record(first ? biff::Sst : biff::Continue, body);
        recordStart = stream.Position();
        first = false;
        body = TBiffBody();
        if (continuesString) body.U8(1);
    }

    TBiffStream& stream;
    qsizetype recordStart;
    TBiffBody body;
    bool first = true;
};

} // namespace

void WriteSharedStrings(TBiffStream& stream, const QList<QString>& strings, uint32_t totalRefs) {
    // EXTSST must fit one record: at most 128 buckets.
    const int perBucket = std::max<int>(8, int((strings.size() + 127) / 128));
    std::vector<TBucket> buckets;
    TSstWriter(stream).Write(strings, totalRefs, perBucket, &buckets);

    TBiffBody ext;
    ext.U16(uint16_t(perBucket));
    for (const TBucket& b : buckets)
        ext.U32(b.streamPos).U16(b.recordPos).U16(0);
    stream.Record(biff::ExtSst, ext);
}
