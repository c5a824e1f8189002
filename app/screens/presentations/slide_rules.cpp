/*
 * Decides what a presentation slide shows and how large it is drawn, and drives the typed code
 * window. Slide and deck data go in and plain values come out; the only state kept between calls
 * is constant tables, so the layout rules can be called in any order. Several rules let a slide's
 * own data win over the deck's. For the code window, a sample is looked up by slide, its typing
 * times are computed once per text, and the number of visible characters is then read from those
 * times, while the colours form a parallel list with one entry per character.
 */
#include "screens/presentations/slide_rules.h"

#include "screens/presentations/presentations_palette.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace dxslide {

// A model wins over everything else. Video and gif count only when there is also an image, so a
// video flag without one still ends in Items.
Body mediaRule(const DxMedia &media)
{
    if (!media.model.isEmpty())
        return Body::Model;
    if (!media.image.isEmpty()) {
        if (media.hasVideo)
            return Body::Video;
        return media.hasGif ? Body::Gif : Body::Image;
    }
    return Body::Items;
}

// A named type wins whatever media the slide carries. A cover keeps its own body only while it has
// no media; with media it follows mediaRule like any unnamed type.
Body body(const QString &type, const DxMedia &media)
{
    static const QList<std::pair<QString, Body>> kNamed = {
        {QStringLiteral("statement"), Body::Statement},
        {QStringLiteral("architecture"), Body::Architecture},
        {QStringLiteral("products"), Body::Products},
        {QStringLiteral("metrics"), Body::Metrics},
        {QStringLiteral("numbers"), Body::Metrics},
        {QStringLiteral("product"), Body::Product},
        {QStringLiteral("flow"), Body::Flow},
        {QStringLiteral("gallery"), Body::Gallery},
        {QStringLiteral("coupon"), Body::Coupon},
        {QStringLiteral("qr"), Body::Qr},
        {QStringLiteral("contact"), Body::Contact},
    };
    for (const auto &[name, kind] : kNamed) {
        if (type == name)
            return kind;
    }
    if (type == u"cover" && media.empty)
        return Body::Cover;
    return mediaRule(media);
}

// Turns a zero-based index into a label of at least two digits: 0 gives "01", 9 gives "10", 99
// gives "100".
QString number(int index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

bool split(bool wide, const QString &type, double height)
{
    if (!wide)
        return false;
    // These types stay stacked even on a wide slide, unless the height is under 420 and leaves too
    // little room for stacking.
    const bool stacked = type == u"metrics" || type == u"numbers" || type == u"flow";
    return !stacked || height < 420;
}

QList<Qr> qrList(const DxSlide &slide, const DxDeckPage &deck, const QString &lang,
                 const QString &scanText)
{
    QList<Qr> out;
    for (const DxQrEntry &entry : slide.qr)
        out.append({entry.url, entry.label.in(lang)});
    // The deck's contact code stands in only when the slide lists no entries at all. This is
    // decided before the filter below, so a slide whose entries are all dropped yields an empty
    // list.
    if (out.isEmpty() && !deck.contact.qrUrl.isEmpty())
        out.append({deck.contact.qrUrl, scanText});
    out.removeIf([](const Qr &entry) { return !entry.url.startsWith(QLatin1String("https://")); });
    return out;
}

// Prefers a row and turns to a column when a code in the row would be narrower than 96. A height
// of 0 or less means no height limit, and then the row is always kept. With 3 codes in 300 by 600,
// the row would leave (300 - 44) / 3 - 20 = 65, so they stack at (600 - 192) / 3 - 20 = 116, or
// max if that is smaller. The floor of 80 holds even where the space is smaller.
QrLayout qrLayout(int count, double width, double height, double max)
{
    if (count <= 0)
        return {};
    const double across = (width - (count - 1) * 22.0) / count - 20;
    if (across < 96 && height > 0)
        return {true, std::max(80.0, std::min(max, (height - 64.0 * count) / count - 20))};
    double size = std::min(max, across);
    if (height > 0)
        size = std::min(size, height - 64);
    return {false, std::max(80.0, size)};
}

QString couponTarget(const DxSlide &slide, const DxDeckPage &deck)
{
    // A slide address that is set wins even when it is empty; only an unset one falls back to the
    // deck.
    return slide.qrUrl ? *slide.qrUrl : deck.couponUrl;
}

double cardScale(double factor)
{
    // Cards never shrink below their base size: a factor of 0.5 counts as 1, and 3 counts as 2.5,
    // which makes a metric card 375 high.
    return std::clamp(factor, 1.0, 2.5);
}

double cardHeight(bool metric, double factor)
{
    return (metric ? 150.0 : 116.0) * cardScale(factor);
}

QList<DxCard> metricsOf(const DxSlide &slide, const DxDeckPage &deck)
{
    // An empty list falls back to the deck here, unlike productsOf, where an empty list that is
    // set stays empty.
    return slide.metrics.isEmpty() ? deck.metrics : slide.metrics;
}

} // namespace dxslide

// The code window's built-in samples, their schedule and their colours.

double DxMulberry::operator()()
{
    // The arithmetic relies on unsigned 32-bit wrap-around. Equal seeds give equal sequences, and
    // dividing by 2^32 keeps each result at or above 0 and below 1.
    m_state += 0x6D2B79F5u;
    std::uint32_t t = m_state;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    return double(t ^ (t >> 14)) / 4294967296.0;
}

// Returns, for each character, the running total of seconds at which it appears. The seed comes
// from the index and the text length, so the same sample types identically every time. The delays
// are positive, so the list is ascending, which the search in dxTypedChars needs.
QList<double> dxTypingTimes(const QString &code, int index)
{
    DxMulberry next(std::uint32_t(index) + 7u * std::uint32_t(code.size()));
    QList<double> times;
    times.reserve(code.size());
    double total = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        const std::optional<QChar> p = i > 0 ? std::optional<QChar>(code.at(i - 1)) : std::nullopt;
        // Drawn even when the space rule below ignores it. Adding, dropping or reordering draws
        // shifts every later delay.
        const double r1 = next();
        // Further spaces in a run take 12 ms, so indentation rushes by; other characters take 35
        // to 95 ms before the pauses below are added.
        double delay = c == u' ' && p == u' ' ? 0.012 : 0.035 + 0.06 * r1;
        if (p == u'\n')
            delay += 0.18 + 0.25 * next();
        if (p && QStringView(u";{}(),").contains(*p))
            delay += 0.05 + 0.08 * next();
        if (next() < 0.03)
            delay += 0.35;
        total += delay;
        times.append(total);
    }
    return times;
}

double dxTypingBudget(double seconds)
{
    // A 10 second slide gives 6.4 seconds of typing; the minimum of 4 applies below about 6.9
    // seconds.
    return std::max(4.0, 0.78 * seconds - 1.4);
}

int dxTypedChars(const QList<double> &times, double t, double seconds)
{
    if (times.isEmpty())
        return 0;
    const double budget = dxTypingBudget(seconds);
    // Typing is only ever sped up, never stretched. With a last time of 12.8 and a budget of 6.4
    // the scale is 0.5, so at t = 4.2 the lookup is at (4.2 - 1.2) / 0.5 = 6. Before 1.2 seconds
    // the lookup is negative and no character shows.
    const double scale = times.last() > budget ? budget / times.last() : 1.0;
    const double at = (t - 1.2) / scale;
    return int(std::upper_bound(times.begin(), times.end(), at) - times.begin());
}

namespace {

const QSet<QString> &keywords(const QString &lang)
{
    static const QSet<QString> php{"function", "return", "if",      "else",     "foreach", "as",
                                   "echo",     "exit",   "declare", "continue", "true",    "false",
                                   "null",     "new",    "static",  "fn",       "array"};
    static const QSet<QString> js{"function", "const", "let",  "var",   "return", "new",
                                  "if",       "else",  "true", "false", "null",   "this"};
    static const QSet<QString> cpp{"auto",  "const", "if",      "else",    "return", "true",
                                   "false", "null",  "nullptr", "this",    "new",    "void",
                                   "bool",  "for",   "static",  "co_await"};
    if (lang == u"php")
        return php;
    if (lang == u"cpp")
        return cpp;
    // Any language other than php and cpp gets the js words.
    return js;
}

bool wordStart(QChar c)
{
    // Only ASCII letters count, so accented letters never start or continue a word.
    return c == u'_' || (c.unicode() < 128 && c.isLetter());
}
bool wordChar(QChar c)
{
    return wordStart(c) || (c.unicode() < 128 && c.isDigit());
}
bool digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// Walks the text once and returns exactly one colour per character, so the indexes match those of
// the code. Whatever no branch paints keeps the default colour. Each branch moves i forward, and
// the order matters: comments and strings are consumed whole, so words and digits inside them are
// never coloured separately.
QList<QRgb> dxHighlight(const QString &code, const QString &lang)
{
    QList<QRgb> colours(code.size(), prespal::kCodeDefault);
    const QSet<QString> &words = keywords(lang);
    const qsizetype n = code.size();
    const auto paint = [&](qsizetype from, qsizetype to, QRgb colour) {
        for (qsizetype k = from; k < to; ++k)
            colours[k] = colour;
    };
    const auto lineEnd = [&](qsizetype from) {
        const qsizetype end = code.indexOf(u'\n', from);
        return end < 0 ? n : end;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = code.at(i);
        if (c == u'#' || (c == u'/' && i + 1 < n && code.at(i + 1) == u'/')) {
            const qsizetype end = lineEnd(i);
            // A # line is a comment only in php. Elsewhere, as with a C++ #include, the whole line
            // is skipped and keeps the default colour.
            if (c == u'/' || lang == u"php")
                paint(i, end, prespal::kCodeComment);
            i = end;
            continue;
        }
        if (c == u'"' || c == u'\'' || c == u'`') {
            qsizetype k = i + 1;
            while (k < n && code.at(k) != c) {
                // Steps over the escaped character as well, so an escaped quote does not close the
                // string.
                if (c != u'`' && code.at(k) == u'\\')
                    ++k;
                ++k;
            }
            // Takes in the closing quote. An unclosed string, or a trailing backslash, can carry k
            // past the end, so it is cut back to n.
            k = std::min(n, k + 1);
            paint(i, k, prespal::kCodeString);
            i = k;
            continue;
        }
        if (c == u'$' && i + 1 < n && wordStart(code.at(i + 1))) {
            qsizetype k = i + 2;
            while (k < n && wordChar(code.at(k)))
                ++k;
            paint(i, k, prespal::kCodeDollar);
            i = k;
            continue;
        }
        if (digit(c)) {
            qsizetype k = i;
            while (k < n && digit(code.at(k)))
                ++k;
            // The dot belongs to the number only when a digit follows: 3.14 is one number, while
            // in "3." the dot is left to the operators.
            if (k + 1 < n && code.at(k) == u'.' && digit(code.at(k + 1))) {
                ++k;
                while (k < n && digit(code.at(k)))
                    ++k;
            }
            // Digits that run into a letter or underscore, as in 0x1F, are not painted as a
            // number; control falls through and moves on one character.
            if (k >= n || !wordChar(code.at(k))) {
                paint(i, k, prespal::kCodeNumber);
                i = k;
                continue;
            }
        }
        if (wordStart(c)) {
            qsizetype k = i + 1;
            while (k < n && wordChar(code.at(k)))
                ++k;
            const QString word = code.mid(i, k - i);
            qsizetype after = k;
            while (after < n && (code.at(after) == u' ' || code.at(after) == u'\t'))
                ++after;
            const bool keyword = words.contains(word);
            // Blanks before the bracket are allowed. A keyword stays a keyword, as in "if (", and
            // a capitalised name before a bracket is coloured as a call, not a type.
            if (after < n && code.at(after) == u'(')
                paint(i, k, keyword ? prespal::kCodeKeyword : prespal::kCodeCall);
            else if (keyword)
                paint(i, k, prespal::kCodeKeyword);
            else if (c >= u'A' && c <= u'Z')
                paint(i, k, prespal::kCodeType);
            i = k;
            continue;
        }
        // Taken as a unit, since otherwise the operator table would colour only the first two
        // characters and "php" would be read as an ordinary word.
        if (QStringView(code).mid(i).startsWith(u"<?php")) {
            paint(i, i + 5, prespal::kCodeOperator);
            i += 5;
            continue;
        }
        if (i + 1 < n && (c == u'=' || c == u'-') && code.at(i + 1) == u'>') {
            paint(i, i + 2, prespal::kCodeOperator);
            i += 2;
            continue;
        }
        if (QStringView(u"{}()[];,.:+*&!=<>?-|").contains(c))
            colours[i] = prespal::kCodeOperator;
        ++i;
    }
    return colours;
}

namespace dxslide {

namespace {

// Keyed by slide id or slide type. Each entry holds the language that keywords() understands, the
// title and the code; the table is built on first use and lives as long as the program.
const QHash<QString, DxSnippet> &snippets()
{
    static const QHash<QString, DxSnippet> table{
        {QStringLiteral("architecture"),
         {QStringLiteral("php"), QStringLiteral("dx_data.php · BRISEL API"),
          QStringLiteral("<?php\n"
                         "declare(strict_types=1);\n"
                         "require __DIR__ . '/_session.php';\n"
                         "$user = require_user(); // signed in or 401\n"
                         "header('Content-Type: application/json');\n"
                         "if (!can_present($user)) {\n"
                         "    http_response_code(403);\n"
                         "    echo json_encode(['ok' => false, 'error' => 'forbidden']);\n"
                         "    exit;\n"
                         "}\n"
                         "echo json_encode(['ok' => true, 'deck' => dx_deck($user->lang)]);")}},
        {QStringLiteral("services"),
         {QStringLiteral("php"), QStringLiteral("_dx_data.php · product registry"),
          QStringLiteral("<?php\n"
                         "# one registry for web, television and the app\n"
                         "function dx_products(array $registry): array {\n"
                         "    $out = [];\n"
                         "    foreach ($registry as $slug => $p) {\n"
                         "        if (!$p['public']) continue;\n"
                         "        $out[] = ['slug' => $slug, 'name' => $p['name'],\n"
                         "            'logo' => $p['logo'], 'preview' => $p['preview']];\n"
                         "    }\n"
                         "    return $out;\n"
                         "}")}},
        {QStringLiteral("screens"),
         {QStringLiteral("cpp"), QStringLiteral("slide_views.cpp · Qt 6"),
          QStringLiteral("void DxPreviewVideo::start()\n"
                         "{\n"
                         "    auto *player = new QMediaPlayer(this);\n"
                         "    player->setAudioOutput(nullptr); // muted\n"
                         "    player->setLoops(QMediaPlayer::Infinite);\n"
                         "    player->setSource(QUrl(m_address));\n"
                         "    connect(player, &QMediaPlayer::errorOccurred, this, [this] {\n"
                         "        m_failed = true;\n"
                         "        update();\n"
                         "    });\n"
                         "    if (m_host->playing())\n"
                         "        player->play();\n"
                         "    m_ready = true;\n"
                         "    return;\n"
                         "}")}},
        {QStringLiteral("fabrication"),
         {QStringLiteral("js"), QStringLiteral("dx3d.js · camera flight"),
          QStringLiteral("const ease = (t) => t < 0.5 ? 4 * t * t * t\n"
                         "  : 1 - Math.pow(-2 * t + 2, 3) / 2;\n"
                         "function flyTo(camera, from, via, to, ms) {\n"
                         "  const start = performance.now();\n"
                         "  const step = (now) => {\n"
                         "    const t = ease(Math.min(1, (now - start) / ms)), u = 1 - t;\n"
                         "    camera.position.set(...[0, 1, 2].map((k) =>\n"
                         "      u * u * from[k] + 2 * u * t * via[k] + t * t * to[k]));\n"
                         "    if (t < 1) requestAnimationFrame(step);\n"
                         "  };\n"
                         "  requestAnimationFrame(step);\n"
                         "}")}},
    };
    return table;
}

} // namespace

std::optional<DxSnippet> snippet(const QString &key)
{
    const auto found = snippets().constFind(key);
    if (found == snippets().constEnd())
        return std::nullopt;
    return *found;
}

// The id is tried first; an id without a sample falls back to the type, and the result is empty
// when neither has one.
std::optional<DxSnippet> snippetFor(const DxSlide &slide)
{
    if (slide.id) {
        if (std::optional<DxSnippet> found = snippet(*slide.id))
            return found;
    }
    return snippet(slide.type);
}

// The first value tells whether the side being divided is at least 220 long. 800 by 450 divides
// across the width, since 800 > 720; 200 by 150 divides the height, and 150 is too short.
CodeSplit codeSplit(double width, double height)
{
    const bool horizontal = width > 1.6 * height;
    return {(horizontal ? width : height) >= 220, horizontal};
}

int stepAt(double value, int count)
{
    if (count <= 0)
        return 0;
    // The factor 1.15 brings the last step in early and leaves it standing: with 4 steps it starts
    // at about 0.65 instead of 0.75. The clamp holds it there up to 1.
    return std::clamp(int(std::floor(value * 1.15 * count)), 0, count - 1);
}

int shareAt(double value, int count)
{
    if (count <= 0)
        return 0;
    // Equal shares without that head start: with 4 items, 0.5 gives 2, and 1.0 is clamped from 4
    // to 3.
    return std::clamp(int(std::floor(value * count)), 0, count - 1);
}

ShowcasePages showcasePages(double width, int count, int featured)
{
    if (count <= 0)
        return {};
    ShowcasePages out;
    // Between 3 and 8 cards by width, but never more than there are products. With a width of 600
    // and 12 products this gives 5 per page and 3 pages, and product 7 is on page 1.
    out.perPage = std::min(count, std::clamp(int(std::floor(width / 112)), 3, 8));
    out.pages = (count + out.perPage - 1) / out.perPage;
    out.page = std::clamp(featured / out.perPage, 0, out.pages - 1);
    return out;
}

double pageSeek(int page, int perPage, int count)
{
    // Aims just inside the first product of the page, so rounding cannot land on the one before.
    // Page 1 with 5 per page and 12 products gives 5.02 / 12, which shareAt turns back into 5.
    return count > 0 ? (page * perPage + 0.02) / count : 0.0;
}

double seekPosition(double position)
{
    // Stops just short of the end: 1.0 becomes 0.999.
    return std::clamp(position, 0.0, 0.999);
}

double cardOffset(int position, int cards)
{
    // Distance from the middle of the row: 5 cards run from -2 to 2, and 4 cards from -1.5 to 1.5
    // with none at 0.
    return position - (cards - 1) / 2.0;
}

QString previewOf(const DxProduct &product, const QString &lang)
{
    return product.local(lang).preview;
}

QString productQr(const DxProduct &product, const DxDeckPage &deck)
{
    // The coupon address is used only when the deck has its coupon set and the address is https.
    // Otherwise the product's own https address is used, and an empty string means there is
    // nothing to encode.
    if (deck.coupon && product.couponUrl.startsWith(u"https://"))
        return product.couponUrl;
    return product.url.startsWith(u"https://") ? product.url : QString();
}

QList<DxProduct> productsOf(const DxSlide &slide, const DxDeckPage &deck)
{
    // A list that is set but empty means no products; only an unset one takes the deck's.
    return slide.products ? *slide.products : deck.products;
}

} // namespace dxslide
