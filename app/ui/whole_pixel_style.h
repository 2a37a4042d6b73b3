// The program's style: the platform's own, with the frames and panels of
// controls drawn on whole device pixels, so that at a fractional scale
// (125 %, 150 %) every control keeps its frame on all four sides.
#pragma once

#include <QProxyStyle>

namespace hobong {

// Qt clips a control to the device pixels its rectangle rounds to. At a
// fractional scale a control whose place in the window falls between two
// device pixels is drawn from that fractional origin, and Qt's styles round
// their frames from it their own way (the Windows style's shaded lines, the
// native theme's parts, Fusion's rounded frames): the right or bottom line
// may then land one pixel outside the clip and is not drawn. This style draws
// those elements into an image whose origin is a whole pixel and copies it to
// the pixels the control covers, ends to ends. (The Windows theme also clips
// an entry's frame to the entry's exact size: that needs sizes of whole
// device pixels, see set_width_in_chars in look.h.)
class WholePixelStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Over the style named key (QStyleFactory).
    explicit WholePixelStyle(const QString& key);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

// Makes WholePixelStyle over the application's current style the
// application's style; called once the QApplication exists.
void use_whole_pixel_style();

}  // namespace hobong
