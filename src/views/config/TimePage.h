#pragma once
// Time page: the PC's clock, the module's clock and working time, time synchronisation and the
// daylight saving dates. Its Write button always starts `OpSetTime`.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPageHost;

class TTimePage : public QWidget {
    Q_OBJECT
public:
    TTimePage(TPageHost& host, QWidget* parent);

    void ApplyTexts();

    // Encodes the page into the configuration image and sets the time write flags (bit 6
    // always); with a sender it also starts `OpSetTime`.
    void TimeBtnClick(bool withSender);
    // True unless the typed time to write is more than a minute behind the PC's clock and the
    // user, asked, answers No.
    bool TimeToWriteConfirmed();
    // The page data into the controls, and back.
    void ShowData();
    void TakeData();

    // Exclusive check boxes; the daylight saving ones fill their preset dates.
    void cbCurrentPCTimeClick();
    void cbCurrentTimeClick();
    void cbDisableDSClick();
    void cbAutoDSClick();
    void cbSetDSClick();

    QWidget* TimePanel = nullptr;
    QLabel* CurrentPCTimeLabel = nullptr;
    QLabel* CurrentTimeLabel = nullptr;
    QLabel* WorkingTimeLabel = nullptr;
    QLabel* TimeSyncLabel = nullptr;
    QLabel* TimeZoneLabel = nullptr;
    QLabel* DiffTimeLimitLabel = nullptr;
    QLabel* DaylightBeginLabel = nullptr;
    QLabel* DaylightEndLabel = nullptr;
    QLineEdit* CurrentPCTimeEdit = nullptr; // written by the main window's timer
    QCheckBox* cbCurrentPCTime = nullptr;
    QLineEdit* CurrentTimeEdit = nullptr;
    QCheckBox* cbCurrentTime = nullptr;
    QLineEdit* WorkingTimeEdit = nullptr;
    QCheckBox* cbTimeSync = nullptr;
    QLineEdit* TimeZoneEdit = nullptr;
    QLineEdit* LowerLimitEdit = nullptr;
    QLineEdit* UpperLimitEdit = nullptr;
    QLineEdit* DaylightBeginEdit = nullptr;
    QLineEdit* DaylightEndEdit = nullptr;
    QCheckBox* cbDisableDS = nullptr;
    QCheckBox* cbAutoDS = nullptr;
    QCheckBox* cbSetDS = nullptr;
    QWidget* TimeBtnPanel = nullptr;
    QPushButton* TimeBtn = nullptr;

private:
    TPageHost& host;
};
