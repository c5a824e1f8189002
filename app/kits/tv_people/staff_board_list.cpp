// The staff board as laid out: the map panel beside the list of the shown entries, grouped by
// department or section under heads that fold, each entry a row that opens its sheet.
#include "core/json_read.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/staff_board.h"

namespace staff_board_list {

const QColor kTeal(people_style::kTeal);
const QColor kSlate(people_style::kSlate);
const QColor kStaleText(people_style::kGreyText);
const QColor kStaleRing(people_style::kGrey);
const QColor kGrey(people_style::kGreyText);
const QColor kInk(people_style::kInk);
constexpr char32_t kUsers = 0xF0C0;
constexpr char32_t kOpen = 0xF078;
constexpr char32_t kClosed = 0xF054;
const QString kDot = QStringLiteral(" · ");

/// The name size and the small size of the list.
qreal nameSize(const VaduMetrics &m)
{
    // The measured width share sits between the two limits, so names stay from 11 to 15 however
    // small or large the screen is.
    return VaduMetrics::clamp(11, m.vw(0.74), 15);
}

qreal smallSize(const VaduMetrics &m)
{
    return VaduMetrics::clamp(10, m.vw(0.64), 13);
}

/// A selectable line whose row holds what `content` makes, in the accent colour.
V2Line line(const VaduMetrics &m, qreal height, std::function<void()> action,
            std::function<V2Item *()> content, QColor accent, const QString &name)
{
    V2Line out;
    out.height = height;
    // The line has a single cell, number 0, and the same action serves both that cell and a tap on
    // the row.
    out.cells = {action};
    // Everything is captured by value because the builder is called after this function has
    // returned. It can be called repeatedly, and each call has content() make a fresh child for
    // the new row.
    out.builder = [m, action, content, accent, name](std::optional<int> cell, QSizeF size,
                                                     QGraphicsItem *owner) -> QGraphicsItem * {
        V2Row::Config row;
        row.child = content();
        row.child->flex = 1;
        // An empty optional does not equal 0, so a line without a cursor is drawn unselected.
        row.selected = cell == 0;
        row.onTap = action;
        row.accent = accent;
        row.divider = true;
        row.padding = QMarginsF(m.padX(), 1, m.padX() * 0.6, 1);
        auto *item = new V2Row(row, owner);
        item->setObjectName(name);
        item->resize(size);
        return item;
    };
    return out;
}

QString replaced(QString text, const QString &key, const QString &value)
{
    // QString::replace changes the string in place, which is why the text is taken by value: the
    // caller's copy stays as it was.
    return text.replace(key, value);
}

} // namespace staff_board_list

namespace sbl = staff_board_list;

// ---- texts and open state

QString StaffBoard::mapEmptyText(const staff_map::Board &board) const
{
    // One located entry among those shown is enough for the map to need no message.
    for (const staff_map::StaffItem &item : board.shown) {
        if (item.located)
            return {};
    }
    // The payload's people are counted before any filter. If there are some, the filters or
    // missing positions emptied the map, and the text differs from the one for a payload without
    // people.
    if (!kjson::objects(board.payload, "people").isEmpty())
        return ts(QStringLiteral("map_empty_filter"));
    return ts(QStringLiteral("map_empty"));
}

QString StaffBoard::listEmptyText(const staff_map::Board &board) const
{
    Q_UNUSED(board)
    if (m_host.staffFilters()) {
        // The search text outranks the other filters: with a query and a department both set, the
        // message names the query.
        if (!m_query.isEmpty())
            return sbl::replaced(ts(QStringLiteral("no_match")), QStringLiteral("{q}"), m_query);
        if (!m_host.staffDept().isEmpty() || !m_loc.isEmpty())
            return ts(QStringLiteral("empty_filter"));
        return ts(QStringLiteral("map_empty"));
    }
    // Without the host's filters only the location can have emptied the list, so the stored query
    // is not looked at here.
    return m_loc.isEmpty() ? ts(QStringLiteral("map_empty")) : ts(QStringLiteral("empty_filter"));
}

bool StaffBoard::groupOpen(const staff_map::Board &board, int index) const
{
    // Searching opens the groups without writing to m_open, so the user's own choices apply again
    // once the query is cleared.
    const bool searching = m_host.staffFilters() && !m_query.isEmpty();
    if (searching)
        return true;
    const staff_map::StaffGroup &group = board.groups.at(index);
    const auto own = m_open.constFind(group.key);
    if (own != m_open.constEnd())
        return *own;
    // With five groups and 20 shown entries only the first group starts open; with five groups and
    // 12 entries all of them do. The limits use the shown entries, so a filter can change which
    // untouched groups are open.
    return index == 0 || board.groups.size() <= 2 || board.shown.size() <= 12;
}

QString StaffBoard::presenceText(const staff_map::Board &board,
                                 const staff_map::StaffItem &item) const
{
    // Located entries are described by their status at the board's time, the others by their last
    // known position if there is one. Both use board.nowMs rather than a new clock reading, so all
    // rows of a build agree.
    if (item.located) {
        const QString status = staff_map::status(item.entry, board.nowMs, board.onlineS);
        if (status == u"live") {
            const kjson::Object live = kjson::object(item.entry, "live");
            return ts(QStringLiteral("st_live")) + sbl::kDot +
                   sbl::replaced(ts(QStringLiteral("until")), QStringLiteral("{t}"),
                                 kjson::textOrJson(live, "until_hm"));
        }
        // Any status other than live or online takes the word for recent here, so a new status in
        // the model would need its own case.
        const QString word =
            ts(status == u"online" ? QStringLiteral("st_online") : QStringLiteral("st_recent"));
        return word + sbl::kDot +
               staff_map::ago(texts(), kjson::textOrJson(item.entry, "last_at"), board.nowMs);
    }
    QStringList parts{ts(QStringLiteral("st_stale"))};
    if (const std::optional<kjson::Object> last = item.stale()) {
        const QString at = kjson::textOrJson(*last, "last_at");
        if (!at.isEmpty()) {
            QString text = ts(QStringLiteral("stale_last"));
            text.replace(QStringLiteral("{t}"), staff_map::hm(at));
            text.replace(QStringLiteral("{a}"), staff_map::ago(texts(), at, board.nowMs));
            parts << text;
        }
    }
    // A blank translation is dropped before joining, as it would otherwise leave a stray dot at
    // the start.
    parts.removeAll(QString());
    return parts.join(sbl::kDot);
}

// ---- pills, heads and rows

V2Item *StaffBoard::staffPill(const VaduMetrics &m, QColor color, int count,
                              std::optional<VaduIcon> icon)
{
    const qreal s = sbl::smallSize(m);
    auto *strip = new V2Strip;
    if (icon)
        strip->add(new V2Glyph(*icon, s * 0.85, Qt::white));
    // The gap of 3 separates the number from the icon, so it falls away when there is no icon.
    strip->add(new V2Text(QString::number(count), v2Style(s * 0.92, 700, Qt::white, true)),
               icon ? 3 : 0);
    auto *pill = new V2Box;
    pill->setObjectName(QStringLiteral("staff-pill"));
    pill->fill = color;
    pill->padding = QMarginsF(6, 1, 6, 1);
    pill->setChild(strip);
    pill->fit();
    pill->minSize = {20, 0};
    pill->fit();
    // The radius is half the fitted height, which makes the ends fully round. It has to be set
    // after fit(), once the height is known.
    pill->radius = pill->size().height() / 2;
    // A zero count is still drawn, only fainter, so a head keeps the same run of pills whatever
    // its numbers are.
    pill->setOpacity(count < 1 ? 0.3 : 1.0);
    return pill;
}

QList<V2Line> StaffBoard::staffLines(const VaduMetrics &m, const staff_map::Board &board,
                                     qreal width)
{
    QList<V2Line> out;
    if (board.groups.isEmpty())
        return out;
    const qreal rowH = m.row();
    const qreal n = sbl::nameSize(m);
    const qreal s = sbl::smallSize(m);
    // The two limits are separate: at a width of 350 the heads show zone icons in their pills
    // while the row pills still go without words.
    const bool wideHead = width > 330;
    const bool words = width > 380;
    // The avatar ring takes 2.9 parts in 100 of m.h within its limits: 1080 gives about 31.3, 900
    // is raised from 26.1 to 28, and 1440 is cut from 41.8 to 40.
    const qreal ringD = VaduMetrics::clamp(28, m.h * 2.9 / 100, 40);

    // This helper may capture by reference because it runs only while staffLines() does. The
    // action and content closures it creates live on in the lines, so they take copies of the
    // entry and of the values worked out here.
    auto row = [&](const staff_map::StaffItem &item) {
        const kjson::Object entry = item.entry;
        const bool located = item.located;
        // The status stays empty for an entry without a position. That keeps such a row from
        // matching the live test further down, whatever its raw data says.
        const QString status =
            located ? staff_map::status(entry, board.nowMs, board.onlineS) : QString();
        const QString presence = presenceText(board, item);
        QStringList details{kjson::textOrJson(entry, "section")};
        if (located)
            details << kjson::textOrJson(entry, "place");
        details.removeAll(QString());
        const QString detail = details.join(sbl::kDot);
        const QColor ink = located ? staff_map::statusColor(status) : sbl::kStaleText;
        const QColor ring = located ? staff_map::statusColor(status) : sbl::kStaleRing;
        const QColor person = vaduHex(kjson::textOrJson(entry, "color"), sbl::kSlate);
        // Two different sources decide the fading: the derived status for a located entry, where
        // recent is faded, and the entry's own status field for the rest, where everything but
        // online is.
        const bool faded =
            located ? status == u"recent" : kjson::textOrJson(entry, "status") != u"online";
        std::function<void()> action =
            located ? std::function<void()>([this, entry] { openStaff(entry); })
                    : std::function<void()>([this, entry] { openApp(entry); });
        auto content = [this, m, item, entry, status, presence, detail, ink, ring, person, faded,
                        ringD, n, s, words]() -> V2Item * {
            VaduAvatar::Options options;
            options.ring = person;
            options.background = person;
            options.opacity = faded ? 0.85 : 1.0;
            auto *avatar = new V2Box;
            avatar->setObjectName(QStringLiteral("staff-avatar"));
            avatar->border = ring;
            avatar->borderWidth = 1.5;
            avatar->padding = QMarginsF(2, 2, 2, 2);
            avatar->setChild(new V2Wrap(new VaduAvatar(&entry, ringD * 0.78, options)));
            avatar->fit();
            // Half the fitted height turns the box into a circle around the avatar, so this too
            // must follow fit().
            avatar->radius = avatar->size().height() / 2;

            auto *top = new V2Strip;
            auto *name = new V2Text(kjson::textOrJson(entry, "name"), v2Style(n, 800, sbl::kInk));
            name->flex = 1;
            name->loose = true;
            top->add(name);
            top->add(staffZoneTag(m, item, s * 0.9, words), 6);
            // The presence span carries the status colour and heavier weight itself, while the
            // detail span leaves both unset and takes them from the line's style.
            QList<V2Span> spans{V2Span{presence, ink, 800, {}}};
            if (!detail.isEmpty())
                spans << V2Span{sbl::kDot + detail, {}, {}, {}};
            auto *second = new V2Text(spans, v2Style(s * 0.95, 600, sbl::kGrey));
            auto *column = new V2Column;
            column->add(top);
            column->add(second, 1);
            column->flex = 1;

            auto *cells = new V2Strip;
            cells->add(avatar);
            cells->add(column, 8);
            if (status == u"live")
                cells->add(v2Tag(QStringLiteral("LIVE"), QString(), s, 6, true), 6);
            return cells;
        };
        out << sbl::line(m, rowH * 0.8, action, content, person, QStringLiteral("staff-row"));
    };

    // A single group whose key has no colon needs no head, so its rows are listed directly and
    // cannot be folded away. A single group with a colon in its key still gets a head below.
    if (board.groups.size() == 1 && !board.groups.constFirst().key.contains(u':')) {
        for (const staff_map::StaffItem &item : board.groups.constFirst().items)
            row(item);
        return out;
    }
    for (int i = 0; i < board.groups.size(); ++i) {
        const staff_map::StaffGroup &group = board.groups.at(i);
        const bool open = groupOpen(board, i);
        // The counts cover all members of the group, so a closed head still tells how its people
        // are spread.
        const QMap<QString, int> counts =
            staff_map::counts(group.items, board.nowMs, board.onlineS);
        // The key, colour and name are copied out of the group because the closures below outlive
        // this reference.
        const QString key = group.key;
        const QColor color = group.color.isValid() ? group.color : sbl::kSlate;
        const QString name = group.name;
        const int members = int(group.items.size());
        // The closure keeps the open state seen at this build and asks for its opposite.
        // setStaffOpen() then rebuilds, and the new head carries the new state.
        auto toggle = [this, key, open] { setStaffOpen(key, !open); };
        auto content = [m, open, color, name, members, counts, n, s, wideHead]() -> V2Item * {
            auto *cells = new V2Strip;
            cells->add(new V2Glyph(VaduIcon{open ? sbl::kOpen : sbl::kClosed}, n, sbl::kGrey));
            auto *swatch = new V2Box;
            swatch->fill = color;
            swatch->radius = 2;
            swatch->minSize = {9, 9};
            swatch->fit();
            cells->add(swatch, 6);
            auto *title =
                new V2Text(QList<V2Span>{V2Span{name, {}, {}, {}},
                                         V2Span{QStringLiteral("  ") + QString::number(members),
                                                sbl::kGrey, 700, s}},
                           v2Style(n, 800, sbl::kInk, true));
            title->flex = 1;
            cells->add(title, 6);
            // The list fixes the order of the pills, so the same zone stands in the same place on
            // every head. counts.value() gives 0 for a zone nobody is in.
            for (const char *zone : {"office", "external", "home", "nopos"}) {
                const QString code = QLatin1String(zone);
                std::optional<VaduIcon> icon;
                if (wideHead)
                    icon = VaduIcon{staff_map::zoneIcon(code)};
                cells->add(staffPill(m, staff_map::zoneColor(code), counts.value(code), icon), 4);
            }
            return cells;
        };
        // Heads get 0.6 of the standard row height and entry rows 0.8, so changing either moves
        // how many lines fit on a page.
        out << sbl::line(m, rowH * 0.6, toggle, content, color, QStringLiteral("staff-head"));
        if (open) {
            for (const staff_map::StaffItem &item : group.items)
                row(item);
        }
    }
    return out;
}

// ---- the board

V2Item *StaffBoard::staffBoard(const VaduMetrics &m, QSizeF size, qreal gap)
{
    // Deriving once gives the map, the list, the count and both empty texts the same entries and
    // the same moment. A second call could fall on a later clock reading.
    const staff_map::Board board = derive();
    auto *out = new V2Item;
    out->setObjectName(QStringLiteral("staff-board"));
    out->resize(size);
    const qreal weight = m_host.staffFilters() ? 250 : 245;
    // A gap wider than the board would make the inner width negative, so it is held at 0. For a
    // width of 1412 and a gap of 12 the inner width is 1400, and weight 250 gives the map 1000 and
    // the list 400.
    const qreal inner = std::max<qreal>(0, size.width() - gap);
    const qreal mapW = inner * weight / (weight + 100);
    const qreal listW = inner - mapW;

    auto *panel = new V2Box(out);
    panel->setObjectName(QStringLiteral("staff-map-panel"));
    panel->radius = 14;
    panel->fill = QColor(people_style::kPanel);
    panel->border = QColor(people_style::kLine);
    panel->borderWidth = 1;
    panel->setClip(true);
    panel->setChild(staffMapView(board, {mapW, size.height()}, mapEmptyText(board)));
    panel->resize({mapW, size.height()});
    panel->setPos(0, 0);

    const QString teamTitle = ts(QStringLiteral("h_team"));
    // Getting the key itself back is taken as a sign that no text exists for it, and the staff
    // tab's title is used instead.
    const QString title = teamTitle == u"h_team" ? ts(QStringLiteral("tab_staff")) : teamTitle;
    // The board and metrics are copied into the closure, since the card may ask for lines after
    // this method has returned. The inner width is known only at that point.
    auto lines = [this, m, board](qreal width) { return staffLines(m, board, width); };
    // A host without cards returns null, which leaves the map panel alone on the board. The list's
    // share of the width then stays empty.
    if (V2Item *card =
            m_host.staffCard(m, QString::number(board.shown.size()), listEmptyText(board),
                             VaduIcon{sbl::kUsers}, lines, title, sbl::kTeal)) {
        card->setParentItem(out);
        card->resize({listW, size.height()});
        card->setPos(mapW + gap, 0);
    }
    return out;
}
