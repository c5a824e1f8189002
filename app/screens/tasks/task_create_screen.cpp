/*
 * Shows the form for a new task and posts it. A load fetches the captions, choices and starting
 * values; from then on the choices live in the input member, and the form is redrawn from it when
 * a change affects its look. The three text fields are long-lived, move from one content tree to
 * the next and are read on submit. Picking a date or person and saving are coroutines that check a
 * guarded pointer after their wait, because the screen may be gone by then. A successful save pops
 * the screen with the new task's id.
 */
#include "screens/tasks/task_create_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/media.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "screens/tasks/model/endpoints.h"
#include "screens/tasks/task_boxes.h"
#include "screens/tasks/tasks_palette.h"
#include "screens/tasks/tasks_type.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace task_create {

// Plain text, because the captions come from the server's answer and are not to be read as markup.
KKitLabel *captionLabel(const QString &text, bool required = false)
{
    auto *l = new KKitLabel(text + (required ? QStringLiteral(" *") : QString()),
                            tasks_type::kCaptionLabelDemiBoldPx, QFont::DemiBold, taskspal::kDark);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

KKitLabel *hint(const QString &text)
{
    auto *l = new KKitLabel(text, tasks_type::kHintNormalPx, QFont::Normal, taskspal::kMuted);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// Draws an 8-pixel disc in the middle of a 16-pixel square, with 4 pixels free on each side. The
// transparent fill comes first because a new pixmap's contents are undefined.
QIcon dot(QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(4, 4, 8, 8));
    return QIcon(pixmap);
}

// Both looks leave the same room around the text, so selecting a chip does not shift it: 2 of
// border and 5 of padding equal 1 and 6 vertically, and 2 and 12 equal 1 and 13 sideways.
QString chipSheet(QColor colour, bool selected)
{
    // The first arg call fills %1 and %2 together; the next one takes the lowest number left, %3,
    // although that stands first in the text. HexArgb is needed because a plain name() drops the
    // alpha.
    if (selected)
        return QStringLiteral("QPushButton{min-height:0px;font-size:%3px;background:%1;color:%2;"
                              "border:2px solid %2;"
                              "border-radius:15px;padding:5px 12px;font-weight:700;}")
            .arg(taskspal::withAlpha(colour, 0.12).name(QColor::HexArgb), colour.name())
            .arg(tasks_type::kCreateChipCssPx);
    return QStringLiteral("QPushButton{min-height:0px;font-size:%4px;background:%1;color:%2;border:"
                          "1px solid %3;"
                          "border-radius:15px;padding:6px 13px;font-weight:600;}")
        .arg(taskspal::kChipIdle.bg.name(), taskspal::kChipIdle.fg.name(),
             taskspal::kChipIdle.line.name())
        .arg(tasks_type::kCreateChipCssPx);
}

QWidget *column(const QList<QWidget *> &widgets, int spacing = 6)
{
    return tasksColumn(widgets, spacing);
}

// A button dressed as an input field. `placeholder` just mutes the colour; the caller passes the
// text to show in either case.
QPushButton *fieldButton(const QString &name, const QString &text, bool placeholder,
                         const QString &icon)
{
    auto *button = new QPushButton(KIcons::named(icon, taskspal::kMuted), text);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // The four strings fill %1 to %4 in one pass, which leaves %5 for the font size.
    button->setStyleSheet(
        QStringLiteral(
            "QPushButton{min-height:0px;font-size:%5px;text-align:left;background:%1;color:%2;"
            "border:1px solid %3;border-radius:%4px;"
            "padding:9px 12px;}")
            .arg(taskspal::kCard.name(), (placeholder ? taskspal::kMuted : taskspal::kDark).name(),
                 taskspal::kChipIdle.line.name(), QString::number(KTheme::kRadiusControl))
            .arg(tasks_type::kCreateFieldButtonCssPx));
    return button;
}

} // namespace task_create

TaskCreateScreen::TaskCreateScreen(QString scope, QWidget *parent)
    : KScreen(parent), m_openedScope(std::move(scope))
{
    setObjectName(QStringLiteral("TaskCreateScreen"));
    // Copied from the member because the parameter has been moved from. The two then part ways:
    // this one follows the chips, while the opened scope stays as given and is what a load sends.
    m_input.scope = m_openedScope;
    m_frame = kScreenFrame(this, QStringLiteral("task_form"));
    // The text fields are made once here and hidden until a redraw places them. Built during the
    // redraw, they would lose the typed text with each click on a chip.
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("task_title"));
    m_title->hide();
    m_estimate = new QLineEdit(this);
    m_estimate->setObjectName(QStringLiteral("task_estimated"));
    // An empty text counts as intermediate for the validator, so the estimate can be left blank
    // and submit then stores "".
    m_estimate->setValidator(new QIntValidator(0, 1000000, m_estimate));
    m_estimate->hide();
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("task_description"));
    m_description->hide();
}

TaskCreateScreen::~TaskCreateScreen() = default;

// Gives "" until a page has loaded, so callers need no check of their own.
QString TaskCreateScreen::caption(std::string_view key) const
{
    return m_page ? m_page->caption(key) : QString();
}

QCoro::Task<void> TaskCreateScreen::load(KLoadTicket ticket)
{
    m_frame.showLoading();
    kjson::Object query;
    query["task_scope"] = kjson::jstr(m_openedScope);
    QCoro::Task<kjson::Object> call =
        KApi::instance().get(area::tasks::endpoints::kTaskCreate.url(), query);
    kjson::Object answer = co_await std::move(call);
    // A load that has been overtaken stops here, before it can overwrite the choices made since.
    if (!ticket)
        co_return;
    tasks::TaskCreatePage page = tasks::TaskCreatePage::fromJson(answer);
    // These three take the server's values on each load, while the scope, due date, people,
    // department and recurrence keep what was chosen. They are read before the page is moved into
    // the member.
    m_input.status = page.status;
    m_input.priority = page.priority;
    m_input.start = page.start;
    m_page = std::move(page);
    loadCycle().setHasContent(true);
    rebuild();
}

// Redraws because the scope decides the help line, the people panel and the department field.
// People and department are not cleared, so they show again when the scope goes back to official.
void TaskCreateScreen::setScope(const QString &scope)
{
    m_input.scope = scope;
    rebuild();
}

void TaskCreateScreen::setStatus(const QString &value)
{
    m_input.status = value;
    rebuild();
}

void TaskCreateScreen::setPriority(const QString &value)
{
    m_input.priority = value;
    rebuild();
}

// No redraw here or for the recurrence: the combo box already shows the choice, and the next
// redraw finds it again by its value.
void TaskCreateScreen::setDepartment(const QString &value)
{
    m_input.department = value;
}

void TaskCreateScreen::setRecurrence(const QString &value)
{
    m_input.recurrence = value;
}

void TaskCreateScreen::setResponsible(const tasks::TaskAssignee &person)
{
    m_input.responsible = person;
    rebuild();
}

void TaskCreateScreen::addSecondary(const tasks::TaskAssignee &person)
{
    // Redraws only if taskAddSecondary returns true, so a person it does not add leaves the form
    // as it is.
    if (tasks::taskAddSecondary(m_input.secondary, person))
        rebuild();
}

// Removes the first match and returns at once, as the loop's index no longer fits the shortened
// list. An unknown id changes nothing and causes no redraw.
void TaskCreateScreen::removeSecondary(const QString &id)
{
    for (qsizetype i = 0; i < m_input.secondary.size(); ++i) {
        if (m_input.secondary[i].id == id) {
            m_input.secondary.removeAt(i);
            rebuild();
            return;
        }
    }
}

// Marks the option whose value equals `current`; with no match none is marked. The buttons form no
// exclusive group, so the mark moves only because `choose` leads to a redraw with the new value.
QWidget *TaskCreateScreen::chips(const QString &name, const QList<tasks::TaskChoice> &options,
                                 const QString &current, bool dots,
                                 std::function<void(const QString &)> choose)
{
    auto *host = new QWidget;
    host->setObjectName(name);
    auto *flow = new KFlowLayout(host, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const tasks::TaskChoice &option : options) {
        const QString value = option.value;
        const QColor colour = taskspal::chipColour(option.color);
        const bool selected = value == current;
        auto *chip = new QPushButton(option.label);
        // The name joins the group and the value: "task_scope" with the value "official" gives
        // "task_scope_official".
        chip->setObjectName(name + QStringLiteral("_") + value);
        chip->setCheckable(true);
        chip->setChecked(selected);
        chip->setCursor(Qt::PointingHandCursor);
        if (dots)
            chip->setIcon(task_create::dot(colour));
        chip->setStyleSheet(task_create::chipSheet(colour, selected));
        chip->setFixedHeight(34);
        // Both captures are copies, because `option` and the parameters are gone when the click
        // comes.
        connect(chip, &QPushButton::clicked, this, [choose, value] { choose(value); });
        flow->addWidget(chip);
    }
    return host;
}

// Shows the stored value as readable text, muted while it is empty. The click passes on just the
// `due` flag, and pickDateTime reads the value of that moment from the input.
QWidget *TaskCreateScreen::dateField(const QString &name, std::string_view captionKey,
                                     const QString &value, bool due)
{
    QPushButton *button = task_create::fieldButton(name, tasks::taskDateText(value),
                                                   value.isEmpty(), QStringLiteral("event"));
    connect(button, &QPushButton::clicked, this,
            [this, due] { kDetach(pickDateTime(due), QStringLiteral("picking a task date")); });
    return task_create::column({task_create::captionLabel(caption(captionKey)), button});
}

QWidget *TaskCreateScreen::peoplePanel()
{
    const QString name = m_input.responsible ? m_input.responsible->name : QString();
    QPushButton *field =
        task_create::fieldButton(QStringLiteral("task_responsible"),
                                 name.isEmpty() ? caption("responsible_placeholder") : name,
                                 name.isEmpty(), QStringLiteral("search"));
    // Guarded, because the screen may be destroyed while the sheet is open; the add button below
    // uses the same pointer.
    QPointer<TaskCreateScreen> self(this);
    connect(field, &QPushButton::clicked, this, [self] {
        // The inner lambda captures nothing and takes the pointer as a parameter. A coroutine
        // keeps its parameters in its own frame, but captures live in the lambda object, a
        // temporary that is gone once this statement ends.
        kDetach(
            [](QPointer<TaskCreateScreen> screen) -> QCoro::Task<void> {
                QCoro::Task<std::optional<tasks::TaskAssignee>> asking = screen->pickPerson();
                const std::optional<tasks::TaskAssignee> person = co_await std::move(asking);
                // Checked after the wait: the screen may have closed, and an empty person means
                // that nobody was chosen.
                if (screen && person)
                    screen->setResponsible(*person);
            }(self),
            QStringLiteral("picking the responsible person"));
    });
    auto *secondary = new QWidget;
    secondary->setObjectName(QStringLiteral("task_secondary"));
    auto *flow = new KFlowLayout(secondary, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const tasks::TaskAssignee &person : std::as_const(m_input.secondary)) {
        // A copy for the click handler, since `person` refers to an entry that the removal itself
        // deletes.
        const QString id = person.id;
        auto *chip = new QPushButton(KIcons::named(QStringLiteral("close"), taskspal::kOfficial),
                                     person.name);
        chip->setObjectName(QStringLiteral("task_secondary_") + id);
        // Mirrors the button so that the closing icon stands to the right of the name.
        chip->setLayoutDirection(Qt::RightToLeft);
        chip->setStyleSheet(task_create::chipSheet(taskspal::kOfficial, true));
        chip->setFixedHeight(34);
        connect(chip, &QPushButton::clicked, this, [this, id] { removeSecondary(id); });
        flow->addWidget(chip);
    }
    auto *add = new QPushButton(KIcons::named(QStringLiteral("add"), taskspal::kChipIdle.fg),
                                caption("secondary_placeholder"));
    add->setObjectName(QStringLiteral("task_secondary_add"));
    add->setStyleSheet(task_create::chipSheet(taskspal::kChipIdle.fg, false));
    add->setFixedHeight(34);
    connect(add, &QPushButton::clicked, this, [self] {
        kDetach(
            [](QPointer<TaskCreateScreen> screen) -> QCoro::Task<void> {
                QCoro::Task<std::optional<tasks::TaskAssignee>> asking = screen->pickPerson();
                const std::optional<tasks::TaskAssignee> person = co_await std::move(asking);
                if (screen && person)
                    screen->addSecondary(*person);
            }(self),
            QStringLiteral("picking a secondary person"));
    });
    flow->addWidget(add);
    KPanelParams params;
    params.title = caption("people");
    params.icon = KIcons::named(QStringLiteral("groups"), taskspal::kOfficial);
    params.child = task_create::column({task_create::captionLabel(caption("responsible"), true),
                                        field, task_create::captionLabel(caption("secondary")),
                                        task_create::hint(caption("secondary_help")), secondary},
                                       8);
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("task_people"));
    return panel;
}

// Reads the page without a check, so it may be called only once one has loaded; rebuild makes sure
// of that.
QWidget *TaskCreateScreen::schedulePanel()
{
    const bool official = m_input.scope == u"official";
    QList<QWidget *> parts{dateField(QStringLiteral("task_start"), "start", m_input.start, false),
                           dateField(QStringLiteral("task_due"), "due", m_input.due, true)};
    if (official) {
        auto *department = new QComboBox;
        department->setObjectName(QStringLiteral("task_department"));
        // The first entry carries an empty value, so choosing it sets the department back to none.
        department->addItem(caption("optional"), QString());
        for (const QString &name : std::as_const(m_page->departments))
            department->addItem(name, name);
        // findData gives -1 for a value that is not in the list, and the max turns that into the
        // first entry instead of a blank box.
        department->setCurrentIndex(std::max(0, department->findData(m_input.department)));
        // `activated` fires when the user picks an entry, not on setCurrentIndex, so restoring the
        // choice does not write back to the input.
        connect(department, &QComboBox::activated, this, [this, department](int index) {
            setDepartment(department->itemData(index).toString());
        });
        parts.append(
            task_create::column({task_create::captionLabel(caption("department")), department}));
    }
    auto *recurrence = new QComboBox;
    recurrence->setObjectName(QStringLiteral("task_recurrence"));
    for (const tasks::TaskChoice &option : std::as_const(m_page->recurrences))
        recurrence->addItem(option.label, option.value);
    recurrence->setCurrentIndex(std::max(0, recurrence->findData(m_input.recurrence)));
    connect(recurrence, &QComboBox::activated, this, [this, recurrence](int index) {
        setRecurrence(recurrence->itemData(index).toString());
    });
    parts.append(
        task_create::column({task_create::captionLabel(caption("recurrence")), recurrence}));
    KPanelParams params;
    params.title = caption("schedule");
    params.icon = KIcons::named(QStringLiteral("calendar_month"), taskspal::kOfficial);
    params.child = task_create::column(parts, 12);
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("task_schedule"));
    return panel;
}

void TaskCreateScreen::rebuild()
{
    // A setter may run before a page has loaded. There are no captions or choices to draw yet, and
    // the load redraws by itself.
    if (!m_page)
        return;
    const tasks::TaskCreatePage &data = *m_page;
    m_frame.bar->setTitle(data.title);
    // Qt deletes children with their parent, so the text fields return to the screen before the
    // old content is replaced. They keep their text that way.
    for (QWidget *input : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_estimate),
                           static_cast<QWidget *>(m_description)}) {
        input->setParent(this);
        input->hide();
    }
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("task_form"));
    auto *page = new QVBoxLayout(content);
    page->setContentsMargins(14, 14, 14, 24);
    page->setSpacing(KTheme::kSpaceM);
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("add"), KRole::kOnAccent);
    hero.title = data.title;
    hero.subtitle = data.subtitle;
    hero.accent = taskspal::kOfficial;
    page->addWidget(new KPageHero(hero));

    // The main panel.
    const QString help = data.scopeHelp(m_input.scope);
    m_title->setPlaceholderText(QString());
    m_estimate->setPlaceholderText(caption("estimated_placeholder"));
    m_description->setPlaceholderText(caption("optional"));
    // Between 3 and 8 lines of the screen's font plus 16 pixels: a line spacing of 20 gives 76 to
    // 176.
    m_description->setMinimumHeight(3 * fontMetrics().lineSpacing() + 16);
    m_description->setMaximumHeight(8 * fontMetrics().lineSpacing() + 16);
    auto *estimateRow = new QWidget;
    auto *estimateLayout = new QHBoxLayout(estimateRow);
    estimateLayout->setContentsMargins(0, 0, 0, 0);
    estimateLayout->addWidget(m_estimate, 1);
    estimateLayout->addWidget(task_create::hint(caption("minutes")));
    // The fields were hidden explicitly above, and adding them to a layout does not undo that.
    for (QWidget *input : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_estimate),
                           static_cast<QWidget *>(m_description)})
        input->show();
    KPanelParams main;
    main.child = task_create::column(
        {task_create::captionLabel(caption("scope")),
         chips(QStringLiteral("task_scope"), data.scopes, m_input.scope, false,
               [this](const QString &v) { setScope(v); }),
         task_create::hint(help), task_create::captionLabel(caption("name"), true), m_title,
         task_create::captionLabel(caption("status")),
         chips(QStringLiteral("task_status"), data.statuses, m_input.status, false,
               [this](const QString &v) { setStatus(v); }),
         task_create::captionLabel(caption("priority")),
         chips(QStringLiteral("task_priority"), data.priorities, m_input.priority, true,
               [this](const QString &v) { setPriority(v); }),
         task_create::captionLabel(caption("estimated")),
         task_create::hint(caption("estimated_help")), estimateRow,
         task_create::captionLabel(caption("description")), m_description},
        8);
    page->addWidget(new KPanel(main));
    if (m_input.scope == u"official")
        page->addWidget(peoplePanel());
    page->addWidget(schedulePanel());

    // Each redraw makes a new button, and the member then points to the latest one.
    m_submit = new QPushButton(KIcons::named(QStringLiteral("check"), KRole::kOnAccent),
                               caption("submit"));
    m_submit->setObjectName(QStringLiteral("task_submit"));
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setStyleSheet(
        QStringLiteral(
            "QPushButton{min-height:0px;font-size:%5px;background:%1;color:%2;border:none;"
            "border-radius:%3px;padding:12px;font-weight:700;}"
            "QPushButton:disabled{background:%4;}")
            .arg(taskspal::kOfficial.name(), KRole::kOnAccent.name(),
                 QString::number(KTheme::kRadiusControl),
                 taskspal::withAlpha(taskspal::kOfficial, 0.6).name(QColor::HexArgb))
            .arg(tasks_type::kCreateSubmitCssPx));
    connect(m_submit, &QPushButton::clicked, this,
            [this] { kDetach(submit(), QStringLiteral("saving a task")); });
    page->addWidget(m_submit);
    page->addStretch(1);
    // Gives the new button the state of a save that may be running. Without it, a redraw during
    // the wait, such as after a date pick, would offer an enabled button.
    setSaving(m_saving);
    m_frame.showContent(content);
    BriselWorkHabits::instance().ready(this, HabitPage::taskForm);
}

// The flag is set even when there is no button yet; the next redraw applies it.
void TaskCreateScreen::setSaving(bool saving)
{
    m_saving = saving;
    if (!m_submit)
        return;
    m_submit->setEnabled(!saving);
    m_submit->setText(saving ? QStringLiteral("…") : caption("submit"));
}

QCoro::Task<void> TaskCreateScreen::pickDateTime(bool due)
{
    QPointer<TaskCreateScreen> guard(this);
    const QString current = due ? m_input.due : m_input.start;
    // An empty or unreadable value gives nothing here, and the picker then opens on the current
    // moment.
    const std::optional<QDateTime> read = tasks::taskDateRead(current);
    const QDateTime from = read ? *read : QDateTime::currentDateTime();
    const QDate today = QDate::currentDate();
    KDatePickerOptions options;
    // The first day must not lie after the last, as std::clamp needs ordered bounds. Only the day
    // is clamped; the time passed to the picker stays that of the stored value.
    options.minimum = tasks::taskPickFirst(today);
    options.maximum = tasks::taskPickLast(today);
    // A value outside the range opens on the nearest allowed day.
    options.initial = std::clamp(from.date(), options.minimum, options.maximum);
    options.objectName = QStringLiteral("task-date-picker");
    QCoro::Task<std::optional<QDateTime>> asked =
        kPickMoment(this, std::move(options), from.time());
    const std::optional<QDateTime> moment = co_await std::move(asked);
    // The guard is tested before any member is touched. A dismissed picker leaves the stored date
    // as it was.
    if (!guard || !moment)
        co_return;
    (due ? m_input.due : m_input.start) = tasks::taskDateValue(moment->date(), moment->time());
    rebuild();
}

// Gives the chosen person, or nothing when there is no overlay host, no page is loaded, the sheet
// is dismissed or the screen is gone.
QCoro::Task<std::optional<tasks::TaskAssignee>> TaskCreateScreen::pickPerson()
{
    QPointer<TaskCreateScreen> guard(this);
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host || !m_page)
        co_return std::nullopt;
    // A copy of the list, so the positions stored in the rows still fit after the wait even if a
    // reload has replaced the page.
    const QList<tasks::TaskAssignee> assignees = m_page->assignees;
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("task_people_sheet"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(14, 14, 14, 14);
    auto *search = new KSearchField(caption("responsible_placeholder"), true);
    search->setObjectName(QStringLiteral("task_people_search"));
    layout->addWidget(search);
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("task_people_list"));
    list->setFrameShape(QFrame::NoFrame);
    list->setIconSize(QSize(32, 32));
    layout->addWidget(list, 1);
    const auto fill = [list, assignees](const QString &text) {
        list->clear();
        for (const qsizetype at : tasks::taskPeopleMatching(assignees, text)) {
            const tasks::TaskAssignee &person = assignees[at];
            const QString &sub = person.sub;
            auto *item = new QListWidgetItem(
                person.name + (sub.isEmpty() ? QString() : QStringLiteral("\n") + sub));
            // The position in the full list, not the row number: if the search matches positions 2
            // and 5, the second row carries 5.
            item->setData(Qt::UserRole, qlonglong(at));
            // The person's initial on the pale blue ground.
            QPixmap pixmap(64, 64);
            // Twice the list's icon size of 32, so the picture is scaled down rather than up and
            // stays sharp on dense screens.
            pixmap.fill(Qt::transparent);
            {
                // The inner block ends the painter before the pixmap is handed to the icon.
                QPainter p(&pixmap);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(taskspal::kPersonFill);
                p.drawEllipse(0, 0, 64, 64);
                QFont f = p.font();
                f.setPixelSize(tasks_type::kPickPersonPx);
                f.setBold(true);
                p.setFont(f);
                p.setPen(taskspal::kOfficial);
                p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, tasks::taskInitial(person.name));
            }
            item->setIcon(QIcon(pixmap));
            list->addItem(item);
        }
    };
    // Without this first call with an empty search the sheet would open with no rows.
    fill(QString());
    // The list is the context object, so the connection ends with it and the lambda cannot run on
    // a deleted list.
    connect(search, &KSearchField::changed, list, fill);
    connect(search, &KSearchField::submitted, list, fill);
    // Closes the sheet with the row's position, which the wait below receives as its result.
    connect(list, &QListWidget::itemClicked, sheet, [sheet](QListWidgetItem *item) {
        KOverlayHost::close(sheet, item->data(Qt::UserRole));
    });
    KOverlayOptions options;
    options.heightFactor = 0.75;
    options.surface = KRole::kSurface;
    QCoro::Task<std::optional<QVariant>> showing = host->showSheet(sheet, options);
    const std::optional<QVariant> result = co_await std::move(showing);
    if (!guard || !result || !result->isValid())
        co_return std::nullopt;
    bool read = false;
    // The position is checked before it is used as an index: with 3 people only 0 to 2 pass, and a
    // value that is no number gives nobody.
    const qlonglong at = result->toLongLong(&read);
    if (!read || at < 0 || at >= assignees.size())
        co_return std::nullopt;
    co_return assignees[qsizetype(at)];
}

QCoro::Task<void> TaskCreateScreen::submit()
{
    QPointer<TaskCreateScreen> guard(this);
    // Keeps a second call from posting the same task again while the first one waits.
    if (m_saving)
        co_return;
    // The trim serves the check alone: a title of mere spaces is refused, while any other is
    // stored as typed.
    if (m_title->text().trimmed().isEmpty()) {
        KSnackBar::show(this, S::t(QStringLiteral("common_required")), taskspal::kFailure);
        co_return;
    }
    // Typing does not update the input, so the three text fields are read at this point.
    m_input.title = m_title->text();
    m_input.description = m_description->toPlainText();
    m_input.estimatedMinutes = m_estimate->text();
    setSaving(true);
    // Built before the wait, so changes made to the form meanwhile do not enter this request.
    kjson::Value body(tasks::taskCreateBody(m_input));
    QCoro::Task<kjson::Object> pending =
        KApi::instance().post(area::tasks::endpoints::kTaskCreate.url(), body);
    // kAttempt hands a failure back as a value, so the saving state below is reset after a refusal
    // as well as after a success.
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(pending));
    if (!guard)
        co_return;
    setSaving(false);
    if (!answer) {
        // A KApiError brings its own message, any other failure gets the general one. The screen
        // stays open with everything entered, so the save can be tried again.
        const KApiError *refusal = answer.failureAs<KApiError>();
        KSnackBar::show(this, refusal ? refusal->message() : S::t(QStringLiteral("common_error")),
                        taskspal::kFailure);
        co_return;
    }
    BriselWorkHabits::instance().collector().action(HabitAction::saveTask, HabitPage::taskForm);
    const QString message = kjson::str(*answer, "message");
    KSnackBar::show(this, message.isEmpty() ? S::t(QStringLiteral("common_saved")) : message,
                    taskspal::kSuccess);
    const qint64 id = tasks::taskCreatedId(*answer);
    // Popping comes last, as the screen may go away with it. The id travels as the screen's
    // result.
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant::fromValue(id));
}
