// The window at the scale in effect (QT_SCALE_FACTOR, or the screen's own
// as on Windows), in the program's style: every push button, drop-down,
// entry and spin box drawn with its frame on all four sides, no control over
// another; and on a screen smaller than the window, the window inside the
// work area with every command within reach. Only Qt here, no X11: the same
// program runs under Wine.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/app.h"
#include "app/ui/query_section.h"
#include "app/ui/whole_pixel_style.h"
#include "app/ui/window_fit.h"
#include "tests/support/named_row.h"
#include "tests/support/widgets.h"

// Sizes, points and rectangles in failure messages.
inline void PrintTo(const QSize& size, std::ostream* os) {
    *os << size.width() << "x" << size.height();
}
inline void PrintTo(const QPoint& point, std::ostream* os) {
    *os << "(" << point.x() << ", " << point.y() << ")";
}
inline void PrintTo(const QRect& rect, std::ostream* os) {
    PrintTo(rect.size(), os);
    *os << " at ";
    PrintTo(rect.topLeft(), os);
}

namespace hobong {
namespace {

template <typename Value>
std::string text(const Value& value) {
    std::ostringstream out;
    PrintTo(value, &out);
    return out.str();
}

bool has_frame(const QWidget* widget) {
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QLineEdit*>(widget);
}

// What the user reads or works: the framed controls, labels, radio buttons
// and lists.
bool is_control(const QWidget* widget) {
    return has_frame(widget) || qobject_cast<const QLabel*>(widget) ||
           qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

// The controls shown in window that are not part of another control (the
// entry of a spin box, the heading of a list), with their places in content.
struct Placed {
    QWidget* control;
    QRect rect;
};

std::vector<Placed> shown_controls(QWidget* window, QWidget* content) {
    std::vector<Placed> found;
    for (QWidget* widget : content->findChildren<QWidget*>()) {
        bool inside_control = false;
        for (QWidget* up = widget->parentWidget(); up != window; up = up->parentWidget()) {
            inside_control = inside_control || is_control(up);
        }
        if (is_control(widget) && !inside_control && widget->isVisibleTo(window)) {
            found.push_back({widget, QRect(widget->mapTo(content, QPoint(0, 0)), widget->size())});
        }
    }
    return found;
}

std::string name_of(const QWidget* control) {
    const QString text = control->property("text").toString();
    return std::string(control->metaObject()->className()) + " \"" +
           (text.isEmpty() ? control->accessibleName() : text).toStdString() + "\"";
}

// The device pixels that Qt clips a widget at rect to: both ends rounded.
QRect device_rect(const QRect& rect, qreal ratio) {
    const auto device = [ratio](int logical) { return qRound(logical * ratio); };
    return QRect(QPoint(device(rect.left()), device(rect.top())),
                 QPoint(device(rect.right() + 1) - 1, device(rect.bottom() + 1) - 1));
}

// The colour most of one line's pixels have, its ends left out: the colour
// of a frame's straight side.
QRgb line_colour(const QImage& image, QPoint from, QPoint step, int length, int end) {
    std::map<QRgb, int> counts;
    for (int i = end; i < length - end; ++i) {
        ++counts[image.pixel(from + i * step)];
    }
    QRgb colour = 0;
    int most = 0;
    for (const auto& [each, count] : counts) {
        if (count > most) {
            colour = each;
            most = count;
        }
    }
    return colour;
}

// The colours of the outermost line of each side of the device rectangle
// rect in image: left, right, top, bottom.
std::array<QRgb, 4> side_colours(const QImage& image, const QRect& rect) {
    // Leaves out rounded corners as Fusion and the Windows theme draw them.
    const int end = static_cast<int>(std::ceil(3 * image.devicePixelRatio()));
    return {line_colour(image, rect.topLeft(), {0, 1}, rect.height(), end),
            line_colour(image, rect.topRight(), {0, 1}, rect.height(), end),
            line_colour(image, rect.topLeft(), {1, 0}, rect.width(), end),
            line_colour(image, rect.bottomLeft(), {1, 0}, rect.width(), end)};
}

// Colours alike but for the faint shadow that Fusion draws over what lies
// under a control (a few steps of 255), unlike a frame's line and the
// panel or background beside it.
bool alike(QRgb a, QRgb b) {
    const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                               std::abs(qBlue(a) - qBlue(b))});
    return most <= 8;
}

class ScaleTest : public test::WindowTest {
protected:
    void SetUp() override {
        use_whole_pixel_style();
        open_window();
        scroller = window().findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(scroller, nullptr);
        content = scroller->widget();
    }

    // Runs check in both modes of the query area, for the bars of each.
    template <typename Check>
    void in_both_modes(Check check) {
        check("monthly");
        test::click(window().query->emp_mode_button);
        check("per employee");
        test::click(window().query->month_mode_button);
    }

    QScrollArea* scroller = nullptr;
    QWidget* content = nullptr;
};

// Every push button, drop-down, entry and spin box has the outermost line of
// each side, the corners left out, in the colour of its frame as the control
// drawn alone shows it: not cut off, not a pixel inside. The window takes
// four sizes in a row, so that the controls that follow its right and bottom
// edges meet every phase of the device pixels.
TEST_F(ScaleTest, EveryFramedControlIsDrawnOnAllFourSides) {
    for (int step = 0; step < 4; ++step) {
        window().resize(1000 + step, 780 + step);
        QCoreApplication::processEvents();
        in_both_modes([&](const char* mode) {
            const QImage image = content->grab().toImage();
            const qreal ratio = image.devicePixelRatio();
            int framed = 0;
            for (const Placed& placed : shown_controls(&window(), content)) {
                if (!has_frame(placed.control)) {
                    continue;
                }
                ++framed;
                // Drawn alone, the control starts on a whole pixel.
                const QImage alone = placed.control->grab().toImage();
                const std::array<QRgb, 4> expected =
                    side_colours(alone, QRect(QPoint(0, 0), alone.size()));
                const std::array<QRgb, 4> seen =
                    side_colours(image, device_rect(placed.rect, ratio));
                const char* const sides[] = {"left", "right", "top", "bottom"};
                for (int side = 0; side < 4; ++side) {
                    EXPECT_TRUE(alike(seen[side], expected[side]))
                        << QColor(seen[side]).name().toStdString() << " instead of "
                        << QColor(expected[side]).name().toStdString() << ": "
                        << name_of(placed.control) << ", the " << sides[side] << " edge at scale "
                        << ratio << ", window " << text(window().size()) << ", " << mode;
                }
            }
            EXPECT_GE(framed, 5) << mode;
        });
    }
}

TEST_F(ScaleTest, NoControlOverlapsAnother) {
    for (const QSize size : {QSize(1000, 780), QSize(900, 640)}) {
        window().resize(size);
        QCoreApplication::processEvents();
        in_both_modes([&](const char* mode) {
            // What is seen of each: the employee form may scroll.
            std::vector<Placed> controls;
            for (const Placed& placed : shown_controls(&window(), content)) {
                const QRect seen = placed.control->visibleRegion().boundingRect();
                controls.push_back(
                    {placed.control,
                     QRect(placed.control->mapTo(content, seen.topLeft()), seen.size())});
            }
            for (std::size_t i = 0; i < controls.size(); ++i) {
                for (std::size_t j = i + 1; j < controls.size(); ++j) {
                    EXPECT_FALSE(controls[i].rect.intersects(controls[j].rect))
                        << name_of(controls[i].control) << " and " << name_of(controls[j].control)
                        << " at " << text(size) << ", " << mode;
                }
            }
        });
    }
}

// The window as the program opens it, on the screen in effect (ctest gives
// small ones).
class ScreenTest : public ScaleTest {
protected:
    void SetUp() override {
        open_window([](App& app) { fit_to_work_area(app); });
        scroller = window().findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(scroller, nullptr);
        content = scroller->widget();
        work_area = window().screen()->availableGeometry();
    }

    QRect work_area;
};

TEST_F(ScreenTest, WindowOpensInsideTheWorkAreaAtItsFirstSizeWhereThatFits) {
    EXPECT_TRUE(work_area.contains(window().frameGeometry()))
        << "frame " << text(window().frameGeometry()) << ", work area " << text(work_area);
    const QMargins frame = window().windowHandle()->frameMargins();
    const QSize room =
        work_area.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    EXPECT_EQ(window().size(), QSize(1000, 780).boundedTo(room));
    EXPECT_EQ(window().minimumSize(), QSize(900, 640).boundedTo(room));
}

// Scrolls area to show control whole, or as much of it as the view holds
// (ensureWidgetVisible shows only the text cursor of an entry).
void scroll_to(QScrollArea* area, QWidget* control) {
    const QRect rect(control->mapTo(area->widget(), QPoint(0, 0)), control->size());
    // The margins reach a pixel past either end of the control.
    area->ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + 1,
                        rect.height() / 2 + 1);
}

// Every command (button, drop-down, entry, spin box, list) can be scrolled
// into view: whole, or as much of it as the window's view holds.
TEST_F(ScreenTest, EveryCommandCanBeScrolledIntoView) {
    in_both_modes([&](const char* mode) {
        for (const Placed& placed : shown_controls(&window(), content)) {
            QWidget* control = placed.control;
            if (qobject_cast<QLabel*>(control) != nullptr) {
                continue;
            }
            // The innermost scroll area first: the employee form scrolls too.
            for (QWidget* up = control->parentWidget(); up != nullptr; up = up->parentWidget()) {
                if (auto* area = qobject_cast<QScrollArea*>(up)) {
                    scroll_to(area, control);
                }
            }
            QCoreApplication::processEvents();
            const QSize view = scroller->viewport()->size();
            const QRect seen = control->visibleRegion().boundingRect();
            EXPECT_EQ(seen.size(), control->size().boundedTo(view))
                << name_of(control) << " out of reach, " << mode << "; window "
                << text(window().size()) << ", view " << text(view);
            const QRect in_window(control->mapTo(&window(), seen.topLeft()), seen.size());
            EXPECT_TRUE(window().rect().contains(in_window)) << name_of(control) << ", " << mode;
        }
    });
}

struct FitCase : test::NamedRow {
    QRect work_area;
    QSize size;
    QSize minimum;
    std::optional<QPoint> position;
};

// A Windows frame at 100 %: a 31-pixel title bar and 8-pixel borders.
const QMargins WINDOWS_FRAME(8, 31, 8, 8);

class FitWindowTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitWindowTest, BoundsTheSizesByTheWorkAreaLessTheFrame) {
    const FitCase& c = GetParam();
    const WindowFit fit = fit_window(QSize(1000, 780), QSize(900, 640), c.work_area, WINDOWS_FRAME);
    EXPECT_EQ(fit.size, c.size);
    EXPECT_EQ(fit.minimum, c.minimum);
    EXPECT_EQ(fit.position, c.position);
    if (fit.position) {
        EXPECT_TRUE(c.work_area.contains(QRect(*fit.position, fit.size + QSize(16, 39))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitWindowTest,
    ::testing::Values(
        FitCase{{"FullHdAtOneHundred"}, QRect(0, 0, 1920, 1040), {1000, 780}, {900, 640}, {}},
        FitCase{{"FullHdAtOneHundredTaskBarOnTop"},
                QRect(0, 40, 1920, 1040),
                {1000, 780},
                {900, 640},
                {}},
        // 1100 x 830 holds the window with its frame, 1016 x 819, but
        // less than 1/9 is left around it.
        FitCase{{"BarelyLarger"}, QRect(0, 0, 1100, 830), {1000, 780}, {900, 640}, QPoint(42, 5)},
        // 1920 x 1080 at 150 %, less a 32-pixel task bar.
        FitCase{{"FullHdAtOneHundredFifty"},
                QRect(0, 0, 1280, 688),
                {1000, 649},
                {900, 640},
                QPoint(132, 0)},
        FitCase{{"HdLessTaskBar"}, QRect(0, 0, 1280, 680), {1000, 641}, {900, 640}, QPoint(132, 0)},
        // 1366 x 768 at 125 %, less a 32-pixel task bar: even the minimum
        // height does not fit.
        FitCase{{"LaptopAtOneHundredTwentyFive"},
                QRect(0, 0, 1093, 582),
                {1000, 543},
                {900, 543},
                QPoint(38, 0)},
        FitCase{
            {"TaskBarOnTheLeft"}, QRect(60, 0, 1306, 768), {1000, 729}, {900, 640}, QPoint(205, 0)},
        FitCase{{"NarrowerThanTheMinimum"},
                QRect(0, 0, 800, 600),
                {784, 561},
                {784, 561},
                QPoint(0, 0)}),
    test::row_name);

}  // namespace
}  // namespace hobong
