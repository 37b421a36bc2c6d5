#include "app/window/MainForm.h"

#include "app/window/ConfigFileActions.h"
#include "app/window/TerminationSignals.h"
#include "core/commission/CommissionTexts.h"
#include "core/files/CompareTexts.h"
#include "core/files/ConfigFile.h"
#include "core/files/CsvReport.h"
#include "core/files/FileDialogStart.h"
#include "core/files/LanguageFolder.h"
#include "core/files/SaveFailure.h"
#include "core/files/SettingsFile.h"
#include "core/journal/JournalSettings.h"
#include "core/journal/JournalTexts.h"
#include "core/journal/JournalWriter.h"
#include "core/link/ModuleText.h"
#include "core/session/ArchiveTexts.h"
#include "core/session/NavigationTexts.h"
#include "core/text/CommonTexts.h"
#include "core/text/Language.h"
#include "core/text/XmlFile.h"
#include "views/archives/ArchiveGrid.h"
#include "views/archives/ArchiveTabs.h"
#include "views/config/BatteryPage.h"
#include "views/config/ConfigKeyControls.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/FieldEdits.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"
#include "views/dialogs/DialogTexts.h"
#include "views/journal/JournalView.h"
#include "views/traffic/TrafficPanel.h"
#include "widgets/AppContext.h"
#include "widgets/ClickLabel.h"
#include "widgets/DefaultTexts.h"
#include "widgets/FitScrollArea.h"
#include "widgets/GridScrolling.h"
#include "widgets/PageControl.h"
#include "widgets/ScaleWidgets.h"
#include "widgets/ToolIcons.h"
#include "widgets/WrapLabel.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdio>
#include <future>

namespace {

// The information line: a long message wraps onto more lines. As one line it widened the window
// past the screen, and the next start came back at that size. Its height follows its text here
// rather than through the layouts (a height for each width would reach the window's own size
// and the size it keeps between scale steps).
class TInfoLine : public QLabel {
public:
    explicit TInfoLine(QWidget* parent) : QLabel(parent) {
        setWordWrap(true);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void Show(const QString& text) {
        setText(text);
        Refit();
    }
    QSize sizeHint() const override {
        return QSize(20 * fontMetrics().averageCharWidth(), Needed());
    }
    QSize minimumSizeHint() const override { return QSize(0, Needed()); }
    // A label sets its height-for-width flag anew with each text; the bar is to see none.
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Refit();
    }

private:
    // One line, or as many as the text takes at the width it has; a width before the bar is laid
    // out (a sliver) would ask for a column of lines and set the window's size.
    int Needed() const {
        const int line = fontMetrics().lineSpacing() + 2 * frameWidth() + contentsMargins().top() +
                         contentsMargins().bottom();
        if (!isVisible()) return line;
        // Beside the traffic indicator the line takes the status bar's width; until the bar is
        // laid out, that is what it will have.
        const QWidget* bar = parentWidget();
        const int room =
            bar && width() < bar->width() / 2 ? bar->width() - 2 * bar->height() : width();
        return std::max(line, heightForWidth(room));
    }
    // The status bar sets its height from its widgets' when asked to lay itself out.
    void Refit() {
        const int now = Needed();
        if (now == needed) return;
        needed = now;
        updateGeometry();
        if (QWidget* bar = parentWidget())
            QCoreApplication::postEvent(bar, new QEvent(QEvent::LayoutRequest));
    }
    int needed = 0;
};

constexpr char kProductTitle[] = "NB-IoT module configurator - KVT NB-IoT";

QToolButton* AddToolButton(QToolBar* bar, const QIcon& icon, const QString& name) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addWidget(button);
    return button;
}

QAction* AddAction(QToolBar* bar, const QIcon& icon, const QString& name,
                   const QKeySequence& shortcut = QKeySequence(),
                   Qt::ShortcutContext context = Qt::ApplicationShortcut) {
    auto* action = new QAction(icon, QString(), bar);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(context);
    }
    bar->addAction(action);
    return action;
}

QAction* AddAction(QToolBar* bar, QStyle::StandardPixmap icon, const QString& name,
                   const QKeySequence& shortcut = QKeySequence(),
                   Qt::ShortcutContext context = Qt::ApplicationShortcut) {
    return AddAction(bar, bar->style()->standardIcon(icon), name, shortcut, context);
}

// An action's hint names its key, as the desktop writes it: "Read device settings (Ctrl+R)".
void SetHint(QAction* action, const QString& hint) {
    const QKeySequence key = action->shortcut();
    action->setToolTip(key.isEmpty()
                           ? hint
                           : hint + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                                 QLatin1Char(')'));
}

// A key: the password button's picture (the platform's styles have none).
QIcon KeyIcon() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x9C, 0x6B, 0x00), 2));
    painter.setBrush(QColor(0xF2, 0xC1, 0x2E));
    painter.drawEllipse(QRectF(2, 5, 9, 9));
    painter.drawLine(QPointF(11, 9.5), QPointF(18, 9.5));
    painter.drawLine(QPointF(15, 9.5), QPointF(15, 13));
    painter.drawLine(QPointF(18, 9.5), QPointF(18, 13));
    return QIcon(pixmap);
}

} // namespace

TMainForm::TMainForm(const TMainFormOptions& options, QWidget* parent) : QMainWindow(parent) {
    // Construction: controls, application-wide filters, settings store and language.
    const bool newSettings = !QFileInfo::exists(options.settingsPath);
    debugMode = options.debugMode;
    settings = std::make_unique<TMyXmlFile>(
        options.settingsPath, QString::fromLatin1(kSettingsAppTag),
        QString::fromLatin1(kSettingsDocId), true, TFileAccess::OwnerOnly);
    if (newSettings) MakeSettingsPrivate(options.settingsPath);
    BuildControls();
    qApp->installEventFilter(this);
    scale = kBuiltScale;

    language = std::make_unique<TLanguage>(
        QString::fromLatin1(kXmlAppTag),
        options.languageFolder.isEmpty()
            ? LanguageFolder(*settings, QCoreApplication::applicationDirPath())
            : options.languageFolder);
    SetAppLanguage(language.get());
    SetAppMainWindow(this);
    // Until a language is chosen, the system's (LANG) when a language file has it.
    QString languageName =
        settings->ReadString(TXmlElement(), QStringLiteral("Language/"), QString());
    if (languageName.isEmpty())
        languageName =
            LanguageForLocale(*language, options.systemLocale.isEmpty() ? QLocale::system().name()
                                                                        : options.systemLocale);
    language->SelectLanguage(languageName);
    LoadQtTranslations(LanguageCode(language->CurrentFileName()));
    SetCsvStyle(
        CsvStyleFor(LanguageCode(language->CurrentFileName()), ReadCsvSeparator(*settings)));
    ApplyTexts();
    FillLanguageBox();

    setWindowTitle(QString::fromLatin1(kProductTitle));
    PageControl->setTabVisible(PageControl->indexOf(DebugTabSheet), debugMode);
    PageControl->setCurrentWidget(ConfigTabSheet);
    ShowConfigPage(devicePage, DeviceButton);
    link.abortFlag.store(0, std::memory_order_release);

    // Creation step: scale, window bounds, port settings, the last configuration.
    SetScale(::ReadWindowSettings(*settings).scale);
    ReadWindowSettings();
    ReadPortSettings();
    demoPortName = options.demoPortName;
    if (!demoPortName.isEmpty()) {
        savedPortName = portSettings.portName;
        portSettings.portName = demoPortName;
    }
    // A first start proposes the first USB serial adapter, where the probes are. The system is
    // asked once the window has painted, or sooner where the port is needed (TakePortProposal).
    portList = options.ports;
    portProposalPending = !HasPortName(*settings) && portList;
    portNameBeforeProposal = demoPortName.isEmpty() ? portSettings.portName : savedPortName;
    BuildPortCaption();
    VerifyCheck->setChecked(ReadVerifyAfterWriting(*settings));
    // The configuration pages as they were left at the last close.
    LoadConfigKeys(session, *settings, TXmlElement());
    // One click must not write the last session's identity into the next module.
    ClearWriteChoices(session.pages);
    ShowAllPages(MadePages());
    built = true;
    // The module the last session's values came from, when they were one's.
    const QString lastSerial =
        settings->ReadString(TXmlElement(), QStringLiteral("PagesModule/Serial"), QString());
    const QString lastId =
        settings->ReadString(TXmlElement(), QStringLiteral("PagesModule/DeviceId"), QString());
    // Pages a first start left alone were not kept: this start is a first one for them too.
    if (newSettings || !HoldsConfigKeys(*settings))
        ShowValuesSource(kMainFormFirstStartText);
    else if (!lastSerial.isEmpty() || !lastId.isEmpty())
        ShowValuesSource(kMainFormLastSessionModuleText, {lastSerial, lastId});
    else
        ShowValuesSource(kMainFormLastSessionValuesText);
    if (valuesSourceText == &kMainFormFirstStartText)
        firstStartValues = ConfigValues(session.pages, session.config);
    PageControlChange();
    OpenJournal(options);
    // A language file that could not be used is told, and the program runs without it.
    if (const QStringList skipped = language->SkippedTexts(); !skipped.isEmpty()) {
        for (const QString& line : skipped)
            std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        ShowInfo(skipped.join(QStringLiteral("; ")), QColor(0xFF, 0xFF, 0x00));
    }
}

bool TMainForm::HoldsConfigKeys(const TMyXmlFile& store) {
    for (const TConfigField& field : ConfigFields())
        if (!store.FindElement(TXmlElement(), ConfigKeyName(field).section(u'/', 0, 0) + u'/')
                 .empty())
            return true;
    return false;
}

void TMainForm::FillLanguageBox() {
    // The language in use; with none named, the program's own texts are the English ones.
    cbLanguage->blockSignals(true);
    cbLanguage->clear();
    int current = -1;
    for (int i = 0; i < language->LanguageCount(); ++i) {
        cbLanguage->addItem(language->LanguageName(i));
        const bool inUse = language->CurrentLanguage().isEmpty()
                               ? LanguageCode(language->FileName(i)) == u"en"
                               : language->LanguageName(i) == language->CurrentLanguage();
        if (inUse && current < 0) current = i;
    }
    cbLanguage->setCurrentIndex(current);
    cbLanguage->blockSignals(false);
}

void TMainForm::OpenJournal(const TMainFormOptions& options) {
    const TJournalLocationParse chosen =
        ChooseJournal(*settings, options.journal, options.noJournal);
    if (!chosen.ok) {
        // Nothing is recorded, so nothing is said to be kept.
        ShowInfo(Tr(kJournalNameRefusedText).arg(chosen.error), palette().color(QPalette::Button));
        return;
    }
    journalLocation = chosen.location;
    if (journalLocation.IsOff()) return;
    // Notices come on the writer's thread and are shown on this one.
    QPointer<TMainForm> form(this);
    journalWriter = std::make_unique<TJournalWriter>(
        journalLocation, DefaultJournalSpoolFolder(), [form](const TJournalNotice& notice) {
            QMetaObject::invokeMethod(
                form.data(),
                [form, notice] {
                    if (form) form->ShowJournalNotice(notice);
                },
                Qt::QueuedConnection);
        });
}

void TMainForm::ShowJournalNotice(const TJournalNotice& notice) {
    const QString line = JournalNoticeText(notice);
    const QString shown = InfoPanel->text();
    static_cast<TInfoLine*>(InfoPanel)->Show(shown.isEmpty() ? line
                                                             : shown + QLatin1Char('\n') + line);
}

void TMainForm::LoadQtTranslations(const QString& code) {
    // Qt's own dialogs and standard buttons in the program's language (Debian's Qt
    // translations); English needs none.
    if (code == u"en") return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        qtTranslator = std::move(translator);
    }
}

TMainForm::~TMainForm() {
    // The port list's thread posts its answer to this window: it ends before the window goes.
    if (portScan.valid()) portScan.wait();
    // What waits is written before the window goes, a few seconds at most; a journal that fails
    // keeps it in the spool. What was not written is told where the window's user can still
    // read it.
    if (journalWriter) {
        journalWriter->Finish();
        for (const TJournalNotice& notice : journalWriter->TakeNotices())
            if (notice.kind == TJournalNotice::Kind::Pending ||
                notice.kind == TJournalNotice::Kind::Lost)
                std::fprintf(stderr, "%s\n", qUtf8Printable(JournalNoticeText(notice)));
        journalWriter.reset();
    }
    if (qtTranslator) QCoreApplication::removeTranslator(qtTranslator.get());
    SetCsvStyle(TCsvStyle());
    qApp->removeEventFilter(this);
    if (AppLanguage() == language.get()) SetAppLanguage(nullptr);
    if (AppMainWindow() == this) SetAppMainWindow(nullptr);
}

void TMainForm::BuildControls() {
    BuildToolBar();

    auto* status = new QStatusBar(this);
    RxTxPanel = new QLabel(status);
    RxTxPanel->setObjectName(QStringLiteral("RxTxPanel"));
    RxTxPanel->setFixedWidth(25);
    RxTxPanel->setAlignment(Qt::AlignCenter);
    RxTxPanel->setFrameShape(QFrame::Panel);
    RxTxPanel->setFrameShadow(QFrame::Sunken);
    InfoPanel = new TInfoLine(status);
    InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
    InfoPanel->setAutoFillBackground(true);
    InfoPanel->setFrameShape(QFrame::Panel);
    InfoPanel->setFrameShadow(QFrame::Sunken);
    InfoPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status->addWidget(RxTxPanel);
    status->addWidget(InfoPanel, 1);
    status->setSizeGripEnabled(true);
    setStatusBar(status);
    ShowInfo(QString(), QColor(Qt::yellow));

    // The worker hands each indicator character over without waiting for it to be painted.
    link.indicatorSink = [this](char16_t c) {
        QMetaObject::invokeMethod(
            RxTxPanel, [this, c] { RxTxPanel->setText(QString(QChar(c))); }, Qt::QueuedConnection);
    };

    // The traffic panel starts hidden; the link hands it every frame.
    addDockWidget(Qt::BottomDockWidgetArea, trafficPanel);
    trafficPanel->hide();
    // Its text box is made on first use, at the step the window has then.
    trafficPanel->scaleNewWidget = [this](QWidget* widget) {
        ScaleWidgetTree(widget, kBuiltScale, scale);
    };
    trafficPanel->portName = [this] { return portSettings.portName; };
    trafficPanel->proposedFileName = [this] {
        return ProposedFileName(session.pages.device.serialNumber, QDate::currentDate(),
                                QStringLiteral("traffic"));
    };
    link.trafficSink = &trafficPanel->Sink();

    PageControl = new TPageControl(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    setCentralWidget(PageControl);
    ConfigTabSheet = new QWidget(PageControl);
    ConfigTabSheet->setObjectName(QStringLiteral("ConfigTabSheet"));
    AccTabSheet = new QWidget(PageControl);
    AccTabSheet->setObjectName(QStringLiteral("AccTabSheet"));
    EventsTabSheet = new QWidget(PageControl);
    EventsTabSheet->setObjectName(QStringLiteral("EventsTabSheet"));
    DebugTabSheet = new QWidget(PageControl);
    DebugTabSheet->setObjectName(QStringLiteral("DebugTabSheet"));
    PageControl->addTab(ConfigTabSheet, QString());
    PageControl->addTab(AccTabSheet, QString());
    PageControl->addTab(EventsTabSheet, QString());
    PageControl->addTab(DebugTabSheet, QStringLiteral("Debug"));
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });

    BuildConfigTab();

    // The archive tabs' contents come with their first show (AccTab, EventsTab): a good part of
    // the window's start for tabs many sessions never open.
    auto* accLayout = new QVBoxLayout(AccTabSheet);
    accLayout->setContentsMargins(0, 0, 0, 0);
    auto* eventsLayout = new QVBoxLayout(EventsTabSheet);
    eventsLayout->setContentsMargins(0, 0, 0, 0);

    // The debug tab's commands exist only with the DEBUG word (its tab is hidden otherwise).
    if (debugMode) BuildDebugTab();

    Timer = new QTimer(this);
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    Timer->start();
}

void TMainForm::BuildToolBar() {
    ToolPanel = new QToolBar(this);
    ToolPanel->setObjectName(QStringLiteral("ToolPanel"));
    ToolPanel->setMovable(false);
    ToolPanel->setFloatable(false);
    ToolPanel->setIconSize(QSize(20, 20));
    ToolPanel->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolPanel);

    // Keys as the desktop uses them (Ctrl+O open, Ctrl+S save, Ctrl+Q quit, Esc stop); writing
    // to the module has a key no other program closes or deletes with.
    ExitAction = AddAction(ToolPanel, QStyle::SP_DialogCloseButton, QStringLiteral("ExitAction"),
                           QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(ExitAction, &QAction::triggered, this, &QWidget::close);
    ToolPanel->addSeparator();
    ComBtn = new QToolButton(ToolPanel);
    ComBtn->setObjectName(QStringLiteral("ComBtn"));
    ComBtn->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    ComBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolPanel->addWidget(ComBtn);
    connect(ComBtn, &QToolButton::clicked, this, [this] { ComBtnClick(); });
    ToolPanel->addSeparator();
    ReadAction = AddAction(ToolPanel, QStyle::SP_ArrowDown, QStringLiteral("ReadAction"),
                           QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(ReadAction, &QAction::triggered, this, [this] { ReadActionExecute(); });
    WriteAction = AddAction(ToolPanel, QStyle::SP_ArrowUp, QStringLiteral("WriteAction"),
                            QKeySequence(Qt::CTRL | Qt::Key_Return));
    connect(WriteAction, &QAction::triggered, this, [this] { WriteActionExecute(); });
    // Only in this window: Esc closes a dialog where it is pressed.
    StopAction = AddAction(ToolPanel, QStyle::SP_BrowserStop, QStringLiteral("StopAction"),
                           QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
    connect(StopAction, &QAction::triggered, this, [this] { StopActionExecute(); });
    StopAction->setEnabled(false);
    ToolPanel->addSeparator();
    LoadAction = AddAction(ToolPanel, QStyle::SP_DialogOpenButton, QStringLiteral("LoadAction"),
                           QKeySequence(QKeySequence::Open), Qt::WindowShortcut);
    SaveAction = AddAction(ToolPanel, QStyle::SP_DialogSaveButton, QStringLiteral("SaveAction"),
                           QKeySequence(QKeySequence::Save), Qt::WindowShortcut);
    CompareAction = AddAction(ToolPanel, CompareIcon(), QStringLiteral("CompareAction"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), Qt::WindowShortcut);
    connect(LoadAction, &QAction::triggered, this, [this] { LoadActionExecute(*this); });
    connect(SaveAction, &QAction::triggered, this, [this] { SaveActionExecute(*this); });
    connect(CompareAction, &QAction::triggered, this, [this] { CompareActionExecute(*this); });
    ToolPanel->addSeparator();
    PasswordBtn = AddToolButton(ToolPanel, KeyIcon(), QStringLiteral("PasswordBtn"));
    connect(PasswordBtn, &QToolButton::clicked, this, [this] { PasswordBtnClick(); });
    StateBtn = AddToolButton(ToolPanel, style()->standardIcon(QStyle::SP_ComputerIcon),
                             QStringLiteral("StateBtn"));
    connect(StateBtn, &QToolButton::clicked, this, [this] { StateBtnClick(); });
    trafficPanel = new TTrafficPanel(this);
    TrafficAction = trafficPanel->toggleViewAction();
    TrafficAction->setObjectName(QStringLiteral("TrafficAction"));
    TrafficAction->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ToolPanel->addAction(TrafficAction);
    JournalAction = AddAction(ToolPanel, JournalIcon(), QStringLiteral("JournalAction"),
                              QKeySequence(Qt::CTRL | Qt::Key_H), Qt::WindowShortcut);
    connect(JournalAction, &QAction::triggered, this, [this] { JournalActionExecute(); });
    // The commissioning round: a button of its own, and the same action in the context menu.
    CommissionAction =
        AddAction(ToolPanel, CommissionIcon(), QStringLiteral("CommissionAction"),
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), Qt::WindowShortcut);
    connect(CommissionAction, &QAction::triggered, this, [this] { CommissionActionExecute(); });

    // Scale steps: window managers here show no application items in the window menu, so the
    // five items live in a menu of the tool bar and in the window's context menu.
    ScaleMenu = new QMenu(this);
    for (size_t i = 0; i < ScaleActions.size(); ++i) {
        QAction* action = ScaleMenu->addAction(QString());
        action->setCheckable(true);
        const int step = kScaleSteps[i];
        connect(action, &QAction::triggered, this, [this, step] { SetScale(step); });
        ScaleActions[i] = action;
    }
    // This menu is the window's context menu as well.
    ScaleMenu->addSeparator();
    ScaleMenu->addAction(CommissionAction);
    ScaleBtn = AddToolButton(ToolPanel, style()->standardIcon(QStyle::SP_TitleBarMaxButton),
                             QStringLiteral("ScaleBtn"));
    ScaleBtn->setMenu(ScaleMenu);
    ScaleBtn->setPopupMode(QToolButton::InstantPopup);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ScaleMenu->popup(mapToGlobal(pos)); });

    auto* spacer = new QWidget(ToolPanel);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolPanel->addWidget(spacer);
    cbLanguage = new QComboBox(ToolPanel);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    cbLanguage->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbLanguage->setMinimumWidth(100);
    ToolPanel->addWidget(cbLanguage);
    connect(cbLanguage, &QComboBox::activated, this, [this] { LanguageComboChange(); });
    AboutAction = AddAction(ToolPanel, AboutIcon(), QStringLiteral("AboutAction"));
    connect(AboutAction, &QAction::triggered, this, [this] { AboutActionExecute(); });
}

void TMainForm::BuildConfigTab() {
    auto* layout = new QHBoxLayout(ConfigTabSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ButtonsPanel = new QFrame(ConfigTabSheet);
    ButtonsPanel->setObjectName(QStringLiteral("ButtonsPanel"));
    ButtonsPanel->setFixedWidth(kButtonsPanelWidth);
    static_cast<QFrame*>(ButtonsPanel)->setFrameShape(QFrame::Panel);
    static_cast<QFrame*>(ButtonsPanel)->setFrameShadow(QFrame::Sunken);
    ButtonsPanel->setBackgroundRole(QPalette::Base);
    ButtonsPanel->setAutoFillBackground(true);
    auto* buttons = new QVBoxLayout(ButtonsPanel);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(2);
    ConfigButtons = new QButtonGroup(this);
    ConfigButtons->setExclusive(true);

    auto* pageScroll = new TFitScrollArea(ConfigTabSheet);
    pageScroll->setObjectName(QStringLiteral("PageScroll"));
    PageScroll = pageScroll;
    ConfigPageControl = new QStackedWidget;
    ConfigPageControl->setObjectName(QStringLiteral("ConfigPageControl"));
    pageScroll->setWidget(ConfigPageControl);
    // The pages lie on their view's background: the scroll area would paint it again for the
    // page holder, a good part of the first paint.
    ConfigPageControl->setAutoFillBackground(false);
    layout->addWidget(ButtonsPanel);
    layout->addWidget(PageScroll, 1);

    // A first start opens the window as large as the largest page needs: all are made now.
    // Later starts take the window's size from the settings, make the page in front now and
    // each other when it is shown or needed (MakePage).
    if (HasWindowGeometry(*settings))
        MakePage(kDevicePage);
    else
        ConfigPages();
    static constexpr std::array<const char*, kPageCount> buttonNames = {
        "DeviceButton",  "ProtocolButton", "ParamsButton",  "TimeButton",
        "BatteryButton", "CountersButton", "TimeoutsButton"};
    for (int index = 0; index < kPageCount; ++index) {
        auto* button = new QToolButton(ButtonsPanel);
        button->setObjectName(QString::fromLatin1(buttonNames[index]));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(30);
        ConfigButtons->addButton(button);
        buttons->addWidget(button);
        connect(button, &QToolButton::clicked, this,
                [this, index, button] { ShowConfigPage(MakePage(index), button); });
        pageButtons[index] = button;
    }
    DeviceButton = pageButtons[kDevicePage];
    ProtocolButton = pageButtons[kProtocolPage];
    ParamsButton = pageButtons[kParamsPage];
    TimeButton = pageButtons[kTimePage];
    BatteryButton = pageButtons[kBatteryPage];
    CountersButton = pageButtons[kCountersPage];
    TimeoutsButton = pageButtons[kTimeoutsPage];
    buttons->addStretch(1);

    // Under the page buttons, in the room the list leaves: where the pages' values came from (a
    // module, a file, a journal record, the last session). A line above the pages would take
    // their height and make them scroll.
    // A file name wider than the panel wraps inside itself rather than being cut.
    SourceLabel = new TWrapLabel(ButtonsPanel);
    SourceLabel->setObjectName(QStringLiteral("SourceLabel"));
    SourceLabel->setAutoFillBackground(true);
    SourceLabel->setBackgroundRole(QPalette::ToolTipBase);
    SourceLabel->setForegroundRole(QPalette::ToolTipText);
    SourceLabel->setContentsMargins(4, 3, 4, 3);
    SourceLabel->hide();
    buttons->addWidget(SourceLabel);

    // Below the page buttons: it follows the whole configuration's Write and each page's. Its
    // caption wraps within the panel's width, and a click on it ticks the box.
    auto* verifyRow = new QHBoxLayout;
    verifyRow->setContentsMargins(4, 0, 2, 4);
    VerifyCheck = new QCheckBox(ButtonsPanel);
    VerifyCheck->setObjectName(QStringLiteral("VerifyCheck"));
    auto* verifyLabel = new TClickLabel(ButtonsPanel);
    VerifyLabel = verifyLabel;
    VerifyLabel->setObjectName(QStringLiteral("VerifyLabel"));
    VerifyLabel->setWordWrap(true);
    connect(verifyLabel, &TClickLabel::clicked, VerifyCheck, [this] {
        if (VerifyCheck->isEnabled()) VerifyCheck->toggle();
    });
    verifyRow->addWidget(VerifyCheck, 0, Qt::AlignTop);
    verifyRow->addWidget(VerifyLabel, 1);
    buttons->addLayout(verifyRow);
}

void TMainForm::BuildDebugTab() {
    auto* layout = new QVBoxLayout(DebugTabSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(DebugTabSheet);
    bar->setObjectName(QStringLiteral("DPanel"));
    bar->setFixedHeight(25);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    const auto addButton = [&](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromLatin1(caption), bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(25, 25);
        barLayout->addWidget(button);
        return button;
    };
    DebugClrBtn = addButton("DebugClrBtn", "CLR");
    barLayout->addSpacing(6);
    DebugResBtn = addButton("DebugResBtn", "RST");
    DebugOffBtn = addButton("DebugOffBtn", "OFF");
    barLayout->addSpacing(6);
    DebugBufBtn = addButton("DebugBufBtn", "BUF");
    barLayout->addStretch(1);
    DebugMemo = new QPlainTextEdit(DebugTabSheet);
    DebugMemo->setObjectName(QStringLiteral("DebugMemo"));
    DebugMemo->setReadOnly(true);
    layout->addWidget(bar);
    layout->addWidget(DebugMemo, 1);

    connect(DebugClrBtn, &QPushButton::clicked, DebugMemo, &QPlainTextEdit::clear);
    // An operation already running refuses the request: RunOperation is not re-entered.
    connect(DebugResBtn, &QPushButton::clicked, this, [this] {
        if (!IsRunning()) RunOperation(OpDebugRes);
    });
    connect(DebugOffBtn, &QPushButton::clicked, this, [this] {
        if (!IsRunning()) RunOperation(OpDebugOff);
    });
    connect(DebugBufBtn, &QPushButton::clicked, this, [this] {
        if (!IsRunning()) RunOperation(OpDebugBuf);
    });
}

QWidget* TMainForm::MadePage(int index) const {
    const std::array<QWidget*, kPageCount> all = {devicePage,  protocolPage, paramsPage,  timePage,
                                                  batteryPage, countersPage, timeoutsPage};
    return all[index];
}

TConfigPages TMainForm::MadePages() const {
    return {devicePage,  protocolPage, paramsPage,  timePage,
            batteryPage, countersPage, timeoutsPage};
}

TConfigPages TMainForm::ConfigPages() {
    for (int index = 0; index < kPageCount; ++index)
        MakePage(index);
    return MadePages();
}

QWidget* TMainForm::MakePage(int index) {
    if (QWidget* made = MadePage(index)) return made;
    // Made with the window, a page is built in place, and the window's start gives it its texts,
    // values and step. Made later, it is built apart at the font the window's own pages were
    // built with (the application's), and given all that here (as PlaceLatePart does); its
    // holder is a window, so that the page is not one and lays out as the window's own pages.
    QWidget holder;
    QWidget* parent = built ? &holder : ConfigPageControl;
    TConfigPages only;
    QWidget* page = nullptr;
    switch (index) {
    case kDevicePage:
        page = devicePage = only.device = new TDevicePage(*this, parent);
        break;
    case kProtocolPage:
        page = protocolPage = only.protocol = new TProtocolPage(*this, parent);
        // Another device code names the parameters anew: both lists follow it, from the image.
        connect(protocolPage, &TProtocolPage::DeviceCodeChanged, this, [this] {
            session.pages.params.texts = ParamTextsOfArea(config.paramArea);
            if (!paramsPage) return; // made later, it shows them from the session
            paramsPage->ShowAvailableParams();
            paramsPage->ShowSelectedParams();
        });
        break;
    case kParamsPage:
        page = paramsPage = only.params = new TParamsPage(*this, parent);
        // The parameter grids scroll as the archive grids do.
        ScrollGridByPixel(paramsPage->SelParamStringGrid);
        ScrollGridByPixel(paramsPage->AllParamStringGrid);
        break;
    case kTimePage:
        page = timePage = only.time = new TTimePage(*this, parent);
        break;
    case kBatteryPage:
        page = batteryPage = only.battery = new TBatteryPage(*this, parent);
        break;
    case kCountersPage:
        page = countersPage = only.counters = new TCountersPage(*this, parent);
        break;
    default:
        page = timeoutsPage = only.timeouts = new TTimeoutsPage(*this, parent);
        break;
    }
    ApplyFieldRules(only);
    ReportTypedValues(page, [this](TField field, const QString& complaint) {
        ValueTyped(int(field), complaint);
    });
    if (built) {
        ApplyAllPageTexts(only);
        AddAllowedHints(page);
        ShowAllPages(only);
        page->setEnabled(pagesEnabled);
        ScaleWidgetTree(page, kBuiltScale, scale);
    }
    // In the side buttons' order, whichever came first.
    int position = 0;
    for (int before = 0; before < index; ++before)
        if (MadePage(before)) ++position;
    ConfigPageControl->insertWidget(position, page);
    if (built) {
        if (page == paramsPage) paramsPage->ParamsPanelResize();
        PlaceInFocusChain(index);
    }
    return page;
}

void TMainForm::PlaceInFocusChain(int index) {
    // Put in place, a page joins the end of the window's focus chain. Tab goes through the pages
    // in their order and then to the side buttons, as when all are made with the window: the
    // page's controls go after those of the page made before it (the first page always is).
    // What Tab stops at on a page, in the chain's order (only those can be moved in it).
    const auto blockOf = [this](QWidget* page) {
        QList<QWidget*> block;
        for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain())
            if ((next->focusPolicy() & Qt::TabFocus) && page->isAncestorOf(next)) block << next;
        return block;
    };
    int before = index - 1;
    while (before > 0 && !MadePage(before))
        --before;
    const QList<QWidget*> previousBlock = blockOf(MadePage(before));
    if (previousBlock.isEmpty()) return;
    QWidget* previous = previousBlock.constLast();
    for (QWidget* widget : blockOf(MadePage(index))) {
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void TMainForm::ShowConfigPage(QWidget* page, QToolButton* button) {
    ConfigPageControl->setCurrentWidget(page);
    ResetConfigButtonFonts();
    button->setChecked(true);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
}

void TMainForm::ResetConfigButtonFonts() {
    for (QAbstractButton* button : ConfigButtons->buttons()) {
        QFont font = button->font();
        font.setBold(false);
        button->setFont(font);
    }
}

void TMainForm::ApplyTexts() {
    static_cast<TInfoLine*>(InfoPanel)->Show(Tr(kMainFormHelpTipsPanelCaption));
    SetHint(ExitAction, Tr(kMainFormExitActionHint));
    SetHint(ReadAction, Tr(kMainFormReadActionHint));
    CommissionAction->setText(Tr(kCommissionActionCaption));
    SetHint(CommissionAction, Tr(kCommissionActionCaption).remove(QChar(0x2026)));
    ShowWriteActionTexts();
    SetHint(StopAction, Tr(kMainFormStopActionHint));
    SetHint(SaveAction, Tr(kMainFormSaveActionHint));
    SetHint(LoadAction, Tr(kMainFormLoadActionHint));
    SetHint(CompareAction, Tr(kMainFormCompareActionHint));
    VerifyLabel->setText(Tr(kMainFormVerifyCheckCaption));
    VerifyCheck->setToolTip(Tr(kMainFormVerifyCheckHint));
    VerifyLabel->setToolTip(Tr(kMainFormVerifyCheckHint));
    AboutAction->setToolTip(Tr(kMainFormAboutActionHint));
    ComBtn->setToolTip(Tr(kMainFormComBtnHint));
    PasswordBtn->setToolTip(Tr(kMainFormPasswordBtnHint));
    StateBtn->setToolTip(Tr(kMainFormStateBtnHint));
    cbLanguage->setToolTip(Tr(kMainFormComboLanguageHint));
    PageControl->setTabText(PageControl->indexOf(ConfigTabSheet),
                            Tr(kMainFormConfigTabSheetCaption));
    PageControl->setTabText(PageControl->indexOf(AccTabSheet), Tr(kMainFormAccTabSheetCaption));
    PageControl->setTabText(PageControl->indexOf(EventsTabSheet),
                            Tr(kMainFormEventsTabSheetCaption));
    static const std::array<const TextDef*, 5> scaleCaptions = {
        &kMainFormSystemMenuCaption0, &kMainFormSystemMenuCaption1, &kMainFormSystemMenuCaption2,
        &kMainFormSystemMenuCaption3, &kMainFormSystemMenuCaption4};
    for (size_t i = 0; i < ScaleActions.size(); ++i)
        ScaleActions[i]->setText(Tr(*scaleCaptions[i]));
    ScaleBtn->setToolTip(ScaleActions[0]->text());

    DeviceButton->setText(Tr(kMainFormDeviceButtonCaption));
    ProtocolButton->setText(Tr(kMainFormProtocolButtonCaption));
    ParamsButton->setText(Tr(kMainFormParamsButtonCaption));
    TimeButton->setText(Tr(kMainFormTimeButtonCaption));
    BatteryButton->setText(Tr(kMainFormBatteryButtonCaption));
    CountersButton->setText(Tr(kMainFormCountersButtonCaption));
    TimeoutsButton->setText(Tr(kMainFormTimeoutsButtonCaption));
    access.enterMainText = Tr(kPasswordFormEnterMainText);
    access.refusedText = Tr(kPasswordFormRefusedText);
    access.enterAlternativeText = Tr(kPasswordFormEnterAlternativeText);
    access.enterMainOrAlternativeText = Tr(kPasswordFormEnterMainOrAlternativeText);
    ApplyAllPageTexts(MadePages());
    if (accTab) accTab->ApplyTexts();
    if (eventsTab) eventsTab->ApplyTexts();
    trafficPanel->ApplyTexts();
    SetHint(JournalAction, Tr(kJournalHint));
    if (journalView) journalView->ApplyTexts();
    AddAllowedHints(ConfigPageControl);
}

void TMainForm::ShowValuesSource(const QString& text) {
    valuesSourceText = nullptr;
    SourceLabel->setText(text);
    SourceLabel->setVisible(!text.isEmpty());
}

void TMainForm::ShowValuesSource(const TextDef& text, const QStringList& args) {
    QString shown = Tr(text);
    for (const QString& arg : args)
        shown = shown.arg(arg);
    ShowValuesSource(shown);
    valuesSourceText = &text;
    valuesSourceArgs = args;
}

void TMainForm::ShowInfo(const QString& text, const QColor& colour) {
    QPalette palette = InfoPanel->palette();
    palette.setColor(QPalette::Window, colour);
    InfoPanel->setPalette(palette);
    static_cast<TInfoLine*>(InfoPanel)->Show(text);
}

void TMainForm::SetScale(int value) {
    value = ValidScaleStep(value);
    const bool changed = value != scale;
    if (changed) {
        ScaleWidgetTree(this, scale, value);
        // The journal view is a window of its own, which the tree above leaves out.
        if (journalView) ScaleWidgetTree(journalView, scale, value);
        scale = value;
        SetAppScale(value);
        for (size_t i = 0; i < ScaleActions.size(); ++i)
            ScaleActions[i]->setChecked(kScaleSteps[i] == value);
        PageControl->PageTabBar()->SetScale(value);
        QFont hintFont = QToolTip::font();
        hintFont.setPointSize(800 / value);
        QToolTip::setFont(hintFont);
    }
    if (paramsPage) paramsPage->ParamsPanelResize();
    FitToContents();
    // The window follows the step, and is never left smaller than a whole page needs: back from
    // a step that filled the screen it would otherwise hide the page's Write button.
    if (changed && isVisible() && !isMaximized() && !isFullScreen()) {
        ConfigPages();
        if (layout()) layout()->activate();
        const QSize fit = size().expandedTo(sizeHint()).boundedTo(AvailableWindowSize(this));
        if (fit != size()) resize(fit);
    }
}

void TMainForm::FitToContents() {
    // The side buttons' panel: its set width, or wider where a caption (bold when its page is
    // shown) needs it.
    int widest = 0;
    for (QAbstractButton* button : ConfigButtons->buttons()) {
        // A tool button's caption takes its text and a space on either side.
        const auto captionWidth = [&](const QFontMetrics& metrics) {
            return metrics.size(Qt::TextShowMnemonic, button->text()).width() +
                   2 * metrics.horizontalAdvance(u' ');
        };
        QFont bold = button->font();
        bold.setBold(true);
        const int frame = button->sizeHint().width() - captionWidth(button->fontMetrics());
        widest = std::max(widest, captionWidth(QFontMetrics(bold)) + frame);
    }
    const QMargins margins =
        ButtonsPanel->contentsMargins() + ButtonsPanel->layout()->contentsMargins();
    ButtonsPanel->setFixedWidth(std::max(ScaleValue(kButtonsPanelWidth, 100, scale),
                                         widest + margins.left() + margins.right()));
    FitMinimumSize();
}

void TMainForm::FitMinimumSize() {
    // The set minimum, or larger where the tabs and bars need more room; never more than the
    // screen holds (the pages scroll instead).
    const QSize available = AvailableWindowSize(this);
    const QSize fit =
        QSize(ScaleValue(kMinimumWidth, 100, scale), ScaleValue(kMinimumHeight, 100, scale))
            .expandedTo(minimumSizeHint())
            .boundedTo(available);
    if (fit != minimumSize()) setMinimumSize(fit);
    if (!isMaximized() && !isFullScreen() &&
        (width() > available.width() || height() > available.height()))
        resize(size().boundedTo(available));
}

bool TMainForm::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // A shown panel, a longer text or a new scale changes what the window needs.
    if (event->type() == QEvent::LayoutRequest) FitMinimumSize();
    // The first start's port proposal, once the window has painted.
    if (event->type() == QEvent::Paint && portProposalPending && !portScan.valid())
        QTimer::singleShot(0, this, [this] { StartPortScan(); });
    return handled;
}

void TMainForm::StartPortScan() {
    if (!portProposalPending || portScan.valid()) return;
    portScan = std::async(std::launch::async, [this, ports = portList] {
        QList<TPortEntry> found = ports();
        QMetaObject::invokeMethod(
            this, [this] { TakePortProposal(); }, Qt::QueuedConnection);
        return found;
    });
}

void TMainForm::TakePortProposal() {
    if (!portProposalPending) return;
    portProposalPending = false;
    const QList<TPortEntry> ports = portScan.valid() ? portScan.get() : portList();
    // The window's own port, or the one kept for the settings while the demo module is used.
    QString& portName = demoPortName.isEmpty() ? portSettings.portName : savedPortName;
    const QString usb = FirstUsbPort(ports);
    // A port chosen since the start stays.
    if (usb.isEmpty() || portName != portNameBeforeProposal) return;
    portName = usb;
    BuildPortCaption();
}

void TMainForm::BuildPortCaption() {
    ComBtn->setText(::BuildPortCaption(portSettings));
}

void TMainForm::ReadWindowSettings() {
    const TWindowSettings w = ::ReadWindowSettings(*settings);
    SetLastFileFolder(this, w.fileFolder);
    // A first start opens the window as large as a whole page needs, as far as the screen
    // allows; later starts as the user left it.
    QSize size(w.width, w.height);
    if (!HasWindowGeometry(*settings)) size = size.expandedTo(sizeHint());
    size = size.expandedTo(minimumSize()).boundedTo(AvailableWindowSize(this));
    // Moved in as far as it must to lie on the screen whole (at 8, 8 a window as wide as the
    // screen hid its right edge and the pages' Write buttons).
    QPoint place(w.left, w.top);
    const QScreen* shown = QGuiApplication::screenAt(QPoint(w.left + size.width() / 2, w.top));
    if (!shown) shown = screen();
    if (shown) {
        const QRect area = shown->availableGeometry();
        place.setX(std::clamp(place.x(), area.left(),
                              std::max(area.left(), area.right() + 1 - size.width())));
        place.setY(std::clamp(place.y(), area.top(),
                              std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    setGeometry(place.x(), place.y(), size.width(), size.height());
    normalGeometry = geometry();
    if (w.state == 2)
        setWindowState(Qt::WindowMinimized);
    else if (w.state == 3)
        setWindowState(Qt::WindowMaximized);
    else
        setWindowState(Qt::WindowNoState);
}

void TMainForm::ReadPortSettings() {
    portSettings = ::ReadPortSettings(*settings);
    link.repeatCount = portSettings.repeatCount;
    SetModuleCodePage(ReadCodePage(*settings));
    // A password the code page cannot hold matches no module (blanks are tried instead, and
    // the prompt follows); the setting goes back to the file as it was.
    defaultPasswordText = ReadDefaultPassword(*settings);
    access.defaultPassword = EncodeModuleText(defaultPasswordText).value_or(std::string());
}

void TMainForm::WriteSettings() {
    TakePortProposal();
    TWindowSettings w;
    w.state = (windowState() & Qt::WindowMinimized)   ? 2
              : (windowState() & Qt::WindowMaximized) ? 3
                                                      : 1;
    const QRect normal = (w.state == 1) ? geometry() : normalGeometry;
    w.left = normal.left();
    w.top = normal.top();
    w.width = normal.width();
    w.height = normal.height();
    w.scale = scale;
    w.fileFolder = LastFileFolder(this);
    WriteChosenSettings();
    WriteWindowSettings(*settings, w);
    TakeAllPages(ConfigPages());
    // Pages that hold nothing yet (a first start left alone) are not kept, so that the next
    // start does not call the defaults the last session's values.
    // (The clocks run on by themselves.)
    if (valuesSourceText != &kMainFormFirstStartText ||
        !CompareConfigValues(firstStartValues, ConfigValues(session.pages, session.config),
                             KeysNotComparedBetweenFiles())
             .isEmpty())
        SaveConfigKeys(session, *settings, TXmlElement());
    // The pages' module, for the next start to name; none when they came from elsewhere.
    const bool fromModule = valuesSourceText == &kMainFormModuleValuesText ||
                            valuesSourceText == &kMainFormLastSessionModuleText;
    settings->WriteString(TXmlElement(), QStringLiteral("PagesModule/Serial"),
                          fromModule ? valuesSourceArgs.value(0) : QString());
    settings->WriteString(TXmlElement(), QStringLiteral("PagesModule/DeviceId"),
                          fromModule ? valuesSourceArgs.value(1) : QString());
    WriteDefaultPassword(*settings, defaultPasswordText);
    WriteVerifyAfterWriting(*settings, VerifyCheck->isChecked());
    WriteCodePage(*settings, ModuleCodePage());
}

void TMainForm::WriteChosenSettings() {
    settings->WriteString(TXmlElement(), QStringLiteral("Language/"), language->CurrentLanguage());
    TPortSettings port = portSettings;
    if (!demoPortName.isEmpty() && port.portName == demoPortName) port.portName = savedPortName;
    WritePortSettings(*settings, port);
}

void TMainForm::KeepChosenSettings() {
    WriteChosenSettings();
    try {
        settings->Save();
    } catch (const XmlStoreError& error) {
        ShowMessageBox(Tr(kCommonErrorText), XmlStoreErrorText(error), mkMessage);
    }
}

void TMainForm::AttachTerminationSignals(TTerminationSignals& termination) {
    termination.SetWindow(this);
    termination.SetInterrupt([window = QPointer<TMainForm>(this)] {
        if (window) window->session.Interrupt();
    });
}

void TMainForm::PageControlChange() {
    if (PageControl->currentWidget() == AccTabSheet) AccTab();
    if (PageControl->currentWidget() == EventsTabSheet) EventsTab();
    const bool config = PageControl->currentWidget() == ConfigTabSheet && !IsRunning();
    LoadAction->setEnabled(config);
    CompareAction->setEnabled(config);
    ShowWriteActionTexts();
}

TAccumulationsTab* TMainForm::AccTab() {
    if (!accTab) {
        accTab = new TAccumulationsTab(session, scale, nullptr);
        accTab->ApplyTexts();
        PlaceLatePart(accTab, AccTabSheet);
    }
    return accTab;
}

TEventsTab* TMainForm::EventsTab() {
    if (!eventsTab) {
        eventsTab = new TEventsTab(session, scale, nullptr);
        eventsTab->ApplyTexts();
        connect(eventsTab->EventPageControl, &QTabWidget::currentChanged, this,
                [this] { ShowWriteActionTexts(); });
        PlaceLatePart(eventsTab, EventsTabSheet);
    }
    return eventsTab;
}

void TMainForm::PlaceLatePart(QWidget* part, QWidget* sheet) {
    // Without a parent the part has the application's font, the one the window was built with.
    ScaleWidgetTree(part, kBuiltScale, scale);
    sheet->layout()->addWidget(part);
}

void TMainForm::ShowWriteActionTexts() {
    const QWidget* page = PageControl->currentWidget();
    const TextDef* caption = &kMainFormWriteActionHint;
    const TextDef* hint = &kMainFormWriteActionHint;
    if (page == AccTabSheet) {
        caption = &kMainFormClearArchiveActionCaption;
        hint = &kMainFormClearAccActionHint;
    } else if (page == EventsTabSheet && EventsTab()->ActiveTag() == 3) {
        caption = &kMainFormWriteEventMaskActionCaption;
        hint = &kMainFormWriteEventMaskActionHint;
    } else if (page == EventsTabSheet) {
        caption = &kMainFormClearArchiveActionCaption;
        hint = &kMainFormClearEventsActionHint;
    }
    WriteAction->setText(Tr(*caption));
    SetHint(WriteAction, Tr(*hint));
    // Where it does more than write the pages, the button says so in words, not by its arrow.
    if (auto* button = qobject_cast<QToolButton*>(ToolPanel->widgetForAction(WriteAction)))
        button->setToolButtonStyle(page == AccTabSheet || page == EventsTabSheet
                                       ? Qt::ToolButtonTextBesideIcon
                                       : Qt::ToolButtonIconOnly);
}

void TMainForm::MarkDifferences(const QSet<QString>& keys) {
    // A page not made yet has no marks to clear.
    const QSet<QWidget*> pages =
        MarkDifferingControls(keys.isEmpty() ? MadePages() : ConfigPages(), keys);
    for (int index = 0; index < kPageCount; ++index)
        MarkControl(pageButtons[index], pages.contains(MadePage(index)));
}

void TMainForm::ClearDifferenceMarks() {
    MarkDifferences({});
}

void TMainForm::LanguageComboChange() {
    // The chosen language takes over at once: the window's texts, Qt's own and the hints.
    language->SelectLanguage(cbLanguage->currentText());
    if (qtTranslator) {
        QCoreApplication::removeTranslator(qtTranslator.get());
        qtTranslator.reset();
    }
    LoadQtTranslations(LanguageCode(language->CurrentFileName()));
    SetCsvStyle(
        CsvStyleFor(LanguageCode(language->CurrentFileName()), ReadCsvSeparator(*settings)));
    ApplyTexts();
    if (valuesSourceText) ShowValuesSource(*valuesSourceText, valuesSourceArgs);
    BuildPortCaption();
    ToolPanel->setFocus();
    KeepChosenSettings();
}

void TMainForm::TimerTimer() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // In the form of every other date on the page (DD-MM-YYYY), so that the two clocks compare.
    if (!timePage) return; // made later, it is set then
    timePage->CurrentPCTimeEdit->setText(QString::asprintf("%02d-%02d-%d %02d:%02d:%02d", d.day(),
                                                           d.month(), d.year(), t.hour(),
                                                           t.minute(), t.second()));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        // One line per wheel message, whatever its delta; a wheel over no control is dropped.
        auto* wheel = static_cast<QWheelEvent*>(event);
        QWidget* target = QApplication::widgetAt(wheel->globalPosition().toPoint());
        if (!target) return true;
        // A scroll area's viewport passes keys nowhere: the control is its focusable parent.
        while (target->focusPolicy() == Qt::NoFocus && target->parentWidget())
            target = target->parentWidget();
        const int delta = wheel->angleDelta().y();
        if (delta == 0) return false;
        QKeyEvent key(QEvent::KeyPress, delta > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(target, &key);
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        QFont hintFont = QToolTip::font();
        if (hintFont.pointSize() != 800 / scale) {
            hintFont.setPointSize(800 / scale);
            QToolTip::setFont(hintFont);
        }
    }
    // The restored rectangle is what the settings keep, also when closed maximized.
    if (watched == this &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
         event->type() == QEvent::WindowStateChange) &&
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        normalGeometry = geometry();
    return QMainWindow::eventFilter(watched, event);
}
