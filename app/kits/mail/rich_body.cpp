/*
 * Keeps a mail body as plain text plus one style byte and one link per character, and mirrors it
 * in a plain text editor. Typing runs from the document's contentsChange through onContentsChange
 * to applyChange, where splice shifts both lists along with the words. Changes made by the
 * controller run the other way: write emits `written`, which onWritten copies into the document,
 * while `restyled` only repaints. Both sides count positions alike, one per character or line
 * break, so an index in the lists is also a position in the document. List items are ordinary
 * lines that begin with a bullet or number prefix, and toHtml and importHtml turn them into list
 * tags and back.
 */
#include "kits/mail/rich_body.h"

#include "kits/mail/util.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace rich_body_detail {

/// The length of a numbered line's "12. " prefix (digits, a point and a blank), 0 for none;
/// its number in `number`.
int numberPrefix(QStringView line, int *number = nullptr)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isDigit())
        ++i;
    // The point and the blank must both be there: "12. x" has i = 2 and gives 4, while "12." or
    // "12.x" gives 0 and stays an ordinary line.
    if (i == 0 || i + 1 >= line.size() || line.at(i) != u'.' || line.at(i + 1) != u' ')
        return 0;
    if (number)
        *number = line.left(i).toInt();
    return int(i + 2);
}

// Two characters long, the length that prefixLen returns for a bullet line; change both together.
const QString kBullet = QStringLiteral("\u2022 ");

/// The document's characters as the controller keeps them: paragraph and line separators as
/// "\n", no-break spaces as blanks (as `toPlainText` gives them).
QString plainOf(QString text)
{
    // Each character is swapped for exactly one other, so the length and all positions stay as
    // they were in the document.
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
        else if (c == QChar::Nbsp)
            c = QLatin1Char(' ');
    }
    return text;
}

QString unescapeHtml(QString text)
{
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // The ampersand comes last so that nothing is decoded twice: "&amp;lt;" ends as the text
    // "&lt;" and not as "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

/// Paints each block's runs from the controller's lists.
class Highlighter final : public QSyntaxHighlighter {
public:
    // The controller is borrowed and read anew at every paint, so it has to outlive the
    // highlighter, and its lists have to be up to date before a block is painted.
    Highlighter(QTextDocument *document, const velmail::RichBodyController *controller)
        : QSyntaxHighlighter(document), m_controller(controller)
    {
    }
    void setLinkColor(const QColor &color) { m_link = color; }

protected:
    void highlightBlock(const QString &text) override
    {
        // The block's position turns an index within the block into an index of the controller's
        // lists.
        const int start = currentBlock().position();
        const int n = int(text.size());
        int i = 0;
        while (i < n) {
            const quint8 style = m_controller->styleAt(start + i);
            const QString link = m_controller->linkAt(start + i);
            int j = i + 1;
            // Takes in the neighbours with the same style and link, so each run gets one setFormat
            // call.
            while (j < n && m_controller->styleAt(start + j) == style &&
                   m_controller->linkAt(start + j) == link)
                ++j;
            if (style != 0 || !link.isEmpty()) {
                QTextCharFormat format;
                if (style & velmail::kRichBold)
                    format.setFontWeight(QFont::Bold);
                if (style & velmail::kRichItalic)
                    format.setFontItalic(true);
                // A link is underlined on screen even without the underline bit; the bit itself
                // stays unset, so toHtml writes no underline tag for it.
                if ((style & velmail::kRichUnderline) || !link.isEmpty())
                    format.setFontUnderline(true);
                if (!link.isEmpty())
                    format.setForeground(m_link);
                setFormat(i, j - i, format);
            }
            i = j;
        }
    }

private:
    const velmail::RichBodyController *m_controller;
    QColor m_link;
};

/// Where two texts differ: from `at`, `removed` characters of the old text stand where `added`
/// characters of the new one do; what comes before and after is the same in both.
struct Difference {
    int at = 0;
    int removed = 0;
    int added = 0;
};

Difference differenceOf(const QString &old, const QString &text)
{
    // The matching start and end together may not be longer than the shorter text. For "aa" to
    // "aaa" the start takes 2, which leaves 0 for the end, and the result is at 2, removed 0,
    // added 1; without the limit the same letters would count twice and the lengths could turn
    // negative.
    const int shorter = int(std::min(old.size(), text.size()));
    int p = 0;
    while (p < shorter && old.at(p) == text.at(p))
        ++p;
    int s = 0;
    while (s < shorter - p && old.at(old.size() - 1 - s) == text.at(text.size() - 1 - s))
        ++s;
    return {p, int(old.size()) - p - s, int(text.size()) - p - s};
}

} // namespace rich_body_detail

namespace velmail {

using rich_body_detail::kBullet;

quint8 RichBodyController::styleAt(int i) const
{
    // Out of range reads as plain, so callers may ask about positions just outside the text;
    // linkAt does the same with an empty link.
    return i >= 0 && i < m_styles.size() ? m_styles.at(i) : 0;
}

QString RichBodyController::linkAt(int i) const
{
    return i >= 0 && i < m_links.size() ? m_links.at(i) : QString();
}

void RichBodyController::fit(int n)
{
    // Restores the rule that both lists have one entry per character of the text: missing entries
    // are filled as plain and unlinked, surplus ones are cut from the end. The methods that index
    // the lists directly call this first.
    while (m_styles.size() < n)
        m_styles.append(0);
    while (m_links.size() < n)
        m_links.append(QString());
    if (m_styles.size() > n)
        m_styles.resize(n);
    if (m_links.size() > n)
        m_links.resize(n);
}

void RichBodyController::splice(int p, int removed, int added)
{
    // Text put in takes the pending style if one is set, else the style of the character left of
    // the change, read before anything is removed. With a bold character before the cursor, typing
    // goes on in bold.
    int inserted = 0;
    if (m_pending >= 0)
        inserted = m_pending;
    else if (p > 0 && p - 1 < m_styles.size())
        inserted = m_styles.at(p - 1);
    if (removed > 0) {
        m_styles.remove(p, removed);
        m_links.remove(p, removed);
    }
    if (added > 0) {
        m_styles.insert(p, added, quint8(inserted));
        // New characters never inherit a link, so typing at the end of a link or inside it adds
        // unlinked text.
        m_links.insert(p, added, QString());
    }
    // The pending style serves one edit only, a pure deletion included. After an insertion,
    // further typing picks the style up from the character to its left.
    m_pending = -1;
}

void RichBodyController::setValue(const QString &text, int base, int extent)
{
    // Only the new text as a whole is known here, so the edit is worked out by comparison and the
    // styles on both sides of it survive. The lists are fitted to the old length first because
    // splice works with positions in the old text.
    const QString old = m_text;
    fit(int(old.size()));
    if (old != text) {
        const rich_body_detail::Difference change = rich_body_detail::differenceOf(old, text);
        splice(change.at, change.removed, change.added);
        m_text = text;
        fit(int(text.size()));
    }
    m_base = base;
    m_extent = extent;
    Q_EMIT changed();
}

void RichBodyController::applyChange(int position, int removed, const QString &inserted, int base,
                                     int extent)
{
    fit(int(m_text.size()));
    // The position is limited first, as the most that can be removed is counted from it.
    position = std::clamp(position, 0, int(m_text.size()));
    removed = std::clamp(removed, 0, int(m_text.size()) - position);
    if (removed > 0 || !inserted.isEmpty()) {
        splice(position, removed, int(inserted.size()));
        m_text.replace(position, removed, inserted);
        // Has an effect only if the lists and the text have come apart; after a matching splice
        // the lengths agree already.
        fit(int(m_text.size()));
    }
    m_base = base;
    m_extent = extent;
    Q_EMIT changed();
}

void RichBodyController::setSelection(int base, int extent)
{
    // The editor reports the cursor and the selection through two signals, so the same pair can
    // arrive twice; the second time ends here without a notification.
    if (base == m_base && extent == m_extent)
        return;
    m_base = base;
    m_extent = extent;
    Q_EMIT changed();
}

void RichBodyController::write(const QString &text, QList<quint8> styles, QStringList links,
                               int base, int extent)
{
    // The old text is kept for the comparison below. Text, lists and selection are all in place
    // before `written` goes out, since onWritten reads the text length and selection back from the
    // controller and the highlighter reads the lists while the document changes.
    const QString old = m_text;
    m_styles = std::move(styles);
    m_links = std::move(links);
    m_text = text;
    fit(int(text.size()));
    m_base = base;
    m_extent = extent;
    // Only the part that differs goes to a view's document.
    const rich_body_detail::Difference change = rich_body_detail::differenceOf(old, text);
    // `written` comes before `changed`, so directly connected views hold the new text by the time
    // `changed` is told.
    Q_EMIT written(change.at, change.removed, text.mid(change.at, change.added));
    Q_EMIT changed();
}

QList<RichBodyController::Line> RichBodyController::lines() const
{
    // Each line runs from start up to, but not including, its line break. There is at least one
    // line: an empty text gives {0, 0}, and "a\n" gives {0, 1} and {2, 2}.
    QList<Line> out;
    int start = 0;
    for (int i = 0; i < m_text.size(); ++i) {
        if (m_text.at(i) == QLatin1Char('\n')) {
            out.append({start, i});
            start = i + 1;
        }
    }
    out.append({start, int(m_text.size())});
    return out;
}

int RichBodyController::prefixKind(QStringView line)
{
    // 1 is a bullet line, 2 a numbered one and 0 a plain one; toHtml, toggleList and importHtml
    // use the same numbers.
    if (line.startsWith(kBullet))
        return 1;
    if (rich_body_detail::numberPrefix(line) > 0)
        return 2;
    return 0;
}

int RichBodyController::prefixLen(QStringView line)
{
    if (line.startsWith(kBullet))
        return 2;
    return rich_body_detail::numberPrefix(line);
}

bool RichBodyController::setHtml(const QString &html)
{
    ImportedHtml imported = importHtml(html);
    const int end = int(imported.text.size());
    // A style chosen for the next typed character belongs to the old body, so it is dropped. The
    // cursor goes to the end of the new text.
    m_pending = -1;
    write(imported.text, std::move(imported.styles), std::move(imported.links), end, end);
    // True when the HTML held pictures, which the imported text leaves out.
    return imported.droppedImages;
}

QString RichBodyController::inlineHtml(int start, int end) const
{
    QString out;
    int i = start;
    while (i < end) {
        const quint8 style = styleAt(i);
        const QString link = linkAt(i);
        int j = i + 1;
        while (j < end && styleAt(j) == style && linkAt(j) == link)
            ++j;
        // The words are escaped before the tags go round them; the other way round the tags
        // themselves would be escaped.
        QString run = escapeHtml(m_text.mid(i, j - i));
        if (!run.isEmpty()) {
            // Tags nest in a fixed order with bold innermost and the link outermost, so each run
            // opens and closes its own tags and none overlap: a bold italic "x" gives
            // "<i><b>x</b></i>".
            if (style & kRichBold)
                run = QStringLiteral("<b>") + run + QStringLiteral("</b>");
            if (style & kRichItalic)
                run = QStringLiteral("<i>") + run + QStringLiteral("</i>");
            if (style & kRichUnderline)
                run = QStringLiteral("<u>") + run + QStringLiteral("</u>");
            if (!link.isEmpty())
                run = QStringLiteral("<a href=\"") + escapeHtml(link) + QStringLiteral("\">") +
                      run + QStringLiteral("</a>");
        }
        out += run;
        i = j;
    }
    return out;
}

QString RichBodyController::toHtml() const
{
    // A body of blanks and line breaks alone counts as empty and gives an empty string.
    if (m_text.trimmed().isEmpty())
        return {};
    QString out;
    out.reserve(m_text.size() + m_text.size() / 4);
    const QList<Line> all = lines();
    int previous = 0;
    auto close = [&out](int kind) {
        if (kind == 1)
            out += QStringLiteral("</ul>");
        else if (kind == 2)
            out += QStringLiteral("</ol>");
    };
    for (qsizetype index = 0; index < all.size(); ++index) {
        const Line line = all.at(index);
        const QStringView view = QStringView(m_text).mid(line.start, line.end - line.start);
        const int kind = prefixKind(view);
        // A list is opened or closed only where the kind of line changes, so neighbouring lines of
        // one kind share a list, and a bullet line after a numbered one closes the ol before it
        // opens the ul.
        if (kind != previous) {
            close(previous);
            if (kind == 1)
                out += QStringLiteral("<ul>");
            else if (kind == 2)
                out += QStringLiteral("<ol>");
        }
        if (kind != 0) {
            // The prefix is cut off because the li tag stands for it.
            out += QStringLiteral("<li>") + inlineHtml(line.start + prefixLen(view), line.end) +
                   QStringLiteral("</li>");
        } else {
            out += inlineHtml(line.start, line.end);
            // A plain line is ended by a br unless it is the last, also in front of a list: "a"
            // followed by a bullet line "b" gives "a<br><ul><li>b</li></ul>".
            if (index + 1 < all.size())
                out += QStringLiteral("<br>");
        }
        previous = kind;
    }
    // Closes a list that runs to the end of the text; does nothing after a plain line.
    close(previous);
    return out;
}

int RichBodyController::styleAtCursor() const
{
    // Pending 0 is a real choice, "plain from here on", so -1 stands for none and the test is for
    // zero or more.
    if (m_pending >= 0)
        return m_pending;
    if (!hasSelection())
        return 0;
    const int start = selectionStart();
    const int end = selectionEnd();
    if (start == end)
        return m_base > 0 ? styleAt(m_base - 1) : 0;
    const int last = std::min(end, int(m_styles.size()));
    // Without this, a range past the end of the list would skip the loop and report all three
    // styles as on.
    if (start >= last)
        return 0;
    // Starts with all three style bits set and keeps those that every selected character has: bold
    // italic (3) next to bold (1) leaves 1.
    int common = 7;
    for (int i = start; i < last; ++i)
        common &= m_styles.at(i);
    return common;
}

void RichBodyController::toggle(int bit)
{
    fit(int(m_text.size()));
    if (hasSelection() && selectionStart() != selectionEnd()) {
        const int start = selectionStart();
        const int end = selectionEnd();
        // The bit is cleared only if every selected character has it; in a mixed selection it is
        // set everywhere. With "a" bold and "b" plain, the first toggle makes both bold and the
        // second makes both plain.
        bool all = true;
        for (int i = start; i < end && all; ++i)
            all = i < m_styles.size() && (m_styles.at(i) & bit);
        for (int i = start; i < end && i < m_styles.size(); ++i)
            m_styles[i] = all ? quint8(m_styles.at(i) & ~bit) : quint8(m_styles.at(i) | bit);
        // The words stay the same, so no `written` follows; this signal is what makes the editor
        // repaint.
        Q_EMIT restyled(start, end);
        Q_EMIT changed();
        return;
    }
    // With nothing selected the choice waits for the next insertion. It starts from the pending
    // style, else from the character left of the cursor, so toggles add up: after a bold character
    // (1), italic (2) gives 3, and bold after that gives 2.
    int base = 0;
    if (m_pending >= 0)
        base = m_pending;
    else {
        const int cursor = hasSelection() ? m_base : int(m_text.size());
        base = cursor > 0 ? styleAt(cursor - 1) : 0;
    }
    m_pending = base ^ bit;
    Q_EMIT changed();
}

void RichBodyController::rebuildPrefixes(
    const std::function<QString(int, QStringView, int)> &prefixOf)
{
    // Builds the whole text anew with the prefix that prefixOf returns for each line, given the
    // line's index, its text with the old prefix and that prefix's length. It is called once per
    // line from top to bottom, which the running number in toggleList relies on.
    fit(int(m_text.size()));
    const QList<Line> all = lines();
    const int length = int(m_text.size());
    const int selStart = std::clamp(hasSelection() ? selectionStart() : length, 0, length);
    const int selEnd = std::clamp(hasSelection() ? selectionEnd() : length, 0, length);
    QString text;
    QList<quint8> styles;
    QStringList links;
    text.reserve(length + 8);
    int newStart = -1;
    int newEnd = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Line line = all.at(i);
        // A view into m_text, which therefore has to stay unchanged until write; clearFormat also
        // works out the line's position from it.
        const QStringView view = QStringView(m_text).mid(line.start, line.end - line.start);
        const int e = prefixLen(view);
        const QString prefix = prefixOf(int(i), view, e);
        text += prefix;
        // Text and lists grow by the same amount at every step. Prefixes and line breaks get
        // plain, unlinked entries.
        styles.insert(styles.size(), prefix.size(), quint8(0));
        links.insert(links.size(), prefix.size(), QString());
        const int contentAt = int(text.size());
        text += m_text.mid(line.start + e, line.end - line.start - e);
        styles += m_styles.mid(line.start + e, line.end - line.start - e);
        links += m_links.mid(line.start + e, line.end - line.start - e);
        const int contentLength = line.end - (line.start + e);
        // Moves the selection's ends along with the content of their line. In "ab" with the cursor
        // at 1, the prefix "1. " puts the content at 3 and the cursor at 4. An end inside the old
        // prefix goes to the start of the content.
        if (newStart < 0 && line.end >= selStart)
            newStart = contentAt + std::clamp(selStart - (line.start + e), 0, contentLength);
        if (newEnd < 0 && line.end >= selEnd)
            newEnd = contentAt + std::clamp(selEnd - (line.start + e), 0, contentLength);
        if (i + 1 < all.size()) {
            text += QLatin1Char('\n');
            styles.append(0);
            links.append(QString());
        }
    }
    if (newStart < 0)
        newStart = int(text.size());
    if (newEnd < 0)
        newEnd = int(text.size());
    newStart = std::min(newStart, int(text.size()));
    newEnd = std::min(newEnd, int(text.size()));
    // Equal text means no prefix changed, so nothing is written or notified; clearFormat therefore
    // emits `changed` itself.
    if (text == m_text)
        return;
    // The selection keeps its direction.
    const bool forward = !hasSelection() || m_base <= m_extent;
    write(text, std::move(styles), std::move(links), forward ? newStart : newEnd,
          forward ? newEnd : newStart);
}

void RichBodyController::toggleList(bool ordered)
{
    const QList<Line> all = lines();
    const int length = int(m_text.size());
    const int selStart = std::clamp(hasSelection() ? selectionStart() : length, 0, length);
    const int selEnd = std::clamp(hasSelection() ? selectionEnd() : length, 0, length);
    QList<bool> selected;
    int first = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Both comparisons include the ends, so a bare cursor touches its line even if that line
        // is empty. Without a selection both ends are the text's length, which picks the last
        // line.
        const bool touched = all.at(i).end >= selStart && all.at(i).start <= selEnd;
        selected.append(touched);
        if (touched && first < 0)
            first = int(i);
    }
    if (first < 0)
        return;
    const int kind = ordered ? 2 : 1;
    // If every touched line already has the wanted prefix, the prefixes are taken off. Otherwise
    // all touched lines get it, and a prefix of the other kind is replaced.
    bool allHave = true;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (selected.at(i) && prefixKind(QStringView(m_text).mid(
                                  all.at(i).start, all.at(i).end - all.at(i).start)) != kind)
            allHave = false;
    }
    // Numbering carries on from the line just above the first touched one: after "3. x" it starts
    // at 4, after a plain or bullet line at 1.
    int number = 1;
    if (first > 0) {
        const Line before = all.at(first - 1);
        int previous = 0;
        if (rich_body_detail::numberPrefix(
                QStringView(m_text).mid(before.start, before.end - before.start), &previous) > 0)
            number = previous + 1;
    }
    rebuildPrefixes([&](int i, QStringView line, int e) -> QString {
        // Lines outside the selection get their old prefix back unchanged.
        if (!selected.value(i))
            return line.left(e).toString();
        if (allHave)
            return {};
        if (!ordered)
            return kBullet;
        return QString::number(number++) + QStringLiteral(". ");
    });
}

void RichBodyController::clearFormat()
{
    if (!hasSelection())
        return;
    fit(int(m_text.size()));
    int start = selectionStart();
    int end = selectionEnd();
    // A bare cursor means the whole text; a range is limited to itself.
    if (start == end) {
        start = 0;
        end = int(m_text.size());
    }
    // Together with the fit above, this keeps every index of the loop inside both lists.
    start = std::clamp(start, 0, int(m_text.size()));
    end = std::clamp(end, start, int(m_text.size()));
    for (int i = start; i < end; ++i) {
        m_styles[i] = 0;
        m_links[i].clear();
    }
    m_pending = -1;
    // Has to come before the prefixes go, because start and end are positions in the text that the
    // document still holds.
    Q_EMIT restyled(start, end);
    rebuildPrefixes([&](int, QStringView line, int e) -> QString {
        // The line is a view into m_text, so the distance between the pointers is its position in
        // the old text, which start and end refer to as well.
        const qsizetype lineStart = line.data() - m_text.constData();
        const qsizetype lineEnd = lineStart + line.size();
        if (lineEnd >= start && lineStart <= end)
            return {};
        return line.left(e).toString();
    });
    Q_EMIT changed();
}

void RichBodyController::applyLink(const QString &target)
{
    if (!hasSelection())
        return;
    fit(int(m_text.size()));
    const int start = selectionStart();
    const int end = selectionEnd();
    if (start != end) {
        // Each selected character gets the target. An empty target takes the link away, as an
        // empty entry means no link.
        for (int i = start; i < end && i < m_links.size(); ++i)
            m_links[i] = target;
        Q_EMIT restyled(start, end);
        Q_EMIT changed();
        return;
    }
    // With only a cursor there are no words to link, so the target itself is inserted as linked
    // text in the style of the character to its left. A target of 10 characters inserted at 5
    // leaves the cursor at 15.
    const int at = std::clamp(m_base, 0, int(m_text.size()));
    const quint8 style = at > 0 ? styleAt(at - 1) : 0;
    QString text = m_text;
    text.insert(at, target);
    QList<quint8> styles = m_styles;
    styles.insert(at, target.size(), style);
    QStringList links = m_links;
    links.insert(at, target.size(), target);
    const int cursor = at + int(target.size());
    write(text, std::move(styles), std::move(links), cursor, cursor);
}

ImportedHtml RichBodyController::importHtml(const QString &html)
{
    static const QRegularExpression scripts(QStringLiteral("<(script|style)[^>]*>[\\s\\S]*?</\\1>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<(/?)\\s*([a-zA-Z0-9]+)([^>]*)>"));
    static const QRegularExpression href(QStringLiteral("href\\s*=\\s*[\"']([^\"']*)[\"']"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString source = html;
    // Script and style elements go with all they contain, before the tags are read; otherwise
    // their contents would end up as words in the mail.
    source.remove(scripts);

    ImportedHtml out;
    // Counters rather than flags, so nested tags of one kind work: in
    // "<b>a<strong>b</strong>c</b>" the c is still bold. A closing tag without an opening one is
    // ignored by keeping the count at 0.
    int bold = 0;
    int italic = 0;
    int underline = 0;
    QString link;
    struct ListEntry {
        int kind;
        int counter;
    };
    QList<ListEntry> listStack;
    auto cur = [&] {
        return quint8((bold > 0 ? 1 : 0) | (italic > 0 ? 2 : 0) | (underline > 0 ? 4 : 0));
    };
    // Adds words in the current style and link. Line breaks and list prefixes go through putRaw
    // below, which leaves them plain, so a bold or linked list item has no styled prefix.
    auto put = [&](const QString &text) {
        out.text += text;
        out.styles.insert(out.styles.size(), text.size(), cur());
        out.links.insert(out.links.size(), text.size(), link);
    };
    auto putRaw = [&](const QString &text) {
        out.text += text;
        out.styles.insert(out.styles.size(), text.size(), quint8(0));
        out.links.insert(out.links.size(), text.size(), QString());
    };
    // Starts a new line only when the text is not on one already, so neighbouring blocks don't add
    // up: "<p>a</p><p>b</p>" gives "a\nb".
    auto newlineIfNeeded = [&] {
        if (!out.text.isEmpty() && !out.text.endsWith(QLatin1Char('\n')))
            putRaw(QStringLiteral("\n"));
    };

    qsizetype at = 0;
    QRegularExpressionMatchIterator it = tags.globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // The words before a tag are added first, in the state that held before that tag changes
        // it.
        if (match.capturedStart(0) > at)
            put(rich_body_detail::unescapeHtml(source.mid(at, match.capturedStart(0) - at)));
        at = match.capturedEnd(0);
        const bool closing = !match.captured(1).isEmpty();
        const QString name = match.captured(2).toLower();
        if (name == u"b" || name == u"strong") {
            bold = closing ? std::max(0, bold - 1) : bold + 1;
        } else if (name == u"i" || name == u"em") {
            italic = closing ? std::max(0, italic - 1) : italic + 1;
        } else if (name == u"u") {
            underline = closing ? std::max(0, underline - 1) : underline + 1;
        } else if (name == u"a") {
            if (closing) {
                link.clear();
            } else {
                const QRegularExpressionMatch value = href.match(match.captured(3));
                link = value.hasMatch() ? value.captured(1) : QString();
            }
        } else if (name == u"br") {
            // Always a line break, unlike the block tags, so two br in a row leave an empty line.
            putRaw(QStringLiteral("\n"));
        } else if (name == u"img") {
            out.droppedImages = true;
        } else if (name == u"ul" || name == u"ol") {
            if (closing) {
                if (!listStack.isEmpty())
                    listStack.removeLast();
            } else {
                // Each open list has its own counter, so an outer numbered list goes on counting
                // after an inner list has closed.
                listStack.append({name == u"ul" ? 1 : 2, 0});
            }
            newlineIfNeeded();
        } else if (name == u"li") {
            newlineIfNeeded();
            if (!closing) {
                // An item outside any list still gets a bullet.
                if (listStack.isEmpty()) {
                    putRaw(kBullet);
                } else {
                    ListEntry &entry = listStack.last();
                    // The counter is raised before use, so the first item is number 1.
                    if (entry.kind == 2)
                        putRaw(QString::number(++entry.counter) + QStringLiteral(". "));
                    else
                        putRaw(kBullet);
                }
            }
        } else if (name == u"p" || name == u"div" || name == u"tr" ||
                   (name.size() == 2 && name.at(0) == u'h' && name.at(1) >= u'1' &&
                    name.at(1) <= u'6')) {
            newlineIfNeeded();
        }
    }
    // The words after the last tag, or the whole source if it has no tags.
    if (at < source.size())
        put(rich_body_detail::unescapeHtml(source.mid(at)));

    // Three or more newlines in a row become two.
    QString text;
    QList<quint8> styles;
    QStringList links;
    int run = 0;
    for (qsizetype i = 0; i < out.text.size(); ++i) {
        const QChar c = out.text.at(i);
        run = c == QLatin1Char('\n') ? run + 1 : 0;
        // A skipped line break is left out of all three together, so the entries still belong to
        // their characters.
        if (run > 2)
            continue;
        text += c;
        styles.append(out.styles.value(i));
        links.append(out.links.value(i));
    }
    while (!text.isEmpty() && (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char(' '))))
        text.chop(1);
    // The loop above shortens only the text, so the lists are cut to its new length here.
    styles.resize(text.size());
    links.resize(text.size());
    out.text = text;
    out.styles = std::move(styles);
    out.links = std::move(links);
    return out;
}

// The editor.

RichBodyEdit::RichBodyEdit(RichBodyController *controller, QWidget *parent)
    : QPlainTextEdit(parent), m_controller(controller)
{
    // The document knows only the words, as styles and links live in the controller; an undo step
    // of the document could not bring those back.
    setUndoRedoEnabled(false);
    m_syncing = true;
    // Loaded before the signals are connected, so the first text does not come back as an edit.
    setPlainText(controller->text());
    m_syncing = false;
    // The controller follows the document before the painter reads its lists.
    connect(document(), &QTextDocument::contentsChange, this, &RichBodyEdit::onContentsChange);
    // Slots of one signal run in the order they were connected, and the highlighter connects to
    // the document in its constructor. Created any earlier, it would paint new words from the old
    // lists.
    m_highlighter = new rich_body_detail::Highlighter(document(), controller);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &RichBodyEdit::pushSelection);
    connect(this, &QPlainTextEdit::selectionChanged, this, &RichBodyEdit::pushSelection);
    connect(controller, &RichBodyController::written, this, &RichBodyEdit::onWritten);
    connect(controller, &RichBodyController::restyled, this, &RichBodyEdit::rehighlight);
    if (controller->hasSelection()) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(std::clamp(controller->base(), 0, int(controller->text().size())));
        cursor.setPosition(std::clamp(controller->extent(), 0, int(controller->text().size())),
                           QTextCursor::KeepAnchor);
        // While m_syncing is set, pushSelection and onContentsChange do nothing, so what comes
        // from the controller is not sent back to it.
        m_syncing = true;
        setTextCursor(cursor);
        m_syncing = false;
    }
    pushSelection();
}

void RichBodyEdit::setLinkColor(const QColor &color)
{
    static_cast<rich_body_detail::Highlighter *>(m_highlighter)->setLinkColor(color);
    // The color is stored in formats already applied, so the whole document has to be painted
    // again.
    m_highlighter->rehighlight();
}

void RichBodyEdit::pushSelection()
{
    if (m_syncing)
        return;
    const QTextCursor cursor = textCursor();
    // The anchor becomes the base and the moving end the extent, which keeps the direction of the
    // selection.
    m_controller->setSelection(cursor.anchor(), cursor.position());
}

void RichBodyEdit::onContentsChange(int position, int removed, int added)
{
    if (m_syncing)
        return;
    // characterCount includes the final paragraph mark, which the controller's text does not have.
    const int documentLength = document()->characterCount() - 1;
    const int oldLength = int(m_controller->text().size());
    // A change that touches the end is told with the final paragraph mark counted in.
    if (position + added > documentLength) {
        // Takes the mark off both counts. A first letter typed into an empty body and told as
        // removed 1, added 2 has a document length of 1, so over is 1 and what remains is removed
        // 0, added 1.
        const int over = position + added - documentLength;
        added -= over;
        removed -= over;
    }
    const QTextCursor cursor = textCursor();
    // If the reported numbers don't lead from the controller's text to the document's length, the
    // whole text is handed over and setValue finds the difference itself.
    if (removed < 0 || added < 0 || position < 0 || position + removed > oldLength ||
        oldLength - removed + added != documentLength) {
        m_controller->setValue(rich_body_detail::plainOf(document()->toPlainText()),
                               cursor.anchor(), cursor.position());
        return;
    }
    QTextCursor span(document());
    span.setPosition(position);
    span.setPosition(position + added, QTextCursor::KeepAnchor);
    const QString inserted = rich_body_detail::plainOf(span.selectedText());
    // A block repainted reports itself changed with the same characters: no edit.
    if (removed == added && QStringView(m_controller->text()).mid(position, removed) == inserted) {
        m_controller->setSelection(cursor.anchor(), cursor.position());
        return;
    }
    m_controller->applyChange(position, removed, inserted, cursor.anchor(), cursor.position());
}

void RichBodyEdit::onWritten(int from, int removed, const QString &inserted)
{
    // Stays set through both the insertion and the cursor change. Otherwise the insertion would
    // come back through onContentsChange as an edit, and a half-set cursor would overwrite the
    // controller's selection.
    m_syncing = true;
    QTextCursor edit(document());
    edit.setPosition(from);
    edit.setPosition(from + removed, QTextCursor::KeepAnchor);
    // Replaces the selected stretch; with nothing to insert it only deletes.
    edit.insertText(inserted);
    const int length = int(m_controller->text().size());
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(m_controller->base(), 0, length));
    cursor.setPosition(std::clamp(m_controller->extent(), 0, length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    m_syncing = false;
    rehighlight(from, from + int(inserted.size()));
}

void RichBodyEdit::rehighlight(int from, int to)
{
    QTextBlock block = document()->findBlock(from);
    // The later of the two positions is used because a last block lying before the first would
    // never be met, and the loop would run to the end of the document.
    const QTextBlock last = document()->findBlock(std::max(from, to));
    while (block.isValid()) {
        m_highlighter->rehighlightBlock(block);
        if (block == last)
            break;
        block = block.next();
    }
}

bool RichBodyEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void RichBodyEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    // Only the words: no formatting, pictures or files come in.
    insertPlainText(source->text());
}

void RichBodyEdit::keyPressEvent(QKeyEvent *event)
{
    // Control has to be the only modifier; with Shift or Alt added the key goes to the base class.
    if (event->modifiers() == Qt::ControlModifier) {
        const int key = event->key();
        const int bit = key == Qt::Key_B   ? kRichBold
                        : key == Qt::Key_I ? kRichItalic
                        : key == Qt::Key_U ? kRichUnderline
                                           : 0;
        if (bit) {
            // Returns without calling the base class, so the editor does not handle the same key a
            // second time.
            m_controller->toggle(bit);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace velmail
