#pragma once
// Battery page: capacities and charges of the module's two batteries (1 feeds the
// microcontroller, 2 the NB-IoT modem). Its Write button starts `OpSetBattery` when a box is
// checked.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPageHost;

class TBatteryPage : public QWidget {
    Q_OBJECT
public:
    TBatteryPage(TPageHost& host, QWidget* parent);

    void ApplyTexts();

    // Encodes the page into the configuration image and sets the battery write flags; with a
    // sender and a flag set it also starts `OpSetBattery`.
    void BatteryBtnClick(bool withSender);
    // The page data into the controls, and back.
    void ShowData();
    void TakeData();

    // The two battery boxes are exclusive.
    void cbBatteryClick();
    void cbBatteryNewClick();

    QWidget* BatteryPanel = nullptr;
    QLabel* Battery1Label = nullptr;
    QLabel* Battery2Label = nullptr;
    QLabel* Battery1MaxLabel = nullptr;
    QLabel* Battery1CurLabel = nullptr;
    QLabel* Battery2MaxLabel = nullptr;
    QLabel* Battery2CurLabel = nullptr;
    QComboBox* Battery1MaxEdit = nullptr;
    QLineEdit* Battery1CurEdit = nullptr;
    QComboBox* Battery2MaxEdit = nullptr;
    QLineEdit* Battery2CurEdit = nullptr;
    QCheckBox* cbBattery = nullptr;
    QCheckBox* cbBatteryNew = nullptr;
    QWidget* BatteryBtnPanel = nullptr;
    QPushButton* BatteryBtn = nullptr;

private:
    TPageHost& host;
};
