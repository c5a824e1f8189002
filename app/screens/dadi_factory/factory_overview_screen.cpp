/*
 * Draws the factory overview: a grid of key figures above a card whose tab strip switches between
 * the history list, the delivery view and a factory panel. One reply feeds it all: load() stores
 * the page, and render() redraws the screen from the page, the chosen tab and the failure flag.
 * The first reply picks the tab, so a wished start has to be given through startOn() before that.
 * Redrawing replaces tiles, tabs and history rows, while the delivery view and the panel live on
 * as long as their tab, and for the panel its page, stays the same. The registration at the end
 * makes this screen and the delivery view available to the rest of the program.
 */
#include "screens/dadi_factory/factory_overview_screen.h"

#include "nav/screen_open.h"
#include "screens/dadi_factory/factory_delivery.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "nav/area_registry.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/dadi_factory/dadi_factory_type.h"
#include "screens/dadi_factory/factory_panel.h"
#include "screens/dadi_factory/factory_plan_screen.h"
#include "screens/dadi_factory/model/dadi_factory_args.h"
#include "screens/dadi_station/dadi_station.h"
#include "screens/dadi_ticket/model/ticket_args.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/timers/screen_periodic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

namespace {

using namespace std::chrono_literals;

constexpr auto kHistoryRefresh = 30s;
constexpr QColor kOverviewSlate = KRole::kTextMuted;
constexpr QColor kTabBlue = KRole::kAccent;
constexpr QColor kTabTint = KRole::kAccentSoft;
constexpr int kFigureStripe = 5;

/// One key figure: its key, fallback text (none: empty), tone and icon.
struct Figure {
    // The same key finds the figure's value in the page's kpis and its label in the page's texts,
    // and it ends the tile's object name.
    const char *key;
    // Used when the page brings no label for the key; a null pointer leaves the label empty then.
    QString (DadiS::*fallback)() const;
    QColor tone;
    const char *icon;
};
// The order here is the order of the tiles, filled row by row.
const Figure kFigures[] = {
    {"active_orders", &DadiS::openQueue, KRole::kAccent, "layers"},
    {"active_stations", nullptr, KRole::kSuccessStrong, "play_arrow"},
    {"in_progress_orders", &DadiS::inProgressShort, DadiTokens::kRoutine.fg, "settings"},
    {"pending_start", nullptr, KRole::kWarning, "hourglass_empty"},
    {"plan_missing", nullptr, KRole::kDanger, KIcons::kWarning.latin1()},
    {"ready_release", nullptr, KRole::kSuccess, "local_shipping"},
};

/// A tab of the strip: its key, whether only panel managers see it, and its icon.
struct TabDef {
    // This is the value m_tab holds, the key of the count in tabCounts and the end of the tab's
    // object name. A new key also needs a label branch in renderTabs(), which otherwise names it
    // "Completed", and an entry in isPanelTab() if a panel shows its content.
    const char *key;
    bool managers;
    const char *icon;
};
// The order is that of the strip. History is the one tab open to users who are not managers, which
// is why load() falls back to it for them.
constexpr TabDef kTabs[] = {
    {"live", true, "play_circle"},        {"history", false, "history"},
    {"workflow", true, "route"},          {"done", true, "local_shipping"},
    {"transit", true, "airport_shuttle"}, {"rudazo", true, "construction"},
    {"completed", true, "task_alt"},
};

/// A tab of the strip: icon, label and, when it has one, the count on its badge; the selected
/// one blue on light blue, the others slate.
class OverviewTab final : public KTappable {
public:
    // Everything shown is fixed at construction; a new count, label or selection means a new tab,
    // which renderTabs() makes.
    OverviewTab(QString icon, QString text, std::optional<QString> count, QColor badge,
                QColor digits, bool selected, QWidget *parent)
        : KTappable(parent), m_icon(std::move(icon)), m_text(std::move(text)),
          m_count(std::move(count)), m_badge(badge), m_digits(digits), m_selected(selected)
    {
        setAccessibleName(m_text);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(40);
    }
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] const std::optional<QString> &count() const { return m_count; }
    [[nodiscard]] QColor badge() const { return m_badge; }
    // Adds up the same steps that paintEvent() walks through, so a change in one needs the same
    // change in the other. With a text 60 wide and a badge of 22 this gives 10 + 18 + 6 + 60 + 10
    // = 104, plus 6 + 22 = 132; painting puts the icon at 10, the text at 34 and the badge at 100,
    // which leaves 10 free on the right.
    [[nodiscard]] QSize sizeHint() const override
    {
        int width = 10 + 18 + 6 + QFontMetrics(textFont()).horizontalAdvance(m_text) + 10;
        if (m_count)
            width += 6 + badgeWidth();
        return {width, 40};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_selected ? kTabBlue : kOverviewSlate;
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kTabTint);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, -2), 10, 10);
        }
        int x = 10;
        const int mid = height() / 2;
        // Centred on the middle line: at a height of 40 the icon runs from 11 to 29.
        painter.drawPixmap(QRect(x, mid - 9, 18, 18),
                           KIcons::pixmap(m_icon, 18, ink, devicePixelRatioF()));
        x += 18 + 6;
        painter.setFont(textFont());
        painter.setPen(ink);
        const int textWidth = QFontMetrics(textFont()).horizontalAdvance(m_text);
        painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         m_text);
        x += textWidth + 6;
        if (m_count) {
            const QRectF pill(x, mid - 10, badgeWidth(), 20);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_badge);
            painter.drawRoundedRect(pill, 10, 10);
            painter.setPen(m_digits);
            painter.setFont(KKitStyle::font(dadi_factory_type::kOverviewTabPx, QFont::Bold));
            painter.drawText(pill, Qt::AlignCenter, *m_count);
        }
        // Painted last so that the feedback lies over the background, text and badge.
        paintFeedback(painter);
    }

private:
    [[nodiscard]] QFont textFont() const
    {
        return KKitStyle::font(dadi_factory_type::kTextFontPx, QFont::Bold);
    }
    // The text's width plus 12, but at least 22, so that a single digit still gets a rounded pill:
    // a text 8 wide gives 22, one 20 wide gives 32.
    [[nodiscard]] int badgeWidth() const
    {
        return qMax(22, QFontMetrics(KKitStyle::font(dadi_factory_type::kBadgeWidthPx, QFont::Bold))
                                .horizontalAdvance(m_count.value_or(QString())) +
                            12);
    }

    QString m_icon;
    QString m_text;
    std::optional<QString> m_count;
    QColor m_badge;
    QColor m_digits;
    bool m_selected;
};

/// Takes a rebuilt view out at once (nothing finds it any more) and deletes it later: a button
/// in it may be what asked for the redraw.
void dropLater(QWidget *view)
{
    // Callers pass views that may not exist yet, and layout items without a widget, so null is
    // accepted.
    if (!view)
        return;
    view->hide();
    // Without its parent the view is no longer found by findChildren() or findChild(), so names
    // used again by the new view stay unique under the screen.
    view->setParent(nullptr);
    view->deleteLater();
}

// The tabs whose content is a DadiFactoryPanel. "history" and "done" have widgets of their own,
// and the empty tab before the first reply has no content.
bool isPanelTab(const QString &tab)
{
    return tab == QLatin1String("live") || tab == QLatin1String("workflow") ||
           tab == QLatin1String("transit") || tab == QLatin1String("rudazo") ||
           tab == QLatin1String("completed");
}

} // namespace

// Builds the lasting skeleton once; the render methods later fill or replace only the parts inside
// it. No page is there yet, so the closing render() shows the loading view.
FactoryOverviewScreen::FactoryOverviewScreen(DadiApi &api, DadiS texts, QString label,
                                             QWidget *parent)
    : KScreen(parent), m_api(api), m_texts(std::move(texts)), m_label(std::move(label))
{
    setObjectName(QStringLiteral("FactoryOverviewScreen"));
    KScreenFrameOptions frameOptions;
    frameOptions.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("factory-overview"), frameOptions);
    KAppBar *bar = m_frame.bar;
    auto *titles = new QWidget(bar);
    auto *lines = new QVBoxLayout(titles);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    // The line above the title stays empty until a page brings the "eyebrow" text, which render()
    // sets by looking up the label's object name.
    m_eyebrow = new QWidget(titles);
    auto *eyebrowRow = new QHBoxLayout(m_eyebrow);
    eyebrowRow->setContentsMargins(0, 0, 0, 0);
    eyebrowRow->setSpacing(KTheme::kSpaceXs);
    eyebrowRow->addWidget(
        new KIconView(KIcons::named(QStringLiteral("factory"), kTabBlue), 12, kTabBlue, m_eyebrow));
    auto *eyebrowText = new KKitLabel(QString(), dadi_factory_type::kOverviewEyebrowTextPx,
                                      QFont::Bold, kTabBlue, m_eyebrow);
    eyebrowText->setObjectName(QStringLiteral("factory-eyebrow"));
    eyebrowRow->addWidget(eyebrowText);
    eyebrowRow->addStretch(1);
    lines->addWidget(m_eyebrow);
    auto *title = new KKitLabel(m_label, dadi_factory_type::kOverviewTitlePx, QFont::Bold,
                                DadiTokens::kBarText, titles);
    title->setObjectName(QStringLiteral("factory-title"));
    lines->addWidget(title);
    auto *product = new KKitLabel(QStringLiteral("BRISEL"), dadi_factory_type::kOverviewProductPx,
                                  QFont::Normal, kOverviewSlate, titles);
    product->setObjectName(QStringLiteral("factory-product"));
    lines->addWidget(product);
    bar->addLeading(titles);

    m_frame.loading->setObjectName(QStringLiteral("factory-overview-loading"));
    m_scroll = m_frame.scroll;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(KTheme::kSpaceM);
    m_figures = new QWidget(content);
    m_figures->setObjectName(QStringLiteral("factory-figures"));
    // Only a placeholder: renderFigures() deletes this layout and sets a new one each time.
    new QGridLayout(m_figures);
    column->addWidget(m_figures);

    auto *card = new QWidget(content);
    card->setObjectName(QStringLiteral("factory-tab-card"));
    card->setStyleSheet(QStringLiteral("QWidget#factory-tab-card { background: white; "
                                       "border: 1px solid " KCSS_FLOOR_BORDER
                                       "; border-radius: 14px; }"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(12, 8, 12, 12);
    cardColumn->setSpacing(10);
    auto *strip = m_tabScroll = new QScrollArea(card);
    strip->setObjectName(QStringLiteral("factory-tab-strip"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The tabs are 40 high, which leaves 8 for the scroll bar of 6 when the strip is too narrow.
    strip->setFixedHeight(48);
    strip->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; border: none; }\n"
        "QScrollBar:horizontal { height: 6px; background: transparent; }\n"
        "QScrollBar::handle:horizontal { background: " KCSS_BORDER_STRONG
        "; border-radius: 3px; }\n"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"));
    m_tabStrip = new QWidget;
    m_tabStrip->setObjectName(QStringLiteral("factory-tabs"));
    auto *tabRow = new QHBoxLayout(m_tabStrip);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(2);
    strip->setWidget(m_tabStrip);
    // A resized viewport can push the chosen tab out of sight; eventFilter() then brings it back.
    strip->viewport()->installEventFilter(this);
    cardColumn->addWidget(strip);

    // Holds the history box for good; renderContent() appends the delivery view or the panel below
    // it when their tab is chosen.
    m_tabContent = new QVBoxLayout;
    m_tabContent->setSpacing(0);
    m_historyBox = new QWidget(card);
    m_historyBox->setObjectName(QStringLiteral("factory-history"));
    auto *historyColumn = new QVBoxLayout(m_historyBox);
    historyColumn->setContentsMargins(0, 0, 0, 0);
    historyColumn->setSpacing(KTheme::kSpaceS);
    m_search = new QLineEdit(m_historyBox);
    m_search->setObjectName(QStringLiteral("factory-history-search"));
    m_search->setMinimumHeight(38);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(KIcons::named(QStringLiteral("search"), kOverviewSlate),
                        QLineEdit::LeadingPosition);
    // Searching filters the entries already loaded and asks the server for nothing.
    connect(m_search, &QLineEdit::textChanged, this, [this] { renderHistory(); });
    historyColumn->addWidget(m_search);
    m_tabContent->addWidget(m_historyBox);
    cardColumn->addLayout(m_tabContent);
    column->addWidget(card);
    column->addStretch(1);
    m_scroll->setWidget(content);

    // Each tick reloads only while the history tab is chosen and no other screen lies on top. The
    // guarded pointer covers a tick that comes after the screen is gone.
    m_timer = screenPeriodic(
        this, kHistoryRefresh, [self = QPointer<FactoryOverviewScreen>(this)](KScreenTimer *) {
            if (self && self->m_tab == QLatin1String("history") && kIsTopmost(self))
                self->reload();
        });
    // Has to come last, because it uses the widgets created above.
    render();
}

FactoryOverviewScreen::~FactoryOverviewScreen()
{
    if (m_timer)
        m_timer->cancel();
}

DadiFactoryPanel *FactoryOverviewScreen::panel() const
{
    return m_panel;
}

// Columns by window width: 1281 gives 6, 1280 and 901 give 3, 900 gives 2. The six figures fill
// whole rows in each case.
int FactoryOverviewScreen::figureColumnsFor(int width)
{
    if (width > 1280)
        return 6;
    return width > 900 ? 3 : 2;
}

// Falls back when there is no page, when the page lacks the key and when its text is empty, so
// callers need not tell these apart.
QString FactoryOverviewScreen::serverText(std::string_view key, const QString &fallback) const
{
    const QString text =
        m_page ? m_page->texts.value(QString::fromUtf8(key.data(), qsizetype(key.size())))
               : QString();
    return text.isEmpty() ? fallback : text;
}

// False until a page is there, so the managers' tabs stay hidden without one.
bool FactoryOverviewScreen::canManage() const
{
    return m_page && m_page->canManage;
}

QStringList FactoryOverviewScreen::tabs() const
{
    QStringList keys;
    const bool managers = canManage();
    for (const TabDef &tab : kTabs) {
        if (!tab.managers || managers)
            keys << QString::fromLatin1(tab.key);
    }
    return keys;
}

// The needle is put in lower case but searchText is compared as it stands, so a hit relies on
// searchText being in lower case already. An empty search matches every entry, and the page's
// order is kept.
QList<area::dadi_factory::FactoryHistoryEntry> FactoryOverviewScreen::shownHistory() const
{
    const QString needle = m_search->text().toLower();
    QList<area::dadi_factory::FactoryHistoryEntry> shown;
    if (!m_page)
        return shown;
    for (const area::dadi_factory::FactoryHistoryEntry &entry : m_page->history) {
        if (entry.searchText.contains(needle))
            shown.append(entry);
    }
    return shown;
}

// Fetches the page and redraws. It can run many times over the screen's life: the tab is chosen
// once, while page, live total and failure flag are set anew by each reply that still counts.
QCoro::Task<void> FactoryOverviewScreen::load(KLoadTicket ticket)
{
    // Clearing the failure first takes the error view away during a retry: the last page shows
    // again if one is kept, otherwise the loading view.
    m_failed = false;
    render();
    try {
        QCoro::Task<kjson::Object> getting =
            m_api.getJson(QString::fromLatin1(kPath),
                          {{QStringLiteral("op"), QStringLiteral("overview")},
                           {QStringLiteral("production_cards"), QStringLiteral("1")}});
        kjson::Object reply = co_await std::move(getting);
        // After the wait the ticket is checked before any member is touched, here and in the catch
        // below, so an outdated reply or error changes nothing.
        if (!ticket)
            co_return;
        const bool ok = kjson::isTrue(kjson::at(reply, "ok"));
        // A refused answer reads too: it still decides the first tab.
        area::dadi_factory::FactoryOverviewPage page =
            area::dadi_factory::FactoryOverviewPage::fromJson(reply);
        // Only the first reply chooses; later reloads keep the tab the user is on.
        if (m_tab.isEmpty()) {
            const bool managers = page.canManage;
            m_tab = managers ? QStringLiteral("workflow") : QStringLiteral("history");
            const auto start =
                std::find_if(std::begin(kTabs), std::end(kTabs), [this](const TabDef &tab) {
                    return m_startTab == QLatin1String(tab.key);
                });
            // The wished tab needs an accepted reply, a known key and, for a managers' tab, the
            // right to manage. With "done" wished, a manager starts on "done" and anyone else on
            // "history". If the wish fails its action is dropped too, or it would fire later when
            // the user picks that tab by hand.
            if (ok && start != std::end(kTabs) && (managers || !start->managers))
                m_tab = m_startTab;
            else
                m_startAction.clear();
        }
        // A refused reply throws the old page away, whereas an exception leaves it in place behind
        // the error view.
        if (ok)
            m_page = std::move(page);
        else
            m_page.reset();
        // The total came from a panel working with the earlier page. Until a panel reports again,
        // the "live" badge uses the count from tabCounts.
        m_liveTotal.reset();
        m_failed = !ok;
        loadCycle().setHasContent(ok);
        render();
    } catch (...) {
        if (!ticket)
            co_return;
        m_failed = true;
        render();
    }
}

// Has no effect once a tab is chosen, so it must be called before the first reply is handled; the
// registration below calls it right after construction.
void FactoryOverviewScreen::startOn(const QString &tab, const QString &action, qint64 order)
{
    if (!m_tab.isEmpty())
        return;
    m_startTab = tab;
    m_startAction = action;
    m_startOrder = order;
}

// Redraws from the page at hand without a new request. Choosing the current tab again changes
// nothing, so its panel or delivery view is not disturbed.
void FactoryOverviewScreen::selectTab(const QString &key)
{
    if (key == m_tab)
        return;
    m_tab = key;
    render();
}

// Only watches: the events go on to the base class, which decides whether they are consumed.
bool FactoryOverviewScreen::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((watched == m_chosenTab &&
         (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) ||
        (watched == m_tabScroll->viewport() && type == QEvent::Resize))
        revealChosenTab();
    return KScreen::eventFilter(watched, event);
}

void FactoryOverviewScreen::revealChosenTab()
{
    // Queued, so that the strip and its scroll bar have taken the new geometry first; several
    // requests in one pass scroll once.
    if (m_revealQueued)
        return;
    m_revealQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before scrolling, so that a layout change set off by the scroll can queue
            // another request.
            m_revealQueued = false;
            // By now the tab may have been replaced, so it must still sit in the strip. The margin
            // of 24 keeps a bit of the neighbouring tab visible as a hint that there is more.
            if (m_chosenTab && m_chosenTab->parentWidget() == m_tabStrip)
                m_tabScroll->ensureWidgetVisible(m_chosenTab, 24, 0);
        },
        Qt::QueuedConnection);
}

// Tiles are rebuilt only when the column count changes, say from 1280 to 1281 wide, and not on
// each step of a resize. The width measured is the window's, as in renderFigures(), so both reach
// the same count.
void FactoryOverviewScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (m_page && figureColumnsFor(window()->width()) != m_figureColumns)
        renderFigures();
}

// Shows one of three states, tested in this order: failure, still loading, page.
void FactoryOverviewScreen::render()
{
    dropLater(m_errorView);
    static_cast<QLabel *>(m_eyebrow->findChild<QLabel *>(QStringLiteral("factory-eyebrow")))
        ->setText(serverText("eyebrow", QString()));
    // Comes before the page test because an old page can still be held after a failed reload.
    if (m_failed) {
        m_errorView = dadiLoadErrorView(
            m_texts, m_texts.loadError(),
            [self = QPointer<FactoryOverviewScreen>(this)] {
                if (self)
                    self->reload();
            },
            this);
        m_errorView->setObjectName(QStringLiteral("factory-overview-error"));
        m_frame.body->addWidget(m_errorView);
        m_frame.body->setCurrentWidget(m_errorView);
        return;
    }
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    // From here on m_page is set, which renderContent() relies on.
    m_frame.body->setCurrentWidget(m_scroll);
    renderFigures();
    renderTabs();
    renderContent();
}

void FactoryOverviewScreen::renderFigures()
{
    m_figureColumns = figureColumnsFor(window()->width());
    // A widget takes no second layout while it has one, so the old grid goes first. Deleting a
    // layout leaves its widgets alive, hence the loop after it.
    delete m_figures->layout();
    for (QWidget *old : m_figures->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        dropLater(old);
    auto *grid = new QGridLayout(m_figures);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(KTheme::kSpaceS);
    static const QHash<QString, QString> kNoFigures;
    const QHash<QString, QString> &kpis = m_page ? m_page->kpis : kNoFigures;
    int index = 0;
    for (const Figure &figure : kFigures) {
        const QString fallback = figure.fallback ? (m_texts.*figure.fallback)() : QString();
        const auto value = kpis.constFind(QString::fromLatin1(figure.key));
        // A figure the page does not mention shows as "0".
        const QString shown = value != kpis.cend() ? *value : QStringLiteral("0");
        auto *tile = new KKpiTile(KIcons::named(QString::fromLatin1(figure.icon), figure.tone),
                                  serverText(figure.key, fallback), shown, figure.tone, figure.tone,
                                  false, m_figures);
        tile->setStripe(kFigureStripe);
        tile->setAccessibleDescription(shown);
        tile->setObjectName(QStringLiteral("factory-kpi-") + QString::fromLatin1(figure.key));
        // With 3 columns the fifth tile, index 4, lands in row 1, column 1.
        grid->addWidget(tile, index / m_figureColumns, index % m_figureColumns);
        ++index;
    }
    // Equal stretch shares spare width evenly among the columns.
    for (int c = 0; c < m_figureColumns; ++c)
        grid->setColumnStretch(c, 1);
}

void FactoryOverviewScreen::renderTabs()
{
    auto *row = static_cast<QHBoxLayout *>(m_tabStrip->layout());
    // Cleared before the old tabs go, so that eventFilter() does not react to their last events.
    m_chosenTab = nullptr;
    // Also takes out the stretch at the end, whose item has no widget; the item itself belongs to
    // the caller once taken and is deleted here.
    while (QLayoutItem *item = row->takeAt(0)) {
        dropLater(item->widget());
        delete item;
    }
    static const QHash<QString, QString> kNoCounts;
    const QHash<QString, QString> &counts = m_page ? m_page->tabCounts : kNoCounts;
    const qsizetype historyCount = m_page ? m_page->history.size() : 0;
    const QStringList shown = tabs();
    for (const TabDef &def : kTabs) {
        const QString key = QString::fromLatin1(def.key);
        if (!shown.contains(key))
            continue;
        QString label;
        if (key == QLatin1String("live"))
            label = dadiFactoryText(m_texts, QStringLiteral("製作進行中"),
                                    QStringLiteral("Em produção"), QStringLiteral("In production"));
        else if (key == QLatin1String("history"))
            label = serverText("history_tab", m_texts.recentHistoryTab());
        else if (key == QLatin1String("workflow"))
            label = dadiFactoryText(m_texts, QStringLiteral("計画中"),
                                    QStringLiteral("Planejamento"), QStringLiteral("Planning"));
        else if (key == QLatin1String("done"))
            label = dadiFactoryText(m_texts, QStringLiteral("納品待ち"),
                                    QStringLiteral("Aguardando entrega"),
                                    QStringLiteral("Awaiting delivery"));
        else if (key == QLatin1String("transit"))
            label = dadiFactoryText(m_texts, QStringLiteral("配送中"),
                                    QStringLiteral("Em transporte"), QStringLiteral("In transit"));
        else if (key == QLatin1String("rudazo"))
            label = dadiFactoryText(m_texts, QStringLiteral("工事"), QStringLiteral("Obra"),
                                    QStringLiteral("Construction"));
        else
            label = dadiFactoryText(m_texts, QStringLiteral("完了済み"),
                                    QStringLiteral("Concluídos"), QStringLiteral("Completed"));
        // Stays empty, and the tab without a badge, when no count is known.
        std::optional<QString> count;
        const auto counted = counts.constFind(key);
        // Counts the page's whole history, whatever the search field holds. For "live" the panel's
        // own total goes before the page's count.
        if (key == QLatin1String("history"))
            count = QString::number(historyCount);
        else if (key == QLatin1String("live") && m_liveTotal)
            count = QString::number(*m_liveTotal);
        else if (counted != counts.cend())
            count = *counted;
        const bool amber = key == QLatin1String("workflow");
        auto *tab = new OverviewTab(QString::fromLatin1(def.icon), label, count,
                                    amber ? KRole::kFloorWarning : KRole::kSuccessStrong,
                                    amber ? QColor(Qt::black) : QColor(Qt::white), key == m_tab,
                                    m_tabStrip);
        tab->setObjectName(QStringLiteral("factory-tab-") + key);
        connect(tab, &QAbstractButton::clicked, this, [this, key] { selectTab(key); });
        row->addWidget(tab);
        if (key == m_tab) {
            // Narrow windows scroll the strip: the chosen tab is brought into view whenever it
            // is laid out anew (first show, a wider label, another tab chosen).
            m_chosenTab = tab;
            tab->installEventFilter(this);
            revealChosenTab();
        }
    }
    row->addStretch(1);
}

// Called from render() once a page is there. It brings the three kinds of content in line with
// m_tab: the history box is shown or hidden, the delivery view and the panel are created or
// deleted.
void FactoryOverviewScreen::renderContent()
{
    const bool history = m_tab == QLatin1String("history");
    m_historyBox->setVisible(history);
    m_search->setPlaceholderText(serverText("search", m_texts.search()));
    if (history)
        renderHistory();

    if (m_tab != QLatin1String("done") && m_delivery) {
        // Leaving the tab closes the delivery view (and its leader authorisation) at once.
        delete m_delivery.data();
    }
    // An existing view is kept across reloads, so an accepted leader and ticked rows are not lost
    // when the overview refreshes.
    if (m_tab == QLatin1String("done") && !m_delivery) {
        KScreenActions actions;
        // The delivery view runs this after a delivery, so the figures and counts of the overview
        // follow.
        actions.insert(QStringLiteral("done"), [self = QPointer<FactoryOverviewScreen>(this)] {
            if (self)
                self->reload();
        });
        m_delivery = kMakeScreen(DadiFactoryDeliveryArgs{m_texts.lang()}, actions);
        m_tabContent->addWidget(m_delivery);
    }

    // Ties the panel to its tab and page. Tab "live" on a page generated at A gives "live:A":
    // redrawing that page keeps the panel, while a reload generated at B or another tab replaces
    // it. Tabs without a panel give an empty text.
    const QString identity =
        isPanelTab(m_tab) ? m_tab + QLatin1Char(':') + m_page->generatedAt : QString();
    if (m_panel && m_panelIdentity == identity)
        return;
    // The old panel goes at once, with its timer and the replies it still waits for.
    delete m_panel.data();
    m_panelIdentity = identity;
    if (identity.isEmpty())
        return;
    m_panel = new DadiFactoryPanel(
        m_api, m_texts, m_tab,
        [self = QPointer<FactoryOverviewScreen>(this)](qint64 total) {
            if (self)
                self->liveTotalReported(total);
        },
        m_historyBox->parentWidget());
    // The exchange empties the action as it is handed over, so only the first panel of the start
    // tab runs it and panels made by later reloads do not.
    if (!m_startAction.isEmpty() && m_tab == m_startTab)
        m_panel->startWhenLoaded(std::exchange(m_startAction, QString()), m_startOrder);
    m_tabContent->addWidget(m_panel);
}

// Runs on each change of the search text as well as on a redraw. Only the list is replaced; the
// search field beside it stays, and with it the focus and the cursor.
void FactoryOverviewScreen::renderHistory()
{
    dropLater(m_historyList);
    auto *list = new QWidget(m_historyBox);
    list->setObjectName(QStringLiteral("factory-history-list"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Looks at the page's history and not at the filtered entries, so the message stands for a
    // page without history.
    const bool none = !m_page || m_page->history.isEmpty();
    if (none) {
        auto *empty = new KKitLabel(m_texts.empty(), dadi_factory_type::kOverviewEmptyPx,
                                    QFont::Normal, kOverviewSlate, list);
        empty->setObjectName(QStringLiteral("factory-history-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 24, 0, 24);
        column->addWidget(empty);
    }
    for (const area::dadi_factory::FactoryHistoryEntry &entry : shownHistory()) {
        std::function<void()> onTap;
        // An entry without a ticket gets an empty callback.
        if (entry.ticketId) {
            // Ticket and step are copied, because a reload can replace the page while the tile is
            // still there.
            onTap = [self = QPointer<FactoryOverviewScreen>(this), ticket = *entry.ticketId,
                     step = entry.stepKey] {
                if (self)
                    self->openHistory(ticket, step);
            };
        }
        QWidget *tile = dadiHistoryTile(entry.entry, std::move(onTap), list);
        tile->setAccessibleName(entry.ticket);
        column->addWidget(tile);
    }
    m_historyList = list;
    m_historyBox->layout()->addWidget(list);
}

// Redraws only the strip. A full render() could delete the very panel that is reporting.
void FactoryOverviewScreen::liveTotalReported(qint64 total)
{
    // An unset total equals no number, so the first report after a load is drawn even when it is
    // 0.
    if (m_liveTotal == total)
        return;
    m_liveTotal = total;
    renderTabs();
}

// Starts the coroutine without waiting, since a tap handler cannot wait for the ticket screen.
void FactoryOverviewScreen::openHistory(qint64 ticketId, const QString &stepKey)
{
    kDetach(runTicket(ticketId, stepKey), QStringLiteral("opening a work order from the history"));
}

// The step is taken by value: a coroutine keeps its parameters in its own frame, while a reference
// could outlive the text it points to.
QCoro::Task<void> FactoryOverviewScreen::runTicket(qint64 ticketId, QString stepKey)
{
    KNavigator *navigator = KNavigator::of(this);
    // Tested before the ticket screen is made, so no widget is left without an owner.
    if (!navigator)
        co_return;
    DadiTicketArgs args;
    args.lang = m_texts.lang();
    args.ticketId = ticketId;
    args.step = stepKey;
    QWidget *screen = kMakeScreen(args);
    QCoro::Task<QVariant> pushing = navigator->push(dadiThemed(screen));
    co_await std::move(pushing);
}

// Must run before renderContent() first asks for the delivery view, which is made through the
// registry by its argument type.
void registerFactoryOverviewScreen(KAreaRegistry &registry)
{
    addDadiScreen(registry, QStringLiteral("FactoryOverviewScreen"),
                  [](DadiApi &api, const DadiS &texts, const kjson::Object &values) -> QWidget * {
                      auto *screen = new FactoryOverviewScreen(
                          api, texts, kjson::str(kjson::at(values, "label")));
                      // "tab", "open" and "order": where to start (automated runs picture
                      // each tab and the dialogs of a work order).
                      screen->startOn(kjson::str(kjson::at(values, "tab")),
                                      kjson::str(kjson::at(values, "open")),
                                      kjson::integer(kjson::at(values, "order")));
                      return screen;
                  });
    registerFactoryPlanScreen(registry);
    registry.addScreen<DadiFactoryDeliveryArgs>(
        [](DadiFactoryDeliveryArgs args, const KScreenActions &actions) -> QWidget * {
            // An empty language in the arguments means the one DadiApi currently uses. The "done"
            // action from renderContent() becomes the view's onDone.
            return new DadiFactoryDelivery(DadiApi::instance(),
                                           DadiS(args.lang.isEmpty() ? DadiApi::lang() : args.lang),
                                           actions.value(QStringLiteral("done")));
        });
}
