/*
 * Builds the dashboard's quota panel and updates it in place. Snapshot records are first turned
 * into plain faces (texts, colours, bars, projections), and the card and the pools block then
 * measure and paint only those. In both widgets one `layout()` serves two passes: without a
 * painter it returns the height, with one it also draws at the same positions. `dxAccountsPanel`
 * builds the widgets; `dxRefreshAccountsPanel` finds them again by object name and type and swaps
 * their content, or returns false when the panel's shape has changed. Both get their data from
 * `acPanelFaces`, so they judge a snapshot alike.
 */
#include "screens/automation_board/dx_v2_accounts.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_now.h"
#include "screens/automation_board/dx_v2_paint.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_screen.h"
#include "ui/kit/wrapped_layout.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace area::automation_board {

namespace {

using namespace dx_palette;

constexpr int kAcCardGap = 9;
constexpr int kAcHintWidth = 200;
constexpr double kAcPad = 12;
constexpr double kAcHeader = 22;
constexpr double kAcHeaderGap = 6;
constexpr double kAcChipGap = 4;
constexpr double kAcBarRow = 17;
// Label and value columns are fixed, so the tracks of a card's bars line up: at 200 wide a track
// runs from 92 (12 + 72 + 8) to 134, which is 42 pixels.
constexpr double kAcBarLabel = 72;
constexpr double kAcBarValue = 46;
constexpr double kAcBarGap = 8;
constexpr double kAcTrack = 7;
// More than half of the track's 7 pixels; Qt limits the corners to half the height, so the ends
// are fully round.
constexpr double kAcTrackRadius = 5;
constexpr double kAcBarGlowBlur = 8;
constexpr double kAcBarGlowOpacity = 0.6;
constexpr double kAcWhiteMix = 0.4;
constexpr double kAcMetaLine = 15;
constexpr double kAcEtaGap = 4;
constexpr double kAcEtaLine = 16;
constexpr double kAcSparkHeight = 22;
constexpr double kAcSparkGap = 4;
constexpr double kAcLineGap = 2;
constexpr double kAcTurnGlowOpacity = 0.55;
constexpr double kAcTurnGlowBlur = 22;
constexpr double kAcTurnGlowSpread = -6;
constexpr qint64 kAcNearFull = 6 * 3600;
constexpr double kAcPoolSize = 11.5;
constexpr double kAcPoolsTop = 8;

kjson::Value acText(const QString &s)
{
    return kjson::jstr(s);
}

// Moves each colour channel `share` of the way to white and keeps the alpha of `c`: a channel of
// 62 at 0.4 becomes about 139 (62 + 193 × 0.4).
QColor acMixWhite(QRgb c, double share)
{
    const QColor a = QColor::fromRgba(c);
    const QColor w = QColor::fromRgba(kWhite);
    return QColor::fromRgbF(float(a.redF() + (w.redF() - a.redF()) * share),
                            float(a.greenF() + (w.greenF() - a.greenF()) * share),
                            float(a.blueF() + (w.blueF() - a.blueF()) * share), a.alphaF());
}

} // namespace

// The text is made from the raw value while the fill uses a clamped one: 130 fills the track
// (share 1.0), yet `pct` still gets 130. An unknown value gives share 0, so no fill is drawn.
DxQuotaBar DxQuotaBar::of(const QString &label, std::optional<double> value, const DxFmt &f)
{
    DxQuotaBar bar;
    bar.label = label;
    bar.value = value;
    bar.text = f.pct(value);
    const double v = std::clamp(bar.value.value_or(0.0), 0.0, 100.0);
    bar.hot = v >= kHot;
    bar.share = v / 100.0;
    return bar;
}

// Only a rate above zero gets a plus sign. Zero, negative and unknown rates return the text
// unchanged, so a minus must already be in `text`.
QString dxRateText(std::optional<double> rate, const QString &text)
{
    if (rate.value_or(0) > 0)
        return u'+' + text;
    return text;
}

// Words a quota's projection; the first matching case wins, so their order matters. Unknown use
// gives no line, 100 or more says full, a missing rate says figures are still being collected, no
// fill-up time (below 1) is green, and otherwise the time left picks the colour. The full case
// stands before the trend, so a used-up quota shows its reset even when a rate is known.
std::optional<DxToneLine> dxEtaLine(std::optional<double> used, qint64 reset,
                                    const DxQuotaTrendRecord &trend, const DxText &t,
                                    const DxFmt &f)
{
    if (!used)
        return std::nullopt;
    if (*used >= 100) {
        QString text = t("a_full");
        // A reset time below 1 counts as unknown and is left out.
        if (reset >= 1)
            text += QStringLiteral(" · ") +
                    t("a_reset", {{QStringLiteral("t"), acText(f.when(reset))}});
        return DxToneLine{text, kRed};
    }
    if (!trend.weekRate)
        return DxToneLine{t("a_collecting"), kMuted};
    const QString q =
        t("a_rate", {{QStringLiteral("r"),
                      acText(dxRateText(trend.weekRate, trend.weekRateText.value_or(QString())))}});
    const qint64 e = trend.weekEtaFull;
    if (e < 1)
        return DxToneLine{t("a_safe") + QStringLiteral(" · ") + q, kGreen};
    const QString text = t("a_eta_full", {{QStringLiteral("t"), acText(f.when(e))}}) +
                         QStringLiteral(" (") + f.inT(e) + QStringLiteral(") · ") + q;
    // Measured from now at each call: 21600 seconds ahead is amber, 21599 is red, and a time
    // already past gives a negative difference, so red too.
    return DxToneLine{text, e - DxFmt::nowS() >= kAcNearFull ? kAmber : kRed};
}

// The first engine marked in turn wins; with none the label is empty, which a caller has to tell
// apart from a real name.
QString dxInTurnLabel(const QList<DxEngineRecord> &engines)
{
    for (const DxEngineRecord &engine : engines) {
        if (engine.inTurn)
            return engine.label;
    }
    return {};
}

// Names, not indexes, tie a card to the engine in turn: that engine's label must equal the
// account's name. The id uses the index, and the card's object name relies on its 4-character
// `acc:` prefix.
DxAccountFace DxAccountFace::ofAccount(const DxAccountRecord &account, const QString &inTurn,
                                       const DxText &t, const DxRules &r, const DxFmt &f)
{
    DxAccountFace face;
    face.name = account.name;
    face.id = QStringLiteral("acc:") + QString::number(account.idx);
    face.color = DxC::acc(face.name);
    // Without the empty check a nameless account would match the empty label of "no engine in
    // turn" and be lit as the active one.
    face.inTurn = !inTurn.isEmpty() && face.name == inTurn;
    if (account.sim)
        face.chips.append({t("a_sim"), kOrange, false});
    // Exactly one of these three chips is added, and being in turn outranks the rest: an account
    // in turn that is not free shows no reason for being out.
    if (face.inTurn) {
        face.chips.append({t("a_in_turn"), face.color, true});
    } else if (account.free) {
        face.chips.append({t("a_free"), kGreen, false});
    } else {
        const QString &why = account.why;
        face.chips.append(
            {t("a_out") + (why.isEmpty() ? QString() : QStringLiteral(" · ") + r.whyLabel(why)),
             kRed, false});
    }
    face.bars.append(DxQuotaBar::of(t("a_session"), account.session, f));
    face.bars.append(DxQuotaBar::of(t("a_week"), account.week, f));
    const qint64 sReset = account.sessionReset;
    const qint64 wReset = account.weekReset;
    face.metaLeft = t("a_session") + QStringLiteral(" ↻ ") + f.when(sReset);
    face.metaRight = t("a_week") + QStringLiteral(" ↻ ") + f.when(wReset);
    face.eta = dxEtaLine(account.week, wReset, account.trend, t, f);
    const std::optional<double> sUsed = account.session;
    const qint64 sEta = account.trend.sessionEtaFull;
    // Needs a known session use below 100 and a projected time. Unlike the week's line, this one
    // stays amber however near the time is.
    if (sUsed && *sUsed < 100 && sEta >= 1)
        face.sessionEta =
            DxToneLine{t("a_session") + QStringLiteral(": ") +
                           t("a_eta_full", {{QStringLiteral("t"), acText(f.when(sEta))}}),
                       kAmber};
    face.spark = account.trend.spark;
    if (account.owner)
        face.owner = t("a_owner");
    return face;
}

// Fills the same face from a single quota: one bar, the window's length in place of a second
// reset, no session projection and no owner. The in-turn label is compared with a fixed name, so
// an empty label cannot match.
DxAccountFace DxAccountFace::ofCodex(const DxCodexRecord &codex, const QString &inTurn,
                                     const DxText &t, const DxFmt &f)
{
    DxAccountFace face;
    face.name = QStringLiteral("Codex");
    face.id = QStringLiteral("acc:codex");
    face.color = DxC::acc(face.name);
    face.inTurn = inTurn == u"Codex";
    if (codex.ok) {
        face.chips.append({t("a_free"), kGreen, false});
    } else {
        // The Codex reason shows as the server wrote it.
        const QString &why = codex.why;
        face.chips.append(
            {t("a_out") + (why.isEmpty() ? QString() : QStringLiteral(" · ") + why), kRed, false});
    }
    const qint64 reset = codex.reset;
    const qint64 window = codex.windowMin;
    face.bars.append(DxQuotaBar::of(t("a_week"), codex.pct, f));
    face.metaLeft = t("a_week") + QStringLiteral(" ↻ ") + f.when(reset);
    // The window comes in minutes and is handed on in seconds: 10080 becomes 604800. Below 1 the
    // text is empty and the card draws the left half alone.
    face.metaRight = window >= 1 ? f.dur(window * 60) : QString();
    face.eta = dxEtaLine(codex.pct, reset, codex.trend, t, f);
    face.spark = codex.trend.spark;
    return face;
}

// One line per pool, then optional lines for the resolver, the forecast and the age of the
// reading. A line is a list of runs, so that colour, weight and strike-through can change within
// it. A pool without configured members still gets its label.
QList<QList<DxPoolRun>> dxPoolsLines(const DxV2Page &page, const DxText &t, const DxRules &r,
                                     const DxFmt &f)
{
    QList<QList<DxPoolRun>> out;
    for (const DxPoolRecord &pool : page.pools) {
        QList<DxPoolRun> line{{r.poolLabel(pool.key) + QStringLiteral(": "), kText, true}};
        bool first = true;
        for (const DxPoolMemberRecord &member : pool.chain) {
            if (!member.configured)
                continue;
            if (!first)
                line.append({QStringLiteral(" → "), kDim});
            // Cleared only once a configured member is reached, so skipped ones leave no stray
            // arrow: A, B, C with A unconfigured reads "B → C".
            first = false;
            const QString &name = member.name;
            // The active test comes first: a member that is both active and exhausted is bold in
            // its own colour, not struck through.
            if (name == pool.active)
                line.append({name, DxC::acc(name), true});
            else if (member.exhausted)
                line.append({name, kDim, false, true});
            else
                line.append({name, kMuted});
        }
        out.append(line);
    }
    const QString &resolver = page.resolver.account;
    if (!resolver.isEmpty())
        out.append({{t("resolver_on", {{QStringLiteral("n"), acText(resolver)}}), kMuted}});
    if (page.forecastProjection) {
        // The projection is known here, but the week's share may still be missing; a dash then
        // fills its placeholder.
        const kjson::Value w = page.forecastWeekShare.value_or(acText(QStringLiteral("—")));
        out.append({{t("forecast",
                       {{QStringLiteral("p"), *page.forecastProjection}, {QStringLiteral("w"), w}}),
                     kMuted}});
    }
    const qint64 ts = page.quota.ts;
    if (ts >= 1)
        out.append({{t("a_read", {{QStringLiteral("t"), acText(f.ago(ts))}}), kMuted}});
    return out;
}

// --- card ------------------------------------------------------------------------------------

DxAccountCard::DxAccountCard(DxAccountFace face, const QStringList &families,
                             const QStringList &fallback, QWidget *parent)
    : QWidget(parent), m_face(std::move(face)), m_families(families), m_fallback(fallback)
{
    // Drops the 4 characters of `acc:`, so `acc:2` gives `dx2_account:2`; an id without that
    // prefix would lose characters of its own.
    setObjectName(QStringLiteral("dx2_account:") + m_face.id.mid(4));
    setAccessibleName(m_face.name);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Walks down the card, adding each part's height to `y`, and returns the bottom edge. Whatever
// moves `y` has to stay outside the `if (p)` blocks, or the measured height and the painted
// content would drift apart. The header can be skipped when measuring because its height is
// constant.
double DxAccountCard::layout(int width, QPainter *p) const
{
    const double inner = width - 2 * kAcPad;
    double y = kAcPad;
    if (p) {
        // Header: the name at the left, the chips at the right end, 4 apart.
        double right = kAcPad + inner;
        QList<QRectF> chipBoxes;
        // Placed from the last chip leftwards and prepended, so that `chipBoxes[i]` still belongs
        // to chip `i`.
        for (qsizetype i = m_face.chips.size() - 1; i >= 0; --i) {
            const QSizeF size = dxChipSize(m_face.chips[i].text, m_families);
            // Keeps 40 pixels for the name: on a card 200 wide the last chip ends at 188 and may
            // take at most 136 (188 - 12 - 40). With no room left the width is 0, not negative.
            const double w = std::min(size.width(), std::max(0.0, right - kAcPad - 40));
            const QRectF box(right - w, y + (kAcHeader - size.height()) / 2, w, size.height());
            chipBoxes.prepend(box);
            right = box.left() - kAcChipGap;
        }
        for (qsizetype i = 0; i < m_face.chips.size(); ++i)
            dxPaintChip(*p, chipBoxes[i], m_face.chips[i].text, m_face.chips[i].color, m_families,
                        m_face.chips[i].solid);
        const DxStyle name =
            dxTs(m_families, automation_board_type::kAccountNamePx, m_face.color, 0, 700);
        // `right` now lies one chip gap left of the first chip. After a single chip of 136 on a
        // card 200 wide it is 48, which leaves the name 32.
        const double room = std::max(0.0, right - kAcPad - 4);
        p->setFont(name.font);
        p->setPen(name.color);
        p->drawText(QRectF(kAcPad, y, room, kAcHeader), Qt::AlignLeft | Qt::AlignVCenter,
                    dxFit(QFontMetricsF(name.font), m_face.name, room));
    }
    y += kAcHeader + kAcHeaderGap;
    const DxStyle label = dxTs(m_families, automation_board_type::kAccountLabelPx, kMuted);
    const DxStyle value = dxMono(m_fallback, automation_board_type::kAccountValuePx, kText, 600);
    for (const DxQuotaBar &bar : m_face.bars) {
        if (p) {
            p->setFont(label.font);
            p->setPen(label.color);
            p->drawText(QRectF(kAcPad, y, kAcBarLabel, kAcBarRow), Qt::AlignLeft | Qt::AlignVCenter,
                        dxFit(QFontMetricsF(label.font), bar.label, kAcBarLabel));
            const double left = kAcPad + kAcBarLabel + kAcBarGap;
            // A card too narrow for the fixed columns gives 0 instead of a negative width, and the
            // fill below is then skipped.
            const double trackWidth =
                std::max(0.0, kAcPad + inner - kAcBarValue - kAcBarGap - left);
            const QRectF track(left, y + (kAcBarRow - kAcTrack) / 2, trackWidth, kAcTrack);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgba(kBarTrack));
            p->drawRoundedRect(track, kAcTrackRadius, kAcTrackRadius);
            if (bar.share > 0 && trackWidth > 0) {
                QRectF fill = track;
                fill.setWidth(track.width() * bar.share);
                const QColor glow = withOpacity(bar.hot ? kRed : m_face.color, kAcBarGlowOpacity);
                // The glow goes down first, so the fill covers its middle. The gradient spans the
                // fill, not the track, so even a short bar shows both end colours.
                dxPaintGlow(*p, fill, kAcTrackRadius, glow, kAcBarGlowBlur);
                QLinearGradient g(fill.topLeft(), fill.topRight());
                g.setColorAt(0, QColor::fromRgba(bar.hot ? kAmber : m_face.color));
                g.setColorAt(1, bar.hot ? QColor::fromRgba(kRed)
                                        : acMixWhite(m_face.color, kAcWhiteMix));
                p->setBrush(g);
                p->drawRoundedRect(fill, kAcTrackRadius, kAcTrackRadius);
            }
            p->setFont(value.font);
            p->setPen(value.color);
            p->drawText(QRectF(kAcPad + inner - kAcBarValue, y, kAcBarValue, kAcBarRow),
                        Qt::AlignRight | Qt::AlignVCenter, bar.text);
        }
        y += kAcBarRow;
    }
    const DxStyle meta = dxTs(m_families, automation_board_type::kAccountMetaPx, kMuted);
    const QFontMetricsF metaFm(meta.font);
    // A glyph mark ("↻") is drawn as an icon about a line high.
    const auto metaWidth = [&](const QString &text) {
        return text.isEmpty() ? 0.0 : metaFm.horizontalAdvance(text) + metaFm.height() + 4;
    };
    // `y` is captured by reference, so a call moves the layout on, in the measuring pass too. With
    // 176 inside, halves of 100 and 80 need 186 with the gap of 6 and take two lines, 30 pixels;
    // 90 and 80 need exactly 176 and share one line of 15.
    const auto metaLine = [&](const QString &left, const QString &right) {
        const double rightWidth = std::min(inner, metaWidth(right));
        // When the two halves do not fit side by side, the right one takes the next line
        // (still at the right), so that neither is cut.
        const bool twoLines = !right.isEmpty() && metaWidth(left) + 6 + rightWidth > inner;
        if (p) {
            dxPaintGlyphText(
                *p, QRectF(kAcPad, y, twoLines ? inner : inner - rightWidth - 6, kAcMetaLine), left,
                meta);
            if (!right.isEmpty())
                dxPaintGlyphText(*p,
                                 QRectF(kAcPad + inner - rightWidth, twoLines ? y + kAcMetaLine : y,
                                        rightWidth, kAcMetaLine),
                                 right, meta);
        }
        y += twoLines ? 2 * kAcMetaLine : kAcMetaLine;
    };
    metaLine(m_face.metaLeft, m_face.metaRight);
    // Pointers to the optionals, so the lines are read in place without a copy; an absent one
    // takes neither height nor gap.
    for (const std::optional<DxToneLine> *line : {&m_face.eta, &m_face.sessionEta}) {
        if (!*line)
            continue;
        y += kAcEtaGap;
        // The projection wraps at its words rather than losing its end on a narrow card.
        const DxStyle style =
            dxTs(m_families, automation_board_type::kAccountLinePx, (*line)->color);
        // Measured with the same font, width and wrap flag as the drawing, in a box tall enough
        // not to limit it. A single line gets at least 16 pixels; a wrapped one makes the card
        // taller.
        const double lines =
            std::max(kAcEtaLine, QFontMetricsF(style.font)
                                     .boundingRect(QRectF(0, 0, std::max(1.0, inner), 1e6),
                                                   Qt::TextWordWrap, (*line)->text)
                                     .height());
        if (p) {
            p->setFont(style.font);
            p->setPen(style.color);
            p->drawText(QRectF(kAcPad, y, inner, lines),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, (*line)->text);
        }
        y += lines;
    }
    // With fewer than two points there is no curve, and the card closes up instead of leaving a
    // gap.
    if (m_face.spark.size() >= 2) {
        y += kAcSparkGap;
        if (p) {
            p->save();
            // The curve is given only a size, so its place comes from this shift, which is undone
            // before the owner's line is drawn in card coordinates.
            p->translate(kAcPad, y);
            DxSparkPainter{m_face.spark, m_face.color, 100.0}.paint(*p,
                                                                    QSizeF(inner, kAcSparkHeight));
            p->restore();
        }
        y += kAcSparkHeight;
    }
    if (!m_face.owner.isEmpty())
        metaLine(m_face.owner, QString());
    return y + kAcPad;
}

// The accessible name is renewed only when `dxShowFace` returns true. `m_height` goes along
// because the height depends on the face: a longer projection may wrap to more lines.
void DxAccountCard::setFace(DxAccountFace face)
{
    if (dxShowFace(*this, m_face, std::move(face), m_height))
        setAccessibleName(m_face.name);
}

// Runs the painting routine without a painter and rounds up: 150.2 gives 151, so the last fraction
// is not cut off.
int DxAccountCard::heightForWidth(int width) const
{
    return m_height.at(width, [&] { return int(std::ceil(layout(width, nullptr))); });
}

QSize DxAccountCard::sizeHint() const
{
    return QSize(kAcHintWidth, heightForWidth(kAcHintWidth));
}

// Lets the card shrink to any width, yet asks for the height at 200; measured at width 0 the
// projection would wrap at every word.
QSize DxAccountCard::minimumSizeHint() const
{
    return QSize(0, heightForWidth(kAcHintWidth));
}

void DxAccountCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the 1-pixel border falls on whole pixels and stays inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_face.inTurn)
        dxPaintGlow(p, r, kRadius, withOpacity(m_face.color, kAcTurnGlowOpacity), kAcTurnGlowBlur,
                    kAcTurnGlowSpread);
    p.setPen(QPen(QColor::fromRgba(m_face.inTurn ? m_face.color : kAccountBorder), 1));
    p.setBrush(QColor::fromRgba(kResourceCard));
    p.drawRoundedRect(r, kRadius, kRadius);
    layout(width(), &p);
}

// --- pools block -----------------------------------------------------------------------------

DxPoolsBlock::DxPoolsBlock(QList<QList<DxPoolRun>> lines, const QStringList &families,
                           QWidget *parent)
    : QWidget(parent), m_lines(std::move(lines)), m_families(families)
{
    setObjectName(QStringLiteral("dx2_pools"));
    // `Minimum` makes the hint's height a floor, so a layout does not squeeze the wrapped lines.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setAccessibleName(text());
}

void DxPoolsBlock::setLines(QList<QList<DxPoolRun>> lines)
{
    if (dxShowFace(*this, m_lines, std::move(lines), m_height))
        setAccessibleName(text());
}

// Joins the runs of each line as plain text for the accessible name. Colour and strike-through are
// lost here, so an exhausted member reads like any other.
QString DxPoolsBlock::text() const
{
    QStringList out;
    for (const QList<DxPoolRun> &line : m_lines) {
        QString s;
        for (const DxPoolRun &run : line)
            s += run.text;
        out.append(s);
    }
    return out.join(u'\n');
}

// Each line wraps on its own at the given width. The result includes the 8 pixels above the text
// and the gap of 2 after every line, the last one too.
double DxPoolsBlock::layout(int width, QPainter *p) const
{
    const DxStyle base = dxTs(m_families, kAcPoolSize, kMuted);
    double y = kAcPoolsTop;
    if (p)
        p->fillRect(QRectF(0, 0, width, 1), QColor::fromRgba(kLine));
    for (const QList<DxPoolRun> &line : m_lines) {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        for (const DxPoolRun &run : line) {
            QTextCharFormat format;
            format.setForeground(QColor::fromRgba(run.color));
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            format.setFontStrikeOut(run.strike);
            // Added before the run's text is appended, while `text.size()` is still the run's
            // start: after a first run of 5 characters the second format begins at 5.
            formats.append({int(text.size()), int(run.text.size()), format});
            text += run.text;
        }
        // Laid out as text: nothing a server sends is read as markup.
        QTextLayout layout(text, base.font);
        layout.setFormats(formats);
        kBeginWrappedLayout(layout);
        double h = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(std::max(1, width));
            // Positions are relative to this text layout, so `h` starts at 0 for each pool line
            // and `y` is added only when drawing.
            l.setPosition(QPointF(0, h));
            h += l.height();
        }
        layout.endLayout();
        if (p) {
            p->setPen(base.color);
            layout.draw(p, QPointF(0, y));
        }
        y += h + kAcLineGap;
    }
    return y;
}

int DxPoolsBlock::heightForWidth(int width) const
{
    return m_height.at(width, [&] { return int(std::ceil(layout(width, nullptr))); });
}

QSize DxPoolsBlock::sizeHint() const
{
    // Widths below 240 are measured as 240, so a block that has not been laid out yet does not ask
    // for the height of a very narrow one.
    return QSize(240, heightForWidth(std::max(width(), 240)));
}

QSize DxPoolsBlock::minimumSizeHint() const
{
    return QSize(0, heightForWidth(std::max(width(), 240)));
}

void DxPoolsBlock::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    layout(width(), &p);
}

// --- panel -----------------------------------------------------------------------------------

namespace {

/// What the accounts panel shows of the screen's snapshot: the cards' faces (the accounts', then
/// the Codex quota's) and the pools block's lines, when it has one.
struct AcPanelFaces {
    QList<DxAccountFace> cards;
    std::optional<QList<QList<DxPoolRun>>> pools;
    /// Neither accounts nor a Codex quota: the panel says so.
    bool empty = false;
};

// Before the screen has a page an empty one stands in, so callers need no null check. It is static
// because the returned reference must outlive the call.
const DxV2Page &acPage(const DxV2Screen &screen)
{
    static const DxV2Page none;
    return screen.page() ? *screen.page() : none;
}

// Turns the snapshot into what the panel shows, for building and refreshing alike. `empty` is true
// exactly when no card is made. The pools block needs a pool or a resolver account; a forecast or
// a reading time alone does not bring it up.
AcPanelFaces acPanelFaces(const DxV2Screen &screen)
{
    const DxText t = screen.t();
    const DxRules r = screen.r();
    const DxFmt f = screen.f();
    const DxV2Page &page = acPage(screen);
    const QList<DxAccountRecord> &accounts = page.quota.accounts;
    const DxCodexRecord &codex = page.quota.codex;
    const QString inTurn = dxInTurnLabel(page.engines);
    AcPanelFaces out;
    out.empty = accounts.isEmpty() && !codex.present;
    out.cards.reserve(accounts.size() + 1);
    for (const DxAccountRecord &account : accounts)
        out.cards.append(DxAccountFace::ofAccount(account, inTurn, t, r, f));
    if (codex.present)
        out.cards.append(DxAccountFace::ofCodex(codex, inTurn, t, f));
    if (!page.pools.isEmpty() || !page.resolver.account.isEmpty())
        out.pools = dxPoolsLines(page, t, r, f);
    return out;
}

} // namespace

// Stacks the empty notice or the cards, then the pools block, in one column. The object names set
// here are what the refresh searches for, so a renamed one has to change in both functions.
QWidget *dxAccountsPanel(DxV2Screen &screen, const DxSlotArgs &args)
{
    Q_UNUSED(args);
    const DxText t = screen.t();
    const QStringList fam = screen.families();
    const QStringList fb = screen.fb();
    AcPanelFaces faces = acPanelFaces(screen);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dx2_accounts_body"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(kAcCardGap);
    if (faces.empty) {
        QWidget *empty = dxEmpty(t("a_nodata"), fam);
        empty->setObjectName(QStringLiteral("dx2_accounts_empty"));
        col->addWidget(empty);
    }
    for (DxAccountFace &face : faces.cards) {
        // Copied before the face is moved into the card; the tap needs both afterwards.
        const QString id = face.id;
        const QString name = face.name;
        DxTap *tap = dxTap(screen, id, new DxAccountCard(std::move(face), fam, fb), name,
                           DxAccountCard::kRadius);
        // As wide as the panel allows, never wider.
        tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        col->addWidget(tap);
    }
    if (faces.pools)
        col->addWidget(new DxPoolsBlock(std::move(*faces.pools), fam));

    DxPanelHead head;
    head.title = t("s_accounts");
    return screen.panel(content, QStringLiteral("dx2_accounts"), head);
}

// Updates the cards and pools in place when the snapshot still has the panel's shape. Every check
// comes before the first change, so false leaves the panel untouched and tells the caller that it
// no longer fits.
bool dxRefreshAccountsPanel(QWidget *panel, DxV2Screen &screen)
{
    auto *body = panel->findChild<QWidget *>(QStringLiteral("dx2_accounts_body"));
    if (!body || !body->layout())
        return false;
    AcPanelFaces faces = acPanelFaces(screen);
    const bool wasEmpty = body->findChild<QWidget *>(QStringLiteral("dx2_accounts_empty"),
                                                     Qt::FindDirectChildrenOnly) != nullptr;
    auto *pools = body->findChild<DxPoolsBlock *>(QString(), Qt::FindDirectChildrenOnly);
    // The notice and the pools block have to be present or absent just as the new faces want them.
    // This also guarantees that `faces.pools` holds a value when `pools` is dereferenced below.
    if (wasEmpty != faces.empty || (pools != nullptr) != faces.pools.has_value())
        return false;
    // The cards in the body's order, each in its tap.
    QList<DxAccountCard *> cards;
    QLayout *col = body->layout();
    for (int i = 0; i < col->count(); ++i) {
        // Goes through the layout because its order is the order in which cards were added. A tap
        // without a card adds a null, which the loop below rejects.
        if (auto *tap = qobject_cast<DxTap *>(col->itemAt(i)->widget()))
            cards.append(tap->findChild<DxAccountCard *>());
    }
    if (cards.size() != faces.cards.size())
        return false;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        // Another account in this place, or another name on its tap: built anew.
        if (!cards[i] || cards[i]->face().id != faces.cards[i].id ||
            cards[i]->face().name != faces.cards[i].name)
            return false;
    }
    // From here on nothing fails: both lists have equal length and matching ids, so each face goes
    // to the card of the same account.
    for (qsizetype i = 0; i < cards.size(); ++i)
        cards[i]->setFace(std::move(faces.cards[i]));
    if (pools)
        pools->setLines(std::move(*faces.pools));
    return true;
}

} // namespace area::automation_board
