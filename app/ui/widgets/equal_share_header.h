// A list header whose columns start at given widths and, whenever the header
// is wider or narrower than their sum, grow or shrink by equal shares.
#pragma once

#include <QHeaderView>
#include <vector>

namespace hobong {

class EqualShareHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit EqualShareHeader(std::vector<int> start_widths, QWidget* parent = nullptr);

    // The width of each column for a header of the given width.
    std::vector<int> widths_for(int total_width) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A heading's size in the font it is drawn in. Qt measures every heading
    // in bold, as it draws a highlighted one; these lists highlight none, and
    // the bold faces (a Korean one among them) would be loaded for nothing.
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    void apply_widths();

    std::vector<int> _start_widths;
};

}  // namespace hobong
