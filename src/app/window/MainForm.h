#pragma once
// The main window: owner of the settings store, the language, the module session and every
// page. It hosts the session's operations: display steps, questions and the password prompt
// are served here, on the user-interface thread.

#include "core/files/ConfigCompare.h"
#include "core/journal/JournalLocation.h"
#include "core/journal/OperationRun.h"
#include "core/link/PortList.h"
#include "core/session/ModuleSession.h"
#include "core/session/OperationHost.h"
#include "core/session/ReplyData.h"
#include "core/text/TextDef.h"
#include "views/commission/CommissionChoices.h"
#include "views/config/ConfigSteps.h"
#include "views/config/PageHost.h"
#include "widgets/MessageDlg.h"
#include "widgets/ModalResult.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QButtonGroup;
class QCheckBox;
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

class QTranslator;
class TLanguage;
class TMyXmlFile;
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
class TJournalView;
class TJournalWriter;
struct TJournalRecord;
struct TJournalNotice;
class TTerminationSignals;

// Options the process start hands to the window.
struct TMainFormOptions {
    QString settingsPath; // the settings file
    // Where language files are scanned; empty: the program's own language folder (the
    // settings' choice, else beside the program or in its data folder).
    QString languageFolder;
    bool debugMode = false; // the command-line word DEBUG
    QString demoPortName;   // demo mode: the simulated module's line, used but never saved
    // The service journal: --journal's name, or none with --no-journal; else the settings'.
    std::optional<QString> journal;
    bool noJournal = false;
    // The system's locale name that picks the language of a first start; empty: the
    // environment's (LANG).
    QString systemLocale;
    // The serial ports present, of which a first start proposes the first USB adapter.
    std::function<QList<TPortEntry>()> ports = AvailablePorts;
};

class TMainForm : public QMainWindow, public TRunHost, public TPageHost {
    Q_OBJECT
public:
    explicit TMainForm(const TMainFormOptions& options, QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- runner ---
    void RunOperation(int operation) override;
    TModuleSession& Session() override { return session; }
    int Scale() const override { return scale; }
    // The session's requests, served on the user-interface thread.
    void Started(int operation) override;
    int Show(int code, int value, const TReplyCopy& reply) override;
    bool AskYesNo(TQuestion question) override;
    bool PromptPassword(const QString& prompt, std::string& password) override;
    void TakePages() override;
    void ShowPages() override;
    void Ended(TRunStep& step) override;
    void DispatchUiRequest(int code, int& value, const TReplyData& reply);
    int ShowMessageBox(const QString& caption, const QString& text, int kind);
    // Answers in place of the dialogs, which are then never shown (the window's suites set them;
    // the command line has a host of its own): the message boxes' modal result, and the
    // password prompt's (mrOk with the password put into *password, or mrCancel). Unset, the
    // dialogs are shown.
    std::function<int(const QString& caption, const QString& text, int kind)> messageAnswer;
    std::function<int(const QString& prompt, QString* password)> passwordAnswer;
    bool IsRunning() const;
    int LastResult() const { return lastResult; }
    // A page's encoder refused what it would write (ManyParameters, TextNotInCodePage): no
    // operation runs, and the refusal is shown and kept as the last result.
    void RefuseWrite(int result) override;
    void CancelWrite(int operation) override;
    void RefuseValue(const TFieldRefusal& refusal) override;
    void ShowNotice(const QString& text) override;
    // What typing left in a page's edit: why its field cannot hold it, or empty when it can.
    void ValueTyped(int field, const QString& complaint);
    // The seven configuration pages, each made where not yet (see MakePage).
    TConfigPages ConfigPages();
    // The pages made so far; the others are null.
    TConfigPages MadePages() const;

    // --- shell ---
    void SetScale(int value);
    void BuildPortCaption();
    void ApplyTexts();
    void ShowInfo(const QString& text, const QColor& colour);
    // The journal each operation's record goes to once its result is shown; null when off.
    TJournalWriter* Journal() const { return journalWriter.get(); }
    // SIGTERM, SIGINT and SIGHUP close this window; the operation they stop ends Interrupted.
    void AttachTerminationSignals(TTerminationSignals& termination);
    // Where the journal is kept, as --journal or the settings name it.
    const TJournalLocation& JournalLocation() const { return journalLocation; }
    // A journal that could not be written adds its line under the result.
    void ShowJournalNotice(const TJournalNotice& notice);
    // Says under the page list where the pages' values came from (the module read, a file, a
    // journal record, the last session); an empty text hides it.
    void ShowValuesSource(const QString& text);
    // The same from a text of the language files and its arguments, worded anew when the
    // language changes.
    void ShowValuesSource(const TextDef& text, const QStringList& args = {});
    // Opens the journal view, or brings the open one to the front.
    void JournalActionExecute();
    // Puts a journal record's configuration into the pages, keeping the access code and the
    // cipher key they show; refused (false, with a message) while an operation runs.
    bool LoadJournalConfiguration(const TJournalRecord& record);

    // --- the module session, and its state under the names the views use ---
    TModuleSession session;
    TLinkContext& link = session.link;     // port, abort flag, repeat count, activity indicator
    TAccessState& access = session.access; // passwords and the prompt
    TPortSettings& portSettings = session.portSettings;
    TConfigImage& config = session.config;
    int32_t& archiveSelector = session.archiveSelector;
    QString defaultPasswordText; // the setting as the file holds it
    // The step the widgets' built sizes stand for: one off every real step, so that the first
    // SetScale always scales the whole window.
    static constexpr int kBuiltScale = 101;
    int scale = kBuiltScale;
    bool debugMode = false;
    std::unique_ptr<TMyXmlFile> settings;
    std::unique_ptr<TLanguage> language;
    std::unique_ptr<QTranslator> qtTranslator; // Qt's own texts in the language in use
    const TextDef* valuesSourceText = nullptr; // what ShowValuesSource shows, when a TextDef
    QStringList valuesSourceArgs;
    void FillLanguageBox();
    // True when the store holds a configuration's keys (the pages of a session kept).
    static bool HoldsConfigKeys(const TMyXmlFile& store);

    // Password change (`OpChangePassword`).
    std::string& newPassword = session.newPassword; // exactly 8 characters
    uint8_t& passwordKind = session.passwordKind;   // 0 main, 1 additional

    // --- controls ---
    QToolBar* ToolPanel = nullptr;
    QAction* ExitAction = nullptr;
    QAction* ReadAction = nullptr;
    QAction* WriteAction = nullptr;
    QAction* StopAction = nullptr;
    QAction* LoadAction = nullptr;
    QAction* SaveAction = nullptr;
    QAction* CompareAction = nullptr; // the pages against a configuration file
    QAction* AboutAction = nullptr;
    QToolButton* ComBtn = nullptr;
    QToolButton* PasswordBtn = nullptr;
    QToolButton* StateBtn = nullptr;
    QAction* TrafficAction = nullptr;    // shows and hides the traffic panel
    QAction* JournalAction = nullptr;    // opens the journal view
    QAction* CommissionAction = nullptr; // opens the commissioning round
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
    QCheckBox* VerifyCheck = nullptr; // read each configuration write back and compare
    QLabel* VerifyLabel = nullptr;    // its caption, wrapped within the panel
    QLabel* SourceLabel = nullptr;
    QWidget* PageScroll = nullptr; // scrolls the pages where the screen cannot show them whole
    QStackedWidget* ConfigPageControl = nullptr;
    TDevicePage* devicePage = nullptr;
    TProtocolPage* protocolPage = nullptr;
    TParamsPage* paramsPage = nullptr;
    TTimePage* timePage = nullptr;
    TBatteryPage* batteryPage = nullptr;
    TCountersPage* countersPage = nullptr;
    TTimeoutsPage* timeoutsPage = nullptr;
    // A configuration page, made when first shown or needed (kDevicePage to kTimeoutsPage, the
    // order of the side buttons).
    enum {
        kDevicePage,
        kProtocolPage,
        kParamsPage,
        kTimePage,
        kBatteryPage,
        kCountersPage,
        kTimeoutsPage,
        kPageCount
    };
    QWidget* MakePage(int index);
    QWidget* MadePage(int index) const;

    // Archive tabs, made when first shown or asked for.
    TAccumulationsTab* AccTab();
    TEventsTab* EventsTab();
    // The same once made (a tab in front always is); null before.
    TAccumulationsTab* MadeAccTab() const { return accTab; }
    TEventsTab* MadeEventsTab() const { return eventsTab; }
    // The status dialog while `OpStatus` polls (null otherwise).
    QPointer<TStateDialog> stateDialog;
    // The journal view while it is open.
    QPointer<TJournalView> journalView;

    // Debug tab: made only with the DEBUG word (null otherwise).
    QPushButton* DebugClrBtn = nullptr;
    QPushButton* DebugResBtn = nullptr;
    QPushButton* DebugOffBtn = nullptr;
    QPushButton* DebugBufBtn = nullptr;
    QPlainTextEdit* DebugMemo = nullptr;

    QTimer* Timer = nullptr;

    // Marks the pages' controls of these keys, and the side buttons of their pages, as
    // differing; the marks of an earlier comparison go.
    void MarkDifferences(const QSet<QString>& keys);
    void ClearDifferenceMarks();

    // Side-button navigation.
    void ShowConfigPage(QWidget* page, QToolButton* button);
    void ResetConfigButtonFonts();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Design sizes at scale 100; the window and the panel grow where their contents need more.
    static constexpr int kMinimumWidth = 800;
    static constexpr int kMinimumHeight = 600;
    static constexpr int kButtonsPanelWidth = 125;

    void LoadQtTranslations(const QString& code);
    void FitToContents();
    void FitMinimumSize();
    void BuildControls();
    void BuildToolBar();
    void BuildConfigTab();
    void BuildDebugTab();
    void ReadWindowSettings();
    void ReadPortSettings();
    void WriteSettings();
    // The language and the port as chosen, into the settings store; KeepChosenSettings saves the
    // file as well, so that a choice outlives a crash.
    void WriteChosenSettings();
    void KeepChosenSettings();
    void SetControlsEnabled(bool enabled);
    void ReadActionExecute();
    void CommissionActionExecute();
    // The Commissioning dialog's choices, from one opening to the next.
    TCommissionChoices commissionChoices;
    void WriteActionExecute();
    void StopActionExecute();
    void ComBtnClick();
    void PasswordBtnClick();
    void StateBtnClick();
    void AboutActionExecute();
    void PageControlChange();
    // The Write action's caption and hint: what it does on the page (and sub-page) in front.
    void ShowWriteActionTexts();
    void LanguageComboChange();
    void TimerTimer();
    void ShowResult(int operation, int result);
    void ShowStep(TRunStep& step);
    void ShowVerificationDifferences(const QList<TConfigDifference>& differences);

    void OpenJournal(const TMainFormOptions& options);

    // Puts a part of the window made after the window was scaled in its place: made apart, at
    // the font the window's widgets are built with, it is brought to the window's step the way
    // the whole window was.
    void PlaceLatePart(QWidget* part, QWidget* sheet);
    void PlaceInFocusChain(int index);

    // A first start proposes the first USB serial adapter: the system is asked for its ports on
    // another thread once the window has painted (StartPortScan), and the proposal is taken when
    // the answer comes or, sooner, when an operation, the port dialog or the close needs the
    // port (TakePortProposal, which then waits for it or asks itself).
    void StartPortScan();
    void TakePortProposal();
    std::function<QList<TPortEntry>()> portList;
    std::future<QList<TPortEntry>> portScan;
    bool portProposalPending = false;
    QString portNameBeforeProposal;

    // The side button of each page, in the pages' order.
    std::array<QToolButton*, kPageCount> pageButtons{};
    // Whether the pages take input (not while an operation runs): a page made meanwhile follows.
    bool pagesEnabled = true;
    // Set once the window is built: a page made after that gets what the window's start gave the
    // pages made with it (texts, values, scale step).
    bool built = false;

    TAccumulationsTab* accTab = nullptr;
    TEventsTab* eventsTab = nullptr;
    TJournalLocation journalLocation;
    std::unique_ptr<TJournalWriter> journalWriter;
    TOpenFailure openFailure; // why the last operation's port could not be opened
    int lastResult = 0;
    QString refusalText; // why the last write refused a page value (ValueNotHeld)
    // The field the information line complains about and the line as shown, so that mending
    // the value takes a complaint still shown back; -1 when it shows none.
    int complaintField = -1;
    // What a first start's pages show, to tell at the close whether they took any values since.
    QList<TConfigValue> firstStartValues;
    QString complaintText;
    std::unique_ptr<TOperationRun> run; // the operations' results, records and read-backs
    bool running = false;
    bool closePending = false; // a close that waits for the running operation to end
    QRect normalGeometry;
    QString demoPortName;
    QString savedPortName; // what the settings file keeps while the demo line is in use
};
