/*
 * Turns HTML text into a tree of Node objects that can be edited and written back as text. Parsing
 * first measures how deeply the text nests and flattens what goes past the bound, then lets gumbo
 * build its own tree, copies that into Nodes and frees gumbo's. A parent owns its children through
 * unique_ptr while each child holds a plain pointer back, and append, detach and replaceWith keep
 * the two in step. Tree walks use an explicit stack in place of recursion, pushing children in
 * reverse wherever output order matters.
 */
#include "kits/mail/html_dom.h"

#include <gumbo.h>

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

namespace velmail::html {

namespace dom_detail {

// Known tags take their name from gumbo's table; for an unknown one the name is cut out of the
// source text. That text lies in the buffer given to the parser, so the buffer must still be alive
// here. Both paths give lower case, which the tag sets below rely on.
QString tagOf(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    // Work on a copy, because the call below shrinks the piece in place from the whole tag to its
    // name.
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

/// Copies gumbo's node into the kit's tree; iterative, so that deep nesting cannot exhaust
/// the stack.
void copyChildren(const GumboNode *from, Node *to)
{
    // The order in which pairs are popped does not affect the result, since the children of one
    // source node are appended together in a single pass.
    std::vector<std::pair<const GumboNode *, Node *>> work{{from, to}};
    while (!work.empty()) {
        const auto [source, target] = work.back();
        work.pop_back();
        const GumboVector *children = nullptr;
        if (source->type == GUMBO_NODE_ELEMENT || source->type == GUMBO_NODE_TEMPLATE)
            children = &source->v.element.children;
        else if (source->type == GUMBO_NODE_DOCUMENT)
            children = &source->v.document.children;
        if (!children)
            continue;
        for (unsigned i = 0; i < children->length; ++i) {
            const auto *child = static_cast<const GumboNode *>(children->data[i]);
            std::unique_ptr<Node> node;
            switch (child->type) {
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: {
                node = Node::element(tagOf(child->v.element));
                const GumboVector &attributes = child->v.element.attributes;
                for (unsigned a = 0; a < attributes.length; ++a) {
                    const auto *attribute = static_cast<const GumboAttribute *>(attributes.data[a]);
                    node->attrs.append(
                        {QString::fromUtf8(attribute->name), QString::fromUtf8(attribute->value)});
                }
                break;
            }
            // The three kinds merge into plain text nodes, so a CDATA section is later written as
            // ordinary text. Gumbo has already decoded character references here, which is why
            // writing has to escape again.
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE:
                node = Node::textNode(QString::fromUtf8(child->v.text.text));
                break;
            case GUMBO_NODE_COMMENT:
                node = std::make_unique<Node>();
                node->kind = Node::Kind::Comment;
                node->text = QString::fromUtf8(child->v.text.text);
                break;
            default:
                break;
            }
            if (!node)
                continue;
            // The pointer stays good while more siblings are added: growing the vector moves the
            // unique_ptrs, not the nodes they own.
            Node *made = target->append(std::move(node));
            if (made->isElement())
                work.push_back({child, made});
        }
    }
}

// Elements without content or end tag. Writing emits just their start tag, and the depth walk does
// not count them as a level. The lookup is case-sensitive, so names must be in lower case.
bool isVoid(const QString &tag)
{
    static const QSet<QString> tags = {"area",  "base",  "br",       "col",     "embed", "hr",
                                       "img",   "input", "link",     "meta",    "param", "source",
                                       "track", "wbr",   "basefont", "bgsound", "frame", "keygen"};
    return tags.contains(tag);
}

bool isRawText(const QString &tag)
{
    static const QSet<QString> tags = {"style",   "script",   "xmp",       "iframe",
                                       "noembed", "noframes", "plaintext", "noscript"};
    return tags.contains(tag);
}

// Works character by character, so the ampersand of an entity just written is never escaped again.
// Double quotes matter only in attributes, which are written inside double quotes; angle brackets
// are escaped only in text. A no-break space becomes an entity in both.
QString escapeText(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == QChar(0xA0))
            out += QStringLiteral("&nbsp;");
        else if (attribute && c == u'"')
            out += QStringLiteral("&quot;");
        else if (!attribute && c == u'<')
            out += QStringLiteral("&lt;");
        else if (!attribute && c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

// Writes the children of the given node, not the node itself, so passing an element gives its
// inner HTML.
void write(const Node &node, QString &out)
{
    // Iterative for the same reason as the copy: an element is entered, then closed.
    struct Step {
        const Node *node;
        bool closing;
    };
    std::vector<Step> work;
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it)
        work.push_back({it->get(), false});
    while (!work.empty()) {
        const Step step = work.back();
        work.pop_back();
        const Node &n = *step.node;
        if (step.closing) {
            out += QStringLiteral("</") + n.tag + QLatin1Char('>');
            continue;
        }
        switch (n.kind) {
        case Node::Kind::Text:
            // The parent decides the form: inside a script, "a && b" has to come out unchanged,
            // because a parser would not decode entities there.
            if (n.parent && n.parent->isElement() && isRawText(n.parent->tag))
                out += n.text;
            else
                out += escapeText(n.text, false);
            break;
        case Node::Kind::Comment:
            out += QStringLiteral("<!--") + n.text + QStringLiteral("-->");
            break;
        case Node::Kind::Element: {
            out += QLatin1Char('<') + n.tag;
            for (const auto &[name, value] : n.attrs)
                out += QLatin1Char(' ') + name + QStringLiteral("=\"") + escapeText(value, true) +
                       QLatin1Char('"');
            out += QLatin1Char('>');
            if (isVoid(n.tag))
                break;
            // Pushed before the children, so it is popped only after the whole subtree has been
            // written.
            work.push_back({&n, true});
            for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
                work.push_back({it->get(), false});
            break;
        }
        case Node::Kind::Fragment:
            break;
        }
    }
}

} // namespace dom_detail

bool Node::has(const QString &name) const
{
    return std::any_of(attrs.begin(), attrs.end(), [&](const auto &a) { return a.first == name; });
}

// A missing attribute and one with an empty value compare equal here; use has to tell them apart.
// Names are compared exactly, including case.
QString Node::attr(const QString &name) const
{
    for (const auto &[key, value] : attrs) {
        if (key == name)
            return value;
    }
    return {};
}

// An existing attribute keeps its place in the list, so written order is stable; a new one goes
// last.
void Node::setAttr(const QString &name, const QString &value)
{
    for (auto &entry : attrs) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    attrs.append({name, value});
}

void Node::removeAttr(const QString &name)
{
    attrs.removeIf([&](const auto &a) { return a.first == name; });
}

// Joins the text below this node in document order, with no separator: "a", an element holding
// "b", then "c" gives "abc". Comments are left out, and a text node returns its own text.
QString Node::textContent() const
{
    QString out;
    std::vector<const Node *> work{this};
    while (!work.empty()) {
        const Node *n = work.back();
        work.pop_back();
        if (n->kind == Kind::Text)
            out += n->text;
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            work.push_back(it->get());
    }
    return out;
}

// Takes ownership of the child, which must not be null, and returns a plain pointer for further
// use.
Node *Node::append(std::unique_ptr<Node> child)
{
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

// Hands ownership to the caller; dropping the result destroys the node and its subtree. A node
// without a parent gives null and is left as it was.
std::unique_ptr<Node> Node::detach()
{
    if (!parent)
        return nullptr;
    auto &siblings = parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Taken out of the slot before the erase, which would otherwise destroy the node this
            // method is running on.
            std::unique_ptr<Node> self = std::move(*it);
            siblings.erase(it);
            self->parent = nullptr;
            return self;
        }
    }
    return nullptr;
}

// The new node takes over the same slot, so siblings keep their positions. Without a parent the
// result is null and the node passed in is destroyed, as it was taken by value.
std::unique_ptr<Node> Node::replaceWith(std::unique_ptr<Node> other)
{
    if (!parent)
        return nullptr;
    for (auto &slot : parent->children) {
        if (slot.get() == this) {
            other->parent = parent;
            std::unique_ptr<Node> self = std::exchange(slot, std::move(other));
            self->parent = nullptr;
            return self;
        }
    }
    return nullptr;
}

QList<Node *> Node::elementChildren() const
{
    QList<Node *> out;
    for (const auto &child : children) {
        if (child->isElement())
            out.append(child.get());
    }
    return out;
}

// Lists elements in document order, without this node. The list is a snapshot of non-owning
// pointers, so the tree may be rearranged while going through it, but destroying a node leaves its
// entry, and those of its descendants, dangling.
QList<Node *> Node::descendants() const
{
    QList<Node *> out;
    std::vector<Node *> work;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        work.push_back(it->get());
    while (!work.empty()) {
        Node *n = work.back();
        work.pop_back();
        if (!n->isElement())
            continue;
        out.append(n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            work.push_back(it->get());
    }
    return out;
}

std::unique_ptr<Node> Node::element(const QString &tag)
{
    auto node = std::make_unique<Node>();
    node->kind = Kind::Element;
    node->tag = tag;
    return node;
}

std::unique_ptr<Node> Node::textNode(const QString &text)
{
    auto node = std::make_unique<Node>();
    node->kind = Kind::Text;
    node->text = text;
    return node;
}

namespace dom_detail {

// Tags whose end tag HTML lets authors omit. Counting them would make a run of unclosed paragraphs
// look ever deeper, although the parser makes them siblings.
bool selfEnding(const QString &tag)
{
    static const QSet<QString> tags = {"p",   "li",     "dt",       "dd",    "tr",       "td",
                                       "th",  "option", "optgroup", "rb",    "rt",       "rp",
                                       "rtc", "tbody",  "thead",    "tfoot", "colgroup", "caption"};
    return tags.contains(tag);
}

/// One walk over the tags as `nestingDepth` reads them. `tag` is called for each start or end
/// tag that opens or closes a level, with where the tag begins and ends (one past its '>'),
/// and answers whether the walk goes on; the walk stops at a tag that never ends.
template <typename OnTag>
void walkLevels(const QString &html, OnTag tag)
{
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (html[i] != u'<' || i + 1 >= n)
            continue;
        if (QStringView(html).mid(i + 1, 3) == QLatin1String("!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0)
                return;
            // Lands on the last character of the comment's end, and the loop's own step moves past
            // it. Tags inside comments are thus not counted.
            i = end + 2;
            continue;
        }
        const bool closing = html[i + 1] == u'/';
        qsizetype at = i + (closing ? 2 : 1);
        const qsizetype nameStart = at;
        while (at < n && (html[at].isLetterOrNumber() || html[at] == u'-'))
            ++at;
        // A name must begin with a letter, which passes over a doctype or a bare "a < 3".
        if (at == nameStart || !html[nameStart].isLetter())
            continue;
        const QString name = html.mid(nameStart, at - nameStart).toLower();
        if (isVoid(name) || selfEnding(name))
            continue;
        const qsizetype close = html.indexOf(u'>', at);
        if (close < 0)
            return;
        if (!closing && html[close - 1] == u'/')
            continue;
        tag(closing, i, close + 1);
        i = close;
    }
}

} // namespace dom_detail

bool isVoidTag(const QString &tag)
{
    return dom_detail::isVoid(tag);
}

// Opening twice, closing once and opening again runs 1, 2, 1, 2 and gives 2. Stray end tags stop
// at zero, so they cannot hide levels opened later.
int nestingDepth(const QString &html)
{
    int depth = 0;
    int deepest = 0;
    dom_detail::walkLevels(html, [&](bool closing, qsizetype, qsizetype) {
        depth = closing ? std::max(0, depth - 1) : depth + 1;
        deepest = std::max(deepest, depth);
    });
    return deepest;
}

// Removes only the tags past the bound and keeps their content. With a bound of 2 and three nested
// divs around "x", the third start tag and the first end tag go, leaving "x" inside two divs.
QString flattenDeep(const QString &html, int maxDepth)
{
    QString out;
    out.reserve(html.size());
    int depth = 0;
    // Levels opened past the bound and not yet closed: their end tags go with them.
    int dropped = 0;
    // End of the input already dealt with. Kept tags are not copied one by one; they go along with
    // the next slice.
    qsizetype copied = 0;
    dom_detail::walkLevels(html, [&](bool closing, qsizetype begin, qsizetype end) {
        bool keep = true;
        if (closing) {
            // Dropped levels are the innermost ones, so end tags are matched against them before
            // depth goes down.
            if (dropped > 0) {
                --dropped;
                keep = false;
            } else {
                depth = std::max(0, depth - 1);
            }
        } else if (depth >= maxDepth) {
            ++dropped;
            keep = false;
        } else {
            ++depth;
        }
        if (keep)
            return;
        out += QStringView(html).mid(copied, begin - copied);
        copied = end;
    });
    // The tail after the last dropped tag, or the whole input if none was dropped.
    out += QStringView(html).mid(copied);
    return out;
}

// The result is never null: if gumbo returns no output, it is an empty fragment.
std::unique_ptr<Node> parseFragment(const QString &html)
{
    auto root = std::make_unique<Node>();
    root->kind = Node::Kind::Fragment;
    // The parser's time grows much faster than the text with the depth of its open elements,
    // and each of its error records copies them: deeper text is flattened first, and no error
    // is recorded.
    const QByteArray utf8 =
        (nestingDepth(html) > kMaxParseDepth ? flattenDeep(html, kMaxParseDepth) : html).toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    // Content is parsed as if it stood inside a div, so no html, head or body elements are added
    // around it.
    options.fragment_context = GUMBO_TAG_DIV;
    options.max_errors = 0;
    GumboOutput *output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    if (!output)
        return root;
    // A fragment parses under an "html" root whose children are the fragment's nodes.
    const GumboNode *top = output->root;
    dom_detail::copyChildren(top, root.get());
    // Only after the copy, which reads names and text out of gumbo's tree. The options go along
    // because they hold the deallocator.
    gumbo_destroy_output(&options, output);
    return root;
}

// Gives equivalent rather than identical text after a parse: attribute values, for instance,
// always come out in double quotes.
QString serialize(const Node &root)
{
    QString out;
    dom_detail::write(root, out);
    return out;
}

} // namespace velmail::html
