#pragma once
// Protocol page: what the module puts into its data packets and how it reaches the NB-IoT
// server (packet contents, identifiers, encryption, operator, server), and the transfer
// schedule, retries and modem timeouts. Its Write button starts `OpSetProtocol`.

#include "core/session/ProtocolData.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPageHost;

class TProtocolPage : public QWidget {
    Q_OBJECT
public:
    TProtocolPage(TPageHost& host, QWidget* parent);

    void ApplyTexts();

    // Takes the page into its data, encodes it into the protocol items of the image (which
    // sets the protocol write flag) and shows it back normalised; with a sender (the Write
    // button) it also starts `OpSetProtocol`.
    void ProtocolBtnClick(bool withSender);
    // The page data into the controls, and back.
    void ShowData();
    void TakeData();
    // The user chose another device code: the data follows, and the parameter lists with it.
    void DeviceCodeComboBoxChange();

signals:
    void DeviceCodeChanged();

public:
    QWidget* ProtocolPanel = nullptr;

    QGroupBox* SettingGroupBox = nullptr;
    QCheckBox* cbManufacturer = nullptr;
    QLineEdit* ManufacturerEdit = nullptr;
    QCheckBox* cbDevice = nullptr;
    QComboBox* DeviceCodeComboBox = nullptr;
    QCheckBox* cbSerialNumber = nullptr;
    QCheckBox* cbUseSerialNumber = nullptr;
    QLineEdit* SerialNumberEdit = nullptr;
    QCheckBox* cbNetAddr = nullptr;
    QCheckBox* cbUseNetAddr = nullptr;
    QLineEdit* NetAddrEdit = nullptr;
    QCheckBox* cbPassword = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QCheckBox* cbCipher = nullptr;
    QComboBox* CipherComboBox = nullptr;
    QLabel* CipherKeyLabel = nullptr;
    QLineEdit* CipherKeyEdit = nullptr;
    QCheckBox* cbFullDataSend = nullptr;
    QLabel* ScramblingLabel = nullptr;
    QComboBox* ScramblingComboBox = nullptr;
    QLabel* AvoidLabel = nullptr;
    QComboBox* AvoidComboBox = nullptr;
    QLabel* OperatorCodeLabel = nullptr;
    QLineEdit* OperatorCodeEdit = nullptr;
    QLabel* OperatorAPNLabel = nullptr;
    QLineEdit* OperatorAPNEdit = nullptr;
    QLabel* ServerTypeLabel = nullptr;
    QComboBox* ServerTypeComboBox = nullptr;
    QLabel* ClientPortLabel = nullptr;
    QLineEdit* ClientPortEdit = nullptr;
    QLabel* ServerAddressLabel = nullptr;
    QLineEdit* ServerAddressEdit = nullptr;
    QLabel* ServerPortLabel = nullptr;
    QLineEdit* ServerPortEdit = nullptr;

    QGroupBox* TimeoutGroupBox = nullptr;
    QLabel* PeriodLabel = nullptr;
    QComboBox* PeriodComboBox = nullptr;
    QLabel* PlusHourMinLabel = nullptr;
    QLineEdit* PlusHourEdit = nullptr;
    QLabel* HourLabel = nullptr;
    QLineEdit* PlusMinEdit = nullptr;
    QLabel* MinLabel = nullptr;
    QLabel* RandomTimeoutLabel = nullptr;
    QLineEdit* RandomTimeoutEdit = nullptr;
    QLabel* ErrorTimeoutLabel = nullptr;
    QLineEdit* ErrorTimeoutEdit = nullptr;
    QLabel* ErrorNumberLabel = nullptr;
    QLineEdit* ErrorNumberEdit = nullptr;
    QCheckBox* cbWaitCommand = nullptr;
    QLineEdit* WaitCommandTimeoutEdit = nullptr;
    QCheckBox* cbRepeateSend = nullptr;
    QLineEdit* RepeateCountEdit = nullptr;
    QLabel* RepeateTimeoutLabel = nullptr;
    QLineEdit* RepeateTimeoutEdit = nullptr;
    QLabel* ModuleRxTimeoutLabel = nullptr;
    QLineEdit* ModuleRxTimeoutEdit = nullptr;
    QLabel* ModuleAnswerTimeoutLabel = nullptr;
    QLineEdit* ModuleAnswerTimeoutEdit = nullptr;
    QLabel* RepeateATLabel = nullptr;
    QLineEdit* RepeateATEdit = nullptr;
    QLabel* NetworkTimeoutLabel = nullptr;
    QLineEdit* NetworkTimeoutEdit = nullptr;
    QLabel* SendTimeoutLabel = nullptr;
    QLineEdit* SendTimeoutEdit = nullptr;

    QWidget* ProtocolBtnPanel = nullptr;
    QPushButton* ProtocolBtn = nullptr;

private:
    void BuildSettingGroup();
    void BuildTimeoutGroup();
    void BuildPeriodItems();

    TPageHost& host;
};
