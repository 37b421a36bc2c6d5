// The typing forms against the regular expressions they stand for, which QRegularExpression
// reads independently: every string of a small alphabet up to a length, and random longer ones.

#include "widgets/TypingForms.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Pairs a hand-written check with the regular expression it must agree with, under a name for
// failure messages.
struct TForm {
    const char* name;
    QString pattern;
    std::function<bool(QStringView)> check;
    // The pattern whole, as a validator takes it.
    QRegularExpression Expression() const {
        // anchoredPattern wraps the pattern so only a match of the whole string counts; patterns
        // that already carry ^ and $ keep their meaning.
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
    }
};

// A limit of 0 to IsDigits is paired with an unbounded [0-9]*, and 5 with at most five digits.
std::vector<TForm> Forms() {
    return {
        {"digits up to 5", QStringLiteral("[0-9]{0,5}"),
         [](QStringView t) { return IsDigits(t, 5); }},
        {"digits", QStringLiteral("[0-9]*"), [](QStringView t) { return IsDigits(t, 0); }},
        {"three characters", QStringLiteral(".{0,3}"),
         [](QStringView t) { return IsWithin(t, 3); }},
        {"signed digits", QStringLiteral("^[+-]?[0-9]*$"), IsSignedDigits},
        {"digits and dots", QStringLiteral("^[0-9.]*$"), IsDigitsAndDots},
        {"date and time typed",
         QStringLiteral("^[0-9]{0,2}([-.][0-9]{0,2}([-.][0-9]{0,4}( [0-9]{0,2}(:[0-9]{0,2}"
                        "(:[0-9]{0,2})?)?)?)?)?$"),
         IsDateTimeTyping},
    };
}

void ExpectSameOn(const TForm& form, const QRegularExpression& expression, const QString& text) {
    // An invalid pattern matches nothing and would make every disagreement look like a fault of
    // the check, so it stops the test first.
    ASSERT_TRUE(expression.isValid());
    EXPECT_EQ(form.check(text), expression.match(text).hasMatch())
        << form.name << ": \"" << text.toStdString() << '"';
}

TEST(TypingFormsTest, EveryShortStringOfTheFormsAlphabetIsJudgedAsTheExpressionJudgesIt) {
    // A newline is in the alphabet because $ alone also matches just before a final newline; the
    // anchored form does not let that through.
    const QString alphabet = QStringLiteral("09-.: +a\n");
    for (const TForm& form : Forms()) {
        const QRegularExpression expression = form.Expression();
        // The level holds every string of one length: with nine characters there are 9^5 = 59049
        // of length five, and 66430 up to it for each form.
        std::vector<QString> level{QString()};
        for (int length = 0; length <= 5; ++length) {
            std::vector<QString> next;
            for (const QString& text : level) {
                ExpectSameOn(form, expression, text);
                // Stops at the first disagreement rather than reporting thousands.
                if (::testing::Test::HasFailure()) return;
                for (const QChar c : alphabet)
                    next.push_back(text + c);
            }
            level = std::move(next);
        }
    }
}

TEST(TypingFormsTest, LongerDatesAndOtherCharactersAreJudgedAsTheExpressionJudgesThem) {
    // A fixed seed, so a failure repeats on every run.
    QRandomGenerator random(20261213);
    // Carriage return, tab, no-break space, an Arabic-Indic digit and a line separator are
    // characters a check might take for digits or spaces where the pattern does not.
    const QString alphabet = QStringLiteral("0123456789-.: +\r\t\u00A0\u0661\u2028x");
    // One emoji outside the basic plane: two UTF-16 units that the expression's dot takes as one
    // character, which matters for the three-character form.
    const QString pair = QString::fromUtf16(u"\U0001F600");
    for (const TForm& form : Forms()) {
        const QRegularExpression expression = form.Expression();
        for (int i = 0; i < 20000; ++i) {
            QString text;
            const int length = random.bounded(22);
            for (int k = 0; k < length; ++k) {
                // About one position in 30 gets the pair instead of a single character.
                if (random.bounded(30) == 0)
                    text += pair;
                else
                    text += alphabet[random.bounded(alphabet.size())];
            }
            ExpectSameOn(form, expression, text);
            if (::testing::Test::HasFailure()) return;
        }
    }
    // Typed dates, whole and in part.
    for (const TForm& form : Forms())
        for (const char* text : {"31-12-2024 23:59:59", "31.12.2024 23:59", "1-1-2024 1:1:1",
                                 "31-12-2024 23:59:59:", "31-12-20245", "311-12-2024", "31--12",
                                 "31-12-2024  23", "31-12-2024 23:59:599"})
            ExpectSameOn(form, form.Expression(), QString::fromLatin1(text));
}

// Validators built from a check and its limit must return the same state as a validator of the
// matching expression, for texts that fit and texts that do not.
TEST(TypingFormsTest, ValidatorsRefuseWhatDoesNotFitAndTakeWhatFitsWhole) {
    int position = 0;
    const TTypingValidator digits(IsDigits, 3, nullptr);
    const TTypingValidator three(IsWithin, 3, nullptr);
    const struct {
        const QValidator* ours;
        QString pattern;
        const char* text;
    } cases[] = {
        {&digits, QStringLiteral("[0-9]{0,3}"), ""},
        {&digits, QStringLiteral("[0-9]{0,3}"), "12"},
        {&digits, QStringLiteral("[0-9]{0,3}"), "1234"},
        {&digits, QStringLiteral("[0-9]{0,3}"), "1a"},
        {&three, QStringLiteral(".{0,3}"), "abc"},
        {&three, QStringLiteral(".{0,3}"), "abcd"},
    };
    for (const auto& c : cases) {
        QString ours = QString::fromLatin1(c.text);
        QString theirs = ours;
        const QRegularExpressionValidator expression((QRegularExpression(c.pattern)));
        EXPECT_EQ(c.ours->validate(ours, position), expression.validate(theirs, position))
            << c.pattern.toStdString() << " on \"" << c.text << '"';
    }
}

} // namespace
