#include "viewers/viewer_sheets.h"

#include "viewers/viewer_package.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

const std::optional<SheetCell> *SheetTab::at(int row, int col) const
{
    if (row < 0 || col < 0 || row >= rows.size() || col >= rows.at(row).size())
        return nullptr;
    return &rows.at(row).at(col);
}

// --- Formatting -----------------------------------------------------------------------------

SheetFormat sheetFormatKind(int id, const QString &code)
{
    if (id >= 14 && id <= 17)
        return {.date = true};
    if (id == 22)
        return {.date = true, .time = true};
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return {.time = true};
    if (id == 9 || id == 10)
        return {.percent = true};
    if (code.isEmpty())
        return {};
    // Quoted literals, bracketed tags ([Red], [$-409]) and escaped characters say nothing
    // about what the number is.
    QString plain;
    plain.reserve(code.size());
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            i = close < 0 ? code.size() : close;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            i = close < 0 ? code.size() : close;
        } else if (c == u'\\') {
            ++i;
        } else {
            plain.append(c.toLower());
        }
    }
    if (plain.contains(QLatin1String("general")))
        return {};
    SheetFormat format;
    format.date = plain.contains(u'd') || plain.contains(u'y');
    format.time = plain.contains(u'h') || plain.contains(u's');
    format.percent = !format.date && !format.time && plain.contains(u'%');
    return format;
}

QString sheetNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // 15 significant digits, in fixed notation for decimal exponents from -6 to 14 (0.0000015),
    // else with an exponent written without padding ("1e+15", "1.5e-7").
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const QString scientific = QString::fromLatin1(buffer);
    const qsizetype e = scientific.indexOf(u'e');
    const int exponent = scientific.mid(e + 1).toInt();
    QString mantissa;
    QString exponentPart;
    if (exponent >= -6 && exponent < 15) {
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, 14 - exponent), value);
        mantissa = QString::fromLatin1(buffer);
    } else {
        mantissa = scientific.left(e);
        exponentPart = (exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+")) +
                       QString::number(std::abs(exponent));
    }
    if (mantissa.contains(u'.')) {
        while (mantissa.endsWith(u'0'))
            mantissa.chop(1);
        if (mantissa.endsWith(u'.'))
            mantissa.chop(1);
    }
    return mantissa + exponentPart;
}

QString sheetDateText(bool date1904, bool dateOnly, bool withTime, double serial)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465)
        return sheetNumberText(serial);
    const QDateTime base(date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const QDateTime at = base.addMSecs(std::llround(serial * 86400000.0));
    const QString date = at.toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = at.toString(QStringLiteral("HH:mm"));
    if (withTime && serial < 1)
        return time;
    if (!withTime || dateOnly)
        return date;
    return date + u' ' + time;
}

std::optional<std::pair<int, int>> sheetCellRef(QStringView ref)
{
    static const QRegularExpression pattern(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?(\\d{1,7})$"));
    const QRegularExpressionMatch match = pattern.match(ref.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    int col = 0;
    for (const QChar c : match.capturedView(1))
        col = col * 26 + (c.toUpper().unicode() - u'A' + 1);
    const int row = match.capturedView(2).toInt();
    if (row < 1)
        return std::nullopt;
    return std::pair{row - 1, col - 1};
}

QString sheetColumnName(int index)
{
    QString name;
    for (qint64 n = qint64(index) + 1; n >= 1; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + int((n - 1) % 26)));
    return name;
}

// --- Workbooks ------------------------------------------------------------------------------

namespace {

struct KWorkbookSheet {
    QString name;
    QString state;
    QString relation;
};

// Resolves a relationship target against "xl".
QString sheetPartPath(const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList segments{QStringLiteral("xl")};
    for (const QString &segment : target.split(u'/')) {
        if (segment == u"..") {
            if (!segments.isEmpty())
                segments.removeLast();
        } else if (!segment.isEmpty() && segment != u".") {
            segments.append(segment);
        }
    }
    return segments.join(u'/');
}

std::optional<kpkg::XmlWalk> sheetXml(kpkg::Package &package, const QString &path)
{
    const qint64 index = package.find(path);
    if (index < 0)
        return std::nullopt;
    return std::optional<kpkg::XmlWalk>(std::in_place, package.open(index));
}

// Collects the text of a rich-text element (`si`, `is`) at `depth`: its `t` children and the
// `t` children of its `r` runs; phonetic runs and properties are left out.
class KRichText {
public:
    void start(int depth)
    {
        m_depth = depth;
        m_text.clear();
        m_capture = 0;
    }
    // Feeds one token of the walk while inside the element.
    void feed(const kpkg::XmlWalk &walk)
    {
        if (walk.isStart() && m_capture == 0 && walk.name() == u"t") {
            const int d = walk.depth() - m_depth;
            if (d == 1 || (d == 2 && m_inRun))
                m_capture = walk.depth();
        } else if (walk.isStart() && walk.depth() == m_depth + 1 && walk.name() == u"r") {
            m_inRun = true;
        } else if (walk.isText() && m_capture > 0) {
            m_text += walk.text();
        } else if (walk.isEnd()) {
            if (walk.depth() == m_capture)
                m_capture = 0;
            if (walk.depth() == m_depth + 1)
                m_inRun = false;
        }
    }
    [[nodiscard]] const QString &text() const { return m_text; }

private:
    int m_depth = 0;
    int m_capture = 0;
    bool m_inRun = false;
    QString m_text;
};

int parseIntOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

struct KSheetContext {
    const QStringList *shared;
    const QList<SheetFormat> *styles;
    bool date1904;
};

std::optional<SheetCell> sheetCellOf(const QString &type, const QString &value, bool hasInline,
                                     const QString &inlineText, const QString &style,
                                     const KSheetContext &context)
{
    if (type == u"s") {
        bool ok = false;
        const qint64 index = value.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= context.shared->size())
            return std::nullopt;
        return SheetCell{context.shared->at(qsizetype(index)), false};
    }
    if (type == u"inlineStr")
        return hasInline ? std::optional(SheetCell{inlineText, false}) : std::nullopt;
    if (type == u"b")
        return SheetCell{value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), false};
    if (type == u"str" || type == u"e")
        return SheetCell{value, false};
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        if (value.isEmpty())
            return std::nullopt;
        return SheetCell{value, false};
    }
    const int styleIndex = parseIntOr(style, 0);
    const SheetFormat format = styleIndex >= 0 && styleIndex < context.styles->size()
                                   ? context.styles->at(styleIndex)
                                   : SheetFormat{};
    QString text;
    if (format.date || format.time) {
        text = sheetDateText(context.date1904, !format.time, format.time, number);
    } else if (format.percent) {
        const double percent = QString::number(number * 100, 'g', 12).toDouble();
        text = sheetNumberText(percent) + u'%';
    } else {
        text = sheetNumberText(number);
    }
    return SheetCell{text, true};
}

// Takes the cells of a grid of `rows` × `cols` from the workbook's budget; "too_big" past it.
void chargeGrid(qint64 &left, qint64 rows, qint64 cols)
{
    const qint64 grid = rows * cols;
    if (grid > left)
        kpkg::fail("too_big");
    left -= grid;
}

SheetTab readWorksheet(kpkg::XmlWalk &walk, const QString &name, const KSheetContext &context,
                       qint64 &gridLeft)
{
    SheetTab tab;
    tab.name = name;
    // Cells in document order; a cell named twice keeps its last value.
    struct Placed {
        int row;
        int col;
        SheetCell cell;
    };
    std::vector<Placed> cells;
    int maxRow = -1;
    int maxCol = -1;
    bool dataSeen = false;
    int dataDepth = 0; // depth of the first sheetData while inside it
    bool rowsStopped = false;
    int rowIndex = -1;
    bool inRow = false;
    int colIndex = -1;
    // The cell being read.
    int cellDepth = 0;
    int cellCol = 0;
    QString cellType, cellStyle, cellValue;
    bool valueSeen = false;
    int valueDepth = 0;
    bool inlineSeen = false;
    int inlineDepth = 0;
    KRichText inlineText;

    while (walk.next()) {
        const int depth = walk.depth();
        if (walk.isStart()) {
            const QStringView local = walk.name();
            if (local == u"col") {
                bool a = false, b = false, c = false;
                const int min = walk.attr(u"min").toInt(&a);
                const int max = walk.attr(u"max").toInt(&b);
                const double width = walk.attr(u"width").toDouble(&c);
                if (a && b && c && std::isfinite(width)) {
                    for (int i = std::max(min - 1, 0); i < std::min(max, ksheet::kMaxCols); ++i)
                        tab.colWidths.insert(i, width);
                }
            }
            if (cellDepth > 0) {
                if (inlineDepth > 0) {
                    inlineText.feed(walk);
                } else if (depth == cellDepth + 1 && local == u"v" && !valueSeen) {
                    valueSeen = true;
                    valueDepth = depth;
                } else if (depth == cellDepth + 1 && local == u"is" && !inlineSeen) {
                    inlineSeen = true;
                    inlineDepth = depth;
                    inlineText.start(depth);
                }
            } else if (inRow && depth == dataDepth + 2 && local == u"c") {
                const std::optional<std::pair<int, int>> ref = sheetCellRef(walk.attr(u"r"));
                colIndex = ref ? ref->second : colIndex + 1;
                cellCol = colIndex;
                cellDepth = depth;
                cellType = walk.has(u"t") ? walk.attr(u"t") : QStringLiteral("n");
                cellStyle = walk.attr(u"s");
                cellValue.clear();
                valueSeen = inlineSeen = false;
                valueDepth = inlineDepth = 0;
            } else if (dataDepth > 0 && depth == dataDepth + 1 && local == u"row" && !rowsStopped) {
                bool ok = false;
                const qint64 r = walk.attr(u"r").trimmed().toLongLong(&ok);
                // Row numbers that do not parse, overflow or are below 1 count as absent.
                rowIndex = ok && r >= 1 && r <= INT_MAX ? int(r - 1) : rowIndex + 1;
                if (rowIndex >= ksheet::kMaxRows) {
                    tab.truncatedRows = true;
                    rowsStopped = true;
                } else {
                    inRow = true;
                    colIndex = -1;
                }
            } else if (!dataSeen && local == u"sheetData") {
                dataSeen = true;
                dataDepth = depth;
            }
        } else if (walk.isText()) {
            if (valueDepth > 0)
                cellValue += walk.text();
            else if (inlineDepth > 0)
                inlineText.feed(walk);
        } else if (walk.isEnd()) {
            if (inlineDepth > 0 && depth > inlineDepth) {
                inlineText.feed(walk);
            } else if (depth == inlineDepth) {
                inlineDepth = 0;
            } else if (depth == valueDepth) {
                valueDepth = 0;
            } else if (depth == cellDepth && cellDepth > 0) {
                cellDepth = 0;
                if (cellCol >= ksheet::kMaxCols) {
                    tab.truncatedCols = true;
                } else if (cellCol >= 0) {
                    std::optional<SheetCell> cell = sheetCellOf(
                        cellType, cellValue, inlineSeen, inlineText.text(), cellStyle, context);
                    if (cell && !cell->text.isEmpty()) {
                        cells.push_back({rowIndex, cellCol, std::move(*cell)});
                        maxRow = std::max(maxRow, rowIndex);
                        maxCol = std::max(maxCol, cellCol);
                    }
                }
            } else if (inRow && depth == dataDepth + 1) {
                inRow = false;
            } else if (depth == dataDepth && dataDepth > 0) {
                dataDepth = 0;
            }
        }
    }
    tab.cols = maxCol + 1;
    chargeGrid(gridLeft, maxRow + 1, tab.cols);
    tab.rows.resize(maxRow + 1, QList<std::optional<SheetCell>>(tab.cols));
    for (Placed &placed : cells)
        tab.rows[placed.row][placed.col] = std::move(placed.cell);
    return tab;
}

QList<SheetTab> readWorkbook(const QByteArray &bytes)
{
    kpkg::Package package(bytes);
    std::optional<kpkg::XmlWalk> workbook = sheetXml(package, QStringLiteral("xl/workbook.xml"));
    if (!workbook)
        kpkg::fail("bad_file");
    QList<KWorkbookSheet> sheets;
    bool date1904 = false;
    while (workbook->next()) {
        if (!workbook->isStart())
            continue;
        if (workbook->name() == u"sheet") {
            if (sheets.size() >= kpkg::kMaxParts)
                kpkg::fail("too_big");
            sheets.append({workbook->has(u"name") ? workbook->attr(u"name") : QString(),
                           workbook->attr(u"state"), workbook->attr(u"id")});
        } else if (workbook->name() == u"workbookPr") {
            const QString flag = workbook->attr(u"date1904");
            if (flag == u"1" || flag == u"true")
                date1904 = true;
        }
    }
    QHash<QString, QString> targets;
    if (std::optional<kpkg::XmlWalk> rels =
            sheetXml(package, QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        while (rels->next()) {
            if (rels->isStart() && rels->name() == u"Relationship" && rels->has(u"Id") &&
                rels->has(u"Target"))
                targets.insert(rels->attr(u"Id"), sheetPartPath(rels->attr(u"Target")));
        }
    }
    QStringList shared;
    if (std::optional<kpkg::XmlWalk> strings =
            sheetXml(package, QStringLiteral("xl/sharedStrings.xml"))) {
        KRichText text;
        int depth = 0;
        while (strings->next()) {
            if (depth == 0) {
                if (strings->isStart() && strings->name() == u"si") {
                    depth = strings->depth();
                    text.start(depth);
                }
            } else if (strings->isEnd() && strings->depth() == depth) {
                shared.append(text.text());
                depth = 0;
            } else {
                text.feed(*strings);
            }
        }
    }
    QList<SheetFormat> styles;
    if (std::optional<kpkg::XmlWalk> xml = sheetXml(package, QStringLiteral("xl/styles.xml"))) {
        QHash<int, QString> codes;
        QList<int> xfIds;
        int xfsDepth = 0;
        bool xfsSeen = false;
        while (xml->next()) {
            if (xml->isStart()) {
                if (xml->name() == u"numFmt") {
                    bool ok = false;
                    const int id = xml->attr(u"numFmtId").trimmed().toInt(&ok);
                    if (ok)
                        codes.insert(id, xml->attr(u"formatCode"));
                } else if (xfsDepth > 0 && xml->depth() == xfsDepth + 1 && xml->name() == u"xf") {
                    xfIds.append(parseIntOr(
                        xml->has(u"numFmtId") ? xml->attr(u"numFmtId") : QStringLiteral("0"), 0));
                } else if (!xfsSeen && xml->name() == u"cellXfs") {
                    xfsSeen = true;
                    xfsDepth = xml->depth();
                }
            } else if (xml->isEnd() && xml->depth() == xfsDepth) {
                xfsDepth = 0;
            }
        }
        for (const int id : std::as_const(xfIds))
            styles.append(sheetFormatKind(id, codes.value(id)));
    }
    const KSheetContext context{&shared, &styles, date1904};
    QList<SheetTab> tabs;
    // Sheets that name the same part share one read of it; every sheet's grid still counts.
    QHash<QString, SheetTab> read;
    qint64 gridLeft = ksheet::kMaxWorkbookCells;
    for (const KWorkbookSheet &sheet : std::as_const(sheets)) {
        if (sheet.state == u"hidden" || sheet.state == u"veryHidden")
            continue;
        const QString name =
            sheet.name.isNull() ? QStringLiteral("Sheet%1").arg(tabs.size() + 1) : sheet.name;
        const QString target = targets.value(sheet.relation);
        if (sheet.relation.isEmpty() || target.isEmpty() ||
            !target.contains(QLatin1String("worksheets/")))
            continue;
        if (const auto known = read.constFind(target); known != read.cend()) {
            chargeGrid(gridLeft, known->rows.size(), known->cols);
            SheetTab tab = *known;
            tab.name = name;
            tabs.append(std::move(tab));
            continue;
        }
        std::optional<kpkg::XmlWalk> xml = sheetXml(package, target);
        if (!xml)
            continue;
        SheetTab tab = readWorksheet(*xml, name, context, gridLeft);
        read.insert(target, tab);
        tabs.append(std::move(tab));
    }
    if (tabs.isEmpty())
        kpkg::fail("bad_file");
    return tabs;
}

} // namespace

SheetRead readXlsx(const QByteArray &bytes)
{
    try {
        return {readWorkbook(bytes), {}};
    } catch (const kpkg::Failure &failure) {
        return {{}, failure.code};
    } catch (const std::bad_alloc &) {
        return {{}, QStringLiteral("too_big")};
    }
}

QFuture<SheetRead> readXlsxInBackground(QByteArray bytes)
{
    return QtConcurrent::run([bytes] { return readXlsx(bytes); });
}

// --- CSV ------------------------------------------------------------------------------------

QChar sheetGuessDelimiter(const QString &text, const QString &ext)
{
    if (ext == u"tsv")
        return u'\t';
    const QStringView sample = QStringView(text).left(ksheet::kGuessSample);
    QChar best = u',';
    qsizetype bestCount = 0;
    for (const QChar candidate : {QChar(u','), QChar(u';'), QChar(u'\t'), QChar(u'|')}) {
        qsizetype count = 0;
        bool quoted = false;
        for (const QChar c : sample) {
            if (c == u'"')
                quoted = !quoted;
            else if (!quoted && c == candidate)
                ++count;
        }
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return best;
}

SheetTab readCsv(const QString &text, const QString &ext, const QString &name)
{
    static const QRegularExpression numeric(
        QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d+)?|\\d{1,3}(,\\d{3})+(\\.\\d+)?)\\s*$"));
    SheetTab tab;
    tab.name = name;
    const QStringView all =
        text.startsWith(QChar(0xFEFF)) ? QStringView(text).mid(1) : QStringView(text);
    const QChar delimiter = sheetGuessDelimiter(text, ext);
    QList<std::optional<SheetCell>> row;
    QString field;
    bool fieldQuoted = false;
    bool inQuotes = false;
    bool stopped = false;
    const auto endField = [&] {
        if (row.size() >= ksheet::kMaxCols) {
            tab.truncatedCols = true;
        } else if (field.isEmpty()) {
            row.append(std::nullopt);
        } else {
            const bool number = !fieldQuoted && numeric.match(field).hasMatch();
            row.append(SheetCell{field, number});
        }
        field.clear();
        fieldQuoted = false;
    };
    const auto endRow = [&] {
        endField();
        while (!row.isEmpty() && !row.last())
            row.removeLast();
        tab.cols = std::max(tab.cols, int(row.size()));
        tab.rows.append(std::move(row));
        row = {};
    };
    const qsizetype size = all.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = all.at(i);
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < size && all.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        if (c == u'"' && field.isEmpty()) {
            inQuotes = true;
            fieldQuoted = true;
        } else if (c == delimiter) {
            endField();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < size && all.at(i + 1) == u'\n')
                ++i;
            endRow();
            if (tab.rows.size() >= ksheet::kMaxRows) {
                stopped = true;
                tab.truncatedRows = i + 1 < size;
                break;
            }
        } else {
            field.append(c);
        }
    }
    if (!stopped && (!field.isEmpty() || !row.isEmpty()))
        endRow();
    while (!tab.rows.isEmpty() && tab.rows.last().isEmpty())
        tab.rows.removeLast();
    return tab;
}

QFuture<SheetTab> readCsvInBackground(QString text, QString ext, QString name)
{
    return QtConcurrent::run([text, ext, name] { return readCsv(text, ext, name); });
}
