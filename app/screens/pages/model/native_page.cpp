/*
 * Reads a server page model into `NativePage`, along with its filters, its actions and the answer
 * of a post. Flat records go through constexpr tables, while the page itself is read step by step
 * because many members have their own fallback or depend on another. The pager comes before the
 * page parameter, and that before the server sort, whose names are checked against it. Beside the
 * typed members the page keeps the whole answer.
 */
#include "screens/pages/model/native_page.h"
#include "core/json_fields.h"

namespace area::pages {

NativePageAction NativePageAction::fromJson(const kjson::Object &action)
{
    // Each entry names its member, so the table does not depend on the declaration order of
    // `NativePageAction`, as the brace lists further down do on that of their types.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&NativePageAction::id, "id"),
                   kfield::isTrue(&NativePageAction::primary, "primary"),
                   kfield::isTrue(&NativePageAction::attachment, "attachment"),
                   kfield::isTrue(&NativePageAction::reload, "reload"),
                   kfield::map(&NativePageAction::params, "params"),
                   kfield::map(&NativePageAction::args, "args"),
                   kfield::rule(&NativePageAction::key, "key", kjson::plainStr),
                   kfield::rule(&NativePageAction::kind, "kind", kjson::plainStr),
                   kfield::rule(&NativePageAction::label, "label", kjson::plainStr),
                   kfield::rule(&NativePageAction::title, "title", kjson::plainStr),
                   kfield::rule(&NativePageAction::icon, "icon", kjson::plainStr),
                   kfield::rule(&NativePageAction::confirm, "confirm", kjson::plainStr),
                   kfield::rule(&NativePageAction::transport, "transport", kjson::plainStr),
                   kfield::rule(&NativePageAction::route, "route", kjson::plainStr),
                   kfield::rule(&NativePageAction::webUrl, "web_url", kjson::plainStr),
                   kfield::rule(&NativePageAction::url, "url", kjson::plainStr),
                   kfield::rule(&NativePageAction::filename, "filename", kjson::plainStr),
                   kfield::rule(&NativePageAction::tone, "tone", kjson::plainStr)};
    return kfield::read<NativePageAction>(action, kFields);
}

NativePagePostAnswer NativePagePostAnswer::fromJson(const kjson::Object &answer)
{
    const kjson::Value *reload = kjson::at(answer, "reload");
    // The test is for the JSON false alone: a missing `reload`, null, 0 or the text "false" all
    // load the page again.
    return {kjson::plainStr(kjson::at(answer, "message")),
            !(reload && reload->is_bool() && !reload->get_bool())};
}

NativePageFilter NativePageFilter::fromJson(const kjson::Object &filter)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&NativePageFilter::emptyMeansAll, "empty_means_all"),
                   kfield::isTrue(&NativePageFilter::authoritative, "authoritative_value"),
                   kfield::isTrue(&NativePageFilter::clearable, "clearable"),
                   kfield::rule(&NativePageFilter::name, "name", kjson::plainStr),
                   kfield::rule(&NativePageFilter::label, "label", kjson::plainStr),
                   kfield::rule(&NativePageFilter::clearLabel, "clear_label", kjson::plainStr),
                   kfield::rule(&NativePageFilter::applyLabel, "apply_label", kjson::plainStr)};
    NativePageFilter out = kfield::read<NativePageFilter>(filter, kFields);
    // Read outside the table because its fallback is "select" and not an empty text.
    out.type = kjson::plainStrOr(kjson::at(filter, "type"), QStringLiteral("select"));
    const kjson::Value *value = kjson::at(filter, "value");
    out.value = kjson::plainStr(value);
    // The JSON kind is lost once `value` is a text, so it is checked here: the number 5 gives
    // `value` "5" and no `stringValue`, the text "5" gives both, and an empty text still sets
    // `stringValue`.
    if (value && value->is_string())
        out.stringValue = out.value;
    // Options with equal or empty values are kept, and a missing label stays empty instead of
    // taking the value.
    for (const kjson::Object &option : kjson::objects(kjson::at(filter, "options")))
        out.options.append({kjson::plainStr(kjson::at(option, "value")),
                            kjson::plainStr(kjson::at(option, "label"))});
    return out;
}

std::optional<NativePageServerSort> nativeServerSort(const kjson::Object &page,
                                                     const QString &pageParam)
{
    const kjson::Object *map = kjson::obj(kjson::at(page, "server_sort"));
    if (!map)
        return std::nullopt;
    // The order must follow the declaration of `NativePageServerSort`; all four are texts, so the
    // compiler would not notice a swap.
    NativePageServerSort sort{
        kjson::plainStrOr(kjson::at(*map, "param"), QStringLiteral("sort")),
        kjson::plainStrOr(kjson::at(*map, "direction_param"), QStringLiteral("dir")),
        kjson::plainStrOr(kjson::at(*map, "key"), QString()),
        kjson::plainStrOr(kjson::at(*map, "direction"), QStringLiteral("asc"))};
    const QString reserved = QStringLiteral("page");
    // One clash drops the whole sort, since two settings under one parameter name could not be
    // told apart. With the page parameter "p", the names "sort" and "dir" pass, while a `param` of
    // "p" or a `direction_param` of "sort" gives none. A page parameter named "page" turns the
    // sort off whatever the other names are. The comparison is case-sensitive.
    if (sort.param.isEmpty() || sort.directionParam.isEmpty() ||
        sort.param == sort.directionParam || pageParam == reserved || sort.param == reserved ||
        sort.directionParam == reserved || sort.param == pageParam ||
        sort.directionParam == pageParam)
        return std::nullopt;
    return sort;
}

NativePage NativePage::fromJson(const kjson::Object &answer)
{
    NativePage page;
    const kjson::Value *schema = kjson::at(answer, "schema");
    // A foreign schema only clears `native`; the reading goes on and fills the other members all
    // the same.
    page.native = !schema || schema->is_null() || kjson::plainStr(schema) == u"brisel-page/1";
    const kjson::Value *title = kjson::at(answer, "title");
    // Set before the null test: a null title gives `titleGiven` true with no title, a missing one
    // gives false.
    page.titleGiven = title != nullptr;
    if (title && !title->is_null())
        page.title = kjson::plainStr(title);
    page.subtitle = kjson::plainStr(kjson::at(answer, "subtitle"));
    page.webUrl = kjson::plainStr(kjson::at(answer, "web_url"));
    if (const kjson::Object *hero = kjson::obj(kjson::at(answer, "hero"))) {
        NativePageHero out;
        out.title = kjson::plainStr(kjson::at(*hero, "title"));
        out.eyebrow = kjson::plainStr(kjson::at(*hero, "eyebrow"));
        // Only presence counts: a null subtitle still sets the optional, and just a missing member
        // leaves it none.
        if (const kjson::Value *subtitle = kjson::at(*hero, "subtitle"))
            out.subtitle = kjson::plainStr(subtitle);
        out.avatarUrl = kjson::plainStr(kjson::at(*hero, "avatar_url"));
        out.badges.append(kfield::listOf<NativePageBadge>(kjson::at(*hero, "badges")));
        // The keys are kept as sent and are not matched here against the page's `actions`.
        out.actionKeys = kjson::strings(kjson::at(*hero, "action_keys"));
        page.hero = std::move(out);
    }
    if (const kjson::Object *notice = kjson::obj(kjson::at(answer, "notice")))
        page.notice =
            NativePageNotice{kjson::plainStr(kjson::at(*notice, "text")),
                             kjson::plainStrOr(kjson::at(*notice, "tone"), QStringLiteral("info"))};
    for (const kjson::Object &tab : kjson::objects(kjson::at(answer, "tabs"))) {
        NativePageTab out;
        out.key = kjson::plainStr(kjson::at(tab, "key"));
        out.label = kjson::plainStr(kjson::at(tab, "label"));
        // Without a number the count stays none, so a tab with no count differs from one that
        // counts 0.
        if (const std::optional<double> count = kjson::number(kjson::at(tab, "count")))
            out.count = int(*count);
        // Each flag is read on its own, so no tab or several may be active.
        out.active = kjson::isTrue(kjson::at(tab, "active"));
        page.tabs.append(std::move(out));
    }
    // Has its value even when the page has no tabs.
    page.tabParam = kjson::plainStrOr(kjson::at(answer, "tab_param"), QStringLiteral("tab"));
    if (const kjson::Object *search = kjson::obj(kjson::at(answer, "search")))
        page.search =
            NativePageSearch{kjson::isTrue(kjson::at(*search, "server")),
                             kjson::plainStrOr(kjson::at(*search, "name"), QStringLiteral("q")),
                             kjson::plainStr(kjson::at(*search, "placeholder"))};
    // The page count comes before the current page, as declared; both are `qint64`, so a swap
    // would compile. An empty map still gives a pager, with page 1 of 1 and the parameter "p".
    if (const kjson::Object *pagination = kjson::obj(kjson::at(answer, "pagination")))
        page.pagination = NativePagePagination{
            qint64(kjson::number(kjson::at(*pagination, "pages")).value_or(1)),
            qint64(kjson::number(kjson::at(*pagination, "page")).value_or(1)),
            kjson::plainStrOr(kjson::at(*pagination, "param"), QStringLiteral("p"))};
    // Repeats the pager's own fallback for a page without one, so that the name is there in both
    // cases.
    page.pageParam = page.pagination ? page.pagination->param : QStringLiteral("p");
    // Needs `pageParam` from the line above; before it was set, the empty name would let a sort
    // parameter equal to the pager's pass.
    page.serverSort = nativeServerSort(answer, page.pageParam);
    page.filters.append(kfield::listOf<NativePageFilter>(kjson::at(answer, "filters")));
    page.actions.append(kfield::listOf<NativePageAction>(kjson::at(answer, "actions")));
    page.blocks.append(kfield::listOf<NativePageBlock>(kjson::at(answer, "blocks")));
    // A copy, as the answer is const; it also holds the members that the typed fields leave out.
    page.content = answer;
    return page;
}

} // namespace area::pages
