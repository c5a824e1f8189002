#include "kits/mail/mail_html_fit.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace velmail {

namespace fit_css {

const QRegularExpression &cssComment()
{
    static const QRegularExpression re(QStringLiteral("/\\*[\\s\\S]*?\\*/"));
    return re;
}

const QRegularExpression &cssAtLine()
{
    static const QRegularExpression re(QStringLiteral("@(?:import|charset|namespace)[^;{]*;"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &mediaFeature()
{
    static const QRegularExpression re(QStringLiteral(
        "^\\(\\s*(min|max)-(?:device-)?width\\s*:\\s*([\\d.]+)\\s*(px|em|rem)?\\s*\\)$"));
    return re;
}

struct Hit {
    int specificity;
    int order;
    const QList<MailHtmlFit::Decl> *decls;
};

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

QString entryOf(const MailHtmlFit::Style &style, const QString &name)
{
    for (const auto &[key, value] : style) {
        if (key == name)
            return value;
    }
    return {};
}

bool hasEntry(const MailHtmlFit::Style &style, const QString &name)
{
    return std::any_of(style.begin(), style.end(), [&](const auto &e) { return e.first == name; });
}

} // namespace fit_css

MailHtmlFit::Style MailHtmlFit::styleOf(const html::Node &element)
{
    Style style;
    for (const QString &piece : element.attr(QStringLiteral("style")).split(QLatin1Char(';'))) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString name = piece.left(colon).trimmed().toLower();
        const QString value = piece.mid(colon + 1).trimmed();
        fit_css::setEntry(style, name, value);
    }
    return style;
}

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
                holds = false;
                continue;
            }
            bool ok = false;
            double number = feature.captured(2).toDouble(&ok);
            // "6..0px" and the like: the whole fitting fails.
            if (!ok)
                throw BadMediaQuery("malformed width in a media query");
            if (feature.captured(3) == u"em" || feature.captured(3) == u"rem")
                number *= 16;
            const bool fits = feature.captured(1) == u"max" ? width <= number : width >= number;
            holds = holds && fits;
        }
        if (negate)
            holds = !holds;
        any = any || holds;
    }
    return any;
}

void MailHtmlFit::parseCss(const QString &css, bool active, QList<Rule> &rules, double width)
{
    static const QRegularExpression importantMark(QStringLiteral("\\s*!\\s*important"),
                                                  QRegularExpression::CaseInsensitiveOption);
    qsizetype pos = 0;
    while (pos < css.size()) {
        const qsizetype open = css.indexOf(QLatin1Char('{'), pos);
        if (open < 0)
            break;
        const QString prelude = css.mid(pos, open - pos).trimmed();
        qsizetype depth = 1;
        qsizetype i = open + 1;
        for (; i < css.size() && depth > 0; ++i) {
            if (css[i] == u'{')
                ++depth;
            else if (css[i] == u'}')
                --depth;
        }
        const qsizetype bodyEnd = depth == 0 ? i - 1 : css.size();
        const QString body = css.mid(open + 1, bodyEnd - open - 1);
        pos = depth == 0 ? i : css.size();
        if (prelude.startsWith(QLatin1Char('@'))) {
            if (prelude.toLower().startsWith(QLatin1String("@media"))) {
                const bool matches = mediaMatches(prelude.mid(6), width);
                parseCss(body, active && matches, rules, width);
            }
            continue;
        }
        if (prelude.isEmpty() || !active)
            continue;
        Rule rule{prelude, {}};
        for (const QString &piece : body.split(QLatin1Char(';'))) {
            const qsizetype colon = piece.indexOf(QLatin1Char(':'));
            if (colon <= 0)
                continue;
            const QString name = piece.left(colon).trimmed().toLower();
            QString value = piece.mid(colon + 1).trimmed();
            const bool important = value.toLower().contains(QLatin1String("!important"));
            value.replace(importantMark, QString());
            value = value.trimmed();
            if (!name.isEmpty() && !value.isEmpty())
                rule.decls.append({name, value, important});
        }
        if (!rule.decls.isEmpty())
            rules.append(rule);
    }
}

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

void MailHtmlFit::inlineCss(html::Node &fragment, double width, html::WorkBudget *budget)
{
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
    for (html::Node *style : styles)
        sheets.append(style->textContent());
    for (html::Node *style : styles)
        style->detach();
    QString sheet = sheets.join(QLatin1Char('\n'));
    sheet.replace(fit_css::cssComment(), QString());
    sheet.remove(QStringLiteral("<!--"));
    sheet.remove(QStringLiteral("-->"));
    sheet.replace(fit_css::cssAtLine(), QString());

    QList<Rule> rules;
    parseCss(sheet, true, rules, width);
    if (rules.isEmpty())
        return;

    if (std::any_of(rules.begin(), rules.end(),
                    [](const Rule &rule) { return rootRule.match(rule.selector).hasMatch(); })) {
        auto block = html::Node::element(QStringLiteral("div"));
        block->setAttr(QStringLiteral("data-kbody"), QStringLiteral("1"));
        while (!fragment.children.empty())
            block->append(fragment.children.front()->detach());
        fragment.append(std::move(block));
    }

    QHash<html::Node *, QList<fit_css::Hit>> hits;
    QList<html::Node *> hitOrder;
    int order = 0;
    for (const Rule &rule : rules) {
        for (const QString &raw : rule.selector.split(QLatin1Char(','))) {
            QString part = raw.trimmed();
            if (part.isEmpty())
                continue;
            part.remove(linkPseudo);
            if (part.contains(QLatin1Char(':')))
                continue;
            part.replace(htmlType, QStringLiteral(" "));
            part = part.trimmed();
            part.replace(bodyType, QStringLiteral("\\1div[data-kbody]"));
            part = part.trimmed();
            if (part.isEmpty())
                continue;
            QList<html::Node *> matched;
            try {
                matched = html::select(fragment, part, budget);
            } catch (const html::SelectorError &) {
                continue;
            }
            if (matched.isEmpty())
                continue;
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
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
            return a.specificity != b.specificity ? a.specificity < b.specificity
                                                  : a.order < b.order;
        });
        Style style;
        for (const fit_css::Hit &hit : list) {
            for (const Decl &decl : *hit.decls) {
                if (!decl.important)
                    fit_css::setEntry(style, decl.prop, decl.value);
            }
        }
        const Style inlineStyle = styleOf(*element);
        for (const auto &[name, value] : inlineStyle)
            fit_css::setEntry(style, name, value);
        for (const fit_css::Hit &hit : list) {
            for (const Decl &decl : *hit.decls) {
                if (!decl.important)
                    continue;
                if (fit_css::hasEntry(inlineStyle, decl.prop) &&
                    fit_css::entryOf(inlineStyle, decl.prop).contains(QLatin1String("!important")))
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
        if (!element->has(QStringLiteral("style")))
            continue;
        QString display = fit_css::entryOf(styleOf(*element), QStringLiteral("display"));
        display.remove(QStringLiteral("!important"));
        if (display.trimmed().toLower() == u"none")
            element->setAttr(QStringLiteral("data-khide"), QStringLiteral("1"));
    }
    QList<html::Node *> hidden;
    for (html::Node *element : fragment.descendants()) {
        if (!element->has(QStringLiteral("data-khide")))
            continue;
        bool inside = false;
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
