// The measures the window is described in: widths of entries, drop-downs and
// spin boxes in characters, and text colours.
#pragma once

class QAbstractSpinBox;
class QColor;
class QComboBox;
class QLabel;
class QLineEdit;

namespace hobong {

// Fixes a control's width to n times the width of the digit 0 in its font,
// plus its frame (and arrows).

void set_width_in_chars(QLineEdit* entry, int chars);
void set_width_in_chars(QComboBox* drop_down, int chars);
void set_width_in_chars(QAbstractSpinBox* spin_box, int chars);

// Colours the text of a label, such as QColor("#a00").
void set_text_colour(QLabel* label, const QColor& colour);

}  // namespace hobong
