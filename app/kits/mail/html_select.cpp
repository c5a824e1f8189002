/*
 * Parses one selector into a list of compounds and tests elements against it from right to left.
 * `select` reads the whole text first, so a malformed selector throws before an element is looked
 * at, then tries the last compound on each listed element. From there `matchesAt` follows the
 * combinators to parents or earlier siblings for the compounds before it. One optional budget is
 * shared by all these checks and paid in `compoundMatches`; running out leaves `select` by
 * exception, with no partial result.
 */
#include "kits/mail/html_select.h"

#include <QRegularExpression>

namespace velmail::html {

namespace select_detail {

struct AttrTest {
    QString name;
    QChar op; // 0: presence, '=', '~', '|', '^', '$', '*'
    QString value;
};

struct Compound {
    QString tag; // empty: any
    QStringList classes;
    QStringList ids;
    QList<AttrTest> attrs;
    QChar combinator; // how it joins the compound before it: ' ', '>', '+', '~'; 0 for the first
};

// A digit or '-' may also start a name here, and everything from 0x80 up counts as part of one.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) {}

    QList<Compound> parse()
    {
        QList<Compound> out;
        QChar combinator;
        skipBlanks();
        if (atEnd())
            throw SelectorError("empty selector");
        while (!atEnd()) {
            Compound compound = parseCompound();
            // The combinator read after the previous compound is stored on this one: "ul > li"
            // gives ul with 0 and li with '>'.
            compound.combinator = out.isEmpty() ? QChar() : combinator;
            out.append(compound);
            // Blanks are a combinator only when no '>', '+' or '~' follows them, so "a > b" and
            // "a>b" parse alike.
            const bool blank = skipBlanks();
            if (atEnd())
                break;
            const QChar c = peek();
            if (c == u'>' || c == u'+' || c == u'~') {
                combinator = c;
                ++m_pos;
                skipBlanks();
                if (atEnd())
                    throw SelectorError("dangling combinator");
            } else if (blank) {
                combinator = u' ';
            } else {
                throw SelectorError("unexpected character");
            }
        }
        return out;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return m_text[m_pos]; }
    bool skipBlanks()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && peek().isSpace())
            ++m_pos;
        return m_pos > start;
    }
    QString name()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && isNameChar(peek()))
            ++m_pos;
        if (m_pos == start)
            throw SelectorError("expected a name");
        return m_text.mid(start, m_pos - start);
    }
    Compound parseCompound()
    {
        Compound compound;
        bool any = false;
        if (peek() == u'*') {
            ++m_pos;
            any = true;
        } else if (isNameChar(peek())) {
            compound.tag = name().toLower();
            any = true;
        }
        while (!atEnd()) {
            const QChar c = peek();
            if (c == u'.') {
                ++m_pos;
                compound.classes.append(name());
            } else if (c == u'#') {
                ++m_pos;
                compound.ids.append(name());
            } else if (c == u'[') {
                ++m_pos;
                compound.attrs.append(attribute());
            } else {
                break;
            }
            any = true;
        }
        if (!any)
            throw SelectorError("unsupported selector");
        // Refuses whatever stopped the loop, such as the ':' of "a:hover" or the comma of "a,b";
        // going on with the part already read would match elements the selector does not mean.
        if (!atEnd() && !peek().isSpace() && peek() != u'>' && peek() != u'+' && peek() != u'~')
            throw SelectorError("unsupported selector");
        return compound;
    }
    AttrTest attribute()
    {
        AttrTest test;
        skipBlanks();
        test.name = name().toLower();
        skipBlanks();
        if (atEnd())
            throw SelectorError("open attribute");
        if (peek() == u']') {
            ++m_pos;
            return test;
        }
        QChar op = peek();
        if (op == u'=') {
            ++m_pos;
        } else if (QStringLiteral("~|^$*").contains(op) && m_pos + 1 < m_text.size() &&
                   m_text[m_pos + 1] == u'=') {
            m_pos += 2;
        } else {
            throw SelectorError("unsupported attribute operator");
        }
        test.op = op;
        skipBlanks();
        if (atEnd())
            throw SelectorError("open attribute");
        if (peek() == u'"' || peek() == u'\'') {
            const QChar quote = peek();
            ++m_pos;
            // The value runs to the next quote of the same kind, so it may be empty or hold blanks
            // and ']'. A backslash has no special meaning.
            const qsizetype close = m_text.indexOf(quote, m_pos);
            if (close < 0)
                throw SelectorError("open quote");
            test.value = m_text.mid(m_pos, close - m_pos);
            m_pos = close + 1;
        } else {
            test.value = name();
        }
        skipBlanks();
        if (atEnd() || peek() != u']')
            throw SelectorError("open attribute");
        ++m_pos;
        return test;
    }

    // Held by reference, so the string must outlive the parser, as the local `text` in `select`
    // does.
    const QString &m_text;
    qsizetype m_pos = 0;
};

const QRegularExpression &blanks()
{
    static const QRegularExpression re(QStringLiteral("\\s+"));
    return re;
}

bool attrMatches(const Node &element, const AttrTest &test)
{
    // `attr` gives "" for a missing attribute too; without this check [title=""] would match
    // elements that have no title.
    if (!element.has(test.name))
        return false;
    const QString value = element.attr(test.name);
    switch (test.op.unicode()) {
    case 0:
        return true;
    case '=':
        return value == test.value;
    case '~':
        // Compares whole words: "btn primary" matches "primary" but not "prim".
        return !test.value.isEmpty() &&
               value.split(blanks(), Qt::SkipEmptyParts).contains(test.value);
    case '|':
        // The '-' is part of the prefix, so "en" matches "en" and "en-US" but not "english".
        return value == test.value || value.startsWith(test.value + QLatin1Char('-'));
    case '^':
        // Every string starts with, ends with and contains "", so an empty test value is turned
        // down here and in the two cases below.
        return !test.value.isEmpty() && value.startsWith(test.value);
    case '$':
        return !test.value.isEmpty() && value.endsWith(test.value);
    case '*':
        return !test.value.isEmpty() && value.contains(test.value);
    default:
        return false;
    }
}

bool compoundMatches(const Node &element, const Compound &compound, WorkBudget *budget)
{
    // Paid before the first test, so compounds that fail cost as much as those that match.
    if (budget)
        budget->spend();
    if (!element.isElement())
        return false;
    if (!compound.tag.isEmpty() && element.tag != compound.tag)
        return false;
    if (!compound.classes.isEmpty()) {
        const QStringList classes =
            element.attr(QStringLiteral("class")).split(blanks(), Qt::SkipEmptyParts);
        for (const QString &name : compound.classes) {
            if (!classes.contains(name))
                return false;
        }
    }
    for (const QString &id : compound.ids) {
        if (element.attr(QStringLiteral("id")) != id)
            return false;
    }
    for (const AttrTest &test : compound.attrs) {
        if (!attrMatches(element, test))
            return false;
    }
    return true;
}

// Scans the parent's children from the first one, passing over text and comments; null for the
// first element and for a node without a parent.
const Node *previousElement(const Node &element)
{
    if (!element.parent)
        return nullptr;
    const Node *previous = nullptr;
    for (const auto &sibling : element.parent->children) {
        if (sibling.get() == &element)
            return previous;
        if (sibling->isElement())
            previous = sibling.get();
    }
    return nullptr;
}

/// Whether `element` matches compounds [0, index] with compound `index` on it; `root`'s own
/// node is outside the scope.
bool matchesAt(const Node &element, const QList<Compound> &compounds, qsizetype index,
               const Node &root, WorkBudget *budget)
{
    if (!compoundMatches(element, compounds[index], budget))
        return false;
    if (index == 0)
        return true;
    const QChar combinator = compounds[index].combinator;
    if (combinator == u'>') {
        const Node *parent = element.parent;
        return parent && parent != &root && matchesAt(*parent, compounds, index - 1, root, budget);
    }
    if (combinator == u' ') {
        // Every ancestor below `root` is tried, since the nearest match may fail further left. For
        // "section > div em" on section, div, div, em, the inner div fails because its parent is a
        // div; the outer one succeeds.
        for (const Node *up = element.parent; up && up != &root; up = up->parent) {
            if (matchesAt(*up, compounds, index - 1, root, budget))
                return true;
        }
        return false;
    }
    if (combinator == u'+') {
        const Node *previous = previousElement(element);
        return previous && matchesAt(*previous, compounds, index - 1, root, budget);
    }
    // Only '~' is left here; as with ancestors, a failed sibling does not end the search.
    for (const Node *previous = previousElement(element); previous;
         previous = previousElement(*previous)) {
        if (matchesAt(*previous, compounds, index - 1, root, budget))
            return true;
    }
    return false;
}

} // namespace select_detail

void WorkBudget::spend(qint64 units)
{
    left -= units;
    // Spending down to exactly 0 is allowed: with `left` at 2, two single units pass and the third
    // throws.
    if (left < 0)
        throw BudgetExceeded();
}

QList<Node *> select(const Node &root, const QString &selector, WorkBudget *budget)
{
    return select(root, root.descendants(), selector, budget);
}

QList<Node *> select(const Node &root, const QList<Node *> &elements, const QString &selector,
                     WorkBudget *budget)
{
    const QString text = selector.trimmed();
    const QList<select_detail::Compound> compounds = select_detail::Parser(text).parse();
    QList<Node *> out;
    for (Node *element : elements) {
        // Starts at the last compound, the one the result must match; `parse` never returns an
        // empty list, so the index is valid. Results keep the order of `elements`.
        if (select_detail::matchesAt(*element, compounds, compounds.size() - 1, root, budget))
            out.append(element);
    }
    return out;
}

} // namespace velmail::html
