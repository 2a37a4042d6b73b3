/*
 * Derives the section widths from the start widths and the header's present width, and applies
 * them whenever the header is resized or its number of sections changes. Each pass begins again
 * from the start widths, so rounding does not build up over many resizes. widths_for only
 * calculates; apply_widths does the resizing.
 */
#include "app/ui/widgets/equal_share_header.h"

#include <QStyleOptionHeader>
#include <algorithm>
#include <numeric>

namespace hobong {

EqualShareHeader::EqualShareHeader(std::vector<int> start_widths, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), _start_widths(std::move(start_widths)) {
    setStretchLastSection(false);
    setSectionsMovable(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultAlignment(Qt::AlignCenter);
    // Sections can appear after construction, when the view gets its model.
    connect(this, &QHeaderView::sectionCountChanged, this, &EqualShareHeader::apply_widths);
}

std::vector<int> EqualShareHeader::widths_for(int total_width) const {
    const int count = static_cast<int>(_start_widths.size());
    if (count == 0) {
        return {};
    }
    const int extra = total_width - std::accumulate(_start_widths.begin(), _start_widths.end(), 0);
    std::vector<int> widths;
    widths.reserve(_start_widths.size());
    // Start widths 100, 50, 50 in a header 210 wide leave 10 extra: the shares are 3, 3, 4 and the
    // widths 103, 53, 54.
    for (int i = 0; i < count; ++i) {
        // The shares differ by at most one pixel and add up to extra exactly.
        const int share = extra * (i + 1) / count - extra * i / count;
        // The minimum section size wins over the share, so in a very narrow header the widths can
        // add up to more than total_width.
        widths.push_back(std::max(minimumSectionSize(), _start_widths[i] + share));
    }
    return widths;
}

void EqualShareHeader::resizeEvent(QResizeEvent* event) {
    QHeaderView::resizeEvent(event);
    apply_widths();
}

QSize EqualShareHeader::sectionSizeFromContents(int logicalIndex) const {
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

void EqualShareHeader::apply_widths() {
    const std::vector<int> widths = widths_for(width());
    // The model may have fewer sections than there are start widths, or none yet; only sections
    // that exist are resized.
    const int count = std::min(this->count(), static_cast<int>(widths.size()));
    for (int i = 0; i < count; ++i) {
        resizeSection(i, widths[i]);
    }
}

}  // namespace hobong
