#include "screens/organisation/masters_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/organisation_palette.h"
#include "screens/organisation/organisation_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_row.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace orgpage {

void open(const OrgDestination &destination)
{
    // "none" is no screen: the dispatcher would take it for the notifications.
    if (destination.route == u"none")
        return;
    kDetach(KNav::instance().open(destination.route, destination.params),
            QStringLiteral("opening an organisation page link"));
}

QList<KStat> statChips(const kjson::Object &holder,
                       const std::function<std::optional<QColor>(const QString &)> &colourOf)
{
    return statChips(OrgStat::listOf(holder), colourOf);
}

QList<KStat> statChips(const QList<OrgStat> &stats,
                       const std::function<std::optional<QColor>(const QString &)> &colourOf)
{
    QList<KStat> out;
    out.reserve(stats.size());
    for (const OrgStat &stat : stats) {
        KStat chip;
        chip.label = stat.label;
        chip.value = stat.value;
        chip.color = colourOf(stat.key);
        out.append(std::move(chip));
    }
    return out;
}

} // namespace orgpage

namespace masters {

int columns(int width)
{
    return width >= 1200 ? 4 : width >= 900 ? 3 : width >= 560 ? 2 : 1;
}

int padding(int width)
{
    return width >= 900 ? 18 : 10;
}

double cardWidth(int inner, int columns)
{
    const int n = std::max(1, columns);
    return std::max(0.0, double(inner - (n - 1) * 12) / n);
}

QColor tone(qsizetype position)
{
    const auto &tones = orgpal::kMasterTones;
    return tones[std::size_t(std::max<qsizetype>(0, position) % qsizetype(tones.size()))];
}

} // namespace masters

namespace {

constexpr int kPad = 14;
constexpr int kStripe = 4;
constexpr int kBadge = 38;

QFont titleFont()
{
    return KKitStyle::font(organisation_type::kTitleFontPx, QFont::ExtraBold);
}
QFont descriptionFont()
{
    return KKitStyle::font(organisation_type::kDescriptionFontPx);
}
QFont countFont()
{
    return KKitStyle::font(organisation_type::kCountFontPx, QFont::ExtraBold);
}
QFont countLabelFont()
{
    return KKitStyle::font(organisation_type::kCountLabelFontPx);
}

} // namespace

MastersCard::MastersCard(const MastersEntry &card, QColor tone, QWidget *parent)
    : KTappable(parent), m_tone(tone)
{
    m_icon = KIcons::of(card.icon, tone);
    m_title = card.title;
    m_description = card.description;
    m_count = card.count;
    m_countLabel = card.countLabel;
    m_native = card.native;
    setObjectName(QStringLiteral("ms_card_") + card.url);
    setAccessibleName(m_title);
    setAccessibleDescription(m_description);
    // The grid sets the card's width (`setCardWidth`); it may shrink with the window.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

void MastersCard::setCardWidth(int width)
{
    if (width == m_width)
        return;
    m_width = std::max(60, width);
    updateGeometry();
}

int MastersCard::heightFor(int width) const
{
    const int inner = width - 2 * kPad;
    const qsizetype lines =
        KRecordRowPaint::elidedLines(m_description, descriptionFont(), inner, 3).size();
    const int descHeight = int(lines) * QFontMetrics(descriptionFont()).lineSpacing();
    const int countHeight = QFontMetrics(countFont()).height();
    return kStripe + kPad + kBadge + (lines > 0 ? 8 + descHeight : 0) + 8 + countHeight + kPad;
}

QSize MastersCard::sizeHint() const
{
    return {m_width, heightFor(m_width)};
}

QSize MastersCard::minimumSizeHint() const
{
    return {60, heightFor(m_width)};
}

QPainterPath MastersCard::tapShape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    return path;
}

void MastersCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    p.fillPath(shape, KRole::kSurface);
    p.save();
    p.setClipPath(shape);
    p.fillRect(QRectF(0, 0, width(), kStripe), m_tone);
    p.restore();
    p.setPen(QPen(orgpal::kCardLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    const int inner = width() - 2 * kPad;
    int y = kStripe + kPad;
    const QRectF badge(kPad, y, kBadge, kBadge);
    p.setPen(Qt::NoPen);
    p.setBrush(KKitStyle::withAlpha(m_tone, 0.12));
    p.drawRoundedRect(badge, 10, 10);
    KKitStyle::paintIcon(p, badge.adjusted(10, 10, -10, -10), m_icon, m_tone);

    const int markSide = 18;
    const QRectF mark(width() - kPad - markSide, y + (kBadge - markSide) / 2.0, markSide, markSide);
    if (m_native)
        KKitStyle::paintChevron(p, mark.adjusted(3, 3, -3, -3), Qt::RightArrow, orgpal::kMuted);
    else
        KKitStyle::paintIcon(p, mark, KKitStyle::icon(QStringLiteral("open_in_new")),
                             orgpal::kMuted);

    const QFont title = titleFont();
    p.setFont(title);
    p.setPen(orgpal::kInk);
    const int titleLeft = kPad + kBadge + 10;
    const int titleWidth = int(mark.left()) - 8 - titleLeft;
    const QStringList titleLines =
        KRecordRowPaint::elidedLines(m_title, title, std::max(10, titleWidth), 2);
    const int titleLine = QFontMetrics(title).lineSpacing();
    int ty = y + (kBadge - int(titleLines.size()) * titleLine) / 2;
    for (const QString &line : titleLines) {
        p.drawText(QRect(titleLeft, ty, titleWidth, titleLine), Qt::AlignLeft | Qt::AlignVCenter,
                   line);
        ty += titleLine;
    }
    y += kBadge;

    const QStringList lines =
        KRecordRowPaint::elidedLines(m_description, descriptionFont(), inner, 3);
    if (!lines.isEmpty()) {
        y += 8;
        p.setFont(descriptionFont());
        p.setPen(orgpal::kMuted);
        const int spacing = QFontMetrics(descriptionFont()).lineSpacing();
        for (const QString &line : lines) {
            p.drawText(QRect(kPad, y, inner, spacing), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += spacing;
        }
    }
    y += 8;
    const QFontMetrics countMetrics(countFont());
    p.setFont(countFont());
    p.setPen(m_tone);
    const int countWidth = countMetrics.horizontalAdvance(m_count);
    p.drawText(QPoint(kPad, y + countMetrics.ascent()), m_count);
    if (!m_countLabel.isEmpty()) {
        p.setFont(countLabelFont());
        p.setPen(orgpal::kMuted);
        const QFontMetrics labelMetrics(countLabelFont());
        const int left = kPad + countWidth + 6;
        p.drawText(QPoint(left, y + countMetrics.ascent()),
                   labelMetrics.elidedText(m_countLabel, Qt::ElideRight,
                                           std::max(0, width() - kPad - left)));
    }
    paintFeedback(p);
}

OrgPageScreenBase::OrgPageScreenBase(const QString &name, const QString &key, QWidget *parent)
    : KScreen(parent)
{
    setObjectName(name);
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame = kScreenFrame(this, key);
    m_frame.loading->setObjectName(key + QStringLiteral("-loading"));
}

MastersScreen::MastersScreen(QWidget *parent)
    : OrgPageScreen(QStringLiteral("MastersScreen"), QStringLiteral("masters"),
                    area::organisation::endpoints::kMastersPage, QStringLiteral("mod_masters"),
                    parent)
{
    render();
}

QList<MastersCard *> MastersScreen::cards() const
{
    return m_grid ? m_grid->findChildren<MastersCard *>(Qt::FindDirectChildrenOnly)
                  : QList<MastersCard *>();
}

void MastersScreen::render()
{
    m_frame.bar->setTitle(title());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    const MastersPage &page = *m_page;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("masters-content"));
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);
    m_column = column;

    QList<KStat> stats;
    for (qsizetype i = 0; i < page.metrics.size(); ++i) {
        KStat stat;
        stat.label = page.metrics[i].label;
        stat.value = page.metrics[i].value;
        if (i > 0)
            stat.color = masters::tone(i);
        stats.append(std::move(stat));
    }
    auto *chips = new KStatChips(stats);
    chips->setObjectName(QStringLiteral("masters-metrics"));

    KPageHeroParams hero;
    hero.icon = KIcons::of(u"fas fa-layer-group", KRole::kOnAccent, QStringLiteral("layers"));
    hero.accent = KTone::kNavy;
    hero.title = page.title;
    hero.subtitle = page.subtitle;
    hero.bottom = chips;
    auto *heroView = new KPageHero(std::move(hero));
    heroView->setObjectName(QStringLiteral("masters-hero"));
    column->addWidget(heroView);
    column->addSpacing(12);

    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("masters-actions"));
    auto *actionFlow = new KFlowLayout(actions, 8, 8);
    actionFlow->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < page.actions.size(); ++i) {
        const MastersAction &item = page.actions[i];
        KHeroAction action{item.label, KIcons::of(item.icon, KRole::kText, QStringLiteral("add")),
                           [to = item.to] { orgpage::open(to); }, KActionKind::Outline};
        auto *button = new KActionButton(std::move(action));
        button->setObjectName(QStringLiteral("masters-action-%1").arg(i));
        actionFlow->addWidget(button);
    }
    column->addWidget(actions);
    column->addSpacing(12);

    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("masters-grid"));
    auto *flow = new KFlowLayout(grid, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < page.cards.size(); ++i) {
        auto *card = new MastersCard(page.cards[i], masters::tone(i), grid);
        connect(card, &QAbstractButton::clicked, card,
                [to = page.cards[i].to] { orgpage::open(to); });
        flow->addWidget(card);
    }
    m_grid = grid;
    grid->installEventFilter(this);
    column->addWidget(grid);
    column->addSpacing(8);

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("masters-web"));
    column->addWidget(web);
    column->addStretch(1);

    m_frame.showContent(content);
    m_columns = 0;
    relayout();
}

void MastersScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    relayout();
}

void MastersScreen::relayout()
{
    if (!m_column)
        return;
    const int body = width();
    m_columns = masters::columns(body);
    m_padding = masters::padding(body);
    m_column->setContentsMargins(m_padding, m_padding, m_padding, m_padding);
    placeCards();
}

bool MastersScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::Resize)
        placeCards();
    return KScreen::eventFilter(watched, event);
}

void MastersScreen::placeCards()
{
    if (!m_grid || m_columns <= 0)
        return;
    // The grid's own width: a scroll bar that takes room leaves it a little less than the body.
    const int inner = m_grid->width() > 1 ? m_grid->width() : width() - 2 * m_padding;
    const double cell = masters::cardWidth(inner, m_columns);
    for (MastersCard *card : cards())
        card->setCardWidth(int(std::floor(cell)));
}
