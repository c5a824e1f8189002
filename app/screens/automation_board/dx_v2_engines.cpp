/*
 * Draws the panel of engines, today's models and service probes from the screen's page.
 * `dxEnginesPanel` first turns each record into a face, which settles texts, colours and shares,
 * and then gives the face to a widget or chip that only measures and paints. Engine cards and
 * model rows are wrapped in taps that open "eng:<id>" and "model:<index>" in the drawer. Both
 * widgets change their height with their width, and one test, `chipBelow` or `providerBelow`,
 * decides the height as well as the painting, so the two must keep using the same measures. Model
 * rows also need `setColumns` to line up with the heads above them.
 */
#include "screens/automation_board/dx_v2_engines.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_now.h"
#include "screens/automation_board/dx_v2_paint.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_screen.h"
#include "ui/kit/flow_layout.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace area::automation_board {

namespace {

using namespace dx_palette;

constexpr int kEnCardGap = 6;
constexpr double kEnPlaceBox = 24;
constexpr double kEnTurnGlowBlur = 18;
// A negative spread draws the glow's shape smaller than the card, so that less of the blur shows
// around it.
constexpr double kEnTurnGlowSpread = -6;
constexpr double kEnTurnGlowOpacity = 0.5;
constexpr double kEnModelBar = 3;

/// Widgets one under another, `gap` apart.
QWidget *enStack(const QList<QWidget *> &children, int gap)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(gap);
    for (QWidget *c : children)
        col->addWidget(c);
    return box;
}

} // namespace

// The chip's cases are tested in order of rank. An active engine in turn says so even when it is
// exhausted, an exhausted one shows its cooldown, and any other active one is free. An engine that
// is not active reads as off whatever its other flags say.
DxEngineFace DxEngineFace::of(const DxEngineRecord &engine, const DxText &t, const DxFmt &f)
{
    DxEngineFace face;
    face.id = engine.id;
    face.label = engine.label;
    // The colour comes from the label, not from the id, so an engine with a new label may change
    // its colour.
    face.color = DxC::acc(face.label);
    // Turns the order into a short place number by tens: 10 gives "1", 20 gives "2", and a half
    // rounds up, so 25 gives "3".
    face.place = QString::number(qint64(std::round(double(engine.order) / 10.0)));
    face.sub = engine.model.isEmpty() ? engine.type : engine.model;
    if (engine.essential)
        face.sub += QStringLiteral(" · ") + t("e_essential");
    const bool active = engine.active;
    face.inTurn = engine.inTurn;
    face.off = !active;
    if (active && face.inTurn) {
        face.chip = t("a_in_turn");
        face.chipColor = face.color;
        face.chipSolid = true;
    } else if (active && engine.exhausted) {
        face.chip = t("e_exhausted", {{QStringLiteral("t"), kjson::jstr(f.dur(engine.cooldownS))}});
        face.chipColor = kRed;
    } else if (active) {
        face.chip = t("a_free");
        face.chipColor = kGreen;
    } else {
        face.chip = t("e_off");
        face.chipColor = kDim;
    }
    return face;
}

// Takes milliseconds and shows seconds with one decimal: 1234 becomes "1.2 s". No value gives the
// dash, whereas a measured 0 gives "0.0 s".
QString dxLatency(std::optional<double> ms)
{
    if (!ms)
        return QStringLiteral("—");
    return QString::number(*ms / 1000.0, 'f', 1) + QStringLiteral(" s");
}

QList<DxModelFace> DxModelFace::rows(const QList<DxModelRecord> &models, const DxFmt &f)
{
    // Starts at 1 so that the division below never meets a zero, even with no calls at all. The
    // maximum runs over all models, not just the shown ones: if the busiest has 200 calls, a model
    // with 50 gets a share of 0.25.
    qint64 most = 1;
    for (const DxModelRecord &m : models)
        most = std::max(most, m.callCount);
    QList<DxModelFace> out;
    for (int i = 0; i < std::min<int>(kShown, int(models.size())); ++i) {
        const DxModelRecord &m = models[i];
        DxModelFace row;
        // The position in the page's list, which the tap's id and the row's object name are made
        // of. Sorting or filtering the rows here would have to keep that position.
        row.index = i;
        row.model = m.model;
        row.provider = m.provider;
        row.calls = f.n(m.calls);
        row.latency = dxLatency(m.latencyMs);
        row.share = std::clamp(double(m.callCount) / double(most), 0.0, 1.0);
        out.append(row);
    }
    return out;
}

DxProbeFace DxProbeFace::of(const DxProbeRecord &probe, const DxText &t)
{
    const QString label = probe.label + QStringLiteral(" · ");
    // Tested before `up`, so that a disabled probe is shown as disabled in the dim colour and not
    // as down in red.
    if (!probe.enabled)
        return {label + t("p_disabled"), kDim};
    if (!probe.up)
        return {label + t("p_down"), kRed};
    return {label + t("p_up") + u' ' + QString::number(probe.ms) + QStringLiteral("ms"), kGreen};
}

// --- engine card -----------------------------------------------------------------------------

DxEngineCard::DxEngineCard(DxEngineFace face, const QStringList &families,
                           const QStringList &fallback, QWidget *parent)
    : QWidget(parent), m_face(std::move(face)), m_families(families), m_fallback(fallback)
{
    setObjectName(QStringLiteral("dx2_engine:") + m_face.id);
    setAccessibleName(m_face.label);
    // The flag makes layouts ask `heightForWidth`. Without it the card would not grow when its
    // chip moves under the texts.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

namespace {

constexpr double kEnPad = 10;
constexpr double kEnTextGap = 8;
constexpr double kEnChipBelowGap = 4;

// Used for measuring in `chipBelow` and for drawing in `paintEvent`; a font changed in only one of
// them would make the chip's place disagree with the texts.
DxStyle engineLabelStyle(const QStringList &families, QRgb color)
{
    return dxTs(families, automation_board_type::kEngineLabelPx, color, 0, 700);
}

DxStyle engineSubStyle(const QStringList &families)
{
    return dxTs(families, automation_board_type::kEngineSubPx, kMuted);
}

} // namespace

// Tells whether the longer of the two texts would be cut with the chip beside it. The texts start
// at 10 + 24 + 10 = 44. At width 300 with a chip 70 wide they have 290 - 70 - 8 - 44 = 168; a text
// of 168 still fits, a wider one sends the chip below. An empty chip never moves.
bool DxEngineCard::chipBelow(double width) const
{
    const double left = kEnPad + kEnPlaceBox + 10;
    const double right = width - kEnPad;
    const double room = right - dxChipSize(m_face.chip, m_families).width() - kEnTextGap - left;
    const double texts =
        std::max(QFontMetricsF(engineLabelStyle(m_families, m_face.color).font)
                     .horizontalAdvance(m_face.label),
                 QFontMetricsF(engineSubStyle(m_families).font).horizontalAdvance(m_face.sub));
    return !m_face.chip.isEmpty() && texts > room;
}

int DxEngineCard::heightForWidth(int width) const
{
    if (!chipBelow(width))
        return kHeight;
    // The chip starts 6 above the end of the usual height and the card grows by the chip's height
    // plus 4, so about 10 stay free under it, as much as at the sides.
    return kHeight + int(std::ceil(dxChipSize(m_face.chip, m_families).height() + kEnChipBelowGap));
}

QSize DxEngineCard::sizeHint() const
{
    // Uses the current width when there is one, so the hint follows the card's real shape; at
    // width 0 it falls back to the usual height.
    return QSize(180, width() > 0 ? heightForWidth(width()) : kHeight);
}

QSize DxEngineCard::minimumSizeHint() const
{
    // The width of 0 lets a narrow panel squeeze the card; the painting cuts the texts to the room
    // left.
    return QSize(0, kHeight);
}

void DxEngineCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before the first drawing, so that the glow, frame, texts and chip fade together.
    p.setOpacity(opacity());
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Painted first, because the card's ground must cover the part of the glow that falls inside
    // it.
    if (m_face.inTurn)
        dxPaintGlow(p, r, kRadius, withOpacity(m_face.color, kEnTurnGlowOpacity), kEnTurnGlowBlur,
                    kEnTurnGlowSpread);
    p.setPen(QPen(QColor::fromRgba(m_face.inTurn ? m_face.color : kLine), 1));
    p.setBrush(QColor::fromRgba(kResourceCard));
    p.drawRoundedRect(r, kRadius, kRadius);

    constexpr double pad = kEnPad;
    const bool below = chipBelow(width());
    // Centred in the usual height, not in the widget's own: the place box and the texts keep their
    // position when the card grows for its chip.
    const QRectF place(pad, (kHeight - kEnPlaceBox) / 2, kEnPlaceBox, kEnPlaceBox);
    p.setPen(QPen(QColor::fromRgba(kLine), 1));
    p.setBrush(QColor::fromRgba(kBarTrack));
    p.drawRoundedRect(place.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const DxStyle mono = dxMono(m_fallback, automation_board_type::kEngineMonoPx, kDim, 700);
    p.setFont(mono.font);
    p.setPen(mono.color);
    p.drawText(place, Qt::AlignCenter, m_face.place);

    const QSizeF chip = dxChipSize(m_face.chip, m_families);
    const double right = width() - pad;
    const double left = place.right() + 10;
    double room = 0;
    if (below) {
        // Under the texts, from where they start: the label and the model line keep the row.
        const double chipWidth = std::min(chip.width(), std::max(0.0, right - left));
        const QRectF chipBox(left, kHeight - 6, chipWidth, chip.height());
        dxPaintChip(p, chipBox, m_face.chip, m_face.chipColor, m_families, m_face.chipSolid);
        room = std::max(0.0, right - left);
    } else {
        // The chip gives way before the texts vanish: it starts at least 60 right of the place
        // box. At width 120 it gets at most 110 - 34 - 60 = 16, and the texts keep 60 - 10 - 8 =
        // 42.
        const double chipWidth = std::min(chip.width(), std::max(0.0, right - place.right() - 60));
        const QRectF chipBox(right - chipWidth, (kHeight - chip.height()) / 2, chipWidth,
                             chip.height());
        dxPaintChip(p, chipBox, m_face.chip, m_face.chipColor, m_families, m_face.chipSolid);
        room = std::max(0.0, chipBox.left() - kEnTextGap - left);
    }
    const DxStyle label = engineLabelStyle(m_families, m_face.color);
    const DxStyle sub = engineSubStyle(m_families);
    p.setFont(label.font);
    p.setPen(label.color);
    p.drawText(QRectF(left, 5, room, 19), Qt::AlignLeft | Qt::AlignVCenter,
               dxFit(QFontMetricsF(label.font), m_face.label, room));
    p.setFont(sub.font);
    p.setPen(sub.color);
    p.drawText(QRectF(left, 24, room, 16), Qt::AlignLeft | Qt::AlignVCenter,
               dxFit(QFontMetricsF(sub.font), m_face.sub, room));
}

// --- model row -------------------------------------------------------------------------------

DxModelRow::DxModelRow(DxModelFace face, const QStringList &families, const QStringList &fallback,
                       QWidget *parent)
    : QWidget(parent), m_face(std::move(face)), m_families(families), m_fallback(fallback)
{
    // Named by the index, since a model's name alone need not be unique in the list.
    setObjectName(QStringLiteral("dx2_model:") + QString::number(m_face.index));
    setAccessibleName(m_face.model);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DxModelRow::setColumns(int calls, int latency)
{
    // The usual widths are the lower limit, so a narrow head cannot squeeze the numbers. Wider
    // columns leave less room for the name and may push the provider onto its own line, which
    // changes the row's height; hence `updateGeometry` along with the repaint.
    m_callsColumn = std::max(calls, int(kCallsColumn));
    m_latencyColumn = std::max(latency, int(kLatencyColumn));
    updateGeometry();
    update();
}

// Compares the uncut name, a space and the provider with the room before the calls column. With
// columns of 60 and 70 a row 300 wide leaves 300 - 130 - 6 = 164; a name of 120, a space of 4 and
// a provider of 50 need 174, so the provider goes below.
bool DxModelRow::providerBelow(double width) const
{
    if (m_face.provider.isEmpty())
        return false;
    const double room = std::max(0.0, width - m_latencyColumn - m_callsColumn - 6);
    const QFontMetricsF nameFm(
        dxTs(m_families, automation_board_type::kModelNamePx, kText, 0, 600).font);
    return nameFm.horizontalAdvance(m_face.model) + nameFm.horizontalAdvance(u' ') +
               QFontMetricsF(dxTs(m_families, automation_board_type::kModelProviderPx, kDim).font)
                   .horizontalAdvance(m_face.provider) >
           room;
}

int DxModelRow::heightForWidth(int width) const
{
    // Grows by exactly the step by which `paintEvent` moves the bar down; the two have to change
    // together.
    return providerBelow(width) ? kHeight + kProviderLine : kHeight;
}

QSize DxModelRow::sizeHint() const
{
    return QSize(180, width() > 0 ? heightForWidth(width()) : kHeight);
}

QSize DxModelRow::minimumSizeHint() const
{
    return QSize(0, kHeight);
}

void DxModelRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double lineH = 18;
    const double latLeft = w - m_latencyColumn;
    const double callsLeft = latLeft - m_callsColumn;
    const bool below = providerBelow(w);
    // The same room as in `providerBelow`: the width without both columns and the gap of 6.
    const double room = std::max(0.0, callsLeft - 6);
    // Name, a space and the provider in a smaller muted face, cut together.
    const DxStyle name = dxTs(m_families, automation_board_type::kModelNamePx, kText, 0, 600);
    const DxStyle provider = dxTs(m_families, automation_board_type::kModelProviderPx, kDim);
    const QFontMetricsF nameFm(name.font);
    // The name has first claim to the room and is cut only when it is too long by itself.
    const QString shownName = dxFit(nameFm, m_face.model, room);
    const double nameWidth = std::min(room, nameFm.horizontalAdvance(shownName));
    p.setFont(name.font);
    p.setPen(name.color);
    p.drawText(QRectF(0, 3, nameWidth + 1, lineH), Qt::AlignLeft | Qt::AlignVCenter, shownName);
    // The provider beside the name, or on a line of its own under it when it would be cut.
    const double provLeft =
        below ? 0 : nameWidth + QFontMetricsF(name.font).horizontalAdvance(u' ');
    // On its own line the provider starts at 3 + 18 - 4 = 17, a little closer to the name than a
    // full line.
    const double provTop = below ? 3 + lineH - 4 : 3;
    // With 8 or less left, the provider is dropped rather than reduced to a fragment. Below the
    // name it has the whole room, as it then starts at 0.
    if (room - provLeft > 8 && !m_face.provider.isEmpty()) {
        p.setFont(provider.font);
        p.setPen(provider.color);
        p.drawText(QRectF(provLeft, provTop, room - provLeft, lineH),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   dxFit(QFontMetricsF(provider.font), m_face.provider, room - provLeft));
    }
    const DxStyle calls = dxMono(m_fallback, automation_board_type::kModelCallsPx, kText, 600);
    const DxStyle lat = dxMono(m_fallback, automation_board_type::kModelLatencyPx, kMuted, 500);
    p.setFont(calls.font);
    p.setPen(calls.color);
    p.drawText(QRectF(callsLeft, 3, m_callsColumn, lineH), Qt::AlignRight | Qt::AlignVCenter,
               m_face.calls);
    p.setFont(lat.font);
    p.setPen(lat.color);
    p.drawText(QRectF(latLeft, 3, m_latencyColumn, lineH), Qt::AlignRight | Qt::AlignVCenter,
               m_face.latency);
    // The bar starts at 3 + 18 + 2 = 23, moved down by the provider's line when there is one, so
    // it never crosses that text.
    const QRectF track(0, 3 + lineH + 2 + (below ? kProviderLine : 0), w, kEnModelBar);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kModelTrack));
    p.drawRoundedRect(track, 1.5, 1.5);
    // A share of 0 leaves the bare track. Otherwise the fill is that part of it: 0.25 of a track
    // 240 wide gives 60.
    if (m_face.share > 0) {
        p.setBrush(QColor::fromRgba(kViolet));
        QRectF fill = track;
        fill.setWidth(track.width() * m_face.share);
        p.drawRoundedRect(fill, 1.5, 1.5);
    }
    // Divides the rows, which the panel stacks without a gap. It is tied to the real height, so it
    // stays at the bottom in both layouts.
    p.fillRect(QRectF(0, height() - 1, w, 1), QColor::fromRgba(kLine));
}

// --- panel -----------------------------------------------------------------------------------

QWidget *dxEnginesPanel(DxV2Screen &screen, const DxSlotArgs &args)
{
    Q_UNUSED(args);
    const DxText t = screen.t();
    const DxFmt f = screen.f();
    const QStringList fam = screen.families();
    const QStringList fb = screen.fb();
    // Stands in while the screen has no page: the panel then keeps its headings, and its lists
    // stay empty.
    static const DxV2Page none;
    const DxV2Page &page = screen.page() ? *screen.page() : none;

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    col->addWidget(dxH3(t("e_cascade"), fam));
    QList<QWidget *> cards;
    for (const DxEngineRecord &engine : page.engines) {
        DxEngineFace face = DxEngineFace::of(engine, t, f);
        // The id and the label are copied before the face is moved into the card; reading them
        // afterwards would find a face already emptied.
        const QString id = QStringLiteral("eng:") + face.id;
        const QString label = face.label;
        DxTap *tap = dxTap(screen, id, new DxEngineCard(std::move(face), fam, fb), label,
                           DxEngineCard::kRadius);
        // The tap's layout passes on the height the card needs for its width, and this policy
        // keeps the tap from being pressed below its hint.
        tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        cards.append(tap);
    }
    QWidget *cascade = enStack(cards, kEnCardGap);
    cascade->setObjectName(QStringLiteral("dx2_cascade"));
    col->addWidget(cascade);

    col->addWidget(dxH3(t("e_models_today"), fam));
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("dx2_models_head"));
    auto *headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(0, 0, 0, 2);
    headRow->setSpacing(0);
    headRow->addStretch(1);
    // A column is as wide as its head needs (at least its usual width), in the rows too.
    const DxStyle headStyle = dxTs(fam, automation_board_type::kEnginesHeadPx, kDim, 0, 600);
    // Adds 2 to the rounded-up width of the head's text: 58.3 gives 59 + 2 = 61, which replaces a
    // usual width of 56 but not one of 70.
    const auto columnFor = [&](const char *key, int least) {
        return std::max(
            least, int(std::ceil(QFontMetricsF(headStyle.font).horizontalAdvance(t(key)))) + 2);
    };
    const int callsColumn = columnFor("m_calls", DxModelRow::kCallsColumn);
    const int latencyColumn = columnFor("m_lat", DxModelRow::kLatencyColumn);
    for (const auto &[key, width] :
         {std::pair{"m_calls", callsColumn}, std::pair{"m_lat", latencyColumn}}) {
        auto *line = new DxLine(t(key), headStyle);
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->setFixedWidth(width);
        headRow->addWidget(line);
    }
    col->addWidget(header);
    QList<QWidget *> rows;
    // The list made by `rows` lives until the loop ends, so its faces can be moved out one by one.
    // The id and the model name are taken first, for the same reason as with the cards.
    for (DxModelFace &row : DxModelFace::rows(page.models, f)) {
        const QString id = QStringLiteral("model:") + QString::number(row.index);
        const QString model = row.model;
        auto *modelRow = new DxModelRow(std::move(row), fam, fb);
        // Every row gets the widths of the heads; without this call its numbers would stand in the
        // usual columns and miss wider heads.
        modelRow->setColumns(callsColumn, latencyColumn);
        DxTap *tap = dxTap(screen, id, modelRow, model, 6);
        tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        rows.append(tap);
    }
    QWidget *models = enStack(rows, 0);
    models->setObjectName(QStringLiteral("dx2_models"));
    col->addWidget(models);

    col->addWidget(dxH3(t("p_services"), fam));
    auto *services = new QWidget;
    services->setObjectName(QStringLiteral("dx2_services"));
    auto *flow = new KFlowLayout(services, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    int n = 0;
    for (const DxProbeRecord &probe : page.probes) {
        const DxProbeFace face = DxProbeFace::of(probe, t);
        auto *chip = dxChip(face.text, face.color, false, fam);
        // Numbered by position in the page's list, counting disabled probes too.
        chip->setObjectName(QStringLiteral("dx2_probe:") + QString::number(n++));
        flow->addWidget(chip);
    }
    const qint64 total = page.veliaSlots;
    // Without any slots the chip is left out instead of showing a zero.
    if (total > 0) {
        auto *chip =
            dxChip(t("velia_slots", {{QStringLiteral("t"), kjson::Value(total)},
                                     {QStringLiteral("c"), kjson::Value(page.veliaChatReserve)}}),
                   kBlue, false, fam);
        chip->setObjectName(QStringLiteral("dx2_velia_slots"));
        flow->addWidget(chip);
    }
    col->addWidget(services);

    DxPanelHead head;
    head.title = t("s_engines");
    return screen.panel(content, QStringLiteral("dx2_engines"), head);
}

} // namespace area::automation_board
