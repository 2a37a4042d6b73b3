#include "app/ui/widgets/record_list.h"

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

#include "app/ui/widgets/equal_share_header.h"
#include "app/ui/widgets/look.h"

namespace hobong {

// The rows of a RecordList under its headings. The row's id is given as
// decimal text in Qt::UserRole.
class RecordListModel : public QAbstractTableModel {
public:
    RecordListModel(QStringList headings, QObject* parent)
        : QAbstractTableModel(parent), _headings(std::move(headings)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(_headings.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        const ListRow& row = _rows[std::size_t(index.row())];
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
            section < _headings.size()) {
            return _headings[section];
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
        const int first = int(_rows.size());
        beginInsertRows({}, first, first + int(rows.size()) - 1);
        _rows.insert(_rows.end(), std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
        endInsertRows();
    }

    void clear() {
        beginResetModel();
        _rows.clear();
        endResetModel();
    }

    const std::optional<std::int64_t>& id(int row) const { return _rows[std::size_t(row)].id; }

private:
    QStringList _headings;
    std::vector<ListRow> _rows;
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
    : QTreeView(parent), _natural_rows(rows) {
    const std::vector<int> widths = start_widths(columns);
    _natural_width = std::accumulate(widths.begin(), widths.end(), 0);
    setHeader(new EqualShareHeader(widths, this));
    setItemDelegate(new CellDelegate(this));
    QStringList headings;
    for (const ListColumn& column : columns) {
        headings << column.heading;
    }
    _records = new RecordListModel(headings, this);
    setModel(_records);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RecordList::selection_changed);
    // The cells are in the script of the headings, with digits: a line of
    // both is as high as the rows are drawn, fallback fonts included.
    _sample_text = headings.join(QLatin1Char(' ')) + QStringLiteral(" 0123456789");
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
    _records->append(std::move(rows));
}

void RecordList::clear() {
    // The highlight goes first, and its change is told, as for a list of items.
    selectionModel()->clear();
    _records->clear();
}

int RecordList::row_count() const {
    return _records->rowCount();
}

std::vector<std::int64_t> RecordList::selected_ids() const {
    // The selection lists rows in the order they were clicked; sort them so
    // the topmost comes first.
    QModelIndexList selected = selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::int64_t> ids;
    for (const QModelIndex& index : selected) {
        if (const std::optional<std::int64_t>& id = _records->id(index.row())) {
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
    option.text = _sample_text;
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
}

QSize RecordList::sizeHint() const {
    // The columns at their start widths beside the scroll bar, and the
    // heading over the given number of rows.
    const int width = _natural_width + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    const int height =
        header()->sizeHint().height() + _natural_rows * row_height() + 2 * frameWidth();
    return {width, height};
}

}  // namespace hobong
