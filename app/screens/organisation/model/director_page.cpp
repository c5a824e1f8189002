/*
 * Turns the decoded JSON answers of the directors' finance and people dashboards into plain value
 * structs, and orders the people roster. Each page's fromJson reads its flat texts through a table
 * of field rules, then hands nested objects and lists to the smaller fromJson functions, so data
 * flows one way from answer to page. Roster columns are addressed by position:
 * DirectorPerson::column, people::headings and people::sorted all rely on the same six places. No
 * state is kept between calls.
 */
#include "screens/organisation/model/director_page.h"
#include "core/json_fields.h"

#include <algorithm>
#include <utility>

DirectorFigure DirectorFigure::fromJson(const kjson::Object &item)
{
    // The values fill the struct by position, so their order must stay that of the members: color,
    // icon, value, label. All four are QString, so a swap would still compile.
    return {kjson::str(item, "color"), kjson::str(item, "icon"), kjson::str(item, "value"),
            kjson::str(item, "label")};
}

DirectorBar DirectorBar::fromJson(const kjson::Object &bar)
{
    // The fill, 0 to 1: its `percent` (a number, or a text that reads as one) over 100.
    const double percent = kjson::finiteNum(kjson::at(bar, "percent")).value_or(0.0);
    // Clamping before the division keeps the fill within its range: 45 gives 0.45, 150 gives 1.0
    // and -5 gives 0.0. A percent that does not read has already become 0, an empty bar.
    return {kjson::str(bar, "label"), kjson::str(bar, "value"), kjson::str(bar, "count"),
            std::clamp(percent, 0.0, 100.0) / 100.0};
}

DirectorLinkItem DirectorLinkItem::fromJson(const kjson::Object &link)
{
    DirectorLinkItem out;
    out.icon = kjson::str(link, "icon");
    out.label = kjson::str(link, "label");
    const kjson::Object destination = kjson::object(kjson::at(link, "destination"));
    // The label has to be read before this call, because it is passed on with the destination.
    out.to = orgpage::destination(destination, out.label);
    const QString route = kjson::str(destination, "route");
    // The comparison is exact and case-sensitive: "Web", or a missing route, leaves the flag
    // false.
    out.opensWeb = route == u"web" || route == u"browser";
    return out;
}

DirectorPanel DirectorPanel::fromJson(const kjson::Object &block)
{
    static constexpr auto kFields = std::tuple{kfield::text(&DirectorPanel::eyebrow, "eyebrow"),
                                               kfield::text(&DirectorPanel::title, "title"),
                                               kfield::text(&DirectorPanel::chip, "chip"),
                                               kfield::text(&DirectorPanel::note, "note")};
    DirectorPanel out = kfield::read<DirectorPanel>(block, kFields);
    // The field table covers the texts alone; the bars are nested objects, each read by
    // DirectorBar::fromJson. A block without bars, as a plain panel sends, keeps the list empty.
    out.bars.append(kfield::listOf<DirectorBar>(kjson::at(block, "bars")));
    return out;
}

DirectorFinancePage DirectorFinancePage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DirectorFinancePage::title, "title"),
                   kfield::text(&DirectorFinancePage::kana, "kana"),
                   kfield::text(&DirectorFinancePage::subtitle, "subtitle")};
    DirectorFinancePage page = kfield::read<DirectorFinancePage>(answer, kFields);
    page.heroActions.append(kfield::listOf<DirectorLinkItem>(kjson::at(answer, "hero_actions")));
    page.kpis.append(kfield::listOf<DirectorFigure>(kjson::at(answer, "kpis")));
    page.revenue = DirectorPanel::fromJson(kjson::object(kjson::at(answer, "revenue")));
    page.logistics = DirectorPanel::fromJson(kjson::object(kjson::at(answer, "logistics")));
    // This one object feeds three members: the panel's head and note, the column headings and the
    // table rows.
    const kjson::Object payees = kjson::object(kjson::at(answer, "payees"));
    page.payees = DirectorPanel::fromJson(payees);
    const kjson::Value *columns = kjson::at(payees, "columns");
    if (columns && columns->is_array()) {
        // Headings are taken by index rather than through kjson::objects, which would drop plain
        // texts. An entry of another kind still adds an empty heading, so the ones after it stay
        // above their own cells.
        for (const kjson::Value &heading : columns->as_array())
            page.payeeColumns.append(kjson::str(&heading));
    }
    // Filled by position in the member order of DirectorPayee: name, count, value.
    for (const kjson::Object &row : kjson::objects(kjson::at(payees, "rows")))
        page.payeeRows.append(
            {kjson::str(row, "name"), kjson::str(row, "count"), kjson::str(row, "value")});
    page.links.append(kfield::listOf<DirectorLinkItem>(kjson::at(answer, "links")));
    const kjson::Object labels = kjson::object(kjson::at(answer, "labels"));
    page.emptyText = kjson::str(labels, "empty");
    page.disclaimer = kjson::str(labels, "disclaimer");
    return page;
}

QString DirectorPerson::column(int column) const
{
    // The order here must match people::kColumns, and also the order in which the server sends its
    // headings: index 2 is the role in all of them. Pointers spare copying six strings to return
    // one.
    const QString *texts[] = {&name, &department, &role, &employment, &nationality, &contact};
    // The lower bound is tested too, since a negative index would read before the array; -1 and 6
    // both give "".
    return column >= 0 && column < int(std::size(texts)) ? *texts[column] : QString();
}

DirectorPerson DirectorPerson::fromJson(const kjson::Object &person)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DirectorPerson::name, "name"),
                   kfield::text(&DirectorPerson::department, "department"),
                   kfield::text(&DirectorPerson::role, "role"),
                   kfield::text(&DirectorPerson::employment, "employment"),
                   kfield::text(&DirectorPerson::nationality, "nationality"),
                   kfield::text(&DirectorPerson::contact, "contact"),
                   kfield::text(&DirectorPerson::photo, "photo"),
                   kfield::text(&DirectorPerson::initial, "initial"),
                   kfield::text(&DirectorPerson::nickname, "nickname")};
    return kfield::read<DirectorPerson>(person, kFields);
}

DirectorPeoplePage DirectorPeoplePage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DirectorPeoplePage::title, "title"),
                   kfield::text(&DirectorPeoplePage::kana, "kana"),
                   kfield::text(&DirectorPeoplePage::subtitle, "subtitle")};
    DirectorPeoplePage page = kfield::read<DirectorPeoplePage>(answer, kFields);
    page.heroActions.append(kfield::listOf<DirectorLinkItem>(kjson::at(answer, "hero_actions")));
    page.kpis.append(kfield::listOf<DirectorFigure>(kjson::at(answer, "kpis")));
    page.headcount.append(kfield::listOf<DirectorBar>(kjson::at(answer, "headcount")));
    page.roster.append(kfield::listOf<DirectorPerson>(kjson::at(answer, "roster")));
    page.links.append(kfield::listOf<DirectorLinkItem>(kjson::at(answer, "links")));
    const kjson::Object labels = kjson::object(kjson::at(answer, "labels"));
    // The headings are normalised to six entries here, so code that walks the roster columns can
    // index them without checking the size.
    page.headings = people::headings(labels);
    page.emptyText = kjson::str(labels, "empty");
    page.departmentEyebrow = kjson::str(labels, "department_eyebrow");
    page.headcountTitle = kjson::str(labels, "headcount");
    page.rosterTitle = kjson::str(labels, "roster");
    page.activeText = kjson::str(labels, "active");
    page.disclaimer = kjson::str(labels, "disclaimer");
    return page;
}

namespace people {

QStringList headings(const kjson::Object &labels)
{
    const kjson::Value *columns = kjson::at(labels, "columns");
    QStringList texts;
    if (columns && columns->is_array()) {
        for (const kjson::Value &v : columns->as_array())
            texts.append(kjson::str(&v));
    }
    // All or nothing: five headings give six empty texts instead of a partly labelled table, while
    // eight are cut to the first six. Either way the result has six entries.
    if (texts.size() < 6)
        return QStringList(6, QString());
    return texts.mid(0, 6);
}

// The roster comes in by value, so its persons can be moved from without touching the caller's
// list.
QList<DirectorPerson> sorted(QList<DirectorPerson> roster, std::optional<int> column,
                             bool ascending)
{
    // The empty optional is tested first, because dereferencing it would be undefined. An index
    // out of range also returns the roster in the order it came.
    if (!column || *column < 0 || *column >= int(kColumns.size()))
        return roster;
    // Each lower-cased key is built once and kept beside its person; building it in the comparison
    // would repeat the work many times per entry.
    QList<std::pair<QString, DirectorPerson>> keyed;
    keyed.reserve(roster.size());
    for (DirectorPerson &person : roster) {
        // The key is taken before the person is moved on the next line; afterwards its texts could
        // no longer be relied on.
        QString key = person.column(*column).toLower();
        keyed.append({std::move(key), std::move(person)});
    }
    // Descending order asks for c > 0 rather than negating the ascending test. Negation would make
    // equal keys count as less than each other, which breaks the strict ordering std::stable_sort
    // requires. Keys compare as text, so "10" comes before "9" when ascending.
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto &a, const auto &b) {
        const int c = QString::compare(a.first, b.first, Qt::CaseSensitive);
        return ascending ? c < 0 : c > 0;
    });
    QList<DirectorPerson> out;
    out.reserve(keyed.size());
    for (auto &entry : keyed)
        out.append(std::move(entry.second));
    return out;
}

} // namespace people
