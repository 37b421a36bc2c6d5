#pragma once
// The input of every report: the title and the contents of the archive grid in front, as texts.

#include <QList>
#include <QString>
#include <QStringList>

struct TReportTable {
    QString title;
    QStringList headers;     // grid row 0
    QList<QStringList> rows; // grid rows 1 to last, in order
    // Columns whose cells stay texts in every file, however they look: a firmware version
    // "1.04" is no number, and a Russian .csv must not make it "1,04".
    QList<int> textColumns;

    // Columns 0 to last: the widest of the header row and the data rows, so no text is lost
    // when a row is longer than the header.
    int ColumnCount() const;
    // A header or data cell with its leading and trailing blanks removed; a cell a short row
    // does not have is empty.
    QString Header(int column) const;
    QString Cell(int row, int column) const;
};

// Report titles, from the captions shown at the time.
// "Accumulations - Daily ([v] With pulse weight)": mark "v" for records read with pulse weight,
// a blank for raw pulses.
QString AccumulationReportTitle(const QString& tabCaption, const QString& subTabCaption,
                                bool readWithWeight, const QString& weightBoxCaption);
// "Events - Archive".
QString EventReportTitle(const QString& tabCaption, const QString& subTabCaption);
// A title with what tells one report from another added: "… - module 10000001, counters in
// pulses". Empty parts are left out, and with both empty the title stays as it is.
QString TitleWithModule(const QString& title, const QString& module, const QString& units);
