#pragma once
// Protocol page: what the module puts into its data packets and how it reaches the NB-IoT
// server (packet contents, identifiers, encryption, operator, server), and the transfer
// schedule, retries and modem timeouts. Its Write button starts operation 5.

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMainForm;

// True when the text (blanks around ignored) is empty, giving 0.0.0.0, or a dotted IPv4
// address of four decimal octets; the octets go to `address`, first octet first. On failure
// the address is all zero.
bool ParseServerAddress(const QString& text, std::array<uint8_t, 4>& address);

// Entries of the transfer schedule list; the index is the schedule code.
constexpr int kPeriodCount = 19;
constexpr int kPeriodDefault = 18;

class TProtocolPage : public QWidget {
    Q_OBJECT
public:
    TProtocolPage(TMainForm& form, QWidget* parent);

    void ApplyTexts();

    // Encodes the page into the protocol items of the image and sets the protocol write flag;
    // with a sender (the Write button) it also starts operation 5.
    void ProtocolBtnClick(bool withSender);
    // Display steps 0 to 10 and 12 to 14: the image shown on the page.
    void ShowStep(int step);
    // The user chose another device code: both parameter lists follow it.
    void DeviceCodeComboBoxChange();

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

    TMainForm& form;
};
