/*
 * Shows the user's or the team's purchase requests page by page, with search, stage, case, date
 * and person filters, and opens or repeats one of them. The choices live in m_filters; a handler
 * changes them and asks for a reload, load() sends them to the server, and rebuild() recreates the
 * controls and rows from the answer in m_page. Opening a request tries the browser first through a
 * ticket and falls back to a detail sheet in the app, while repeating has no such fallback.
 * m_opening lets one such attempt run at a time. The network and dialog steps are coroutines, so
 * code after a wait first checks that the screen, or the load it belongs to, is still current.
 */
#include "screens/purchasing/my_purchases_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/media.h"
#include "core/multipart_form.h"
#include "core/session.h"
#include "core/timers.h"
#include "desktop/work_habits.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/browser_ticket.h"
#include "screens/purchasing/model/purchases_model.h"
#include "screens/purchasing/my_purchases_list.h"
#include "screens/purchasing/purchase_search.h"
#include "screens/purchasing/purchasing_palette.h"
#include "screens/purchasing/purchasing_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/viewer_sources.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcMyPurchases, "brisel.purchasing.mine")

namespace my_purchases_screen {

// Counts rows that have a photo, not rows looked at: rows without one are passed over and use up
// nothing.
constexpr int kPreloadCount = 20;

QString endpoint(const char *file)
{
    return KConfig::baseUrl() + QStringLiteral("/api/mobile/v1/") + QLatin1String(file);
}

QString lang()
{
    return KSession::instance().lang();
}

// Takes a widget out of its layout at once but deletes it later, because the widget may be the
// sender of the signal being handled. The slot is cleared by hand, since a QPointer turns null
// only when the object is really destroyed.
void dropLater(QPointer<QWidget> &slot)
{
    if (!slot)
        return;
    slot->hide();
    slot->setParent(nullptr);
    slot->deleteLater();
    slot = nullptr;
}

// An empty `kind` leaves the property unset, so the button keeps its default look.
QPushButton *dialogButton(const QString &text, const QString &name, const QString &kind = {})
{
    auto *button = new QPushButton(kPlainButtonText(text));
    button->setObjectName(name);
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    if (!kind.isEmpty())
        button->setProperty("kind", kind);
    return button;
}

QToolButton *closeButton(QWidget *inside, const QString &name)
{
    auto *close = new QToolButton;
    close->setObjectName(name);
    close->setIcon(KIcons::named(QStringLiteral("close"), KRole::kTextSecondary));
    close->setAutoRaise(true);
    close->setAccessibleName(S::t(QStringLiteral("common_close")));
    // Closes with no value. showFilters() reads that as "dismissed" and leaves the filters as they
    // are.
    QObject::connect(close, &QToolButton::clicked, inside,
                     [inside] { KOverlayHost::close(inside, std::nullopt); });
    return close;
}

/// The detail sheet of one request.
QWidget *detailSheet(const MyPurchaseDetailPage &item, const kjson::Labels &labels)
{
    const QString language = lang();
    auto label = [&labels](std::string_view key) {
        return labels.entries.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    };
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("my-purchase-detail"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 24);
    column->setSpacing(8);
    auto *title = new KKitLabel(item.title, purchasing_type::kDetailSheetTitleBoldPx, QFont::Bold,
                                KRole::kText);
    title->setObjectName(QStringLiteral("my-purchase-detail-title"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto *chip = kStatusChip(item.stageLabel, item.stageColor);
    chip->setObjectName(QStringLiteral("my-purchase-detail-stage"));
    column->addWidget(chip, 0, Qt::AlignLeft);

    // One possible row of the sheet: `caption` is the key of its label, `member` ends the row's
    // object name, `field` points at the text in the page, and `moment` says that the text is a
    // time to be formatted for the language.
    struct Line {
        const char *caption;
        const char *member;
        QString MyPurchaseDetailPage::*field;
        bool moment;
    };
    // The order of this table is the order on the sheet. The object names follow `member` and not
    // `caption`, so the "case" row is named my-purchase-detail-case_label.
    static constexpr Line kLines[] = {
        {"qty", "quantity", &MyPurchaseDetailPage::quantity, false},
        {"case", "case_label", &MyPurchaseDetailPage::caseLabel, false},
        {"supplier", "supplier", &MyPurchaseDetailPage::supplier, false},
        {"requested_at", "created_at", &MyPurchaseDetailPage::createdAt, true},
        {"expected", "expected_at", &MyPurchaseDetailPage::expectedAt, true},
        {"received", "received_at", &MyPurchaseDetailPage::receivedAt, true},
        {"decided_by", "decided_by", &MyPurchaseDetailPage::decidedBy, false},
        {"reason", "reason", &MyPurchaseDetailPage::reason, false},
        {"where", "where", &MyPurchaseDetailPage::where, false},
    };
    for (const Line &line : kLines) {
        QString value = item.*line.field;
        // Tested before anything is added to the value, so a fact the server left empty gives no
        // row at all, not even when a unit is present.
        if (value.isEmpty())
            continue;
        if (line.moment)
            value = mypurchases::displayMoment(value, language);
        // The quantity is recognised by its member pointer, as it is the one fact made of two
        // fields: "3" with the unit "kg" becomes "3 kg".
        if (line.field == &MyPurchaseDetailPage::quantity)
            value += QLatin1Char(' ') + item.unit;
        auto *row =
            new KKitLabel(label(line.caption) + QStringLiteral(": ") + value,
                          purchasing_type::kDetailSheetRowNormalPx, QFont::Normal, KRole::kText);
        row->setObjectName(QStringLiteral("my-purchase-detail-") + QLatin1String(line.member));
        row->setWordWrap(true);
        column->addWidget(row);
    }
    const QString &notes = item.notes;
    if (!notes.isEmpty()) {
        auto *paragraph = new KKitLabel(notes, purchasing_type::kDetailSheetParagraphNormalPx,
                                        QFont::Normal, KRole::kTextSecondary);
        paragraph->setObjectName(QStringLiteral("my-purchase-detail-notes"));
        paragraph->setWordWrap(true);
        column->addWidget(paragraph);
    }
    // Starts a titled block with a divider above it. Callers use it only when the block has
    // entries, so no heading stands alone.
    auto section = [column](const QString &heading, const char *name) {
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setObjectName(QStringLiteral("my-purchase-detail-divider"));
        column->addWidget(divider);
        auto *head = new KKitLabel(heading, purchasing_type::kDetailSheetHeadBoldPx, QFont::Bold,
                                   KRole::kText);
        head->setObjectName(QLatin1String(name));
        column->addWidget(head);
    };
    // Adds an entry of one or two lines, shared by withdrawals and timeline steps. An empty second
    // text leaves out its label, so no blank line remains.
    auto dense = [column](const QString &first, const QString &second, const char *name,
                          bool icon) {
        auto *row = new QWidget;
        row->setObjectName(QLatin1String(name));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(8);
        if (icon) {
            auto *check = new QLabel;
            check->setPixmap(KIcons::pixmap(QStringLiteral("check_circle"), 18, pupal::kReceived,
                                            check->devicePixelRatioF()));
            line->addWidget(check, 0, Qt::AlignTop);
        }
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *top = new KKitLabel(first, purchasing_type::kDetailSheetTopMediumPx, QFont::Medium,
                                  KRole::kText);
        top->setWordWrap(true);
        texts->addWidget(top);
        if (!second.isEmpty()) {
            auto *below = new KKitLabel(second, purchasing_type::kDetailSheetBelowNormalPx,
                                        QFont::Normal, KRole::kTextMuted);
            below->setWordWrap(true);
            texts->addWidget(below);
        }
        line->addLayout(texts, 1);
        column->addWidget(row);
    };
    if (!item.withdrawals.isEmpty()) {
        section(label("my_withdrawals"), "my-purchase-detail-withdrawals");
        for (const MyPurchaseWithdrawal &w : item.withdrawals)
            dense(w.quantity + QLatin1Char(' ') + w.unit,
                  mypurchases::displayMoment(w.lastAt, language), "my-purchase-withdrawal", false);
    }
    if (!item.timeline.isEmpty()) {
        section(label("timeline"), "my-purchase-detail-timeline");
        for (const MyPurchaseStep &t : item.timeline) {
            // Joins only the parts that are there, so a step without a person reads "time · note"
            // and has no doubled separator.
            QStringList below;
            for (const QString &part : {mypurchases::displayMoment(t.at, language), t.by, t.note})
                if (!part.isEmpty())
                    below.append(part);
            dense(t.label, below.join(QStringLiteral(" · ")), "my-purchase-timeline-step", true);
        }
    }
    // Takes up spare height, so a short detail stays at the top of the sheet and its rows are not
    // spread out.
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("my-purchase-detail-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The long texts wrap, so the content follows the width of the sheet and scrolls only
    // vertically.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

/// The alert of a detail that could not be loaded.
QWidget *failureAlert(const QString &title, const QString &message)
{
    // Built without a parent; openRequest() hands it to the overlay host. The close button closes
    // the dialog through this widget, so the widget has to be the one passed to showDialog().
    auto *alert = new QWidget;
    alert->setObjectName(QStringLiteral("my-purchase-error"));
    auto *column = new QVBoxLayout(alert);
    column->setContentsMargins(20, 16, 12, 20);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    auto *heading = new KKitLabel(title, purchasing_type::kFailureAlertHeadingBoldPx, QFont::Bold,
                                  KRole::kText);
    heading->setObjectName(QStringLiteral("my-purchase-error-title"));
    heading->setWordWrap(true);
    head->addWidget(heading, 1);
    head->addWidget(closeButton(alert, QStringLiteral("my-purchase-error-close")), 0, Qt::AlignTop);
    column->addLayout(head);
    auto *text = new KKitLabel(message, purchasing_type::kFailureAlertTextNormalPx, QFont::Normal,
                               KRole::kTextSecondary);
    text->setObjectName(QStringLiteral("my-purchase-error-message"));
    text->setWordWrap(true);
    column->addWidget(text);
    return alert;
}

} // namespace my_purchases_screen

MyPurchasesScreen::MyPurchasesScreen(qint64 openId, const QString &tab, QWidget *parent)
    : KScreen(parent), m_openId(openId), m_bar(new KAppBar(QString())),
      m_filterAction(new QToolButton), m_search(new KSearchField), m_debounce(KTimers::make(this)),
      m_busy(new KLoading)
{
    setObjectName(QStringLiteral("MyPurchasesScreen"));
    // Goes with the failure branch of load(), which declares that there is no content, so a failed
    // reload shows the failure pane even where a list stood before.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    // Anything other than "team" becomes "mine", so m_filters.tab holds one of these two values;
    // setTab() applies the same rule.
    m_filters.tab = tab == u"team" ? QStringLiteral("team") : QStringLiteral("mine");
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar->setObjectName(QStringLiteral("my-purchases-bar"));
    m_bar->setTitle(title());
    m_bar->setMinimumHeight(52);
    m_bar->addLeading(kBackButton(this, QStringLiteral("my-purchases-back"), m_bar));
    m_filterAction->setObjectName(QStringLiteral("my-purchases-filters"));
    m_filterAction->setIcon(KIcons::named(QStringLiteral("tune"), KRole::kText));
    m_filterAction->setAutoRaise(true);
    m_filterAction->setIconSize(QSize(22, 22));
    // The filter dialog needs the labels and people of a loaded page, so the button stays off
    // until rebuild() enables it.
    m_filterAction->setEnabled(false);
    connect(m_filterAction, &QToolButton::clicked, this,
            [this] { kDetach(showFilters(), QStringLiteral("my purchases filters")); });
    m_bar->addTrailing(m_filterAction);
    outer->addWidget(m_bar);

    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    outer->addWidget(body, 1);
    setFailurePaneArea(body);
    bodyColumn->addWidget(m_busy, 1);
    loadCycle().setBusyView(m_busy);

    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(12, 12, 12, 24);
    m_column->setSpacing(10);
    // The thin bar serves reloads over an existing list. The first load has m_busy, which fills
    // the body while the scroll area is hidden.
    m_progress = KLoading::bar(nullptr, 2);
    m_progress->setObjectName(QStringLiteral("my-purchases-progress"));
    m_progress->hide();
    m_column->addWidget(m_progress);
    m_list = new MyPurchaseListView;
    m_column->addWidget(m_list);
    m_column->addStretch(1);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("my-purchases-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(content);
    m_scroll->hide();
    bodyColumn->addWidget(m_scroll, 1);
    KPullRefresh::onScreen(this, m_scroll);

    m_search->setObjectName(QStringLiteral("my-purchases-search"));
    // Typing does not reload at each key: the search waits on m_debounce for 350 ms and then
    // starts at page one.
    purchaseSearchReloads(this, m_search, m_debounce, 350ms, [this] { reloadFromFirstPage(); });
    // Row n of the list is item n of the page, because rebuild() makes the rows from page.items in
    // order. The record is passed by value, so a reload that replaces m_page does not pull it away
    // from the running coroutine.
    connect(m_list, &MyPurchaseListView::activated, this, [this](int row) {
        const QList<MyPurchaseItem> records = items();
        if (row >= 0 && row < records.size())
            kDetach(openRequest(records.at(row)), QStringLiteral("opening a purchase request"));
    });
    connect(m_list, &MyPurchaseListView::repeatPressed, this, [this](int row) {
        const QList<MyPurchaseItem> records = items();
        if (row >= 0 && row < records.size())
            kDetach(repeatRequest(records.at(row)), QStringLiteral("repeating a purchase"));
    });
}

kjson::Labels MyPurchasesScreen::labels() const
{
    return m_page ? m_page->labels : kjson::Labels();
}

// Before the first answer there is no page to ask, so the fallback stands in; without one the text
// is empty.
QString MyPurchasesScreen::l(std::string_view key, const QString &fallback) const
{
    return m_page ? m_page->text(key, fallback) : fallback;
}

QString MyPurchasesScreen::title() const
{
    return l("title", mypurchases::titleFallback(my_purchases_screen::lang()));
}

QList<MyPurchaseItem> MyPurchasesScreen::items() const
{
    return m_page ? m_page->items : QList<MyPurchaseItem>();
}

// Also decides whether rows carry the repeat button, as repeating works only through the browser.
// A page that requires a badge rules it out, and so does a missing or empty session token.
bool MyPurchasesScreen::canOpenInBrowser() const
{
    if (m_page && m_page->requiresBadge)
        return false;
    const std::optional<QString> &token = KSession::instance().token();
    return token && !token->isEmpty();
}

// Used by changes that alter the set of results: page 5 of the old set may not exist in a narrower
// new one.
void MyPurchasesScreen::reloadFromFirstPage()
{
    m_filters.page = 1;
    reload();
}

// Stage, person and case are dropped, as they were picked from the other tab's choices. The dates
// and the search text stay.
void MyPurchasesScreen::setTab(const QString &tab)
{
    m_filters.tab = tab == u"team" ? QStringLiteral("team") : QStringLiteral("mine");
    m_filters.stage.clear();
    m_filters.person = 0;
    m_filters.caseId = 0;
    reloadFromFirstPage();
}

void MyPurchasesScreen::setStage(const QString &stage)
{
    m_filters.stage = stage;
    reloadFromFirstPage();
}

// 0 stands for all cases and -1 for requests without a case, as in the combo box that rebuild()
// fills.
void MyPurchasesScreen::setCase(qint64 caseId)
{
    m_filters.caseId = caseId;
    reloadFromFirstPage();
}

// Clamped only from below; the upper end is kept by the "next" arrow, which is enabled only when
// the page says that more follow.
void MyPurchasesScreen::goToPage(int page)
{
    m_filters.page = std::max(1, page);
    reload();
}

// Takes one of two maps from the filter dialog: `clear` alone, or `from`, `to` and `person`
// together. Applying leaves stage and case untouched, while clearing resets them too, along with
// the search text. The tab stays in both cases.
void MyPurchasesScreen::applyFilters(const QVariantMap &result)
{
    if (result.value(QStringLiteral("clear")).toBool()) {
        m_filters.from.clear();
        m_filters.to.clear();
        m_filters.person = 0;
        m_filters.caseId = 0;
        m_filters.stage.clear();
        // Without the blocker, emptying the field would start the debounced search and load a
        // second time after the reload below.
        const QSignalBlocker quiet(m_search);
        m_search->setText(QString());
    } else {
        m_filters.from = result.value(QStringLiteral("from")).toString();
        m_filters.to = result.value(QStringLiteral("to")).toString();
        m_filters.person = result.value(QStringLiteral("person")).toLongLong();
    }
    reloadFromFirstPage();
}

// The arrows come back only where their "allowed" property permits it, so the end of a load does
// not enable "previous" on page one.
void MyPurchasesScreen::setLoading(bool loading)
{
    m_loading = loading;
    m_progress->setVisible(loading && m_page.has_value());
    if (m_paging) {
        for (QToolButton *arrow : m_paging->findChildren<QToolButton *>())
            arrow->setEnabled(!loading && arrow->property("allowed").toBool());
    }
}

// Runs at both ends of openInBrowser(): the repeat buttons are dimmed while a ticket is awaited
// and come back afterwards.
void MyPurchasesScreen::setOpening(bool opening)
{
    m_opening = opening;
    m_list->setRepeat(canOpenInBrowser(), !opening);
}

QCoro::Task<void> MyPurchasesScreen::load(KLoadTicket ticket)
{
    setLoading(true);
    // Read here and not when the text changes, so a reload started by a tab, chip or page arrow
    // also carries what has been typed so far.
    m_filters.search = m_search->text();
    kjson::Object answer;
    try {
        QCoro::Task<kjson::Object> request = KApi::instance().get(
            my_purchases_screen::endpoint("my_purchases.php"), mypurchases::listQuery(m_filters));
        answer = co_await std::move(request);
    } catch (...) {
        // A false ticket means that this load is no longer the current one. It then leaves the
        // progress state alone, which belongs to the newer load. The exception is passed on in
        // both cases.
        if (ticket) {
            setLoading(false);
            // The failed-load pane replaces the list, an older one too.
            loadCycle().setHasContent(false);
            m_filterAction->setEnabled(false);
        }
        throw;
    }
    // An answer that arrives too late is dropped, so it cannot overwrite the page of a newer load.
    if (!ticket)
        co_return;
    m_page = MyPurchasesPage::fromJson(answer);
    // Has to come before setLoading(false): rebuild() creates the paging arrows while m_loading is
    // still true, hence disabled, and the call after it enables the permitted ones.
    rebuild();
    setLoading(false);
    m_busy->hide();
    m_scroll->show();
    BriselWorkHabits::instance().ready(HabitPage::purchases);
    int preloaded = 0;
    for (const MyPurchaseItem &record : items()) {
        if (preloaded == my_purchases_screen::kPreloadCount)
            break;
        const QString &photo = record.photo;
        if (photo.isEmpty())
            continue;
        ++preloaded;
        kDetach(preload(photo), QStringLiteral("preloading a purchase thumbnail"));
    }
    // The exchange leaves 0 behind, so the request named at construction opens after the first
    // successful load and not again after later ones. The record needs no more than its two ids,
    // since opening uses `id` for the browser and `idText` for the detail query.
    if (const qint64 id = std::exchange(m_openId, 0); id > 0) {
        MyPurchaseItem record;
        record.id = id;
        record.idText = QString::number(id);
        kDetach(openRequest(std::move(record)), QStringLiteral("opening a purchase request"));
    }
}

// The address is taken by value, because the coroutine is detached and outlives the loop that
// starts it. The image itself is not used here, and a failure is only logged, so a broken
// thumbnail disturbs nothing else.
QCoro::Task<void> MyPurchasesScreen::preload(QString address)
{
    const KCachedImage image = KMedia::image(address, kview::authFor(KMedia::absolute(address)),
                                             MyPurchaseRowPaint::kThumb);
    try {
        QCoro::Task<QImage> loading = image.load();
        const QImage loaded = co_await std::move(loading);
        Q_UNUSED(loaded);
    } catch (...) {
        qCWarning(lcMyPurchases) << "My purchases: thumbnail unavailable.";
    }
}

// Needs m_page to be set. The list, progress bar and search field survive a rebuild; the head, the
// empty text and the paging row are made anew, since labels, choices and counts come with each
// answer.
void MyPurchasesScreen::rebuild()
{
    const MyPurchasesPage &page = *m_page;
    const QString language = my_purchases_screen::lang();
    m_bar->setTitle(title());
    m_filterAction->setEnabled(true);
    m_filterAction->setToolTip(l("apply"));
    // The search field sits inside the old head, so it is taken out before that head is dropped;
    // otherwise it would be deleted with it. Losing its parent costs it the focus, which is
    // therefore noted here and given back below, so that typing can go on after a search.
    const bool hadFocus = m_search->hasFocus();
    m_search->setParent(nullptr);
    my_purchases_screen::dropLater(m_top);
    my_purchases_screen::dropLater(m_empty);
    my_purchases_screen::dropLater(m_paging);

    auto *top = new QWidget;
    auto *column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("shopping_bag"), KRole::kOnAccent);
    hero.title = title();
    hero.subtitle = l("sub");
    hero.accent = pupal::kHero;
    auto *heroView = new KPageHero(std::move(hero));
    heroView->setObjectName(QStringLiteral("my-purchases-hero"));
    column->addWidget(heroView);

    // The tabs appear only if the answer allows the team view.
    if (page.team) {
        auto *tabs = new KSegmented(
            {{QStringLiteral("mine"), l("tab_mine")}, {QStringLiteral("team"), l("tab_team")}},
            m_filters.tab);
        tabs->setObjectName(QStringLiteral("my-purchases-tabs"));
        connect(tabs, &KSegmented::changed, this, &MyPurchasesScreen::setTab);
        column->addWidget(tabs);
    }
    m_search->setPlaceholderText(l("search"));
    column->addWidget(m_search);
    if (QWidget *chips = chipsRow())
        column->addWidget(chips);

    auto *caseRow = new QHBoxLayout;
    caseRow->setSpacing(8);
    auto *caseCaption =
        new KKitLabel(l("case"), purchasing_type::kMyPurchasesScreenCaseCaptionMediumPx,
                      QFont::Medium, KRole::kTextSecondary);
    caseRow->addWidget(caseCaption);
    auto *cases = new QComboBox;
    cases->setObjectName(QStringLiteral("my-purchases-case"));
    // The item data is written as qint64 so that findData() compares it with m_filters.caseId in
    // the same type.
    cases->addItem(l("all"), qint64(0));
    cases->addItem(l("no_case"), qint64(-1));
    for (const MyPurchaseChoice &record : page.cases)
        cases->addItem(record.label, record.id.value_or(0));
    const int chosen = cases->findData(m_filters.caseId);
    cases->setCurrentIndex(chosen >= 0 ? chosen : 0);
    // `activated` fires for a user's choice and not for setCurrentIndex(), so filling the box
    // during a rebuild does not start another load.
    connect(cases, &QComboBox::activated, this,
            [this, cases](int index) { setCase(cases->itemData(index).toLongLong()); });
    caseRow->addWidget(cases, 1);
    column->addLayout(caseRow);

    // The first tab has an empty key, which matches the cleared m_filters.stage and so means every
    // stage.
    QList<KTab> stages{{QString(), l("all"), {}, std::nullopt}};
    for (const MyPurchaseStage &record : page.stages) {
        KTab tab;
        tab.key = record.key;
        tab.label = record.label;
        // A stage without a count keeps its tab without a number, which differs from a count of 0.
        if (const std::optional<qint64> count = record.count)
            tab.count = int(*count);
        stages.append(std::move(tab));
    }
    auto *strip = new KTabStrip(std::move(stages), m_filters.stage);
    strip->setObjectName(QStringLiteral("my-purchases-stages"));
    connect(strip, &KTabStrip::changed, this, &MyPurchasesScreen::setStage);
    column->addWidget(strip);
    m_top = top;
    // Index 0 puts the head above the progress bar. Top to bottom the column is then head,
    // progress bar, empty text if there is one, list, paging row if there is one, stretch.
    m_column->insertWidget(0, top);
    if (hadFocus)
        m_search->setFocus();

    QList<mypurchases::Row> rows;
    for (const MyPurchaseItem &record : page.items)
        rows.append(mypurchases::Row::from(record, page.labels, language));
    if (rows.isEmpty()) {
        // The special text is for someone who has no requests of their own. With a filter set, or
        // on the team tab, the general one is used, which is also the fallback when the page lacks
        // the special label.
        const QString text = m_filters.tab == u"mine" && !m_filters.narrowed()
                                 ? l("empty_mine", l("empty"))
                                 : l("empty");
        auto *empty = new KKitLabel(text, purchasing_type::kMyPurchasesScreenEmptyMediumPx,
                                    QFont::Medium, KRole::kTextMuted);
        empty->setObjectName(QStringLiteral("my-purchases-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        empty->setContentsMargins(16, 32, 16, 32);
        m_empty = empty;
        // The position is looked up because the head inserted above has already moved the list
        // down by one.
        m_column->insertWidget(m_column->indexOf(m_list), empty);
    }
    m_list->setRepeatTip(mypurchases::repeatLabel(language));
    m_list->setRepeat(canOpenInBrowser(), !m_opening);
    // Resets the model, and with that the list takes its new height before the next line decides
    // whether it shows at all.
    m_list->rowModel()->setRows(std::move(rows));
    m_list->setVisible(m_list->rowModel()->rowCount() > 0);
    if (QWidget *paging = pagingRow()) {
        m_paging = paging;
        m_column->insertWidget(m_column->indexOf(m_list) + 1, paging);
    }
}

// Gives one removable chip for each date limit and for the person, the filters set in the dialog
// and otherwise not visible on the page. Search, case and stage show their state in their own
// controls. Returns null when there is nothing to show.
QWidget *MyPurchasesScreen::chipsRow()
{
    const QString language = my_purchases_screen::lang();
    QList<std::pair<QString, std::function<void()>>> chips;
    if (!m_filters.from.isEmpty())
        chips.append(
            {l("from") + QLatin1Char(' ') + mypurchases::displayDate(m_filters.from, language),
             [this] { m_filters.from.clear(); }});
    if (!m_filters.to.isEmpty())
        chips.append({l("to") + QLatin1Char(' ') + mypurchases::displayDate(m_filters.to, language),
                      [this] { m_filters.to.clear(); }});
    // The person's name comes from the current page. If the page does not list the person, the
    // chip still appears with an empty name, so the filter can be removed.
    if (m_filters.person > 0) {
        QString name;
        for (const MyPurchaseChoice &record : m_page->people)
            if (record.id == m_filters.person) {
                name = record.label;
                break;
            }
        chips.append({l("person") + QStringLiteral(": ") + name, [this] { m_filters.person = 0; }});
    }
    if (chips.isEmpty())
        return nullptr;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("my-purchases-chips"));
    auto *flow = new KFlowLayout(row, 6, 6);
    // Each button copies its `clear` function, because the list of chips ends with this method. A
    // click resets one filter, and the reload that follows builds the row again without that chip.
    for (auto &[text, clear] : chips) {
        auto *chip = new KActionButton(
            KHeroAction{text, KIcons::named(QStringLiteral("close"), KRole::kAccent),
                        [this, clear] {
                            clear();
                            reloadFromFirstPage();
                        },
                        KActionKind::Outline});
        chip->setObjectName(QStringLiteral("my-purchases-chip"));
        flow->addWidget(chip);
    }
    return row;
}

// A page count that is missing is taken as 1, and a single page needs no paging row, so null is
// returned.
QWidget *MyPurchasesScreen::pagingRow()
{
    const qint64 pages = m_page->pages.value_or(1);
    if (pages <= 1)
        return nullptr;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("my-purchases-paging"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->addStretch(1);
    auto arrow = [this, line](const QString &icon, const QString &tip, const QString &name,
                              bool allowed, int step) {
        auto *button = new QToolButton;
        button->setObjectName(name);
        button->setIcon(KIcons::named(icon, KRole::kText));
        button->setIconSize(QSize(22, 22));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setAutoRaise(true);
        // Remembers whether the direction is possible apart from whether the button is enabled
        // now; setLoading() reads it when a load starts or ends.
        button->setProperty("allowed", allowed);
        button->setEnabled(allowed && !m_loading);
        // The target is worked out at the click: on page 3 the steps lead to 2 and 4.
        connect(button, &QToolButton::clicked, this,
                [this, step] { goToPage(m_filters.page + step); });
        line->addWidget(button);
    };
    arrow(QStringLiteral("chevron_left"), QStringLiteral("←"), QStringLiteral("my-purchases-prev"),
          m_filters.page >= 2, -1);
    // Uses the page's own texts, so "2" and "5" read "2 / 5".
    auto *text =
        new KKitLabel(m_page->pageText + QStringLiteral(" / ") + m_page->pagesText,
                      purchasing_type::kPagingRowTextMediumPx, QFont::Medium, KRole::kText);
    text->setObjectName(QStringLiteral("my-purchases-page"));
    line->addWidget(text);
    arrow(QStringLiteral("chevron_right"), QStringLiteral("→"), QStringLiteral("my-purchases-next"),
          m_page->hasMore, 1);
    line->addStretch(1);
    return row;
}

// Asks the server for a ticket and opens the address made from it in the system browser. The
// result is true only when the browser was started and the screen still exists; callers treat
// false as a reason to fall back or to report.
QCoro::Task<bool> MyPurchasesScreen::openInBrowser(MyPurchaseItem record, bool repeat)
{
    const std::optional<qint64> id = record.id;
    if (!canOpenInBrowser() || !id || *id <= 0 || m_opening)
        co_return false;
    // The screen can be closed while the ticket is awaited, after which `this` may no longer be
    // touched. Code behind the wait goes through this guard.
    QPointer<MyPurchasesScreen> guard(this);
    setOpening(true);
    // A copy and not a reference, as it is compared after the wait with whatever token the session
    // holds by then.
    const std::optional<QString> token = KSession::instance().token();
    bool opened = false;
    try {
        KMultipartForm form;
        form.addField(QStringLiteral("to"), mypurchases::browserTarget(m_filters.tab, *id, repeat));
        QCoro::Task<kjson::Object> pending = KApi::instance().postMultipart(
            my_purchases_screen::endpoint("browser_ticket.php"), std::move(form));
        const kjson::Object answer = co_await std::move(pending);
        // A ticket asked for by another session, or before a sign-out, opens nothing.
        if (guard && KSession::instance().token() == token) {
            if (const std::optional<QUrl> enter = kBrowserEntry(answer, QUrl(KConfig::baseUrl())))
                opened = QDesktopServices::openUrl(*enter);
        }
    } catch (...) {
        // A failed request counts as "not opened" and goes no further, so setOpening(false) below
        // still runs and the repeat buttons come back.
        opened = false;
    }
    if (guard)
        guard->setOpening(false);
    co_return opened &&guard;
}

QCoro::Task<void> MyPurchasesScreen::openRequest(MyPurchaseItem record)
{
    // Tested here as well as in openInBrowser(), which answers false both when it is busy and when
    // it fails. Without this check a second click during a running attempt would look like a
    // failure and open the detail sheet.
    if (m_opening)
        co_return;
    QPointer<MyPurchasesScreen> guard(this);
    QCoro::Task<bool> web = openInBrowser(record, false);
    const bool opened = co_await std::move(web);
    if (opened || !guard)
        co_return;
    // The browser did not open, so the detail is fetched from the same endpoint as the list, this
    // time with an id.
    kjson::Object query;
    query["tab"] = kjson::jstr(m_filters.tab);
    query["id"] = kjson::jstr(record.idText);
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(my_purchases_screen::endpoint("my_purchases.php"), query);
    // Turns a failed call into an outcome rather than an exception, so the failure can be shown in
    // the dialog below.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!guard)
        co_return;
    // A malformed answer fails as the call would.
    KOutcome<MyPurchaseDetailPage> item =
        answer ? kAttemptNow([&answer] { return MyPurchaseDetailPage::fromJson(*answer); })
               : KOutcome<MyPurchaseDetailPage>::failed(answer.failure());
    KOverlayHost *host = KOverlayHost::of(this);
    if (item) {
        KOverlayOptions options;
        options.objectName = QStringLiteral("my-purchase-sheet");
        options.dragHandle = true;
        options.heightFactor = 0.85;
        options.snapHeights = {0.85};
        QCoro::Task<std::optional<QVariant>> shown =
            host->showSheet(my_purchases_screen::detailSheet(*item, labels()), options);
        // Waits until the sheet is closed. Its result is not needed, and nothing of the screen is
        // used afterwards.
        const std::optional<QVariant> closed = co_await std::move(shown);
        Q_UNUSED(closed);
        co_return;
    }
    KOverlayOptions options;
    options.objectName = QStringLiteral("my-purchase-error-dialog");
    options.maxWidth = 420;
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(
        my_purchases_screen::failureAlert(l("load_error", title()), kFailureText(item.failure())),
        options);
    const std::optional<QVariant> closed = co_await std::move(shown);
    Q_UNUSED(closed);
}

// Follows openRequest() as far as the browser step, but a failure ends in a short message, since
// the detail sheet cannot repeat a purchase.
QCoro::Task<void> MyPurchasesScreen::repeatRequest(MyPurchaseItem record)
{
    if (m_opening)
        co_return;
    QPointer<MyPurchasesScreen> guard(this);
    QCoro::Task<bool> web = openInBrowser(std::move(record), true);
    const bool opened = co_await std::move(web);
    if (!opened && guard)
        KSnackBar::show(this, l("load_error", S::t(QStringLiteral("common_error"))));
}

// Builds the dialog, waits for it to close and applies its result. Until then the picks live in
// properties of the dialog, so dismissing it changes no filter.
QCoro::Task<void> MyPurchasesScreen::showFilters()
{
    if (!m_page)
        co_return;
    // Keeps a pending search from reloading the page behind the dialog. The typed text is not
    // lost: it stays in m_search, and load() reads it at the next reload.
    m_debounce->stop();
    QPointer<MyPurchasesScreen> guard(this);
    const QString language = my_purchases_screen::lang();
    const QList<MyPurchaseChoice> people = m_page->people;
    // The chosen person is carried over only if the page still lists them; otherwise the dialog
    // starts with 0, which means everyone.
    qint64 person = 0;
    for (const MyPurchaseChoice &record : people)
        if (record.id == m_filters.person)
            person = m_filters.person;

    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("my-purchases-filter"));
    dialog->setMinimumWidth(300);
    // The draft of the dialog: the date buttons and the person box write here, and "apply" reads
    // the values back.
    dialog->setProperty("from", m_filters.from);
    dialog->setProperty("to", m_filters.to);
    dialog->setProperty("person", person);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 16, 12, 16);
    column->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->addWidget(
        new KKitLabel(l("apply"), purchasing_type::kShowFiltersBoldPx, QFont::Bold, KRole::kText),
        1);
    head->addWidget(
        my_purchases_screen::closeButton(dialog, QStringLiteral("my-purchases-filter-close")));
    column->addLayout(head);
    const QString allText = l("all");
    const QString fromCaption = l("from"), toCaption = l("to");
    // The button's text is made from the dialog's property each time, so the same function serves
    // at the start and after a pick. `member` is kept as a bare pointer and has to be a string
    // literal, as in the two calls below.
    auto dateButton = [dialog, column, language, allText](const QString &caption,
                                                          const char *member) {
        auto *button = new QPushButton;
        button->setObjectName(QStringLiteral("my-purchases-filter-") + QLatin1String(member));
        button->setProperty("kind", QStringLiteral("outlined"));
        button->setMinimumHeight(40);
        button->setIcon(KIcons::named(QStringLiteral("calendar_today"), KRole::kAccent));
        auto caption_ = [dialog, caption, member, language, allText] {
            const QString value = dialog->property(member).toString();
            return kPlainButtonText(
                caption + QStringLiteral(": ") +
                (value.isEmpty() ? allText : mypurchases::displayDate(value, language)));
        };
        button->setText(caption_());
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, button, member, caption_] {
            // A coroutine without captures: what it needs comes in as parameters, which are copied
            // into its frame, whereas captures would vanish with the lambda object at the end of
            // this click. The QPointers notice when the dialog is closed while the picker is still
            // open.
            auto picking = [](QPointer<QWidget> owner, QPointer<QPushButton> shown, const char *key,
                              std::function<QString()> text) -> QCoro::Task<void> {
                KDatePickerOptions options;
                options.initial = QDate::fromString(owner->property(key).toString(), Qt::ISODate);
                options.minimum = QDate(2000, 1, 1);
                options.maximum = QDate(2100, 1, 1);
                QCoro::Task<std::optional<KDatePick>> asking = KDatePicker::pick(owner, options);
                const std::optional<KDatePick> picked = co_await std::move(asking);
                // A cancelled picker keeps the former date.
                if (!owner || !picked)
                    co_return;
                // Stored as ISO text such as 2024-03-05, the form in which it was parsed above and
                // in which m_filters receives it.
                owner->setProperty(key, picked->date.toString(Qt::ISODate));
                if (shown)
                    shown->setText(text());
            };
            kDetach(picking(dialog, button, member, caption_), QStringLiteral("picking a date"));
        });
        column->addWidget(button);
    };
    dateButton(fromCaption, "from");
    dateButton(toCaption, "to");
    // Where the box is not shown, the `person` property keeps the value set above and goes back
    // unchanged with "apply".
    if (m_filters.tab == u"team" && !people.isEmpty()) {
        column->addWidget(new KKitLabel(l("person"), purchasing_type::kShowFiltersMediumPx,
                                        QFont::Medium, KRole::kTextSecondary));
        auto *persons = new QComboBox;
        persons->setObjectName(QStringLiteral("my-purchases-filter-person"));
        persons->addItem(allText, qint64(0));
        for (const MyPurchaseChoice &record : people)
            persons->addItem(record.label, record.id.value_or(0));
        // findData() gives -1 for a person not found, which the clamp turns into the first entry,
        // "all".
        persons->setCurrentIndex(std::max(0, persons->findData(person)));
        connect(persons, &QComboBox::activated, dialog, [dialog, persons](int index) {
            dialog->setProperty("person", persons->itemData(index).toLongLong());
        });
        column->addWidget(persons);
    }
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *clear = my_purchases_screen::dialogButton(
        l("clear"), QStringLiteral("my-purchases-filter-clear"), QStringLiteral("text"));
    QPushButton *apply =
        my_purchases_screen::dialogButton(l("apply"), QStringLiteral("my-purchases-filter-apply"));
    connect(clear, &QPushButton::clicked, dialog, [dialog] {
        // Sends the flag alone; applyFilters() tests it first and does not look for dates or a
        // person then.
        KOverlayHost::close(dialog, QVariant(QVariantMap{{QStringLiteral("clear"), true}}));
    });
    connect(apply, &QPushButton::clicked, dialog, [dialog] {
        KOverlayHost::close(
            dialog, QVariant(QVariantMap{{QStringLiteral("from"), dialog->property("from")},
                                         {QStringLiteral("to"), dialog->property("to")},
                                         {QStringLiteral("person"), dialog->property("person")}}));
    });
    actions->addWidget(clear);
    actions->addWidget(apply);
    column->addLayout(actions);

    KOverlayOptions options;
    options.objectName = QStringLiteral("my-purchases-filter-dialog");
    options.maxWidth = 420;
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(dialog, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // An empty result means that the dialog was dismissed. The guard comes first, as the screen
    // may be gone by the time the dialog closes.
    if (!guard || !result)
        co_return;
    guard->applyFilters(result->toMap());
}
