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

/// Fitting of mail bodies written for wide desktop programs to the kit's reading column. This
/// part writes the body's style sheets into its elements (the body view applies no sheets).
/// Pure static functions; thread-safe (each call works on its own tree and budget).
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
};

} // namespace velmail
