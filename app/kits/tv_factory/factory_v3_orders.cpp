// The factory V3 process block: its header with the column number, glyph, name, page label,
// counters and live stage progress, and one line per order at the process (running, paused,
// waiting) on the shared row anatomy.
#include "core/json_read.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/factory_v3_view.h"
#include "kits/tv_frame/tv_frame.h"

#include <QPainter>

#include <cmath>
#include <typeinfo>

namespace fv3_orders {

using factory_style::factory_v3_orders::kAmber;
using factory_style::factory_v3_orders::kBlue;
using factory_style::factory_v3_orders::kCodeNavy;
using factory_style::factory_v3_orders::kDarkSlate;
using factory_style::factory_v3_orders::kGreen;
using factory_style::factory_v3_orders::kInk;
using factory_style::factory_v3_orders::kMuted;
using factory_style::factory_v3_orders::kNavy;
using factory_style::factory_v3_orders::kPauseAmber;
using factory_style::factory_v3_orders::kRed;
using factory_style::factory_v3_orders::kSlate;
// The share of a face's width by which the next one is shifted. At a width of 30 the second face
// starts at 20.4 and covers 9.6 of the first.
constexpr qreal kFaceStep = 0.68;

/// A line's content key: the kind of line and the number of columns (which set the sizes and
/// what a line says), any more of the view that the line reads, and the order as it came.
QByteArray lineKey(char kind, qsizetype columns, const QByteArray &more,
                   const factory_v3::Order &order)
{
    QByteArray key;
    // The 24 extra bytes leave room for the kind, the column number and the bar.
    key.reserve(order.source.size() + more.size() + 24);
    // A running line with two columns and nothing more starts with "r2|", followed by the order's
    // source. Whatever else changes a line's look has to go in through `more`, or a changed line
    // would keep its old key.
    key.append(kind).append(QByteArray::number(columns)).append(more).append('|');
    key.append(order.source);
    return key;
}

V2TextStyle style(qreal size, int weight, QColor color, qreal lineHeight = 1.2,
                  bool tabular = false)
{
    // The factor passed here is also what `rowH` multiplies its font sizes by. A text with a
    // taller line than counted there would not fit its row.
    V2TextStyle out = v2Style(size, weight, color, tabular);
    out.lineHeight = lineHeight;
    return out;
}

/// The ring of an active face or the veil of an inactive one, over the face, drawn from a
/// picture kept per look, size and place within the device pixel: every running order shows
/// the same rings, and an anti-aliased ellipse costs as much as the face under it.
class FaceMark final : public V2Item {
public:
    // An active circle is grown by 1 on each side. Its pen is 2 wide and centred on the outline,
    // so the ring starts at the face's edge and ends 2 outside it. The veil of an inactive face
    // keeps the face's own circle.
    FaceMark(QRectF circle, bool active, QGraphicsItem *parent)
        : V2Item(parent), m_circle(active ? circle.adjusted(-1, -1, 1, 1) : circle),
          m_active(active)
    {
        // The circle already carries the face's position within the parent, so this item itself
        // stays at the origin.
        setSize(circle.size());
    }
    void resize(QSizeF) override {}
    [[nodiscard]] QRectF boundingRect() const override
    {
        // The ring's pen reaches one pixel past its circle.
        return m_circle.adjusted(-1, -1, 1, 1);
    }
    bool paintKey(V2PaintKey &key) const override
    {
        // Circle and state are the two things `draw` depends on. `paint` reuses this method for
        // its own key, so a new input to `draw` belongs here too.
        key.add(m_circle);
        key.add(m_active);
        return true;
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        V2PaintKey look;
        // The class goes in first, so that an equal circle and flag from another kind of item
        // cannot give the same key.
        look.add(typeid(FaceMark).hash_code());
        paintKey(look);
        // When no kept picture could be used, the mark is drawn directly; both ways go through
        // `draw` and look the same.
        if (!vaduPaintKept(*painter, boundingRect(), std::move(look),
                           [this](QPainter &into) { draw(into); }))
            draw(*painter);
    }

private:
    void draw(QPainter &painter) const
    {
        if (m_active) {
            painter.setPen(QPen(QColor(kBlue), 2));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(factory_style::kMarkAliceBlueAlpha50));
        }
        painter.drawEllipse(m_circle);
    }

    QRectF m_circle;
    bool m_active;
};

/// Up to two overlapping faces and a "+n" disc.
class Faces final : public V2Item {
public:
    // Builds the whole group at once, with a size that does not change later. Without people a
    // single placeholder avatar is shown, and the early return leaves it without ring or veil.
    Faces(const QList<factory_common::OrderPerson> &people, bool active, qreal av, qreal fsXs)
    {
        setObjectName(QStringLiteral("fv3-faces"));
        const qreal step = kFaceStep * av;
        if (people.isEmpty()) {
            new VaduAvatar(nullptr, av, this);
            setSize({av, av});
            return;
        }
        // Five people give two faces and a "+3" disc; two people give two faces and no disc.
        const int shown = int(std::min<qsizetype>(people.size(), 2));
        m_active = active;
        for (int k = 0; k < shown; ++k) {
            auto *face = new VaduAvatar(&people[k].face, av, this);
            face->setPos(k * step, 0);
            m_faces.append(face);
        }
        const qsizetype rest = people.size() - shown;
        if (rest > 0) {
            m_more = QStringLiteral("+") + QString::number(rest);
            // Over the faces.
            auto *disc = new V2Box(this);
            disc->setObjectName(QStringLiteral("fv3-faces-more"));
            disc->fill = QColor(kCodeNavy);
            disc->radius = 0.4 * av;
            disc->minSize = {0.8 * av, 0.8 * av};
            disc->setChild(new V2Text(m_more, style(0.9 * fsXs, 800, Qt::white)));
            disc->fit();
            // `fit` sizes the disc by its text; this sets it back to 0.8 of a face in both
            // directions, so that a longer number does not make it an oval.
            disc->resize({0.8 * av, 0.8 * av});
            disc->setPos(shown * step, 0.1 * av);
            // The marks are added after the disc and would otherwise be painted over it, as later
            // siblings lie on top.
            disc->setZValue(1);
        }
        // Has to be set before `mark()`, which takes the size of the circles from it.
        m_av = av;
        // At a face width of 30 the step is 20.4: one face is 30 wide, two are 50.4, and two with
        // a disc are 40.8 + 24 = 64.8.
        setSize({rest > 0 ? shown * step + 0.8 * av : (shown - 1) * step + av, av});
        mark();
    }
    [[nodiscard]] int faceCount() const { return int(m_faces.size()); }
    [[nodiscard]] const QString &more() const { return m_more; }
    void resize(QSizeF) override {}
    [[nodiscard]] QRectF boundingRect() const override
    {
        // Rings reach 2 beyond the faces, so the painted area is larger than the layout size; the
        // margin of 3 covers them.
        return QRectF(QPointF(), m_size).adjusted(-3, -3, 3, 3);
    }

private:
    /// The rings of active faces and the veil of inactive ones, over the faces.
    void mark()
    {
        // Runs once the faces exist, so the marks lie over all of them, and the first face's ring
        // stays visible where the second face overlaps it.
        for (VaduAvatar *face : std::as_const(m_faces))
            new FaceMark(QRectF(face->pos(), QSizeF(m_av, m_av)), m_active, this);
    }

    // Plain pointers: the faces are child items, and the scene's parent relation owns them.
    QList<VaduAvatar *> m_faces;
    bool m_active = false;
    QString m_more;
    qreal m_av = 0;
};

/// A pale red pill.
V2Item *redChip(const VaduMetrics &m, const QString &text, std::optional<VaduIcon> glyph)
{
    auto *strip = new V2Strip;
    if (glyph)
        strip->add(new V2Glyph(*glyph, m.fsXs(), QColor(factory_style::kRedChipFirebrick)));
    strip->add(
        new V2Text(text, style(m.fsXs(), 700, QColor(factory_style::kRedChipFirebrick), 1.5)),
        glyph ? 3 : 0);
    auto *box = new V2Box;
    // `mainColumn` recognises pills by this exact name when it sets the gaps, so renaming it here
    // alone would change the spacing.
    box->setObjectName(QStringLiteral("fv3-red-chip"));
    box->fill = QColor(factory_style::kRedChipFillMistyRose);
    box->radius = 999;
    box->padding = QMarginsF(6, 0, 6, 0);
    box->setChild(strip);
    box->fit();
    return box;
}

/// The people's names, in order.
QStringList namesOf(const QList<factory_common::OrderPerson> &people)
{
    // Empty names are kept. `extra` drops them later, whereas the running line's tooltip joins the
    // list as it is.
    QStringList names;
    for (const factory_common::OrderPerson &person : people)
        names << person.name;
    return names;
}

} // namespace fv3_orders

// ---- row anatomy

qreal FactoryV3View::titleFs(const VaduMetrics &m) const
{
    // With three or more columns the title uses the normal text size. Otherwise it grows with the
    // frame: at 1600 wide 1.15 % gives 18.4, within 14 and 23.
    return m_sel.size() >= 3 ? m.fs() : VaduMetrics::clamp(14, m.vw(1.15), 23);
}

bool FactoryV3View::codeAbove(const VaduMetrics &m) const
{
    // Both conditions are needed: a narrow frame and at least four columns. `rowH` and `title` ask
    // the same question, so the extra line is reserved exactly when it is drawn.
    return m.w <= 1400 && m_sel.size() >= 4;
}

// Computes the height before any item exists, as the largest of the row floor, the main column,
// the side column and the number square. Sizes used by the row builders are repeated here and must
// be changed in both places.
qreal FactoryV3View::rowH(const VaduMetrics &m, const QString &kind) const
{
    const bool wide = m.w > 1400;
    // Covers the vertical padding that `row` sets, 4 + 4 on a wide frame and 3 + 3 otherwise, with
    // 2 to spare.
    const qreal pad = (wide ? 8 : 6) + 2;
    // Title line, a gap of 1, and the taller of the hours text and a red pill, whose line height
    // is 1.5. With a title of 18.4, `fsS` 14 and `fsXs` 12 on a wide frame: 22.08 + 1 + 18 + 10 =
    // 51.08.
    qreal main = titleFs(m) * 1.2 + 1 + std::max(m.fsS() * 1.2, m.fsXs() * 1.5) + pad;
    if (codeAbove(m))
        main += m.fsS() * 1.2;
    // The same formula as the clock size in `runRow`. If one changes alone, the running clock no
    // longer matches the height counted for it.
    const qreal clockRun = VaduMetrics::clamp(14, m.vw(1.18), 24);
    const qreal c = kind == QLatin1String("run") ? clockRun : m.fs();
    // The clock line, a gap of 1 and the due text, which `due` sets with a line height of 1.25.
    const qreal side = c * 1.15 + 1 + m.fsXs() * 1.25 + pad;
    // Repeats the width of the square in `waitRow`; it matters to waiting lines alone, as the
    // others lead with faces.
    const qreal execW = VaduMetrics::clamp(24, m.vw(1.7), 34);
    const qreal lead = kind == QLatin1String("wait") ? execW + pad : 0;
    // One or two columns get a generous floor of 1.15 rows. From three columns on it shrinks to
    // 1.02, and to 0.9 for waiting lines.
    qreal f = 1.15;
    if (m_sel.size() >= 3)
        f = kind == QLatin1String("wait") ? 0.9 : 1.02;
    const qreal floor = m.row() * f;
    return std::max({floor, main, side, lead});
}

// Makes the red pills in a fixed order, problem before late, and an order can carry both. The
// items have no parent yet; the caller has to put them into a layout, as `mainColumn` does.
QList<V2Item *> FactoryV3View::flags(const VaduMetrics &m, const factory_v3::Order &order) const
{
    QList<V2Item *> out;
    if (order.stage.problem)
        out << fv3_orders::redChip(m, t(QStringLiteral("problem_short")), VaduIcon{0xF071});
    if (order.card.overdue)
        out << fv3_orders::redChip(m, t(QStringLiteral("lg_late")), std::nullopt);
    return out;
}

// Joins what is left to say after the hours. Names A and B with client C give four spaces and then
// "A・B · C". With three or more columns there is no room, and the result is empty.
QString FactoryV3View::extra(const QStringList &names, const QString &client) const
{
    if (m_sel.size() >= 3)
        return {};
    QStringList parts;
    QStringList shown;
    // Blank names are dropped, so they leave no stray separators behind.
    for (const QString &name : names) {
        if (!name.isEmpty())
            shown << name;
    }
    if (!shown.isEmpty())
        parts << shown.join(QStringLiteral("・"));
    if (!client.isEmpty())
        parts << client;
    if (parts.isEmpty())
        return {};
    // The leading spaces are the gap to the hours, since `mainColumn` puts no space between two
    // plain texts.
    return QStringLiteral("    ") + parts.join(QStringLiteral(" · "));
}

// Returns a strip with code and name in one text, or a column with the code on its own line when
// `codeAbove` holds. The warning glyph comes first in both forms. `light` gives the thinner title
// of waiting orders.
V2Item *FactoryV3View::title(const VaduMetrics &m, const factory_v3::Order &order, bool light) const
{
    const qreal size = titleFs(m);
    const bool problem = order.stage.problem;
    const QString &code = order.card.code;
    const QString &name = order.card.title;
    const V2TextStyle titleStyle =
        fv3_orders::style(size, light ? 700 : 800, QColor(fv3_orders::kInk));
    auto *line = new V2Strip;
    line->setObjectName(QStringLiteral("fv3-title"));
    if (problem) {
        auto *warn = new V2Glyph(VaduIcon{0xF071}, size, QColor(fv3_orders::kRed));
        warn->setObjectName(QStringLiteral("fv3-warn"));
        line->add(warn);
        line->space(5);
    }
    if (codeAbove(m)) {
        auto *codeText = new V2Text(
            code, fv3_orders::style(m.fsS(), 900, QColor(fv3_orders::kCodeNavy), 1.2, true));
        codeText->setObjectName(QStringLiteral("fv3-code"));
        codeText->flex = 1;
        codeText->loose = true;
        line->add(codeText);
        auto *column = new V2Column;
        column->add(line);
        auto *titleText = new V2Text(name, titleStyle);
        titleText->setObjectName(QStringLiteral("fv3-title-text"));
        column->add(titleText);
        return column;
    }
    // Code and name are spans of a single text, so they share one line and its available width
    // instead of competing for it.
    auto *text =
        new V2Text(QList<V2Span>{V2Span{code + u' ', QColor(fv3_orders::kCodeNavy), 900, {}},
                                 V2Span{name, {}, {}, {}}},
                   titleStyle);
    text->setObjectName(QStringLiteral("fv3-title-text"));
    text->flex = 1;
    text->loose = true;
    line->add(text);
    return line;
}

// Stacks the title, the optional case label and the line of small items. The items of `sub` are
// handed over to the strip and must not be used in another layout.
V2Item *FactoryV3View::mainColumn(const VaduMetrics &m, const factory_v3::Order &order,
                                  QList<V2Item *> sub, bool light) const
{
    auto *column = new V2Column;
    column->setObjectName(QStringLiteral("fv3-main"));
    column->add(title(m, order, light));
    const QString &caseLabel = order.caseLabel;
    if (!caseLabel.isEmpty()) {
        auto *state = new V2Text(
            caseLabel,
            fv3_orders::style(m.fsXs(), 800, vaduHex(order.caseColor, QColor(fv3_orders::kMuted))));
        state->setObjectName(QStringLiteral("fv3-case"));
        column->add(state);
    }
    auto *line = new V2Strip;
    line->setObjectName(QStringLiteral("fv3-sub"));
    // Each pill is followed by 3 px, the last one by 3 px more.
    bool afterPill = false;
    for (V2Item *item : sub) {
        // Texts share the free width, while the other items, such as pills and the stage group,
        // keep their natural size.
        if (auto *text = dynamic_cast<V2Text *>(item)) {
            text->flex = 1;
            text->loose = true;
        }
        const bool pill = item->objectName() == QLatin1String("fv3-red-chip");
        // Two pills followed by the hours get the gaps 0, 3 and 6. After a plain item the gap is
        // 0, so those texts bring their own spaces.
        line->add(item, afterPill ? (pill ? 3 : 6) : 0);
        afterPill = pill;
    }
    column->add(line, 1);
    return column;
}

// Colours the due text by its tone; an unknown tone stays slate, and an empty text becomes a dash
// so that the side column keeps its line.
V2Item *FactoryV3View::due(const VaduMetrics &m, const factory_common::Deadline &deadline) const
{
    const QString &tone = deadline.tone;
    QString text = deadline.text;
    if (text.isEmpty())
        text = QStringLiteral("—");
    QColor color(fv3_orders::kSlate);
    if (tone == QLatin1String("late"))
        color = Qt::white;
    else if (tone == QLatin1String("day"))
        color = QColor(fv3_orders::kRed);
    else if (tone == QLatin1String("soon"))
        color = QColor(factory_style::kDueChocolate);
    else if (tone == QLatin1String("ok"))
        color = QColor(fv3_orders::kGreen);
    auto *label = new V2Text(text, fv3_orders::style(m.fsXs(), 800, color, 1.25, true));
    label->setObjectName(QStringLiteral("fv3-due"));
    V2Item *out = label;
    // The late text is white and would vanish on the white row, so it needs this red box behind
    // it.
    if (tone == QLatin1String("late")) {
        auto *chip = new V2Box;
        chip->setObjectName(QStringLiteral("fv3-due-chip"));
        chip->fill = QColor(fv3_orders::kRed);
        chip->radius = 6;
        chip->padding = QMarginsF(5, 0, 5, 0);
        chip->setChild(label);
        chip->fit();
        out = chip;
    }
    // Set on the outermost item, so the tooltip also answers over the padding of the late chip.
    out->setToolTip(deadline.date);
    return out;
}

// `clock` may be null, as it is for waiting orders. The due text is then the only entry and starts
// without a gap.
V2Item *FactoryV3View::side(const VaduMetrics &m, V2Item *clock,
                            const factory_v3::Order &order) const
{
    auto *column = new V2Column;
    column->setObjectName(QStringLiteral("fv3-side"));
    column->stretch = false;
    column->alignment = Qt::AlignRight;
    if (clock)
        column->add(clock);
    column->add(due(m, order.card.deadline), clock ? 1 : 0);
    return column;
}

V2Item *FactoryV3View::row(const VaduMetrics &m, const factory_v3::Order &order,
                           std::optional<int> cell, const QString &kind, V2Item *lead, V2Item *main,
                           V2Item *sideItem, const QString &tooltip)
{
    const bool problem = order.stage.problem;
    const bool overdue = order.card.overdue;
    const bool run = kind == QLatin1String("run");
    const bool pause = kind == QLatin1String("pause");
    V2Row::Config config;
    // The first match wins: problem, running, paused, overdue. A running order that is overdue
    // thus has the blue accent, and its lateness shows through the red pill and the due text.
    if (problem)
        config.accent = QColor(fv3_orders::kRed);
    else if (run)
        config.accent = QColor(fv3_orders::kBlue);
    else if (pause)
        config.accent = QColor(fv3_orders::kAmber);
    else if (overdue)
        config.accent = QColor(fv3_orders::kRed);
    // The position runs from -1 at one end to 1 at the other. A stop of 0.6 ends the tint at -1 +
    // 1.2 = 0.2, which is 60 % of the way, and the rest is white.
    const auto tint = [](QRgb color, qreal stop) {
        V2Box::Gradient g;
        g.from = QColor(color);
        g.to = Qt::white;
        g.begin = {-1, 0};
        g.end = {-1 + 2 * stop, 0};
        return g;
    };
    // Tests the states in the same order as the accent above, so that the tint and the accent tell
    // the same story.
    if (problem)
        config.gradient = tint(0xFFFFE0E0, 0.6);
    else if (run)
        config.gradient = tint(0xFFE3EFFF, 0.6);
    else if (pause)
        config.gradient = tint(0xFFFFF6E5, 0.55);
    else if (overdue)
        config.gradient = tint(0xFFFFF1F1, 0.4);
    if (problem)
        config.outline = QColor(factory_style::kFactoryV3ViewRowOutlineLightPink);
    config.background = Qt::white;
    const bool wide = m.w > 1400;
    config.padding = wide ? QMarginsF(7, 4, 8, 4) : QMarginsF(5, 3, 6, 3);
    config.selected = cell == 0;
    const qint64 id = order.card.id;
    const QPointer<FactoryV3View> self(this);
    // Holds the id and a guarded pointer instead of the order, so a tap on a line that outlived
    // the view or its data stays harmless.
    config.onTap = [self, id] {
        if (self)
            self->openOrder(id);
    };
    const qreal g = wide ? 7 : 5;
    auto *content = new V2Strip;
    if (lead) {
        content->add(lead);
        content->space(g);
    }
    auto *fit = new factory_v3::Fit(main);
    // The main part takes the width that lead and side item leave over.
    fit->flex = 1;
    content->add(fit);
    content->add(sideItem, g);
    config.child = content;
    auto *line = new V2Row(config);
    line->setObjectName(QStringLiteral("fv3-row-") + kind);
    if (!tooltip.isEmpty())
        line->setToolTip(tooltip);
    return line;
}

// ---- hours and faces

double FactoryV3View::liveWorked(double worked, qint64 people, qint64 now) const
{
    // Adds the time passed since the page's figures were taken, once per active person. With 120
    // minutes worked, 2 people and a page 180000 ms old the result is 120 + 2 * 3 = 126.
    double out = worked;
    const qint64 payloadNow = m_page.nowMs;
    // Nothing is added when nobody is active or the page carries no time. A clock that lies behind
    // the page's time counts as zero, so the hours never drop below the reported value.
    if (people >= 1 && payloadNow >= 1)
        out += double(people) * double(std::max<qint64>(0, now - payloadNow)) / 60000.0;
    return out;
}

// Writes worked against planned hours, followed by the overrun in red or by what is left.
// `missingChip` may be null and is only ever set to true, so the caller has to start it at false.
QList<V2Span> FactoryV3View::hoursText(const VaduMetrics &m, const factory_common::CardStage &stage,
                                       double worked, bool *missingChip) const
{
    QList<V2Span> out;
    const qreal size = m.fsS();
    // There is no plan to compare with here, so only the worked hours are written. The trailing
    // separator leads over to the chip that `subTail` adds.
    if (stage.missing) {
        out << hours(worked, size);
        out << V2Span{QStringLiteral(" · "), {}, {}, {}};
        if (missingChip)
            *missingChip = true;
        return out;
    }
    const double planned = stage.plannedMinutes;
    out << V2Span{num(worked / 60) + u'/', {}, {}, {}};
    out << hours(planned, size);
    // 300 minutes worked on a plan of 240 put 60 / 60 = 1 and an "h" into the text. Exactly on
    // plan is not over: it shows zero left, unless the stage is done.
    if (worked - planned > 0) {
        out << V2Span{u' ' +
                          t(QStringLiteral("over_by"))
                              .replace(QStringLiteral("{t}"), num((worked - planned) / 60) + u'h'),
                      QColor(fv3_orders::kRed),
                      800,
                      {}};
    } else if (stage.status != QLatin1String("done")) {
        out << V2Span{QStringLiteral(" · ") + t(QStringLiteral("left_short")) + u' ', {}, {}, {}};
        out << hours(std::max(0.0, planned - worked), size);
    }
    return out;
}

// Summarises what `hoursText` would show, so that the caller can skip making equal text again. A
// new figure or word there has to be added here too, or a running line would keep showing the old
// one.
FactoryV3View::HoursKey FactoryV3View::hoursKey(const factory_common::CardStage &stage,
                                                double worked) const
{
    // The figures of `hoursText`, in its order: worked, then over-by or what is left.
    const double planned = stage.plannedMinutes;
    HoursKey key;
    key.figures[0] = factory_common::numKey(worked / 60);
    // Without a plan the worked hours are all that is shown, and the other fields keep their
    // defaults.
    if (stage.missing)
        return key;
    key.over = worked - planned > 0;
    key.figures[1] = factory_common::numKey((worked - planned) / 60);
    key.figures[2] = factory_common::numKey(std::max(0.0, planned - worked) / 60);
    // The translated words are part of the key, so the text is renewed when they change. Planned
    // hours and status are not, because a running line works on one fixed copy of its stage.
    key.overBy = t(QStringLiteral("over_by"));
    key.left = t(QStringLiteral("left_short"));
    return key;
}

V2Item *FactoryV3View::faces(const VaduMetrics &m, const QList<factory_common::OrderPerson> &people,
                             bool active) const
{
    return new fv3_orders::Faces(people, active, m.av(), m.fsXs());
}

// ---- the three kinds of lines

V2Item *FactoryV3View::stChip(const VaduMetrics &m) const
{
    // The short word is preferred; a language that leaves it empty gets the longer one.
    QString text = t(QStringLiteral("st_short"));
    if (text.isEmpty())
        text = t(QStringLiteral("missing"));
    auto *chip = new V2Box;
    chip->setObjectName(QStringLiteral("fv3-st-short"));
    chip->fill = QColor(factory_style::kStChipFillLemonChiffon);
    chip->radius = 999;
    chip->padding = QMarginsF(6, 0, 6, 0);
    chip->setChild(new V2Text(
        text, fv3_orders::style(m.fsS(), 800, QColor(factory_style::kStChipSaddleBrown))));
    chip->fit();
    return chip;
}

// The part shared by the three kinds of lines: height, key, tap and a builder that calls the
// `build` method for the kind. The shared pointer keeps the order alive as long as the line's
// builder exists.
V2Line FactoryV3View::orderLine(const VaduMetrics &m, std::shared_ptr<const factory_v3::Order> held,
                                const QString &kind, char tag, const QByteArray &colour,
                                RowBuild build)
{
    V2Line line;
    line.height = rowH(m, kind);
    // Key and id are read from `held` before the builder's capture moves it away; after that it is
    // null in this scope.
    line.key = fv3_orders::lineKey(tag, m_sel.size(), colour, *held);
    const qint64 id = held->card.id;
    line.cells = {[this, id] { openOrder(id); }};
    // Items are made when the builder runs. Until then a line costs little more than its key and
    // height.
    line.builder = [this, m, held = std::move(held), build](std::optional<int> cell, QSizeF,
                                                            QGraphicsItem *) -> QGraphicsItem * {
        return (this->*build)(m, *held, cell);
    };
    return line;
}

// Copies the order so that the line does not depend on the caller's object, then goes on with the
// shared form. The paused and waiting lines have the same pair of overloads.
V2Line FactoryV3View::runLine(const VaduMetrics &m, const factory_v3::Order &order)
{
    return runLine(m, std::make_shared<const factory_v3::Order>(order));
}

V2Line FactoryV3View::runLine(const VaduMetrics &m, std::shared_ptr<const factory_v3::Order> held)
{
    return orderLine(m, std::move(held), QStringLiteral("run"), 'r', {}, &FactoryV3View::runRow);
}

// Builds a running order's row, where both the hours and the clock move. They get their values
// from the view's live time, so the row need not be rebuilt for each tick.
QGraphicsItem *FactoryV3View::runRow(const VaduMetrics &m, const factory_v3::Order &order,
                                     std::optional<int> cell)
{
    const factory_common::CardStage &stage = order.stage;
    const QList<factory_common::OrderPerson> &people = stage.activePeople;
    const QStringList names = fv3_orders::namesOf(people);
    // The live hours multiply by this reported count, while the faces and names come from the list
    // of active people.
    const qint64 count = stage.activeCount;
    const qint64 since = stage.runSinceMs;
    QList<V2Item *> sub = flags(m, order);
    const QPointer<FactoryV3View> self(this);
    const bool missing = stage.missing;
    // The hours move a tenth about every three minutes: the text is made again only when what
    // it shows changes.
    struct Shown {
        HoursKey key;
        QList<V2Span> spans;
    };
    // Shared, so that the last text survives from one call of the callback to the next, also when
    // the callback object is copied. It starts empty, and the first call fills it.
    auto shown = std::make_shared<std::optional<Shown>>();
    auto *live = new factory_v3::LiveLine(
        m_live, [self] { return self ? self->liveNow() : 0; },
        factory_v3::LiveLine::Spans([self, m, stage, count, shown](qint64 now) {
            if (!self)
                return QList<V2Span>{};
            const double worked = self->liveWorked(stage.workedMinutes, count, now);
            HoursKey key = self->hoursKey(stage, worked);
            // The worked time is computed at each tick, but the spans are made again only when
            // their key differs from the last one.
            if (!*shown || (*shown)->key != key)
                *shown = Shown{std::move(key), self->hoursText(m, stage, worked)};
            return (*shown)->spans;
        }),
        fv3_orders::style(m.fsS(), 700, QColor(fv3_orders::kDarkSlate), 1.2, true));
    live->setObjectName(QStringLiteral("fv3-hours"));
    subTail(sub, m, live, missing, names, order);
    const qreal clockSize = VaduMetrics::clamp(14, m.vw(1.18), 24);
    const V2TextStyle chipText = chipStyle(QColor(fv3_orders::kBlue), clockSize);
    // Without a start time a dash stands in place of a running clock.
    V2Item *content =
        since < 1
            ? static_cast<V2Item *>(new V2Text(QStringLiteral("—"), chipText))
            : liveText(
                  [self, since](qint64 now) { return self ? self->clock(now - since) : QString(); },
                  chipText);
    V2Item *clockItem =
        lineClockChip(VaduIcon{0xF2F2}, QColor(fv3_orders::kBlue), content, clockSize);
    return row(m, order, cell, QStringLiteral("run"), faces(m, people, true),
               mainColumn(m, order, sub), side(m, clockItem, order),
               names.join(QStringLiteral("・")));
}

// Appends to `sub` in reading order: hours, the chip for a missing plan, then names and client.
// Callers put their red pills in first, so those stay in front.
void FactoryV3View::subTail(QList<V2Item *> &sub, const VaduMetrics &m, V2Item *hours, bool missing,
                            const QStringList &names, const factory_v3::Order &order) const
{
    sub << hours;
    if (missing)
        sub << stChip(m);
    const QString tail = extra(names, order.card.client);
    if (!tail.isEmpty())
        sub << new V2Text(QList<V2Span>{V2Span{tail, {}, 700, {}}},
                          fv3_orders::style(m.fsS(), 600, QColor(fv3_orders::kMuted)));
}

V2Line FactoryV3View::pauseLine(const VaduMetrics &m, const factory_v3::Order &order)
{
    return pauseLine(m, std::make_shared<const factory_v3::Order>(order));
}

V2Line FactoryV3View::pauseLine(const VaduMetrics &m, std::shared_ptr<const factory_v3::Order> held)
{
    return orderLine(m, std::move(held), QStringLiteral("pause"), 'p', {},
                     &FactoryV3View::pauseRow);
}

QGraphicsItem *FactoryV3View::pauseRow(const VaduMetrics &m, const factory_v3::Order &order,
                                       std::optional<int> cell)
{
    const factory_common::CardStage &stage = order.stage;
    // A paused order has nobody active, so the assigned people are shown, and the faces get the
    // veil through `active` false.
    const QList<factory_common::OrderPerson> &people = stage.assignedPeople;
    const QStringList names = fv3_orders::namesOf(people);
    const qint64 problemSince = stage.problemSinceMs;
    // The problem clock needs a start time. A problem without one falls back to the pause clock,
    // while `row` still colours the line red because it looks at the stage's own flag.
    const bool problem = stage.problem && problemSince > 0;
    const qint64 pausedSince = stage.pausedSinceMs;
    const qreal size = m.fs();
    V2Item *clockItem = nullptr;
    if (problem) {
        clockItem =
            lineClockChip(VaduIcon{0xF071}, QColor(fv3_orders::kRed),
                          spanText(problemSince, chipStyle(QColor(fv3_orders::kRed), size)), size);
    } else {
        const V2TextStyle text = chipStyle(QColor(fv3_orders::kPauseAmber), size);
        // With no pause time the translated word takes the clock's place.
        V2Item *content =
            pausedSince < 1
                ? static_cast<V2Item *>(new V2Text(t(QStringLiteral("stage_paused")), text))
                : spanText(pausedSince, text);
        clockItem = lineClockChip(VaduIcon{0xF04C}, QColor(fv3_orders::kPauseAmber), content, size);
    }
    QList<V2Item *> sub = flags(m, order);
    bool missing = false;
    // Taken from the stage as reported, with no live share: nobody works on a paused order, so its
    // hours stand still.
    const QList<V2Span> spans = hoursText(m, stage, stage.workedMinutes, &missing);
    auto *hoursItem = new V2Text(
        spans, fv3_orders::style(m.fsS(), 700, QColor(fv3_orders::kDarkSlate), 1.2, true));
    hoursItem->setObjectName(QStringLiteral("fv3-hours"));
    subTail(sub, m, hoursItem, missing, names, order);
    // The note about the problem becomes the tooltip; an empty one gives none.
    const QString &note = stage.problemNote;
    return row(m, order, cell, QStringLiteral("pause"), faces(m, people, false),
               mainColumn(m, order, sub), side(m, clockItem, order),
               note.isEmpty() ? QString()
                              : t(QStringLiteral("problem")) + QStringLiteral(": ") + note);
}

V2Line FactoryV3View::waitLine(const VaduMetrics &m, const factory_v3::Order &order)
{
    return waitLine(m, std::make_shared<const factory_v3::Order>(order));
}

V2Line FactoryV3View::waitLine(const VaduMetrics &m, std::shared_ptr<const factory_v3::Order> held)
{
    // A waiting order shows the colour of the process where it stands.
    const factory_v3::Pc at = held->hasCurrent ? pc(held->current.key) : factory_v3::Pc();
    // This colour comes from the view's palette and not from the order's source, so it has to be
    // part of the key. Otherwise a changed palette would leave the old line in place. It is read
    // before `held` is moved below.
    const QByteArray colour = at.own ? QByteArray::number(at.base.rgba()) : QByteArray();
    return orderLine(m, std::move(held), QStringLiteral("wait"), 'w', colour,
                     &FactoryV3View::waitRow);
}

// Builds a waiting order's row: a square with the order's number in place of faces, and where the
// order stands now in place of hours. There is no clock.
QGraphicsItem *FactoryV3View::waitRow(const VaduMetrics &m, const factory_v3::Order &order,
                                      std::optional<int> cell)
{
    const bool overdue = order.card.overdue;
    // The same formula as in `rowH`, which reserves the square's height; change both together.
    const qreal execW = VaduMetrics::clamp(24, m.vw(1.7), 34);
    auto *square = new V2Box;
    square->setObjectName(QStringLiteral("fv3-exec"));
    square->fill = overdue ? QColor(fv3_orders::kRed) : QColor(fv3_orders::kNavy);
    square->radius = 7;
    square->minSize = {execW, execW};
    if (order.card.priority) {
        square->ring = QColor(fv3_orders::kAmber);
        square->ringSpread = 3;
    }
    square->setChild(new V2Text(QString::number(order.card.exec),
                                fv3_orders::style(m.fsS(), 800, Qt::white, 1.2, true)));
    square->fit();

    // Adds the late pill itself instead of calling `flags`, so a problem shows through the title's
    // warning glyph and the row's colours but gets no pill.
    QList<V2Item *> sub;
    if (overdue)
        sub << fv3_orders::redChip(m, t(QStringLiteral("lg_late")), std::nullopt);
    const QString before = t(QStringLiteral("before_left"))
                               .replace(QStringLiteral("{n}"), QString::number(order.before));
    const factory_common::CardStage &current = order.current;
    const qreal s = m.fsS();
    // Three forms, in this order: ready to start, waiting with no known current stage, and waiting
    // while another stage has it. An order marked ready shows the ready chip even if a current
    // stage is given.
    if (order.ready) {
        auto *strip = new V2Strip;
        strip->add(new V2Glyph(VaduIcon{0xF144}, s, QColor(fv3_orders::kGreen)));
        strip->add(new V2Text(t(QStringLiteral("ready")),
                              fv3_orders::style(s, 800, QColor(fv3_orders::kGreen))),
                   4);
        auto *chip = new V2Box;
        chip->setObjectName(QStringLiteral("fv3-ready"));
        chip->fill = QColor(factory_style::kWaitLineFillHoneydew);
        chip->radius = 6;
        chip->padding = QMarginsF(6, 0, 6, 0);
        chip->setChild(strip);
        chip->fit();
        sub << chip;
    } else if (!order.hasCurrent) {
        auto *text = new V2Text(before, fv3_orders::style(s, 700, QColor(fv3_orders::kSlate)));
        text->setObjectName(QStringLiteral("fv3-before"));
        sub << text;
    } else {
        // The problem meant here is the one at the stage where the order stands, not the one of
        // this column's stage.
        const QColor ink =
            current.problem ? QColor(fv3_orders::kRed) : QColor(fv3_orders::kDarkSlate);
        auto *group = new V2Strip;
        group->setObjectName(QStringLiteral("fv3-at"));
        group->add(
            new V2Text(t(QStringLiteral("at_stage")) + u' ', fv3_orders::style(s, 700, ink)));
        // The lookup that `waitLine` put into the key. A stage without its own colour gets the
        // navy of the order codes.
        const factory_v3::Pc colours = pc(current.key);
        group->add(factory_common::stageGlyphItem(factory_common::stageGlyph(current.icon), 1.1 * s,
                                                  colours.own ? colours.base
                                                              : QColor(fv3_orders::kCodeNavy)));
        group->add(new V2Text(u' ' + current.label, fv3_orders::style(s, 700, ink)));
        const QString &status = current.status;
        // Paused and running get a small glyph after the stage name; another status adds nothing.
        if (status == QLatin1String("paused"))
            group->add(
                new V2Glyph(VaduIcon{0xF04C}, 0.9 * s, QColor(factory_style::kWaitLineChocolate)),
                3);
        else if (status == QLatin1String("in_progress"))
            group->add(new V2Glyph(VaduIcon{0xF2F2}, 0.9 * s, QColor(fv3_orders::kBlue)), 3);
        sub << group;
        // The leading space is the gap to the stage group, as `mainColumn` adds none after an item
        // that is not a pill.
        auto *text =
            new V2Text(u' ' + before, fv3_orders::style(s, 700, QColor(fv3_orders::kSlate)));
        text->setObjectName(QStringLiteral("fv3-before"));
        sub << text;
    }
    // No names are passed, so the tail can hold the client alone, and with three or more columns
    // it is empty.
    const QString tail = extra({}, order.card.client);
    if (!tail.isEmpty())
        sub << new V2Text(QList<V2Span>{V2Span{tail, {}, 700, {}}},
                          fv3_orders::style(s, 600, QColor(fv3_orders::kMuted)));
    return row(m, order, cell, QStringLiteral("wait"), square, mainColumn(m, order, sub, true),
               side(m, nullptr, order));
}

// ---- the block

V2Item *FactoryV3View::counters(const VaduMetrics &m, const factory_v3::Process &process) const
{
    // One counter's data: `key` goes into the object name, `copy` is the translation key for its
    // label and tooltip.
    struct Counter {
        VaduIcon glyph;
        const char *key;
        qint64 value;
        const char *copy;
        QRgb bg;
        QRgb fg;
    };
    const qint64 late = process.late;
    // Running, paused and waiting have fixed colours. The late counter is grey at zero and turns
    // to white on red from 1 on.
    const Counter rows[] = {
        {VaduIcon{0xF2F2}, "running", process.running, "n_running", 0xFFDBEAFE, 0xFF2563EB},
        {VaduIcon{0xF04C}, "paused", process.paused, "n_paused", 0xFFFEF3C7, 0xFFB45309},
        {VaduIcon{0xF254}, "waiting", process.waiting, "n_waiting", 0xFFF1F5F9, 0xFF64748B},
        {VaduIcon{0xF273}, "late", late, "n_late", late >= 1 ? 0xFFDC2626 : 0xFFE2E8F0,
         late >= 1 ? 0xFFFFFFFF : 0xFF475569},
    };
    // With more than two columns there is room for the numbers alone, and the word remains
    // available as the tooltip.
    const bool labels = m_sel.size() <= 2;
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("fv3-counters"));
    bool first = true;
    for (const Counter &c : rows) {
        const QColor fg(c.fg);
        QList<V2Span> spans{V2Span{QString::number(c.value), {}, {}, {}}};
        if (labels)
            spans << V2Span{u' ' + t(QString::fromLatin1(c.copy)), {}, 700, m.fsXs()};
        auto *number = new V2Text(spans, fv3_orders::style(VaduMetrics::clamp(16, m.vw(1.35), 25.6),
                                                           800, fg, 1.05, true));
        number->setShrink(true);
        number->flex = 1;
        number->loose = true;
        auto *inner = new V2Strip;
        inner->add(new V2Glyph(c.glyph, 0.9 * m.fs(), fg));
        inner->add(number, 4);
        auto *box = new V2Box;
        box->setObjectName(QStringLiteral("fv3-counter-") + QLatin1String(c.key));
        box->fill = QColor(c.bg);
        box->radius = 8;
        box->padding = QMarginsF(6, 2, 6, 2);
        box->setChild(inner);
        box->fit();
        inner->flex = 1;
        box->setToolTip(t(QString::fromLatin1(c.copy)));
        box->flex = 1;
        strip->add(box, first ? 0 : 4);
        first = false;
    }
    return strip;
}

// Assembles a process's block from its lines and a header. The lines are made now and shared by
// later layouts, while the header is built when it is needed and looks up the page and live totals
// then.
V2Item *FactoryV3View::ordersBlock(const VaduMetrics &m, int index,
                                   const factory_v3::Process &process,
                                   const factory_v3::Pc &palette)
{
    // Must be the id given to `v2Block`, as the header finds its block by it. Index 0 gives
    // "col0".
    const QString id = QStringLiteral("col%1").arg(index);
    // Made once, whatever the lines are laid out again for.
    const QList<V2Line> lines = orderLines(m, process);
    // The header keeps the process's figures, not its orders.
    factory_v3::Process head = process;
    head.materials.clear();
    head.runningOrders.clear();
    head.pausedOrders.clear();
    head.waitingOrders.clear();
    const QString key = process.key;
    const QString label = process.label;
    const factory_common::StageGlyph glyph = factory_common::stageGlyph(process.icon);

    V2BlockOptions options;
    options.topWidth = 6;
    options.frame = palette.soft;
    options.bodyFill = palette.wash;
    options.emptyIcon = VaduIcon{0xF7B6};
    const QPointer<FactoryV3View> self(this);
    options.header = [self, m, index, id, head, key, label, glyph, palette](qreal width) {
        auto *column = new V2Column;
        // With the view gone there is nothing to translate or look up, so an empty column is
        // returned.
        if (!self)
            return static_cast<V2Item *>(column);
        const qreal h3 = VaduMetrics::clamp(15.2, m.vw(1.25), 24.8);
        auto *top = new V2Strip;
        auto *number = new V2Box;
        number->setObjectName(QStringLiteral("fv3-col-no"));
        number->fill =
            palette.own ? palette.base : QColor(factory_style::kOrdersBlockFillGoldenrod);
        // Half the side length, which makes the square a circle. With a frame 1600 wide `h3` is
        // 20, the side 27 and the radius 13.5.
        number->radius = 1.35 * h3 / 2;
        number->minSize = {1.35 * h3, 1.35 * h3};
        number->setChild(
            new V2Text(QString::number(index + 1),
                       fv3_orders::style(0.72 * h3, 900,
                                         palette.own ? palette.on : QColor(fv3_orders::kNavy))));
        number->fit();
        top->add(number);
        top->add(factory_common::stageGlyphItem(glyph, 1.05 * h3, palette.base), 7);
        auto *name = new V2Text(
            label,
            fv3_orders::style(h3, 800, palette.own ? palette.base : QColor(fv3_orders::kInk), 1.3));
        name->setObjectName(QStringLiteral("fv3-col-name"));
        name->flex = 1;
        top->add(name, 7);
        if (const V2Block *b = self->findBlock(id)) {
            // A single page needs no label. `page` counts from zero, so the first of three reads
            // "1 / 3".
            if (b->pageCount() > 1) {
                auto *page = new V2Text(
                    QString::number(b->page + 1) + QStringLiteral(" / ") +
                        QString::number(b->pageCount()),
                    fv3_orders::style(m.fsXs(), 800,
                                      QColor(factory_style::kOrdersBlockPageSlateGray), 1.2, true));
                page->setObjectName(QStringLiteral("fv3-page-no"));
                top->add(page, 7);
            }
        }
        column->add(top);
        column->add(self->counters(m, head), 7);
        // Only this part of the header moves with time. The callback returns the items together
        // with a function that updates them in place at later ticks.
        auto *st =
            self->tickView([self, key, m, palette](qint64 now) -> factory_v3::LiveItem::Content {
                if (!self)
                    return {new V2Item, {}};
                // Looks the process up by key at each tick instead of keeping a copy, so a newly
                // loaded page takes effect. A process that is no longer there counts as an empty
                // one.
                const auto totals = [self, key](qint64 at) {
                    const factory_v3::Process *p = self->procAt(key);
                    return self->stLive(p ? *p : factory_v3::Process(), at);
                };
                // Filled by `stBlock` and read by the update function, which outlives this call;
                // sharing keeps the parts valid for it.
                auto parts = std::make_shared<factory_v3::StParts>();
                V2Item *block = self->stBlock(m, totals(now), palette, false, false, parts.get());
                return {block, [self, totals, parts](qint64 at) {
                            if (self)
                                self->stSet(*parts, totals(at));
                        }};
            });
        column->add(st, 7);
        auto *box = new V2Box;
        box->setObjectName(QStringLiteral("fv3-col-head"));
        box->centre = false;
        box->fill = palette.tint;
        box->padding = QMarginsF(m.padX(), 6, m.padX(), 6);
        const bool problem = head.problem >= 1;
        column->flex = 1;
        box->setChild(column);
        box->fit();
        // The height comes from `fit`, then the box is stretched to the block's width.
        box->resize({width, box->size().height()});
        auto *edge = new V2Box;
        edge->fill = problem ? QColor(fv3_orders::kRed) : palette.soft;
        edge->setObjectName(problem ? QStringLiteral("fv3-col-problem")
                                    : QStringLiteral("fv3-col-edge"));
        // A problem at the process turns the lower edge from a line of 1 into a red bar of 3.
        edge->minSize = {width, problem ? 3.0 : 1.0};
        edge->fit();
        auto *all = new V2Column;
        all->add(box);
        all->add(edge);
        all->resize({width, all->size().height()});
        return static_cast<V2Item *>(all);
    };
    return v2Block(
        m, QString(), t(QStringLiteral("col_empty")), glyph.icon, id,
        [lines](qreal) { return lines; }, label, palette.base, std::move(options));
}

// Puts running orders first, then paused, then waiting, and keeps the given order within each
// group. This sequence is what the block shows.
QList<V2Line> FactoryV3View::orderLines(const VaduMetrics &m, const factory_v3::Process &process)
{
    QList<V2Line> lines;
    // Space for the three lists together, so that adding lines does not move the ones already
    // there.
    lines.reserve(process.runningOrders.size() + process.pausedOrders.size() +
                  process.waitingOrders.size());
    // Each order copied once and shared by its line.
    for (const factory_v3::Order &order : process.runningOrders)
        lines << runLine(m, std::make_shared<const factory_v3::Order>(order));
    for (const factory_v3::Order &order : process.pausedOrders)
        lines << pauseLine(m, std::make_shared<const factory_v3::Order>(order));
    for (const factory_v3::Order &order : process.waitingOrders)
        lines << waitLine(m, std::make_shared<const factory_v3::Order>(order));
    return lines;
}
