/*
 * Shows quotation cases as a list with search and filter, and opens one case as a detail page. A
 * filter choice or a search edit leads to a reload: load() sends both to the server, stores the
 * answer in m_page and calls render(), which draws only from that stored page. A click on a row
 * goes through openGroup(), which gives the detail page copies of its data, waits for the push to
 * complete and reloads the list. The detail page is built once in its constructor and fetches
 * nothing itself. The free functions at the top hold no state and turn groups and parts into
 * colours and chips.
 */
#include "screens/purchasing/quotations_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/timers.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/operations/model/ticket_detail_args.h"
#include "screens/purchasing/model/endpoints.h"
#include "screens/purchasing/purchase_search.h"
#include "screens/purchasing/purchasing_palette.h"
#include "screens/purchasing/purchasing_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/record_row.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace std::chrono_literals;

namespace quotations_screen {

// The server sends the colour as CSS text; kColorFallback is passed along as the substitute. List
// rows, status chips and the detail hero share this function, so a case has the same status colour
// in all three.
QColor statusColor(const QuotationGroup &group)
{
    return KTheme::fromCss(group.statusColor, pupal::kColorFallback);
}

// The order of the appends is the order on screen: item count, status, then the optional
// quote-only, pending and due chips. Item count and status are added unconditionally, so the
// result has at least two entries.
QList<KMetaChipData> groupChips(const QuotationGroup &group, const kjson::Labels &labels)
{
    const auto label = [&labels](const char *key) { return quotationLabel(labels, key); };
    QList<KMetaChipData> chips;
    chips.append({group.items + QLatin1Char(' ') + label("items"), QIcon(), pupal::kColorFallback});
    const QColor status = statusColor(group);
    chips.append({group.statusLabel, KIcons::of(group.statusIcon, status), status});
    const double quoteOnly = group.quoteOnlyCount;
    if (quoteOnly > 0) {
        QString text = QStringLiteral("⚠ ") + label("qo_badge");
        // A fraction is shown only when some of the items can still be bought: with 2 quote-only
        // and 3 buyable items the badge ends in "2/5", the second number being the sum of both.
        // When the whole group is quote-only the badge stands without numbers.
        if (!group.quoteOnlyAll) {
            const qint64 n = qint64(std::trunc(quoteOnly));
            text += QLatin1Char(' ') + QString::number(n) + QLatin1Char('/') +
                    QString::number(n + group.buyable);
        }
        chips.append({text, KIcons::named(QStringLiteral("block"), pupal::kQuoteOnly.fg),
                      pupal::kQuoteOnly.fg});
    }
    // A chip for pending requests appears from 1 upwards, so a case with nothing outstanding stays
    // free of a "0" chip.
    if (group.rfqPending > 0)
        chips.append({label("rfq") + QLatin1Char(' ') + quotationCount(group.rfqPending),
                      KIcons::named(QStringLiteral("send"), pupal::kQuotePending),
                      pupal::kQuotePending});
    const QString &due = group.due;
    if (!due.isEmpty())
        chips.append({label("due") + QLatin1Char(' ') + due,
                      KIcons::named(QStringLiteral("calendar_today"), KTheme::kMuted),
                      std::nullopt});
    return chips;
}

// Nearly every chip here is optional, and a part with none of the fields set yields an empty list.
// The conditions are independent of each other except for best quote and price, which exclude one
// another.
QList<KMetaChipData> partChips(const QuotationPart &part, const kjson::Labels &labels)
{
    const auto label = [&labels](const char *key) { return quotationLabel(labels, key); };
    QList<KMetaChipData> chips;
    if (part.quoteOnly)
        chips.append({QStringLiteral("⚠ ") + label("qo_badge"),
                      KIcons::named(QStringLiteral("block"), pupal::kQuoteOnly.fg),
                      pupal::kQuoteOnly.fg});
    const QString &best = part.bestQuote;
    const QString &price = part.price;
    // A best quote displaces the plain price: with a best quote of 120 from Nord and a price of
    // 150, the chip reads "120 · Nord" after its label and the 150 is not shown. The supplier is
    // looked at only inside this branch, so it never appears beside the plain price.
    if (!best.isEmpty()) {
        QString text = label("best_quote") + QLatin1Char(' ') + best;
        const QString &supplier = part.bestQuoteSupplier;
        if (!supplier.isEmpty())
            text += QStringLiteral(" · ") + supplier;
        chips.append(
            {text, KIcons::named(QStringLiteral("tag"), pupal::kQuoteItems), pupal::kQuoteItems});
    } else if (!price.isEmpty()) {
        chips.append({label("price") + QLatin1Char(' ') + price,
                      KIcons::named(QStringLiteral("tag"), pupal::kQuoteCase), pupal::kQuoteCase});
    }
    if (part.quotes > 0)
        chips.append({S::t(QStringLiteral("quotations_quotes_n")) + QLatin1Char(' ') +
                          quotationCount(part.quotes),
                      KIcons::named(QStringLiteral("format_list_bulleted"), KTheme::kMuted),
                      std::nullopt});
    // The date depends on its own field alone and is shown even if no best quote text came with
    // it.
    const QString &date = part.bestQuoteDate;
    if (!date.isEmpty())
        chips.append(
            {date, KIcons::named(QStringLiteral("local_shipping"), KTheme::kMuted), std::nullopt});
    if (part.online)
        chips.append({label("online"),
                      KIcons::named(QStringLiteral("shopping_cart"), pupal::kQuoteOnline),
                      pupal::kQuoteOnline});
    if (part.noQuote)
        chips.append({label("no_quote"), KIcons::named(QStringLiteral("bolt"), pupal::kQuoteNone),
                      pupal::kQuoteNone});
    const QString &due = part.due;
    if (!due.isEmpty())
        chips.append({label("due") + QLatin1Char(' ') + due,
                      KIcons::named(QStringLiteral("calendar_today"), KTheme::kMuted),
                      std::nullopt});
    return chips;
}

} // namespace quotations_screen

// The search field and the timer exist before the first page arrives, because load() reads the
// field's text even for the very first query. The content widgets, by contrast, are left to the
// first render().
QuotationsScreen::QuotationsScreen(const QString &query, QWidget *parent)
    : KScreen(parent), m_search(new KSearchField), m_debounce(KTimers::make(this))
{
    setObjectName(QStringLiteral("QuotationsScreen"));
    setAutoFillBackground(true);
    // load() replaces m_page only once an answer has arrived, so a failed reload leaves the
    // previous page and its widgets as they were.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("quotations"));
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_quotations")));
    m_search->setObjectName(QStringLiteral("quotations-search"));
    // Until the first page, the field waits hidden (it keeps its text).
    m_search->setParent(this);
    m_search->hide();
    // The opening query is filled in before the reload wiring below is attached, so setting it
    // does not count as a user edit. Swapping the two steps could cause an additional load.
    m_search->setText(query.trimmed());
    purchaseSearchReloads(this, m_search, m_debounce, 500ms, [this] { reload(); });
}

// The new value must be stored before reload(), since load() takes the filter from m_filter. The
// search text is left alone, so both criteria apply together.
void QuotationsScreen::setFilter(const QString &value)
{
    m_filter = value;
    reload();
}

// Builds the query from the state at the moment of the call, waits for the answer and then draws
// it. Edits made while the request is under way do not change it; they need a load of their own.
QCoro::Task<void> QuotationsScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["pf"] = kjson::jstr(m_filter);
    const QString q = m_search->text().trimmed();
    // "pf" is sent even when empty, while "q" is left out for a blank search. The text "  pump "
    // goes out as "pump", and a field holding only spaces sends no "q".
    if (!q.isEmpty())
        query["q"] = kjson::jstr(q);
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::purchasing::endpoints::kQuotationsPage.url(), std::move(query));
    const kjson::Object answer = co_await std::move(request);
    // The ticket is tested after the wait and before any member is touched. A load that is no
    // longer wanted thus ends here without overwriting m_page or redrawing.
    if (!ticket)
        co_return;
    m_page = QuotationsPage::fromJson(answer);
    render();
}

// Needs m_page to be set, as it is dereferenced unchecked; load() assigns it just before the call.
// The references taken from the page stay valid because nothing in here replaces m_page.
void QuotationsScreen::render()
{
    using namespace quotations_screen;
    const QuotationsPage &page = *m_page;
    const kjson::Labels &labels = page.labels;
    const QString &title = page.title;
    m_frame.bar->setTitle(title.isEmpty() ? S::t(QStringLiteral("mod_quotations")) : title);

    // The search panel stays while the hero, the segments and the list are made anew, so
    // typing goes on while an answer arrives.
    if (!m_content) {
        // Built on the first page only. Later renders reuse this skeleton and its three slot
        // layouts, which mark the places where the replaceable widgets go: hero on top, segments
        // under the search field, list at the bottom.
        m_content = new QWidget;
        m_content->setObjectName(QStringLiteral("quotations-content"));
        auto *column = new QVBoxLayout(m_content);
        column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM,
                                   KTheme::kSpaceXl);
        column->setSpacing(KTheme::kSpaceM);
        m_heroSlot = new QVBoxLayout;
        column->addLayout(m_heroSlot);
        auto *filters = new QWidget;
        auto *filterColumn = new QVBoxLayout(filters);
        filterColumn->setContentsMargins(0, 0, 0, 0);
        filterColumn->setSpacing(KTheme::kSpaceS);
        // Adding the field to this layout moves it from the screen into the panel's widget. It was
        // hidden explicitly in the constructor, so it would stay invisible without the show() that
        // follows.
        filterColumn->addWidget(m_search);
        m_search->show();
        m_segmentSlot = new QVBoxLayout;
        filterColumn->addLayout(m_segmentSlot);
        KPanelParams panel;
        panel.child = filters;
        column->addWidget(new KPanel(panel));
        m_listSlot = new QVBoxLayout;
        column->addLayout(m_listSlot);
        column->addStretch(1);
        m_frame.showContent(m_content);
    }
    // Empties the slots before new widgets are added; otherwise each reload would stack another
    // hero, filter strip and list below the old ones. The search field is in none of these slots
    // and so keeps its text and cursor.
    for (QVBoxLayout *slot : {m_heroSlot, m_segmentSlot, m_listSlot}) {
        kClearLayout(slot);
    }

    QList<KStat> stats;
    stats.append({S::t(QStringLiteral("quotations_cases")), quotationCount(page.demands),
                  std::nullopt, KIcons::named(QStringLiteral("assignment"), KTheme::kMuted)});
    stats.append({S::t(QStringLiteral("quotations_items")), quotationCount(page.itemsCount),
                  pupal::kQuoteItems,
                  KIcons::named(QStringLiteral("category"), pupal::kQuoteItems)});
    for (const QuotationStatus &status : page.statuses) {
        // Statuses without cases get no figure in the hero: a count of 3 is shown, a count of 0 is
        // skipped. The two totals added above appear even at zero.
        if (!(status.count > 0))
            continue;
        const QColor color = KTheme::fromCss(status.color, pupal::kColorFallback);
        stats.append(
            {status.label, quotationCount(status.count), color, KIcons::of(status.icon, color)});
    }
    auto *chips = new KStatChips(stats);
    chips->setObjectName(QStringLiteral("quotations-stats"));
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("request_quote"), pupal::kHero);
    hero.title = title;
    hero.subtitle = page.subtitle;
    hero.accent = pupal::kHero;
    hero.bottom = chips;
    auto *head = new KPageHero(hero);
    head->setObjectName(QStringLiteral("quotations-hero"));
    m_heroSlot->addWidget(head);

    // The captions come with the page while the field outlives it, so the placeholder is set again
    // on each render.
    m_search->setPlaceholderText(quotationLabel(labels, "search"));
    QList<KSegmented::Segment> segments;
    for (const QuotationFilter &f : page.filters)
        segments.append({f.value, f.label});
    // The strip is made anew each time, so the current choice has to be handed in through
    // m_filter; without it the selection would be lost after a reload.
    auto *segmented = new KSegmented(segments, m_filter);
    segmented->setObjectName(QStringLiteral("quotations-filters"));
    connect(segmented, &KSegmented::changed, this,
            [this](const QString &value) { setFilter(value); });
    m_segmentSlot->addWidget(segmented);

    const QList<QuotationGroup> &groups = page.groups;
    if (groups.isEmpty()) {
        QLabel *empty = new KKitLabel(quotationLabel(labels, "empty"),
                                      purchasing_type::kQuotationsScreenEmptyNormalPx,
                                      QFont::Normal, pupal::kQuoteEmpty);
        empty->setTextFormat(Qt::PlainText);
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        auto *card = new KCard(empty, QMargins(18, 28, 18, 28));
        card->setObjectName(QStringLiteral("quotations-empty"));
        m_listSlot->addWidget(card);
    } else {
        QList<KRecordRowData> rows;
        for (int i = 0; i < groups.size(); ++i) {
            const QuotationGroup &group = groups.at(i);
            KRecordRowData row;
            // The key is the row's position in page.groups, which openGroup() turns back into an
            // index. This holds because rows and m_page change together: load() assigns the page
            // and renders it without a wait in between. Sorting or filtering the rows here would
            // break that match.
            row.key = QString::number(i);
            row.leadingIcon = KIcons::named(QStringLiteral("description"), pupal::kQuoteCase);
            row.title = group.label;
            const QString &ticketTitle = group.ticketTitle;
            if (!ticketTitle.isEmpty())
                row.title += QStringLiteral("  ") + ticketTitle;
            row.chips = groupChips(group, labels);
            row.stripe = statusColor(group);
            rows.append(std::move(row));
        }
        auto *list = new KRecordList(rows);
        list->setObjectName(QStringLiteral("quotations-list"));
        // The slot cannot wait for the coroutine, so the task is detached, with a text that names
        // the action.
        connect(list, &KRecordList::activated, this, [this](const QString &key) {
            kDetach(openGroup(key.toInt()), QStringLiteral("opening a quotation case"));
        });
        m_listSlot->addWidget(list);
    }
    // Reached at the end of each render, the empty list included, so it is called again after
    // every reload and not just once per screen.
    BriselWorkHabits::instance().ready(this, HabitPage::quotes);
}

// Opens the group at `index` of the current page and reloads the list afterwards, so changes made
// in the meantime show up. Without a page, or with an index outside 0 to size - 1, it ends without
// opening or loading anything.
QCoro::Task<void> QuotationsScreen::openGroup(int index)
{
    if (!m_page)
        co_return;
    const QList<QuotationGroup> &groups = m_page->groups;
    if (index < 0 || index >= groups.size())
        co_return;
    // The screen can be destroyed while the coroutine is suspended, which would leave `this`
    // dangling. The guard is therefore made before the wait and checked before reload().
    QPointer<QuotationsScreen> guard(this);
    // The constructor takes group and labels by value, so the detail page owns copies and is
    // unaffected when a later load replaces m_page. For the same reason `groups` must not be used
    // after the wait.
    QCoro::Task<QVariant> shown =
        KNav::instance().push(new QuotationDetailScreen(groups.at(index), m_page->labels));
    co_await std::move(shown);
    if (guard)
        reload();
}

// Both arguments are moved into the members, so everything below has to read m_group and m_labels;
// the parameters are left in a moved-from state. The page shows the case as it was when opened and
// has no means of refreshing itself.
QuotationDetailScreen::QuotationDetailScreen(QuotationGroup group, kjson::Labels labels,
                                             QWidget *parent)
    : QWidget(parent), m_group(std::move(group)), m_labels(std::move(labels))
{
    using namespace quotations_screen;
    setObjectName(QStringLiteral("QuotationDetailScreen"));
    setAutoFillBackground(true);
    const KPageFrame frame = kPageFrame(this, QStringLiteral("quotation-detail"));
    frame.bar->setTitle(m_group.label);
    QScrollArea *scroll = frame.scroll;

    // An empty text means there is nothing to warn about. The same test decides twice: here it
    // picks the hero's colour, where a warning overrides the status colour, and further down
    // whether the warning box is built.
    const QString warning = quotationQuoteOnlyWarning(m_group, m_labels);
    const QColor color = warning.isEmpty() ? statusColor(m_group) : pupal::kQuoteOnly.fg;
    const qint64 ticket = m_group.ticketId;
    const QString purchaseLink = m_group.casePurchaseUrl;
    const auto label = [this](const char *key) { return quotationLabel(m_labels, key); };

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    KPageHeroParams hero;
    const QString &statusIcon = m_group.statusIcon;
    hero.icon = statusIcon.isEmpty() ? KIcons::named(QStringLiteral("request_quote"), color)
                                     : KIcons::of(statusIcon, color);
    hero.eyebrow = m_group.statusLabel;
    QStringList titles{m_group.label, m_group.ticketTitle};
    // Removes empty entries so the separator appears only between two real texts: "A-12" with
    // "Pump" gives "A-12  Pump", while "A-12" without a ticket title stays "A-12" with no trailing
    // spaces.
    titles.removeAll(QString());
    hero.title = titles.join(QStringLiteral("  "));
    hero.subtitle = m_group.items + QLatin1Char(' ') + label("items");
    // The numeric total decides whether the part is shown, while the text uses the preformatted
    // strings: 2 quoted of 5 ends in "2/5". With a total of 0 the subtitle stops after the item
    // count.
    if (m_group.quoteTotal > 0)
        hero.subtitle += QStringLiteral(" · ") + S::t(QStringLiteral("quotations_quoted")) +
                         QLatin1Char(' ') + m_group.quoted + QLatin1Char('/') +
                         m_group.quoteTotalText;
    hero.accent = color;
    hero.softIcon = true;
    // Same limit as in openCase(), which ignores tickets below 1; a change to one belongs in the
    // other too, or the button would do nothing when pressed.
    if (ticket > 0)
        hero.actions.append({S::t(QStringLiteral("quotes_open_case")),
                             KIcons::named(QStringLiteral("assignment"), KTheme::kText),
                             [this] { openCase(); }, KActionKind::Outline});
    if (!purchaseLink.isEmpty())
        hero.actions.append({S::t(QStringLiteral("quotations_open_purchase")),
                             KIcons::named(QStringLiteral("shopping_cart"), KTheme::kText),
                             [this] { openPurchases(); }, KActionKind::Outline});
    // Unlike the two actions above, this one is added without a condition, so the hero has at
    // least one button.
    hero.actions.append({S::t(QStringLiteral("quotations_open_web")),
                         KIcons::named(QStringLiteral("link"), KTheme::kText),
                         [this] { openWeb(); }, KActionKind::Outline});
    auto *head = new KPageHero(hero);
    head->setObjectName(QStringLiteral("quotation-detail-hero"));
    column->addWidget(head);

    if (!warning.isEmpty()) {
        auto *box = new QWidget;
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(4);
        auto *warnTitle = new KKitLabel(label("qo_warn_title"),
                                        purchasing_type::kQuotationDetailScreenWarnTitleBoldPx,
                                        QFont::Bold, pupal::kQuoteOnly.fg);
        warnTitle->setTextFormat(Qt::PlainText);
        boxColumn->addWidget(warnTitle);
        auto *warnText =
            new KKitLabel(warning, purchasing_type::kQuotationDetailScreenWarnTextNormalPx,
                          QFont::Normal, KTheme::kText);
        warnText->setObjectName(QStringLiteral("quote-only-warning-text"));
        warnText->setTextFormat(Qt::PlainText);
        warnText->setWordWrap(true);
        boxColumn->addWidget(warnText);
        auto *frame =
            new KPaintedBox(pupal::kQuoteOnly.bg, pupal::kQuoteOnly.line, 1, KTheme::kRadiusSmall);
        frame->setObjectName(QStringLiteral("quote-only-warning"));
        auto *frameColumn = new QVBoxLayout(frame);
        frameColumn->setContentsMargins(14, 12, 14, 12);
        frameColumn->addWidget(box);
        column->addWidget(frame);
    }

    // Each part gets a record list of its own with a single row. That way its alerts can be placed
    // in the column directly below it, ahead of the next part.
    const QList<QuotationPart> &parts = m_group.parts;
    for (int i = 0; i < parts.size(); ++i) {
        const QuotationPart &part = parts.at(i);
        KRecordRowData row;
        row.key = QStringLiteral("part-%1").arg(i);
        row.title = part.name;
        // Trimming drops the space left over by a missing unit: quantity "4" without a unit ends
        // in "4" and not in "4 ". It happens before the supplier is appended, so the separator
        // follows the text directly.
        QString subtitle =
            (label("qty") + QLatin1Char(' ') + part.qty + QLatin1Char(' ') + part.unit).trimmed();
        const QString &supplier = part.supplier;
        if (!supplier.isEmpty())
            subtitle += QStringLiteral(" · ") + label("supplier") + QStringLiteral(": ") + supplier;
        row.subtitle = subtitle;
        const bool quoteOnly = part.quoteOnly;
        // Only quote-only parts set a stripe, which makes them stand out from the others in the
        // same case; the alert below the row uses the same colour.
        if (quoteOnly)
            row.stripe = pupal::kQuoteOnly.fg;
        row.chips = partChips(part, m_labels);
        auto *list = new KRecordList({row});
        list->setObjectName(QStringLiteral("quotation-part"));
        // The rows are for reading only: no handler is connected to them, and this attribute makes
        // the list and its children let mouse events through, so they do not react like the
        // clickable rows of the case list.
        list->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(list);
        if (quoteOnly) {
            auto *alert =
                new KAlert(label("qo_item_warn"), pupal::kQuoteOnly.fg,
                           KIcons::named(QStringLiteral("warning_amber"), pupal::kQuoteOnly.fg));
            alert->setObjectName(QStringLiteral("quotation-part-warning"));
            column->addWidget(alert);
        }
        const QString note = quotationRecentResponsesNote(part, m_labels);
        if (!note.isEmpty()) {
            auto *alert = new KAlert(note, pupal::kQuoteCase,
                                     KIcons::named(QStringLiteral("history"), pupal::kQuoteCase));
            alert->setObjectName(QStringLiteral("quotation-part-recent"));
            column->addWidget(alert);
        }
    }
    // The stretch takes up spare height, so a case with few parts stays at the top instead of
    // being spread over the page.
    column->addStretch(1);
    // Comes last because QScrollArea expects the widget to have its layout by then. The scroll
    // area takes ownership of the content.
    scroll->setWidget(content);
}

// Does nothing for a group without a ticket, that is for an id below 1. The push runs detached, so
// the call returns at once.
void QuotationDetailScreen::openCase()
{
    const qint64 ticket = m_group.ticketId;
    if (ticket < 1)
        return;
    kDetach(kPushScreen(TicketDetailArgs{ticket, QString(), 0}),
            QStringLiteral("opening a quotation's case"));
}

// Chooses between the program's own page and the web. A link is required in both cases: with an
// empty one nothing opens, even if the native page were possible.
void QuotationDetailScreen::openPurchases()
{
    const qint64 ticket = m_group.ticketId;
    const QString link = m_group.casePurchaseUrl;
    if (link.isEmpty())
        return;
    // The native page needs both a valid ticket and the group's flag. Ticket 42 with the flag set
    // opens natively with id 42; ticket 0, or 42 without the flag, falls through to the web link.
    if (ticket >= 1 && m_group.casePurchaseNative) {
        KOpenParams params;
        params.id = ticket;
        params.label = S::t(QStringLiteral("quotations_open_purchase"));
        params.args["page"] = "tickets/case-purchases";
        kDetach(KNav::instance().open(QStringLiteral("native_page"), std::move(params)),
                QStringLiteral("opening a case's purchases"));
        return;
    }
    kOpenWeb(link);
}

void QuotationDetailScreen::openWeb()
{
    kOpenWeb(m_group.webUrl);
}
