/*
 * Drives the leads page, where one server answer feeds two panes: leads with their tabs, and site
 * quote requests. load() stores that answer in m_page and render() rebuilds the view from it;
 * until then the screen shows only a title and a loading state. Tab chips, summary cards and the
 * list's clear hook all work by setting m_tab, m_status and m_source, which renderList() and
 * applyFilter() pass on to the list. User actions are coroutines that wait for a screen, sheet,
 * confirmation or post, and then call reload() if something changed, so the shown data is never
 * patched in place.
 */
#include "screens/sales/leads_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/sales/lead_kit.h"
#include "screens/sales/lead_list.h"
#include "screens/sales/model/endpoints.h"
#include "screens/sales/model/sales_args.h"
#include "screens/sales/sales_palette.h"
#include "screens/sales/sales_type.h"
#include "screens/sales/site_quotes_pane.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/confirm.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/dot.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <iterator>

Q_LOGGING_CATEGORY(lcLeadsScreen, "brisel.sales.leads_screen")

namespace leadsscreen {

constexpr int kNarrowInset = 10;
constexpr int kWideInset = 18;
constexpr int kGridGap = 10;
constexpr QColor kCardNavy = KTone::kNavy;

// Nothing is caught here, so an exception from the request travels on to load() and from there to
// whoever awaits it.
QCoro::Task<kjson::Object> fetchLeadsPage()
{
    const QString url = area::sales::endpoints::kLeadsPage.url();
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url);
    kjson::Object page = co_await std::move(pending);
    co_return page;
}

// One summary card: what it shows and which filtered list it opens.
struct SummaryCard {
    // The label and hint are keys for t(), not display text.
    const char *label;
    const char *block; // "counts", "site_status" or "manual_status"
    // Key looked up in the hash that block selects; a key the hash lacks is shown as 0.
    const char *count;
    const char *hint;
    // The next three fields are copied as they are into m_tab, m_status and m_source when the card
    // is clicked, so tab must be one of the keys used in renderTabs().
    const char *tab;
    const char *status;
    // Both archived cards open the same tab with the same status, so the source is what tells them
    // apart.
    const char *source;
    QColor color;
};

// The position in this table is the card's identity: renderSummary() numbers the cards from 1 in
// this order and openSummaryCard() maps the number back. Card 5, for example, shows site_status
// "archived" and opens tab "archived" with status "archived" and source "site". Reordering rows
// therefore also changes the object names leads_summary_N and leads_summary_count_N.
const SummaryCard kSummaryCards[] = {
    {"preview_pre_registration_tab_site", "counts", "site",
     "preview_pre_registration_summary_site_hint", "site", "all", "", leadkit::kSiteTone},
    {"preview_pre_registration_tab_manual", "counts", "manual",
     "preview_pre_registration_summary_manual_hint", "leads", "all", "", leadkit::kManualTone},
    {"preview_pre_registration_summary_status_new_site", "site_status", "new",
     "preview_pre_registration_summary_new_hint", "site", "new", "", leadkit::kNewTone},
    {"preview_pre_registration_summary_status_approved_site", "site_status", "approved",
     "preview_pre_registration_summary_approved_hint", "site", "approved", "",
     leadkit::kApprovedTone},
    {"preview_pre_registration_summary_status_archived_site", "site_status", "archived",
     "preview_pre_registration_summary_archived_hint", "archived", "archived", "site",
     leadkit::kArchivedTone},
    {"preview_pre_registration_summary_status_new_manual", "manual_status", "new",
     "preview_pre_registration_summary_new_hint", "leads", "new", "", leadkit::kNewTone},
    {"preview_pre_registration_summary_status_approved_manual", "manual_status", "approved",
     "preview_pre_registration_summary_approved_hint", "leads", "approved", "",
     leadkit::kApprovedTone},
    {"preview_pre_registration_summary_status_archived_manual", "manual_status", "archived",
     "preview_pre_registration_summary_archived_hint", "archived", "archived", "manual",
     leadkit::kArchivedTone},
};

// One verb's confirmation: title key, body key, danger form.
struct VerbTexts {
    // Title and body are label keys that act() translates through t().
    QString title;
    QString body;
    bool danger;
};

VerbTexts verbTexts(const QString &verb)
{
    if (verb == u"lead_approve")
        return {QStringLiteral("preview_pre_registration_action_approve"),
                QStringLiteral("preview_pre_registration_action_modal_approve_body"), false};
    if (verb == u"lead_archive")
        return {QStringLiteral("archive"),
                QStringLiteral("preview_pre_registration_action_modal_archive_body"), false};
    if (verb == u"lead_restore")
        return {QStringLiteral("preview_pre_registration_action_restore"),
                QStringLiteral("preview_pre_registration_action_modal_restore_body"), false};
    if (verb == u"lead_convert_client")
        return {QStringLiteral("preview_pre_registration_action_convert_client"),
                QStringLiteral("preview_pre_registration_convert_client_hint"), false};
    // Every verb not matched above gets the delete texts and the danger form, while act() still
    // posts the verb it was given. A new verb therefore needs its own branch, or the user is asked
    // about a deletion.
    return {QStringLiteral("preview_pre_registration_delete_title"),
            QStringLiteral("preview_pre_registration_delete_body"), true};
}

} // namespace leadsscreen

// ---- lead tab chip

// ---- summary grid

LeadSummaryGrid::LeadSummaryGrid(QWidget *parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(leadsscreen::kGridGap);
}

// Never returns less than 1, which place() relies on when it divides by the column count. The
// eight summary cards take two rows from 1100 px up, four rows from 600 to 1099 px, and eight rows
// below that.
int LeadSummaryGrid::columnsFor(int width)
{
    if (width >= 1100)
        return 4;
    if (width >= 600)
        return 2;
    return 1;
}

// Replaces the whole set of cards. The old ones go through deleteLater(), so a card that is still
// delivering its click signal is not destroyed in the middle of it.
void LeadSummaryGrid::setCards(QList<QWidget *> cards)
{
    for (QWidget *card : std::as_const(m_cards)) {
        m_grid->removeWidget(card);
        card->deleteLater();
    }
    m_cards = std::move(cards);
    // The column count must be set before place() runs. It is taken from the current width because
    // resizeEvent() only reacts to a later change of size.
    m_columns = columnsFor(width());
    place();
}

// Lays out the same cards again for the current m_columns. Removing a card that is not in the grid
// yet does nothing, so this also serves for cards that have just been set.
void LeadSummaryGrid::place()
{
    for (QWidget *card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    // All four possible columns are reset, not just the used ones. After a change from four
    // columns to two, columns 2 and 3 would otherwise keep their stretch and hold empty space.
    for (int i = 0; i < 4; ++i)
        m_grid->setColumnStretch(i, i < m_columns ? 1 : 0);
    // Fills row by row: card index 5 lands in row 1, column 1 with four columns, and in row 2,
    // column 1 with two.
    for (int i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards.at(i), i / m_columns, i % m_columns);
}

void LeadSummaryGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsFor(event->size().width());
    // Cards are placed again only when a width threshold is crossed; within one range the grid
    // layout stretches them by itself.
    if (columns != m_columns) {
        m_columns = columns;
        place();
    }
}

// ---- the screen

LeadsScreen::LeadsScreen(const QString &pane, QWidget *parent)
    : KScreen(parent),
      m_pane(pane == u"site_quotes" ? QStringLiteral("site_quotes") : QStringLiteral("leads"))
{
    setObjectName(QStringLiteral("LeadsScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("leads"));
    m_frame.bodyHost->setObjectName(QStringLiteral("leads-body"));
    m_frame.loading->setObjectName(QStringLiteral("leads-loading"));

    // Has no parent until it is handed to the scroll area near the end of the constructor.
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(KTheme::kSpaceM);

    auto *paneTabs = new QWidget;
    paneTabs->setObjectName(QStringLiteral("leads_pane_tabs"));
    m_paneRow = new QHBoxLayout(paneTabs);
    m_paneRow->setContentsMargins(0, 0, 0, 0);
    m_paneRow->setSpacing(KTheme::kSpaceS);
    // The stretch goes in first and stays last, because renderPaneTabs() inserts its buttons at
    // index 0 and up, in front of it.
    m_paneRow->addStretch(1);
    m_column->addWidget(paneTabs);

    m_leadsPane = new QWidget;
    m_leadsPane->setObjectName(QStringLiteral("leads_leads_pane"));
    auto *leadsColumn = new QVBoxLayout(m_leadsPane);
    leadsColumn->setContentsMargins(0, 0, 0, 0);
    leadsColumn->setSpacing(KTheme::kSpaceM);
    // An empty layout that keeps the hero's place in the column, so renderHero() can delete and
    // recreate the hero without disturbing its neighbours. m_recentSlot below does the same for
    // the recent card.
    m_heroSlot = new QVBoxLayout;
    m_heroSlot->setContentsMargins(0, 0, 0, 0);
    leadsColumn->addLayout(m_heroSlot);
    m_tabsHost = new QWidget;
    m_tabsHost->setObjectName(QStringLiteral("leads_tabs"));
    // renderTabs() casts this widget's layout back to KFlowLayout without a check, so the layout
    // type here and the cast there must change together.
    new KFlowLayout(m_tabsHost, 8, 8);
    leadsColumn->addWidget(m_tabsHost);

    m_summary = new QWidget;
    m_summary->setObjectName(QStringLiteral("leads_summary"));
    auto *summaryColumn = new QVBoxLayout(m_summary);
    summaryColumn->setContentsMargins(0, 0, 0, 0);
    summaryColumn->setSpacing(KTheme::kSpaceM);
    m_summaryGrid = new LeadSummaryGrid;
    m_summaryGrid->setObjectName(QStringLiteral("leads_summary_grid"));
    summaryColumn->addWidget(m_summaryGrid);
    m_recentSlot = new QVBoxLayout;
    m_recentSlot->setContentsMargins(0, 0, 0, 0);
    summaryColumn->addLayout(m_recentSlot);
    leadsColumn->addWidget(m_summary);

    m_listHost = new QWidget;
    auto *listColumn = new QVBoxLayout(m_listHost);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(KTheme::kSpaceM);
    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("leads_search"));
    connect(m_search, &KSearchField::changed, this, [this] { applyFilter(); });
    connect(m_search, &KSearchField::submitted, this, [this] { applyFilter(); });
    listColumn->addWidget(m_search);
    // The hooks are stored in the child panes, so they hold a guarded pointer and do nothing once
    // the screen is gone. They also drop the task they start, which means nobody awaits it and the
    // coroutines have to deal with their own exceptions.
    QPointer<LeadsScreen> self(this);
    LeadListHooks hooks;
    hooks.open = [self](const LeadsLead &lead) {
        if (self)
            self->openLead(lead);
    };
    hooks.act = [self](const LeadsLead &lead, const QString &verb) {
        if (self)
            self->act(lead, verb);
    };
    hooks.convert = [self](const LeadsLead &lead) {
        if (self)
            self->convert(lead);
    };
    hooks.clearFilter = [self] {
        if (self)
            self->clearFilter();
    };
    m_list = new LeadList(std::move(hooks));
    listColumn->addWidget(m_list);
    leadsColumn->addWidget(m_listHost);
    m_column->addWidget(m_leadsPane);

    SiteQuotesHooks quoteHooks;
    quoteHooks.open = [self](const SiteQuoteItem &item) {
        if (self)
            self->openQuote(item);
    };
    quoteHooks.remove = [self](const SiteQuoteItem &item) {
        if (self)
            self->deleteQuote(item);
    };
    m_quotesPane = new SiteQuotesPane(std::move(quoteHooks));
    m_column->addWidget(m_quotesPane);
    m_column->addStretch(1);
    m_frame.scroll->setWidget(content);
    // The first margins have to be set here, because resizeEvent() returns early as long as the
    // width stays on the same side of kWideFrom.
    m_wide = width() >= kWideFrom;
    const int inset = m_wide ? leadsscreen::kWideInset : leadsscreen::kNarrowInset;
    m_column->setContentsMargins(inset, inset, inset, inset);
    // With no page loaded yet, this only sets the title and shows the loading state.
    render();
}

// Labels arrive with the page, so before the first load this returns the key itself.
QString LeadsScreen::t(const QString &key) const
{
    return m_page ? m_page->texts.label(key) : key;
}

// Before the page is there, the title comes from the app's own strings, since t() would put the
// raw key in the title bar.
QString LeadsScreen::titleText() const
{
    return m_page ? t(QStringLiteral("leads_panel_title")) : S::t(QStringLiteral("mod_leads"));
}

// ---- loading

QCoro::Task<void> LeadsScreen::load(KLoadTicket ticket)
{
    QCoro::Task<kjson::Object> pending = leadsscreen::fetchLeadsPage();
    const kjson::Object answer = co_await std::move(pending);
    if (!ticket)
        co_return;
    // Reached only while the ticket still holds. That test has to stay between the wait and the
    // first use of a member, since the ticket can lapse while the request is running.
    m_page = LeadsPage::fromJson(answer);
    render();
}

// ---- actions

void LeadsScreen::choosePane(const QString &pane)
{
    // Any value other than "site_quotes" becomes "leads", as in the constructor, so showPane()
    // always has exactly one pane to show.
    m_pane = pane == u"site_quotes" ? QStringLiteral("site_quotes") : QStringLiteral("leads");
    // Only visibility changes; neither pane is rebuilt, so the chosen tab and filter are still
    // there on return.
    showPane();
}

// Resets status and source so that a filter set by a summary card does not carry over to the tab
// the user picks. The search text is kept and applies to the new tab too.
void LeadsScreen::chooseTab(const QString &tab)
{
    m_tab = tab;
    m_status = QStringLiteral("all");
    m_source.clear();
    renderList();
}

// Takes the 1-based number given out by renderSummary() and ignores anything outside the table.
// Number 8, for example, reads entry 7 and opens tab "archived" with status "archived" and source
// "manual".
void LeadsScreen::openSummaryCard(int number)
{
    if (number < 1 || number > int(std::size(leadsscreen::kSummaryCards)))
        return;
    const leadsscreen::SummaryCard &card = leadsscreen::kSummaryCards[number - 1];
    m_tab = QString::fromLatin1(card.tab);
    m_status = QString::fromLatin1(card.status);
    m_source = QString::fromLatin1(card.source);
    // Also moves the chip highlight, since the tab changed without a click on a chip.
    renderList();
}

// Widens the list within the current tab: m_tab and the search text stay as they are, so setting
// the filter again is enough and the list content need not be.
void LeadsScreen::clearFilter()
{
    m_status = QStringLiteral("all");
    m_source.clear();
    applyFilter();
}

// The lead is taken by value because the coroutine goes on after the hook that passed a reference
// has returned.
QCoro::Task<void> LeadsScreen::openLead(LeadsLead lead)
{
    // The screen can be destroyed while the pushed one is open, so this is tested after the wait,
    // before reload() touches any member.
    QPointer<LeadsScreen> guard(this);
    try {
        QCoro::Task<QVariant> pushed = kPushScreen(LeadDetailArgs{lead.id, lead.name, {}});
        const QVariant result = co_await std::move(pushed);
        if (!guard)
            co_return;
        // Only a real boolean true asks for a reload. Without the type test, toBool() would also
        // accept values such as a nonzero number.
        if (result.typeId() == QMetaType::Bool && result.toBool())
            reload();
    } catch (const std::exception &error) {
        qCWarning(lcLeadsScreen) << "[leads] opening a lead failed:" << error.what();
    } catch (...) {
        qCWarning(lcLeadsScreen) << "[leads] opening a lead failed";
    }
}

QCoro::Task<void> LeadsScreen::act(LeadsLead lead, QString verb)
{
    const leadsscreen::VerbTexts texts = leadsscreen::verbTexts(verb);
    // Reads as the title, an empty line, the lead's name, and then the body text on the next line.
    const QString message =
        t(texts.title) + QStringLiteral("\n\n") + lead.name + QLatin1Char('\n') + t(texts.body);
    kjson::Object body;
    body["action"] = kjson::jstr(verb);
    body["id"] = kjson::jstr(lead.id);
    // No member is used after this wait, so no guard is needed here; confirmThenPost() keeps its
    // own and also handles errors.
    QCoro::Task<void> acting =
        confirmThenPost(message, texts.danger, std::move(body), QStringLiteral("action"));
    co_await std::move(acting);
}

// Conversion takes two steps: the sheet must be closed with true, and then act() still asks for
// the usual confirmation before anything is posted.
QCoro::Task<void> LeadsScreen::convert(LeadsLead lead)
{
    QPointer<LeadsScreen> guard(this);
    try {
        KOverlayHost *host = KOverlayHost::of(this);
        if (!host)
            co_return;
        KOverlayOptions options;
        options.dragHandle = true;
        options.objectName = QStringLiteral("lead_convert_sheet");
        QWidget *content = convertSheet(lead);
        QCoro::Task<std::optional<QVariant>> shown = host->showSheet(content, options);
        const std::optional<QVariant> result = co_await std::move(shown);
        // A sheet that ends without a value, or with anything but boolean true, stops here. The
        // guard comes first because act() is called on this screen.
        if (!guard || !result || result->typeId() != QMetaType::Bool || !result->toBool())
            co_return;
        // This verb takes its title and hint from verbTexts() and is not in danger form.
        QCoro::Task<void> acting = act(lead, QStringLiteral("lead_convert_client"));
        co_await std::move(acting);
    } catch (const std::exception &error) {
        qCWarning(lcLeadsScreen) << "[leads] conversion failed:" << error.what();
    } catch (...) {
        qCWarning(lcLeadsScreen) << "[leads] conversion failed";
    }
}

// Follows the same rules as openLead(): the item is copied, the guard is tested after the wait,
// and only boolean true reloads.
QCoro::Task<void> LeadsScreen::openQuote(SiteQuoteItem item)
{
    QPointer<LeadsScreen> guard(this);
    try {
        QCoro::Task<QVariant> pushed = kPushScreen(SiteQuoteDetailArgs{item.id, item.title});
        const QVariant result = co_await std::move(pushed);
        if (!guard)
            co_return;
        if (result.typeId() == QMetaType::Bool && result.toBool())
            reload();
    } catch (const std::exception &error) {
        qCWarning(lcLeadsScreen) << "[leads] opening a quote request failed:" << error.what();
    } catch (...) {
        qCWarning(lcLeadsScreen) << "[leads] opening a quote request failed";
    }
}

QCoro::Task<void> LeadsScreen::deleteQuote(SiteQuoteItem item)
{
    const QString message = t(QStringLiteral("commercial_sales_site_quote_delete_title")) +
                            QStringLiteral("\n\n") + item.title + QLatin1Char('\n') +
                            t(QStringLiteral("commercial_sales_site_quote_delete_confirm"));
    kjson::Object body;
    body["action"] = "quote_delete";
    body["id"] = item.id;
    // Passes the danger flag directly, since quote requests do not go through verbTexts(). The
    // last argument is used only in log lines.
    QCoro::Task<void> deleting =
        confirmThenPost(message, true, std::move(body), QStringLiteral("deleting a quote request"));
    co_await std::move(deleting);
}

// Shared path of every change made from this screen: confirm, post, reload. The parameters are
// taken by value so they live in the coroutine frame across both waits.
QCoro::Task<void> LeadsScreen::confirmThenPost(QString message, bool danger, kjson::Object body,
                                               QString what)
{
    QPointer<LeadsScreen> guard(this);
    try {
        QCoro::Task<bool> asking = mpConfirm(this, message, danger);
        const bool confirmed = co_await std::move(asking);
        // The guard is tested before the post is started, since the confirmation can stay open for
        // any length of time and the post needs this widget.
        if (!guard || !confirmed)
            co_return;
        QCoro::Task<std::optional<kjson::Object>> posting =
            leadkit::post(QPointer<QWidget>(this), std::move(body));
        const std::optional<kjson::Object> answer = co_await std::move(posting);
        // An empty answer ends the action without a reload, so the list stays as it was.
        if (!guard || !answer)
            co_return;
        reload();
    } catch (const std::exception &error) {
        // Failures are logged even if the screen is gone, but the message to the user needs a
        // living screen. Exceptions stop here because the hooks start these actions without
        // awaiting them.
        qCWarning(lcLeadsScreen).noquote() << "[leads]" << what << "failed:" << error.what();
        if (guard)
            mpToast(this, S::t(QStringLiteral("common_error")), KToneKind::Danger);
    } catch (...) {
        qCWarning(lcLeadsScreen).noquote() << "[leads]" << what << "failed";
        if (guard)
            mpToast(this, S::t(QStringLiteral("common_error")), KToneKind::Danger);
    }
}

// Builds the sheet for convert() and needs a loaded page, as it reads m_page without a test. The
// result reaches convert() through KOverlayHost::close(), and only the client button sends true.
QWidget *LeadsScreen::convertSheet(const LeadsLead &lead)
{
    // Both the page-wide right and the lead's own flag are needed before the client button does
    // anything.
    const bool possible = m_page->leads.canManage && lead.canConvertClient;
    const bool converted = lead.convertedClientId > 0;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("lead_convert_content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceM, KTheme::kSpaceXl,
                               KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(
        leadkit::plain(t(QStringLiteral("preview_pre_registration_convert_modal_title")),
                       sales_type::kConvertSheetExtraBoldPx, QFont::ExtraBold, KRole::kText));
    QLabel *who =
        leadkit::plain(lead.name + QStringLiteral(" · ") + lead.companyName,
                       sales_type::kConvertSheetWhoNormalPx, QFont::Normal, KRole::kTextMuted);
    who->setObjectName(QStringLiteral("lead_convert_who"));
    who->setWordWrap(true);
    column->addWidget(who);

    // Captures by reference, which is fine because it is used only within this function. The key
    // ends up in the object names, so "budget" gives lead_convert_budget_card and
    // lead_convert_budget_text.
    const auto card = [&](const char *key, const char *icon, const QString &title,
                          const QString &text, QWidget *button) {
        auto *body = new QWidget;
        auto *inner = new QVBoxLayout(body);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(6);
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(
            new KIconView(KIcons::named(QString::fromLatin1(icon), leadsscreen::kCardNavy), 20,
                          leadsscreen::kCardNavy));
        head->addWidget(leadkit::plain(title, sales_type::kConvertSheetExtraBoldPx2,
                                       QFont::ExtraBold, KRole::kText),
                        1);
        inner->addLayout(head);
        QLabel *hint = leadkit::plain(text, sales_type::kConvertSheetHintNormalPx, QFont::Normal,
                                      KRole::kTextMuted);
        hint->setObjectName(QStringLiteral("lead_convert_%1_text").arg(QString::fromLatin1(key)));
        hint->setWordWrap(true);
        inner->addWidget(hint);
        inner->addWidget(button, 0, Qt::AlignRight);
        auto *frame = new KCard(body, QMargins(14, 14, 14, 14));
        frame->setObjectName(QStringLiteral("lead_convert_%1_card").arg(QString::fromLatin1(key)));
        column->addWidget(frame);
    };
    const auto link = [&](const char *key, const QString &title, const QString &url) {
        KHeroAction action{title,
                           KIcons::named(QStringLiteral("open_in_new"), KRole::kAccent),
                           {},
                           KActionKind::Outline};
        // For a URL that does not pass the check the button is still made, but with no press
        // action. The URL is copied into the handler because a press comes long after this
        // function has returned.
        if (kIsTrustedWebUrl(url))
            action.onPressed = [url] { kOpenWeb(url); };
        auto *button = new KActionButton(std::move(action), true);
        button->setObjectName(QStringLiteral("lead_convert_%1").arg(QString::fromLatin1(key)));
        return button;
    };
    const QString budget = t(QStringLiteral("preview_pre_registration_convert_budget"));
    card("budget", "request_quote", budget,
         t(QStringLiteral("preview_pre_registration_convert_budget_hint")),
         link("budget", budget, lead.budgetUrl));
    const QString demand = t(QStringLiteral("preview_pre_registration_convert_demand"));
    card("demand", "account_tree", demand,
         t(QStringLiteral("preview_pre_registration_convert_demand_hint")),
         link("demand", demand, lead.demandUrl));

    KHeroAction clientAction{t(QStringLiteral("preview_pre_registration_action_convert_client")),
                             KIcons::named(QStringLiteral("business"), KRole::kOnAccent),
                             {},
                             KActionKind::Dark};
    // Capturing the raw pointer is enough here: the button sits inside content and cannot outlive
    // it.
    if (possible)
        clientAction.onPressed = [content] { KOverlayHost::close(content, QVariant(true)); };
    auto *client = new KActionButton(std::move(clientAction), true);
    client->setObjectName(QStringLiteral("lead_convert_client"));
    // A lead that is already converted gets the done text even if conversion is still possible;
    // the locked text is what remains when neither holds.
    QString clientText = t(QStringLiteral("preview_pre_registration_convert_client_locked_hint"));
    if (converted)
        clientText = t(QStringLiteral("preview_pre_registration_convert_client_done_hint"));
    else if (possible)
        clientText = t(QStringLiteral("preview_pre_registration_convert_client_hint"));
    card("client", "business", t(QStringLiteral("preview_pre_registration_convert_client")),
         clientText, client);
    return content;
}

// ---- view

void LeadsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    const bool wide = event->size().width() >= kWideFrom;
    // Work is done only when kWideFrom is crossed, so dragging a window edge does not rebuild the
    // list at every step.
    if (wide == m_wide)
        return;
    m_wide = wide;
    const int inset = m_wide ? leadsscreen::kWideInset : leadsscreen::kNarrowInset;
    m_column->setContentsMargins(inset, inset, inset, inset);
    // The list gets the wide flag through setContent(). The summary tab can skip this: its grid
    // picks its own columns, and leaving the tab runs renderList() with the current m_wide.
    if (m_page && m_tab != u"summary")
        renderList();
    // Updated even while the pane is hidden, because showPane() only switches visibility and would
    // reveal the old form.
    if (m_page)
        m_quotesPane->setWide(m_wide);
}

// Rebuilds the view from m_page but leaves m_pane, m_tab, m_status, m_source and the search text
// alone, so a reload brings the user back to the same place.
void LeadsScreen::render()
{
    m_frame.bar->setTitle(titleText());
    // Must return before the calls below, since renderHero() and renderSummary() read m_page
    // without testing it.
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    m_frame.body->setCurrentWidget(m_frame.scroll);
    renderPaneTabs();
    m_search->setPlaceholderText(t(QStringLiteral("preview_pre_registration_search_placeholder")));
    renderHero();
    renderSummary();
    renderTabs();
    renderList();
    m_quotesPane->setPage(*m_page, m_wide);
    showPane();
}

void LeadsScreen::renderPaneTabs()
{
    for (KTabButton *button : std::as_const(m_paneTabs)) {
        m_paneRow->removeWidget(button);
        // deleteLater() acts only when control returns to the event loop, so the old button is
        // hidden at once to keep it from showing next to its replacement.
        button->hide();
        button->deleteLater();
    }
    m_paneTabs.clear();
    const KTab tabs[] = {
        {QStringLiteral("leads"),
         t(QStringLiteral("leads_panel_tab_leads")),
         KIcons::named(QStringLiteral("person_add_alt_1"), KRole::kTextSecondary),
         {}},
        {QStringLiteral("site_quotes"),
         t(QStringLiteral("leads_panel_tab_site_quotes")),
         KIcons::named(QStringLiteral("public"), KRole::kTextSecondary),
         {}},
    };
    int index = 0;
    for (const KTab &tab : tabs) {
        auto *button = new KTabButton(tab, tab.key == m_pane);
        button->setObjectName(QStringLiteral("leads_pane_") + tab.key);
        // The key is copied into the handler, as the tabs array is gone once this function
        // returns.
        connect(button, &QAbstractButton::clicked, this,
                [this, key = tab.key] { choosePane(key); });
        m_paneRow->insertWidget(index++, button);
        m_paneTabs.append(button);
    }
}

// Compares the key stored in each button with m_pane, so it must run again whenever m_pane changes
// or the buttons are rebuilt.
void LeadsScreen::showPane()
{
    for (KTabButton *button : std::as_const(m_paneTabs))
        button->setChosen(button->tab().key == m_pane);
    m_leadsPane->setVisible(m_pane == u"leads");
    m_quotesPane->setVisible(m_pane == u"site_quotes");
}

void LeadsScreen::renderHero()
{
    // Deleting the old hero also takes it out of m_heroSlot, so the slot holds a single hero after
    // each render.
    delete m_hero;
    const LeadsBlock &block = m_page->leads;
    const QHash<QString, qint64> &counts = block.counts;
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("how_to_reg"), leadkit::kNewTone);
    params.softIcon = true;
    params.accent = leadkit::kNewTone;
    params.title = t(QStringLiteral("preview_pre_registration_title"));
    params.subtitle = t(QStringLiteral("preview_pre_registration_headline_hint"));
    const QString newUrl = block.newUrl;
    // The button for a new lead is left out altogether when its URL does not pass the check.
    if (kIsTrustedWebUrl(newUrl))
        params.actions.append({t(QStringLiteral("preview_pre_registration_new_button")),
                               KIcons::named(QStringLiteral("add"), KRole::kOnAccent),
                               [newUrl] { kOpenWeb(newUrl); }, KActionKind::Primary});
    // The first and last figures are passed as separate values. The site and manual ones hand the
    // count to leadkit::fmt together with the label and leave the value empty. A missing count
    // reads as 0.
    QList<KStat> stats;
    stats.append({t(QStringLiteral("all")),
                  QString::number(counts.value(QStringLiteral("all"))),
                  std::nullopt,
                  {},
                  {},
                  false});
    stats.append({leadkit::fmt(t(QStringLiteral("preview_pre_registration_source_count_site")),
                               QString::number(counts.value(QStringLiteral("site")))),
                  QString(),
                  leadkit::kSiteTone,
                  KIcons::named(QStringLiteral("public"), leadkit::kSiteTone),
                  {},
                  false});
    stats.append({leadkit::fmt(t(QStringLiteral("preview_pre_registration_source_count_manual")),
                               QString::number(counts.value(QStringLiteral("manual")))),
                  QString(),
                  leadkit::kManualTone,
                  KIcons::named(QStringLiteral("edit"), leadkit::kManualTone),
                  {},
                  false});
    stats.append({t(QStringLiteral("preview_pre_registration_scope_converted")),
                  QString::number(counts.value(QStringLiteral("converted_clients"))),
                  leadkit::kApprovedTone,
                  KIcons::named(QStringLiteral("groups"), leadkit::kApprovedTone),
                  {},
                  false});
    auto *chips = new KStatChips(std::move(stats));
    chips->setObjectName(QStringLiteral("leads_stats"));
    params.bottom = chips;
    m_hero = new KPageHero(std::move(params));
    m_hero->setObjectName(QStringLiteral("leads_hero"));
    m_heroSlot->addWidget(m_hero);
}

void LeadsScreen::renderTabs()
{
    if (!m_page)
        return;
    const LeadsBlock &block = m_page->leads;
    struct TabSpec {
        const char *key;
        const char *icon;
        const char *label;
    };
    static const TabSpec kTabs[] = {
        {"summary", "show_chart", "preview_pre_registration_tab_summary"},
        {"site", "public", "preview_pre_registration_tab_site"},
        {"leads", "sell", "preview_pre_registration_tab_leads"},
        {"archived", "archive", "preview_pre_registration_tab_archived"},
    };
    auto *flow = static_cast<KFlowLayout *>(m_tabsHost->layout());
    // The layout and m_tabChips are emptied together, so renderList() never restyles a chip from
    // an earlier pass.
    flow->clear();
    m_tabChips.clear();
    for (const TabSpec &spec : kTabs) {
        const QString key = QString::fromLatin1(spec.key);
        // The summary chip shows the server's "all" count, while the others show the length of
        // their own list. A "site" list of 12 leads gives the label, two spaces and 12; a missing
        // list gives 0.
        const qint64 count = key == u"summary" ? block.counts.value(QStringLiteral("all"))
                                               : qint64(block.lists.value(key).size());
        // The label, two spaces and the count.
        auto *chip = new KChipButton(
            t(QString::fromLatin1(spec.label)) + QStringLiteral("  ") + QString::number(count),
            key == m_tab ? salespal::kLeadTabChosen : salespal::kLeadTab, m_tabsHost);
        chip->setChipIcon(KIcons::named(QString::fromLatin1(spec.icon)));
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // This name is more than a test handle: renderList() compares it with "leads_tab_" plus
        // m_tab to find the chosen chip, so the prefix must match there.
        chip->setObjectName(QStringLiteral("leads_tab_") + key);
        connect(chip, &QAbstractButton::clicked, this, [this, key] { chooseTab(key); });
        // Qt does not by itself show a child created under a parent that is already visible, which
        // is the case on every reload.
        chip->show();
        flow->addWidget(chip);
        m_tabChips.append(chip);
    }
    m_tabsHost->updateGeometry();
}

void LeadsScreen::renderSummary()
{
    const LeadsBlock &block = m_page->leads;
    QList<QWidget *> cards;
    // Raised at the top of the loop, so the numbers run from 1, as openSummaryCard() expects.
    int number = 0;
    for (const leadsscreen::SummaryCard &spec : leadsscreen::kSummaryCards) {
        ++number;
        auto *body = new QWidget;
        auto *inner = new QVBoxLayout(body);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(4);
        auto *head = new QHBoxLayout;
        QLabel *label =
            leadkit::plain(t(QString::fromLatin1(spec.label)),
                           sales_type::kRenderSummaryLabelBoldPx, QFont::Bold, KRole::kTextMuted);
        label->setWordWrap(true);
        head->addWidget(label, 1);
        head->addWidget(new KDot(spec.color, 8), 0, Qt::AlignVCenter);
        inner->addLayout(head);
        // string_view makes this compare the text and not the pointers. Any block name other than
        // the first two falls to manualStatus. Card 4, for instance, reads "approved" from
        // siteStatus.
        const QHash<QString, qint64> &counts =
            spec.block == std::string_view("counts")        ? block.counts
            : spec.block == std::string_view("site_status") ? block.siteStatus
                                                            : block.manualStatus;
        const qint64 count = counts.value(QLatin1String(spec.count));
        QLabel *figure =
            leadkit::plain(QString::number(count), sales_type::kRenderSummaryFigureBlackPx,
                           QFont::Black, KRole::kText);
        figure->setObjectName(QStringLiteral("leads_summary_count_%1").arg(number));
        inner->addWidget(figure);
        const QString hint = t(QString::fromLatin1(spec.hint));
        // A hint that is empty gets no label, so it leaves no blank line in the card.
        if (!hint.isEmpty()) {
            QLabel *hintLabel = leadkit::plain(hint, sales_type::kRenderSummaryHintLabelNormalPx,
                                               QFont::Normal, KRole::kTextMuted);
            hintLabel->setWordWrap(true);
            inner->addWidget(hintLabel);
        }
        auto *card = new KCard(body, QMargins(14, 14, 14, 14), true);
        card->setObjectName(QStringLiteral("leads_summary_%1").arg(number));
        // The number is captured by value; a reference would refer to a counter that has moved on
        // and then gone out of scope.
        connect(card, &QAbstractButton::clicked, this, [this, number] { openSummaryCard(number); });
        cards.append(card);
    }
    m_summaryGrid->setCards(std::move(cards));

    delete m_recent;
    auto *body = new QWidget;
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);
    inner->addWidget(
        leadkit::plain(t(QStringLiteral("preview_pre_registration_summary_recent_title")),
                       sales_type::kRenderSummaryExtraBoldPx, QFont::ExtraBold, KRole::kTextMuted));
    const std::pair<const char *, const char *> rows[] = {
        {"preview_pre_registration_tab_site", "site"},
        {"preview_pre_registration_tab_manual", "manual"},
        {"preview_pre_registration_tab_archived", "archived"},
    };
    for (const auto &[labelKey, key] : rows) {
        auto *line = new QHBoxLayout;
        line->addWidget(leadkit::plain(t(QString::fromLatin1(labelKey)),
                                       sales_type::kRenderSummaryBoldPx, QFont::Bold,
                                       KRole::kText));
        // A missing key and an empty entry look the same here, and both are replaced by the "no
        // recent" text.
        QString text = block.latest.value(QLatin1String(key));
        if (text.isEmpty())
            text = t(QStringLiteral("preview_pre_registration_summary_no_recent"));
        QLabel *value = leadkit::plain(text, sales_type::kRenderSummaryNormalPx, QFont::Normal,
                                       KRole::kTextMuted);
        value->setObjectName(QStringLiteral("leads_recent_") + QString::fromLatin1(key));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // With the width hint ignored, a long text takes the space left beside the label and
        // cannot force the card wider.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(value, 1);
        inner->addLayout(line);
    }
    auto *recent = new KCard(body);
    recent->setObjectName(QStringLiteral("leads_recent"));
    m_recentSlot->addWidget(recent);
    m_recent = recent;
}

// Brings the view in line with m_tab. It restyles the chips but does not rebuild them, so their
// counts change only through renderTabs().
void LeadsScreen::renderList()
{
    if (!m_page)
        return;
    const bool summary = m_tab == u"summary";
    m_summary->setVisible(summary);
    m_listHost->setVisible(!summary);
    for (KChipButton *chip : std::as_const(m_tabChips))
        chip->setChipStyle(chip->objectName() == QStringLiteral("leads_tab_") + m_tab
                               ? salespal::kLeadTabChosen
                               : salespal::kLeadTab);
    // The summary was filled by renderSummary() and has no list or filter to update.
    if (summary)
        return;
    // The content goes in first, and the filter is then set for the new tab's leads.
    m_list->setContent(*m_page, m_tab, m_wide);
    applyFilter();
}

// Status, source and search text are always sent together from the current state, so callers only
// change their own part first. The early return matters because the search field is connected in
// the constructor and can fire before a page is loaded.
void LeadsScreen::applyFilter()
{
    if (!m_page || m_tab == u"summary")
        return;
    m_list->setFilter(m_status, m_source, m_search->text());
}
