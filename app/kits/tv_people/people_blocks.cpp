// The staff multi-board's building blocks and value formats.
#include "kits/tv_people/people_blocks.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/people_boards.h"
#include "kits/tv_people/people_v2_view.h"

#include <QRegularExpression>

#include <cmath>

namespace people_blocks {

using namespace people_colors;

// The gaps that the layouts below share. cols() and cells() both use kCellGap, so a heading strip
// and the row strips under it divide their width by the same rule; changing the gap for one of the
// two would shift headings away from their cells. kFactGap serves both across and down in facts().
constexpr qreal kGridGap = 10;
constexpr qreal kSideGap = 8;
constexpr qreal kCellGap = 8;
constexpr qreal kFactGap = 10;

// The bounds go around the preferred value: low, wanted, high. With 0.64, 10 and 13, as in cols(),
// the result follows the screen but stays between 10 and 13.
qreal clampVw(const VaduMetrics &m, double p, double lo, double hi)
{
    return VaduMetrics::clamp(lo, m.vw(p), hi);
}

/// Children side by side (or stacked) by weight with a fixed gap, laid out when resized.
class Split final : public V2Item {
public:
    // Null children are accepted and keep their entry, so an empty slot still takes its share of
    // the room. The others become child items of this one and are deleted with it.
    Split(bool across, qreal gap, QList<std::pair<qreal, V2Item *>> parts)
        : m_across(across), m_gap(gap), m_parts(std::move(parts))
    {
        for (const auto &[weight, child] : m_parts) {
            Q_UNUSED(weight)
            if (child)
                child->setParentItem(this);
        }
    }
    void resize(QSizeF size) override
    {
        setSize(size);
        // Negative weights count as 0 here and again where the share is worked out; the two must
        // treat them alike or the shares would not add up to the free room.
        qreal total = 0;
        for (const auto &[weight, child] : m_parts)
            total += std::max<qreal>(0, weight);
        // There is one gap fewer than there are parts; the lower bound of 0 keeps an empty list
        // from giving a negative gap.
        const qreal gaps = m_gap * std::max<qsizetype>(0, m_parts.size() - 1);
        const qreal free = std::max<qreal>(0, (m_across ? size.width() : size.height()) - gaps);
        qreal at = 0;
        for (const auto &[weight, child] : m_parts) {
            // Weights 150 and 100 in a width of 1010 with a gap of 10 leave 1000 free, so the
            // shares are 600 and 400 and the second part starts at 610. When the weights sum to 0
            // the share is 0, which avoids dividing by zero.
            const qreal share = total > 0 ? free * std::max<qreal>(0, weight) / total : 0;
            if (child) {
                child->setPos(m_across ? QPointF(at, 0) : QPointF(0, at));
                child->resize(m_across ? QSizeF(share, size.height())
                                       : QSizeF(size.width(), share));
            }
            // Moves on for a null child and for a share of 0 too, so the later parts stay where
            // the weights put them.
            at += share + m_gap;
        }
    }

private:
    bool m_across;
    qreal m_gap;
    QList<std::pair<qreal, V2Item *>> m_parts;
};

/// One column of a strip: a flexible share or a fixed width; the child takes the column's width
/// and is centred vertically.
class CellBox final : public V2Item {
public:
    // A weight above 0 makes the column flexible and `width` is then ignored; with 0 or less the
    // column is `width` wide. A null child gives an empty column of height 0 that still holds its
    // place in the strip.
    CellBox(V2Item *child, int flexWeight, qreal width) : m_child(child)
    {
        flex = std::max(0, flexWeight);
        const qreal height = child ? child->size().height() : 0;
        if (child)
            child->setParentItem(this);
        // A flexible column starts at its child's natural width, as its real share is known only
        // when it is resized. The resize() that follows gives the child this first width, so that
        // the cell is laid out even before that.
        setSize({flex > 0 ? (child ? child->naturalWidth() : 0) : width, height});
        resize(size());
    }
    void resize(QSizeF size) override
    {
        setSize(size);
        if (!m_child)
            return;
        // The width goes first and the height is read again afterwards, because a child may change
        // height with its width. A child taller than the column gets a negative offset and stands
        // out equally above and below.
        m_child->resize({size.width(), m_child->size().height()});
        m_child->setPos(0, (size.height() - m_child->size().height()) / 2);
    }

private:
    V2Item *m_child;
};

/// A view placed at 0.6 of the way from the centre to the top of its box, centred across.
class HighCentre final : public V2Item {
public:
    // The child must not be null: it is used here and in resize() without a test.
    explicit HighCentre(V2Item *child) : m_child(child) { child->setParentItem(this); }
    void resize(QSizeF size) override
    {
        setSize(size);
        // The child keeps its own size. With 100 to spare in height it gets 20 above and 80 below:
        // the centre would be 50, and 0.6 of the way from there to the top is 20. A child taller
        // than the box starts at the top edge, so its beginning stays in view.
        const QSizeF own = m_child->size();
        m_child->setPos((size.width() - own.width()) / 2,
                        std::max<qreal>(0, (size.height() - own.height()) * 0.2));
    }

private:
    V2Item *m_child;
};

/// A text that the view's clock pulse makes again in place.
class PulseText final : public V2Item {
public:
    // The function is called once here and again on each pulse of the view, so whatever it
    // captures must stay valid as long as this item lives.
    PulseText(PeopleV2View &view, std::function<QString()> text, V2TextStyle style)
        : m_text(std::move(text)), m_style(style)
    {
        setObjectName(QStringLiteral("tv-pv2-pulse-text"));
        setRepaintsItself();
        remake();
        // `this` is the context object of the connection, so Qt drops the connection when the item
        // is destroyed and no pulse reaches a deleted text.
        QObject::connect(&view, &PeopleV2View::pulsed, this, [this] {
            remake();
            update();
        });
    }
    [[nodiscard]] qreal naturalWidth() const override
    {
        // Follows the text now shown, so the answer can change from one pulse to the next.
        return m_line ? m_line->naturalWidth() : 0;
    }
    void resize(QSizeF size) override
    {
        setSize(size);
        // The line takes the new width but keeps its own height, at the top of the box; centring
        // it is left to the container, such as a CellBox.
        if (m_line)
            m_line->resize({size.width(), m_line->size().height()});
    }
    [[nodiscard]] QString text() const { return m_line ? m_line->text() : QString(); }

private:
    void remake()
    {
        // An empty function gives an empty text, as calling it would throw.
        const QString now = m_text ? m_text() : QString();
        if (m_line) {
            // The same line takes the new text: an element taken out of the scene and another
            // put in would repaint more than this box.
            m_line->setSpans({V2Span{now, {}, {}, {}}});
            // Only a box without width takes the size of its new text. A box that has a width
            // keeps it, so a text growing from "59 min" to "1h" or the like does not disturb the
            // layout around it.
            if (size().width() <= 0) {
                m_line->resize({m_line->naturalWidth(), m_line->size().height()});
                setSize(m_line->size());
            }
            return;
        }
        // Reached on the first call alone, from the constructor: the line is made once as a child
        // of this item, and its size becomes the first size of the box.
        m_line = new V2Text(now, m_style, this);
        m_line->setObjectName(QStringLiteral("tv-pv2-pulse-line"));
        setSize(m_line->size());
    }

    std::function<QString()> m_text;
    V2TextStyle m_style;
    V2Text *m_line = nullptr;
};

/// A text of the sheet's fixed look.
V2Text *sheetText(const QString &text, qreal size, QRgb color, int weight, bool tabular = false)
{
    // fromRgba() keeps the alpha of the colour value; building a QColor straight from a QRgb would
    // make it opaque.
    return new V2Text(text, people_v2::style(size, QColor::fromRgba(color), weight, tabular));
}

/// A sheet text of at most two lines in `width`: one line, as the other sheet texts, while it
/// fits; else wrapped, the second line cut with an ellipsis.
V2Item *sheetLines(const QString &text, qreal size, QRgb color, int weight, qreal width)
{
    V2Text *line = sheetText(text, size, color, weight);
    // A width of 0 or less means that no limit is known, so the text stays on one line. Callers
    // with little room must therefore pass a small positive width, as mitem() does, to get
    // wrapping.
    if (width <= 0 || line->naturalWidth() <= width)
        return line;
    // The style is copied out before the line is deleted. The line was made for measuring and has
    // no parent yet, so nothing else would free it.
    const V2TextStyle style = line->style();
    delete line;
    auto *lines = new PeopleParagraph(text, style, 2);
    lines->setObjectName(QStringLiteral("tv-pv2-sheet-lines"));
    // The height given is 0 because it depends on the wrapping; callers read the height from the
    // item afterwards.
    lines->resize({width, 0});
    return lines;
}

/// Places an element under a sheet part's parent at the part's width; answers its height.
qreal place(V2Item *item, QGraphicsItem *parent, qreal y, qreal width)
{
    item->setParentItem(parent);
    item->setPos(0, y);
    // Without a positive width the item keeps its own size. The height is read after the resize,
    // so the answer includes what a change of width did to it, and callers can stack the next
    // element at y plus that answer.
    if (width > 0)
        item->resize({width, item->size().height()});
    return item->size().height();
}

// One glyph under several names. An initializer_list does not own its strings' array: here the
// array lives as long as the table, because the entries are brace-initialised in place. An Alias
// built inside a function and returned would point at an array that is gone.
struct Alias {
    std::initializer_list<const char *> names;
    char32_t codepoint;
};

// Searched by faIcon() after the icon font's own lookup has found nothing. Names are compared
// whole, so "fa-fire" does not catch "fa-fire-extinguisher", and the order of the entries matters
// only if a name stands in two of them.
const Alias kAliases[] = {
    {{"fa-fire"}, 0xF06D},
    {{"fa-hourglass-half", "fa-hourglass"}, 0xF254},
    {{"fa-screwdriver-wrench", "fa-wrench", "fa-tools"}, 0xF7D9},
    {{"fa-gauge-high", "fa-gauge"}, 0xF625},
    {{"fa-list-check", "fa-tasks"}, 0xF0AE},
    {{"fa-triangle-exclamation", "fa-exclamation-triangle"}, 0xF071},
    {{"fa-check"}, 0xF00C},
    {{"fa-circle-check", "fa-check-circle"}, 0xF058},
    {{"fa-people-carry", "fa-people-carry-box", "fa-users", "fa-user-group"}, 0xF0C0},
    {{"fa-hard-hat", "fa-helmet-safety"}, 0xF807},
    {{"fa-shield-halved", "fa-shield-alt", "fa-shield"}, 0xF3ED},
    {{"fa-fire-extinguisher"}, 0xF134},
    {{"fa-hand-sparkles", "fa-hands-wash", "fa-soap"}, 0xE05E},
    {{"fa-broom"}, 0xF51A},
    {{"fa-recycle"}, 0xF1B8},
    {{"fa-heart", "fa-heart-pulse"}, 0xF004},
    {{"fa-bullhorn"}, 0xF0A1},
    {{"fa-lightbulb"}, 0xF0EB},
    {{"fa-car", "fa-car-side", "fa-truck"}, 0xF0D1},
    {{"fa-eye"}, 0xF06E},
    {{"fa-bolt"}, 0xF0E7},
    {{"fa-temperature-high", "fa-sun"}, 0xF185},
    {{"fa-thumbtack"}, 0xF08D},
    {{"fa-mug-hot", "fa-coffee"}, 0xF7B6},
};

/// A child scaled down (never up) to the width given, centred or at the right.
class ScaledToFit final : public V2Item {
public:
    ScaledToFit(V2Item *child, bool right) : m_child(child), m_right(right)
    {
        child->setParentItem(this);
        setSize(child->size());
    }
    // The unscaled width, so a container that asks for it offers the room at which no scaling is
    // needed.
    [[nodiscard]] qreal naturalWidth() const override { return m_child->size().width(); }
    void resize(QSizeF size) override
    {
        // The height asked for is ignored: the box keeps the child's full height even when the
        // child is drawn smaller, so rows do not change height with the length of their content.
        setSize({size.width(), m_child->size().height()});
        const qreal natural = m_child->size().width();
        // A child 200 wide in a box of 150 gets factor 0.75. One that is 100 wide keeps factor 1,
        // which leaves 50 to spare: it stands at 50 when aligned right and at 25 when centred. A
        // box of width 0 also keeps factor 1, so the scale does not become 0.
        const qreal factor =
            size.width() > 0 && natural > size.width() ? size.width() / natural : 1;
        m_child->setScale(factor);
        const qreal spare = size.width() - natural * factor;
        // Half of the height lost by scaling goes above the child: at a height of 20 and factor
        // 0.75 it moves down 2.5 and stays centred on its line.
        m_child->setPos(m_right ? spare : spare / 2, m_child->size().height() * (1 - factor) / 2);
    }

private:
    V2Item *m_child;
    bool m_right;
};

} // namespace people_blocks

namespace pb = people_blocks;

// ---- values and formats

namespace people_v2 {

V2Item *scaledToFit(V2Item *child, Qt::Alignment align)
{
    // Only the right flag is looked at; left alignment is centred like the rest.
    return new pb::ScaledToFit(child, align.testFlag(Qt::AlignRight));
}

kjson::Object staffFace(const StaffPerson &person)
{
    // The same three keys that av() picks from a person, so the result can be handed to it.
    kjson::Object face;
    face["name"] = kjson::jstr(person.name);
    face["photo"] = kjson::jstr(person.photo);
    face["initial"] = kjson::jstr(person.initial);
    return face;
}

QString elapsedText(qint64 start, const QString &elapsed, qint64 nowSec)
{
    // Both times are in seconds. A start below 1 counts as unknown, and the ready-made text is
    // shown instead of one worked out from the clock.
    if (start < 1)
        return elapsed;
    // A start later than `nowSec`, as when two clocks differ, gives 0 min and not a negative time.
    // 7500 seconds are 125 minutes and end as "2h05"; 7200 seconds end as "2h", without minutes.
    const qint64 minutes = std::max<qint64>(0, (nowSec - start) / 60);
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0)
        return QString::number(hours) + QLatin1Char('h');
    return QString::number(hours) + QLatin1Char('h') +
           QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
}

QString minText(double minutes)
{
    // Part minutes are dropped, and negative or non-finite input becomes 0. Unlike elapsedText(),
    // the hours are shown even when they are 0: 45 gives "0h45", 125.9 gives "2h05" and 120 gives
    // "2h00".
    const double whole = std::isfinite(minutes) ? std::max(0.0, std::floor(minutes)) : 0;
    // Capped before the conversion, as turning a double beyond the range of qint64 into one is
    // undefined. The cap is still small enough for a double to hold whole numbers exactly.
    const auto total = qint64(std::min(whole, 9.0e15));
    return QString::number(total / 60) + QLatin1Char('h') +
           QStringLiteral("%1").arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString mdText(const QString &date)
{
    // Expects YYYY-MM-DD and gives MM/DD; a shorter text comes back as it is. Only the first dash
    // after the year is replaced, and whatever follows the day, such as a time, is kept.
    if (date.size() < 10)
        return date;
    QString out = date.mid(5);
    const qsizetype dash = out.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        out[dash] = QLatin1Char('/');
    return out;
}

QString numText(double value, const QString &lang)
{
    if (!std::isfinite(value))
        value = 0;
    const bool pt = lang == QLatin1String("pt");
    const QChar thousands = pt ? QLatin1Char('.') : QLatin1Char(',');
    const QChar decimal = pt ? QLatin1Char(',') : QLatin1Char('.');
    // Works on whole hundredths of the absolute value, so that rounding carries into the integer
    // part: 1.999 becomes 200 hundredths and shows as "2". 1234.5 becomes 123450 and ends as
    // "1,234.5", or "1.234,5" for "pt".
    const double cents = std::round(std::abs(value) * 100);
    // The 'f' format keeps large values as plain digits; an exponent would break the grouping
    // below.
    const QString digits = QString::number(std::floor(cents / 100), 'f', 0);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three: in "1234"
        // that is before the second digit. Testing i > 0 keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += thousands;
        out += digits[i];
    }
    // Hundredths are shown only as far as needed: 50 gives "5", 5 gives "05", and 0 leaves out the
    // decimal sign as well. The padding to two digits must come before the cut, or 5 hundredths
    // would read as 5 tenths.
    const int rest = int(std::fmod(cents, 100));
    if (rest > 0) {
        QString two = QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
        if (two.endsWith(QLatin1Char('0')))
            two.chop(1);
        out += decimal + two;
    }
    // A value that rounds to zero shows no sign.
    if (value < 0 && cents > 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString numText(const kjson::Value *value, const QString &lang)
{
    return numText(kjson::real(value), lang);
}

double pctOf(double part, double whole)
{
    // Without a positive whole there is no ratio, so the answer is 0 and no division by zero takes
    // place. Otherwise 30 of 40 gives 75, and 50 of 40 is held at 100, so that the result can be
    // used directly as the length of a bar.
    if (!std::isfinite(part) || !std::isfinite(whole) || whole <= 0)
        return 0;
    return std::clamp(part / whole * 100, 0.0, 100.0);
}

VaduIcon faIcon(const QString &classes, VaduIcon fallback)
{
    // The font's own lookup goes first; the alias table is for names that it does not find.
    if (const std::optional<VaduIcon> found = Fa::byName(classes))
        return *found;
    // Style words have to go because "fa-solid" and "fa-regular" also start with "fa-" and would
    // be taken for the icon's name. The end of a word is a lookahead that leaves the space in
    // place, so a second style word right after it can still match.
    static const QRegularExpression styles(
        QStringLiteral("(?:^|\\s)(?:fas|far|fab|fa-solid|fa-regular)(?=\\s|$)"));
    QString rest = classes;
    rest.replace(styles, QStringLiteral(" "));
    const QStringList tokens =
        rest.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        if (!token.startsWith(QLatin1String("fa-")))
            continue;
        for (const pb::Alias &alias : pb::kAliases) {
            for (const char *name : alias.names) {
                if (token == QLatin1String(name))
                    return VaduIcon{alias.codepoint};
            }
        }
        // Only the first token that starts with "fa-" is tried. If it has no alias, the fallback
        // is used even when a later token has one.
        break;
    }
    return fallback;
}

KToneColors toneOf(const PeoplePalette &palette, const QString &name)
{
    // Compares exactly, including case, so "Green" would end in the neutral tone at the bottom.
    const auto is = [&name](std::initializer_list<const char *> names) {
        for (const char *one : names) {
            if (name == QLatin1String(one))
                return true;
        }
        return false;
    };
    // Colour names and state words share one lookup. The strong colour is a fixed constant while
    // the soft one comes from the palette, so only the latter changes with the palette passed in.
    if (is({"green", "doing", "ok"}))
        return kToneOn(QColor::fromRgba(pb::kOkGreen), palette.greenSoft);
    if (is({"amber", "idle"}))
        return kToneOn(QColor::fromRgba(pb::kSoonAmber), palette.amberSoft);
    if (is({"red", "open"}))
        return kToneOn(QColor::fromRgba(pb::kRed), palette.redSoft);
    if (is({"blue", "exec"}))
        return kToneOn(QColor::fromRgba(pb::kBlue), palette.blueSoft);
    if (is({"violet"}))
        return kToneOn(QColor::fromRgba(pb::kViolet), palette.violetSoft);
    if (is({"zangyo"}))
        return kToneOn(QColor::fromRgba(pb::kOrange), palette.orangeSoft);
    if (is({"gold"}))
        return palette.gold;
    // Unknown and empty names get the neutral chip, so the caller has a usable tone whatever the
    // name.
    return kToneOn(palette.sub, palette.chip);
}

V2TextStyle style(qreal size, QColor color, int weight, bool tabular)
{
    // Fields not set here keep their defaults; callers such as due() and facts() set line height
    // or letter spacing on the result.
    V2TextStyle out;
    out.size = size;
    out.color = color;
    out.weight = weight;
    out.tabular = tabular;
    return out;
}

V2Text *line(const QString &text, qreal size, QColor color, int weight, Qt::Alignment align)
{
    auto *item = new V2Text(text, style(size, color, weight));
    item->setAlignment(align);
    return item;
}

} // namespace people_v2

// ---- blocks

V2Item *PeopleBlocks::block(const VaduMetrics &m, BlockArgs args)
{
    const PeoplePalette &c = m_view.c();
    V2BlockOptions options;
    options.look = V2BlockLook{c.surface, c.line, c.headBg, c.heading, c.icon, c.muted};
    options.countColor = c.badge;
    options.topWidth = 0;
    options.pageNo = false;
    options.emptyIcon = args.emptyIcon;
    options.headExtra = args.headExtra;
    // The column headings go above the caller's own items, next to the head of the block.
    if (!args.cols.isEmpty())
        options.above = {cols(m, args.cols)};
    options.above += args.above;
    // The builder for the empty state is stored and may run after the view is gone, so it holds a
    // guarded pointer and copies of its values instead of `this`. PeopleBlocks is made afresh from
    // the view at each call.
    QPointer<PeopleV2View> view(&m_view);
    const QString emptyText = args.empty;
    const VaduIcon emptyIcon = args.emptyIcon;
    if (args.emptyView) {
        // The caller's own empty state replaces the standard one made below.
        options.emptyView = std::move(args.emptyView);
    } else {
        options.emptyView = [view, m, emptyText, emptyIcon](QSizeF size) -> V2Item * {
            if (!view)
                return new V2Item;
            return PeopleBlocks(*view).empty(m, emptyText, emptyIcon, size);
        };
    }
    // A ready-made count text wins over the number, for boards whose head shows more than a plain
    // count.
    const QString count = args.countText.isEmpty() ? QString::number(args.count) : args.countText;
    return m_view.v2Block(m, count, args.empty, args.icon, args.id, std::move(args.lines),
                          args.title, c.badge, std::move(options));
}

V2Item *PeopleBlocks::grid(V2Item *mainView, V2Item *sideView, double mainFlex)
{
    // The side has a fixed weight of 100, so mainFlex is the ratio of main to side in hundredths:
    // 1.5 becomes 150 to 100, which gives the main view 60 percent of the width left after the
    // gap.
    const qreal weight = std::round(mainFlex * 100);
    return new pb::Split(true, pb::kGridGap, {{weight, mainView}, {100, sideView}});
}

V2Item *PeopleBlocks::side(QList<std::pair<double, V2Item *>> entries)
{
    // Entries are stacked from top to bottom in list order, with weights rounded to hundredths as
    // in grid(). An entry of weight 0 gets no height but still has its gap.
    QList<std::pair<qreal, V2Item *>> parts;
    for (const auto &[weight, child] : entries)
        parts.append({std::round(weight * 100), child});
    return new pb::Split(false, pb::kSideGap, std::move(parts));
}

V2Item *PeopleBlocks::cols(const VaduMetrics &m, const QList<people_v2::Column> &specs)
{
    const PeoplePalette &c = m_view.c();
    QList<V2Item *> cells;
    for (const people_v2::Column &spec : specs) {
        V2Text *label = people_v2::line(spec.label.toUpper(), pb::clampVw(m, 0.64, 10, 13), c.muted,
                                        800, spec.align);
        // The heading takes its flex and width by the same rule as the cells of a row. A board has
        // to give cols() and cells() the same order, flex and width, or headings and values drift
        // apart.
        cells.append(new pb::CellBox(label, spec.flex, spec.width));
    }
    auto *strip = new V2Strip;
    strip->addAll(cells, pb::kCellGap);
    strip->flex = 1;
    auto *box = new V2Box;
    box->centre = false;
    // The left inset is 4 wider than the right one; the tall layout adds 2 on every side.
    box->padding = m.tall() ? QMarginsF(16, 4, 12, 4) : QMarginsF(14, 2, 10, 2);
    box->setChild(strip);
    box->bottomRule = c.line;
    box->flex = 1;
    box->setObjectName(QStringLiteral("tv-pv2-cols"));
    return box;
}

V2Item *PeopleBlocks::cells(QList<people_v2::Cell> specs)
{
    QList<V2Item *> items;
    // A null child is allowed and leaves its column empty, so the cells after it stay under their
    // own headings.
    for (const people_v2::Cell &spec : specs)
        items.append(new pb::CellBox(spec.child, spec.flex, spec.width));
    auto *strip = new V2Strip;
    strip->addAll(items, pb::kCellGap);
    strip->flex = 1;
    return strip;
}

V2Item *PeopleBlocks::row(RowArgs args)
{
    const PeoplePalette &c = m_view.c();
    V2Row::Config config;
    // Read by the boards' tests.
    const QColor edge = args.edge;
    const bool washed = args.gradient.has_value();
    const QColor washFrom = washed ? args.gradient->from : QColor();
    // The gradient's end is given from -1 at the left to 1 at the right; the property holds it as
    // a share of the width from 0 to 1. An end at 0 becomes 0.5. Rows without a gradient report an
    // invalid colour and 0.
    const qreal washStop = washed ? (args.gradient->end.x() + 1) / 2 : 0;
    config.child = args.cells;
    if (config.child)
        config.child->flex = 1;
    config.selected = args.selected;
    config.onTap = std::move(args.onTap);
    config.accent = args.edge;
    // Without a background of its own the row takes the surface colour of the palette.
    config.background = args.bg.value_or(c.surface);
    config.gradient = args.gradient;
    config.padding = QMarginsF(12, 3, 12, 3);
    config.selectedFill = c.selRow;
    config.hoverFill = c.hover;
    config.rule = c.rowLine;
    auto *item = new V2Row(std::move(config));
    item->setObjectName(QStringLiteral("tv-pv2-row"));
    item->setProperty("edge", edge);
    item->setProperty("washFrom", washFrom);
    item->setProperty("washStop", washStop);
    return item;
}

V2Item *PeopleBlocks::main(V2Item *top, V2Item *bottom)
{
    auto *column = new V2Column;
    column->stretch = true;
    column->add(top);
    column->add(bottom);
    column->flex = 1;
    return column;
}

V2Item *PeopleBlocks::empty(const VaduMetrics &m, const QString &text, VaduIcon icon, QSizeF size)
{
    const PeoplePalette &c = m_view.c();
    // One base size drives both parts: the glyph is 3 larger and the text 1 larger, so at the
    // lower bound of 11 they are 14 and 12.
    const qreal x = pb::clampVw(m, 0.74, 11, 15);
    auto *column = new V2Column;
    column->stretch = false;
    column->alignment = Qt::AlignHCenter;
    column->add(new V2Glyph(icon, x + 3, c.muted));
    V2Text *label = people_v2::line(text, x + 1, c.muted, 700, Qt::AlignHCenter);
    label->setObjectName(QStringLiteral("tv-pv2-empty"));
    column->add(label, 8);
    auto *padded = new V2Box;
    padded->padding = QMarginsF(14, 14, 14, 14);
    padded->setChild(column);
    auto *placed = new pb::HighCentre(padded);
    // HighCentre places its child only when it is resized, so without this call the item would
    // have no size and the text would sit in the corner.
    placed->resize(size);
    return placed;
}

V2Item *PeopleBlocks::emptyBig(const VaduMetrics &m, const QString &title, const QString &hint,
                               VaduIcon icon)
{
    const PeoplePalette &c = m_view.c();
    auto *column = new V2Column;
    column->stretch = false;
    column->alignment = Qt::AlignHCenter;
    column->add(new V2Glyph(icon, pb::clampVw(m, 4, 38, 70), c.emptyIcon));
    column->add(people_v2::line(title, pb::clampVw(m, 1.6, 17.6, 30), c.sub, 900, Qt::AlignHCenter),
                10);
    // An empty hint adds neither a line nor its gap, so icon and title stay centred as a group of
    // two.
    if (!hint.isEmpty())
        column->add(people_v2::line(hint, m.fs(), c.muted, 700, Qt::AlignHCenter), 6);
    auto *box = new V2Box;
    box->padding = QMarginsF(20, 20, 20, 20);
    box->setChild(column);
    box->setObjectName(QStringLiteral("tv-pv2-empty-big"));
    return box;
}

V2Item *PeopleBlocks::av(const VaduMetrics &m, const kjson::Object &person, qreal scale)
{
    // Copies just the three keys of a face, the shape staffFace() builds, so other fields of the
    // person do not reach the avatar.
    kjson::Object face;
    for (const char *key : {"name", "photo", "initial"})
        face[key] = kjson::jstr(kjson::str(kjson::at(person, key)));
    VaduAvatar::Options options;
    options.ring = m_view.c().line;
    auto *avatar = new VaduAvatar(&face, m.av() * scale, options);
    auto *item = new V2Wrap(avatar);
    item->setObjectName(QStringLiteral("tv-pv2-avatar"));
    return item;
}

V2Item *PeopleBlocks::pill(const VaduMetrics &m, const QString &text, const KToneColors &tone,
                           std::optional<VaduIcon> icon, std::optional<qreal> size)
{
    // Glyph, gap and side padding are fractions of the text size: at 20 they are 19, 7 and 12.4.
    // The pill thus keeps its proportions at whatever size is passed.
    const qreal s = size.value_or(m.fsS());
    auto *strip = new V2Strip;
    if (icon)
        strip->add(new V2Glyph(*icon, 0.95 * s, tone.fg));
    V2Text *label = people_v2::line(text, s, tone.fg, 800);
    strip->add(label, icon ? 0.35 * s : 0);
    strip->flex = 1;
    auto *box = new V2Box;
    box->fill = tone.bg;
    box->padding = QMarginsF(0.62 * s, 2, 0.62 * s, 2);
    box->setChild(strip);
    // Half the height gives fully round ends. It has to come after setChild(), as the box has no
    // content to take its height from before that.
    box->radius = box->size().height() / 2;
    box->setObjectName(QStringLiteral("tv-pv2-pill"));
    return box;
}

V2Item *PeopleBlocks::due(const VaduMetrics &m, const QString &tone, const QString &dueText,
                          const QString &date)
{
    const PeoplePalette &c = m_view.c();
    QString label = dueText;
    if (label.isEmpty())
        label = QStringLiteral("—");
    const qreal size = m.fsS();
    // Muted is the colour for a tone not listed below, the empty one included.
    QColor color = c.muted;
    if (tone == QLatin1String("late"))
        color = QColor::fromRgba(pb::kWhite);
    else if (tone == QLatin1String("day"))
        color = QColor::fromRgba(pb::kDayRed);
    else if (tone == QLatin1String("soon"))
        color = QColor::fromRgba(pb::kSoonAmber);
    else if (tone == QLatin1String("ok"))
        color = QColor::fromRgba(pb::kOkGreen);
    V2TextStyle textStyle = people_v2::style(size, color, 900);
    textStyle.lineHeight = 1.15;
    auto *text = new V2Text(label, textStyle);
    text->setShrink(true);
    text->setObjectName(QStringLiteral("tv-pv2-due"));
    // What goes into the column is either the bare text or, when late, a red box around it; white
    // text needs that fill to be readable. The object name stays on the text in both cases, so it
    // is found the same way.
    V2Item *top = text;
    if (tone == QLatin1String("late")) {
        auto *box = new V2Box;
        box->fill = QColor::fromRgba(pb::kRed);
        box->radius = 7;
        box->padding = QMarginsF(6, 1, 6, 1);
        box->setChild(text);
        top = box;
    }
    auto *column = new V2Column;
    column->stretch = false;
    column->add(top);
    // The second line is left out without a date, which makes the item lower; its digits are
    // tabular, so dates in neighbouring rows line up.
    if (!date.isEmpty()) {
        auto *second = new V2Text(date, people_v2::style(m.fsXs(), c.muted, 700, true));
        second->setShrink(true);
        column->add(second);
    }
    return column;
}

V2Item *PeopleBlocks::ref(const VaduMetrics &m, const QString &text)
{
    // Answers a blank item and not null, so the result can be added to a strip without a test.
    if (text.isEmpty())
        return new V2Item;
    const PeoplePalette &c = m_view.c();
    auto *chip = new V2Box;
    chip->fill = c.chip;
    chip->radius = 6;
    chip->padding = QMarginsF(7, 0, 7, 0);
    chip->setChild(new V2Text(text, people_v2::style(m.fsS(), c.sub, 900, true)));
    // The outer box has no fill and adds 7 at the right, so the distance to the next element is
    // not painted as part of the chip.
    auto *margin = new V2Box;
    margin->padding = QMarginsF(0, 0, 7, 0);
    margin->setChild(chip);
    margin->setObjectName(QStringLiteral("tv-pv2-ref"));
    return margin;
}

V2Item *PeopleBlocks::pulseText(std::function<QString()> text, V2TextStyle style)
{
    return new pb::PulseText(m_view, std::move(text), style);
}

void PeopleBlocks::info(VaduV2Head head, std::function<QList<VaduPart>(VaduModalKit &kit)> body)
{
    VaduV2Info card;
    // The body is handed over as a function that receives the modal's kit and answers the parts,
    // not as finished items.
    card.head = std::move(head);
    card.body = std::move(body);
    m_view.openModal(VaduModalRequest::info(std::move(card)));
}

// ---- sheet pieces

VaduPart PeopleBlocks::facts(QList<Fact> list, int cols)
{
    // A VaduPart draws itself under the parent at the width of the box and answers the height it
    // used, which is how parts are stacked. It runs after this method has returned, so the list
    // and the column count are captured by value.
    return [list, cols](QGraphicsItem *parent, QSizeF box) -> qreal {
        const int columns = std::max(1, cols);
        const qreal width = box.width();
        // Two columns in a width of 410 give cells of 200. A wide fact covers two cells and the
        // gap between them, 410, and so fills that row.
        const qreal cell = std::max<qreal>(0, (width - (columns - 1) * pb::kFactGap) / columns);
        qreal x = 0;
        qreal y = 0;
        qreal rowHeight = 0;
        for (const Fact &fact : list) {
            const qreal w = fact.wide ? 2 * cell + pb::kFactGap : cell;
            // The half unit absorbs rounding, so a card that fits exactly is not pushed down. The
            // first card of a row stays even when it is too wide; wrapping it would only add an
            // empty row.
            if (x > 0 && x + w > width + 0.5) {
                x = 0;
                y += rowHeight + pb::kFactGap;
                rowHeight = 0;
            }
            auto *card = new V2Box(parent);
            card->fill = QColor::fromRgba(pb::kSheetCell);
            card->border = QColor::fromRgba(pb::kSheetRule);
            card->borderWidth = 1;
            card->radius = 12;
            card->setObjectName(QStringLiteral("tv-pv2-fact"));
            V2TextStyle labelStyle = people_v2::style(12, QColor::fromRgba(pb::kSheetLabel), 800);
            labelStyle.letterSpacing = 0.5;
            auto *label = new V2Text(fact.label.toUpper(), labelStyle, card);
            // Leaves 14 at the left and at the right of the card for label and value.
            const qreal inner = std::max<qreal>(0, w - 28);
            label->resize({inner, label->size().height()});
            label->setPos(14, 10);
            auto *value = new V2Item(card);
            value->setPos(14, 10 + label->size().height() + 2);
            // The value is itself a part, drawn into an item of its own so that it can count from
            // 0. Its box has height 0 because the height is what it answers; a fact without a
            // value adds none.
            const qreal valueHeight = fact.value ? fact.value(value, QSizeF(inner, 0)) : 0;
            // The same steps from top to bottom as the positions above: 10, the label, 2, the
            // value, 10. Changing one of the offsets means changing this sum too.
            const qreal height = 10 + label->size().height() + 2 + valueHeight + 10;
            card->resize({w, height});
            card->setPos(x, y);
            // The next row starts below the tallest card of this one; the shorter cards keep their
            // own height.
            rowHeight = std::max(rowHeight, height);
            x += w + pb::kFactGap;
        }
        // No gap is added after the last row, so the spacing below is up to the part that follows.
        return list.isEmpty() ? 0 : y + rowHeight;
    };
}

VaduPart PeopleBlocks::fv(const QString &value, const QString &sub)
{
    return [value, sub](QGraphicsItem *parent, QSizeF box) -> qreal {
        // A missing value shows as a dash. A long one may take two lines, and since place()
        // answers the real height, the sub text moves down with it.
        qreal y = pb::place(pb::sheetLines(value.isEmpty() ? QStringLiteral("—") : value, 20.8,
                                           pb::kSheetValue, 900, box.width()),
                            parent, 0, box.width());
        if (!sub.isEmpty())
            y += pb::place(pb::sheetText(sub, 13, pb::kSheetLabel, 800), parent, y, box.width());
        return y;
    };
}

VaduPart PeopleBlocks::mh(const QString &text)
{
    return [text](QGraphicsItem *parent, QSizeF box) -> qreal {
        V2Text *heading = pb::sheetText(text, 16, pb::kSheetHeading, 900);
        heading->setObjectName(QStringLiteral("tv-pv2-sheet-heading"));
        // The answer includes 16 above the heading and 10 below it, so the distance to the next
        // part belongs to the heading.
        return 16 + pb::place(heading, parent, 16, box.width()) + 10;
    };
}

VaduPart PeopleBlocks::mitem(ItemArgs args)
{
    return [args](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *card = new V2Box(parent);
        card->border = QColor::fromRgba(pb::kSheetRule);
        card->borderWidth = 1;
        card->radius = 12;
        card->setClip(true);
        card->setObjectName(QStringLiteral("tv-pv2-sheet-item"));
        // Without an edge colour the bar has no width, and the content starts 5 further left.
        const qreal edge = args.edge ? 5 : 0;
        auto *strip = new V2Strip;
        // The title takes what the icon, the lead and the trailing text leave of the line.
        qreal free = box.width() - edge - 28;
        if (args.icon) {
            auto *iconBox = new V2Box;
            iconBox->minSize = {22, 22};
            iconBox->setChild(new V2Glyph(*args.icon, 18, QColor::fromRgba(pb::kSheetIcon)));
            strip->add(iconBox);
            strip->space(12);
            free -= iconBox->size().width() + 12;
        }
        // The lead comes from a function because a part may be drawn more than once and needs a
        // fresh item each time; its width is taken off as soon as it exists.
        if (args.lead) {
            V2Item *lead = args.lead();
            strip->add(lead);
            strip->space(12);
            free -= (lead ? lead->size().width() : 0) + 12;
        }
        // Made before the title, as its width decides how much the title may take, but added to
        // the strip after it.
        V2Text *trailing = args.trailing.isEmpty()
                               ? nullptr
                               : pb::sheetText(args.trailing, 14, pb::kSheetLabel, 800, true);
        if (trailing)
            free -= trailing->size().width() + 12;
        // At least 1 is passed, because sheetLines() reads 0 or less as no limit and would put a
        // long title on one line.
        V2Item *title =
            pb::sheetLines(args.title, 16.8, pb::kSheetValue, 700, std::max<qreal>(1, free));
        // The title takes the spare width of the strip, which keeps the trailing text at the right
        // edge.
        title->flex = 1;
        strip->add(title);
        if (trailing)
            strip->add(trailing, 12);
        strip->setParentItem(card);
        strip->setPos(edge + 14, 10);
        strip->resize({std::max<qreal>(0, box.width() - edge - 28), strip->size().height()});
        const qreal height = strip->size().height() + 20;
        card->resize({box.width(), height});
        // The bar is made after the card's height is known, as it runs the full height of the
        // card.
        if (args.edge) {
            auto *bar = new V2Box(card);
            bar->fill = *args.edge;
            bar->resize({edge, height});
        }
        if (args.onTap)
            card->setOnTap(args.onTap);
        // The extra 8 is space below the card, so items in a row of parts do not touch.
        return height + 8;
    };
}

VaduPart PeopleBlocks::mempty(const QString &text)
{
    return [text](QGraphicsItem *parent, QSizeF box) -> qreal {
        V2Text *line = pb::sheetText(text, 16, pb::kSheetLabel, 700);
        line->setObjectName(QStringLiteral("tv-pv2-sheet-empty"));
        // The 10 above and the 10 below are both part of the height answered.
        return 10 + pb::place(line, parent, 10, box.width()) + 10;
    };
}

VaduPart PeopleBlocks::mchip(const QString &text, VaduIcon icon, KToneColors tone)
{
    // The box is not used: the chip keeps the width of its content instead of filling the sheet.
    return [text, icon, tone](QGraphicsItem *parent, QSizeF) -> qreal {
        auto *strip = new V2Strip;
        strip->add(new V2Glyph(icon, 14, tone.fg));
        strip->add(new V2Text(text, people_v2::style(15, tone.fg, 800)), 5);
        auto *chip = new V2Box(parent);
        chip->fill = tone.bg;
        chip->padding = QMarginsF(10, 3, 10, 3);
        chip->setChild(strip);
        // Set after the child, from whose height the round ends follow, as in pill().
        chip->radius = chip->size().height() / 2;
        chip->setObjectName(QStringLiteral("tv-pv2-chip"));
        return chip->size().height();
    };
}
