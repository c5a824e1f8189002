/*
 * Reads the client and supplier directory's answers, either a page of records or a single record,
 * and derives the combined texts their rows show. DirectoryPage::fromJson and directoryRecordOf
 * both end in DirectoryRecord::fromJson, so a record reads the same from either answer. They
 * differ in strictness: a page tolerates missing parts, while a record answer without its item
 * throws.
 */
#include "screens/organisation/model/directory_page.h"
#include "core/json_fields.h"

#include "core/json_shape.h"

#include <QStringList>

namespace {

/// `first` and `second`, those not blank, trimmed and joined with `glue`.
QString joinNotBlank(const QString &first, const QString &second, QStringView glue)
{
    QStringList parts;
    for (const QString *part : {&first, &second}) {
        // Blankness is judged after trimming, so a category of spaces with the contact "Tanaka"
        // gives "Tanaka" without a stray separator. Two blank texts give "".
        const QString text = part->trimmed();
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(glue);
}

} // namespace

QString DirectoryRecord::subtitle() const
{
    return joinNotBlank(category, contact, u" · ");
}

QString DirectoryRecord::addressLine() const
{
    return joinNotBlank(postalCode, address, u" ");
}

QString DirectoryRecord::mapQuery() const
{
    // An address made of spaces counts as absent and lets the postal code step in; with both blank
    // the query is "".
    const QString place = address.trimmed();
    return place.isEmpty() ? postalCode.trimmed() : place;
}

DirectoryRecord DirectoryRecord::fromJson(const kjson::Object &record)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&DirectoryRecord::id, "id"),
                   kfield::text(&DirectoryRecord::name, "name"),
                   kfield::text(&DirectoryRecord::romaji, "romaji"),
                   kfield::text(&DirectoryRecord::category, "category"),
                   kfield::text(&DirectoryRecord::contact, "contact"),
                   kfield::text(&DirectoryRecord::phone, "phone"),
                   kfield::text(&DirectoryRecord::fax, "fax"),
                   kfield::text(&DirectoryRecord::email, "email"),
                   kfield::text(&DirectoryRecord::postalCode, "postal_code"),
                   kfield::text(&DirectoryRecord::address, "address"),
                   kfield::text(&DirectoryRecord::code, "code"),
                   kfield::text(&DirectoryRecord::paymentTerms, "payment_terms"),
                   kfield::text(&DirectoryRecord::notes, "notes"),
                   kfield::text(&DirectoryRecord::webUrl, "web_url")};
    DirectoryRecord out = kfield::read<DirectoryRecord>(record, kFields);
    // Each ticket is taken by value because the loop removes a member from it and then moves it
    // into the record.
    for (kjson::Object ticket : kjson::objects(record, "recent_tickets")) {
        ticket.erase("status_tone");
        out.recentTickets.append(std::move(ticket));
    }
    return out;
}

DirectoryPage DirectoryPage::fromJson(const kjson::Object &answer)
{
    DirectoryPage page;
    // The stats list alone decides whether there is a head. Without it, a title or kinds in the
    // answer are ignored and head stays empty, which tells the caller to keep the one it shows.
    if (kjson::arr(kjson::at(answer, "stats"))) {
        DirectoryHead head;
        head.title = kjson::str(answer, "title");
        head.stats = OrgStat::listOf(answer);
        for (const kjson::Object &kind : kjson::objects(answer, "kinds")) {
            DirectoryKind tab{kjson::str(kind, "value"), kjson::str(kind, "label"), std::nullopt};
            // The count starts as none and is set only for a readable number, so a count of 0
            // remains distinct from no count. The cast drops any fraction: 12.9 becomes 12.
            if (const std::optional<double> count = kjson::number(kjson::at(kind, "count")))
                tab.count = int(*count);
            head.kinds.append(std::move(tab));
        }
        head.kindNote = kjson::str(answer, "kind_note");
        for (const kjson::Object &choice : kjson::objects(answer, "statuses"))
            head.statuses.append({kjson::str(choice, "value"), kjson::str(choice, "label")});
        page.head = std::move(head);
    }
    // Records and has_more are read whether or not the answer carried a head.
    page.items.append(kfield::listOf<DirectoryRecord>(kjson::at(answer, "items")));
    page.hasMore = kjson::isTrue(kjson::at(answer, "has_more"));
    return page;
}

DirectoryRecord directoryRecordOf(const kjson::Object &answer)
{
    const kjson::Value *item = kjson::at(answer, "item");
    // A missing item cannot be shown as an empty record, so it fails here. The check also has to
    // precede get_object below, which needs the value to be an object.
    if (!item || !item->is_object())
        throw KShapeError("directory record without item");
    return DirectoryRecord::fromJson(item->get_object());
}
