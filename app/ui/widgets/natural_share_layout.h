// A layout that stacks widgets against the top or bottom edge, each at its
// natural height, and shares the height left over equally among the growers.
#pragma once

#include <QLayout>
#include <QMargins>
#include <vector>

namespace hobong {

class NaturalShareLayout : public QLayout {
public:
    enum class Edge { Top, Bottom };

    explicit NaturalShareLayout(QWidget* parent = nullptr);
    ~NaturalShareLayout() override;

    // Places widget against edge, below (Top) or above (Bottom) what was
    // placed there before, filling the width less the margins. Items are
    // served in the order they were added when the height runs short.
    void add(QWidget* widget, Edge edge, const QMargins& margins, bool grows);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        Edge edge;
        QMargins margins;
        bool grows;
    };

    // Natural height of an entry with its margins.
    static int natural_height(const Entry& entry);
    QSize total_size(QSize (QLayoutItem::*size)() const) const;

    std::vector<Entry> _entries;
};

}  // namespace hobong
