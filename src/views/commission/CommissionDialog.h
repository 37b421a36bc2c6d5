#pragma once
// The commissioning round in the window: the probes (ports) ticked, template, module list,
// matching key and verification chosen, Start and Stop, the list's rows with each row's probe and
// state, a progress bar and the count done, and a short sound per module. The round runs on
// sessions of its own with the window's port settings and password (one probe on this thread,
// several each on a thread of its own); its operations keep the dialog's events flowing.

#include "core/commission/CommissionRound.h"
#include "core/session/ModuleSession.h"
#include "views/commission/CommissionChoices.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TJournalWriter;

class TCommissionDialog : public QDialog {
    Q_OBJECT
public:
    TCommissionDialog(const TModuleSession& window, TJournalWriter* journal,
                      QWidget* parent = nullptr);
    ~TCommissionDialog() override;

    // Starts the round with what the fields hold; returns when it has ended (or was refused).
    void Start();
    void Stop();
    bool IsRunning() const { return running; }
    // The template and the list are being checked (on a thread of their own).
    bool IsChecking() const { return checking; }

    // The ports present and the window's own, each ticked to be a probe of the round (the
    // window's at first).
    QListWidget* PortList = nullptr;
    // A port the system does not list (a pseudo-terminal, a network adapter), added ticked.
    QLineEdit* PortEdit = nullptr;
    QPushButton* AddPortBtn = nullptr;
    QLineEdit* TemplateEdit = nullptr;
    QLineEdit* ListEdit = nullptr;
    QComboBox* MatchBox = nullptr;
    QCheckBox* VerifyBox = nullptr;
    // Goes on when the journal cannot show the modules done, though the list gives identities.
    QCheckBox* IgnoreJournalBox = nullptr;
    QPushButton* StartBtn = nullptr;
    QPushButton* StopBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QTableWidget* RowGrid = nullptr;
    QProgressBar* Progress = nullptr;
    QLabel* CountLabel = nullptr;
    QLabel* LineLabel = nullptr;

    // The probes, template, list, matching key and verification chosen; SetChoices ticks the
    // ports given (adding those the system does not list) and reads the list's keys again.
    TCommissionChoices Choices() const;
    void SetChoices(const TCommissionChoices& choices);

    // What the round's session uses: tests shorten the look for a module.
    TCommissionRound& Round() { return *round; }

    // Shows `list` with each row in the state given, as a round shows its rows, without running
    // one: the tour of the views shows every state this way. A round started later shows its own.
    void ShowRows(const TModuleList& list, const QList<TRowStatus>& states);

protected:
    void reject() override;

private:
    void ChooseTemplate();
    void ChooseList();
    void FillMatchKeys();
    void FillPorts(const QString& own);
    void AddPort(const QString& name, bool checked);
    QStringList CheckedPorts() const;
    void FillRows(const TModuleList& list);
    void ShowRow(int row);
    void ShowCount();
    // Widens the dialog, as far as the screen allows, until the table shows every column whole.
    void WidenToRows();
    void SetRunning(bool on);
    bool PrepareRound(const TRoundSetup& setup);

    TModuleSession session;
    std::unique_ptr<TCommissionRound> round;
    bool running = false;
    bool checking = false;
    bool stopWhenChecked = false;
    bool closeWhenDone = false;
    // The rows ShowRows shows; empty while the round's rows are shown.
    QList<TRowStatus> shownStates;
};
