/*
 * Builds the main window: three captioned areas inside a scroll area, each handed the window
 * itself so that it can reach the store, the dialogs and the shared refresh. The constructor makes
 * the scrolled content first, sets the sizes and the icon, then creates table, query and emp in
 * that order. Those pointers stay null until their area is made, so refresh_all may be called only
 * once all three exist.
 */
#include "app/ui/app.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/paths.h"
#include "app/ui/employee_tab.h"
#include "app/ui/query_section.h"
#include "app/ui/salary_table_tab.h"

namespace hobong {

namespace {

constexpr int BOX_PADDING = 8;
const QSize FIRST_SIZE(1000, 780);
const QSize MINIMUM_SIZE(900, 640);

// The window's content, in a scroll area as large as the window: on a screen
// smaller than the minimum size the window is made smaller still, and the
// content, which never goes below the minimum size, scrolls.
QWidget* add_scrolled_content(QWidget* window) {
    auto* scroller = new QScrollArea(window);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    // Lets the content grow with the window; without it the content would keep its own size and
    // leave the rest of a larger window blank.
    scroller->setWidgetResizable(true);
    auto* content = new QWidget(scroller);
    content->setMinimumSize(MINIMUM_SIZE);
    scroller->setWidget(content);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);
    return content;
}

}  // namespace

std::optional<QIcon> load_icon(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    QImage image;
    if (!image.load(path) || image.isNull()) {
        return std::nullopt;
    }
    return QIcon(QPixmap::fromImage(image));
}

App::App(Database& db, Dialogs& dialogs)
    : db(db), dialogs(dialogs), layout_(new NaturalShareLayout(add_scrolled_content(this))) {
    setWindowTitle(QStringLiteral("호봉·기본급 조회 프로그램"));
    resize(FIRST_SIZE);
    setMinimumSize(MINIMUM_SIZE);
    _set_icon();

    // Built in this order, which is also the order the keyboard focus takes.
    using Edge = NaturalShareLayout::Edge;
    QGroupBox* table_box =
        _add_box(QStringLiteral("급여테이블"), Edge::Bottom, QMargins(8, 4, 8, 8), false);
    table = new SalaryTableTab(table_box, *this);
    table_box->layout()->addWidget(table);

    QGroupBox* query_box = _add_box(QStringLiteral("조회"), Edge::Top, QMargins(8, 8, 8, 4), true);
    query = new QuerySection(query_box, *this);
    query_box->layout()->addWidget(query);

    QGroupBox* emp_box =
        _add_box(QStringLiteral("직원 관리"), Edge::Top, QMargins(8, 4, 8, 4), true);
    emp = new EmployeeTab(emp_box, *this);
    emp_box->layout()->addWidget(emp);
}

// The box becomes a child of the widget that carries layout_, which is the scrolled content and
// not the window, so it scrolls with the rest. BOX_PADDING is the space inside the frame, while
// margins is handed to layout_ for the space around it.
QGroupBox* App::_add_box(const QString& caption, NaturalShareLayout::Edge edge,
                         const QMargins& margins, bool grows) {
    auto* box = new QGroupBox(caption, layout_->parentWidget());
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(BOX_PADDING, BOX_PADDING, BOX_PADDING, BOX_PADDING);
    layout_->add(box, edge, margins, grows);
    return box;
}

// Without a readable icon.png both icons stay as they are. The application-wide icon serves
// windows that set none of their own, such as message boxes.
void App::_set_icon() {
    icon_ = load_icon(QDir(app_base_dir()).filePath(QStringLiteral("icon.png")));
    if (icon_) {
        setWindowIcon(*icon_);
        QApplication::setWindowIcon(*icon_);
    }
}

void App::refresh_all() {
    query->refresh();
    emp->refresh();
    table->refresh();
}

}  // namespace hobong
