/*
 * Turns an operation number and its result code into what the information line shows.
 * OperationCaption names an operation while it runs, ResultMessage picks the text and colour for a
 * result code and, for a failed open, adds OpenFailureReason's system reason, and CompletedDetail
 * adds what a finished archive operation read, wrote or cleared, taken from the records it filled.
 * Texts come from TextDef constants through Tr, except the three debug captions, which stay
 * untranslated literals.
 */
#include "core/session/ResultMessage.h"

#include "core/link/PacketLink.h"
#include "core/session/ArchiveRecords.h"
#include "core/session/RunnerTexts.h"
#include "core/session/SessionRequests.h"
#include "core/session/StatusOperation.h"
#include "core/session/StatusTexts.h"
#include "core/text/Plural.h"

#include <algorithm>
#include <array>
#include <cerrno>

QString OperationCaption(int operation, int selector) {
    // Indexed by operation number, so the order must follow the Operation enum from 0 (read
    // config) to 14 (clear events).
    static const std::array<const TextDef*, 15> captions = {
        &kMainFormReadConfigText,   &kMainFormWriteConfigText, &kMainFormPasswordChangeText,
        &kMainFormDeviceStatusText, &kMainFormSetDeviceText,   &kMainFormSetProtocolText,
        &kMainFormSetParamsText,    &kMainFormSetTimeText,     &kMainFormSetBatteryText,
        &kMainFormSetCountersText,  &kMainFormSetTimeoutsText, &kMainFormReadAccText,
        &kMainFormClearAccText,     &kMainFormReadEventsText,  &kMainFormClearEventsText};
    // The special cases run before the table so they override its entries: operation 14 with
    // selector 3 reads as setting the event mask instead of clearing events, and a status
    // operation carrying the restart or transmit command takes that button's caption instead of
    // "Device status".
    if (operation == 14 && selector == 3) return Tr(kMainFormSetEventMaskText);
    if (operation == OpStatus && selector == kRestartCommand) return Tr(kStateFormResetBtnCaption);
    if (operation == OpStatus && selector == kTransmitCommand) return Tr(kStateFormSendBtnCaption);
    // The table covers 0 to 14; 15 to 17 fall to the switch, and a negative number or 18 and above
    // gives an empty caption.
    if (operation >= 0 && operation < static_cast<int>(captions.size()))
        return Tr(*captions[operation]);
    switch (operation) {
    case 15:
        return QStringLiteral("Debug RES");
    case 16:
        return QStringLiteral("Debug OFF");
    case 17:
        return QStringLiteral("Debug BUF");
    default:
        return QString();
    }
}

namespace {

inline constexpr TextDef kRecordsReadText{"MainForm/RecordsReadText",
                                          "%1 record read|%1 records read"};
inline constexpr TextDef kEventStateReadText{
    "MainForm/EventStateReadText", "state of %1 event kind read|state of %1 event kinds read"};
inline constexpr TextDef kEventMaskReadText{"MainForm/EventMaskReadText",
                                            "event mask read: %1 kind set|event mask read: %1 "
                                            "kinds set"};
inline constexpr TextDef kEventMaskWrittenText{"MainForm/EventMaskWrittenText",
                                               "the event mask is written"};
inline constexpr TextDef kAccClearedText{"MainForm/AccClearedText",
                                         "the daily, monthly and yearly archives are cleared"};
inline constexpr TextDef kEventsClearedText{"MainForm/EventsClearedText",
                                            "the event status and the event archive are cleared"};

} // namespace

QString CompletedDetail(int operation, int selector, const TArchiveRecords& records) {
    // Counts the kinds whose mask entry is true; e.g. entries true, false, true give 2.
    const auto maskKinds = [&] {
        return int64_t(std::count(records.eventMaskSet.begin(), records.eventMaskSet.end(), true));
    };
    switch (operation) {
    case OpReadAcc:
        // Selectors 1 to 3 pick acc[0] to acc[2]; e.g. selector 2 counts the records in acc[1],
        // and any other selector gives no detail instead of indexing out of range.
        if (selector < 1 || selector > 3) return QString();
        return TrCount(kRecordsReadText, records.acc[size_t(selector - 1)].size());
    case OpClearAcc:
        return Tr(kAccClearedText);
    case OpReadEvents:
        if (selector == 1) {
            // Rows that are empty are not counted as read.
            const auto read =
                std::count_if(records.eventSummary.begin(), records.eventSummary.end(),
                              [](const QStringList& row) { return !row.isEmpty(); });
            return TrCount(kEventStateReadText, read);
        }
        if (selector == 2) return TrCount(kRecordsReadText, records.eventArchive.size());
        if (selector == 3) return TrCount(kEventMaskReadText, maskKinds());
        return QString();
    case OpEventMaskOrClear:
        // Selector 3 writes the mask; every other selector of this operation clears, the same
        // split OperationCaption makes.
        return selector == 3 ? Tr(kEventMaskWrittenText) : Tr(kEventsClearedText);
    default:
        return QString();
    }
}

QString OpenFailureReason(const TOpenFailure& failure) {
    // No error number means nothing to add. ENOENT replaces the system's text with "No such port";
    // any other error keeps the system's text and, for EACCES or EBUSY, adds a way out in
    // brackets.
    if (failure.error == 0) return QString();
    if (failure.error == ENOENT) return QStringLiteral(": ") + Tr(kMainFormNoSuchPortText);
    QString reason = QStringLiteral(": ") + qt_error_string(failure.error);
    // A known group wins over closedToUsers; e.g. EACCES with group g gives ": <system text> (the
    // device belongs to the group g: ...)".
    if (failure.error == EACCES && !failure.group.empty())
        reason += QStringLiteral(" (") +
                  Tr(kMainFormOpenDeniedText).arg(QString::fromStdString(failure.group)) +
                  QLatin1Char(')');
    else if (failure.error == EACCES && failure.closedToUsers)
        reason += QStringLiteral(" (") + Tr(kMainFormOpenClosedText) + QLatin1Char(')');
    else if (failure.error == EBUSY)
        reason += QStringLiteral(" (") + Tr(kMainFormOpenBusyText) + QLatin1Char(')');
    return reason;
}

TResultMessage ResultMessage(int operation, int result, const QString& portName,
                             const TOpenFailure* openFailure) {
    // Both helpers give red; withPort appends a space and the port name to the text.
    const auto withPort = [&](const TextDef& def) {
        return TResultMessage{Tr(def) + QLatin1Char(' ') + portName, InfoColour::Red};
    };
    const auto red = [](const TextDef& def) { return TResultMessage{Tr(def), InfoColour::Red}; };

    // Zero is success and the only result shown in ButtonFace; operations 0 to 2 get their own
    // wording, every other operation "Operation completed".
    if (result == 0) {
        const TextDef* text = &kMainFormOperationCompleteText;
        if (operation == 0)
            text = &kMainFormReadingCompleteText;
        else if (operation == 1)
            text = &kMainFormWritingCompleteText;
        else if (operation == 2)
            text = &kMainFormPasswordChangeCompleteText;
        return {Tr(*text), InfoColour::ButtonFace};
    }
    static const std::array<const TextDef*, 7> statusTexts = {&kMainFormFunctionNotAvailableText,
                                                              &kMainFormParameterNotAvailableText,
                                                              &kMainFormArgumentNotAvailableText,
                                                              &kMainFormIllegalAccessText,
                                                              &kMainFormDataBlockCorruptedText,
                                                              &kMainFormEepromErrorText,
                                                              &kMainFormDeviceBusyText};
    // Codes 1 to 7 are the module's own refusals and index the table from 0, e.g. 7 gives
    // "Exchange error: 'Device is busy'"; this check runs before the switch, so a case there with
    // a value from 1 to 7 would never be reached.
    if (result >= 1 && result <= 7)
        return {Tr(kMainFormExchangeErrorText) + QStringLiteral(": '") +
                    Tr(*statusTexts[result - 1]) + QLatin1Char('\''),
                InfoColour::Red};
    switch (result) {
    case ExchangeError:
        return red(kMainFormExchangeErrorText);
    // Aborted, cancelled and interrupted runs are shown in yellow, apart from the red of failures.
    case OperationAborted:
        return {Tr(kMainFormOperationAbortedText), InfoColour::Yellow};
    case Cancelled:
        return {Tr(kMainFormCancelledText), InfoColour::Yellow};
    case Interrupted:
        return {Tr(kMainFormInterruptedText), InfoColour::Yellow};
    case IdentityNotRead:
        return red(kMainFormIdentityNotReadText);
    case PortSetupFailed:
        return withPort(kMainFormPortSetupFailedText);
    case ErrorOpenPort: {
        TResultMessage message = withPort(kMainFormErrorOpenPortText);
        // The reason is added only when the caller passes a failure.
        if (openFailure != nullptr) message.text += OpenFailureReason(*openFailure);
        return message;
    }
    case ErrorFlushPort:
        return withPort(kMainFormErrorFlushPortText);
    case ErrorWritingPort:
        return withPort(kMainFormErrorWritingPortText);
    case WritingTimeout:
        return withPort(kMainFormWritingTimeoutText);
    case PacketLengthError:
        return withPort(kMainFormPacketLengthErrorText);
    case PacketChecksumError:
        return withPort(kMainFormPacketChecksumErrorText);
    case PackageFormatError:
        return withPort(kMainFormPackageFormatErrorText);
    case WaitingTimeout:
        return withPort(kMainFormWaitingTimeoutText);
    case DeviceNotFound:
        return red(kMainFormDeviceNotFoundText);
    case InvalidPassword:
        return red(kMainFormInvalidPasswordText);
    case ManyParameters:
        return red(kMainFormManyParametersText);
    case TextNotInCodePage:
        return red(kMainFormTextNotInCodePageText);
    case ValueNotHeld:
        return red(kMainFormValueNotHeldText);
    case VerificationFailed:
        // The count of differing values stands in the text its host shows.
        return {TrPlural(kMainFormVerificationFailedText, -1).arg(QStringLiteral("?")),
                InfoColour::Red};
    default:
        // Any code not handled above shows its number, e.g. 999 gives "Undefined error №999".
        return {Tr(kMainFormUndefinedErrorText) + QStringLiteral(" №") + QString::number(result),
                InfoColour::Red};
    }
}
