#include "app/ui/widgets/whole_pixel_style.h"

#include <QApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <array>
#include <cmath>

namespace hobong {

namespace {

// The elements that draw a control's frame or panel up to its edges.
bool is_framing(QStyle::PrimitiveElement element) {
    switch (element) {
        case QStyle::PE_Frame:
        case QStyle::PE_FrameDefaultButton:
        case QStyle::PE_FrameGroupBox:
        case QStyle::PE_FrameLineEdit:
        case QStyle::PE_FrameButtonBevel:
        case QStyle::PE_FrameButtonTool:
        case QStyle::PE_PanelButtonCommand:
        case QStyle::PE_PanelButtonBevel:
        case QStyle::PE_PanelButtonTool:
        case QStyle::PE_PanelLineEdit:
            return true;
        default:
            return false;
    }
}

bool is_framing(QStyle::ControlElement element) {
    return element == QStyle::CE_PushButtonBevel || element == QStyle::CE_ShapedFrame;
}

bool is_framing(QStyle::ComplexControl control) {
    return control == QStyle::CC_ComboBox || control == QStyle::CC_SpinBox;
}

bool is_whole(qreal value) {
    return std::abs(value - std::round(value)) < 1e-6;
}

// One axis of a copy: the image's pixels from source go to the device's
// pixels from target, length of them.
struct Run {
    int source;
    int target;
    int length;
};

// The image's pixels [source, source + source_length) onto the device's
// [target, target + target_length): the first half from the start, the rest
// from the end, so that both edges land on the ends; where the lengths
// differ, pixels in the middle are left out or drawn twice.
std::array<Run, 2> runs(int source, int source_length, int target, int target_length) {
    const int head = target_length / 2;
    const int tail = target_length - head;
    return {Run{source, target, head}, Run{source + source_length - tail, target + head, tail}};
}

// Pixels [first, end) of one device axis.
struct Span {
    int first;
    int end;
};

// What the style covers of a logical span drawn from a whole-pixel origin:
// it rounds the start and the length apart.
Span drawn_span(qreal scale, int start, int length) {
    const int first = qRound(scale * start);
    return {first, first + qRound(scale * length)};
}

// What Qt's clip covers of the same span drawn from offset: the two ends
// rounded.
Span clip_span(qreal offset, qreal scale, int start, int length) {
    return {qRound(offset + scale * start), qRound(offset + scale * (start + length))};
}

// Calls draw(painter) for an element that covers rect; where the painter's
// origin falls between device pixels, through an image (see the header).
template <typename Draw>
void draw_on_whole_pixels(QPainter* painter, const QRect& rect, Draw draw) {
    const QTransform device = painter->deviceTransform();
    const qreal ratio = painter->device()->devicePixelRatio();
    const bool fractional_origin = !is_whole(device.dx()) || !is_whole(device.dy());
    const bool plain_scale = device.type() <= QTransform::TxScale &&
                             qFuzzyCompare(device.m11(), ratio) &&
                             qFuzzyCompare(device.m22(), ratio);
    if (!fractional_origin || !plain_scale || rect.isEmpty() || rect.x() < 0 || rect.y() < 0) {
        draw(painter);
        return;
    }

    const Span drawn_x = drawn_span(ratio, rect.x(), rect.width());
    const Span drawn_y = drawn_span(ratio, rect.y(), rect.height());
    // One pixel beyond what the style covers, for styles that draw to the
    // fractional end.
    QImage image(QSize(std::max(drawn_x.end, qRound(ratio * (rect.right() + 1))) + 1,
                       std::max(drawn_y.end, qRound(ratio * (rect.bottom() + 1))) + 1),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter image_painter(&image);
        image_painter.setFont(painter->font());
        image_painter.setRenderHints(painter->renderHints());
        image_painter.setLayoutDirection(painter->layoutDirection());
        draw(&image_painter);
    }
    image.setDevicePixelRatio(1);

    const Span clip_x = clip_span(device.dx(), ratio, rect.x(), rect.width());
    const Span clip_y = clip_span(device.dy(), ratio, rect.y(), rect.height());
    painter->save();
    // Device pixels from here on.
    painter->setWorldTransform(device.inverted() * painter->worldTransform());
    for (const Run& x : runs(drawn_x.first, drawn_x.end - drawn_x.first, clip_x.first,
                             clip_x.end - clip_x.first)) {
        for (const Run& y : runs(drawn_y.first, drawn_y.end - drawn_y.first, clip_y.first,
                                 clip_y.end - clip_y.first)) {
            painter->drawImage(QRect(x.target, y.target, x.length, y.length), image,
                               QRect(x.source, y.source, x.length, y.length));
        }
    }
    painter->restore();
}

// Draws a framing element on whole pixels, any other element as it is.
template <typename Element, typename Draw>
void draw_framing(Element element, const QRect& rect, QPainter* painter, Draw draw) {
    if (is_framing(element)) {
        draw_on_whole_pixels(painter, rect, draw);
    } else {
        draw(painter);
    }
}

}  // namespace

WholePixelStyle::WholePixelStyle(const QString& key) : QProxyStyle(key) {}

void WholePixelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    draw_framing(element, option->rect, painter, [&](QPainter* target) {
        QProxyStyle::drawPrimitive(element, option, target, widget);
    });
}

void WholePixelStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    draw_framing(element, option->rect, painter, [&](QPainter* target) {
        QProxyStyle::drawControl(element, option, target, widget);
    });
}

void WholePixelStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
    draw_framing(control, option->rect, painter, [&](QPainter* target) {
        QProxyStyle::drawComplexControl(control, option, target, widget);
    });
}

void use_whole_pixel_style() {
    if (qobject_cast<WholePixelStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new WholePixelStyle(QApplication::style()->name()));
    }
}

}  // namespace hobong
