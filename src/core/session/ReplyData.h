#pragma once
// The data of the reply just received (between its 4-byte header and its CRC), read by the
// display steps. Bytes beyond what the reply carries count as 0.

#include "core/session/ReplyCopy.h"

#include <QString>
#include <cstdint>

struct TReplyData {
    const uint8_t* data = nullptr;
    int length = 0;

    uint8_t Byte(int offset) const { return offset >= 0 && offset < length ? data[offset] : 0; }
    uint16_t U16(int offset) const { return uint16_t(Byte(offset) | Byte(offset + 1) << 8); }
    uint32_t U32(int offset) const {
        return uint32_t(U16(offset)) | uint32_t(U16(offset + 2)) << 16;
    }
    // Unsigned decimal text of the 32-bit number at `offset`.
    QString U32Text(int offset) const { return QString::number(U32(offset)); }
    QString U16Text(int offset) const { return QString::number(U16(offset)); }
};

// The data of a reply the worker copied.
inline TReplyData ReplyDataOf(const TReplyCopy& reply) {
    return {reply.Data(), reply.Length()};
}
