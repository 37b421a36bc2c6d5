#pragma once
// The traffic monitor: a panel below the pages that lists every frame sent to the module and
// every reply received, fed by the link through a ring the worker never waits on. The tool bar
// shows and hides it; it keeps the latest 10 000 lines.

#include "core/files/ReportResult.h"
#include "core/link/Traffic.h"

#include <QDockWidget>
#include <functional>

class QPlainTextEdit;
class QPushButton;

class TTrafficPanel : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 10000;

    explicit TTrafficPanel(QWidget* parent);

    // What the link hands its frames to.
    TTrafficSink& Sink() { return ring; }
    void ApplyTexts();

    // Moves the frames handed over so far into the list (user-interface thread).
    void Drain();
    // A result that no frame carries, with its text, stamped now.
    void AddResult(int result, const QString& text);
    void ClearBtnClick();
    void CopyBtnClick();
    // Asks for a text file (a name typed without an extension gets ".txt") and saves the list.
    void SaveBtnClick();
    // Writes the list as UTF-8 text, whole or not at all; a failure says why.
    TReportResult SaveTo(const QString& path) const;
    void setVisible(bool visible) override;

    // The port name the result texts carry.
    std::function<QString()> portName;
    // The name the save dialog proposes, without extension; none when unset.
    std::function<QString()> proposedFileName;

    // The list of lines. The panel's contents (its buttons and this list) are made when it is
    // first shown or given a line: most sessions never open the panel, and its contents are a
    // good part of the window's start. Made on asking.
    QPlainTextEdit* Memo();
    // Brings a widget made after the window was scaled to the window's scale step.
    std::function<void(QWidget*)> scaleNewWidget;
    // Null until the contents are made.
    QPushButton* ClearBtn = nullptr;
    QPushButton* CopyBtn = nullptr;
    QPushButton* SaveBtn = nullptr;

signals:
    // Every line as it is added (the command line's trace follows it).
    void LineAdded(const QString& line);

private:
    void AddLine(const QString& line);
    void MakeContents();

    QPlainTextEdit* memo = nullptr;

    TTrafficRing ring;
};
