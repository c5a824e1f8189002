/*
 * Turns the decoded JSON answer of a person's attendance profile into an `AttendanceProfilePage`
 * value. `AttendanceProfilePage::fromJson` reads the header members, then uses the helpers
 * `links`, `items` and `table` for the repeated shapes and `readTab` for the tabs. One reader
 * serves all four tabs, so members that a tab does not use stay empty. Screens then pick a tab by
 * its key through `tab()`.
 */
#include "screens/attendance/model/attendance_profile_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace attendance_profile_page {

// An entry without a usable destination is still kept, so its label shows even though it leads
// nowhere.
QList<AttendanceProfileLink> links(const kjson::Object &parent, std::string_view key)
{
    QList<AttendanceProfileLink> out;
    for (const kjson::Object &row : kjson::objects(parent, key)) {
        AttendanceProfileLink link{kjson::str(row, "label"), kjson::str(row, "icon"), std::nullopt};
        if (const kjson::Object d = kjson::object(row, "destination"); !d.empty())
            link.destination =
                AttendanceProfileDestination{kjson::str(d, "route"), kjson::str(d, "url"),
                                             kjson::wholeNumber(d, "id"), kjson::object(d, "args")};
        out.append(std::move(link));
    }
    return out;
}

/// Label, value and hint of each map of a list.
QList<AttendanceProfileItem> items(const kjson::Value *list)
{
    QList<AttendanceProfileItem> out;
    // The last value is `marked`, which only the chips set, from their `primary` flag.
    for (const kjson::Object &item : kjson::objects(list))
        out.append({kjson::str(item, "label"), kjson::str(item, "value"), kjson::str(item, "hint"),
                    false});
    return out;
}

/// The members `keys` of each map of a list, as a table row.
QList<QStringList> table(const kjson::Object &parent, std::string_view key,
                         std::initializer_list<std::string_view> keys)
{
    QList<QStringList> out;
    for (const kjson::Object &row : kjson::objects(parent, key)) {
        QStringList cells;
        // A missing member still adds an empty cell, so every row has as many cells as `keys` and
        // later cells stay under their column. A punch with only "date" and "worked" gives seven
        // cells, the first and fourth filled.
        for (std::string_view cell : keys)
            cells.append(kjson::str(row, cell));
        out.append(cells);
    }
    return out;
}

// The column titles come from the answer, but the cells and their order are fixed by the key lists
// below: five for `months`, three for `rates`, seven for `rows`. A new column needs its key added
// here.
AttendanceProfileTab readTab(const kjson::Object &tabs, const char *key)
{
    // The last argument of the three `rule` entries is the helper function `items`, not the member
    // of the same name.
    static constexpr auto kFields =
        std::tuple{kfield::text(&AttendanceProfileTab::label, "label"),
                   kfield::text(&AttendanceProfileTab::title, "title"),
                   kfield::text(&AttendanceProfileTab::month, "month"),
                   kfield::text(&AttendanceProfileTab::hint, "hint"),
                   kfield::text(&AttendanceProfileTab::empty, "empty"),
                   kfield::rule(&AttendanceProfileTab::items, "items", items),
                   kfield::rule(&AttendanceProfileTab::cards, "cards", items),
                   kfield::rule(&AttendanceProfileTab::hours, "hours", items),
                   kfield::textList(&AttendanceProfileTab::monthsColumns, "months_columns"),
                   kfield::textList(&AttendanceProfileTab::ratesColumns, "rates_columns"),
                   kfield::textList(&AttendanceProfileTab::columns, "columns")};
    const kjson::Object o = kjson::object(tabs, key);
    AttendanceProfileTab t = kfield::read<AttendanceProfileTab>(o, kFields);
    t.key = QString::fromLatin1(key);
    // Asks `tabs` and not `o`, because `o` is empty both for a missing key and for a value that is
    // no map: `"hr": 5` is present but has no content.
    t.present = tabs.contains(key);
    for (const kjson::Object &g : kjson::objects(o, "groups"))
        t.groups.append({kjson::str(g, "title"), items(kjson::at(g, "items"))});
    t.months = table(o, "months", {"month", "gross", "fixed_deduction", "net", "days"});
    t.rates = table(o, "rates", {"effective_from", "pay_type", "amount"});
    t.rows = table(o, "rows", {"date", "in", "out", "worked", "late", "overtime", "status"});
    const kjson::Object totals = kjson::object(o, "totals");
    // Holds four cells even without a `totals` block; they are then all empty.
    t.totals = {kjson::str(totals, "label"), kjson::str(totals, "worked"),
                kjson::str(totals, "late"), kjson::str(totals, "overtime")};
    return t;
}

} // namespace attendance_profile_page

// The reference points into `tabs`, so it holds only while the page lives and its list is
// unchanged.
const AttendanceProfileTab &AttendanceProfilePage::tab(const QString &key) const
{
    // Shared by all failed lookups and alive until the program ends, so returning a reference to
    // it is valid. Its `present` is false.
    static const AttendanceProfileTab none;
    for (const AttendanceProfileTab &t : tabs) {
        if (t.key == key)
            return t;
    }
    return none;
}

AttendanceProfilePage AttendanceProfilePage::fromJson(const kjson::Object &answer)
{
    using namespace attendance_profile_page;
    static constexpr auto kFields =
        std::tuple{kfield::text(&AttendanceProfilePage::title, "title"),
                   kfield::text(&AttendanceProfilePage::eyebrow, "eyebrow"),
                   kfield::text(&AttendanceProfilePage::photo, "photo"),
                   kfield::text(&AttendanceProfilePage::initial, "initial"),
                   kfield::text(&AttendanceProfilePage::linkedLabel, "linked_label")};
    AttendanceProfilePage page = kfield::read<AttendanceProfilePage>(answer, kFields);
    page.actions = links(answer, "actions");
    page.pending = links(answer, "pending");
    for (const kjson::Object &c : kjson::objects(answer, "chips"))
        page.chips.append(
            {kjson::str(c, "label"), QString(), QString(), kjson::isTrue(c, "primary")});
    for (const kjson::Object &c : kjson::objects(answer, "contacts"))
        page.contacts.append({kjson::str(c, "icon"), kjson::str(c, "value"), QString(), false});
    page.summary = items(kjson::at(answer, "summary"));
    const kjson::Object identity = kjson::object(answer, "identity");
    page.identityEyebrow = kjson::str(identity, "eyebrow");
    page.identity = items(kjson::at(identity, "items"));
    const kjson::Object qr = kjson::object(answer, "qr");
    // Matched by position, and every member is a text, so two swapped lines would compile and show
    // the wrong value.
    page.qr = {kjson::str(qr, "eyebrow"),          kjson::str(qr, "payload"),
               kjson::str(qr, "code_label"),       kjson::str(qr, "code"),
               kjson::str(qr, "employment_label"), kjson::str(qr, "employment"),
               kjson::str(qr, "empty_title"),      kjson::str(qr, "empty_text")};
    const kjson::Object tabs = kjson::object(answer, "tabs");
    // Adds all four tabs even when the answer lacks them; `present` tells them apart.
    for (const char *key : {"info", "hr", "financial", "history"})
        page.tabs.append(readTab(tabs, key));
    return page;
}
