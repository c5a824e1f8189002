/*
 * Turns an xlsx workbook or a CSV text into `SheetTab` grids of display texts. For a workbook,
 * `readWorkbook` first reads the sheet list, relationships and styles and opens the shared
 * strings, because `readWorksheet` needs them, through `KSheetContext`, when `sheetCellOf` turns a
 * raw cell value into text. The sheets of a workbook draw on one cell budget, `gridLeft`. Errors
 * travel as `kpkg::Failure` up to `readXlsx`, which turns them into an error code. CSV takes its
 * own path: `readCsv` splits the text in one pass at a guessed delimiter and keeps the fields as
 * written.
 */
#include "viewers/viewer_sheets.h"

#include "viewers/viewer_package.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>
#include <vector>

const std::optional<SheetCell> *SheetTab::at(int row, int col) const
{
    // Null means outside the stored cells, an empty optional a blank cell inside them. Rows from
    // `readCsv` end at their last filled cell, so the column is checked against this row's own
    // length and not against `cols`. The pointer leads into `rows` and holds only until they
    // change.
    if (row < 0 || col < 0 || row >= rows.size() || col >= rows.at(row).size())
        return nullptr;
    return &rows.at(row).at(col);
}

// --- Formatting -----------------------------------------------------------------------------

SheetFormat sheetFormatKind(int id, const QString &code)
{
    // These built-in ids decide by themselves and win over a code stored for them. Other ids are
    // judged by the characters of `code`.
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
            // An unclosed quote or bracket swallows the rest of the code, as `i` then lands on the
            // end. For the code `"day" 0` only the blank and the 0 remain, so the d and y of the
            // literal don't make it a date.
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
    // The letter m is not looked at, because it can stand for months or minutes; on its own it
    // decides nothing. `[Red]0.0%` has become `0.0%` by now and counts as a percentage.
    format.date = plain.contains(u'd') || plain.contains(u'y');
    format.time = plain.contains(u'h') || plain.contains(u's');
    format.percent = !format.date && !format.time && plain.contains(u'%');
    return format;
}

namespace {

// The digits of `value` in scientific form with 15 significant digits ("1.23450000000000e+04"),
// locale-free; the decimal exponent goes to `exponent`.
std::string_view scientific15(double value, char (&buffer)[64], int &exponent)
{
    // 14 decimals after the leading digit make 15 significant digits. The returned view points
    // into `buffer`, which the caller has to keep. The exponent is the one after rounding:
    // 999999999999999.9 is written 1.00000000000000e+15 and gives 15, not 14.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, std::size_t(written.ptr - buffer));
    const std::size_t e = text.find('e');
    const char *digits = text.data() + e + 1;
    // `std::from_chars` accepts no plus sign, so the sign is stepped over and applied by hand:
    // e-07 is read as 7 and becomes -7.
    const bool negative = *digits == '-';
    if (*digits == '+' || *digits == '-')
        ++digits;
    std::from_chars(digits, text.data() + text.size(), exponent);
    if (negative)
        exponent = -exponent;
    return text;
}

// Drops the trailing zeros of a decimal fraction and then a bare point ("1.500" → "1.5").
std::string_view withoutTrailingZeros(std::string_view text)
{
    // Without a point the zeros belong to the number: 100 must not become 1.
    if (text.find('.') == std::string_view::npos)
        return text;
    while (text.ends_with('0'))
        text.remove_suffix(1);
    if (text.ends_with('.'))
        text.remove_suffix(1);
    return text;
}

// The text `sheetNumberText` gives for the number `written` reads as, straight from the written
// digits, when they are a plain decimal ("-12.50", ".5") of at most 15 significant digits whose
// decimal exponent lies within the fixed-notation range: a double keeps such a decimal exactly
// at 15 digits, so formatting it again gives those digits back. None for any other writing.
std::optional<QString> plainDecimalText(QStringView written)
{
    // Example: `-012.50` has the integer digits 012 and the fraction 50. Dropping the outer zeros
    // leaves 12 and 5, three significant digits, and the result is -12.5. `.5` has no integer
    // digits and gets a 0 in front.
    qsizetype i = 0;
    const qsizetype size = written.size();
    const bool negative = i < size && written.at(i) == u'-';
    if (negative)
        ++i;
    const qsizetype intStart = i;
    while (i < size && written.at(i) >= u'0' && written.at(i) <= u'9')
        ++i;
    const qsizetype intEnd = i;
    if (i >= size || written.at(i) != u'.')
        return std::nullopt; // whole numbers take the integer form
    ++i;
    const qsizetype fracStart = i;
    while (i < size && written.at(i) >= u'0' && written.at(i) <= u'9')
        ++i;
    // Leftover characters, such as an exponent or a blank, and a point without any digit are left
    // to the general formatting.
    if (i != size || (intEnd == intStart && i == fracStart))
        return std::nullopt;
    qsizetype lead = intStart;
    while (lead < intEnd && written.at(lead) == u'0')
        ++lead;
    qsizetype fracEnd = size;
    while (fracEnd > fracStart && written.at(fracEnd - 1) == u'0')
        --fracEnd;
    if (fracEnd == fracStart)
        return std::nullopt; // a whole number after all
    const qsizetype intDigits = intEnd - lead;
    qsizetype significant = 0;
    if (intDigits > 0) {
        if (intDigits > 15)
            return std::nullopt;
        // After an integer digit the zeros of the fraction are significant too: 1.05 has three
        // digits.
        significant = intDigits + (fracEnd - fracStart);
    } else {
        qsizetype zeros = 0;
        // The loop needs no bounds check: the fraction holds a digit other than 0, or `fracEnd`
        // would have met `fracStart` above.
        while (written.at(fracStart + zeros) == u'0')
            ++zeros;
        if (zeros > 5) // below 1e-6 the exponent form is used
            return std::nullopt;
        significant = fracEnd - fracStart - zeros;
    }
    if (significant > 15)
        return std::nullopt;
    QString text;
    text.reserve(intDigits + (fracEnd - fracStart) + 3);
    if (negative)
        text.append(u'-');
    if (intDigits > 0)
        text.append(written.mid(lead, intDigits));
    else
        text.append(u'0');
    text.append(u'.');
    text.append(written.mid(fracStart, fracEnd - fracStart));
    return text;
}

} // namespace

QString sheetNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Whole numbers of this size fit a `qint64` exactly. Negative zero comes out as 0 this way.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // 15 significant digits, in fixed notation for decimal exponents from -6 to 14 (0.0000015),
    // else with an exponent written without padding ("1e+15", "1.5e-7").
    char buffer[64];
    int exponent = 0;
    const std::string_view scientific = scientific15(value, buffer, exponent);
    if (exponent >= -6 && exponent < 15) {
        char fixed[64];
        // The number of decimals leaves 15 significant digits in all: 1234.5 has exponent 3 and
        // gets 11 decimals, of which the zeros are then dropped. Stopping at 15 digits also hides
        // binary noise, so 0.1 + 0.2 shows as 0.3.
        const auto written = std::to_chars(fixed, fixed + sizeof fixed, value,
                                           std::chars_format::fixed, std::max(0, 14 - exponent));
        const std::string_view text =
            withoutTrailingZeros(std::string_view(fixed, std::size_t(written.ptr - fixed)));
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    }
    const std::string_view mantissa =
        withoutTrailingZeros(scientific.substr(0, scientific.find('e')));
    return QString::fromLatin1(mantissa.data(), qsizetype(mantissa.size())) +
           (exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+")) +
           QString::number(std::abs(exponent));
}

QString sheetDateText(bool date1904, bool dateOnly, bool withTime, double serial)
{
    // A serial that can't be shown as a date stays visible as a plain number, for instance -1.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465)
        return sheetNumberText(serial);
    // Whole milliseconds from the system's day 0 (at most 9999-12-31, four-digit years).
    const qint64 ms = std::llround(serial * 86400000.0);
    // The minutes are cut, not rounded, so a time a hair below a full minute would show the minute
    // before if `serial` had not been rounded to milliseconds first. Example with the 1899 base:
    // 45292.75 is day 45292, or 2024-01-01, and 64800000 ms, or 1080 minutes, shown as 18:00.
    const QDate day = (date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30)).addDays(ms / 86400000);
    const int minutes = int(ms % 86400000 / 60000);
    const auto two = [](char16_t *at, int value) {
        at[0] = char16_t(u'0' + value / 10);
        at[1] = char16_t(u'0' + value % 10);
    };
    // Just large enough: ten units for the date, one for the blank, five for the time.
    char16_t buffer[16];
    char16_t *at = buffer;
    // Below 1 a serial has no day part, so under a time format 0.5 shows as 12:00 alone. From 1 up
    // the date is shown as well, even if the format asked only for a time.
    const bool showDate = !(withTime && serial < 1);
    const bool showTime = withTime && !dateOnly;
    if (showDate) {
        const int year = day.year();
        two(at, year / 100);
        two(at + 2, year % 100);
        at[4] = u'-';
        two(at + 5, day.month());
        at[7] = u'-';
        two(at + 8, day.day());
        at += 10;
    }
    if (showTime || !showDate) {
        if (showDate)
            *at++ = u' ';
        two(at, minutes / 60);
        at[2] = u':';
        two(at + 3, minutes % 60);
        at += 5;
    }
    return QString(reinterpret_cast<const QChar *>(buffer), at - buffer);
}

std::optional<std::pair<int, int>> sheetCellRef(QStringView ref)
{
    // [$]letters(1-3)[$]digits(1-7), ASCII only.
    const QStringView text = ref.trimmed();
    // Example: `$B$12` gives row 11 and column 1, both counted from 0.
    qsizetype i = 0;
    const qsizetype size = text.size();
    if (i < size && text.at(i) == u'$')
        ++i;
    int col = 0;
    const qsizetype lettersStart = i;
    // The letters are a number in base 26 with A as 1: AA is 1 * 26 + 1 = 27, so index 26. The
    // loop takes in a fourth letter only so that the length check below sees it and refuses the
    // reference.
    while (i < size && i - lettersStart < 4) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            col = col * 26 + (c - u'a' + 1);
        else if (c >= u'A' && c <= u'Z')
            col = col * 26 + (c - u'A' + 1);
        else
            break;
        ++i;
    }
    const qsizetype letters = i - lettersStart;
    if (letters < 1 || letters > 3)
        return std::nullopt;
    if (i < size && text.at(i) == u'$')
        ++i;
    int row = 0;
    const qsizetype digitsStart = i;
    while (i < size && text.at(i) >= u'0' && text.at(i) <= u'9') {
        row = row * 10 + (text.at(i).unicode() - u'0');
        ++i;
    }
    const qsizetype digits = i - digitsStart;
    // Anything left over refuses the whole reference, so a range such as A1:B2 gives none. Rows
    // are written from 1, hence row 0 is refused as well.
    if (i != size || digits < 1 || digits > 7 || row < 1)
        return std::nullopt;
    return std::pair{row - 1, col - 1};
}

QString sheetColumnName(int index)
{
    QString name;
    // Column names have no digit for zero, which is why 1 is taken off before both the remainder
    // and the division. For index 27, n is 28: 27 % 26 = 1 gives B, then n = 27 / 26 = 1 gives A,
    // together AB. A negative index gives an empty name. The 64-bit counter keeps the + 1 from
    // overflowing.
    for (qint64 n = qint64(index) + 1; n >= 1; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + int((n - 1) % 26)));
    return name;
}

// --- Workbooks ------------------------------------------------------------------------------

namespace {

// One `sheet` element of the workbook part as written. `relation` is the key under which the
// relationships name the sheet's own part; a null `name` means the attribute was absent.
struct KWorkbookSheet {
    QString name;
    QString state;
    QString relation;
};

// Resolves a relationship target against "xl".
QString sheetPartPath(const QString &target)
{
    // `Package::find` compares names exactly, and entry names carry no leading slash, so the path
    // must come out in that form: `worksheets/sheet1.xml` becomes `xl/worksheets/sheet1.xml`,
    // `/xl/a.xml` becomes `xl/a.xml` and `../a.xml` becomes `a.xml`. Surplus `..` segments stop at
    // the package root.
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
    // A part that is absent is no error here; the caller decides what that means. The walk is
    // built in place because its `QXmlStreamReader` can be neither copied nor moved.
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
    template <class Walk>
    void feed(const Walk &walk)
    {
        // With the element at depth 2, a `t` counts at depth 3, or at depth 4 inside an `r`. The
        // `t` of a phonetic run lies at depth 4 too, but its parent is no `r`, so `m_inRun` is
        // false and it is passed over.
        if (walk.isStart() && m_capture == 0 && walk.name() == u"t") {
            const int d = walk.depth() - m_depth;
            if (d == 1 || (d == 2 && m_inRun))
                m_capture = walk.depth();
        } else if (walk.isStart() && walk.depth() == m_depth + 1 && walk.name() == u"r") {
            m_inRun = true;
        } else if (walk.isText() && m_capture > 0) {
            // One text can arrive in several tokens, so the pieces are added up.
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
    // Depth of the `t` whose text is being taken, 0 when there is none.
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

// The shared-string table, read only as far as the kept cells need it: one pass over the raw
// bytes finds where each `si` entry lies without building its text, and an entry is decoded
// the first time a cell asks for it, so a table that grows with a long ledger costs what the
// kept rows use. A table in another encoding than UTF-8 is decoded whole up front.
class KSharedStrings {
public:
    KSharedStrings() = default;
    KSharedStrings(kpkg::Package &package, qint64 index)
    {
        m_part = package.open(index);
        // Finding out the encoding has already consumed bytes, so for the XML reader the part is
        // opened again from its start, which charges it to the package's budget a second time.
        if (!prologue()) {
            m_part.reset();
            kpkg::XmlWalk walk(package.open(index));
            decodeAll(walk);
        }
    }
    // The text of entry `index`; none past the end of the table. Throws "bad_file" for an
    // entry or a table that is not well formed.
    std::optional<QString> at(qint64 index)
    {
        if (index < 0)
            return std::nullopt;
        if (!m_part)
            return index < m_eager.size() ? std::optional(m_eager.at(qsizetype(index)))
                                          : std::nullopt;
        // Entries can only be found in order: asking for 500 first indexes 0 to 500 but decodes
        // 500 alone.
        while (qint64(m_entries.size()) <= index) {
            if (!scanEntry())
                return std::nullopt;
        }
        // The decoded text stays with its entry, so cells that share a string decode it once. The
        // reference remains valid because `decode` adds no entries.
        Entry &entry = m_entries[std::size_t(index)];
        if (!entry.text)
            entry.text = decode(entry);
        return entry.text;
    }

private:
    struct Entry {
        // Offsets into `m_bytes` and not pointers, since the buffer can move as it grows. The
        // range runs from the start of the opening tag to just past the closing one.
        qsizetype begin;
        qsizetype end;
        std::optional<QString> text;
    };

    // A forward walk over one entry's bytes, with local names (prefixes are not declared in
    // the slice, so they are dropped by hand).
    class SliceWalk {
    public:
        explicit SliceWalk(const QByteArray &bytes) : m_reader(bytes)
        {
            // With namespace processing on, a prefixed name such as `x:si` would be an error, as
            // its declaration sits on the root, outside the slice.
            m_reader.setNamespaceProcessing(false);
        }
        bool next()
        {
            // The same delayed step down as in `kpkg::XmlWalk::next`; `KRichText` works with
            // either walk and relies on both counting depth alike.
            if (m_pop) {
                --m_depth;
                m_pop = false;
            }
            while (!m_reader.atEnd()) {
                m_token = m_reader.readNext();
                switch (m_token) {
                case QXmlStreamReader::StartElement:
                    if (++m_depth > kpkg::kMaxDepth)
                        kpkg::fail("bad_file");
                    return true;
                case QXmlStreamReader::EndElement:
                    m_pop = true;
                    return true;
                case QXmlStreamReader::Characters:
                    return true;
                case QXmlStreamReader::DTD:
                case QXmlStreamReader::EntityReference:
                case QXmlStreamReader::Invalid:
                    kpkg::fail("bad_file");
                default:
                    break;
                }
            }
            if (m_reader.hasError())
                kpkg::fail("bad_file");
            return false;
        }
        [[nodiscard]] bool isStart() const { return m_token == QXmlStreamReader::StartElement; }
        [[nodiscard]] bool isEnd() const { return m_token == QXmlStreamReader::EndElement; }
        [[nodiscard]] bool isText() const { return m_token == QXmlStreamReader::Characters; }
        [[nodiscard]] int depth() const { return m_depth; }
        [[nodiscard]] QStringView name() const
        {
            const QStringView qualified = m_reader.qualifiedName();
            const qsizetype colon = qualified.lastIndexOf(u':');
            return colon < 0 ? qualified : qualified.mid(colon + 1);
        }
        [[nodiscard]] QStringView text() const { return m_reader.text(); }

    private:
        QXmlStreamReader m_reader;
        QXmlStreamReader::TokenType m_token = QXmlStreamReader::NoToken;
        int m_depth = 0;
        bool m_pop = false;
    };

    void decodeAll(kpkg::XmlWalk &strings)
    {
        KRichText text;
        int depth = 0;
        while (strings.next()) {
            if (depth == 0) {
                if (strings.isStart() && strings.name() == u"si") {
                    depth = strings.depth();
                    text.start(depth);
                }
            } else if (strings.isEnd() && strings.depth() == depth) {
                // Empty entries are appended as well, because cells refer to strings by position.
                m_eager.append(text.text());
                depth = 0;
            } else {
                text.feed(strings);
            }
        }
    }

    // The text of the most common entry, one plain `t` (`<si><t>text</t></si>`) whose text
    // holds no markup, reference, carriage return or control character and is whole UTF-8:
    // what the XML reader would make of it, without starting one. None for any other entry.
    std::optional<QString> plainEntry(const Entry &entry) const
    {
        QByteArrayView bytes = QByteArrayView(m_bytes).sliced(entry.begin, entry.end - entry.begin);
        if (!bytes.startsWith("<si>") || !bytes.endsWith("</t></si>"))
            return std::nullopt;
        // Takes off the 4 bytes of the opening `si` and the 9 of the closing `t` and `si`. The two
        // matches can't overlap, so at least 13 bytes are there.
        bytes = bytes.sliced(4, bytes.size() - 4 - 9);
        if (bytes.startsWith("<t>"))
            bytes = bytes.sliced(3);
        else if (bytes.startsWith("<t xml:space=\"preserve\">"))
            bytes = bytes.sliced(24);
        else
            return std::nullopt;
        for (const char c : bytes) {
            const auto u = uchar(c);
            if (c == '<' || c == '&' || c == '>' || (u < 0x20 && c != '\t' && c != '\n'))
                return std::nullopt;
        }
        QString text = QString::fromUtf8(bytes);
        // `fromUtf8` puts this character in place of broken bytes. A text that really contains it
        // also leaves here and is decoded by the XML reader instead.
        if (text.contains(QChar::ReplacementCharacter))
            return std::nullopt;
        return text;
    }

    std::optional<QString> decode(const Entry &entry) const
    {
        if (std::optional<QString> plain = plainEntry(entry))
            return plain;
        // The bytes are not copied: the walk reads them where the table holds them.
        SliceWalk walk(
            QByteArray::fromRawData(m_bytes.constData() + entry.begin, entry.end - entry.begin));
        KRichText text;
        // The slice's first token is the entry's own start.
        if (!walk.next() || !walk.isStart())
            kpkg::fail("bad_file");
        text.start(walk.depth());
        while (walk.next()) {
            // The slice begins at the entry, so its own element has depth 1 here, whatever its
            // depth in the table.
            if (walk.isEnd() && walk.depth() == 1)
                break;
            text.feed(walk);
        }
        return text.text();
    }

    // Reads more of the part; false at its end.
    bool more()
    {
        char chunk[65536];
        const qint64 got = m_part->read(chunk, sizeof chunk);
        if (got > 0) {
            m_bytes.append(chunk, got);
            return true;
        }
        // A read that brings nothing means either the end or a failure, and only `failure()` tells
        // which.
        if (const char *why = m_part->failure())
            kpkg::fail(why);
        return false;
    }

    // Finds `needle` at or after `from`, reading on as needed; -1 at the end of the part.
    qsizetype findOrRead(QByteArrayView needle, qsizetype from)
    {
        for (;;) {
            const qsizetype at = m_bytes.indexOf(needle, from);
            if (at >= 0)
                return at;
            // Steps back far enough to find a needle split between two chunks: with 100 bytes held
            // and a needle of 3, the bytes at 98 and 99 may be its beginning, so the search goes
            // on at 98. What was searched before is not searched again.
            from = std::max(from, m_bytes.size() - needle.size() + 1);
            if (!more())
                return -1;
        }
    }

    // Reads up to the root element: false for a table that is not UTF-8. A document type
    // declaration fails the workbook, as it does in every other part.
    bool prologue()
    {
        while (m_bytes.size() < 4 && more()) {
        }
        // A zero among the first two bytes, or a first byte of FE or FF, points to UTF-16 or
        // UTF-32. `head` must not be used after the next read, which can move `m_bytes`; that is
        // why the view is made anew below.
        const QByteArrayView head(m_bytes);
        if (head.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        else if (head.size() >= 2 &&
                 (head.at(0) == 0 || head.at(1) == 0 || uchar(head.at(0)) >= 0xFE))
            return false;
        if (QByteArrayView(m_bytes).sliced(m_pos).startsWith("<?xml")) {
            const qsizetype close = findOrRead("?>", m_pos);
            if (close < 0)
                kpkg::fail("bad_file");
            const QByteArray declaration = m_bytes.sliced(m_pos, close - m_pos).toLower();
            const qsizetype named = declaration.indexOf("encoding");
            // XML that names no encoding is UTF-8 here. ASCII is a subset of it and can be scanned
            // the same way; any other name, such as iso-8859-1, sends the table to the XML reader.
            if (named >= 0) {
                const QByteArray rest = declaration.sliced(named + 8);
                if (!rest.contains("utf-8") && !rest.contains("utf8") && !rest.contains("ascii"))
                    return false;
            }
            m_pos = close + 2;
        }
        // Steps over comments and instructions in front of the root. Afterwards `m_pos` lies just
        // behind the root's start tag, where `scanEntry` goes on.
        while (!m_rootSeen) {
            if (!scanToken())
                kpkg::fail("bad_file");
        }
        return true;
    }

    // Scans until one more entry is indexed; false at the end of the table.
    bool scanEntry()
    {
        const std::size_t had = m_entries.size();
        while (m_entries.size() == had) {
            if (!scanToken()) {
                // The part may end only once the root is closed; a table cut off halfway is
                // refused and not taken for a short one.
                if (!m_rootSeen || m_depth != 0)
                    kpkg::fail("bad_file");
                return false;
            }
        }
        return true;
    }

    // Steps over one markup token (text is skipped); false at the end of the part.
    bool scanToken()
    {
        const qsizetype open = findOrRead("<", m_pos);
        if (open < 0)
            return false;
        // Nine bytes are what the longest opening compared below, that of a CDATA section, needs.
        // Near the end of the part there can be fewer, and the comparisons then simply don't
        // match.
        while (m_bytes.size() < open + 9 && more()) {
        }
        const QByteArrayView rest = QByteArrayView(m_bytes).sliced(open);
        auto skipTo = [&](QByteArrayView close, qsizetype from) {
            const qsizetype at = findOrRead(close, from);
            if (at < 0)
                kpkg::fail("bad_file");
            m_pos = at + close.size();
        };
        // Instructions, comments and CDATA sections are jumped over whole, because angle brackets
        // inside them are not markup. `rest` is valid only until the next read, so each branch
        // compares first and reads afterwards.
        if (rest.startsWith("<?")) {
            skipTo("?>", open + 2);
        } else if (rest.startsWith("<!--")) {
            skipTo("-->", open + 4);
        } else if (rest.startsWith("<![CDATA[")) {
            skipTo("]]>", open + 9);
        } else if (rest.startsWith("<!")) {
            // No document type declarations: nothing is expanded from one.
            kpkg::fail("bad_file");
        } else if (rest.startsWith("</")) {
            skipTo(">", open + 2);
            if (--m_depth < 0)
                kpkg::fail("bad_file");
            // With the root at depth 1 and an `si` at 2, the end tag of `si` brings `m_depth` to
            // 1, and 1 + 1 equals `m_entryDepth`. The end tag of a `t` inside it only goes from 3
            // to 2, and 2 + 1 does not match.
            if (m_entryDepth > 0 && m_depth + 1 == m_entryDepth) {
                m_entries.push_back({m_entryBegin, m_pos, std::nullopt});
                m_entryDepth = 0;
            }
        } else {
            // A start tag: its end is the first '>' outside a quoted attribute value.
            qsizetype i = open + 1;
            char quote = 0;
            for (;; ++i) {
                if (i >= m_bytes.size() && !more())
                    kpkg::fail("bad_file");
                const char c = m_bytes.at(i);
                // A `>` inside a quoted value is legal XML and must not end the tag; the other
                // kind of quote inside is plain text as well.
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            const bool empty = m_bytes.at(i - 1) == '/';
            qsizetype nameEnd = open + 1;
            while (nameEnd < i && !std::isspace(uchar(m_bytes.at(nameEnd))) &&
                   m_bytes.at(nameEnd) != '/')
                ++nameEnd;
            QByteArrayView name = QByteArrayView(m_bytes).sliced(open + 1, nameEnd - open - 1);
            if (const qsizetype colon = name.lastIndexOf(':'); colon >= 0)
                name = name.sliced(colon + 1);
            m_pos = i + 1;
            // An empty element is counted here and taken off again below, so the nesting limit and
            // the check for a second root hold for it too.
            if (++m_depth > kpkg::kMaxDepth || (m_rootSeen && m_depth == 1))
                kpkg::fail("bad_file");
            m_rootSeen = true;
            // An `si` within an open `si` starts no entry of its own. An empty one is complete at
            // once; it has to be listed although it has no text, or the indexes of all later
            // entries would shift.
            if (m_entryDepth == 0 && name == "si") {
                if (empty)
                    m_entries.push_back({open, m_pos, std::nullopt});
                else
                    m_entryDepth = m_depth, m_entryBegin = open;
            }
            if (empty)
                --m_depth;
        }
        return true;
    }

    // Null when the table was decoded whole or the workbook has none; `at` then answers from
    // `m_eager`, which is empty in the second case.
    std::unique_ptr<kpkg::Part> m_part;
    // All bytes read so far. None are dropped, as entries not yet decoded still refer to them.
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    int m_depth = 0;
    bool m_rootSeen = false;
    // Depth of the entry whose end tag is awaited, 0 between entries; `m_entryBegin` means
    // something only while this is set.
    int m_entryDepth = 0;
    qsizetype m_entryBegin = 0;
    std::vector<Entry> m_entries;
    QStringList m_eager;
};

// What the sheets of one workbook share. The pointers borrow locals of `readWorkbook`, which
// outlive the sheet reads. `shared` is not const, because looking up a string can read further
// into the table.
struct KSheetContext {
    KSharedStrings *shared;
    const QList<SheetFormat> *styles;
    bool date1904;
};

// What a cell's `t` attribute makes of its value.
enum class KCellType { Number, Shared, Inline, Bool, Text };

KCellType cellTypeOf(const kpkg::XmlWalk &walk)
{
    // An absent or unknown type counts as a number. If the value then does not parse as one,
    // `sheetCellOf` keeps it as text.
    if (!walk.has(u"t"))
        return KCellType::Number;
    const QStringView type = walk.attrView(u"t");
    if (type == u"s")
        return KCellType::Shared;
    if (type == u"inlineStr")
        return KCellType::Inline;
    if (type == u"b")
        return KCellType::Bool;
    if (type == u"str" || type == u"e")
        return KCellType::Text;
    return KCellType::Number;
}

// The number a plain decimal writing ("-12.5", "7": digits on both sides of any point) stands
// for, read without the general number parser; none for any other writing.
std::optional<double> plainNumber(QStringView written)
{
    // The limit of 40 characters keeps the copy within `latin`.
    if (written.isEmpty() || written.size() > 40)
        return std::nullopt;
    char latin[48];
    qsizetype n = 0;
    qsizetype point = -1;
    for (const QChar c : written) {
        const char16_t u = c.unicode();
        if (u == u'.' && point < 0)
            point = n;
        else if (!((u >= u'0' && u <= u'9') || (u == u'-' && n == 0)))
            return std::nullopt;
        latin[n++] = char(u);
    }
    const qsizetype first = latin[0] == '-' ? 1 : 0;
    // Refuses a lone minus and a point without digits on both sides. `-`, `.5` and `5.` go to the
    // general parser, as do `+5` and `1e3`, which the loop above turned away.
    if (n == first || point == first || point == n - 1)
        return std::nullopt;
    double value = 0;
    const auto read = std::from_chars(latin, latin + n, value);
    if (read.ec != std::errc() || read.ptr != latin + n)
        return std::nullopt;
    return value;
}

// The display text of `number`, which `written` was read as.
QString numberText(double number, QStringView written)
{
    // Only a fraction can use its written digits: 1234.50 becomes 1234.5 without being formatted
    // from the double. Whole values go straight to the integer form.
    if (number != std::trunc(number)) {
        if (std::optional<QString> plain = plainDecimalText(written))
            return *std::move(plain);
    }
    return sheetNumberText(number);
}

std::optional<SheetCell> sheetCellOf(KCellType type, const QString &value, bool hasInline,
                                     const QString &inlineText, int styleIndex,
                                     const KSheetContext &context)
{
    switch (type) {
    case KCellType::Shared: {
        // An index that does not parse or lies past the table gives a blank cell, not an error.
        bool ok = false;
        const qint64 index = QStringView(value).trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        std::optional<QString> text = context.shared->at(index);
        if (!text)
            return std::nullopt;
        return SheetCell{*std::move(text), false};
    }
    case KCellType::Inline:
        return hasInline ? std::optional(SheetCell{inlineText, false}) : std::nullopt;
    case KCellType::Bool:
        return SheetCell{value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), false};
    case KCellType::Text:
        return SheetCell{value, false};
    case KCellType::Number:
        break;
    }
    const QStringView written = QStringView(value).trimmed();
    double number = 0;
    if (const std::optional<double> plain = plainNumber(written)) {
        number = *plain;
    } else {
        bool ok = false;
        number = written.toDouble(&ok);
        if (!ok || !std::isfinite(number)) {
            // An empty value is a blank cell. Any other text, such as a date written out, is kept
            // as it stands and not marked as a number.
            if (value.isEmpty())
                return std::nullopt;
            return SheetCell{value, false};
        }
    }
    // A style index outside the table falls back to the plain number form.
    const SheetFormat format = styleIndex >= 0 && styleIndex < context.styles->size()
                                   ? context.styles->at(styleIndex)
                                   : SheetFormat{};
    QString text;
    if (format.date || format.time) {
        text = sheetDateText(context.date1904, !format.time, format.time, number);
    } else if (format.percent) {
        // The percentage rounded to 12 significant digits, as it is shown.
        char rounded[64];
        // Example: 0.07 * 100 is 7.000000000000001 as a double. With 12 digits it is written as 7,
        // read back as 7 and shown as 7%.
        const auto end = std::to_chars(rounded, rounded + sizeof rounded, number * 100,
                                       std::chars_format::general, 12);
        double percent = 0;
        std::from_chars(rounded, end.ptr, percent);
        text = numberText(percent, QString::fromLatin1(rounded, end.ptr - rounded)) + u'%';
    } else {
        text = numberText(number, written);
    }
    return SheetCell{text, true};
}

// Takes the cells of a grid of `rows` × `cols` from the workbook's budget; "too_big" past it.
void chargeGrid(qint64 &left, qint64 rows, qint64 cols)
{
    // The whole rectangle counts, blanks included, because the grid stores them too: values in A1
    // and Z1000 alone cost 1000 * 26 = 26000 cells.
    const qint64 grid = rows * cols;
    if (grid > left)
        kpkg::fail("too_big");
    left -= grid;
}

SheetTab readWorksheet(kpkg::XmlWalk &walk, const QString &name, const KSheetContext &context,
                       qint64 &gridLeft)
{
    // Works as a state machine over the tokens: `dataDepth`, `inRow`, `cellDepth`, `valueDepth`
    // and `inlineDepth` tell which elements are open, with 0 or false for none. Comparing depths
    // makes only direct children count: rows of `sheetData`, cells of a row, `v` and `is` of a
    // cell. The cells are gathered first, and the grid is built at the end, when its size is
    // known.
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
    int rowIndex = -1;
    bool inRow = false;
    int colIndex = -1;
    // The cell being read.
    int cellDepth = 0;
    int cellCol = 0;
    KCellType cellType = KCellType::Number;
    int cellStyle = 0;
    QString cellValue;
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
                    // `min` and `max` count from 1 and both belong to the range: 2 to 4 sets the
                    // indexes 1, 2 and 3. The cap keeps a range over a whole sheet's width from
                    // filling the map.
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
                // Writers often name only a row's first cell; the others follow on.
                const QStringView place = walk.attrView(u"r");
                const std::optional<std::pair<int, int>> ref =
                    place.isEmpty() ? std::nullopt : sheetCellRef(place);
                // Only the column is taken from the reference; the row is that of the enclosing
                // `row` element. A cell without a usable reference follows its neighbour: after C
                // comes D.
                colIndex = ref ? ref->second : colIndex + 1;
                cellCol = colIndex;
                cellDepth = depth;
                cellType = cellTypeOf(walk);
                {
                    bool ok = false;
                    cellStyle = walk.attrView(u"s").trimmed().toInt(&ok);
                    if (!ok)
                        cellStyle = 0;
                }
                cellValue.resize(0); // keeps its buffer for the next cell
                // `inlineText` still holds the text of an earlier cell until the next `is` starts,
                // so `inlineSeen` has to be passed on to `sheetCellOf` with it.
                valueSeen = inlineSeen = false;
                valueDepth = inlineDepth = 0;
            } else if (dataDepth > 0 && depth == dataDepth + 1 && local == u"row") {
                bool ok = false;
                const qint64 r = walk.attr(u"r").trimmed().toLongLong(&ok);
                // Row numbers that do not parse, overflow or are below 1 count as absent.
                rowIndex = ok && r >= 1 && r <= INT_MAX ? int(r - 1) : rowIndex + 1;
                if (rowIndex >= ksheet::kMaxRows) {
                    // Rows past the cap are not looked at: the walk (and the inflating under
                    // it) ends here, so a long ledger costs what its first rows cost.
                    tab.truncatedRows = true;
                    break;
                }
                inRow = true;
                // Makes the first cell without a reference land in column 0.
                colIndex = -1;
            } else if (!dataSeen && local == u"sheetData") {
                // Only the first `sheetData` is read; `dataSeen` stays set after it has closed, so
                // a second one is ignored.
                dataSeen = true;
                dataDepth = depth;
            }
        } else if (walk.isText()) {
            if (valueDepth > 0)
                cellValue += walk.text();
            else if (inlineDepth > 0)
                inlineText.feed(walk);
        } else if (walk.isEnd()) {
            // The innermost element is tested first, so the end tags within an `is` reach only
            // `inlineText`. Depths that are not set are 0, while an end tag has at least depth 1,
            // so comparing with them does not match.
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
                    // Blank cells are not kept and don't widen the grid: columns that carry only a
                    // style past the last value are not shown.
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
    // Charged before the grid is allocated, so one that is too large throws first. Without a kept
    // cell both maxima are still -1 and the grid is 0 by 0.
    chargeGrid(gridLeft, maxRow + 1, tab.cols);
    tab.rows.resize(maxRow + 1, QList<std::optional<SheetCell>>(tab.cols));
    for (Placed &placed : cells)
        tab.rows[placed.row][placed.col] = std::move(placed.cell);
    return tab;
}

QList<SheetTab> readWorkbook(const QByteArray &bytes)
{
    // Declared first and so destroyed last: the walks and `shared` below read through its open
    // archive.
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
    // Without this part no sheet finds its target, and the read ends with "bad_file" below.
    if (std::optional<kpkg::XmlWalk> rels =
            sheetXml(package, QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        while (rels->next()) {
            if (rels->isStart() && rels->name() == u"Relationship" && rels->has(u"Id") &&
                rels->has(u"Target"))
                targets.insert(rels->attr(u"Id"), sheetPartPath(rels->attr(u"Target")));
        }
    }
    KSharedStrings shared;
    if (const qint64 index = package.find(QStringLiteral("xl/sharedStrings.xml")); index >= 0)
        shared = KSharedStrings(package, index);
    QList<SheetFormat> styles;
    if (std::optional<kpkg::XmlWalk> xml = sheetXml(package, QStringLiteral("xl/styles.xml"))) {
        // A cell's `s` is a position in `cellXfs`; the `xf` there names a format id, and a
        // `numFmt` may give the code for that id. Example: s 3 leads to the fourth `xf`, its id
        // 164 to the code yyyy-mm-dd, and so to a date. Ids and codes are joined only after the
        // walk, so their order in the part does not matter.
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
                    // Each `xf` takes its place, with id 0 if its own does not parse; leaving one
                    // out would shift the styles of all that follow. The depth test keeps out the
                    // `xf` elements of other lists, such as `cellStyleXfs`.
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
    // One budget for the workbook: each sheet takes its grid from what the ones before it left.
    qint64 gridLeft = ksheet::kMaxWorkbookCells;
    for (const KWorkbookSheet &sheet : std::as_const(sheets)) {
        if (sheet.state == u"hidden" || sheet.state == u"veryHidden")
            continue;
        // The number counts the tabs made so far, not the place in the workbook: after one shown
        // and one hidden sheet, a nameless third is Sheet2.
        const QString name =
            sheet.name.isNull() ? QStringLiteral("Sheet%1").arg(tabs.size() + 1) : sheet.name;
        const QString target = targets.value(sheet.relation);
        // A sheet whose target is not under `worksheets/`, such as a chart sheet, gives no tab and
        // is no error.
        if (sheet.relation.isEmpty() || target.isEmpty() ||
            !target.contains(QLatin1String("worksheets/")))
            continue;
        if (const auto known = read.constFind(target); known != read.cend()) {
            chargeGrid(gridLeft, known->rows.size(), known->cols);
            // Qt's containers share their data until one copy is changed, so this copy is cheap;
            // only the name differs.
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
    // Reached as well when all sheets are hidden or none has a readable part, so a read that
    // succeeds holds at least one tab.
    if (tabs.isEmpty())
        kpkg::fail("bad_file");
    return tabs;
}

} // namespace

SheetRead readXlsx(const QByteArray &bytes)
{
    // Failures thrown anywhere below end here as error codes. Running out of memory counts as a
    // file that is too big. Tabs already read are given up: a failed read returns no partial
    // result.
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
    // The lambda holds its own `QByteArray`, which keeps the data alive until the worker is done;
    // the package reads from it without owning it.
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
            // A doubled quote flips the state twice and so leaves it as it was. Delimiters inside
            // quoted fields are not counted.
            if (c == u'"')
                quoted = !quoted;
            else if (!quoted && c == candidate)
                ++count;
        }
        // Strictly more is needed, so a tie goes to the earlier candidate, and a sample without
        // any of them leaves the comma. `a;b,c;d` has two semicolons and one comma and gives the
        // semicolon.
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return best;
}

SheetTab readCsv(const QString &text, const QString &ext, const QString &name)
{
    // Matches 12, -3.5, 3,14 and 1,234,567.8, but not 1.234.567 or 1e5. A match only marks the
    // cell as a number; its text stays as written.
    static const QRegularExpression numeric(
        QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d+)?|\\d{1,3}(,\\d{3})+(\\.\\d+)?)\\s*$"));
    SheetTab tab;
    tab.name = name;
    // Left in, the byte order mark would become part of the first field and keep a quote there
    // from opening it.
    const QStringView all =
        text.startsWith(QChar(0xFEFF)) ? QStringView(text).mid(1) : QStringView(text);
    const QChar delimiter = sheetGuessDelimiter(text, ext);
    QList<std::optional<SheetCell>> row;
    QString field;
    bool fieldQuoted = false;
    bool inQuotes = false;
    bool stopped = false;
    const auto endField = [&] {
        // Fields past the cap are still scanned, so that quotes and line ends are recognised, but
        // they are not stored.
        if (row.size() >= ksheet::kMaxCols) {
            tab.truncatedCols = true;
        } else if (field.isEmpty()) {
            row.append(std::nullopt);
        } else {
            // Quoting makes a field text even if it holds only digits, so "007" is not marked as a
            // number.
            const bool number = !fieldQuoted && numeric.match(field).hasMatch();
            row.append(SheetCell{field, number});
        }
        field.clear();
        fieldQuoted = false;
    };
    const auto endRow = [&] {
        endField();
        // Rows end at their last filled cell: `a,,b,,` keeps three cells, the middle one blank.
        // Rows therefore differ in length, and `cols` is the longest.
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
                // Inside quotes a doubled quote stands for one, and the second is skipped so that
                // it does not close the field.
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
        // A quote opens quoting only at the start of a field; in `5" pipe` it is an ordinary
        // character. Text after the closing quote is joined on, so `"a"b` gives ab.
        if (c == u'"' && field.isEmpty()) {
            inQuotes = true;
            fieldQuoted = true;
        } else if (c == delimiter) {
            endField();
        } else if (c == u'\n' || c == u'\r') {
            // CR LF counts as one line end; otherwise each such line would be followed by an empty
            // row.
            if (c == u'\r' && i + 1 < size && all.at(i + 1) == u'\n')
                ++i;
            endRow();
            if (tab.rows.size() >= ksheet::kMaxRows) {
                stopped = true;
                // Rows are cut off only if text follows. `i` already stands on the last character
                // of the line end, so a file that stops right after the last allowed row is
                // complete.
                tab.truncatedRows = i + 1 < size;
                break;
            }
        } else {
            field.append(c);
        }
    }
    // Takes in a last line without a line end. After a final line end both are empty, and no
    // further row is added.
    if (!stopped && (!field.isEmpty() || !row.isEmpty()))
        endRow();
    // Blank lines in the middle stay as empty rows, which keeps the row numbers in step with the
    // text; only those at the end are dropped.
    while (!tab.rows.isEmpty() && tab.rows.last().isEmpty())
        tab.rows.removeLast();
    return tab;
}

QFuture<SheetTab> readCsvInBackground(QString text, QString ext, QString name)
{
    // The strings are captured by value, so the worker does not depend on the caller's copies.
    return QtConcurrent::run([text, ext, name] { return readCsv(text, ext, name); });
}
