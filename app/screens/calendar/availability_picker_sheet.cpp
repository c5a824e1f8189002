/*
 * Lets the user pick people and resources on four tabs and closes with the choice, or with nothing
 * on cancel. The truth is held in two ordered lists without duplicates, m_users and m_res; the
 * check boxes are a picture of them. A click changes a row's box, the model's change handler
 * updates the list, and syncChecks redraws the other boxes, with m_syncing set so that the redraw
 * is not taken for clicks. Typing filters the loaded people at once and, after a pause, asks the
 * server, whose answer replaces the list shown. Saved teams live in the device's preferences and
 * are written before the sheet shows the change.
 */
#include "screens/calendar/availability_picker_sheet.h"

#include "core/detach.h"
#include "core/prefs.h"
#include "core/timers.h"
#include "screens/calendar/calendar_availability_screen.h"
#include "screens/calendar/calendar_type.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcAvPicker, "brisel.calendar.picker")

namespace {

// Carries a department's member ids on its row, so that toggling and syncing work from the row
// without looking the department up again.
constexpr int kAvPickRoleMembers = Qt::UserRole + 2;

// The label has no parent yet; the layout or page stack it is added to takes it over. Plain text
// keeps any markup in the string from being interpreted.
QLabel *avPickGrey(const QString &text, const QString &key)
{
    auto *label = new QLabel(text);
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; padding: 24px; }").arg(KTheme::kMuted.name()));
    return label;
}

/// A row that shows a check box; the list toggles it on a click anywhere on the row (the box
/// itself does not toggle, or a click on it would count twice).
void avPickCheckRow(QStandardItem *item)
{
    item->setFlags(Qt::ItemIsEnabled);
    // Having this role set is what draws the box, and it is also what the list's click handler
    // tests before it toggles a row.
    item->setData(Qt::Unchecked, Qt::CheckStateRole);
}

/// Adds `value` to the insertion-ordered `set` (once) or removes it.
template <typename T>
void avPickToggle(QList<T> &set, const T &value, bool on)
{
    // A value that is switched off and on again moves to the end: 4 toggled twice in [4, 9] gives
    // [9, 4].
    if (!on)
        set.removeAll(value);
    else if (!set.contains(value))
        set.append(value);
}

/// The picker lists' rows, drawn as the styled delegate draws them, keeping each row's measured
/// size: a list whose rows differ in height measures every shown row again when a filter hides
/// or shows rows, and the people list holds thousands. A size is kept per text and is used only
/// while the row's check box, icon and font are the ones it was measured with and the list's
/// font and style are unchanged; rows that wrap are measured every time. The kept sizes are
/// dropped when the list's rows are removed or replaced.
class AvPickRowDelegate final : public QStyledItemDelegate {
public:
    AvPickRowDelegate(QAbstractItemView *view, QAbstractItemModel *model)
        : QStyledItemDelegate(view)
    {
        // Clearing a QStandardItemModel resets it, so a rebuild of the people list arrives here
        // and starts with no kept sizes.
        connect(model, &QAbstractItemModel::modelReset, this, [this] { m_sizes.clear(); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { m_sizes.clear(); });
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override
    {
        // A size set on the row itself wins over any measuring.
        if (const QVariant given = index.data(Qt::SizeHintRole); given.isValid())
            return given.toSize();
        QStyleOptionViewItem item = option;
        // Fills in the row's text, icon, check state and own font; the comparisons below depend on
        // these values.
        initStyleOption(&item, index);
        const QWidget *widget = option.widget;
        const QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
        const auto measure = [&] {
            return style->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), widget);
        };
        // The height of a wrapped row depends on the width available, and a row with its own font
        // is not covered by m_font. Neither can be found again by text alone.
        if ((item.features & QStyleOptionViewItem::WrapText) || item.font != option.font)
            return measure();
        // The whole store belongs to one style and one font, so a change of either empties it
        // before the look-up.
        if (style != m_style || option.font != m_font) {
            m_sizes.clear();
            m_style = style;
            m_font = option.font;
        }
        // The size is left empty here because sameShape does not compare it.
        const Kept shape{
            int(item.features), item.checkState, item.decorationSize, item.icon.cacheKey(), {}};
        // There is one entry per text. Two rows with the same text but different icons, or one row
        // after its box is toggled, miss here, are measured and replace the entry.
        const auto kept = m_sizes.constFind(item.text);
        if (kept != m_sizes.cend() && kept->sameShape(shape))
            return kept->size;
        Kept fresh = shape;
        fresh.size = measure();
        m_sizes.insert(item.text, fresh);
        return fresh.size;
    }

private:
    struct Kept {
        int features = 0;
        Qt::CheckState check = Qt::Unchecked;
        QSize decoration;
        qint64 icon = 0;
        QSize size;
        [[nodiscard]] bool sameShape(const Kept &other) const
        {
            return features == other.features && check == other.check &&
                   decoration == other.decoration && icon == other.icon;
        }
    };
    // Mutable because sizeHint is const and yet has to remember what it measured.
    mutable QHash<QString, Kept> m_sizes;
    mutable const QStyle *m_style = nullptr;
    mutable QFont m_font;
};

QString avPickTwoLines(const QString &title, const QString &subtitle)
{
    return subtitle.isEmpty() ? title : title + u'\n' + subtitle;
}

} // namespace

// ---- saved teams

QList<kjson::Object> AvailabilityTeamStore::load()
{
    // With no store, no saved text, unreadable JSON or JSON that is not an array, the result is an
    // empty list, so the sheet still opens and just shows no teams.
    if (!KPrefs::hasInstance())
        return {};
    const std::optional<QString> text = KPrefs::instance().getString(QString::fromLatin1(kKey));
    if (!text || text->trimmed().isEmpty())
        return {};
    const std::optional<kjson::Value> parsed = kjson::parse(text->toUtf8());
    if (!parsed || !parsed->is_array())
        return {};
    return kjson::objects(&*parsed);
}

// Replaces the whole saved list; there is no write for a single team. The list is taken by value
// because the coroutine may still be running after the caller's own list is gone.
QCoro::Task<void> AvailabilityTeamStore::save(QList<kjson::Object> teams)
{
    // Unlike load, a missing store is an error here: the exception reaches whoever awaits the
    // task, and storeTeams turns it into a message.
    if (!KPrefs::hasInstance())
        throw std::runtime_error("no preferences store");
    kjson::Array array;
    for (const kjson::Object &team : teams)
        array.push_back(team);
    const QString text = QString::fromUtf8(kjson::serialize(kjson::Value(std::move(array))));
    co_await KPrefs::instance().setStringWritten(QString::fromLatin1(kKey), text);
}

// ---- sheet

AvailabilityPickerSheet::AvailabilityPickerSheet(kjson::Object picker, QList<qint64> users,
                                                 QStringList resources, QString lang,
                                                 QWidget *parent)
    : QWidget(parent), m_picker(AvailabilityPickerPage::fromJson(picker)), m_lang(std::move(lang))
{
    setObjectName(QStringLiteral("av-picker"));
    // m_haystacks runs parallel to m_picker.people: the same index means the same person. The
    // filters rely on this, so neither list may be reordered or changed alone.
    m_haystacks.reserve(m_picker.people.size());
    for (const AvailabilityPickPerson &person : std::as_const(m_picker.people))
        m_haystacks.append(person.haystack());
    // Duplicates are dropped and the order kept: [3, 5, 3] becomes [3, 5]. The footer's count is
    // the plain size of the lists and would be wrong with repeats.
    for (const qint64 id : users)
        if (!m_users.contains(id))
            m_users.append(id);
    for (const QString &key : resources)
        if (!m_res.contains(key))
            m_res.append(key);
    for (const kjson::Object &team : AvailabilityTeamStore::load())
        m_teams.append(AvailabilityTeam::fromJson(team));

    m_timer = KTimers::make(this);
    // Single shot, and onQuery stops and restarts it on each change of the text, so the server is
    // asked only after 350 ms without typing.
    m_timer->setSingleShot(true);
    m_timer->setInterval(std::chrono::milliseconds(350));
    connect(m_timer, &KTimer::timeout, this, &AvailabilityPickerSheet::runSearch);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(KTheme::kSpaceM, 0, KTheme::kSpaceM, KTheme::kSpaceM);
    column->setSpacing(KTheme::kSpaceS);
    // The order has to match the order in which the pages are added below, because a tab's
    // position is used as the page index.
    const QList<KTab> tabs{{QStringLiteral("av-tab-people"), t("people"), {}, {}},
                           {QStringLiteral("av-tab-depts"), t("depts"), {}, {}},
                           {QStringLiteral("av-tab-teams"), t("teams"), {}, {}},
                           {QStringLiteral("av-tab-res"), t("resources"), {}, {}}};
    m_tabs = new KTabStrip(tabs, QStringLiteral("av-tab-people"));
    m_tabs->setObjectName(QStringLiteral("av-tabs"));
    for (KTabButton *button : m_tabs->buttons())
        button->setObjectName(button->tab().key);
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget;
    // The four builders create the models, the team box and the save button that the fill and sync
    // calls at the end use, so they have to run before those.
    m_pages->addWidget(peopleTab());
    m_pages->addWidget(deptTab());
    m_pages->addWidget(teamTab());
    m_pages->addWidget(resTab());
    column->addWidget(m_pages, 1);
    connect(m_tabs, &KTabStrip::changed, this, [this](const QString &key) {
        m_tabs->setSelected(key);
        for (int index = 0; index < m_tabs->buttons().size(); ++index)
            if (m_tabs->buttons().value(index) && m_tabs->buttons().value(index)->tab().key == key)
                m_pages->setCurrentIndex(index);
        for (KTabButton *button : m_tabs->buttons())
            button->setObjectName(button->tab().key);
    });

    auto *footer = new QHBoxLayout;
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("av-count"));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(KTheme::kMuted.name()));
    footer->addWidget(m_count, 1);
    auto *cancel = new QPushButton(t("cancel"));
    cancel->setObjectName(QStringLiteral("av-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    kcalav::btn(cancel);
    // Closing with no value tells the opener that nothing was chosen, which differs from applying
    // an empty selection.
    connect(cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    footer->addWidget(cancel);
    auto *apply = new QPushButton(t("apply"));
    apply->setObjectName(QStringLiteral("av-apply"));
    apply->setProperty("kind", QStringLiteral("filled"));
    kcalav::btn(apply);
    connect(apply, &QPushButton::clicked, this, [this] {
        // The result is a map of two lists in the order of choice, for example {"users": [7, 12],
        // "resources": [...]}. Both keys are present even when a list is empty.
        QVariantList ids;
        for (const qint64 id : m_users)
            ids.append(id);
        QVariantMap selection;
        selection.insert(QStringLiteral("users"), ids);
        selection.insert(QStringLiteral("resources"), QVariant(m_res));
        KOverlayHost::close(this, QVariant(selection));
    });
    footer->addWidget(apply);
    column->addLayout(footer);

    // This comes last because syncChecks writes to the count label and the save button and walks
    // all three models.
    fillPeople();
    fillTeams();
    syncChecks();
}

AvailabilityPickerSheet::~AvailabilityPickerSheet()
{
    m_timer->stop();
}

QString AvailabilityPickerSheet::t(const char *key) const
{
    return kcalav::t(m_lang, QString::fromLatin1(key));
}

// The view does not own the model, which is a child of the sheet, and the delegate is given the
// view as its parent, so each goes with its owner.
QListView *AvailabilityPickerSheet::checkList(const QString &key, QStandardItemModel *model)
{
    auto *view = new QListView;
    view->setObjectName(key);
    view->setModel(model);
    view->setItemDelegate(new AvPickRowDelegate(view, model));
    view->setUniformItemSizes(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFrameShape(QFrame::NoFrame);
    view->setSpacing(2);
    // A click anywhere on a row toggles it.
    const auto toggle = [model](const QModelIndex &index) {
        // Setting the check state makes the model emit itemChanged, and the tab's handler for that
        // signal updates the selection. Nothing is selected here directly.
        QStandardItem *item = model->itemFromIndex(index);
        if (item && item->data(Qt::CheckStateRole).isValid())
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    };
    connect(view, &QListView::clicked, model, toggle);

    return view;
}

QWidget *AvailabilityPickerSheet::peopleTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, KTheme::kSpaceS, 0, 0);
    m_field = new KSearchField(t("search"));
    m_field->setObjectName(QStringLiteral("av-search"));
    connect(m_field, &QLineEdit::textChanged, this, &AvailabilityPickerSheet::onQuery);
    column->addWidget(m_field);
    m_peopleModel = new QStandardItemModel(this);
    m_peopleList = checkList(QStringLiteral("av-people"), m_peopleModel);
    column->addWidget(m_peopleList, 1);
    // The list and this label share the same space; fillPeople shows one and hides the other.
    m_peopleEmpty = avPickGrey(t("no_results"), QStringLiteral("av-people-none"));
    column->addWidget(m_peopleEmpty, 1);
    connect(m_peopleModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        // Check states set by code emit the same signal as clicks. Without this test a redraw
        // would be read back as user input and call syncChecks from inside itself.
        if (m_syncing)
            return;
        avPickToggle(m_users, item->data(kRoleKey).toLongLong(), item->checkState() == Qt::Checked);
        // One person more or less can complete or break a department, so its box has to be worked
        // out again.
        syncChecks();
    });
    return page;
}

QWidget *AvailabilityPickerSheet::deptTab()
{
    // Created before the early return because syncChecks walks this model even when there are no
    // departments.
    m_deptModel = new QStandardItemModel(this);
    if (m_picker.departments.isEmpty())
        return avPickGrey(t("no_results"), QStringLiteral("av-depts-none"));
    for (const AvailabilityPickDepartment &department : std::as_const(m_picker.departments)) {
        auto *item = new QStandardItem(
            avPickTwoLines(department.name, QString::number(department.members.size())));
        avPickCheckRow(item);
        // On a department row this key is a text label and not a user id; the ids are under
        // kAvPickRoleMembers.
        item->setData(QStringLiteral("av-dept-") + department.id, kRoleKey);
        QVariantList ids;
        for (const qint64 id : department.members)
            ids.append(id);
        item->setData(ids, kAvPickRoleMembers);
        m_deptModel->appendRow(item);
    }
    connect(m_deptModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (m_syncing)
            return;
        // Ticking adds the members still missing, and unticking removes every member, including
        // those picked one by one. With members [2, 5, 8] and users [5], a tick gives [5, 2, 8]
        // and an untick then gives [].
        const QVariantList members = item->data(kAvPickRoleMembers).toList();
        for (const QVariant &member : members)
            avPickToggle(m_users, member.toLongLong(), item->checkState() == Qt::Checked);
        syncChecks();
    });
    return checkList(QStringLiteral("av-depts"), m_deptModel);
}

// Builds only the frame. The rows are put in by fillTeams, and syncChecks enables the save button
// once somebody is selected.
QWidget *AvailabilityPickerSheet::teamTab()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("av-teams"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, KTheme::kSpaceS, 0, 0);
    m_saveTeam = new QPushButton(KIcons::named(QStringLiteral("bookmark_add"), KTheme::kPrimary),
                                 t("save_team"));
    m_saveTeam->setObjectName(QStringLiteral("av-save-team"));
    m_saveTeam->setProperty("kind", QStringLiteral("outlined"));
    kcalav::btn(m_saveTeam);
    // Saving waits for a dialog and a write, so it runs as a detached coroutine and the click
    // returns at once.
    connect(m_saveTeam, &QPushButton::clicked, this,
            [this] { kDetach(saveTeam(), QStringLiteral("availability team")); });
    column->addWidget(m_saveTeam);
    m_teamBox = new QWidget;
    m_teamRows = new QVBoxLayout(m_teamBox);
    m_teamRows->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_teamBox);
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

QWidget *AvailabilityPickerSheet::resTab()
{
    // As with the departments, the model has to exist even when the tab shows only the empty text.
    m_resModel = new QStandardItemModel(this);
    if (m_picker.resources.isEmpty())
        return avPickGrey(t("no_results"), QStringLiteral("av-res-none"));
    for (const AvailabilityPickResource &resource : std::as_const(m_picker.resources)) {
        const QString &kind = resource.kind;
        // A kind other than "room" or "vehicle" gets the general device icon.
        const QString icon = kind == u"room"      ? QStringLiteral("meeting_room")
                             : kind == u"vehicle" ? QStringLiteral("directions_car")
                                                  : QStringLiteral("devices");
        auto *item = new QStandardItem(KIcons::named(icon, KTheme::kSlate),
                                       avPickTwoLines(resource.label, resource.sub));
        avPickCheckRow(item);
        item->setData(resource.key, kRoleKey);
        m_resModel->appendRow(item);
    }
    connect(m_resModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (m_syncing)
            return;
        // Resources are told apart by their text key and kept in m_res, apart from the numeric
        // user ids.
        avPickToggle(m_res, item->data(kRoleKey).toString(), item->checkState() == Qt::Checked);
        syncChecks();
    });
    return checkList(QStringLiteral("av-resources"), m_resModel);
}

// The people the current query stands for: the server's answer when there is one, even an empty
// one, else the loaded people whose haystack contains the query. The comparison respects case and
// the query is lower-cased, so a capital letter in a haystack would not match.
QList<AvailabilityPickPerson> AvailabilityPickerSheet::people() const
{
    if (m_results)
        return *m_results;
    if (m_localQuery.isEmpty())
        return m_picker.people;
    QList<AvailabilityPickPerson> out;
    for (qsizetype index = 0; index < m_picker.people.size(); ++index)
        if (m_haystacks.at(index).contains(m_localQuery))
            out.append(m_picker.people.at(index));
    return out;
}

void AvailabilityPickerSheet::fillPeople()
{
    // The model holds either the picker's people (a local filter hides rows, so a keystroke
    // rebuilds nothing) or the server's answer.
    const bool wantAll = !m_results;
    // Rows are rebuilt on the first call and when the source switches between the loaded people
    // and the server's answer. Other calls go straight to hiding and showing.
    if (!m_modelBuilt || wantAll != m_modelAll) {
        const QList<AvailabilityPickPerson> &source = wantAll ? m_picker.people : *m_results;
        QList<QStandardItem *> items;
        items.reserve(source.size());
        const QString self = QStringLiteral(" (") + t("self") + u')';
        for (const AvailabilityPickPerson &person : source) {
            const qint64 id = person.id;
            QString title = person.name;
            if (person.self)
                title += self;
            auto *item = new QStandardItem(avPickTwoLines(title, person.department));
            avPickCheckRow(item);
            // The item is not in a model yet, so this emits nothing.
            item->setCheckState(m_users.contains(id) ? Qt::Checked : Qt::Unchecked);
            item->setData(id, kRoleKey);
            items.append(item);
        }
        m_syncing = true;
        m_peopleModel->clear();
        // All rows are appended in one call, so the view is told once and not once per person.
        if (!items.isEmpty())
            m_peopleModel->invisibleRootItem()->appendRows(items);
        m_syncing = false;
        m_modelBuilt = true;
        m_modelAll = wantAll;
        // One flag per row, all false, because the view forgets its hidden rows when the model is
        // reset.
        m_hidden.fill(false, m_peopleModel->rowCount());
    }
    int shown = 0;
    for (int row = 0; row < m_peopleModel->rowCount(); ++row) {
        // The row number is a valid index into m_haystacks only while the model holds the loaded
        // people, so m_modelAll is tested first. The server's answer is shown without filtering.
        const bool hide =
            m_modelAll && !m_localQuery.isEmpty() && !m_haystacks.at(row).contains(m_localQuery);
        // m_hidden remembers what the view was last told, so that only rows whose state changes
        // are touched on a keystroke.
        if (hide != m_hidden.at(row)) {
            m_peopleList->setRowHidden(row, hide);
            m_hidden[row] = hide;
        }
        shown += hide ? 0 : 1;
    }
    // The empty text stands in both when the filter hides every row and when the server answers
    // with nobody.
    m_peopleList->setVisible(shown > 0);
    m_peopleEmpty->setVisible(shown == 0);
}

void AvailabilityPickerSheet::fillTeams()
{
    // takeAt hands over the layout item and returns null when the layout is empty, which ends the
    // loop. The item is deleted here, its widget separately.
    while (QLayoutItem *item = m_teamRows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Out of the tree at once (a click on it may still be on the stack).
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    if (m_teams.isEmpty()) {
        QLabel *none = avPickGrey(t("no_teams"), QStringLiteral("av-no-teams"));
        none->setAlignment(Qt::AlignLeft);
        m_teamRows->addWidget(none);
        return;
    }
    for (const AvailabilityTeam &team : std::as_const(m_teams)) {
        const QString &name = team.name;
        const qsizetype count = team.ids.size();
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *use = new QPushButton(KIcons::named(QStringLiteral("group"), KTheme::kSlate),
                                    name + QStringLiteral("  ·  ") + QString::number(count));
        use->setObjectName(QStringLiteral("av-team-") + name);
        use->setProperty("kind", QStringLiteral("text"));
        use->setStyleSheet(QStringLiteral("QPushButton { text-align: left; }"));
        use->setMinimumHeight(40);
        // The team is captured as a copy, since storeTeams clears m_teams while these buttons
        // still exist.
        connect(use, &QPushButton::clicked, this, [this, team] { useTeam(team); });
        line->addWidget(use, 1);
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("av-team-delete-") + name);
        remove->setIcon(KIcons::named(QStringLiteral("delete"), KTheme::kMuted));
        remove->setToolTip(t("delete"));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [this, name] { deleteTeam(name); });
        line->addWidget(remove);
        m_teamRows->addWidget(row);
    }
}

// Redraws the boxes on three tabs from m_users and m_res, then the count and the save button. It
// has to be called after each change of either list. People selected but not among the rows shown
// stay selected and are counted, because the lists are not rebuilt from the rows.
void AvailabilityPickerSheet::syncChecks()
{
    // Makes the itemChanged handlers ignore the changes below until it is cleared again.
    m_syncing = true;
    for (int row = 0; row < m_peopleModel->rowCount(); ++row) {
        QStandardItem *item = m_peopleModel->item(row);
        const Qt::CheckState state =
            m_users.contains(item->data(kRoleKey).toLongLong()) ? Qt::Checked : Qt::Unchecked;
        // Setting an equal state is skipped, so unchanged rows are not touched.
        if (item->checkState() != state)
            item->setCheckState(state);
    }
    for (int row = 0; row < m_deptModel->rowCount(); ++row) {
        QStandardItem *item = m_deptModel->item(row);
        const QVariantList members = item->data(kAvPickRoleMembers).toList();
        // A department is ticked when all its members are selected: members [2, 5] with users [2]
        // stay unticked, and adding 5 ticks the box. Starting from false for an empty department
        // keeps it from counting as complete.
        bool all = !members.isEmpty();
        for (const QVariant &member : members)
            all = all && m_users.contains(member.toLongLong());
        const Qt::CheckState state = all ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != state)
            item->setCheckState(state);
    }
    for (int row = 0; row < m_resModel->rowCount(); ++row) {
        QStandardItem *item = m_resModel->item(row);
        const Qt::CheckState state =
            m_res.contains(item->data(kRoleKey).toString()) ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != state)
            item->setCheckState(state);
    }
    m_syncing = false;
    // People and resources are counted together: three users and two resources show 5.
    m_count->setText(QString::number(m_users.size() + m_res.size()) + u' ' + t("selected"));
    m_saveTeam->setEnabled(!m_users.isEmpty());
}

void AvailabilityPickerSheet::onQuery(const QString &text)
{
    // Stopped first, so that a search planned for the earlier text cannot fire for this one.
    m_timer->stop();
    const QString query = text.trimmed();
    // Dropping the server's answer puts the list back on the loaded people, which are filtered at
    // once while the new search is pending.
    m_results.reset();
    m_localQuery = query.toLower();
    fillPeople();
    // An empty field shows all loaded people and needs no question to the server.
    if (!query.isEmpty())
        m_timer->start();
}

void AvailabilityPickerSheet::runSearch()
{
    // Read again from the field, since the timer carries no text. Without a search function the
    // local filter is all there is.
    const QString query = m_field->text().trimmed();
    if (query.isEmpty() || !m_search)
        return;
    kDetach(askServer(query), QStringLiteral("availability people search"));
}

QCoro::Task<void> AvailabilityPickerSheet::askServer(QString query)
{
    // The sheet may be closed while the answer is on its way; the pointer then becomes null and no
    // member may be touched.
    QPointer<AvailabilityPickerSheet> guard(this);
    std::optional<QList<AvailabilityPickPerson>> answer;
    try {
        // The call is inside the try as well, so a failure while starting the search is caught
        // like one while waiting.
        QCoro::Task<QList<AvailabilityPickPerson>> pending = m_search(query);
        answer = co_await std::move(pending);
    } catch (...) {
        // The locally filtered list stays.
    }
    // The guard has to be tested before m_field is read. An answer for "an" is dropped when the
    // field has meanwhile become "anna".
    if (!guard || !answer || m_field->text().trimmed() != query)
        co_return;
    m_results = std::move(*answer);
    fillPeople();
}

void AvailabilityPickerSheet::useTeam(const AvailabilityTeam &team)
{
    // Only ids among the loaded people are taken over, and the team is added to the selection
    // without replacing it. A team [4, 9, 11] with people 4 and 9 loaded and users [9] gives [9,
    // 4].
    QList<qint64> listed;
    for (const AvailabilityPickPerson &person : std::as_const(m_picker.people))
        listed.append(person.id);
    for (const qint64 id : team.ids) {
        if (listed.contains(id) && !m_users.contains(id))
            m_users.append(id);
    }
    syncChecks();
}

QCoro::Task<void> AvailabilityPickerSheet::saveTeam()
{
    if (m_users.isEmpty())
        co_return;
    // The sheet can go away while the name dialog is open, so the guard is tested after the wait,
    // before any member is used.
    QPointer<AvailabilityPickerSheet> guard(this);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("av-team-form"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL);
    auto *title = new QLabel(t("save_team"));
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("QLabel { font-size: %1px; font-weight: 600; }")
                             .arg(calendar_type::kAvailabilityPickerSheetTitleCssPx));
    column->addWidget(title);
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("av-team-name"));
    field->setPlaceholderText(t("team_name"));
    column->addWidget(field);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(t("cancel"));
    cancel->setObjectName(QStringLiteral("av-team-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    kcalav::btn(cancel);
    connect(cancel, &QPushButton::clicked, box, [box] { KOverlayHost::close(box, std::nullopt); });
    actions->addWidget(cancel);
    auto *save = new QPushButton(t("save"));
    save->setObjectName(QStringLiteral("av-team-save"));
    save->setProperty("kind", QStringLiteral("filled"));
    kcalav::btn(save);
    // The save button and the Enter key share this. It closes the dialog even with an empty name,
    // which is turned away further down.
    const auto submit = [box, field] {
        KOverlayHost::close(box, QVariant(field->text().trimmed()));
    };
    connect(save, &QPushButton::clicked, box, submit);
    connect(field, &QLineEdit::returnPressed, box, submit);
    actions->addWidget(save);
    column->addLayout(actions);
    field->setFocus();

    KOverlayOptions options;
    options.objectName = QStringLiteral("av-team-dialog");
    QCoro::Task<std::optional<QVariant>> shown = KOverlayHost::of(this)->showDialog(box, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // No value means the dialog was left without saving.
    if (!guard || !result)
        co_return;
    const QString name = result->toString().trimmed();
    if (name.isEmpty())
        co_return;
    // A team with exactly the same name is replaced and the new one goes last: saving A again over
    // [A, B] gives [B, A]. The comparison respects case. The other teams are passed on as their
    // stored objects and not rebuilt from their fields.
    QList<kjson::Object> teams;
    for (const AvailabilityTeam &team : std::as_const(m_teams))
        if (team.name != name)
            teams.append(team.stored);
    kjson::Object added;
    added["name"] = kjson::jstr(name);
    kjson::Array ids;
    for (const qint64 id : m_users)
        ids.push_back(id);
    added["ids"] = std::move(ids);
    teams.append(std::move(added));
    QCoro::Task<void> storing = storeTeams(std::move(teams));
    co_await std::move(storing);
}

void AvailabilityPickerSheet::deleteTeam(const QString &name)
{
    // The shorter list is built on the side; m_teams and the rows on screen change only once
    // storeTeams has written it.
    QList<kjson::Object> teams;
    for (const AvailabilityTeam &team : std::as_const(m_teams))
        if (team.name != name)
            teams.append(team.stored);
    kDetach(storeTeams(std::move(teams)), QStringLiteral("availability team"));
}

QCoro::Task<void> AvailabilityPickerSheet::storeTeams(QList<kjson::Object> teams)
{
    // Writing comes before showing, so that the sheet does not list a team the device failed to
    // keep. This guard covers both ways out of the wait.
    QPointer<AvailabilityPickerSheet> guard(this);
    try {
        // The list itself is still needed after the write, so save gets a copy.
        QCoro::Task<void> saving = AvailabilityTeamStore::save(teams);
        co_await std::move(saving);
    } catch (...) {
        // Logged even when the sheet is gone; the message to the user needs the sheet and is shown
        // only while it exists.
        qCWarning(lcAvPicker) << "saved teams not written";
        // The shown list stays as it was, which is what the device keeps.
        if (guard)
            KSnackBar::show(this, t("teams_not_saved"), KSnackTone::Failure);
        co_return;
    }
    if (!guard)
        co_return;
    // The teams are read again from the objects just written, and the rows are rebuilt from them.
    m_teams.clear();
    for (const kjson::Object &team : std::as_const(teams))
        m_teams.append(AvailabilityTeam::fromJson(team));
    fillTeams();
}
