// The live map's detail panels: a driver, a stop, a person online and a company, each an
// information card of the kit's modal with a head and a body built from what the panel read
// when it opened (the company's driver list excepted, read from the current page).
#include "core/json_read.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/live_map_map.h"
#include "kits/tv_maps/maps_style.h"
#include "kits/tv_maps/tv_maps_type.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace lm_panels {

// Builds the cards from VaduPart closures: a part gets a parent item and a box, creates its items
// under that parent and returns the height it used, which lets parts be stacked or placed in
// columns. An open method looks its key up in m_records, returns quietly when the key is unknown,
// copies what it needs, fills the head at once and hands openModal a body closure. The body
// closures hold a QPointer to the view and yield no parts once the view is gone. Panels also lead
// to one another: a person who is a known driver on the map opens the driver panel, and so does a
// tap on a company's driver row.
const QString kDash = u"—"_s;
const QString kDot = u" · "_s;
constexpr char32_t kRouteIcon = 0xF4D7;
constexpr char32_t kShieldIcon = 0xF3ED;
constexpr char32_t kBuildingIcon = 0xF1AD;
// Cap on the driver rows of the company panel. With 75 drivers, 60 rows are built and a closing
// note carries the remaining 15.
constexpr int kCompanyDrivers = 60;
// Cap on the upcoming stops in the left column of a route; the right column lists the route's
// stops without a cap.
constexpr int kDriverNext = 8;
// Cap on the upcoming stops under the facts of the stop panel, counted after stops that are not
// upcoming are skipped.
constexpr int kStopNext = 3;

// Replaces only an empty string; text such as "0" passes through, so callers that want to hide a
// zero test for it themselves.
QString orDash(const QString &text)
{
    return text.isEmpty() ? kDash : text;
}

// Base style for V2Text values; spans override single fields of it, and callers that need another
// colour or tabular digits change the returned copy.
V2TextStyle valueStyle(qreal size = 14.7, int weight = 800)
{
    V2TextStyle style;
    style.color = lm_ink::kText;
    style.size = size;
    style.weight = weight;
    return style;
}

/// One line of spans in the box's width (dark and bold where a span sets nothing).
VaduPart spans(QList<V2Span> list, qreal size = 14.7)
{
    // The list and size are captured by value because the part runs later, after the arguments of
    // this call are gone.
    return [list, size](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *text = new V2Text(list, valueStyle(size), parent);
        text->setObjectName(u"lm-text"_s);
        text->resize({box.width(), text->size().height()});
        // The height is read again after the resize, so the caller stacks by what the text takes
        // at its final width.
        return text->size().height();
    };
}

/// Plain text cut with an ellipsis after `lines` lines ("—" when empty).
VaduPart tx(QString text, QColor color = lm_ink::kText, int lines = 2, qreal size = 14.7,
            int weight = 800)
{
    // The dash is put in before the capture, so an empty record field still gives its fact cell a
    // visible value.
    text = orDash(text);
    return [text, color, lines, size, weight](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *item = new VaduModalText(text, vaduFont(size, weight), color, box.width(), lines,
                                       Qt::AlignLeft, parent);
        return item->height();
    };
}

/// A section heading: the title in upper case, then the count in grey.
VaduPart h4(const QString &title, const QString &count = {})
{
    return [title, count](QGraphicsItem *parent, QSizeF box) -> qreal {
        QList<V2Span> list{V2Span{title.toUpper(), lm_ink::kHeading, 900, {}}};
        // Without a count the heading is a single span, so no stray space trails the title.
        if (!count.isEmpty())
            list.append(V2Span{u" "_s + count, lm_ink::kGrey, 800, {}});
        auto *text = new V2Text(list, valueStyle(12.5, 900), parent);
        text->setObjectName(u"lm-h4"_s);
        text->resize({box.width(), text->size().height()});
        // The text starts 6 down and the part reports 12 more than the text height, which leaves 6
        // above and 6 below it.
        text->setPos(0, 6);
        return text->size().height() + 12;
    };
}

/// A grey note box with an optional icon.
VaduPart note(const QString &text, std::optional<VaduIcon> icon = {})
{
    return [text, icon](QGraphicsItem *parent, QSizeF box) -> qreal {
        // The height of 10 is provisional; the frame gets its real one below, once the text has
        // been laid out.
        auto *frame = new VaduModalBox(QRectF(0, 0, box.width(), 10), lm_ink::kNote.bg, 10, parent);
        frame->setObjectName(u"lm-note"_s);
        const qreal side = 14;
        qreal x = 12;
        if (icon) {
            auto *glyph = new VaduModalIcon(*icon, side, lm_ink::kNote.fg, frame);
            glyph->setPos(x, 12);
            x += side + 8;
        }
        // The text takes what the icon and the right margin leave. In a box 300 wide with an icon,
        // x is 12 + 14 + 8 = 34 and the width 300 - 34 - 12 = 254. The floor of 10 keeps the width
        // positive in a very narrow box.
        auto *line =
            new VaduModalText(text, vaduFont(tv_maps_type::kNotePx, 600), lm_ink::kNote.fg,
                              std::max<qreal>(10, box.width() - x - 12), 3, Qt::AlignLeft, frame);
        line->setPos(x, 11);
        // The taller of icon and text decides the height, and 22 adds 11 above and 11 below. The
        // icon side counts even when no icon is given, so a note is at least 36 high.
        const qreal height = std::max(side, line->height()) + 22;
        frame->setRect(QRectF(0, 0, box.width(), height));
        return height;
    };
}

/// A centred grey text (no icon).
VaduPart centred(VaduModalKit &kit, const QString &text)
{
    // center() belongs to VaduModal, not to the kit interface used here, so any other kit fails
    // the cast and shows its own empty() part instead.
    if (auto *modal = dynamic_cast<VaduModal *>(&kit))
        return modal->center(std::nullopt, text);
    return kit.empty(text);
}

/// A stop dot of the light palette showing the stop's number.
class RowDot final : public V2Item {
public:
    // The item is a square with the dot's size as its side, so paint() can draw around the middle
    // of it.
    RowDot(live_map::StopDot dot, QGraphicsItem *parent) : V2Item(parent), m_dot(std::move(dot))
    {
        setSize({m_dot.size, m_dot.size});
    }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // Drawn with the light set whatever palette the page uses, to match the card's fixed light
        // inks.
        live_map::paintStopDot(*p, QPointF(m_dot.size / 2, m_dot.size / 2), m_dot,
                               LmPalette::lightSet(), false);
    }

private:
    live_map::StopDot m_dot;
};

/// Parts laid side by side in equal columns 12 apart.
VaduPart columns(QList<QList<VaduPart>> cols)
{
    // Two columns in a box 412 wide get (412 - 12) / 2 = 200 each, the second starting at 212.
    return [cols](QGraphicsItem *parent, QSizeF box) -> qreal {
        const qreal gap = 12;
        // The divisor is at least 1, so an empty list does not divide by zero; the loop is then
        // skipped and the height is 0.
        const qreal w =
            (box.width() - gap * (cols.size() - 1)) / std::max<qsizetype>(1, cols.size());
        qreal tallest = 0;
        for (int i = 0; i < cols.size(); ++i) {
            qreal y = 0;
            for (const VaduPart &part : cols[i]) {
                // Each part gets a holder of its own, so it can lay out from (0, 0) while the
                // holder carries the column and the stacking offset.
                auto *holder = new VaduModalBox(QRectF(), Qt::transparent, 0, parent);
                holder->setPos(i * (w + gap), y);
                y += part(holder, QSizeF(w, 0));
            }
            // The tallest column sets the height of the whole, so what follows clears every
            // column.
            tallest = std::max(tallest, y);
        }
        return tallest;
    };
}

} // namespace lm_panels

namespace live_map {

// Keeps the asked number of columns only above a height of 800, else allows at most 3. Asking for
// 5 gives 5 at 900 but 3 at 800; asking for 2 gives 2 at either.
int factColumns(double height, int cols)
{
    using namespace lm_panels;
    return height > 800 ? cols : std::min(cols, 3);
}

// Lays facts out left to right in rows of equal-height cells, wrapping when the next cell does not
// fit.
VaduPart factGrid(const VaduModalKit &kit, QList<VaduFact> facts, int cols)
{
    using namespace lm_panels;
    // The column count is fixed here from the kit's current height and captured; the width is only
    // known when the part runs. The minimum of 1 keeps the division by count valid.
    const int count = std::max(1, factColumns(kit.m().h, cols));
    return [facts, count](QGraphicsItem *parent, QSizeF box) -> qreal {
        const qreal gap = 8;
        const qreal W = box.width();
        const qreal w = (W - gap * (count - 1)) / count;
        // A wide cell spans two columns and the gap between them, but never more than the box.
        // With W = 416 and 4 columns, w is (416 - 24) / 4 = 98 and a wide cell 204; with a single
        // column it is simply W.
        const qreal wideW = std::min(W, 2 * w + gap);
        qreal x = 0;
        qreal y = 0;
        qreal rowH = 0;
        QList<VaduModalBox *> row;
        // Ends the current row: its cells are stretched to the tallest one, y moves below it and
        // the row state is reset. An empty row adds no height, so calling this without cells does
        // no harm.
        const auto close = [&] {
            for (VaduModalBox *cell : std::as_const(row)) {
                QRectF r = cell->rect();
                r.setHeight(rowH);
                cell->setRect(r);
            }
            if (!row.isEmpty())
                y += rowH + gap;
            row.clear();
            rowH = 0;
            x = 0;
        };
        for (const VaduFact &fact : facts) {
            const qreal width = fact.wide ? wideW : w;
            // The 0.5 absorbs rounding, so a cell that exactly fills the row stays in it. With W =
            // 416, a wide cell at x = 212 ends at 416 and stays, while one at x = 318 would end at
            // 522 and wraps. The x > 0 test keeps the first cell of a row in place however wide it
            // is.
            if (x > 0 && x + width > W + 0.5)
                close();
            auto *cell = new VaduModalBox(QRectF(0, 0, width, 10), lm_ink::kCellFill, 10, parent);
            cell->setObjectName(u"lm-fact"_s);
            // The untranslated-case label is kept as item data, since the visible text is turned
            // to upper case.
            cell->setData(0, fact.label);
            cell->setBorder(lm_ink::kHairline, 1);
            cell->setPos(x, y);
            auto *label =
                new VaduModalText(fact.label.toUpper(), vaduFont(tv_maps_type::kFactLabelPx, 800),
                                  lm_ink::kGrey, width - 20, 1, Qt::AlignLeft, cell);
            label->setPos(10, 9);
            auto *value = new VaduModalBox(QRectF(), Qt::transparent, 0, cell);
            value->setPos(10, 12 + label->height());
            // A fact without a value function is allowed and leaves a cell with only its label.
            const qreal used = fact.value ? fact.value(value, QSizeF(width - 20, 0)) : 0;
            // Adds up the space above the value, the value itself and a bottom margin of 9; the
            // row keeps the largest sum for close().
            rowH = std::max(rowH, 12 + label->height() + used + 9);
            row << cell;
            x += width + gap;
        }
        // The loop closes a row only when the next cell wraps, so the last one is still open here.
        close();
        // close() adds a gap after each row, so the last is taken off again. With no facts y is 0
        // and the maximum stops the result from becoming -8.
        return std::max<qreal>(0, y - gap);
    };
}

} // namespace live_map

// ---- shared readers

QString LiveMapView::f(const QString &key, const live_map::FillValue &value) const
{
    using namespace lm_panels;
    return live_map::fill(t(key), value);
}

// Picks one status phrase for a driver. A present duty speaks first when there is no GPS, or when
// the driver is offline and not working; otherwise the position status decides. A driver who is on
// duty but offline therefore still gets the offline text with its age.
QString LiveMapView::statusText(const live_map::Driver &driver) const
{
    using namespace lm_panels;
    const QString &status = driver.status;
    const QString &state = driver.duty.state;
    const bool working = state == u"on_duty" || state == u"preparing";
    if (driver.duty.present && (status == u"nogps" || (status == u"offline" && !working))) {
        QString out = driver.duty.text;
        // Offline drivers who are working never enter this branch, so the suffix is added only for
        // the "nogps" status.
        if (working)
            out += kDot + t(u"duty_no_gps"_s);
        return out;
    }
    if (status == u"moving")
        return t(u"st_moving"_s);
    if (status == u"stopped")
        return f(u"st_stopped"_s, driver.stillMin);
    if (status == u"offline") {
        // Below 120 minutes the prepared ageFill is used; from 120 on the age goes into another
        // text in hours, so 180 gives 3.
        if (driver.ageMin < 120)
            return f(u"st_offline"_s, driver.ageFill);
        return f(u"st_offline_h"_s, live_map::FillValue::of(driver.ageMin / 60));
    }
    // Reached by "nogps" without a duty and by any status not handled above.
    return t(u"st_nogps"_s);
}

// Falls back to the raw status when no translated word comes back, so a status the texts do not
// cover still shows as something. An empty status is not looked up and stays empty.
QString LiveMapView::routeStatus(const QString &status) const
{
    using namespace lm_panels;
    const QString word = status.isEmpty() ? QString() : t(u"m_route_st_"_s + status);
    return word.isEmpty() ? status : word;
}

// Always returns a usable record: an unknown key gets one named after the key with a stock colour,
// so callers can build heads without a check. It cannot tell them whether the company exists.
live_map::CompanyFigures LiveMapView::companyOf(const QString &key) const
{
    using namespace lm_panels;
    if (const auto it = m_records.companyFigures.constFind(key);
        it != m_records.companyFigures.constEnd())
        return *it;
    live_map::CompanyFigures made;
    made.name = key;
    made.color = maps_style::kCompanyOfMadeLightSlateGray;
    return made;
}

// Goes through companyOf(), so an unknown key gives the stock colour; kNoCompany is handed to
// vaduHex as its fallback.
QColor LiveMapView::coColor(const QString &key) const
{
    using namespace lm_panels;
    return vaduHex(companyOf(key).color, lm_ink::kNoCompany);
}

namespace lm_panels {

// Same fallback as routeStatus(): the raw status if there is no word for it, and empty for an
// empty status.
QString stopWord(const LiveMapView &view, const QString &status)
{
    const QString word = status.isEmpty() ? QString() : view.t(u"stop_"_s + status);
    return word.isEmpty() ? status : word;
}

// Packs name and initial into the JSON object that the head takes as its person. The stop panel
// uses it as well, passing the stop number for both.
VaduV2Head personHead(const QString &name, const QString &initial, QColor accent, QString kicker,
                      QString title, QStringList lines)
{
    VaduV2Head head;
    kjson::Object person;
    person["name"] = kjson::jstr(name);
    person["initial"] = kjson::jstr(initial);
    head.person = person;
    head.accent = accent;
    head.kicker = std::move(kicker);
    head.title = std::move(title);
    head.lines = std::move(lines);
    return head;
}

/// One stop line: dot, area over reference and packages, window, status word and time.
VaduPart stopRow(const LiveMapView &view, const live_map::Stop &stop, bool highlighted)
{
    // Everything that needs the view is worked out before the closure is made, so the row itself
    // does not depend on the view still existing.
    const QString status = stop.status;
    const QString word = stopWord(view, status);
    QString sub = stop.ref;
    const QString packages = stop.packages;
    // A count of "0" is treated like no count, which leaves the reference alone on the second
    // line.
    if (!packages.isEmpty() && packages != u"0")
        sub += kDot + view.t(u"m_packages"_s) + u' ' + packages;
    // The completion time wins; the arrival time stands in only while there is none.
    const QString time = stop.done.isEmpty() ? stop.arrived : stop.done;
    live_map::StopDot dot;
    dot.size = 22;
    dot.status = status;
    dot.number = stop.n;
    dot.showNumber = true;
    const QString key = stop.key;
    const QString area = orDash(stop.area);
    const QString window = orDash(stop.window);
    return [=](QGraphicsItem *parent, QSizeF box) -> qreal {
        const qreal h = 46;
        auto *row =
            new VaduModalBox(QRectF(0, 0, box.width(), h),
                             highlighted ? lm_ink::kHighlight : QColor(Qt::transparent), 6, parent);
        row->setObjectName(u"lm-stop-row"_s);
        // The key and the highlight flag are stored on the row so that it can be identified from
        // outside.
        row->setData(0, key);
        row->setData(1, highlighted);
        auto *rule = new VaduModalBox(QRectF(0, h - 1, box.width(), 1), lm_ink::kHairline, 0, row);
        Q_UNUSED(rule)
        auto *dotItem = new RowDot(dot, row);
        dotItem->setPos(6, (h - 22) / 2);
        QList<V2Span> end{V2Span{word, lm_ink::stop(status), 800, {}}};
        if (!time.isEmpty())
            end.append(V2Span{u' ' + time, lm_ink::stop(status), 700, 11.5});
        auto *endText = new V2Text(end, valueStyle(12.5), row);
        endText->setObjectName(u"lm-stop-status"_s);
        // The status block is capped at 34% of the width and the window text below at 24%, so long
        // texts cannot squeeze out the area. In a box 400 wide that is 136 and 96 at most.
        const qreal endW = std::min(endText->naturalWidth(), box.width() * 0.34);
        endText->resize({endW, endText->size().height()});
        endText->setPos(box.width() - endW - 6, (h - endText->size().height()) / 2);
        auto *windowText = new V2Text(window, valueStyle(12, 700), row);
        windowText->setStyle([] {
            V2TextStyle st = valueStyle(12, 700);
            st.color = lm_ink::kGrey;
            return st;
        }());
        const qreal windowW = std::min(windowText->naturalWidth(), box.width() * 0.24);
        windowText->resize({windowW, windowText->size().height()});
        // Placed from the right edge: 14 covers the margin of 6 beside the status and a gap of 8
        // between the two texts.
        windowText->setPos(box.width() - endW - 14 - windowW,
                           (h - windowText->size().height()) / 2);
        // Left margin, dot and gap, so the texts start at 36.
        const qreal left = 6 + 22 + 8;
        // Area and reference share what is left. In a box 400 wide with endW 100 and windowW 80,
        // the window starts at 206 and the middle is 400 - 180 - 28 - 36 = 156, ending at 192, 14
        // short of the window.
        const qreal middle = std::max<qreal>(10, box.width() - endW - windowW - 28 - left);
        auto *areaText = new VaduModalText(area, vaduFont(tv_maps_type::kStopAreaPx, 800),
                                           lm_ink::kText, middle, 1, Qt::AlignLeft, row);
        areaText->setPos(left, 5);
        auto *subText = new VaduModalText(orDash(sub), vaduFont(tv_maps_type::kStopSubPx, 600),
                                          lm_ink::kGrey, middle, 1, Qt::AlignLeft, row);
        subText->setPos(left, 5 + areaText->height() + 1);
        return h;
    };
}

/// A route's title and its grey facts line, with the route bar on the left.
VaduPart routeBox(const QString &title, const QString &line)
{
    return [title, line](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *frame = new VaduModalBox(QRectF(0, 0, box.width(), 10), lm_ink::kCellFill, 8, parent);
        frame->setObjectName(u"lm-route"_s);
        frame->setData(0, title);
        // Leaves 16 on the left, where the bar stands, and 12 on the right.
        const qreal inner = box.width() - 28;
        const QFont titleFont = vaduFont(tv_maps_type::kRouteTitlePx, 900);
        const QFont lineFont = vaduFont(tv_maps_type::kRouteLinePx, 700);
        auto *head =
            new VaduModalText(title, titleFont, lm_ink::kText, inner, 2, Qt::AlignLeft, frame);
        head->setPos(16, 10);
        const qreal titleW = head->usedWidth();
        const qreal lineW = VaduModalText::widthOf(line, lineFont);
        qreal height = 10 + head->height();
        if (!line.isEmpty()) {
            // Beside the title the line gets its own width plus 2 to spare; otherwise it gets the
            // full inner width and may wrap to a second line.
            auto *grey = new VaduModalText(line, lineFont, lm_ink::kGrey,
                                           titleW + 10 + lineW <= inner ? lineW + 2 : inner, 2,
                                           Qt::AlignLeft, frame);
            grey->setData(0, u"lm-route-line"_s);
            // The facts go beside the title only if the title kept to one line and both fit with a
            // gap of 10. With inner 300 and a title of 120, facts of 160 need 290 and fit; facts
            // of 180 need 310 and go below. Only the second case adds height.
            if (head->lines().size() == 1 && titleW + 10 + lineW <= inner) {
                grey->setPos(16 + titleW + 10, 10 + (head->height() - grey->height()) / 2);
            } else {
                grey->setPos(16, height + 2);
                height += 2 + grey->height();
            }
        }
        height += 10;
        frame->setRect(QRectF(0, 0, box.width(), height));
        // The bar is made last because it spans the final height. The part then reports 8 more
        // than the frame, as space before the next part.
        new VaduModalBox(QRectF(0, 0, 4, height), lm_ink::kHeading, 2, frame);
        return height + 8;
    };
}

} // namespace lm_panels

// Carries out a request to open a panel or change the look by its kind and key. Kinds and "look"
// keys not named here are ignored.
void LiveMapView::openWhenShown(const QString &kind, const QString &key)
{
    // Before the first response there are no records to look the key up in, so the request is
    // parked. There is one slot, and a later request replaces an earlier one.
    if (!response()) {
        m_pendingOpen = std::pair(kind, key);
        return;
    }
    // The "bare" look is requested as a state but only a toggle exists, hence the test of m_bare:
    // asking twice leaves the bare look on.
    if (kind == u"driver")
        openDriver(key);
    else if (kind == u"stop")
        openStop(key);
    else if (kind == u"online")
        openOnline(key);
    else if (kind == u"company")
        openCompany(key);
    else if (kind == u"look" && key == u"bare" && !m_bare)
        toggleBare();
    else if (kind == u"look" && key.startsWith(u"tab="_s))
        setTab(key.section(u'=', 1));
    else if (kind == u"look" && key.startsWith(u"search"_s)) {
        // "search" opens the drivers' search; "search=<text>" types the text into it.
        showSearch(u"drivers"_s, true);
        // Takes everything after the first '=', so a search text that contains '=' stays whole.
        // Plain "search" gives an empty text and leaves the field as it is.
        const QString text = key.section(u'=', 1);
        if (!text.isEmpty())
            queryField(u"drivers"_s)->setText(text);
    }
}

// ---- the driver panel

void LiveMapView::openDriver(const QString &key)
{
    using namespace lm_panels;
    const auto it = m_records.drivers.constFind(key);
    if (it == m_records.drivers.constEnd())
        return;
    // Copied, as the routes are below, so the open card keeps showing this state when m_records
    // changes.
    const live_map::Driver driver = *it;
    const live_map::CompanyFigures company = companyOf(driver.company);
    const QColor accent = coColor(driver.company);
    QList<live_map::Route> routes;
    // Keeps the order of routeKeys and leaves out keys that have no route record.
    for (const QString &routeKey : driver.routeKeys) {
        const auto route = m_records.routes.constFind(routeKey);
        if (route != m_records.routes.constEnd())
            routes.append(*route);
    }
    // Worked out once and used for both the head and the status fact, so the two agree.
    const QString word = statusText(driver);
    const bool hide = driver.hidesProgress();

    QString kicker = company.name;
    if (!driver.code.isEmpty())
        kicker += kDot + driver.code;
    QStringList lines{word};
    if (!driver.at.isEmpty())
        lines.append(f(u"last_update"_s, live_map::FillValue::named({{u"t"_s, driver.at}})));
    VaduV2Info info;
    info.head = personHead(driver.name, driver.initial, accent, kicker, driver.name, lines);
    const QPointer<LiveMapView> self(this);
    // The closure runs outside this call, so it reaches the view through the QPointer and owns
    // copies of everything else.
    info.body = [self, driver, routes, word, hide](VaduModalKit &kit) -> QList<VaduPart> {
        if (!self)
            return {};
        const LiveMapView &v = *self;
        const LmPalette &light = LmPalette::lightSet();
        const live_map::Duty &duty = driver.duty;
        const live_map::Progress &progress = driver.progress;
        const QString &state = duty.state;
        QList<VaduFact> facts;
        facts.append(
            {v.t(u"m_status"_s), spans({V2Span{word, light.st(driver.status, state), {}, {}}})});
        facts.append({v.t(u"m_last"_s), tx(driver.at)});
        // Only a missing speed gives the dash; a speed of 0 is shown as a speed.
        facts.append(
            {v.t(u"m_speed"_s), tx(driver.speed ? v.f(u"m_kmh"_s, *driver.speed) : kDash)});
        // Shows done and total, as in "3 / 12", or the dash when the driver hides progress. The
        // late and failed counts are added in either case, if above zero.
        QList<V2Span> prog{V2Span{hide ? kDash
                                       : QString::number(progress.done) + u" / "_s +
                                             QString::number(progress.total),
                                  {},
                                  {},
                                  {}}};
        if (progress.late > 0)
            prog.append(V2Span{kDot + v.t(u"k_late"_s) + u' ' + QString::number(progress.late),
                               lm_ink::kLate,
                               {},
                               {}});
        if (progress.failed > 0)
            prog.append(V2Span{kDot + v.t(u"k_failed"_s) + u' ' + QString::number(progress.failed),
                               lm_ink::kFailed,
                               {},
                               {}});
        facts.append({v.t(u"m_progress"_s), spans(prog)});
        // A duty of kind "shift" gets two wide cells, for its text and its message. Other kinds
        // get four normal cells, with pieces and GPS, and a driver without a duty gets none of
        // these.
        if (duty.present) {
            const QColor ink = light.st(QString(), state);
            if (duty.kind == u"shift") {
                facts.append({v.t(u"m_shift"_s), tx(duty.text, ink), true});
                facts.append({v.t(u"m_shift_msg"_s), tx(duty.detail, lm_ink::kText, 3), true});
            } else {
                facts.append({v.t(u"m_duty"_s), tx(duty.text, ink)});
                facts.append({v.t(u"m_duty_detail"_s), tx(duty.detail)});
                facts.append({v.t(u"m_pieces"_s), tx(duty.pieces)});
                // Fewer than one GPS point gives the "none" text; otherwise gpsFill goes into the
                // text.
                facts.append({v.t(u"m_gps"_s),
                              tx(duty.gpsPoints < 1 ? v.t(u"m_gps_none"_s)
                                                    : v.f(u"m_gps_portal"_s, duty.gpsFill))});
            }
        }
        QList<VaduPart> parts{live_map::factGrid(kit, facts, 4)};
        // The empty box needs both conditions: a driver with a duty but no route already has the
        // duty facts to show.
        if (routes.isEmpty() && !duty.present)
            parts.append(kit.empty(v.t(u"m_no_route"_s), VaduIcon{kRouteIcon}));
        for (const live_map::Route &route : routes) {
            // The status always leads the line; the vehicle, start, planned time and distance join
            // only when they have something to say, so the separators never enclose a gap.
            QStringList bits{v.routeStatus(route.status)};
            if (!route.vehicle.isEmpty())
                bits.append(route.vehicle);
            if (!route.started.isEmpty())
                bits.append(v.t(u"m_started"_s) + u' ' + route.started);
            // Tested on the number but printed from durationText; a duration under one minute is
            // left out.
            if (route.durationMinutes >= 1)
                bits.append(v.t(u"m_planned"_s) + u' ' +
                            v.f(u"m_min"_s, live_map::FillValue::ofText(route.durationText)));
            // The text is tested too, so a distance whose text reads "0" is not printed.
            if (route.hasDistance && route.distanceText != u"0")
                bits.append(route.distanceText + u" km"_s);
            parts.append(routeBox(route.code + kDot + route.name, bits.join(kDot)));
            const QList<live_map::Stop> &stops = route.stops;
            QList<VaduPart> next{h4(v.t(u"m_next"_s))};
            int shown = 0;
            // Stops are taken in route order. Those not upcoming are passed over without counting
            // towards the cap, and the first one kept is highlighted as the next stop.
            for (const live_map::Stop &stop : stops) {
                if (!stop.upcoming() || shown >= kDriverNext)
                    continue;
                next.append(stopRow(v, stop, shown == 0));
                ++shown;
            }
            // Gives the column a text under its heading when the route has no upcoming stop, for
            // instance because the list is empty.
            if (shown == 0)
                next.append(centred(kit, v.t(u"m_no_stops"_s)));
            // The number in this heading counts the whole route, so it can be larger than the rows
            // in the other column.
            QList<VaduPart> all{h4(v.t(u"m_all_stops"_s), QString::number(stops.size()))};
            for (const live_map::Stop &stop : stops)
                all.append(stopRow(v, stop, false));
            if (stops.isEmpty())
                all.append(centred(kit, v.t(u"m_no_stops"_s)));
            parts.append(columns({next, all}));
        }
        return parts;
    };
    openModal(VaduModalRequest::info(std::move(info)));
    // The map follows only if it exists and the driver has a position; the card opens either way.
    if (driver.position && m_map)
        m_map->focusOn(driver.position->first, driver.position->second);
}

// ---- the stop panel

void LiveMapView::openStop(const QString &key)
{
    using namespace lm_panels;
    const auto it = m_records.stops.constFind(key);
    if (it == m_records.stops.constEnd())
        return;
    // A stop record is a pair of the stop and its route. Both are copied, the route because its
    // other stops fill the list at the bottom.
    const live_map::Stop stop = it->first;
    const live_map::Route route = it->second;
    const live_map::CompanyFigures company = companyOf(route.company);
    // Stays empty both when the route names no driver and when that driver has no record; the
    // driver fact then shows the dash.
    std::optional<live_map::Driver> driver;
    const QString driverKey = route.driverKey;
    if (!driverKey.isEmpty()) {
        if (const auto d = m_records.drivers.constFind(driverKey);
            d != m_records.drivers.constEnd())
            driver = *d;
    }
    const QString status = stop.status;
    const QString word = stopWord(*this, status);
    // The accent comes from the page's palette, and the pending background is swapped for an
    // accent of its own. The test compares colours, not statuses, so any status that shares the
    // pending colour is swapped too.
    QColor accent = c().stop(status);
    if (accent == c().stopPending.bg)
        accent = lm_ink::kPendingAccent;
    // Falls back from area to reference to dash, so the head always has a title.
    QString title = stop.area;
    if (title.isEmpty())
        title = orDash(stop.ref);
    VaduV2Info info;
    info.head = personHead(stop.n, stop.n, accent, company.name + kDot + route.code, title, {word});
    const QPointer<LiveMapView> self(this);
    info.body = [self, stop, route, driver, status, word,
                 key](VaduModalKit &kit) -> QList<VaduPart> {
        if (!self)
            return {};
        const LiveMapView &v = *self;
        QList<VaduFact> facts;
        facts.append({v.t(u"m_status"_s), tx(word, lm_ink::stop(status))});
        facts.append({v.t(u"m_window"_s), tx(stop.window)});
        facts.append({v.t(u"m_ref"_s), tx(stop.ref)});
        facts.append({v.t(u"m_packages"_s), tx(stop.packages)});
        facts.append({v.t(u"m_arrived_at"_s), tx(stop.arrived)});
        facts.append({v.t(u"m_done_at"_s), tx(stop.done)});
        if (!driver) {
            facts.append({v.t(u"m_driver"_s), tx(kDash)});
        } else {
            facts.append(
                {v.t(u"m_driver"_s),
                 spans({V2Span{driver->name + kDot, {}, {}, {}},
                        V2Span{v.statusText(*driver), lm_ink::driver(driver->status), {}, {}}})});
        }
        facts.append({v.t(u"m_route"_s),
                      tx(route.code + kDot + route.name + kDot + v.routeStatus(route.status))});
        // This cell appears only for a stop with a reason, across two columns and up to three
        // lines.
        if (!stop.reason.isEmpty())
            facts.append({v.t(u"m_reason"_s), tx(stop.reason, lm_ink::kText, 3), true});
        facts.append({v.t(u"m_area"_s), tx(stop.area), true});
        QList<VaduPart> parts{live_map::factGrid(kit, facts, 4)};
        QList<VaduPart> next;
        // Lists the first upcoming stops of the same route and highlights the opened one if it is
        // among them. If the fifth of six upcoming stops was opened, the first three show and none
        // is highlighted.
        for (const live_map::Stop &other : route.stops) {
            if (!other.upcoming())
                continue;
            next.append(stopRow(v, other, other.key == key));
            if (next.size() >= kStopNext)
                break;
        }
        // The heading is added only together with rows, so a route with nothing ahead ends after
        // the facts.
        if (!next.isEmpty()) {
            parts.append(h4(v.t(u"m_next"_s)));
            parts.append(next);
        }
        return parts;
    };
    openModal(VaduModalRequest::info(std::move(info)));
}

// ---- the person panel

void LiveMapView::openOnline(const QString &key)
{
    using namespace lm_panels;
    const auto it = m_records.online.constFind(key);
    if (it == m_records.online.constEnd())
        return;
    const live_map::Person person = *it;
    // A person on the map with a driver record gets the driver panel in place of this one. The
    // record is checked first because openDriver() returns silently on an unknown key, and then
    // nothing would open at all.
    if (person.onMap && !person.driverKey.isEmpty() &&
        m_records.drivers.contains(person.driverKey)) {
        openDriver(person.driverKey);
        return;
    }
    // Left empty for a person without a company, who gets the neutral accent and the "role_core"
    // text in the company cell. A key without a record still counts as a company, through
    // companyOf().
    std::optional<live_map::CompanyFigures> company;
    if (!person.company.isEmpty())
        company = companyOf(person.company);
    QString position;
    // Without a shared position the text only says whether the person is on the map. With one it
    // gives the age, and the accuracy when that is known.
    if (!person.shared) {
        position = t(person.onMap ? u"m_pos_map"_s : u"m_pos_none"_s);
    } else {
        position = f(u"m_pos_shared"_s, person.sharedAge);
        if (person.sharedAcc)
            position += kDot + f(u"m_pos_acc"_s, *person.sharedAcc);
    }
    QString kicker = t(u"h_online"_s);
    if (company)
        kicker += kDot + company->name;
    VaduV2Info info;
    info.head = personHead(person.name, person.initial,
                           company ? coColor(person.company) : lm_ink::kNoCompany, kicker,
                           person.name, {roleText(person), seenText(person)});
    const QPointer<LiveMapView> self(this);
    info.body = [self, person, company, position](VaduModalKit &kit) -> QList<VaduPart> {
        if (!self)
            return {};
        const LiveMapView &v = *self;
        auto [bg, ink] = live_map::roleColors(person.role, v.c());
        // Only when both colours equal the page's default pair are they replaced by the card's own
        // chip colours; a role with a colour of its own keeps it.
        if (bg == v.c().roleBg && ink == v.c().ink) {
            bg = lm_ink::kChip;
            ink = lm_ink::kDark;
        }
        VaduChipLook chip(v.roleText(person), QString());
        chip.colours = std::pair(bg, ink);
        QList<VaduFact> facts;
        facts.append({v.t(u"m_role"_s), VaduModal::chipPart({chip})});
        if (company) {
            // A plain copy for the inner closure, which draws the name line itself rather than
            // through tx().
            const live_map::CompanyFigures co = *company;
            facts.append({v.t(u"company"_s), [co](QGraphicsItem *parent, QSizeF box) -> qreal {
                              V2Item *line = live_map::coName(co, 14, lm_ink::kText);
                              line->setParentItem(parent);
                              line->resize({box.width(), line->size().height()});
                              return line->size().height();
                          }});
        } else {
            facts.append({v.t(u"company"_s), tx(v.t(u"role_core"_s))});
        }
        facts.append({v.t(u"m_seen"_s), tx(v.seenText(person), lm_ink::driver(person.status))});
        facts.append({v.t(u"m_devices"_s), tx(QString::number(person.sessions))});
        QList<V2Span> app{V2Span{orDash(appText(person)), {}, {}, {}}};
        // Three outcomes: outdated names both versions, "ok" needs both versions to be known, and
        // otherwise nothing is added, since there is nothing to compare.
        if (person.outdated) {
            const live_map::FillValue value =
                live_map::FillValue::named({{u"v"_s, person.version}, {u"l"_s, person.latest}});
            app.append(V2Span{kDot + v.f(u"outdated"_s, value), lm_ink::kLate, {}, {}});
        } else if (!person.version.isEmpty() && !person.latest.isEmpty()) {
            app.append(V2Span{kDot + v.t(u"m_update_ok"_s), lm_ink::kGood, {}, {}});
        }
        facts.append({v.t(u"m_app"_s), spans(app), true});
        facts.append({v.t(u"m_position"_s), tx(position), true});
        return {live_map::factGrid(kit, facts, 4),
                note(v.t(u"online_note"_s), VaduIcon{kShieldIcon})};
    };
    openModal(VaduModalRequest::info(std::move(info)));
    if (person.sharedAt && m_map)
        m_map->focusOn(person.sharedAt->first, person.sharedAt->second);
}

// ---- the company panel

void LiveMapView::openCompany(const QString &key)
{
    using namespace lm_panels;
    // Looks in the records directly, because companyOf() would invent a company for an unknown key
    // and a card would open for it.
    const auto it = m_records.companyFigures.constFind(key);
    if (it == m_records.companyFigures.constEnd())
        return;
    const live_map::CompanyFigures figures = *it;
    // A company record without counts has no figures to show, so no card opens.
    if (!figures.hasCounts)
        return;
    const QColor accent = coColor(key);
    VaduV2Info info;
    info.head.icon = VaduIcon{kBuildingIcon};
    info.head.accent = accent;
    info.head.kicker = t(u"company"_s);
    info.head.title = figures.name;
    const QPointer<LiveMapView> self(this);
    info.body = [self, key, figures, accent](VaduModalKit &kit) -> QList<VaduPart> {
        if (!self)
            return {};
        // Not const, because the QPointer made for the driver rows below needs a mutable view.
        LiveMapView &v = *self;
        const auto count = [&](const char *name) { return figures.count(QLatin1String(name)); };
        // Names without a colour here return nothing, which leaves the number in the default dark
        // text.
        const auto ink = [](const QString &name) -> std::optional<QColor> {
            if (name == u"moving" || name == u"delivered")
                return lm_ink::kGood;
            if (name == u"stopped")
                return lm_ink::kStopped;
            if (name == u"late")
                return lm_ink::kLate;
            if (name == u"failed")
                return lm_ink::kFailed;
            if (name == u"in_progress")
                return lm_ink::kWorking;
            return std::nullopt;
        };
        QList<VaduFact> facts;
        // Each name serves three times: as the key of the count, as the ending of the label key
        // and as the choice of colour. "late" reads count "late", the label "k_late" and kLate, so
        // a renamed entry must change in all three places.
        for (const char *name : {"drivers", "moving", "stopped", "offline", "stops", "pending",
                                 "in_progress", "delivered", "failed", "late"}) {
            const QString word = QString::fromLatin1(name);
            QList<V2Span> value{V2Span{QString::number(count(name)), ink(word), {}, {}}};
            facts.append({v.t(u"k_"_s + word), [value](QGraphicsItem *parent, QSizeF box) -> qreal {
                              // Built by hand rather than with spans() because these numbers need
                              // tabular digits, which spans() does not set.
                              V2TextStyle style = valueStyle();
                              style.tabular = true;
                              auto *text = new V2Text(value, style, parent);
                              text->setObjectName(u"lm-text"_s);
                              text->resize({box.width(), text->size().height()});
                              return text->size().height();
                          }});
        }
        // The duty cells appear only if at least one duty of any state exists. Cancelled duties
        // count towards this sum but get no cell.
        const qint64 duties = count("duty_on_duty") + count("duty_preparing") +
                              count("duty_finished") + count("duty_not_started") +
                              count("duty_cancelled");
        if (duties > 0) {
            facts.append(
                {v.t(u"k_on_duty"_s),
                 spans({V2Span{QString::number(count("duty_on_duty")), lm_ink::kOnDuty, {}, {}}})});
            facts.append({v.t(u"k_preparing"_s), tx(QString::number(count("duty_preparing")))});
            facts.append({v.t(u"k_finished"_s), tx(QString::number(count("duty_finished")))});
            facts.append({v.t(u"k_not_started"_s), tx(QString::number(count("duty_not_started")))});
            // The dash stays until at least one piece is out, so the text never reads as a share
            // of zero.
            QString pieces = kDash;
            if (count("pieces_out") >= 1)
                pieces = v.f(
                    u"duty_pieces"_s,
                    live_map::FillValue::named({{u"d"_s, QString::number(count("pieces_done"))},
                                                {u"o"_s, QString::number(count("pieces_out"))}}));
            facts.append({v.t(u"m_pieces"_s), tx(pieces)});
        }
        QList<VaduPart> parts{live_map::factGrid(kit, facts, 5)};
        // Holds the sort keys beside the driver. The shared pointer keeps the driver alive for its
        // row even after the page's list is replaced.
        struct Ranked {
            std::shared_ptr<const live_map::Driver> driver;
            int rank;
            int index;
        };
        QList<Ranked> ranked;
        const QList<std::shared_ptr<const live_map::Driver>> &drivers = v.records().driverList;
        for (int i = 0; i < drivers.size(); ++i)
            if (drivers[i]->company == key)
                ranked.append({drivers[i], drivers[i]->rank, i});
        // Lower ranks come first and equal ranks keep the page's order. Ranks 2, 1, 2 at positions
        // 0, 1, 2 come out as positions 1, 0, 2.
        std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
            return a.rank != b.rank ? a.rank < b.rank : a.index < b.index;
        });
        // Counts every driver of the company, including those beyond the row cap.
        parts.append(h4(v.t(u"h_drivers"_s), QString::number(ranked.size())));
        if (ranked.isEmpty())
            parts.append(kit.empty(v.t(u"no_drivers"_s)));
        // The row parts and their taps run after this body has returned, so they need a guarded
        // pointer of their own.
        const QPointer<LiveMapView> owner(&v);
        for (int i = 0; i < std::min<qsizetype>(ranked.size(), kCompanyDrivers); ++i) {
            const std::shared_ptr<const live_map::Driver> driver = ranked[i].driver;
            // The status word, photo key and progress flag are read now, once per row, and
            // captured; the avatar is still made by the view when the row is drawn.
            const bool hide = driver->hidesProgress();
            const QString word = v.statusText(*driver);
            const QString photo = v.photoKey(*driver);
            parts.append([owner, driver, hide, word, photo, accent](QGraphicsItem *parent,
                                                                    QSizeF box) -> qreal {
                // Height 0 makes the row vanish from the layout if the view is gone.
                if (!owner)
                    return 0;
                const qreal h = 52;
                auto *line =
                    new VaduModalBox(QRectF(0, 0, box.width(), h), Qt::transparent, 0, parent);
                line->setObjectName(u"lm-modal-driver"_s);
                const QString driverKey = driver->key;
                line->setData(0, driverKey);
                line->setOnTap([owner, driverKey] {
                    if (!owner)
                        return;
                    // The company card is closed before the driver's is opened, so that the close
                    // cannot hit the new card.
                    owner->closeModal();
                    owner->openDriver(driverKey);
                });
                new VaduModalBox(QRectF(0, 4, 3, h - 8), accent, 1.5, line);
                new VaduModalBox(QRectF(0, h - 1, box.width(), 1), lm_ink::kHairline, 0, line);
                const QString status = driver->status;
                V2Item *face =
                    owner->avatar(driver->initial, driver->name, status, accent, photo, 32);
                face->setParentItem(line);
                face->setPos(10, (h - face->size().height()) / 2);
                // The right limit for the name. Progress, if shown, takes its width plus 10 from
                // it: in a box 400 wide, 392 becomes 342 for a progress text of 40. A driver who
                // hides progress leaves that room to the name.
                qreal right = box.width() - 8;
                if (!hide) {
                    const live_map::Progress &progress = driver->progress;
                    V2TextStyle style = valueStyle(14, 900);
                    style.tabular = true;
                    auto *prog = new V2Text({V2Span{QString::number(progress.done), {}, {}, {}},
                                             V2Span{u"/"_s + QString::number(progress.total),
                                                    lm_ink::kGrey, 700, 11.5}},
                                            style, line);
                    prog->setPos(right - prog->naturalWidth(), (h - prog->size().height()) / 2);
                    right -= prog->naturalWidth() + 10;
                }
                // Uses the avatar's real width rather than the 32 asked for. If it is 32, the name
                // starts at 52 and, with a right limit of 342, gets 290.
                const qreal left = 10 + face->size().width() + 10;
                const qreal width = std::max<qreal>(10, right - left);
                auto *name =
                    new VaduModalText(driver->name, vaduFont(tv_maps_type::kDriverNamePx, 800),
                                      lm_ink::kText, width, 1, Qt::AlignLeft, line);
                name->setPos(left, 8);
                auto *sub = new VaduModalText(word, vaduFont(tv_maps_type::kDriverStatusPx, 700),
                                              LmPalette::lightSet().st(status, driver->duty.state),
                                              width, 1, Qt::AlignLeft, line);
                sub->setPos(left, 8 + name->height() + 1);
                return h;
            });
        }
        // Exactly 60 drivers give no note; 61 give one that carries 1.
        if (ranked.size() > kCompanyDrivers) {
            parts.append(note(v.f(
                u"m_more"_s, live_map::FillValue::of(qint64(ranked.size() - kCompanyDrivers)))));
        }
        return parts;
    };
    openModal(VaduModalRequest::info(std::move(info)));
}

// Makes a tap handler that prefers the driver and uses the company only if the driver key is
// empty. Keys are looked up at the time of the tap, so one that has left the records by then opens
// nothing.
std::function<void()> LiveMapView::driverOrCompanyTap(const QString &driver, const QString &company)
{
    const QPointer<LiveMapView> self(this);
    return [self, driver, company] {
        if (!self)
            return;
        if (!driver.isEmpty())
            self->openDriver(driver);
        else
            self->openCompany(company);
    };
}
