/*
 * Reads the server's page of a user's reports into typed values and holds the small rules around
 * it. ReportsQuery::toJson builds the request, and ReportsPage::fromJson reads the answer, keeping
 * each report both as its raw record and as a ReportsItem row. The raw records then feed the bulk
 * selection, while the page's labels supply the templates that reportsFill completes for the
 * summary. No state is kept between calls.
 */
#include "screens/reports/model/reports_page.h"
#include "core/json_fields.h"

#include "core/json_shape.h"
#include "core/reader_text.h"

#include <algorithm>

namespace reports_page {

QHash<QString, QString> reportsTexts(const kjson::Object &map)
{
    QHash<QString, QString> out;
    for (const auto &entry : map)
        out.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    return out;
}

QList<ReportsFilterOption> reportsOptions(const kjson::Object &filters, std::string_view key)
{
    QList<ReportsFilterOption> out;
    for (const kjson::Object &option : kjson::requireObjects<KShapeError>(filters, key))
        out.append({kjson::str(option, "value"), kjson::str(option, "label")});
    return out;
}

qint64 reportsNumber(const kjson::Object &answer, std::string_view key, qint64 fallback)
{
    // Absent and null both give the fallback, so null has to be ruled out before the type check,
    // which would throw on it. A number sent as text, such as "2", throws too.
    const kjson::Value *value = kjson::at(answer, key);
    if (!value || value->is_null())
        return fallback;
    if (!value->is_number())
        throw KShapeError(std::string(key));
    return kjson::integer(value, fallback);
}

} // namespace reports_page

const ReportsFolder *ReportsPage::folder(const QString &key) const
{
    // The result points into `folders`, so it holds only while this page lives and that list stays
    // unchanged.
    for (const ReportsFolder &candidate : folders) {
        if (candidate.key == key)
            return &candidate;
    }
    return nullptr;
}

ReportsItem ReportsItem::fromJson(const kjson::Object &entry)
{
    const QString subjectField = QStringLiteral("subject");
    const QString excerptField = QStringLiteral("excerpt");
    // `id` is listed twice, once as a number and once as text. Members that need the reader's
    // choice of text or trimming do not fit this table and are set after the read.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&ReportsItem::id, "id"),
                   kfield::text(&ReportsItem::number, "id"),
                   kfield::text(&ReportsItem::date, "date"),
                   kfield::text(&ReportsItem::typeLabel, "type_label"),
                   kfield::text(&ReportsItem::origin, "origin"),
                   kfield::text(&ReportsItem::statusLabel, "status_label"),
                   kfield::text(&ReportsItem::statusColor, "status_color"),
                   kfield::text(&ReportsItem::updatedAt, "updated_at"),
                   kfield::text(&ReportsItem::aiTokens, "ai_tokens"),
                   kfield::text(&ReportsItem::aiCost, "ai_cost"),
                   kfield::isTrue(&ReportsItem::canConfirm, "can_confirm"),
                   kfield::isTrue(&ReportsItem::bulkConfirmable, "bulk_confirmable")};
    ReportsItem out = kfield::read<ReportsItem>(entry, kFields);
    out.subject = readerText(entry, subjectField);
    out.subjectOriginal = readerText(entry, subjectField, true);
    out.excerpt = readerText(entry, excerptField);
    out.excerptOriginal = readerText(entry, excerptField, true);
    out.hasOriginal = readerHasOriginal(entry, {subjectField, excerptField});
    out.finalName = kjson::str(entry, "final_name").trimmed();
    out.finalPhoto = kjson::str(entry, "final_photo").trimmed();
    return out;
}

ReportsPage ReportsPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&ReportsPage::title, "title"), kfield::text(&ReportsPage::intro, "intro"),
        kfield::text(&ReportsPage::kana, "kana"),
        kfield::text(&ReportsPage::foldersHint, "folders_hint"),
        kfield::text(&ReportsPage::resultsLabel, "results_label")};
    ReportsPage page = kfield::read<ReportsPage>(answer, kFields);
    page.labels = reports_page::reportsTexts(kjson::object(answer, "labels"));
    for (const kjson::Object &folder : kjson::requireObjects<KShapeError>(answer, "folders")) {
        ReportsFolder made{kjson::str(folder, "key"), kjson::str(folder, "label"),
                           kjson::str(folder, "icon"), std::nullopt};
        // Only a real number becomes a count, so a folder with 0 reports stays distinct from one
        // without a count. Another kind reads as absent and does not fail the load, unlike `page`
        // below.
        const kjson::Value *count = kjson::at(folder, "count");
        if (count && count->is_number())
            made.count = kjson::integer(count);
        page.folders.append(made);
    }
    if (const kjson::Value *total = kjson::at(answer, "total"); total && !total->is_null())
        page.total = kjson::str(total);
    const kjson::Object filters = kjson::object(answer, "filters");
    page.filtersTitle = kjson::str(filters, "title");
    page.filterLabels = reports_page::reportsTexts(kjson::object(filters, "labels"));
    page.types = reports_page::reportsOptions(filters, "types");
    page.statuses = reports_page::reportsOptions(filters, "statuses");
    // `items` and `rows` run in parallel: entry i of both is the same report, since each record
    // kept makes one row. Code that removes or reorders entries in one must do the same in the
    // other.
    page.items = kjson::requireObjects<KShapeError>(answer, "items");
    page.rows.reserve(page.items.size());
    for (const kjson::Object &item : std::as_const(page.items))
        page.rows.append(ReportsItem::fromJson(item));
    // With both fallbacks at 1, an answer without paging reads as a single page and hasMore() is
    // false.
    page.page = reports_page::reportsNumber(answer, "page", 1);
    page.totalPages = reports_page::reportsNumber(answer, "total_pages", 1);
    if (const kjson::Object *center = kjson::obj(kjson::at(answer, "center")))
        page.center =
            ReportsCenterSwitch{kjson::str(*center, "mine_label"), kjson::str(*center, "label")};
    return page;
}

kjson::Object ReportsQuery::toJson() const
{
    kjson::Object query;
    query["folder"] = kjson::jstr(folder);
    // Only the search text is trimmed, so a search of spaces alone sends no `q`.
    const QString q = search.trimmed();
    if (!q.isEmpty())
        query["q"] = kjson::jstr(q);
    if (!type.isEmpty())
        query["ftype"] = kjson::jstr(type);
    if (!status.isEmpty())
        query["status"] = kjson::jstr(status);
    if (!from.isEmpty())
        query["dfrom"] = kjson::jstr(from);
    if (!to.isEmpty())
        query["dto"] = kjson::jstr(to);
    query["page"] = page;
    query["translation_watch"] = "1";
    return query;
}

QString reportsFill(const QString &text, const QList<qint64> &values)
{
    QString out = text;
    qsizetype from = 0;
    // Each value takes the next placeholder: "%d of %d" with 12 and 3 first becomes "12 of %d",
    // the search moves on to position 2, and the second pass gives "12 of 3".
    for (qint64 value : values) {
        const qsizetype at = out.indexOf(QLatin1String("%d"), from);
        if (at < 0)
            break;
        const QString number = QString::number(value);
        out.replace(at, 2, number);
        // The filled value is never searched again.
        from = at + number.size();
    }
    return out;
}

QString reportsDateLabel(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("—");
    return QString(value).replace(QLatin1Char('-'), QLatin1Char('/'));
}

ReportsDateRange reportsDateRange(const QString &value, const QDateTime &now)
{
    ReportsDateRange range;
    range.first = QDate(2020, 1, 1);
    // 2,592,000 seconds are 30 days, so at noon on 2024-03-07 the last date is 2024-04-06.
    range.last = now.addSecs(2'592'000).date();
    QDate initial = QDate::fromString(value, Qt::ISODate);
    if (!initial.isValid())
        initial = now.date();
    // A stored 2019-05-01 opens on 2020-01-01. std::clamp requires that `first` is not later than
    // `last`, so a change to either bound must keep that order.
    range.initial = std::clamp(initial, range.first, range.last);
    return range;
}

QString reportsDateValue(QDate date)
{
    // An invalid date gives an empty text, which ReportsQuery::toJson leaves out when it stands in
    // `from` or `to`.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QList<qint64> reportsConfirmable(const QList<kjson::Object> &items)
{
    QList<qint64> ids;
    for (const kjson::Object &item : items) {
        if (kjson::isTrue(kjson::at(item, "bulk_confirmable")))
            ids.append(kjson::integer(kjson::at(item, "id")));
    }
    return ids;
}

QSet<qint64> reportsToggleAll(QSet<qint64> selected, const QList<kjson::Object> &items)
{
    const QList<qint64> ids = reportsConfirmable(items);
    if (ids.isEmpty())
        return selected;
    // Decided once, before the loop starts changing `selected`. With ids 4 and 7 confirmable, a
    // selection of {4, 9} becomes {4, 7, 9}, and a second call leaves {9}.
    const bool all =
        std::all_of(ids.begin(), ids.end(), [&](qint64 id) { return selected.contains(id); });
    for (qint64 id : ids) {
        if (all)
            selected.remove(id);
        else
            selected.insert(id);
    }
    return selected;
}

ReportsBulkSummary reportsBulkSummary(const ReportsPage &page, int done, int failed)
{
    ReportsBulkSummary summary;
    // The line for the number done is written even when that number is 0.
    summary.text = reportsFill(page.label(QStringLiteral("bulk_done")), {done});
    if (failed > 0) {
        summary.text +=
            QLatin1Char('\n') + reportsFill(page.label(QStringLiteral("bulk_failed")), {failed});
        summary.failed = true;
    }
    return summary;
}
