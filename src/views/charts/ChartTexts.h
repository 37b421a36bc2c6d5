/*
 * Declares the translatable texts of the accumulation charts as TextDef constants. Each constant
 * pairs a lookup key, a group and an entry, with its English default. The chart code passes them
 * to Tr or TrColon to get the text in the current language.
 */
#pragma once
// Texts of the consumption charts of the accumulation archives: the view switch, the axis
// captions, the legend and the bar hints.

#include "core/text/TextDef.h"

// The three ways the accumulation tab can show an archive.
inline constexpr TextDef kMainFormAccGridViewCaption{"MainForm/AccGridViewCaption", "Grid"};
inline constexpr TextDef kMainFormAccChartViewCaption{"MainForm/AccChartViewCaption", "Chart"};
inline constexpr TextDef kMainFormAccBothViewCaption{"MainForm/AccBothViewCaption",
                                                     "Grid and chart"};

// The axis titles. The consumption axis shows either the pulses caption or the weighted caption,
// depending on whether the series has pulse weight. The reading caption names both the right-hand
// axis and the reading line.
inline constexpr TextDef kMainFormAccChartPeriodText{"MainForm/AccChartPeriodText", "Period"};
inline constexpr TextDef kMainFormAccChartPulsesText{"MainForm/AccChartPulsesText",
                                                     "Consumption, pulses"};
inline constexpr TextDef kMainFormAccChartWeightedText{"MainForm/AccChartWeightedText",
                                                       "Consumption, with pulse weight"};
inline constexpr TextDef kMainFormAccChartReadingText{"MainForm/AccChartReadingText",
                                                      "Counter 1 reading"};
// The legend entries for the gap band and for bars whose reading fell; the fell text is also added
// as the last line of such a bar's hint.
inline constexpr TextDef kMainFormAccChartGapText{"MainForm/AccChartGapText", "No record"};
inline constexpr TextDef kMainFormAccChartFellText{"MainForm/AccChartFellText",
                                                   "Reading lower than before"};

// The hint of a bar, one labelled line each.
inline constexpr TextDef kMainFormAccChartHintPeriodText{"MainForm/AccChartHintPeriodText",
                                                         "Period"};
// These go through TrColon, and each is followed by a space and its value.
inline constexpr TextDef kMainFormAccChartHintValueText{"MainForm/AccChartHintValueText",
                                                        "Consumption"};
inline constexpr TextDef kMainFormAccChartHintFromText{"MainForm/AccChartHintFromText",
                                                       "Reading at the start"};
inline constexpr TextDef kMainFormAccChartHintToText{"MainForm/AccChartHintToText",
                                                     "Reading at the end"};
