/*
 * Supplies helpers for a painted interface: colour and number conversion, translated texts, seeded
 * random sprites, cached one-line labels and a clock that shows Japan time. Texts flow from a JSON
 * table through one lazily loaded shared copy into a lookup that falls back by language. Sprites
 * are computed into premultiplied images, with the cloud drawing its shape from the generator so
 * that a seed repeats its picture. Labels are laid out once and then reused until the cache is
 * cleared. The clock keeps its own text fresh with a timer that it rearms on each refresh, and it
 * measures and paints with the same fonts.
 */
#include "kits/tv_ai/ai_kit.h"

#include "kits/tv_ai/ai_style.h"
#include "kits/tv_frame/tv_frame.h"

#include "core/api_error.h"
#include "core/attempt.h"
#include "core/timers.h"
#include "core/wall_clock.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTimeZone>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ai_helpers {

// The length is passed along, so the conversion does not stop at a null character inside the
// string.
QString fromJson(const boost::json::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Japan stays at UTC+9 all year, so a fixed offset is enough and no time zone data is needed.
constexpr qint64 kJapanOffsetMs = 9LL * 3600 * 1000;
constexpr qreal kDefaultSize = 14;
constexpr int kDefaultWeight = 400;
constexpr qreal kSuffixShare = 0.4;
constexpr qreal kSuffixBaseSize = 30;
constexpr int kSuffixWeight = 600;
constexpr int kCloudSize = 128;
constexpr int kCloudPuffs = 46;

} // namespace ai_helpers

// ---- colours, numbers

QColor aiHex(const QString &text)
{
    // Accepts six hex digits with or without a '#'. Any other length or character gives the slate
    // colour instead of an invalid one.
    QString rest = text;
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.remove(hash, 1);
    const bool digits =
        rest.size() == 6 && std::all_of(rest.cbegin(), rest.cend(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        });
    if (!digits)
        return QColor::fromRgba(ai_style::kSlate);
    const uint value = rest.toUInt(nullptr, 16);
    // Six digits carry no alpha, so it is set to opaque here: "#102030" becomes 0xFF102030.
    return QColor::fromRgba(0xFF000000u | value);
}

// NaN fails both comparisons and comes back unchanged, so a caller that converts the result to an
// integer has to check for it.
double aiClamp(double value, double low, double high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

// Two cubic halves that meet at p = 0.5, where both give 0.5. For example, 0.25 gives 0.0625 and
// 0.75 gives 0.9375.
double aiEaseInOut(double p)
{
    return p < 0.5 ? 4 * p * p * p : 1 - std::pow(2 - 2 * p, 3) / 2;
}

// Linear interpolation through points that must be sorted by their first value, with at least one
// point given. With {0, 0} and {10, 100}, r = 2.5 gives f = 0.25 and so 25. Past the last point
// its value is held, while below the first point the first segment's slope carries on.
double aiPiecewise(double r, std::initializer_list<std::pair<double, double>> points)
{
    const auto *previous = points.begin();
    for (const auto *point = points.begin() + 1; point != points.end(); ++point) {
        if (r <= point->first) {
            const double span = point->first - previous->first;
            // Two points at the same position have no span to divide by, so f = 1 takes the later
            // point's value.
            const double f = span > 0 ? (r - previous->first) / span : 1;
            return previous->second + (point->second - previous->second) * f;
        }
        previous = point;
    }
    return (points.end() - 1)->second;
}

QString aiFmt(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // std::round rounds halves away from zero; the digits come from the double itself, so
    // values past 2^63 keep theirs.
    const double rounded = std::round(std::fabs(value));
    const QString digits = QString::number(rounded, 'f', 0);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    // The sign depends on the rounded value, so -0.4 prints as "0" and not "-0".
    if (value < 0 && rounded != 0)
        out.append(QLatin1Char('-'));
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come form whole groups of three: 1234567
        // has seven digits, so commas precede indexes 1 and 4, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits.at(i));
    }
    return out;
}

// ---- texts

AiTexts aiTextsFromJson(const QByteArray &json)
{
    // Turns a table of rows into one map per language. Columns ["jp", "en"] with a row "k": ["a",
    // "b"] become out["jp"]["k"] = "a" and out["en"]["k"] = "b". Malformed JSON or a missing part
    // gives an empty table.
    AiTexts out;
    boost::system::error_code failure;
    const boost::json::value root =
        boost::json::parse(std::string_view(json.constData(), std::size_t(json.size())), failure);
    const boost::json::object *object = failure ? nullptr : root.if_object();
    if (!object)
        return out;
    const boost::json::value *columns = object->if_contains("columns");
    const boost::json::value *texts = object->if_contains("texts");
    if (!columns || !columns->is_array() || !texts || !texts->is_object())
        return out;
    QStringList langs;
    for (const boost::json::value &column : columns->as_array()) {
        const boost::json::string *s = column.if_string();
        // A column that is not a string still takes a place in the list, because cells are matched
        // to languages by index. Its empty name makes the loop below skip those cells.
        langs.append(s ? ai_helpers::fromJson(*s) : QString());
    }
    for (const auto &row : texts->as_object()) {
        const boost::json::array *cells = row.value().if_array();
        if (!cells)
            continue;
        const QString key = QString::fromUtf8(row.key().data(), qsizetype(row.key().size()));
        for (std::size_t i = 0; i < cells->size() && i < std::size_t(langs.size()); ++i) {
            const boost::json::string *s = (*cells)[i].if_string();
            if (s && !langs.at(qsizetype(i)).isEmpty())
                out[langs.at(qsizetype(i))].insert(key, ai_helpers::fromJson(*s));
        }
    }
    return out;
}

AiTexts aiTextsFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return aiTextsFromJson(file.readAll());
}

QString aiFailureText(const std::exception_ptr &failure)
{
    // Asked before the general case, so an API failure shows its own message rather than what().
    if (const auto *api = kFailureAs<KApiError>(failure))
        return api->message();
    if (const auto *other = kFailureAs<std::exception>(failure))
        return QString::fromUtf8(other->what());
    return QStringLiteral("unknown failure");
}

const AiTexts &aiKitTexts()
{
    // Loaded on the first call and kept for the life of the process. An empty table from a failed
    // load is kept too, and lookups then show their keys.
    static const AiTexts texts = aiTextsFromFile(QStringLiteral(":/kits/tv/ai/ai_texts.json"));
    return texts;
}

QString aiTr(const AiTexts &table, const QString &lang, const QString &key,
             const AiTrValues &values)
{
    const QString code = aiLangCode(lang);
    QString text = key;
    // The requested language comes first, then English, then Japanese. If none has the key, the
    // key itself remains as the text, which makes a missing entry visible.
    for (const QString &candidate : {code, QStringLiteral("en"), QStringLiteral("jp")}) {
        const auto language = table.constFind(candidate);
        if (language == table.cend())
            continue;
        const auto found = language->constFind(key);
        if (found != language->cend()) {
            text = *found;
            break;
        }
    }
    // Replacements run one after another on the growing text, so a value that contains a later
    // placeholder has that filled in too. "{n} left" with n = 3 becomes "3 left".
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return text;
}

// ---- hash and generator

std::uint32_t aiHashStr(const QString &text)
{
    // FNV-1a in 32 bits, fed with whole UTF-16 units instead of bytes. Non-ASCII text therefore
    // hashes differently from a version that runs over UTF-8.
    std::uint32_t h = 0x811C9DC5u;
    for (const QChar c : text) {
        h ^= std::uint32_t(c.unicode());
        h *= 16777619u;
    }
    return h;
}

double AiRng::operator()()
{
    // Each call advances the state by a fixed step and then scrambles a 32-bit copy, so the same
    // seed repeats the same sequence. Changing a constant or shift changes whatever is drawn from
    // a given seed.
    m_state += 0x6D2B79F5u;
    std::uint32_t x = m_state;
    x = (x ^ (x >> 15)) * (x | 1u);
    x ^= x + (x ^ (x >> 7)) * (x | 61u);
    // Dividing by 2^32 keeps the result in [0, 1): zero can occur, one cannot.
    return double(x ^ (x >> 14)) / 4294967296.0;
}

double AiRng::gauss()
{
    double u1 = 0;
    // Box-Muller needs the logarithm of u1, which is infinite at zero, so a zero is drawn again.
    do {
        u1 = (*this)();
    } while (u1 == 0);
    const double u2 = (*this)();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

// ---- sprites

double aiRingFalloff(double squared)
{
    // The argument is a squared distance, as aiSprite passes it. Opacity is zero inside r = 0.3,
    // climbs to 0.9 at r = 0.685, drops to 0.35 at r = 0.79 and fades to zero at r = 1. The pieces
    // meet at these values, so the ring shows no step.
    const double r = std::sqrt(std::max(0.0, squared));
    if (r < 0.3)
        return 0;
    const double s = (r - 0.3) / 0.7;
    if (s < 0.55)
        return 0.9 * s / 0.55;
    if (s < 0.7)
        return 0.9 - 0.55 * (s - 0.55) / 0.15;
    return std::max(0.0, 0.35 * (1 - (s - 0.7) / 0.3));
}

QImage aiSprite(int size, const std::function<double(double)> &opacity)
{
    const int side = std::max(0, size);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (side == 0 || !opacity)
        return image;
    const double c = side / 2.0;
    for (int y = 0; y < side; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - c;
            const double dy = y + 0.5 - c;
            // Measured from pixel centres and scaled so that 1 is the circle touching the image's
            // sides. With side 2, c is 1 and each pixel gets 0.5. Corners beyond the circle stay
            // transparent.
            const double d2 = (dx * dx + dy * dy) / (c * c);
            if (d2 > 1)
                continue;
            const double a = aiClamp(opacity(d2), 0, 1);
            // A NaN from the callback passes through aiClamp, and rounding it to an integer has no
            // defined result, so it counts as transparent.
            const int alpha = int(std::lround(std::isfinite(a) ? a * 255 : 0));
            // The format is premultiplied, so white at this opacity has the alpha value in all
            // four channels.
            row[x] = qRgba(alpha, alpha, alpha, alpha);
        }
    }
    return image;
}

QImage aiCloudSprite(int seed)
{
    using namespace ai_helpers;
    const int s = kCloudSize;
    // The seed is widened to 64 bits before the multiplication so that a large one cannot overflow
    // int.
    AiRng rng(std::uint64_t(std::uint32_t(std::int64_t(seed) * 131 + 977)));
    QImage cloud(s, s, QImage::Format_ARGB32_Premultiplied);
    cloud.fill(Qt::transparent);
    {
        QPainter p(&cloud);
        p.setRenderHint(QPainter::Antialiasing);
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.setPen(Qt::NoPen);
        const double squash = seed * 0.2 + 0.55;
        for (int i = 0; i < kCloudPuffs; ++i) {
            // Separate statements fix the order of the four draws. Swapping them, or drawing
            // inside one expression, would change the cloud that a seed produces.
            const double u1 = rng();
            const double u2 = rng();
            const double u3 = rng();
            const double u4 = rng();
            const double angle = u1 * 2 * std::numbers::pi;
            const double m = std::pow(u2, 0.8) * s * 0.3;
            const QPointF centre(s / 2.0 + std::cos(angle) * m,
                                 s / 2.0 + std::sin(angle) * m * squash);
            const double base = (u3 * 0.2 + 0.08) * s;
            const int alpha = std::clamp(int(std::lround((u4 * 0.07 + 0.05) * 0.22 * 255)), 1, 255);
            QColor white = QColor::fromRgba(ai_style::kSpriteWhite);
            white.setAlpha(alpha);
            p.setBrush(white);
            // Ten nested discs add up under the Plus mode, so a puff is densest in the middle. One
            // disc has an alpha of only 3 to 7, which leaves room for many puffs to overlap.
            for (int step = 10; step >= 1; --step) {
                const double r = base * step / 10.0;
                p.drawEllipse(centre, r, r);
            }
        }
    }
    QImage mask(s, s, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setPen(Qt::NoPen);
        const double half = s / 2.0;
        // Source mode overwrites instead of blending, so the discs must go from largest to
        // smallest. Opacity is 0 at the rim, 0.6 at e = 0.6 and close to 1 in the centre.
        for (double d = half; d >= 1; d -= 1) {
            const double e = d / half;
            const double o = e < 0.6 ? 1 - (e / 0.6) * 0.4 : (1 - (e - 0.6) / 0.4) * 0.6;
            QColor black = QColor::fromRgba(ai_style::kMaskBlack);
            black.setAlpha(std::clamp(int(std::lround(o * 255)), 0, 255));
            p.setBrush(black);
            p.drawEllipse(QPointF(half, half), d, d);
        }
    }
    QImage out(s, s, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, cloud);
    // Keeps the cloud in proportion to the mask's alpha; the mask's colour plays no part. Puffs
    // can reach past the 64-pixel radius, and this fades them out before the image's edge.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
    p.end();
    return out;
}

// ---- label cache

QFont AiTextStyle::font() const
{
    return vaduFont(size.value_or(ai_helpers::kDefaultSize),
                    weight.value_or(ai_helpers::kDefaultWeight));
}

QColor AiTextStyle::penColor() const
{
    return color.value_or(QColor::fromRgba(ai_style::kSpriteWhite));
}

void AiLabel::draw(QPainter &painter, QPointF topLeft) const
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawStaticText(topLeft, staticText);
}

QString AiLabelCache::key(const QString &text, const AiTextStyle &style, qreal maxWidth)
{
    // An unset field is written as empty, so it gets a different key from one set to the default
    // value. The text may contain '|' itself, since the four fields after it never do.
    const QString size = style.size ? QString::number(*style.size) : QString();
    const QString color = style.color ? QString::number(style.color->rgba()) : QString();
    const QString weight = style.weight ? QString::number(*style.weight) : QString();
    return text + QLatin1Char('|') + size + QLatin1Char('|') + color + QLatin1Char('|') + weight +
           QLatin1Char('|') + QString::number(maxWidth);
}

AiLabel &AiLabelCache::get(const QString &text, const AiTextStyle &style, qreal maxWidth)
{
    const QString k = key(text, style, maxWidth);
    if (const auto found = m_labels.find(k); found != m_labels.end())
        return *found->second;
    // Clearing destroys the labels handed out earlier, so a returned reference must not be kept
    // across later calls. It happens before the new label is added, which therefore survives.
    if (m_labels.size() > kMaxEntries)
        m_labels.clear();
    auto label = std::make_unique<AiLabel>();
    label->font = style.font();
    label->color = style.penColor();
    // One line: a line break ends it, and what follows counts as cut.
    QString line = text;
    bool cut = false;
    static const QRegularExpression kBreak(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    const qsizetype brk = line.indexOf(kBreak);
    if (brk >= 0) {
        line.truncate(brk);
        cut = true;
    }
    const QFontMetricsF metrics(label->font);
    const qreal width = std::max<qreal>(0, maxWidth);
    QString shown = metrics.elidedText(line, Qt::ElideRight, width);
    // Text cut at a line break needs an ellipsis even when its first line fits: "ab\ncd" shows
    // "ab…". If adding the mark makes it too wide, the marked line is shortened again.
    if (cut && !shown.endsWith(QChar(0x2026))) {
        const QString marked = line + QChar(0x2026);
        shown = metrics.horizontalAdvance(marked) <= width
                    ? marked
                    : metrics.elidedText(marked, Qt::ElideRight, width);
    }
    label->text = shown;
    label->staticText.setText(shown);
    label->staticText.setTextFormat(Qt::PlainText);
    label->staticText.setTextWidth(-1);
    // Lays the text out now, with the same font that draw() sets, so that painting does not have
    // to do it.
    label->staticText.prepare(QTransform(), label->font);
    label->size = QSizeF(metrics.horizontalAdvance(shown), metrics.height());
    AiLabel &out = *label;
    m_labels.emplace(k, std::move(label));
    return out;
}

// ---- clock texts

AiClockText::AiClockText(AiTextStyle style, bool jstSuffix, QObject *parent)
    : QObject(parent), m_style(std::move(style)), m_jst(jstSuffix), m_timer(KTimers::make(this))
{
    m_timer->setSingleShot(true);
    // The text is renewed before the signal goes out, so listeners read the new time. refresh()
    // also restarts the single-shot timer, without which the clock would stop after one tick.
    connect(m_timer, &KTimer::timeout, this, [this] {
        refresh();
        Q_EMIT changed();
    });
    refresh();
}

QString AiClockText::timeText(qint64 utcMs)
{
    // The shifted moment is read as UTC, so its hour and minute are those of Japan: 15:30 UTC
    // gives "00:30".
    const QDateTime japan =
        QDateTime::fromMSecsSinceEpoch(utcMs + ai_helpers::kJapanOffsetMs, Qt::UTC);
    const QTime time = japan.time();
    return aikit::_2(time.hour()) + QLatin1Char(':') + aikit::_2(time.minute());
}

std::chrono::seconds AiClockText::untilRefresh(const QTime &localTime)
{
    // Ranges from 1 to 60 seconds. Milliseconds are ignored, so the wait ends at or just after the
    // minute turns: from 10:00:15.4 it is 45 seconds, to 10:01:00.4.
    return std::chrono::seconds(60 - localTime.second());
}

AiTextStyle AiClockText::suffixStyle(const AiTextStyle &style)
{
    AiTextStyle out = style;
    // An unset size counts as 30 here and gives 12; a size of 50 gives 20.
    out.size = style.size.value_or(ai_helpers::kSuffixBaseSize) * ai_helpers::kSuffixShare;
    out.weight = ai_helpers::kSuffixWeight;
    return out;
}

void AiClockText::refresh()
{
    const qint64 now = KWallClock::nowMs();
    m_text = timeText(now);
    m_timer->start(untilRefresh(QDateTime::fromMSecsSinceEpoch(now).time()));
}

QSizeF AiClockText::size() const
{
    // Must use the same fonts and suffix text as paint(), or the reported width would no longer
    // match what is drawn.
    const QFontMetricsF main(m_style.font());
    qreal width = main.horizontalAdvance(m_text);
    if (m_jst)
        width +=
            QFontMetricsF(suffixStyle(m_style).font()).horizontalAdvance(QStringLiteral(" JST"));
    return {width, main.height()};
}

void AiClockText::paint(QPainter &painter, QPointF topLeft) const
{
    const QFont font = m_style.font();
    const QFontMetricsF main(font);
    // Drawing text at a point places its baseline there, so the ascent is added to the top. The
    // smaller suffix reuses this baseline and lines up with the digits.
    const QPointF baseline(topLeft.x(), topLeft.y() + main.ascent());
    painter.setPen(m_style.penColor());
    painter.setFont(font);
    painter.drawText(baseline, m_text);
    if (!m_jst)
        return;
    const AiTextStyle suffix = suffixStyle(m_style);
    painter.setPen(suffix.penColor());
    painter.setFont(suffix.font());
    painter.drawText(QPointF(baseline.x() + main.horizontalAdvance(m_text), baseline.y()),
                     QStringLiteral(" JST"));
}

QString aikit::_2(int value)
{
    // Pads without cutting: 7 gives "07", while 123 stays "123".
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}
