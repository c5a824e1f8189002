/*
 * Does the arithmetic and text work behind the receipt ledger: formats money, reads and shifts
 * months, filters rows by department, groups them by payment and adds them up. The small helpers
 * in the first namespace check and read characters or sum rows; the public functions combine them.
 * `ledger` is the central one: a single pass over the rows fills the groups and the sums together,
 * and `ledgerGroups` just takes its groups. Nothing is kept between calls, but the groups point
 * into the rows they were given.
 */
#include "screens/financial_receipts/model/receipt_ledger.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace receipt_ledger {

/// A string member as a view (none for another kind).
std::string_view stringOf(const kjson::Object &row, std::string_view key)
{
    // The view points into the row's own string, so it holds only while the row lives unchanged. A
    // missing member and one of another kind both give an empty view.
    const kjson::Value *value = kjson::at(row, key);
    if (!value || !value->is_string())
        return {};
    const boost::json::string &s = value->get_string();
    return {s.data(), s.size()};
}

/// The two-digit number of `text` at `from`, or -1.
int twoDigits(const QString &text, int from)
{
    // There is no length check here: the caller must know that `from` and `from + 1` lie inside
    // the text. `initialMonth` tests the shape first.
    const QChar a = text.at(from);
    const QChar b = text.at(from + 1);
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

// Accepts ASCII digits alone, so full-width digits fail. The range must lie inside the text, which
// is why callers compare the size first.
bool allDigits(const QString &text, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    return true;
}

/// Year and month of a month text as the period reads them: characters 1–4 and 6–7, each
/// today's when it does not read as an integer.
std::pair<int, int> yearMonth(const QString &month, QDate today)
{
    // "2025-4" reads as 2025 and 4, and an empty text gives today's year and month. The month is
    // not limited to 1–12 here.
    bool yearOk = false;
    const int year = month.mid(0, 4).toInt(&yearOk);
    bool monthOk = false;
    const int number = month.mid(5, 2).toInt(&monthOk);
    return {yearOk ? year : today.year(), monthOk ? number : today.month()};
}

/// The first day of month `month` of `year`, months outside 1–12 carried into other years.
QDate firstDay(int year, int month)
{
    // Months are counted in one row from year 0, so a shift crosses years by itself: 2025 with
    // month 13 is 24312, which gives 2026 and month 1. Division truncates towards zero, hence the
    // 11 taken off a negative index to round it down instead.
    const int index = year * 12 + (month - 1);
    const int y = index >= 0 ? index / 12 : (index - 11) / 12;
    const int m = index - y * 12 + 1;
    return QDate(y, m, 1);
}

// The width is a minimum: shorter numbers get leading zeros, longer ones are not cut.
QString pad(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// `get` turns a list entry into a row, so lists of rows and lists of pointers share this loop. The
// net is gathered unrounded and rounded once at the end; rounding at each row would let small
// errors add up.
template <typename Rows, typename Get>
receipts::Sums sumsOf(const Rows &rows, Get get)
{
    receipts::Sums sums;
    double net = 0;
    for (const auto &entry : rows) {
        const kjson::Object &row = get(entry);
        const double amount = kjson::real(kjson::at(row, "amount"));
        const double tax = kjson::real(kjson::at(row, "tax_amount"));
        sums.amount += amount;
        sums.taxAmount += tax;
        net += amount;
        net -= tax;
    }
    sums.net = receipts::roundCents(net);
    sums.count = int(rows.size());
    return sums;
}

} // namespace receipt_ledger

namespace rl = receipt_ledger;

namespace receipts {

// Infinity and NaN become 0.
double roundCents(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    // std::round takes halves away from zero.
    return std::round(value * 100.0) / 100.0;
}

QString money(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("0");
    // The sign is set aside and the digits are built from whole cents: 1234.5 becomes 123450
    // cents, then "1234" and 50, and comes out as "1,234.5".
    const bool negative = amount < 0;
    const double cents = std::round(std::fabs(amount) * 100.0);
    // Whole yen and cents as exact integers while they fit; beyond that the cents are lost in
    // the double's precision anyway.
    QString whole;
    int fraction = 0;
    if (cents < 9.0e15) {
        const qint64 all = qint64(cents);
        whole = QString::number(all / 100);
        fraction = int(all % 100);
    } else {
        whole = QString::number(std::floor(cents / 100.0), 'f', 0);
    }
    QString grouped;
    grouped.reserve(whole.size() + whole.size() / 3 + 4);
    // The length of the short first group. "1234567" has 7 digits, so `lead` is 1 and commas go in
    // before positions 1 and 4: "1,234,567". With six digits `lead` is 0, and the test for `i > 0`
    // keeps a comma from the front.
    const int lead = int(whole.size()) % 3;
    for (int i = 0; i < whole.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0)
            grouped.append(QLatin1Char(','));
        grouped.append(whole.at(i));
    }
    if (fraction != 0) {
        grouped.append(QLatin1Char('.'));
        // 50 cents shows as ".5", 5 cents as ".05".
        if (fraction % 10 == 0)
            grouped.append(QChar(u'0' + fraction / 10));
        else
            grouped.append(rl::pad(fraction, 2));
    }
    // An amount that rounds to nothing gets no sign: -0.001 shows as "0".
    if (negative && (fraction != 0 || whole != QLatin1String("0")))
        grouped.prepend(QLatin1Char('-'));
    return grouped;
}

QString cardDay(const QString &date)
{
    const QStringList parts = date.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return date;
    auto shown = [](const QString &part) {
        bool ok = false;
        const qint64 value = part.toLongLong(&ok);
        return ok ? QString::number(value) : part;
    };
    return shown(parts.at(1)) + QLatin1Char('/') + shown(parts.at(2));
}

QString monthOf(QDate date)
{
    return rl::pad(date.year(), 4) + QLatin1Char('-') + rl::pad(date.month(), 2);
}

bool isMonthText(const QString &value)
{
    // The size is compared first because the character reads after it need seven characters.
    return value.size() == 7 && rl::allDigits(value, 0, 4) && value.at(4) == u'-' &&
           rl::allDigits(value, 5, 2);
}

Period monthRange(const QString &month, QDate today)
{
    const auto [year, number] = rl::yearMonth(month, today);
    // The day before the first of the next month is the last day, leap years included: "2024-02"
    // gives the 29th.
    const QDate last = rl::firstDay(year, number + 1).addDays(-1);
    const QString prefix = rl::pad(year, 4) + QLatin1Char('-') + rl::pad(number, 2);
    return {prefix + QStringLiteral("-01"), prefix + QLatin1Char('-') + rl::pad(last.day(), 2)};
}

QString shiftMonth(const QString &month, int shift, QDate today)
{
    const auto [year, number] = rl::yearMonth(month, today);
    // "2025-01" shifted by -1 asks for month 0 of 2025, which `firstDay` turns into "2024-12".
    return monthOf(rl::firstDay(year, number + shift));
}

QString initialMonth(const kjson::Object &args, QDate today)
{
    const QString month = kjson::str(args, "month");
    if (isMonthText(month)) {
        const int m = rl::twoDigits(month, 5);
        if (m >= 1 && m <= 12)
            return month;
    }
    const QString from = kjson::str(args, "from");
    if (from.size() == 10 && rl::allDigits(from, 0, 4) && from.at(4) == u'-' &&
        from.at(7) == u'-' && rl::allDigits(from, 5, 2) && rl::allDigits(from, 8, 2)) {
        const int m = rl::twoDigits(from, 5);
        if (m >= 1 && m <= 12)
            return from.left(7);
    }
    return monthOf(today);
}

QList<kjson::Object> departmentRows(const QList<kjson::Object> &rows, const QString &code)
{
    if (code == QLatin1String("all"))
        return rows;
    QList<kjson::Object> out;
    for (const kjson::Object &row : rows)
        if (kjson::str(row, "expense_department") == code)
            out.append(row);
    return out;
}

int departmentCount(const QList<kjson::Object> &rows, const QString &code)
{
    // Uses the same test as `departmentRows`, so the count equals the size of that list without
    // copying rows.
    if (code == QLatin1String("all"))
        return int(rows.size());
    int count = 0;
    for (const kjson::Object &row : rows)
        if (kjson::str(row, "expense_department") == code)
            ++count;
    return count;
}

QList<LedgerGroup> ledgerGroups(const QList<kjson::Object> &rows, const QString &cashLabel,
                                const QString &unclassifiedLabel)
{
    return ledger(rows, cashLabel, unclassifiedLabel).groups;
}

Ledger ledger(const QList<kjson::Object> &rows, const QString &cashLabel,
              const QString &unclassifiedLabel)
{
    Ledger out;
    QList<LedgerGroup> &groups = out.groups;
    double net = 0;
    // Groups in first-use order; the brand (UTF-8) finds a card group without building its
    // key for every row.
    // The brand of each group as the rows hold it (views into the rows, which outlive this).
    std::vector<std::string_view> brands;
    // Brands that are not JSON texts (123), each in a place of its own.
    std::vector<std::unique_ptr<std::string>> ownBrands;
    // Positions in `groups`, -1 until the first row of that kind, so a group exists only when it
    // has a row. `brands` runs parallel to `groups`: whoever appends to one must append to the
    // other, or the lookups by index go wrong.
    int cash = -1;
    int none = -1;
    int last = -1; // the card group of the previous card row
    for (const kjson::Object &row : rows) {
        int at = -1;
        const std::string_view kind = rl::stringOf(row, "payment_type");
        if (kind == "cash") {
            if (cash < 0) {
                cash = int(groups.size());
                groups.append({QStringLiteral("cash"), cashLabel, LedgerGroup::Cash, {}, 0, 0});
                brands.emplace_back();
            }
            at = cash;
        } else if (kind == "card") {
            std::string_view brand;
            const kjson::Value *brandValue = kjson::at(row, "card_brand");
            if (brandValue && brandValue->is_string()) {
                brand = std::string_view(brandValue->get_string().data(),
                                         brandValue->get_string().size());
            } else if (brandValue && !brandValue->is_null()) {
                // Each text sits in its own allocation because the views must stay valid while the
                // vector grows; a short string moved with its vector would take its characters
                // along.
                ownBrands.push_back(
                    std::make_unique<std::string>(kjson::str(brandValue).toStdString()));
                brand = *ownBrands.back();
            }
            // A missing, null or empty brand shares one group with the brand text "Card".
            if (brand.empty())
                brand = "Card";
            // The group of the previous card row is tried before the search through the groups.
            if (last >= 0 && brands.at(size_t(last)) == brand) {
                at = last;
            } else {
                for (int i = 0; i < int(groups.size()); ++i)
                    if (groups.at(i).order == LedgerGroup::Card && brands.at(size_t(i)) == brand) {
                        at = i;
                        break;
                    }
            }
            if (at < 0) {
                at = int(groups.size());
                const QString label = QString::fromUtf8(brand.data(), qsizetype(brand.size()));
                groups.append(
                    {QStringLiteral("card:") + label, label, LedgerGroup::Card, {}, 0, 0});
                brands.push_back(brand);
            }
            last = at;
        } else {
            if (none < 0) {
                none = int(groups.size());
                groups.append({QStringLiteral("none"),
                               unclassifiedLabel,
                               LedgerGroup::Unclassified,
                               {},
                               0,
                               0});
                brands.emplace_back();
            }
            at = none;
        }
        // Fetched anew for each row, since appending a group may move the others.
        LedgerGroup &group = groups[at];
        group.rows.append(&row);
        const double amount = kjson::real(kjson::at(row, "amount"));
        const double tax = kjson::real(kjson::at(row, "tax_amount"));
        group.amount += amount;
        group.taxAmount += tax;
        out.sums.amount += amount;
        out.sums.taxAmount += tax;
        net += amount;
        net -= tax;
    }
    out.sums.net = roundCents(net);
    out.sums.count = int(rows.size());
    // Sorting comes last: `brands` and the remembered positions follow first-use order and no
    // longer match afterwards.
    std::stable_sort(groups.begin(), groups.end(), [](const LedgerGroup &a, const LedgerGroup &b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.label < b.label;
    });
    return out;
}

Sums rowSums(const QList<kjson::Object> &rows)
{
    return rl::sumsOf(rows, [](const kjson::Object &row) -> const kjson::Object & { return row; });
}

Sums rowSums(const QList<const kjson::Object *> &rows)
{
    return rl::sumsOf(rows, [](const kjson::Object *row) -> const kjson::Object & { return *row; });
}

QList<double> runningBalances(const QList<const kjson::Object *> &rows)
{
    QList<double> out;
    out.reserve(rows.size());
    double balance = 0;
    for (const kjson::Object *row : rows) {
        // Tax plays no part: amounts of 100, -30 and 50 give 100, 70 and 120.
        balance += kjson::real(kjson::at(*row, "amount"));
        out.append(balance);
    }
    return out;
}

} // namespace receipts
