// Where the main window opens: inside the work area of its screen (the
// screen less the task bar), at its first size wherever that fits.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace hobong {

struct WindowFit {
    QSize size;     // the first size, frame not counted
    QSize minimum;  // the smallest size the user may make it
    // The frame's top-left corner; none where the window system places it.
    std::optional<QPoint> position;
};

// The first and the minimum size, each bounded by the work area less the
// window's frame. Where the window with its frame takes more than 8/9 of the
// work area's width or height (also where it had to shrink), it is placed
// centred in the work area: Qt centres only smaller windows and puts larger
// ones at the screen's corner, which may lie under the task bar.
WindowFit fit_window(QSize first, QSize minimum, const QRect& work_area, const QMargins& frame);

// Applies fit_window to window, from its present size and minimum size, on
// the screen it opens on. Called before the window is first shown.
void fit_to_work_area(QWidget& window);

}  // namespace hobong
