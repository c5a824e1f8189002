#include "kits/tv_boards/model/groups_page.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_numbers.h"
#include "kits/tv_boards/model/board_texts.h"
#include "kits/tv_boards/model/board_values.h"

#include <algorithm>
#include <cmath>

namespace tvb_groups_page {

using tvb::production::whole;

const QColor kSlateLight{0x94, 0xA3, 0xB8};

/// The entries of a list value in their text form; not a list: none.
QStringList texts(const kjson::Value *value)
{
    QStringList result;
    if (!value || !value->is_array())
        return result;
    for (const kjson::Value &item : value->as_array())
        result.append(kjson::textOrJson(&item));
    return result;
}

QList<tvb::GroupsFigure> figures(const kjson::Value *list)
{
    QList<tvb::GroupsFigure> result;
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
    GroupsCard c;
    c.accent = kjson::textOrJson(card, "accent");
    c.title = kjson::textOrJson(card, "title");
    c.ref = kjson::textOrJson(card, "ref");
    c.client = kjson::textOrJson(card, "client");
    c.status = kjson::textOrJson(card, "status");
    c.statusLabel = kjson::textOrJson(card, "status_label");
    c.due = kjson::textOrJson(card, "due");
    c.stepCount = tgp::whole(num0(kjson::at(card, "step_count")));
    c.boxCount = tgp::whole(num0(kjson::at(card, "box_count")));
    c.steps = tgp::texts(kjson::at(card, "steps"));
    c.boxes = tgp::texts(kjson::at(card, "boxes"));
    c.install = kjson::textOrJson(card, "install");
    c.dueLabel = kjson::textOrJson(card, "due_label");
    c.dueDate = kjson::textOrJson(card, "due_date");
    c.startedTs = num0(kjson::at(card, "started_ts"));
    c.waiting = kjson::textOrJson(card, "waiting");
    c.resp = kjson::textOrJson(card, "resp");
    c.respPhoto = kjson::textOrJson(card, "resp_photo");
    c.initial = kjson::textOrJson(card, "initial");
    c.off = kjson::isTrue(kjson::at(card, "off"));
    c.muted = kjson::isTrue(kjson::at(card, "muted"));
    c.kind = kjson::textOrJson(card, "kind");
    c.loc = kjson::textOrJson(card, "loc");
    c.interval = kjson::textOrJson(card, "interval");
    c.dot = kjson::textOrJson(card, "dot");
    c.name = kjson::textOrJson(card, "name");
    c.photo = kjson::textOrJson(card, "photo");
    c.offLabel = kjson::textOrJson(card, "off_label");
    c.labels = boardTexts(kjson::at(card, "labels"));
    c.workedOpenTs = num0(kjson::at(card, "worked_open_ts"));
    c.workedBase = num0(kjson::at(card, "worked_base"));
    c.worked = kjson::textOrJson(card, "worked");
    c.entry = kjson::textOrJson(card, "entry");
    c.exit = kjson::textOrJson(card, "exit");
    for (const kjson::Object &act : kjson::objects(kjson::at(card, "acts")))
        c.acts.append({kjson::textOrJson(act, "tone"), kjson::textOrJson(act, "icon"),
                       kjson::textOrJson(act, "verb"), kjson::textOrJson(act, "title"),
                       kjson::textOrJson(act, "time")});
    c.place = kjson::textOrJson(card, "place");
    c.live = kjson::isTrue(kjson::at(card, "live"));
    const kjson::Object pill = kjson::object(kjson::at(card, "pill"));
    c.pillMode = kjson::textOrJson(pill, "mode");
    c.pillText = kjson::textOrJson(pill, "text");
    c.date = kjson::textOrJson(card, "date");
    c.weekday = kjson::textOrJson(card, "weekday");
    c.time = kjson::textOrJson(card, "time");
    c.duration = kjson::textOrJson(card, "duration");
    c.room = kjson::textOrJson(card, "room");
    c.roomNo = kjson::textOrJson(card, "room_no");
    c.mode = kjson::textOrJson(card, "mode");
    const kjson::Object tag = kjson::object(kjson::at(card, "tag"));
    c.tagKind = kjson::textOrJson(tag, "kind");
    c.tagText = kjson::textOrJson(tag, "text");
    for (const kjson::Object &person : kjson::objects(kjson::at(card, "people")))
        c.people.append({kjson::textOrJson(person, "photo"), kjson::textOrJson(person, "initials"),
                         kjson::isTrue(kjson::at(person, "resp"))});
    c.more = tgp::whole(num0(kjson::at(card, "more")));
    c.type = kjson::textOrJson(card, "type");
    c.owner = kjson::textOrJson(card, "owner");
    c.location = kjson::textOrJson(card, "location");
    c.desc = kjson::textOrJson(card, "desc");
    return c;
}

qreal tvg::Variant::header() const
{
    if (!bare)
        return 80;
    return std::max<qreal>(76, 2 * rem * 0.95 + 14 + 2 + 0.7 * rem * 1.2 + 0.6 * rem * 1.2 + 1);
}

tvg::Variant tvg::variantOf(const kjson::Object &map)
{
    Variant v;
    v.name = kjson::textOrJson(kjson::at(map, "variant"));
    if (v.name == u"rudazo") {
        v.bare = true;
        v.gap = 6;
        v.minCard = 230;
        // A huge unit would make glyphs of any size and a body below nothing: kept to 120.
        const double px = tvb::num0(kjson::at(map, "font_px"));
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
        v.elapsed = true;
    } else if (v.name == u"services") {
        v.card = Card::Services;
        v.elapsed = true;
    }
    return v;
}

qint64 tvg::pageMs(const kjson::Object &map)
{
    qint64 p = tgp::whole(tvb::num0(kjson::at(map, "page_ms")));
    if (p <= 0)
        p = 11000;
    return std::clamp<qint64>(p, 4000, 120000);
}

tvg::UrgentTiming tvg::urgentTiming(const kjson::Object &urgent)
{
    UrgentTiming t;
    t.display =
        std::clamp<qint64>(tgp::whole(tvb::num0(kjson::at(urgent, "display_ms"))), 5000, 600000);
    qint64 interval = tgp::whole(tvb::num0(kjson::at(urgent, "interval_ms")));
    if (interval < t.display + 1000)
        interval = t.display + 1000;
    t.interval = std::clamp<qint64>(interval, 10000, 3600000);
    return t;
}

QList<tvg::Group> tvg::groupsOf(const kjson::Object &map)
{
    QList<Group> result;
    for (const kjson::Object &entry : kjson::objects(kjson::at(map, "groups"))) {
        Group g;
        g.name = kjson::textOrJson(kjson::at(entry, "name"));
        g.more = kjson::textOrJson(kjson::at(entry, "more"));
        g.color = tvb::hexColor(kjson::textOrJson(kjson::at(entry, "color")), tgp::kSlateLight);
        g.count = tgp::whole(tvb::num0(kjson::at(entry, "count")));
        g.compact = kjson::isTrue(kjson::at(entry, "compact"));
        for (const kjson::Object &card : kjson::objects(kjson::at(entry, "cards")))
            g.cards.append(tvb::GroupsCard::fromJson(card));
        result.append(std::move(g));
    }
    return result;
}

tvb::GroupsPage tvb::GroupsPage::fromJson(const kjson::Object &map)
{
    GroupsPage page;
    page.variant = groups::variantOf(map);
    page.pageMs = groups::pageMs(map);
    page.groups = groups::groupsOf(map);
    page.bg = kjson::textOrJson(map, "bg");
    const kjson::Object head = kjson::object(kjson::at(map, "header"));
    page.logo = kjson::textOrJson(head, "logo");
    page.platform = kjson::textOrJson(head, "platform");
    page.title = kjson::textOrJson(head, "title");
    page.subtitle = kjson::textOrJson(head, "subtitle");
    page.kpis = tgp::figures(kjson::at(map, "kpis"));
    page.weekday = kjson::textOrJson(map, "weekday");
    const kjson::Object legend = kjson::object(kjson::at(map, "legend"));
    page.legend = !legend.empty();
    page.legendTitle = kjson::textOrJson(legend, "title");
    page.legendItems = tgp::figures(kjson::at(legend, "items"));
    page.live = kjson::textOrJson(map, "live");
    page.updatedLabel = kjson::textOrJson(map, "updated_label");
    page.footer = kjson::textOrJson(map, "footer");
    page.labels = boardTexts(kjson::at(map, "labels"));
    const kjson::Object empty = kjson::object(kjson::at(map, "empty"));
    page.emptyTitle = kjson::textOrJson(empty, "title");
    page.emptyText = kjson::textOrJson(empty, "text");
    const kjson::Object maintenance = kjson::object(kjson::at(map, "maintenance"));
    page.maintenance = !maintenance.empty();
    page.maintenanceTitle = kjson::textOrJson(maintenance, "title");
    page.maintenanceText = kjson::textOrJson(maintenance, "text");
    const kjson::Object urgent = kjson::object(kjson::at(map, "urgent"));
    if (!urgent.empty())
        page.urgent = groups::urgentTiming(urgent);
    page.urgentTitle = kjson::textOrJson(urgent, "title");
    page.urgentText = kjson::textOrJson(urgent, "text");
    return page;
}
