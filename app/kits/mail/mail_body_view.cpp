#include "kits/mail/mail_body_view.h"

#include "core/detach.h"
#include "core/http_transport.h"
#include "core/media_cache.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/html_dom.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_html_fit.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrent>

#include <QCoro/QCoroFuture>

#include <array>
#include <cmath>

namespace velmail {

namespace body_detail {

/// Where the view lets a long word break: a zero-width space, taken out again on copying.
constexpr char16_t kSoftBreak = 0x200B;

const QSet<QString> &droppedTags()
{
    static const QSet<QString> tags = {
        "script", "iframe", "frame",  "frameset", "object",   "embed",    "applet", "form",
        "input",  "button", "select", "textarea", "base",     "meta",     "link",   "svg",
        "math",   "audio",  "video",  "source",   "template", "noscript", "style"};
    return tags;
}

/// Whether an address may stay a link: http, https, mailto and tel only (blanks and control
/// characters, which browsers skip inside schemes, do not hide another scheme).
bool linkAllowed(const QString &href)
{
    QString compact;
    for (const QChar c : href) {
        if (c.unicode() > 0x20)
            compact.append(c.toLower());
    }
    return compact.startsWith(u"http:") || compact.startsWith(u"https:") ||
           compact.startsWith(u"mailto:") || compact.startsWith(u"tel:");
}

const QRegularExpression &remoteSrc()
{
    static const QRegularExpression re(
        QStringLiteral("(<img\\b[^>]*?)\\ssrc\\s*=\\s*(['\"]?)\\s*(https?:)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

/// A remote CSS address up to its closing quote and bracket when they follow; the address
/// stops at a quote, bracket or tag mark, so that every match ends where it starts looking
/// (a text of many unclosed "url(" is read once).
const QRegularExpression &remoteCss()
{
    static const QRegularExpression re(
        QStringLiteral("url\\(\\s*(['\"]?)\\s*https?:[^)\"'<>]*\\1?\\s*\\)?"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

/// Whether some "<img" tag of `html` names a remote source: each tag is read up to its own
/// ">" (a tag without one ends the search, as no later one has one either).
bool remotePicture(const QString &html)
{
    static const QRegularExpression start(QStringLiteral("<img\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression source(QStringLiteral("\\ssrc\\s*=\\s*['\"]?\\s*https?:"),
                                           QRegularExpression::CaseInsensitiveOption);
    qsizetype from = 0;
    while (true) {
        const QRegularExpressionMatch m = start.match(html, from);
        if (!m.hasMatch())
            return false;
        const qsizetype close = html.indexOf(QLatin1Char('>'), m.capturedEnd());
        if (close < 0)
            return false;
        if (source.match(QStringView(html).mid(m.capturedEnd(), close - m.capturedEnd()))
                .hasMatch())
            return true;
        from = close + 1;
    }
}

void sanitizeTree(html::Node &root);
/// Takes out of the cleaned tree what its styles hide from the reader (see `hidden_text`).
void dropHidden(html::Node &root);
/// Writes the real site in plain text after each http(s) link whose whole text names another
/// site; gives those links' addresses with the site their text names.
QHash<QString, QString> showLinkTargets(html::Node &root);

/// A run of letters without a break longer than this gets a place to break (a zero-width
/// space) every so many letters: the layout of one long word costs far more than its length.
constexpr qsizetype kLongWord = 400;

/// `text` with a zero-width space after every `kLongWord` letters of a run without blanks.
QString breakLongWords(const QString &text)
{
    qsizetype run = 0;
    bool longRun = false;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongWord) {
            longRun = true;
            break;
        }
    }
    if (!longRun)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / kLongWord + 1);
    run = 0;
    for (const QChar c : text) {
        if (c.isSpace() || c == QChar(kSoftBreak)) {
            run = 0;
        } else if (++run > kLongWord) {
            out += QChar(kSoftBreak);
            run = 1;
        }
        out += c;
    }
    return out;
}

/// Replaces what `element` holds by the texts and void elements below it, in order: the
/// elements between go, each block among them leaving a line break.
void flattenBelow(html::Node &element)
{
    static const QSet<QString> blocks = {"p",  "div", "li", "tr", "table",  "blockquote", "pre",
                                         "h1", "h2",  "h3", "h4", "h5",     "h6",         "ul",
                                         "ol", "dl",  "dt", "dd", "center", "section"};
    std::vector<std::unique_ptr<html::Node>> leaves;
    struct Step {
        std::unique_ptr<html::Node> node;
        bool closing = false;
    };
    std::vector<Step> work;
    for (auto it = element.children.rbegin(); it != element.children.rend(); ++it)
        work.push_back({std::move(*it)});
    element.children.clear();
    while (!work.empty()) {
        Step step = std::move(work.back());
        work.pop_back();
        if (step.closing) {
            leaves.push_back(html::Node::element(QStringLiteral("br")));
            continue;
        }
        std::unique_ptr<html::Node> node = std::move(step.node);
        if (!node->isElement() || node->children.empty()) {
            if (node->kind == html::Node::Kind::Text || html::isVoidTag(node->tag))
                leaves.push_back(std::move(node));
            continue;
        }
        if (blocks.contains(node->tag))
            work.push_back({nullptr, true});
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            work.push_back({std::move(*it)});
    }
    for (std::unique_ptr<html::Node> &leaf : leaves)
        element.append(std::move(leaf));
}

/// The view's own marks on the cleaned tree, in one walk in document order: each element in
/// a quote carries its depth (up to `kQuoteDepths`) as the block mark the rules are drawn from
/// (-1 inside a table cell of a quote, whose rule would fall inside the cell), elements deeper
/// than `kMaxViewDepth` are flattened (the document's layout slows down much faster than the
/// depth grows), long words get places to break, and the body ends where its text passes
/// `kMaxShownText` letters or its elements `kMaxShownElements` (gives whether it did). A body's own
/// block marks are gone before (the cleaner drops them).
bool markForView(html::Node &root)
{
    struct Step {
        html::Node *node;
        int quotes;
        bool inCell;
        int depth;
    };
    std::vector<Step> work;
    for (auto it = root.children.rbegin(); it != root.children.rend(); ++it)
        work.push_back({it->get(), 0, false, 1});
    qsizetype letters = 0;
    qsizetype elements = 0;
    html::Node *last = nullptr;
    while (!work.empty()) {
        const Step step = work.back();
        work.pop_back();
        html::Node &node = *step.node;
        if (node.kind == html::Node::Kind::Text) {
            const qsizetype room = MailBodyView::kMaxShownText - letters;
            if (node.text.size() > room) {
                node.text.truncate(std::max<qsizetype>(room, 0));
                node.text = breakLongWords(node.text);
                last = &node;
                break;
            }
            letters += node.text.size();
            node.text = breakLongWords(node.text);
            continue;
        }
        if (!node.isElement())
            continue;
        if (++elements > MailBodyView::kMaxShownElements) {
            last = &node;
            break;
        }
        int quotes = step.quotes;
        bool inCell = step.inCell;
        if (node.tag == u"blockquote") {
            ++quotes;
            inCell = false;
        } else if (quotes > 0 && (node.tag == u"td" || node.tag == u"th")) {
            inCell = true;
        }
        if (quotes > 0) {
            const int mark = inCell ? -1 : std::min(quotes, int(MailBodyView::kQuoteDepths));
            QString style = node.attr(QStringLiteral("style")).trimmed();
            if (!style.isEmpty() && !style.endsWith(QLatin1Char(';')))
                style += QLatin1Char(';');
            node.setAttr(QStringLiteral("style"),
                         style + QStringLiteral("-qt-user-state:%1").arg(mark));
        }
        if (step.depth == MailBodyView::kMaxViewDepth)
            flattenBelow(node);
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it)
            work.push_back({it->get(), quotes, inCell, step.depth + 1});
    }
    if (!last)
        return false;
    // Everything after the last text kept goes; an element past the count goes itself.
    const auto eraseAfter = [](html::Node *at, bool withIt) {
        auto &siblings = at->parent->children;
        const auto found = std::find_if(siblings.begin(), siblings.end(),
                                        [at](const auto &child) { return child.get() == at; });
        siblings.erase(withIt ? found : found + 1, siblings.end());
    };
    html::Node *parent = last->parent;
    eraseAfter(last, last->isElement());
    for (html::Node *at = parent; at && at->parent; at = at->parent)
        eraseAfter(at, false);
    return true;
}

/// What a mail hides from its reader is left out of the view: senders hide words for filters
/// and previews that the reader never sees. An element goes with all it holds when nothing
/// inside can show again (display none, the hidden attribute, no opacity, a box of no height
/// or width that clips, a place far off the page); texts go one by one where a child may
/// undo its parent's hiding (visibility, a font too small to read, a colour that cannot be
/// told from its ground).
namespace hidden_text {

/// A length past this far to the left or top is off the page (the usual hiding uses -9999px).
constexpr double kOffPage = -500.0;
/// A font this small (in pixels) cannot be read.
constexpr double kTinyFont = 1.0;
/// Opacity at or under this shows nothing.
constexpr double kClearOpacity = 0.01;
/// Colour channels this close to the ground's cannot be told from it.
constexpr int kSameColour = 8;
/// A box this narrow or low (in pixels) that clips its content shows none of it.
constexpr double kTinyBox = 1.0;

/// `value` lower case, without "!important" and outer blanks.
QString plain(QString value)
{
    value = value.toLower();
    value.remove(QStringLiteral("!important"));
    return value.trimmed();
}

struct Length {
    double px = 0;
    bool relative = false; ///< em or %: a share of the parent's size
    bool share = false;    ///< %, vw or vh: no length of its own
};

/// A CSS length in pixels ("0" reads 0 in any unit); none for what does not read.
std::optional<Length> lengthOf(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        "^([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))\\s*(px|pt|em|rem|ex|ch|%|cm|mm|in|pc|q|vw|vh)?$"));
    const QRegularExpressionMatch m = re.match(plain(text));
    if (!m.hasMatch())
        return std::nullopt;
    const double number = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    Length out;
    if (unit.isEmpty() || unit == u"px")
        out.px = number;
    else if (unit == u"pt")
        out.px = number * 4.0 / 3.0;
    else if (unit == u"pc")
        out.px = number * 16.0;
    else if (unit == u"rem")
        out.px = number * 16.0;
    else if (unit == u"in")
        out.px = number * 96.0;
    else if (unit == u"cm")
        out.px = number * 96.0 / 2.54;
    else if (unit == u"mm")
        out.px = number * 96.0 / 25.4;
    else if (unit == u"q")
        out.px = number * 96.0 / 101.6;
    else if (unit == u"em" || unit == u"ex" || unit == u"ch") {
        out.px = number * 16.0;
        out.relative = true;
    } else {
        out.px = number; // %, vw, vh: only a zero counts
        out.relative = true;
        out.share = true;
    }
    return out;
}

int channel(const QString &text, int scale)
{
    const QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        return std::clamp(int(std::lround(t.chopped(1).toDouble() * scale / 100.0)), 0, scale);
    return std::clamp(int(std::lround(t.toDouble())), 0, scale);
}

double alphaOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        return std::clamp(t.chopped(1).toDouble() / 100.0, 0.0, 1.0);
    return std::clamp(t.toDouble(), 0.0, 1.0);
}

/// A CSS colour: names, "transparent", "#rgb[a]", "#rrggbb[aa]", rgb[a]() and hsl[a]() with
/// commas or blanks; none for anything else (inherit, currentColor, what does not read).
std::optional<QColor> colourOf(const QString &text)
{
    const QString value = plain(text);
    if (value.isEmpty() || value.size() > 64)
        return std::nullopt;
    if (value == u"transparent")
        return QColor(Qt::transparent);
    if (value.startsWith(QLatin1Char('#'))) {
        const QString digits = value.mid(1);
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        const auto twice = [](uint nibble) { return int(nibble * 17); };
        switch (digits.size()) {
        case 3:
            return QColor(twice(number >> 8 & 0xF), twice(number >> 4 & 0xF), twice(number & 0xF));
        case 4:
            return QColor(twice(number >> 12 & 0xF), twice(number >> 8 & 0xF),
                          twice(number >> 4 & 0xF), twice(number & 0xF));
        case 6:
            return QColor(int(number >> 16 & 0xFF), int(number >> 8 & 0xFF), int(number & 0xFF));
        case 8:
            return QColor(int(number >> 24 & 0xFF), int(number >> 16 & 0xFF),
                          int(number >> 8 & 0xFF), int(number & 0xFF));
        default:
            return std::nullopt;
        }
    }
    static const QRegularExpression function(QStringLiteral("^(rgba?|hsla?)\\(([^()]*)\\)$"));
    const QRegularExpressionMatch m = function.match(value);
    if (m.hasMatch()) {
        static const QRegularExpression separators(QStringLiteral("[\\s,/]+"));
        const QStringList parts = m.captured(2).split(separators, Qt::SkipEmptyParts);
        if (parts.size() < 3 || parts.size() > 4)
            return std::nullopt;
        const double alpha = parts.size() == 4 ? alphaOf(parts[3]) : 1.0;
        QColor colour;
        if (m.captured(1).startsWith(u"rgb")) {
            colour = QColor(channel(parts[0], 255), channel(parts[1], 255), channel(parts[2], 255));
        } else {
            QString hue = parts[0];
            hue.remove(QStringLiteral("deg"));
            const int h =
                int(std::lround(std::fmod(std::fmod(hue.toDouble(), 360.0) + 360.0, 360.0)));
            colour = QColor::fromHsl(h, channel(parts[1], 255), channel(parts[2], 255));
        }
        colour.setAlphaF(float(alpha));
        return colour;
    }
    if (!QColor::isValidColorName(value))
        return std::nullopt;
    return QColor::fromString(value);
}

/// The colour a `background` shorthand paints, when it names one and no picture.
std::optional<QColor> groundOf(const QString &shorthand, bool *picture)
{
    const QString value = plain(shorthand);
    if (value.contains(u"url(") || value.contains(u"gradient(")) {
        *picture = true;
        return std::nullopt;
    }
    static const QRegularExpression function(QStringLiteral("(?:rgba?|hsla?)\\([^()]*\\)"));
    const QRegularExpressionMatch m = function.match(value);
    if (m.hasMatch())
        return colourOf(m.captured(0));
    for (const QString &token : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (std::optional<QColor> colour = colourOf(token))
            return colour;
    }
    return std::nullopt;
}

/// Whether a `clip-path` leaves nothing of the box: an inset whose sides meet ("inset(100%)",
/// "inset(50% 0)"), a circle or ellipse of no radius.
bool clipsAway(const QString &clipPath)
{
    static const QRegularExpression shape(
        QStringLiteral("^(inset|circle|ellipse)\\(\\s*([^()]*?)\\s*\\)"));
    const QRegularExpressionMatch m = shape.match(clipPath);
    if (!m.hasMatch())
        return false;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList parts = m.captured(2).split(blanks, Qt::SkipEmptyParts);
    // What follows "round" (corners) or "at" (the centre) does not size the shape.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i] == u"round" || parts[i] == u"at") {
            parts = parts.mid(0, i);
            break;
        }
    }
    if (parts.isEmpty())
        return false;
    const auto share = [](const QString &part) -> std::optional<double> {
        if (part.endsWith(QLatin1Char('%'))) {
            bool ok = false;
            const double number = part.chopped(1).toDouble(&ok);
            return ok ? std::optional<double>(number) : std::nullopt;
        }
        const std::optional<Length> length = lengthOf(part);
        // Lengths are of an unknown box: only a zero is sure.
        if (length && !length->share && length->px <= 0)
            return 0.0;
        return std::nullopt;
    };
    if (m.captured(1) != u"inset") {
        const std::optional<double> radius = share(parts.first());
        return radius && *radius <= 0;
    }
    if (parts.size() > 4)
        return false;
    // top, right, bottom, left as the margin shorthand gives them.
    const QString top = parts[0];
    const QString right = parts.value(1, top);
    const QString bottom = parts.value(2, top);
    const QString left = parts.value(3, right);
    const auto meet = [&share](const QString &a, const QString &b) {
        const std::optional<double> x = share(a);
        const std::optional<double> y = share(b);
        return x && y && *x + *y >= 100.0;
    };
    return meet(top, bottom) || meet(left, right);
}

/// Whether one style's declarations hide the element and everything in it.
bool hidesAll(const html::Node &element, const MailHtmlFit::Style &style)
{
    if (element.has(QStringLiteral("hidden")))
        return true;
    const auto value = [&style](const char *name) {
        return plain(MailHtmlFit::entryOf(style, QString::fromLatin1(name)));
    };
    if (value("display") == u"none")
        return true;
    if (const QString opacity = value("opacity"); !opacity.isEmpty()) {
        bool ok = false;
        double number = opacity.endsWith(QLatin1Char('%')) ? opacity.chopped(1).toDouble(&ok) / 100
                                                           : opacity.toDouble(&ok);
        if (ok && number <= kClearOpacity)
            return true;
    }
    const auto clips = [&value](const char *axis) {
        for (const QString &overflow : {value("overflow"), value(axis)}) {
            if (overflow.startsWith(u"hidden") || overflow.startsWith(u"clip"))
                return true;
        }
        return false;
    };
    const auto zero = [&value](const char *name) {
        const std::optional<Length> length = lengthOf(value(name));
        return length && (length->share ? length->px <= 0 : length->px <= kTinyBox);
    };
    if ((zero("height") || zero("max-height")) && clips("overflow-y"))
        return true;
    if ((zero("width") || zero("max-width")) && clips("overflow-x"))
        return true;
    const auto farOff = [&value](const char *name) {
        const std::optional<Length> length = lengthOf(value(name));
        return length && !length->share && length->px <= kOffPage;
    };
    const QString position = value("position");
    const bool placed = position == u"absolute" || position == u"fixed" || position == u"relative";
    if (placed && (farOff("left") || farOff("top")))
        return true;
    if (farOff("text-indent") || farOff("margin-left") || farOff("margin-top"))
        return true;
    if (clipsAway(value("clip-path")))
        return true;
    static const QRegularExpression noScale(QStringLiteral("scale[xy]?\\(\\s*0*\\.?0*\\s*[,)]"));
    if (noScale.match(value("transform")).hasMatch())
        return true;
    if (placed || position == u"sticky") {
        QString clip = value("clip");
        static const QRegularExpression zeros(QStringLiteral("[\\s,0]|px"));
        if (clip.startsWith(u"rect(") && clip.endsWith(u")") &&
            clip.mid(5, clip.size() - 6).remove(zeros).isEmpty())
            return true;
    }
    return false;
}

/// What an element hands down that may hide its texts.
struct Seen {
    bool tiny = false;
    bool invisible = false;
    std::optional<QColor> ink;    ///< the text colour when known
    std::optional<QColor> ground; ///< the painted ground behind the text when known
};

bool sameColour(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= kSameColour &&
           std::abs(a.green() - b.green()) <= kSameColour &&
           std::abs(a.blue() - b.blue()) <= kSameColour;
}

bool hidesText(const Seen &seen)
{
    if (seen.tiny || seen.invisible)
        return true;
    if (!seen.ink)
        return false;
    if (seen.ink->alpha() == 0)
        return true;
    return seen.ground && seen.ink->alpha() == 255 && sameColour(*seen.ink, *seen.ground);
}

/// What `element` hands down, from what its parent handed down.
Seen seenIn(const html::Node &element, const MailHtmlFit::Style &style, Seen seen)
{
    const auto value = [&style](const char *name) {
        return plain(MailHtmlFit::entryOf(style, QString::fromLatin1(name)));
    };
    const QString visibility = value("visibility");
    if (visibility == u"hidden" || visibility == u"collapse")
        seen.invisible = true;
    else if (visibility == u"visible")
        seen.invisible = false;
    if (const QString size = value("font-size"); !size.isEmpty()) {
        if (const std::optional<Length> length = lengthOf(size))
            seen.tiny = length->px <= 0 || (length->relative ? seen.tiny : length->px <= kTinyFont);
        else
            seen.tiny = false; // a keyword ("small") reads
    }
    // A link takes the view's own link colour unless it has one of its own.
    if (element.tag == u"a")
        seen.ink.reset();
    std::optional<QColor> ink;
    if (const QString colour = value("color"); !colour.isEmpty())
        ink = colourOf(colour);
    else if (element.tag == u"font" && element.has(QStringLiteral("color")))
        ink = colourOf(element.attr(QStringLiteral("color")));
    if (ink || !value("color").isEmpty() || element.has(QStringLiteral("color")))
        seen.ink = ink;
    bool picture = !value("background-image").isEmpty() && value("background-image") != u"none";
    std::optional<QColor> ground;
    if (const QString colour = value("background-color"); !colour.isEmpty())
        ground = colourOf(colour);
    else if (const QString shorthand = value("background"); !shorthand.isEmpty())
        ground = groundOf(shorthand, &picture);
    else if (element.has(QStringLiteral("bgcolor")))
        ground = colourOf(element.attr(QStringLiteral("bgcolor")));
    if (element.has(QStringLiteral("background")))
        picture = true;
    if (picture)
        seen.ground.reset();
    else if (ground && ground->alpha() == 255)
        seen.ground = ground;
    else if (ground && ground->alpha() != 0)
        seen.ground.reset(); // a ground seen through: not known
    return seen;
}

} // namespace hidden_text

void dropHidden(html::Node &root)
{
    using namespace hidden_text;
    struct Step {
        html::Node *node;
        Seen seen;
    };
    std::vector<Step> work{{&root, Seen{}}};
    while (!work.empty()) {
        const Step step = std::move(work.back());
        work.pop_back();
        auto &children = step.node->children;
        for (std::size_t i = 0; i < children.size();) {
            html::Node *child = children[i].get();
            bool drop = false;
            if (child->kind == html::Node::Kind::Text) {
                drop = !child->text.trimmed().isEmpty() && hidesText(step.seen);
            } else if (child->isElement()) {
                const MailHtmlFit::Style style = MailHtmlFit::styleOf(*child);
                drop = hidesAll(*child, style) || (child->tag == u"img" && step.seen.invisible);
                if (!drop)
                    work.push_back({child, seenIn(*child, style, step.seen)});
            }
            if (drop)
                children.erase(children.begin() + qsizetype(i));
            else
                ++i;
        }
    }
}

namespace link_targets {

/// Link texts longer than this are not read for a site's name.
constexpr qsizetype kLongestText = 300;

/// A host as the view compares and shows it: lower case, in its ASCII form, no "www.".
QString siteOf(const QString &host)
{
    QString ascii = QString::fromLatin1(QUrl::toAce(host.trimmed().toLower()));
    if (ascii.endsWith(QLatin1Char('.')))
        ascii.chop(1);
    return ascii;
}

bool sameSite(QString a, QString b)
{
    const auto bare = [](QString &host) {
        if (host.startsWith(u"www."))
            host = host.mid(4);
    };
    bare(a);
    bare(b);
    return a == b || a.endsWith(QLatin1Char('.') + b) || b.endsWith(QLatin1Char('.') + a);
}

/// The site a link's whole text names ("https://bank.example/login", "www.bank.example",
/// "bank.example"); none for ordinary words. A bare name ending like a file's ("report.pdf")
/// is no site.
QString siteNamed(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^(https?://)?((?:[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?\\.)+"
                       "[\\p{L}][\\p{L}\\p{N}-]*[\\p{L}\\p{N}])\\.?(?:[:/?#]\\S*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QSet<QString> files = {"pdf",  "doc", "docx", "xls", "xlsx", "ppt", "pptx", "txt",
                                        "csv",  "jpg", "jpeg", "png", "gif",  "htm", "html", "xml",
                                        "json", "odt", "ods",  "rtf", "eml",  "ics", "vcf",  "mp4"};
    const QString trimmed = text.trimmed();
    if (trimmed.size() > kLongestText)
        return {};
    const QRegularExpressionMatch m = re.match(trimmed);
    if (!m.hasMatch())
        return {};
    const QString host = m.captured(2).toLower();
    const bool plainName = m.captured(1).isEmpty() && !host.startsWith(u"www.");
    if (plainName && files.contains(host.section(QLatin1Char('.'), -1)))
        return {};
    return siteOf(host);
}

} // namespace link_targets

QHash<QString, QString> showLinkTargets(html::Node &root)
{
    QHash<QString, QString> misleading;
    std::vector<html::Node *> work{&root};
    while (!work.empty()) {
        html::Node *node = work.back();
        work.pop_back();
        for (std::size_t i = 0; i < node->children.size(); ++i) {
            html::Node *child = node->children[i].get();
            if (!child->isElement())
                continue;
            if (child->tag != u"a" || !child->has(QStringLiteral("href"))) {
                work.push_back(child);
                continue;
            }
            const QString href = child->attr(QStringLiteral("href")).trimmed();
            const QUrl target(href);
            const QString scheme = target.scheme().toLower();
            if (scheme != u"http" && scheme != u"https")
                continue;
            const QString named = link_targets::siteNamed(child->textContent().simplified());
            const QString real = link_targets::siteOf(target.host());
            if (named.isEmpty() || real.isEmpty() || link_targets::sameSite(named, real))
                continue;
            misleading.insert(href, named);
            // The real site in plain text beside the link.
            auto note = html::Node::element(QStringLiteral("span"));
            note->setAttr(QStringLiteral("data-ktarget"), QStringLiteral("1"));
            note->append(html::Node::textNode(QStringLiteral(" [") + real + QLatin1Char(']')));
            note->parent = node;
            node->children.insert(node->children.begin() + qsizetype(i) + 1, std::move(note));
            ++i;
        }
    }
    return misleading;
}

} // namespace body_detail

namespace body_detail {

/// Takes the `data:` pictures out of the tree (see `MailBodyFit::pictures`).
QList<QByteArray> keyDataPictures(html::Node &root)
{
    QList<QByteArray> pictures;
    qint64 total = 0;
    const QString none = QStringLiteral("kimg:none");
    for (html::Node *element : root.descendants()) {
        if (element->tag != u"img" || !element->has(QStringLiteral("src")))
            continue;
        const QString src = element->attr(QStringLiteral("src")).trimmed();
        if (!src.startsWith(u"data:", Qt::CaseInsensitive))
            continue;
        // data:image/<kind>[;…];base64,<bytes>
        const qsizetype comma = src.indexOf(QLatin1Char(','));
        const QString head = src.left(std::max<qsizetype>(comma, 0)).toLower();
        const qint64 decoded = comma < 0 ? 0 : (src.size() - comma - 1) * 3 / 4;
        if (comma < 0 || !head.startsWith(u"data:image/") || !head.endsWith(u";base64") ||
            decoded > MailBodyDocument::kMaxDataImage ||
            pictures.size() >= MailBodyFit::kMaxDataPictures ||
            total + decoded > MailBodyFit::kMaxDataPictureBytes) {
            element->setAttr(QStringLiteral("src"), none);
            continue;
        }
        total += decoded;
        element->setAttr(QStringLiteral("src"),
                         QStringLiteral("kimg:") + QString::number(pictures.size()));
        pictures.append(src.mid(comma + 1).toLatin1());
    }
    return pictures;
}

} // namespace body_detail

/// Fit, clean, mark, and the renderer's adjustments (no inherited font family, `pre` as a
/// block of lines).
MailBodyFit prepareMailBody(const QString &html, double width, const QString &cutNote)
{
    MailBodyFit out;
    QString fitted;
    {
        std::unique_ptr<html::Node> root = html::parseFragment(MailHtmlFit::relayout(html, width));
        body_detail::sanitizeTree(*root);
        body_detail::dropHidden(*root);
        out.misleading = body_detail::showLinkTargets(*root);
        out.cut = body_detail::markForView(*root);
        out.pictures = body_detail::keyDataPictures(*root);
        if (out.cut) {
            auto note = html::Node::element(QStringLiteral("p"));
            note->setAttr(QStringLiteral("data-kcut"), QStringLiteral("1"));
            auto words = html::Node::element(QStringLiteral("i"));
            words->append(html::Node::textNode(cutNote));
            note->append(std::move(words));
            root->append(std::move(note));
        }
        fitted = html::serialize(*root);
    }
    static const QRegularExpression inherit(QStringLiteral("font-family\\s*:\\s*inherit\\s*;?"),
                                            QRegularExpression::CaseInsensitiveOption);
    fitted.remove(inherit);
    // The quote's rule and indent are the view's own (the document draws no per-side border
    // and no block padding): a quote's inline margin, padding and border give way to them.
    static const QRegularExpression quoteTag(
        QStringLiteral("<blockquote\\b[^>]*\\bstyle=\"[^\"]*\""),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quoteBox(
        QStringLiteral("(?:margin|padding|border)(?:-[a-z-]+)?\\s*:[^;\"]*;?"),
        QRegularExpression::CaseInsensitiveOption);
    {
        QString kept;
        qsizetype from = 0;
        for (QRegularExpressionMatchIterator it = quoteTag.globalMatch(fitted); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            kept += fitted.mid(from, m.capturedStart() - from);
            kept += m.captured(0).replace(quoteBox, QString());
            from = m.capturedEnd();
        }
        kept += fitted.mid(from);
        fitted = kept;
    }
    static const QRegularExpression pre(QStringLiteral("<pre\\b[^>]*>([\\s\\S]*?)</pre>"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString rewritten;
    qsizetype last = 0;
    for (QRegularExpressionMatchIterator it = pre.globalMatch(fitted); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        rewritten += fitted.mid(last, m.capturedStart() - last);
        QString inner = m.captured(1);
        inner.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        inner.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
        rewritten += QStringLiteral("<div>") + inner + QStringLiteral("</div>");
        last = m.capturedEnd();
    }
    rewritten += fitted.mid(last);
    out.html = rewritten;
    out.natural = MailHtmlFit::naturalWidth(out.html);
    return out;
}

namespace body_detail {

/// The default style sheet's quote rule: each level indented by the rule's offset, width and
/// gap. Only a type selector: rules that look at ancestors make the document's layout grow
/// much faster than the body (the levels are marked on the elements instead).
QString quoteSheet()
{
    const int indent = int(MailBodyView::kQuoteRuleOffset + MailBodyView::kQuoteRuleWidth +
                           MailBodyView::kQuoteGap);
    return QStringLiteral("blockquote { margin: 0 0 0 %1px; }").arg(indent);
}

QString hex6(const QColor &color)
{
    return color.name(QColor::HexRgb).mid(1).toUpper();
}

} // namespace body_detail

namespace body_detail {

/// The cleaner's walk: comments and dropped elements go, and of the attributes those that run
/// (`on…`, form actions), picture sets, links of other schemes and the document's own block
/// marks (`-qt-user-state`, which only the view sets).
void sanitizeTree(html::Node &root)
{
    static const QRegularExpression userState(QStringLiteral("-qt-user-state\\s*:[^;]*;?"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Iterative: the tree may be deep.
    std::vector<html::Node *> stack{&root};
    while (!stack.empty()) {
        html::Node *node = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < node->children.size();) {
            html::Node *child = node->children[i].get();
            if (child->kind == html::Node::Kind::Comment ||
                (child->isElement() && droppedTags().contains(child->tag))) {
                node->children.erase(node->children.begin() + qsizetype(i));
                continue;
            }
            if (child->isElement()) {
                QList<std::pair<QString, QString>> kept;
                for (const auto &[name, value] : child->attrs) {
                    const QString lower = name.toLower();
                    if (lower.startsWith(u"on") || lower == u"srcset" || lower == u"formaction" ||
                        lower == u"action")
                        continue;
                    if ((lower == u"href" || lower == u"xlink:href") && !linkAllowed(value))
                        continue;
                    if (lower == u"style" && value.contains(u"user-state", Qt::CaseInsensitive)) {
                        QString style = value;
                        style.remove(userState);
                        kept.append({name, style});
                        continue;
                    }
                    kept.append({name, value});
                }
                child->attrs = std::move(kept);
                stack.push_back(child);
            }
            ++i;
        }
    }
}

} // namespace body_detail

QString sanitizeMailHtml(const QString &html)
{
    if (html.trimmed().isEmpty())
        return html;
    std::unique_ptr<html::Node> root = html::parseFragment(html);
    if (!root)
        return {};
    body_detail::sanitizeTree(*root);
    return html::serialize(*root);
}

MailBodyDocument::MailBodyDocument(QObject *parent) : QTextDocument(parent)
{
    setUndoRedoEnabled(false);
}

void MailBodyDocument::countUiThreadLayouts()
{
    // Every layout pass ends with the layout's update: those on the UI thread are counted.
    connect(
        documentLayout(), &QAbstractTextDocumentLayout::update, this,
        [this] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                ++m_uiThreadLayouts;
        },
        Qt::DirectConnection);
}

namespace body_detail {

/// What a picture that does not load shows: nothing (the document would otherwise draw its
/// broken-picture glyph stretched over the picture's box). Wide and flat, so that a picture
/// given only a width (a 600-px banner) keeps almost no height.
QVariant nothing(int type)
{
    if (type != QTextDocument::ImageResource)
        return {};
    static const QImage clear = [] {
        QImage image(64, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    return clear;
}

} // namespace body_detail

void MailBodyDocument::setImageWidth(int width)
{
    if (width == m_imageWidth)
        return;
    m_imageWidth = width;
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it.key().startsWith(u"data#") || it.key().startsWith(u"kimg#"))
            it = m_images.erase(it);
        else
            ++it;
    }
}

void MailBodyDocument::decodeLater(const QString &key, QByteArray encoded)
{
    // Decoded in a worker, as a remote picture is: the document asks again once it is in.
    kDetach(
        [](QPointer<MailBodyDocument> self, QString name, QByteArray encoded, int width,
           int generation) -> QCoro::Task<void> {
            QFuture<QImage> decoding = QtConcurrent::run([encoded, width] {
                const QByteArray bytes =
                    QByteArray::fromBase64(QByteArray::fromPercentEncoding(encoded));
                if (bytes.isEmpty() || bytes.size() > kMaxDataImage)
                    return QImage();
                return KCachedImage::decode(bytes, width);
            });
            const QImage image = co_await decoding;
            // Decoded for a width the document no longer lays out at: its layout asks
            // for the picture again at the new one.
            if (!self || self->m_imageWidth != width || self->m_pictureGeneration != generation)
                co_return;
            self->m_images.insert(name, image);
            if (image.isNull())
                co_return;
            // The next layout reads the picture from `m_images` (through loadResource).
            self->m_relayout.request();
        }(QPointer<MailBodyDocument>(this), key, std::move(encoded), m_imageWidth,
                           m_pictureGeneration),
        QStringLiteral("decoding a mail picture"));
}

void MailBodyDocument::setPictures(QList<QByteArray> pictures)
{
    m_pictures = std::move(pictures);
    // Pictures decoding for the last body do not land among this one's.
    ++m_pictureGeneration;
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it.key().startsWith(u"kimg#") || it.key().startsWith(u"data#"))
            it = m_images.erase(it);
        else
            ++it;
    }
}

namespace body_detail {

/// The store key of a keyed inline picture ("kimg:<n>", one of `count`), or an empty text for
/// anything else or an index out of range.
QString pictureKey(int type, const QUrl &name, qsizetype count)
{
    bool ok = false;
    const int index = name.path().toInt(&ok);
    if (type != QTextDocument::ImageResource || !ok || index < 0 || index >= count)
        return {};
    return QStringLiteral("kimg#") + QString::number(index);
}

/// Whether an address is one a remote picture may come from: http, https or scheme-relative.
bool isRemoteAddress(const QString &scheme, const QUrl &name)
{
    return scheme == u"http" || scheme == u"https" ||
           (scheme.isEmpty() && name.toString().startsWith(u"//"));
}

/// A remote address with its scheme, https when it came without one.
QUrl withScheme(QUrl url)
{
    if (url.scheme().isEmpty())
        url.setScheme(QStringLiteral("https"));
    return url;
}

} // namespace body_detail

QVariant MailBodyDocument::loadResource(int type, const QUrl &name)
{
    if (m_store)
        return m_store->loadResource(type, name);
    const QVariant none = body_detail::nothing(type);
    const QString scheme = name.scheme().toLower();
    if (m_inWorker) {
        // Only what was copied in; what is missing is asked for once the document is shown.
        if (scheme == u"kimg") {
            const QString key = body_detail::pictureKey(type, name, m_pictures.size());
            if (key.isEmpty())
                return none;
            const auto known = m_images.constFind(key);
            if (known != m_images.constEnd())
                return known->isNull() ? none : QVariant(*known);
            m_wantedPictures.insert(key);
            return none;
        }
        if (!body_detail::isRemoteAddress(scheme, name))
            return none;
        if (!m_allow) {
            m_refusedRemote = true;
            return none;
        }
        if (type != ImageResource)
            return {};
        const QUrl url = body_detail::withScheme(name);
        const auto image = m_images.constFind(url.toString(QUrl::FullyEncoded));
        if (image != m_images.constEnd())
            return image->isNull() ? none : QVariant(*image);
        m_wantedRemote.append(url);
        return none;
    }
    if (scheme == u"kimg") {
        const QString key = body_detail::pictureKey(type, name, m_pictures.size());
        if (key.isEmpty())
            return none;
        const int index = name.path().toInt();
        const auto known = m_images.constFind(key);
        if (known != m_images.constEnd())
            return known->isNull() ? none : QVariant(*known);
        m_images.insert(key, QImage());
        ++m_picturesAsked;
        decodeLater(key, m_pictures.at(index));
        return none;
    }
    if (scheme == u"data") {
        // data:image/<kind>[;…];base64,<bytes>
        const QString text = name.toString(QUrl::FullyEncoded);
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        const QString head = text.left(comma).toLower();
        if (type != ImageResource || comma < 0 || !head.startsWith(u"data:image/") ||
            !head.endsWith(u";base64") || text.size() - comma > kMaxDataImage * 4 / 3 + 4)
            return none;
        // Decoded in a worker, as a remote picture is: the document asks again once it is in.
        const QString key =
            QStringLiteral("data#") +
            QString::fromLatin1(
                QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Sha256).toHex());
        const auto known = m_images.constFind(key);
        if (known != m_images.constEnd())
            return known->isNull() ? none : QVariant(*known);
        m_images.insert(key, QImage());
        decodeLater(key, text.mid(comma + 1).toLatin1());
        return none;
    }
    if (!body_detail::isRemoteAddress(scheme, name))
        return none; // file:, qrc:, relative addresses and anything else never load
    if (!m_allow) {
        if (!m_refusedRemote) {
            m_refusedRemote = true;
            QMetaObject::invokeMethod(this, &MailBodyDocument::remoteRefused, Qt::QueuedConnection);
        }
        return none;
    }
    if (type != ImageResource)
        return {};
    const QUrl url = body_detail::withScheme(name);
    const QString key = url.toString(QUrl::FullyEncoded);
    const auto image = m_images.constFind(key);
    if (image != m_images.constEnd())
        return image->isNull() ? none : QVariant(*image);
    fetch(url);
    return none;
}

void MailBodyDocument::askFor(const MailBodyDocument &laidOut)
{
    for (const QString &key : laidOut.m_wantedPictures) {
        const int index = key.mid(5).toInt();
        if (m_images.contains(key) || index < 0 || index >= m_pictures.size())
            continue;
        m_images.insert(key, QImage());
        ++m_picturesAsked;
        decodeLater(key, m_pictures.at(index));
    }
    if (m_allow) {
        for (const QUrl &url : laidOut.m_wantedRemote)
            fetch(url);
    }
    if (laidOut.m_refusedRemote && !m_allow && !m_refusedRemote) {
        m_refusedRemote = true;
        QMetaObject::invokeMethod(this, &MailBodyDocument::remoteRefused, Qt::QueuedConnection);
    }
}

namespace body_detail {

/// The quotes' rules of a laid-out document (document coordinates): one per level and run of
/// marked blocks, from the first block's top to the last one's bottom, through the paragraph
/// gaps between them.
QList<QRectF> quoteRulesOf(QTextDocument &document)
{
    constexpr int depths = MailBodyView::kQuoteDepths;
    constexpr double indent =
        MailBodyView::kQuoteRuleOffset + MailBodyView::kQuoteRuleWidth + MailBodyView::kQuoteGap;
    QList<QRectF> rules;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    struct Run {
        QRectF rect;
        bool open = false;
    };
    std::array<Run, depths> runs{};
    const auto close = [&rules](Run &run) {
        if (run.open)
            rules.append(run.rect);
        run.open = false;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int depth = std::min(block.userState(), depths);
        if (depth <= 0) {
            for (int level = std::max(depth, 0); level < depths; ++level)
                close(runs[std::size_t(level)]);
            continue;
        }
        const QRectF box = layout->blockBoundingRect(block);
        // The block's margin starts after the innermost rule; each outer one a full indent
        // further left. A block indented further inside a quote (a list, its own margin) keeps
        // the quote's rule where it began.
        const double textLeft = box.left() + block.blockFormat().leftMargin();
        for (int level = 1; level <= depths; ++level) {
            Run &run = runs[std::size_t(level - 1)];
            if (level > depth) {
                close(run);
                continue;
            }
            const double x =
                textLeft - indent * (depth - level + 1) + MailBodyView::kQuoteRuleOffset;
            const QRectF bar(x, box.top(), MailBodyView::kQuoteRuleWidth, box.height());
            if (run.open && x >= run.rect.left() - 0.5 && bar.top() >= run.rect.top())
                run.rect.setBottom(std::max(run.rect.bottom(), bar.bottom()));
            else {
                close(run);
                run.rect = bar;
                run.open = true;
            }
        }
    }
    for (Run &run : runs)
        close(run);
    return rules;
}

} // namespace body_detail

MailBodyLayout layOutMailBody(const MailBodyLayoutJob &job, QThread *home)
{
    auto document = std::make_unique<MailBodyDocument>();
    document->countUiThreadLayouts();
    document->m_inWorker = true;
    document->m_allow = job.allowRemote;
    document->m_imageWidth = job.imageWidth;
    document->m_images = job.images;
    document->m_pictures = job.pictures;
    // A font of its own: the view's copy shares its lazily filled engine data with the UI
    // thread's.
    QFont font;
    font.fromString(job.font.toString());
    document->setDefaultFont(font);
    document->setDefaultStyleSheet(job.styleSheet);
    document->setDocumentMargin(0);
    // The width first: the body is laid out once, at it.
    document->setTextWidth(job.width);
    document->setHtml(job.allowRemote ? job.html : MailBodyView::blockRemote(job.html));
    MailBodyLayout out;
    out.size = document->size();
    out.quoteRules = body_detail::quoteRulesOf(*document);
    out.width = job.width;
    document->moveToThread(home);
    out.document = std::make_shared<std::unique_ptr<MailBodyDocument>>(std::move(document));
    return out;
}

void MailBodyDocument::fetch(const QUrl &url)
{
    const QString key = url.toString(QUrl::FullyEncoded);
    if (m_fetched.contains(key) || m_fetched.size() >= kMaxRemoteImages)
        return;
    m_fetched.insert(key);
    kDetach(
        [](QPointer<MailBodyDocument> self, QUrl address, QString name,
           int width) -> QCoro::Task<void> {
            // No credentials and no cookies: the transport keeps no jar and nothing is added.
            KHttpRequest request;
            request.url = address;
            request.maxBodyBytes = kMaxRemoteImage;
            request.receiveTimeout = std::chrono::seconds(30);
            QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
            const KHttpResponse response = co_await std::move(sending);
            if (!self)
                co_return;
            QImage image;
            if (response.failure == KHttpResponse::Failure::None && response.status == 200) {
                QFuture<QImage> decoding = QtConcurrent::run(
                    [bytes = response.body, width] { return KCachedImage::decode(bytes, width); });
                image = co_await decoding;
                if (!self)
                    co_return;
            }
            self->m_images.insert(name, image);
            if (image.isNull())
                co_return;
            self->addResource(ImageResource, QUrl(name), image);
            self->markContentsDirty(0, self->characterCount());
            Q_EMIT self->imageArrived();
        }(QPointer<MailBodyDocument>(this), url, key, m_imageWidth),
        QStringLiteral("loading a mail picture"));
}

/// The painted document: scaled, selectable, with its links.
class MailBodyCanvas final : public QWidget {
public:
    explicit MailBodyCanvas(MailBodyView *view, QWidget *parent) : QWidget(parent), m_view(view)
    {
        setFocusPolicy(Qt::ClickFocus);
        setCursor(Qt::IBeamCursor);
        setMouseTracking(true);
    }
    QTextCursor cursor;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double scale = m_view->m_scale;
        painter.scale(scale, scale);
        QAbstractTextDocumentLayout::PaintContext context;
        // Only what is exposed: a long newsletter is tens of thousands of pixels high.
        const QRectF exposed(QRectF(event->rect()).topLeft() / scale,
                             QRectF(event->rect()).size() / scale);
        context.clip = exposed.adjusted(-2, -2, 2, 2);
        painter.setClipRect(context.clip);
        context.palette = palette();
        context.palette.setColor(QPalette::Text, currentTokens().ink);
        if (cursor.hasSelection()) {
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = cursor;
            selection.format.setBackground(palette().color(QPalette::Highlight));
            selection.format.setForeground(palette().color(QPalette::HighlightedText));
            context.selections.append(selection);
        }
        // The quotes' rules under the text, in the theme's line colour.
        const QColor rule = currentTokens().border;
        for (const QRectF &bar : m_view->m_quoteRules) {
            if (bar.intersects(context.clip))
                painter.fillRect(bar, rule);
        }
        m_view->m_doc->documentLayout()->draw(&painter, context);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const int at = position(event->position());
        cursor = QTextCursor(m_view->m_doc);
        cursor.setPosition(std::max(0, at));
        m_pressAt = event->position();
        m_pressAnchor = anchor(event->position());
        update();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton)) {
            setCursor(anchor(event->position()).isEmpty() ? Qt::IBeamCursor
                                                          : Qt::PointingHandCursor);
            return;
        }
        const int at = position(event->position());
        if (at >= 0 && !cursor.isNull()) {
            cursor.setPosition(at, QTextCursor::KeepAnchor);
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const bool still = (event->position() - m_pressAt).manhattanLength() < 4;
        const QString link = anchor(event->position());
        if (still && !link.isEmpty() && link == m_pressAnchor)
            m_view->openLink(link);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Copy) && cursor.hasSelection()) {
            QApplication::clipboard()->setText(m_view->selectedText());
            return;
        }
        if (event->matches(QKeySequence::SelectAll)) {
            cursor = QTextCursor(m_view->m_doc);
            cursor.select(QTextCursor::Document);
            update();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    [[nodiscard]] QPointF docPoint(QPointF at) const { return at / m_view->m_scale; }
    [[nodiscard]] int position(QPointF at) const
    {
        return m_view->m_doc->documentLayout()->hitTest(docPoint(at), Qt::FuzzyHit);
    }
    [[nodiscard]] QString anchor(QPointF at) const
    {
        return m_view->m_doc->documentLayout()->anchorAt(docPoint(at));
    }

    MailBodyView *m_view;
    QPointF m_pressAt;
    QString m_pressAnchor;
};

MailBodyView::MailBodyView(QString html, QString text,
                           std::function<void(const QString &)> onMailto, QWidget *parent)
    : QWidget(parent), m_html(std::move(html)), m_text(std::move(text)),
      m_onMailto(std::move(onMailto))
{
    setObjectName(QStringLiteral("velmail-body"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    m_plain = m_html.trimmed().isEmpty();
    const Tokens tokens = currentTokens();
    if (m_plain) {
        const QString shown = m_text.trimmed();
        m_plainLabel = new QLabel(this);
        m_plainLabel->setObjectName(QStringLiteral("velmail-body-text"));
        m_plainLabel->setTextFormat(Qt::PlainText);
        m_plainLabel->setWordWrap(true);
        m_plainLabel->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
        QFont font = m_plainLabel->font();
        font.setPixelSize(mail_type::kMailBodyViewPx);
        font.setItalic(shown.isEmpty());
        m_plainLabel->setFont(font);
        QPalette palette = m_plainLabel->palette();
        palette.setColor(QPalette::WindowText, shown.isEmpty() ? tokens.muted : tokens.ink);
        m_plainLabel->setPalette(palette);
        m_plainLabel->setText(shown.isEmpty() ? L::app().t(QStringLiteral("rd_no_content"))
                                              : shown);
        column->addWidget(m_plainLabel);
        return;
    }
    m_resources = new MailBodyDocument(this);
    connect(m_resources, &MailBodyDocument::remoteRefused, this, &MailBodyView::rebuildBar);
    // A picture that arrived changes the layout: the body is laid out again in a worker.
    connect(m_resources, &MailBodyDocument::imageArrived, this, [this] {
        if (m_canvas && !m_fitHtml.isEmpty())
            requestLayout();
    });
    m_doc = new MailBodyDocument(this);
    m_doc->countUiThreadLayouts();
    m_doc->m_store = m_resources;
    m_canvas = new MailBodyCanvas(this, this);
    m_canvas->setObjectName(QStringLiteral("velmail-body-canvas"));
    rebuildBar();
    column->addWidget(m_canvas);
    column->addStretch(1);
}

MailBodyView::~MailBodyView() = default;

bool MailBodyView::hasRemote(const QString &html)
{
    return body_detail::remotePicture(html) || body_detail::remoteCss().match(html).hasMatch();
}

QString MailBodyView::blockRemote(const QString &html)
{
    QString out = html;
    out.replace(body_detail::remoteSrc(), QStringLiteral("\\1 data-ksrc=\\2\\3"));
    out.replace(body_detail::remoteCss(), QStringLiteral("none"));
    return out;
}

bool MailBodyView::showsRemoteBar() const
{
    return m_bar && !m_bar->isHidden();
}

void MailBodyView::rebuildBar()
{
    if (m_plain)
        return;
    const bool wanted = !m_allow && (hasRemote(m_html) || (m_doc && m_doc->refusedRemote()));
    if (!wanted) {
        if (m_bar)
            m_bar->hide();
        return;
    }
    if (m_bar) {
        m_bar->show();
        return;
    }
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("velmail-remote-bar"));
    bar->setStyleSheet(QStringLiteral("QFrame#velmail-remote-bar { background: %1; border: 1px "
                                      "solid %2; border-radius: 10px; }")
                           .arg(tokens.soft.name(), tokens.border.name()));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(8);
    auto *mark = new QLabel(bar);
    mark->setPixmap(icon(QStringLiteral("image"), tokens.muted).pixmap(18, 18));
    row->addWidget(mark);
    auto *text = new QLabel(l.t(QStringLiteral("kit_img_blocked")), bar);
    text->setObjectName(QStringLiteral("velmail-remote-text"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    QFont font = text->font();
    font.setPixelSize(mail_type::kRebuildBarPx);
    text->setFont(font);
    text->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                            .arg(tokens.muted.name()));
    row->addWidget(text, 1);
    auto *show = new QToolButton(bar);
    show->setObjectName(QStringLiteral("velmail-remote-show"));
    show->setText(l.t(QStringLiteral("kit_img_show")));
    show->setToolButtonStyle(Qt::ToolButtonTextOnly);
    show->setAutoRaise(true);
    show->setCursor(Qt::PointingHandCursor);
    QFont showFont = show->font();
    showFont.setWeight(QFont::DemiBold);
    show->setFont(showFont);
    show->setStyleSheet(QStringLiteral("color: %1; border: none; background: transparent;")
                            .arg(tokens.accent.name()));
    connect(show, &QToolButton::clicked, this, &MailBodyView::allowRemote);
    row->addWidget(show);
    m_bar = bar;
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->insertWidget(0, bar);
    column->insertSpacing(1, 8);
}

void MailBodyView::allowRemote()
{
    if (m_allow || m_plain)
        return;
    m_allow = true;
    m_resources->setAllowRemote(true);
    rebuildBar();
    showDocument();
}

void MailBodyView::setBodyWidth(double width)
{
    m_forcedWidth = width;
    refit();
}

void MailBodyView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_plain && m_forcedWidth < 0)
        refit();
}

void MailBodyView::refit()
{
    if (m_plain)
        return;
    const double width = m_forcedWidth >= 0 ? m_forcedWidth : double(std::max(1, this->width()));
    m_width = width;
    if (!m_fitHtml.isEmpty() && std::abs(width - m_fitWidth) <= 1.0) {
        showDocument();
        return;
    }
    const int gen = ++m_fitGen;
    // A fitting still on its way to the screen is overtaken: its layout may come in first
    // (its worker can end before this width was asked), but it is not the one fitted.
    m_fitPending = false;
    kDetach(
        [](QPointer<MailBodyView> self, QString html, double at, int ticket,
           QString cutNote) -> QCoro::Task<void> {
            QFuture<MailBodyFit> fitting = QtConcurrent::run(
                [html, at, cutNote] { return prepareMailBody(html, at, cutNote); });
            const MailBodyFit fit = co_await fitting;
            // Only while the view still shows this body at this width.
            if (!self || self->m_fitGen != ticket || std::abs(self->m_width - at) > 1.0)
                co_return;
            self->m_natural = fit.natural;
            self->m_cut = fit.cut;
            self->m_misleading = fit.misleading;
            self->m_resources->setPictures(fit.pictures);
            self->applyFit(fit.html, at);
        }(QPointer<MailBodyView>(this), m_html, width, gen,
                            L::app().t(QStringLiteral("kit_body_cut"))),
        QStringLiteral("fitting a mail body"));
}

void MailBodyView::applyFit(const QString &html, double width)
{
    m_fitHtml = html.isEmpty() ? QStringLiteral(" ") : html;
    m_fitWidth = width;
    m_fitPending = true;
    showDocument();
}

void MailBodyView::showDocument()
{
    if (m_plain || m_fitHtml.isEmpty())
        return;
    const Tokens tokens = currentTokens();
    const QColor link = tokens.dark ? palette::kLinkDark : palette::kLinkLight;
    QFont base = font();
    base.setPixelSize(mail_type::kShowDocumentPx);
    m_docFont = base;
    const QString family = base.family().isEmpty() ? QStringLiteral("sans-serif") : base.family();
    m_docSheet =
        QStringLiteral("pre { font-family: '%1'; white-space: pre-wrap; } a { color: #%2; } "
                       "%3")
            .arg(family, body_detail::hex6(link), body_detail::quoteSheet());
    m_resources->setImageWidth(int(std::max(m_width, m_natural)));
    const double width = m_width > 0 ? m_width : 600.0;
    m_wantedScale = 1.0;
    double layoutWidth = width;
    if (m_natural > 0 && m_natural > width + 1.0) {
        layoutWidth = m_natural;
        m_wantedScale = std::max(0.5, width / m_natural);
    }
    m_layoutWidth = layoutWidth;
    requestLayout();
}

void MailBodyView::requestLayout()
{
    if (m_plain || m_fitHtml.isEmpty())
        return;
    m_layoutWanted = true;
    if (!m_layoutRunning)
        startLayout();
}

QThreadPool &MailBodyView::layoutPool()
{
    // Never destroyed: its threads end with the process, after every document is gone.
    static QThreadPool *const pool = [] {
        auto *workers = new QThreadPool;
        workers->setExpiryTimeout(-1);
        workers->setMaxThreadCount(2);
        return workers;
    }();
    return *pool;
}

void MailBodyView::startLayout()
{
    m_layoutWanted = false;
    m_layoutRunning = true;
    MailBodyLayoutJob job;
    job.html = m_fitHtml;
    job.font = m_docFont;
    job.styleSheet = m_docSheet;
    job.width = m_layoutWidth;
    job.allowRemote = m_allow;
    job.imageWidth = m_resources->m_imageWidth;
    job.images = m_resources->m_images;
    job.pictures = m_resources->m_pictures;
    kDetach(
        [](QPointer<MailBodyView> self, MailBodyLayoutJob job, double scale,
           QThread *home) -> QCoro::Task<void> {
            QFuture<MailBodyLayout> laying =
                QtConcurrent::run(&layoutPool(), [job, home] { return layOutMailBody(job, home); });
            MailBodyLayout laidOut = co_await laying;
            // A view that went leaves the document to its holder, which deletes it here.
            if (!self)
                co_return;
            self->m_layoutRunning = false;
            self->m_scale = scale;
            self->adopt(std::move(laidOut));
            if (self->m_layoutWanted)
                self->startLayout();
        }(QPointer<MailBodyView>(this), std::move(job), m_wantedScale, thread()),
        QStringLiteral("laying out a mail body"));
}

void MailBodyView::adopt(MailBodyLayout laidOut)
{
    std::unique_ptr<MailBodyDocument> fresh = std::move(*laidOut.document);
    if (!fresh)
        return;
    fresh->setParent(this);
    fresh->m_inWorker = false;
    fresh->m_store = m_resources;
    m_resources->askFor(*fresh);
    fresh->m_wantedPictures.clear();
    fresh->m_wantedRemote.clear();
    fresh->m_images.clear();
    fresh->m_pictures.clear();
    static_cast<MailBodyCanvas *>(m_canvas)->cursor = QTextCursor();
    delete m_doc;
    m_doc = fresh.release();
    m_quoteRules = laidOut.quoteRules;
    const double width = m_width > 0 ? m_width : 600.0;
    const double layoutWidth = laidOut.width;
    const QSizeF size = laidOut.size;
    const int shownWidth = int(std::ceil(layoutWidth * m_scale));
    const int shownHeight = int(std::ceil(size.height() * m_scale));
    m_canvas->setObjectName(m_scale < 1.0 ? QStringLiteral("mail-zoom")
                                          : QStringLiteral("velmail-body-canvas"));
    const bool sideways = width > 0 && m_natural * 0.5 > width + 1.0;
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (sideways && !m_sideways) {
        m_sideways = new QScrollArea(this);
        m_sideways->setObjectName(QStringLiteral("velmail-body-sideways"));
        m_sideways->setFrameShape(QFrame::NoFrame);
        m_sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_sideways->setWidgetResizable(false);
        column->removeWidget(m_canvas);
        m_sideways->setWidget(m_canvas);
        column->insertWidget(column->count() - 1, m_sideways);
    } else if (!sideways && m_sideways) {
        m_sideways->takeWidget();
        m_canvas->setParent(this);
        column->insertWidget(column->count() - 1, m_canvas);
        m_canvas->show();
        m_sideways->deleteLater();
        m_sideways = nullptr;
    }
    m_canvas->setFixedSize(std::max(1, shownWidth), std::max(1, shownHeight));
    if (m_sideways)
        m_sideways->setFixedHeight(shownHeight +
                                   m_sideways->horizontalScrollBar()->sizeHint().height());
    m_canvas->update();
    updateGeometry();
    // The fitting is shown once its own layout is in (not one a newer request overtook).
    if (m_fitPending && !m_layoutWanted) {
        m_fitPending = false;
        ++m_fittings;
        Q_EMIT fitted();
    }
}

QString MailBodyView::selectedText() const
{
    if (m_plain)
        return m_plainLabel->selectedText();
    const QTextCursor &cursor = static_cast<MailBodyCanvas *>(m_canvas)->cursor;
    // The places to break a long word that the view added are not the mail's.
    return cursor.selectedText()
        .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
        .remove(QChar(body_detail::kSoftBreak));
}

void MailBodyView::openLink(const QString &url)
{
    const QString lower = url.trimmed().toLower();
    if (lower.startsWith(u"mailto:")) {
        const QUrl parsed(url.trimmed());
        QString address = parsed.isValid() ? parsed.path() : url.trimmed().mid(7);
        address = address.section(QLatin1Char('?'), 0, 0).trimmed();
        if (!address.isEmpty() && m_onMailto) {
            const std::function<void(const QString &)> mailto = m_onMailto;
            mailto(address);
            return;
        }
    }
    const bool known = lower.startsWith(u"http://") || lower.startsWith(u"https://") ||
                       lower.startsWith(u"mailto:") || lower.startsWith(u"tel:");
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!known || !parsed.isValid())
        return;
    const auto named = m_misleading.constFind(url.trimmed());
    if (named == m_misleading.constEnd()) {
        QDesktopServices::openUrl(parsed);
        return;
    }
    // The text named another site: the question names the one the link really opens.
    const L l = L::app();
    const QString real = body_detail::link_targets::siteOf(parsed.host());
    const QString message =
        l.t(QStringLiteral("kit_link_other_m"), {{"named", *named}, {"real", real}});
    kDetach(
        [](QPointer<MailBodyView> self, QUrl address, QString text, QString label,
           QString title) -> QCoro::Task<void> {
            QCoro::Task<bool> asking = confirm(self, text, label, title, true);
            const bool yes = co_await std::move(asking);
            if (yes && self)
                QDesktopServices::openUrl(address);
        }(QPointer<MailBodyView>(this), parsed, message, l.t(QStringLiteral("kit_link_open")),
                          l.t(QStringLiteral("kit_link_other_t"))),
        QStringLiteral("opening a mail link"));
}

} // namespace velmail
