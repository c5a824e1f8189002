/*
 * Shows one month of payment statements and lets the user stamp or return the ones that wait for
 * them. An answer from the server is parsed by readPage into m_page, and buildPage draws from that
 * value. Tapped rows come back as text keys to openKey, which leads to openStatement or openInbox
 * and from there to a detail screen holding its own copies. The detail hands a decision back to
 * the list's act, which asks, posts and then reloads. Coroutines suspend in between, so screens
 * are held through QPointer and checked again after a wait.
 */
#include "screens/management/payments_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/management/management_palette.h"
#include "screens/management/v19_decision.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDate>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace area::management {

namespace payments_view {

namespace pal = management_palette;

constexpr qreal kAmountPx = 26;
constexpr qreal kHeadlinePx = 14;
// Row keys are a prefix and a number, taken apart again in openKey. The number after pay-row- is a
// statement id, the one after pay-inbox- a position in the page's inbox.
const QString kStatementPrefix = QStringLiteral("pay-row-");
const QString kInboxPrefix = QStringLiteral("pay-inbox-");

// The switch has no default label, so a compiler can warn when a new state is left out. Other, and
// a value outside the enum, end at the neutral colour.
QColor stateColour(PaymentState state)
{
    switch (state) {
    case PaymentState::Approved:
        return pal::kApproved;
    case PaymentState::Pending:
        return pal::kWaiting;
    case PaymentState::Returned:
        return pal::kReturned;
    case PaymentState::Other:
        break;
    }
    return pal::kNeutral;
}

// A missing loan changes only the colour, of icon and chip alike; the icon still tells a vehicle
// loan from the rest.
KMetaChipData loanChip(const PaymentLoan &loan)
{
    const QColor colour = loan.missing ? pal::kReturned : pal::kPaymentsAccent;
    const QString icon =
        loan.vehicle ? QStringLiteral("directions_car") : QStringLiteral("credit_card");
    return KMetaChipData{loan.label, KIcons::named(icon, colour), colour};
}

/// The workflow chip (when named) and the loan chips, in that order.
QList<KMetaChipData> statementChips(const PaymentStatement &item)
{
    // The result is empty for a statement with no workflow label and no loans, which the detail
    // screen tests before it makes a chip row.
    QList<KMetaChipData> chips;
    if (!item.wfLabel.isEmpty())
        chips.append(KMetaChipData{item.wfLabel, {}, item.wfColor});
    for (const PaymentLoan &loan : item.loans)
        chips.append(loanChip(loan));
    return chips;
}

/// Amber while the user's stamp waits, else the workflow's colour, else the light line grey.
QColor stripeOf(const PaymentStatement &item)
{
    if (item.canDecide())
        return pal::kWaiting;
    return item.wfStripe.value_or(pal::kFieldLine);
}

// Gives the two decision buttons their keys: "return" becomes "payment-return".
QString decisionKey(const QString &key)
{
    return QStringLiteral("payment-") + key;
}

} // namespace payments_view

using namespace payments_view;

// ---- the month list

PaymentsScreen::PaymentsScreen(QString month, qint64 view, QWidget *parent)
    : V19Data(
          QStringLiteral("payments"), S::t(QStringLiteral("mod_payments")), paymentsEndpoint(),
          [&month] {
              // This runs while the base class is being built, before m_month exists, so it reads
              // the parameter. The same paymentsMonthOf call fills m_month below, which keeps the
              // query and the member in step. An empty result leaves the key out of the query.
              kjson::Object query;
              const QString asked = paymentsMonthOf(month);
              if (!asked.isEmpty())
                  query["month"] = kjson::jstr(asked);
              return query;
          }(),
          parent),
      m_month(paymentsMonthOf(month)), m_view(view)
{
    setObjectName(QStringLiteral("PaymentsScreen"));
}

// The page is stored before maybeOpen runs, because maybeOpen reads m_page without testing it.
void PaymentsScreen::readPage(const kjson::Object &answer)
{
    m_page = PaymentsPage::fromJson(answer);
    maybeOpen();
}

void PaymentsScreen::maybeOpen()
{
    // The statement given to the screen is looked for once, on the first page only.
    if (m_opened || m_view <= 0)
        return;
    // Set before the lookup, so an id that is not on this page is not searched for again when
    // another month loads.
    m_opened = true;
    const PaymentStatement *found = m_page->statement(m_view);
    if (!found)
        return;
    // After the page has been drawn.
    QTimer::singleShot(0, this, [this, statement = *found] {
        // The lambda carries a copy of the statement, since a pointer into m_page would dangle if
        // a new page replaced it before the timer fires. With the screen as the timer's context,
        // the call is dropped when the screen is gone.
        kDetach(openItem(statement), QStringLiteral("payments-view"));
    });
}

void PaymentsScreen::stepMonth(int delta)
{
    // Steps from the month the page shows and not from m_month, which is empty as long as the
    // server chose the month.
    const QString shown = m_page ? m_page->month : QString();
    // Kept as well as sent, because act puts m_month into the decision it posts.
    m_month = v19shiftMonth(shown, delta, QDate::currentDate());
    kjson::Object query;
    query["month"] = kjson::jstr(m_month);
    restartWith(std::move(query));
}

void PaymentsScreen::openInbox(qsizetype index)
{
    // The index was read back from a row key, so it is checked against the inbox of the page held
    // now.
    if (!m_page || index < 0 || index >= m_page->inbox.size())
        return;
    const PaymentWaiting entry = m_page->inbox.at(index);
    // An entry without a month counts as one of the month shown. With 2024-05 on screen, an entry
    // of 2024-04 loads that month, while one of 2024-05 or with no month goes on to openStatement.
    if (!entry.month.isEmpty() && entry.month != m_page->month) {
        // Another month: that month loads, and nothing opens.
        m_month = entry.month;
        kjson::Object query;
        query["month"] = kjson::jstr(m_month);
        restartWith(std::move(query));
        return;
    }
    // When the id is not among the page's statements, openStatement finds nothing and the tap has
    // no effect.
    openStatement(entry.statementId);
}

void PaymentsScreen::openStatement(qint64 id)
{
    if (!m_page)
        return;
    // The statement is passed by value, so the coroutine keeps its own copy and does not depend on
    // this pointer after it first suspends.
    if (const PaymentStatement *found = m_page->statement(id))
        kDetach(openItem(*found), QStringLiteral("payments-open"));
}

// Both record lists send their taps here. "pay-row-42" opens statement 42 and "pay-inbox-0" the
// first inbox entry; a key with neither prefix is ignored. Text that is no number becomes 0 in
// toLongLong.
void PaymentsScreen::openKey(const QString &key)
{
    if (key.startsWith(kStatementPrefix)) {
        openStatement(key.mid(kStatementPrefix.size()).toLongLong());
        return;
    }
    if (key.startsWith(kInboxPrefix))
        openInbox(key.mid(kInboxPrefix.size()).toLongLong());
}

QCoro::Task<void> PaymentsScreen::openItem(PaymentStatement statement)
{
    if (!m_page)
        co_return;
    // The detail gets copies of the page and the statement, as a reload can replace m_page while
    // the detail is open. The last argument is the owner that runs decisions, not the Qt parent,
    // which stays null here.
    auto *detail = new PaymentDetailScreen(*m_page, std::move(statement), this);
    QCoro::Task<QVariant> pushing = KNav::instance().push(detail);
    // No member is used after this wait, so the screen may be gone by the time it ends.
    co_await std::move(pushing);
    // Closing the detail without a decision does not reload the list.
}

QWidget *PaymentsScreen::buildPage()
{
    // Before the first answer an empty page stands in. The copy is needed only while building: the
    // handlers connected below are member functions that read m_page afresh.
    const PaymentsPage page = m_page.value_or(PaymentsPage());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("payments-content"));
    QVBoxLayout *column = v19PageColumn(content);

    auto *stats = new KStatChips(
        {KStat{S::t(QStringLiteral("v19_total")), QString::number(page.total), {}, {}, {}, false},
         KStat{page.month, page.totalAmountLabel, pal::kPaymentsAccent, {}, {}, false}});
    stats->setObjectName(QStringLiteral("payments-stats"));
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("receipt_long"), KTheme::kSurface);
    hero.title = page.title;
    hero.subtitle = page.stages();
    hero.accent = pal::kPaymentsAccent;
    hero.bottom = stats;
    auto *head = new KPageHero(std::move(hero));
    head->setObjectName(QStringLiteral("payments-hero"));
    column->addWidget(head);

    // With nothing waiting, the whole panel is left out, title and count included.
    if (!page.inbox.isEmpty()) {
        QList<KRecordRowData> rows;
        for (qsizetype i = 0; i < page.inbox.size(); ++i) {
            const PaymentWaiting &waiting = page.inbox.at(i);
            KRecordRowData row;
            // The position is used instead of the statement id because openInbox also needs the
            // entry's month, and the statement may not be on this page at all.
            row.key = kInboxPrefix + QString::number(i);
            row.title = waiting.responsible;
            row.subtitle = waiting.subtitle;
            row.chips = {KMetaChipData{waiting.stageLabel, {}, pal::kWaiting}};
            row.trailing = waiting.amountLabel;
            row.stripe = pal::kWaiting;
            row.tappable = true;
            rows.append(std::move(row));
        }
        auto *list = new KRecordList(std::move(rows));
        list->setObjectName(QStringLiteral("payments-inbox-list"));
        connect(list, &KRecordList::activated, this, &PaymentsScreen::openKey);
        KPanelParams panel;
        // The count stands beside the title as a badge: over it, a lone number read as a
        // stray caption.
        KChipLabel *count = kCountBadge(int(page.inbox.size()), pal::kWaiting);
        count->setObjectName(QStringLiteral("payments-inbox-count"));
        panel.trailing = count;
        panel.title = page.labels["inbox"];
        panel.icon = KIcons::named(QStringLiteral("approval"), pal::kWaiting);
        panel.accent = pal::kWaiting;
        panel.child = list;
        auto *inbox = new KPanel(std::move(panel));
        inbox->setObjectName(QStringLiteral("payments-inbox"));
        column->addWidget(inbox);
    }

    // Placed outside the empty check below, so the user can step away from a month without
    // statements.
    auto *month = new V19MonthRow(QStringLiteral("payments"), page.month);
    connect(month, &V19MonthRow::stepped, this, &PaymentsScreen::stepMonth);
    column->addWidget(month);

    if (page.items.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("v18_empty")),
                                 KIcons::named(QStringLiteral("receipt_long"), pal::kNeutral));
        empty->setObjectName(QStringLiteral("payments-empty"));
        column->addWidget(empty);
    } else {
        QList<KRecordRowData> rows;
        rows.reserve(page.items.size());
        for (const PaymentStatement &item : page.items) {
            KRecordRowData row;
            row.key = kStatementPrefix + QString::number(item.id);
            row.title = item.responsible;
            row.subtitle = item.date;
            row.chips = statementChips(item);
            // The approval chip comes last, after the workflow and loan chips. The detail shows
            // the same label as a headline instead, which is why statementChips does not add it.
            if (!item.paLabel.isEmpty())
                row.chips.append(KMetaChipData{item.paLabel, {}, stateColour(item.paState)});
            row.trailing = item.amountLabel;
            row.stripe = stripeOf(item);
            row.tappable = true;
            rows.append(std::move(row));
        }
        auto *list = new KRecordList(std::move(rows));
        list->setObjectName(QStringLiteral("payments-list"));
        connect(list, &KRecordList::activated, this, &PaymentsScreen::openKey);
        column->addWidget(list);
    }

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("payments-web"));
    column->addWidget(web);
    column->addStretch(1);
    return content;
}

// Runs on the list although the detail starts it. The order is ask, post, reload, and a false
// result means the list was not reloaded by this call.
QCoro::Task<bool> PaymentsScreen::act(PaymentStatement statement, bool approve)
{
    // The screen can be destroyed while the coroutine is suspended. The guard is tested after each
    // wait, before a member is touched.
    QPointer<PaymentsScreen> guard(this);
    const V19Labels labels = m_page ? m_page->labels : V19Labels();
    const QString label = labels[approve ? "stamp" : "return"];
    const QString hint = approve ? QString() : labels["return_reason"];
    const QString title = label + QStringLiteral(" — ") + statement.responsible;
    const QColor colour = approve ? pal::kApproved : pal::kReturnAction;
    QCoro::Task<std::optional<QString>> asking =
        v19Decision(this, colour, label, hint, title, !approve);
    const std::optional<QString> reason = co_await std::move(asking);
    // Only a missing value stops here. An empty reason is still a value and goes on to the post.
    if (!guard || !reason)
        co_return false;
    PaymentDecision decision;
    decision.approve = approve;
    decision.approvalId = statement.myApprovalId;
    decision.reason = *reason;
    // This is the month asked for, so it is empty while the server chose the month.
    decision.month = m_month;
    // The address and the body are locals of the coroutine, so they live on in its frame until the
    // post has answered.
    const QString url = path();
    const kjson::Object body = decision.toJson();
    QCoro::Task<bool> posting = v19PostDecision(this, url, body);
    const bool done = co_await std::move(posting);
    if (!guard || !done)
        co_return false;
    // The list behind the detail loads afresh.
    restart();
    co_return true;
}

// ---- one statement

PaymentDetailScreen::PaymentDetailScreen(PaymentsPage page, PaymentStatement statement,
                                         PaymentsScreen *owner, QWidget *parent)
    : QWidget(parent), m_page(std::move(page)), m_statement(std::move(statement)), m_owner(owner)
{
    // The whole screen is built once, here, from the copies it was given; no later step redraws
    // its content.
    setObjectName(QStringLiteral("PaymentDetailScreen"));
    // A plain QWidget does not paint its background by default, so what lies behind could show
    // through.
    setAutoFillBackground(true);
    const KPageFrame frame = kPageFrame(this, QStringLiteral("payment"));
    frame.bar->setTitle(m_statement.responsible);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("payment-content"));
    QVBoxLayout *column = v19PageColumn(content);

    auto *body = new QWidget;
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(KTheme::kSpaceM);
    auto *amount = new KKitLabel(m_statement.amountLabel, kAmountPx, QFont::ExtraBold, pal::kInk);
    amount->setObjectName(QStringLiteral("payment-amount"));
    amount->setWordWrap(true);
    amount->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(amount);

    const QList<KMetaChipData> chipData = statementChips(m_statement);
    // Without chips no row is made, since an empty widget would still take up spacing in the
    // column.
    if (!chipData.isEmpty()) {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("payment-chips"));
        // Uses the stamp chain's gap in both directions, so chips and stamps are spaced alike.
        auto *flow = new KFlowLayout(chips, V19StampChain::kGap, V19StampChain::kGap);
        for (const KMetaChipData &data : chipData)
            flow->addWidget(kMetaChip(data));
        inner->addWidget(chips);
    }
    if (!m_statement.paLabel.isEmpty()) {
        auto *headline = new KKitLabel(m_statement.paLabel, kHeadlinePx, QFont::Bold,
                                       stateColour(m_statement.paState));
        headline->setObjectName(QStringLiteral("payment-headline"));
        headline->setWordWrap(true);
        inner->addWidget(headline);
    }
    // make can return null, and then no chain is added.
    if (V19StampChain *chain = V19StampChain::make(m_statement.steps))
        inner->addWidget(chain);
    for (const PaymentComment &comment : m_statement.comments) {
        auto *alert =
            new KAlert(comment.name + QStringLiteral(": ") + comment.comment, pal::kReturned,
                       KIcons::named(QStringLiteral("undo"), pal::kReturned));
        alert->setObjectName(QStringLiteral("payment-comment"));
        inner->addWidget(alert);
    }
    KPanelParams panel;
    panel.eyebrow = m_statement.date;
    panel.title = m_statement.title;
    panel.child = body;
    auto *card = new KPanel(std::move(panel));
    card->setObjectName(QStringLiteral("payment-panel"));
    column->addWidget(card);

    // Without a decision to take, m_decisions stays null, which setDeciding allows for.
    if (m_statement.canDecide()) {
        m_decisions = new V19DecisionRow({decisionKey(QStringLiteral("return")),
                                          m_page.labels["return"], QStringLiteral("undo")},
                                         {decisionKey(QStringLiteral("stamp")),
                                          m_page.labels["stamp"], QStringLiteral("verified")});
        m_decisions->setObjectName(QStringLiteral("payment-decisions"));
        connect(m_decisions, &V19DecisionRow::chosen, this, &PaymentDetailScreen::decide);
        column->addWidget(m_decisions);
    }

    auto *web = new KOpenWebButton(m_statement.webUrl);
    web->setObjectName(QStringLiteral("payment-web"));
    column->addWidget(web);
    column->addStretch(1);
    frame.scroll->setWidget(content);
}

// Public, so it repeats the canDecide test and does not rely on the buttons being absent.
// m_deciding turns away a second decision while one runs, and m_owner is null once the list has
// been destroyed.
void PaymentDetailScreen::decide(bool approve)
{
    if (!m_statement.canDecide() || m_deciding || !m_owner)
        return;
    // Must come before act is called: a QCoro task starts running at the call itself, so the row
    // has to be busy by then.
    setDeciding(true);
    kDetach(
        v19DecideThenBack(QPointer<PaymentDetailScreen>(this), m_owner->act(m_statement, approve)),
        QStringLiteral("payment-decision"));
}

void PaymentDetailScreen::setDeciding(bool deciding)
{
    // The flag is kept even when there is no button row, because decide relies on it and not on
    // the buttons' state.
    m_deciding = deciding;
    if (m_decisions)
        m_decisions->setBusy(deciding);
}

} // namespace area::management
