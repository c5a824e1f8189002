/*
 * Reads the plain text of Word and PowerPoint packages into pages of blocks. readOfficeText picks
 * the reader by extension; the reader finds its XML parts in the package and walks them token by
 * token, remembering the depth of each element it is inside, with 0 for none. A Word file gives
 * one page, a presentation one page per slide. Problems are raised through kpkg::fail at any level
 * and become an error code in readDocxText and readPptxText, so a failed read carries no partial
 * text.
 */
#include "viewers/viewer_office.h"

#include "viewers/viewer_package.h"

#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// The text a document may give, charged as it is gathered: over it the read is "too_big".
class KOfficeBudget {
public:
    // Called before the text is appended, so text over the limit is never added. Exactly
    // kOfficeMaxTextChars still passes.
    void charge(qsizetype chars)
    {
        m_chars += chars;
        if (m_chars > kOfficeMaxTextChars)
            kpkg::fail("too_big");
    }

private:
    qsizetype m_chars = 0;
};

// The text of one Word paragraph at `depth`: text runs, tabs and line breaks in order, without
// phonetic readings, field instructions, deleted text and the paragraph's own properties (whose
// tab stops are no text); the style values of its `pPr`/`pStyle` say whether it is a heading.
class KWordParagraph {
public:
    // The same object serves one paragraph after another, so everything left from the last one is
    // cleared here.
    void start(int depth)
    {
        m_depth = depth;
        m_text.clear();
        m_style.clear();
        m_skip = m_capture = m_props = 0;
    }
    [[nodiscard]] bool active() const { return m_depth > 0; }
    // Feeds a token below the paragraph; true when it was the paragraph's own end.
    bool feed(const kpkg::XmlWalk &walk, KOfficeBudget &budget)
    {
        const int depth = walk.depth();
        if (walk.isEnd()) {
            // An element's end has the depth of its start, and whatever lies inside is deeper, so
            // equal depth means the remembered element itself has closed.
            if (depth == m_skip)
                m_skip = 0;
            if (depth == m_capture)
                m_capture = 0;
            if (depth == m_props)
                m_props = 0;
            // Only the end at the paragraph's own depth finishes it. A paragraph nested inside, as
            // in a text box, therefore adds its text to this one.
            if (depth == m_depth) {
                m_depth = 0;
                return true;
            }
            return false;
        }
        if (walk.isText()) {
            if (m_capture > 0 && m_skip == 0) {
                budget.charge(walk.text().size());
                m_text += walk.text();
            }
            return false;
        }
        // Elements inside a skipped or captured one are ignored, so the outermost depth stays
        // remembered; a `t` within `rt` never starts a capture.
        if (m_skip > 0 || m_capture > 0)
            return false;
        const QStringView name = walk.name();
        if (m_props > 0) {
            // Only a direct child of the paragraph's `pPr` counts as its style.
            if (depth == m_props + 1 && name == u"pStyle")
                m_style += walk.attrs(u"val").join(QString());
            return false;
        }
        if (depth == m_depth + 1 && name == u"pPr") {
            m_props = depth;
        } else if (name == u"t") {
            m_capture = depth;
        } else if (name == u"tab" || name == u"br" || name == u"cr") {
            budget.charge(1);
            m_text += name == u"tab" ? u'\t' : u'\n';
        } else if (name == u"rt" || name == u"instrText" || name == u"delText") {
            m_skip = depth;
        }
        return false;
    }
    [[nodiscard]] const QString &text() const { return m_text; }
    // Goes by the style value, ignoring case: "Heading1" and "Title" count as headings. The
    // Japanese word for heading may stand anywhere in the value.
    [[nodiscard]] bool heading() const
    {
        const QString style = m_style.toLower();
        return style.startsWith(QLatin1String("heading")) ||
               style.startsWith(QLatin1String("title")) || style.contains(QStringLiteral("見出し"));
    }

private:
    int m_depth = 0;
    int m_skip = 0;
    int m_capture = 0;
    int m_props = 0;
    QString m_text;
    QString m_style;
};

kpkg::XmlWalk officeXml(kpkg::Package &package, qint64 index)
{
    return kpkg::XmlWalk(package.open(index));
}

// Gathers the body's paragraphs and table rows in document order. Elements count only at the exact
// depth expected of them: with the body at depth 2, a table is at 3, its rows at 4, cells at 5 and
// cell paragraphs at 6. A content control puts its content on the container stack, so with `sdt`
// at 3 and `sdtContent` at 4, paragraphs at 5 are read like the body's own.
QList<OfficeBlock> documentBlocks(kpkg::XmlWalk &walk)
{
    KOfficeBudget budget;
    QList<OfficeBlock> blocks;
    QList<int> containers; // the body and the content of block-level content controls
    QList<int> controls;   // block-level content controls
    KWordParagraph paragraph;
    int table = 0, row = 0, cell = 0;
    QStringList cells, cellTexts;
    bool bodySeen = false;
    while (walk.next()) {
        const int depth = walk.depth();
        // An open paragraph takes every token up to and including its own end, so the table and
        // container tests below never see them.
        if (paragraph.active()) {
            if (paragraph.feed(walk, budget)) {
                const QString text = paragraph.text();
                // Paragraphs in a cell wait for the cell's end and lose their heading mark;
                // elsewhere each becomes a block at once.
                if (cell > 0) {
                    if (!text.trimmed().isEmpty())
                        cellTexts.append(text);
                } else if (!text.trimmed().isEmpty()) {
                    blocks.append({text, paragraph.heading(), false});
                }
            }
            continue;
        }
        if (walk.isStart()) {
            const QStringView name = walk.name();
            if (table > 0) {
                // Only the table's own rows, cells and cell paragraphs; nested tables are not read.
                if (depth == table + 1 && name == u"tr") {
                    row = depth;
                    cells.clear();
                } else if (row > 0 && depth == row + 1 && name == u"tc") {
                    cell = depth;
                    cellTexts.clear();
                } else if (cell > 0 && depth == cell + 1 && name == u"p") {
                    paragraph.start(depth);
                }
            } else if (!containers.isEmpty() && depth == containers.last() + 1) {
                if (name == u"p")
                    paragraph.start(depth);
                else if (name == u"tbl")
                    table = depth;
                else if (name == u"sdt")
                    controls.append(depth);
            } else if (!controls.isEmpty() && depth == controls.last() + 1 &&
                       name == u"sdtContent") {
                containers.append(depth);
            } else if (!bodySeen && name == u"body") {
                bodySeen = true;
                containers.append(depth);
            }
        } else if (walk.isEnd()) {
            if (depth == cell && cell > 0) {
                // An empty cell still adds an empty string, which keeps the columns in place: "A",
                // "" and "C" give "A |  | C".
                cells.append(cellTexts.join(u' '));
                cell = 0;
            } else if (depth == row && row > 0) {
                // A row whose cells are all blank would leave only separators, so it gives no
                // block.
                if (std::any_of(cells.cbegin(), cells.cend(),
                                [](const QString &t) { return !t.trimmed().isEmpty(); }))
                    blocks.append({cells.join(QStringLiteral(" | ")), false, true});
                row = 0;
            } else if (depth == table && table > 0) {
                table = 0;
            } else if (!controls.isEmpty() && depth == controls.last()) {
                controls.removeLast();
            } else if (!containers.isEmpty() && depth == containers.last()) {
                containers.removeLast();
            }
        }
    }
    // A missing body is an error, while a body without text gives an empty list.
    if (!bodySeen)
        kpkg::fail("bad_file");
    return blocks;
}

OfficeRead readDocument(const QByteArray &bytes)
{
    kpkg::Package package(bytes);
    const qint64 index = package.find(QStringLiteral("word/document.xml"));
    if (index < 0)
        kpkg::fail("bad_file");
    kpkg::XmlWalk walk = officeXml(package, index);
    // The single page has number 0; slides count from 1.
    return {{OfficePage{documentBlocks(walk), 0}}, {}};
}

// Slide numbers as written, compared by value without reading them into a number.
bool slideBefore(const QString &a, const QString &b)
{
    const auto digits = [](const QString &n) {
        QStringView v(n);
        // Drops leading zeros but keeps the last digit, so "007" becomes "7" and "0" stays.
        while (v.size() > 1 && v.front() == u'0')
            v = v.mid(1);
        return v;
    };
    const QStringView x = digits(a);
    const QStringView y = digits(b);
    // Without leading zeros the longer number is the larger: "9" comes before "10". At equal
    // length, text order is number order, and no count of digits can overflow.
    if (x.size() != y.size())
        return x.size() < y.size();
    return x < y;
}

QList<OfficeBlock> slideBlocks(kpkg::XmlWalk &walk, KOfficeBudget &budget)
{
    // Paragraphs in the order they start. Text belongs to the innermost open paragraph only:
    // a paragraph nested inside another (which DrawingML never writes) would otherwise repeat
    // every run once per open ancestor.
    QList<int> open;      // depths of the open paragraphs
    QList<int> openIndex; // and their indexes into `texts`
    QStringList texts;
    int capture = 0;
    while (walk.next()) {
        const int depth = walk.depth();
        if (walk.isStart()) {
            // The prefix is compared as written, so a `p` under a prefix other than "a" opens no
            // paragraph.
            if (walk.name() == u"p" && walk.prefix() == u"a") {
                openIndex.append(int(texts.size()));
                open.append(depth);
                // The slot is reserved at the start tag, which keeps the outer paragraph ahead of
                // one nested in it.
                texts.append(QString());
            } else if (!openIndex.isEmpty() && walk.name() == u"t" && capture == 0) {
                capture = depth;
            } else if (!openIndex.isEmpty() && walk.name() == u"br") {
                budget.charge(1);
                texts[openIndex.last()] += u'\n';
            }
        } else if (walk.isText()) {
            if (capture > 0 && !openIndex.isEmpty()) {
                budget.charge(walk.text().size());
                texts[openIndex.last()] += walk.text();
            }
        } else if (walk.isEnd()) {
            if (depth == capture)
                capture = 0;
            if (!open.isEmpty() && open.last() == depth) {
                open.removeLast();
                openIndex.removeLast();
            }
        }
    }
    QList<OfficeBlock> blocks;
    for (const QString &text : std::as_const(texts)) {
        // The first paragraph with text is marked as the heading, since the list is still empty
        // when the flag is worked out; blank ones before it do not use up the mark.
        if (!text.trimmed().isEmpty())
            blocks.append({text, blocks.isEmpty(), false});
    }
    return blocks;
}

OfficeRead readPresentation(const QByteArray &bytes)
{
    // Anchored at both ends, so other parts below the slides folder, such as the slides'
    // relationship files, do not match.
    static const QRegularExpression pattern(QStringLiteral("^ppt/slides/slide(\\d+)\\.xml$"));
    kpkg::Package package(bytes);
    QList<std::pair<QString, qint64>> slides;
    for (const kpkg::Package::Entry &entry : package.files()) {
        const QRegularExpressionMatch match = pattern.match(entry.name);
        if (!match.hasMatch())
            continue;
        if (slides.size() >= kpkg::kMaxParts)
            kpkg::fail("too_big");
        slides.append({match.captured(1), entry.index});
    }
    if (slides.isEmpty())
        kpkg::fail("bad_file");
    // Package order need not be slide order. The stable sort keeps package order for names of
    // equal value, such as "1" and "01".
    std::stable_sort(slides.begin(), slides.end(),
                     [](const auto &a, const auto &b) { return slideBefore(a.first, b.first); });
    OfficeRead read;
    // One budget for all slides: the limit holds for the whole presentation, not for each slide.
    KOfficeBudget budget;
    for (const auto &[number, index] : std::as_const(slides)) {
        kpkg::XmlWalk walk = officeXml(package, index);
        // Pages are numbered by position, not by part name: slide1 and slide3 alone give pages 1
        // and 2. A slide without text still gets its page, so later numbers do not shift.
        read.pages.append({slideBlocks(walk, budget), int(read.pages.size()) + 1});
    }
    return read;
}

} // namespace

OfficeRead readDocxText(const QByteArray &bytes)
{
    try {
        return readDocument(bytes);
    } catch (const kpkg::Failure &failure) {
        // Running out of memory is reported like a text over the limit; exceptions of other types
        // pass on to the caller.
        return {{}, failure.code};
    } catch (const std::bad_alloc &) {
        return {{}, QStringLiteral("too_big")};
    }
}

OfficeRead readPptxText(const QByteArray &bytes)
{
    try {
        return readPresentation(bytes);
    } catch (const kpkg::Failure &failure) {
        return {{}, failure.code};
    } catch (const std::bad_alloc &) {
        return {{}, QStringLiteral("too_big")};
    }
}

// Expects a lower-case extension without the dot. Whatever does not begin with "ppt" is read as
// Word.
OfficeRead readOfficeText(const QString &ext, const QByteArray &bytes)
{
    return ext.startsWith(QLatin1String("ppt")) ? readPptxText(bytes) : readDocxText(bytes);
}

QFuture<OfficeRead> readOfficeTextInBackground(QString ext, QByteArray bytes)
{
    // The lambda holds its own copies, so the worker does not depend on the caller's variables.
    return QtConcurrent::run([ext, bytes] { return readOfficeText(ext, bytes); });
}
