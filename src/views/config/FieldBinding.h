#pragma once
// A page's controls bound to the fields they show (core/session/ConfigFields.h): Compare finds
// a control by its field's file key, and an edit takes its field's typing rule.

#include "core/session/ConfigFields.h"

#include <QList>
#include <initializer_list>
#include <optional>
#include <utility>

class QWidget;

struct TFieldControl {
    QWidget* control;
    TField field;
};

// Marks each control with the field it shows; a page binds its own controls when it builds them.
void BindFields(std::initializer_list<TFieldControl> controls);

// The field a control shows; none for a control no page bound.
std::optional<TField> BoundField(const QWidget* control);

// Every bound control below `page`, with its field.
QList<TFieldControl> BoundControls(const QWidget* page);
