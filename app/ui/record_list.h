// A multi-column list of records keyed by id: headings only, centred cells,
// equal-share columns, a natural height in rows and selection in list order.
#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <cstdint>
#include <optional>
#include <vector>

namespace hobong {

struct ListColumn {
    QString heading;
    int width;  // pixels at the start
};

// A row's cells and the id that identifies it (kept as decimal text), or none
// for a row that stands for no record.
struct ListRow {
    QStringList cells;
    std::optional<std::int64_t> id;
};

class RecordList : public QTreeWidget {
    Q_OBJECT

public:
    RecordList(const std::vector<ListColumn>& columns, int rows, QWidget* parent = nullptr);

    // Appends a row; id identifies it (kept as decimal text), or none for a
    // row that stands for no record.
    void add_row(const QStringList& cells, std::optional<std::int64_t> id = std::nullopt);
    // Appends the rows at once, which costs the list one insertion instead of
    // one per row.
    void add_rows(const std::vector<ListRow>& rows);
    // Ids of the selected rows, top to bottom.
    std::vector<std::int64_t> selected_ids() const;

    QSize sizeHint() const override;

protected:
    // An empty list has no row to draw the focus on: it is drawn around the
    // list's inside instead.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int row_height() const;

    int natural_width_;
    int natural_rows_;
    QString sample_text_;
};

}  // namespace hobong
