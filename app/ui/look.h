// The measures the window is described in: widths of entries, drop-downs and
// spin boxes in characters, text colours, and rows of controls with gaps.
#pragma once

#include <QMargins>
#include <QString>
#include <vector>

class QAbstractSpinBox;
class QHBoxLayout;
class QWidget;
class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPoint;
class QRect;

namespace hobong {

// Fixes a control's width to n times the width of the digit 0 in its font,
// plus its frame (and arrows), and its height at its natural one, each
// rounded up to a multiple of 4 pixels (whole device pixels at 125 %, 150 %,
// 175 % and 200 %).

void set_width_in_chars(QLineEdit* entry, int chars);
void set_width_in_chars(QComboBox* drop_down, int chars);
void set_width_in_chars(QAbstractSpinBox* spin_box, int chars);

// The height of one line of sample as widget draws it, in its font and the
// fallback fonts that the sample's script takes, which may be taller.
int line_height(const QWidget* widget, const QString& sample);

// Shows text in the entry from its start (Qt shows the end of a text it is
// given, where the cursor goes).
void show_from_start(QLineEdit* entry, const QString& text);

// Shows text as a tool tip for rect of widget, as it is (never read as
// markup), in lines that fit the screen at global_pos: broken at blanks
// where a line has one, between any two letters where it has none (Hangul
// written without blanks, which Qt keeps on one line).
void show_tool_tip(const QPoint& global_pos, const QString& text, QWidget* widget,
                   const QRect& rect);

// Colours the text of a label, such as QColor("#a00").
void set_text_colour(QLabel* label, const QColor& colour);

// A label that names buddy (for screen readers too). The two must end up
// with the same parent widget.
QLabel* buddy_label(const QString& text, QWidget* buddy, QWidget* parent = nullptr);

// The controls side by side from the left, gaps[i] pixels after controls[i],
// inside the given margins.
QHBoxLayout* control_row(const std::vector<QWidget*>& controls, const std::vector<int>& gaps,
                         const QMargins& margins);

}  // namespace hobong
