#include "app/ui/window_fit.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace hobong {

WindowFit fit_window(QSize first, QSize minimum, const QRect& work_area, const QMargins& frame) {
    const QSize frame_size(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize room = (work_area.size() - frame_size).expandedTo(QSize(1, 1));
    WindowFit fit{first.boundedTo(room), minimum.boundedTo(room), std::nullopt};
    const QSize framed = fit.size + frame_size;
    if (framed.width() * 9 >= work_area.width() * 8 ||
        framed.height() * 9 >= work_area.height() * 8) {
        fit.position = work_area.topLeft() + QPoint((work_area.width() - framed.width()) / 2,
                                                    (work_area.height() - framed.height()) / 2);
    }
    return fit;
}

void fit_to_work_area(QWidget& window) {
    // The native window tells its frame once it exists (on Windows at once;
    // an X11 window manager only after the window is shown, when the frame
    // counts as none here).
    window.winId();
    const QMargins frame = window.windowHandle()->frameMargins();
    const WindowFit fit = fit_window(window.size(), window.minimumSize(),
                                     window.screen()->availableGeometry(), frame);
    window.setMinimumSize(fit.minimum);
    window.resize(fit.size);
    if (fit.position) {
        window.move(*fit.position);
    }
}

}  // namespace hobong
