/*
 * Turns the link's frames into text lines in a dock panel. The link writes records into the ring
 * from its worker thread; the ring's notify posts a call of Drain to the panel's thread, and Drain
 * pops every record, makes a line of it with the port name, and then adds a line for any records
 * the ring dropped. Every line, whether from Drain or AddResult, goes through AddLine, which
 * builds the contents on first need and emits LineAdded. The buttons and the list are built by
 * MakeContents only on demand, so ApplyTexts, ClearBtnClick and SaveTo each allow for their
 * absence.
 */
#include "views/traffic/TrafficPanel.h"

#include "core/files/AtomicFile.h"
#include "core/files/SaveFailure.h"
#include "core/session/TrafficText.h"
#include "core/session/TrafficTexts.h"
#include "core/text/TextDef.h"
#include "widgets/AppContext.h"
#include "widgets/DefaultTexts.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTrafficPanel::TTrafficPanel(QWidget* parent) : QDockWidget(parent) {
    setObjectName(QStringLiteral("TrafficPanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    // The worker only posts a wake-up, at most one until the panel has drained the ring.
    ring.notify = [this] {
        // Queued, so Drain runs on the panel's own thread and never on the worker that calls
        // notify.
        QMetaObject::invokeMethod(this, &TTrafficPanel::Drain, Qt::QueuedConnection);
    };
    // With no contents yet, this sets only the title and the tool bar action's texts.
    ApplyTexts();
}

QPlainTextEdit* TTrafficPanel::Memo() {
    if (!memo) MakeContents();
    return memo;
}

void TTrafficPanel::MakeContents() {
    // Made apart, with the application's font, the one the window was built with; scaleNewWidget
    // brings it to the window's step.
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* bar = new QHBoxLayout;
    const auto addButton = [&](const char* name) {
        auto* button = new QPushButton(body);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        bar->addWidget(button);
        return button;
    };
    ClearBtn = addButton("TrafficClearBtn");
    CopyBtn = addButton("TrafficCopyBtn");
    SaveBtn = addButton("TrafficSaveBtn");
    bar->addStretch(1);
    memo = new QPlainTextEdit(body);
    memo->setObjectName(QStringLiteral("TrafficMemo"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Once 10 000 lines are held, each new line drops the oldest from the top.
    memo->setMaximumBlockCount(kMaxLines);
    // A fixed-pitch font keeps the columns of successive frame lines aligned.
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The divider leaves at least a few lines of frames in sight; the pages above scroll rather
    // than let it push the status bar out.
    memo->setMinimumHeight(4 * memo->fontMetrics().lineSpacing() + 2 * memo->frameWidth());
    layout->addLayout(bar);
    layout->addWidget(memo, 1);

    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    connect(CopyBtn, &QPushButton::clicked, this, [this] { CopyBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    // This has to come after memo is set, because ApplyTexts skips the button captions while memo
    // is null.
    ApplyTexts();
    // The contents are scaled before setWidget puts them in the panel.
    if (scaleNewWidget) scaleNewWidget(body);
    setWidget(body);
}

void TTrafficPanel::setVisible(bool visible) {
    // Builds the contents before the panel appears, so it is never shown empty.
    if (visible) Memo();
    QDockWidget::setVisible(visible);
}

void TTrafficPanel::ApplyTexts() {
    setWindowTitle(Tr(kTrafficCaption));
    toggleViewAction()->setText(Tr(kTrafficCaption));
    toggleViewAction()->setToolTip(Tr(kTrafficActionHint));
    if (!memo) return; // the rest comes with the contents
    ClearBtn->setText(Tr(kTrafficClearBtnCaption));
    CopyBtn->setText(Tr(kTrafficCopyBtnCaption));
    SaveBtn->setText(Tr(kTrafficSaveBtnCaption));
}

void TTrafficPanel::Drain() {
    // The port name is read once for the whole batch; it stays empty while portName is unset.
    const QString port = portName ? portName() : QString();
    TTrafficRecord record;
    while (ring.Pop(record))
        AddLine(TrafficLine(record, port));
    // A nonzero count becomes one line: for 3 dropped records, the lost text followed by ": 3".
    if (const uint32_t lost = ring.TakeDropped(); lost != 0)
        AddLine(Tr(kTrafficLostText) + QStringLiteral(": %1").arg(lost));
}

void TTrafficPanel::AddResult(int result, const QString& text) {
    AddLine(TrafficResultLine(QDateTime::currentMSecsSinceEpoch(), result, text));
}

void TTrafficPanel::AddLine(const QString& line) {
    // Going through Memo lets a line that arrives before the panel is first shown build the
    // contents; LineAdded is emitted even while the panel is hidden.
    Memo()->appendPlainText(line);
    emit LineAdded(line);
}

void TTrafficPanel::ClearBtnClick() {
    if (memo) memo->clear();
}

void TTrafficPanel::CopyBtnClick() {
    // The selection when there is one, else every line.
    QString selected = Memo()->textCursor().selectedText();
    QApplication::clipboard()->setText(
        selected.isEmpty() ? memo->toPlainText()
                           : selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void TTrafficPanel::SaveBtnClick() {
    TFileDialogRequest request;
    request.title = Tr(kTrafficSaveDialogTitle);
    request.filter = Tr(kTrafficSaveDialogTxtFiles) + QStringLiteral("|*.txt|") +
                     Tr(kTrafficSaveDialogAllFiles) + QStringLiteral("|*");
    request.defaultSuffix = QStringLiteral("txt");
    if (proposedFileName) request.fileName = proposedFileName();
    const QString path = ChooseFile(this, request);
    // An empty path ends here with no message.
    if (path.isEmpty()) return;
    if (const TReportResult saved = SaveTo(path); !saved)
        ShowMessageBox(Tr(kCommonErrorText), FileNotSavedText(path, saved), mkMessage);
}

TReportResult TTrafficPanel::SaveTo(const QString& path) const {
    // Without contents the file is written empty.
    QString text = memo ? memo->toPlainText() : QString();
    // The trailing newline ends the last line like the others; an empty list stays zero bytes.
    if (!text.isEmpty()) text += QLatin1Char('\n');
#ifdef Q_OS_WIN
    // A text file of the platform: its line ends.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
#endif
    return SaveFileAtomically(path, text.toUtf8());
}
