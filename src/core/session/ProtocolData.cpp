/*
 * Moves the Protocol page between its plain data and the configuration image. ShowProtocolStep
 * copies one group of image items into the data per read display step. EncodeProtocol rebuilds the
 * flag bytes, the timing words, the counted and zero-terminated texts and the server block from
 * the data. It writes the normalised numbers and stored texts back into the data, so the page
 * shows what the image will send. Helpers cover little-endian words in the 32-byte timing block,
 * text items in the module's code page and dotted address texts.
 */
#include "core/session/ProtocolData.h"

#include "core/link/ModuleText.h"
#include "core/session/NumberFields.h"

#include <algorithm>
#include <optional>

namespace {

// Little-endian, low byte at `offset`: bytes 0x10, 0x27 give 0x2710 = 10000.
uint16_t Word(const std::array<uint8_t, 32>& block, int offset) {
    return static_cast<uint16_t>(block[offset] | (block[offset + 1] << 8));
}

// Inverse of Word: 3000 (0x0BB8) is stored as 0xB8 then 0x0B.
void PutWord(std::array<uint8_t, 32>& block, int offset, uint16_t value) {
    block[offset] = static_cast<uint8_t>(value & 0xFF);
    block[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// A list index the list has, else -1 (no item).
int IndexOrNothing(int index, int count) {
    // With count 1 only index 0 survives; 1 and -1 both give -1.
    return index >= 0 && index < count ? index : -1;
}

// Reads a text as a number of the field's width and keeps it back normalised.
uint16_t Normalise16(QString& text, uint16_t fallback) {
    // The text is replaced by the decimal of the value kept, fallback included, so the field shows
    // what is stored.
    const uint16_t value = NumberField16(text, fallback);
    text = UnsignedText(value);
    return value;
}
uint8_t Normalise8(QString& text, uint8_t fallback) {
    const uint8_t value = NumberField8(text, fallback);
    text = UnsignedText(value);
    return value;
}

// Stores up to Max characters of the text as a counted item and returns the stored text;
// nothing, with the item untouched, when the module's code page cannot hold a character.
template <int Max>
std::optional<QString> StoreCountedText(TCountedItem<Max>& item, const QString& text) {
    // Characters past Max are dropped before encoding, and the returned text is the shortened one,
    // so the caller's field can show what was stored.
    const QString kept = text.left(Max);
    const auto bytes = EncodeModuleText(kept);
    if (!bytes) return std::nullopt;
    // Zeroed before copying so no bytes of a longer earlier text remain after the new count.
    item.data.fill(0);
    item.count = static_cast<uint16_t>(bytes->size());
    std::copy(bytes->begin(), bytes->end(), item.data.begin());
    return kept;
}

// The text of a counted item up to its first zero byte: a module may count more bytes than
// its text has, and the padding must neither show nor go back with the next write.
template <int Max> QString CountedText(const TCountedItem<Max>& item) {
    // The count is clamped to Max so a larger count read from the module cannot reach past the
    // item's array.
    const int count = std::min<int>(item.count, Max);
    const uint8_t* begin = item.data.data();
    const uint8_t* end = std::find(begin, begin + count, uint8_t(0));
    return DecodeModuleText(begin, size_t(end - begin));
}

// A zero-terminated text area: zeroed, then at most size - 1 characters.
template <size_t Size>
std::optional<QString> StoreZeroText(std::array<uint8_t, Size>& area, const QString& text) {
    // One byte is kept for the terminating zero: with Size 16, at most 15 characters are stored.
    const QString kept = text.left(static_cast<qsizetype>(Size) - 1);
    const auto bytes = EncodeModuleText(kept);
    if (!bytes) return std::nullopt;
    // The zero fill both clears a longer earlier text and supplies the terminator.
    area.fill(0);
    std::copy(bytes->begin(), bytes->end(), area.begin());
    return kept;
}

template <size_t Size> QString ZeroText(const std::array<uint8_t, Size>& area) {
    // With no zero byte in the area, the whole area is decoded.
    const auto* end = std::find(area.begin(), area.end(), uint8_t(0));
    return DecodeModuleText(area.data(), size_t(end - area.begin()));
}

QString AddressText(const uint8_t* octets) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(octets[0])
        .arg(octets[1])
        .arg(octets[2])
        .arg(octets[3]);
}

} // namespace

bool ParseServerAddress(const QString& text, std::array<uint8_t, 4>& address) {
    address.fill(0);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return true;
    std::array<uint8_t, 4> octets{};
    int dots = 0;
    int value = 0;
    bool digits = false;
    for (const QChar c : trimmed) {
        if (c >= u'0' && c <= u'9') {
            value = value * 10 + (c.unicode() - u'0');
            digits = true;
            if (value >= 256) return false;
        } else if (c == u'.') {
            // Rejects a dot with no digits before it (leading or doubled dots) and a fourth dot.
            if (!digits || dots == 3) return false;
            octets[dots++] = static_cast<uint8_t>(value);
            value = 0;
            digits = false;
        } else {
            return false;
        }
    }
    // Also rejects a trailing dot and texts with fewer than three dots, such as "1.2.3".
    if (dots != 3 || !digits) return false;
    octets[3] = static_cast<uint8_t>(value);
    address = octets;
    return true;
}

// Each step fills only its own fields, and unlisted steps (11 among them) leave the data as it is.
// The channel byte is flags[0] and the content byte is flags[1], with the bit positions that
// EncodeProtocol writes.
void ShowProtocolStep(TProtocolData& data, const TConfigImage& cfg, int step) {
    const uint8_t channel = cfg.protocolFlags[0];
    const uint8_t content = cfg.protocolFlags[1];
    const auto& timing = cfg.protocolTiming;
    auto bit = [](uint8_t byte, int n) { return ((byte >> n) & 1u) != 0; };

    switch (step) {
    case 0:
        data.manufacturer = bit(content, 1);
        data.manufacturerText = CountedText(cfg.manufacturerCode);
        break;
    case 1:
        data.device = bit(content, 2);
        // The list has one entry: the byte pair 5, 5 selects index 0, and any other pair shows no
        // item.
        data.deviceCode = IndexOrNothing(
            cfg.deviceCode.data[0] == 5 && cfg.deviceCode.data[1] == 5 ? 0 : -1, kDeviceCodeCount);
        break;
    case 2:
        data.serialNumber = bit(content, 3);
        data.useSerialNumber = bit(channel, 3);
        data.serialNumberText = CountedText(cfg.packetSerialNumber);
        break;
    case 3: {
        data.netAddr = bit(content, 4);
        data.useNetAddr = bit(channel, 4);
        const auto& a = cfg.packetNetAddress;
        // A two-byte address is big-endian: bytes 1, 44 give 300; with any other count, the first
        // byte is shown as is.
        data.netAddrText = UnsignedText(a.count == 2 ? a.data[0] * 256u + a.data[1] : a.data[0]);
        break;
    }
    case 4:
        data.password = bit(content, 5);
        // The access code is never shown from the image; the field is cleared, so the next encode
        // stores an empty text unless one is typed.
        data.accessCode.clear();
        break;
    case 5: {
        data.cipher = bit(content, 0);
        const auto& c = cfg.cipherType;
        data.cipherType =
            IndexOrNothing(c.count == 2 ? c.data[0] * 256 + c.data[1] : c.data[0], kCipherCount);
        data.cipherKey.clear();
        break;
    }
    case 6:
        data.waitCommand = bit(content, 6);
        data.fullDataSend = bit(channel, 6);
        break;
    case 7:
        // Both lists have two entries, and the index is the bit itself.
        data.scrambling = bit(channel, 0) ? 1 : 0;
        data.avoid = bit(channel, 1) ? 1 : 0;
        break;
    case 8:
        data.operatorCode = ZeroText(cfg.operatorCode);
        break;
    case 9:
        data.apn = ZeroText(cfg.apn);
        break;
    case 10: {
        // Server block layout: bytes 0-3 are the address, 4-5 the server port and 6-7 the client
        // port, both little-endian.
        const auto& s = cfg.serverBlock;
        // A set bit 5 gives index 1, outside the one-entry list, so it shows as no item.
        data.serverType = IndexOrNothing(bit(channel, 5) ? 1 : 0, kServerTypeCount);
        data.clientPort = UnsignedText(s[6] | (s[7] << 8));
        data.serverAddress = AddressText(s.data());
        data.serverPort = UnsignedText(s[4] | (s[5] << 8));
        break;
    }
    case 12: {
        const int code = Word(timing, 0);
        // A code past the 19-entry list shows the default entry 18.
        data.period = code < kPeriodCount ? code : kPeriodDefault;
        data.plusHour = UnsignedText(cfg.protocolFlags[12]);
        data.plusMin = UnsignedText(cfg.protocolFlags[13]);
        // Timing offsets are byte offsets of 16-bit words, the same offsets EncodeProtocol writes.
        data.randomTimeout = UnsignedText(Word(timing, 26));
        break;
    }
    case 13:
        data.errorTimeout = UnsignedText(Word(timing, 2));
        data.errorNumber = UnsignedText(cfg.protocolFlags[11]);
        data.waitCommandTimeout = UnsignedText(Word(timing, 4));
        data.repeatSend = bit(channel, 2);
        data.repeatCount = UnsignedText(cfg.protocolFlags[14]);
        data.repeatTimeout = UnsignedText(Word(timing, 22));
        break;
    case 14:
        data.moduleRxTimeout = UnsignedText(Word(timing, 6));
        data.moduleAnswerTimeout = UnsignedText(Word(timing, 8));
        data.repeatAt = UnsignedText(cfg.protocolFlags[15]);
        data.networkTimeout = UnsignedText(Word(timing, 10));
        data.sendTimeout = UnsignedText(Word(timing, 12));
        break;
    default:
        break;
    }
}

bool EncodeProtocol(TProtocolData& data, TConfigImage& cfg) {
    auto& flags = cfg.protocolFlags;
    auto& timing = cfg.protocolTiming;

    // Bit 7 of the channel flags is the module's: carried over from the last read.
    const uint8_t keep = flags[0] & 0x80;
    // Everything else in both blocks is rebuilt from the data; bytes not written below stay zero.
    flags.fill(0);
    timing.fill(0);
    uint8_t channel = keep;
    // Channel bits, as ShowProtocolStep reads them: 0 scrambling, 1 avoid, 2 repeat send, 3 serial
    // number, 4 net address, 5 server type, 6 full data send.
    if (data.scrambling != 0) channel |= 1u << 0;
    if (data.avoid != 0) channel |= 1u << 1;
    if (data.repeatSend) channel |= 1u << 2;
    if (data.useSerialNumber) channel |= 1u << 3;
    if (data.useNetAddr) channel |= 1u << 4;
    if (data.serverType != 0) channel |= 1u << 5;
    if (data.fullDataSend) channel |= 1u << 6;
    uint8_t content = 0;
    // Content bits: 0 cipher, 1 manufacturer, 2 device, 3 serial number, 4 net address, 5
    // password, 6 wait for command.
    if (data.cipher) content |= 1u << 0;
    if (data.manufacturer) content |= 1u << 1;
    if (data.device) content |= 1u << 2;
    if (data.serialNumber) content |= 1u << 3;
    if (data.netAddr) content |= 1u << 4;
    if (data.password) content |= 1u << 5;
    if (data.waitCommand) content |= 1u << 6;
    flags[0] = channel;
    flags[1] = content;

    // A text the module cannot hold stays as typed and stops the write below.
    bool held = true;
    // On success, the field takes the stored (possibly shortened) text. On failure, it keeps the
    // typed text and clears `held`, but the later items are still encoded.
    const auto keepStored = [&held](QString& text, const std::optional<QString>& stored) {
        if (stored)
            text = *stored;
        else
            held = false;
    };
    keepStored(data.manufacturerText,
               StoreCountedText(cfg.manufacturerCode, data.manufacturerText));

    // Only index 0 writes the 5, 5 pair that ShowProtocolStep maps back to 0; any other index, -1
    // included, writes 0, 0.
    const bool kvtCode = data.deviceCode == 0;
    cfg.deviceCode.count = 2;
    cfg.deviceCode.data = {static_cast<uint8_t>(kvtCode ? 5 : 0),
                           static_cast<uint8_t>(kvtCode ? 5 : 0)};

    keepStored(data.serialNumberText,
               StoreCountedText(cfg.packetSerialNumber, data.serialNumberText));

    const uint16_t address = Normalise16(data.netAddrText, 0);
    // Values above 255 take two bytes, high byte first: 300 gives count 2 with bytes 1, 44, while
    // 42 gives count 1 with bytes 42, 0.
    if (address > 255) {
        cfg.packetNetAddress.count = 2;
        cfg.packetNetAddress.data = {static_cast<uint8_t>(address >> 8),
                                     static_cast<uint8_t>(address & 0xFF)};
    } else {
        cfg.packetNetAddress.count = 1;
        cfg.packetNetAddress.data = {static_cast<uint8_t>(address), 0};
    }

    // Here the field is not rewritten with the stored text, yet a failure still clears `held`. The
    // store is called before `&& held` so it runs even when `held` is already false.
    held = StoreCountedText(cfg.accessCode, data.accessCode).has_value() && held;
    cfg.cipherType.count = 1;
    // No item (-1) is written as 0xFF.
    cfg.cipherType.data = {static_cast<uint8_t>(data.cipherType < 0 ? 0xFF : data.cipherType), 0};
    held = StoreCountedText(cfg.cipherKey, data.cipherKey).has_value() && held;

    keepStored(data.operatorCode, StoreZeroText(cfg.operatorCode, data.operatorCode));
    keepStored(data.apn, StoreZeroText(cfg.apn, data.apn));

    const uint16_t clientPort = Normalise16(data.clientPort, 5555);
    const uint16_t serverPort = Normalise16(data.serverPort, 9999);
    std::array<uint8_t, 4> ip{};
    if (!ParseServerAddress(data.serverAddress, ip)) ip = {127, 0, 0, 1};
    data.serverAddress = AddressText(ip.data());
    auto& server = cfg.serverBlock;
    std::copy(ip.begin(), ip.end(), server.begin());
    server[4] = static_cast<uint8_t>(serverPort & 0xFF);
    server[5] = static_cast<uint8_t>(serverPort >> 8);
    server[6] = static_cast<uint8_t>(clientPort & 0xFF);
    server[7] = static_cast<uint8_t>(clientPort >> 8);

    // Only a negative index is replaced; any index of 0 or more is written as given.
    if (data.period < 0) data.period = kPeriodDefault;
    PutWord(timing, 0, static_cast<uint16_t>(data.period));

    // Each fallback applies when the text is not a number, and the normalised value goes back into
    // its field.
    flags[12] = Normalise8(data.plusHour, 0);
    flags[13] = Normalise8(data.plusMin, 0);
    flags[14] = Normalise8(data.repeatCount, 3);
    flags[15] = Normalise8(data.repeatAt, 3);
    PutWord(timing, 26, Normalise16(data.randomTimeout, 0));
    PutWord(timing, 2, Normalise16(data.errorTimeout, 60));
    flags[11] = Normalise8(data.errorNumber, 3);
    PutWord(timing, 4, Normalise16(data.waitCommandTimeout, 10000));
    PutWord(timing, 6, Normalise16(data.moduleRxTimeout, 20));
    PutWord(timing, 8, Normalise16(data.moduleAnswerTimeout, 3000));
    PutWord(timing, 10, Normalise16(data.networkTimeout, 120));
    PutWord(timing, 12, Normalise16(data.sendTimeout, 3000));
    // The words at offsets 14, 16, 18, 20 and 24 have no page field and are written with these
    // fixed values on every encode.
    PutWord(timing, 14, 20);
    PutWord(timing, 16, 1000);
    PutWord(timing, 18, 4000);
    PutWord(timing, 20, 500);
    PutWord(timing, 22, Normalise16(data.repeatTimeout, 3000));
    PutWord(timing, 24, 10000);

    // Cleared first so a success leaves no flag from an earlier encode. On failure, the image
    // items are already written, but the protocol write flag is left as it was.
    cfg.encoderErrors &= ~uint32_t(ProtocolTextUnheld);
    if (!held) {
        cfg.encoderErrors |= ProtocolTextUnheld;
        return false;
    }
    cfg.protocolFlagsWrite |= 1u;
    return true;
}
