#pragma once
// Counters page: the two pulse counters, their maxima and pulse weights. Its Write button starts
// `OpSetCounters` when cbCounters is checked. Below firmware 103 the counter-2 maximum and weight
// mirror counter 1 and are disabled.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPageHost;

class TCountersPage : public QWidget {
    Q_OBJECT
public:
    TCountersPage(TPageHost& host, QWidget* parent);

    void ApplyTexts();

    // Encodes the page into the configuration image and sets the counters write flag; with a
    // sender and cbCounters checked it also starts `OpSetCounters`.
    void CountersBtnClick(bool withSender);
    // The page data into the controls, and back.
    void ShowData();
    void TakeData();

    // A counter typed: the difference shown becomes what the module will keep with it, empty
    // while either counter is not a number.
    void CounterTyped();

    // Counter 2's maximum and pulse weight take counter 1's texts and are disabled.
    void MirrorCounter1();
    void MirrorMax1();
    void MirrorWeight1();

    QWidget* CountersPanel = nullptr;
    QLabel* CountersLabel = nullptr;
    QLabel* WithoutWeightLabel = nullptr;
    QLabel* MaxCounterLabel = nullptr;
    QLabel* PulseWeightLabel = nullptr;
    QLabel* DifferenceLabel = nullptr;
    QLineEdit* Counter1Edit = nullptr;
    QLineEdit* Counter2Edit = nullptr;
    QLineEdit* DifferenceEdit = nullptr;
    QLineEdit* MaxCounter1Edit = nullptr;
    QLineEdit* MaxCounter2Edit = nullptr;
    QLineEdit* Pulse1WeightMulEdit = nullptr;
    QLineEdit* Pulse1WeightDivEdit = nullptr;
    QLineEdit* Pulse2WeightMulEdit = nullptr;
    QLineEdit* Pulse2WeightDivEdit = nullptr;
    QCheckBox* cbCounters = nullptr;
    QWidget* CountersBtnPanel = nullptr;
    QPushButton* CountersBtn = nullptr;

private:
    TPageHost& host;
};
