// The port settings dialog: the OK rules, the port button caption, the packet timeout proposal,
// the port list and the dialog as the port button runs it.

#include "support/ModalAnswer.h"
#include "views/dialogs/PortDialog.h"
#include "widgets/AppContext.h"
#include "widgets/DialogFrame.h"
#include "widgets/ModalResult.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the OK rules table: the name SCOPED_TRACE reports, what the dialog hands on, and the
// settings ApplyPortDialogChoice must make of it.
struct ChoiceCase {
    const char* name;
    TPortDialogChoice choice;
    TPortSettings expected;
};

// Runs the event loop until `done` holds or ten seconds pass; the watcher's events come from
// inotify, so there is nothing to poll.
template <typename F> bool WaitFor(F done) {
    // With WaitForMoreEvents each round blocks for up to 100 ms, so the loop sleeps while nothing
    // arrives instead of spinning.
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // done() is asked once more after the loop, so a condition met in the last round still counts.
    return done();
}

// Types `text` key by key, as the user does.
void TypeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // The key code is 0 and only the text is given. Each character gets its own press and
        // release, as real typing does.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// The arguments follow the field order of TPortSettings. Fields not named, such as repeatCount and
// frameEnd, keep their defaults.
TPortSettings Settings(QString name, int data, int parity, int stop, int baud, uint16_t read,
                       uint16_t brk) {
    TPortSettings s;
    s.portName = name;
    s.dataBitsIndex = data;
    s.parityIndex = parity;
    s.stopBitsIndex = stop;
    s.baudIndex = baud;
    s.readTimeout = read;
    s.breakTimeout = brk;
    return s;
}

TEST(PortDialogChoice, OkRulesApplyFallbacksAndLow16Bits) {
    // The choice fields are the port name, the data bits, parity, stop bits and baud indexes, then
    // the read and break timeout texts. An empty choice falls back to indexes 0, 0, 0 and 6 and to
    // timeouts 4000 and 40. "70000" keeps its low 16 bits, 70000 − 65536 = 4464. "12a" is no
    // number and "99999999999" gives the fallback too, while "0" and "1" are kept as they are.
    const ChoiceCase cases[] = {
        {"nothing selected, empty edits",
         {"", -1, -1, -1, -1, "", ""},
         Settings("", 0, 0, 0, 6, 4000, 40)},
        {"choice kept",
         {"ttyUSB0", 0, 2, 1, 12, "1500", "25"},
         Settings("ttyUSB0", 0, 2, 1, 12, 1500, 25)},
        {"timeouts cut to 16 bits",
         {"COM1", 0, 2, 0, 4, "70000", "70000"},
         Settings("COM1", 0, 2, 0, 4, 4464, 4464)},
        {"unconvertible timeouts",
         {"COM1", 0, 2, 0, 4, "12a", "99999999999"},
         Settings("COM1", 0, 2, 0, 4, 4000, 40)},
        {"no lower limit", {"COM1", 0, 2, 0, 4, "0", "1"}, Settings("COM1", 0, 2, 0, 4, 0, 1)},
        {"921600", {"COM3", 0, 0, 0, 16, "4000", "20"}, Settings("COM3", 0, 0, 0, 16, 4000, 20)},
    };
    // Every value in current differs from what the cases expect, so a field taken from current
    // instead of from the choice or its fallback would show.
    TPortSettings current = Settings("COM9", 0, 4, 2, 18, 9999, 99);
    current.repeatCount = 7;
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPortSettings got = ApplyPortDialogChoice(current, c.choice);
        EXPECT_EQ(got.portName, c.expected.portName);
        EXPECT_EQ(got.dataBitsIndex, c.expected.dataBitsIndex);
        EXPECT_EQ(got.parityIndex, c.expected.parityIndex);
        EXPECT_EQ(got.stopBitsIndex, c.expected.stopBitsIndex);
        EXPECT_EQ(got.baudIndex, c.expected.baudIndex);
        EXPECT_EQ(got.readTimeout, c.expected.readTimeout);
        EXPECT_EQ(got.breakTimeout, c.expected.breakTimeout);
        EXPECT_EQ(got.repeatCount, 7); // not the dialog's business
    }
}

TEST(PortDialogChoice, BaudIndex16GivesCaptionEndingIn921600) {
    // Baud index 16 is kept as given, and its part of the caption reads 921600.
    const TPortSettings got =
        ApplyPortDialogChoice(TPortSettings{}, {"COM3", 0, 2, 0, 16, "4000", "20"});
    EXPECT_EQ(got.baudIndex, 16);
    EXPECT_TRUE(BuildPortCaption(got).endsWith(QStringLiteral(",921600")));
}

TEST(PortCaption, BuildsFromTablesAndMarksOutOfRangeParts) {
    const struct {
        TPortSettings settings;
        const char* caption;
    } cases[] = {
        {Settings("COM1", 0, 2, 0, 4, 4000, 40), "COM1,8E1,2400"},
        {Settings("COM3", 0, 0, 1, 12, 4000, 40), "COM3,8N1.5,115200"},
        {Settings("ttyUSB0", 0, 1, 2, 18, 4000, 40), "ttyUSB0,8O2,3686400"},
        {Settings("COM1", 0, 2, 0, 19, 4000, 40), "COM1,8E1,?"},
        {Settings("COM1", 4, 5, 3, 4, 4000, 40), "COM1,???,2400"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildPortCaption(c.settings), QString::fromLatin1(c.caption));
}

// Index 0 gives 900. From index 1 to 5 the timeout halves, 320, 160, 80, 40, 20, and it stays 20
// up to index 18. Indexes -1 and 19 lie outside the table and give -1.
TEST(PortDialogProposal, PacketTimeoutFollowsBaudTable) {
    const struct {
        int baudIndex;
        int timeout;
    } cases[] = {{0, 900}, {1, 320}, {2, 160}, {3, 80},  {4, 40}, {5, 20},
                 {6, 20},  {16, 20}, {18, 20}, {-1, -1}, {19, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ProposedBreakTimeout(c.baudIndex), c.timeout) << "baud index " << c.baudIndex;
}

// The empty portSource keeps the system's real ports out of the list. SetSettings sets the baud
// box to index 0 and leaves the break timeout at 77, and show() leaves it at 77 too. Only the
// user's change of the baud rate writes the proposal.
TEST(PortDialogProposal, OnlyTheUsersChoiceProposes) {
    TComDialog dialog(nullptr);
    dialog.portSource = [] { return QList<TPortEntry>(); };
    dialog.SetSettings(Settings("COM1", 0, 2, 0, 0, 4000, 77));
    EXPECT_EQ(dialog.BaudrateComboBox->currentIndex(), 0);
    EXPECT_EQ(dialog.BreakTimeoutEdit->text(), QStringLiteral("77"));
    dialog.show();
    EXPECT_EQ(dialog.BreakTimeoutEdit->text(), QStringLiteral("77"));

    // The user steps from 110 to 300 Bd with the keyboard.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(dialog.BaudrateComboBox, &down);
    ASSERT_EQ(dialog.BaudrateComboBox->currentIndex(), 1);
    EXPECT_EQ(dialog.BreakTimeoutEdit->text(), QStringLiteral("320"));
    // The proposal may be overwritten before OK.
    dialog.BreakTimeoutEdit->setText(QStringLiteral("500"));
    // Choice reads the edit's text as it is now, so the value typed after the proposal wins.
    EXPECT_EQ(dialog.Choice().breakTimeoutText, QStringLiteral("500"));
}

TEST(PortEnumeration, NaturalOrderComparesNumbersByValue) {
    QStringList names{"ttyUSB0", "ttyS10", "ttyS2", "ttyACM0", "COM10", "COM3", "ttyS02"};
    // NaturalLess compares runs of digits by value, so COM3 comes before COM10 and ttyS2 before
    // ttyS10. The sort puts ttyS02 before ttyS2, though both are 2 in value.
    std::sort(names.begin(), names.end(), NaturalLess);
    EXPECT_EQ(names,
              (QStringList{"COM3", "COM10", "ttyACM0", "ttyS02", "ttyS2", "ttyS10", "ttyUSB0"}));
    // The system's real ports are checked too. Neighbours of the same kind must be in natural
    // order, and where the kind changes, the one before must be USB, so USB ports come first.
    const QList<TPortEntry> ports = AvailablePorts();
    for (qsizetype i = 1; i < ports.size(); ++i)
        if (ports[i].usb == ports[i - 1].usb)
            EXPECT_FALSE(NaturalLess(ports[i].name, ports[i - 1].name));
        else
            EXPECT_TRUE(ports[i - 1].usb);
}

// ShowWith fills the dialog from a fixed source of two ports with the given current port and shows
// it. Items reads the combo box's items as they are displayed.
class PortListTest : public ::testing::Test {
protected:
    void ShowWith(const QString& current) {
        dialog.portSource = [] {
            return QList<TPortEntry>{{"COM3", "USB serial"}, {"COM7", "Optical probe"}};
        };
        dialog.SetSettings(Settings(current, 0, 2, 0, 4, 4000, 40));
        dialog.show();
    }
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < dialog.PortComboBox->count(); ++i)
            items << dialog.PortComboBox->itemText(i);
        return items;
    }
    TComDialog dialog{nullptr};
};

TEST_F(PortListTest, CurrentPortPresentIsSelected) {
    ShowWith("COM7");
    // An item reads as the name, a dash and the description.
    EXPECT_EQ(Items(), (QStringList{"COM3 \u2014 USB serial", "COM7 \u2014 Optical probe"}));
    EXPECT_EQ(dialog.PortComboBox->currentIndex(), 1);
    // The edit names the port, without what it is.
    EXPECT_EQ(dialog.PortComboBox->currentText(), QStringLiteral("COM7"));
    // The description is also the item's tooltip.
    EXPECT_EQ(dialog.PortComboBox->itemData(0, Qt::ToolTipRole).toString(), "USB serial");
    EXPECT_EQ(dialog.Choice().portName, QStringLiteral("COM7"));
}

// A port the system does not list is named in the edit, never offered as an item: the list
// holds only what is there.
TEST_F(PortListTest, CurrentPortNotReportedStaysNamedNotListed) {
    // /dev/null exists as a file, so no note is shown for it. Neither of the other two is listed
    // or present, so the note shows. In every case the list stays as the source gives it and the
    // index stays -1.
    const struct {
        const char* name;
        bool missing;
    } cases[] = {
        {"/dev/null", false}, // a device that exists, as a pseudo-terminal does
        {"ttyUSB7", true},
        {"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same dialog is hidden and shown again for each case.
        dialog.hide();
        ShowWith(QString::fromLatin1(c.name));
        EXPECT_EQ(Items(), (QStringList{"COM3 \u2014 USB serial", "COM7 \u2014 Optical probe"}));
        EXPECT_EQ(dialog.PortComboBox->currentIndex(), -1);
        EXPECT_EQ(dialog.PortComboBox->currentText(), QString::fromLatin1(c.name));
        EXPECT_EQ(dialog.Choice().portName, QString::fromLatin1(c.name));
        // Said under the box, and OK still takes it: the probe may be plugged in later.
        EXPECT_EQ(dialog.PortNoteLabel->isVisible(), c.missing);
        EXPECT_EQ(dialog.PortNoteLabel->text(), QStringLiteral("No such port"));
        EXPECT_TRUE(dialog.OKBtn->isEnabled());
    }
}

// An empty current port selects nothing and shows no note, and applying the choice gives an empty
// port name.
TEST_F(PortListTest, NoCurrentPortLeavesNothingSelected) {
    ShowWith("");
    EXPECT_EQ(Items(), (QStringList{"COM3 \u2014 USB serial", "COM7 \u2014 Optical probe"}));
    EXPECT_EQ(dialog.PortComboBox->currentIndex(), -1);
    EXPECT_FALSE(dialog.PortNoteLabel->isVisible());
    EXPECT_EQ(ApplyPortDialogChoice(TPortSettings{}, dialog.Choice()).portName, QString());
}

// Any port can be typed; typing keeps the list shut and leaves what is typed as it is.
TEST_F(PortListTest, ThePortBoxTakesATypedName) {
    ShowWith("COM7");
    ASSERT_TRUE(dialog.PortComboBox->isEditable());
    QLineEdit* edit = dialog.PortComboBox->lineEdit();
    edit->selectAll();
    // The typed text replaces the selected whole. No device is called rfcomm0, so the note shows.
    TypeKeys(edit, QStringLiteral("rfcomm0"));
    EXPECT_EQ(dialog.PortComboBox->currentText(), QStringLiteral("rfcomm0"));
    EXPECT_FALSE(dialog.PortComboBox->view()->isVisible());
    EXPECT_TRUE(dialog.PortNoteLabel->isVisible());
    edit->selectAll();
    // The spaces around the name are typed too: the note still goes away and Choice trims them.
    TypeKeys(edit, QStringLiteral(" /dev/null "));
    EXPECT_FALSE(dialog.PortNoteLabel->isVisible());
    EXPECT_EQ(dialog.Choice().portName, QStringLiteral("/dev/null"));
    // A picked item names its port, without what it is.
    dialog.PortComboBox->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand. Its handler
    // turns the edit text from "COM3 — USB serial" into the bare name.
    emit dialog.PortComboBox->activated(0);
    EXPECT_EQ(dialog.PortComboBox->currentText(), QStringLiteral("COM3"));
    EXPECT_EQ(dialog.Choice().portName, QStringLiteral("COM3"));
}

#ifndef Q_OS_WIN
// On Linux COM1 is the first on-board port: the list offers ttyS0 once, not COM1 beside it.
TEST(PortListOnLinux, ComNameSelectsItsDevice) {
    // The count of 1 shows that COM1 adds no item of its own, and the index 0 shows that it
    // selects ttyS0.
    TComDialog dialog(nullptr);
    dialog.deviceFolder.clear();
    dialog.portSource = [] { return QList<TPortEntry>{{"ttyS0", QString(), false}}; };
    dialog.SetSettings(Settings("COM1", 0, 2, 0, 4, 4000, 40));
    dialog.show();
    ASSERT_EQ(dialog.PortComboBox->count(), 1);
    EXPECT_EQ(dialog.PortComboBox->currentIndex(), 0);
    EXPECT_EQ(dialog.Choice().portName, QStringLiteral("ttyS0"));
}
#endif

// The list follows adapters plugged in and pulled out while the dialog is open, keeping the
// user's selection.
TEST(PortListFollowsDevices, ANewDeviceNodeFillsTheListAnew) {
    // deviceFolder points to an empty temporary folder, and a file created or removed there makes
    // the dialog refill the list from portSource. present is captured by reference, so changes to
    // it decide what the next fill reads.
    QTemporaryDir devices;
    QList<TPortEntry> present{{"ttyS0", QString(), false}, {"ttyUSB0", "FTDI FT232R", true}};
    TComDialog dialog(nullptr);
    dialog.deviceFolder = devices.path();
    dialog.portSource = [&present] { return present; };
    dialog.SetSettings(Settings("ttyS0", 0, 2, 0, 4, 4000, 40));
    dialog.show();
    ASSERT_EQ(dialog.PortComboBox->count(), 2);
    // The user picks ttyUSB0. Later fills must keep it although its index changes.
    dialog.PortComboBox->setCurrentIndex(1);

    // present is changed before the file appears, so the fill that the file starts reads the new
    // list.
    present.prepend({"ttyACM0", "Optical probe", true});
    QFile node(devices.filePath(QStringLiteral("ttyACM0")));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    // The fill arrives through the event loop, hence WaitFor. ttyACM0 is USB and sorts first,
    // which moves ttyUSB0 to index 2, yet Choice still names it.
    EXPECT_TRUE(WaitFor([&] { return dialog.PortComboBox->count() == 3; }));
    EXPECT_EQ(dialog.PortComboBox->itemText(0), QStringLiteral("ttyACM0 \u2014 Optical probe"));
    EXPECT_EQ(dialog.Choice().portName, QStringLiteral("ttyUSB0"));

    // The selected adapter pulled out: it stays named, and leaves the list.
    present.removeAt(2);
    // present is then ttyACM0, ttyS0, ttyUSB0, so index 2 was ttyUSB0. Removing the file starts
    // the next fill.
    ASSERT_TRUE(node.remove());
    EXPECT_TRUE(WaitFor([&] { return dialog.PortComboBox->count() == 2; }));
    EXPECT_EQ(dialog.Choice().portName, QStringLiteral("ttyUSB0"));

    // A name being typed stays as typed when the list is filled anew.
    dialog.PortComboBox->setEditText(QStringLiteral("ttyAMA"));
    // setEditText changes only the edit. Creating the file again with ttyUSB1 added gives three
    // items, and the fill must leave "ttyAMA" in the edit.
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    present.append({"ttyUSB1", QString(), true});
    EXPECT_TRUE(WaitFor([&] { return dialog.PortComboBox->count() == 3; }));
    EXPECT_EQ(dialog.PortComboBox->currentText(), QStringLiteral("ttyAMA"));
}

// With a description this long, the combo box must be at least as wide as its size hint and as its
// current text.
TEST(PortListFollowsDevices, TheDialogGrowsToShowALongItemWhole) {
    TComDialog dialog(nullptr);
    dialog.deviceFolder.clear();
    dialog.portSource = [] {
        return QList<TPortEntry>{
            {"ttyUSB0", "Future Technology Devices International FT232R USB UART", true}};
    };
    dialog.SetSettings(Settings("ttyUSB0", 0, 2, 0, 4, 4000, 40));
    dialog.show();
    EXPECT_GE(dialog.PortComboBox->width(), dialog.PortComboBox->sizeHint().width());
    EXPECT_GE(dialog.PortComboBox->width(), dialog.PortComboBox->fontMetrics().horizontalAdvance(
                                                dialog.PortComboBox->currentText()));
}

TEST(PortEnumeration, ItemsSayWhatThePortIsAndUsbAdaptersComeFirst) {
    struct Case {
        const char* manufacturer;
        const char* product;
        const char* description;
    } cases[] = {
        {"FTDI", "FT232R_USB_UART", "FTDI FT232R USB UART"},
        {"Prolific Technology Inc.", "USB-Serial Controller",
         "Prolific Technology Inc. USB-Serial Controller"},
        {"Silicon Labs", "Silicon Labs CP2102", "Silicon Labs CP2102"},
        {"", "ttyS", "ttyS"},
        {"QinHeng", "", "QinHeng"},
        {"", "", ""},
    };
    // Underscores in the product become spaces. A product that already begins with the
    // manufacturer, as with Silicon Labs, stands alone. An empty part adds no space.
    for (const Case& c : cases)
        EXPECT_EQ(PortDescription(QString::fromUtf8(c.manufacturer), QString::fromUtf8(c.product)),
                  QString::fromUtf8(c.description))
            << c.manufacturer << "/" << c.product;
    EXPECT_EQ(PortItemText({"ttyUSB0", "FTDI FT232R", true}),
              QStringLiteral("ttyUSB0 \u2014 FTDI FT232R"));
    // With no description the item is the bare name, without the dash.
    EXPECT_EQ(PortItemText({"ttyS0", "", false}), QStringLiteral("ttyS0"));

    QList<TPortEntry> ports{{"ttyS10", "", false},
                            {"ttyUSB1", "", true},
                            {"ttyS2", "", false},
                            {"ttyACM0", "", true},
                            {"ttyUSB0", "", true}};
    // FirstUsbPort takes the first USB entry in the list's order as it stands: ttyUSB1 before
    // sorting, ttyACM0 after it, and an empty string when no entry is USB.
    EXPECT_EQ(FirstUsbPort(ports), QStringLiteral("ttyUSB1"));
    // USB entries come first, and each group is in natural order.
    SortPorts(ports);
    QStringList names;
    for (const TPortEntry& p : ports)
        names << p.name;
    EXPECT_EQ(names, (QStringList{"ttyACM0", "ttyUSB0", "ttyUSB1", "ttyS2", "ttyS10"}));
    EXPECT_EQ(FirstUsbPort(ports), QStringLiteral("ttyACM0"));
    EXPECT_EQ(FirstUsbPort({{"ttyS0", "", false}}), QString());
}

TEST(DialogFrame, CentresWithDivisionTowardZero) {
    // x is 10 + (301 − 100) / 2 = 10 + 100 = 110, and y is 20 + (201 − 50) / 2 = 20 + 75 = 95.
    EXPECT_EQ(CentredPosition(QRect(10, 20, 301, 201), QSize(100, 50)), QPoint(110, 95));
    // A dialog larger than its owner: (100 - 201) / 2 is -50, not -51.
    EXPECT_EQ(CentredPosition(QRect(0, 0, 100, 100), QSize(201, 151)), QPoint(-50, -25));
}

// The frame geometries of both windows are compared, so the window frame counts on both sides.
TEST(PortDialogRun, CentredOnOwner) {
    QWidget owner;
    owner.setGeometry(100, 80, 900, 700);
    owner.show();
    TComDialog dialog(&owner);
    dialog.portSource = [] { return QList<TPortEntry>(); };
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().topLeft(),
              CentredPosition(owner.frameGeometry(), dialog.frameGeometry().size()));
}

TEST(PortDialogRun, OkStoresTheChoice) {
    // /dev/pts/9 is in no port list, yet it reaches the box as its text.
    TPortSettings settings = Settings("/dev/pts/9", 0, 2, 0, 4, 4000, 40);
    AnswerNextModal<TComDialog>([](TComDialog* dialog) {
        EXPECT_EQ(SelectedPortName(dialog->PortComboBox), QStringLiteral("/dev/pts/9"));
        EXPECT_EQ(dialog->ParityComboBox->currentIndex(), 2);
        dialog->BaudrateComboBox->setCurrentIndex(16);
        // Timeouts outside the command line's ranges are refused, not cut to 16 bits.
        dialog->ReadTimeoutEdit->clear();
        // Clicking a disabled button does nothing, so the dialog must still be open after the
        // click.
        dialog->BreakTimeoutEdit->setText(QStringLiteral("70000"));
        EXPECT_FALSE(dialog->OKBtn->isEnabled());
        dialog->OKBtn->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->ReadTimeoutEdit->setText(QStringLiteral("100"));
        dialog->BreakTimeoutEdit->setText(QStringLiteral("65535"));
        EXPECT_TRUE(dialog->OKBtn->isEnabled());
        // The frame end box starts ticked, and unticking it must reach settings as frameEnd false.
        EXPECT_TRUE(dialog->cbFrameEnd->isChecked());
        EXPECT_EQ(dialog->cbFrameEnd->text(), QStringLiteral("End replies at their checksum"));
        dialog->cbFrameEnd->setChecked(false);
        dialog->OKBtn->click();
    });
    // RunPortDialog returns true after OK and writes the choice into settings.
    ASSERT_TRUE(RunPortDialog(nullptr, settings));
    EXPECT_EQ(settings.portName, QStringLiteral("/dev/pts/9"));
    EXPECT_EQ(settings.baudIndex, 16);
    EXPECT_EQ(settings.readTimeout, 100);
    EXPECT_EQ(settings.breakTimeout, 65535);
    EXPECT_FALSE(settings.frameEnd);
    EXPECT_EQ(BuildPortCaption(settings), QStringLiteral("/dev/pts/9,8E1,921600"));
}

TEST(PortDialogRun, TimeoutsTakeTheCommandLinesRanges) {
    // --read-timeout 100-65535, --break-timeout 10-65535.
    struct Case {
        const char* read;
        const char* brk;
        bool ok;
    };
    // The read timeout must be 100 or more and the break timeout 10 or more, both at most 65535.
    // An empty edit fails, and so does a number past 16 bits. OK's enabled state must agree with
    // TimeoutsAllowed in every case.
    const Case cases[] = {
        {"100", "10", true},         {"65535", "65535", true}, {"0", "40", false},
        {"99", "40", false},         {"4000", "9", false},     {"65536", "40", false},
        {"4000", "99999999", false}, {"", "40", false},        {"4000", "", false},
    };
    TComDialog dialog(nullptr);
    for (const Case& c : cases) {
        dialog.ReadTimeoutEdit->setText(QString::fromUtf8(c.read));
        dialog.BreakTimeoutEdit->setText(QString::fromUtf8(c.brk));
        EXPECT_EQ(dialog.OKBtn->isEnabled(), c.ok) << c.read << " " << c.brk;
        EXPECT_EQ(dialog.TimeoutsAllowed(), c.ok) << c.read << " " << c.brk;
    }
    // A timeout out of range turns the edit red, and each edit's tooltip ends with its allowed
    // range.
    dialog.ReadTimeoutEdit->setText(QStringLiteral("0"));
    EXPECT_TRUE(dialog.ReadTimeoutEdit->styleSheet().contains(QStringLiteral("#FF0000")));
    EXPECT_TRUE(
        dialog.ReadTimeoutEdit->toolTip().endsWith(QStringLiteral("Allowed: 100 to 65535 ms")));
    EXPECT_TRUE(
        dialog.BreakTimeoutEdit->toolTip().endsWith(QStringLiteral("Allowed: 10 to 65535 ms")));
}

TEST(PortDialogRun, CancelAndEscapeChangeNothing) {
    for (bool escape : {false, true}) {
        TPortSettings settings = Settings("COM1", 0, 2, 0, 4, 4000, 40);
        // The baud rate and the read timeout are changed before the dialog closes. After Cancel or
        // Escape neither reaches settings, and RunPortDialog returns false.
        AnswerNextModal<TComDialog>([escape](TComDialog* dialog) {
            dialog->BaudrateComboBox->setCurrentIndex(0);
            dialog->ReadTimeoutEdit->setText(QStringLiteral("123"));
            if (escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(dialog, &esc);
            } else {
                dialog->CancelBtn->click();
            }
        });
        EXPECT_FALSE(RunPortDialog(nullptr, settings));
        EXPECT_EQ(settings.baudIndex, 4);
        EXPECT_EQ(settings.readTimeout, 4000);
    }
}

TEST(PortDialogRun, ScaledByTheMainWindowStep) {
    // design is the dialog's size before any scale is applied.
    const QSize design = TComDialog(nullptr).size();
    SetAppScale(60);
    TPortSettings settings;
    QSize shown;
    AnswerNextModal<TComDialog>([&shown](TComDialog* dialog) {
        shown = dialog->size();
        dialog->CancelBtn->click();
    });
    RunPortDialog(nullptr, settings);
    // The scale is set back before the checks, so a failing check leaves no scale to later tests.
    SetAppScale(100);
    // Wider still when the ports present need it: each item says what its port is.
    EXPECT_GE(shown.width(), design.width() * 100 / 60 - 1);
    // At scale 60 the height becomes design × 100 / 60: a design height of 300 shows as 500,
    // within one for rounding.
    EXPECT_NEAR(shown.height(), design.height() * 100 / 60, 1);
}

} // namespace
