#include "kits/tv_frame/v2_block.h"

#include <algorithm>

namespace {
// Half a pixel of slack, so that rounding of line heights does not push a line off its page.
constexpr qreal kSlack = 0.5;
} // namespace

bool V2Block::layout(QList<V2Line> newLines, qreal newAvail)
{
    const int before = pageCount();
    lines = std::move(newLines);
    avail = newAvail;
    tops = {0.0};
    tops.reserve(lines.size() + 1);
    for (const V2Line &line : lines)
        tops.append(tops.last() + line.height);

    starts = {0};
    const qreal limit = avail + kSlack;
    qreal pageTop = 0;
    const int n = int(lines.size());
    for (int i = 0; i < n; ++i) {
        // A line taller than the block gets a page of its own; a page never starts empty.
        if (tops[i + 1] - pageTop > limit && tops[i] > pageTop + kSlack) {
            starts.append(i);
            pageTop = tops[i];
        }
    }
    // The last page shows as many lines as fit, even when they were on the page before.
    if (starts.size() >= 2 && n > 0) {
        for (int i = 0; i < n; ++i) {
            if (tops.last() - tops[i] <= limit) {
                starts.last() = std::max(i, starts[starts.size() - 2] + 1);
                break;
            }
        }
    }
    if (page < 0 || page >= pageCount())
        page = 0;
    return pageCount() != before;
}

std::pair<int, int> V2Block::range(int p) const
{
    const int n = int(lines.size());
    if (n == 0)
        return {0, 0};
    const int start = starts[std::clamp(p, 0, pageCount() - 1)];
    int i = start;
    while (i < n && tops[i + 1] - tops[start] <= avail + kSlack)
        ++i;
    return {start, std::max(i, std::min(start + 1, n))};
}

int V2Block::pageOf(int line) const
{
    int found = 0;
    for (int p = 0; p < pageCount(); ++p) {
        if (starts[p] <= line)
            found = p;
    }
    return found;
}

qreal V2Block::topOf(int i) const
{
    return i >= 0 && i < tops.size() ? tops[i] : 0;
}
