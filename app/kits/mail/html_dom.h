#pragma once

// The mail kit's own small HTML tree: gumbo parses a mail body as an HTML5 fragment, and the
// kit's cleaning, style inlining and fitting work on this mutable copy. Pure; any thread.

#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velmail::html {

/// One node: an element (lower-case tag, attributes in order, children), a text or a comment.
/// A node owns its children; `parent` is null for the fragment's root.
struct Node {
    enum class Kind { Fragment, Element, Text, Comment };

    Kind kind = Kind::Element;
    QString tag;
    QList<std::pair<QString, QString>> attrs;
    QString text;
    std::vector<std::unique_ptr<Node>> children;
    Node *parent = nullptr;

    [[nodiscard]] bool isElement() const { return kind == Kind::Element; }
    [[nodiscard]] bool has(const QString &name) const;
    /// The attribute's value, "" when absent.
    [[nodiscard]] QString attr(const QString &name) const;
    /// Sets (in place, or appended) an attribute.
    void setAttr(const QString &name, const QString &value);
    void removeAttr(const QString &name);
    /// The concatenated text of every text node below.
    [[nodiscard]] QString textContent() const;

    /// Appends `child` (taken over) and returns it.
    Node *append(std::unique_ptr<Node> child);
    /// Takes this node out of its parent; the caller owns it.
    std::unique_ptr<Node> detach();
    /// Puts `other` in this node's place in its parent and returns this node, which the caller
    /// then owns (null, with `other` dropped, when this node has no parent).
    std::unique_ptr<Node> replaceWith(std::unique_ptr<Node> other);
    /// The element children in order.
    [[nodiscard]] QList<Node *> elementChildren() const;
    /// Every element below, in document order (this node excluded).
    [[nodiscard]] QList<Node *> descendants() const;

    [[nodiscard]] static std::unique_ptr<Node> element(const QString &tag);
    [[nodiscard]] static std::unique_ptr<Node> textNode(const QString &text);
};

/// How deeply the start tags of `html` nest, read without parsing: each start tag opens a
/// level and each end tag closes one; void elements, self-closed tags, comments and the
/// elements whose end the parser supplies itself (p, li, dt, dd, tr, td, th, option and their
/// kin) do not count. An upper bound of the parsed tree's depth for the usual mail; the parser
/// is slow on very deep nesting, so callers refuse such text before parsing it.
[[nodiscard]] int nestingDepth(const QString &html);

/// Whether `tag` is an HTML void element (written without an end tag).
[[nodiscard]] bool isVoidTag(const QString &tag);

/// How deeply a parsed body's elements may nest (`nestingDepth`): real mail stays far below.
inline constexpr int kMaxParseDepth = 1024;

/// `html` with every start tag that would open a level past `maxDepth` (as `nestingDepth`
/// counts them) left out, and the end tag that closes it too; the text and the other tags
/// stay. One pass.
[[nodiscard]] QString flattenDeep(const QString &html, int maxDepth);

/// The body as an HTML5 fragment parsed in a `div` (gumbo), copied into the kit's tree; text
/// nested deeper than `kMaxParseDepth` is flattened to that depth first.
[[nodiscard]] std::unique_ptr<Node> parseFragment(const QString &html);
/// The children of `root` written as HTML5 writes them: void elements without an end tag,
/// raw-text elements' text as it is, other text with "&", "<", ">" and no-break spaces
/// escaped, attribute values in double quotes with "&", `"` and no-break spaces escaped.
[[nodiscard]] QString serialize(const Node &root);

} // namespace velmail::html
