// The live map's detail panels: a driver, a stop, a person online and a company, each an
// information card of the kit's modal with a head and a body built from what the panel read
// when it opened (the company's driver list excepted, read from the current page).
#include "core/json_read.h"
#include "kits/tv_presentation/live_map.h"
#include "kits/tv_presentation/live_map_map.h"
#include "kits/tv_presentation/modal_items.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace lm_panels {

// Shown wherever a value is empty; orDash, and tx through it, put it in, so a cell never collapses
// to nothing.
const QString kDash = u"—"_s;
const QString kDot = u" · "_s;
constexpr char32_t kRouteIcon = 0xF4D7;
constexpr char32_t kShieldIcon = 0xF3ED;
constexpr char32_t kBuildingIcon = 0xF1AD;
// Cap on the rows of the company panel's driver list; the drivers past it are told as a number in
// a closing note.
constexpr int kCompanyDrivers = 60;
// Cap on the upcoming stops listed for each route in the driver panel; the full stop list beside
// them has no cap.
constexpr int kDriverNext = 8;
// Cap on the upcoming stops listed in the stop panel.
constexpr int kStopNext = 3;

// Only an empty text becomes the dash; "0" or a blank passes through unchanged.
QString orDash(const QString &text)
{
    return text.isEmpty() ? kDash : text;
}

// Makes a JSON value out of a count. The fill functions take a pointer, so callers keep the result
// in a named local and pass its address.
kjson::Value number(qint64 value)
{
    return kjson::Value(value);
}

// The defaults match those of tx, so cells built from spans and cells built from plain text look
// alike.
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
    // The list and size are copied into the part because it is run later, when the panel's locals
    // are gone. The box's height is ignored; the returned height is what the caller stacks the
    // next part by.
    return [list, size](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *text = new V2Text(list, valueStyle(size), parent);
        text->setObjectName(u"lm-text"_s);
        // Only the width is set from the box; the height stays the one the text measured for
        // itself.
        text->resize({box.width(), text->size().height()});
        return text->size().height();
    };
}

/// Plain text cut with an ellipsis after `lines` lines ("—" when empty).
VaduPart tx(QString text, QColor color = lm_ink::kText, int lines = 2, qreal size = 14.7,
            int weight = 800)
{
    // The dash is put in before the capture, so an empty text still takes up one line of height.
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
        // The empty last field leaves the size to the style below, so title and count share 12.5.
        QList<V2Span> list{V2Span{title.toUpper(), lm_ink::kHeading, 900, {}}};
        if (!count.isEmpty())
            list.append(V2Span{u" "_s + count, lm_ink::kGrey, 800, {}});
        auto *text = new V2Text(list, valueStyle(12.5, 900), parent);
        text->setObjectName(u"lm-h4"_s);
        text->resize({box.width(), text->size().height()});
        // The 6 above the text and the 12 added to the returned height leave 6 free on both sides
        // of the heading.
        text->setPos(0, 6);
        return text->size().height() + 12;
    };
}

/// A grey note box with an optional icon.
VaduPart note(const QString &text, std::optional<VaduIcon> icon = {})
{
    // The frame needs the text's height and the text needs the frame as its parent, so the frame
    // starts 10 high and gets its real rectangle once the text is measured.
    return [text, icon](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *frame =
            new VaduModalBox(QRectF(0, 0, box.width(), 10), lm_ink::kNoteFill, 10, parent);
        frame->setObjectName(u"lm-note"_s);
        const qreal side = 14;
        qreal x = 12;
        // With an icon the text starts at 12 + 14 + 8 = 34, without one at 12. In a box 300 wide
        // that leaves 254 or 276 for the text, with 12 free on the right.
        if (icon) {
            auto *glyph = new VaduModalIcon(*icon, side, lm_ink::kNoteInk, frame);
            glyph->setPos(x, 12);
            x += side + 8;
        }
        auto *line =
            new VaduModalText(text, vaduFont(13, 600), lm_ink::kNoteInk,
                              std::max<qreal>(10, box.width() - x - 12), 3, Qt::AlignLeft, frame);
        line->setPos(x, 11);
        // The icon's side is the least content height, so a short text can't make the frame
        // smaller than its icon; 22 is the margin above and below together.
        const qreal height = std::max(side, line->height()) + 22;
        frame->setRect(QRectF(0, 0, box.width(), height));
        return height;
    };
}

/// A centred grey text (no icon).
VaduPart centred(VaduModalKit &kit, const QString &text)
{
    // A VaduModal has its own centred text; another kind of kit gets its empty notice instead, so
    // the part works with both.
    if (auto *modal = dynamic_cast<VaduModal *>(&kit))
        return modal->center(std::nullopt, text);
    return kit.empty(text);
}

/// A stop dot of the light palette showing the stop's number.
class RowDot final : public V2Item {
public:
    RowDot(live_map::StopDot dot, QGraphicsItem *parent) : V2Item(parent), m_dot(std::move(dot))
    {
        // The item is exactly as large as the dot, which lets paint centre it at half the size and
        // lets a row place it by its top left corner.
        setSize({m_dot.size, m_dot.size});
    }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The light set is fixed here, whatever palette the map itself is drawn with, because the
        // row lies on a light card.
        live_map::paintStopDot(*p, QPointF(m_dot.size / 2, m_dot.size / 2), m_dot,
                               LmPalette::lightSet(), false);
    }

private:
    live_map::StopDot m_dot;
};

/// Parts laid side by side in equal columns 12 apart.
VaduPart columns(QList<QList<VaduPart>> cols)
{
    // Each column is stacked on its own from the top, and the tallest one gives the height of the
    // whole part.
    return [cols](QGraphicsItem *parent, QSizeF box) -> qreal {
        const qreal gap = 12;
        // For two columns in a box 612 wide this gives (612 - 12) / 2 = 300, so the second column
        // starts at 312. The lower bound of 1 keeps an empty list from dividing by zero; the loop
        // then adds nothing and the height is 0.
        const qreal w =
            (box.width() - gap * (cols.size() - 1)) / std::max<qsizetype>(1, cols.size());
        qreal tallest = 0;
        for (int i = 0; i < cols.size(); ++i) {
            qreal y = 0;
            for (const VaduPart &part : cols[i]) {
                // Parts draw from the origin of their parent, so each gets an invisible holder
                // placed at its column and at the height used so far.
                auto *holder = new VaduModalBox(QRectF(), Qt::transparent, 0, parent);
                holder->setPos(i * (w + gap), y);
                y += part(holder, QSizeF(w, 0));
            }
            tallest = std::max(tallest, y);
        }
        return tallest;
    };
}

} // namespace lm_panels

namespace live_map {

// Puts values into a text's slots in one of two ways: an object fills the slots named after its
// members, any other value goes into "{n}". The object {d: 3, o: 5} turns "{d} of {o}" into "3 of
// 5", and the plain value 7 turns "{n} min" into "7 min".
QString fill(QString text, const kjson::Value *value)
{
    using namespace lm_panels;
    if (const kjson::Object *map = kjson::obj(value)) {
        // Every occurrence of a member's slot is replaced. A member without a slot changes
        // nothing, and a slot without a member stays in the text.
        for (const auto &member : *map) {
            const QString slot = u'{' + kjson::qstr(member.key()) + u'}';
            text.replace(slot, kjson::textOrJson(&member.value()));
        }
        return text;
    }
    // Only the first "{n}" is filled; a text without one comes back as it was.
    const qsizetype at = text.indexOf(u"{n}"_s);
    if (at >= 0)
        text.replace(at, 3, kjson::textOrJson(value));
    return text;
}

// Screens up to and including 800 high get at most three columns. Four asked for at 720 become
// three, two stay two, and at 1080 all four are kept.
int factColumns(double height, int cols)
{
    using namespace lm_panels;
    return height > 800 ? cols : std::min(cols, 3);
}

// Lays the facts out in rows from left to right. The column count is settled here, from the kit's
// height, and the sizes when the part runs and knows its box.
VaduPart factGrid(const VaduModalKit &kit, QList<VaduFact> facts, int cols)
{
    using namespace lm_panels;
    // At least one column, since the width below is divided by this count.
    const int count = std::max(1, factColumns(kit.m().h, cols));
    return [facts, count](QGraphicsItem *parent, QSizeF box) -> qreal {
        const qreal gap = 8;
        const qreal W = box.width();
        // Four columns in 616 give (616 - 24) / 4 = 148 each, and a wide cell takes two of them
        // with the gap between, 304.
        const qreal w = (W - gap * (count - 1)) / count;
        // With a single column, two cells and a gap would be wider than the box, so a wide cell is
        // held to the full width.
        const qreal wideW = std::min(W, 2 * w + gap);
        qreal x = 0;
        qreal y = 0;
        qreal rowH = 0;
        QList<VaduModalBox *> row;
        // Ends a row: its cells are stretched to the tallest of them, which is known only after
        // the last one is built, then the next row starts below. With no cells collected it moves
        // nothing down, so the call after the loop is harmless for an empty grid.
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
            // A cell that no longer fits starts a new row. In 616 with three narrow cells placed,
            // x is 468 and a wide cell would end at 772, so it wraps. The first cell of a row is
            // never moved on, and the extra 0.5 keeps rounding in the widths from wrapping a cell
            // that fits.
            if (x > 0 && x + width > W + 0.5)
                close();
            // The height of 10 is a placeholder until close() sets that of the row.
            auto *cell = new VaduModalBox(QRectF(0, 0, width, 10), lm_ink::kCellFill, 10, parent);
            cell->setObjectName(u"lm-fact"_s);
            // The label is kept as written under key 0, while the cell shows it in upper case.
            cell->setData(0, fact.label);
            cell->setBorder(lm_ink::kHairline, 1);
            cell->setPos(x, y);
            auto *label = new VaduModalText(fact.label.toUpper(), vaduFont(10.9, 800),
                                            lm_ink::kGrey, width - 20, 1, Qt::AlignLeft, cell);
            label->setPos(10, 9);
            // The value part draws from its parent's origin, so it gets a holder of its own under
            // the label.
            auto *value = new VaduModalBox(QRectF(), Qt::transparent, 0, cell);
            value->setPos(10, 12 + label->height());
            // A fact without a value part keeps its label and counts as 0 high below it.
            const qreal used = fact.value ? fact.value(value, QSizeF(width - 20, 0)) : 0;
            // The row grows to its tallest cell: the label with 12 for the space around it, the
            // value, and 9 below.
            rowH = std::max(rowH, 12 + label->height() + used + 9);
            row << cell;
            x += width + gap;
        }
        // The last row is still open here and would keep its placeholder height without this call.
        close();
        // close() adds a gap after each row, so the last one is taken off again; an empty grid
        // would give -8 and is held at 0.
        return std::max<qreal>(0, y - gap);
    };
}

} // namespace live_map

// ---- shared readers

QString LiveMapView::f(const QString &key, const kjson::Value *value) const
{
    using namespace lm_panels;
    return live_map::fill(t(key), value);
}

// Finds the status line shown for a driver. The duty's own text wins where the position says
// little about the driver; otherwise the status picks the wording.
QString LiveMapView::statusText(const kjson::Object &driver) const
{
    using namespace lm_panels;
    const QString status = kjson::textOrJson(driver, "status");
    const kjson::Object duty = kjson::object(driver, "duty");
    const QString state = kjson::textOrJson(duty, "state");
    // These two duty states count as working, which decides below whether being offline is worth
    // telling.
    const bool working = state == u"on_duty" || state == u"preparing";
    // Without GPS any duty is shown by its text. Offline drivers get the duty text only when not
    // working: offline with a state of "finished" shows it, while offline with "on_duty" falls
    // through to the offline wording with its age.
    if (!duty.empty() && (status == u"nogps" || (status == u"offline" && !working))) {
        QString out = kjson::textOrJson(duty, "text");
        // A working driver reaches this only with the status "nogps", so the missing GPS is added
        // after the duty's text.
        if (working)
            out += kDot + t(u"duty_no_gps"_s);
        return out;
    }
    if (status == u"moving")
        return t(u"st_moving"_s);
    if (status == u"stopped")
        return f(u"st_stopped"_s, kjson::at(driver, "still_min"));
    if (status == u"offline") {
        // Up to 119 minutes the age is given in minutes; from 120 on it is whole hours, rounded
        // down, so 150 minutes become 2.
        const qint64 age = kjson::integerOrHex(driver, "age_min");
        if (age < 120)
            return f(u"st_offline"_s, kjson::at(driver, "age_min"));
        const kjson::Value hours = number(age / 60);
        return f(u"st_offline_h"_s, &hours);
    }
    // Takes in "nogps" without a duty and also every status not named above.
    return t(u"st_nogps"_s);
}

// True for a driver who has a duty but neither a route nor an "out" figure in that duty, so there
// is nothing to count progress against. The driver panel then shows a dash and the company list
// leaves the figures out.
bool LiveMapView::hideProgress(const kjson::Object &driver)
{
    using namespace lm_panels;
    if (kjson::object(driver, "duty").empty())
        return false;
    const kjson::Array *keys = kjson::arr(kjson::at(driver, "route_keys"));
    return (!keys || keys->empty()) && !kjson::has(kjson::object(driver, "duty"), "out");
}

// A status without a wording of its own is shown as the raw word, so a new status still appears
// instead of an empty text; an empty one stays empty.
QString LiveMapView::routeStatus(const QString &status) const
{
    using namespace lm_panels;
    const QString word = status.isEmpty() ? QString() : t(u"m_route_st_"_s + status);
    return word.isEmpty() ? status : word;
}

kjson::Object LiveMapView::companyOf(const QString &key) const
{
    using namespace lm_panels;
    if (const auto it = m_records.companies.constFind(key); it != m_records.companies.constEnd())
        return *it;
    kjson::Object made;
    made["name"] = kjson::jstr(key);
    made["color"] = "#94a3b8";
    return made;
}

QColor LiveMapView::coColor(const QString &key) const
{
    using namespace lm_panels;
    return vaduHex(kjson::textOrJson(companyOf(key), "color"), lm_ink::kNoCompany);
}

namespace lm_panels {

// Falls back to the raw status as routeStatus does, but with the stops' own wordings.
QString stopWord(const LiveMapView &view, const QString &status)
{
    const QString word = status.isEmpty() ? QString() : view.t(u"stop_"_s + status);
    return word.isEmpty() ? status : word;
}

// Copies just the name and the initial out of the record, so the head depends on nothing else in
// it. A caller with no person at hand, such as the stop panel, can pass an object made up of these
// two.
VaduV2Head personHead(const kjson::Object &record, QColor accent, QString kicker, QString title,
                      QStringList lines)
{
    VaduV2Head head;
    kjson::Object person;
    person["name"] = kjson::jstr(kjson::textOrJson(record, "name"));
    person["initial"] = kjson::jstr(kjson::textOrJson(record, "initial"));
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
    // Everything needed from the view and the stop is read before the part is made. The part then
    // holds copies alone and can run after both references have ended.
    const QString status = stop.status;
    const QString word = stopWord(view, status);
    QString sub = stop.ref;
    const QString packages = stop.packages;
    // The count is a text here, so "no packages" is either empty or "0", and both leave it out of
    // the line.
    if (!packages.isEmpty() && packages != u"0")
        sub += kDot + view.t(u"m_packages"_s) + u' ' + packages;
    // The finishing time wins over the arrival time; with neither, the row shows the status word
    // alone.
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
        // The stop's key and the highlight are stored on the row, so it can be told apart without
        // reading its texts.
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
        // The row is filled from the right: the status takes its natural width up to 34% of the
        // box, the window up to 24%, and the area gets what is left. The caps keep long words from
        // pushing the area out.
        const qreal endW = std::min(endText->naturalWidth(), box.width() * 0.34);
        endText->resize({endW, endText->size().height()});
        endText->setPos(box.width() - endW - 6, (h - endText->size().height()) / 2);
        auto *windowText = new V2Text(window, valueStyle(12, 700), row);
        // Same size and weight as above, with grey in place of the dark default.
        windowText->setStyle([] {
            V2TextStyle st = valueStyle(12, 700);
            st.color = lm_ink::kGrey;
            return st;
        }());
        const qreal windowW = std::min(windowText->naturalWidth(), box.width() * 0.24);
        windowText->resize({windowW, windowText->size().height()});
        windowText->setPos(box.width() - endW - 14 - windowW,
                           (h - windowText->size().height()) / 2);
        const qreal left = 6 + 22 + 8;
        // In a box of 400 with a status 100 wide and a window 80 wide, the window starts at 206
        // and the middle is 400 - 100 - 80 - 28 - 36 = 156. The area then ends at 192, 14 before
        // the window. The lower bound of 10 keeps the width positive in a very narrow box.
        const qreal middle = std::max<qreal>(10, box.width() - endW - windowW - 28 - left);
        auto *areaText = new VaduModalText(area, vaduFont(13, 800), lm_ink::kText, middle, 1,
                                           Qt::AlignLeft, row);
        areaText->setPos(left, 5);
        auto *subText = new VaduModalText(orDash(sub), vaduFont(11.5, 600), lm_ink::kGrey, middle,
                                          1, Qt::AlignLeft, row);
        // Placed by the measured height of the area text, so the two lines keep 1 between them.
        subText->setPos(left, 5 + areaText->height() + 1);
        return h;
    };
}

/// A route's title and its grey facts line, with the route bar on the left.
VaduPart routeBox(const QString &title, const QString &line)
{
    // Puts the facts line beside the title when both fit on one line, and below it otherwise.
    return [title, line](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *frame = new VaduModalBox(QRectF(0, 0, box.width(), 10), lm_ink::kCellFill, 8, parent);
        frame->setObjectName(u"lm-route"_s);
        frame->setData(0, title);
        // The 28 is 16 on the left, clear of the bar, and 12 on the right.
        const qreal inner = box.width() - 28;
        const QFont titleFont = vaduFont(15, 900);
        const QFont lineFont = vaduFont(12.5, 700);
        auto *head =
            new VaduModalText(title, titleFont, lm_ink::kText, inner, 2, Qt::AlignLeft, frame);
        head->setPos(16, 10);
        const qreal titleW = head->usedWidth();
        const qreal lineW = VaduModalText::widthOf(line, lineFont);
        qreal height = 10 + head->height();
        if (!line.isEmpty()) {
            // Beside the title the line gets its own width plus 2 to spare, below it the full
            // inner width. With 400 inside and a title of 180, a line of 200 fits (390), while one
            // of 230 would need 420 and goes below.
            auto *grey = new VaduModalText(line, lineFont, lm_ink::kGrey,
                                           titleW + 10 + lineW <= inner ? lineW + 2 : inner, 2,
                                           Qt::AlignLeft, frame);
            grey->setData(0, u"lm-route-line"_s);
            // A title that wraps to two lines sends the facts below it even when the widths would
            // fit, since there is no single line to stand beside.
            if (head->lines().size() == 1 && titleW + 10 + lineW <= inner) {
                grey->setPos(16 + titleW + 10, 10 + (head->height() - grey->height()) / 2);
            } else {
                // The position uses the height so far, so it has to be set before the height grows
                // by this line.
                grey->setPos(16, height + 2);
                height += 2 + grey->height();
            }
        }
        height += 10;
        frame->setRect(QRectF(0, 0, box.width(), height));
        // Made last because the bar runs the full height of the frame, which is known only now.
        // The frame is its parent and owns it.
        new VaduModalBox(QRectF(0, 0, 4, height), lm_ink::kHeading, 2, frame);
        // The extra 8 is the space to the part below; the frame itself does not include it.
        return height + 8;
    };
}

} // namespace lm_panels

// Opens a panel or sets a look from a kind and a key. An unknown kind is ignored, and a key
// without a record is ignored by the panel's own function.
void LiveMapView::openWhenShown(const QString &kind, const QString &key)
{
    // Before the first response there are no records to look a key up in, so the wish is kept.
    // There is room for one, and a later call replaces it.
    if (!response()) {
        m_pendingOpen = std::pair(kind, key);
        return;
    }
    // The kinds are tried in turn and at most one acts. The bare look is toggled only while it is
    // off, so asking for it twice does not switch it back.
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
        // Takes all that follows the first "=": "search=a=b" gives "a=b", and "search" alone gives
        // an empty text, which leaves the field as it is.
        const QString text = key.section(u'=', 1);
        if (!text.isEmpty())
            queryField(u"drivers"_s)->setText(text);
    }
}

// ---- the driver panel

void LiveMapView::openDriver(const QString &key)
{
    using namespace lm_panels;
    // A key that is not in the records opens nothing and leaves the screen as it is.
    const auto it = m_records.drivers.constFind(key);
    if (it == m_records.drivers.constEnd())
        return;
    // A copy, so the panel keeps showing this driver when the records are filled anew while it is
    // open.
    const kjson::Object driver = *it;
    const QString coKey = kjson::textOrJson(driver, "company");
    const kjson::Object company = companyOf(coKey);
    const QColor accent = coColor(coKey);
    const kjson::Object progress = kjson::object(driver, "progress");
    const kjson::Object duty = kjson::object(driver, "duty");
    const QString status = kjson::textOrJson(driver, "status");
    // The routes are looked up now and carried into the body as values. A key without a route
    // record is skipped, so the list can be shorter than the driver's keys.
    QList<live_map::Route> routes;
    if (const kjson::Array *keys = kjson::arr(kjson::at(driver, "route_keys"))) {
        for (const kjson::Value &value : *keys) {
            const auto route = m_records.routes.constFind(kjson::textOrJson(&value));
            if (route != m_records.routes.constEnd())
                routes.append(live_map::Route::fromJson(*route));
        }
    }
    // Worked out once for both the head and the status cell, so the two show the same words.
    const QString word = statusText(driver);
    const bool hide = hideProgress(driver);

    QString kicker = kjson::textOrJson(company, "name");
    if (!kjson::textOrJson(driver, "code").isEmpty())
        kicker += kDot + kjson::textOrJson(driver, "code");
    QStringList lines{word};
    if (!kjson::textOrJson(driver, "at").isEmpty()) {
        // An object with the member "t" fills a slot written "{t}"; a plain value would look for
        // "{n}" instead.
        kjson::Object at;
        at["t"] = kjson::jstr(kjson::textOrJson(driver, "at"));
        const kjson::Value value(at);
        lines.append(f(u"last_update"_s, &value));
    }
    VaduV2Info info;
    info.head = personHead(driver, accent, kicker, kjson::textOrJson(driver, "name"), lines);
    // The body outlives this function and can run when the view is gone. The guarded pointer turns
    // null then, where a captured this would dangle.
    const QPointer<LiveMapView> self(this);
    info.body = [self, driver, progress, duty, status, routes, word,
                 hide](VaduModalKit &kit) -> QList<VaduPart> {
        // Without the view there are no wordings to build from, so the body stays empty.
        if (!self)
            return {};
        const LiveMapView &v = *self;
        const LmPalette &light = LmPalette::lightSet();
        const QString state = kjson::textOrJson(duty, "state");
        QList<VaduFact> facts;
        facts.append({v.t(u"m_status"_s), spans({V2Span{word, light.st(status, state), {}, {}}})});
        facts.append({v.t(u"m_last"_s), tx(kjson::textOrJson(driver, "at"))});
        // Tests whether the speed is present, not its size, so a driver standing at 0 still shows
        // a speed and only a missing one shows the dash.
        facts.append({v.t(u"m_speed"_s),
                      tx(kjson::has(driver, "speed") ? v.f(u"m_kmh"_s, kjson::at(driver, "speed"))
                                                     : kDash)});
        // With 3 of 8 done and 1 late the cell reads "3 / 8", then the late word and 1 in its own
        // colour. Late and failed are added only above 0, and they also follow the dash when the
        // progress is hidden.
        QList<V2Span> prog{
            V2Span{hide ? kDash
                        : QString::number(kjson::integerOrHex(progress, "done")) + u" / "_s +
                              QString::number(kjson::integerOrHex(progress, "total")),
                   {},
                   {},
                   {}}};
        if (kjson::integerOrHex(progress, "late") > 0)
            prog.append(V2Span{kDot + v.t(u"k_late"_s) + u' ' +
                                   QString::number(kjson::integerOrHex(progress, "late")),
                               lm_ink::kLate,
                               {},
                               {}});
        if (kjson::integerOrHex(progress, "failed") > 0)
            prog.append(V2Span{kDot + v.t(u"k_failed"_s) + u' ' +
                                   QString::number(kjson::integerOrHex(progress, "failed")),
                               lm_ink::kFailed,
                               {},
                               {}});
        facts.append({v.t(u"m_progress"_s), spans(prog)});
        // A duty of the kind "shift" adds two wide cells, its text and its message. Any other kind
        // adds four narrow ones, and a driver without a duty adds none.
        if (!duty.empty()) {
            const QColor ink = light.st(QString(), state);
            if (kjson::textOrJson(duty, "kind") == u"shift") {
                facts.append({v.t(u"m_shift"_s), tx(kjson::textOrJson(duty, "text"), ink), true});
                facts.append({v.t(u"m_shift_msg"_s),
                              tx(kjson::textOrJson(duty, "detail"), lm_ink::kText, 3), true});
            } else {
                facts.append({v.t(u"m_duty"_s), tx(kjson::textOrJson(duty, "text"), ink)});
                facts.append({v.t(u"m_duty_detail"_s), tx(kjson::textOrJson(duty, "detail"))});
                facts.append({v.t(u"m_pieces"_s), tx(kjson::textOrJson(duty, "pieces"))});
                // Fewer than one point, which includes 0, gets its own wording instead of a count.
                facts.append({v.t(u"m_gps"_s),
                              tx(kjson::integerOrHex(duty, "gps_points") < 1
                                     ? v.t(u"m_gps_none"_s)
                                     : v.f(u"m_gps_portal"_s, kjson::at(duty, "gps_points")))});
            }
        }
        // The grid comes first and asks for four columns; factColumns cuts that to three on lower
        // screens.
        QList<VaduPart> parts{live_map::factGrid(kit, facts, 4)};
        // The notice needs both to be missing, since a driver with a duty and no route already has
        // the duty's cells to show.
        if (routes.isEmpty() && duty.empty())
            parts.append(kit.empty(v.t(u"m_no_route"_s), VaduIcon{kRouteIcon}));
        for (const live_map::Route &route : routes) {
            QStringList bits{v.routeStatus(route.status)};
            if (!route.vehicle.isEmpty())
                bits.append(route.vehicle);
            if (!route.started.isEmpty())
                bits.append(v.t(u"m_started"_s) + u' ' + route.started);
            // A planned time under one minute is left out. The text form is passed as a plain
            // string, so it lands in the "{n}" slot.
            if (route.durationMinutes >= 1) {
                const kjson::Value duration(kjson::jstr(route.durationText));
                bits.append(v.t(u"m_planned"_s) + u' ' + v.f(u"m_min"_s, &duration));
            }
            // The distance is shown as text, so one rounded to "0" is dropped by comparing that
            // text.
            if (route.hasDistance && route.distanceText != u"0")
                bits.append(route.distanceText + u" km"_s);
            parts.append(routeBox(route.code + kDot + route.name, bits.join(kDot)));
            const QList<live_map::Stop> &stops = route.stops;
            QList<VaduPart> next{h4(v.t(u"m_next"_s))};
            // Counts the stops already listed: it marks the first upcoming one as highlighted and
            // stops the list at the cap. A route of 12 stops with 10 still to come shows 8 of them
            // here and all 12 in the other column.
            int shown = 0;
            for (const live_map::Stop &stop : stops) {
                if (!stop.upcoming() || shown >= kDriverNext)
                    continue;
                next.append(stopRow(v, stop, shown == 0));
                ++shown;
            }
            if (shown == 0)
                next.append(centred(kit, v.t(u"m_no_stops"_s)));
            // The complete list in the route's order, with nothing highlighted; its heading
            // carries the total.
            QList<VaduPart> all{h4(v.t(u"m_all_stops"_s), QString::number(stops.size()))};
            for (const live_map::Stop &stop : stops)
                all.append(stopRow(v, stop, false));
            if (stops.isEmpty())
                all.append(centred(kit, v.t(u"m_no_stops"_s)));
            // Both lists go in as one part, so they share the row and the next route starts below
            // the longer one.
            parts.append(columns({next, all}));
        }
        return parts;
    };
    // The info is moved into the request and must not be used after this line; the body holds its
    // own copies.
    openModal(VaduModalRequest::info(std::move(info)));
    // The map moves only when the driver has a position and there is a map; the panel opens either
    // way.
    if (const auto position = lmPosition(driver); position && m_map)
        m_map->focusOn(position->first, position->second);
}

// ---- the stop panel

void LiveMapView::openStop(const QString &key)
{
    using namespace lm_panels;
    // A stop's record is a pair: the stop itself, then the route it belongs to, so the route needs
    // no second lookup.
    const auto it = m_records.stops.constFind(key);
    if (it == m_records.stops.constEnd())
        return;
    const live_map::Stop stop = live_map::Stop::fromJson(it->first);
    const live_map::Route route = live_map::Route::fromJson(it->second);
    const kjson::Object company = companyOf(route.company);
    // Stays unset when the route names no driver or the driver has no record; the driver cell then
    // shows a dash.
    std::optional<kjson::Object> driver;
    const QString driverKey = route.driverKey;
    if (!driverKey.isEmpty()) {
        if (const auto d = m_records.drivers.constFind(driverKey);
            d != m_records.drivers.constEnd())
            driver = *d;
    }
    const QString status = stop.status;
    const QString word = stopWord(*this, status);
    // The pending colour is swapped for one meant for the head. The test is on the colour, not on
    // the status, so a status that falls back to the pending colour is swapped too.
    QColor accent = c().stop(status);
    if (accent == c().stopPending)
        accent = lm_ink::kPendingAccent;
    // The area is the title, the reference stands in for it, and with neither the title is a dash.
    QString title = stop.area;
    if (title.isEmpty())
        title = orDash(stop.ref);
    VaduV2Info info;
    // The head is built for a person, so the stop's number is given as both the name and the
    // initial.
    kjson::Object person;
    person["name"] = kjson::jstr(stop.n);
    person["initial"] = kjson::jstr(stop.n);
    info.head = personHead(person, accent, kjson::textOrJson(company, "name") + kDot + route.code,
                           title, {word});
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
        // The driver's name and status share one cell, and only the status part is coloured.
        if (!driver) {
            facts.append({v.t(u"m_driver"_s), tx(kDash)});
        } else {
            const QString driverStatus = kjson::textOrJson(*driver, "status");
            facts.append(
                {v.t(u"m_driver"_s),
                 spans({V2Span{kjson::textOrJson(*driver, "name") + kDot, {}, {}, {}},
                        V2Span{v.statusText(*driver), lm_ink::driver(driverStatus), {}, {}}})});
        }
        facts.append({v.t(u"m_route"_s),
                      tx(route.code + kDot + route.name + kDot + v.routeStatus(route.status))});
        // This cell is there only for a stop with a reason; it is wide and may run to three lines.
        if (!stop.reason.isEmpty())
            facts.append({v.t(u"m_reason"_s), tx(stop.reason, lm_ink::kText, 3), true});
        facts.append({v.t(u"m_area"_s), tx(stop.area), true});
        QList<VaduPart> parts{live_map::factGrid(kit, facts, 4)};
        // Takes the first upcoming stops of the route, counted from its start and not from this
        // stop. If 4, 5, 6 and 7 are to come and the panel shows 7, the list is 4, 5, 6 with none
        // highlighted; for 5 the middle row is.
        QList<VaduPart> next;
        for (const live_map::Stop &other : route.stops) {
            if (!other.upcoming())
                continue;
            next.append(stopRow(v, other, other.key == key));
            if (next.size() >= kStopNext)
                break;
        }
        // With nothing left to come the heading is left out as well.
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
    // Copied for the same reason as the driver's record: the body reads it after this function has
    // returned.
    const kjson::Object person = *it;
    const bool onMap = kjson::isTrue(kjson::at(person, "on_map"));
    const QString driverKey = kjson::textOrJson(person, "driver_key");
    // A person who is on the map as a driver gets the driver panel, which tells more. The record
    // is checked first because openDriver does nothing for an unknown key, and the tap would then
    // open no panel at all.
    if (onMap && !driverKey.isEmpty() && m_records.drivers.contains(driverKey)) {
        openDriver(driverKey);
        return;
    }
    const QString coKey = kjson::textOrJson(person, "company");
    std::optional<kjson::Object> company;
    if (!coKey.isEmpty())
        company = companyOf(coKey);
    const kjson::Object shared = kjson::object(person, "shared");
    QString position;
    // Without a shared position the text depends only on whether the person is on the map. With
    // one it gives the position's age, and the accuracy when that is present.
    if (shared.empty()) {
        position = t(onMap ? u"m_pos_map"_s : u"m_pos_none"_s);
    } else {
        position = f(u"m_pos_shared"_s, kjson::at(shared, "age_min"));
        if (kjson::has(shared, "acc"))
            position += kDot + f(u"m_pos_acc"_s, kjson::at(shared, "acc"));
    }
    QString kicker = t(u"h_online"_s);
    if (company)
        kicker += kDot + kjson::textOrJson(*company, "name");
    VaduV2Info info;
    info.head = personHead(person, company ? coColor(coKey) : lm_ink::kNoCompany, kicker,
                           kjson::textOrJson(person, "name"), {roleText(person), seenText(person)});
    const QPointer<LiveMapView> self(this);
    info.body = [self, person, company, position](VaduModalKit &kit) -> QList<VaduPart> {
        if (!self)
            return {};
        const LiveMapView &v = *self;
        auto [bg, ink] = live_map::roleColors(kjson::textOrJson(person, "role"), v.c());
        // When the role has just the view's general pair of colours, the chip takes a pair made
        // for the light card; roles with colours of their own keep them.
        if (bg == v.c().roleBg && ink == v.c().ink) {
            bg = lm_ink::kChip;
            ink = lm_ink::kDark;
        }
        VaduChipLook chip(v.roleText(person), QString());
        chip.colours = std::pair(bg, ink);
        QList<VaduFact> facts;
        facts.append({v.t(u"m_role"_s), VaduModal::chipPart({chip})});
        // The company is copied once more because the cell's part runs after this body has
        // returned.
        if (company) {
            const kjson::Object co = *company;
            facts.append({v.t(u"company"_s), [co](QGraphicsItem *parent, QSizeF box) -> qreal {
                              V2Item *line = live_map::coName(co, 14, lm_ink::kText);
                              // The item is made without a parent, so it is handed to the cell
                              // here; from then on the cell owns it and deletes it.
                              line->setParentItem(parent);
                              line->resize({box.width(), line->size().height()});
                              return line->size().height();
                          }});
        } else {
            facts.append({v.t(u"company"_s), tx(v.t(u"role_core"_s))});
        }
        facts.append({v.t(u"m_seen"_s),
                      tx(v.seenText(person), lm_ink::driver(kjson::textOrJson(person, "status")))});
        facts.append(
            {v.t(u"m_devices"_s), tx(QString::number(kjson::integerOrHex(person, "sessions")))});
        QList<V2Span> app{V2Span{orDash(appText(person)), {}, {}, {}}};
        const QString version = kjson::textOrJson(person, "version");
        const QString latest = kjson::textOrJson(person, "latest");
        // There are three outcomes: an outdated app names both versions, one not outdated is
        // called up to date only when both versions are known, and otherwise nothing is added.
        if (kjson::isTrue(kjson::at(person, "outdated"))) {
            // Two values at once need an object; its members fill "{v}" and "{l}".
            kjson::Object fills;
            fills["v"] = kjson::jstr(version);
            fills["l"] = kjson::jstr(latest);
            const kjson::Value value(fills);
            app.append(V2Span{kDot + v.f(u"outdated"_s, &value), lm_ink::kLate, {}, {}});
        } else if (!version.isEmpty() && !latest.isEmpty()) {
            app.append(V2Span{kDot + v.t(u"m_update_ok"_s), lm_ink::kGood, {}, {}});
        }
        facts.append({v.t(u"m_app"_s), spans(app), true});
        facts.append({v.t(u"m_position"_s), tx(position), true});
        return {live_map::factGrid(kit, facts, 4),
                note(v.t(u"online_note"_s), VaduIcon{kShieldIcon})};
    };
    openModal(VaduModalRequest::info(std::move(info)));
    // Uses the position the person shared, and leaves the map where it is when there is none.
    if (const auto at = lmPosition(shared); at && m_map)
        m_map->focusOn(at->first, at->second);
}

// ---- the company panel

void LiveMapView::openCompany(const QString &key)
{
    using namespace lm_panels;
    const auto it = m_records.companies.constFind(key);
    if (it == m_records.companies.constEnd())
        return;
    const live_map::CompanyFigures figures = live_map::CompanyFigures::fromJson(*it);
    // A company without counts has no figures to fill the grid with, so no panel opens for it.
    if (!figures.hasCounts)
        return;
    const QColor accent = coColor(key);
    VaduV2Info info;
    info.head.icon = VaduIcon{kBuildingIcon};
    info.head.accent = accent;
    info.head.kicker = t(u"company"_s);
    info.head.title = figures.name;
    const QPointer<LiveMapView> self(this);
    // The figures are those of the moment of opening, while the driver list is read each time the
    // body runs, so the heading's number can differ from the "drivers" figure.
    info.body = [self, key, figures, accent](VaduModalKit &kit) -> QList<VaduPart> {
        if (!self)
            return {};
        LiveMapView &v = *self;
        const auto count = [&](const char *name) { return figures.count(QLatin1String(name)); };
        // Names that are not listed give no colour, and the figure keeps the dark ink of
        // valueStyle.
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
        // Each name serves three times: as the count to read, as the ending of the label's key
        // ("moving" gives "k_moving") and as the choice of the ink. The order here is the order of
        // the cells.
        for (const char *name : {"drivers", "moving", "stopped", "offline", "stops", "pending",
                                 "in_progress", "delivered", "failed", "late"}) {
            const QString word = QString::fromLatin1(name);
            QList<V2Span> value{V2Span{QString::number(count(name)), ink(word), {}, {}}};
            facts.append({v.t(u"k_"_s + word), [value](QGraphicsItem *parent, QSizeF box) -> qreal {
                              V2TextStyle style = valueStyle();
                              // The digits get equal widths, which spans() does not offer; hence a
                              // part of its own.
                              style.tabular = true;
                              auto *text = new V2Text(value, style, parent);
                              text->setObjectName(u"lm-text"_s);
                              text->resize({box.width(), text->size().height()});
                              return text->size().height();
                          }});
        }
        // The duty cells appear when any of these counts is above 0. Cancelled duties count here
        // without having a cell, so a company with only those shows zeros.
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
            QString pieces = kDash;
            // With no pieces out there is nothing to measure against, and the dash stays.
            if (count("pieces_out") >= 1) {
                kjson::Object fills;
                fills["d"] = count("pieces_done");
                fills["o"] = count("pieces_out");
                const kjson::Value value(fills);
                pieces = v.f(u"duty_pieces"_s, &value);
            }
            facts.append({v.t(u"m_pieces"_s), tx(pieces)});
        }
        // Five columns put the ten basic figures in two full rows; on lower screens they fall to
        // three columns.
        QList<VaduPart> parts{live_map::factGrid(kit, facts, 5)};
        // A driver with its sorting rank and its place in the page's list, kept to settle ties.
        struct Ranked {
            kjson::Object driver;
            int rank;
            int index;
        };
        QList<Ranked> ranked;
        const QList<kjson::Object> drivers = kjson::objects(kjson::at(v.p(), "drivers"));
        for (int i = 0; i < drivers.size(); ++i)
            if (kjson::textOrJson(drivers[i], "company") == key)
                ranked.append(
                    {drivers[i], lmDriverRank(drivers[i], v.records().alertsByDriver), i});
        // A lower rank comes first, and equal ranks keep the page's order: ranks 2, 0, 2 at places
        // 0, 4, 7 come out as places 4, 0, 7.
        std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
            return a.rank != b.rank ? a.rank < b.rank : a.index < b.index;
        });
        // Counts all the company's drivers, including those past the cap on rows.
        parts.append(h4(v.t(u"h_drivers"_s), QString::number(ranked.size())));
        if (ranked.isEmpty())
            parts.append(kit.empty(v.t(u"no_drivers"_s)));
        // The rows' parts and taps run after this body has ended, so they carry a guarded pointer
        // of their own.
        const QPointer<LiveMapView> owner(&v);
        for (int i = 0; i < std::min<qsizetype>(ranked.size(), kCompanyDrivers); ++i) {
            // Status, progress rule and photo key are read now, so a row shows the driver as of
            // this build even if it is painted later.
            const kjson::Object driver = ranked[i].driver;
            const bool hide = hideProgress(driver);
            const QString word = v.statusText(driver);
            const QString photo = v.photoKey(driver);
            parts.append([owner, driver, hide, word, photo, accent](QGraphicsItem *parent,
                                                                    QSizeF box) -> qreal {
                // Without the view there is no avatar to draw; the row takes no height.
                if (!owner)
                    return 0;
                const qreal h = 52;
                auto *line =
                    new VaduModalBox(QRectF(0, 0, box.width(), h), Qt::transparent, 0, parent);
                line->setObjectName(u"lm-modal-driver"_s);
                const QString driverKey = kjson::textOrJson(driver, "key");
                line->setData(0, driverKey);
                // The card is closed before the driver's own opens. The key is looked up at the
                // tap, so a driver who has left the records by then closes this card and opens
                // nothing.
                line->setOnTap([owner, driverKey] {
                    if (!owner)
                        return;
                    owner->closeModal();
                    owner->openDriver(driverKey);
                });
                new VaduModalBox(QRectF(0, 4, 3, h - 8), accent, 1.5, line);
                new VaduModalBox(QRectF(0, h - 1, box.width(), 1), lm_ink::kHairline, 0, line);
                const QString status = kjson::textOrJson(driver, "status");
                V2Item *face = owner->avatar(driver, status, accent, photo, 32);
                // The avatar comes without a parent; the row takes it over here and is then its
                // owner.
                face->setParentItem(line);
                face->setPos(10, (h - face->size().height()) / 2);
                // The right edge still free for text. In a box of 400 it starts at 392; progress
                // figures 30 wide are placed at 362 and move it to 352, and with a face 32 wide
                // the name starts at 52 and gets 300. A hidden progress leaves that room to the
                // name.
                qreal right = box.width() - 8;
                if (!hide) {
                    const kjson::Object progress = kjson::object(driver, "progress");
                    V2TextStyle style = valueStyle(14, 900);
                    style.tabular = true;
                    auto *prog = new V2Text(
                        {V2Span{QString::number(kjson::integerOrHex(progress, "done")), {}, {}, {}},
                         V2Span{u"/"_s + QString::number(kjson::integerOrHex(progress, "total")),
                                lm_ink::kGrey, 700, 11.5}},
                        style, line);
                    prog->setPos(right - prog->naturalWidth(), (h - prog->size().height()) / 2);
                    right -= prog->naturalWidth() + 10;
                }
                const qreal left = 10 + face->size().width() + 10;
                // At least 10, so that a narrow card can't give the texts a zero or negative
                // width.
                const qreal width = std::max<qreal>(10, right - left);
                auto *name =
                    new VaduModalText(kjson::textOrJson(driver, "name"), vaduFont(13.5, 800),
                                      lm_ink::kText, width, 1, Qt::AlignLeft, line);
                name->setPos(left, 8);
                auto *sub = new VaduModalText(
                    word, vaduFont(12, 700),
                    LmPalette::lightSet().st(
                        status, kjson::textOrJson(kjson::object(driver, "duty"), "state")),
                    width, 1, Qt::AlignLeft, line);
                // Follows the measured height of the name, with 1 between the two lines.
                sub->setPos(left, 8 + name->height() + 1);
                return h;
            });
        }
        // With 75 drivers the list shows 60 and the note tells of the other 15; at exactly 60
        // there is no note.
        if (ranked.size() > kCompanyDrivers) {
            const kjson::Value rest = number(ranked.size() - kCompanyDrivers);
            parts.append(note(v.f(u"m_more"_s, &rest)));
        }
        return parts;
    };
    openModal(VaduModalRequest::info(std::move(info)));
}
