/*
 * Keeps an ordered list of layout items and, in setGeometry, cuts the available rectangle into
 * horizontal strips, one for each non-empty item. Each strip comes off the top or bottom of what
 * earlier items left, so the order of adding decides both position and who is served first. Empty
 * items, such as hidden widgets, take no space in the size hints or the placement.
 */
#include "app/ui/widgets/natural_share_layout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

namespace hobong {

NaturalShareLayout::NaturalShareLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

NaturalShareLayout::~NaturalShareLayout() {
    // The layout owns its items, those given to addItem included; deleting a QWidgetItem leaves
    // its widget alive.
    for (const Entry& entry : _entries) {
        delete entry.item;
    }
}

void NaturalShareLayout::add(QWidget* widget, Edge edge, const QMargins& margins, bool grows) {
    addChildWidget(widget);
    _entries.push_back({new QWidgetItem(widget), edge, margins, grows});
    invalidate();
}

void NaturalShareLayout::addItem(QLayoutItem* item) {
    _entries.push_back({item, Edge::Top, QMargins(), false});
    invalidate();
}

QLayoutItem* NaturalShareLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? _entries[index].item : nullptr;
}

QLayoutItem* NaturalShareLayout::takeAt(int index) {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    // Ownership of the item passes to the caller, since the destructor no longer sees it.
    QLayoutItem* item = _entries[index].item;
    _entries.erase(_entries.begin() + index);
    invalidate();
    return item;
}

int NaturalShareLayout::count() const {
    return static_cast<int>(_entries.size());
}

int NaturalShareLayout::natural_height(const Entry& entry) {
    if (entry.item->isEmpty()) {
        return 0;
    }
    return entry.item->sizeHint().height() + entry.margins.top() + entry.margins.bottom();
}

QSize NaturalShareLayout::total_size(QSize (QLayoutItem::*size)() const) const {
    int width = 0;
    int height = 0;
    for (const Entry& entry : _entries) {
        if (entry.item->isEmpty()) {
            continue;
        }
        const QSize item_size = (entry.item->*size)();
        width = std::max(width, item_size.width() + entry.margins.left() + entry.margins.right());
        height += item_size.height() + entry.margins.top() + entry.margins.bottom();
    }
    const QMargins outer = contentsMargins();
    return {width + outer.left() + outer.right(), height + outer.top() + outer.bottom()};
}

QSize NaturalShareLayout::sizeHint() const {
    return total_size(&QLayoutItem::sizeHint);
}

QSize NaturalShareLayout::minimumSize() const {
    return total_size(&QLayoutItem::minimumSize);
}

void NaturalShareLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // The space not yet handed out; each entry takes its parcel off the edge
    // it is placed against.
    QRect cavity = contentsRect();
    for (auto entry = _entries.begin(); entry != _entries.end(); ++entry) {
        if (entry->item->isEmpty()) {
            continue;
        }
        // Counting starts at the entry itself, so growers is at least 1 whenever a growing entry
        // divides by it. With 200 pixels and two growers of natural heights 50 and 30, the first
        // gets 50 + 120 / 2 = 110; the second then finds 90 left, 60 of it extra, and takes all
        // 90.
        int later_natural = 0;
        int growers = 0;
        for (auto later = entry; later != _entries.end(); ++later) {
            if (later != entry) {
                later_natural += natural_height(*later);
            }
            growers += later->grows && !later->item->isEmpty() ? 1 : 0;
        }
        int parcel = natural_height(*entry);
        const int extra = cavity.height() - parcel - later_natural;
        if (entry->grows && extra > 0) {
            parcel += extra / growers;
        }
        // When height runs short, an entry gets at most what is left, and later ones may get
        // nothing.
        parcel = std::clamp(parcel, 0, std::max(cavity.height(), 0));

        QRect frame = cavity;
        if (entry->edge == Edge::Top) {
            frame.setHeight(parcel);
            cavity.setTop(cavity.top() + parcel);
        } else {
            // QRect's bottom is its last row, hence the + 1: a parcel of 30 from rows 0 to 99
            // covers 70 to 99 and leaves 0 to 69.
            frame.setTop(cavity.bottom() + 1 - parcel);
            cavity.setBottom(cavity.bottom() - parcel);
        }
        QRect inside = frame.marginsRemoved(entry->margins);
        // Margins taller than the parcel would otherwise give a negative height.
        inside.setHeight(std::max(inside.height(), 0));
        entry->item->setGeometry(inside);
    }
}

}  // namespace hobong
