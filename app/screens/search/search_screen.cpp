/*
 * Shows a search field with live results below it. Typing reaches search() through a delay timer,
 * while Enter, reload and retry go there directly; search() asks the server, stores texts, groups,
 * error and loading flag in members, and calls rebuild(). rebuild() redraws the hero, scope choice
 * and results from those members and the field's text, so state has to be set before it is called.
 * Choosing a scope only filters the groups already held. Since requests can overlap, search()
 * checks after its wait that its answer is still the wanted one.
 */
#include "screens/search/search_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/timers.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/search/model/endpoints.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

/// Known result groups: the module text that names them and their icon.
struct SearchGroupKind {
    const char *key;
    // A key for S::t(), not the shown text.
    const char *text;
    const char *icon;
};
constexpr SearchGroupKind kSearchGroups[] = {
    {"tasks", "mod_tasks", "checklist"},
    {"reports", "mod_reports", "flag"},
    {"calendar", "mod_calendar", "calendar_today"},
    {"tickets", "mod_tickets", "assignment"},
    {"suppliers", "mod_suppliers", "local_shipping"},
    {"clients", "mod_clients", "business"},
    {"rudazo", "mod_rudazo", "inventory_2"},
};

// Returns a pointer into the constant table, so it stays valid, or null for a key not listed; both
// callers handle null.
const SearchGroupKind *searchKind(const QString &key)
{
    for (const SearchGroupKind &kind : kSearchGroups) {
        if (key == QLatin1String(kind.key))
            return &kind;
    }
    return nullptr;
}

QIcon searchGroupIcon(const SearchGroup &group, const QColor &color)
{
    const SearchGroupKind *kind = searchKind(group.key);
    return KIcons::of(group.icon, color,
                      kind ? QString::fromLatin1(kind->icon) : QStringLiteral("search"));
}

QLabel *searchLabel(const QString &text, const QColor &color, int pixelSize, int weight)
{
    auto *label = new KKitLabel(text, pixelSize, QFont::Weight(weight), color);
    label->setWordWrap(true);
    return label;
}

/// A framed box with an icon and one line (nothing found, too short).
QWidget *searchBox(const QString &icon, const QString &text, const QString &name)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *mark = new QLabel;
    mark->setPixmap(KIcons::named(icon, KTheme::kIconMuted).pixmap(22, 22));
    row->addWidget(mark, 0, Qt::AlignTop);
    QLabel *line = searchLabel(text, KTheme::kSlate, 14, 500);
    line->setObjectName(name);
    row->addWidget(line, 1);
    return new KCard(content, QMargins(16, 18, 16, 18));
}

} // namespace

// The field is built from m_initialQuery after that member was moved into, which holds because
// m_initialQuery is declared first in the class. No request starts here; load() runs the first
// one.
SearchScreen::SearchScreen(QString initialQuery, QWidget *parent)
    : KScreen(parent), m_initialQuery(std::move(initialQuery)),
      m_field(new KSearchField(S::t(QStringLiteral("search_hint")), m_initialQuery.isEmpty())),
      m_delay(KTimers::make(this))
{
    setObjectName(QStringLiteral("SearchScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("search_content"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(12, 12, 12, 32);
    m_column->setSpacing(KTheme::kSpaceM);

    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("search"), KRole::kTextSecondary);
    hero.title = S::t(QStringLiteral("common_search"));
    hero.accent = KRole::kTextSecondary;
    hero.softIcon = true;
    m_heroStats = new KStatChips;
    m_heroStats->setObjectName(QStringLiteral("search_stats"));
    m_heroStats->hide();
    hero.bottom = m_heroStats;
    m_hero = new KPageHero(std::move(hero));
    m_hero->setObjectName(QStringLiteral("search_hero"));
    m_column->addWidget(m_hero);

    auto *panelBody = new QWidget;
    auto *panelColumn = new QVBoxLayout(panelBody);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(KTheme::kSpaceS);
    m_field->setObjectName(QStringLiteral("search_field"));
    // Set before the signals are connected below, so putting in the initial query cannot start the
    // delay timer.
    m_field->setText(m_initialQuery);
    panelColumn->addWidget(m_field);
    // The line under the field says how much to type while that is not typed yet.
    m_minHint = searchLabel(S::t(QStringLiteral("search_min")), KTheme::kHint, 12, 400);
    m_minHint->setObjectName(QStringLiteral("search_min_hint"));
    m_minHint->setVisible(m_initialQuery.trimmed().size() < kMinQuery);
    panelColumn->addWidget(m_minHint);
    m_scopeBox = new QWidget;
    m_scopeBox->setObjectName(QStringLiteral("search_scope"));
    auto *scopeLayout = new QVBoxLayout(m_scopeBox);
    scopeLayout->setContentsMargins(0, 4, 0, 0);
    scopeLayout->setSpacing(6);
    m_scopeBox->hide();
    panelColumn->addWidget(m_scopeBox);
    KPanelParams panel;
    panel.child = panelBody;
    m_column->addWidget(new KPanel(std::move(panel)));
    m_column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("search_list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    m_delay->setSingleShot(true);
    m_delay->setInterval(450ms);
    // Reads m_pending when it fires, so of several quick edits only the last text is searched:
    // keys at 0, 200 and 400 ms give one search at about 850 ms.
    connect(m_delay, &KTimer::timeout, this, [this] { startSearch(m_pending, false); });
    connect(m_field, &KSearchField::changed, this, [this](const QString &text) {
        m_minHint->setVisible(text.trimmed().size() < kMinQuery);
        m_pending = text;
        m_delay->start();
    });
    connect(m_field, &KSearchField::submitted, this, [this](const QString &text) {
        m_minHint->setVisible(text.trimmed().size() < kMinQuery);
        // Enter overtakes a waiting timer; left running, it would go on to call startSearch() with
        // m_pending as well.
        m_delay->stop();
        // Cleared so that Enter on an unchanged, non-empty text gets past the equality check in
        // search() and asks again.
        m_lastQuery.clear();
        startSearch(text, false);
    });
    // Last, because rebuild() uses the field, hero, scope box and column made above.
    rebuild();
}

// Works on the groups already held and sends no request. The key should be "" or that of a held
// group, as any other matches no panel.
void SearchScreen::setScopeKey(const QString &key)
{
    m_scopeKey = key;
    rebuild();
}

QString SearchScreen::groupLabel(const SearchGroup &group)
{
    if (!group.label.isEmpty())
        return group.label;
    if (const SearchGroupKind *kind = searchKind(group.key))
        return S::t(QString::fromLatin1(kind->text));
    return S::t(QStringLiteral("common_search"));
}

int SearchScreen::total() const
{
    int n = 0;
    for (const SearchGroup &group : m_groups)
        n += int(group.items.size());
    return n;
}

QCoro::Task<void> SearchScreen::load(KLoadTicket ticket)
{
    // The first load, F5 and the retry: the field's text, searched again.
    if (!m_focused && m_initialQuery.isEmpty())
        m_field->setFocus(Qt::OtherFocusReason);
    // Set on the first load whether or not the focus was taken, so a later reload does not pull it
    // back to the field.
    m_focused = true;
    QString text = m_field->text();
    // Forced, because m_lastQuery starts empty: without it an empty field would equal it, and the
    // page's texts would not be requested.
    co_await search(ticket, std::move(text), true);
}

void SearchScreen::startSearch(const QString &text, bool force)
{
    kDetach(search(nextTicket(), text, force), QStringLiteral("searching"));
}

// The text is taken by value because the coroutine goes on after the caller's string may be gone.
QCoro::Task<void> SearchScreen::search(KLoadTicket ticket, QString text, bool force)
{
    const QString query = text.trimmed();
    // Repeats and edits that only add outer spaces end here unless forced: "ab " trims to "ab" and
    // equals the last query.
    if (query == m_lastQuery && !force)
        co_return;
    // Recorded before the wait: the check after it compares with this member to find out whether a
    // later search has begun.
    m_lastQuery = query;
    const bool isShort = query.size() < kMinQuery;
    if (!isShort)
        BriselWorkHabits::instance().collector().action(HabitAction::globalSearch);
    // Nothing to ask for once the texts are here. The page is cleared at once, and as m_lastQuery
    // is now the short text, a late answer to a longer query is dropped below.
    if (isShort && m_texts.sent) {
        m_groups.clear();
        m_error = nullptr;
        m_loading = false;
        m_scopeKey.clear();
        rebuild();
        co_return;
    }
    m_error = nullptr;
    m_loading = !isShort;
    rebuild();
    kjson::Object params;
    // The typed character is not sent for a short query: "a" goes out as "", "ab" as "ab".
    params["q"] = kjson::jstr(isShort ? QString() : query);
    params["engine"] = "web";
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::search::endpoints::kSearch.url(), params);
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // Other searches may have run during the wait. If "ab" is out and "abc" starts, m_lastQuery is
    // "abc", so the answer for "ab" returns here without touching any member.
    if (!ticket || query != m_lastQuery)
        co_return;
    // Starts out as the request's failure and is replaced only if an answer came, so a shape error
    // thrown by fromJson() and a failed request end in the same branch below.
    KOutcome<SearchPage> page = KOutcome<SearchPage>::failed(answer.failure());
    if (answer)
        page = kAttemptNow([&] { return SearchPage::fromJson(*answer); });
    if (!page) {
        // For a short query only the texts were wanted; the page goes on with the built-in title
        // and hint, and no error pane.
        if (!isShort)
            m_error = page.failure();
        m_loading = false;
        rebuild();
        co_return;
    }
    SearchPage read = page.take();
    m_texts = std::move(read.texts);
    m_groups = std::move(read.groups);
    bool kept = false;
    for (const SearchGroup &group : m_groups)
        kept = kept || group.key == m_scopeKey;
    // If "tasks" was chosen and the new answer has only "clients", keeping the choice would hide
    // every panel, so the scope goes back to all.
    if (!kept)
        m_scopeKey.clear();
    m_loading = false;
    rebuild();
}

void SearchScreen::rebuild()
{
    const QString query = m_field->text().trimmed();
    const QString &title = m_texts.title;
    m_hero->setTitle(title.isEmpty() ? S::t(QStringLiteral("common_search")) : title);
    m_hero->setSubtitle(m_texts.subtitle);
    // The cast holds because the constructor stores a KStatChips in m_heroStats.
    auto *stats = static_cast<KStatChips *>(m_heroStats);
    const bool settled = query.size() >= 2 && !m_loading && !m_error;
    if (settled) {
        stats->setStats(
            {{m_texts.results, QString::number(total()), {}, {}, {}},
             {m_texts.modules, QString::number(m_groups.size()), KTheme::kSlate, {}, {}}});
    }
    stats->setVisible(settled);

    // The scope choice, rebuilt into a fresh container.
    QLayout *scopeLayout = m_scopeBox->layout();
    while (QLayoutItem *item = scopeLayout->takeAt(0)) {
        // Deleted later, not now: the choice being replaced may be the one whose changed signal
        // led here through setScopeKey().
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    m_scopeBox->setVisible(!m_groups.isEmpty());
    if (!m_groups.isEmpty()) {
        scopeLayout->addWidget(new KFieldLabel(m_texts.scope));
        QList<KSegmented::Segment> segments;
        segments.append({QString(), QStringLiteral("%1 (%2)").arg(m_texts.all).arg(total())});
        for (const SearchGroup &group : m_groups)
            segments.append(
                {group.key,
                 QStringLiteral("%1 (%2)").arg(groupLabel(group)).arg(group.items.size())});
        auto *segmented = new KSegmented(segments, m_scopeKey);
        segmented->setObjectName(QStringLiteral("search_scope_choice"));
        connect(segmented, &KSegmented::changed, this, &SearchScreen::setScopeKey);
        scopeLayout->addWidget(segmented);
    }

    QWidget *area = results(query);
    area->setObjectName(area->objectName().isEmpty() ? QStringLiteral("search_results")
                                                     : area->objectName());
    // The error pane's retry can lead here from its own callback, so the old area is deleted
    // later. Dropping its parent takes it out of the column at once.
    if (m_results) {
        m_results->hide();
        m_results->setParent(nullptr);
        m_results->deleteLater();
    }
    m_results = area;
    // With the old area gone the column holds hero, panel and stretch, so count() - 1 is 2 and the
    // results land above the stretch.
    m_column->insertWidget(m_column->count() - 1, area);
    if (!m_loading && !m_error && m_texts.sent)
        BriselWorkHabits::instance().ready(HabitPage::search);
}

// The order of the checks matters: loading and error hide groups that are still held from an
// earlier answer, and a short text shows the hint even if groups exist. Each path returns a new
// widget without a parent; rebuild() places it.
QWidget *SearchScreen::results(const QString &query)
{
    if (m_loading) {
        auto *spinner = new KLoading;
        spinner->setObjectName(QStringLiteral("search_loading"));
        return spinner;
    }
    if (m_error) {
        QPointer<SearchScreen> self(this);
        return new KErrorPane(m_error, [self] {
            if (self)
                self->startSearch(self->m_field->text(), true);
        });
    }
    if (query.size() < kMinQuery)
        return searchBox(QStringLiteral("search"), S::t(QStringLiteral("search_min")),
                         QStringLiteral("search_min_box"));
    if (m_groups.isEmpty()) {
        const QString &empty = m_texts.empty;
        // Both texts go into one arg() call, so a typed "%2" is not taken for a placeholder.
        return searchBox(QStringLiteral("search_off"),
                         empty.isEmpty() ? S::t(QStringLiteral("common_nothing_found"))
                                         : QStringLiteral("「%1」 — %2").arg(query, empty),
                         QStringLiteral("search_empty_box"));
    }
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceM);
    const QString &resultsWord = m_texts.results;
    for (const SearchGroup &group : m_groups) {
        const QString &key = group.key;
        if (!m_scopeKey.isEmpty() && key != m_scopeKey)
            continue;
        const QString label = groupLabel(group);
        const QList<SearchHit> &items = group.items;
        auto *body = new QWidget;
        auto *cards = new QVBoxLayout(body);
        cards->setContentsMargins(0, 0, 0, 0);
        cards->setSpacing(KTheme::kSpaceS);
        for (const SearchHit &item : items) {
            auto *content = new QWidget;
            auto *row = new QHBoxLayout(content);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(KTheme::kSpaceM);
            auto *tile = new QLabel;
            tile->setFixedSize(36, 36);
            tile->setAlignment(Qt::AlignCenter);
            tile->setStyleSheet(QStringLiteral(
                "background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 " KCSS_ACCENT_SOFT
                ",stop:1 " KCSS_ACCENT_TINT ");"
                "border-radius:10px;"));
            tile->setPixmap(searchGroupIcon(group, KRole::kAccent).pixmap(18, 18));
            row->addWidget(tile, 0, Qt::AlignTop);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            QLabel *title = searchLabel(item.title, KRole::kText, 14, 700);
            title->setObjectName(QStringLiteral("search_hit_title"));
            texts->addWidget(title);
            const QString &scope = item.scope;
            texts->addWidget(searchLabel(scope.isEmpty() ? label : scope, KTheme::kHint, 12, 600));
            const QString &subtitle = item.subtitle;
            if (!subtitle.isEmpty()) {
                QLabel *line = searchLabel(subtitle, KTheme::kMuted, 12, 400);
                // One line that may be cut: the ignored width keeps a long subtitle from widening
                // the column, which has no horizontal scroll bar.
                line->setWordWrap(false);
                line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                texts->addWidget(line);
            }
            row->addLayout(texts, 1);
            const QString &route = item.route;
            auto *mark = new QLabel;
            mark->setObjectName(route == u"web" ? QStringLiteral("search_hit_web")
                                                : QStringLiteral("search_hit_chevron"));
            mark->setPixmap(KIcons::named(route == u"web" ? QStringLiteral("open_in_new")
                                                          : QStringLiteral("chevron_right"),
                                          KTheme::kIconMuted)
                                .pixmap(18, 18));
            row->addWidget(mark, 0, Qt::AlignVCenter);
            auto *card = new KCard(content, QMargins(12, 12, 12, 12), true);
            card->setObjectName(QStringLiteral("search_hit"));
            card->setAccessibleName(item.title);
            // The hit is captured by value, because m_groups may be replaced while the card still
            // exists.
            connect(card, &QAbstractButton::clicked, card, [item] {
                KOpenParams params;
                params.id = item.id;
                params.label = item.title;
                params.webUrl = item.webUrl;
                params.args = item.args;
                kDetach(KNav::instance().open(item.route, std::move(params)),
                        QStringLiteral("opening a search hit"));
            });
            cards->addWidget(card);
        }
        KPanelParams params;
        params.title = label;
        params.icon = searchGroupIcon(group, KTheme::kNavy);
        params.trailing = searchLabel(QStringLiteral("%1 %2").arg(items.size()).arg(resultsWord),
                                      KTheme::kHint, 12, 600);
        params.child = body;
        auto *panel = new KPanel(std::move(params));
        panel->setObjectName(QStringLiteral("search_group_") + key);
        layout->addWidget(panel);
    }
    return column;
}
