#include "screens/automation_board/dx_v2_resolver.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_screen.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace area::automation_board {

namespace {

using namespace dx_palette;

constexpr double kRvStatRadius = 9;
constexpr int kRvStatMargin = 3;
constexpr int kRvStatPadX = 10;
constexpr int kRvStatPadY = 8;
constexpr double kRvStatLabel = 10.5;
constexpr double kRvStatValue = 22;
constexpr int kRvStatsBelow = 8;
constexpr int kRvRoutingSpace = 6;
constexpr int kRvListGap = 7;

std::pair<QString, kjson::Value> rvArg(const char *name, const QString &value)
{
    return {QString::fromLatin1(name), kjson::Value(kjson::jstr(value))};
}

QString rvCount(const DxFmt &f, qsizetype n)
{
    const kjson::Value v = qint64(n);
    return f.n(&v);
}

} // namespace

QString dxReportText(const kjson::Object &report)
{
    return u'#' + QString::number(dxInt(kjson::at(report, "id"))) + u' ' +
           dxStr(kjson::at(report, "title"));
}

DxResolverFace DxResolverFace::of(const kjson::Object &snapshot, const DxText &t, const DxFmt &f,
                                  qint64 now)
{
    const kjson::Object resolver = dxMap(kjson::at(snapshot, "resolver"));
    const kjson::Object kpis = dxMap(kjson::at(snapshot, "kpis"));
    const QList<kjson::Object> working = dxList(kjson::at(resolver, "now"));
    const QList<kjson::Object> queued = dxList(kjson::at(resolver, "queue"));
    const QList<kjson::Object> history = dxList(kjson::at(resolver, "history"));
    const QString account = dxStr(kjson::at(snapshot, "resolver_account"));
    const auto repId = [](const kjson::Object &report) {
        return QStringLiteral("rep:") + QString::number(dxInt(kjson::at(report, "id")));
    };

    DxResolverFace face;
    face.stats = {rvCount(f, working.size()), rvCount(f, queued.size()),
                  f.n(kjson::at(resolver, "awaiting_total")),
                  f.n(kjson::at(kpis, "reports_resolved_today"))};

    for (const kjson::Object &report : working) {
        DxCardFace card;
        card.id = repId(report);
        card.title = dxReportText(report);
        card.accent = kViolet;
        const QString agent = dxStr(kjson::at(report, "agent"));
        const QString step = dxStr(kjson::at(report, "step"));
        if (!agent.isEmpty())
            card.chips.append({agent, kViolet});
        if (!step.isEmpty())
            card.chips.append({step, kMuted});
        if (!account.isEmpty())
            card.chips.append({account, DxC::acc(account)});
        const qint64 started = dxInt(kjson::at(report, "started"));
        const qint64 eta = dxInt(kjson::at(report, "eta_secs"));
        if (started >= 1)
            card.time = f.dur(now - started);
        if (eta >= 1)
            card.time += QStringLiteral(" / ~") + f.dur(eta);
        face.cards.append(std::move(card));
    }

    for (const kjson::Object &report : queued.mid(0, kQueueRows)) {
        DxRowFace row;
        row.id = repId(report);
        row.pos = QString::number(dxInt(kjson::at(report, "pos")));
        row.text = dxReportText(report);
        face.queue.append(std::move(row));
    }

    const kjson::Object routing = dxMap(kjson::at(resolver, "routing"));
    face.routing = t("rv_routing", {rvArg("l", f.n(kjson::at(routing, "light"))),
                                    rvArg("h", f.n(kjson::at(routing, "heavy"))),
                                    rvArg("m", f.n(kjson::at(routing, "moved")))});
    if (const qint64 avg = dxInt(kjson::at(resolver, "avg_secs")); avg >= 1)
        face.routing += QStringLiteral(" · ") + t("rv_avg", {rvArg("t", f.dur(avg))});

    for (const kjson::Object &report : history.mid(0, kHistoryRows)) {
        const bool ok = dxBool(kjson::at(report, "ok"));
        DxRowFace row;
        row.id = repId(report);
        // The glyph text draws the marks as the check and close icons.
        row.pos = ok ? QStringLiteral("✓") : QStringLiteral("✗");
        row.posColor = ok ? kGreen : kRed;
        row.text = dxReportText(report);
        row.time = f.when(dxInt(kjson::at(report, "ended")));
        face.history.append(std::move(row));
    }
    return face;
}

// --- figure tile -----------------------------------------------------------------------------

DxStatTile::DxStatTile(QString label, QString value, const QStringList &families,
                       const QStringList &fallback, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_value(std::move(value)),
      m_labelStyle(dxTs(families, kRvStatLabel, kMuted, 0, 600)),
      m_valueStyle(dxMono(fallback, kRvStatValue, kText, 700))
{
    setObjectName(QStringLiteral("dx2_rv_stat"));
    setAccessibleName(m_label + u' ' + m_value);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize DxStatTile::sizeHint() const
{
    const QFontMetricsF label(m_labelStyle.font);
    const QFontMetricsF value(m_valueStyle.font);
    return QSize(80, int(std::ceil(label.height() + value.height())) + 2 * kRvStatPadY +
                         2 * kRvStatMargin);
}

QSize DxStatTile::minimumSizeHint() const
{
    return QSize(2 * (kRvStatMargin + kRvStatPadX), sizeHint().height());
}

void DxStatTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box =
        QRectF(rect()).adjusted(kRvStatMargin, kRvStatMargin, -kRvStatMargin, -kRvStatMargin);
    p.setPen(QPen(QColor::fromRgba(kLine), 1));
    p.setBrush(QColor::fromRgba(kButton));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRvStatRadius, kRvStatRadius);
    const double inner = std::max(0.0, box.width() - 2 * kRvStatPadX);
    const QFontMetricsF label(m_labelStyle.font);
    const QFontMetricsF value(m_valueStyle.font);
    double y = box.top() + kRvStatPadY + label.ascent();
    p.setFont(m_labelStyle.font);
    p.setPen(m_labelStyle.color);
    p.drawText(QPointF(box.left() + kRvStatPadX, y),
               label.elidedText(m_label, Qt::ElideRight, inner));
    y += label.descent() + value.ascent();
    p.setFont(m_valueStyle.font);
    p.setPen(m_valueStyle.color);
    p.drawText(QPointF(box.left() + kRvStatPadX, y),
               value.elidedText(m_value, Qt::ElideRight, inner));
}

// --- panel -----------------------------------------------------------------------------------

QWidget *dxResolverPanel(DxV2Screen &screen, const DxSlotArgs &args)
{
    Q_UNUSED(args);
    const DxText t = screen.t();
    const QStringList fam = screen.families();
    const QStringList fallback = screen.fb();
    const kjson::Object &snapshot = screen.snapshot();
    DxResolverFace face = DxResolverFace::of(snapshot, t, screen.f(), DxFmt::nowS());

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *stats = new QWidget;
    stats->setObjectName(QStringLiteral("dx2_rv_stats"));
    auto *statRow = new QHBoxLayout(stats);
    statRow->setContentsMargins(0, 0, 0, 0);
    statRow->setSpacing(0);
    const char *const labels[] = {"rv_now", "rv_queue", "rv_awaiting", "rv_done_today"};
    for (int i = 0; i < 4; ++i)
        statRow->addWidget(new DxStatTile(t(labels[i]), face.stats.value(i), fam, fallback), 1);
    col->addWidget(stats);
    col->addSpacing(kRvStatsBelow);

    if (!face.cards.isEmpty()) {
        auto *cards = new DxNowList(screen, std::move(face.cards));
        cards->setObjectName(QStringLiteral("dx2_rv_now"));
        col->addWidget(cards);
        col->addSpacing(kRvListGap);
    }
    if (!face.queue.isEmpty()) {
        auto *queue = new DxNowList(screen, std::move(face.queue));
        queue->setObjectName(QStringLiteral("dx2_rv_queue"));
        col->addWidget(queue);
    }
    col->addSpacing(kRvRoutingSpace);
    auto *routing = dxWrap(face.routing, dxTs(fam, 11.5, kMuted));
    routing->setObjectName(QStringLiteral("dx2_rv_routing"));
    col->addWidget(routing);
    col->addSpacing(kRvRoutingSpace);
    if (!face.history.isEmpty()) {
        col->addWidget(dxH3(t("rv_last"), fam));
        auto *history = new DxNowList(screen, std::move(face.history));
        history->setObjectName(QStringLiteral("dx2_rv_history"));
        col->addWidget(history);
    }
    col->addStretch(1);

    DxPanelHead head;
    head.title = t("s_resolver");
    return screen.panel(body, QStringLiteral("dx2_resolver"), head);
}

} // namespace area::automation_board
