/*
 * Shows one task, fetched by its id, and lets the user comment on it, complete it or edit it. An
 * answer comes in through load or quietReload, apply parses it into m_page, and rebuild makes the
 * whole content anew from that page, taking most captions from it through label. Switching the
 * language or the comments tab changes a flag and calls rebuild without a request. The actions run
 * as detached coroutines that hold the busy flag while they talk to the server and reload the page
 * after a success. The comment editor outlives the content around it, so rebuild moves it out
 * before anything else is built.
 */
#include "screens/tasks/task_detail_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/media.h"
#include "core/reader_translation_events.h"
#include "desktop/work_habits.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/guided_form.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/operations/model/ticket_detail_args.h"
#include "screens/tasks/model/endpoints.h"
#include "screens/tasks/model/tasks_model.h"
#include "screens/tasks/task_boxes.h"
#include "screens/tasks/tasks_palette.h"
#include "screens/tasks/tasks_type.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/record_row.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"
#include "ui/translation/reader_translation.h"
#include "viewers/viewer_sources.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace task_detail {

// The label takes no parent here; the layout it is put into adopts it. Pass `wrap` false for short
// texts that share a row with other widgets, such as names, dates and chips.
KKitLabel *text(const QString &value, qreal size, QFont::Weight weight, QColor colour,
                bool wrap = true)
{
    auto *l = new KKitLabel(value, size, weight, colour);
    // Titles, names and comments come from the server, so the format is fixed to plain text. With
    // Qt's automatic detection a title holding "<b>" would be drawn as markup instead of as typed.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}

QWidget *column(const QList<QWidget *> &widgets, int spacing = 8)
{
    return tasksColumn(widgets, spacing);
}

QWidget *row(const QList<QWidget *> &widgets, int spacing = 8)
{
    return tasksRow(widgets, spacing);
}

// `name` becomes the panel's object name, while `title` is the caption the user sees. A null
// `trailing` means the panel has nothing at the end of its header.
QWidget *panel(const QString &name, const QString &title, const QString &icon, QWidget *child,
               QWidget *trailing = nullptr)
{
    KPanelParams params;
    params.title = title;
    params.icon = KIcons::named(icon, taskspal::kOfficial);
    params.child = child;
    params.trailing = trailing;
    auto *p = new KPanel(params);
    p->setObjectName(name);
    return p;
}

/// A state pill of the task (`taskspal::kPill`) tinted with `colour`: icon and text in it.
KChipLabel *pill(const QString &label, const QString &icon, QColor colour)
{
    return new KChipLabel(label, taskspal::kPill.tinted(colour), KIcons::named(icon, colour));
}

/// A round picture, or the name's first character on light grey.
class Avatar final : public QWidget {
public:
    // With `initial` false the stored character stays empty, so a person without a picture shows
    // as a bare grey circle. `pictures` is borrowed from the screen and has to outlive the avatar.
    Avatar(KRecordPictures *pictures, QString photo, QString name, int side, bool initial)
        : m_pictures(pictures), m_photo(std::move(photo)),
          m_initial(initial ? tasks::taskInitial(name) : QString()), m_side(side)
    {
        setFixedSize(side, side);
        setObjectName(QStringLiteral("task_avatar"));
        setAccessibleName(m_initial);
    }
    [[nodiscard]] const QString &initial() const { return m_initial; }

protected:
    // Painting never waits for the picture. The grey circle is drawn first, the tile covers it
    // once there is one, and until then the character stands in its place.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(taskspal::kAvatarFill);
        p.drawEllipse(rect());
        // The tile is asked for at the avatar's side and the display's pixel ratio, so a side of
        // 32 at ratio 2 calls for 64 device pixels.
        if (!m_photo.isEmpty()) {
            const QPixmap tile =
                m_pictures->tile(KMedia::absolute(m_photo), true, m_side, devicePixelRatioF());
            // A null tile is no error here: painting falls through to the character, and a later
            // repaint asks again.
            if (!tile.isNull()) {
                p.drawPixmap(rect(), tile);
                return;
            }
        }
        p.setPen(taskspal::kSlate);
        // The character scales with the circle: a side of 30 gives a font size of 13.5, a side of
        // 32 gives 14.4.
        p.setFont(KKitStyle::font(m_side * 0.45, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, m_initial);
    }

private:
    KRecordPictures *m_pictures;
    QString m_photo;
    QString m_initial;
    int m_side;
};

/// A fact: a small grey caption over a bold value ("-" when empty).
QWidget *fact(const QString &caption, const QString &value, std::optional<QColor> colour = {})
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("task_fact"));
    // The selector names the box, so the background and the rounded corners stay off the two
    // labels inside it.
    box->setStyleSheet(
        QStringLiteral("#task_fact{background:%1;border-radius:%2px;}")
            .arg(KRole::kSurfaceSubtle.name(), QString::number(KTheme::kRadiusSmall)));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(2);
    layout->addWidget(text(caption, tasks_type::kFactNormalPx, QFont::Normal, taskspal::kMuted));
    // The dash keeps a fact without a value as tall as its neighbours and shows that the value is
    // missing, not still loading. Without a `colour` the value is drawn in the dark default.
    auto *v = text(value.isEmpty() ? QStringLiteral("-") : value, tasks_type::kFactBoldPx,
                   QFont::Bold, colour.value_or(taskspal::kDark));
    v->setObjectName(QStringLiteral("task_fact_value"));
    layout->addWidget(v);
    // The stretch takes up spare height, so caption and value stay at the top when the neighbour
    // in the same grid row is taller.
    layout->addStretch(1);
    return box;
}

/// Facts two per row in equal columns; an odd last fact stands beside an empty cell.
QWidget *grid(const QList<QWidget *> &facts)
{
    auto *host = new QWidget;
    auto *layout = new QGridLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The index gives the cell: fact 0 goes to row 0 column 0, fact 1 to row 0 column 1, and fact
    // 2 to row 1 column 0. A caller that leaves out an empty fact therefore moves the later ones
    // up.
    for (int i = 0; i < facts.size(); ++i)
        layout->addWidget(facts[i], i / 2, i % 2);
    // Both columns get the same stretch even when the second one is empty, so a single fact keeps
    // half the width.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return host;
}

/// The editor's answer, already fetched, as the guided form's load.
QCoro::Task<kjson::Object> fetchedAnswer(kjson::Object answer)
{
    co_return answer;
}

} // namespace task_detail

// The constructor builds the parts that last as long as the screen: the frame, the web edit
// button, the picture loader, the comment editor and the translation watcher. The task itself is
// not asked for here.
TaskDetailScreen::TaskDetailScreen(qint64 id, QWidget *parent)
    : KScreen(parent), m_id(id), m_pictures(new KRecordPictures(this))
{
    setObjectName(QStringLiteral("TaskDetailScreen"));
    // A reload that fails shows the pane, as the first load does.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame = kScreenFrame(this, QStringLiteral("task"));
    m_frame.bar->setTitle(S::t(QStringLiteral("tasks_title")));
    m_webEdit = new QToolButton(m_frame.bar);
    m_webEdit->setObjectName(QStringLiteral("task-web-edit"));
    m_webEdit->setAutoRaise(true);
    auto *lucide =
        new KLucide(QStringLiteral("external-link"), 18, KTheme::kText, nullptr, m_webEdit);
    // The icon lies on top of the button as its child and would take the clicks itself; with this
    // attribute they reach the button.
    lucide->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centres the icon in the button: (32 - 18) / 2 = 7 on both axes. Change this together with
    // the icon or button size.
    lucide->move(7, 7);
    m_webEdit->setFixedSize(32, 32);
    // Hidden until rebuild has a page that tells whether the task may be edited.
    m_webEdit->hide();
    // The address is read at the moment of the click, so after a reload the button opens the
    // newest page's edit address.
    connect(m_webEdit, &QToolButton::clicked, this, [this] {
        if (m_page)
            kOpenWeb(m_page->editUrl);
    });
    m_frame.bar->addTrailing(m_webEdit);
    // The loader asks for headers per address. The address is made absolute first, in the same way
    // as the avatar does it before asking for its tile.
    m_pictures->setHeaders(
        [](const QString &address) { return kview::authFor(KMedia::absolute(address)); });
    // Any picture that arrives repaints the screen as a whole; there is no record of which avatar
    // was waiting for which address.
    m_pictures->setRepaint([this](const QString &) { update(); });
    // Created once and parented to the screen, so a half-written comment survives each rebuild. It
    // stays hidden until commentsPanel places it.
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("task_comment"));
    m_comment->hide();
    // The watcher calls back into quietReload, so a finished translation refreshes the page
    // without the loading state or the failure pane.
    m_translations = new KReaderTranslationRefresh(this, [this] { return quietReload(); });
}

TaskDetailScreen::~TaskDetailScreen() = default;

// Before the first answer there are no captions and this gives an empty string. Texts needed
// earlier than that, or that the page does not supply, come from S::t instead.
QString TaskDetailScreen::label(std::string_view key) const
{
    return m_page ? m_page->label(key) : QString();
}

namespace {

// The task's view, with the translations it waits for watched.
QCoro::Task<kjson::Object> fetchTask(qint64 id)
{
    kjson::Object query;
    query["id"] = id;
    query["translation_watch"] = "1";
    return KApi::instance().get(area::tasks::endpoints::kTaskView.url(), query);
}

} // namespace

// A failed request is not caught here: the exception leaves the coroutine and the load cycle deals
// with it, by the pane set in the constructor.
QCoro::Task<void> TaskDetailScreen::load(KLoadTicket ticket)
{
    // The loading state is for the first load alone. On a reload the old content stays on view
    // until the new answer has been applied.
    if (!m_page)
        m_frame.showLoading();
    QCoro::Task<kjson::Object> call = fetchTask(m_id);
    kjson::Object answer = co_await std::move(call);
    // The ticket is tested before any member is touched after the wait. An answer whose ticket no
    // longer holds is dropped, so a slow older request cannot overwrite a newer one.
    if (!ticket)
        co_return;
    apply(answer);
}

// Called by the translation watcher. Unlike load it takes its own ticket and has to look after the
// screen's lifetime itself.
QCoro::Task<void> TaskDetailScreen::quietReload()
{
    // A quiet reload is the newest load too, but its failure changes nothing.
    KLoadTicket ticket = nextTicket();
    QPointer<TaskDetailScreen> guard(this);
    try {
        QCoro::Task<kjson::Object> call = fetchTask(m_id);
        kjson::Object answer = co_await std::move(call);
        // The guard comes first because the screen may have been destroyed during the wait; the
        // ticket then rules out an answer that a newer load has overtaken.
        if (!guard || !ticket)
            co_return;
        apply(answer);
    } catch (...) {
        // The page stays as it is; the next translation event tries again.
    }
}

// The single place where an answer becomes the page, shared by both loads. The page is replaced as
// a whole, so references into the old one must not be kept past this call.
void TaskDetailScreen::apply(const kjson::Object &answer)
{
    m_page = tasks::TaskDetailPage::fromJson(answer);
    loadCycle().setHasContent(true);
    const bool pending = m_page->translationPending;
    // The content is built before the watch starts and before `shown` is emitted, so whoever
    // listens to the signal finds the new widgets in place.
    rebuild();
    // The flag is handed over after every answer, also when it is false, so the watcher learns
    // that nothing is pending any more.
    m_translations->watch(pending);
    Q_EMIT shown();
}

// Switches the task's title and description. Comments do not follow this flag; each has its own
// entry in m_originalComments.
void TaskDetailScreen::setShowOriginal(bool original)
{
    m_original = original;
    rebuild();
}

// The choice is kept in a member because the tab strip is itself replaced by the rebuild; the new
// strip is then opened on the stored tab.
void TaskDetailScreen::setAttachmentsTab(bool on)
{
    m_attachmentsTab = on;
    rebuild();
}

// Disables the buttons that act on the server while one action is running. The flag is also
// stored, since the coroutines test it and rebuild applies it to the buttons it has just made.
void TaskDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    // The entries are guarded pointers because the buttons belong to the content and can go away
    // with it; a dead entry reads as null and is skipped.
    for (const QPointer<QWidget> &action : std::as_const(m_actions))
        if (action)
            action->setEnabled(!busy);
    // The web edit button belongs to the bar, not to the content, so it is never in m_actions and
    // needs its own line.
    m_webEdit->setEnabled(!busy);
}

QWidget *TaskDetailScreen::avatar(const QString &photo, const QString &name, int side, bool initial)
{
    return new task_detail::Avatar(m_pictures, photo, name, side, initial);
}

// Builds the header with its actions. Showing the original, completing and editing appear
// independently of one another, according to what the page allows.
QWidget *TaskDetailScreen::hero(const tasks::TaskRecord &task)
{
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("visibility"), KRole::kOnAccent);
    params.accent = taskspal::kNavy;
    params.title = task.title.text(m_original);
    // Any scope other than "personal" is drawn as official, with that caption, icon and colour.
    const bool personal = task.scope == u"personal";
    const QColor scopeColour = personal ? taskspal::kPersonal : taskspal::kOfficial;
    auto *scope = kMetaChip(
        {label(personal ? "personal" : "official"),
         KIcons::named(personal ? QStringLiteral("lock_person") : QStringLiteral("apartment"),
                       scopeColour),
         scopeColour});
    scope->setObjectName(QStringLiteral("task_scope_chip"));
    params.bottom = task_detail::row(
        {task_detail::text(label("eyebrow"), tasks_type::kHeroBottomDemiBoldPx, QFont::DemiBold,
                           taskspal::kMuted, false),
         scope,
         task_detail::text(QStringLiteral("#") + task.id, tasks_type::kHeroBottomNormalPx,
                           QFont::Normal, taskspal::kMuted, false)});
    // The button names the state it leads to: while the original is shown it offers the
    // translation, and the other way round. A task whose text has no separate original gets no
    // button.
    if (task.hasOriginal())
        params.actions.append({S::t(m_original ? QStringLiteral("reader_show_translation")
                                               : QStringLiteral("reader_show_original")),
                               KIcons::named(QStringLiteral("translate"), taskspal::kOfficial),
                               [this] { setShowOriginal(!m_original); }, KActionKind::Outline});
    // A click handler cannot wait for a coroutine, so the action is detached, with a text that
    // says what was running. rebuild later finds this button by its caption, so the "complete" key
    // here and there must stay the same.
    if (m_page->canComplete)
        params.actions.append({label("complete"),
                               KIcons::named(QStringLiteral("check"), KRole::kOnAccent),
                               [this] { kDetach(complete(), QStringLiteral("completing a task")); },
                               KActionKind::Success});
    // As with completing, rebuild recognises this button by the "edit" caption in order to tie it
    // to the busy flag.
    if (m_page->canEdit)
        params.actions.append(
            {label("edit"), KIcons::named(QStringLiteral("edit"), taskspal::kOfficial),
             [this] { kDetach(edit(), QStringLiteral("editing a task")); }, KActionKind::Outline});
    auto *hero = new KPageHero(params);
    hero->setObjectName(QStringLiteral("task_hero"));
    return hero;
}

QWidget *TaskDetailScreen::statusCard(const tasks::TaskRecord &task)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("task_pills"));
    auto *flow = new KFlowLayout(host, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    auto *status = task_detail::pill(task.statusLabel, QStringLiteral("checklist"),
                                     taskspal::statusColour(task.statusColor));
    status->setObjectName(QStringLiteral("task_pill_status"));
    flow->addWidget(status);
    auto *priority = task_detail::pill(task.priorityLabel, QStringLiteral("flag"),
                                       taskspal::priorityColour(task.priorityColor));
    priority->setObjectName(QStringLiteral("task_pill_priority"));
    flow->addWidget(priority);
    // The third pill carries the due date itself as its text, in the danger colour, and appears
    // for overdue tasks only.
    if (task.overdue) {
        auto *overdue =
            task_detail::pill(task.dueAt, QStringLiteral("schedule"), taskspal::kDanger);
        overdue->setObjectName(QStringLiteral("task_pill_overdue"));
        flow->addWidget(overdue);
    }
    return new KCard(host);
}

QWidget *TaskDetailScreen::personChip(const tasks::TaskPerson &person)
{
    auto *chip = new QFrame;
    chip->setObjectName(QStringLiteral("task_person"));
    // The radius of 20 matches half the chip's height: an avatar of 30 with margins of 5 above and
    // below makes 40, so the ends come out round.
    chip->setStyleSheet(QStringLiteral("#task_person{background:%1;border:1px solid %2;"
                                       "border-radius:20px;}")
                            .arg(taskspal::kCard.name(), taskspal::kBorder.name()));
    auto *layout = new QHBoxLayout(chip);
    layout->setContentsMargins(5, 5, 14, 5);
    layout->setSpacing(8);
    layout->addWidget(avatar(person.photo, person.name, 30));
    const QString &sub = person.sub;
    // A person without a `sub` passes a null entry in place of the second line, so no empty label
    // is made.
    layout->addWidget(task_detail::column(
        {task_detail::text(person.name, tasks_type::kPersonChipBoldPx, QFont::Bold, taskspal::kDark,
                           false),
         sub.isEmpty() ? nullptr
                       : task_detail::text(sub, tasks_type::kPersonChipNormalPx, QFont::Normal,
                                           taskspal::kMuted, false)},
        0));
    return chip;
}

QWidget *TaskDetailScreen::people(const tasks::TaskRecord &task)
{
    QList<QWidget *> parts;
    // A missing responsible person shows as a dash, so the panel is always there; the secondary
    // part is left out altogether when it has no people.
    if (task.assignee)
        parts.append(task_detail::row({personChip(*task.assignee)}));
    else
        parts.append(task_detail::text(QStringLiteral("-"), tasks_type::kPeopleNormalPx,
                                       QFont::Normal, taskspal::kMuted));
    const QList<tasks::TaskPerson> &secondary = task.secondary;
    if (!secondary.isEmpty()) {
        parts.append(task_detail::text(label("secondary"), tasks_type::kPeopleDemiBoldPx,
                                       QFont::DemiBold, taskspal::kMuted));
        auto *host = new QWidget;
        // The flow layout wraps the chips onto further lines, since the number of secondary people
        // is not bounded here.
        auto *flow = new KFlowLayout(host, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const tasks::TaskPerson &person : secondary)
            flow->addWidget(personChip(person));
        parts.append(host);
    }
    return task_detail::panel(QStringLiteral("task_people"), label("responsible"),
                              QStringLiteral("person"), task_detail::column(parts));
}

// Start and due are always listed, with a dash when empty, while department and estimate are left
// out when empty. The grid thus holds between two and four facts.
QWidget *TaskDetailScreen::info(const tasks::TaskRecord &task)
{
    QList<QWidget *> facts;
    if (!task.department.isEmpty())
        facts.append(task_detail::fact(label("department"), task.department));
    facts.append(task_detail::fact(label("start"), task.startAt));
    const bool done = task.status == u"done";
    const bool overdue = task.overdue;
    // A finished task shows its completion time in the due cell. With status "done", due on the
    // 10th and completed on the 9th, the cell reads the 9th, still under the "due" caption. The
    // red colour depends on `overdue` alone.
    QWidget *due =
        task_detail::fact(label("due"), done ? task.completedAt : task.dueAt,
                          overdue ? std::optional<QColor>(taskspal::kDanger) : std::nullopt);
    due->setObjectName(QStringLiteral("task_fact_due"));
    facts.append(due);
    if (!task.estimated.isEmpty())
        facts.append(task_detail::fact(label("estimated"), task.estimated));
    return task_detail::panel(QStringLiteral("task_info"), label("info"), QStringLiteral("info"),
                              task_detail::grid(facts));
}

// Returns null when the task has neither a source nor a ticket, so the caller has to test the
// result before adding it to the layout.
QWidget *TaskDetailScreen::links(const tasks::TaskRecord &task)
{
    const std::optional<tasks::TaskSource> &source = task.source;
    const std::optional<tasks::TaskTicket> &ticket = task.ticket;
    if (!source && !ticket)
        return nullptr;
    QList<KRecordRowData> rows;
    if (source) {
        KRecordRowData r;
        // The key is what the list hands back on activation, and the handler below tells the rows
        // apart by it.
        r.key = QStringLiteral("source");
        r.leadingIcon = KIcons::named(QStringLiteral("link"), taskspal::kOfficial);
        r.leadingColor = taskspal::kOfficial;
        r.title = source->label;
        r.subtitle = label("source");
        r.tappable = true;
        rows.append(r);
    }
    if (ticket) {
        KRecordRowData r;
        r.key = QStringLiteral("ticket");
        r.leadingIcon = KIcons::named(QStringLiteral("assignment"), taskspal::kOfficial);
        r.leadingColor = taskspal::kOfficial;
        const QString &title = ticket->title;
        // An id text of 42 with the title "Printer" gives "#42 · Printer"; without a title it is
        // just "#42", with no dangling separator.
        r.title = QStringLiteral("#") + ticket->idText +
                  (title.isEmpty() ? QString() : QStringLiteral(" · ") + title);
        QStringList sub;
        // Empty parts are dropped before joining, so a ticket without a client shows the caption
        // alone.
        for (const QString &part : {label("ticket"), ticket->client})
            if (!part.isEmpty())
                sub.append(part);
        r.subtitle = sub.join(QStringLiteral(" · "));
        r.tappable = true;
        rows.append(r);
    }
    auto *list = new KRecordList(rows);
    list->setObjectName(QStringLiteral("task_links"));
    // The two targets are copied out because the handler runs much later, when a reload may
    // already have replaced m_page and the task these references point into.
    const QString sourceUrl = source ? source->webUrl : QString();
    const qint64 ticketId = ticket ? ticket->id : 0;
    // Only "source" is compared; the other key can only be "ticket", as those are the two rows
    // built above. The value 0 for a missing ticket is never used, because then there is no ticket
    // row to activate.
    connect(list, &KRecordList::activated, this, [sourceUrl, ticketId](const QString &key) {
        if (key == u"source") {
            kDetach(KNav::instance().openDestination(sourceUrl),
                    QStringLiteral("opening a task's source"));
            return;
        }
        kDetach(kPushScreen(TicketDetailArgs{ticketId, QString(), 0}),
                QStringLiteral("opening a task's ticket"));
    });
    return list;
}

QWidget *TaskDetailScreen::description(const tasks::TaskRecord &task)
{
    const QString &body = task.description.text(m_original);
    QWidget *shown =
        body.isEmpty()
            ? static_cast<QWidget *>(task_detail::text(label("no_description"),
                                                       tasks_type::kDescriptionShownNormalPx,
                                                       QFont::Normal, taskspal::kMuted))
            : static_cast<QWidget *>(task_detail::text(body, tasks_type::kDescriptionShownNormalPx2,
                                                       QFont::Normal, KRole::kTextBody));
    // Sets the placeholder apart from a real description. The label's own font is copied and
    // changed, so its size and weight stay as they were.
    if (body.isEmpty()) {
        QFont f = shown->font();
        f.setItalic(true);
        shown->setFont(f);
    }
    shown->setObjectName(QStringLiteral("task_description"));
    // The title is repeated above the description in the same language as in the hero, because
    // both read m_original.
    return task_detail::panel(QStringLiteral("task_what"), label("what"),
                              QStringLiteral("checklist"),
                              task_detail::column({task_detail::text(task.title.text(m_original),
                                                                     tasks_type::kDescriptionBoldPx,
                                                                     QFont::Bold, taskspal::kDark),
                                                   shown}));
}

// Builds one comment with its author's avatar beside it. The language is chosen per comment, by
// looking its id up in m_originalComments.
QWidget *TaskDetailScreen::commentBubble(const tasks::TaskComment &comment)
{
    const QString &id = comment.id;
    const bool original = m_originalComments.contains(id);
    auto *bubble = new QFrame;
    bubble->setObjectName(QStringLiteral("task_comment_") + id);
    const QColor fill = comment.mine ? taskspal::kPersonFill : KTone::kSlate50;
    bubble->setProperty("fill", fill);
    // The object name holds the comment's id and serves as the selector, so the fill applies to
    // this bubble and not to the labels and button inside it.
    bubble->setStyleSheet(
        QStringLiteral("#%1{background:%2;border-radius:%3px;}")
            .arg(bubble->objectName(), fill.name(), QString::number(KTheme::kRadiusCard)));
    auto *inner = new QVBoxLayout(bubble);
    inner->setContentsMargins(12, 10, 12, 10);
    inner->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->addWidget(task_detail::text(comment.author, tasks_type::kCommentBubbleBoldPx, QFont::Bold,
                                      taskspal::kDark, false));
    head->addStretch(1);
    head->addWidget(task_detail::text(comment.createdAt, tasks_type::kCommentBubbleNormalPx,
                                      QFont::Normal, taskspal::kMuted, false));
    inner->addLayout(head);
    inner->addWidget(task_detail::text(comment.body.text(original),
                                       tasks_type::kCommentBubbleNormalPx2, QFont::Normal,
                                       KRole::kTextBody));
    // The toggle is offered only when the two texts differ; otherwise pressing it would change
    // nothing on screen.
    if (comment.body.differs()) {
        auto *toggle = new QPushButton(S::t(original ? QStringLiteral("reader_show_translation")
                                                     : QStringLiteral("reader_show_original")));
        toggle->setObjectName(QStringLiteral("task_comment_toggle_") + id);
        toggle->setProperty("kind", "text");
        toggle->setCursor(Qt::PointingHandCursor);
        // The id is captured by value, as the comment it came from belongs to a page that a reload
        // may have replaced by the time of the click.
        connect(toggle, &QPushButton::clicked, this, [this, id] {
            // QSet::remove tells whether the id was there, so one test does the toggling: present
            // means remove it and show the translation, absent means insert it and show the
            // original. The set is not cleared by a reload, so the choice holds for later answers
            // too.
            if (!m_originalComments.remove(id))
                m_originalComments.insert(id);
            rebuild();
        });
        inner->addWidget(toggle, 0, Qt::AlignLeft);
    }
    const qint64 files = comment.attachments;
    // The bubble gives just the number of files; the names are listed on the attachments tab.
    if (files > 0) {
        auto *clip = task_detail::text(QStringLiteral("📎 ") + QString::number(files),
                                       tasks_type::kCommentBubbleClipNormalPx, QFont::Normal,
                                       taskspal::kMuted, false);
        clip->setObjectName(QStringLiteral("task_comment_files"));
        inner->addWidget(clip);
    }
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(avatar(comment.photo, comment.author, 32), 0, Qt::AlignTop);
    layout->addWidget(bubble, 1);
    return line;
}

// Builds the tab strip and the chosen tab's content. The other tab is not built at all, so
// switching means a rebuild, while both counts stay visible on the strip.
QWidget *TaskDetailScreen::commentsPanel()
{
    const QList<tasks::TaskComment> &comments = m_page->comments;
    const QList<tasks::TaskFile> &files = m_page->attachments;
    auto *strip = new KTabStrip({{QStringLiteral("c"), label("comments"),
                                  KIcons::named(QStringLiteral("forum")), int(comments.size())},
                                 {QStringLiteral("a"), label("attachments"),
                                  KIcons::named(QStringLiteral("attach_file")), int(files.size())}},
                                m_attachmentsTab ? QStringLiteral("a") : QStringLiteral("c"));
    strip->setObjectName(QStringLiteral("task_comment_tabs"));
    connect(strip, &KTabStrip::changed, this,
            [this](const QString &key) { setAttachmentsTab(key == u"a"); });
    QList<QWidget *> parts{strip};
    // On this tab the comment editor is not placed anywhere. It stays a hidden child of the
    // screen, and its text is there again when the user comes back.
    if (m_attachmentsTab) {
        if (files.isEmpty())
            parts.append(task_detail::text(QStringLiteral("-"), tasks_type::kCommentsPanelNormalPx,
                                           QFont::Normal, taskspal::kMuted));
        for (const tasks::TaskFile &file : files)
            parts.append(task_detail::row(
                {new QLabel, task_detail::column(
                                 {task_detail::text(file.name, tasks_type::kCommentsPanelDemiBoldPx,
                                                    QFont::DemiBold, taskspal::kDark),
                                  task_detail::text(file.by, tasks_type::kCommentsPanelNormalPx2,
                                                    QFont::Normal, taskspal::kMuted)},
                                 0)}));
        parts.append(new KOpenWebButton(m_page->webUrl));
    } else {
        if (comments.isEmpty())
            parts.append(task_detail::text(label("no_comments"),
                                           tasks_type::kCommentsPanelNormalPx3, QFont::Normal,
                                           taskspal::kMuted));
        for (const tasks::TaskComment &comment : comments)
            parts.append(commentBubble(comment));
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        parts.append(divider);
        parts.append(task_detail::text(label("comment"), tasks_type::kCommentsPanelBoldPx,
                                       QFont::Bold, taskspal::kDark));
        m_comment->setPlaceholderText(label("comment_placeholder"));
        // The editor is between three and six text lines high, plus 16 for its frame: with a line
        // spacing of 18 that is 70 to 124 pixels.
        m_comment->setMinimumHeight(3 * fontMetrics().lineSpacing() + 16);
        m_comment->setMaximumHeight(6 * fontMetrics().lineSpacing() + 16);
        // rebuild has hidden the editor explicitly, and Qt keeps such a widget hidden even when
        // its new parent is shown, so it has to be shown again by hand.
        m_comment->show();
        parts.append(m_comment);
        auto *send = new QPushButton(KIcons::named(QStringLiteral("send"), KRole::kOnAccent),
                                     label("comment_save"));
        send->setObjectName(QStringLiteral("task_comment_send"));
        send->setCursor(Qt::PointingHandCursor);
        connect(send, &QPushButton::clicked, this,
                [this] { kDetach(sendComment(), QStringLiteral("sending a comment")); });
        // The button registers itself, unlike those of the hero, which rebuild looks up. This
        // works because rebuild empties the list before it calls this method.
        m_actions.append(send);
        parts.append(task_detail::row({send}));
    }
    auto *card = new KCard(task_detail::column(parts, 10));
    card->setObjectName(QStringLiteral("task_comments"));
    return card;
}

// The creator stands alone across the full width. The grid below has the two dates and, for a task
// with a known finisher, a third fact on a row of its own.
QWidget *TaskDetailScreen::meta(const tasks::TaskRecord &task)
{
    QList<QWidget *> facts{task_detail::fact(label("created_at"), task.createdAt),
                           task_detail::fact(label("updated_at"), task.updatedAt)};
    if (!task.completedBy.isEmpty())
        facts.append(task_detail::fact(label("completed_by"), task.completedBy));
    return task_detail::panel(
        QStringLiteral("task_meta"), label("info"), QStringLiteral("info"),
        task_detail::column(
            {task_detail::fact(label("created_by"), task.createdBy), task_detail::grid(facts)}));
}

// Returns null when nobody is listed, so the panel is left out; the caller tests for that.
QWidget *TaskDetailScreen::viewers()
{
    const QList<tasks::TaskViewer> &list = m_page->viewers;
    if (list.isEmpty())
        return nullptr;
    QList<QWidget *> lines;
    for (const tasks::TaskViewer &viewer : list) {
        auto *line = new QWidget;
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        // The name stands right beside the picture, so the avatar is asked for without the
        // character.
        layout->addWidget(avatar(viewer.photo, viewer.name, 26, false));
        layout->addWidget(task_detail::text(viewer.name, tasks_type::kViewersBoldPx, QFont::Bold,
                                            taskspal::kDark, false),
                          1);
        layout->addWidget(task_detail::text(viewer.at, tasks_type::kViewersNormalPx, QFont::Normal,
                                            taskspal::kMuted, false));
        lines.append(line);
    }
    return task_detail::panel(QStringLiteral("task_viewers"), label("viewers"),
                              QStringLiteral("visibility"), task_detail::column(lines),
                              kMetaChip({QString::number(list.size()), {}, taskspal::kOfficial}));
}

QWidget *TaskDetailScreen::history()
{
    const QList<tasks::TaskHistoryEntry> &entries = m_page->history;
    QList<QWidget *> lines;
    // Unlike the viewers, the history panel is kept when empty and says so in a line of text.
    if (entries.isEmpty())
        lines.append(task_detail::text(label("history_empty"), tasks_type::kHistoryNormalPx,
                                       QFont::Normal, taskspal::kMuted));
    for (const tasks::TaskHistoryEntry &entry : entries) {
        auto *dot = new QLabel(QStringLiteral("●"));
        dot->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;")
                               .arg(taskspal::kOfficial.name())
                               .arg(tasks_type::kHistoryDotCssPx));
        lines.append(task_detail::row(
            {dot,
             task_detail::column({task_detail::text(entry.label, tasks_type::kHistoryBoldPx,
                                                    QFont::Bold, taskspal::kDark),
                                  task_detail::text(entry.actor + QStringLiteral(" · ") + entry.at,
                                                    tasks_type::kHistoryNormalPx2, QFont::Normal,
                                                    taskspal::kMuted)},
                                 0)}));
    }
    return task_detail::panel(QStringLiteral("task_history"), label("history"),
                              QStringLiteral("history"), task_detail::column(lines));
}

QWidget *TaskDetailScreen::next()
{
    const QList<tasks::TaskNext> &tasksNext = m_page->next;
    QWidget *child = nullptr;
    if (tasksNext.isEmpty()) {
        child = task_detail::text(label("next_empty"), tasks_type::kNextChildNormalPx,
                                  QFont::Normal, taskspal::kMuted);
    } else {
        QList<KRecordRowData> rows;
        for (const tasks::TaskNext &task : tasksNext) {
            KRecordRowData r;
            // The list works with string keys, so the id travels as text: 512 becomes "512" here
            // and is turned back into 512 when the row is activated.
            r.key = QString::number(task.id);
            r.title = task.title;
            const QString &due = task.due;
            // The server's dash for "no due date" is turned into an empty subtitle, so the row
            // shows its title alone.
            r.subtitle = due == u"-" ? QString() : due;
            r.tappable = true;
            rows.append(r);
        }
        auto *list = new KRecordList(rows);
        list->setObjectName(QStringLiteral("task_next_list"));
        connect(list, &KRecordList::activated, this,
                [this](const QString &key) { openNext(key.toLongLong()); });
        child = list;
    }
    return task_detail::panel(QStringLiteral("task_next"), label("next"),
                              QStringLiteral("fast_forward"), child);
}

// The next task takes this screen's place, whereas a ticket is pushed on top. Without a navigator
// above the widget the call does nothing.
void TaskDetailScreen::openNext(qint64 id)
{
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    // The new screen is created without a parent and handed to the navigator. This screen may go
    // away as a result, so nothing after this line may use its members.
    kDetach(navigator->replace(new TaskDetailScreen(id)), QStringLiteral("opening a next task"));
}

// Makes the whole content from m_page and puts it into the frame. It needs no request and may be
// called at any time; without a page it does nothing. The order of the steps matters: rescue the
// editor, empty the action list, build, collect the buttons, show, then apply the busy state.
void TaskDetailScreen::rebuild()
{
    if (!m_page)
        return;
    const tasks::TaskRecord &task = m_page->task;
    const QString eyebrow = label("eyebrow");
    m_frame.bar->setTitle(eyebrow.isEmpty() ? S::t(QStringLiteral("tasks_title")) : eyebrow);
    // Qt reads a tooltip that looks like markup as rich text, and the first part is a caption from
    // the server, so its special characters are escaped.
    m_webEdit->setToolTip(
        (label("edit") + QStringLiteral(" · ") + S::t(QStringLiteral("common_open_web")))
            .toHtmlEscaped());
    // Two conditions must hold: the page allows editing, and its edit address passes
    // kIsTrustedWebUrl. This is worked out again on each rebuild, so the button can disappear
    // after a reload.
    m_webEdit->setVisible(m_page->canEdit && kIsTrustedWebUrl(m_page->editUrl));
    // On a second build the editor still sits inside the old content. Moving it back to the screen
    // keeps it, and the text typed into it, from going away together with that content.
    m_comment->setParent(this);
    m_comment->hide();
    // Has to come before commentsPanel, which adds its send button to this list.
    m_actions.clear();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("task_content"));
    auto *page = new QVBoxLayout(content);
    page->setContentsMargins(14, 14, 14, 24);
    page->setSpacing(KTheme::kSpaceM);
    page->addWidget(hero(task));
    page->addWidget(statusCard(task));
    const QString &blocked = m_page->completeBlocked;
    // The notice shows the server's own text on why the task cannot be completed, and is left out
    // when that text is empty.
    if (!blocked.isEmpty()) {
        auto *alert =
            new KAlert(blocked, taskspal::kOfficial, KIcons::named(QStringLiteral("lock")));
        alert->setObjectName(QStringLiteral("task_blocked"));
        page->addWidget(alert);
    }
    page->addWidget(people(task));
    page->addWidget(info(task));
    if (QWidget *l = links(task))
        page->addWidget(l);
    page->addWidget(description(task));
    page->addWidget(commentsPanel());
    page->addWidget(meta(task));
    if (QWidget *v = viewers())
        page->addWidget(v);
    page->addWidget(history());
    page->addWidget(next());
    page->addWidget(new KOpenWebButton(m_page->webUrl));
    page->addStretch(1);
    // The hero's actions are its buttons: complete and edit follow the busy flag.
    for (QAbstractButton *button : content->findChildren<QAbstractButton *>()) {
        // The buttons are recognised by their captions, and the empty check keeps icon-only
        // buttons out when a caption is missing. The search works because each section was added
        // to the layout of `content`, which made it a descendant.
        const QString name = button->text();
        if (!name.isEmpty() && (name == label("complete") || name == label("edit")))
            m_actions.append(button);
    }
    m_frame.showContent(content);
    // Buttons start out enabled. When the rebuild comes from a reload inside post or edit, the
    // flag is still set, and this line keeps the new buttons disabled until that action ends.
    setBusy(m_busy);
    BriselWorkHabits::instance().ready(this, HabitPage::taskDetail);
}

// ---- actions

QCoro::Task<void> TaskDetailScreen::sendComment()
{
    const QString body = m_comment->toPlainText().trimmed();
    if (body.isEmpty() || m_busy)
        co_return;
    kjson::Object fields;
    fields["action"] = "add_comment";
    fields["comment_body"] = kjson::jstr(body);
    QCoro::Task<void> posting = post(std::move(fields));
    co_await std::move(posting);
}

// Sends one action for this task, reports the result and reloads the page. `fields` is taken by
// value, so it stays valid across the waits. Failures end here as a message, and the caller gets
// no result.
QCoro::Task<void> TaskDetailScreen::post(kjson::Object fields)
{
    QPointer<TaskDetailScreen> guard(this);
    setBusy(true);
    kjson::Object body;
    body["id"] = m_id;
    // The task's id is added to whatever the action supplies, so callers name just the action and
    // its own values.
    for (const auto &field : fields)
        body[field.key()] = field.value();
    const bool comment = kjson::str(fields, "action") == u"add_comment";
    try {
        QCoro::Task<kjson::Object> call =
            KApi::instance().post(area::tasks::endpoints::kTaskView.url(), kjson::Value(body));
        const kjson::Object answer = co_await std::move(call);
        // The screen may be closed while the request is under way. The guard is therefore tested
        // after the wait, before the message, the editor or the reload touches it.
        if (!guard)
            co_return;
        // The server's message is preferred; a general "saved" text stands in when it sends none.
        const QString message = kjson::str(answer, "message");
        KSnackBar::show(this, message.isEmpty() ? S::t(QStringLiteral("common_saved")) : message,
                        taskspal::kSuccess);
        // Cleared on success only, so after a failed request the text is still there to be sent
        // again. Completing a task leaves a half-written comment alone.
        if (comment)
            m_comment->clear();
        // The busy flag stays set during the reload, so no second action can start from the old
        // page.
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
    } catch (const KApiError &error) {
        // An error from the API is turned into its own text; anything else that is thrown gets the
        // general message below.
        if (guard)
            KSnackBar::show(this, kFailureText(error), taskspal::kFailure);
    } catch (...) {
        if (guard)
            KSnackBar::show(this, S::t(QStringLiteral("common_error")), taskspal::kFailure);
    }
    // Reached after success and failure alike, so the buttons do not stay disabled after an error.
    if (guard)
        setBusy(false);
}

// Asks for the time spent and has three outcomes: no value when the user cancels, an empty string
// when the time is skipped, and the trimmed input on confirmation. Confirming an empty field is
// therefore the same as skipping.
QCoro::Task<std::optional<QString>> TaskDetailScreen::askMinutes()
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host || !m_page)
        co_return std::nullopt;
    const qint64 actual = m_page->task.actualMinutes;
    const qint64 estimated = m_page->task.estimatedMinutes;
    // Recorded time wins over the estimate, and zero counts as unknown. Actual 45 and estimated 60
    // give "45", actual 0 and estimated 60 give "60", and with both at 0 the field starts empty.
    const QString prefill = actual > 0      ? QString::number(actual)
                            : estimated > 0 ? QString::number(estimated)
                                            : QString();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("task_complete_dialog"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(10);
    auto *title = new QLabel;
    title->setPixmap(KIcons::pixmap(QStringLiteral("check_circle"), 22, taskspal::kSuccess,
                                    devicePixelRatioF()));
    layout->addWidget(
        task_detail::row({title, task_detail::text(label("complete"), tasks_type::kAskMinutesBoldPx,
                                                   QFont::Bold, taskspal::kDark, false)}));
    layout->addWidget(task_detail::text(label("complete_body"), tasks_type::kAskMinutesNormalPx,
                                        QFont::Normal, taskspal::kMuted));
    layout->addWidget(task_detail::text(label("complete_time"), tasks_type::kAskMinutesBoldPx2,
                                        QFont::Bold, taskspal::kDark));
    auto *input = new QLineEdit(prefill);
    input->setObjectName(QStringLiteral("task_complete_minutes"));
    layout->addWidget(task_detail::row(
        {input, task_detail::text(label("minutes"), tasks_type::kAskMinutesNormalPx2, QFont::Normal,
                                  taskspal::kMuted, false)}));
    layout->addWidget(task_detail::text(label("complete_time_hint"),
                                        tasks_type::kAskMinutesNormalPx3, QFont::Normal,
                                        taskspal::kMuted));
    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("task_complete_cancel"));
    cancel->setProperty("kind", "text");
    auto *skip = new QPushButton(label("complete_time_skip"));
    skip->setObjectName(QStringLiteral("task_complete_skip"));
    skip->setProperty("kind", "outlined");
    auto *ok = new QPushButton(label("complete"));
    ok->setObjectName(QStringLiteral("task_complete_ok"));
    ok->setMinimumHeight(40);
    ok->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;}")
                          .arg(taskspal::kSuccess.name(), KRole::kOnAccent.name()));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(skip);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // Cancel closes with no value at all, whereas skip closes with an empty string. complete
    // relies on this difference: the first stops it, the second still completes the task.
    connect(cancel, &QPushButton::clicked, box, [box] { KOverlayHost::close(box, std::nullopt); });
    connect(skip, &QPushButton::clicked, box, [box] { KOverlayHost::close(box, QString()); });
    connect(ok, &QPushButton::clicked, box,
            [box, input] { KOverlayHost::close(box, input->text().trimmed()); });
    KOverlayOptions options;
    options.objectName = QStringLiteral("task_complete");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(box, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // A missing result and an invalid variant both count as cancelled. A variant holding an empty
    // string is valid, so skipping passes this test.
    if (!result || !result->isValid())
        co_return std::nullopt;
    co_return result->toString();
}

// Asks for the minutes and then posts the completion. The busy flag is not yet set while the
// dialog is open; post sets it once there is something to send.
QCoro::Task<void> TaskDetailScreen::complete()
{
    QPointer<TaskDetailScreen> guard(this);
    if (m_busy)
        co_return;
    QCoro::Task<std::optional<QString>> asking = askMinutes();
    const std::optional<QString> minutes = co_await std::move(asking);
    // The dialog may outlast the screen, so the guard is tested before `post` is called on it.
    if (!guard || !minutes)
        co_return;
    kjson::Object fields;
    fields["action"] = "complete_task";
    // Sent as a string, so a skipped time goes out as an empty value and not as 0.
    fields["actual_minutes"] = kjson::jstr(*minutes);
    QCoro::Task<void> posting = post(std::move(fields));
    co_await std::move(posting);
}

// Fetches the editor's form first and opens it in the app if the server has one for this task. If
// not, the web page for editing is opened instead. The form is fetched beforehand so that this
// choice is made before anything opens.
QCoro::Task<void> TaskDetailScreen::edit()
{
    QPointer<TaskDetailScreen> guard(this);
    if (m_busy || !m_page)
        co_return;
    // Copied before the first wait, because a quiet reload may replace m_page while the request is
    // running.
    const QString editUrl = m_page->editUrl;
    // Held until the form has been closed again, so the task cannot be completed or commented on
    // from this screen in the meantime.
    setBusy(true);
    kjson::Object query;
    query["id"] = m_id;
    QCoro::Task<kjson::Object> call =
        KApi::instance().get(area::tasks::endpoints::kTaskEditorPage.url(), query);
    // kAttempt turns a thrown failure into a value, so the cases can be told apart below with
    // plain conditions.
    const KOutcome<kjson::Object> form = co_await kAttempt(std::move(call));
    if (!guard)
        co_return;
    if (form) {
        const kjson::Object loaded = *form;
        KGuidedFormRequest request;
        request.path = QStringLiteral("/api/mobile/brisel/v1/task_editor_page.php");
        request.query = query;
        // The form gets the answer already at hand in place of a second request. The lambda keeps
        // its own copy, so it does not depend on this coroutine's locals.
        request.loadData = [loaded] { return task_detail::fetchedAnswer(loaded); };
        QCoro::Task<bool> opening = kOpenGuidedForm(std::move(request));
        const bool saved = co_await std::move(opening);
        // Closing the form without saving changes nothing on the server through it, so the page is
        // reloaded only after a save.
        if (guard && saved) {
            QCoro::Task<void> reloading = reloadAndWait();
            co_await std::move(reloading);
        }
    } else if (const KApiError *refusal = form.failureAs<KApiError>()) {
        // The server names a task it has no native editor for in the answer's "code".
        const bool unsupported = refusal->code() == u"unsupported_task" ||
                                 kjson::str(refusal->body(), "code") == u"unsupported_task";
        // The code is tested before the status 403, so a refusal with status 403 and the code
        // "unsupported_task" still opens the web page. A 403 without that code gives the
        // "forbidden" message, and a 500 the general one.
        if (refusal->status() == 404 || unsupported)
            kOpenWeb(editUrl);
        else if (refusal->status() == 403)
            KSnackBar::show(this, S::t(QStringLiteral("common_forbidden")));
        else
            KSnackBar::show(this, S::t(QStringLiteral("common_error")));
    } else {
        // Reached when the failure is not an API error, so there is no status or code to go by.
        KSnackBar::show(this, S::t(QStringLiteral("common_error")));
    }
    if (guard)
        setBusy(false);
}
