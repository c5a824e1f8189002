#include "screens/field_pages/zangyo_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace area::field_pages {

namespace zangyo {

constexpr int kAvatar = 40;
constexpr int kMaxWidth = 760;
constexpr double kSheetHeight = 0.75;
constexpr double kSheetFull = 1.0;

/// A compact row of the detail sheet: the title, an optional grey subtitle and, at the right,
/// an optional widget.
QWidget *compactRow(const QString &title, const QString &subtitle, QWidget *trailing,
                    const QString &name)
{
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(fieldLabel(title, 13.5, QFont::DemiBold, KTone::kSlate900));
    if (!subtitle.isEmpty())
        texts->addWidget(fieldLabel(subtitle, 12, QFont::Normal, KTone::kSlate500));
    line->addLayout(texts, 1);
    if (trailing)
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

} // namespace zangyo

namespace zg = zangyo;

QColor zgTone(const QString &status)
{
    if (status == u"over")
        return KTone::kRed700;
    if (status == u"near")
        return KTone::kAmber500;
    return KTone::kGreen600;
}

QString zgShift(const QString &month, int delta)
{
    const QStringList parts = month.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return {};
    bool yearOk = false;
    bool monthOk = false;
    const qint64 year = parts.at(0).toLongLong(&yearOk);
    const qint64 number = parts.at(1).toLongLong(&monthOk);
    if (!yearOk || !monthOk)
        return {};
    // Months counted from year 0, so the calendar carries the year both ways.
    const qint64 total = year * 12 + (number - 1) + delta;
    const qint64 y = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const qint64 m = total - y * 12 + 1;
    return QStringLiteral("%1-%2").arg(y).arg(m, 2, 10, QLatin1Char('0'));
}

QString zgPct(const kjson::Value *pct)
{
    const double value = kjson::finiteNum(pct).value_or(0);
    return QString::number(qint64(std::llround(std::clamp(value, -1e15, 1e15)))) + QLatin1Char('%');
}

double zgFill(const kjson::Value *barPct)
{
    return std::clamp(kjson::finiteNum(barPct).value_or(0) / 100.0, 0.0, 1.0);
}

// ---- the bar

ZgBar::ZgBar(double fill, QColor tone, QWidget *parent)
    : QWidget(parent), m_fill(std::clamp(fill, 0.0, 1.0)), m_tone(std::move(tone))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ZgBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor track = m_tone;
    track.setAlphaF(0.12);
    const qreal r = height() / 2.0;
    p.setBrush(track);
    p.drawRoundedRect(QRectF(rect()), r, r);
    const qreal w = width() * m_fill;
    if (w <= 0)
        return;
    p.setBrush(m_tone);
    p.drawRoundedRect(QRectF(0, 0, std::max<qreal>(w, height()), height()), r, r);
}

// ---- the page

ZangyoScreen::ZangyoScreen(QString month, QWidget *parent)
    : FieldPage(QStringLiteral("zangyo"), S::t(QStringLiteral("zg_title")),
                endpoints::kZangyoPage.url(), {}, parent),
      m_month(std::move(month))
{
    setObjectName(QStringLiteral("ZangyoScreen"));
    kjson::Object query;
    if (!m_month.isEmpty())
        query["month"] = kjson::jstr(m_month);
    setQuery(std::move(query));
}

QString ZangyoScreen::l(const char *key) const
{
    return v18s(kjson::at(m_labels, key));
}

void ZangyoScreen::shift(int delta)
{
    if (!m_payload)
        return;
    const QString next = zgShift(v18s(kjson::at(*m_payload, "month")), delta);
    if (next.isEmpty())
        return;
    m_month = next;
    kjson::Object query;
    query["month"] = kjson::jstr(m_month);
    setQuery(std::move(query));
    reload();
}

void ZangyoScreen::tapFilter(const QString &key)
{
    m_filter = key.isEmpty() || m_filter == key ? QString() : key;
    if (m_payload)
        showPage();
}

QList<kjson::Object> ZangyoScreen::shownPeople() const
{
    QList<kjson::Object> out;
    if (!m_payload)
        return out;
    for (const kjson::Object &person : v18l(kjson::at(*m_payload, "people"))) {
        const QString status = v18s(kjson::at(person, "status"));
        const bool passes = m_filter.isEmpty() ||
                            (m_filter == u"absence" ? v18i(kjson::at(person, "absence_count")) > 0
                                                    : status == m_filter);
        if (passes)
            out.append(person);
    }
    return out;
}

void ZangyoScreen::readPage(const kjson::Object &answer)
{
    (void)v18l(kjson::at(answer, "people"));
    m_payload = answer;
    m_labels = v18m(kjson::at(answer, "labels"));
    frame().bar->setTitle(v18s(kjson::at(answer, "title")));
}

QWidget *ZangyoScreen::monthBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("zangyo-month-bar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const auto arrow = [this, bar](const QString &name, const QString &icon, int delta,
                                   const QString &tip) {
        auto *button = new QToolButton(bar);
        button->setObjectName(name);
        button->setIcon(KIcons::named(icon, KTone::kSlate700));
        button->setIconSize(QSize(26, 26));
        button->setAutoRaise(true);
        button->setMinimumSize(44, 44);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        connect(button, &QToolButton::clicked, this, [this, delta] { shift(delta); });
        return button;
    };
    row->addWidget(arrow(QStringLiteral("zangyo-prev"), QStringLiteral("chevron_left"), -1,
                         S::t(QStringLiteral("zg_prev_month"))));
    auto *middle = new QVBoxLayout;
    middle->setSpacing(2);
    QLabel *month = fieldLabel(v18s(kjson::at(*m_payload, "month")), 18, QFont::Bold,
                               KTone::kSlate900, QStringLiteral("zangyo-month"), false);
    month->setAlignment(Qt::AlignCenter);
    middle->addWidget(month);
    QLabel *cap = fieldLabel(l("cap") + QStringLiteral(": ") + v18s(kjson::at(*m_payload, "limit")),
                             12, QFont::Normal, KTone::kSlate500, QStringLiteral("zangyo-cap"));
    cap->setAlignment(Qt::AlignCenter);
    middle->addWidget(cap);
    row->addLayout(middle, 1);
    row->addWidget(arrow(QStringLiteral("zangyo-next"), QStringLiteral("chevron_right"), 1,
                         S::t(QStringLiteral("zg_next_month"))));
    return bar;
}

QWidget *ZangyoScreen::personCard(const kjson::Object &person, int index)
{
    const QString status = v18s(kjson::at(person, "status"));
    const QColor tone = zgTone(status);
    const QString name = v18s(kjson::at(person, "name"));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(fieldAvatar(v18s(kjson::at(person, "photo")),
                                v18s(kjson::at(person, "initials")), zg::kAvatar, KTone::kBrand),
                    0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(fieldLabel(name, 15, QFont::Bold, KTone::kSlate900));
    texts->addWidget(fieldLabel(v18s(kjson::at(person, "department")) + QStringLiteral(" · ") +
                                    v18s(kjson::at(person, "type")),
                                12.5, QFont::Normal, KTone::kSlate500));
    head->addLayout(texts, 1);
    head->addWidget(fieldLabel(v18s(kjson::at(person, "total")), 20, QFont::ExtraBold, tone,
                               QStringLiteral("zangyo-person-total"), false),
                    0, Qt::AlignVCenter);
    column->addLayout(head);
    auto *bar = new ZgBar(zgFill(kjson::at(person, "bar_pct")), tone);
    bar->setObjectName(QStringLiteral("zangyo-person-bar"));
    column->addWidget(bar);

    auto *figures = new QWidget;
    auto *flow = new KFlowLayout(figures, 12, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const char *key : {"overtime", "early", "holiday"})
        flow->addWidget(fieldLabel(l(key) + QLatin1Char(' ') + v18s(kjson::at(person, key)), 12,
                                   QFont::Normal, KTone::kSlate700, {}, false));
    flow->addWidget(fieldLabel(zgPct(kjson::at(person, "pct")), 12, QFont::Bold, tone,
                               QStringLiteral("zangyo-person-pct"), false));
    if (v18i(kjson::at(person, "absence_count")) > 0)
        flow->addWidget(fieldLabel(
            l("absence") + QLatin1Char(' ') + v18s(kjson::at(person, "absence_days")), 12,
            QFont::Normal, KTone::kSky500, QStringLiteral("zangyo-person-absence"), false));
    column->addWidget(figures);

    auto *card = new KCard(inner, QMargins(14, 14, 14, 14), true);
    card->setObjectName(QStringLiteral("zangyo-person-%1").arg(index));
    card->setAccessibleName(name);
    connect(card, &QAbstractButton::clicked, this, [this, person] { showDetail(person); });
    return card;
}

QWidget *ZangyoScreen::detail(const kjson::Object &person) const
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(fieldLabel(v18s(kjson::at(person, "name")), 20, QFont::Bold, KTone::kSlate900,
                                 QStringLiteral("zangyo-detail-name")));
    QString totals = l("total") + QLatin1Char(' ') + v18s(kjson::at(person, "total")) +
                     QStringLiteral(" · ") + l("remaining") + QLatin1Char(' ') +
                     v18s(kjson::at(person, "remaining"));
    if (v18s(kjson::at(person, "status")) == u"over")
        totals += QStringLiteral(" · ") + l("exceeded") + QLatin1Char(' ') +
                  v18s(kjson::at(person, "over"));
    column->addWidget(fieldLabel(totals, 13, QFont::Normal, KTone::kSlate700,
                                 QStringLiteral("zangyo-detail-totals")));

    const auto section = [column](const QString &title) {
        auto *head = new KSectionTitle(title);
        column->addSpacing(6);
        column->addWidget(head);
    };
    const auto emptyText = [column](const QString &text, const char *name) {
        column->addWidget(
            fieldLabel(text, 12.5, QFont::Normal, KTone::kSlate500, QString::fromLatin1(name)));
    };

    section(l("daily"));
    const QList<kjson::Object> daily = v18l(kjson::at(person, "daily"));
    if (daily.isEmpty())
        emptyText(l("no_daily"), "zangyo-detail-no-daily");
    for (const kjson::Object &day : daily) {
        const QString sub = l("overtime") + QLatin1Char(' ') + v18s(kjson::at(day, "overtime")) +
                            QStringLiteral(" · ") + l("early") + QLatin1Char(' ') +
                            v18s(kjson::at(day, "early")) + QStringLiteral(" · ") + l("holiday") +
                            QLatin1Char(' ') + v18s(kjson::at(day, "holiday"));
        column->addWidget(zg::compactRow(
            v18s(kjson::at(day, "date")), sub,
            fieldLabel(v18s(kjson::at(day, "total")), 14, QFont::Bold, KTone::kSlate900, {}, false),
            QStringLiteral("zangyo-detail-day")));
    }

    section(l("requests"));
    const QList<kjson::Object> requests = v18l(kjson::at(person, "request_items"));
    if (requests.isEmpty())
        emptyText(l("no_requests"), "zangyo-detail-no-requests");
    for (const kjson::Object &request : requests) {
        const QString status = v18s(kjson::at(request, "status"));
        const QColor tone = status == u"approved"   ? KTone::kGreen600
                            : status == u"rejected" ? KTone::kRed700
                                                    : KTone::kAmber500;
        auto *chip = new V18Chip(v18s(kjson::at(m_labels, status.toStdString())), tone);
        chip->setObjectName(QStringLiteral("zangyo-detail-request-status"));
        column->addWidget(zg::compactRow(v18s(kjson::at(request, "date")) + QStringLiteral(" · ") +
                                             v18s(kjson::at(request, "duration")),
                                         {}, chip, QStringLiteral("zangyo-detail-request")));
    }

    section(l("absences"));
    const QList<kjson::Object> absences = v18l(kjson::at(person, "absence_items"));
    if (absences.isEmpty())
        emptyText(l("no_absence"), "zangyo-detail-no-absence");
    for (const kjson::Object &absence : absences)
        column->addWidget(zg::compactRow(v18s(kjson::at(absence, "date")) + QStringLiteral(" · ") +
                                             v18s(kjson::at(absence, "period_label")),
                                         v18s(kjson::at(absence, "reason")), nullptr,
                                         QStringLiteral("zangyo-detail-absence")));
    column->addStretch(1);
    return content;
}

void ZangyoScreen::showDetail(const kjson::Object &person)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        return;
    QWidget *content = nullptr;
    try {
        content = detail(person);
    } catch (const V18TypeError &) {
        // A list field that is no list: the sheet has nothing sound to show.
        return;
    }
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("zangyo-detail"));
    auto *col = new QVBoxLayout(sheet);
    col->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("zangyo-detail-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    auto *holder = new QWidget;
    auto *inner = new QVBoxLayout(holder);
    inner->setContentsMargins(20, 4, 20, 20);
    inner->addWidget(content);
    scroll->setWidget(holder);
    col->addWidget(scroll, 1);
    KOverlayOptions options;
    options.dragHandle = true;
    options.heightFactor = zg::kSheetHeight;
    options.maxHeightFactor = zg::kSheetFull;
    options.snapHeights = {zg::kSheetHeight, zg::kSheetFull};
    options.objectName = QStringLiteral("zangyo-detail-surface");
    kDetach(host->showSheet(sheet, std::move(options)), QStringLiteral("overtime detail"));
}

QWidget *ZangyoScreen::buildPage()
{
    const kjson::Object stats = v18m(kjson::at(*m_payload, "stats"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("zangyo-page"));
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setMaximumWidth(zg::kMaxWidth);
    centre->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(12);
    column->addWidget(monthBar());

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(6);
    const struct {
        const char *key;
        const char *filter;
        QColor tone;
    } rows[] = {
        {"people", "", KTone::kBrand},
        {"over", "over", KTone::kRed700},
        {"near", "near", KTone::kAmber500},
        {"absence", "absence", KTone::kSky500},
    };
    for (const auto &row : rows) {
        const QString filter = QString::fromLatin1(row.filter);
        auto *tile = new V18Stat(
            QString::number(v18i(kjson::at(stats, row.key))), l(row.key), row.tone,
            [this, filter] { tapFilter(filter); }, m_filter == filter);
        tile->setObjectName(QStringLiteral("zangyo-stat-") + QString::fromLatin1(row.key));
        tiles->addWidget(tile);
    }
    column->addLayout(tiles);

    const QList<kjson::Object> people = shownPeople();
    if (people.isEmpty()) {
        auto *empty = new KEmpty(l("no_results"), KIcons::named(QStringLiteral("timer")));
        empty->setObjectName(QStringLiteral("zangyo-empty"));
        column->addWidget(empty);
    }
    int index = 0;
    for (const kjson::Object &person : people)
        column->addWidget(personCard(person, index++));
    column->addStretch(1);
    return page;
}

} // namespace area::field_pages
