/*
 * Shows the project catalogue as a grid of cards and asks the server again when a search is
 * submitted or a type chip is chosen. The constructor builds the fixed frame once; `load` sends
 * the search text and `m_type`, stores the answer in `m_page` and calls `render`, which rebuilds
 * the hero, the chips and the cards from it. The page also brings the texts, so before the first
 * answer only the title and the loading view are set. A resize moves the existing cards without
 * loading, and a click on a card pushes the detail screen.
 */
#include "screens/project_library/project_library_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/project_library/model/endpoints.h"
#include "screens/project_library/project_library_detail_screen.h"
#include "screens/project_library/project_library_model.h"
#include "screens/project_library/project_library_type.h"
#include "screens/project_library/project_library_views.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// `query` is taken by value and `url` is a local, so both live in the coroutine's frame until the
// answer arrives, whatever the caller does meanwhile.
QCoro::Task<kjson::Object> fetchLibraryPage(kjson::Object query)
{
    const QString url = area::project_library::endpoints::kProjectLibraryPage.url();
    kjson::Object page = co_await KApi::instance().get(url, query);
    co_return page;
}

QWidget *cardFooter(const ProjectLibraryCard &project)
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceXs);
    const auto count = [row](const char *icon, const QString &value, const char *key) {
        row->addWidget(plib::iconLabel(QString::fromLatin1(icon), KTheme::kMuted, 15));
        // An empty count is shown as 0, so its icon does not stand alone.
        QLabel *label = kPlainLabel(value.isEmpty() ? QStringLiteral("0") : value);
        label->setObjectName(QString::fromLatin1(key));
        label->setWordWrap(false);
        label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                                 .arg(KTheme::kMuted.name())
                                 .arg(project_library_type::kLibraryMetaCssPx));
        row->addWidget(label);
        row->addSpacing(KTheme::kSpaceS);
    };
    count("attach_file", project.fileCount, "pl-file-count");
    count("list", project.partsCount, "pl-parts-count");
    row->addStretch(1);
    QLabel *updated = kPlainLabel(project.updatedAt);
    updated->setWordWrap(false);
    updated->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                               .arg(KTheme::kMuted.name())
                               .arg(project_library_type::kLibraryMetaCssPx));
    row->addWidget(updated);
    return footer;
}

} // namespace

ProjectLibraryScreen::ProjectLibraryScreen(QString searchText, QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("ProjectLibraryScreen"));
    // A refresh that fails keeps the page on screen without a word.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    // Must come first: `m_search` and `m_title`, used by the next two calls, are null until the
    // frame is built. The text is put in the field here because `load` reads its query from there.
    buildFrame();
    m_search->setText(searchText);
    render();
}

ProjectLibraryScreen::~ProjectLibraryScreen() = default;

QString ProjectLibraryScreen::t(std::string_view key) const
{
    // Before the first page the key itself is returned. The length is passed along because a
    // string_view need not end in a null character.
    return m_page ? m_page->texts.text(key) : QString::fromUtf8(key.data(), qsizetype(key.size()));
}

QString ProjectLibraryScreen::searchText() const
{
    return m_search->text();
}

QString ProjectLibraryScreen::titleText() const
{
    return m_title->text();
}

void ProjectLibraryScreen::buildFrame()
{
    KScreenFrameOptions options;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("pl"), options);
    m_title = plib::barTitle(frame.bar, QStringLiteral("pl"));
    frame.bodyHost->setObjectName(QStringLiteral("pl-body"));
    // Needed together with the palette below: a child widget does not paint its Window colour
    // unless it fills its own background.
    frame.bodyHost->setAutoFillBackground(true);
    QPalette palette = frame.bodyHost->palette();
    palette.setColor(QPalette::Window, KTheme::kPage);
    frame.bodyHost->setPalette(palette);
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("pl-loading"));
    m_scroll = frame.scroll;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("pl-content"));
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(plib::kGap);
    // The hero is deleted and rebuilt on each render; this permanent slot keeps its place above
    // the search field. `m_chipsHost` does the same for the chip row.
    m_heroSlot = new QVBoxLayout;
    m_heroSlot->setContentsMargins(0, 0, 0, 0);
    m_column->addLayout(m_heroSlot);

    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("pl_search"));
    connect(m_search, &KSearchField::submitted, this, &ProjectLibraryScreen::submitSearch);
    m_column->addWidget(m_search);

    m_chipsHost = new QWidget;
    m_chipsHost->setObjectName(QStringLiteral("pl-types"));
    auto *chipsColumn = new QVBoxLayout(m_chipsHost);
    chipsColumn->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_chipsHost);

    m_gridHost = new QWidget;
    m_gridHost->setObjectName(QStringLiteral("pl-grid"));
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(plib::kGap);
    m_column->addWidget(m_gridHost);
    m_column->addStretch(1);
    // Set last, once the layout is in place, as QScrollArea expects. The scroll area takes
    // ownership of `content`.
    m_scroll->setWidget(content);
}

// ---- loading

QCoro::Task<void> ProjectLibraryScreen::load(KLoadTicket ticket)
{
    // Both filters are read before the first wait, so typing during the fetch does not alter this
    // request. A blank search or an empty type is left out of the query.
    kjson::Object query;
    const QString search = m_search->text().trimmed();
    if (!search.isEmpty())
        query["q"] = kjson::jstr(search);
    if (!m_type.isEmpty())
        query["type"] = kjson::jstr(m_type);
    // Brings up the loading view while there is no page. With a page, the old cards stay on screen
    // during the fetch.
    if (!m_page)
        render();
    // Without a page a failure shows the failed-load pane; with one, nothing (the screen's
    // reload-failure choice).
    QCoro::Task<kjson::Object> fetching = fetchLibraryPage(std::move(query));
    kjson::Object page = co_await std::move(fetching);
    // Tested before any member is touched after the wait: an answer whose ticket no longer holds
    // must not replace `m_page`.
    if (!ticket)
        co_return;
    m_page = ProjectLibraryPage::fromJson(page);
    render();
}

// ---- actions

void ProjectLibraryScreen::submitSearch(const QString &text)
{
    // `load` takes the query from the field, not from this argument, so a differing text has to be
    // written there before the reload. An equal text leaves the field untouched.
    if (m_search->text() != text)
        m_search->setText(text);
    reload();
}

void ProjectLibraryScreen::chooseType(const QString &key)
{
    // Set before the other two calls, since both depend on it: `renderChips` marks the new choice
    // at once, while the grid keeps the old projects until the answer to the reload arrives.
    m_type = key;
    renderChips();
    reload();
}

QCoro::Task<void> ProjectLibraryScreen::openProject(qint64 id, QString name)
{
    try {
        auto *detail = new ProjectLibraryDetailScreen(id, name);
        QCoro::Task<QVariant> pushed = KNav::instance().push(detail);
        // Awaited inside the `try` so that a failure during the push reaches the handler below.
        // The card's click handler discards the task returned here, so an exception leaving this
        // coroutine would have no receiver there.
        co_await std::move(pushed);
    } catch (...) {
        KErrorHook::report(QStringLiteral("ProjectLibraryScreen"), std::current_exception());
    }
}

// ---- rendering

void ProjectLibraryScreen::render()
{
    // Without a page `t` would give back the bare key, so the app's own module name is used until
    // the page brings its title.
    m_title->setText(m_page ? t("pl_page_title") : S::t(QStringLiteral("mod_project_library")));
    if (!m_page) {
        m_body->setCurrentWidget(m_loadingView);
        // The calls below read `m_page`; `renderHero` and `renderGrid` do so without checking it,
        // so they must not run before this point.
        return;
    }
    m_body->setCurrentWidget(m_scroll);
    m_search->setPlaceholderText(t("pl_search_placeholder"));
    renderHero();
    renderChips();
    renderGrid();
}

void ProjectLibraryScreen::renderHero()
{
    // Null on the first render, which delete accepts. Deleting the widget also takes it out of
    // `m_heroSlot`, so heroes do not pile up.
    delete m_hero;
    // Copied for the button's lambda, which runs later and must not depend on `m_page`, replaced
    // by each successful load.
    const QString newUrl = m_page->newUrl;
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("menu_book"), plib::kAccent);
    params.softIcon = true;
    params.accent = plib::kAccent;
    params.title = t("pl_page_title");
    params.subtitle = t("pl_page_subtitle");
    KStat total;
    total.label = t("pl_filter_all");
    total.value = QString::number(m_page->total);
    total.color = plib::kAccent;
    auto *stats = new KStatChips({total});
    stats->setObjectName(QStringLiteral("pl-total"));
    params.bottom = stats;
    params.actions = {KHeroAction{t("pl_btn_new"), KIcons::named(QStringLiteral("add"), Qt::white),
                                  [newUrl] { kOpenWeb(newUrl); }, KActionKind::Primary}};
    m_hero = new KPageHero(std::move(params));
    m_hero->setObjectName(QStringLiteral("pl-hero"));
    m_heroSlot->addWidget(m_hero);
}

void ProjectLibraryScreen::renderChips()
{
    // `chooseType` is public and calls this directly, so unlike the hero and the grid the chips
    // may be asked for before a page exists.
    if (!m_page)
        return;
    delete m_chips;
    QList<KStat> stats;
    QStringList keys;
    for (const ProjectLibraryType &entry : m_page->types) {
        // The tap handler captures this copy by value, because the entry it comes from belongs to
        // `m_page` and goes away with the next answer.
        const QString key = entry.key;
        KStat stat;
        stat.label = entry.label;
        stat.color = plib::kAccent;
        stat.selected = key == m_type;
        stat.onTap = [this, key] { chooseType(key); };
        stats.append(std::move(stat));
        keys.append(key);
    }
    m_chips = new KStatChips(std::move(stats));
    const QList<KChipButton *> chips = kStatChipsIn(m_chips);
    // Chips and keys are paired by position, so `keys` must be filled in the same order as
    // `stats`. Stopping at the shorter list keeps both indexes in range.
    for (qsizetype i = 0; i < chips.size() && i < keys.size(); ++i)
        chips.at(i)->setObjectName(QStringLiteral("pl-type-") + keys.at(i));
    m_chipsHost->layout()->addWidget(m_chips);
    // `stats` has been moved into the row: the keys tell whether there is any chip. Shown at
    // once, so that the row is measured with its chips, not as the empty row of a hidden one.
    m_chipsHost->setVisible(!keys.isEmpty());
    m_chips->show();
    m_chips->updateGeometry();
}

void ProjectLibraryScreen::renderGrid()
{
    // Deleting a card also removes it from `m_grid`. The list is cleared right after, so that
    // `placeCards` never meets a dangling pointer.
    qDeleteAll(m_cards);
    m_cards.clear();
    delete m_empty;
    m_empty = nullptr;
    const QList<ProjectLibraryCard> &items = m_page->items;
    for (const ProjectLibraryCard &project : items)
        m_cards.append(card(project));
    if (items.isEmpty()) {
        m_empty = new QWidget;
        m_empty->setObjectName(QStringLiteral("pl-empty"));
        auto *column = new QVBoxLayout(m_empty);
        // The column's own spacing adds `kGap` above this widget: 28 here plus 12 there makes 40.
        column->setContentsMargins(0, 40 - plib::kGap, 0, 0);
        column->addWidget(
            new KEmpty(t("pl_empty_title") + QLatin1Char('\n') + t("pl_empty_hint"),
                       KIcons::named(QStringLiteral("menu_book"), KTheme::kIconMuted)));
        // Inserted at the grid's index, so the message takes the place of the grid, which is
        // hidden just below.
        m_column->insertWidget(m_column->indexOf(m_gridHost), m_empty);
    }
    m_gridHost->setVisible(!items.isEmpty());
    // `columnsFor` never returns 0, so this defeats the early return in `placeCards`. Without it,
    // new cards would stay out of the grid whenever the column count is unchanged.
    m_columns = 0;
    placeCards();
}

void ProjectLibraryScreen::placeCards()
{
    // Margins are refreshed on every call, ahead of the early return, while the cards are moved
    // only when the column count changes.
    const int margin = plib::marginFor(width());
    m_column->setContentsMargins(margin, margin, margin, margin + KTheme::kSpaceXl);
    const int columns = plib::columnsFor(width());
    if (columns == m_columns)
        return;
    m_columns = columns;
    // Takes the cards out of their old cells without deleting them; they are added again below.
    for (QWidget *c : std::as_const(m_cards))
        m_grid->removeWidget(c);
    // A grid layout remembers the stretch of columns no longer in use, so all three, the most
    // `columnsFor` gives, are set. Going from 3 columns to 2 resets the third to 0; otherwise it
    // would still claim a share of the width.
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    // Fills row by row: with 2 columns, card 5 lands in row 2, column 1, both counted from 0. Top
    // alignment lets a short card keep its height beside a taller one.
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards.at(i), int(i / columns), int(i % columns), Qt::AlignTop);
}

QWidget *ProjectLibraryScreen::card(const ProjectLibraryCard &project)
{
    // `id` and `name` are copied for the click handler, since `project` refers into `m_page`,
    // which a later load replaces.
    const qint64 id = project.id;
    const QString name = project.name;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);

    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    head->addWidget(plib::iconLabel(QStringLiteral("inventory_2"), plib::kAccent, 20), 0,
                    Qt::AlignTop);
    auto *title = new KKitLabel(name, project_library_type::kProjectLibraryTitlePx,
                                QFont::ExtraBold, KTheme::kText);
    title->setObjectName(QStringLiteral("pl-card-name"));
    // The name comes from the server; plain text shows any markup in it literally.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    head->addWidget(title, 1);
    column->addLayout(head);

    const QString &description = project.description;
    // Trimming serves only this test, so a description of blanks adds no empty label; the label
    // itself gets the text as it came.
    if (!description.trimmed().isEmpty()) {
        auto *lines = new plib::LinesLabel(description, 3, KTheme::kMuted, 13);
        lines->setObjectName(QStringLiteral("pl-card-description"));
        column->addWidget(lines);
    }

    auto *badges = new QWidget;
    badges->setObjectName(QStringLiteral("pl-card-badges"));
    auto *badgeFlow = new KFlowLayout(badges, 6, 6);
    const std::pair<QString, bool> kinds[] = {
        {QStringLiteral("2D"), project.has2d},
        {QStringLiteral("3D"), project.has3d},
        {QStringLiteral("PDF"), project.hasPdf},
        {t("pl_file_type_material_list"), project.hasMaterialList}};
    // All four badges are added for every project; the flag is passed on to `plib::badge` instead
    // of leaving a badge out.
    for (const auto &[label, on] : kinds)
        badgeFlow->addWidget(plib::badge(label, on));
    column->addWidget(badges);

    const QList<QString> &tags = project.tags;
    if (!tags.isEmpty()) {
        auto *tagsHost = new QWidget;
        tagsHost->setObjectName(QStringLiteral("pl-card-tags"));
        auto *tagFlow = new KFlowLayout(tagsHost, 8, 4);
        // At most eight tags are shown; further ones are left out without a hint.
        for (qsizetype i = 0; i < tags.size() && i < 8; ++i) {
            QLabel *tag = kPlainLabel(QStringLiteral("#") + tags.at(i));
            tag->setObjectName(QStringLiteral("pl-tag"));
            tag->setWordWrap(false);
            tag->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                                   .arg(KTone::kSky600.name())
                                   .arg(project_library_type::kLibraryTagCssPx));
            tagFlow->addWidget(tag);
        }
        column->addWidget(tagsHost);
    }
    column->addWidget(cardFooter(project));

    auto *card = new KCard(body, QMargins(14, 14, 14, 14), true);
    card->setObjectName(QStringLiteral("pl_item_") + project.idText);
    card->setAccessibleName(name);
    // With `this` as context, Qt drops the connection when the screen is destroyed, so the
    // captured pointer is not used after that.
    connect(card, &KCard::clicked, this, [this, id, name] { openProject(id, name); });
    return card;
}

void ProjectLibraryScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // A resize can arrive before the first answer, when there are no cards to place; `renderGrid`
    // then places them using the width of that moment.
    if (m_page)
        placeCards();
}
