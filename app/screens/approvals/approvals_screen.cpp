/*
 * Loads an approvals inbox and draws it as filter chips with a list of cards. load() fetches the
 * summary of kinds and the panel tasks, picks a kind and hands over to loadList(), which fills
 * m_items for it. Each change of state ends in redraw(), which rebuilds the whole view from the
 * members, so widgets hold no state of their own. The panel is treated as one more kind,
 * kPanelKind, with its own endpoint, ids and labels. Code that waits for an answer must check that
 * the screen still exists, and often that the kind is still selected, before it writes.
 */
#include "screens/approvals/approvals_screen.h"
#include "core/json_read.h"
#include "core/json_shape.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "screens/approvals/approvals_type.h"
#include "screens/approvals/model/endpoints.h"
#include "screens/requests/requests.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace KRP = KRequestPalette;

namespace {

/// Quantities without decimals when they are whole.
QString quantityText(double n)
{
    // The bound keeps the cast within what qint64 and a double hold exactly. 2.0 gives "2" and 2.5
    // gives "2.5"; a whole number of 1e15 or more takes the other path and reads as "1e+15".
    if (n == std::floor(n) && std::abs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::number(n, 'g', 12);
}

/// A tile in one colour, `size` pixels square (0: as its content needs).
KRequestSurface *apprTile(QColor ground, int size, qreal radius)
{
    auto *surface = new KRequestSurface({ground, {}, {}, 0, radius});
    // Zero leaves the size to the layout, as the reason box needs; the avatar and the panel mark
    // pass 36 for a fixed square.
    if (size > 0)
        surface->setFixedSize(size, size);
    return surface;
}

} // namespace

// Builds the fixed frame, a title bar above a scroll area; everything inside the scroll area comes
// from redraw(). `initialKind` is only stored here, and load() selects it if the server lists that
// kind.
ApprovalsScreen::ApprovalsScreen(std::optional<QString> initialKind, QWidget *parent)
    : KScreen(parent), m_initialKind(std::move(initialKind))
{
    setObjectName(QStringLiteral("ApprovalsScreen"));
    setAutoFillBackground(true);
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    auto *bar = new QLabel(S::t(QStringLiteral("appr_title")), this);
    bar->setObjectName(QStringLiteral("page-title"));
    bar->setTextFormat(Qt::PlainText);
    bar->setFixedHeight(KTheme::kAppBarHeight);
    bar->setContentsMargins(KTheme::kSpaceL, 0, KTheme::kSpaceL, 0);
    QFont titleFont = bar->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(approvals_type::kApprovalsScreenTitlePx);
    bar->setFont(titleFont);
    m_outer->addWidget(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("appr-scroll"));
    KPullRefresh::onScreen(this, m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outer->addWidget(m_scroll, 1);
    // Must come last, because redraw() uses m_scroll and m_outer without checking them.
    redraw();
}

// The id used for selection, posting marks and the cardId property. It depends on the selected
// kind, so it fits only items of the list now shown; code that works across a wait should call
// cardId() with a stored panel flag, as bulk() does.
QString ApprovalsScreen::idOf(const ApprovalItem &item) const
{
    return item.cardId(m_selected == kPanelKind);
}

// The server may rename the buttons for panel tasks. A label that is present but empty is returned
// as it is, and the decision sheet then falls back to the app's own text.
QString ApprovalsScreen::approveLabel() const
{
    if (m_selected == kPanelKind && m_panelLabels.contains(QStringLiteral("approve")))
        return m_panelLabels.value(QStringLiteral("approve"));
    return S::t(QStringLiteral("appr_approve"));
}

// Refusing a panel task is called "return", the same word decisionBody() sends as its decision, so
// the label is looked up under that key.
QString ApprovalsScreen::rejectLabel() const
{
    if (m_selected == kPanelKind && m_panelLabels.contains(QStringLiteral("return")))
        return m_panelLabels.value(QStringLiteral("return"));
    return S::t(QStringLiteral("appr_reject"));
}

QString ApprovalsScreen::who(const ApprovalItem &item) const
{
    return whoOf(item, m_selected == kPanelKind);
}

// Names an item in the list of bulk failures. A panel task gives its label, or "#42" when the
// label is empty and the task id is 42. Other items give the person and the date, or the title if
// there is no date; trimming removes the space left by a missing half.
QString ApprovalsScreen::whoOf(const ApprovalItem &item, bool panel)
{
    if (panel)
        return item.label.isEmpty() ? QStringLiteral("#") + item.taskId : item.label;
    const QString &when = item.date.isEmpty() ? item.title : item.date;
    return (item.personName + QLatin1Char(' ') + when).trimmed();
}

// Loading -------------------------------------------------------------------------------------

QCoro::Task<void> ApprovalsScreen::load(KLoadTicket ticket)
{
    m_loading = true;
    m_error = nullptr;
    redraw();
    const QString url = area::approvals::endpoints::kApprovals.url();
    // The summary and the panel go out together; the panel never fails the summary.
    QCoro::Task<kjson::Object> summaryCall = KApi::instance().get(url);
    QCoro::Task<void> panelCall = loadPanel();
    // The attempt holds a failure as a value and does not throw it, so the panel call is awaited
    // in either case and is not left running behind a failed load.
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(summaryCall));
    co_await std::move(panelCall);
    // Tested after both waits and before the members below are written, so a load whose ticket no
    // longer holds changes nothing further.
    if (!ticket)
        co_return;

    ApprovalsSummary summary;
    std::exception_ptr failure = answer.failure();
    if (answer) {
        // Reading the answer can throw as well. Wrapping it turns a malformed answer into the same
        // kind of failure as a failed request, and both are handled once below.
        const KOutcome<void> read =
            kAttemptNow([&] { summary = ApprovalsSummary::fromJson(*answer); });
        failure = read.failure();
    }
    if (failure) {
        KErrorHook::report(QStringLiteral("carregando as aprovações"), failure);
        // The old items are left in place. body() shows the error pane only when there are none,
        // so a failed refresh does not wipe a list that is already on screen.
        m_error = failure;
        m_loading = false;
        redraw();
        co_return;
    }
    QStringList &kinds = summary.kinds;
    QHash<QString, qint64> &counts = summary.counts;
    // The panel becomes a kind only when it has tasks, and it comes last. The default choice below
    // therefore reaches it only if no kind before it has anything waiting.
    if (!m_panelTasks.isEmpty()) {
        kinds.append(kPanelKind);
        counts.insert(kPanelKind, m_panelTasks.size());
        summary.captions.insert(kPanelKind, S::t(QStringLiteral("appr_panel")));
    }
    std::optional<QString> selected;
    // The order of preference is the kind the screen was opened with, then the first with a count
    // above 0, then the first of all. With overtime 0, purchase 2 and panel 3 the choice is
    // purchase; with no kinds at all nothing is selected.
    if (m_initialKind && kinds.contains(*m_initialKind)) {
        selected = m_initialKind;
    } else {
        for (const QString &kind : std::as_const(kinds)) {
            if (counts.value(kind) > 0) {
                selected = kind;
                break;
            }
        }
        if (!selected && !kinds.isEmpty())
            selected = kinds.first();
    }
    // `kinds` and `counts` are references into `summary`, so they must not be read after these
    // moves. That is why the selection is worked out first.
    m_kinds = std::move(summary.kinds);
    m_counts = std::move(summary.counts);
    m_captions = std::move(summary.captions);
    m_extras = std::move(summary.extras);
    m_selected = selected;
    m_loading = false;
    redraw();
    // Runs after the redraw above, so the chips are visible while the list loads. For the panel
    // kind this fetches the tasks a second time, through loadList().
    if (m_selected) {
        QCoro::Task<void> listing = loadList();
        co_await std::move(listing);
    }
}

// Fills m_panelTasks and m_panelLabels and lets no failure out, so load() and loadList() can await
// it without a try. It draws nothing; the caller redraws when it is ready.
QCoro::Task<void> ApprovalsScreen::loadPanel()
{
    QPointer<ApprovalsScreen> guard(this);
    const QString url = area::approvals::endpoints::kPendingApprovals.url();
    try {
        const kjson::Object answer = co_await KApi::instance().get(url);
        if (!guard)
            co_return;
        // Read into a local first, so an answer that cannot be read does not leave new tasks next
        // to old labels.
        ApprovalPanel panel = ApprovalPanel::fromJson(answer);
        m_panelTasks = std::move(panel.tasks);
        m_panelLabels = std::move(panel.labels);
    } catch (...) {
        // A failed panel is silent: it has no tasks and keeps its captions.
        if (guard)
            m_panelTasks.clear();
    }
}

// Loads the cards of the selected kind. Callers may start it without waiting, and a second call
// may overtake the first, so the kind is copied at the start and compared again after the wait
// before items are stored.
QCoro::Task<void> ApprovalsScreen::loadList()
{
    if (!m_selected)
        co_return;
    QPointer<ApprovalsScreen> guard(this);
    const QString kind = *m_selected;
    m_listLoading = true;
    // The selection refers to cards that are about to be replaced. Clearing it also makes the bulk
    // bar disappear, as bulkBar() returns nothing for an empty selection.
    m_selection.clear();
    redraw();
    if (kind == kPanelKind) {
        QCoro::Task<void> panel = loadPanel();
        co_await std::move(panel);
        // If the user chose another kind meanwhile, the load for that kind owns the members now.
        // Storing the tasks would put panel items under the wrong chip.
        if (!guard || m_selected != kind)
            co_return;
        // A failed panel load has emptied m_panelTasks, so it ends here as an empty list with a
        // count of 0 and not as an error pane.
        m_items = m_panelTasks;
        m_counts.insert(kPanelKind, m_items.size());
        m_webUrl.clear();
        m_listLoading = false;
        m_error = nullptr;
        redraw();
        co_return;
    }
    const QString url = area::approvals::endpoints::kApprovals.url();
    kjson::Object query;
    // The same address without this member returns the summary that load() reads; the kind in the
    // query is what asks for the list.
    query["kind"] = kjson::jstr(kind);
    QCoro::Task<kjson::Object> listing = KApi::instance().get(url, query);
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(listing));
    if (!guard)
        co_return;
    ApprovalList list;
    std::exception_ptr failure = answer.failure();
    if (answer) {
        const KOutcome<void> read = kAttemptNow([&] { list = ApprovalList::fromJson(*answer); });
        failure = read.failure();
    }
    if (failure) {
        KErrorHook::report(QStringLiteral("carregando a lista de aprovações"), failure);
        // m_items is not cleared. After selectKind(), which emptied it, the error pane appears;
        // after a reload of the same kind the earlier cards stay visible.
        m_error = failure;
        m_listLoading = false;
        redraw();
        co_return;
    }
    if (m_selected != kind)
        co_return; // the newly chosen kind's load ends the loading mark
    m_items = std::move(list.items);
    // The chip's number is replaced by the number of cards received, so the two agree even if the
    // summary is older than the list.
    m_counts.insert(kind, m_items.size());
    m_webUrl = std::move(list.webUrl);
    m_listLoading = false;
    m_error = nullptr;
    redraw();
}

// Selection -----------------------------------------------------------------------------------

void ApprovalsScreen::selectKind(const QString &kind)
{
    m_selected = kind;
    m_items.clear();
    loadList();
}

// Leaving the mode forgets the chosen cards, so a later start begins with none. The single
// decision buttons are hidden while the mode is on, and return with this redraw.
void ApprovalsScreen::setSelectionMode(bool on)
{
    m_selectMode = on;
    if (!on)
        m_selection.clear();
    redraw();
}

void ApprovalsScreen::toggleSelected(const QString &id, bool on)
{
    if (on)
        m_selection.insert(id);
    else
        m_selection.remove(id);
    redraw();
}

// Acts as a toggle: with three cards and two chosen it selects all three, and with three chosen it
// clears them. Only the sizes are compared, and cards sharing an id count once because both sides
// are sets.
void ApprovalsScreen::selectAllOrNone()
{
    QSet<QString> all;
    for (const ApprovalItem &item : std::as_const(m_items))
        all.insert(idOf(item));
    if (m_selection.size() == all.size())
        m_selection.clear();
    else
        m_selection = all;
    redraw();
}

// Takes decided cards out without asking the server again and lowers the chip's number to match:
// five cards less two give 3. It does not touch the selection or redraw; the callers do what they
// need of that.
void ApprovalsScreen::removeDecided(const QSet<QString> &ids)
{
    m_items.removeIf([&](const ApprovalItem &item) { return ids.contains(idOf(item)); });
    if (m_selected)
        m_counts.insert(*m_selected, m_items.size());
}

// The key is taken by value, since the chip whose click started this may be deleted by a redraw
// before the wait ends. Afterwards everything is reloaded, because the extra's count comes with
// the summary.
QCoro::Task<void> ApprovalsScreen::openExtra(QString key)
{
    QPointer<ApprovalsScreen> guard(this);
    co_await KNav::instance().open(key);
    if (guard)
        reload();
}

// Opens the page of a panel task and then refreshes only the list, as a decision made there can
// change which tasks remain. A task without a route opens as "web" with its page address.
QCoro::Task<void> ApprovalsScreen::openTaskPage(ApprovalItem task)
{
    QPointer<ApprovalsScreen> guard(this);
    KOpenParams params;
    params.id = task.number;
    params.webUrl = task.pageUrl;
    params.args = task.args;
    const QString route = task.route.isEmpty() ? QStringLiteral("web") : task.route;
    co_await KNav::instance().open(route, params);
    if (guard)
        loadList();
}

// The view ------------------------------------------------------------------------------------

void ApprovalsScreen::redraw()
{
    // Read before the content is taken out, as the bar's range changes with it. Setting it again
    // keeps the user's place; Qt limits the value if the new content is shorter.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // takeWidget() hands the old content back, so it must be disposed of here. Deletion is
    // deferred because redraw() often runs inside a signal from that content, such as a check box
    // being toggled, and deleting the sender at that moment would crash. Hiding it first avoids a
    // flash of both.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(body());
    m_scroll->verticalScrollBar()->setValue(scrolled);
    if (m_bottom) {
        m_bottom->hide();
        m_bottom->deleteLater();
        m_bottom = nullptr;
    }
    if (QWidget *bar = bulkBar()) {
        m_bottom = bar;
        m_outer->addWidget(bar);
    }
}

// The first states that apply win: loading, an error with nothing to show, nothing at all. An
// error while items exist falls through on purpose to the normal view, so earlier cards remain
// usable.
QWidget *ApprovalsScreen::body()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("appr-body"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    if (m_loading) {
        column->addWidget(new KLoading);
        return content;
    }
    if (m_error && m_items.isEmpty()) {
        auto *pane = new KErrorPane(m_error, [this] { reload(); });
        pane->setObjectName(QStringLiteral("appr-error"));
        column->addWidget(pane);
        return content;
    }
    if (m_kinds.isEmpty() && m_extras.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("appr_empty")),
                                 KIcons::named(QStringLiteral("task_alt"), KTheme::kIconMuted));
        empty->setObjectName(QStringLiteral("appr-empty"));
        column->addWidget(empty);
        column->addStretch(1);
        return content;
    }

    // The total covers kinds and extras together: overtime 2, purchase 1 and an extra of 4 show 7.
    // A kind without a count adds 0, because value() returns the default for a missing key.
    qint64 total = 0;
    for (const QString &kind : std::as_const(m_kinds))
        total += m_counts.value(kind);
    for (const ApprovalExtra &extra : std::as_const(m_extras))
        total += extra.count;
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("approval"), KRP::kViolet);
    hero.title = S::t(QStringLiteral("appr_title"));
    hero.accent = KRP::kViolet;
    hero.softIcon = true;
    KStat all;
    all.label = S::t(QStringLiteral("common_all"));
    all.value = QString::number(total);
    all.color = KRP::kViolet;
    hero.bottom = new KStatChips({all});
    hero.bottom->setObjectName(QStringLiteral("appr-total"));
    column->addWidget(new KPageHero(std::move(hero)));

    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("appr-chips"));
    auto *flow = new KFlowLayout(chips, 8, 8);
    for (const ApprovalExtra &extra : std::as_const(m_extras)) {
        const qint64 count = extra.count;
        const QString key = extra.key;
        auto *chip =
            KRequestViews::styledButton(extra.label + QStringLiteral("  ") + QString::number(count),
                                        QStringLiteral("open_in_new"), Qt::white, KTheme::kText,
                                        KRP::kSegmentLine, QStringLiteral("appr_extra_") + key);
        // Replaces the icon styledButton() set, so that its colour tells whether something is
        // waiting: the failure colour above 0, grey at 0.
        chip->setIcon(
            KIcons::named(QStringLiteral("open_in_new"), count > 0 ? KRP::kFailure : KRP::kGrey));
        connect(chip, &QPushButton::clicked, this, [this, key] { openExtra(key); });
        flow->addWidget(chip);
    }
    for (const QString &kind : std::as_const(m_kinds)) {
        // A kind without a caption shows its own key, so an unfamiliar kind from the server still
        // gets a chip that can be read and clicked.
        const QString caption = m_captions.value(kind, kind);
        auto *chip = KRequestViews::styledButton(
            caption + QStringLiteral("  ") + QString::number(m_counts.value(kind)), {}, Qt::white,
            KTheme::kText, KRP::kSegmentLine, QStringLiteral("appr_kind_") + kind);
        chip->setCheckable(true);
        // A click toggles a checkable button by itself, so clicking the chosen chip would uncheck
        // it. The redraw started by selectKind() builds the chips anew from m_selected and puts
        // that right.
        chip->setChecked(m_selected == kind);
        connect(chip, &QPushButton::clicked, this, [this, kind] { selectKind(kind); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    if (!m_items.isEmpty() && !m_listLoading) {
        auto *bar = new QWidget;
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 0);
        auto *mode = KRequestViews::styledButton(
            S::t(m_selectMode ? QStringLiteral("common_cancel") : QStringLiteral("appr_select")),
            m_selectMode ? QStringLiteral("close") : QStringLiteral("checklist"), Qt::white,
            KTheme::kText, KRP::kSegmentLine, QStringLiteral("appr_select"));
        // During a bulk run the mode must not change, because leaving it would clear the selection
        // that the run reduces at its end.
        mode->setEnabled(!m_bulkBusy);
        connect(mode, &QPushButton::clicked, this, [this] { setSelectionMode(!m_selectMode); });
        row->addWidget(mode);
        if (m_selectMode) {
            auto *count = kKitText(
                S::f(QStringLiteral("appr_selected"), {{QStringLiteral("n"), m_selection.size()}}),
                approvals_type::kApprovalsCountPx, QFont::Bold, KTheme::kText);
            count->setObjectName(QStringLiteral("appr_selected"));
            row->addWidget(count, 1);
            // Built the same way as in selectAllOrNone() and compared by size as well, so the
            // caption names what the click will do.
            QSet<QString> all;
            for (const ApprovalItem &item : std::as_const(m_items))
                all.insert(idOf(item));
            auto *every = KRequestViews::styledButton(
                S::t(m_selection.size() == all.size() ? QStringLiteral("appr_select_none")
                                                      : QStringLiteral("appr_select_all")),
                {}, Qt::white, KTheme::kText, KRP::kSegmentLine, QStringLiteral("appr_select_all"));
            connect(every, &QPushButton::clicked, this, [this] { selectAllOrNone(); });
            row->addWidget(every);
        } else {
            row->addStretch(1);
        }
        column->addWidget(bar);
    }

    if (m_listLoading) {
        column->addWidget(new KLoading);
    } else if (m_items.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("appr_empty")),
                                 KIcons::named(QStringLiteral("task_alt"), KTheme::kIconMuted));
        empty->setObjectName(QStringLiteral("appr-list-empty"));
        column->addWidget(empty);
    } else {
        for (const ApprovalItem &item : std::as_const(m_items))
            column->addWidget(m_selected == kPanelKind ? panelCard(item) : card(item));
    }
    // loadList() clears m_webUrl for the panel, so the link to the web page appears only for kinds
    // whose answer brought one.
    if (!m_listLoading && !m_webUrl.isEmpty()) {
        column->addWidget(new KHintBar(S::t(QStringLiteral("appr_web_hint")),
                                       KIcons::named(QStringLiteral("desktop_windows"))));
        column->addWidget(new KOpenWebButton(m_webUrl));
    }
    column->addStretch(1);
    return content;
}

QWidget *ApprovalsScreen::check(const ApprovalItem &item)
{
    const QString id = idOf(item);
    auto *box = new QCheckBox;
    box->setObjectName(QStringLiteral("appr_check_") + id);
    // Set before the signal is connected. The other way round, each checked box would call
    // toggleSelected() while being built, and that would redraw again from within the redraw.
    box->setChecked(m_selection.contains(id));
    connect(box, &QCheckBox::toggled, this, [this, id](bool on) { toggleSelected(id, on); });
    return box;
}

// The shared start of both card types: an empty column and a head row, with the check box first in
// selection mode. The head is not yet part of the column; the caller must fill it and add it, or
// the row belongs to no layout.
QWidget *ApprovalsScreen::cardBody(const ApprovalItem &item, QVBoxLayout **column,
                                   QHBoxLayout **head)
{
    auto *content = new QWidget;
    *column = new QVBoxLayout(content);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(KTheme::kSpaceS);
    *head = new QHBoxLayout;
    (*head)->setSpacing(10);
    if (m_selectMode)
        (*head)->addWidget(check(item), 0, Qt::AlignTop);
    return content;
}

// Makes the reject and approve pair used by both card types. `approvable` affects approval only: a
// blocked item shows a lock and a disabled button but can still be rejected. The returned layout
// has no owner until the caller adds it to one.
QHBoxLayout *ApprovalsScreen::decisionButtons(const ApprovalItem &item, const QString &keySuffix,
                                              const QString &rejectText, const QString &approveText,
                                              bool approvable)
{
    // Both buttons rest while this card's decision is on its way.
    const bool posting = m_posting.contains(idOf(item));
    auto *reject =
        KRequestViews::styledButton(rejectText, QStringLiteral("close"), Qt::white, KRP::kFailure,
                                    KRP::kFailure, QStringLiteral("appr_reject_") + keySuffix);
    auto *approve =
        KRequestViews::styledButton(approveText, {}, KRP::kGreen, Qt::white, KRP::kGreen,
                                    QStringLiteral("appr_approve_") + keySuffix);
    approve->setIcon(
        KIcons::named(approvable ? QStringLiteral("check") : QStringLiteral("lock"), Qt::white));
    reject->setEnabled(!posting);
    approve->setEnabled(approvable && !posting);
    // The item is captured by value. A reference would point into m_items, which a reload replaces
    // while the button may still exist.
    connect(reject, &QPushButton::clicked, this, [this, item] { decide(item, false); });
    connect(approve, &QPushButton::clicked, this, [this, item] { decide(item, true); });
    KRequestViews::shareRow(reject);
    KRequestViews::shareRow(approve);
    auto *actions = new QHBoxLayout;
    actions->addWidget(reject, 1);
    actions->addWidget(approve, 1);
    return actions;
}

// Draws an item of any kind but the panel: a common head, then the rows of its kind, then reason,
// comment and buttons. A kind that none of the branches knows still gets the common parts and can
// be decided.
QWidget *ApprovalsScreen::card(const ApprovalItem &item)
{
    const QString &kind = item.kind;
    const QString &id = item.id;
    const bool board = item.needsBoard;
    QVBoxLayout *column = nullptr;
    QHBoxLayout *head = nullptr;
    QWidget *content = cardBody(item, &column, &head);
    auto *avatar = apprTile(KRole::kAccentTint, 36, 18);
    auto *avatarLayout = new QVBoxLayout(avatar);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    auto *initial =
        new KKitLabel(KRequestViews::initialOf(item.personName),
                      approvals_type::kApprovalsInitialPx, QFont::Bold, KTheme::kPrimary);
    initial->setObjectName(QStringLiteral("appr-initial"));
    initial->setAlignment(Qt::AlignCenter);
    avatarLayout->addWidget(initial);
    head->addWidget(avatar, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(kKitText(item.personName, approvals_type::kApprovalsPersonNamePx, QFont::Bold,
                              KTheme::kText));
    // A purchase is recognised by its title and the other kinds by their date; if that text is
    // empty the line is left out.
    const QString &sub = kind == u"purchase" ? item.title : item.date;
    if (!sub.isEmpty())
        names->addWidget(
            kKitText(sub, approvals_type::kApprovalsSubPx, QFont::Normal, KTheme::kHint));
    head->addLayout(names, 1);
    if (item.asap)
        head->addWidget(
            kStatusChip(S::t(QStringLiteral("appr_asap")), QStringLiteral(KCSS_DANGER_STRONG)), 0,
            Qt::AlignTop);
    if (!item.subtypeLabel.isEmpty())
        head->addWidget(kStatusChip(item.subtypeLabel, QStringLiteral(KCSS_BRAND)), 0,
                        Qt::AlignTop);
    column->addLayout(head);
    if (board)
        column->addWidget(ZangyoBoardUi::badge(item.board), 0, Qt::AlignLeft);

    // Adds a labelled row, or nothing if the row itself reports that it is blank. The row has to
    // be built to be asked, and it has no parent until it is added, so a blank one must be deleted
    // here.
    const auto info = [&](const char *key, const QString &value) {
        auto *rowView = new KInfoRow(S::t(QString::fromLatin1(key)), value);
        rowView->setObjectName(QString::fromLatin1(key));
        if (!rowView->isBlank())
            column->addWidget(rowView);
        else
            delete rowView;
    };
    if (kind == u"overtime") {
        info("appr_time", kMinutes(int(item.minutes)));
        info("appr_linked", item.linkedLabel);
    } else if (kind == u"absence") {
        QStringList parts{item.date};
        // A one-day absence shows its date once, and times appear only with a start time. From D1
        // to D2 with 09:00 and 12:00 the row reads "D1 → D2 09:00–12:00"; with the end equal to
        // the start and no times it reads "D1".
        if (!item.endDate.isEmpty() && item.endDate != item.date)
            parts.append(QStringLiteral("→ ") + item.endDate);
        if (!item.startTime.isEmpty())
            parts.append(item.startTime + QStringLiteral("–") + item.endTime);
        info("appr_period", parts.join(QLatin1Char(' ')));
    } else if (kind == u"correction") {
        info("appr_recorded", kDashIfEmpty(item.originalInTime) + QStringLiteral(" – ") +
                                  kDashIfEmpty(item.originalOutTime));
        info("appr_requested", kDashIfEmpty(item.requestedInTime) + QStringLiteral(" – ") +
                                   kDashIfEmpty(item.requestedOutTime));
    } else if (kind == u"purchase") {
        info("appr_supplier", item.supplier);
        info("appr_total", kYen(item.totalAmount));
        const QString &code = item.ticketCode;
        // Without a ticket code the value is empty even if a title is there, so info() can drop
        // the row. With a code but no title, trimming removes the trailing space.
        info("appr_linked",
             code.isEmpty() ? QString() : (code + QLatin1Char(' ') + item.ticketTitle).trimmed());
        if (!item.lines.isEmpty()) {
            auto *rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            column->addWidget(rule);
            for (const ApprovalLine &line : item.lines) {
                auto *lineRow = new QHBoxLayout;
                lineRow->addWidget(kKitText(line.name, approvals_type::kApprovalsLineNamePx,
                                            QFont::Normal, KTheme::kText),
                                   1);
                auto *quantity =
                    kKitText(QStringLiteral("× ") + quantityText(line.quantity),
                             approvals_type::kApprovalsQuantityPx, QFont::Normal, KTheme::kHint);
                quantity->setObjectName(QStringLiteral("appr-quantity"));
                lineRow->addWidget(quantity);
                column->addLayout(lineRow);
            }
        }
        if (!item.stages.isEmpty()) {
            auto *rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            column->addWidget(rule);
            auto *stageBox = new QWidget;
            auto *stageFlow = new KFlowLayout(stageBox, 6, 6);
            for (const ApprovalStage &stage : item.stages) {
                QString text = stage.label;
                if (!stage.decidedBy.isEmpty())
                    text += QStringLiteral(" · ") + stage.decidedBy;
                const QString &status = stage.status;
                stageFlow->addWidget(kStatusChip(
                    text, status == u"approved"   ? QStringLiteral(KCSS_SUCCESS)
                          : status == u"rejected" ? QStringLiteral(KCSS_DANGER_STRONG)
                                                  : QStringLiteral(KCSS_WARNING_BRIGHT)));
            }
            column->addWidget(stageBox);
        }
    }
    if (board)
        column->addWidget(ZangyoBoardUi::rule(item.board));
    const QString &reason = item.reason;
    if (!reason.isEmpty()) {
        auto *box = apprTile(KTheme::kNeutralSurface, 0, 8);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(10, 8, 10, 8);
        auto *text =
            kKitText(reason, approvals_type::kApprovalsReasonPx, QFont::Normal, KTheme::kText);
        text->setObjectName(QStringLiteral("appr-reason"));
        boxLayout->addWidget(text);
        column->addWidget(box);
    }
    const QString &comment = item.comment;
    if (!comment.isEmpty())
        column->addWidget(
            kKitText(comment, approvals_type::kApprovalsCommentPx, QFont::Normal, KTheme::kHint));
    const QString &blocked = item.approveBlockedReason;
    // For items that need the board this line is left out, as the rule from ZangyoBoardUi is drawn
    // above instead.
    if (!blocked.isEmpty() && !board)
        column->addWidget(kKitText(blocked, approvals_type::kApprovalsBlockedPx, QFont::DemiBold,
                                   KRP::kWarnText));

    // In selection mode decisions are made through the bulk bar, so a card has a check box or
    // buttons but not both.
    if (!m_selectMode) {
        // The suffix joins kind and id, so a purchase with id 12 gets a button named
        // "appr_approve_purchase_12". The fixed texts are used because the server's labels apply
        // to the panel alone.
        column->addLayout(decisionButtons(item, QStringLiteral("%1_%2").arg(kind, id),
                                          S::t(QStringLiteral("appr_reject")),
                                          S::t(QStringLiteral("appr_approve")), item.canApprove));
    }
    QWidget *framed = ZangyoBoardUi::frame(board, content);
    // Marks the finished widget with the same id that the selection and the posting marks use.
    framed->setProperty("cardId", idOf(item));
    return framed;
}

// Draws a panel task, which has a label, origin, hint and tags in place of a person and request
// details. Its buttons use the panel's labels, and approval is open for each task, so no lock is
// shown.
QWidget *ApprovalsScreen::panelCard(const ApprovalItem &task)
{
    QVBoxLayout *column = nullptr;
    QHBoxLayout *head = nullptr;
    QWidget *content = cardBody(task, &column, &head);
    auto *mark = apprTile(KRole::kAccentTint, 36, 8);
    auto *tileLayout = new QVBoxLayout(mark);
    tileLayout->setContentsMargins(8, 8, 8, 8);
    tileLayout->addWidget(new KIconView(KIcons::named(QStringLiteral("approval"), KTheme::kPrimary),
                                        20, KTheme::kPrimary));
    head->addWidget(mark, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        kKitText(task.label, approvals_type::kApprovalsTaskLabelPx, QFont::Bold, KTheme::kText));
    QStringList subline;
    // Loops over pointers so the strings are not copied. Empty parts are left out before joining,
    // so a single one shows without a stray separator.
    for (const QString *text : {&task.originLabel, &task.deptLabel}) {
        if (!text->isEmpty())
            subline.append(*text);
    }
    if (!subline.isEmpty())
        texts->addWidget(kKitText(subline.join(QStringLiteral(" · ")),
                                  approvals_type::kApprovalsSublinePx, QFont::Normal,
                                  KTheme::kHint));
    if (!task.hint.isEmpty())
        texts->addWidget(kKitText(task.hint, approvals_type::kApprovalsTaskHintPx, QFont::Normal,
                                  task.overdue ? KRP::kFailure : KTheme::kHint));
    if (!task.tags.isEmpty()) {
        auto *tagBox = new QWidget;
        auto *tagFlow = new KFlowLayout(tagBox, 6, 6);
        for (const ApprovalTonedText &tag : task.tags)
            tagFlow->addWidget(
                kStatusChip(tag.label, KRP::kTagTones.of(tag.tone).fg.name().toUpper()));
        texts->addWidget(tagBox);
    }
    head->addLayout(texts, 1);
    column->addLayout(head);
    if (!m_selectMode) {
        const QString id = idOf(task);
        QHBoxLayout *actions = decisionButtons(task, QStringLiteral("panel_") + id, rejectLabel(),
                                               approveLabel(), true);
        if (!task.pageUrl.isEmpty()) {
            auto *page = KRequestViews::styledButton(
                S::t(QStringLiteral("appr_page")), QStringLiteral("description"), Qt::white,
                KTheme::kText, KRP::kSegmentLine, QStringLiteral("appr_page_") + id);
            connect(page, &QPushButton::clicked, this, [this, task] { openTaskPage(task); });
            // Inserted at index 0, so the row reads page, reject, approve. Without a page address
            // the row has just the two decision buttons.
            actions->insertWidget(0, page);
        }
        column->addLayout(actions);
    }
    auto *card = new KCard(content);
    card->setProperty("cardId", idOf(task));
    return card;
}

// Returns null when there is nothing to act on, and redraw() then adds no bar. That covers
// selection mode being off, no card chosen and the summary still loading.
QWidget *ApprovalsScreen::bulkBar()
{
    if (!m_selectMode || m_selection.isEmpty() || m_loading)
        return nullptr;
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("appr-bulk-bar"));
    bar->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceS, KTheme::kSpaceL, KTheme::kSpaceM);
    // Counts all selected cards, including those an approval will leave out. With five chosen and
    // two not approvable the button says 5, and the sheet then states three to approve and two
    // skipped.
    const qint64 n = m_selection.size();
    auto *reject = KRequestViews::styledButton(
        S::f(QStringLiteral("appr_bulk_reject"),
             {{QStringLiteral("n"), n}, {QStringLiteral("label"), rejectLabel()}}),
        QStringLiteral("close"), Qt::white, KRP::kFailure, KRP::kFailure,
        QStringLiteral("appr_bulk_reject"));
    auto *approve = KRequestViews::styledButton(
        S::f(QStringLiteral("appr_bulk_approve"),
             {{QStringLiteral("n"), n}, {QStringLiteral("label"), approveLabel()}}),
        QStringLiteral("done_all"), KRP::kGreen, Qt::white, KRP::kGreen,
        QStringLiteral("appr_bulk_approve"));
    approve->setIcon(KIcons::named(QStringLiteral("done_all"), Qt::white));
    // Both buttons rest during a run. bulk() also returns at once when m_bulkBusy is set, and it
    // redraws after changing the flag so that the buttons follow it.
    reject->setEnabled(!m_bulkBusy);
    approve->setEnabled(!m_bulkBusy);
    connect(reject, &QPushButton::clicked, this, [this] { bulk(false); });
    connect(approve, &QPushButton::clicked, this, [this] { bulk(true); });
    KRequestViews::shareRow(reject);
    KRequestViews::shareRow(approve);
    row->addWidget(reject, 1);
    row->addWidget(approve, 1);
    return bar;
}
