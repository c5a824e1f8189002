/*
 * Reads a table block's JSON and turns it into cell texts, filtered and sorted row lists, sort
 * marks, colours and CSV bytes. Search, sorting and export all reach a cell through `cell` and
 * `cellText`, so they work on the same text unless a cell brings its own `sort` value. `rows`
 * filters first and then sorts the kept copies with `mergeSort` over `less`. A caller may run
 * `searchTexts` beforehand to spare `rows` the cell conversions on each search. Nothing is kept
 * between calls except constant statics.
 */
#include "screens/pages/native_page_table_model.h"

#include "ui/theme/theme.h"

#include <QRegularExpression>
#include <QStringMatcher>

#include <cmath>

namespace npt {

namespace {

/// Between the cell texts of a row's search text.
constexpr QChar kSearchSeparator(u'\x1f');

// Drops everything but ASCII digits, dots and minus signs before parsing, so "$1,234.50" gives
// 1234.5. What is left must still be one number: "n/a" strips to nothing and "2-3" has a minus in
// the middle, so both give none.
std::optional<double> numberOf(const QString &value)
{
    // Static because `less` comes here twice per comparison and the pattern should be compiled
    // only once.
    static const QRegularExpression kNotNumber(QStringLiteral("[^0-9.\\-]"));
    QString stripped = value;
    stripped.remove(kNotNumber);
    bool ok = false;
    const double number = stripped.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

QColor tone(const QString &name)
{
    // Tone words are looked up first, so one wins over a colour name or CSS text with the same
    // spelling.
    if (const std::optional<KToneKind> kind = kToneKindIfKnown(name))
        return kPageTones.of(*kind).fg;
    static const QColor kBlue = KTone::kChosen;
    if (name == u"blue")
        return kBlue;
    if (name == u"green")
        return KTone::kGreen600;
    if (name == u"amber")
        return KTone::kAmber600;
    if (name == u"red")
        return KTone::kRed600;
    if (name == u"purple")
        return KTone::kViolet600;
    if (name == u"teal")
        return KTone::kTeal600;
    if (name == u"orange")
        return KTone::kOrange600;
    if (name == u"slate")
        return KTone::kSlate600;
    return KTheme::fromCss(name, kBlue);
}

bool hasLink(const kjson::Object &item)
{
    return !kjson::plainStr(kjson::at(item, "route")).isEmpty() ||
           !kjson::plainStr(kjson::at(item, "web_url")).isEmpty();
}

const kjson::Value *cell(const kjson::Object &row, const QString &key)
{
    // A row without a `cells` map gives null here, which `cellText` turns into an empty text.
    const kjson::Object *cells = kjson::obj(kjson::at(row, "cells"));
    if (!cells)
        return nullptr;
    // Column keys are short ASCII names: looked up without an allocation per cell.
    constexpr qsizetype kShort = 64;
    if (key.size() <= kShort) {
        char ascii[kShort];
        bool plain = true;
        for (qsizetype i = 0; i < key.size() && plain; ++i) {
            const char16_t unit = key.at(i).unicode();
            // The loop stops at the first non-ASCII unit. The cut-off char stored for it is not
            // used, because the key then takes the UTF-8 path below.
            plain = unit < 0x80;
            ascii[i] = char(unit);
        }
        if (plain)
            return kjson::at(*cells, std::string_view(ascii, size_t(key.size())));
    }
    // Kept in a local because the string view points into its bytes during the lookup.
    const QByteArray utf8 = key.toUtf8();
    return kjson::at(*cells, std::string_view(utf8.constData(), size_t(utf8.size())));
}

QString cellText(const kjson::Object &row, const QString &key)
{
    const kjson::Value *value = cell(row, key);
    if (!value)
        return {};
    if (const kjson::Object *map = kjson::obj(value)) {
        // Only a missing or null `text` falls back to `label`: {"text": null, "label": "Paid"}
        // gives "Paid", while an empty `text` stays empty.
        if (const kjson::Value *t = kjson::at(*map, "text"); t && !t->is_null())
            return kjson::plainStr(t);
        return kjson::plainStr(kjson::at(*map, "label"));
    }
    return kjson::plainStr(value);
}

QString sortValue(const kjson::Object &row, const QString &key)
{
    // Lets a cell be ordered by something other than what it shows: one showing "1.2K" with a
    // `sort` of 1200 is ordered by 1200. The result is still text; `less` parses it for numeric
    // columns.
    if (const kjson::Object *map = kjson::obj(cell(row, key)))
        if (const kjson::Value *sort = kjson::at(*map, "sort"); sort && !sort->is_null())
            return kjson::plainStr(sort);
    return cellText(row, key);
}

std::optional<QColor> cellColor(const kjson::Object &row, const QString &key)
{
    // No colour is reported as none instead of the blue that `tone` falls back to, so callers can
    // tell the two apart.
    if (const kjson::Object *map = kjson::obj(cell(row, key)))
        if (const kjson::Value *color = kjson::at(*map, "color"); color && !color->is_null())
            return tone(kjson::plainStr(color));
    return std::nullopt;
}

bool numericKind(const QString &kind)
{
    return kind == u"number" || kind == u"money";
}

Qt::Alignment alignment(const area::pages::NativePageColumn &column)
{
    QString align = column.align;
    // The numeric default applies only to an empty `align`. A money column with an unknown word
    // there ends up on the left, not on the right.
    if (align.isEmpty() && numericKind(column.kind))
        align = QStringLiteral("right");
    if (align == u"right")
        return Qt::AlignRight;
    if (align == u"center")
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

bool less(const kjson::Object &a, const kjson::Object &b, const QString &key, const QString &kind)
{
    const QString sa = sortValue(a, key);
    const QString sb = sortValue(b, key);
    if (numericKind(kind)) {
        const std::optional<double> na = numberOf(sa);
        const std::optional<double> nb = numberOf(sb);
        // Both sides must parse, else the pair is compared as text. In one numeric column "9" is
        // before "10" as numbers, while "10" is before "2-3" and "2-3" before "9" as texts. That
        // is a circle, which `std::sort` does not allow.
        if (na && nb)
            return *na < *nb;
    }
    return QString::compare(sa, sb, Qt::CaseSensitive) < 0;
}

void mergeSort(QList<kjson::Object> &rows,
               const std::function<bool(const kjson::Object &, const kjson::Object &)> &before)
{
    const qsizetype n = rows.size();
    if (n < 2)
        return;
    // Bottom-up: runs of `width` merged pairwise into a buffer. Every index stays inside its
    // run whatever `before` answers, and a later row moves ahead only when it is strictly
    // before, so equal rows keep their order.
    QList<kjson::Object> buffer(n);
    // The two lists swap roles after each pass, so the sorted rows may end in either one. Two rows
    // take one pass and end in the buffer; three rows take two passes and end back in `rows`.
    QList<kjson::Object> *from = &rows;
    QList<kjson::Object> *to = &buffer;
    for (qsizetype width = 1; width < n; width *= 2) {
        for (qsizetype left = 0; left < n; left += 2 * width) {
            // Both ends are clamped to the list. With 5 rows and a width of 2, the last run starts
            // at 4 and has `mid` and `right` at 5, so it is carried over unmerged.
            const qsizetype mid = std::min(left + width, n);
            const qsizetype right = std::min(left + 2 * width, n);
            qsizetype i = left;
            qsizetype j = mid;
            qsizetype k = left;
            while (i < mid && j < right) {
                // Both rows are compared before either is moved, so `before` is not handed a
                // moved-from row.
                if (before((*from)[j], (*from)[i]))
                    (*to)[k++] = std::move((*from)[j++]);
                else
                    (*to)[k++] = std::move((*from)[i++]);
            }
            while (i < mid)
                (*to)[k++] = std::move((*from)[i++]);
            while (j < right)
                (*to)[k++] = std::move((*from)[j++]);
        }
        std::swap(from, to);
    }
    // After an odd number of passes the result lies in the buffer and has to be moved back to the
    // caller's list.
    if (from != &rows)
        rows = std::move(*from);
}

QStringList searchTexts(const kjson::Object &table)
{
    QStringList keys;
    for (const kjson::Object &column : kjson::objects(kjson::at(table, "columns")))
        keys.append(kjson::plainStr(kjson::at(column, "key")));
    QStringList out;
    const kjson::Array *all = kjson::arr(kjson::at(table, "rows"));
    if (!all)
        return out;
    out.reserve(qsizetype(all->size()));
    for (const kjson::Value &entry : *all) {
        QString joined;
        if (const kjson::Object *row = entry.if_object()) {
            for (qsizetype k = 0; k < keys.size(); ++k) {
                // The separator is added for empty cells too and keeps neighbours apart: cells
                // "ab" and "cd" do not match a search for "bc".
                if (k)
                    joined += kSearchSeparator;
                joined += cellText(*row, keys[k]);
            }
        }
        out.append(joined);
    }
    return out;
}

QList<kjson::Object> rows(qint64 block, const kjson::Object &table, const QString &search,
                          const std::optional<NativePageSort> &sort, const QStringList *texts)
{
    const QList<kjson::Object> columns = kjson::objects(kjson::at(table, "columns"));
    const QString needle = search.trimmed();
    QList<kjson::Object> out;
    const kjson::Array *all = kjson::arr(kjson::at(table, "rows"));
    if (needle.isEmpty()) {
        out = kjson::objects(kjson::at(table, "rows"));
    } else if (all && texts && texts->size() == qsizetype(all->size()) &&
               !needle.contains(kSearchSeparator)) {
        // A needle without the separator matches a joined text only inside one cell text.
        const QStringMatcher matcher(needle, Qt::CaseInsensitive);
        qsizetype index = 0;
        for (const kjson::Value &entry : *all) {
            const kjson::Object *row = entry.if_object();
            if (row && matcher.indexIn((*texts)[index]) >= 0)
                out.append(*row);
            // Counts entries that are not maps as well, since `searchTexts` holds a text for those
            // too. Skipping them would pair later rows with the wrong text.
            ++index;
        }
    } else if (all) {
        // Only the kept rows are copied: a keystroke over thousands of rows stays cheap.
        QStringList keys;
        for (const kjson::Object &column : columns)
            keys.append(kjson::plainStr(kjson::at(column, "key")));
        for (const kjson::Value &entry : *all) {
            const kjson::Object *row = entry.if_object();
            if (!row)
                continue;
            for (const QString &key : keys) {
                if (cellText(*row, key).contains(needle, Qt::CaseInsensitive)) {
                    out.append(*row);
                    // One matching cell is enough; going on would add the row again for each
                    // further match.
                    break;
                }
            }
        }
    }
    if (!sort || sort->block != block)
        return out;
    // Stays empty when no column has the sorted key, and the rows are then compared as text.
    QString kind;
    for (const kjson::Object &column : columns)
        if (kjson::plainStr(kjson::at(column, "key")) == sort->column)
            kind = kjson::plainStr(kjson::at(column, "kind"));
    const QString key = sort->column;
    const bool ascending = sort->ascending;
    mergeSort(out, [&](const kjson::Object &a, const kjson::Object &b) {
        // Descending swaps the arguments instead of negating the answer. A negated `less` would be
        // true for equal rows and turn their order around.
        return ascending ? less(a, b, key, kind) : less(b, a, key, kind);
    });
    return out;
}

std::optional<ServerSort> serverSort(const kjson::Object &page, const QString &pagination)
{
    return area::pages::nativeServerSort(page, pagination);
}

QString sortMark(qint64 block, const area::pages::NativePageColumn &column,
                 const std::optional<ServerSort> &server, const std::optional<NativePageSort> &sort)
{
    if (!column.sortable)
        return {};
    const QString &sortKey = column.sortKey;
    static const QString kUp = QStringLiteral(" ▲");
    static const QString kDown = QStringLiteral(" ▼");
    // The server's sort is checked before the local one. A column without a sort key cannot match
    // it, and any direction other than "asc" shows the down mark.
    if (server && !sortKey.isEmpty() && sortKey == server->key)
        return server->direction == u"asc" ? kUp : kDown;
    if (sort && sort->block == block && sort->column == column.key)
        return sort->ascending ? kUp : kDown;
    return {};
}

QString csvField(const QString &value)
{
    // Matches signed, grouped, currency and percent numbers such as "-1,234.50" or "+5%", so that
    // they are exported without an apostrophe although they start with a formula sign.
    static const QRegularExpression kNumber(QString::fromUtf8(
        "^[+-]?(?:[¥￥$€£₱₫₩]\\s*)?(?:(?:\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.\\d*)?|\\.\\d+)"
        "(?:[eE][+-]?\\d+)?%?$"));
    QString out = value;
    qsizetype start = 0;
    while (start < value.size() && value.at(start).isSpace())
        ++start;
    // Leading spaces are skipped for the check only: "  =A1" is still recognised and becomes "'
    // =A1" with its spaces kept.
    const QString lead = value.mid(start);
    if (!kNumber.match(lead).hasMatch() && !lead.isEmpty() &&
        QStringLiteral("=+@-").contains(lead.at(0)))
        out.prepend(QLatin1Char('\''));
    if (out.contains(QLatin1Char('"')) || out.contains(QLatin1Char(',')) ||
        out.contains(QLatin1Char('\n')) || out.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer pair is added, else the outer ones would be
        // doubled too. The field =A1,"x" first gets its apostrophe and ends as "'=A1,""x""".
        out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        out = QLatin1Char('"') + out + QLatin1Char('"');
    }
    return out;
}

QByteArray csv(const QList<area::pages::NativePageColumn> &columns,
               const QList<kjson::Object> &rows)
{
    QString body;
    QStringList fields;
    for (const area::pages::NativePageColumn &column : columns)
        fields.append(csvField(column.label));
    body += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const kjson::Object &row : rows) {
        fields.clear();
        for (const area::pages::NativePageColumn &column : columns)
            fields.append(csvField(cellText(row, column.key)));
        body += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // The mark is added as raw bytes in front of the UTF-8 text; spreadsheet programs use it to
    // recognise the encoding. A table without rows still yields its label line.
    return QByteArray("\xEF\xBB\xBF") + body.toUtf8();
}

QString csvFileName(const QString &title)
{
    QString name = title;
    // These characters are not allowed in Windows file names. Each becomes a space, so "Q1: a/b"
    // gives "Q1  a b.csv".
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        name.replace(c, QLatin1Char(' '));
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("BRISEL.csv") : name + QStringLiteral(".csv");
}

} // namespace npt
