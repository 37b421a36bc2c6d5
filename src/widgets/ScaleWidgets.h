#pragma once
// Rescales a widget tree by numerator / denominator, as a window is rescaled between scale
// steps: fonts with an own size, positions and sizes of widgets placed by hand, minimum and
// maximum sizes, layout margins and spacing, and the row height of grids. A top-level root
// keeps its position.

class QWidget;

void ScaleWidgetTree(QWidget* root, int numerator, int denominator);

// value * numerator / denominator (denominator > 0), rounded half away from zero.
int ScaleValue(int value, int numerator, int denominator);
