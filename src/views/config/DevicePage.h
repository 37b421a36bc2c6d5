#pragma once
// Device page: the module's identity (ID, software version, type) and its manufacture date,
// serial number, network address and user ID. Its Write button starts `OpSetDevice`.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPageHost;

class TDevicePage : public QWidget {
    Q_OBJECT
public:
    TDevicePage(TPageHost& host, QWidget* parent);

    void ApplyTexts();

    // Takes the page into its data, encodes it into the configuration image (which sets the
    // device write flag) and shows it back normalised; with a sender (the Write button) and
    // cbSetDevice checked it also starts `OpSetDevice`.
    void DeviceBtnClick(bool withSender);
    // A serial number ending in two digits gives the network address (00 gives 100).
    void DeviceSerialNumberEditChange();
    // The page data into the edits, and back.
    void ShowData();
    void TakeData();

    QWidget* DevicePanel = nullptr;
    QLabel* IDLabel = nullptr;
    QLabel* SoftVerLabel = nullptr;
    QLabel* TypeLabel = nullptr;
    QLabel* AssemblyDataLabel = nullptr;
    QLabel* SerialNumberLabel = nullptr;
    QLabel* NetAdrLabel = nullptr;
    QLabel* UserIDLabel = nullptr;
    QLineEdit* DeviceIDEdit = nullptr;
    QLineEdit* DeviceSoftVerEdit = nullptr;
    QLineEdit* DeviceTypeEdit = nullptr;
    QLineEdit* DeviceAssemblyDataEdit = nullptr;
    QLineEdit* DeviceSerialNumberEdit = nullptr;
    QLineEdit* DeviceNetAdrEdit = nullptr;
    QLineEdit* DeviceUserIDEdit = nullptr;
    QCheckBox* cbSetManufDate = nullptr;
    QCheckBox* cbSetDevice = nullptr;
    QWidget* DeviceBtnPanel = nullptr;
    QPushButton* DeviceBtn = nullptr;

private:
    TPageHost& host;
};
