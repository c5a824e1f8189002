/*
 * Cleans a scanned text in a fixed order of steps and maps it back when it was typed under another
 * keyboard layout. `scanNormalize()` strips controls, entities, the table's prefix and quotes and
 * folds full-width forms, then looks for a layout, decodes percent escapes and, if no layout was
 * found, looks again. The order matters because a later step matches on what the earlier ones
 * leave. The other functions recognise repeated-character codes, cut a late tail from a field and
 * make control characters visible.
 */
#include "core/scan_normalize.h"

#include <QRegularExpression>

namespace {

bool isTrimmed(QChar c)
{
    // Narrower than `QString::trimmed()`: other Unicode spaces, such as the no-break space, stay.
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == 0 || u == 0x0B;
}

bool isControl(char16_t u)
{
    return u < 0x20 || u == 0x7F;
}

QString withoutControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!isControl(c.unicode()))
            out.append(c);
    }
    return out;
}

QString withEntitiesReplaced(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    static const QRegularExpression entity(QStringLiteral("&(amp|quot|#39|#039|apos|lt|gt);"));
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = entity.globalMatch(text);
    // A single pass, so a replacement is not read again: "&amp;lt;" becomes "&lt;" and not "<".
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out.append(QStringView(text).mid(from, match.capturedStart() - from));
        const QStringView name = match.capturedView(1);
        if (name == u"amp")
            out.append(QLatin1Char('&'));
        else if (name == u"quot")
            out.append(QLatin1Char('"'));
        else if (name == u"lt")
            out.append(QLatin1Char('<'));
        else if (name == u"gt")
            out.append(QLatin1Char('>'));
        else
            out.append(QLatin1Char('\''));
        from = match.capturedEnd();
    }
    out.append(QStringView(text).mid(from));
    return out;
}

QString withoutQuotes(const QString &text)
{
    // A lone quote would otherwise count as both the opening and the closing one.
    if (text.size() < 2)
        return text;
    const QChar first = text.front();
    // Removes one matching pair only, then trims what was inside it.
    if ((first == u'"' || first == u'\'') && text.back() == first)
        return scanTrim(text.mid(1, text.size() - 2));
    return text;
}

// Full-width ASCII (U+FF01–U+FF5E) and the ideographic space folded to ASCII, but only in a
// text made of nothing else than ASCII and those: beside kana or kanji they are meant.
QString withFullWidthFolded(const QString &text)
{
    bool anyWide = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool wide = (u >= 0xFF01 && u <= 0xFF5E) || u == 0x3000;
        if (wide)
            anyWide = true;
        else if (u < 0x20 || u > 0x7E)
            return text;
    }
    if (!anyWide)
        return text;
    QString out = text;
    for (QChar &c : out) {
        // The full-width forms lie 0xFEE0 above ASCII: U+FF21 becomes 0x41, "A". The ideographic
        // space is outside that range and needs its own case.
        const char16_t u = c.unicode();
        if (u == 0x3000)
            c = QLatin1Char(' ');
        else if (u >= 0xFF01)
            c = QChar(char16_t(u - 0xFEE0));
    }
    // Folding can leave ASCII spaces at the ends that the earlier trim did not recognise.
    return scanTrim(out);
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

void appendUtf8(QByteArray &bytes, char32_t point)
{
    // U+00E9 takes the two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
    if (point < 0x80) {
        bytes.append(char(point));
    } else if (point < 0x800) {
        bytes.append(char(0xC0 | (point >> 6)));
        bytes.append(char(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        bytes.append(char(0xE0 | (point >> 12)));
        bytes.append(char(0x80 | ((point >> 6) & 0x3F)));
        bytes.append(char(0x80 | (point & 0x3F)));
    } else {
        bytes.append(char(0xF0 | (point >> 18)));
        bytes.append(char(0x80 | ((point >> 12) & 0x3F)));
        bytes.append(char(0x80 | ((point >> 6) & 0x3F)));
        bytes.append(char(0x80 | (point & 0x3F)));
    }
}

} // namespace

QString scanTrim(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text[start]))
        ++start;
    while (end > start && isTrimmed(text[end - 1]))
        --end;
    return (start == 0 && end == text.size()) ? text : text.mid(start, end - start);
}

QString scanRawUrlDecode(const QString &text)
{
    // Collected as bytes because one character may span several escapes: "%C3%A9" becomes a single
    // letter only when the whole array is read as UTF-8.
    QByteArray bytes;
    bytes.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // Both digits must exist and be hexadecimal; otherwise the "%" is kept as it is. A "+" is
        // not turned into a space.
        if (c == u'%' && i + 2 < n) {
            const int high = hexValue(text[i + 1].unicode());
            const int low = hexValue(text[i + 2].unicode());
            if (high >= 0 && low >= 0) {
                bytes.append(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            appendUtf8(bytes, 0xFFFD); // a lone surrogate has no UTF-8 form
        } else {
            appendUtf8(bytes, c);
        }
    }
    return QString::fromUtf8(bytes);
}

const ScanLayout *scanDetectLayout(const QString &text, const ScanTable &table)
{
    // The table's order decides: the first layout that is not ruled out and has a matching pattern
    // wins.
    for (const ScanLayout &layout : table.layouts()) {
        bool ruledOut = false;
        for (const QChar c : layout.rejectIf) {
            if (text.contains(c)) {
                ruledOut = true;
                break;
            }
        }
        if (ruledOut)
            continue;
        for (const QRegularExpression &detect : layout.detect) {
            if (detect.match(text).hasMatch())
                return &layout;
        }
    }
    return nullptr;
}

QString scanApplyMap(const QString &text, const ScanLayout &layout)
{
    // Whole code points, so a character outside the basic plane is looked up once and not as two
    // surrogates. Points without an entry stay unchanged.
    const QList<uint> points = text.toUcs4();
    QString out;
    out.reserve(text.size());
    for (const uint point : points) {
        const char32_t meant = layout.map.value(char32_t(point), char32_t(point));
        const char32_t one[] = {meant};
        out.append(QString::fromUcs4(one, 1));
    }
    return out;
}

ScanRead scanNormalize(const QString &input)
{
    return scanNormalize(input, ScanTable::shared());
}

ScanRead scanNormalize(const QString &input, const ScanTable &table)
{
    ScanRead read;
    read.raw = input;
    read.text = input;
    // Overlong input is returned untouched and without a layout name. The length is that of the
    // raw text, before any cleaning.
    if (input.size() > table.maxLen())
        return read;

    // Controls go first, so that one inside an entity or the prefix cannot hide it from the
    // patterns. Inner tabs and line breaks vanish without leaving a space.
    QString text = withoutControls(input);
    text = scanTrim(withEntitiesReplaced(text));

    if (table.aimPrefix()) {
        const QRegularExpressionMatch aim = table.aimPrefix()->match(text);
        if (aim.hasMatch() && aim.capturedStart() == 0)
            text.remove(0, aim.capturedLength());
    }
    // Quotes go before folding, so full-width quotes become ASCII quotes and stay in the text.
    text = withFullWidthFolded(withoutQuotes(text));

    const ScanLayout *layout = scanDetectLayout(text, table);
    if (layout)
        text = scanApplyMap(text, *layout);

    // Only these five escapes, plain or encoded twice, start the decoding; a text whose sole
    // escape is "%20" stays as it is. Once started, the decoding covers every valid escape.
    static const QRegularExpression encoded(QStringLiteral("%(?:25)?(?:2f|3a|3f|3d|5e)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Two passes undo double encoding: "%253A" becomes "%3A" and then ":".
    for (int pass = 0; pass < 2 && text.contains(encoded); ++pass) {
        const QString decoded = scanRawUrlDecode(text);
        if (decoded == text)
            break;
        text = scanTrim(decoded);
    }

    // Decoding may uncover characters that reveal the layout. Skipped when a map was already
    // applied, since a second one would alter text already corrected.
    if (!layout) {
        layout = scanDetectLayout(text, table);
        if (layout)
            text = scanApplyMap(text, *layout);
    }
    read.text = text;
    read.layout = layout ? layout->name : QString();
    return read;
}

bool scanIsReaderConfigCode(const QString &text)
{
    // One character and at least 15 repeats of it: 16 equal characters match, 15 do not.
    static const QRegularExpression repeated(QStringLiteral("^(.)\\1{15,}$"));
    return repeated.match(text.trimmed()).hasMatch();
}

std::optional<QString> scanLateTailCut(const QString &field, const QString &raw)
{
    const QList<uint> t = field.toUcs4();
    const QList<uint> r = raw.toUcs4();
    const qsizetype a = t.size();
    // Tries the longest common ending first. Field "X123" and raw "99123" differ over four
    // characters and agree over three, so "X" is returned.
    for (qsizetype i = std::min(a, r.size()); i >= 1; --i) {
        // A single equal character could be chance, so it counts only when it is the whole field.
        if (i == 1 && a != 1)
            break;
        if (std::equal(t.end() - i, t.end(), r.end() - i))
            return QString::fromUcs4(reinterpret_cast<const char32_t *>(t.constData()), a - i);
    }
    // No common ending, or an empty field; an empty string instead means that the whole field was
    // the tail.
    return std::nullopt;
}

QString scanVisible(const QString &raw)
{
    QString out;
    out.reserve(raw.size());
    for (const QChar c : raw) {
        const char16_t u = c.unicode();
        // A line feed becomes "<0A>" and a tab "<09>".
        if (isControl(u))
            out += QStringLiteral("<%1>").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            out.append(c);
    }
    return out;
}
