#pragma once
// Value fields as wide as what they show: a field's width is its design width at the current
// scale, or more where a value it shows (or may show) needs more room in its font.

#include <QStringList>

class QLineEdit;

// The width at which `edit` shows `text` whole, in its own font, frame and margins.
int EditWidthForText(const QLineEdit* edit, const QString& text);

// Sets a fixed width wide enough for the widest of `samples` and the edit's own text; never
// narrower than the edit's present fixed width.
void WidenToFit(QLineEdit* edit, const QStringList& samples = {});
