#include "screens/sales/model/quotes_page.h"

#include "core/json_read.h"

#include <cmath>

QuoteRow QuoteRow::fromJson(const kjson::Object &item)
{
    QuoteRow row;
    const std::optional<double> id = kjson::number(item, "id");
    row.caseId = id && std::abs(*id) < 9e15 ? qint64(std::trunc(*id)) : 0;
    row.caseNo = kjson::str(item, "case_no");
    row.title = kjson::str(item, "title");
    row.status = kjson::str(item, "status");
    row.statusLabel = kjson::str(item, "status_label");
    row.statusIcon = kjson::str(item, "status_icon");
    row.statusColor = kjson::trimmed(item, "status_color");
    row.statusBg = kjson::trimmed(item, "status_bg");
    if (const kjson::Object *review = kjson::obj(kjson::at(item, "review")))
        row.review = std::pair{kjson::isTrue(*review, "ka2"), kjson::isTrue(*review, "ka3")};
    row.draftKept = kjson::isTrue(item, "draft_kept");
    row.blocked = kjson::str(item, "blocked");
    row.client = kjson::str(item, "client");
    row.clientNo = kjson::str(item, "client_no");
    row.endUser = kjson::str(item, "end_user");
    row.endUserNo = kjson::str(item, "end_user_no");
    row.due = kjson::str(item, "due");
    row.responsible = kjson::str(item, "responsible");
    row.responsiblePhoto = kjson::str(item, "responsible_photo");
    row.amount = kjson::str(item, "amount");
    row.margin = kjson::str(item, "margin");
    row.marginRate = kjson::str(item, "margin_rate");
    row.marginColor = kjson::trimmed(item, "margin_color");
    row.subtotal = kjson::str(item, "subtotal");
    if (const kjson::Object *drawing = kjson::obj(kjson::at(item, "drawing")))
        row.drawing = *drawing;
    row.record = item;
    return row;
}

QList<QuoteRow> QuotesPage::shown(const QString &status) const
{
    QList<QuoteRow> out;
    for (const QuoteRow &item : items) {
        if (status.isEmpty() || item.status == status)
            out.append(item);
    }
    return out;
}

QuotesPage QuotesPage::fromJson(const kjson::Object &answer)
{
    QuotesPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.newUrl = kjson::str(answer, "new_url");
    // A count shows as its text, "0" when the member is missing.
    page.total = kjson::at(answer, "total") ? kjson::str(answer, "total") : QStringLiteral("0");
    for (const kjson::Object &status : kjson::objects(answer, "statuses"))
        page.statuses.append(
            {kjson::str(status, "key"), kjson::str(status, "label"),
             kjson::at(status, "count") ? kjson::str(status, "count") : QStringLiteral("0"),
             kjson::trimmed(status, "color"), kjson::str(status, "icon")});
    for (const kjson::Object &item : kjson::objects(answer, "items"))
        page.items.append(QuoteRow::fromJson(item));
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels")).entries;
    page.labelsRecord = kjson::object(answer, "labels");
    page.drawingTexts = kjson::object(answer, "drawing_texts");
    return page;
}
