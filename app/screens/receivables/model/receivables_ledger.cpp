#include "screens/receivables/model/receivables_ledger.h"
#include "core/json_read.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace rvledgermodel {

bool isSettleable(const kjson::Object &row)
{
    return kjson::isTrue(row, "can_settle") || kjson::isTrue(row, "can_edit");
}

} // namespace rvledgermodel

// ---- readers

QString rvread::str(const kjson::Value *value)
{
    return kjson::str(value);
}

double rvread::num(const kjson::Value *value)
{
    bool ok = false;
    const double parsed = kjson::str(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : 0.0;
}

QString rvread::externalMark(const kjson::Object &destination)
{
    const QString route = kjson::str(destination, "route");
    return route == u"web" || route == u"browser" ? QStringLiteral(" ↗") : QString();
}

// ---- rows and filters

RvRow RvRow::fromJson(const kjson::Object &row)
{
    RvRow out;
    out.data = row;
    out.key = kjson::str(row, "key");
    out.kind = kjson::str(row, "kind");
    out.statusGroup = kjson::str(row, "status_group");
    out.source = kjson::str(row, "source");
    out.search = kjson::str(row, "search").toLower();
    out.selectable = rvledgermodel::isSettleable(row);
    return out;
}

QStringList RvFilter::tokens(const QString &search)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return search.toLower().trimmed().split(blanks, Qt::SkipEmptyParts);
}

bool RvFilter::passes(const RvRow &row, const QStringList &tokens) const
{
    if (status != u"all" && row.statusGroup != status)
        return false;
    if (source != u"all" && row.source != source)
        return false;
    if (kind != u"all" && row.kind != kind)
        return false;
    for (const QString &token : tokens) {
        if (!row.search.contains(token))
            return false;
    }
    return true;
}

QList<int> RvFilter::apply(const QList<RvRow> &rows) const
{
    const QStringList words = tokens(search);
    QList<int> out;
    out.reserve(rows.size());
    for (int i = 0; i < int(rows.size()); ++i) {
        if (passes(rows[i], words))
            out.append(i);
    }
    return out;
}

RvPaging RvPaging::of(int count, int pageSize, int storedPage)
{
    RvPaging p;
    p.count = std::max(0, count);
    p.pageSize = std::max(0, pageSize);
    p.pages = p.pageSize == 0 ? 1 : std::max(1, (p.count + p.pageSize - 1) / p.pageSize);
    p.page = std::clamp(storedPage, 1, p.pages);
    if (p.pageSize == 0) {
        p.from = 0;
        p.shown = p.count;
        p.first = p.count == 0 ? 0 : 1;
        p.last = p.count;
    } else {
        p.from = std::min(p.count, p.pageSize * (p.page - 1));
        p.shown = std::min(p.pageSize, p.count - p.from);
        p.first = p.count == 0 ? 0 : p.from + 1;
        p.last = std::min(p.pageSize * p.page, p.count);
    }
    return p;
}

// ---- selection

RvSelectAll rvselect::state(const QList<RvRow> &rows, const QList<int> &shown,
                            const QSet<QString> &selection)
{
    bool any = false;
    bool all = true;
    for (const int i : shown) {
        if (!rows[i].selectable)
            continue;
        any = true;
        if (!selection.contains(rows[i].key))
            all = false;
    }
    if (any && all)
        return RvSelectAll::Checked;
    return selection.isEmpty() ? RvSelectAll::Unchecked : RvSelectAll::Mixed;
}

void rvselect::press(const QList<RvRow> &rows, const QList<int> &shown, QSet<QString> &selection)
{
    const bool allSelected = state(rows, shown, selection) == RvSelectAll::Checked;
    for (const int i : shown) {
        if (!rows[i].selectable)
            continue;
        if (allSelected)
            selection.remove(rows[i].key);
        else
            selection.insert(rows[i].key);
    }
}

QStringList rvselect::ids(const QList<RvRow> &rows, const QSet<QString> &selection)
{
    QStringList out;
    for (const RvRow &row : rows) {
        if (selection.contains(row.key))
            out.append(row.key);
    }
    return out;
}

// ---- dialog checks

double rvcheck::amountValue(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

rvcheck::Amount rvcheck::amount(const QString &text, double balance)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return Amount::Required;
    if (value - balance > 0.00001)
        return Amount::ExceedsBalance;
    return Amount::Ok;
}

bool rvcheck::date(const QString &text)
{
    // The parsed value's canonical text ("2024-02-03T10:00:00.000") must begin with the typed
    // text: a date that rolls over (30 February, hour 24) or a looser spelling is refused.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:T(\\d{2})(?::(\\d{2})(?::(\\d{2})(?:\\.(\\d{"
                       "1,6}))?)?)?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    if (!QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid())
        return false;
    const auto within = [&m](int group, int below) {
        return !m.hasCaptured(group) || m.captured(group).isEmpty() ||
               m.captured(group).toInt() < below;
    };
    return within(4, 24) && within(5, 60) && within(6, 60);
}

QString rvcheck::twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}
