#pragma once

#include "kits/mail/html_dom.h"
#include "kits/mail/html_select.h"

#include <QList>
#include <QString>

#include <stdexcept>
#include <utility>

namespace velmail {

/// A width number in a media query that does not read (such as "6..0px"): the whole fitting
/// fails.
class BadMediaQuery final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Fitting of mail bodies written for wide desktop programs to the kit's reading column: head
/// tags that would show as text go, the style sheets are written into the elements (the body
/// view applies no sheets), layout tables become nested blocks and the data tables that stay
/// are marked for the body view ("data-kwide", "data-kw" with their natural width). Pure static
/// functions; thread-safe (each call works on its own tree and budget).
class MailHtmlFit final {
public:
    MailHtmlFit() = delete;

    struct Decl {
        QString prop;
        QString value;
        bool important = false;
    };
    struct Rule {
        QString selector;
        QList<Decl> decls;
    };
    using Style = QList<std::pair<QString, QString>>;

    /// Selector checks a fitting may spend before it gives up (`html::BudgetExceeded`).
    static constexpr qint64 kWorkBudget = 1'000'000;
    /// Passes over the tables at most (a pass that unwraps a table counts as one).
    static constexpr int kTablePasses = 400;
    /// Deeper nesting (`html::nestingDepth`) is not parsed: such a body is shown unfitted.
    static constexpr int kMaxNesting = 1000;
    /// Media blocks nested deeper than this are skipped with their rules (real sheets nest two).
    static constexpr int kMaxMediaDepth = 8;

    /// The body fitted for a column `width` logical pixels wide (the width only picks the
    /// media queries). A body with neither "<style" nor "<table" is only cleaned of its head
    /// tags; any failure of the fitting (a malformed media query, the work budget, nesting
    /// too deep to parse) gives that cleaned text.
    [[nodiscard]] static QString relayout(const QString &html, double width);
    /// The largest `data-kw="<digits>"` in `html`, 0 without one.
    [[nodiscard]] static double naturalWidth(const QString &html);

    /// Reads the fragment's `style` elements (removing them), keeps the rules that apply at
    /// `width`, cascades them into each element's `style` (inline style beats ordinary rules,
    /// "!important" beats inline unless the inline value is important itself) and removes
    /// elements left with `display:none`. Rules for `html`/`body` style a `data-kbody` block
    /// that then holds the whole body. Throws `BadMediaQuery` and `html::BudgetExceeded`.
    static void inlineCss(html::Node &fragment, double width, html::WorkBudget *budget = nullptr);
    /// Appends the rules of `css` that apply (nested matching media blocks in place).
    static void parseCss(const QString &css, bool active, QList<Rule> &rules, double width);
    [[nodiscard]] static bool mediaMatches(const QString &query, double width);
    [[nodiscard]] static int specificity(const QString &selector);
    /// An element's inline style, in order (a repeated name keeps its first place).
    [[nodiscard]] static Style styleOf(const html::Node &element);
    /// The value of `name` in a style, "" without one.
    [[nodiscard]] static QString entryOf(const Style &style, const QString &name);
};

} // namespace velmail
