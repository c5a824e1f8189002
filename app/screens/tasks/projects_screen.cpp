/*
 * Shows the projects for one status and search text, and loads them again when either is
 * submitted. A load first redraws what is held with a spinner, then asks the server, moves the
 * answer into the header and item members and redraws from those. Each redraw builds a new content
 * tree, while the search field is a single long-lived widget that moves from the old tree to the
 * new one and so keeps its text. The hero and the cards are drawn purely from the members, so
 * these must be set before the redraw.
 */
#include "screens/tasks/projects_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/json_shape.h"
#include "l10n/s.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/operations/model/ticket_detail_args.h"
#include "screens/tasks/model/endpoints.h"
#include "screens/tasks/model/tasks_model.h"
#include "screens/tasks/tasks_palette.h"
#include "screens/tasks/tasks_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace projects_screen {

// Plain text format keeps project data from being read as markup. The label lets the mouse
// through, so a click on it reaches the card or tap area around it. Pass false for `wrap` where
// the text has to stay on one line.
KKitLabel *text(const QString &value, qreal size, QFont::Weight weight, QColor colour,
                bool wrap = true)
{
    auto *l = new KKitLabel(value, size, weight, colour);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace projects_screen

// A share that is not finite becomes 0 before the clamp, because std::clamp returns NaN unchanged.
// Infinity therefore gives an empty bar, while 1.25 gives 1.0 and -0.5 gives 0.0.
ProjectsStageBar::ProjectsStageBar(double share, QColor fill, QWidget *parent)
    : QWidget(parent), m_share(std::clamp(std::isfinite(share) ? share : 0.0, 0.0, 1.0)),
      m_fill(fill)
{
    setObjectName(QStringLiteral("projects_stage_bar"));
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProjectsStageBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The track goes first and the fill is painted over it from the left: with a width of 120 and
    // a share of 0.25 the fill is 30 pixels wide.
    kFillBox(p, rect(), taskspal::kTrack, 3);
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(0, 0, width() * m_share, height()), 3, 3);
}

ProjectsScreen::ProjectsScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("ProjectsScreen"));
    // Any failed load shows the error pane; the projects held show again after the next one.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame = kScreenFrame(this, QStringLiteral("projects"));
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_projects")));
    m_search = new KSearchField(S::t(QStringLiteral("tk_search_hint")), false, this);
    m_search->setObjectName(QStringLiteral("projects_search"));
    // Until the first redraw places it among the filters, the field is a direct child of the
    // screen in no layout and would show on top of the frame.
    m_search->hide();
    // Typing alone loads nothing: Enter and the clear action do.
    connect(m_search, &KSearchField::submitted, this, [this] { reload(); });
}

ProjectsScreen::~ProjectsScreen() = default;

// The status is stored before the reload starts, since the load reads it from the member. Choosing
// the current status again still reloads.
void ProjectsScreen::setStatus(const QString &status)
{
    m_status = status;
    reload();
}

QCoro::Task<void> ProjectsScreen::load(KLoadTicket ticket)
{
    // Redraws before the request, so the old cards give way to a spinner while the hero and
    // filters stay in place.
    rebuild(true);
    kjson::Object query;
    query["status"] = kjson::jstr(m_status);
    // Only the value sent is trimmed; the field keeps the text as it was typed.
    query["q"] = kjson::jstr(m_search->text().trimmed());
    query["per_page"] = 50;
    QCoro::Task<kjson::Object> call =
        KApi::instance().get(area::tasks::endpoints::kProjects.url(), query);
    const kjson::Object answer = co_await std::move(call);
    // The ticket drops an older status's or search's answer that arrives late.
    if (!ticket)
        co_return;
    // Read into a local first: if the answer has the wrong shape, the held header and projects
    // stay as they were. The shape error is rethrown as a KApiError so that it carries a
    // translated message.
    tasks::ProjectsPage page;
    try {
        page = tasks::ProjectsPage::fromJson(answer);
    } catch (const KShapeError &) {
        throw KApiError(S::t(QStringLiteral("common_error")), 200, QStringLiteral("bad_items"));
    }
    if (page.header)
        m_header = std::move(page.header);
    // Unlike the header, the list is replaced even by an empty one, so a search without hits
    // clears the earlier cards.
    m_items = std::move(page.items);
    // From here on a load that starts with an empty list keeps the hero and filters in view
    // instead of the full loading pane.
    loadCycle().setHasContent(true);
    rebuild(false);
    // Emitted last, so a receiver finds the new content already in the frame.
    Q_EMIT shown();
}

// Works without a header too: the translated module title stands in, and the subtitle and chips
// are left out.
QWidget *ProjectsScreen::hero()
{
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("construction"), taskspal::kProjectsTile);
    params.softIcon = true;
    params.accent = taskspal::kProjectsTile;
    params.title =
        m_header && m_header->title ? *m_header->title : S::t(QStringLiteral("mod_projects"));
    if (m_header) {
        params.subtitle = m_header->subtitle;
        QList<KStat> chips;
        for (const tasks::ProjectsStat &stat : std::as_const(m_header->stats)) {
            const QString &key = stat.key;
            // Stays empty for a key other than the three below, so that chip is passed without a
            // colour of its own.
            std::optional<QColor> colour;
            if (key == u"open")
                colour = taskspal::kProjectOpen;
            else if (key == u"done")
                colour = taskspal::kSuccess;
            else if (key == u"cancelled")
                colour = taskspal::kDanger;
            chips.append({stat.label, stat.value, colour});
        }
        auto *row = new KStatChips(chips);
        row->setObjectName(QStringLiteral("projects_stats"));
        params.bottom = row;
    }
    auto *hero = new KPageHero(params);
    hero->setObjectName(QStringLiteral("projects_hero"));
    return hero;
}

// Lines without data are left out: no client line for an empty client, no bar without stages, no
// map row without an address.
QWidget *ProjectsScreen::card(const tasks::ProjectsItem &project)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(KIcons::pixmap(QStringLiteral("construction"), 16, taskspal::kProjectLink,
                                   devicePixelRatioF()));
    top->addWidget(icon);
    top->addWidget(projects_screen::text(project.code, tasks_type::kProjectsScreenBoldPx,
                                         QFont::Bold, taskspal::kProjectLink, false));
    top->addStretch(1);
    auto *chip =
        kStatusChip(project.statusLabel,
                    (project.finished() ? taskspal::kSuccess : taskspal::kProjectLink).name());
    chip->setObjectName(QStringLiteral("projects_status"));
    top->addWidget(chip);
    column->addLayout(top);
    column->addWidget(projects_screen::text(project.title, tasks_type::kProjectsScreenDemiBoldPx,
                                            QFont::DemiBold, taskspal::kDark));
    const QString &client = project.client;
    if (!client.isEmpty())
        column->addWidget(projects_screen::text(client, tasks_type::kProjectsScreenNormalPx,
                                                QFont::Normal, taskspal::kMuted));
    const qint64 done = project.stagesDone;
    const qint64 total = project.stagesTotal;
    // Also keeps the division below from dividing by zero. 3 of 4 stages give a share of 0.75 in
    // the link colour, 4 of 4 give 1.0 in the success colour.
    if (total > 0) {
        column->addWidget(
            new ProjectsStageBar(double(done) / double(total),
                                 done == total ? taskspal::kSuccess : taskspal::kProjectLink));
        // The counts are filled in before the translated text is appended, so a percent sign in a
        // translation is not taken for a placeholder.
        QString line =
            QStringLiteral("%1/%2 ").arg(done).arg(total) + S::t(QStringLiteral("prj_stages_done"));
        const QString &due = project.dueDate;
        if (!due.isEmpty())
            line += QStringLiteral("  ·  ") + S::t(QStringLiteral("f_due_date")) +
                    QStringLiteral(" ") + due;
        column->addWidget(projects_screen::text(line, tasks_type::kProjectsScreenNormalPx2,
                                                QFont::Normal, taskspal::kMuted));
    }
    const QString &address = project.address;
    if (!address.isEmpty()) {
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 2, 0, 0);
        auto *pin = new QLabel;
        pin->setPixmap(KIcons::pixmap(QStringLiteral("place"), 16, taskspal::kProjectLink,
                                      devicePixelRatioF()));
        pin->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(pin);
        // Kept on one line with its width hint ignored (policy set below), so a long address is
        // cut short instead of widening the card and pushing the map caption out.
        auto *where = projects_screen::text(address, tasks_type::kProjectsScreenWhereNormalPx,
                                            QFont::Normal, taskspal::kProjectLink, false);
        where->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(where, 1);
        row->addWidget(projects_screen::text(S::t(QStringLiteral("common_map")),
                                             tasks_type::kProjectsScreenBoldPx2, QFont::Bold,
                                             taskspal::kProjectLink, false));
        auto *tap = new KTapArea(line);
        tap->setObjectName(QStringLiteral("projects_map"));
        tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The lambda holds its own copy of the address, because `project` refers into a list that
        // the next load replaces.
        connect(tap, &KTapArea::clicked, tap, [address] { kMap(address); });
        column->addWidget(tap);
    }
    // A project whose id is 0 or less gets a card that is not clickable, as there is no ticket to
    // open for it.
    const qint64 id = project.id;
    auto *card = new KCard(body, QMargins(14, 14, 14, 14), id > 0);
    card->setObjectName(QStringLiteral("projects_card_") + project.idText);
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (id > 0)
        connect(card, &KCard::clicked, this, [this, id] { openProject(id); });
    return card;
}

// Does nothing while the screen is in no navigator. The push is a task that is not awaited here,
// so it is handed to kDetach.
void ProjectsScreen::openProject(qint64 id)
{
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    kDetach(navigator->push(kMakeScreen(TicketDetailArgs{id, QString(), 0})),
            QStringLiteral("opening a project's ticket"));
}

void ProjectsScreen::rebuild(bool loading)
{
    // Before the first answer there is nothing to draw, so the whole frame shows loading. After
    // one, even an empty one, this is skipped.
    if (loading && m_items.isEmpty() && !loadCycle().hasContent()) {
        m_frame.showLoading();
        return;
    }
    // Asked before the field is moved, since hiding a widget takes its focus away.
    const bool typing = m_search->hasFocus();
    // Qt deletes children with their parent, so the field has to leave the old content before the
    // frame is given the new one.
    m_search->setParent(this);
    m_search->hide();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("projects_content"));
    auto *page = new QVBoxLayout(content);
    page->setContentsMargins(14, 14, 14, 24);
    page->setSpacing(KTheme::kSpaceM);
    page->addWidget(hero());
    auto *filters = new QWidget;
    auto *filterColumn = new QVBoxLayout(filters);
    filterColumn->setContentsMargins(0, 0, 0, 0);
    filterColumn->setSpacing(10);
    m_search->setParent(filters);
    // Needed because the field was hidden above and changing a widget's parent hides it as well.
    m_search->show();
    filterColumn->addWidget(m_search);
    // The first text of each pair is the value sent as the status. The control is built anew each
    // time, so it takes its selection from the member.
    auto *choice =
        new KSegmented({{QStringLiteral("open"), S::t(QStringLiteral("common_open_items"))},
                        {QStringLiteral("done"), S::t(QStringLiteral("common_done_items"))},
                        {QStringLiteral("all"), S::t(QStringLiteral("common_all"))}},
                       m_status);
    choice->setObjectName(QStringLiteral("projects_status_choice"));
    connect(choice, &KSegmented::changed, this, &ProjectsScreen::setStatus);
    filterColumn->addWidget(choice);
    KPanelParams params;
    params.child = filters;
    page->addWidget(new KPanel(params));
    // Tested before the empty case, so the empty text does not show while an answer is still
    // awaited.
    if (loading) {
        auto *spinner = new KLoading;
        spinner->setObjectName(QStringLiteral("projects_loading"));
        spinner->setMinimumHeight(120);
        page->addWidget(spinner);
    } else if (m_items.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("prj_empty")),
                                 KIcons::named(QStringLiteral("construction"), taskspal::kMuted));
        empty->setObjectName(QStringLiteral("projects_empty"));
        page->addWidget(empty);
    } else {
        for (const tasks::ProjectsItem &project : std::as_const(m_items))
            page->addWidget(card(project));
    }
    page->addStretch(1);
    // The content goes into the frame before the focus is given back, because the field can take
    // it only once it is visible there.
    m_frame.showContent(content);
    if (typing)
        m_search->setFocus();
}
