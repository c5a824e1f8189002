// The staff board: working, on a break, gone and off, with the person sheet.
#include "kits/tv_people/people_boards.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/people_header.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/people_v2_view.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>

namespace people_staff {

using namespace people_colors;

using people_style::staff::kFocusBorder;
using people_style::staff::kNoAccent;
// The space between neighbouring activity pills. naturalWidth(), layout() and fitPills() all count
// with it, so they have to keep sharing one value, or the fitted pills no longer add up to the
// cell's width.
constexpr qreal kPillGap = 4;
constexpr qreal kChipGap = 6;
// The margin left free at both ends of an off line: packChips() measures with it and offLines()
// pads with it. The 20 taken off in offChipWidth() is this margin twice, so the two have to change
// together.
constexpr qreal kChipInset = 10;

const VaduIcon kHammer{0xF6E3};
const VaduIcon kMug{0xF7B6};
// The door of the people who left: the code point the board names, whatever the font calls it.
const VaduIcon kDoor{0xF52A};
const VaduIcon kUserSlash{0xF506};

// Null text counts as empty too, so small() writes "-- → --" for a person with neither entry nor
// exit time.
QString orDashes(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("--") : text;
}

/// The pills of a working row, laid out again (fitted) whenever the cell's width changes; the
/// row is clipped to the cell.
class ActPills final : public V2Item {
public:
    // One pill with the width it wants at full length. `natural` is kept beside the box because
    // layout() resizes the box, after which its own size no longer tells how much room the label
    // needs. `shrinkable` marks the pills that fitPills() shortens first.
    struct Entry {
        V2Box *box;
        qreal natural;
        bool shrinkable;
    };
    // Takes the boxes over as child items, so they are deleted with the row. The height is that of
    // the tallest pill, and the row starts at its natural width, where fitPills() finds no excess
    // and leaves the widths as they are.
    ActPills(QList<Entry> pills, qreal fsS) : m_pills(std::move(pills)), m_fsS(fsS)
    {
        setObjectName(QStringLiteral("tv-pv2-acts"));
        setFlag(ItemClipsChildrenToShape, true);
        qreal height = 0;
        for (const Entry &pill : m_pills) {
            pill.box->setParentItem(this);
            height = std::max(height, pill.box->size().height());
        }
        setSize({naturalWidth(), height});
        layout();
    }
    // The gaps lie between pills, so n pills have n - 1 of them: widths 100 and 80 give 184. The
    // max() keeps an empty list at 0 where it would otherwise come to -4.
    [[nodiscard]] qreal naturalWidth() const override
    {
        qreal sum = 0;
        for (const Entry &pill : m_pills)
            sum += pill.natural;
        return sum + kPillGap * std::max<qsizetype>(0, m_pills.size() - 1);
    }
    void resize(QSizeF size) override
    {
        setSize(size);
        layout();
    }
    // ItemClipsChildrenToShape cuts children along this path. With the bounding rectangle as the
    // shape, pills that still run too wide after fitting end at the cell's edge and do not paint
    // over the next column.
    [[nodiscard]] QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(boundingRect());
        return path;
    }

private:
    void layout()
    {
        QList<qreal> natural;
        QList<bool> shrinkable;
        for (const Entry &pill : m_pills) {
            natural.append(pill.natural);
            shrinkable.append(pill.shrinkable);
        }
        // fitPills() returns one width per pill in the same order, which the loop below relies on
        // when it indexes both lists together. Only widths are fitted; each box keeps its height
        // and is centred in the row.
        const QList<qreal> widths = people_v2::fitPills(natural, shrinkable, size().width(), m_fsS);
        qreal x = 0;
        for (qsizetype i = 0; i < m_pills.size(); ++i) {
            V2Box *box = m_pills[i].box;
            box->resize({widths[i], box->size().height()});
            box->setPos(x, (size().height() - box->size().height()) / 2);
            x += widths[i] + kPillGap;
        }
    }

    QList<Entry> m_pills;
    qreal m_fsS;
};

} // namespace people_staff

namespace pst = people_staff;

// ---- pure helpers

namespace people_v2 {

// Joins verb, title and time, so "Load", "Van 2" and "10:30" become "Load · Van 2 10:30". A
// "doing" activity with a title shows the title alone, without verb or time; without a title it
// takes the common path. The dot is written only between a verb and a title that are both there.
QString actLabel(const StaffAct &act)
{
    const QString &verb = act.verb;
    const QString &title = act.title;
    const QString &time = act.time;
    if (act.tone == QLatin1String("doing") && !title.isEmpty())
        return title;
    QString out = verb;
    if (!title.isEmpty())
        out += (verb.isEmpty() ? QString() : QStringLiteral(" · ")) + title;
    if (!time.isEmpty())
        out += QLatin1Char(' ') + time;
    return out;
}

// Drops the finished activities and keeps the first three of the rest in their given order. The
// limit counts kept entries: from done, doing, open, open, open it returns the second to the
// fourth. An empty result is normal, and acts() then draws a dash.
QList<StaffAct> shownActs(const QList<StaffAct> &acts)
{
    QList<StaffAct> out;
    for (const StaffAct &act : acts) {
        if (act.tone == QLatin1String("done"))
            continue;
        out.append(act);
        if (out.size() == 3)
            break;
    }
    return out;
}

// Fits pills into `width` in two passes. Take fsS 14, a shrinkable 200 and a fixed 150 in a width
// of 200: the excess is 350 + 4 - 200 = 154. The first pass takes 105 from the shrinkable pill,
// down to its floor of 95, and leaves 49. The second spreads 49 over 245, a fifth of each width,
// giving 76 and 120; with the gap that is 200 again.
QList<qreal> fitPills(const QList<qreal> &natural, const QList<bool> &shrinkable, qreal width,
                      qreal fsS)
{
    QList<qreal> out = natural;
    if (out.isEmpty())
        return out;
    // What a pill needs besides its label: the icon and the fixed 25 that acts() adds to the text
    // width. It must stay equal to that sum, as both floors below are built on it.
    const qreal b = fsS + 25;
    qreal sum = 0;
    for (qreal w : out)
        sum += w;
    qreal excess = sum + pst::kPillGap * qreal(out.size() - 1) - width;
    // The running and open activities give up their length first, down to four letters' room.
    for (qsizetype i = 0; i < out.size() && excess > 0; ++i) {
        // value() yields false past the end of the list, so a pill without a flag counts as fixed.
        // Pills give in order: a later one loses nothing until the earlier shrinkable ones have
        // reached their floor.
        if (!shrinkable.value(i))
            continue;
        const qreal give = std::min(excess, std::max<qreal>(0, out[i] - (4 * fsS + b)));
        out[i] -= give;
        excess -= give;
    }
    if (excess > 0) {
        qreal after = 0;
        for (qreal w : out)
            after += w;
        // Guards the division when every width is zero. In the loop each pill loses in proportion
        // to its width but stops at `b`, so in a very narrow cell the sum can still exceed
        // `width`; the clipping of ActPills takes care of the rest.
        if (after > 0) {
            for (qreal &w : out)
                w = std::max(b, w - excess * w / after);
        }
    }
    return out;
}

// Breaks chips into lines greedily and returns their indexes, each once and in order, with no
// empty line. For widths 100, 100, 100 in a body of 320, the second chip ends at 222 with its gap,
// within the limit of 310; the third would reach 328 and opens a new line.
QList<QList<int>> packChips(const QList<qreal> &widths, qreal bodyWidth)
{
    QList<QList<int>> lines;
    qreal x = pst::kChipInset;
    for (int i = 0; i < widths.size(); ++i) {
        // The gap after a chip is counted even when the chip would be the last on its line, so a
        // line can break up to 6 pixels early. A chip as wide as the line still gets a line of its
        // own.
        if (lines.isEmpty() || (!lines.last().isEmpty() &&
                                x + widths[i] + pst::kChipGap > bodyWidth - pst::kChipInset)) {
            lines.append(QList<int>());
            x = pst::kChipInset;
        }
        lines.last().append(i);
        x += widths[i] + pst::kChipGap;
    }
    return lines;
}

// Both caches are plain statics without a lock, shared by every caller, so calls have to stay on
// one thread.
qreal textWidth(const QString &text, qreal size, int weight)
{
    // The same names and activities come back at every rebuild: each is shaped once.
    static QHash<QString, qreal> widths;
    // Fonts are kept per size and weight, apart from the widths, so a new text in a known style
    // needs no new font.
    static QHash<QString, QFont> fonts;
    const QString style = QString::number(size) + QLatin1Char('/') + QString::number(weight);
    QString key = text;
    // The unit separator keeps text and style apart; without it, a text ending in digits could
    // form the same key as another text in another size.
    key += QChar(0x1F);
    key += style;
    const auto found = widths.constFind(key);
    if (found != widths.constEnd())
        return *found;
    auto font = fonts.constFind(style);
    if (font == fonts.constEnd()) {
        // The whole cache is dropped before the insert and not after it, so the iterator that
        // insert() returns stays valid for the measurement below.
        if (fonts.size() > 64)
            fonts.clear();
        font = fonts.insert(style, vaduFont(size, weight));
    }
    // Bounds the memory taken by changing names and activities. Emptying the cache costs only a
    // new measurement of the texts that come back, and the font in use lives in the other hash.
    if (widths.size() > 20000)
        widths.clear();
    const qreal width = QFontMetricsF(*font).horizontalAdvance(text);
    widths.insert(key, width);
    return width;
}

} // namespace people_v2

// ---- board

std::array<qreal, 3> PeopleStaffBoard::staffCols(const VaduMetrics &m)
{
    const bool wide = m.w > 1400;
    const qreal entry =
        wide ? VaduMetrics::clamp(52, m.vw(4), 78) : VaduMetrics::clamp(46, m.vw(4), 64);
    const qreal worked =
        wide ? VaduMetrics::clamp(62, m.vw(4.6), 92) : VaduMetrics::clamp(54, m.vw(4.6), 76);
    return {m.av() + 6, entry, worked};
}

// The position of each column is a contract with the row builder in staff(), which reads
// columns[0] to columns[4] by index. A column has either a flex share or a fixed width, with the
// other left at 0; adding or moving one means changing the row's cells as well.
QList<people_v2::Column> PeopleStaffBoard::workingColumns(const VaduMetrics &m) const
{
    const bool wide = m.w > 1400;
    const std::array<qreal, 3> fixed = staffCols(m);
    return {{0, fixed[0], QString(), Qt::AlignLeft},
            {wide ? 125 : 120, 0, m_view.t(QStringLiteral("st_col_person")), Qt::AlignLeft},
            {0, fixed[1], m_view.t(QStringLiteral("st_col_in")), Qt::AlignHCenter},
            {0, fixed[2], m_view.t(QStringLiteral("st_col_worked")), Qt::AlignHCenter},
            {wide ? 160 : 130, 0, m_view.t(QStringLiteral("st_col_now")), Qt::AlignLeft}};
}

// Colours a row's edge and, in the working block, the person's location. kNoAccent is passed along
// as the fallback colour.
QColor PeopleStaffBoard::accent(const people_v2::StaffPerson &person)
{
    return vaduHex(person.accent, QColor::fromRgba(pst::kNoAccent));
}

// Worked out against the view's clock at the moment of the call, so a text that should keep moving
// has to call this again, as the pulsing text in small() does.
QString PeopleStaffBoard::worked(const people_v2::StaffPerson &person) const
{
    return people_v2::workedText(person, m_view.nowSec());
}

// The chip turns violet for a kind other than the page's usual one: with kindStaff "Staff", a
// "Temp" is highlighted and a "Staff" is not. When the page names no usual kind, nobody is
// highlighted.
V2Item *PeopleStaffBoard::kind(const VaduMetrics &m, const people_v2::StaffPerson &person)
{
    const QString &kindText = person.kind;
    // An empty item lets callers add the result to their strip without a check.
    if (kindText.isEmpty())
        return new V2Item;
    const QString &staffKind = m_view.staffPage().kindStaff;
    const bool highlighted = !staffKind.isEmpty() && staffKind != kindText;
    const PeoplePalette &c = m_view.c();
    auto *chip = new V2Box;
    chip->fill = highlighted ? c.violetSoft : c.chip;
    chip->radius = 6;
    chip->padding = QMarginsF(6, 0, 6, 0);
    chip->setChild(people_v2::line(
        kindText, m.fsXs(), highlighted ? QColor::fromRgba(people_colors::kViolet) : c.sub, 900));
    chip->setObjectName(QStringLiteral("tv-pv2-kind"));
    // The space after the chip is part of the returned item, so a person without a kind leaves no
    // gap before the text that follows.
    auto *margin = new V2Box;
    margin->padding = QMarginsF(0, 0, 5, 0);
    margin->setChild(chip);
    return margin;
}

// Turns the activities from shownActs() into pills, each with the width it would like, and leaves
// the fitting to ActPills, since the cell's width is not known here.
V2Item *PeopleStaffBoard::acts(const VaduMetrics &m, const people_v2::StaffPerson &person)
{
    const PeoplePalette &c = m_view.c();
    const qreal s = m.fsS();
    const QList<people_v2::StaffAct> kept = people_v2::shownActs(person.acts);
    QList<pst::ActPills::Entry> pills;
    if (kept.isEmpty()) {
        V2Item *dash = m_blocks.pill(m, QStringLiteral("—"), kToneOn(c.sub, c.chip));
        // The entry needs a V2Box, so this cast depends on pill() building one. The dash is not
        // shrinkable and takes its natural width from the finished box.
        auto *box = static_cast<V2Box *>(dash);
        pills.append({box, box->size().width(), false});
        return new pst::ActPills(std::move(pills), s);
    }
    for (const people_v2::StaffAct &act : kept) {
        const QString &tone = act.tone;
        const KToneColors colors = people_v2::toneOf(c, tone);
        const QString label = people_v2::actLabel(act);
        auto *strip = new V2Strip;
        strip->add(new V2Glyph(people_v2::faIcon(act.icon), s, colors.fg));
        // Size and weight must match the textWidth() call below; otherwise the natural width is
        // measured for a different font than the one drawn.
        V2Text *text = people_v2::line(label, s, colors.fg, 800);
        text->flex = 1;
        text->setObjectName(QStringLiteral("tv-pv2-act-label"));
        strip->add(text, 5);
        strip->flex = 1;
        auto *box = new V2Box;
        box->fill = colors.bg;
        box->centre = false;
        box->padding = QMarginsF(9, 2, 9, 2);
        box->setChild(strip);
        // Half the height gives round ends, so it is read after the padding and the child have
        // been set.
        box->radius = box->size().height() / 2;
        box->setObjectName(QStringLiteral("tv-pv2-act"));
        // The 25 covers the gap of 5 and the side paddings of 9 + 9, with 2 to spare; `s` is the
        // icon. A label 100 wide at size 14 asks for 139.
        const qreal natural = people_v2::textWidth(label, s, 800) + s + 25;
        pills.append(
            {box, natural, tone == QLatin1String("doing") || tone == QLatin1String("open")});
    }
    return new pst::ActPills(std::move(pills), s);
}

V2Item *PeopleStaffBoard::timeCol(const VaduMetrics &m, const QString &text, V2Item *second)
{
    auto *column = new V2Column;
    column->stretch = false;
    column->alignment = Qt::AlignHCenter;
    auto *top = new V2Text(text, people_v2::style(m.fs(), m_view.c().ink, 900, true));
    top->setObjectName(QStringLiteral("tv-pv2-time"));
    column->add(top);
    column->add(second);
    return column;
}

// Builds the two-line rows of the interval and left blocks. `left` decides the right-hand side:
// people who left show entry → exit over the stored worked text, the others their entry over a
// running worked time.
QList<V2Line> PeopleStaffBoard::small(const VaduMetrics &m,
                                      const QList<people_v2::StaffPerson> &list, bool left)
{
    QPointer<PeopleV2View> view(&m_view);
    QList<V2Line> lines;
    for (const people_v2::StaffPerson &person : list) {
        V2Line line;
        line.height = m.row();
        line.cells = {people_v2::opener(view, &PeopleStaffBoard::openPerson, person)};
        // The builder runs later, and staff() calls small() on a temporary board, so capturing
        // `this` would leave a dangling pointer. It holds copies and a guarded view pointer
        // instead, and makes its own board once the view is known to exist.
        line.builder = [view, m, person, left](std::optional<int> cell, QSizeF,
                                               QGraphicsItem *) -> QGraphicsItem * {
            if (!view)
                return new V2Item;
            PeopleStaffBoard board(*view);
            PeopleBlocks blocks(*view);
            const PeoplePalette &c = view->c();
            auto *avatarBox = new V2Box;
            avatarBox->centre = false;
            avatarBox->minSize = {m.av() + 6, m.av()};
            avatarBox->setChild(blocks.av(m, people_v2::staffFace(person)));
            avatarBox->fit();

            // The interval text comes first; the place stands in only when there is none.
            QString info = person.interval;
            if (info.isEmpty())
                info = person.place;
            auto *sub = new V2Strip;
            sub->add(board.kind(m, person));
            V2Text *infoText = people_v2::line(info, m.fsS(), c.muted, 700);
            infoText->flex = 1;
            sub->add(infoText);
            sub->flex = 1;
            V2Text *name = people_v2::line(person.name, m.fs(), c.ink, 800);
            name->setObjectName(QStringLiteral("tv-pv2-name"));
            V2Item *mainColumn = blocks.main(name, sub);

            V2Item *trailing = nullptr;
            const V2TextStyle secondStyle = people_v2::style(m.fsXs(), c.muted, 700, true);
            if (left) {
                auto *second = new V2Text(person.worked, secondStyle);
                trailing = board.timeCol(m,
                                         pst::orDashes(person.entry) + QStringLiteral(" → ") +
                                             pst::orDashes(person.exit),
                                         second);
            } else {
                QPointer<PeopleV2View> live(view);
                // The callable outlives the local `board`, so it builds one from the guarded
                // pointer at each call and gives an empty text once the view is gone.
                V2Item *second = blocks.pulseText(
                    [live, person] {
                        return live ? PeopleStaffBoard(*live).worked(person) : QString();
                    },
                    secondStyle);
                trailing = board.timeCol(m, pst::orDashes(person.entry), second);
            }
            auto *strip = new V2Strip;
            strip->add(avatarBox);
            strip->add(mainColumn, 8);
            strip->add(trailing, 8);
            strip->flex = 1;
            PeopleBlocks::RowArgs row;
            row.cells = strip;
            // The row has a single cell, number 0. An empty optional never equals 0, so a row
            // without focus is not selected.
            row.selected = cell == 0;
            row.onTap = people_v2::opener(view, &PeopleStaffBoard::openPerson, person);
            row.edge = accent(person);
            return blocks.row(std::move(row));
        };
        lines.append(std::move(line));
    }
    return lines;
}

// Must follow what offChip() lays out: 3 of padding, the face, a gap of 7, the name and the space
// to its right. With av() at 40 and a name 90 wide that is 3 + 32 + 7 + 90 + 12 + 2 = 146. A long
// name is held to the line's inner width.
qreal PeopleStaffBoard::offChipWidth(const VaduMetrics &m, const people_v2::StaffPerson &person,
                                     qreal bodyWidth)
{
    const qreal c = 0.8 * m.av();
    const qreal n = people_v2::textWidth(person.name, m.fsS(), 800);
    return std::min(bodyWidth - 20, 3 + c + 7 + n + 12 + 2);
}

V2Item *PeopleStaffBoard::offChip(const VaduMetrics &m, const people_v2::StaffPerson &person,
                                  qreal width, bool focused)
{
    const PeoplePalette &c = m_view.c();
    const qreal side = 0.8 * m.av();
    auto *face = new V2Item;
    face->resize({side, side});
    V2Item *avatar = m_blocks.av(m, people_v2::staffFace(person), 0.8);
    avatar->setParentItem(face);
    avatar->setPos(-1, -1);
    // Created after the avatar joins `face`, because sibling items paint in insertion order: the
    // veil has to lie on top to fade the picture.
    auto *veil = new V2Box(face);
    QColor veilColor = c.cellSoft;
    veilColor.setAlphaF(0.45);
    veil->fill = veilColor;
    veil->radius = side / 2;
    veil->resize({side, side});
    auto *strip = new V2Strip;
    strip->add(face);
    V2Text *name = people_v2::line(person.name, m.fsS(), c.sub, 800);
    name->flex = 1;
    name->setObjectName(QStringLiteral("tv-pv2-off-name"));
    strip->add(name, 7);
    strip->flex = 1;
    auto *chip = new V2Box;
    chip->centre = false;
    chip->padding = QMarginsF(3, 3, 10, 3);
    chip->fill = focused ? c.selRow : c.cellSoft;
    chip->border = focused ? QColor::fromRgba(pst::kFocusBorder) : c.line;
    chip->borderWidth = focused ? 2 : 1;
    chip->setChild(strip);
    // The 6 is the top and bottom padding of 3 each, so radius and height here belong together
    // with the padding above.
    chip->radius = (side + 6) / 2;
    chip->resize({width, side + 6});
    QPointer<PeopleV2View> view(&m_view);
    chip->setOnTap(people_v2::opener(view, &PeopleStaffBoard::openPerson, person));
    chip->setObjectName(focused ? QStringLiteral("tv-pv2-off-chip-focused")
                                : QStringLiteral("tv-pv2-off-chip"));
    return chip;
}

// Measures the chips, packs them into lines and gives each line copies of its own people and
// widths. The widths used for packing are the ones the chips are drawn with, so a line holds
// exactly what packChips() planned.
QList<V2Line> PeopleStaffBoard::offLines(const VaduMetrics &m,
                                         const QList<people_v2::StaffPerson> &off, qreal bodyWidth)
{
    QList<qreal> widths;
    for (const people_v2::StaffPerson &person : off)
        widths.append(offChipWidth(m, person, bodyWidth));
    const QList<QList<int>> packed = people_v2::packChips(widths, bodyWidth);
    const qreal side = 0.8 * m.av();
    QPointer<PeopleV2View> view(&m_view);
    QList<V2Line> lines;
    for (qsizetype n = 0; n < packed.size(); ++n) {
        const bool first = n == 0;
        QList<people_v2::StaffPerson> people;
        QList<qreal> chipWidths;
        for (int index : packed[n]) {
            people.append(off[index]);
            chipWidths.append(widths[index]);
        }
        V2Line line;
        // The first line's wider top padding is added to its height, so no chip is cut.
        line.height = side + 12 + (first ? 5 : 0);
        for (const people_v2::StaffPerson &person : people) {
            // One opener per chip, in drawing order: the builder compares the focused cell with
            // the chip's index on this line, not with its index in `off`.
            line.cells.append(people_v2::opener(view, &PeopleStaffBoard::openPerson, person));
        }
        line.builder = [view, m, people, chipWidths, first](std::optional<int> cell, QSizeF,
                                                            QGraphicsItem *) -> QGraphicsItem * {
            if (!view)
                return new V2Item;
            PeopleStaffBoard board(*view);
            auto *strip = new V2Strip;
            for (qsizetype i = 0; i < people.size(); ++i)
                strip->add(board.offChip(m, people[i], chipWidths[i], cell == int(i)),
                           i ? pst::kChipGap : 0);
            auto *box = new V2Box;
            box->centre = false;
            // Together with the chip's height of side + 6 these paddings make up the line height
            // set above. For a side of 32, the first line takes 8 + 38 + 3 = 49 and the following
            // ones 3 + 38 + 3 = 44.
            box->padding = QMarginsF(pst::kChipInset, first ? 8 : 3, pst::kChipInset, 3);
            box->setChild(strip);
            box->setObjectName(QStringLiteral("tv-pv2-off-line"));
            return box;
        };
        lines.append(std::move(line));
    }
    // The closing text has no opener of its own and is added even when no chip was packed.
    const QString more = m_view.staffPage().offMore;
    if (!more.isEmpty()) {
        V2Line line;
        line.height = 1.6 * m.fsS() + 6;
        line.builder = [view, m, more](std::optional<int>, QSizeF,
                                       QGraphicsItem *) -> QGraphicsItem * {
            if (!view)
                return new V2Item;
            auto *box = new V2Box;
            box->centre = false;
            box->padding = QMarginsF(12, 3, 12, 3);
            V2Text *text = people_v2::line(more, m.fsS(), view->c().muted, 800);
            text->flex = 1;
            text->setObjectName(QStringLiteral("tv-pv2-off-more"));
            box->setChild(text);
            return box;
        };
        lines.append(std::move(line));
    }
    return lines;
}

V2Item *PeopleStaffBoard::offBlock(const VaduMetrics &m, const QList<people_v2::StaffPerson> &off)
{
    const qint64 total = m_view.staffPage().offTotal;
    QPointer<PeopleV2View> view(&m_view);
    PeopleBlocks::BlockArgs args;
    args.id = QStringLiteral("off");
    args.title = m_view.t(QStringLiteral("st_off"));
    args.icon = pst::kUserSlash;
    // The page's total can be larger than the list it sends: a total of 40 with 25 people listed
    // shows 40. Below 1 it counts as not given, and the length of the list is used.
    args.count = total >= 1 ? total : off.size();
    // Unlike the other blocks, this one uses the width it is handed, as the chips wrap differently
    // in each width.
    args.lines = [view, m, off](qreal width) {
        return view ? PeopleStaffBoard(*view).offLines(m, off, width) : QList<V2Line>();
    };
    return m_blocks.block(m, std::move(args));
}

// Sets the working block beside a column of interval, left and off. The references into the page
// are used only during this call; the callables capture the lists by value, so each block keeps
// the people it was built with even if the page changes.
V2Item *PeopleStaffBoard::staff(const VaduMetrics &m)
{
    const people_v2::StaffPage &p = m_view.staffPage();
    const QList<people_v2::StaffPerson> &working = p.working;
    const QList<people_v2::StaffPerson> &interval = p.interval;
    const QList<people_v2::StaffPerson> &left = p.left;
    const QList<people_v2::StaffPerson> &off = p.off;
    QPointer<PeopleV2View> view(&m_view);
    const QList<people_v2::Column> columns = workingColumns(m);

    PeopleBlocks::BlockArgs work;
    work.id = QStringLiteral("working");
    work.title = m_view.t(QStringLiteral("st_working"));
    work.icon = pst::kHammer;
    work.count = working.size();
    work.empty = m_view.t(QStringLiteral("st_empty_working"));
    work.emptyIcon = pst::kMug;
    work.cols = columns;
    // Nothing here reads through the view pointer, it is only passed on; the check for a view that
    // is gone sits in the builder.
    work.lines = [view, m, working, columns](qreal) {
        QList<V2Line> lines;
        for (const people_v2::StaffPerson &person : working) {
            V2Line line;
            line.height = m.row();
            line.cells = {people_v2::opener(view, &PeopleStaffBoard::openPerson, person)};
            line.builder = [view, m, person, columns](std::optional<int> cell, QSizeF,
                                                      QGraphicsItem *) -> QGraphicsItem * {
                if (!view)
                    return new V2Item;
                PeopleStaffBoard board(*view);
                PeopleBlocks blocks(*view);
                const PeoplePalette &c = view->c();
                const QColor edge = accent(person);
                V2Text *name = people_v2::line(person.name, m.fs(), c.ink, 800);
                name->setObjectName(QStringLiteral("tv-pv2-name"));
                auto *sub = new V2Strip;
                sub->add(board.kind(m, person));
                V2Text *loc = people_v2::line(person.loc, m.fsS(), edge, 900);
                loc->flex = 1;
                loc->setObjectName(QStringLiteral("tv-pv2-loc"));
                sub->add(loc);
                sub->flex = 1;
                V2Text *entry = people_v2::line(pst::orDashes(person.entry), m.fs(), c.ink, 900,
                                                Qt::AlignHCenter);
                entry->setObjectName(QStringLiteral("tv-pv2-entry"));
                PeopleBlocks::RowArgs row;
                // The cells take widths and flex shares from the same columns as the block's
                // header, which keeps times and names under their titles.
                row.cells = blocks.cells({{0, columns[0].width, blocks.avDot(m, person)},
                                          {columns[1].flex, 0, blocks.main(name, sub)},
                                          {0, columns[2].width, entry},
                                          {0, columns[3].width, blocks.worked(m, person)},
                                          {columns[4].flex, 0, board.acts(m, person)}});
                row.selected = cell == 0;
                row.onTap = people_v2::opener(view, &PeopleStaffBoard::openPerson, person);
                row.edge = edge;
                return blocks.row(std::move(row));
            };
            lines.append(std::move(line));
        }
        return lines;
    };

    PeopleBlocks::BlockArgs pause;
    pause.id = QStringLiteral("interval");
    pause.title = m_view.t(QStringLiteral("st_interval"));
    pause.icon = pst::kMug;
    pause.count = interval.size();
    pause.empty = m_view.t(QStringLiteral("st_empty_interval"));
    pause.lines = [view, m, interval](qreal) {
        return view ? PeopleStaffBoard(*view).small(m, interval, false) : QList<V2Line>();
    };

    PeopleBlocks::BlockArgs gone;
    gone.id = QStringLiteral("left");
    gone.title = m_view.t(QStringLiteral("st_left"));
    gone.icon = pst::kDoor;
    gone.count = left.size();
    gone.empty = m_view.t(QStringLiteral("st_empty_left"));
    gone.lines = [view, m, left](qreal) {
        return view ? PeopleStaffBoard(*view).small(m, left, true) : QList<V2Line>();
    };

    V2Item *mainBlock = m_blocks.block(m, std::move(work));
    V2Item *sideColumn = m_blocks.side({{0.8, m_blocks.block(m, std::move(pause))},
                                        {1.1, m_blocks.block(m, std::move(gone))},
                                        {0.7, offBlock(m, off)}});
    return m_blocks.grid(mainBlock, sideColumn);
}

// Gathers everything the person sheet shows before handing it to info(). The worked time is
// therefore the one at opening and does not run on while the sheet stays open.
void PeopleStaffBoard::openPerson(const people_v2::StaffPerson &person)
{
    const auto t = [this](const char *key) { return m_view.t(QLatin1String(key)); };
    VaduV2Head head;
    head.person = people_v2::staffFace(person);
    head.kicker = t("st_m_kicker") + QStringLiteral(" · ") + person.kind;
    head.title = person.name;
    QStringList info;
    // Only texts that are present are joined, so a location "Gate 2" and a place "Yard" without an
    // interval read "Gate 2 · Yard". With none of them, the head keeps its default lines.
    for (const QString *text : {&person.loc, &person.interval, &person.place}) {
        if (!text->isEmpty())
            info.append(*text);
    }
    if (!info.isEmpty())
        head.lines = {info.join(QStringLiteral(" · "))};

    // A label carried by the person wins over the board's translated one; value() gives an empty
    // string for an absent key, which leads to the fallback. The captures are references, so the
    // helper must not leave this method.
    const auto caption = [&person, &t](const char *key, const char *fallback) {
        const QString own = person.labels.value(QLatin1String(key));
        return own.isEmpty() ? t(fallback) : own;
    };
    // Falls back in steps: the location, then for someone off their own label or "OFF", and for
    // the others a dash.
    QString place = person.loc;
    if (place.isEmpty()) {
        if (person.off) {
            place = person.offLabel;
            if (place.isEmpty())
                place = QStringLiteral("OFF");
        } else {
            place = QStringLiteral("—");
        }
    }
    QList<PeopleBlocks::Fact> facts{
        {caption("entry", "st_col_in"), PeopleBlocks::fv(pst::orDashes(person.entry))},
        {caption("exit", "st_col_out"), PeopleBlocks::fv(pst::orDashes(person.exit))},
        {caption("worked", "st_col_worked"), PeopleBlocks::fv(worked(person))},
        {t("st_col_place"), PeopleBlocks::fv(place)},
    };
    const QList<people_v2::StaffAct> acts = person.acts;
    const QString heading = t("st_m_acts");
    const QString none = t("st_m_none");
    // The callable captures copies and not `this` or `person`, so building the parts does not
    // depend on either still existing.
    m_blocks.info(std::move(head), [facts, acts, heading, none](VaduModalKit &) {
        QList<VaduPart> parts{PeopleBlocks::facts(facts), PeopleBlocks::mh(heading)};
        if (acts.isEmpty())
            parts.append(PeopleBlocks::mempty(none));
        // The sheet lists every activity, finished ones included, without the limit of three that
        // holds on the board. Verb and title are joined here and not through actLabel(), because
        // the time has its own place and a "doing" activity keeps its verb.
        for (const people_v2::StaffAct &act : acts) {
            PeopleBlocks::ItemArgs item;
            item.trailing = act.time;
            item.title = act.verb;
            if (!act.title.isEmpty())
                item.title += (act.verb.isEmpty() ? QString() : QStringLiteral(" · ")) + act.title;
            item.icon = people_v2::faIcon(act.icon);
            parts.append(PeopleBlocks::mitem(std::move(item)));
        }
        return parts;
    });
}
