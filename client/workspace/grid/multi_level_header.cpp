/*
 * A horizontal header whose captions split at '|' into levels. layoutCells turns captions and
 * hidden flags into cells spanning sections and levels, measureLevelHeights sizes each level from
 * those cells, and the grid passes the result to setLevelHeights. Painting takes its level count
 * from the heights set, not from the captions, so the heights must match the current captions.
 * Cells are rebuilt from the model's captions on every paint.
 */
#include "multi_level_header.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>
#include <numeric>

namespace vexo::grid {

namespace {

constexpr int kPadX = 3;
constexpr int kPadY = 2;

// Parts 0 through `through` must match; a missing part reads as empty text.
bool samePrefix(const QStringList& a, const QStringList& b, int through) {
    for (int i = 0; i <= through; ++i)
        if (a.value(i) != b.value(i)) return false;
    return true;
}

}  // namespace

MultiLevelHeaderView::MultiLevelHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsMovable(false);
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // One level until the grid sets heights: a line of text plus padding.
    levelHeights_ = {fontMetrics().height() + 2 * kPadY + 2};
}

int MultiLevelHeaderView::levelCount(const QStringList& titles, const std::vector<bool>& hidden) {
    // At least one level; "A|B|C" needs three. Hidden columns do not count.
    int levels = 1;
    for (int i = 0; i < titles.size(); ++i)
        if (!(i < static_cast<int>(hidden.size()) && hidden[static_cast<size_t>(i)]))
            levels = std::max(levels, static_cast<int>(titles[i].count('|')) + 1);
    return levels;
}

std::vector<MultiLevelHeaderView::Cell> MultiLevelHeaderView::layoutCells(const QStringList& titles,
                                                                          const std::vector<bool>& hidden,
                                                                          int levels) {
    std::vector<QStringList> parts(static_cast<size_t>(titles.size()));
    for (int i = 0; i < titles.size(); ++i) parts[static_cast<size_t>(i)] = titles[i].split('|');
    auto isHidden = [&](int i) { return i < static_cast<int>(hidden.size()) && hidden[static_cast<size_t>(i)]; };

    std::vector<Cell> cells;
    for (int level = 0; level < levels; ++level) {
        int previous = -1;  // last visible section at this level
        int open = -1;      // the upper cell that section started or joined
        for (int i = 0; i < titles.size(); ++i) {
            if (isHidden(i)) continue;
            const QStringList& p = parts[static_cast<size_t>(i)];
            const int last = static_cast<int>(p.size()) - 1;
            // This column's parts ended higher up: its bottom cell already spans this level, and
            // no later column may join a cell across it.
            if (level > last) {
                open = -1;  // covered by this column's own bottom cell
            } else if (level == last) {
                cells.push_back({i, i, level, levels - 1, p[level]});
                open = -1;
            } else if (open >= 0 && samePrefix(parts[static_cast<size_t>(previous)], p, level)) {
                cells[static_cast<size_t>(open)].last = i;
            } else {
                cells.push_back({i, i, level, level, p[level]});
                open = static_cast<int>(cells.size()) - 1;
            }
            // Hidden columns leave previous unchanged, so columns on either side of one still
            // join.
            previous = i;
        }
    }
    return cells;
}

QVector<int> MultiLevelHeaderView::measureLevelHeights(const QStringList& titles, const std::vector<int>& widths,
                                                       const std::vector<bool>& hidden, const QFontMetrics& fm,
                                                       int maxLines, const std::vector<bool>& vertical) {
    const int levels = levelCount(titles, hidden);
    const int line = fm.height();
    QVector<int> heights(levels, line + 2 * kPadY + 2);
    const std::vector<Cell> cells = layoutCells(titles, hidden, levels);
    auto needed = [&](const Cell& c) {
        // A turned caption is one line as long as the cell is high.
        if (c.first == c.last && c.bottomLevel == levels - 1 && c.first < static_cast<int>(vertical.size()) &&
            vertical[static_cast<size_t>(c.first)])
            return std::min(fm.horizontalAdvance(c.text), kMaxVerticalLength) + 2 * kPadX + 2;
        // Otherwise the caption wraps at words across the visible width it spans, minus padding,
        // and is capped at maxLines lines.
        int width = 0;
        for (int i = c.first; i <= c.last; ++i)
            if (!(i < static_cast<int>(hidden.size()) && hidden[static_cast<size_t>(i)]))
                width += i < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(i)] : 0;
        const QRect r = fm.boundingRect(QRect(0, 0, std::max(width - 2 * kPadX, 1), line * maxLines),
                                        Qt::AlignCenter | Qt::TextWordWrap, c.text);
        return std::min(r.height(), line * maxLines) + 2 * kPadY + 2;
    };
    // One-level cells first; a cell over several levels then tops up the lowest one.
    for (const Cell& c : cells)
        if (c.topLevel == c.bottomLevel) heights[c.topLevel] = std::max(heights[c.topLevel], needed(c));
    for (const Cell& c : cells) {
        if (c.topLevel == c.bottomLevel) continue;
        int have = 0;
        for (int l = c.topLevel; l <= c.bottomLevel; ++l) have += heights[l];
        // Example: levels of 20 and 20 under a cell needing 50 leave it 10 short, so the bottom
        // level becomes 30.
        if (const int more = needed(c) - have; more > 0) heights[c.bottomLevel] += more;
    }
    return heights;
}

void MultiLevelHeaderView::setLevelHeights(const QVector<int>& heights) {
    // Unchanged or empty heights are ignored; an empty list would leave no levels.
    if (heights == levelHeights_ || heights.isEmpty()) return;
    levelHeights_ = heights;
    const int total = std::accumulate(heights.begin(), heights.end(), 0);
    // Minimum and maximum together pin the header to exactly the levels' total, so the view lays
    // out the new height.
    setMinimumHeight(total);
    setMaximumHeight(total);
    updateGeometry();
    viewport()->update();
}

void MultiLevelHeaderView::setVerticalSections(const std::vector<bool>& vertical) {
    if (vertical == vertical_) return;
    vertical_ = vertical;
    viewport()->update();
}

bool MultiLevelHeaderView::isVerticalSection(int logical) const {
    return logical >= 0 && logical < static_cast<int>(vertical_.size()) && vertical_[static_cast<size_t>(logical)];
}

bool MultiLevelHeaderView::isVerticalCell(const Cell& cell) const {
    // Only a single-column cell reaching the bottom level turns; spanning upper cells stay
    // horizontal.
    return cell.first == cell.last && cell.bottomLevel == levels() - 1 && isVerticalSection(cell.first);
}

QStringList MultiLevelHeaderView::titles() const {
    QStringList out;
    if (!model()) return out;
    for (int i = 0; i < count(); ++i) out << model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

std::vector<MultiLevelHeaderView::Cell> MultiLevelHeaderView::cells() const {
    std::vector<bool> hidden(static_cast<size_t>(count()));
    // Hidden flags are read on each call, so cells follow hiding without being told.
    for (int i = 0; i < count(); ++i) hidden[static_cast<size_t>(i)] = isSectionHidden(i);
    return layoutCells(titles(), hidden, levels());
}

MultiLevelHeaderView::Cell MultiLevelHeaderView::cellAt(int logical, int level) const {
    for (const Cell& c : cells())
        if (c.first <= logical && logical <= c.last && c.topLevel <= level && level <= c.bottomLevel) return c;
    // A hidden section, or a level outside the layout, gets an empty one-section cell.
    return {logical, logical, level, level, {}};
}

QRect MultiLevelHeaderView::cellRect(const Cell& cell) const {
    int top = 0;
    for (int l = 0; l < cell.topLevel && l < levels(); ++l) top += levelHeights_[l];
    int height = 0;
    for (int l = cell.topLevel; l <= cell.bottomLevel && l < levels(); ++l) height += levelHeights_[l];
    int first = cell.first, last = cell.last;
    while (first < last && isSectionHidden(first)) ++first;
    while (last > first && isSectionHidden(last)) --last;
    const int left = sectionViewportPosition(first);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    return QRect(left, top, right - left, height);
}

QSize MultiLevelHeaderView::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    // The height is the levels' total, whatever the base suggests.
    s.setHeight(std::accumulate(levelHeights_.begin(), levelHeights_.end(), 0));
    return s;
}

void MultiLevelHeaderView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().button());
    for (const Cell& cell : cells()) {
        const QRect r = cellRect(cell);
        // Cells outside the repainted area, or with no width, are skipped.
        if (!r.intersects(area) || r.width() <= 0) continue;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = r;
        opt.section = cell.first;
        opt.position = QStyleOptionHeader::Middle;
        opt.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, &painter, this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.setPen(palette().color(QPalette::ButtonText));
        if (isVerticalCell(cell)) {
            // Turned a quarter to the left: the text starts at the bottom and reads upwards.
            painter.save();
            // With the origin at the bottom-left corner and the axes turned -90 degrees, x runs up
            // the cell, so the turned rectangle is as wide as the cell is high and the text is
            // elided to fit it.
            painter.translate(r.left(), r.bottom() + 1);
            painter.rotate(-90);
            const QRect turned = QRect(0, 0, r.height(), r.width()).adjusted(kPadX, kPadY, -kPadX, -kPadY);
            painter.drawText(turned, Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(cell.text, Qt::ElideRight, turned.width()));
            painter.restore();
            continue;
        }
        painter.drawText(r.adjusted(kPadX, kPadY, -kPadX, -kPadY), Qt::AlignCenter | Qt::TextWordWrap, cell.text);
    }
}

}  // namespace vexo::grid
