/*
 * Shows the machines of the snapshot as cards in a grid. DxMachineFace::of turns a record into
 * ready texts, colours and meters, and DxMachineCard::layout walks that face from top to bottom,
 * either painting or merely measuring, so height and picture come from one calculation.
 * DxMachineGrid asks the cards for their heights and places them in columns of equal width. On a
 * refresh the faces are built again and handed to the existing cards; a change in the machines'
 * number, order, id or name asks for a new panel instead.
 */
#include "screens/automation_board/dx_v2_machines.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_now.h"
#include "screens/automation_board/dx_v2_paint.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_screen.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace area::automation_board {

namespace {

using namespace dx_palette;

constexpr double kMcHeadHeight = 20;
/// How far a caption set under the name rises into the name's line.
constexpr double kMcCaptionUp = 4;
constexpr double kMcLineGap = 6;
constexpr double kMcMeterHeight = 16;
constexpr double kMcMeterGap = 3;
constexpr double kMcMeterLabel = 38;
constexpr double kMcMeterValue = 50;
constexpr double kMcMeterBar = 5;
constexpr double kMcTextLine = 16;
constexpr double kMcBusyGlowBlur = 20;
constexpr double kMcBusyGlowSpread = -8;
constexpr double kMcDotGlowBlur = 8;
constexpr double kMcMarkGlowBlur = 6;
// The limit for CPU and memory alike, reached at 90 itself. The two disk limits below work the
// other way: a value under them warns.
constexpr double kMcWarnCpu = 90;
constexpr double kMcWarnDiskGb = 25;
constexpr double kMcWarnDiskPct = 15;

/// The snapshot's machines, none before the first snapshot.
const QList<DxMachineRecord> &dxMachinesOf(const DxV2Screen &screen)
{
    // A reference is returned, so the empty list has to outlive the call.
    static const QList<DxMachineRecord> none;
    return screen.page() ? screen.page()->machines : none;
}
constexpr double kMcDiskFullGb = 500;

// Halves go away from zero, 89.5 to 90. This serves the printed text; warnings are decided on the
// unrounded value, so 89.6 prints as 90% without warning.
qint64 mcRound(double d)
{
    return qint64(std::round(d));
}

QString mcNumber(qint64 n)
{
    return QString::number(n);
}

struct McStyles {
    DxStyle name;
    DxStyle caption;
    DxStyle meterLabel;
    DxStyle meterValue;
    DxStyle line;
};

// Measuring and painting both take their fonts from here, which keeps computed heights true to
// what is drawn. The values fill McStyles by position, so their order must follow its fields.
McStyles mcStyles(const QStringList &fam, const QStringList &fallback)
{
    return {dxTs(fam, automation_board_type::kMachineNamePx, kText, 0, 700),
            dxTs(fam, automation_board_type::kMachineCaptionPx, kMuted),
            dxTs(fam, automation_board_type::kMachineMeterLabelPx, kMuted),
            dxMono(fallback, automation_board_type::kMachineMeterValuePx, kText, 600),
            dxTs(fam, automation_board_type::kMachineLinePx, kMuted)};
}

} // namespace

// The bar stays within its track whatever was received: 130 gives 1.0 and -5 gives 0. The printed
// text is not limited.
double DxMeterFace::share() const
{
    return std::clamp(value, 0.0, 100.0) / 100.0;
}

// No value means no meter, which lets callers pass optionals straight through. Despite its name,
// `suffix` replaces the whole text; without it the text is the rounded value and a percent sign.
std::optional<DxMeterFace> DxMeterFace::of(const QString &label, std::optional<double> value,
                                           bool warn, std::optional<QString> suffix)
{
    if (!value)
        return std::nullopt;
    DxMeterFace m;
    m.label = label;
    m.value = *value;
    m.warn = warn;
    m.text = suffix ? *suffix : mcNumber(mcRound(*value)) + u'%';
    return m;
}

DxMachineFace DxMachineFace::of(const DxMachineRecord &machine, const DxText &t, const DxRules &r,
                                const DxFmt &f, qint64 now)
{
    DxMachineFace face;
    face.id = machine.id;
    face.name = machine.name;

    // Parts that are missing are left out before joining, so the separator stands just between
    // parts that exist. An empty caption also makes the head a single line.
    QStringList caption;
    if (const QString role = r.roleLabel(machine.role); !role.isEmpty())
        caption.append(role);
    if (t.lang() == u"jp" && !machine.ja.isEmpty())
        caption.append(machine.ja);
    if (machine.borrowed)
        caption.append(t("mc_borrowed"));
    face.caption = caption.join(QStringLiteral(" · "));

    // `online` as sent: only the flags true and false say online or offline.
    const bool isOnline = machine.online.value_or(false);
    // The two different defaults give three states: true is green, false is red and marks the card
    // offline, and an unset value is neither, shown by a dim dot without glow.
    face.offline = !machine.online.value_or(true);
    face.dot = isOnline ? kGreen : face.offline ? kRed : kDim;
    face.dotGlow = isOnline || face.offline;
    face.busy = machine.agentsUsed >= 1 || machine.buildUsed >= 1;

    if (machine.agentsTotal > 0) {
        // The row is capped at kMaxMarks and the used ones at the marks shown, while the tooltip
        // keeps the real numbers: 6 used of 4 fills every mark and the tip still says 6/4. A
        // machine without agent slots gets neither marks nor a tip.
        face.marks = int(std::min<qint64>(machine.agentsTotal, kMaxMarks));
        face.marksUsed = int(std::clamp<qint64>(machine.agentsUsed, 0, face.marks));
        face.slotTip = t("mc_agents") + u' ' + mcNumber(machine.agentsUsed) + u'/' +
                       mcNumber(machine.agentsTotal);
    }

    const std::optional<double> cpu = machine.cpu;
    const std::optional<double> ram = machine.ram;
    // An unset value counts as 0 in the warning test, which has no effect because no meter is made
    // for it.
    if (auto m = DxMeterFace::of(t("mc_cpu"), cpu, cpu.value_or(0) >= kMcWarnCpu))
        face.meters.append(*m);
    if (auto m = DxMeterFace::of(t("mc_ram"), ram, ram.value_or(0) >= kMcWarnCpu))
        face.meters.append(*m);
    if (const std::optional<double> gb = machine.diskGb) {
        // The bar is measured against 500 GB, so each 5 GB is one percent: 100 GB fills 20, and
        // 600 GB stops at 100. The text still gives the gigabytes. Gigabytes take precedence; the
        // percentage is read when they are not set.
        const double share = std::min(100.0, *gb / (kMcDiskFullGb / 100.0));
        if (auto m = DxMeterFace::of(t("mc_disk"), share, *gb < kMcWarnDiskGb,
                                     f.n(gb) + QStringLiteral(" GB")))
            face.meters.append(*m);
    } else if (const std::optional<double> pct = machine.diskPct) {
        // The text is passed explicitly but reads the same as the default one. Exactly 15 does not
        // warn, 14.9 does.
        if (auto m = DxMeterFace::of(t("mc_disk"), pct, *pct < kMcWarnDiskPct,
                                     mcNumber(mcRound(*pct)) + u'%'))
            face.meters.append(*m);
    }

    QStringList resources;
    // A total of 0 leaves the part out, so a machine with neither build nor emulator slots has an
    // empty resource line, which layout() skips without taking up height.
    if (machine.buildTotal > 0) {
        QString part = t("mc_build") + u' ' + mcNumber(machine.buildUsed) + u'/' +
                       mcNumber(machine.buildTotal);
        if (machine.buildQueue >= 1)
            part += QStringLiteral(" · ") +
                    t("mc_queue", {{QStringLiteral("n"), kjson::Value(machine.buildQueue)}});
        resources.append(part);
    }
    if (machine.emuTotal > 0)
        resources.append(t("mc_emu") + u' ' + mcNumber(machine.emuUsed) + u'/' +
                         mcNumber(machine.emuTotal));
    face.resources = resources.join(QStringLiteral(" · "));

    QStringList blocked;
    for (const QString &code : machine.blocked)
        blocked.append(r.reasonLabel(code));
    const QString blockedText = blocked.join(QStringLiteral(", "));
    // The first case that applies wins: a running job, then the blocking reasons, then no online
    // flag sent, then offline. Of several running jobs the first is named. An idle machine that is
    // online with nothing blocked gets no status line.
    if (!machine.running.isEmpty()) {
        face.status = QStringLiteral("⚙ ") + machine.running.first().name;
    } else if (!blockedText.isEmpty()) {
        face.status = t("mc_blocked", {{QStringLiteral("r"), kjson::jstr(blockedText)}});
    } else if (!machine.onlineSent) {
        face.status = t("mc_nodata");
    } else if (face.offline) {
        // The record holds an age in seconds, while the formatter wants a point in time: at now =
        // 1000 an age of 90 becomes 910. Without an age a dash is shown.
        const QString seen = machine.ageS ? f.ago(now - *machine.ageS) : QStringLiteral("—");
        face.status = t("mc_seen", {{QStringLiteral("t"), kjson::jstr(seen)}});
    }
    return face;
}

// --- card ------------------------------------------------------------------------------------

DxMachineCard::DxMachineCard(DxMachineFace face, const QStringList &families,
                             const QStringList &fallback, QWidget *parent)
    : QWidget(parent), m_face(std::move(face)), m_families(families), m_fallback(fallback)
{
    // The machine's id is part of the object name, so the name belongs to one machine.
    // dxRefreshMachinesPanel does not give a card a face with another id.
    setObjectName(QStringLiteral("dx2_machine:") + m_face.id);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_face.name);
    setAttribute(Qt::WA_Hover);
}

void DxMachineCard::setFace(DxMachineFace face)
{
    // The height cache goes along because a new face can need another height. The accessible name
    // is set again when the call reports a change.
    if (dxShowFace(*this, m_face, std::move(face), m_height))
        setAccessibleName(m_face.name);
}

// Decides whether the caption stands beside the name (20 high) or on a line below it (2 * 20 - 4 =
// 36). markRects() and layout() both build on this result, so the marks and all that follows move
// down together.
double DxMachineCard::headHeight(int width) const
{
    if (m_face.caption.isEmpty())
        return kMcHeadHeight;
    const McStyles s = mcStyles(m_families, m_fallback);
    // The width left of the dot, with 8 between. It must equal `room` in layout(); otherwise a
    // caption judged to fit beside the name could be cut when painted.
    const double room = width - 2.0 * kPad - kDot - 8;
    const double beside = QFontMetricsF(s.name.font).horizontalAdvance(m_face.name) + 6 +
                          QFontMetricsF(s.caption.font).horizontalAdvance(m_face.caption);
    return beside > room ? 2 * kMcHeadHeight - kMcCaptionUp : kMcHeadHeight;
}

QList<QRectF> DxMachineCard::markRects(int width) const
{
    QList<QRectF> out;
    const double inner = width - 2.0 * kPad;
    // A row of n marks has n - 1 gaps, so one gap is added to the width before dividing. With
    // marks of 10, gaps of 4 and 52 of room, (52 + 4) / 14 gives 4. The minimum of 1 keeps the
    // divisions below from dividing by zero on a very narrow card.
    const int perRow = std::max(1, int((inner + kMarkGap) / (kMark + kMarkGap)));
    const double top = kPad + headHeight(width) + kMcLineGap;
    for (int i = 0; i < m_face.marks; ++i) {
        const int row = i / perRow;
        const int col = i % perRow;
        out.append(
            QRectF(kPad + col * (kMark + kMarkGap), top + row * (kMark + kMarkGap), kMark, kMark));
    }
    return out;
}

// The box around all marks, which event() uses as the tooltip's area. Uniting starts from a null
// rectangle, which adds nothing of its own, so a card without marks returns an empty one.
QRectF DxMachineCard::slotRow() const
{
    QRectF out;
    for (const QRectF &r : markRects(width()))
        out = out.united(r);
    return out;
}

// With a painter it draws, with null it just measures. Each step that moves `y` must therefore
// stay outside the `if (p)` blocks, or the card would be given a height other than the one it
// paints in. Returns the bottom edge including the padding.
double DxMachineCard::layout(int width, QPainter *p) const
{
    const McStyles s = mcStyles(m_families, m_fallback);
    const double inner = width - 2.0 * kPad;
    double y = kPad;
    if (p) {
        // Head: bold name, the caption cut with an ellipsis, the dot at the right end.
        const QFontMetricsF nameFm(s.name.font);
        const double room = inner - kDot - 8;
        const QString name = dxFit(nameFm, m_face.name, room);
        // The name's rectangle gets one pixel more than its measured width, so that rounding does
        // not clip the last letter; the caption's position is counted from the measured width.
        const double nameWidth = std::min(room, nameFm.horizontalAdvance(name));
        p->setFont(s.name.font);
        p->setPen(s.name.color);
        p->drawText(QRectF(kPad, y, nameWidth + 1, kMcHeadHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    name);
        // The caption beside the name, or under it when it would be cut there.
        const bool under = headHeight(width) > kMcHeadHeight;
        const double capLeft = under ? kPad : kPad + nameWidth + 6;
        const double capTop = under ? y + kMcHeadHeight - kMcCaptionUp : y;
        // The caption may run as far as the name could, ending before the dot. With 8 or less left
        // nothing is drawn, as an ellipsis alone would say nothing.
        const double capRoom = kPad + room - capLeft;
        if (capRoom > 8 && !m_face.caption.isEmpty()) {
            p->setFont(s.caption.font);
            p->setPen(s.caption.color);
            p->drawText(QRectF(capLeft, capTop, capRoom, kMcHeadHeight),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        dxFit(QFontMetricsF(s.caption.font), m_face.caption, capRoom));
        }
        const QRectF dot(kPad + inner - kDot, y + (kMcHeadHeight - kDot) / 2, kDot, kDot);
        // The glow is painted before the dot so that the dot lies clean on top of it.
        if (m_face.dotGlow)
            dxPaintGlow(*p, dot, kDot / 2.0, QColor::fromRgba(m_face.dot), kMcDotGlowBlur);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor::fromRgba(m_face.dot));
        p->drawEllipse(dot);
    }
    y += headHeight(width);
    if (m_face.marks > 0) {
        const QList<QRectF> marks = markRects(width);
        if (p) {
            for (int i = 0; i < marks.size(); ++i) {
                const bool used = i < m_face.marksUsed;
                const QRectF box = marks[i].adjusted(0.5, 0.5, -0.5, -0.5);
                if (used)
                    dxPaintGlow(*p, marks[i], 3, QColor::fromRgba(kSlotGlow), kMcMarkGlowBlur);
                p->setPen(QPen(QColor::fromRgba(used ? kCyan : kLine), 1));
                p->setBrush(QColor::fromRgba(used ? kCyan : kSlotFree));
                p->drawRoundedRect(box, 3, 3);
            }
        }
        // The rectangles from markRects() already include the padding, the head and the gap above
        // them, so `y` is set to their end rather than increased. The list is not empty here
        // because `marks` is above 0.
        y = marks.last().bottom();
    }
    for (const DxMeterFace &m : m_face.meters) {
        // Just below the head the first meter gets the wider gap of 6; after marks or another
        // meter it is 3. Comparing doubles exactly works because `y` was built by the same
        // addition, and any mark or meter moves it on.
        y += y == kPad + headHeight(width) ? kMcLineGap : kMcMeterGap;
        if (p) {
            const QFontMetricsF labelFm(s.meterLabel.font);
            // The label column is at least 38 wide and grows for a longer label: a width of 50.3
            // becomes 51 + 4 = 55. The bar gives up that room.
            const double labelWidth =
                std::max(kMcMeterLabel, std::ceil(labelFm.horizontalAdvance(m.label)) + 4);
            p->setFont(s.meterLabel.font);
            p->setPen(s.meterLabel.color);
            p->drawText(QRectF(kPad, y, labelWidth, kMcMeterHeight),
                        Qt::AlignLeft | Qt::AlignVCenter, m.label);
            const double barLeft = kPad + labelWidth + 4;
            // The bar takes what is left between the label and the value column of 50, with 4 on
            // either side. On a very narrow card this would turn negative, so it stops at 0.
            const double barWidth = std::max(0.0, kPad + inner - kMcMeterValue - 4 - barLeft);
            const QRectF track(barLeft, y + (kMcMeterHeight - kMcMeterBar) / 2, barWidth,
                               kMcMeterBar);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgba(kBarTrack));
            p->drawRoundedRect(track, 3, 3);
            // An empty meter shows just its track; a fill of no width is not drawn. Otherwise the
            // fill is the share of the track, 20 of 100 for a share of 0.2.
            if (m.share() > 0) {
                p->setBrush(QColor::fromRgba(m.warn ? kRed : kBlue));
                QRectF fill = track;
                fill.setWidth(track.width() * m.share());
                p->drawRoundedRect(fill, 3, 3);
            }
            p->setFont(s.meterValue.font);
            p->setPen(s.meterValue.color);
            p->drawText(QRectF(kPad + inner - kMcMeterValue, y, kMcMeterValue, kMcMeterHeight),
                        Qt::AlignRight | Qt::AlignVCenter, m.text);
        }
        y += kMcMeterHeight;
    }
    // The loop goes over pointers to the face's own strings, so the address tells the two lines
    // apart. The status keeps one line of 16, while the resources may wrap and grow.
    for (const QString *line : {&m_face.resources, &m_face.status}) {
        if (line->isEmpty())
            continue;
        y += kMcMeterGap;
        // The resource line wraps at its words on a narrow card rather than losing its end.
        const double lineHeight =
            line == &m_face.status
                ? kMcTextLine
                : std::max(kMcTextLine, QFontMetricsF(s.line.font)
                                            .boundingRect(QRectF(0, 0, std::max(1.0, inner), 1e6),
                                                          Qt::TextWordWrap, *line)
                                            .height());
        if (p) {
            const QRectF box(kPad, y, inner, lineHeight);
            if (line == &m_face.status) {
                // The status may begin with the gear sign, so it goes through the painter for
                // texts with glyphs instead of a plain drawText().
                dxPaintGlyphText(*p, box, *line, s.line);
            } else {
                p->setFont(s.line.font);
                p->setPen(s.line.color);
                p->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, *line);
            }
        }
        y += lineHeight;
    }
    return y + kPad;
}

int DxMachineCard::heightForWidth(int width) const
{
    // Layouts ask for heights often, so the measured one is kept for the width. It is rounded up
    // so that the bottom padding is not cut.
    return m_height.at(width, [&] { return int(std::ceil(layout(width, nullptr))); });
}

QSize DxMachineCard::sizeHint() const
{
    return QSize(DxMachineGrid::kMinCard, heightForWidth(DxMachineGrid::kMinCard));
}

QSize DxMachineCard::minimumSizeHint() const
{
    // The width may shrink to nothing, but the height is the one needed at kMinCard.
    return QSize(0, heightForWidth(DxMachineGrid::kMinCard));
}

bool DxMachineCard::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The tip belongs to the marks, with 2 pixels of margin around them so the small squares
        // are easy to hit.
        if (!m_face.slotTip.isEmpty() && slotRow().adjusted(-2, -2, 2, 2).contains(help->pos())) {
            // A server text shows as it stands, never as markup.
            const QString tip = Qt::mightBeRichText(m_face.slotTip)
                                    ? QStringLiteral("<p style='white-space:pre'>") +
                                          m_face.slotTip.toHtmlEscaped() + QStringLiteral("</p>")
                                    : m_face.slotTip;
            // Given the marks' rectangle, Qt hides the tip once the pointer leaves it.
            QToolTip::showText(help->globalPos(), tip, this, slotRow().toAlignedRect());
        } else {
            QToolTip::hideText();
            // Ignoring the event lets Qt offer it to the parent widget, so elsewhere on the card
            // an outer tooltip can still appear.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void DxMachineCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the glow, the ground and the contents fade together.
    p.setOpacity(opacity());
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_face.busy)
        dxPaintGlow(p, r, kRadius, QColor::fromRgba(kBusyBorder), kMcBusyGlowBlur,
                    kMcBusyGlowSpread);
    p.setPen(QPen(QColor::fromRgba(m_face.busy ? kBusyBorder : kLine), 1));
    p.setBrush(QColor::fromRgba(kResourceCard));
    p.drawRoundedRect(r, kRadius, kRadius);
    // The returned height is dropped here: the widget already got its size through
    // heightForWidth(), which ran the same code without a painter.
    static_cast<void>(layout(width(), &p));
}

// --- grid ------------------------------------------------------------------------------------

DxMachineGrid::DxMachineGrid(QList<QWidget *> cards, QWidget *parent)
    : QWidget(parent), m_cards(std::move(cards))
{
    setObjectName(QStringLiteral("dx2_machine_grid"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The grid becomes the cards' parent and so deletes them. Their order in the list is the order
    // in which they are placed.
    for (QWidget *card : m_cards)
        card->setParent(this);
}

int DxMachineGrid::columns(int width)
{
    // As with the marks, one gap is added before dividing. With cards of at least 250 and gaps of
    // 10, a width of 770 gives 780 / 260 = 3 and 769 gives 2. A grid narrower than one card still
    // has one column.
    return std::max(1, (width + kGap) / (kMinCard + kGap));
}

int DxMachineGrid::cardWidth(int width)
{
    const int n = columns(width);
    // Whole-number division leaves up to n - 1 pixels free at the right: at width 1000 with 3
    // columns and gaps of 10, 980 / 3 is 326 and the row ends at 998.
    return std::max(0, (width - (n - 1) * kGap) / n);
}

// Walks the cards row by row and returns the total height; `apply` decides whether they are also
// moved. Sharing the walk keeps heightForWidth() in agreement with the real placement.
int DxMachineGrid::place(int width, bool apply) const
{
    const int n = columns(width);
    const int w = cardWidth(width);
    int y = 0;
    for (qsizetype start = 0; start < m_cards.size(); start += n) {
        int rowHeight = 0;
        // The tallest card sets where the next row starts. Each card still keeps its own height,
        // so shorter ones end earlier in the row.
        for (qsizetype i = start; i < std::min<qsizetype>(start + n, m_cards.size()); ++i)
            rowHeight = std::max(rowHeight, m_cards[i]->heightForWidth(w));
        if (apply) {
            for (qsizetype i = start; i < std::min<qsizetype>(start + n, m_cards.size()); ++i)
                m_cards[i]->setGeometry(int(i - start) * (w + kGap), y, w,
                                        m_cards[i]->heightForWidth(w));
        }
        y += rowHeight + kGap;
    }
    // Takes off the gap added after the last row: rows of 100 and 80 with gaps of 10 add up to 200
    // and return 190. Without cards the maximum turns the negative result into 0.
    return std::max(0, y - kGap);
}

// For cards whose height changed while the grid's width did not, a case in which no resize event
// arrives to place them again.
void DxMachineGrid::relayout()
{
    static_cast<void>(place(width(), true));
    if (heightForWidth(width()) != height())
        updateGeometry();
}

int DxMachineGrid::heightForWidth(int width) const
{
    return place(width, false);
}

QSize DxMachineGrid::sizeHint() const
{
    // The height is that of the present width, or of one card's width while the grid is still
    // narrower, so the hint follows the last resize.
    return QSize(kMinCard, heightForWidth(std::max(width(), kMinCard)));
}

QSize DxMachineGrid::minimumSizeHint() const
{
    return QSize(0, 0);
}

void DxMachineGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    static_cast<void>(place(width(), true));
    // A new width can change the number of rows. The layout is asked again just when the height
    // does not match, so the exchange ends once it does.
    if (heightForWidth(width()) != height())
        updateGeometry();
}

// --- panel -----------------------------------------------------------------------------------

QWidget *dxMachineCard(DxV2Screen &screen, const DxMachineRecord &machine)
{
    DxMachineFace face =
        DxMachineFace::of(machine, screen.t(), screen.r(), screen.f(), DxFmt::nowS());
    // The id and the name are copied first, because the face is moved into the card before the tap
    // is made.
    const QString id = QStringLiteral("mac:") + face.id;
    const QString name = face.name;
    auto *card = new DxMachineCard(std::move(face), screen.families(), screen.fb());
    auto *tap = new DxTap(screen, id, name, DxMachineCard::kRadius);
    auto *layout = new QVBoxLayout(tap);
    layout->setContentsMargins(0, 0, 0, 0);
    // The card takes no click itself (a tap passes to the target) but keeps its tooltip.
    layout->addWidget(card);
    // The tap wraps the card, so the grid holds taps and not cards; dxRefreshMachinesPanel has to
    // look for the card inside each of them.
    tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return tap;
}

QWidget *dxMachinesPanel(DxV2Screen &screen, const DxSlotArgs &args)
{
    Q_UNUSED(args);
    QList<QWidget *> cards;
    // Before the first snapshot the list is empty, and the panel then shows its title over an
    // empty grid.
    for (const DxMachineRecord &machine : dxMachinesOf(screen))
        cards.append(dxMachineCard(screen, machine));
    DxPanelHead head;
    head.title = screen.t()("s_machines");
    return screen.panel(new DxMachineGrid(std::move(cards)), QStringLiteral("dx2_machines"), head);
}

bool dxRefreshMachinesPanel(QWidget *panel, DxV2Screen &screen)
{
    // The grid sits somewhere inside the panel and is found by its object name, so that name must
    // stay the same as in the constructor. `panel` must not be null.
    auto *grid = panel->findChild<DxMachineGrid *>(QStringLiteral("dx2_machine_grid"));
    const QList<DxMachineRecord> &machines = dxMachinesOf(screen);
    if (!grid || grid->cards().size() != machines.size())
        return false;
    const DxText t = screen.t();
    const DxRules r = screen.r();
    const DxFmt f = screen.f();
    // One time for all cards, so that ages on different cards are counted from the same moment.
    const qint64 now = DxFmt::nowS();
    QList<DxMachineFace> faces;
    faces.reserve(machines.size());
    QList<DxMachineCard *> cards;
    cards.reserve(machines.size());
    // Checks all machines before changing any card. If one does not match, the function returns
    // false with the panel still as it was, not half updated. Cards are matched by position, so a
    // new order also counts as a mismatch.
    for (qsizetype i = 0; i < machines.size(); ++i) {
        DxMachineFace face = DxMachineFace::of(machines[i], t, r, f, now);
        auto *card = grid->cards()[i]->findChild<DxMachineCard *>();
        // Another machine in this place, or another name on its tap: built anew.
        if (!card || card->face().id != face.id || card->face().name != face.name)
            return false;
        faces.append(std::move(face));
        cards.append(card);
    }
    bool resized = false;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        DxMachineCard *card = cards[i];
        // The height is compared at the card's own width before and after the change. The grid is
        // then laid out once at the end, however many cards grew or shrank, and not at all when
        // none did.
        const int before = card->heightForWidth(card->width());
        card->setFace(std::move(faces[i]));
        resized = resized || card->heightForWidth(card->width()) != before;
    }
    if (resized)
        grid->relayout();
    return true;
}

} // namespace area::automation_board
