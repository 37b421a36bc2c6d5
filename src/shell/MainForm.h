#pragma once
// The main window: owner of the settings store, the language, the port settings, the link
// context, the configuration image and every page. Operation bodies (worker thread) and display
// steps (user-interface thread) are functions that take this window.

#include "Access.h"
#include "ConfigImage.h"
#include "PacketLink.h"
#include "PortSettings.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

class TComPort;
class TLanguage;
class TMyXmlFile;
class TWrapedThread;
class TPageControl;
// Pages of the configuration tab.
class TDevicePage;
class TProtocolPage;
class TParamsPage;
class TTimePage;
class TBatteryPage;
class TCountersPage;
class TTimeoutsPage;
// Archive tabs and the status dialog.
class TAccumulationsTab;
class TEventsTab;
class TStateDialog;
class TTrafficPanel;

// Operation numbers.
enum Operation : int {
    OpReadConfig = 0,
    OpWriteConfig = 1,
    OpChangePassword = 2,
    OpStatus = 3,
    OpSetDevice = 4,
    OpSetProtocol = 5,
    OpSetParams = 6,
    OpSetTime = 7,
    OpSetBattery = 8,
    OpSetCounters = 9,
    OpSetTimeouts = 10,
    OpReadAcc = 11,
    OpClearAcc = 12,
    OpReadEvents = 13,
    OpEventMaskOrClear = 14,
    OpDebugRes = 15,
    OpDebugOff = 16,
    OpDebugBuf = 17,
    OperationCount = 18,
};

// UI request codes: synchronous calls from an operation body into the user-interface thread.
enum UiRequestCode : int {
    UiShowConfigStep = 0,
    UiEncodeAllTabs = 1,
    UiPasswordPrompt = 2,
    UiRefreshState = 3,
    UiEventStateRow = 4,
    UiEventArchiveRecord = 5,
    UiEventMasks = 6,
    UiReadEventMask = 7,
    UiAskClearEvents = 8,
    UiAccRecord = 9,
    UiAskClearAcc = 10,
    UiDebugRes = 11,
    UiDebugOff = 12,
    UiDebugBuf = 13,
};

// Message box kinds and modal results.
enum MessageKind : int { MessageOk = 0, MessageYesNo = 4 };
enum ModalResult : int { ResultOk = 1, ResultCancel = 2, ResultYes = 6, ResultNo = 7 };

// Options the process start hands to the window.
struct TMainFormOptions {
    QString settingsPath;   // the settings file
    QString languageFolder; // where language files are scanned (the working folder)
    bool debugMode = false; // the command-line word DEBUG
    QString demoPortName;   // demo mode: the simulated module's line, used but never saved
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(const TMainFormOptions& options, QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- runner ---
    void RunOperation(int operation);
    // Worker side of a UI request; returns the request value after the work is done.
    int UiRequest(int code, int value = 0);
    void DispatchUiRequest(int code, int& value);
    int ShowMessageBox(const QString& caption, const QString& text, int kind);
    // Unattended use (the command line) answers in place of the dialogs, which are then never
    // shown: the message boxes' modal result, and the password prompt's (mrOk with the password
    // put into *password, or mrCancel). Unset, the dialogs are shown.
    std::function<int(const QString& caption, const QString& text, int kind)> messageAnswer;
    std::function<int(const QString& prompt, QString* password)> passwordAnswer;
    bool IsRunning() const;
    int LastResult() const { return lastResult; }

    // --- shell ---
    void SetScale(int value);
    void BuildPortCaption();
    void ApplyTexts();
    void ShowInfo(const QString& text, const QColor& colour);

    // --- state shared with the operation bodies ---
    TLinkContext link;           // port, abort flag, repeat count, activity indicator
    TAccessState access;         // passwords and the prompt
    QString defaultPasswordText; // the setting as the file holds it
    TPortSettings portSettings;
    TConfigImage config;
    int32_t archiveSelector = 0;
    int scale = 101;
    bool debugMode = false;
    std::unique_ptr<TMyXmlFile> settings;
    std::unique_ptr<TLanguage> language;

    // Password change (operation 2).
    std::string newPassword;  // exactly 8 characters
    uint8_t passwordKind = 0; // 0 main, 1 additional

    // Debug commands (operations 15 to 17).
    uint16_t debugValue = 0;
    std::array<uint8_t, 1024> debugBuffer{};

    // --- controls ---
    QToolBar* ToolPanel = nullptr;
    QAction* ExitAction = nullptr;
    QAction* ReadAction = nullptr;
    QAction* WriteAction = nullptr;
    QAction* StopAction = nullptr;
    QAction* LoadAction = nullptr;
    QAction* SaveAction = nullptr;
    QAction* AboutAction = nullptr;
    QToolButton* ComBtn = nullptr;
    QToolButton* PasswordBtn = nullptr;
    QToolButton* StateBtn = nullptr;
    QAction* TrafficAction = nullptr; // shows and hides the traffic panel
    TTrafficPanel* trafficPanel = nullptr;
    QToolButton* ScaleBtn = nullptr;
    QMenu* ScaleMenu = nullptr;
    std::array<QAction*, 5> ScaleActions{};
    QComboBox* cbLanguage = nullptr;
    QLabel* RxTxPanel = nullptr;
    QLabel* InfoPanel = nullptr;

    TPageControl* PageControl = nullptr;
    QWidget* ConfigTabSheet = nullptr;
    QWidget* AccTabSheet = nullptr;
    QWidget* EventsTabSheet = nullptr;
    QWidget* DebugTabSheet = nullptr;

    // Configuration tab: side buttons and the seven pages.
    QWidget* ButtonsPanel = nullptr;
    QButtonGroup* ConfigButtons = nullptr;
    QToolButton* DeviceButton = nullptr;
    QToolButton* ProtocolButton = nullptr;
    QToolButton* ParamsButton = nullptr;
    QToolButton* TimeButton = nullptr;
    QToolButton* BatteryButton = nullptr;
    QToolButton* CountersButton = nullptr;
    QToolButton* TimeoutsButton = nullptr;
    QStackedWidget* ConfigPageControl = nullptr;
    TDevicePage* devicePage = nullptr;
    TProtocolPage* protocolPage = nullptr;
    TParamsPage* paramsPage = nullptr;
    TTimePage* timePage = nullptr;
    TBatteryPage* batteryPage = nullptr;
    TCountersPage* countersPage = nullptr;
    TTimeoutsPage* timeoutsPage = nullptr;

    // Archive tabs.
    TAccumulationsTab* accTab = nullptr;
    TEventsTab* eventsTab = nullptr;
    // The status dialog while operation 3 polls (null otherwise).
    QPointer<TStateDialog> stateDialog;

    // Debug tab.
    QPushButton* DebugClrBtn = nullptr;
    QPushButton* DebugResBtn = nullptr;
    QPushButton* DebugOffBtn = nullptr;
    QPushButton* DebugBufBtn = nullptr;
    QPlainTextEdit* DebugMemo = nullptr;

    QTimer* Timer = nullptr;

    // Side-button navigation.
    void ShowConfigPage(QWidget* page, QToolButton* button);
    void ResetConfigButtonFonts();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildToolBar();
    void BuildConfigTab();
    void BuildDebugTab();
    void ReadWindowSettings();
    void ReadPortSettings();
    void WriteSettings();
    void SetControlsEnabled(bool enabled);
    void ReadActionExecute();
    void WriteActionExecute();
    void StopActionExecute();
    void ComBtnClick();
    void PasswordBtnClick();
    void StateBtnClick();
    void AboutActionExecute();
    void PageControlChange();
    void LanguageComboChange();
    void TimerTimer();
    void ShowPasswordPrompt();
    void ShowResult(int operation, int result);

    TComPort* port = nullptr;
    TOpenFailure openFailure; // why the last operation's port could not be opened
    TWrapedThread* worker = nullptr;
    int lastResult = 0;
    bool running = false;
    bool closing = false;
    bool closePending = false; // a close that waits for the running operation to end
    QRect normalGeometry;
    QString demoPortName;
    QString savedPortName; // what the settings file keeps while the demo line is in use
};
