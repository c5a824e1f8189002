#include "screens/sales/model/quotes_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <cmath>

QuoteRow QuoteRow::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&QuoteRow::caseNo, "case_no"),
                   kfield::text(&QuoteRow::title, "title"),
                   kfield::text(&QuoteRow::status, "status"),
                   kfield::text(&QuoteRow::statusLabel, "status_label"),
                   kfield::text(&QuoteRow::statusIcon, "status_icon"),
                   kfield::trimmed(&QuoteRow::statusColor, "status_color"),
                   kfield::trimmed(&QuoteRow::statusBg, "status_bg"),
                   kfield::isTrue(&QuoteRow::draftKept, "draft_kept"),
                   kfield::text(&QuoteRow::blocked, "blocked"),
                   kfield::text(&QuoteRow::client, "client"),
                   kfield::text(&QuoteRow::clientNo, "client_no"),
                   kfield::text(&QuoteRow::endUser, "end_user"),
                   kfield::text(&QuoteRow::endUserNo, "end_user_no"),
                   kfield::text(&QuoteRow::due, "due"),
                   kfield::text(&QuoteRow::responsible, "responsible"),
                   kfield::text(&QuoteRow::responsiblePhoto, "responsible_photo"),
                   kfield::text(&QuoteRow::amount, "amount"),
                   kfield::text(&QuoteRow::margin, "margin"),
                   kfield::text(&QuoteRow::marginRate, "margin_rate"),
                   kfield::trimmed(&QuoteRow::marginColor, "margin_color"),
                   kfield::text(&QuoteRow::subtotal, "subtotal")};
    QuoteRow row = kfield::read<QuoteRow>(item, kFields);
    const std::optional<double> id = kjson::number(item, "id");
    row.caseId = id && std::abs(*id) < 9e15 ? qint64(std::trunc(*id)) : 0;
    if (const kjson::Object *review = kjson::obj(kjson::at(item, "review")))
        row.review = std::pair{kjson::isTrue(*review, "ka2"), kjson::isTrue(*review, "ka3")};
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
    static constexpr auto kFields = std::tuple{
        kfield::text(&QuotesPage::title, "title"), kfield::text(&QuotesPage::subtitle, "subtitle"),
        kfield::text(&QuotesPage::newUrl, "new_url"),
        kfield::map(&QuotesPage::labelsRecord, "labels"),
        kfield::map(&QuotesPage::drawingTexts, "drawing_texts")};
    QuotesPage page = kfield::read<QuotesPage>(answer, kFields);
    // A count shows as its text, "0" when the member is missing.
    page.total = kjson::at(answer, "total") ? kjson::str(answer, "total") : QStringLiteral("0");
    for (const kjson::Object &status : kjson::objects(answer, "statuses"))
        page.statuses.append(
            {kjson::str(status, "key"), kjson::str(status, "label"),
             kjson::at(status, "count") ? kjson::str(status, "count") : QStringLiteral("0"),
             kjson::trimmed(status, "color"), kjson::str(status, "icon")});
    page.items.append(kfield::listOf<QuoteRow>(kjson::at(answer, "items")));
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels")).entries;
    return page;
}
