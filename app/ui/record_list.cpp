#include "app/ui/record_list.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <numeric>

#include "app/ui/equal_share_header.h"
#include "app/ui/look.h"

namespace hobong {

// The rows of a RecordList under its headings. The row's id is given as
// decimal text in Qt::UserRole.
class RecordListModel : public QAbstractTableModel {
public:
    RecordListModel(QStringList headings, QObject* parent)
        : QAbstractTableModel(parent), headings_(std::move(headings)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(headings_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        const ListRow& row = rows_[std::size_t(index.row())];
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            return index.column() < row.cells.size() ? row.cells[index.column()] : QString();
        }
        if (role == Qt::UserRole && index.column() == 0 && row.id) {
            return QString::number(*row.id);
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < headings_.size()) {
            return headings_[section];
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // The flags a QTreeWidget gives its items, which screen readers were
        // told before the list had a model of its own.
        return index.isValid()
                   ? Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled |
                         Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled
                   : Qt::NoItemFlags;
    }

    void append(std::vector<ListRow> rows) {
        if (rows.empty()) {
            return;
        }
        const int first = int(rows_.size());
        beginInsertRows({}, first, first + int(rows.size()) - 1);
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
        endInsertRows();
    }

    void clear() {
        beginResetModel();
        rows_.clear();
        endResetModel();
    }

    const std::optional<std::int64_t>& id(int row) const { return rows_[std::size_t(row)].id; }

private:
    QStringList headings_;
    std::vector<ListRow> rows_;
};

namespace {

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

std::vector<int> start_widths(const std::vector<ListColumn>& columns) {
    std::vector<int> widths;
    for (const ListColumn& column : columns) {
        widths.push_back(column.width);
    }
    return widths;
}

}  // namespace

RecordList::RecordList(const std::vector<ListColumn>& columns, int rows, QWidget* parent)
    : QTreeView(parent), natural_rows_(rows) {
    const std::vector<int> widths = start_widths(columns);
    natural_width_ = std::accumulate(widths.begin(), widths.end(), 0);
    setHeader(new EqualShareHeader(widths, this));
    setItemDelegate(new CellDelegate(this));
    QStringList headings;
    for (const ListColumn& column : columns) {
        headings << column.heading;
    }
    records_ = new RecordListModel(headings, this);
    setModel(records_);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RecordList::selection_changed);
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
    add_rows({{cells, id}});
}

void RecordList::add_rows(std::vector<ListRow> rows) {
    records_->append(std::move(rows));
}

void RecordList::clear() {
    // The highlight goes first, and its change is told, as for a list of items.
    selectionModel()->clear();
    records_->clear();
}

int RecordList::row_count() const {
    return records_->rowCount();
}

std::vector<std::int64_t> RecordList::selected_ids() const {
    // The selection lists rows in the order they were clicked; sort them so
    // the topmost comes first.
    QModelIndexList selected = selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::int64_t> ids;
    for (const QModelIndex& index : selected) {
        if (const std::optional<std::int64_t>& id = records_->id(index.row())) {
            ids.push_back(*id);
        }
    }
    return ids;
}

void RecordList::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    if (!hasFocus() || row_count() > 0) {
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
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void RecordList::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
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
