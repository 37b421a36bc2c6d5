#pragma once
// The port settings dialog: the serial ports present, the port setting tables and the two
// timeouts. The main window's port button runs it through RunPortDialog.

#include "core/link/PortSettings.h"
#include "views/dialogs/PortEnumeration.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QFileSystemWatcher;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the dialog holds when OK is pressed: the port the port box names and the lists' item indexes
// (-1 when nothing is selected), and the timeout edits' texts.
struct TPortDialogChoice {
    QString portName;
    int dataBitsIndex = -1;
    int parityIndex = -1;
    int stopBitsIndex = -1;
    int baudIndex = -1;
    QString readTimeoutText;
    QString breakTimeoutText;
    bool frameEnd = true;
};

// The settings after OK: the choice with its fallbacks (baud 6, data bits 0, parity 0, stop bits
// 0; 4000 and 40 ms for an empty or unconvertible timeout; the low 16 bits of a timeout). Repeat
// count and anything else not in the dialog come from current.
TPortSettings ApplyPortDialogChoice(const TPortSettings& current, const TPortDialogChoice& choice);

// The timeouts the dialog takes, in ms, as the command line's --read-timeout and --break-timeout
// do: a reply timeout of 0 would fail every read as if the probe were broken.
inline constexpr int kReadTimeoutLow = 100;
inline constexpr int kBreakTimeoutLow = 10;
inline constexpr int kTimeoutHigh = 65535;
// True when `text` is a timeout of low to kTimeoutHigh ms.
bool TimeoutAllowed(const QString& text, int low);

// The packet timeout proposed for a baud rate of the table, or -1 for an index outside it.
int ProposedBreakTimeout(int baudIndex);

class TComDialog : public QDialog {
    Q_OBJECT
public:
    explicit TComDialog(QWidget* owner);

    // Current settings: the port name to select when the list is filled, the preselected lists
    // and the timeouts in decimal. Preselecting proposes no packet timeout.
    void SetSettings(const TPortSettings& settings);
    TPortDialogChoice Choice() const;

    // Centres the dialog and fills the port list (on every show).
    void FormShow();
    // The user picked a baud rate: propose its packet timeout.
    void BaudrateComboBoxChange(int index);

    void ApplyTexts();
    void reject() override;
    // OK takes the settings only while both timeouts are in their ranges; one outside gets a
    // red frame and OK is disabled.
    bool TimeoutsAllowed() const;
    void MarkTimeouts();

    // Where FormShow takes the ports from; tests replace it.
    std::function<QList<TPortEntry>()> portSource = AvailablePorts;
    // The folder whose changes (an adapter plugged in or pulled out) fill the list anew while
    // the dialog is shown; tests replace it.
    QString deviceFolder = QStringLiteral("/dev");
    // Fills the port list anew, keeping the port the box names.
    void RefreshPorts();
    // Says under the box when the port it names has no device (it may be plugged in later).
    void MarkMissingPort();

    QLabel* PortLabel = nullptr;
    QComboBox* PortComboBox = nullptr;
    QLabel* PortNoteLabel = nullptr;
    QLabel* DatabitsLabel = nullptr;
    QComboBox* DatabitsComboBox = nullptr;
    QLabel* ParityLabel = nullptr;
    QComboBox* ParityComboBox = nullptr;
    QLabel* StopbitsLabel = nullptr;
    QComboBox* StopbitsComboBox = nullptr;
    QLabel* BaudrateLabel = nullptr;
    QComboBox* BaudrateComboBox = nullptr;
    QLabel* ReadTimeoutLabel = nullptr;
    QLineEdit* ReadTimeoutEdit = nullptr;
    QLabel* BreakTimeoutLabel = nullptr;
    QLineEdit* BreakTimeoutEdit = nullptr;
    QCheckBox* cbFrameEnd = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitToPorts();
    QString currentPortName;
    QFileSystemWatcher* deviceWatcher = nullptr;
};

// The port button's dialog: shows it modally over owner (scaled, centred) with the settings;
// on OK stores the choice into settings and returns true; Cancel changes nothing. The caller
// renews the port button's caption with BuildPortCaption.
bool RunPortDialog(QWidget* owner, TPortSettings& settings);
