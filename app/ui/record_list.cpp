#include "app/ui/record_list.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <numeric>

#include "app/ui/equal_share_header.h"
#include "app/ui/look.h"

namespace hobong {

namespace {

constexpr int ID_ROLE = Qt::UserRole;

// Draws every cell centred; a cell whose text is cut short shows the whole
// text as its tooltip, never read as markup.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid()) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        if (sizeHint(option, index).width() <= option.rect.width()) {
            QToolTip::hideText();
            return true;
        }
        show_tool_tip(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                      option.rect);
        return true;
    }
};

QTreeWidgetItem* make_item(const ListRow& row) {
    auto* item = new QTreeWidgetItem(row.cells);
    if (row.id) {
        item->setData(0, ID_ROLE, QString::number(*row.id));
    }
    return item;
}

std::vector<int> start_widths(const std::vector<ListColumn>& columns) {
    std::vector<int> widths;
    for (const ListColumn& column : columns) {
        widths.push_back(column.width);
    }
    return widths;
}

}  // namespace

RecordList::RecordList(const std::vector<ListColumn>& columns, int rows, QWidget* parent)
    : QTreeWidget(parent), natural_rows_(rows) {
    const std::vector<int> widths = start_widths(columns);
    natural_width_ = std::accumulate(widths.begin(), widths.end(), 0);
    setHeader(new EqualShareHeader(widths, this));
    setItemDelegate(new CellDelegate(this));
    QStringList headings;
    for (const ListColumn& column : columns) {
        headings << column.heading;
    }
    setHeaderLabels(headings);
    // The cells are in the script of the headings, with digits: a line of
    // both is as high as the rows are drawn, fallback fonts included.
    sample_text_ = headings.join(QLatin1Char(' ')) + QStringLiteral(" 0123456789");
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void RecordList::add_row(const QStringList& cells, std::optional<std::int64_t> id) {
    addTopLevelItem(make_item({cells, id}));
}

void RecordList::add_rows(const std::vector<ListRow>& rows) {
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (const ListRow& row : rows) {
        items.push_back(make_item(row));
    }
    addTopLevelItems(items);
}

std::vector<std::int64_t> RecordList::selected_ids() const {
    // selectedItems() lists rows in the order they were clicked; walk the
    // rows instead so the topmost comes first.
    std::vector<std::int64_t> ids;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = topLevelItem(row);
        if (!item->isSelected()) {
            continue;
        }
        bool ok = false;
        const qlonglong id = item->data(0, ID_ROLE).toString().toLongLong(&ok);
        if (ok) {
            ids.push_back(id);
        }
    }
    return ids;
}

void RecordList::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    if (!hasFocus() || model()->rowCount() > 0) {
        return;
    }
    QPainter painter(viewport());
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = viewport()->rect();
    option.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void RecordList::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    viewport()->update();
}

void RecordList::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}

int RecordList::row_height() const {
    // What the item delegate asks for one line of the text the list shows.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = sample_text_;
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
}

QSize RecordList::sizeHint() const {
    // The columns at their start widths beside the scroll bar, and the
    // heading over the given number of rows.
    const int width = natural_width_ + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    const int height =
        header()->sizeHint().height() + natural_rows_ * row_height() + 2 * frameWidth();
    return {width, height};
}

}  // namespace hobong
