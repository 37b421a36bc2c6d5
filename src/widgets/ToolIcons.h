#pragma once
// Tool bar pictures the platform's styles do not have, drawn so that each command has its own.

#include <QIcon>

// Two sheets side by side with a difference mark between them: comparing with a file.
QIcon CompareIcon();
// A bound book with lines: the service journal.
QIcon JournalIcon();
// A stack of modules with a tick: the commissioning round.
QIcon CommissionIcon();
// A blue disc with an "i": about the program (drawn, as the style's picture would first search
// the desktop's whole icon theme).
QIcon AboutIcon();
