/*
 * Turns an operation's caption, its line settings and its result text into short prefixed codes
 * for storage, and turns those codes back into the current language's words for display. Each code
 * is a prefix ("op:", "line:", "res:", "ver:") followed by colon-separated fields. The writers
 * build these codes, and the Shown* readers split them with Fields and Number. A reader that finds
 * no prefix, too few fields or a field that is not a number returns the stored text unchanged, so
 * any old or free text still shows.
 */
#include "core/journal/JournalCaptions.h"

#include "core/files/ConfigVerify.h"
#include "core/journal/JournalTexts.h"
#include "core/link/PacketLink.h"
#include "core/session/ResultMessage.h"
#include "core/text/Plural.h"

#include <QStringList>
#include <optional>

namespace {

const QString kOperationPrefix = QStringLiteral("op:");
const QString kLinePrefix = QStringLiteral("line:");
const QString kResultPrefix = QStringLiteral("res:");
const QString kVerificationPrefix = QStringLiteral("ver:");
const QString kPollsField = QStringLiteral("polls=");

// The colon-separated fields after `prefix`, or none when `text` is no such code.
std::optional<QStringList> Fields(const QString& text, const QString& prefix, int least) {
    // Extra fields beyond `least` are allowed, and empty ones are kept: "op:14:" gives "14" and
    // "", and Number then rejects the empty one.
    if (!text.startsWith(prefix)) return std::nullopt;
    const QStringList fields = text.mid(prefix.size()).split(QLatin1Char(':'));
    if (fields.size() < least) return std::nullopt;
    return fields;
}

// None unless the whole text converts to an int, so "14x" or an empty field makes the reader fall
// back to the stored text.
std::optional<int> Number(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Appended after the result message, with a leading blank, in the counted form the language gives
// for `polls`.
QString PollsText(int polls) {
    return QStringLiteral(" (") + TrCount(kJournalPollsText, polls) + QLatin1Char(')');
}

} // namespace

QString OperationNameCode(int operation, int selector) {
    return kOperationPrefix + QString::number(operation) + QLatin1Char(':') +
           QString::number(selector);
}

QString LineSettingsCode(const TPortSettings& settings) {
    const QString caption = BuildPortCaption(settings);
    // The caption starts with the port's name, which the record keeps on its own; the rest holds
    // no colon.
    const QString line = caption.mid(settings.portName.size() + 1);
    // Five fields in this order, which is what ShownLineSettings requires. The frame end is stored
    // as "1" or "0".
    return kLinePrefix + QStringList{line, QString::number(settings.readTimeout),
                                     QString::number(settings.breakTimeout),
                                     QString::number(settings.repeatCount),
                                     QString::number(settings.frameEnd ? 1 : 0)}
                             .join(QLatin1Char(':'));
}

QString ResultTextCode(int operation, int result, const QString& port, const QString& text,
                       int polls) {
    // A code is stored only when `text` is exactly the message the current language gives for this
    // operation and result. Any other text is stored as it is. Example: operation 5, result 0,
    // polls 3 gives "res:5:0:polls=3".
    if (text != ResultMessage(operation, result, port).text) return text;
    QString code =
        kResultPrefix + QString::number(operation) + QLatin1Char(':') + QString::number(result);
    if (polls > 0) code += QLatin1Char(':') + kPollsField + QString::number(polls);
    return code;
}

QString ShownOperationName(const TJournalRecord& record) {
    const auto fields = Fields(record.operationName, kOperationPrefix, 2);
    if (!fields) return record.operationName;
    const auto operation = Number(fields->at(0));
    const auto selector = Number(fields->at(1));
    if (!operation || !selector) return record.operationName;
    // An empty caption means no caption is known for this pair, so the stored code itself is
    // shown.
    const QString caption = OperationCaption(*operation, *selector);
    return caption.isEmpty() ? record.operationName : caption;
}

QString ShownLineSettings(const TJournalRecord& record) {
    const auto fields = Fields(record.lineSettings, kLinePrefix, 5);
    if (!fields) return record.lineSettings;
    QString text = Tr(kJournalLineSettingsText)
                       .arg(fields->at(0), fields->at(1), fields->at(2), fields->at(3));
    // Only the exact field "1" adds the frame-end words; any other value adds nothing.
    if (fields->at(4) == QLatin1String("1")) text += Tr(kJournalFrameEndText);
    return text;
}

QString ShownResultText(const TJournalRecord& record) {
    const QString& stored = record.resultText;
    if (const auto fields = Fields(stored, kResultPrefix, 2)) {
        const auto operation = Number(fields->at(0));
        const auto result = Number(fields->at(1));
        if (!operation || !result) return stored;
        QString text = ResultMessage(*operation, *result, record.port).text;
        // Fields after the second one are looked at only for "polls="; others are ignored. A
        // non-numeric count converts to 0.
        for (qsizetype i = 2; i < fields->size(); ++i)
            if (fields->at(i).startsWith(kPollsField))
                text += PollsText(fields->at(i).mid(kPollsField.size()).toInt());
        return text;
    }
    if (const auto fields = Fields(stored, kVerificationPrefix, 3)) {
        const auto compared = Number(fields->at(0));
        const auto differing = Number(fields->at(1));
        if (!compared || !differing) return stored;
        TVerification verification;
        verification.compared = *compared;
        // The rebuilt verification carries keys only, with empty values, which is all the stored
        // code holds.
        verification.result = *differing > 0 ? VerificationFailed : 0;
        // Keys hold no comma: they are the configuration file's paths.
        const QStringList keys = fields->at(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& key : keys)
            verification.differences.push_back({key, QString(), QString()});
        // The keys must match the stored count. For example, "ver:12:1:" yields no keys against a
        // count of 1, so it is shown as stored.
        if (verification.differences.size() != *differing) return stored;
        return VerificationRecordText(verification);
    }
    return stored;
}

QString VerificationCode(const TVerification& verification) {
    QStringList keys;
    for (const TConfigDifference& difference : verification.differences)
        keys << difference.key;
    // The count is the number of differences, and the reader checks it against the keys it splits.
    // An empty key is skipped there, so the record would show as stored.
    return kVerificationPrefix + QString::number(verification.compared) + QLatin1Char(':') +
           QString::number(verification.differences.size()) + QLatin1Char(':') +
           keys.join(QLatin1Char(','));
}
