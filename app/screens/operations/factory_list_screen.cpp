/*
 * Shows the factory's projects as a filterable, paged list: a table when the screen is wide and
 * cards when it is narrow. The state is m_filters (what to ask for), m_page (the last answer,
 * absent until the first one arrives), m_expanded and m_shownWide. Most changes end in render,
 * which builds the whole content anew from that state, while reload leads to load, which sends the
 * filters and renders the answer. Choosing a filter therefore only redraws; searching, clearing
 * and paging fetch. Only the search field outlives a render, so it is moved out of the old content
 * and into the new.
 */
#include "screens/operations/factory_list_screen.h"
#include "core/json_read.h"

#include "screens/operations/ops_widgets.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "screens/operations/model/endpoints.h"
#include "screens/operations/operations_type.h"
#include "ui/image/image.h"
#include "ui/kit/cards.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <array>

namespace factory_list {

/// The side of a responsible's picture in the list.
constexpr int kAvatarSide = 28;

// The values are sent as the "sort" parameter and also complete the "pm_sort_" text keys, so a new
// one needs a text as well. Their order is the order in the combo box.
constexpr std::array<const char *, 6> kSorts = {"code_desc",   "code_asc", "updated_desc",
                                                "updated_asc", "due_desc", "due_asc"};
// Sent as the "priority" parameter and appended to "priority_" to find the caption.
constexpr std::array<const char *, 4> kPriorities = {"low", "normal", "high", "urgent"};

// One button of the hero that leads to another view of the projects.
struct Mode {
    // Used in the button's object name, to look up the page's web address, and by openMode to
    // choose what opens.
    const char *key;
    // A Lucide icon name.
    const char *icon;
    // A text key, translated through t when the button is built.
    const char *label;
};
constexpr std::array<Mode, 4> kModes = {
    {{"list", "list", "project_management_menu_list"},
     {"kanban", "columns-3", "tickets_mode_kanban_menu"},
     {"table", "table", "tickets_mode_table_menu"},
     {"schedule", "calendar-days", "project_management_menu_schedule"}}};

/// A tag (one line cut with "…", in its tone's colours) or, with a Lucide `icon`, a count that
/// keeps its width: a chip label in `ops::factoryTag`, its text also its tool tip.
KChipLabel *chip(const QString &text, const KToneColors &colours, const QString &icon = {})
{
    // The colours come from the caller; only a count, which has an icon, gets the icon's size and
    // gap added to the style.
    KChipStyle style = ops::factoryTag(colours);
    QIcon shown;
    if (!icon.isEmpty()) {
        style = style.withIcon(ops::kFactoryCountIcon, ops::kFactoryCountIconGap);
        shown = KLucide::icon(icon, colours.fg, ops::kFactoryCountIcon);
    }
    auto *label = new KChipLabel(text, style, shown);
    if (!icon.isEmpty())
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Escaped because Qt shows a tool tip as rich text when it looks like HTML, and the text may
    // come from the data.
    label->setToolTip(text.toHtmlEscaped());
    return label;
}

// Returns a host without a parent and hands its layout back through the reference. The caller must
// put the host into a layout or delete it.
QWidget *column(int spacing, QVBoxLayout *&layout)
{
    auto *host = new QWidget;
    layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return host;
}

// Like column, but the children flow onto further lines when the width runs out. The spacing
// applies both across and down.
QWidget *flow(KFlowLayout *&layout, int spacing = KTheme::kSpaceS)
{
    auto *host = new QWidget;
    layout = new KFlowLayout(host, spacing, spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return host;
}

KKitLabel *label(const QString &value, qreal px, QFont::Weight weight, const QColor &color,
                 bool wrap = true)
{
    auto *shown = new KKitLabel(value, px, weight, color);
    shown->setWordWrap(wrap);
    return shown;
}

QPushButton *button(const QString &caption, const QString &icon, const char *kind)
{
    // The icon is a drawn picture and does not follow the style sheet, so its colour is chosen
    // here to suit the button: white on a filled one, the text colour on others.
    auto *b = new QPushButton(
        KLucide::icon(icon, QString::fromLatin1(kind) == u"filled" ? KTone::kWhite : KTheme::kText),
        caption);
    // The dynamic property carries the kind on the widget, where a style can select by it.
    b->setProperty("kind", QString::fromLatin1(kind));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

/// A combo box of (value, label) choices showing `current`, or no choice when none matches.
template <typename Value>
QComboBox *choices(const QString &key, const QList<std::pair<Value, QString>> &items,
                   const Value &current)
{
    auto *box = new QComboBox;
    box->setObjectName(key);
    int shown = -1;
    for (const auto &[value, caption] : items) {
        // Captions are cut at 260 pixels so that one long name cannot stretch the panel; the whole
        // caption stays available as the item's tool tip.
        box->addItem(box->fontMetrics().elidedText(caption, Qt::ElideRight, 260),
                     QVariant::fromValue(value));
        box->setItemData(box->count() - 1, caption, Qt::ToolTipRole);
        // Should a value occur twice, the first one is shown.
        if (value == current && shown < 0)
            shown = box->count() - 1;
    }
    // An index of -1 shows no choice, for example when the responsible in the filter is not among
    // the users of the new page.
    box->setCurrentIndex(shown);
    return box;
}

/// One field of the panel: a small icon and its label over the input.
QWidget *captioned(const QString &icon, const QString &caption, QWidget *field, int width)
{
    // A width of 0 leaves the field free to fill its row. Otherwise it is a lower bound: with 170
    // asked for and a field that needs 210, the host is 210 wide.
    QVBoxLayout *layout = nullptr;
    QWidget *host = column(KTheme::kSpaceXs, layout);
    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceXs);
    head->addWidget(new KLucide(icon, 13, ops::kFactoryMuted));
    head->addWidget(label(caption, operations_type::kCaptionedDemiBoldPx, QFont::DemiBold,
                          ops::kFactoryMuted, false),
                    1);
    layout->addLayout(head);
    layout->addWidget(field);
    // A narrow field still shows its longest choice whole.
    if (width > 0)
        host->setFixedWidth(std::max(width, field->sizeHint().width()));
    return host;
}

} // namespace factory_list

namespace fl = factory_list;

FactoryListScreen::FactoryListScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("FactoryListScreen"));
    // A failed reload keeps the page on screen and says nothing.
    loadCycle().setReloadFailure(KReloadFailure::Silent);

    // The frame must exist before render runs at the end, as render writes the title and the
    // content into it.
    m_frame = kScreenFrame(this, QStringLiteral("factory"));
    m_frame.bar->setTitle(titleText());

    // The field is created once and hidden until a page is there. Building it anew on each render
    // would lose the cursor position and the undo history.
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("factory-search"));
    m_search->setClearButtonEnabled(true);
    m_search->hide();
    connect(m_search, &QLineEdit::returnPressed, this, &FactoryListScreen::submitSearch);
    // Each keystroke goes straight into the filters without a render or a request, so typing is
    // not interrupted and every later render or request sees the current text.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &value) { m_filters.search = value; });
    // There is no page yet, so this first call only shows the loading state.
    render();
}

// Taking a new ticket makes the one held by a running load stale, so load returns after its wait
// without touching the members of a destroyed screen.
FactoryListScreen::~FactoryListScreen()
{
    // An answer still on its way is dropped.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

// Builds the request from the filters, leaving out what is unset or equal to the default. A search
// of " bolt " with status "open", sort "code_desc" and page 2 gives q = "bolt", status = "open"
// and page = 2. The status is always sent.
kjson::Object FactoryListScreen::query(const Filters &filters)
{
    kjson::Object q;
    const QString search = filters.search.trimmed();
    if (!search.isEmpty())
        q["q"] = kjson::jstr(search);
    q["status"] = kjson::jstr(filters.status);
    if (filters.responsible > 0)
        q["responsible"] = filters.responsible;
    if (!filters.priority.isEmpty())
        q["priority"] = kjson::jstr(filters.priority);
    if (!filters.from.isEmpty())
        q["date_from"] = kjson::jstr(filters.from);
    if (!filters.to.isEmpty())
        q["date_to"] = kjson::jstr(filters.to);
    if (filters.sort != u"code_desc")
        q["sort"] = kjson::jstr(filters.sort);
    if (filters.page > 1)
        q["page"] = filters.page;
    return q;
}

// Decides whether the clear button is shown. The page does not count as a filter, and a search of
// blanks counts as none, just as query leaves it out.
bool FactoryListScreen::hasFilter(const Filters &filters)
{
    return !filters.search.trimmed().isEmpty() || filters.responsible > 0 ||
           !filters.priority.isEmpty() || !filters.from.isEmpty() || !filters.to.isEmpty() ||
           filters.sort != u"code_desc" || filters.status != u"open";
}

KToneColors FactoryListScreen::tagColours(const QString &tone)
{
    // The list's own words first, then the shared tone words in the list's colours.
    if (tone == u"review")
        return ops::kTagReview;
    // "review" and "progress" are tested first so that the shared tone words cannot give them
    // another colour.
    if (tone == u"progress")
        return ops::kFactoryTagTones.success;
    const std::optional<KToneKind> kind = kToneKindIfKnown(tone);
    // An unknown tone still gets a readable neutral tag instead of failing.
    if (!kind)
        return ops::kTagOther;
    return ops::kFactoryTagTones.of(*kind);
}

QString FactoryListScreen::dateText(const QString &date)
{
    // Only the display changes: "2024-03-05" is shown as "2024/03/05", while the filter keeps the
    // dashes that are sent. Without a date the pattern itself serves as the placeholder.
    return date.isEmpty() ? QStringLiteral("yyyy/mm/dd")
                          : QString(date).replace(QLatin1Char('-'), QLatin1Char('/'));
}

QString FactoryListScreen::t(std::string_view key) const
{
    // The length is passed along because a string_view need not end in a null character. The texts
    // arrive with the page, so before the first answer the key itself is returned.
    const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
    return m_page ? m_page->texts.label(name) : name;
}

bool FactoryListScreen::isWide() const
{
    // Measured on the screen itself, not on the window, so it also holds when the screen fills
    // only part of it.
    return width() >= kWideFrom;
}

QString FactoryListScreen::titleText() const
{
    // Until the page brings its own texts, the title comes from the app's texts; t would show the
    // bare key.
    return m_page ? t("factory_management_menu_list") : S::t(QStringLiteral("mod_factory_list"));
}

// ---- loading

QCoro::Task<void> FactoryListScreen::load(KLoadTicket ticket)
{
    // The query is built before the first wait, so a filter changed while the request is running
    // does not alter it.
    kjson::Object sent = query(m_filters);
    kjson::Object answer;
    try {
        const QString url = area::operations::endpoints::kFactoryListPage.url();
        QCoro::Task<kjson::Object> request = KApi::instance().get(url, std::move(sent));
        answer = co_await std::move(request);
    } catch (...) {
        // Without a page the failed-load pane shows (with its retry); with one it stays.
        if (ticket && !m_page)
            throw;
        // Reached when a page is already on screen or when this load has been overtaken; in both
        // cases what is shown stays as it is.
        co_return;
    }
    // This must come before any member is used: a stale ticket means that a newer load has started
    // or that the screen has been destroyed.
    if (!ticket)
        co_return;
    // The answer replaces rows, users, texts and page count together, so what render shows always
    // comes from one answer.
    m_page = area::operations::FactoryListPage::fromJson(answer);
    render();
}

// ---- actions

void FactoryListScreen::searchFromStart()
{
    // Changed filters may give fewer pages, so the search starts at the first one again; staying
    // on page 5 could ask for a page that no longer exists.
    m_filters.page = 1;
    reload();
}

void FactoryListScreen::submitSearch()
{
    reload();
}

void FactoryListScreen::clearFilters()
{
    // Keeps the textChanged handler quiet while the field is emptied, since the filters are reset
    // as a whole just below.
    const QSignalBlocker quiet(m_search);
    m_search->clear();
    m_filters = Filters();
    // The emptied filters show at once, over the old rows, and the reload then brings the new
    // ones.
    render();
    reload();
}

void FactoryListScreen::setStatus(const QString &status)
{
    // An empty status falls back to "open", the value that hasFilter takes as unfiltered.
    m_filters.status = status.isEmpty() ? QStringLiteral("open") : status;
    // The redraw updates the panel and makes the clear button appear or vanish. The rows stay
    // those of the last answer until a request is sent.
    render();
}

void FactoryListScreen::setResponsible(qint64 id)
{
    // 0 stands for everyone: query leaves it out and the combo box shows it as "all".
    m_filters.responsible = id;
    render();
}

void FactoryListScreen::setPriority(const QString &priority)
{
    // An empty priority stands for all of them and is not sent.
    m_filters.priority = priority;
    render();
}

void FactoryListScreen::setSort(const QString &sort)
{
    // An empty sort falls back to "code_desc", which query leaves out as the default.
    m_filters.sort = sort.isEmpty() ? QStringLiteral("code_desc") : sort;
    render();
}

// Sets one end of the period, the start when `from` is true. The date is "yyyy-MM-dd", the form
// pickDate reads back, or empty to remove that end.
void FactoryListScreen::setDate(bool from, const QString &date)
{
    (from ? m_filters.from : m_filters.to) = date;
    render();
}

void FactoryListScreen::toggleFilters()
{
    // Only the narrow layout looks at this flag; a wide panel shows its fields regardless.
    m_expanded = !m_expanded;
    render();
}

void FactoryListScreen::goPage(int delta)
{
    if (!m_page)
        return;
    // Counts from the page on screen, not from the filters. On page 3 of 5, +1 gives 4; on page 5
    // it gives 6, which is past the end and does nothing.
    const qint64 target = m_page->page + delta;
    if (target < 1 || target > m_page->pages)
        return;
    m_filters.page = int(target);
    reload();
}

void FactoryListScreen::openRow(const area::operations::FactoryRow &row)
{
    KOpenParams params;
    params.id = row.id;
    // The signal handlers that call this cannot wait, so the task is detached, with a description
    // of what it was doing.
    kDetach(KNav::instance().open(QStringLiteral("ticket"), std::move(params)),
            QStringLiteral("opening a factory project's ticket"));
}

// Mode and address are taken by value, as the button that started this may be gone after a render
// while the coroutine is still waiting. "list" and "table" open the projects route, "schedule" the
// operations screen if it can, and the rest, here "kanban", the web page.
QCoro::Task<void> FactoryListScreen::openMode(QString mode, QString url)
{
    if (mode == u"list" || mode == u"table") {
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("pm_projects"));
        co_await std::move(opening);
        co_return;
    }
    if (mode != u"schedule") {
        kOpenWeb(url);
        co_return;
    }
    // The refresh below can outlast the screen; if it does, nothing more should open on its
    // behalf.
    QPointer<FactoryListScreen> guard(this);
    KHub &hub = KHub::instance();
    // The hub has to be loaded before has() can tell whether the tickets module is offered.
    if (!hub.loaded()) {
        QCoro::Task<void> refreshing = hub.refresh();
        co_await std::move(refreshing);
        if (!guard)
            co_return;
    }
    // Without the tickets module the native schedule is not opened and the web page takes its
    // place.
    if (!hub.has(QStringLiteral("tickets"))) {
        kOpenWeb(url);
        co_return;
    }
    KOpenParams params;
    // The same "view" argument that the operations route gets from its QA entry.
    params.args["view"] = "schedule";
    QCoro::Task<QVariant> opening =
        KNav::instance().open(QStringLiteral("operations"), std::move(params));
    co_await std::move(opening);
}

QCoro::Task<void> FactoryListScreen::pickDate(bool from)
{
    // The picker may stay open for as long as the user likes, and the screen can be closed
    // meanwhile.
    QPointer<FactoryListScreen> guard(this);
    KDatePickerOptions options;
    options.mode = KDatePickerOptions::Mode::Day;
    const QDate stored =
        QDate::fromString(from ? m_filters.from : m_filters.to, QStringLiteral("yyyy-MM-dd"));
    // An empty or unreadable date gives an invalid QDate, and the picker then starts on today.
    options.initial = stored.isValid() ? stored : QDate::currentDate();
    options.minimum = QDate(2018, 1, 1);
    options.maximum = QDate(2100, 1, 1);
    options.objectName = QStringLiteral("factory-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // The guard is tested before anything else because setDate uses the screen. No pick means the
    // dialog was dismissed, and the old date stays.
    if (!guard || !picked)
        co_return;
    setDate(from, picked->date.toString(QStringLiteral("yyyy-MM-dd")));
}

void FactoryListScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Only crossing the limit between narrow and wide needs a rebuild; within one layout the
    // widgets adapt by themselves. Without a page there is nothing to rebuild.
    if (m_page && m_shownWide != isWide())
        render();
}

// ---- building

void FactoryListScreen::render()
{
    // Set on every render, as the first page brings the title's final wording.
    m_frame.bar->setTitle(titleText());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    // Remembered so that resizeEvent can tell whether what is on screen still suits the width.
    m_shownWide = isWide();
    // The search field lives with the screen: it leaves the old content before that goes.
    m_search->hide();
    // Back under the screen, the field is no longer a child of the old content and is not deleted
    // along with it. buildFilters moves it into the new one.
    m_search->setParent(this);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    layout->setSpacing(KTheme::kSpaceM);
    layout->addWidget(buildHero());
    layout->addWidget(buildFilters());
    layout->addWidget(buildList());
    // With one page there is nowhere to go, so the pager is left out altogether.
    if (m_page->pages > 1)
        layout->addWidget(buildPager());
    // The stretch keeps a short list at the top instead of spreading the cards over the height.
    layout->addStretch(1);

    m_frame.showContent(content);
}

QWidget *FactoryListScreen::buildHero()
{
    const bool wide = isWide();
    auto *inner = new QWidget;
    // The two branches of the conditional need a common type, hence the casts to QBoxLayout *.
    QBoxLayout *line = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(inner))
                            : static_cast<QBoxLayout *>(new QVBoxLayout(inner));
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(KTheme::kSpaceM);

    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceM);
    auto *tile = new KIconView(KLucide::icon(QStringLiteral("factory"), ops::kFactoryTile), 22,
                               ops::kFactoryTile);
    tile->setFixedSize(44, 44);
    // A plain widget paints no background by default. With this on, it fills itself with the
    // palette's Window colour, which is set just below.
    tile->setAutoFillBackground(true);
    QPalette palette = tile->palette();
    palette.setColor(QPalette::Window, ops::kFactoryTileGround);
    tile->setPalette(palette);
    head->addWidget(tile, 0, Qt::AlignTop);
    QVBoxLayout *texts = nullptr;
    QWidget *textHost = fl::column(2, texts);
    KKitLabel *heading =
        fl::label(t("factory_management_menu_list"), operations_type::kBuildHeroHeadingBoldPx,
                  QFont::Bold, ops::kFactoryInk);
    heading->setObjectName(QStringLiteral("factory-heading"));
    texts->addWidget(heading);
    texts->addWidget(fl::label(t("project_management_index_intro"),
                               operations_type::kBuildHeroNormalPx, QFont::Normal,
                               ops::kFactoryMuted));
    head->addWidget(textHost, 1);
    line->addLayout(head, 1);

    KFlowLayout *buttons = nullptr;
    QWidget *buttonHost = fl::flow(buttons);
    for (const fl::Mode &mode : fl::kModes) {
        QPushButton *b = fl::button(t(mode.label), QString::fromLatin1(mode.icon), "outlined");
        const QString key = QString::fromLatin1(mode.key);
        b->setObjectName(QStringLiteral("factory-mode-") + key);
        // The address is read now and copied into the handler, so a click does not depend on which
        // page is current by then.
        const QString url = m_page->webUrl(key);
        connect(b, &QPushButton::clicked, this, [this, key, url] {
            kDetach(openMode(key, url), QStringLiteral("opening a factory list mode"));
        });
        buttons->addWidget(b);
    }
    // Wide, the buttons sit centred beside the heading without a stretch; narrow, they take the
    // full width below it.
    line->addWidget(buttonHost, wide ? 0 : 1, wide ? Qt::AlignVCenter : Qt::Alignment());
    // Capped at their own width, the buttons leave the remaining room to the heading and its text.
    if (wide)
        buttonHost->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    auto *card = new KCard(inner, QMargins(16, 16, 16, 16));
    card->setObjectName(QStringLiteral("factory-hero"));
    return card;
}

// Builds one end of the period: a button with the date, which opens the picker, and a small icon
// button beside it. The icon opens the picker too while no date is set, and removes the date once
// there is one.
QWidget *FactoryListScreen::buildDateBox(bool from)
{
    const QString date = from ? m_filters.from : m_filters.to;
    const QString side = from ? QStringLiteral("from") : QStringLiteral("to");
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto *open = new QPushButton(dateText(date));
    open->setObjectName(QStringLiteral("factory-") + side);
    open->setProperty("kind", QStringLiteral("outlined"));
    // The button's visible text is only a date or a pattern, so its accessible name says which end
    // of the period it is.
    open->setAccessibleName(t(from ? "pm_period_from" : "pm_period_to"));
    open->setCursor(Qt::PointingHandCursor);
    connect(open, &QPushButton::clicked, this,
            [this, from] { kDetach(pickDate(from), QStringLiteral("picking a factory date")); });
    line->addWidget(open, 1);
    auto *icon = new QToolButton;
    icon->setAutoRaise(true);
    if (date.isEmpty()) {
        icon->setObjectName(QStringLiteral("factory-") + side + QStringLiteral("-pick"));
        icon->setIcon(KLucide::icon(QStringLiteral("calendar-days"), ops::kFactoryMuted));
        icon->setAccessibleName(open->accessibleName());
        connect(icon, &QToolButton::clicked, this, [this, from] {
            kDetach(pickDate(from), QStringLiteral("picking a factory date"));
        });
    } else {
        icon->setObjectName(QStringLiteral("factory-") + side + QStringLiteral("-clear"));
        icon->setIcon(KLucide::icon(QStringLiteral("x"), ops::kFactoryMuted));
        icon->setAccessibleName(t("clear"));
        icon->setToolTip(t("clear").toHtmlEscaped());
        // An empty date removes this end of the period, and the render that follows brings the
        // calendar icon back.
        connect(icon, &QToolButton::clicked, this, [this, from] { setDate(from, QString()); });
    }
    line->addWidget(icon);
    return box;
}

QWidget *FactoryListScreen::buildFilters()
{
    const bool wide = isWide();
    // Set on each render because the wording comes with the page, while the field was created
    // before there was one.
    m_search->setPlaceholderText(t("project_management_search_placeholder"));
    m_search->setAccessibleName(t("search"));

    QList<std::pair<QString, QString>> statuses = {
        {QStringLiteral("all"), t("all")},
        {QStringLiteral("open"), t("ticket_status_open")},
        {QStringLiteral("closed"), t("ticket_status_done")}};
    QComboBox *status = fl::choices(QStringLiteral("factory-status"), statuses, m_filters.status);
    // `activated` is sent only for the user's own choice, so the setCurrentIndex in choices cannot
    // call the setter and start a render while the panel is being built.
    connect(status, &QComboBox::activated, this,
            [this, status](int i) { setStatus(status->itemData(i).toString()); });

    // The id 0 comes first as "all", matching what setResponsible and query take as no filter.
    QList<std::pair<qint64, QString>> people = {{0, t("all")}};
    for (const area::operations::FactoryUser &user : m_page->users)
        people.append({user.id, user.name});
    QComboBox *responsible =
        fl::choices(QStringLiteral("factory-responsible"), people, m_filters.responsible);
    // The item's data is read rather than its text, since a long name may have been cut.
    connect(responsible, &QComboBox::activated, this,
            [this, responsible](int i) { setResponsible(responsible->itemData(i).toLongLong()); });

    // The empty value stands for "all", the same meaning it has in query.
    QList<std::pair<QString, QString>> priorities = {{QString(), t("all")}};
    // The text key is put together from the value: "high" is looked up as "priority_high".
    for (const char *value : fl::kPriorities)
        priorities.append(
            {QString::fromLatin1(value), t(QByteArray("priority_").append(value).toStdString())});
    QComboBox *priority =
        fl::choices(QStringLiteral("factory-priority"), priorities, m_filters.priority);
    connect(priority, &QComboBox::activated, this,
            [this, priority](int i) { setPriority(priority->itemData(i).toString()); });

    QList<std::pair<QString, QString>> sorts;
    for (const char *value : fl::kSorts)
        sorts.append(
            {QString::fromLatin1(value), t(QByteArray("pm_sort_").append(value).toStdString())});
    QComboBox *sort = fl::choices(QStringLiteral("factory-sort"), sorts, m_filters.sort);
    connect(sort, &QComboBox::activated, this,
            [this, sort](int i) { setSort(sort->itemData(i).toString()); });

    // Wide fields get a least width so that they line up in the flow; narrow ones fill the column.
    const int narrow = wide ? 170 : 0;
    // These fields are built whichever layout follows, so each of them has to be placed or deleted
    // below.
    QList<QWidget *> secondary = {
        fl::captioned(QStringLiteral("circle-dot"), t("status"), status, narrow),
        fl::captioned(QStringLiteral("user"), t("responsible"), responsible, narrow),
        fl::captioned(QStringLiteral("flag"), t("priority"), priority, narrow),
        fl::captioned(QStringLiteral("calendar"), t("pm_period_from"), buildDateBox(true), narrow),
        fl::captioned(QStringLiteral("calendar"), t("pm_period_to"), buildDateBox(false), narrow),
        fl::captioned(QStringLiteral("sliders-horizontal"), t("pm_sort_label"), sort, narrow)};
    // Undoes the hide in render: a field that stays hidden would get no room in its new layout.
    m_search->show();
    QWidget *search =
        fl::captioned(QStringLiteral("search"), t("search"), m_search, wide ? 340 : 0);

    QPushButton *go = fl::button(t("search"), QStringLiteral("search"), "filled");
    go->setObjectName(QStringLiteral("factory-apply"));
    connect(go, &QPushButton::clicked, this, &FactoryListScreen::searchFromStart);
    // Stays null when no filter is set; both layouts test it before adding the button.
    QPushButton *clear = nullptr;
    if (hasFilter(m_filters)) {
        clear = fl::button(t("clear"), QStringLiteral("rotate-ccw"), "outlined");
        clear->setObjectName(QStringLiteral("factory-clear"));
        connect(clear, &QPushButton::clicked, this, &FactoryListScreen::clearFilters);
    }

    QWidget *inner = nullptr;
    if (wide) {
        KFlowLayout *row = nullptr;
        inner = fl::flow(row, KTheme::kSpaceM);
        row->addWidget(search);
        for (QWidget *field : secondary)
            row->addWidget(field);
        row->addWidget(go);
        if (clear)
            row->addWidget(clear);
    } else {
        QVBoxLayout *stack = nullptr;
        inner = fl::column(KTheme::kSpaceS, stack);
        stack->addWidget(search);
        // While the fields are folded away, this line hints at what can be filtered behind it.
        const QString summary = t("status") + QStringLiteral(" · ") + t("responsible") +
                                QStringLiteral(" · ") + t("priority") + QStringLiteral(" …");
        auto *summaryLine = new QWidget;
        auto *summaryRow = new QHBoxLayout(summaryLine);
        summaryRow->setContentsMargins(0, 4, 0, 4);
        summaryRow->addWidget(fl::label(summary, operations_type::kBuildFiltersDemiBoldPx,
                                        QFont::DemiBold, ops::kFactoryMuted),
                              1);
        summaryRow->addWidget(
            new KIconView(KIcons::named(m_expanded ? QStringLiteral("expand_less")
                                                   : QStringLiteral("expand_more"),
                                        ops::kFactoryMuted),
                          18, ops::kFactoryMuted));
        // The whole line reacts to a tap, not just the arrow, which gives a larger target.
        auto *toggle = new KTapArea(summaryLine);
        toggle->setObjectName(QStringLiteral("factory-filters-toggle"));
        toggle->setAccessibleName(summary);
        connect(toggle, &KTapArea::clicked, this, &FactoryListScreen::toggleFilters);
        stack->addWidget(toggle);
        for (QWidget *field : secondary) {
            // A folded panel deletes the fields it does not show: they have no parent, so nothing
            // else would free them. Their values live in m_filters, and unfolding builds them
            // again.
            if (m_expanded)
                stack->addWidget(field);
            else
                delete field;
        }
        KFlowLayout *buttons = nullptr;
        QWidget *buttonHost = fl::flow(buttons);
        buttons->addWidget(go);
        if (clear)
            buttons->addWidget(clear);
        stack->addWidget(buttonHost);
    }
    auto *card = new KCard(inner, QMargins(14, 14, 14, 14));
    card->setObjectName(QStringLiteral("factory-filters"));
    return card;
}

QWidget *FactoryListScreen::tag(const area::operations::FactoryLabel &tag) const
{
    // The text comes ready from the answer; only the colours are chosen here, by the tone.
    return fl::chip(tag.label, tagColours(tag.tone));
}

QWidget *FactoryListScreen::avatar(const area::operations::FactoryRow &row) const
{
    constexpr int kSide = fl::kAvatarSide;
    const QString &photo = row.responsiblePhoto;
    // This icon has two uses: it is the whole picture when there is no photo, and otherwise the
    // photo's fallback.
    auto *person = new KIconView(KIcons::named(QStringLiteral("person"), ops::kFactoryMuted), 18,
                                 ops::kFactoryMuted);
    QWidget *shown = person;
    if (!photo.isEmpty()) {
        KImage::Options o;
        o.url = photo;
        o.width = kSide;
        o.height = kSide;
        o.fit = KImage::Fit::Cover;
        // Half of the side makes the square a circle: 28 / 2 = 14.
        o.radius = kSide / 2.0;
        o.background = ops::kTagOther.bg;
        // A second icon is needed because a widget has one parent and one place, and the first one
        // already serves as the fallback.
        o.placeholder = new KIconView(KIcons::named(QStringLiteral("person"), ops::kFactoryMuted),
                                      18, ops::kFactoryMuted);
        o.fallback = person;
        o.semanticLabel = row.responsible;
        shown = new KImage(std::move(o));
    }
    // Set on whichever widget was chosen, so icon and photo take the same room and the names
    // beside them line up.
    shown->setFixedSize(kSide, kSide);
    return shown;
}

QWidget *FactoryListScreen::count(const QString &icon, qint64 value) const
{
    // Passing an icon makes the chip keep its width, so the number is never cut.
    return fl::chip(QString::number(value),
                    KToneColors{ops::kFactoryMuted, ops::kFactoryPanel, ops::kFactoryRule}, icon);
}

QWidget *FactoryListScreen::editButtons(const area::operations::FactoryRow &row)
{
    KFlowLayout *line = nullptr;
    QWidget *host = fl::flow(line, KTheme::kSpaceXs);
    QPushButton *edit = fl::button(t("edit"), QStringLiteral("square-pen"), "filled");
    edit->setObjectName(QStringLiteral("factory-edit"));
    // Only the address is copied, as that is all the handler needs.
    const QString url = row.editUrl;
    connect(edit, &QPushButton::clicked, this, [url] { kOpenWeb(url); });
    line->addWidget(edit);
    auto *full = new QToolButton;
    full->setObjectName(QStringLiteral("factory-open"));
    full->setIcon(KLucide::icon(QStringLiteral("external-link"), KTheme::kText));
    full->setToolTip(t("project_management_open_full_ticket").toHtmlEscaped());
    full->setAccessibleName(t("project_management_open_full_ticket"));
    full->setCursor(Qt::PointingHandCursor);
    full->setProperty("kind", QStringLiteral("outlined"));
    full->setIconSize(QSize(18, 18));
    full->setFixedSize(KTheme::kButtonMinHeight, KTheme::kButtonMinHeight);
    // The row is captured by value: the reference points into m_page, which the next answer
    // replaces.
    connect(full, &QToolButton::clicked, this, [this, row] { openRow(row); });
    line->addWidget(full);
    return host;
}

QWidget *FactoryListScreen::buildList()
{
    // A reference into the current page, good only while the list is being built. Handlers that
    // run later keep copies of their row.
    const QList<area::operations::FactoryRow> &rows = m_page->rows;
    QWidget *inner = nullptr;
    // An empty answer still gets its panel, with a line saying that there are no records.
    if (rows.isEmpty()) {
        KKitLabel *none = fl::label(t("no_records"), operations_type::kBuildListNoneNormalPx,
                                    QFont::Normal, ops::kFactoryMuted);
        none->setObjectName(QStringLiteral("factory-empty"));
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 24, 0, 24);
        inner = none;
    } else if (isWide()) {
        inner = buildTable(rows);
    } else {
        QVBoxLayout *cards = nullptr;
        inner = fl::column(0, cards);
        for (int i = 0; i < rows.size(); ++i) {
            // A rule stands between cards, not before the first: three cards get two rules.
            if (i > 0) {
                auto *rule = new QFrame;
                rule->setFrameShape(QFrame::HLine);
                rule->setFixedHeight(1);
                cards->addWidget(rule);
            }
            cards->addWidget(buildCard(rows[i]));
        }
    }
    auto *panel = new KCard(inner, QMargins(4, 4, 4, 4));
    panel->setObjectName(QStringLiteral("factory-list"));
    return panel;
}

QWidget *FactoryListScreen::buildTable(const QList<area::operations::FactoryRow> &rows)
{
    // Fixed widths, or 0 for a share of what is left (its parts as the stretch).
    struct Column {
        // A text key for the heading.
        const char *header;
        // In pixels; it can still grow to the column's least width.
        int width;
        // Counts only when the width is 0. The shares here are 4, 2, 2 and 2, so of 500 spare
        // pixels the title gets 200 and the others 100 each, as long as no least width demands
        // more.
        int parts;
    };
    // The code below refers to these columns by number, in the least widths as well as in the
    // cells, so moving one means changing those numbers too.
    static constexpr std::array<Column, 10> kColumns = {{{"tickets_table_col_id", 90, 0},
                                                         {"title", 0, 4},
                                                         {"client", 0, 2},
                                                         {"status", 0, 2},
                                                         {"priority", 70, 0},
                                                         {"responsible", 0, 2},
                                                         {"ticket_materials_tab", 70, 0},
                                                         {"ticket_project_files_tab", 80, 0},
                                                         {"updated_at", 130, 0},
                                                         {"actions", 160, 0}}};
    // The status and priority tags are never cut: their columns are at least as wide as the
    // widest tag of the page, in the header as in every row, so that the columns stay aligned.
    // Nor are the headings, nor a word of a responsible's name (the name wraps onto a second
    // line beside the picture).
    QList<QWidget *> statusTags;
    // The tags are built once, measured, and later placed as cells. Both lists follow the order of
    // the rows.
    QList<QWidget *> priorityTags;
    std::array<int, kColumns.size()> least{};
    QList<KKitLabel *> headings;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        headings.append(fl::label(t(kColumns[i].header), operations_type::kBuildTableBoldPx,
                                  QFont::Bold, ops::kFactoryMuted, false));
        // Each column starts with the width of its heading; the rows can only raise it.
        least[i] = headings.last()->sizeHint().width();
    }
    // The names are measured with a font set up here because their labels do not exist yet. Its
    // size has to match that of the labels for the result to fit.
    const QFontMetrics nameMetrics(
        KKitStyle::font(operations_type::kBuildTableNameMetricsPx, QFont::Normal));
    for (const area::operations::FactoryRow &row : rows) {
        statusTags.append(tag(row.status));
        priorityTags.append(tag(row.priority));
        least[3] = std::max(least[3], statusTags.last()->sizeHint().width());
        least[4] = std::max(least[4], priorityTags.last()->sizeHint().width());
        // Room for the longest single word: the picture, the gap of 6 beside it, the word and 2
        // spare. A word of 50 pixels needs 28 + 6 + 50 + 2 = 86. Splitting at blanks suffices, as
        // the name may wrap there.
        for (const QString &word : row.responsible.split(u' ', Qt::SkipEmptyParts))
            least[5] =
                std::max(least[5], fl::kAvatarSide + 6 + nameMetrics.horizontalAdvance(word) + 2);
    }
    // Puts a cell into a line at its column's width. Header and rows both go through here with the
    // same numbers, which is what keeps the columns aligned.
    const auto place = [&least](QHBoxLayout *line, const Column &c, QWidget *cell,
                                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto *box = new QWidget;
        auto *boxLine = new QHBoxLayout(box);
        boxLine->setContentsMargins(0, 0, 0, 0);
        boxLine->addWidget(cell, 0, align);
        // The column's index is its distance from the start of kColumns, so `c` must refer to an
        // element of that array and never to a copy.
        const int atLeast = least[std::size_t(&c - kColumns.data())];
        if (c.width > 0) {
            box->setFixedWidth(std::max(c.width, atLeast));
            line->addWidget(box);
        } else {
            // Ignored drops the cell's own size hint, so the widths depend only on the shares and
            // the least width. Otherwise a long title would widen the column in its row alone.
            box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            box->setMinimumWidth(atLeast);
            line->addWidget(box, c.parts);
        }
    };
    QVBoxLayout *table = nullptr;
    QWidget *host = fl::column(0, table);

    auto *header = new QWidget;
    auto *headerLine = new QHBoxLayout(header);
    // The same margins as the rows' tap areas have below, so the headings stand exactly above
    // their cells.
    headerLine->setContentsMargins(10, 8, 10, 8);
    headerLine->setSpacing(KTheme::kSpaceS);
    // The headings were built in the measuring loop and are placed here. The column 160 wide holds
    // the buttons, and its heading is set to the right as they are.
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        place(headerLine, kColumns[i], headings[qsizetype(i)],
              kColumns[i].width == 160 ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    table->addWidget(header);

    for (qsizetype index = 0; index < rows.size(); ++index) {
        const area::operations::FactoryRow &row = rows[index];
        auto *rule = new QFrame;
        rule->setFrameShape(QFrame::HLine);
        rule->setFixedHeight(1);
        table->addWidget(rule);
        auto *cells = new QWidget;
        auto *line = new QHBoxLayout(cells);
        // No margins here, because the tap area around the cells adds them.
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(KTheme::kSpaceS);
        KKitLabel *code = fl::label(row.code, operations_type::kBuildTableCodeBoldPx, QFont::Bold,
                                    ops::kFactoryInk, false);
        place(line, kColumns[0], code);
        // Long titles are held to two lines, which keeps the rows at a similar height.
        place(line, kColumns[1],
              new OpsClampLabel(row.title, operations_type::kBuildTableNormalPx, QFont::Normal,
                                ops::kFactoryInk, 2));
        place(line, kColumns[2],
              new OpsClampLabel(row.client, operations_type::kBuildTableNormalPx, QFont::Normal,
                                ops::kFactoryMuted, 2));
        // The very tags that were measured above, found by the row's index.
        place(line, kColumns[3], statusTags[index]);
        place(line, kColumns[4], priorityTags[index]);
        auto *person = new QWidget;
        auto *personLine = new QHBoxLayout(person);
        personLine->setContentsMargins(0, 0, 0, 0);
        // This gap is the 6 counted in the least width of the column; the two have to change
        // together.
        personLine->setSpacing(6);
        personLine->addWidget(avatar(row));
        personLine->addWidget(new OpsClampLabel(row.responsible,
                                                operations_type::kBuildTableNormalPx, QFont::Normal,
                                                ops::kFactoryInk, 2),
                              1);
        place(line, kColumns[5], person);
        place(line, kColumns[6], count(QStringLiteral("package"), row.parts), Qt::AlignCenter);
        place(line, kColumns[7], count(QStringLiteral("images"), row.media), Qt::AlignCenter);
        place(line, kColumns[8],
              fl::label(row.updatedAt, operations_type::kBuildTableNormalPx2, QFont::Normal,
                        ops::kFactoryMuted, false));
        place(line, kColumns[9], editButtons(row), Qt::AlignRight | Qt::AlignVCenter);
        auto *tap = new KTapArea(cells, QMargins(10, 8, 10, 8));
        // Lets the row follow the table's width and take the height its wrapped cells need.
        tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        tap->setObjectName(QStringLiteral("factory-row-") + row.idText);
        tap->setAccessibleName(row.code + QLatin1Char(' ') + row.title);
        // The handler keeps its own copy of the row, since it can run after the loop's reference
        // has ended.
        connect(tap, &KTapArea::clicked, this, [this, row] { openRow(row); });
        table->addWidget(tap);
    }
    KKitLabel *pagination =
        fl::label(t("pagination"), operations_type::kBuildTablePaginationNormalPx, QFont::Normal,
                  ops::kFactoryMuted);
    pagination->setContentsMargins(10, 8, 10, 8);
    table->addWidget(pagination);
    return host;
}

// The narrow form of a row, with the same facts as the table, one group below the other. The
// groups of tags and facts are flows, so they wrap on a small screen instead of being cut.
QWidget *FactoryListScreen::buildCard(const area::operations::FactoryRow &row)
{
    QVBoxLayout *lines = nullptr;
    QWidget *inner = fl::column(6, lines);
    KFlowLayout *first = nullptr;
    QWidget *firstHost = fl::flow(first, 6);
    first->addWidget(fl::label(row.code, operations_type::kBuildCardBoldPx, QFont::Bold,
                               ops::kFactoryInk, false));
    first->addWidget(tag(row.status));
    first->addWidget(tag(row.priority));
    lines->addWidget(firstHost);
    lines->addWidget(fl::label(row.title, operations_type::kBuildCardDemiBoldPx, QFont::DemiBold,
                               ops::kFactoryInk));
    const QString &client = row.client;
    // A dash stands for no client; the line is then left out, where the table would show the dash
    // in its cell.
    if (client != u"—") {
        KKitLabel *clientLine = fl::label(client, operations_type::kBuildCardClientLineNormalPx,
                                          QFont::Normal, ops::kFactoryMuted);
        clientLine->setObjectName(QStringLiteral("factory-card-client"));
        lines->addWidget(clientLine);
    }
    KFlowLayout *facts = nullptr;
    QWidget *factsHost = fl::flow(facts, 6);
    auto *person = new QWidget;
    auto *personLine = new QHBoxLayout(person);
    personLine->setContentsMargins(0, 0, 0, 0);
    personLine->setSpacing(6);
    personLine->addWidget(avatar(row));
    // The name does not wrap: in a flow, the whole person moves to the next line instead.
    personLine->addWidget(fl::label(row.responsible, operations_type::kBuildCardNormalPx,
                                    QFont::Normal, ops::kFactoryInk, false));
    facts->addWidget(person);
    facts->addWidget(count(QStringLiteral("package"), row.parts));
    facts->addWidget(count(QStringLiteral("images"), row.media));
    facts->addWidget(fl::label(row.updatedAt, operations_type::kBuildCardNormalPx2, QFont::Normal,
                               ops::kFactoryMuted, false));
    lines->addWidget(factsHost);
    // The same buttons as in the table, but on a line of their own at the end of the card.
    lines->addWidget(editButtons(row));
    auto *tap = new KTapArea(inner, QMargins(12, 10, 12, 10));
    // The card narrows with the window: its lines wrap.
    tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    tap->setObjectName(QStringLiteral("factory-row-") + row.idText);
    tap->setAccessibleName(row.code + QLatin1Char(' ') + row.title);
    // A tap on the card opens the ticket just as a table row does, with a copy of the row that
    // outlasts the page.
    connect(tap, &KTapArea::clicked, this, [this, row] { openRow(row); });
    return tap;
}

// Built only when there is more than one page. The numbers come from the last answer, so they
// describe the rows on screen and not a request still on its way.
QWidget *FactoryListScreen::buildPager()
{
    const qint64 current = m_page->page;
    const qint64 pages = m_page->pages;
    auto *host = new QWidget;
    auto *line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    auto *previous = new QToolButton;
    previous->setObjectName(QStringLiteral("factory-prev"));
    previous->setIcon(KIcons::named(QStringLiteral("chevron_left"), KTheme::kText));
    previous->setAccessibleName(S::t(QStringLiteral("calr_prev")));
    // Disabled on the first page, where goPage would ignore the step anyway; the next button does
    // the same on the last one.
    previous->setEnabled(current > 1);
    connect(previous, &QToolButton::clicked, this, [this] { goPage(-1); });
    line->addWidget(previous);
    // Shows the place as "2 / 7".
    KKitLabel *position =
        fl::label(QString::number(current) + QStringLiteral(" / ") + QString::number(pages),
                  operations_type::kBuildPagerPositionBoldPx, QFont::Bold, ops::kFactoryInk, false);
    position->setObjectName(QStringLiteral("factory-page"));
    line->addWidget(position);
    auto *next = new QToolButton;
    next->setObjectName(QStringLiteral("factory-next"));
    next->setIcon(KIcons::named(QStringLiteral("chevron_right"), KTheme::kText));
    next->setAccessibleName(S::t(QStringLiteral("calr_next")));
    next->setEnabled(current < pages);
    connect(next, &QToolButton::clicked, this, [this] { goPage(1); });
    line->addWidget(next);
    // Together with the stretch at the start of the line, this centres the pager.
    line->addStretch(1);
    return host;
}
