/*
 * Shows the invoices of a month, and one invoice with the decision to approve or return it. Both
 * screens keep the parsed answer in `m_page` and rebuild their widgets from it in `buildPage`. The
 * list opens an invoice by a coroutine that waits for the pushed screen and then loads the list
 * again. On the detail a decision runs from `decide` to `act`, which asks for the reason, posts
 * and reloads on success, with `m_deciding` keeping a second decision out meanwhile.
 */
#include "screens/management/invoices_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/management/management_palette.h"
#include "screens/management/model/invoice_args.h"
#include "screens/management/v19_decision.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDate>
#include <QEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace invoices_screen {

constexpr qreal kTotalPx = 26;
// Two prefixes keep the keys of the two lists apart, since the same invoice may stand both among
// those waiting and in the month.
const QString kRowPrefix = QStringLiteral("inv-row-");
const QString kMinePrefix = QStringLiteral("inv-mine-");

} // namespace invoices_screen

// ---- the month list

InvoicesScreen::InvoicesScreen(QWidget *parent)
    : V19Data(QStringLiteral("invoices"), S::t(QStringLiteral("mod_invoices")), invoicesEndpoint(),
              {}, parent)
{
    setObjectName(QStringLiteral("InvoicesScreen"));
}

void InvoicesScreen::readPage(const kjson::Object &answer)
{
    m_page = InvoicesPage::fromJson(answer);
}

// Steps from the month of the page shown, as the server gave it. Before any page there is no such
// month, so an empty string goes in along with today's date.
void InvoicesScreen::stepMonth(int delta)
{
    const QString shown = m_page ? m_page->ym : QString();
    m_month = v19shiftMonth(shown, delta, QDate::currentDate());
    kjson::Object query;
    query["ym"] = kjson::jstr(m_month);
    restartWith(std::move(query));
}

QWidget *InvoicesScreen::buildPage()
{
    namespace pal = management_palette;
    const InvoicesPage page = m_page.value_or(InvoicesPage());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("invoices-content"));
    QVBoxLayout *column = v19PageColumn(content);

    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("request_page"), KTheme::kSurface);
    hero.title = page.title;
    hero.accent = pal::kRequestAccent;
    auto *head = new KPageHero(std::move(hero));
    head->setObjectName(QStringLiteral("invoices-hero"));
    column->addWidget(head);

    // The waiting panel stands above the month row, and without waiting invoices it is left out,
    // title and badge included.
    if (!page.mine.isEmpty()) {
        QList<KRecordRowData> rows;
        for (const InvoiceWaiting &waiting : page.mine) {
            KRecordRowData row;
            row.key = invoices_screen::kMinePrefix + QString::number(waiting.id);
            row.title = waiting.client;
            row.subtitle = waiting.subtitle;
            row.chips = {KMetaChipData{waiting.stageLabel, {}, pal::kWaiting}};
            row.trailing = waiting.total;
            row.stripe = pal::kWaiting;
            row.tappable = true;
            rows.append(std::move(row));
        }
        auto *list = new KRecordList(std::move(rows));
        list->setObjectName(QStringLiteral("invoices-mine-list"));
        // Both lists end in the same handler, which tells their keys apart by the prefix.
        connect(list, &KRecordList::activated, this, &InvoicesScreen::openKey);
        KPanelParams panel;
        // The count stands beside the title as a badge: over it, a lone number read as a
        // stray caption.
        KChipLabel *count = kCountBadge(int(page.mine.size()), pal::kWaiting);
        count->setObjectName(QStringLiteral("invoices-mine-count"));
        panel.trailing = count;
        panel.title = page.mineTitle;
        panel.icon = KIcons::named(QStringLiteral("approval"), pal::kWaiting);
        panel.accent = pal::kWaiting;
        panel.child = list;
        auto *mine = new KPanel(std::move(panel));
        mine->setObjectName(QStringLiteral("invoices-mine"));
        column->addWidget(mine);
    }

    // Drawn for an empty month too, since it is the way on to another month.
    auto *month = new V19MonthRow(QStringLiteral("invoices"), page.ym);
    connect(month, &V19MonthRow::stepped, this, &InvoicesScreen::stepMonth);
    column->addWidget(month);

    if (page.items.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("v18_empty")),
                                 KIcons::named(QStringLiteral("request_page"), pal::kNeutral));
        empty->setObjectName(QStringLiteral("invoices-empty"));
        column->addWidget(empty);
        // The list of the page before must no longer be measured; `fitList` and `eventFilter` both
        // test this pointer first.
        m_list = nullptr;
    } else {
        QList<KRecordRowData> rows;
        rows.reserve(page.items.size());
        for (const InvoiceRow &item : page.items) {
            KRecordRowData row;
            row.key = invoices_screen::kRowPrefix + QString::number(item.id);
            row.title = item.client;
            row.subtitle = item.subtitle;
            row.chips.append(KMetaChipData{item.statusLabel, {}, item.statusColor});
            // The approval and due chips depend on their own texts, so a row carries between one
            // and three chips.
            if (!item.approval.isEmpty())
                row.chips.append(KMetaChipData{
                    item.approval, KIcons::named(QStringLiteral("approval"), pal::kWaiting),
                    pal::kWaiting});
            if (!item.due.isEmpty())
                row.chips.append(KMetaChipData{item.due, {}, std::nullopt});
            row.trailing = item.total;
            row.stripe = item.statusColor;
            row.tappable = true;
            rows.append(std::move(row));
        }
        auto *list = new KRecordListView;
        list->setObjectName(QStringLiteral("invoices-list"));
        // The list gets the full height of its rows, so it has nothing to scroll itself; the page
        // around it does the scrolling.
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setRows(std::move(rows));
        // The filter sits on the viewport because the width of the viewport is what the rows are
        // laid out in.
        list->viewport()->installEventFilter(this);
        connect(list, &KRecordListView::activated, this, &InvoicesScreen::openKey);
        m_list = list;
        column->addWidget(list);
        // The content has not been returned yet and so has no final width. Measuring waits for the
        // event loop, when the layout can have placed the list.
        QTimer::singleShot(0, this, &InvoicesScreen::fitList);
    }

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("invoices-web"));
    column->addWidget(web);
    column->addStretch(1);
    return content;
}

// Fixes the list at the height of its content. It is always called through a zero timer, so the
// list may have gone by then, and the pointer is tested again.
void InvoicesScreen::fitList()
{
    if (m_list)
        m_list->setFixedHeight(m_list->contentHeight());
}

bool InvoicesScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The list shows all its rows and the page scrolls them; a new width measures again.
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // Only the width counts. `fitList` itself changes the height, which sends another resize:
        // from 400x300 to 400x900 is ignored, while from 400 to 360 wide measures again. Without
        // this test each fit would ask for the next one.
        if (resize->size().width() != resize->oldSize().width())
            QTimer::singleShot(0, this, &InvoicesScreen::fitList);
    }
    // The event is passed on in every case, so the list still handles its own resize.
    return V19Data::eventFilter(watched, event);
}

// Takes the keys of both lists: "inv-row-15" and "inv-mine-15" both give 15, so either row opens
// the same invoice.
void InvoicesScreen::openKey(const QString &key)
{
    QString id = key;
    if (id.startsWith(invoices_screen::kRowPrefix))
        id.remove(0, invoices_screen::kRowPrefix.size());
    else if (id.startsWith(invoices_screen::kMinePrefix))
        id.remove(0, invoices_screen::kMinePrefix.size());
    kDetach(open(id.toLongLong()), QStringLiteral("invoices-open"));
}

QCoro::Task<void> InvoicesScreen::open(qint64 id)
{
    // The list screen may be destroyed while the invoice is open; the guard is what allows
    // `restart` to be called after the wait.
    QPointer<InvoicesScreen> guard(this);
    QCoro::Task<QVariant> pushing = kPushScreen(InvoiceDetailArgs{id});
    co_await std::move(pushing);
    // Back from the invoice the list loads afresh, decided or not.
    if (guard)
        restart();
}

// ---- one invoice

InvoiceDetailScreen::InvoiceDetailScreen(qint64 id, QWidget *parent)
    : V19Data(
          QStringLiteral("invoice"), S::t(QStringLiteral("mod_invoices")), invoicesEndpoint(),
          [id] {
              // Built from the parameter, because the base needs the query before `m_id` is
              // initialised.
              kjson::Object query;
              query["id"] = id;
              return query;
          }(),
          parent),
      m_id(id)
{
    setObjectName(QStringLiteral("InvoiceDetailScreen"));
}

void InvoiceDetailScreen::readPage(const kjson::Object &answer)
{
    m_page = InvoiceDetailPage::fromJson(answer);
}

// Builds the page anew for each answer. All its widgets are local except `m_decisions`, which
// `setDeciding` has to reach later, so each run sets that pointer, to the new row or to null.
QWidget *InvoiceDetailScreen::buildPage()
{
    namespace pal = management_palette;
    const InvoiceDetailPage page = m_page.value_or(InvoiceDetailPage());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("invoice-content"));
    QVBoxLayout *column = v19PageColumn(content);

    auto *body = new QWidget;
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(KTheme::kSpaceM);
    auto *total = new KKitLabel(page.total, invoices_screen::kTotalPx, QFont::ExtraBold, pal::kInk);
    total->setObjectName(QStringLiteral("invoice-total"));
    total->setWordWrap(true);
    total->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(total);

    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("invoice-chips"));
    auto *flow = new KFlowLayout(chips, V19StampChain::kGap, V19StampChain::kGap);
    auto *status = kMetaChip(KMetaChipData{page.statusLabel, {}, page.statusColor});
    status->setObjectName(QStringLiteral("invoice-status"));
    flow->addWidget(status);
    if (!page.approvalLabel.isEmpty()) {
        auto *approval = kMetaChip(
            KMetaChipData{page.approvalLabel,
                          KIcons::named(QStringLiteral("approval"), pal::kWaiting), pal::kWaiting});
        approval->setObjectName(QStringLiteral("invoice-approval"));
        flow->addWidget(approval);
    }
    inner->addWidget(chips);

    // The first part of each pair does double duty: it looks up the caption in the labels and ends
    // the object name, so "tax" gives "invoice-field-tax". The order here is the order on the
    // page.
    const std::pair<const char *, QString> fields[] = {
        {"subtotal", page.subtotal}, {"tax", page.tax},     {"adjust", page.adjustment},
        {"issue", page.issueDate},   {"due", page.dueDate},
    };
    for (const auto &[label, value] : fields) {
        // A null from `make` leaves the field out; the chain of steps below follows the same rule.
        if (V19Field *field = V19Field::make(page.labels[label], value)) {
            field->setObjectName(QStringLiteral("invoice-field-") + QLatin1String(label));
            inner->addWidget(field);
        }
    }
    if (V19StampChain *chain = V19StampChain::make(page.steps))
        inner->addWidget(chain);
    if (!page.note.isEmpty()) {
        auto *note = new KAlert(page.note, pal::kReturned,
                                KIcons::named(QStringLiteral("undo"), pal::kReturned));
        note->setObjectName(QStringLiteral("invoice-note"));
        inner->addWidget(note);
    }
    KPanelParams panel;
    panel.eyebrow = page.eyebrow;
    panel.title = page.client;
    panel.child = body;
    auto *card = new KPanel(std::move(panel));
    card->setObjectName(QStringLiteral("invoice-panel"));
    column->addWidget(card);

    if (page.canDecide()) {
        // The return choice is passed first and the approval second; `chosen` then hands `decide`
        // a flag that is true for approval.
        m_decisions = new V19DecisionRow(
            {QStringLiteral("invoice-return"), page.labels["return"], QStringLiteral("undo")},
            {QStringLiteral("invoice-approve"), page.labels["approve"],
             QStringLiteral("verified")});
        m_decisions->setObjectName(QStringLiteral("invoice-decisions"));
        connect(m_decisions, &V19DecisionRow::chosen, this, &InvoiceDetailScreen::decide);
        column->addWidget(m_decisions);
        // A page may be rebuilt while a decision is under way. The new row would not know of it,
        // so the present state is applied to it at once.
        setDeciding(m_deciding);
    } else {
        m_decisions = nullptr;
    }

    if (!page.lines.isEmpty()) {
        QList<KRecordRowData> rows;
        for (qsizetype i = 0; i < page.lines.size(); ++i) {
            const InvoiceLine &line = page.lines.at(i);
            KRecordRowData row;
            // The key comes from the index, as the rows are for reading only and no handler is
            // connected to them.
            row.key = QStringLiteral("invoice-line-") + QString::number(i);
            row.title = line.title;
            row.subtitle = line.subtitle;
            row.trailing = line.amount;
            rows.append(std::move(row));
        }
        auto *list = new KRecordList(std::move(rows));
        list->setObjectName(QStringLiteral("invoice-lines-list"));
        KPanelParams linesPanel;
        linesPanel.title =
            page.labels["items"] + QStringLiteral(" (") + QString::number(page.lines.size()) + u')';
        linesPanel.child = list;
        linesPanel.padding = QMargins();
        auto *lines = new KPanel(std::move(linesPanel));
        lines->setObjectName(QStringLiteral("invoice-lines"));
        column->addWidget(lines);
    }

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("invoice-web"));
    column->addWidget(web);
    column->addStretch(1);
    return content;
}

// Drops the choice when there is no page, when the page allows no decision or when one is already
// running. These tests also give `act` its precondition, as it reads `m_page` without asking. A
// QCoro task starts at once, so `m_deciding` is set before this method returns and a quick second
// tap is refused.
void InvoiceDetailScreen::decide(bool approve)
{
    if (!m_page || !m_page->canDecide() || m_deciding)
        return;
    kDetach(act(approve), QStringLiteral("invoice-decision"));
}

// Keeps the flag and the look of the buttons together. The flag is set even without a row, so a
// row built later can take it over.
void InvoiceDetailScreen::setDeciding(bool deciding)
{
    m_deciding = deciding;
    if (m_decisions)
        m_decisions->setBusy(deciding);
}

QCoro::Task<void> InvoiceDetailScreen::act(bool approve)
{
    namespace pal = management_palette;
    QPointer<InvoiceDetailScreen> guard(this);
    // A copy, because `m_page` may be replaced during the waits below. The approval posted is thus
    // the one belonging to the invoice the question named.
    const InvoiceDetailPage page = *m_page;
    setDeciding(true);
    const QString label = page.labels[approve ? "approve" : "return"];
    // Approving passes an empty hint and returning the caption for a reason; the last argument of
    // the question is likewise true only for a return.
    const QString hint = approve ? QString() : page.labels["return_reason"];
    const QString title = label + QStringLiteral(" — ") + page.client;
    const QColor colour = approve ? pal::kApproved : pal::kReturnAction;
    QCoro::Task<std::optional<QString>> asking =
        v19Decision(this, colour, label, hint, title, !approve);
    const std::optional<QString> reason = co_await std::move(asking);
    if (!guard)
        co_return;
    // Tests whether there is an answer, not whether it has text: an empty reason goes on to the
    // post, while no answer frees the buttons and posts nothing.
    if (!reason) {
        setDeciding(false);
        co_return;
    }
    InvoiceDecision decision;
    decision.approve = approve;
    // The approval id is taken from the copied page and the invoice id from the screen, which
    // never changes it.
    decision.approvalId = page.myApprovalId;
    decision.invoiceId = m_id;
    decision.comment = *reason;
    // Address and body are locals of the coroutine, so they stay alive until the post has
    // finished.
    const QString url = path();
    const kjson::Object body = decision.toJson();
    QCoro::Task<bool> posting = v19PostDecision(this, url, body);
    const bool done = co_await std::move(posting);
    // Closed meanwhile: nothing shows and nothing loads.
    if (!guard)
        co_return;
    // Freed before the reload and whatever the outcome. After a failed post the page stays as it
    // was and the decision can be tried again; after a successful one the fresh answer settles
    // whether the buttons are drawn at all.
    setDeciding(false);
    if (done)
        restart();
}
