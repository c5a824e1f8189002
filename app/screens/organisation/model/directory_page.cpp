#include "screens/organisation/model/directory_page.h"

#include "core/json_shape.h"

#include <QStringList>

namespace {

/// `first` and `second`, those not blank, trimmed and joined with `glue`.
QString joinNotBlank(const QString &first, const QString &second, QStringView glue)
{
    QStringList parts;
    for (const QString *part : {&first, &second}) {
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
    const QString place = address.trimmed();
    return place.isEmpty() ? postalCode.trimmed() : place;
}

DirectoryRecord DirectoryRecord::fromJson(const kjson::Object &record)
{
    DirectoryRecord out;
    out.id = kjson::integer(record, "id");
    out.name = kjson::str(record, "name");
    out.romaji = kjson::str(record, "romaji");
    out.category = kjson::str(record, "category");
    out.contact = kjson::str(record, "contact");
    out.phone = kjson::str(record, "phone");
    out.fax = kjson::str(record, "fax");
    out.email = kjson::str(record, "email");
    out.postalCode = kjson::str(record, "postal_code");
    out.address = kjson::str(record, "address");
    out.code = kjson::str(record, "code");
    out.paymentTerms = kjson::str(record, "payment_terms");
    out.notes = kjson::str(record, "notes");
    out.webUrl = kjson::str(record, "web_url");
    for (kjson::Object ticket : kjson::objects(record, "recent_tickets")) {
        ticket.erase("status_tone");
        out.recentTickets.append(std::move(ticket));
    }
    return out;
}

DirectoryPage DirectoryPage::fromJson(const kjson::Object &answer)
{
    DirectoryPage page;
    if (kjson::arr(kjson::at(answer, "stats"))) {
        DirectoryHead head;
        head.title = kjson::str(answer, "title");
        head.stats = OrgStat::listOf(answer);
        for (const kjson::Object &kind : kjson::objects(answer, "kinds")) {
            DirectoryKind tab{kjson::str(kind, "value"), kjson::str(kind, "label"), std::nullopt};
            if (const std::optional<double> count = kjson::number(kjson::at(kind, "count")))
                tab.count = int(*count);
            head.kinds.append(std::move(tab));
        }
        head.kindNote = kjson::str(answer, "kind_note");
        for (const kjson::Object &choice : kjson::objects(answer, "statuses"))
            head.statuses.append({kjson::str(choice, "value"), kjson::str(choice, "label")});
        page.head = std::move(head);
    }
    for (const kjson::Object &record : kjson::objects(answer, "items"))
        page.items.append(DirectoryRecord::fromJson(record));
    page.hasMore = kjson::isTrue(kjson::at(answer, "has_more"));
    return page;
}

DirectoryRecord directoryRecordOf(const kjson::Object &answer)
{
    const kjson::Value *item = kjson::at(answer, "item");
    if (!item || !item->is_object())
        throw KShapeError("directory record without item");
    return DirectoryRecord::fromJson(item->get_object());
}
