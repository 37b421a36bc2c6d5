#pragma once
// Key path parsing of the XML store.

#include <QString>
#include <QStringList>

struct TXmlPath {
    QStringList steps; // trimmed element names, empty ones already skipped
    QString final;     // trimmed; empty means the element's text
};

TXmlPath ParseXmlPath(const QString& path);
// True when name is a valid XML element or attribute name.
bool IsXmlName(const QString& name);
