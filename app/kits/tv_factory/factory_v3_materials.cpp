// The factory V3 view's material block: per order at a column's process, one line telling
// whether its materials are late, not released, still to order or when the next delivery is
// due; the line opens the order with its materials first.
#include "core/json_read.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/factory_v3_view.h"
#include "ui/theme/tone_map.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace fv3_mat {

using factory_style::factory_v3_materials::kAmberInk;
using factory_style::factory_v3_materials::kCodeNavy;
using factory_style::factory_v3_materials::kGlyphGrey;
using factory_style::factory_v3_materials::kInk;
using factory_style::factory_v3_materials::kNavy;
using factory_style::factory_v3_materials::kRed;
using factory_style::factory_v3_materials::kSlate;
// Turns the pill's font size into the height of one text line. `Pill` sizes itself with it and
// `lineHeight` reserves the row's room with it, so the two stay in step only while both use this
// constant.
constexpr qreal kPillLineHeight = 1.12;
// The cap that `pillLinesOf` passes on. Text that needs a fourth line is cut with an ellipsis on
// the third, which bounds the height of a material line.
constexpr int kPillLines = 3;

/// The colours of a pill tone: text, background and the line's accent (none: transparent).
KToneColors toneOf(const QString &tone)
{
    // The tones are matched exactly. "late" has the strongest look, and `matPill` also gives it to
    // materials that are not released, so both cases come out white on red.
    if (tone == QLatin1String("late"))
        return {Qt::white, QColor(kRed), QColor(kRed)};
    if (tone == QLatin1String("soon") || tone == QLatin1String("day"))
        return {QColor(kAmberInk), QColor(factory_style::kToneOfLemonChiffon),
                QColor(factory_style::kToneOfOrange)};
    if (tone == QLatin1String("ok"))
        return {QColor(factory_style::kToneOfSeaGreen), QColor(factory_style::kToneOfHoneydew),
                QColor(factory_style::kToneOfSteelBlue)};
    if (tone == QLatin1String("none"))
        return {QColor(factory_style::kToneOfDarkSlateGray),
                QColor(factory_style::kToneOfAliceBlue), Qt::transparent};
    // A tone that matches none of the names above, an empty one included, ends here and gets no
    // accent line.
    return {QColor(factory_style::kToneOfSteelBlue), QColor(factory_style::kToneOfLightCyan),
            Qt::transparent};
}

/// The pill's width: 4.9 % of the frame width, 62..96.
qreal pillWidth(const VaduMetrics &m)
{
    // With a frame 1600 wide, 4.9 % is 78.4 and is taken as it is. Below about 1265 the lower
    // bound of 62 holds, above about 1959 the upper bound of 96.
    return VaduMetrics::clamp(62, m.vw(4.9), 96);
}

QFont pillFont(const VaduMetrics &m)
{
    // The same font must serve the line breaking in `pillLinesOf` and the painting in `Pill`. If
    // they differed, lines broken to fit would no longer match the width they are painted at.
    return vaduFont(m.fsXs(), 900);
}

V2TextStyle style(qreal size, int weight, QColor color, bool tabular = false)
{
    // The line height is fixed at 1.2 because `lineHeight` counts the title and the detail text
    // with that factor. A change here needs the same change there.
    V2TextStyle out = v2Style(size, weight, color, tabular);
    out.lineHeight = 1.2;
    return out;
}

/// The pill: a rounded box P wide holding its text centred, up to three lines.
class Pill final : public V2Item {
public:
    // Takes lines that are already broken and never wraps them itself. They must have been laid
    // out with the same font and for `width` less 8, the room that `paint` leaves between its side
    // insets. `text` serves the inspection property alone.
    Pill(const QString &text, QStringList lines, QFont font, qreal size, qreal width,
         KToneColors tone)
        : m_text(text), m_lines(std::move(lines)), m_font(std::move(font)), m_tone(tone)
    {
        setObjectName(QStringLiteral("fv3-mat-pill"));
        // What it shows, for whoever inspects the scene (tests, pictures).
        setProperty("pillText", m_text);
        setProperty("pillLines", int(m_lines.size()));
        setProperty("pillBackground", m_tone.bg);
        setProperty("pillInk", m_tone.fg);
        m_lineHeight = size * kPillLineHeight;
        // At least one line is counted, so a pill without text still has a visible box. Two lines
        // at size 10 give 2 * 11.2 + 4 = 26.4.
        setSize({width, qreal(std::max<qsizetype>(1, m_lines.size())) * m_lineHeight + 4});
    }
    // The size follows from the text and the constructor's width, so a layout that tries to
    // stretch the pill changes nothing.
    void resize(QSizeF) override {}
    // What it paints, so that a material card whose lines are all the same again shows the
    // picture it kept instead of laying every pill text out once more.
    bool paintKey(V2PaintKey &key) const override
    {
        // Whatever `paint` reads has to be added here, or a kept picture would be shown for a pill
        // that looks different. `m_text` is left out because `paint` draws `m_lines`.
        key.add(m_size);
        key.add(m_lineHeight);
        key.add(m_font.key());
        key.add(m_tone.fg);
        key.add(m_tone.bg);
        key.add(m_lines.size());
        for (const QString &line : m_lines)
            key.add(line);
        return true;
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_tone.bg);
        painter->drawRoundedRect(QRectF(QPointF(), m_size), 6, 6);
        painter->setFont(m_font);
        painter->setPen(m_tone.fg);
        // Centres the block of lines vertically. With the constructor's height this leaves 2 above
        // and 2 below, half of the 4 added there. Without lines the loop below does not run and
        // the box alone is painted.
        const qreal top = (m_size.height() - qreal(m_lines.size()) * m_lineHeight) / 2;
        // The rectangle is inset by 4 on both sides, which is the 8 that `pillLinesOf` takes off
        // the width. `TextSingleLine` keeps the painter from breaking a line a second time.
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            painter->drawText(
                QRectF(4, top + qreal(i) * m_lineHeight, m_size.width() - 8, m_lineHeight),
                Qt::AlignCenter | Qt::TextSingleLine, m_lines[i]);
    }

private:
    QString m_text;
    QStringList m_lines;
    QFont m_font;
    KToneColors m_tone;
    qreal m_lineHeight = 0;
};

} // namespace fv3_mat

namespace factory_v3 {

// Breaks the text for a given font and width into at most `maxLines` lines. Empty text or a limit
// below 1 gives an empty list, which callers must be ready to handle.
QStringList pillLines(const QString &text, const QFont &font, qreal width, int maxLines)
{
    QStringList out;
    if (text.isEmpty() || maxLines < 1)
        return out;
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words where that is possible and inside a word where it is not, so one long
    // word cannot run out of the pill.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the line's length is read, because it decides how much
        // text the line takes. The lower bound of 1 covers a width of zero or less.
        line.setLineWidth(std::max<qreal>(1, width));
        // With `maxLines` 3 this applies when two lines are stored and the third would end before
        // the text does. A third line that reaches the end of the text is kept whole by the normal
        // path below.
        if (out.size() + 1 == maxLines && line.textStart() + line.textLength() < text.size()) {
            // The last line takes the rest, cut with an ellipsis.
            out << QFontMetricsF(font).elidedText(text.mid(line.textStart()).simplified(),
                                                  Qt::ElideRight, width);
            break;
        }
        // The space at which a line was broken belongs to that line. Trimming it keeps the centred
        // text from sitting slightly off the middle.
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

} // namespace factory_v3

// Picks the most pressing state, and the first match wins: late, not released, to order, no next
// delivery, next delivery. A ticket with one late item and three still to order therefore shows
// only the late text.
factory_v3::MatMark FactoryV3View::matPill(const factory_v3::TicketSummary &summary) const
{
    if (summary.late >= 1) {
        // The most days any item is late, at least 1.
        qint64 days = 1;
        // Items without `etaDays` are skipped. A value of -2.7 counts as 2 days; -0.4 is cut to 0,
        // and the starting value of 1 keeps the pill from reporting zero days late.
        for (const factory_v3::MaterialItem &item : summary.items) {
            const std::optional<double> &eta = item.etaDays;
            if (eta && *eta < 0)
                days = std::max(days, qint64(std::trunc(-*eta)));
        }
        return {fmt(QStringLiteral("eta_late"), days), QStringLiteral("late")};
    }
    // Shares the tone "late" with overdue materials, so the text alone tells the two apart.
    if (summary.notReleased >= 1)
        return {t(QStringLiteral("b_not_released")), QStringLiteral("late")};
    if (summary.toOrder >= 1)
        return {t(QStringLiteral("b_to_order")), QStringLiteral("soon")};
    if (!summary.hasNext)
        return {t(QStringLiteral("eta_none")), QStringLiteral("none")};
    // Text and tone come ready made from the summary. The tone still passes through `toneOf`,
    // where an unknown one gets the fallback colours.
    return {summary.nextEtaText, summary.nextEtaTone};
}

namespace fv3_mat {

/// The pill's lines as `matH` lays them out.
QStringList pillLinesOf(const VaduMetrics &m, const QString &pill)
{
    // The 8 taken off is the pair of 4 px insets at which `Pill::paint` draws its lines.
    return factory_v3::pillLines(pill, pillFont(m), pillWidth(m) - 8, kPillLines);
}

/// A line's height for a pill of `lines` lines.
qreal lineHeight(const VaduMetrics &m, qsizetype lines, bool oneColumn)
{
    // The height is the largest of three needs: the row floor, the two lines of text, and the
    // pill. With `fsXs` 12, `fsS` 14 and a row of 44, a three-line pill needs 40.32 + 4 + 8 =
    // 52.32, the texts 39.2, so 52.32 wins.
    const qreal text = qreal(lines) * m.fsXs() * kPillLineHeight;
    // Next to other columns the floor drops to 80 % of a row; the needs of text and pill are not
    // reduced.
    const qreal floor = oneColumn ? m.row() : 0.8 * m.row();
    return std::max({floor, m.fsS() * 1.2 + m.fsXs() * 1.2 + 8, text + 4 + 8});
}

} // namespace fv3_mat

// Gives the height that `matLine` sets for the same pill text, since both go through `pillLinesOf`
// and `lineHeight`. It breaks the text anew at each call and does not use the kept lines.
qreal FactoryV3View::matH(const VaduMetrics &m, const QString &pill) const
{
    return fv3_mat::lineHeight(m, fv3_mat::pillLinesOf(m, pill).size(), m_sel.size() == 1);
}

// Makes the line's measures at once and leaves its items to the builder. `pills` may be null; when
// given, it must hold lines broken for this `m`, which `materialLines` ensures by clearing the
// map.
V2Line FactoryV3View::matLine(const VaduMetrics &m, const factory_v3::Material &material,
                              QHash<QString, QStringList> *pills)
{
    const factory_v3::TicketSummary &summary = material.summary;
    QStringList tips;
    for (const factory_v3::MaterialItem &item : summary.items)
        tips << item.name + QStringLiteral(" ×") + item.qty + QStringLiteral(" · ") + item.etaText;
    const qint64 late = summary.late;
    const qint64 notReleased = summary.notReleased;
    const qint64 toOrder = summary.toOrder;
    const qint64 total = summary.total;
    const factory_v3::MatMark pill = matPill(summary);
    const KToneColors tone = fv3_mat::toneOf(pill.tone);

    const QString &bucket = material.bucket;
    // The bucket is tested before readiness, so an order that is running or paused keeps that
    // glyph even when `ready` is set too.
    VaduIcon glyph{0xF254};
    if (bucket == QLatin1String("in_progress"))
        glyph = VaduIcon{0xF2F2};
    else if (bucket == QLatin1String("paused"))
        glyph = VaduIcon{0xF04C};
    else if (material.ready)
        glyph = VaduIcon{0xF144};
    const QString &nextEta = summary.nextEta;

    const qint64 id = material.ticketId;
    const QString &code = material.code;
    const QString name = summary.items.isEmpty() ? QString() : summary.items.constFirst().name;
    // The line can outlive the view. The guarded pointer turns null when the view is destroyed,
    // and a late tap then does nothing.
    const QPointer<FactoryV3View> self(this);
    const auto open = [self, id] {
        if (self)
            self->openOrder(id, true);
    };

    // The pill laid out once per text in a block; its lines serve the height and the view.
    QStringList lines;
    if (pills) {
        auto found = pills->constFind(pill.text);
        if (found == pills->constEnd())
            found = pills->insert(pill.text, fv3_mat::pillLinesOf(m, pill.text));
        // Copied out of the map, because a later insert may rearrange it and make the iterator
        // invalid.
        lines = *found;
    } else {
        lines = fv3_mat::pillLinesOf(m, pill.text);
    }
    V2Line line;
    line.height = fv3_mat::lineHeight(m, lines.size(), m_sel.size() == 1);
    // Its look follows the line's entry alone (and whether one column is shown).
    line.key =
        (m_sel.size() == 1 ? QByteArrayLiteral("m1|") : QByteArrayLiteral("m|")) + material.source;
    line.cells = {open};
    // Runs after this call has returned, so it holds copies; `code` and `nextEta` are references
    // above but are captured as strings of their own.
    line.builder = [self, m, pill, lines, tone, glyph, tips, code, name, total, late, notReleased,
                    toOrder, nextEta,
                    open](std::optional<int> cell, QSizeF size, QGraphicsItem *owner) {
        // Without the view there are no translations, so the key itself is shown.
        const auto word = [&self](const QString &key) { return self ? self->t(key) : key; };
        QList<V2Span> detail{
            V2Span{self ? self->fmt(QStringLiteral("mat_items"), total) : QString::number(total),
                   {},
                   {},
                   {}}};
        const auto count = [&word, &detail](const char *key, qint64 value, QRgb color) {
            detail << V2Span{QStringLiteral(" · "), {}, {}, {}}
                   << V2Span{word(QLatin1String(key)) + u' ' + QString::number(value),
                             QColor(color),
                             800,
                             {}};
        };
        if (late > 0)
            count("b_late", late, fv3_mat::kRed);
        if (notReleased > 0)
            count("b_not_released", notReleased, fv3_mat::kRed);
        if (toOrder > 0)
            count("b_to_order", toOrder, fv3_mat::kAmberInk);
        // `mid(5)` drops the first five characters, so a ten-character value shows its last five.
        // A shorter value would leave nothing after the label, hence the length test.
        if (nextEta.size() > 5)
            detail << V2Span{QStringLiteral(" · ") + word(QStringLiteral("c_eta")) + u' ' +
                                 nextEta.mid(5),
                             {},
                             {},
                             {}};
        // Item names are plain text, and converting them keeps characters such as < from being
        // read as markup in the tooltip.
        const QString tooltip =
            tips.isEmpty() ? QString()
                           : Qt::convertFromPlainText(tips.join(u'\n'), Qt::WhiteSpaceNormal);
        auto *pillItem = new fv3_mat::Pill(pill.text, lines, fv3_mat::pillFont(m), m.fsXs(),
                                           fv3_mat::pillWidth(m), tone);

        const qreal s = m.fsS();
        auto *title = new V2Strip;
        title->setObjectName(QStringLiteral("fv3-mat-title"));
        title->add(new V2Glyph(glyph, 0.85 * s, QColor(fv3_mat::kGlyphGrey)));
        if (!code.isEmpty()) {
            auto *codeText =
                new V2Text(code + u' ', fv3_mat::style(s, 800, QColor(fv3_mat::kCodeNavy), true));
            codeText->setObjectName(QStringLiteral("fv3-mat-code"));
            title->add(codeText, 4);
        }
        QList<V2Span> spans{V2Span{name, {}, {}, {}}};
        // The title names the first item and counts the others: four items give " +3".
        if (total > 1)
            spans << V2Span{QStringLiteral(" +") + QString::number(total - 1),
                            QColor(fv3_mat::kSlate),
                            {},
                            0.9 * s};
        auto *nameText = new V2Text(spans, fv3_mat::style(s, 700, QColor(fv3_mat::kInk)));
        nameText->setObjectName(QStringLiteral("fv3-mat-name"));
        nameText->flex = 1;
        title->add(nameText, code.isEmpty() ? 4 : 0);

        auto *detailText =
            new V2Text(detail, fv3_mat::style(m.fsXs(), 600, QColor(fv3_mat::kSlate)));
        detailText->setObjectName(QStringLiteral("fv3-mat-detail"));
        auto *texts = new V2Column;
        texts->add(title);
        texts->add(detailText);
        auto *fit = new factory_v3::Fit(texts);
        fit->flex = 1;

        auto *content = new V2Strip;
        content->add(pillItem);
        content->add(fit, 7);

        V2Row::Config config;
        config.child = content;
        // An empty `cell` compares unequal to 0, so a line without a chosen cell is not marked as
        // selected.
        config.selected = cell == 0;
        config.accent = tone.line;
        config.background = Qt::white;
        config.padding = QMarginsF(7, 3, 8, 3);
        config.onTap = open;
        auto *row = new V2Row(config, owner);
        row->setObjectName(QStringLiteral("fv3-mat-line"));
        if (!tooltip.isEmpty())
            row->setToolTip(tooltip);
        row->resize(size);
        return static_cast<QGraphicsItem *>(row);
    };
    return line;
}

V2Item *FactoryV3View::matBlock(const VaduMetrics &m, int index, const factory_v3::Process &process,
                                const factory_v3::Pc &palette)
{
    // The header finds its own block again through this id, so the same string must go to
    // `v2Block`. Index 2 gives "mat2".
    const QString id = QStringLiteral("mat%1").arg(index);
    const qint64 items = process.materialItems;
    const bool late = process.materialsLate >= 1;
    const QList<V2Line> lines = materialLines(m, process);

    V2BlockOptions options;
    options.topWidth = m_sel.size() == 1 ? 5 : 4;
    options.frame = palette.soft;
    options.bodyFill = palette.wash;
    options.emptyIcon = VaduIcon{0xF058};
    const QColor countColor(late ? fv3_mat::kRed : fv3_mat::kNavy);
    options.countColor = countColor;
    const QString title = t(QStringLiteral("h_material"));
    const QPointer<FactoryV3View> self(this);
    // Called when the header is laid out, not here. The page label is therefore looked up at that
    // moment, while the figures and colours are the copies captured now.
    options.header = [self, m, id, items, countColor, title, palette](qreal width) {
        auto *strip = new V2Strip;
        strip->add(new V2Glyph(VaduIcon{0xF0D1}, m.fsS() + 1, palette.base));
        auto *name = new V2Text(title, fv3_mat::style(m.fsS(), 800, QColor(fv3_mat::kInk)));
        name->setObjectName(QStringLiteral("fv3-mat-heading"));
        name->flex = 1;
        strip->add(name, 7);
        V2Item *pill = v2Count(m, QString::number(items), countColor);
        pill->setObjectName(QStringLiteral("fv3-mat-count"));
        strip->add(pill, 7);
        if (self) {
            if (const V2Block *b = self->findBlock(id))
                strip->add(v2PageNo(m, *b), 6);
        }
        strip->flex = 1;
        auto *box = new V2Box;
        box->setObjectName(QStringLiteral("fv3-mat-head"));
        box->centre = false;
        box->fill = palette.tint;
        box->bottomRule = palette.soft;
        box->padding = QMarginsF(m.padX(), m.tall() ? 6 : 4, m.padX(), m.tall() ? 6 : 4);
        box->setChild(strip);
        box->fit();
        // `fit` first works out the height the content needs; the box is then widened to the block
        // with that height kept.
        box->resize({width, box->size().height()});
        return static_cast<V2Item *>(box);
    };
    return v2Block(
        m, QString::number(items), t(QStringLiteral("mat_none")), VaduIcon{0xF0D1}, id,
        [lines](qreal) { return lines; }, title, palette.base, std::move(options));
}

QList<V2Line> FactoryV3View::materialLines(const VaduMetrics &m, const factory_v3::Process &process)
{
    // Kept while the pill's font and width stay; a handful of texts in practice, so the bound
    // only matters against an answer of ever new texts.
    constexpr qsizetype kKeptPills = 512;
    // A pair of numbers rather than a real size: the pill's font size and its width, the two
    // values that decide how a text breaks.
    const QSizeF at(m.fsXs(), fv3_mat::pillWidth(m));
    // The bound is checked once per call, before the lines are made, so the map may grow past it
    // within a call and is emptied at the next one.
    if (m_pillLinesAt != at || m_pillLines.size() > kKeptPills) {
        m_pillLines.clear();
        m_pillLinesAt = at;
    }
    // Each material entry with its ticket's summary; an entry without one shows nothing.
    QList<V2Line> lines;
    lines.reserve(process.materials.size());
    // Lines with the same pill text share one layout through the map, also across blocks and later
    // calls while font and width stay the same.
    for (const factory_v3::Material &material : process.materials)
        lines << matLine(m, material, &m_pillLines);
    return lines;
}
