/*
 * Shows a read-only finance page from a single server answer. A load clears the view, awaits the
 * request, stores the parsed page in m_data and has render() build a new widget tree from it. The
 * card and list builders read m_data directly, so they may run only after a load has filled it.
 * The approvals card is the one part wired here to a handler, which opens the approvals screen for
 * purchases.
 */
#include "screens/receivables/finance_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/approvals/model/approvals_args.h"
#include "screens/receivables/model/endpoints.h"
#include "screens/receivables/receivables_palette.h"
#include "screens/receivables/receivables_type.h"
#include "screens/receivables/rv_parts.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/kpi.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

// ---- key figure

KKpiTile *financeBox(const QString &label, double amount, qint64 count, const QColor &color)
{
    const QFont small = KKitStyle::font(receivables_type::kFinanceBoxPx);
    const QFont big = KKitStyle::font(receivables_type::kFinanceBoxBoldPx, QFont::Bold);
    // Each line gives its text, font, colour, height and the gap below it; the heights and gaps
    // here are counted again in the total size further down.
    KKpiStack stack;
    // Bar, label, amount and count with their gaps inside 12 px of padding.
    stack.lines = {{label, small, finpal::kGrey, 16, 4},
                   {kYen(amount), big, color, 22, 2},
                   {QString::number(count), small, finpal::kGrey, 16, 0, true}};
    stack.ground = KTheme::kSurface;
    stack.line = finpal::kBorder;
    stack.radius = 12;
    stack.pad = 12;
    stack.marker = {28, 4};
    stack.markerRadius = 2;
    stack.markerColor = color;
    // The text starts below the padding, the 4 px marker and an 8 px gap, at 24 px.
    stack.top = 12 + 4 + 8;
    // The height is the sum of every part from top to bottom: 24 above the text, 16 + 4 for the
    // label, 22 + 2 for the amount, 16 for the count and 12 of padding, 96 px in all. The vertical
    // policy is fixed, so a changed line height or gap must be changed here too.
    stack.size = {120, 12 + 4 + 8 + 16 + 4 + 22 + 2 + 16 + 12};
    stack.minimum = {60, 0};
    // Ignoring the preferred width lets boxes in a row share it evenly, whatever their amounts; 60
    // px is the least a box shrinks to.
    stack.policy = {QSizePolicy::Ignored, QSizePolicy::Fixed};
    return new KKpiTile(std::move(stack));
}

// ---- screen

FinanceScreen::FinanceScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("FinanceScreen"));
    setAutoFillBackground(true);
    // load() gives up the old page before it asks for a new one, so a failed reload has no earlier
    // content to leave on show.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame = kScreenFrame(this, QStringLiteral("finance"));
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_finance")));
}

QString FinanceScreen::dueLabel(const QString &dueDate)
{
    // Ten characters is the length of a date such as 2031-04-09. Anything shorter, an empty date
    // included, gives an empty label; a full one loses its year and dash and becomes 04/09.
    if (dueDate.size() < 10)
        return {};
    QString out = dueDate.mid(5);
    out.replace(u'-', u'/');
    return out;
}

QCoro::Task<void> FinanceScreen::load(KLoadTicket ticket)
{
    // Each load shows the loading view until its answer; the old page does not stay.
    m_frame.showLoading();
    loadCycle().setHasContent(false);
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::receivables::endpoints::kFinance.url());
    const kjson::Object answer = co_await std::move(request);
    // The ticket can lapse while the request is awaited. It is tested before m_data or any widget
    // is touched, so a late answer is dropped without overwriting newer state.
    if (!ticket)
        co_return;
    m_data = FinancePage::fromJson(answer);
    render();
}

void FinanceScreen::render()
{
    // Dereferenced without a check: load() sets m_data right before the call, and any new caller
    // must make sure of the same.
    const FinancePage &data = *m_data;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("finance-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("account_balance_wallet"), finpal::kAccent);
    hero.title = S::t(QStringLiteral("mod_finance"));
    hero.subtitle = S::t(QStringLiteral("fin_readonly"));
    hero.accent = finpal::kAccent;
    hero.softIcon = true;
    auto *head = new KPageHero(hero);
    head->setObjectName(QStringLiteral("finance-hero"));
    column->addWidget(head);

    // The card is null when there is nothing to show about approvals, and the column then closes
    // up without a gap.
    if (QWidget *card = approvalsCard())
        column->addWidget(card);

    auto *boxes = new QWidget;
    boxes->setObjectName(QStringLiteral("finance-boxes"));
    auto *row = new QHBoxLayout(boxes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    // The key only forms the object name, such as finance-box-next_7, while the label is looked up
    // as a translation key.
    const struct {
        const char *key;
        const char *label;
        QColor color;
        FinanceFigure figure;
    } figures[] = {{"overdue", "fin_overdue", finpal::kOverdue, data.overdue},
                   {"next_7", "fin_next7", finpal::kSoon, data.next7},
                   {"next_30", "fin_next30", finpal::kLater, data.next30}};
    for (const auto &figure : figures) {
        auto *box = financeBox(S::t(QString::fromLatin1(figure.label)), figure.figure.amount,
                               figure.figure.count, figure.color);
        box->setObjectName(QStringLiteral("finance-box-") + QString::fromLatin1(figure.key));
        row->addWidget(box, 1);
    }
    column->addWidget(boxes);

    column->addWidget(new KSectionTitle(S::t(QStringLiteral("fin_upcoming"))));
    column->addWidget(upcoming());

    // The button itself decides whether it is offered, so it has to be built first. A rejected one
    // has no parent yet that would free it, hence the explicit delete.
    auto *web = new KOpenWebButton(data.webUrl);
    web->setObjectName(QStringLiteral("finance-web"));
    if (web->isOffered())
        column->addWidget(web);
    else
        delete web;
    // Takes up the spare height so that the sections stay together at the top.
    column->addStretch(1);
    m_frame.showContent(content);
}

QWidget *FinanceScreen::approvalsCard()
{
    const qint64 pending = m_data->approvalsPending;
    // The card also appears with nothing pending, as long as the hub's counts have a purchase
    // entry; without that entry, a count of 0 gives no card.
    if (pending < 1 && !KHub::instance().approvalCounts().contains(QStringLiteral("purchase")))
        return nullptr;
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceM);
    auto *cart = new KIconView(KIcons::named(QStringLiteral("shopping_cart"), finpal::kLater), 22,
                               finpal::kLater);
    row->addWidget(cart);
    QLabel *label =
        kKitText(S::t(QStringLiteral("fin_purchase_pending")),
                 receivables_type::kApprovalsCardLabelDemiBoldPx, QFont::DemiBold, KTheme::kText);
    row->addWidget(label, 1);
    // The count is capped before it is narrowed to int: 3,000,000,000 shows as 2,147,483,647
    // instead of wrapping to a negative number.
    auto *badge = kCountBadge(int(std::min<qint64>(pending, INT_MAX)), finpal::kOverdue);
    badge->setObjectName(QStringLiteral("finance-approvals-badge"));
    // Hidden when the card is there only because of the hub's entry, so no badge with 0 is shown.
    badge->setVisible(pending >= 1);
    row->addWidget(badge);
    row->addWidget(new KIconView(KIcons::named(QStringLiteral("chevron_right"), finpal::kGrey), 20,
                                 finpal::kGrey));
    auto *card = new KCard(body, QMargins(14, 14, 14, 14), true);
    card->setObjectName(QStringLiteral("finance-approvals"));
    card->setAccessibleName(S::t(QStringLiteral("fin_purchase_pending")));
    connect(card, &QAbstractButton::clicked, this, [this] { openApprovals(); });
    return card;
}

QWidget *FinanceScreen::upcoming()
{
    const QList<FinanceUpcoming> &items = m_data->upcoming;
    // An empty list returns the placeholder by itself, without the card that frames the rows.
    if (items.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("fin_empty")),
                                 KIcons::named(QStringLiteral("payments"), KTheme::kMuted));
        empty->setObjectName(QStringLiteral("finance-empty"));
        return empty;
    }
    auto *list = new QWidget;
    auto *col = new QVBoxLayout(list);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(KTheme::kSpaceM);
    for (const FinanceUpcoming &item : items) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("finance-upcoming-row"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceM);
        QLabel *due = kKitText(dueLabel(item.dueDate), receivables_type::kUpcomingDueBoldPx,
                               QFont::Bold, finpal::kLater);
        due->setObjectName(QStringLiteral("finance-due"));
        due->setWordWrap(false);
        // Every row reserves the width of a month and day in the label's own font, so the names
        // still line up when a row's date label is empty.
        due->setMinimumWidth(QFontMetrics(due->font()).horizontalAdvance(QStringLiteral("00/00")));
        row->addWidget(due);
        auto *texts = new QWidget;
        auto *textCol = new QVBoxLayout(texts);
        textCol->setContentsMargins(0, 0, 0, 0);
        textCol->setSpacing(2);
        auto *counterpart =
            new RvElidedLine(item.counterpart, receivables_type::kUpcomingCounterpartDemiBoldPx,
                             QFont::DemiBold, KTheme::kText);
        counterpart->setObjectName(QStringLiteral("finance-counterpart"));
        textCol->addWidget(counterpart);
        auto *title = new RvElidedLine(item.title, receivables_type::kUpcomingTitleNormalPx,
                                       QFont::Normal, finpal::kGrey);
        title->setObjectName(QStringLiteral("finance-title"));
        textCol->addWidget(title);
        // The texts take the remaining width and are elided when it runs short, while the date and
        // the amount stay on one line.
        row->addWidget(texts, 1);
        QLabel *amount = kKitText(kYen(item.amount), receivables_type::kUpcomingAmountBoldPx,
                                  QFont::Bold, KTheme::kText);
        amount->setObjectName(QStringLiteral("finance-amount"));
        amount->setWordWrap(false);
        row->addWidget(amount);
        col->addWidget(line);
    }
    auto *card = new KCard(list);
    card->setObjectName(QStringLiteral("finance-upcoming"));
    return card;
}

void FinanceScreen::openApprovals()
{
    QWidget *screen = kMakeScreen(ApprovalsArgs{QStringLiteral("purchase")});
    // With no screen made for these arguments, the tap does nothing.
    if (!screen)
        return;
    // The navigator that holds this screen is preferred, and the application-wide one serves when
    // there is none. The push is detached in both cases, so the click handler returns without
    // waiting for it.
    if (KNavigator *navigator = KNavigator::of(this))
        kDetach(navigator->push(screen), QStringLiteral("finance approvals"));
    else
        kDetach(KNav::instance().push(screen), QStringLiteral("finance approvals"));
}
