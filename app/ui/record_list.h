// A multi-column list of records keyed by id: headings only, centred cells,
// equal-share columns, a natural height in rows and selection in list order.
// Its rows are kept in one model over the records, not an item per cell.
#pragma once

#include <QStringList>
#include <QTreeView>
#include <cstdint>
#include <optional>
#include <vector>

namespace hobong {

struct ListColumn {
    QString heading;
    int width;  // pixels at the start
};

// A row's cells and the id that identifies it, or none for a row that
// stands for no record.
struct ListRow {
    QStringList cells;
    std::optional<std::int64_t> id;
};

class RecordListModel;

class RecordList : public QTreeView {
    Q_OBJECT

public:
    RecordList(const std::vector<ListColumn>& columns, int rows, QWidget* parent = nullptr);

    // Appends a row; id identifies it, or none for a row that stands for no
    // record.
    void add_row(const QStringList& cells, std::optional<std::int64_t> id = std::nullopt);
    // Appends the rows at once, which costs the list one insertion instead of
    // one per row.
    void add_rows(std::vector<ListRow> rows);
    // Empties the list (taking the highlight off every row first).
    void clear();
    int row_count() const;
    // Ids of the selected rows, top to bottom.
    std::vector<std::int64_t> selected_ids() const;

    QSize sizeHint() const override;

signals:
    // The highlighted rows changed.
    void selection_changed();

protected:
    // An empty list has no row to draw the focus on: it is drawn around the
    // list's inside instead.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int row_height() const;

    RecordListModel* records_;
    int natural_width_;
    int natural_rows_;
    QString sample_text_;
};

}  // namespace hobong
