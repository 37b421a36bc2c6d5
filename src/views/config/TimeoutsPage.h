#pragma once
// Timeouts page: the ten sensor timing items. Three edits are visible; the seven hidden ones
// still carry the values last read or loaded through every write. Its Write button always starts
// `OpSetTimeouts`.

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class TPageHost;

class TTimeoutsPage : public QWidget {
    Q_OBJECT
public:
    TTimeoutsPage(TPageHost& host, QWidget* parent);

    void ApplyTexts();

    // Takes the edits into the page data, encodes it into the configuration image (which sets
    // the sensor timing flag) and shows it back normalised; with a sender it also starts
    // `OpSetTimeouts`.
    void TimeoutsBtnClick(bool withSender);
    // The page data into the edits, and back.
    void ShowData();
    void TakeData();

    // The edit that shows and feeds sensor timing item k (1 to 8, 10, 11); null for other k.
    QLineEdit* EditOfItem(int k) const;

    QWidget* TimeoutsPanel = nullptr;
    QLineEdit* PollingPeriodEdit = nullptr;            // item 1
    QLineEdit* LightingTimeEdit = nullptr;             // item 2
    QLineEdit* DelayBeforeEdit = nullptr;              // item 3
    QLineEdit* DelayBetweenEdit = nullptr;             // item 4
    QLineEdit* ActivationTimeoutEdit = nullptr;        // item 5
    QLineEdit* DeactivationTimeoutEdit = nullptr;      // item 6
    QLineEdit* OptoOnTimeoutEdit = nullptr;            // item 7
    QLineEdit* OptoOffTimeoutEdit = nullptr;           // item 8
    QLineEdit* DeactivatedPollingPeriodEdit = nullptr; // item 10
    QLineEdit* NoiseFilterEdit = nullptr;              // item 11
    QLabel* PollingPeriodLabel = nullptr;
    QLabel* LightingTimeLabel = nullptr;
    QLabel* DelayBeforeLabel = nullptr;
    QLabel* DelayBetweenLabel = nullptr;
    QLabel* ActivationTimeoutLabel = nullptr;
    QLabel* DeactivationTimeoutLabel = nullptr;
    QLabel* OptoOnTimeoutLabel = nullptr;
    QLabel* OptoOffTimeoutLabel = nullptr;
    QLabel* DeactivatedPollingPeriodLabel = nullptr;
    QLabel* NoiseFilterLabel = nullptr;
    QWidget* TimeoutsBtnPanel = nullptr;
    QPushButton* TimeoutsBtn = nullptr;

private:
    TPageHost& host;
};
