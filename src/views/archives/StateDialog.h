#pragma once
// The status dialog: the module's live state, refreshed after every poll of the device-status
// operation, and the two commands the user can send while it polls. Shown modelessly.

#include "core/session/StatusDecode.h"

#include <QDialog>
#include <atomic>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TStateDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog sets the session's status requests: the restart and transmit flags (taken up
    // by the worker between polls), the weight flag (cbWithWeight), and "polling" while it is on
    // screen. Without a session's requests it keeps its own.
    explicit TStateDialog(QWidget* owner, TStatusRequests* requests = nullptr);

    TStatusRequests& Requests() { return *requests; }
    bool IsShowing() const { return requests->polling.load(std::memory_order_acquire); }

    void ResetBtnClick();
    void SendBtnClick();
    void cbWithWeightClick();
    void CancelBtnClick();

    QLineEdit* CurTimeEdit = nullptr;
    QLineEdit* TotalTimeEdit = nullptr;
    QLineEdit* AlarmEdit = nullptr;
    QLineEdit* ActivatedEdit = nullptr;
    QLineEdit* CurStateEdit = nullptr;
    QLineEdit* CurStateDescrEdit = nullptr;
    QLineEdit* FailStateEdit = nullptr;
    QLineEdit* FailStateDescrEdit = nullptr;
    QLineEdit* SuccessCountEdit = nullptr;
    QLineEdit* CSQEdit = nullptr;
    QLineEdit* FailCountEdit = nullptr;
    QLineEdit* CGATTEdit = nullptr;
    QLineEdit* Counter1Edit = nullptr;
    QLineEdit* Time1Edit = nullptr;
    QLineEdit* Counter2Edit = nullptr;
    QLineEdit* Time2Edit = nullptr;
    QLineEdit* DifferenceEdit = nullptr;
    QLineEdit* DifferenceTimeEdit = nullptr;
    QLineEdit* Battery1HourEdit = nullptr;
    QLineEdit* Battery1CurEdit = nullptr;
    QLineEdit* Battery1MaxEdit = nullptr;
    QLineEdit* Battery1Edit = nullptr;
    QLineEdit* Battery2HourEdit = nullptr;
    QLineEdit* Battery2CurEdit = nullptr;
    QLineEdit* Battery2MaxEdit = nullptr;
    QLineEdit* Battery2Edit = nullptr;
    QLineEdit* PointerEdit = nullptr;     // hidden
    QLineEdit* PointerPrevEdit = nullptr; // hidden
    QCheckBox* cbWithWeight = nullptr;
    QPushButton* ResetBtn = nullptr;
    // When the module took the last restart or transmission, empty until it took one.
    QLabel* CommandTakenLabel = nullptr;
    QPushButton* SendBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    QLabel* CurTimeLabel = nullptr;
    QLabel* AlarmTimeLabel = nullptr;
    QLabel* ActivatedLabel = nullptr;
    QLabel* CurStateLabel = nullptr;
    QLabel* FailStateLabel = nullptr;
    QLabel* SuccessCountLabel = nullptr;
    QLabel* FailCountLabel = nullptr;
    QLabel* CountersLabel = nullptr;
    QLabel* Battery1Label = nullptr;
    QLabel* Battery2Label = nullptr;

signals:
    // After each refresh by the display step.
    void Refreshed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FitFields();
    QLineEdit* NewField(const char* name, int width, Qt::Alignment alignment = Qt::AlignLeft);
    void ApplyTexts();

    // Says which command the module took since the last refresh, and when.
    void ShowCommandsTaken();

    TStatusRequests ownRequests;
    TStatusRequests* requests;
    int restartsShown = 0;
    int transmitsShown = 0;
};
