// The factory V3 view's frame: the header with the stage summary, the process chips, one
// column per chosen process (its block over its orders' materials) and the footer's status.
#include "core/detach.h"
#include "kits/tv_presentation/factory_v3/factory_v3_view.h"

namespace fv3_frame {

constexpr QRgb kNavy = 0xFF10264C;
constexpr QRgb kSlate = 0xFF64748B;
constexpr QRgb kChipLine = 0xFFDCE6F2;
constexpr qreal kHeroButton = 34;

/// The orders of a process in board order: running, paused, waiting.
QList<std::pair<QString, kjson::Object>> orders(const kjson::Object &process)
{
    QList<std::pair<QString, kjson::Object>> out;
    // The list name travels with each order, so callers can tell which state it came from. Within
    // a list the payload's order is kept: running [7, 9] and waiting [4] give 7, 9, 4. Missing
    // lists add nothing.
    for (const char *list : {"running", "paused", "waiting"}) {
        for (const kjson::Object &order : kjson::objects(process, list))
            out.append({QString::fromLatin1(list), order});
    }
    return out;
}

} // namespace fv3_frame

// Collects the parts from left to right: lead items, title, live stage summary, then the two
// buttons. The summary refreshes itself on ticks, while the other texts are fixed until the next
// build.
V2Item *FactoryV3View::header(const VaduMetrics &m)
{
    QList<V2Item *> items = heroLead();
    const QString kicker = t(QStringLiteral("kicker"));
    const QString subtitle = t(QStringLiteral("subtitle"));
    // The separator is added just when there is a subtitle, so a lone kicker does not end in a
    // dot.
    items << heroTitle(m, subtitle.isEmpty() ? kicker : kicker + QStringLiteral(" · ") + subtitle,
                       t(QStringLiteral("title")));
    V2Item *sum = stSum(m);
    items << sum;
    // The press counts as activity before the page is loaded. The load is handed to kDetach(), as
    // the button's handler does not use its result.
    V2Item *refresh = heroBtn(
        VaduIcon{0xF2F1}, t(QStringLiteral("refresh")),
        [this] {
            touch();
            kDetach(load(), QStringLiteral("loading a TV page"));
        },
        fv3_frame::kHeroButton);
    refresh->setObjectName(QStringLiteral("fv3-refresh"));
    // Icon and label are chosen from m_paused at build time, so the button shows its new state
    // after the header has been built again.
    V2Item *pause = heroBtn(
        m_paused ? VaduIcon{0xF04B} : VaduIcon{0xF04C},
        t(m_paused ? QStringLiteral("resume") : QStringLiteral("pause")), [this] { togglePause(); },
        fv3_frame::kHeroButton);
    pause->setObjectName(QStringLiteral("fv3-pause"));
    items << heroSide(m, {refresh, pause});
    return heroBox(m, items);
}

// Builds one chip per process, followed by the notice line. The same list of actions serves the
// remote cursor and the taps, so both ways of choosing follow the same rules.
V2Item *FactoryV3View::chips(const VaduMetrics &m)
{
    const QList<kjson::Object> all = procs();
    QList<std::function<void()>> cells;
    for (const kjson::Object &process : all) {
        const QString key = kjson::textOrJson(kjson::at(process, "key"));
        // Toggles the process on a copy of the selection. The last chosen process cannot be
        // removed, and a new one is ignored once maxColumns() is reached. With [a] chosen,
        // pressing a changes nothing and pressing b gives [a, b]; pressing a again then gives [b].
        cells << [this, key] {
            touch();
            QStringList next = m_sel;
            if (next.contains(key)) {
                if (next.size() > 1)
                    next.removeAll(key);
            } else if (next.size() < maxColumns()) {
                next << key;
            }
            // Presses that were refused leave the copy equal to m_sel, so pick() is not called for
            // them.
            if (next != m_sel)
                pick(next);
        };
    }
    // cells and all have the same order, so the returned index can be compared with i in the loop
    // below.
    const std::optional<int> at = staticLine(kChips, cells);
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("fv3-chips"));
    for (int i = 0; i < all.size(); ++i) {
        const QString key = kjson::textOrJson(kjson::at(all[i], "key"));
        const bool on = m_sel.contains(key);
        const factory_v3::Pc colours = pc(key);
        auto *chip = new V2Box;
        chip->setObjectName(QStringLiteral("fv3-chip-") + key);
        chip->radius = 999;
        chip->padding = QMarginsF(10, 4, 12, 4);
        // A chosen chip is filled with the process colour and uses its contrast colour for text;
        // the others are white with the glyph in the process colour.
        chip->fill = on ? colours.base : QColor(Qt::white);
        // An empty optional never equals i, so no chip is outlined while the cursor is elsewhere.
        chip->border = at == i ? QColor(0xFF1468E8) : QColor(fv3_frame::kChipLine);
        chip->borderWidth = at == i ? 3 : 1;
        auto *inner = new V2Strip;
        const QColor ink = on ? colours.on : QColor(fv3_frame::kNavy);
        inner->add(factory_common::stageGlyphItem(icon(kjson::at(all[i], "icon")), m.fsS(),
                                                  on ? ink : colours.base));
        inner->add(
            new V2Text(kjson::textOrJson(kjson::at(all[i], "label")), v2Style(m.fsS(), 800, ink)),
            6);
        chip->setChild(inner);
        chip->fit();
        const std::function<void()> action = cells[i];
        chip->setOnTap(action);
        strip->add(chip, i == 0 ? 0 : 6);
    }
    // Starts with the present notice, because the signal reports later changes only.
    auto *notice =
        new V2LiveText(m_live->notice(), v2Style(m.fsS(), 700, QColor(fv3_frame::kSlate)));
    notice->setObjectName(QStringLiteral("fv3-notice"));
    // The text item is the context object of the connection, so Qt drops the connection when the
    // item is deleted and the captured pointer is not used after that.
    connect(m_live, &factory_v3::Live::noticeChanged, notice,
            [notice, live = m_live] { notice->setText(live->notice()); });
    notice->flex = 1;
    strip->add(notice, 12);
    return strip;
}

// Builds the column for the process at this position of m_sel. A position out of range or a key
// missing from the payload gives an empty process, and the blocks then come out without orders.
V2Item *FactoryV3View::column(const VaduMetrics &m, int index, qreal height)
{
    const QString key = m_sel.value(index);
    const kjson::Object process = proc(key).value_or(kjson::Object());
    const factory_v3::Pc colours = pc(key);
    const QList<std::pair<QString, kjson::Object>> list = fv3_frame::orders(process);
    const qreal gap = m.gap();
    // The process block takes 62 percent of the height after the gap: with a height of 1010 and a
    // gap of 10 it gets 620, and the materials get 380. The single-column form below replaces this
    // with the full height.
    const qreal procH = (height - gap) * 0.62;

    V2Item *procBlock = ordersBlock(m, index, process, colours);
    procBlock->resize({procBlock->size().width(), procH});

    // The materials of the column's orders: one line per ticket with its materials' state.
    const kjson::Object byTicket = kjson::object(kjson::at(p(), "materials_by_ticket"));
    // Counts orders that have materials, not the materials themselves. The block's line builder
    // skips orders by the same test, so the number in the header equals the number of lines.
    qsizetype tickets = 0;
    for (const auto &[kind, order] : list) {
        // materials_by_ticket is keyed by the order id written as text: order 57 is looked up
        // under "57".
        Q_UNUSED(kind)
        const QString id = QString::number(kjson::integer(kjson::at(order, "id")));
        tickets += kjson::objects(byTicket, id.toStdString()).isEmpty() ? 0 : 1;
    }
    V2Item *matBlock = v2Block(
        m, QString::number(tickets), t(QStringLiteral("mat_empty")), VaduIcon{0xF466},
        QStringLiteral("mat%1").arg(index),
        [this, m, list, byTicket](qreal) {
            QList<V2Line> lines;
            for (const auto &[kind, order] : list) {
                const qint64 id = kjson::integer(kjson::at(order, "id"));
                const QList<kjson::Object> items =
                    kjson::objects(byTicket, QString::number(id).toStdString());
                if (items.isEmpty())
                    continue;
                // Each material becomes "name · state", and the parts are joined with " / " into
                // one line, for example "Glue · ordered / Oak · in stock".
                QStringList parts;
                for (const kjson::Object &item : items)
                    parts << kjson::textOrJson(kjson::at(item, "item")) + QStringLiteral(" · ") +
                                 kjson::textOrJson(kjson::at(item, "state_label"));
                V2Line line;
                line.height = m.row() * 0.8;
                // The remote's action and the row's tap below call openOrder() with the same
                // arguments, so both open the same thing.
                line.cells = {[this, id] { openOrder(id, true); }};
                const QString code = kjson::textOrJson(kjson::at(order, "code"));
                line.builder = [this, m, code, parts, id](std::optional<int> cell, QSizeF size,
                                                          QGraphicsItem *owner) -> QGraphicsItem * {
                    V2Row::Config config;
                    config.child = new V2Text(
                        QList<V2Span>{V2Span{code + QStringLiteral("  "), {}, 900, {}},
                                      V2Span{parts.join(QStringLiteral(" / ")), {}, 600, {}}},
                        v2Style(m.fsS(), 600, QColor(fv3_frame::kNavy)));
                    config.selected = cell.has_value();
                    config.onTap = [this, id] { openOrder(id, true); };
                    config.padding = QMarginsF(10, 3, 8, 3);
                    auto *row = new V2Row(config, owner);
                    row->resize(size);
                    return row;
                };
                lines.append(line);
            }
            return lines;
        },
        t(QStringLiteral("materials")), colours.base);

    if (m_sel.size() == 1) {
        // One column: the process block and its materials side by side.
        auto *pair = new V2Strip;
        pair->setObjectName(QStringLiteral("fv3-column"));
        // Undoes the 62 percent height set above, since both blocks stand at full height here and
        // share the width 62 to 38 instead.
        procBlock->resize({procBlock->size().width(), height});
        procBlock->flex = 62;
        matBlock->resize({matBlock->size().width(), height});
        matBlock->flex = 38;
        pair->add(procBlock);
        pair->add(matBlock, gap);
        return pair;
    }
    auto *col = new V2Column;
    col->setObjectName(QStringLiteral("fv3-column"));
    col->add(procBlock);
    // Takes the remainder rather than 38 percent, so both blocks and the gap add up to the full
    // height.
    matBlock->resize({matBlock->size().width(), height - gap - procH});
    col->add(matBlock, gap);
    return col;
}

V2Item *FactoryV3View::footer(const VaduMetrics &m)
{
    auto *row = new V2Strip;
    row->setObjectName(QStringLiteral("fv3-footer"));
    for (V2Item *item : footLead(m))
        row->add(item);
    V2TextStyle style = footStyle(m);
    style.weight = 700;
    style.color = QColor(fv3_frame::kNavy);
    auto *status = new V2LiveText(m_live->status(), style);
    status->setObjectName(QStringLiteral("fv3-status"));
    // As with the notice, the item is the context object, so the connection ends with the item.
    // The first text was already read when the item was made.
    connect(m_live, &factory_v3::Live::statusChanged, status,
            [status, live = m_live] { status->setText(live->status()); });
    // The status takes the spare width between the lead items and the hints.
    status->flex = 1;
    row->add(status, 14);
    for (V2Item *item : footHint(m))
        row->add(item, 10);
    return row;
}

// Header, chips and footer are built before the board, because their heights decide how much is
// left for it. The footer is then added last, so it ends up below the board.
void FactoryV3View::screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m)
{
    const qreal gap = m.tall() ? 8 : 6;
    auto *page = new V2Column(parent);
    page->setPos(box.topLeft());
    V2Item *head = header(m);
    head->resize({box.width(), head->size().height()});
    page->add(head);
    V2Item *line = chips(m);
    line->resize({box.width(), line->size().height()});
    page->add(line, gap);
    V2Item *foot = footer(m);
    foot->resize({box.width(), foot->size().height()});
    // Three gaps lie between the four parts. A box of 1080 with parts of 90, 40 and 30 and a gap
    // of 8 leaves 896. On a very low screen the result stops at 0 instead of going negative.
    const qreal boardH =
        std::max<qreal>(0, box.height() - head->size().height() - line->size().height() -
                               foot->size().height() - 3 * gap);
    auto *board = new V2Strip;
    board->setObjectName(QStringLiteral("fv3-board"));
    const int n = int(m_sel.size());
    // With no process chosen, the message fills the board and the column loop below does not run.
    if (n == 0) {
        V2Item *empty = v2Empty(m, t(QStringLiteral("no_columns")), VaduIcon{0xF013});
        empty->resize({box.width(), boardH});
        board->add(empty);
    }
    // The test for n avoids a division by zero. Three columns in 1924 with a gap of 8 get (1924 -
    // 16) / 3 = 636 each.
    const qreal colW = n > 0 ? (box.width() - gap * (n - 1)) / n : 0;
    for (int i = 0; i < n; ++i) {
        V2Item *col = column(m, i, boardH);
        // column() knows just the height, so the width is set here.
        col->resize({colW, boardH});
        board->add(col, i == 0 ? 0 : gap);
    }
    board->resize({box.width(), boardH});
    page->add(board, gap);
    page->add(foot, gap);
    page->resize(box.size());
}
