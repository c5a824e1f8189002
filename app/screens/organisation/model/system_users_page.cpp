/*
 * Reads the system users page: its texts, counters, account tabs, role filter and user rows. Field
 * tables do most of the work. `kfield::read` makes a new value from one map, and `kfield::fill`
 * then adds members from nested maps to that same value, so the read has to come first. Only the
 * tab counts and the `locked` flag are worked out by hand.
 */
#include "screens/organisation/model/system_users_page.h"
#include "core/json_fields.h"

SystemUserRecord SystemUserRecord::fromJson(const kjson::Object &record)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&SystemUserRecord::id, "id"),
                   kfield::text(&SystemUserRecord::name, "name"),
                   kfield::text(&SystemUserRecord::romaji, "romaji"),
                   kfield::text(&SystemUserRecord::email, "email"),
                   kfield::text(&SystemUserRecord::avatar, "avatar"),
                   kfield::text(&SystemUserRecord::employment, "employment"),
                   kfield::text(&SystemUserRecord::editUrl, "edit_url"),
                   kfield::isTrue(&SystemUserRecord::active, "is_active"),
                   kfield::isTrue(&SystemUserRecord::onboarding, "onboarding")};
    // `role`, `kind` and `link` are small maps in the answer but flat members of the record. Each
    // has its own table because they reuse the key "label" for different members; one merged table
    // could not tell them apart.
    static constexpr auto kRoleFields =
        std::tuple{kfield::text(&SystemUserRecord::roleLabel, "label"),
                   kfield::text(&SystemUserRecord::roleVariant, "variant")};
    static constexpr auto kKindFields =
        std::tuple{kfield::text(&SystemUserRecord::kindKey, "key"),
                   kfield::text(&SystemUserRecord::kindLabel, "label")};
    static constexpr auto kLinkFields =
        std::tuple{kfield::text(&SystemUserRecord::linkLabel, "label"),
                   kfield::text(&SystemUserRecord::linkType, "type")};
    static constexpr auto kDetailFields = std::tuple{
        kfield::text(&SystemUserDetail::route, "route"),
        kfield::integer(&SystemUserDetail::id, "id"), kfield::map(&SystemUserDetail::args, "args"),
        kfield::text(&SystemUserDetail::label, "label")};
    SystemUserRecord out = kfield::read<SystemUserRecord>(record, kFields);
    // A missing `role` is passed on as an empty map, so its members end up empty and the rest of
    // the record is untouched. The same goes for `kind` and `link`.
    kfield::fill(kjson::object(record, "role"), kRoleFields, out);
    kfield::fill(kjson::object(record, "kind"), kKindFields, out);
    kfield::fill(kjson::object(record, "link"), kLinkFields, out);
    // Either flag is enough. Each must be the literal true, so a 1 or the text "true" does not
    // lock the record.
    out.locked =
        kjson::isTrue(kjson::at(record, "protected")) || kjson::isTrue(kjson::at(record, "self"));
    // Writes into the nested `detail` and not the record, so its `id` and `label` stay apart from
    // the record's own id and labels.
    kfield::fill(kjson::object(record, "detail"), kDetailFields, out.detail);
    return out;
}

SystemUsersPage SystemUsersPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::text(&SystemUsersPage::subtitle, "subtitle"),
                                               kfield::text(&SystemUsersPage::newUrl, "new_url"),
                                               kfield::text(&SystemUsersPage::webUrl, "web_url")};
    static constexpr auto kKpiFields =
        std::tuple{kfield::integer(&SystemUsersKpis::active, "active"),
                   kfield::integer(&SystemUsersKpis::inactive, "inactive"),
                   kfield::integer(&SystemUsersKpis::onboarding, "onboarding"),
                   kfield::integer(&SystemUsersKpis::unlinked, "unlinked")};
    static constexpr auto kRoleFields = std::tuple{kfield::text(&SystemUsersRole::key, "key"),
                                                   kfield::text(&SystemUsersRole::label, "label"),
                                                   kfield::text(&SystemUsersRole::count, "count")};
    SystemUsersPage page = kfield::read<SystemUsersPage>(answer, kFields);
    // The page's texts come under the short key `t`, not under `labels` as on the other
    // organisation pages.
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "t"));
    kfield::fill(kjson::object(answer, "kpis"), kKpiFields, page.kpis);
    for (const kjson::Object &tab : kjson::objects(answer, "tabs")) {
        // The count starts unset, so a tab whose count is missing or is a text such as "5" stays
        // without one instead of showing 0. A number is cut towards zero: 12.7 gives 12.
        SystemUsersTab out{kjson::str(tab, "key"), kjson::str(tab, "label"), std::nullopt};
        if (const std::optional<double> count = kjson::number(kjson::at(tab, "count")))
            out.count = int(*count);
        page.tabs.append(std::move(out));
    }
    // `SystemUsersRole` has no `fromJson`, so its table is passed along; the rows below have one
    // and need only their type.
    page.roles = kfield::readList<SystemUsersRole>(kjson::at(answer, "roles"), kRoleFields);
    page.rows.append(kfield::listOf<SystemUserRecord>(kjson::at(answer, "rows")));
    return page;
}
