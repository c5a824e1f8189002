/*
 * Rewrites the HTML of a mail so that it fits a given width, working on a parsed tree and writing
 * it back as text. `relayout` drives it: head tags go first, then `inlineCss` folds the style
 * sheets into `style` attributes, then `fitTables` turns layout tables into stacked blocks and
 * marks the other ones it reaches. The order matters, since the table tests read widths, heights
 * and colours from those `style` attributes. The steps talk to each other through marker
 * attributes such as `data-kkeep` and `data-kw`, and `naturalWidth` later reads the `data-kw`
 * marks from the finished text. One work budget is shared by selector matching and the building of
 * blocks, and an exception on the way makes `relayout` hand back the text it had before parsing.
 */
#include "kits/mail/mail_html_fit.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmail {

namespace fit_css {

// Built once and shared; `inlineCss` replaces each match by nothing, so "@import
// url(a.css);p{color:red}" becomes "p{color:red}".
const QRegularExpression &cssAtLine()
{
    // Up to its ";", or to the block that follows (whose empty prelude is then skipped), or to
    // the end: every match ends where it starts looking, so a sheet of many unfinished lines
    // is read once.
    static const QRegularExpression re(
        QStringLiteral("@(?:import|charset|namespace)[^;{]*(?:;|(?=\\{)|$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Matches one whole term of a media query and captures min or max, the number and the unit, if
// there is one. It has no case-insensitive option, so the term must be lower-cased first. The
// number part is loose on purpose of the caller: "6..0" matches here and is turned down by
// `mediaMatches`.
const QRegularExpression &mediaFeature()
{
    static const QRegularExpression re(QStringLiteral(
        "^\\(\\s*(min|max)-(?:device-)?width\\s*:\\s*([\\d.]+)\\s*(px|em|rem)?\\s*\\)$"));
    return re;
}

// One selector part that matched an element. `decls` points into the rule list held by
// `inlineCss`, so that list must neither change nor go away while hits are in use.
struct Hit {
    int specificity;
    // Breaks ties between equal specificities. It counts matching selector parts, not rules: "td,
    // th" with matches for both takes two numbers.
    int order;
    const QList<MailHtmlFit::Decl> *decls;
};

// Keeps names unique: a known name gets the new value in its old place, a new one goes to the end.
// With "color:red;width:9px", setting color to blue gives "color:blue;width:9px". Names are
// compared exactly, so callers pass them in lower case.
void setEntry(MailHtmlFit::Style &style, const QString &name, const QString &value)
{
    for (auto &entry : style) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    style.append({name, value});
}

// Needed next to `entryOf`, which gives an empty text both for a property that is absent and for
// one written with no value.
bool hasEntry(const MailHtmlFit::Style &style, const QString &name)
{
    return std::any_of(style.begin(), style.end(), [&](const auto &e) { return e.first == name; });
}

} // namespace fit_css

namespace fit_style {

/// `text` without its CSS comments ("display:/**/none" reads "display:none"); quoted strings
/// keep what they hold, an unclosed comment runs to the end.
QString withoutComments(const QString &text)
{
    if (!text.contains(QLatin1String("/*")))
        return text;
    QString out;
    out.reserve(text.size());
    // The quote character of the string being read; null outside strings.
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            out.append(c);
            // An escaped character is copied along with its backslash, so an escaped quote does
            // not end the string.
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                out.append(text.at(++i));
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            out.append(c);
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                break;
            // A comment separates what stands on either side of it.
            out.append(QLatin1Char(' '));
            // `end` is at the "*" of the closing mark; this puts `i` on its "/", and the loop's
            // own step moves past it.
            i = end + 1;
            continue;
        }
        out.append(c);
    }
    return out;
}

} // namespace fit_style

// Reads the `style` attribute into name and value pairs, names in lower case. A repeated name
// keeps its first place and takes its last value. An "!important" stays inside the value here,
// whereas rules from a sheet carry it as a flag: "Color: red; color: blue !important" gives the
// single entry color with "blue !important".
MailHtmlFit::Style MailHtmlFit::styleOf(const html::Node &element)
{
    Style style;
    const QString text = fit_style::withoutComments(element.attr(QStringLiteral("style")));
    for (const QString &piece : text.split(QLatin1Char(';'))) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        // Skips pieces without a colon (-1) and those with nothing before it (0), such as the
        // empty piece after a closing ";".
        if (colon <= 0)
            continue;
        const QString name = piece.left(colon).trimmed().toLower();
        const QString value = piece.mid(colon + 1).trimmed();
        fit_css::setEntry(style, name, value);
    }
    return style;
}

// An absent name gives an empty text; ask `hasEntry` where the difference from an empty value
// counts.
QString MailHtmlFit::entryOf(const Style &style, const QString &name)
{
    for (const auto &[key, value] : style) {
        if (key == name)
            return value;
    }
    return {};
}

// The comma-separated parts are alternatives, while the terms joined by "and" must all hold. For
// "only screen and (max-width:600px)" at width 400, "only " is cut off, "screen" passes and 400 <=
// 600 holds, so the query matches. An empty query matches too, as it has no term that could fail.
// Throws `BadMediaQuery` on a width that is not a number.
bool MailHtmlFit::mediaMatches(const QString &query, double width)
{
    static const QRegularExpression andSplit(QStringLiteral("\\s+and\\s+"));
    bool any = false;
    for (const QString &raw : query.split(QLatin1Char(','))) {
        QString part = raw.trimmed().toLower();
        if (part.startsWith(QLatin1String("only ")))
            part = part.mid(5).trimmed();
        bool negate = false;
        if (part.startsWith(QLatin1String("not "))) {
            negate = true;
            part = part.mid(4).trimmed();
        }
        bool holds = true;
        for (const QString &termRaw : part.split(andSplit)) {
            const QString term = termRaw.trimmed();
            if (term.isEmpty() || term == u"screen" || term == u"all")
                continue;
            const QRegularExpressionMatch feature = fit_css::mediaFeature().match(term);
            if (!feature.hasMatch()) {
                // An unknown term, "print" for example, fails the part, but the loop goes on, so a
                // malformed width further along still throws.
                holds = false;
                continue;
            }
            bool ok = false;
            double number = feature.captured(2).toDouble(&ok);
            // "6..0px" and the like: the whole fitting fails.
            if (!ok)
                throw BadMediaQuery("malformed width in a media query");
            // Both units count as 16 pixels: "37.5em" is compared as 600.
            if (feature.captured(3) == u"em" || feature.captured(3) == u"rem")
                number *= 16;
            // Both bounds are inclusive: at width 600, "max-width:600px" and "min-width:600px"
            // both hold.
            const bool fits = feature.captured(1) == u"max" ? width <= number : width >= number;
            holds = holds && fits;
        }
        // Turned round only after all terms are in, since "not" covers the whole part. This is
        // also how "not print" comes to match: the unknown term fails, and the failure is negated.
        if (negate)
            holds = !holds;
        any = any || holds;
    }
    return any;
}

namespace fit_css {

/// The rules of `css` between `from` and `to`, media blocks read in place (no copies of their
/// text); a media block nested deeper than `kMaxMediaDepth` is skipped with what it holds.
void parseRange(const QString &css, qsizetype from, qsizetype to, bool active,
                QList<MailHtmlFit::Rule> &rules, double width, int depth)
{
    static const QRegularExpression importantMark(QStringLiteral("\\s*!\\s*important"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const QStringView text(css);
    qsizetype pos = from;
    while (pos < to) {
        const qsizetype open = css.indexOf(QLatin1Char('{'), pos);
        // `indexOf` looks through the whole sheet, so a brace beyond this range has to be turned
        // down here; otherwise a nested call would read on into the text after its media block.
        if (open < 0 || open >= to)
            break;
        const QStringView prelude = text.mid(pos, open - pos).trimmed();
        qsizetype level = 1;
        qsizetype i = open + 1;
        // Finds the brace that closes the block by counting levels. In "a{b}" the open brace is at
        // 1, the loop ends with `i` at 4, the body ends before 3 and reading goes on at 4. A block
        // that is never closed takes everything up to `to`.
        for (; i < to && level > 0; ++i) {
            if (text[i] == u'{')
                ++level;
            else if (text[i] == u'}')
                --level;
        }
        const qsizetype bodyEnd = level == 0 ? i - 1 : to;
        pos = level == 0 ? i : to;
        // `pos` is already behind the block, so at-rules other than media, such as "@font-face",
        // are passed over together with their content.
        if (prelude.startsWith(QLatin1Char('@'))) {
            if (prelude.left(6).compare(QLatin1String("@media"), Qt::CaseInsensitive) == 0 &&
                depth < MailHtmlFit::kMaxMediaDepth) {
                // The query is judged even when an outer block did not match, so a malformed width
                // in there throws as well. Passing on `active && matches` lets inner rules count
                // only if every enclosing query holds.
                const bool matches = MailHtmlFit::mediaMatches(prelude.mid(6).toString(), width);
                parseRange(css, open + 1, bodyEnd, active && matches, rules, width, depth + 1);
            }
            continue;
        }
        // Inactive blocks are still walked to keep the position right, but give no rules.
        if (prelude.isEmpty() || !active)
            continue;
        // The selector list stays in one piece, "td, th" for instance; `inlineCss` splits it, as
        // each part has its own weight.
        MailHtmlFit::Rule rule{prelude.toString(), {}};
        const QString body = css.mid(open + 1, bodyEnd - open - 1);
        for (const QString &piece : body.split(QLatin1Char(';'))) {
            const qsizetype colon = piece.indexOf(QLatin1Char(':'));
            if (colon <= 0)
                continue;
            const QString name = piece.left(colon).trimmed().toLower();
            QString value = piece.mid(colon + 1).trimmed();
            const bool important = value.toLower().contains(QLatin1String("!important"));
            // The mark leaves the value because the flag now carries it: "color:red !important" is
            // stored as color, red, true.
            value.replace(importantMark, QString());
            value = value.trimmed();
            if (!name.isEmpty() && !value.isEmpty())
                rule.decls.append({name, value, important});
        }
        // Rules without a usable declaration are dropped, so an empty rule list tells `inlineCss`
        // that there is nothing to apply.
        if (!rule.decls.isEmpty())
            rules.append(rule);
    }
}

/// `css` without its comments; an unclosed comment runs to the end.
QString withoutComments(const QString &css)
{
    // Copies the stretches between comments in one forward pass, so each character is copied at
    // most once.
    QString out;
    out.reserve(css.size());
    qsizetype pos = 0;
    while (pos < css.size()) {
        const qsizetype open = css.indexOf(QLatin1String("/*"), pos);
        if (open < 0) {
            out += QStringView(css).mid(pos);
            break;
        }
        out += QStringView(css).mid(pos, open - pos);
        const qsizetype close = css.indexOf(QLatin1String("*/"), open + 2);
        if (close < 0)
            break;
        pos = close + 2;
    }
    return out;
}

} // namespace fit_css

// Appends to `rules` without clearing it. `active` set to false gives no rules, though the media
// queries are still judged and may throw.
void MailHtmlFit::parseCss(const QString &css, bool active, QList<Rule> &rules, double width)
{
    fit_css::parseRange(css, 0, css.size(), active, rules, width, 0);
}

// Weighs ids at 10000, classes and attribute tests at 100 and element names at 1, so one number
// can be compared. "div.note #x" gives 10000 + 100 + 1 = 10101. The order of kinds holds as long
// as a selector has fewer than 100 of one kind.
int MailHtmlFit::specificity(const QString &selector)
{
    static const QRegularExpression ids(QStringLiteral("#[\\w-]+"));
    static const QRegularExpression classes(QStringLiteral("\\.[\\w-]+|\\[[^\\]]*\\]"));
    static const QRegularExpression types(QStringLiteral("(?:^|[\\s>+~])[a-zA-Z][\\w-]*"));
    const auto count = [&selector](const QRegularExpression &re) {
        int n = 0;
        for (auto it = re.globalMatch(selector); it.hasNext(); it.next())
            ++n;
        return n;
    };
    return 10000 * count(ids) + 100 * count(classes) + count(types);
}

// Moves the style sheets into the `style` attributes of the elements they match, then removes what
// ends up with "display:none". The tree is changed in place: the style elements go even if no rule
// comes out of them. `budget` is handed to each selector match. Exceptions from a malformed media
// query are not caught here and leave the tree half done, which `relayout` answers by dropping it.
void MailHtmlFit::inlineCss(html::Node &fragment, double width, html::WorkBudget *budget)
{
    // Tested against a whole selector list, hence the comma among the characters that may stand
    // before the name; `htmlType` and `bodyType` see single parts and do without it.
    static const QRegularExpression rootRule(QStringLiteral("(^|[\\s>+~,])(html|body)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression linkPseudo(QStringLiteral(":(?:link|visited)\\b"));
    static const QRegularExpression htmlType(QStringLiteral("(^|[\\s>+~])html(?=$|[\\s>+~.#\\[])"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bodyType(QStringLiteral("(^|[\\s>+~])body(?=$|[\\s>+~.#\\[])"),
                                             QRegularExpression::CaseInsensitiveOption);

    QList<html::Node *> styles;
    for (html::Node *element : fragment.descendants()) {
        if (element->tag == u"style")
            styles.append(element);
    }
    if (styles.isEmpty())
        return;
    QStringList sheets;
    // The texts have to be read before the first `detach`: its result is dropped, which destroys
    // the node and leaves the pointers in `styles` unusable.
    for (html::Node *style : styles)
        sheets.append(style->textContent());
    for (html::Node *style : styles)
        style->detach();
    // Joined in document order, so that on equal weight a later sheet wins over an earlier one.
    QString sheet = sheets.join(QLatin1Char('\n'));
    // Comments go before anything else is looked for, so that braces and at-lines inside them do
    // not count.
    sheet = fit_css::withoutComments(sheet);
    sheet.remove(QStringLiteral("<!--"));
    sheet.remove(QStringLiteral("-->"));
    // Left in, such a line would become the start of the next prelude: "@import x;p{...}" would
    // begin with "@" and the rule for p would be skipped.
    sheet.replace(fit_css::cssAtLine(), QString());

    QList<Rule> rules;
    parseCss(sheet, true, rules, width);
    if (rules.isEmpty())
        return;

    // If a rule names html or body, the whole content moves into one div marked `data-kbody`,
    // which takes the place of the body in the selectors below. Without such a rule the tree gets
    // no extra level.
    if (std::any_of(rules.begin(), rules.end(),
                    [](const Rule &rule) { return rootRule.match(rule.selector).hasMatch(); })) {
        auto block = html::Node::element(QStringLiteral("div"));
        block->setAttr(QStringLiteral("data-kbody"), QStringLiteral("1"));
        // Each `detach` shortens the list at the front, which ends the loop and keeps the children
        // in order.
        while (!fragment.children.empty())
            block->append(fragment.children.front()->detach());
        fragment.append(std::move(block));
    }

    QHash<html::Node *, QList<fit_css::Hit>> hits;
    // QHash has no fixed order of its keys; this list keeps the elements in the order of their
    // first match.
    QList<html::Node *> hitOrder;
    int order = 0;
    // Taken once for all selectors, and only after the wrapping above, so that the `data-kbody`
    // div can be matched too.
    const QList<html::Node *> elements = fragment.descendants();
    for (const Rule &rule : rules) {
        for (const QString &raw : rule.selector.split(QLatin1Char(','))) {
            QString part = raw.trimmed();
            if (part.isEmpty())
                continue;
            // ":link" and ":visited" are cut away, so "a:link" applies as "a". A part that still
            // has a colon, "a:hover" for example, is skipped: a `style` attribute has no way to
            // express a state or a pseudo-element.
            part.remove(linkPseudo);
            if (part.contains(QLatin1Char(':')))
                continue;
            // "html body p" first loses its html and reads "body p", then becomes "div[data-kbody]
            // p". A part that was just "html" ends up empty and is skipped.
            part.replace(htmlType, QStringLiteral(" "));
            part = part.trimmed();
            part.replace(bodyType, QStringLiteral("\\1div[data-kbody]"));
            part = part.trimmed();
            if (part.isEmpty())
                continue;
            QList<html::Node *> matched;
            try {
                matched = html::select(fragment, elements, part, budget);
            } catch (const html::SelectorError &) {
                // A selector that cannot be read costs only its own part; the rest of the list
                // still applies.
                continue;
            }
            if (matched.isEmpty())
                continue;
            // Weighed as rewritten, so a part "body" counts as "div[data-kbody]", which is 101.
            const int weight = specificity(part);
            for (html::Node *element : matched) {
                auto found = hits.find(element);
                if (found == hits.end()) {
                    hitOrder.append(element);
                    found = hits.insert(element, {});
                }
                found->append({weight, order, &rule.decls});
            }
            ++order;
        }
    }

    for (html::Node *element : std::as_const(hitOrder)) {
        QList<fit_css::Hit> list = hits.value(element);
        // Weakest first, because `setEntry` lets the later value win.
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
            return a.specificity != b.specificity ? a.specificity < b.specificity
                                                  : a.order < b.order;
        });
        // The cascade in three layers, each written over the one before: plain rules, the
        // element's own style, then important rules. With "p{color:red !important}", a paragraph
        // styled "color:blue" turns red. Swapping the layers would change which one wins.
        Style style;
        for (const fit_css::Hit &hit : list) {
            for (const Decl &decl : *hit.decls) {
                if (!decl.important)
                    fit_css::setEntry(style, decl.prop, decl.value);
            }
        }
        // Kept apart from `style`, since the last layer must know what the element itself said and
        // not what the rules added.
        const Style inlineStyle = styleOf(*element);
        for (const auto &[name, value] : inlineStyle)
            fit_css::setEntry(style, name, value);
        for (const fit_css::Hit &hit : list) {
            for (const Decl &decl : *hit.decls) {
                if (!decl.important)
                    continue;
                // An important declaration in the element's own style outranks an important rule,
                // so "color:blue !important" stays blue.
                if (fit_css::hasEntry(inlineStyle, decl.prop) &&
                    MailHtmlFit::entryOf(inlineStyle, decl.prop)
                        .contains(QLatin1String("!important")))
                    continue;
                fit_css::setEntry(style, decl.prop, decl.value);
            }
        }
        QStringList written;
        for (const auto &[name, value] : style)
            written.append(name + QLatin1Char(':') + value);
        element->setAttr(QStringLiteral("style"), written.join(QLatin1Char(';')));
    }

    // Hidden elements go with their content (a removed ancestor takes its descendants along).
    for (html::Node *element : fragment.descendants()) {
        // Looks at every element with a style, not just those a rule matched, so "display:none"
        // written directly on an element counts as well.
        if (!element->has(QStringLiteral("style")))
            continue;
        QString display = MailHtmlFit::entryOf(styleOf(*element), QStringLiteral("display"));
        display.remove(QStringLiteral("!important"));
        if (display.trimmed().toLower() == u"none")
            element->setAttr(QStringLiteral("data-khide"), QStringLiteral("1"));
    }
    QList<html::Node *> hidden;
    for (html::Node *element : fragment.descendants()) {
        if (!element->has(QStringLiteral("data-khide")))
            continue;
        bool inside = false;
        // Climbs until a marked ancestor turns up. This needs all marks in place, hence the
        // separate loop before it; a nested element in the list would be a dangling pointer once
        // its ancestor is gone.
        for (const html::Node *up = element->parent; up && !inside; up = up->parent)
            inside = up->isElement() && up->has(QStringLiteral("data-khide"));
        if (!inside)
            hidden.append(element);
    }
    // Only the outermost ones: each removal deletes its subtree.
    for (html::Node *element : std::as_const(hidden))
        element->detach();
}

} // namespace velmail

namespace velmail {

namespace fit_tables {

using html::Node;

/// `html` without its head tags: "<title", "<meta", "<link" and "<base" up to their ">", each
/// with a following "</…>" of the same name when only text comes between. One pass: a tag left
/// without its ">" ends the search (no later one has one either).
QString withoutHeadTags(const QString &html)
{
    static const QRegularExpression start(QStringLiteral("<(title|meta|link|base)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString out;
    // Everything before `copied` has been written to `out` or removed; the text behind it is still
    // to be copied.
    qsizetype copied = 0;
    qsizetype from = 0;
    while (true) {
        const QRegularExpressionMatch m = start.match(html, from);
        if (!m.hasMatch())
            break;
        const qsizetype close = html.indexOf(QLatin1Char('>'), m.capturedEnd());
        if (close < 0)
            break;
        qsizetype end = close + 1;
        const qsizetype next = html.indexOf(QLatin1Char('<'), end);
        const QString endTag = QStringLiteral("</") + m.captured(1) + QLatin1Char('>');
        // "<title>Hi</title>" goes as a whole, because the next "<" after "Hi" opens the matching
        // end tag. In "<title>a<b>" another tag comes first, so just "<title>" goes and the rest
        // stays. `mid` stops at the end of the text, so a cut-off end tag simply compares as
        // different.
        if (next >= 0 &&
            QStringView(html).mid(next, endTag.size()).compare(endTag, Qt::CaseInsensitive) == 0)
            end = next + endTag.size();
        out += QStringView(html).mid(copied, m.capturedStart() - copied);
        copied = end;
        from = end;
    }
    // Nothing was removed, so the text goes back without a copy.
    if (copied == 0)
        return html;
    out += QStringView(html).mid(copied);
    return out;
}

/// A plain or "px" length; none for anything else.
std::optional<double> px(const QString &text)
{
    // "600", "600px" and "12.5 px" are read; "50%", "2em", "-3" and an empty text give none. A
    // zero is a value, not none.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*(px)?\\s*$"));
    const QRegularExpressionMatch match = re.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

/// `px` of the attribute, or else of the style's property of that name.
std::optional<double> pxOf(const Node &element, const MailHtmlFit::Style &style,
                           const QString &name)
{
    // An attribute that is not in pixels does not end the search: width="100%" with the style
    // "width:600px" gives 600.
    if (std::optional<double> value = px(element.attr(name)))
        return value;
    if (fit_css::hasEntry(style, name))
        return px(MailHtmlFit::entryOf(style, name));
    return std::nullopt;
}

bool isElement(const Node *node, QLatin1String tag)
{
    return node->isElement() && node->tag == tag;
}

// The table's own rows, in document order, whether directly below it or in one of its sections. It
// does not look into cells, so rows of nested tables stay out of the count.
QList<Node *> rows(const Node &table)
{
    QList<Node *> out;
    for (Node *child : table.elementChildren()) {
        if (child->tag == u"tr") {
            out.append(child);
        } else if (child->tag == u"tbody" || child->tag == u"thead" || child->tag == u"tfoot") {
            for (Node *row : child->elementChildren()) {
                if (row->tag == u"tr")
                    out.append(row);
            }
        }
    }
    return out;
}

// Direct children only, so that cells of a table nested in one of them are not counted for this
// row.
QList<Node *> cells(const Node &row)
{
    QList<Node *> out;
    for (Node *child : row.elementChildren()) {
        if (child->tag == u"td" || child->tag == u"th")
            out.append(child);
    }
    return out;
}

// Tells pictures that only hold space from real ones, by size first, then by alternative text,
// then by file name. It keeps `hasContent` from taking a gutter cell for a filled one.
bool isSpacerImg(const Node &element)
{
    if (!element.isElement() || element.tag != u"img")
        return false;
    const MailHtmlFit::Style style = MailHtmlFit::styleOf(element);
    const std::optional<double> w = pxOf(element, style, QStringLiteral("width"));
    const std::optional<double> h = pxOf(element, style, QStringLiteral("height"));
    // A thin strip in either direction: 1 by 40 and 30 by 2 are spacers even with alternative
    // text, while 2 by 600 is not settled by size and goes on to the tests below.
    if (w && h && ((*w <= 2 && *h <= 40) || (*h <= 2 && *w <= 40)))
        return true;
    // Alternative text speaks for a real picture, whatever its file is called.
    if (!element.attr(QStringLiteral("alt")).trimmed().isEmpty())
        return false;
    QString source = element.has(QStringLiteral("src")) ? element.attr(QStringLiteral("src"))
                                                        : element.attr(QStringLiteral("data-ksrc"));
    source = source.toLower();
    // The query is cut off so that "spacer.gif?x=1" is still known by its name.
    const qsizetype query = source.indexOf(QLatin1Char('?'));
    if (query >= 0)
        source.truncate(query);
    // The name must be complete, from the start or a slash on: "img/s.gif" matches, "logos.gif"
    // does not.
    static const QRegularExpression name(QStringLiteral(
        "(?:^|/)(?:spacer|blank|clear|transparent|pixel|1x1|s|t|dot)\\.(?:gif|png)$"));
    return name.match(source).hasMatch();
}

// `isSpace` does not cover the zero-width characters and the byte-order mark, which is why they
// are listed.
bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x3000) ||
           (c >= QChar(0x200B) && c <= QChar(0x200D)) || c == QChar(0xFEFF);
}

/// Text that shows (anything but blanks, no-break, ideographic and zero-width spaces and the
/// byte-order mark), or a solid element (a picture that is not a spacer, a table, a control, a
/// frame …) anywhere below. Stops at the first.
bool hasContent(const Node &cell)
{
    static const QSet<QString> solid = {"img",   "table", "hr",     "input",    "button", "svg",
                                        "video", "audio", "object", "textarea", "select", "iframe"};
    // An own stack in place of recursion, so deep nesting does not use up the call stack. It
    // visits last children first, which does not matter for a yes or no answer.
    std::vector<const Node *> work;
    for (const auto &child : cell.children)
        work.push_back(child.get());
    while (!work.empty()) {
        const Node *node = work.back();
        work.pop_back();
        if (node->kind == Node::Kind::Text) {
            if (!std::all_of(node->text.cbegin(), node->text.cend(), isBlank))
                return true;
        } else if (node->isElement()) {
            // A nested table counts as content even when it is empty itself; a spacer picture does
            // not.
            if (solid.contains(node->tag) && !isSpacerImg(*node))
                return true;
            for (const auto &child : node->children)
                work.push_back(child.get());
        }
    }
    return false;
}

// The measure behind `isLayout`, `looksWide` and `unwrap`: a row of gutter, text, gutter has three
// cells but one content cell.
QList<Node *> contentCells(const Node &row)
{
    QList<Node *> out;
    for (Node *cell : cells(row)) {
        if (hasContent(*cell))
            out.append(cell);
    }
    return out;
}

// A table is layout if no row has more than one cell with content and no header cell holds text. A
// table without rows passes as well. `unwrap` relies on this, as it keeps one cell per row.
bool isLayout(const Node &table)
{
    const QList<Node *> all = rows(table);
    for (const Node *row : all) {
        if (contentCells(*row).size() > 1)
            return false;
    }
    // Text in a header cell speaks for real data, even in a table with a single column.
    for (const Node *row : all) {
        for (const Node *cell : row->elementChildren()) {
            if (cell->tag == u"th" && !cell->textContent().trimmed().isEmpty())
                return false;
        }
    }
    return true;
}

/// The `width` attribute's pixels, else the style's `width`, else its `min-width`.
std::optional<double> tableWidth(const Node &table, const MailHtmlFit::Style &style)
{
    // A width that is not in pixels falls through: "width:100%;min-width:600px" gives 600.
    if (std::optional<double> w = pxOf(table, style, QStringLiteral("width")))
        return w;
    if (fit_css::hasEntry(style, QStringLiteral("min-width")))
        return px(MailHtmlFit::entryOf(style, QStringLiteral("min-width")));
    return std::nullopt;
}

// Wide means three or more content cells in some row, or a stated width of at least 480 pixels.
bool looksWide(const Node &table)
{
    for (const Node *row : rows(table)) {
        if (contentCells(*row).size() >= 3)
            return true;
    }
    const std::optional<double> w = tableWidth(table, MailHtmlFit::styleOf(table));
    return w && *w >= 480;
}

// Turns the style of a table, row or cell into one for a div. Sizes and table-only properties are
// dropped, since they would hold the block at its old width; "max-width" stays. A cell with
// bgcolor="#eee" and the style "width:600px;padding:9px" gives
// "padding:9px;background-color:#eee". An empty result means that the caller sets no attribute.
QString blockStyle(const Node &element, const QString &defaultAlign = {}, bool center = false)
{
    static const QSet<QString> dropped = {"width",          "min-width",        "height",
                                          "min-height",     "table-layout",     "border-collapse",
                                          "border-spacing", "mso-table-lspace", "mso-table-rspace",
                                          "vertical-align", "display"};
    MailHtmlFit::Style style = MailHtmlFit::styleOf(element);
    style.removeIf([](const auto &entry) { return dropped.contains(entry.first); });
    const QString bgcolor = element.attr(QStringLiteral("bgcolor")).trimmed();
    // The old attributes are weaker than the style: `bgcolor` and `align` count only where the
    // style has no entry for the same thing.
    if (!bgcolor.isEmpty() && !fit_css::hasEntry(style, QStringLiteral("background-color")) &&
        !fit_css::hasEntry(style, QStringLiteral("background")))
        style.append({QStringLiteral("background-color"), bgcolor});
    const QString align =
        (element.has(QStringLiteral("align")) ? element.attr(QStringLiteral("align"))
                                              : defaultAlign)
            .trimmed()
            .toLower();
    if ((align == u"center" || align == u"left" || align == u"right") &&
        !fit_css::hasEntry(style, QStringLiteral("text-align")))
        style.append({QStringLiteral("text-align"), align});
    // Auto margins centre a block only if it is narrower than its surroundings, and with "width"
    // dropped it is "max-width" that makes it so.
    if (center && fit_css::hasEntry(style, QStringLiteral("max-width"))) {
        fit_css::setEntry(style, QStringLiteral("margin-left"), QStringLiteral("auto"));
        fit_css::setEntry(style, QStringLiteral("margin-right"), QStringLiteral("auto"));
    }
    QStringList written;
    for (const auto &[name, value] : style)
        written.append(name + QLatin1Char(':') + value);
    return written.join(QLatin1Char(';'));
}

// Builds the block that takes the place of a layout table: an outer div with one inner div for
// each row with content. The content is moved, not copied, so the table is left without it and
// must be replaced afterwards, which `fitTable` does. Expects a table that passed `isLayout`;
// other cells of a row hold nothing that shows and are left behind.
std::unique_ptr<Node> unwrap(Node &table, html::WorkBudget &budget)
{
    auto outer = Node::element(QStringLiteral("div"));
    budget.spend();
    const Node *up = table.parent;
    const bool centred =
        table.attr(QStringLiteral("align")).toLower() == u"center" ||
        (up && up->isElement() && up->attr(QStringLiteral("align")).toLower() == u"center");
    const QString outerStyle = blockStyle(table, {}, centred);
    if (!outerStyle.isEmpty())
        outer->setAttr(QStringLiteral("style"), outerStyle);
    if (table.has(QStringLiteral("dir")))
        outer->setAttr(QStringLiteral("dir"), table.attr(QStringLiteral("dir")));
    for (Node *row : rows(table)) {
        const QList<Node *> filled = contentCells(*row);
        if (!filled.isEmpty()) {
            Node *cell = filled.first();
            auto inner = Node::element(QStringLiteral("div"));
            budget.spend();
            const QString rowAlign = row->attr(QStringLiteral("align"));
            QStringList styles;
            // The row's declarations come first, so that where both name a property, the cell's
            // later one wins.
            for (const QString &part : {blockStyle(*row), blockStyle(*cell, rowAlign)}) {
                if (!part.isEmpty())
                    styles.append(part);
            }
            if (!styles.isEmpty())
                inner->setAttr(QStringLiteral("style"), styles.join(QLatin1Char(';')));
            if (cell->has(QStringLiteral("dir")))
                inner->setAttr(QStringLiteral("dir"), cell->attr(QStringLiteral("dir")));
            // Kept as an attribute besides "text-align", because a nested table is unwrapped later
            // and then looks at the `align` of its parent, which is this div.
            const QString align =
                (cell->has(QStringLiteral("align")) ? cell->attr(QStringLiteral("align"))
                                                    : rowAlign)
                    .toLower();
            if (align == u"center")
                inner->setAttr(QStringLiteral("align"), QStringLiteral("center"));
            while (!cell->children.empty())
                inner->append(cell->children.front()->detach());
            outer->append(std::move(inner));
            continue;
        }
        // A row without content may still be there for its height. Its own height counts first,
        // even a zero; otherwise the tallest cell decides. Cells of 20 and 60 give 60, which is
        // capped and becomes "height:40px". Without a height the row leaves nothing.
        const MailHtmlFit::Style rowStyle = MailHtmlFit::styleOf(*row);
        std::optional<double> height = pxOf(*row, rowStyle, QStringLiteral("height"));
        if (!height) {
            double tallest = 0;
            for (const Node *cell : cells(*row)) {
                const std::optional<double> h =
                    pxOf(*cell, MailHtmlFit::styleOf(*cell), QStringLiteral("height"));
                tallest = std::max(tallest, h.value_or(0));
            }
            height = tallest;
        }
        if (*height > 0) {
            auto spacer = Node::element(QStringLiteral("div"));
            budget.spend();
            spacer->setAttr(QStringLiteral("style"),
                            QStringLiteral("height:%1px").arg(qRound(std::min(*height, 40.0))));
            outer->append(std::move(spacer));
        }
    }
    return outer;
}

/// Appends `decls` to the element's style ("a:b;c:d"), one trailing ";" of the old text dropped.
void appendStyle(Node &element, const QStringList &decls)
{
    QString style = element.attr(QStringLiteral("style")).trimmed();
    if (style.endsWith(QLatin1Char(';')))
        style.chop(1);
    QStringList parts;
    if (!style.isEmpty())
        parts.append(style);
    parts.append(decls);
    element.setAttr(QStringLiteral("style"), parts.join(QLatin1Char(';')));
}

// Gives each cell the background and text colour of its row, except where the cell names its own.
// The background comes from "background-color", then "background", then the `bgcolor` attribute;
// the text colour is taken from the style alone.
void rowColorsToCells(const Node &table)
{
    for (Node *row : rows(table)) {
        const MailHtmlFit::Style style = MailHtmlFit::styleOf(*row);
        QString background;
        if (fit_css::hasEntry(style, QStringLiteral("background-color")))
            background = MailHtmlFit::entryOf(style, QStringLiteral("background-color"));
        else if (fit_css::hasEntry(style, QStringLiteral("background")))
            background = MailHtmlFit::entryOf(style, QStringLiteral("background"));
        else
            background = row->attr(QStringLiteral("bgcolor")).trimmed();
        const bool hasColour = fit_css::hasEntry(style, QStringLiteral("color"));
        const QString colour = MailHtmlFit::entryOf(style, QStringLiteral("color"));
        if (background.isEmpty() && !hasColour)
            continue;
        for (Node *cell : cells(*row)) {
            const MailHtmlFit::Style own = MailHtmlFit::styleOf(*cell);
            QStringList added;
            if (!background.isEmpty() &&
                !fit_css::hasEntry(own, QStringLiteral("background-color")) &&
                !fit_css::hasEntry(own, QStringLiteral("background")) &&
                cell->attr(QStringLiteral("bgcolor")).trimmed().isEmpty())
                added.append(QStringLiteral("background-color:") + background);
            if (hasColour && !fit_css::hasEntry(own, QStringLiteral("color")))
                added.append(QStringLiteral("color:") + colour);
            if (!added.isEmpty())
                appendStyle(*cell, added);
        }
    }
}

/// One table of the passes: a layout table is replaced by its block, any other one marked as
/// kept (with its width and wide marks). Gives what now stands in the table's place.
Node *fitTable(Node &table, html::WorkBudget &budget)
{
    if (isLayout(table)) {
        std::unique_ptr<Node> block = unwrap(table, budget);
        // Taken before the move, which empties `block`. Afterwards `table` is out of the tree, and
        // the walk goes on with the returned node.
        Node *made = block.get();
        (void)table.replaceWith(std::move(block));
        return made;
    }
    // Keeps `fitTables` from taking the table up again and tells `relayout` which tables get their
    // row colours; it is removed there.
    table.setAttr(QStringLiteral("data-kkeep"), QStringLiteral("1"));
    const QString w = table.attr(QStringLiteral("width")).trimmed();
    MailHtmlFit::Style style = MailHtmlFit::styleOf(table);
    if (w.endsWith(QLatin1Char('%')) && !fit_css::hasEntry(style, QStringLiteral("width")))
        appendStyle(table, {QStringLiteral("width:") + w});
    if (!looksWide(table))
        return &table;
    table.setAttr(QStringLiteral("data-kwide"), QStringLiteral("1"));
    // Read again, because `appendStyle` may have just added a width.
    style = MailHtmlFit::styleOf(table);
    std::optional<double> natural = tableWidth(table, style);
    if (!natural) {
        // With no pixel width known, 600 is assumed if some row has four or more cells, empty ones
        // included, unless the width is a percentage. So a table with three filled cells in its
        // only row and no width is marked wide, but gets no `data-kw`.
        const QString widthText =
            !w.isEmpty() ? w : MailHtmlFit::entryOf(style, QStringLiteral("width"));
        qsizetype widest = 0;
        for (const Node *row : rows(table))
            widest = std::max(widest, cells(*row).size());
        if (!widthText.endsWith(QLatin1Char('%')) && widest >= 4)
            natural = 600;
    }
    // A width past any screen is kept as the widest a table may ask for, so it stays a whole
    // number (a hundred-digit width does not fit one).
    constexpr double kWidestTable = 100000;
    // Written as a whole number, since `naturalWidth` reads digits only.
    if (natural && !std::isnan(*natural))
        table.setAttr(QStringLiteral("data-kw"),
                      QString::number(qRound64(std::clamp(*natural, 0.0, kWidestTable))));
    return &table;
}

/// The passes over the tables, at most `passes`: each takes the first table in document order
/// not yet looked at. Every table before it has been kept or replaced, so the search goes on
/// from where the last pass left off (into the block that replaced a table, or into a kept
/// table) instead of from the top: one walk over the fragment in all.
void fitTables(Node &fragment, int passes, html::WorkBudget &budget)
{
    // A place in the walk: a node and the index of its next child. An index stays valid when
    // `fitTable` swaps a child for its block, as one node takes the slot of one other.
    struct Frame {
        Node *parent;
        std::size_t index;
    };
    std::vector<Frame> stack{{&fragment, 0}};
    while (!stack.empty() && passes > 0) {
        Frame &top = stack.back();
        if (top.index >= top.parent->children.size()) {
            stack.pop_back();
            continue;
        }
        Node *node = top.parent->children[top.index].get();
        // Moved on before the push below, which may reallocate the stack and leave `top` dangling.
        ++top.index;
        if (!node->isElement())
            continue;
        if (node->tag == u"table" && !node->has(QStringLiteral("data-kkeep"))) {
            // Kept and replaced tables both use up a pass; once none is left, the remaining tables
            // stay as they are.
            --passes;
            node = fitTable(*node, budget);
        }
        // Goes into whatever now stands here, so an outer table is settled before the ones inside
        // it. After an outer layout table has become divs, the walk enters them and finds the
        // inner table next.
        stack.push_back({node, 0});
    }
}

} // namespace fit_tables

// Gives the fitted HTML, or on a failure the text with just its head tags removed: `cleaned`
// itself is never changed after the first step, so it is there to fall back on.
QString MailHtmlFit::relayout(const QString &html, double width)
{
    QString cleaned = fit_tables::withoutHeadTags(html);
    const QString lower = cleaned.toLower();
    const bool hasStyle = lower.contains(QLatin1String("<style"));
    // Without a style sheet or a table there is nothing to fit, and the text is spared the way
    // through the parser.
    if (!hasStyle && !lower.contains(QLatin1String("<table")))
        return cleaned;
    try {
        // The parser slows down badly on very deep nesting: such a body is not fitted.
        if (html::nestingDepth(cleaned) > kMaxNesting)
            return cleaned;
        std::unique_ptr<html::Node> fragment = html::parseFragment(cleaned);
        html::WorkBudget budget{kWorkBudget};
        // Must come before the tables: it brings widths and heights into the styles that the table
        // tests read, and removes hidden elements that would otherwise count as cell content.
        if (hasStyle)
            inlineCss(*fragment, width, &budget);
        fit_tables::fitTables(*fragment, kTablePasses, budget);
        // Only tables that `fitTables` kept carry the mark. It goes here, while `data-kwide` and
        // `data-kw` stay in the output.
        for (html::Node *element : fragment->descendants()) {
            if (element->tag != u"table" || !element->has(QStringLiteral("data-kkeep")))
                continue;
            element->removeAttr(QStringLiteral("data-kkeep"));
            fit_tables::rowColorsToCells(*element);
        }
        return html::serialize(*fragment);
    } catch (const std::exception &) {
        return cleaned;
    }
}

// Gives the largest `data-kw` found in the output of `relayout`, or 0 if there is none: marks of
// 600 and 720 give 720. It searches the text without parsing, so it depends on the attribute being
// written with double quotes and no blanks.
double MailHtmlFit::naturalWidth(const QString &html)
{
    static const QRegularExpression re(QStringLiteral("data-kw=\"(\\d+)\""));
    double widest = 0;
    for (auto it = re.globalMatch(html); it.hasNext();)
        widest = std::max(widest, it.next().captured(1).toDouble());
    return widest;
}

} // namespace velmail
