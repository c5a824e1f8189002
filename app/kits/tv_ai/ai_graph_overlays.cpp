// The knowledge graph's overlays over the painted graph and its top bar: the info card (the
// highlighted note, or the brain of a brain shot), the live feed of the last learning events
// and the brain legend; their texts.
#include "kits/tv_ai/ai_graph.h"
#include "ui/kit/wrapped_layout.h"

#include <QDateTime>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ai_graph_overlays {

QColor withOpacity(QRgb color, double opacity)
{
    QColor c = QColor::fromRgba(color);
    // Replaces whatever alpha the colour carried; the two are not multiplied.
    c.setAlphaF(float(aiClamp(opacity, 0, 1)));
    return c;
}

// One run of a line: a text in a style.
struct Run {
    QString text;
    AiTextStyle style;
};

// Paints runs side by side from `at`, each cut to what is left of `width`; the line's height.
double drawRuns(QPainter &p, AiLabelCache &cache, const QList<Run> &runs, QPointF at, double width,
                bool paint)
{
    // With `paint` false the same labels are fetched and measured but not drawn, so a measuring
    // pass and a painting pass agree on the height.
    double x = 0;
    double height = 0;
    for (const Run &run : runs) {
        // In a width of 100, a first run 70 wide leaves 30 for the second. Runs left with one
        // pixel or less are skipped.
        const double rest = width - x;
        if (run.text.isEmpty() || rest <= 1)
            continue;
        AiLabel &label = cache.get(run.text, run.style, rest);
        if (paint)
            label.draw(p, QPointF(at.x() + x, at.y()));
        x += label.size.width();
        height = std::max(height, label.size.height());
    }
    // A line whose runs are all empty still takes the height of its first run's font, so the lines
    // below it do not move up. An empty list takes none.
    if (height == 0 && !runs.isEmpty())
        height = QFontMetricsF(runs.front().style.font()).height();
    return height;
}

// A title on at most two lines of `width`, the second cut with "…"; the height used.
double drawTitle(QPainter &p, const QString &text, const QFont &font, QColor color, QPointF at,
                 double width, bool paint)
{
    if (text.isEmpty() || width <= 1)
        return 0;
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    QStringList lines;
    for (int n = 0; n < 2; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        QString part = text.mid(line.textStart(), line.textLength());
        // Only the second line can be cut, and it is elided from the whole remaining text rather
        // than from its own wrapped part, so the "…" shows whenever more text follows.
        if (n == 1 && line.textStart() + line.textLength() < text.size())
            part = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        lines.append(part.trimmed());
    }
    layout.endLayout();
    if (paint) {
        p.setFont(font);
        p.setPen(color);
        // Each string is already broken to fit, and the single-line flag keeps the painter from
        // breaking it again.
        for (qsizetype i = 0; i < lines.size(); ++i)
            p.drawText(QRectF(at.x(), at.y() + double(i) * metrics.lineSpacing(), width,
                              metrics.lineSpacing()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines.at(i));
    }
    return double(lines.size()) * metrics.lineSpacing();
}

// Gives the plain text of a line for the overlay record, uncut even where the painted line was
// shortened.
QString joined(const QList<Run> &runs)
{
    QString out;
    for (const Run &run : runs)
        out += run.text;
    return out;
}

} // namespace ai_graph_overlays

// ---- Texts

QString VuridudGraphViewState::_vaultText(int vault, const QString &key) const
{
    // An index out of range yields an empty text, so callers can pass one on without checking it
    // first.
    if (vault < 0 || vault >= _vaults.size())
        return {};
    return _vaults.at(vault).text(key);
}

QString VuridudGraphViewState::_nodeHead(int node) const
{
    if (node < 0 || std::size_t(node) >= _nodes.size())
        return {};
    const AiGraphNode &n = _nodes[std::size_t(node)];
    QString head = _vaultText(n.vault, QStringLiteral("icon")) + u' ' +
                   _vaultText(n.vault, QStringLiteral("name"));
    if (n.level >= 1)
        head += QStringLiteral(" · ") + _tr(QStringLiteral("hub"));
    return head;
}

QString VuridudGraphViewState::_nodeMeta(int node) const
{
    if (node < 0 || std::size_t(node) >= _nodes.size())
        return {};
    // The adjacency list may be shorter than the node list; a node beyond its end counts as having
    // no neighbours.
    const std::size_t links = std::size_t(node) < _adj.size() ? _adj[std::size_t(node)].size() : 0;
    QString meta = _tr(QStringLiteral("neighbors"), {{QStringLiteral("n"), aiFmt(double(links))}});
    const QString date = _cardDate(_nodes[std::size_t(node)].time);
    if (!date.isEmpty())
        meta += QStringLiteral(" · ") + date;
    return meta;
}

QString VuridudGraphViewState::_vaultCount(int vault) const
{
    if (vault < 0 || vault >= _vaults.size())
        return {};
    // Counts over all nodes on each call, hubs included.
    const auto notes = std::count_if(_nodes.begin(), _nodes.end(),
                                     [vault](const AiGraphNode &n) { return n.vault == vault; });
    QString out = aiFmt(double(notes)) + u' ' + _tr(QStringLiteral("notes"));
    const auto found = _today.byVault.constFind(_vaultText(vault, QStringLiteral("key")));
    // A missing, infinite or NaN value counts as 0 and fractions are cut off: 2.9 shows as +2,
    // while 0.9 adds nothing to the text.
    const double count =
        found != _today.byVault.cend() && std::isfinite(*found) ? std::trunc(*found) : 0;
    if (count >= 1)
        out += QStringLiteral(" · +") + aiFmt(count) + u' ' + _tr(QStringLiteral("today"));
    return out;
}

QString VuridudGraphViewState::_cardDate(double seconds)
{
    // The negated comparison also turns away NaN. The upper bound keeps the milliseconds at 1e17
    // or less, well inside a 64-bit integer.
    if (!(seconds > 0) || !std::isfinite(seconds) || seconds > 1e14)
        return {};
    const qint64 ms = std::llround(seconds * 1000);
    // Adds nine hours to UTC and reads the date from the result, so the day does not depend on the
    // machine's time zone. 54000 seconds is 15:00 UTC on the first day of the epoch and gives the
    // second day.
    const QDateTime japan = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).addSecs(9 * 3600);
    const QDate day = japan.date();
    return QString::number(day.year()) + u'-' + aikit::_2(day.month()) + u'-' +
           aikit::_2(day.day());
}

QString VuridudGraphViewState::_feedTime(const QString &at)
{
    // Takes the five characters from index 11, so "yyyy-mm-ddThh:mm" gives "hh:mm". Shorter texts
    // give an empty string, and no time zone is applied.
    return at.size() < 16 ? QString() : at.mid(11, 5);
}

// ---- Painting

void VuridudGraphViewState::paintOverlays(AiCanvas &canvas, QSizeF size, double s, double barHeight)
{
    namespace ov = ai_graph_overlays;
    QPainter &p = canvas.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Collects what is shown while painting and replaces `m_overlays` only at the end, so the
    // texts and rectangles there belong to one pass.
    AiGraphOverlays out;
    const double W = size.width();
    const double H = size.height();
    const double margin = 24 * s;
    const QRgb text = graph_style::kLabel;
    const auto style = [](double px, QRgb color, int weight = 400) {
        return AiTextStyle{px, QColor::fromRgba(color), weight};
    };

    // Side by side when the card keeps a useful width beside the feed; else stacked, each as
    // wide as the screen allows.
    const bool wide = W - 560 * s >= 320 * s;
    // At s = 1 the side-by-side form starts at a width of 880 with a card of 320, and the card
    // stops growing at 760. The 560 held back covers the feed's 470, both margins and a gap of 42.
    const double cardW = wide ? std::min(760 * s, W - 560 * s) : std::max(0.0, W - 2 * margin);
    const double feedW = std::min(470 * s, std::max(0.0, W - 2 * margin));

    // 1. The info card.
    const bool nodeCard = _hl >= 0 && std::size_t(_hl) < _nodes.size();
    // A highlighted node wins over the vault of the current shot, so at most one card appears.
    const bool vaultCard =
        !nodeCard && _shot == u"vault" && _tourVault >= 0 && _tourVault < _vaults.size();
    // Without a card this stays at the bottom margin; otherwise it becomes the card's upper edge,
    // which the feed and the legend use to keep clear of it.
    double cardTop = H - margin;
    if ((nodeCard || vaultCard) && cardW > 40 * s) {
        const double pad = 18 * s;
        const double inner = cardW - 2 * pad;
        QList<QList<ov::Run>> lines;
        QString title;
        QRgb color = 0;
        if (nodeCard) {
            const AiGraphNode &node = _nodes[std::size_t(_hl)];
            color = _vaultColor(node.vault);
            lines.append({{_nodeHead(_hl), style(16 * s, color, 700)}});
            // Kept apart from `lines` because the title may wrap; `layoutCard` places it after the
            // first line.
            title = node.title;
            lines.append({{_nodeMeta(_hl), style(15 * s, graph_style::kGrey)}});
        } else {
            color = aiHex(_vaultText(_tourVault, QStringLiteral("color"))).rgba();
            lines.append(
                {{_vaultText(_tourVault, QStringLiteral("icon")) + u' ' +
                      _vaultText(_tourVault, QStringLiteral("name")) + QStringLiteral("  "),
                  style(24 * s, graph_style::kWhite, 700)},
                 {_vaultCount(_tourVault), style(17 * s, color, 700)}});
            // Each key is used twice: translated as the label, and as the name of the vault's own
            // text.
            for (const char *key : {"what", "how", "use"}) {
                lines.append(
                    {{_tr(QLatin1String(key)) + QStringLiteral("  "), style(15 * s, color, 700)},
                     {_vaultText(_tourVault, QLatin1String(key)), style(15 * s, text)}});
            }
        }
        const QFont titleFont = vaduFont(26 * s, 700);
        // Runs once to measure and once to paint. The background needs the height before any text
        // is drawn, so both passes must take the same steps.
        const auto layoutCard = [&](double top, bool paint) {
            double y = top + pad;
            const double x = margin + pad;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                y += ov::drawRuns(p, _labelCache, lines.at(i), QPointF(x, y), inner, paint);
                if (nodeCard && i == 0) {
                    y += 4 * s;
                    y += ov::drawTitle(p, title, titleFont, QColor::fromRgba(graph_style::kWhite),
                                       QPointF(x, y), inner, paint);
                }
                y += 6 * s;
            }
            // Takes back the gap after the last line and adds the lower padding. At s = 1, four
            // lines of 20 make 18 + 4 × 26 - 6 + 18 = 134.
            return y - 6 * s + pad - top;
        };
        const double height = layoutCard(0, false);
        const QRectF rect(margin, H - margin - height, cardW, height);
        p.setPen(QPen(ov::withOpacity(color, 0.65), 1.5 * s));
        p.setBrush(ov::withOpacity(graph_style::kCard, 0.94));
        p.drawRoundedRect(rect, 14 * s, 14 * s);
        // Has to come after the rounded rectangle, which would otherwise cover the text.
        layoutCard(rect.top(), true);
        out.card = nodeCard ? AiGraphOverlays::Card::node : AiGraphOverlays::Card::vault;
        out.cardRect = rect;
        out.cardColor = color;
        // Records the lines in painted order, with the node's title second.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            out.cardLines.append(ov::joined(lines.at(i)));
            if (nodeCard && i == 0)
                out.cardLines.append(title);
        }
        cardTop = rect.top();
    }

    // 2. The live feed.
    {
        const double rowH = 44 * s;
        const double rowGap = 6 * s;
        const double titleH = 30 * s;
        // An empty feed still reserves one row, where its message goes.
        const int rows = std::max<int>(1, int(_feed.size()));
        // There is one gap fewer than there are rows: three rows at s = 1 need 30 + 3 × 50 - 6 =
        // 174.
        const double feedH = titleH + rows * (rowH + rowGap) - rowGap;
        // The feed grows upward from this edge. In the stacked form it sits 12 units above the
        // card, so the card must be laid out first.
        const double bottom =
            !wide && out.card != AiGraphOverlays::Card::none ? cardTop - 12 * s : H - margin;
        const QRectF rect(W - margin - feedW, bottom - feedH, feedW, feedH);
        out.feedRect = rect;
        out.feedTitle = QStringLiteral("⚡ ") + _tr(QStringLiteral("feed_title"));
        ov::drawRuns(p, _labelCache, {{out.feedTitle, style(17 * s, graph_style::kWhite, 700)}},
                     QPointF(rect.left(), rect.top() + 2 * s), feedW, true);
        double y = rect.top() + titleH;
        if (_feed.empty()) {
            const QString empty = _tr(QStringLiteral("feed_empty"));
            ov::drawRuns(p, _labelCache, {{empty, style(15 * s, graph_style::kGrey)}},
                         QPointF(rect.left(), y + 10 * s), feedW, true);
            out.feedRows.append(empty);
        }
        for (const ai_graph_data::GraphEvent &item : _feed) {
            const QRgb color = _vaultColor(_vaultIndex(item.vault.text()));
            const QRectF row(rect.left(), y, feedW, rowH);
            p.setPen(Qt::NoPen);
            p.setBrush(ov::withOpacity(graph_style::kCard, 0.9));
            p.drawRoundedRect(row, 8 * s, 8 * s);
            p.setBrush(QColor::fromRgba(color));
            // The vault's colour strip lies over the left edge of the row, so it is painted after
            // the row's background.
            p.drawRoundedRect(QRectF(row.left(), row.top(), 5 * s, rowH), 2.5 * s, 2.5 * s);
            const QString time = _feedTime(item.at.text());
            const QString kind = _tr(QStringLiteral("ev_") + item.kind.text());
            const QString title = item.title.text();
            QList<ov::Run> runs;
            // Without a time the row starts with the kind, but the recorded text keeps its first
            // field empty: "|kind|title".
            if (!time.isEmpty())
                runs.append({time + QStringLiteral("  "), style(14 * s, graph_style::kGrey)});
            runs.append({kind + QStringLiteral("  "), style(15 * s, color, 700)});
            runs.append({title, style(15 * s, text)});
            // Rows are centred by the bold font of the kind, so their text sits at the same height
            // with or without a time.
            const double lineH = QFontMetricsF(vaduFont(15 * s, 700)).height();
            // The text starts 16 units in, clear of the colour strip, and the 26 taken off the
            // width leaves 10 free on the right.
            ov::drawRuns(p, _labelCache, runs, QPointF(row.left() + 16 * s, y + (rowH - lineH) / 2),
                         feedW - 26 * s, true);
            out.feedRows.append(time + u'|' + kind + u'|' + title);
            y += rowH + rowGap;
        }
    }

    // 3. The brain legend, under the top bar, above whatever stands at the bottom left.
    {
        const double lineH = 26 * s;
        const double top = std::max(96 * s, barHeight + 12 * s);
        // The legend ends 12 units above the card if there is one, else above the stacked feed,
        // else above the bottom margin. This needs both to be placed already.
        const double limit = (out.card != AiGraphOverlays::Card::none ? cardTop
                              : !wide                                 ? out.feedRect.top()
                                                                      : H - margin) -
                             12 * s;
        const double width = std::min(360 * s, std::max(0.0, W - 2 * margin));
        double y = top;
        for (qsizetype v = 0; v < _vaults.size(); ++v) {
            // In the overview shot no vault stands out, even if a tour index is still set.
            const bool chosen = v == _tourVault && _shot != u"overview";
            const QRgb color = chosen ? graph_style::kWhite : graph_style::kGrey;
            const QString name = _vaultText(int(v), QStringLiteral("name"));
            out.legend.append(name);
            out.legendColors.append(color);
            out.legendBold.append(chosen);
            // A vault without room is recorded but not painted. `y` stays put, so the later ones
            // are left out as well: from 96 with a limit of 160, rows end at 122 and 148, and a
            // third would reach 174.
            if (y + lineH > limit)
                continue;
            const double d = 10 * s;
            p.setPen(Qt::NoPen);
            p.setBrush(aiHex(_vaultText(int(v), QStringLiteral("color"))));
            p.drawEllipse(QRectF(margin, y + (lineH - d) / 2, d, d));
            const AiTextStyle look = style(15 * s, color, chosen ? 700 : 400);
            const double textH = QFontMetricsF(look.font()).height();
            ov::drawRuns(p, _labelCache, {{name, look}},
                         QPointF(margin + d + 10 * s, y + (lineH - textH) / 2), width - d - 10 * s,
                         true);
            y += lineH;
        }
        // Covers only the painted rows, so its height is zero when none fitted.
        out.legendRect = QRectF(margin, top, width, y - top);
    }
    p.restore();
    m_overlays = std::move(out);
}
