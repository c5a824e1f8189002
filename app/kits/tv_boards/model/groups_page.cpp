/*
 * Reads the groups board's JSON map into a GroupsPage, together with the layout and timing values
 * that follow from it. GroupsPage::fromJson drives the work: variantOf picks the card kind and
 * measures, pageMs and urgentTiming bring periods into range, and groupsOf builds the groups with
 * their cards. Plain members go through field tables, while nested maps are filled into the same
 * flat object by tables of their own. The functions share no changing state, so each result
 * depends only on the map passed in.
 */
#include "kits/tv_boards/model/groups_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_numbers.h"
#include "kits/tv_boards/model/board_texts.h"
#include "kits/tv_boards/model/board_values.h"
#include "kits/tv_boards/model/boards_model_style.h"

#include <algorithm>
#include <cmath>

namespace tvb_groups_page {

using tvb::production::whole;

// Stands in for a group's colour when hexColor cannot read the text.
const QColor kSlateLight{boards_model_style::kGroupsPageSlateLight};

/// The entries of a list value in their text form; not a list: none.
QStringList texts(const kjson::Value *value)
{
    QStringList result;
    // The null test has to come first, since the pointer is followed right after it.
    if (!value || !value->is_array())
        return result;
    // A null entry becomes "" and still takes its place, so the result is as long as the list.
    for (const kjson::Value &item : value->as_array())
        result.append(kjson::textOrJson(&item));
    return result;
}

/// A figure read as a number and truncated to a whole one (0 when it does not read).
qint64 wholeOf(const kjson::Value *value)
{
    return whole(kjson::real(value));
}

QList<tvb::GroupsFigure> figures(const kjson::Value *list)
{
    QList<tvb::GroupsFigure> result;
    // The braces fill GroupsFigure by position, so the order here must match its declaration:
    // label, value, colour. All three are texts, so a swap would still compile.
    for (const kjson::Object &entry : kjson::objects(list))
        result.append({kjson::textOrJson(entry, "label"), kjson::textOrJson(entry, "value"),
                       kjson::textOrJson(entry, "color")});
    return result;
}

} // namespace tvb_groups_page

namespace tgp = tvb_groups_page;
namespace tvg = tvb::groups;

tvb::GroupsCard tvb::GroupsCard::fromJson(const kjson::Object &card)
{
    // The `rule` entries hand the raw value to a function of this code: wholeOf for counts, texts
    // for lists and boardTexts for the label map. Such a function must accept a null pointer or a
    // value of another type.
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&tvb::GroupsCard::accent, "accent"),
                   kfield::anyText(&tvb::GroupsCard::title, "title"),
                   kfield::anyText(&tvb::GroupsCard::ref, "ref"),
                   kfield::anyText(&tvb::GroupsCard::client, "client"),
                   kfield::anyText(&tvb::GroupsCard::status, "status"),
                   kfield::anyText(&tvb::GroupsCard::statusLabel, "status_label"),
                   kfield::anyText(&tvb::GroupsCard::due, "due"),
                   kfield::anyText(&tvb::GroupsCard::install, "install"),
                   kfield::anyText(&tvb::GroupsCard::dueLabel, "due_label"),
                   kfield::anyText(&tvb::GroupsCard::dueDate, "due_date"),
                   kfield::anyText(&tvb::GroupsCard::waiting, "waiting"),
                   kfield::anyText(&tvb::GroupsCard::resp, "resp"),
                   kfield::anyText(&tvb::GroupsCard::respPhoto, "resp_photo"),
                   kfield::anyText(&tvb::GroupsCard::initial, "initial"),
                   kfield::isTrue(&tvb::GroupsCard::off, "off"),
                   kfield::isTrue(&tvb::GroupsCard::muted, "muted"),
                   kfield::anyText(&tvb::GroupsCard::kind, "kind"),
                   kfield::anyText(&tvb::GroupsCard::loc, "loc"),
                   kfield::anyText(&tvb::GroupsCard::interval, "interval"),
                   kfield::anyText(&tvb::GroupsCard::dot, "dot"),
                   kfield::anyText(&tvb::GroupsCard::name, "name"),
                   kfield::anyText(&tvb::GroupsCard::photo, "photo"),
                   kfield::anyText(&tvb::GroupsCard::offLabel, "off_label"),
                   kfield::anyText(&tvb::GroupsCard::worked, "worked"),
                   kfield::anyText(&tvb::GroupsCard::entry, "entry"),
                   kfield::anyText(&tvb::GroupsCard::exit, "exit"),
                   kfield::anyText(&tvb::GroupsCard::place, "place"),
                   kfield::isTrue(&tvb::GroupsCard::live, "live"),
                   kfield::anyText(&tvb::GroupsCard::date, "date"),
                   kfield::anyText(&tvb::GroupsCard::weekday, "weekday"),
                   kfield::anyText(&tvb::GroupsCard::time, "time"),
                   kfield::anyText(&tvb::GroupsCard::duration, "duration"),
                   kfield::anyText(&tvb::GroupsCard::room, "room"),
                   kfield::anyText(&tvb::GroupsCard::roomNo, "room_no"),
                   kfield::anyText(&tvb::GroupsCard::mode, "mode"),
                   kfield::anyText(&tvb::GroupsCard::type, "type"),
                   kfield::anyText(&tvb::GroupsCard::owner, "owner"),
                   kfield::anyText(&tvb::GroupsCard::location, "location"),
                   kfield::anyText(&tvb::GroupsCard::desc, "desc"),
                   kfield::rule(&tvb::GroupsCard::stepCount, "step_count", tgp::wholeOf),
                   kfield::rule(&tvb::GroupsCard::boxCount, "box_count", tgp::wholeOf),
                   kfield::rule(&tvb::GroupsCard::steps, "steps", tgp::texts),
                   kfield::rule(&tvb::GroupsCard::boxes, "boxes", tgp::texts),
                   kfield::real(&tvb::GroupsCard::startedTs, "started_ts"),
                   kfield::rule(&tvb::GroupsCard::labels, "labels", boardTexts),
                   kfield::real(&tvb::GroupsCard::workedOpenTs, "worked_open_ts"),
                   kfield::real(&tvb::GroupsCard::workedBase, "worked_base"),
                   kfield::rule(&tvb::GroupsCard::more, "more", tgp::wholeOf)};
    // The pill has its own `mode`, separate from the card's `mode` in the table above. Hence the
    // second table, which is applied to the nested map only; the tag's `kind` is kept apart from
    // the card's in the same way.
    static constexpr auto kPillFields =
        std::tuple{kfield::anyText(&tvb::GroupsCard::pillMode, "mode"),
                   kfield::anyText(&tvb::GroupsCard::pillText, "text")};
    static constexpr auto kTagFields =
        std::tuple{kfield::anyText(&tvb::GroupsCard::tagKind, "kind"),
                   kfield::anyText(&tvb::GroupsCard::tagText, "text")};
    tvb::GroupsCard c = kfield::read<tvb::GroupsCard>(card, kFields);
    // GroupsAct is filled by position as well: tone, icon, verb, title, time.
    for (const kjson::Object &act : kjson::objects(kjson::at(card, "acts")))
        c.acts.append({kjson::textOrJson(act, "tone"), kjson::textOrJson(act, "icon"),
                       kjson::textOrJson(act, "verb"), kjson::textOrJson(act, "title"),
                       kjson::textOrJson(act, "time")});
    // A card without a pill passes an empty map here, so both pill fields end up as empty texts.
    kfield::fill(kjson::object(kjson::at(card, "pill")), kPillFields, c);
    kfield::fill(kjson::object(kjson::at(card, "tag")), kTagFields, c);
    for (const kjson::Object &person : kjson::objects(kjson::at(card, "people")))
        c.people.append({kjson::textOrJson(person, "photo"), kjson::textOrJson(person, "initials"),
                         kjson::isTrue(kjson::at(person, "resp"))});
    return c;
}

qreal tvg::Variant::header() const
{
    if (!bare)
        return 80;
    // The terms add up to 3.46 * rem + 17, with 76 as the floor. The default unit 17 gives 75.82
    // and so 76, a unit of 20 gives 86.2, and the largest unit, 120, gives 432.2.
    return std::max<qreal>(76, 2 * rem * 0.95 + 14 + 2 + 0.7 * rem * 1.2 + 0.6 * rem * 1.2 + 1);
}

tvg::Variant tvg::variantOf(const kjson::Object &map)
{
    // Starts from the defaults, and each branch changes only what differs. An unknown or empty
    // name therefore gives the Site card with unit 17, footer 30, gap 8 and minimum width 208.
    Variant v;
    v.name = kjson::textOrJson(kjson::at(map, "variant"));
    // Names are compared exactly, including case. This branch leaves `card` alone, so "rudazo"
    // shows Site cards without frames.
    if (v.name == u"rudazo") {
        v.bare = true;
        v.gap = 6;
        v.minCard = 230;
        // A huge unit would make glyphs of any size and a body below nothing: kept to 120.
        const double px = kjson::real(kjson::at(map, "font_px"));
        // A missing, zero or negative size keeps the unit at 17. A size of 200 becomes 120, while
        // a small one such as 5 is taken as it is, and header() still returns at least 76.
        if (px > 0)
            v.rem = std::min(px, 120.0);
    } else if (v.name == u"calendar") {
        v.card = Card::Calendar;
        v.footer = 40;
        v.minCard = 210;
    } else if (v.name == u"meeting") {
        v.card = Card::Meeting;
        v.minCard = 210;
    } else if (v.name == u"staff") {
        v.card = Card::Staff;
        // `elapsed` is turned on for "staff" and "services" only; the other variants leave it off.
        v.elapsed = true;
    } else if (v.name == u"services") {
        v.card = Card::Services;
        v.elapsed = true;
    }
    return v;
}

qint64 tvg::pageMs(const kjson::Object &map)
{
    qint64 p = tgp::wholeOf(kjson::at(map, "page_ms"));
    // The default must be put in before the clamp, which would otherwise turn a missing period
    // into 4000. So 0 gives 11000, 1 gives 4000 and 500000 gives 120000. A value of 0.9 is
    // truncated to 0 first and also gives 11000.
    if (p <= 0)
        p = 11000;
    return std::clamp<qint64>(p, 4000, 120000);
}

tvg::UrgentTiming tvg::urgentTiming(const kjson::Object &urgent)
{
    UrgentTiming t;
    // The display time is settled first because the interval is measured against its clamped
    // value. A missing `display_ms` reads as 0 and becomes 5000.
    t.display = std::clamp<qint64>(tgp::wholeOf(kjson::at(urgent, "display_ms")), 5000, 600000);
    qint64 interval = tgp::wholeOf(kjson::at(urgent, "interval_ms"));
    // Keeps at least a second between two showings: a display of 20000 with an interval of 15000
    // gives 21000.
    if (interval < t.display + 1000)
        interval = t.display + 1000;
    // This clamp cannot undo the gap. The longest display needs 601000, far below the upper bound,
    // and the lower bound only raises the interval. An empty map gives 5000 and then 6000, raised
    // to 10000.
    t.interval = std::clamp<qint64>(interval, 10000, 3600000);
    return t;
}

QList<tvg::Group> tvg::groupsOf(const kjson::Object &map)
{
    QList<Group> result;
    for (const kjson::Object &entry : kjson::objects(kjson::at(map, "groups"))) {
        static constexpr auto kGroupFields =
            std::tuple{kfield::anyText(&Group::name, "name"), kfield::anyText(&Group::more, "more"),
                       kfield::isTrue(&Group::compact, "compact")};
        Group g = kfield::read<Group>(entry, kGroupFields);
        g.color = tvb::hexColor(kjson::textOrJson(kjson::at(entry, "color")), tgp::kSlateLight);
        // The count is taken from the map and not compared with the cards, so it may differ from
        // the number of cards in the list.
        g.count = tgp::wholeOf(kjson::at(entry, "count"));
        g.cards.append(kfield::listOf<tvb::GroupsCard>(kjson::at(entry, "cards")));
        result.append(std::move(g));
    }
    return result;
}

tvb::GroupsPage tvb::GroupsPage::fromJson(const kjson::Object &map)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&tvb::GroupsPage::bg, "bg"),
                   kfield::anyText(&tvb::GroupsPage::weekday, "weekday"),
                   kfield::anyText(&tvb::GroupsPage::live, "live"),
                   kfield::anyText(&tvb::GroupsPage::updatedLabel, "updated_label"),
                   kfield::anyText(&tvb::GroupsPage::footer, "footer"),
                   kfield::rule(&tvb::GroupsPage::labels, "labels", boardTexts)};
    // The header, `empty`, `maintenance` and `urgent` maps all use the key "title". Each has its
    // own table, so the four titles land in different fields.
    static constexpr auto kHeadFields =
        std::tuple{kfield::anyText(&tvb::GroupsPage::logo, "logo"),
                   kfield::anyText(&tvb::GroupsPage::platform, "platform"),
                   kfield::anyText(&tvb::GroupsPage::title, "title"),
                   kfield::anyText(&tvb::GroupsPage::subtitle, "subtitle")};
    static constexpr auto kEmptyFields =
        std::tuple{kfield::anyText(&tvb::GroupsPage::emptyTitle, "title"),
                   kfield::anyText(&tvb::GroupsPage::emptyText, "text")};
    static constexpr auto kMaintenanceFields =
        std::tuple{kfield::anyText(&tvb::GroupsPage::maintenanceTitle, "title"),
                   kfield::anyText(&tvb::GroupsPage::maintenanceText, "text")};
    static constexpr auto kUrgentFields =
        std::tuple{kfield::anyText(&tvb::GroupsPage::urgentTitle, "title"),
                   kfield::anyText(&tvb::GroupsPage::urgentText, "text")};
    tvb::GroupsPage page = kfield::read<tvb::GroupsPage>(map, kFields);
    // Before `::` the name `groups` can only mean the namespace, even though the page has a member
    // called `groups`. The qualifier also keeps the function pageMs apart from the field of that
    // name.
    page.variant = groups::variantOf(map);
    page.pageMs = groups::pageMs(map);
    page.groups = groups::groupsOf(map);
    kfield::fill(kjson::object(kjson::at(map, "header")), kHeadFields, page);
    page.kpis = tgp::figures(kjson::at(map, "kpis"));
    const kjson::Object legend = kjson::object(kjson::at(map, "legend"));
    // The flag records whether the map has members, so a legend with only a title still counts as
    // present, with no items.
    page.legend = !legend.empty();
    page.legendTitle = kjson::textOrJson(legend, "title");
    page.legendItems = tgp::figures(kjson::at(legend, "items"));
    kfield::fill(kjson::object(kjson::at(map, "empty")), kEmptyFields, page);
    const kjson::Object maintenance = kjson::object(kjson::at(map, "maintenance"));
    page.maintenance = !maintenance.empty();
    kfield::fill(maintenance, kMaintenanceFields, page);
    const kjson::Object urgent = kjson::object(kjson::at(map, "urgent"));
    // The test keeps the optional empty when there is no notice. Without it an empty map would
    // still give a timing of 5000 and 10000, and the page would seem to have an urgent notice.
    if (!urgent.empty())
        page.urgent = groups::urgentTiming(urgent);
    kfield::fill(urgent, kUrgentFields, page);
    return page;
}
