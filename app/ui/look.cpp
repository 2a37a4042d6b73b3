#include "app/ui/look.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

namespace hobong {

namespace {

// Width of the text area itself; Qt's entries keep 2 pixels of margin on
// each side of their text.
QSize text_area(const QWidget* widget, int chars) {
    // If a 0 is 8 pixels wide, 20 characters give 20 * 8 + 4 = 164 pixels.
    const QFontMetrics metrics = widget->fontMetrics();
    return {chars * metrics.horizontalAdvance(QLatin1Char('0')) + 4, metrics.height()};
}

// Room left beside the lines for the tool tip's frame and margins.
constexpr int TOOL_TIP_FRAME = 32;
// As wide as Qt lets the lines of a tool tip with blanks grow.
constexpr int TOOL_TIP_CHARS = 80;

// The text's lines when laid out no wider than width in font.
QStringList wrapped_lines(const QString& text, const QFont& font, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

// Sizes of controls come in steps of this many pixels, which are whole
// device pixels at 125, 150, 175 and 200 %: the Windows theme clips its
// entry frames to the control's exact size, and where that ends in the
// middle of a device pixel the frame's last line is lost.
constexpr int SIZE_STEP = 4;

int round_up_to_step(int size) {
    return (size + SIZE_STEP - 1) / SIZE_STEP * SIZE_STEP;
}

// Fixes the control's width, and its height at its natural one, each
// rounded up to a whole step.
void set_fixed_size_in_steps(QWidget* control, int width) {
    control->setFixedSize(round_up_to_step(width), round_up_to_step(control->sizeHint().height()));
}

}  // namespace

void set_width_in_chars(QLineEdit* entry, int chars) {
    QStyleOptionFrame option;
    option.initFrom(entry);
    option.lineWidth = entry->hasFrame() ? entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, entry)
                                         : 0;
    const QMargins margins = entry->textMargins();
    QSize contents = text_area(entry, chars);
    contents.rwidth() += margins.left() + margins.right();
    set_fixed_size_in_steps(
        entry,
        entry->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, entry).width());
}

void set_width_in_chars(QComboBox* drop_down, int chars) {
    QStyleOptionComboBox option;
    option.initFrom(drop_down);
    option.editable = drop_down->isEditable();
    option.frame = drop_down->hasFrame();
    set_fixed_size_in_steps(
        drop_down,
        drop_down->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, text_area(drop_down, chars), drop_down)
            .width());
}

void set_width_in_chars(QAbstractSpinBox* spin_box, int chars) {
    QStyleOptionSpinBox option;
    option.initFrom(spin_box);
    option.frame = spin_box->hasFrame();
    option.buttonSymbols = spin_box->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                         QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    set_fixed_size_in_steps(spin_box, spin_box->style()
                                          ->sizeFromContents(QStyle::CT_SpinBox, &option,
                                                             text_area(spin_box, chars), spin_box)
                                          .width());
}

int line_height(const QWidget* widget, const QString& sample) {
    return widget->fontMetrics().boundingRect(QRect(), Qt::TextSingleLine, sample).height();
}

void show_from_start(QLineEdit* entry, const QString& text) {
    entry->setText(text);
    entry->setCursorPosition(0);
}

void show_tool_tip(const QPoint& global_pos, const QString& text, QWidget* widget,
                   const QRect& rect) {
    const QScreen* screen = QGuiApplication::screenAt(global_pos);
    if (screen == nullptr) {
        screen = widget->screen();
    }
    const QFont font = QToolTip::font();
    const int width = std::min(screen->availableGeometry().width() - TOOL_TIP_FRAME,
                               TOOL_TIP_CHARS * QFontMetrics(font).averageCharWidth());
    // Kept as broken here: Qt breaks no line of a preformatted text again.
    const QString lines = wrapped_lines(text, font, std::max(width, 1)).join(QLatin1Char('\n'));
    QToolTip::showText(global_pos, Qt::convertFromPlainText(lines, Qt::WhiteSpacePre), widget,
                       rect);
}

void set_text_colour(QLabel* label, const QColor& colour) {
    // Starting from the label's own palette keeps its other colours.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel* buddy_label(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QHBoxLayout* control_row(const std::vector<QWidget*>& controls, const std::vector<int>& gaps,
                         const QMargins& margins) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(margins);
    row->setSpacing(0);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        row->addWidget(controls[i]);
        // There may be fewer gaps than controls; those without one are followed directly by the
        // next.
        if (i < gaps.size()) {
            row->addSpacing(gaps[i]);
        }
    }
    // Takes up the spare width, which keeps the controls together at the left.
    row->addStretch(1);
    return row;
}

}  // namespace hobong
