// The factory V3 view's column picker: a chip per process that adds or removes its column, the
// default button with its dashed outline, and the short notice at the end of the bar.
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/factory_v3_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace fv3_picker {

using factory_style::factory_v3_picker::kChipLine;
using factory_style::factory_v3_picker::kDarkSlate;
using factory_style::factory_v3_picker::kDash;
using factory_style::factory_v3_picker::kFocus;
using factory_style::factory_v3_picker::kLightFill;
using factory_style::factory_v3_picker::kMuted;
using factory_style::factory_v3_picker::kNavy;
using factory_style::factory_v3_picker::kOk;
using factory_style::factory_v3_picker::kWarn;
// Shared by the button's box and its DashedRRect, so the dashes follow the same corners as the
// fill.
constexpr qreal kDefaultRadius = 9;
// The notice's part of the view's width: 308 px when m.w is 1400.
constexpr qreal kNoticeShare = 0.22;

/// The characters of an integer written out.
qreal digits(qint64 value)
{
    return qreal(QString::number(value).size());
}

V2TextStyle style(qreal size, int weight, QColor color, bool tabular = false)
{
    return v2Style(size, weight, color, tabular);
}

/// A dashed outline of a rounded box: dashes and gaps of 3 px along each contour, always from
/// the contour's start, the 1 px stroke inside the box.
class DashedRRect final : public V2Item {
public:
    // The object name is fixed here, so each outline made from this class can be found under it.
    DashedRRect(QColor color, qreal radius) : m_color(std::move(color)), m_radius(radius)
    {
        setObjectName(QStringLiteral("fv3-default-dashes"));
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        QPainterPath outline;
        // The half-pixel inset puts the centre of the 1 px stroke half a pixel inside the box, so
        // its outer side meets the box's edge instead of crossing it.
        outline.addRoundedRect(QRectF(QPointF(), m_size).adjusted(0.5, 0.5, -0.5, -0.5), m_radius,
                               m_radius);
        QPainterPath dashes;
        // The polygons replace the rounded corners with short straight edges, so dashes can be
        // measured along them by length.
        for (const QPolygonF &contour : outline.toSubpathPolygons()) {
            // The pieces [d, d + 3] of the contour for d = 0, 6, 12 …, edge by edge.
            qreal at = 0;
            // `at` is the distance covered before this edge. Carrying it over lets a dash run on
            // past a corner. With two edges of 4 px, the first draws 0 to 3; the second covers 4
            // to 8, draws 6 to 8, and the next edge finishes that dash from 8 to 9.
            for (qsizetype i = 1; i < contour.size(); ++i) {
                const QLineF edge(contour[i - 1], contour[i]);
                const qreal length = edge.length();
                // Repeated points give an edge of no length, which would make the divisions below
                // divide by zero.
                if (length <= 0)
                    continue;
                // Starts at the last multiple of 6 at or before the edge, since a dash begun on an
                // earlier edge may still have a part to draw here. When that dash has already
                // ended, `to` falls at or below `from` and the piece is skipped.
                for (qreal d = std::floor(at / 6) * 6; d < at + length; d += 6) {
                    const qreal from = std::max(d, at) - at;
                    const qreal to = std::min(d + 3, at + length) - at;
                    if (to <= from)
                        continue;
                    // pointAt takes a fraction of the edge, not a distance, hence the division by
                    // its length.
                    dashes.moveTo(edge.pointAt(from / length));
                    dashes.lineTo(edge.pointAt(to / length));
                }
                at += length;
            }
        }
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        // Flat ends: a square cap would make each dash 4 px and each gap 2.
        painter->setPen(QPen(m_color, 1, Qt::SolidLine, Qt::FlatCap));
        painter->drawPath(dashes);
    }

private:
    QColor m_color;
    qreal m_radius;
};

/// A box that picks its content for the width it is given (a chip drops its running figure,
/// then its glyph, as it narrows).
class FitBox final : public V2Box {
public:
    using Make = std::function<V2Item *(qreal width)>;
    using Key = std::function<int(qreal width)>;
    // `make` runs again only when `key` changes, so whatever `make` decides from the width must
    // also show in the key. Otherwise the box keeps content chosen for an older width.
    FitBox(Make make, Key key) : m_make(std::move(make)), m_key(std::move(key)) {}
    void resize(QSizeF size) override
    {
        // The width is that of the whole box, padding included; chipFit takes off the side margins
        // itself.
        const int key = m_key(size.width());
        // Without a child the content is built whatever the key is, so the first resize always
        // fills the box. Later resizes with the same key keep the existing items.
        if (!m_child || key != m_shown) {
            // The old content is deleted and the pointer cleared before setChild, so no stale
            // child is left for it to find.
            delete m_child;
            m_child = nullptr;
            setChild(m_make(size.width()));
            m_shown = key;
        }
        V2Box::resize(size);
    }
    // Reports the width last given, not the content's, because the content is itself chosen from
    // that width.
    [[nodiscard]] qreal naturalWidth() const override { return m_size.width(); }

private:
    Make m_make;
    Key m_key;
    int m_shown = -1;
};

} // namespace fv3_picker

namespace factory_v3 {

// Estimates from the font size s, without measuring text, what fits beside the label. For s = 10,
// not compact, no stripe, unselected, total 120 and running 7, `fixed` is 16 + 5 + 13 + 18.6 =
// 52.6. The glyph then needs a width of 80.6 and the running figure 112.3. The running figure asks
// for more room than the glyph, so it is the first to go as the chip narrows.
ChipFit chipFit(qreal width, qreal s, bool compact, bool stripe, bool selected, qint64 total,
                qint64 running)
{
    // The same a and b are set in FactoryV3View::chip, which lays the row out with them; change
    // both places together.
    const qreal a = compact ? 5 : 8;
    const qreal b = compact ? 4 : 5;
    // Close to the badge's diameter in chip, 1.45 * 0.95 * s = 1.3775 * s, plus the gap after it.
    const qreal badge = selected ? 1.38 * s + b : 0;
    const qreal fixed =
        (stripe ? 4 : 0) + 2 * a + badge + b + 1.3 * s + 0.62 * s * fv3_picker::digits(total);
    ChipFit out;
    // With nothing running the figure is left out however wide the chip is.
    out.running = running >= 1 && width - fixed - 1.2 * s - 4 -
                                          (9 + 0.85 * s + 0.62 * s * fv3_picker::digits(running)) >=
                                      2 * s;
    out.glyph = width - fixed - 1.2 * s >= 1.6 * s;
    return out;
}

} // namespace factory_v3

// Works on a copy of the selection, so a refused tap shows a notice and leaves m_sel, m_picked and
// the saved state alone. The selection keeps between one and maxColumns() keys.
void FactoryV3View::toggle(const QString &key)
{
    touch();
    QStringList next = m_sel;
    if (!next.contains(key)) {
        if (next.size() >= maxColumns()) {
            notify(t(QStringLiteral("pick_max")), QStringLiteral("warn"));
            return;
        }
        // A new key goes to the end, so the list passed on holds later picks after earlier ones.
        next << key;
    } else {
        if (next.size() <= 1) {
            notify(t(QStringLiteral("pick_min")), QStringLiteral("warn"));
            return;
        }
        next.removeAll(key);
    }
    m_picked = true;
    setSel(next);
    persist(t(QStringLiteral("pick_saved")));
}

// Takes the same path as an accepted toggle, but the default keys pass through valid() and replace
// the whole selection, with no minimum or maximum check here.
void FactoryV3View::restoreDefault()
{
    touch();
    m_picked = true;
    setSel(valid(m_page.defaultKeys));
    persist(t(QStringLiteral("pick_default_hint")));
}

// Builds one chip. Its look depends on whether the key is in m_sel and whether it has focus; its
// inner items depend on the width and are left to FitBox.
V2Item *FactoryV3View::chip(const VaduMetrics &m, const factory_v3::Process &process, bool focused,
                            qreal height)
{
    const QString key = process.key;
    const QString label = process.label;
    // The index serves twice: -1 means unselected, and otherwise index + 1 is the number on the
    // badge.
    const qsizetype position = m_sel.indexOf(key);
    const bool selected = position >= 0;
    const factory_v3::Pc palette = pc(key);
    const qint64 total = process.total;
    const qint64 running = process.running;
    const factory_common::StageGlyph glyph = factory_common::stageGlyph(process.icon);
    const bool compact = m.w <= 1400;
    // A selected chip is filled with the base colour already, so the stripe is kept for unselected
    // ones whose palette is their own.
    const bool stripe = !selected && palette.own;
    const qreal s = m.fsXs();
    const qreal a = compact ? 5 : 8;
    const qreal b = compact ? 4 : 5;
    const QColor ink = selected ? palette.on : QColor(fv3_picker::kDarkSlate);
    QColor figures = ink;
    if (selected)
        figures.setAlphaF(0.9);

    // Captures by value, because FitBox calls this on resizes long after chip has returned and its
    // locals are gone.
    const auto make = [=](qreal width) -> V2Item * {
        const factory_v3::ChipFit fit =
            factory_v3::chipFit(width, s, compact, stripe, selected, total, running);
        auto *row = new V2Strip;
        if (stripe) {
            auto *bar = new V2Box;
            bar->setObjectName(QStringLiteral("fv3-chip-stripe"));
            bar->fill = palette.base;
            bar->minSize = {4, height - 2};
            bar->fit();
            row->add(bar);
            // Stands in for the left margin, which the box sets to 0 when there is a stripe.
            row->space(a);
        }
        if (selected) {
            const qreal d = 1.45 * 0.95 * s;
            auto *badge = new V2Box;
            badge->setObjectName(QStringLiteral("fv3-chip-badge"));
            badge->fill = Qt::white;
            // Half the side turns the square into a circle.
            badge->radius = d / 2;
            badge->minSize = {d, d};
            badge->setChild(new V2Text(QString::number(position + 1),
                                       fv3_picker::style(0.95 * s, 900, palette.base, true)));
            badge->fit();
            row->add(badge);
            row->space(b);
        }
        if (fit.glyph) {
            V2Item *g = factory_common::stageGlyphItem(glyph, 1.05 * s,
                                                       selected ? palette.on : palette.base);
            g->setObjectName(QStringLiteral("fv3-chip-glyph"));
            row->add(g);
            row->space(b);
        }
        auto *name = new V2Text(label, fv3_picker::style(s, 800, ink));
        name->setObjectName(QStringLiteral("fv3-chip-label"));
        // The label is the one item in this row with a flex, so it takes up the slack while the
        // figures keep their size.
        name->flex = 1;
        row->add(name);
        auto *count = new V2Text(QString::number(total), fv3_picker::style(s, 800, figures, true));
        count->setObjectName(QStringLiteral("fv3-chip-total"));
        row->add(count, b);
        if (fit.running) {
            auto *live = new V2Strip;
            live->setObjectName(QStringLiteral("fv3-chip-running"));
            live->add(new V2Glyph(VaduIcon{0xF2F2}, 0.85 * s, figures));
            live->add(
                new V2Text(QString::number(running), fv3_picker::style(s, 800, figures, true)), 3);
            row->add(live, b + 4);
        }
        row->flex = 1;
        return row;
    };
    // The key calls chipFit with the same arguments as `make`, so the two agree. It gives 0 for
    // label and total alone, 1 with the glyph and 3 with the running figure too.
    auto *box = new fv3_picker::FitBox(make, [=](qreal width) {
        const factory_v3::ChipFit fit =
            factory_v3::chipFit(width, s, compact, stripe, selected, total, running);
        return (fit.running ? 2 : 0) + (fit.glyph ? 1 : 0);
    });
    box->setObjectName(QStringLiteral("fv3-chip-") + key);
    box->centre = false;
    // The margins: none on the left when the stripe stands at the edge.
    box->padding = QMarginsF(stripe ? 0 : a, 0, a, 0);
    box->radius = height / 2;
    box->minSize = {0, height};
    box->fill = selected ? palette.base : QColor(fv3_picker::kLightFill);
    if (focused) {
        box->border = Qt::white;
        box->borderWidth = 2;
        box->ringSpread = 2;
        box->ring = QColor(fv3_picker::kFocus);
    } else {
        box->border = selected ? palette.base : QColor(fv3_picker::kChipLine);
        box->borderWidth = 1;
    }
    box->setClip(true);
    // Escaping comes last, after {n} is filled in, so it covers the label and the translated text
    // alike.
    box->setToolTip(
        (label + QStringLiteral(" · ") +
         t(QStringLiteral("pick_orders")).replace(QStringLiteral("{n}"), QString::number(total)))
            .toHtmlEscaped());
    // The tap handler may outlive the view; QPointer turns null when the view is destroyed, and
    // the tap then does nothing.
    const QPointer<FactoryV3View> self(this);
    box->setOnTap([self, key] {
        if (self)
            self->toggle(key);
    });
    // Selected chips weigh 19 against 10, nearly twice the share of an unselected one.
    box->flex = selected ? 19 : 10;
    // A provisional width of four heights. This first resize is what makes FitBox build its
    // content.
    box->resize({height * 4, height});
    return box;
}

V2Item *FactoryV3View::defaultBtn(const VaduMetrics &m, bool focused, qreal height)
{
    const qreal s = m.fsXs();
    auto *row = new V2Strip;
    row->add(new V2Glyph(VaduIcon{0xE2CA}, 1.05 * s, QColor(fv3_picker::kNavy)));
    row->add(new V2Text(t(QStringLiteral("pick_default")),
                        fv3_picker::style(s, 800, QColor(fv3_picker::kNavy))),
             5);
    auto *box = new V2Box;
    box->setObjectName(QStringLiteral("fv3-default"));
    box->fill = Qt::white;
    box->radius = fv3_picker::kDefaultRadius;
    box->padding = QMarginsF(10, 0, 10, 0);
    box->minSize = {0, height};
    box->setChild(row);
    // Focus swaps the dashes for a solid 3 px border, so the two are not drawn over each other.
    if (focused) {
        box->border = QColor(fv3_picker::kFocus);
        box->borderWidth = 3;
    } else {
        auto *dashes =
            new fv3_picker::DashedRRect(QColor(fv3_picker::kDash), fv3_picker::kDefaultRadius);
        dashes->setParentItem(box);
        dashes->setZValue(1);
        // The outline is a child item set beside the box's content, so it is sized by hand, once
        // the row is in place and the box has its size.
        dashes->resize(box->size());
    }
    box->setToolTip(t(QStringLiteral("pick_default_hint")).toHtmlEscaped());
    const QPointer<FactoryV3View> self(this);
    box->setOnTap([self] {
        if (self)
            self->restoreDefault();
    });
    return box;
}

V2Item *FactoryV3View::picker(const VaduMetrics &m)
{
    const QList<factory_v3::Process> &all = procs();
    QList<std::function<void()>> cells;
    const QPointer<FactoryV3View> self(this);
    // The order of the cells must match the order of the items below: cell i is chip i, and the
    // default button is the last, at all.size().
    for (const factory_v3::Process &process : all) {
        const QString key = process.key;
        cells << [self, key] {
            if (self)
                self->toggle(key);
        };
    }
    cells << [self] {
        if (self)
            self->restoreDefault();
    };
    // An empty result compares unequal to every index, so no chip and no button is drawn focused.
    const std::optional<int> at = staticLine(kChips, cells);
    // 3.3% of the height, held between 26 and 38: 1080 gives 35.64, 720 would give 23.76 and
    // becomes 26.
    const qreal h = VaduMetrics::clamp(26, m.h * 3.3 / 100, 38);
    // The same 1400 limit as in chip; narrow views also drop the leading label.
    const bool compact = m.w <= 1400;

    auto *row = new V2Strip;
    row->setObjectName(QStringLiteral("fv3-chips"));
    if (!compact) {
        auto *lead = new V2Strip;
        lead->setObjectName(QStringLiteral("fv3-pick-label"));
        lead->add(new V2Glyph(VaduIcon{0xF0DB}, m.fsS(), QColor(fv3_picker::kMuted)));
        lead->add(new V2Text(t(QStringLiteral("pick")),
                             fv3_picker::style(m.fsXs(), 800, QColor(fv3_picker::kMuted))),
                  6);
        row->add(lead);
        row->space(10);
    }
    for (int i = 0; i < all.size(); ++i)
        row->add(chip(m, all[i], at == i, h), i == 0 ? 0 : 6);
    row->add(defaultBtn(m, at == int(all.size()), h), all.isEmpty() ? 0 : 8);

    // The notice redraws alone when it changes.
    const auto noticeColor = [](const QString &tone) {
        // Any tone other than "warn", an empty one included, gets the kOk colour.
        return QColor(tone == QLatin1String("warn") ? fv3_picker::kWarn : fv3_picker::kOk);
    };
    auto *notice = new V2LiveText(
        m_live->notice(), fv3_picker::style(m.fsXs(), 800, noticeColor(m_live->noticeTone())));
    notice->setObjectName(QStringLiteral("fv3-notice"));
    // The notice is the connection's context object, so the connection ends with it and the lambda
    // does not run on a deleted item.
    connect(m_live, &factory_v3::Live::noticeChanged, notice, [notice, noticeColor, live = m_live] {
        V2TextStyle next = notice->text()->style();
        next.color = noticeColor(live->noticeTone());
        notice->text()->setStyle(next);
        notice->setText(live->notice());
    });
    // Width comes from the view and not from the text, while the height stays the text's own.
    notice->resize({m.w * fv3_picker::kNoticeShare, notice->size().height()});
    row->add(notice, 10);

    auto *bar = new V2Box;
    bar->setObjectName(QStringLiteral("fv3-picker"));
    bar->fill = Qt::white;
    bar->radius = 12;
    bar->border = QColor(fv3_picker::kChipLine);
    bar->borderWidth = 1;
    bar->centre = false;
    bar->padding = compact ? QMarginsF(6, 4, 8, 4) : QMarginsF(10, 5, 12, 5);
    row->flex = 1;
    bar->setChild(row);
    return bar;
}
