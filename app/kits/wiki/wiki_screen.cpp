/*
 * Shows the help wiki's index as tabs, or search results in their place, under a header with the
 * search field, filter menus and banners. `load` fetches the index and `runSearch` the results;
 * each checks its ticket after the wait, stores the answer in members and calls `rebuild`. That
 * remakes the filters and the content from those members, so a change of tab, filter or text means
 * changing a member and rebuilding, and no pointer to a content widget should be kept across it.
 * The list builders read `m_index` unchecked and rely on `rebuild` to stop when there is none.
 */
#include "kits/wiki/wiki.h"

#include "core/detach.h"
#include "core/timers.h"
#include "kits/wiki/wiki_style.h"
#include "kits/wiki/wiki_tile.h"
#include "kits/wiki/wiki_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace wiki_screen {

/// The wiki gave no answer at all and holds no saved copy.
class Unavailable final : public std::runtime_error {
public:
    // The text is for logs and callers; the screen shows `failureText`, which does not look at the
    // exception.
    Unavailable() : std::runtime_error("the help wiki gave no answer") {}
};

// `inner` centred, at most `maxWidth` wide.
QWidget *centred(QWidget *inner, int maxWidth, QWidget *parent = nullptr)
{
    auto *wrap = new QWidget(parent);
    auto *row = new QHBoxLayout(wrap);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretches have factor 0 and `inner` has 1, so `inner` takes the width until it reaches
    // its maximum and the rest is split between the sides: 1000 pixels with a maximum of 820 leave
    // 90 on each.
    row->addStretch(0);
    inner->setMaximumWidth(maxWidth);
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(inner, 1);
    row->addStretch(0);
    return wrap;
}

QWidget *emptyState(const QString &text, int height = wiki_style::kEmptyHeight)
{
    auto *label = new KKitLabel(text, wiki_type::kWikiLabelPx, QFont::Normal, wiki_style::kMuted);
    label->setObjectName(QStringLiteral("velmar_wiki_empty"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMinimumHeight(height);
    return label;
}

KKitLabel *heading(const QString &text)
{
    auto *label = new KKitLabel(text, wiki_type::kWikiLabelBoldPx, QFont::Bold, wiki_style::kText);
    label->setWordWrap(true);
    label->setContentsMargins(12, 14, 12, 4);
    return label;
}

QWidget *banner(const QString &key, const QString &icon, const QString &text)
{
    auto *bar = new KHintBar(text, KIcons::named(icon, wiki_style::kPrimary));
    bar->setObjectName(key);
    return bar;
}

} // namespace wiki_screen

const QStringList &VelmarWikiScreen::tabs()
{
    // The order counts twice: it is the order of the tabs in the strip and the order in which
    // `load` looks for a first tab with topics.
    static const QStringList names{QStringLiteral("start"), QStringLiteral("screens"),
                                   QStringLiteral("faq"), QStringLiteral("problems"),
                                   QStringLiteral("news")};
    return names;
}

// A `tab` that is not in `tabs()` opens "start" but still counts as given, so `load` will not move
// on to another tab.
VelmarWikiScreen::VelmarWikiScreen(VelmarWiki *wiki, std::optional<QString> tab, QWidget *parent)
    : KScreen(parent), m_wiki(wiki), m_tabGiven(tab.has_value()),
      m_tab(tab && tabs().contains(*tab) ? *tab : QStringLiteral("start"))
{
    setObjectName(QStringLiteral("velmar_wiki"));
    KScreenFrameOptions options;
    options.header = true;
    m_frame = kScreenFrame(this, QStringLiteral("velmar_wiki"), options);
    // No answer after content was shown clears it: the error state, not a snack bar.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    const WikiStrings s = texts();
    m_frame.bar->setTitle(s.t(QStringLiteral("screen")));

    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(6);
    // The strip starts empty and hidden; `rebuildHeader` fills it once there is an index to take
    // the counts from.
    m_tabStrip = new KTabStrip({}, m_tab, header);
    m_tabStrip->setObjectName(QStringLiteral("velmar_wiki_tabs"));
    m_tabStrip->hide();
    connect(m_tabStrip, &KTabStrip::changed, this, &VelmarWikiScreen::setTab);
    column->addWidget(m_tabStrip);
    m_search = new KSearchField(s.t(QStringLiteral("search")), false, header);
    m_search->setObjectName(QStringLiteral("velmar_wiki_search"));
    m_search->clearAction()->setToolTip(s.t(QStringLiteral("close")).toHtmlEscaped());
    connect(m_search, &KSearchField::changed, this, &VelmarWikiScreen::typed);
    connect(m_search, &KSearchField::submitted, this, [this](const QString &text) {
        // Stopping the timer keeps Enter from being followed by a second search for the same text.
        // `m_debounce` is made further down in this constructor, which works because the handler
        // reads it only when the signal comes.
        m_debounce->stop();
        if (text.trimmed().isEmpty()) {
            m_results.reset();
            m_searching = false;
            // Gives up a search still under way, so that its late answer cannot bring results back
            // into an emptied field.
            loadCycle().dropSide(QStringLiteral("search"));
            rebuild();
            return;
        }
        kDetach(runSearch(), QStringLiteral("velmar_wiki: search"));
    });
    column->addWidget(m_search);
    m_filters = new QWidget(header);
    m_filters->setObjectName(QStringLiteral("velmar_wiki_filters"));
    m_filtersLayout = new QHBoxLayout(m_filters);
    m_filtersLayout->setContentsMargins(0, 0, 0, 0);
    m_filtersLayout->setSpacing(8);
    m_filters->hide();
    column->addWidget(m_filters);
    m_offlineBanner = wiki_screen::banner(QStringLiteral("velmar_wiki_offline"),
                                          QStringLiteral("cloud_off"), s.t("offline"));
    m_offlineBanner->hide();
    column->addWidget(m_offlineBanner);
    m_fallbackBanner = wiki_screen::banner(QStringLiteral("velmar_wiki_lang_fallback"),
                                           QStringLiteral("translate"), s.t("lang_fallback"));
    m_fallbackBanner->hide();
    column->addWidget(m_fallbackBanner);
    m_frame.headerLayout->addWidget(wiki_screen::centred(header, kMaxWidth));

    m_synced = new QLabel(this);
    m_synced->setObjectName(QStringLiteral("velmar_wiki_synced"));
    m_synced->setTextFormat(Qt::PlainText);
    m_synced->setAlignment(Qt::AlignCenter);
    m_synced->setContentsMargins(12, 6, 12, 8);
    QPalette palette = m_synced->palette();
    palette.setColor(QPalette::WindowText, wiki_style::kMuted);
    m_synced->setPalette(palette);
    m_synced->hide();
    // The sync line goes into the screen's outer layout and not into the content, so it stays in
    // place when `rebuild` replaces the content.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->addWidget(m_synced);

    m_debounce = KTimers::make(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kTypingPause);
    connect(m_debounce, &KTimer::timeout, this,
            [this] { kDetach(runSearch(), QStringLiteral("velmar_wiki: search")); });
    wikiThemed(this);
}

VelmarWikiScreen::~VelmarWikiScreen() = default;

// The language is resolved at each call and not stored, so the next rebuild after a language
// change already draws in the new one.
WikiStrings VelmarWikiScreen::texts() const
{
    return WikiStrings(m_wiki ? m_wiki->resolveLanguage() : QString());
}

QString VelmarWikiScreen::failureText(std::exception_ptr) const
{
    return texts().t(QStringLiteral("error"));
}

KErrorPane::Options VelmarWikiScreen::failurePaneOptions() const
{
    return wikiFailurePane(texts());
}

QCoro::Task<void> VelmarWikiScreen::load(KLoadTicket ticket)
{
    if (!m_wiki)
        throw wiki_screen::Unavailable();
    QCoro::Task<std::optional<WikiLoad<WikiIndex>>> asking = m_wiki->index();
    std::optional<WikiLoad<WikiIndex>> answer = co_await std::move(asking);
    // The wait may have outlasted this load or the wiki. The ticket is tested first, before a
    // member is read, and an overtaken load leaves without storing or drawing anything.
    if (!ticket || !m_wiki)
        co_return;
    m_syncedAt = m_wiki->lastSync();
    // Without an answer the old index is dropped and the header redrawn, which hides the tabs and
    // filters, before the throw hands over to the failed-load pane. `rebuild` would do no more
    // here, as it stops without an index.
    if (!answer) {
        m_index.reset();
        m_offline = false;
        rebuildHeader();
        throw wiki_screen::Unavailable();
    }
    m_index = std::move(answer->data);
    m_offline = answer->stale;
    // A role the new index no longer lists would keep filtering topics while its menu offers no
    // such entry, so it is cleared.
    if (!m_index->roles.contains(m_roleFilter))
        m_roleFilter.clear();
    // Applies only when the caller named no tab. With counts of 0 for "start", 0 for "screens" and
    // 4 for "faq" it lands on "faq"; when no tab has topics, the current one stays.
    if (!m_tabGiven && m_index->countFor(m_tab) == 0) {
        for (const QString &tab : tabs()) {
            if (m_index->countFor(tab) > 0) {
                m_tab = tab;
                break;
            }
        }
    }
    rebuild();
}

void VelmarWikiScreen::setTab(const QString &tab)
{
    if (!tabs().contains(tab))
        return;
    m_tab = tab;
    rebuild();
}

// An empty `value` means no filter. `runSearch` serves both cases: with text in the field it asks
// again under the new filter, and with an empty field it just redraws the tab lists, which apply
// the filters themselves.
void VelmarWikiScreen::setFilter(const QString &which, const QString &value)
{
    if (which == u"screen")
        m_screenFilter = value;
    else if (which == u"role")
        m_roleFilter = value;
    else if (which == u"platform")
        m_platformFilter = value;
    kDetach(runSearch(), QStringLiteral("velmar_wiki: search"));
}

void VelmarWikiScreen::clearFilters()
{
    m_screenFilter.clear();
    m_roleFilter.clear();
    m_platformFilter.clear();
    kDetach(runSearch(), QStringLiteral("velmar_wiki: search"));
}

void VelmarWikiScreen::typed(const QString &text)
{
    // Each keystroke starts the pause afresh: with 350 ms, letters typed at 0 and 200 ms lead to
    // one search at 550 ms. An emptied field does not wait for it and returns to the tabs at once.
    m_debounce->stop();
    m_debounce->start();
    if (text.trimmed().isEmpty()) {
        m_results.reset();
        m_searching = false;
        loadCycle().dropSide(QStringLiteral("search"));
        rebuild();
    }
}

QCoro::Task<void> VelmarWikiScreen::runSearch()
{
    const QString text = m_search->text().trimmed();
    if (text.isEmpty() || !m_wiki) {
        m_results.reset();
        rebuild();
        co_return;
    }
    // The ticket marks this search as the latest one. It does not notice text typed since, whose
    // own search is still waiting for the timer, so the field is compared with `text` after the
    // wait as well.
    const KLoadTicket ticket = loadCycle().side(QStringLiteral("search"));
    m_searching = true;
    // Drawn before asking, so that the tabs give way at once. Results of the previous search stay
    // visible until the new ones arrive; the loading sign shows only when there are none.
    rebuild();
    QList<WikiTopicCard> topics;
    // The topics go along for a search on the device; before the first index the list is empty.
    if (m_index)
        topics = m_index->topics;
    QCoro::Task<WikiLoad<QList<WikiTopicCard>>> asking =
        m_wiki->search(text, topics, m_platformFilter, m_roleFilter, m_screenFilter);
    WikiLoad<QList<WikiTopicCard>> answer = co_await std::move(asking);
    // A newer search, a cleared field, or another language takes over.
    if (!ticket || m_search->text().trimmed() != text)
        co_return;
    m_results = std::move(answer.data);
    m_searching = false;
    // A stale answer can only turn the offline banner on. Turning it off is left to `load`, which
    // sets the flag from its own answer both ways.
    if (answer.stale)
        m_offline = true;
    rebuild();
}

void VelmarWikiScreen::rebuildHeader()
{
    const WikiStrings s = texts();
    // The strip is hidden during a search and over its results, because those are not limited to a
    // tab.
    const bool tabsShown = m_index && !m_results && !m_searching;
    m_tabStrip->setVisible(tabsShown);
    if (m_index) {
        QList<KTab> list;
        for (const QString &tab : tabs()) {
            const int count = m_index->countFor(tab);
            // A tab without topics gets no count at all instead of a 0.
            list.append({tab, s.tab(tab), KIcons::named(wiki_style::tabIcon(tab)),
                         count > 0 ? std::optional<int>(count) : std::nullopt});
        }
        QStringList shape;
        // An entry looks like "FAQ|4". The label is part of it so that a change of language
        // remakes the strip too, even when the counts are the same.
        for (const KTab &tab : list)
            shape << tab.label + u'|' + QString::number(tab.count.value_or(0));
        // The strip is made again only when its labels or counts change: a tap on a tab
        // rebuilds the page while that tab's signal is still being delivered.
        if (shape != m_tabShape) {
            m_tabShape = shape;
            m_tabStrip->setTabs(list);
            for (KTabButton *button : m_tabStrip->buttons())
                button->setObjectName(QStringLiteral("velmar_wiki_tab_") + button->tab().key);
        }
        m_tabStrip->setSelected(m_tab);
    }

    // The menus are made anew each time, because their captions and check marks are fixed when
    // they are built.
    kClearLayout(m_filtersLayout);
    m_filters->setVisible(m_index.has_value());
    if (m_index) {
        const QString lang = s.lang();
        // Screens and platforms get a menu from two entries on, while a single role is enough for
        // one.
        if (m_index->screens.size() >= 2) {
            QList<std::pair<QString, QString>> options;
            for (const WikiFacet &facet : m_index->screens)
                options.append({facet.id, m_wiki->screenLabel(facet.id, lang, &*m_index)});
            m_filtersLayout->addWidget(filterMenu(QStringLiteral("screen"), s.t("filter_screen"),
                                                  m_screenFilter, options));
        }
        if (!m_index->roles.isEmpty()) {
            QList<std::pair<QString, QString>> options;
            for (const QString &role : m_index->roles)
                options.append({role, s.t(QStringLiteral("role_") + role)});
            m_filtersLayout->addWidget(
                filterMenu(QStringLiteral("role"), s.t("filter_role"), m_roleFilter, options));
        }
        if (m_index->platforms.size() >= 2) {
            QList<std::pair<QString, QString>> options;
            for (const QString &platform : m_index->platforms)
                options.append({platform, s.t(QStringLiteral("platform_") + platform)});
            m_filtersLayout->addWidget(filterMenu(
                QStringLiteral("platform"), s.t("filter_platform"), m_platformFilter, options));
        }
        if (!m_screenFilter.isEmpty() || !m_roleFilter.isEmpty() || !m_platformFilter.isEmpty()) {
            auto *clear = new QPushButton(
                KIcons::named(QStringLiteral("filter_alt_off"), wiki_style::kPrimary),
                s.t(QStringLiteral("clear")));
            clear->setObjectName(QStringLiteral("velmar_wiki_clear"));
            clear->setProperty("kind", QStringLiteral("text"));
            connect(clear, &QPushButton::clicked, this, &VelmarWikiScreen::clearFilters);
            m_filtersLayout->addWidget(clear);
        }
        m_filtersLayout->addStretch(1);
    }
    m_offlineBanner->setVisible(m_offline);
    m_fallbackBanner->setVisible(m_index && m_index->langFallback);
    if (m_syncedAt) {
        m_synced->setText(
            s.t(QStringLiteral("synced"),
                {{QStringLiteral("d"), m_syncedAt->toString(QStringLiteral("yyyy-MM-dd HH:mm"))}}));
        m_synced->show();
    } else {
        m_synced->hide();
    }
}

QWidget *VelmarWikiScreen::filterMenu(const QString &which, const QString &label,
                                      const QString &value,
                                      const QList<std::pair<QString, QString>> &options)
{
    const WikiStrings s = texts();
    // The caption shows the option's label, as in "Role: Editor" for a stored value "editor". A
    // value that no option carries is shown as it is, so an active filter stays visible.
    QString chosen = value;
    for (const auto &[option, optionLabel] : options) {
        if (option == value)
            chosen = optionLabel;
    }
    auto *button = new QPushButton(value.isEmpty() ? label : label + QStringLiteral(": ") + chosen);
    button->setObjectName(QStringLiteral("velmar_wiki_filter_") + which);
    button->setProperty("kind", QStringLiteral("outlined"));
    button->setToolTip(label.toHtmlEscaped());
    button->setAccessibleName(label);
    // `setMenu` does not take ownership, so the menu is made the button's child and is deleted
    // with it when the header is rebuilt.
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("velmar_wiki_filter_menu_") + which);
    // An action group is exclusive by default, which keeps one entry checked at a time.
    auto *group = new QActionGroup(menu);
    const auto add = [&](const QString &optionValue, const QString &text) {
        QAction *action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(optionValue == value);
        action->setData(optionValue);
        group->addAction(action);
        // `which` and `optionValue` are captured by value because they are references that end
        // long before the click. `triggered` comes from the user's choice and not from
        // `setChecked`, so building the menu sets no filter.
        connect(action, &QAction::triggered, this,
                [this, which, optionValue] { setFilter(which, optionValue); });
    };
    // The empty value stands for "all" and is therefore the checked entry when no filter is set.
    add(QString(), s.t(QStringLiteral("all")));
    for (const auto &[option, optionLabel] : options)
        add(option, optionLabel);
    button->setMenu(menu);
    return button;
}

QWidget *VelmarWikiScreen::tile(const WikiTopicCard &card, bool showTab)
{
    auto *tile = new WikiTopicTile(card, showTab ? texts().tab(card.tab) : QString(), m_wiki);
    // The handler keeps copies of the reference and the title, since the card belongs to a list
    // that may be replaced before the click.
    const QString ref = card.ref();
    const QString title = card.title;
    connect(tile, &WikiTopicTile::clicked, this, [ref, title] {
        kDetach(VelmarWikiNav::openTopic(ref, title), QStringLiteral("opening a wiki topic"));
    });
    return tile;
}

// Needs `m_index`. Picks the tab's cards that pass all three filters, keeping the order of the
// index.
QWidget *VelmarWikiScreen::tabList(const QString &tab)
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("velmar_wiki_list_") + tab);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(0);
    QList<WikiTopicCard> cards;
    for (const WikiTopicCard &card : m_index->topics) {
        if (card.matches(m_platformFilter, m_roleFilter, tab, m_screenFilter))
            cards.append(card);
    }
    if (cards.isEmpty()) {
        column->addWidget(wiki_screen::emptyState(texts().t(QStringLiteral("empty"))));
        return list;
    }
    // Only "screens" without a screen filter is grouped under headings. With the filter set, the
    // cards share one screen and a heading would add nothing.
    if (tab != u"screens" || !m_screenFilter.isEmpty()) {
        for (const WikiTopicCard &card : cards)
            column->addWidget(tile(card, false));
        column->addStretch(1);
        return list;
    }
    // Groups stand in the order in which their first card appears: cards of the screens a, b, a
    // give the heading a with two tiles, then b with one.
    QStringList groups;
    for (const WikiTopicCard &card : cards) {
        if (!groups.contains(card.topic))
            groups.append(card.topic);
    }
    const QString lang = texts().lang();
    for (const QString &group : groups) {
        KKitLabel *title = wiki_screen::heading(m_wiki->screenLabel(group, lang, &*m_index));
        title->setObjectName(QStringLiteral("velmar_wiki_group"));
        column->addWidget(title);
        for (const WikiTopicCard &card : cards) {
            if (card.topic == group)
                column->addWidget(tile(card, false));
        }
    }
    column->addStretch(1);
    return list;
}

// Needs `m_index`. Releases come first and the history cards after them; the three filters are not
// applied here, and the empty text shows only when both parts are empty.
QWidget *VelmarWikiScreen::newsList()
{
    const WikiStrings s = texts();
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("velmar_wiki_list_news"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(0);
    const QList<WikiTopicCard> history = m_index->history();
    if (m_index->news.isEmpty() && history.isEmpty()) {
        column->addWidget(wiki_screen::emptyState(s.t(QStringLiteral("empty"))));
        return list;
    }
    for (const WikiNewsRelease &release : m_index->news) {
        QString head = s.t(QStringLiteral("version"), {{QStringLiteral("v"), release.version}});
        KKitLabel *title = wiki_screen::heading(head);
        title->setObjectName(QStringLiteral("velmar_wiki_release"));
        column->addWidget(title);
        if (!release.date.isEmpty()) {
            auto *date = new KKitLabel(release.date, wiki_type::kWikiDatePx, QFont::Normal,
                                       wiki_style::kMuted);
            date->setContentsMargins(12, 0, 12, 4);
            column->addWidget(date);
        }
        for (const WikiNewsItem &item : release.items) {
            auto *row = new QWidget;
            row->setObjectName(QStringLiteral("velmar_wiki_news_item"));
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(12, 6, 12, 6);
            line->setSpacing(12);
            auto *textColumn = new QVBoxLayout;
            textColumn->setSpacing(4);
            // The item's type chooses both the pill's text, through the key "news_" plus the type,
            // and its colour.
            auto *pill =
                new KChipLabel(s.t(QStringLiteral("news_") + item.type),
                               wiki_style::kNewsPill.tinted(wiki_style::newsTone(item.type), 0.14));
            pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            textColumn->addWidget(pill, 0, Qt::AlignLeft);
            auto *text =
                new KKitLabel(item.text, wiki_type::kWikiTextPx, QFont::Normal, wiki_style::kText);
            text->setWordWrap(true);
            textColumn->addWidget(text);
            textColumn->addStretch(1);
            line->addLayout(textColumn, 1);
            if (item.image && !item.image->isEmpty()) {
                auto *picture = new WikiImage(*item.image, m_wiki, WikiImage::Fit::Cover,
                                              Qt::AlignCenter, nullptr);
                // The fixed size overrides the picture's own proportions, and Cover fills it by
                // cropping what does not fit.
                picture->setFixedSize(wiki_style::kNewsPictureWidth,
                                      wiki_style::kNewsPictureHeight);
                picture->setObjectName(QStringLiteral("velmar_wiki_news_picture"));
                picture->setAccessibleName(item.text);
                picture->setTappable(true);
                // Copied because `item` lies in the index, which a reload can replace while this
                // row is still on screen. `m_wiki` is read at the tap, and `wikiZoom` does nothing
                // when it is null.
                const QString src = *item.image;
                connect(picture, &WikiImage::tapped, this, [this, src] {
                    kDetach(wikiZoom(this, src, m_wiki), QStringLiteral("velmar_wiki: zoom"));
                });
                line->addWidget(picture, 0, Qt::AlignTop);
            }
            column->addWidget(row);
        }
    }
    if (!history.isEmpty()) {
        KKitLabel *title = wiki_screen::heading(s.t(QStringLiteral("history")));
        title->setObjectName(QStringLiteral("velmar_wiki_history"));
        column->addWidget(title);
        for (const WikiTopicCard &card : history)
            column->addWidget(tile(card, false));
    }
    column->addStretch(1);
    return list;
}

QWidget *VelmarWikiScreen::resultList(const QList<WikiTopicCard> &cards)
{
    const WikiStrings s = texts();
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("velmar_wiki_results"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(0);
    // Tested before the plain empty case, so that "no results" appears only once an answer is in
    // and not while the search is still running.
    if (m_searching && cards.isEmpty()) {
        column->addWidget(new KLoading, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return list;
    }
    if (cards.isEmpty()) {
        column->addWidget(wiki_screen::emptyState(s.t(
            QStringLiteral("no_results"), {{QStringLiteral("q"), m_search->text().trimmed()}})));
        return list;
    }
    auto *count = new KKitLabel(
        s.t(QStringLiteral("results"), {{QStringLiteral("n"), QString::number(cards.size())}}),
        wiki_type::kWikiCountPx, QFont::Medium, wiki_style::kMuted);
    count->setObjectName(QStringLiteral("velmar_wiki_result_count"));
    count->setContentsMargins(12, 8, 12, 4);
    column->addWidget(count);
    for (const WikiTopicCard &card : cards)
        column->addWidget(tile(card, true));
    column->addStretch(1);
    return list;
}

QWidget *VelmarWikiScreen::body()
{
    // A search, running or answered, takes precedence over the chosen tab, which is kept in
    // `m_tab` and returns when the field is cleared.
    if (m_results || m_searching)
        return resultList(m_results.value_or(QList<WikiTopicCard>()));
    if (m_tab == u"news")
        return newsList();
    return tabList(m_tab);
}

void VelmarWikiScreen::rebuild()
{
    rebuildHeader();
    // The header is updated in either case, but without an index the content area is left as it is
    // and `rebuilt` is not emitted.
    if (!m_index)
        return;
    QWidget *content = body();
    m_frame.showContent(wiki_screen::centred(content, kMaxWidth));
    Q_EMIT rebuilt();
}
