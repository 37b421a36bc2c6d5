// The field rules against the page encoders: the first byte chooses a field, the rest is its
// text (UTF-8), put into pages whose every write box is ticked. A value the rules refuse is the
// refusal of the check that stops a write before any frame. A value they allow encodes into the
// image (unless the module's code page cannot hold a character: that stops the write too), and
// the image's bytes, read back as a configuration read shows them, give the same value.

#include "FuzzCore.h"
#include "core/link/ModuleText.h"
#include "core/link/PacketLink.h"
#include "core/session/DateTimeText.h"
#include "core/session/FieldRules.h"
#include "core/session/NumberFields.h"
#include "core/session/ReadSteps.h"

#include <QRegularExpression>
#include <array>
#include <vector>

namespace {

// Count of fields the first byte can choose from: data[0] % kFields draws each TField value from 0
// through Timing8, and never a value after Timing8.
constexpr int kFields = int(TField::Timing8) + 1;

// Pages with every write box ticked (device, page clock, DS time, battery, counters), so the
// checks and encoders treat each page as one to be written. With their default texts they must
// pass every check, which the once-per-process test in the entry point asserts.
TPageData Armed() {
    TPageData pages;
    pages.device.setDevice = true;
    pages.time.setPageClock = true;
    pages.time.setDs = true;
    pages.battery.set = true;
    pages.counters.set = true;
    return pages;
}

// Gives the page text a field is edited in, so the drawn input can be written into it and read
// back from a second set of pages; nullptr for any field not listed.
QString* Text(TPageData& d, TField field) {
    using enum TField;
    TProtocolData& p = d.protocol;
    switch (field) {
    case DeviceManufactureDate:
        return &d.device.manufactureDate;
    case DeviceSerialNumber:
        return &d.device.serialNumber;
    case DeviceNetAddress:
        return &d.device.netAddress;
    case DeviceUserId:
        return &d.device.userId;
    case ProtocolManufacturer:
        return &p.manufacturerText;
    case ProtocolSerialNumber:
        return &p.serialNumberText;
    case ProtocolNetAddress:
        return &p.netAddrText;
    case ProtocolAccessCode:
        return &p.accessCode;
    case ProtocolCipherKey:
        return &p.cipherKey;
    case ProtocolOperatorCode:
        return &p.operatorCode;
    case ProtocolApn:
        return &p.apn;
    case ProtocolClientPort:
        return &p.clientPort;
    case ProtocolServerAddress:
        return &p.serverAddress;
    case ProtocolServerPort:
        return &p.serverPort;
    case ProtocolPlusHour:
        return &p.plusHour;
    case ProtocolPlusMin:
        return &p.plusMin;
    case ProtocolRandomTimeout:
        return &p.randomTimeout;
    case ProtocolErrorTimeout:
        return &p.errorTimeout;
    case ProtocolErrorNumber:
        return &p.errorNumber;
    case ProtocolWaitCommandTimeout:
        return &p.waitCommandTimeout;
    case ProtocolRepeatCount:
        return &p.repeatCount;
    case ProtocolRepeatTimeout:
        return &p.repeatTimeout;
    case ProtocolModuleRxTimeout:
        return &p.moduleRxTimeout;
    case ProtocolModuleAnswerTimeout:
        return &p.moduleAnswerTimeout;
    case ProtocolRepeatAt:
        return &p.repeatAt;
    case ProtocolNetworkTimeout:
        return &p.networkTimeout;
    case ProtocolSendTimeout:
        return &p.sendTimeout;
    case TimeCurrentTime:
        return &d.time.currentTime;
    case TimeZone:
        return &d.time.timeZone;
    case TimeLowerLimit:
        return &d.time.lowerLimit;
    case TimeUpperLimit:
        return &d.time.upperLimit;
    case TimeDaylightBegin:
        return &d.time.daylightBegin;
    case TimeDaylightEnd:
        return &d.time.daylightEnd;
    case BatteryMax1:
        return &d.battery.battery1Max;
    case BatteryCurrent1:
        return &d.battery.battery1Current;
    case BatteryMax2:
        return &d.battery.battery2Max;
    case BatteryCurrent2:
        return &d.battery.battery2Current;
    case Counter1:
        return &d.counters.counter1;
    case Counter2:
        return &d.counters.counter2;
    case CounterMax1:
        return &d.counters.max1;
    case CounterMax2:
        return &d.counters.max2;
    case Weight1Multiplier:
        return &d.counters.weight1Multiplier;
    case Weight1Divider:
        return &d.counters.weight1Divider;
    case Weight2Multiplier:
        return &d.counters.weight2Multiplier;
    case Weight2Divider:
        return &d.counters.weight2Divider;
    // The timing slots follow the page's layout, not the numbers in the names: Timing10 is slot 1
    // and Timing11 is slot 5.
    case Timing1:
        return &d.timeouts.timing[0];
    case Timing10:
        return &d.timeouts.timing[1];
    case Timing2:
        return &d.timeouts.timing[2];
    case Timing3:
        return &d.timeouts.timing[3];
    case Timing4:
        return &d.timeouts.timing[4];
    case Timing11:
        return &d.timeouts.timing[5];
    case Timing5:
        return &d.timeouts.timing[6];
    case Timing6:
        return &d.timeouts.timing[7];
    case Timing7:
        return &d.timeouts.timing[8];
    case Timing8:
        return &d.timeouts.timing[9];
    default: // a box, a list or a value the module only reports: never drawn
        break;
    }
    return nullptr;
}

// The bytes a module gives back for a read of what the image holds, in the layout each display
// step reads.
class TReplyBytes {
public:
    // Little-endian, low byte first: U16(0x1234) appends 34 12, and U32(0x11223344) appends 44 33
    // 22 11.
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    // Appends each element of an array-like area as one byte; a wider element keeps only its low 8
    // bits.
    template <typename T> void Raw(const T& area) {
        for (auto b : area)
            U8(uint8_t(b));
    }
    // Points into the vector's own storage, so the view holds only while this object lives and
    // nothing more is appended.
    TReplyData Data() const { return {bytes.data(), int(bytes.size())}; }

private:
    std::vector<uint8_t> bytes;
};

// Reads the whole image back into fresh pages, as a configuration read does.
TPageData ReadBack(const TConfigImage& image) {
    // Starts from default pages, so a value shown afterwards can only have come from the image
    // bytes and the replies built from them.
    TPageData pages;
    const auto step = [&](int n, const TReplyBytes& reply) {
        ApplyConfigStep(pages, image, n, reply.Data());
    };
    const TReplyBytes none;
    // Steps 0 to 14, step 11 aside, get an empty reply here, so they have only the image passed in
    // to draw from.
    for (int n = 0; n <= 14; ++n)
        if (n != 11) step(n, none);
    TReplyBytes r19, r20, r21, r22, r23, r25, r26, r27, r28, r37, r38, r41, r42, r44;
    r19.Raw(image.manufactureDate);
    step(19, r19);
    r20.Raw(image.serialNumber);
    step(20, r20);
    r21.U8(uint8_t(image.netAddress));
    step(21, r21);
    r22.Raw(image.userId);
    step(22, r22);
    r23.Raw(image.currentTime);
    step(23, r23);
    r25.Raw(image.daylightBegin);
    step(25, r25);
    r26.Raw(image.daylightEnd);
    step(26, r26);
    // The counter reply opens with a zero word; the two counters follow at offsets 4 and 8.
    r27.U32(0);
    r27.U32(image.counter1);
    r27.U32(image.counter2);
    step(27, r27);
    r28.U32(image.weight1Multiplier);
    r28.U32(image.weight1Divider);
    step(28, r28);
    // Items up to 8 land on steps 29 to 36 (item 1 on step 29); later items add 29, so item 10
    // lands on step 39 and step 37 stays the counter1Max step.
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i) {
        TReplyBytes r;
        r.U16(image.sensorTiming[i]);
        const int item = kSensorTimingItems[i];
        step(item <= 8 ? item + 28 : item + 29, r);
    }
    r37.U32(image.counter1Max);
    step(37, r37);
    r38.U32(image.battery1Max);
    r38.U32(image.battery1Current);
    // A zero word sits between battery 1's pair and battery 2's pair.
    r38.U32(0);
    r38.U32(image.battery2Max);
    r38.U32(image.battery2Current);
    step(38, r38);
    r41.U32(image.counter2Max);
    step(41, r41);
    r42.U32(image.weight2Multiplier);
    r42.U32(image.weight2Divider);
    step(42, r42);
    r44.Raw(image.timeSync);
    step(44, r44);
    return pages;
}

// Day, month, year, hour, minute, second of "DD-MM-YYYY hh:mm:ss" (the time may be left out).
std::array<int, 6> DateParts(const QString& text) {
    // Either '-' or '.' separates the date parts, and the seconds or the whole time may be left
    // out; a part not given is captured empty and toInt makes it 0, so "05.03.2024" gives {5, 3,
    // 2024, 0, 0, 0}. Text that does not match gives all -1, which Unset never accepts.
    static const QRegularExpression form(QStringLiteral(
        "^\\s*([0-9]+)[-.]([0-9]+)[-.]([0-9]+)(?:\\s+([0-9]+):([0-9]+)(?::([0-9]+))?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return {-1, -1, -1, -1, -1, -1};
    std::array<int, 6> parts{};
    for (int i = 0; i < 6; ++i)
        parts[size_t(i)] = m.captured(i + 1).toInt();
    return parts;
}

// An all-zero date and time, with a year of either 0 or 2000, counts as unset: "0-0-0" and
// "00-00-2000 00:00:00" both pass.
bool Unset(const std::array<int, 6>& p) {
    return p[0] == 0 && p[1] == 0 && (p[2] == 0 || p[2] == 2000) && p[3] == 0 && p[4] == 0 &&
           p[5] == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CoreApp();
    // Run once: if the armed defaults were refused, a refusal further down could not be laid on
    // the drawn text.
    static const bool defaultsPass = [] {
        FUZZ_CHECK(!CheckAllPages(Armed()));
        return true;
    }();
    (void)defaultsPass;
    if (size == 0) return 0;
    const auto field = TField(data[0] % kFields);
    const TFieldRule& rule = FieldRule(field);
    // The rule looked up must be the rule of the field asked for, so the rule table and the enum
    // stay in step.
    FUZZ_CHECK(rule.field == field);
    const QString text = fuzz::Utf8(data + 1, size - 1);

    TPageData pages = Armed();
    *Text(pages, field) = text;
    // Only this field differs from defaults that pass, so the rule alone must predict what the
    // whole-page check decides.
    const bool allowed = FieldAllows(rule, text);
    const std::optional<TFieldRefusal> refusal = CheckAllPages(pages);
    if (!allowed) {
        // A refusal must name this very field and carry the exact text, and the check of the
        // rule's own page must refuse it as well.
        FUZZ_CHECK(refusal && refusal->field == field && refusal->value == text);
        FUZZ_CHECK(CheckPage(pages, rule.page).has_value());
        return 0;
    }
    FUZZ_CHECK(!refusal);

    TConfigImage image;
    image.firmwareVersion = kFirmwareGuardedIdentity;
    const int r = EncodeAllPages(pages, image);
    // Checked before r == 0: such a text passes the rules, yet the encode as a whole must stop
    // with TextNotInCodePage.
    if (rule.kind == TFieldKind::Text && !EncodeModuleText(text)) {
        FUZZ_CHECK(r == TextNotInCodePage);
        return 0;
    }
    FUZZ_CHECK(r == 0);
    // What the encoder keeps back on the page is itself a value the rule allows.
    FUZZ_CHECK(FieldAllows(rule, *Text(pages, field)));

    // Fresh pages filled from the image alone, so the comparison below sees only what survived in
    // the image's bytes.
    TPageData read = ReadBack(image);
    const QString back = *Text(read, field);
    switch (rule.kind) {
    case TFieldKind::Number:
        // Compared through ParseDecimal rather than as text, so spellings that parse alike agree;
        // a blank text is not compared.
        if (!text.trimmed().isEmpty()) FUZZ_CHECK(ParseDecimal(back) == ParseDecimal(text));
        break;
    case TFieldKind::Date:
    case TFieldKind::DateTime: {
        const std::array<int, 6> given = DateParts(text);
        const std::array<int, 6> shown = DateParts(back);
        // A blank or all-zero date must read back as unset; a Date field compares only day, month
        // and year, while a DateTime compares all six, e.g. "1-2-2024 3:04" as {1, 2, 2024, 3, 4,
        // 0}.
        if (text.trimmed().isEmpty() || Unset(given)) {
            FUZZ_CHECK(Unset(shown));
        } else if (rule.kind == TFieldKind::Date) {
            FUZZ_CHECK(std::equal(given.begin(), given.begin() + 3, shown.begin()));
        } else {
            FUZZ_CHECK(given == shown);
        }
        break;
    }
    case TFieldKind::Address: {
        std::array<uint8_t, 4> a{}, b{};
        // Both texts must parse, and they are compared as four bytes, so differences in spelling
        // alone do not count.
        FUZZ_CHECK(ParseServerAddress(text, a) && ParseServerAddress(back, b) && a == b);
        break;
    }
    case TFieldKind::Text:
        // The access code and the cipher key are never shown back: the image holds them.
        if (field == TField::ProtocolAccessCode)
            FUZZ_CHECK(EncodeModuleText(text) ==
                       std::string(image.accessCode.data.begin(),
                                   image.accessCode.data.begin() + image.accessCode.count));
        else if (field == TField::ProtocolCipherKey)
            FUZZ_CHECK(EncodeModuleText(text) ==
                       std::string(image.cipherKey.data.begin(),
                                   image.cipherKey.data.begin() + image.cipherKey.count));
        else
            FUZZ_CHECK(back == text);
        break;
    case TFieldKind::Free: // the fields drawn all have a rule
        break;
    }
    return 0;
}
