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
#include "screens/approvals/model/endpoints.h"
#include "screens/requests/requests.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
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

/// A whole number of a count member; a value that is not a number fails the summary.
qint64 countOf(const kjson::Value &value, const std::string &kind)
{
    if (value.is_null())
        return 0;
    if (!value.is_number())
        throw KShapeError("count is not a number: " + kind);
    return kjson::integer(&value);
}

/// Quantities without decimals when they are whole.
QString quantityText(const kjson::Value *value)
{
    const double n = kjson::num(value).value_or(0.0);
    if (n == std::floor(n) && std::abs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::number(n, 'g', 12);
}

/// A tile in one colour, `size` pixels square (0: as its content needs).
KRequestSurface *apprTile(QColor ground, int size, qreal radius)
{
    auto *surface = new KRequestSurface({ground, {}, {}, 0, radius});
    if (size > 0)
        surface->setFixedSize(size, size);
    return surface;
}

} // namespace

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
    titleFont.setPixelSize(18);
    bar->setFont(titleFont);
    m_outer->addWidget(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("appr-scroll"));
    KPullRefresh::onScreen(this, m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outer->addWidget(m_scroll, 1);
    redraw();
}

QString ApprovalsScreen::idOf(const kjson::Object &item) const
{
    return kjson::str(kjson::at(item, m_selected == kPanelKind ? "task_id" : "id"));
}

QString ApprovalsScreen::approveLabel() const
{
    if (m_selected == kPanelKind && m_panelLabels.contains(QStringLiteral("approve")))
        return m_panelLabels.value(QStringLiteral("approve"));
    return S::t(QStringLiteral("appr_approve"));
}

QString ApprovalsScreen::rejectLabel() const
{
    if (m_selected == kPanelKind && m_panelLabels.contains(QStringLiteral("return")))
        return m_panelLabels.value(QStringLiteral("return"));
    return S::t(QStringLiteral("appr_reject"));
}

QString ApprovalsScreen::who(const kjson::Object &item) const
{
    return whoOf(item, m_selected == kPanelKind);
}

QString ApprovalsScreen::whoOf(const kjson::Object &item, bool panel)
{
    if (panel) {
        const QString name = kjson::str(item, "label");
        return name.isEmpty() ? QStringLiteral("#") + kjson::str(item, "task_id") : name;
    }
    QString when = kjson::str(item, "date");
    if (when.isEmpty())
        when = kjson::str(item, "title");
    return (kjson::str(item, "person_name") + QLatin1Char(' ') + when).trimmed();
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
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(summaryCall));
    co_await std::move(panelCall);
    if (!ticket)
        co_return;

    QStringList kinds;
    QHash<QString, qint64> counts;
    QHash<QString, QString> captions;
    QList<kjson::Object> extras;
    std::exception_ptr failure = answer.failure();
    if (answer) {
        const kjson::Object &summary = *answer;
        const KOutcome<void> read = kAttemptNow([&] {
            if (const kjson::Value *list = kjson::at(summary, "kinds"); list && !list->is_null()) {
                if (!list->is_array())
                    throw KShapeError("kinds is not a list");
                for (const kjson::Value &kind : list->get_array())
                    kinds.append(kjson::str(&kind));
            }
            if (const kjson::Object *map = kjson::obj(kjson::at(summary, "counts"))) {
                for (const auto &entry : *map)
                    counts.insert(kjson::qstr(entry.key()),
                                  countOf(entry.value(), std::string(entry.key())));
            }
            extras = kjson::shapeList(kjson::at(summary, "extra"), "extra");
            if (const kjson::Object *map = kjson::obj(kjson::at(summary, "labels"))) {
                for (const auto &entry : *map)
                    captions.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
            }
        });
        failure = read.failure();
    }
    if (failure) {
        KErrorHook::report(QStringLiteral("carregando as aprovações"), failure);
        m_error = failure;
        m_loading = false;
        redraw();
        co_return;
    }
    if (!m_panelTasks.isEmpty()) {
        kinds.append(kPanelKind);
        counts.insert(kPanelKind, m_panelTasks.size());
        captions.insert(kPanelKind, S::t(QStringLiteral("appr_panel")));
    }
    std::optional<QString> selected;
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
    m_kinds = kinds;
    m_counts = counts;
    m_captions = captions;
    m_extras = extras;
    m_selected = selected;
    m_loading = false;
    redraw();
    if (m_selected) {
        QCoro::Task<void> listing = loadList();
        co_await std::move(listing);
    }
}

QCoro::Task<void> ApprovalsScreen::loadPanel()
{
    QPointer<ApprovalsScreen> guard(this);
    const QString url = area::approvals::endpoints::kPendingApprovals.url();
    try {
        const kjson::Object answer = co_await KApi::instance().get(url);
        if (!guard)
            co_return;
        QList<kjson::Object> tasks = kjson::shapeList(kjson::at(answer, "items"), "items");
        m_panelTasks = std::move(tasks);
        m_panelLabels.clear();
        if (const kjson::Object *labels = kjson::obj(kjson::at(answer, "labels"))) {
            for (const auto &entry : *labels)
                m_panelLabels.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
        }
    } catch (...) {
        // A failed panel is silent: it has no tasks and keeps its captions.
        if (guard)
            m_panelTasks.clear();
    }
}

QCoro::Task<void> ApprovalsScreen::loadList()
{
    if (!m_selected)
        co_return;
    QPointer<ApprovalsScreen> guard(this);
    const QString kind = *m_selected;
    m_listLoading = true;
    m_selection.clear();
    redraw();
    if (kind == kPanelKind) {
        QCoro::Task<void> panel = loadPanel();
        co_await std::move(panel);
        if (!guard || m_selected != kind)
            co_return;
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
    query["kind"] = kjson::jstr(kind);
    QCoro::Task<kjson::Object> listing = KApi::instance().get(url, query);
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(listing));
    if (!guard)
        co_return;
    QList<kjson::Object> items;
    std::exception_ptr failure = answer.failure();
    if (answer) {
        const KOutcome<void> read = kAttemptNow([&] {
            const kjson::Value *list = kjson::at(*answer, "items");
            if (!list || list->is_null())
                return;
            if (!list->is_array())
                throw KShapeError("items is not a list");
            for (const kjson::Value &item : list->get_array()) {
                if (!item.is_object())
                    throw KShapeError("an item is not an object");
                items.append(item.get_object());
            }
        });
        failure = read.failure();
    }
    if (failure) {
        KErrorHook::report(QStringLiteral("carregando a lista de aprovações"), failure);
        m_error = failure;
        m_listLoading = false;
        redraw();
        co_return;
    }
    if (m_selected != kind)
        co_return; // the newly chosen kind's load ends the loading mark
    m_items = std::move(items);
    m_counts.insert(kind, m_items.size());
    m_webUrl = kjson::str(kjson::at(*answer, "web_url"));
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

void ApprovalsScreen::selectAllOrNone()
{
    QSet<QString> all;
    for (const kjson::Object &item : std::as_const(m_items))
        all.insert(idOf(item));
    if (m_selection.size() == all.size())
        m_selection.clear();
    else
        m_selection = all;
    redraw();
}

void ApprovalsScreen::removeDecided(const QSet<QString> &ids)
{
    m_items.removeIf([&](const kjson::Object &item) { return ids.contains(idOf(item)); });
    if (m_selected)
        m_counts.insert(*m_selected, m_items.size());
}

QCoro::Task<void> ApprovalsScreen::openExtra(QString key)
{
    QPointer<ApprovalsScreen> guard(this);
    co_await KNav::instance().open(key);
    if (guard)
        reload();
}

QCoro::Task<void> ApprovalsScreen::openTaskPage(kjson::Object task)
{
    QPointer<ApprovalsScreen> guard(this);
    KOpenParams params;
    params.id = kjson::integer(kjson::at(task, "id"));
    params.webUrl = kjson::str(task, "page_url");
    if (const kjson::Object *args = kjson::obj(kjson::at(task, "args")))
        params.args = *args;
    QString route = kjson::str(task, "route");
    if (route.isEmpty())
        route = QStringLiteral("web");
    co_await KNav::instance().open(route, params);
    if (guard)
        loadList();
}

// The view ------------------------------------------------------------------------------------

void ApprovalsScreen::redraw()
{
    const int scrolled = m_scroll->verticalScrollBar()->value();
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

    qint64 total = 0;
    for (const QString &kind : std::as_const(m_kinds))
        total += m_counts.value(kind);
    for (const kjson::Object &extra : std::as_const(m_extras))
        total += kjson::integer(kjson::at(extra, "count"));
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
    for (const kjson::Object &extra : std::as_const(m_extras)) {
        const qint64 count = kjson::integer(kjson::at(extra, "count"));
        const QString key = kjson::str(extra, "key");
        auto *chip = KRequestViews::styledButton(
            kjson::str(extra, "label") + QStringLiteral("  ") + QString::number(count),
            QStringLiteral("open_in_new"), Qt::white, KTheme::kText, KRP::kSegmentLine,
            QStringLiteral("appr_extra_") + key);
        chip->setIcon(
            KIcons::named(QStringLiteral("open_in_new"), count > 0 ? KRP::kFailure : KRP::kGrey));
        connect(chip, &QPushButton::clicked, this, [this, key] { openExtra(key); });
        flow->addWidget(chip);
    }
    for (const QString &kind : std::as_const(m_kinds)) {
        const QString caption = m_captions.value(kind, kind);
        auto *chip = KRequestViews::styledButton(
            caption + QStringLiteral("  ") + QString::number(m_counts.value(kind)), {}, Qt::white,
            KTheme::kText, KRP::kSegmentLine, QStringLiteral("appr_kind_") + kind);
        chip->setCheckable(true);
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
        mode->setEnabled(!m_bulkBusy);
        connect(mode, &QPushButton::clicked, this, [this] { setSelectionMode(!m_selectMode); });
        row->addWidget(mode);
        if (m_selectMode) {
            auto *count = KRequestViews::wrapped(
                S::f(QStringLiteral("appr_selected"), {{QStringLiteral("n"), m_selection.size()}}),
                13, QFont::Bold, KTheme::kText);
            count->setObjectName(QStringLiteral("appr_selected"));
            row->addWidget(count, 1);
            QSet<QString> all;
            for (const kjson::Object &item : std::as_const(m_items))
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
        for (const kjson::Object &item : std::as_const(m_items))
            column->addWidget(m_selected == kPanelKind ? panelCard(item) : card(item));
    }
    if (!m_listLoading && !m_webUrl.isEmpty()) {
        column->addWidget(new KHintBar(S::t(QStringLiteral("appr_web_hint")),
                                       KIcons::named(QStringLiteral("desktop_windows"))));
        column->addWidget(new KOpenWebButton(m_webUrl));
    }
    column->addStretch(1);
    return content;
}

QWidget *ApprovalsScreen::check(const kjson::Object &item)
{
    const QString id = idOf(item);
    auto *box = new QCheckBox;
    box->setObjectName(QStringLiteral("appr_check_") + id);
    box->setChecked(m_selection.contains(id));
    connect(box, &QCheckBox::toggled, this, [this, id](bool on) { toggleSelected(id, on); });
    return box;
}

QWidget *ApprovalsScreen::cardBody(const kjson::Object &item, QVBoxLayout **column,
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

QHBoxLayout *ApprovalsScreen::decisionButtons(const kjson::Object &item, const QString &keySuffix,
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
    connect(reject, &QPushButton::clicked, this, [this, item] { decide(item, false); });
    connect(approve, &QPushButton::clicked, this, [this, item] { decide(item, true); });
    KRequestViews::shareRow(reject);
    KRequestViews::shareRow(approve);
    auto *actions = new QHBoxLayout;
    actions->addWidget(reject, 1);
    actions->addWidget(approve, 1);
    return actions;
}

QWidget *ApprovalsScreen::card(const kjson::Object &item)
{
    const QString kind = kjson::str(item, "kind");
    const QString id = kjson::str(item, "id");
    const bool board = kjson::isTrue(kjson::at(item, "needs_board"));
    QVBoxLayout *column = nullptr;
    QHBoxLayout *head = nullptr;
    QWidget *content = cardBody(item, &column, &head);
    auto *avatar = apprTile(KRole::kAccentTint, 36, 18);
    auto *avatarLayout = new QVBoxLayout(avatar);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    auto *initial = new KKitLabel(KRequestViews::initialOf(kjson::str(item, "person_name")), 15,
                                  QFont::Bold, KTheme::kPrimary);
    initial->setObjectName(QStringLiteral("appr-initial"));
    initial->setAlignment(Qt::AlignCenter);
    avatarLayout->addWidget(initial);
    head->addWidget(avatar, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(
        KRequestViews::wrapped(kjson::str(item, "person_name"), 14.5, QFont::Bold, KTheme::kText));
    const QString sub = kind == u"purchase" ? kjson::str(item, "title") : kjson::str(item, "date");
    if (!sub.isEmpty())
        names->addWidget(KRequestViews::wrapped(sub, 12.5, QFont::Normal, KTheme::kHint));
    head->addLayout(names, 1);
    if (kjson::isTrue(kjson::at(item, "asap")))
        head->addWidget(
            kStatusChip(S::t(QStringLiteral("appr_asap")), QStringLiteral(KCSS_DANGER_STRONG)), 0,
            Qt::AlignTop);
    if (!kjson::str(item, "subtype_label").isEmpty())
        head->addWidget(kStatusChip(kjson::str(item, "subtype_label"), QStringLiteral(KCSS_BRAND)),
                        0, Qt::AlignTop);
    column->addLayout(head);
    if (board)
        column->addWidget(ZangyoBoardUi::badge(item), 0, Qt::AlignLeft);

    const auto info = [&](const char *key, const QString &value) {
        auto *rowView = new KInfoRow(S::t(QString::fromLatin1(key)), value);
        rowView->setObjectName(QString::fromLatin1(key));
        if (!rowView->isBlank())
            column->addWidget(rowView);
        else
            delete rowView;
    };
    if (kind == u"overtime") {
        info("appr_time", kMinutes(int(kjson::integer(kjson::at(item, "minutes")))));
        info("appr_linked", kjson::str(item, "linked_label"));
    } else if (kind == u"absence") {
        QStringList parts{kjson::str(item, "date")};
        const QString end = kjson::str(item, "end_date");
        if (!end.isEmpty() && end != kjson::str(item, "date"))
            parts.append(QStringLiteral("→ ") + end);
        if (!kjson::str(item, "start_time").isEmpty())
            parts.append(kjson::str(item, "start_time") + QStringLiteral("–") +
                         kjson::str(item, "end_time"));
        info("appr_period", parts.join(QLatin1Char(' ')));
    } else if (kind == u"correction") {
        info("appr_recorded", kDashIfEmpty(kjson::str(item, "original_in_time")) +
                                  QStringLiteral(" – ") +
                                  kDashIfEmpty(kjson::str(item, "original_out_time")));
        info("appr_requested", kDashIfEmpty(kjson::str(item, "requested_in_time")) +
                                   QStringLiteral(" – ") +
                                   kDashIfEmpty(kjson::str(item, "requested_out_time")));
    } else if (kind == u"purchase") {
        info("appr_supplier", kjson::str(item, "supplier"));
        info("appr_total", kYen(kjson::num(kjson::at(item, "total_amount")).value_or(0.0)));
        const QString code = kjson::str(item, "ticket_code");
        info("appr_linked",
             code.isEmpty()
                 ? QString()
                 : (code + QLatin1Char(' ') + kjson::str(item, "ticket_title")).trimmed());
        const QList<kjson::Object> lines = kjson::objects(item, "items");
        if (!lines.isEmpty()) {
            auto *rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            column->addWidget(rule);
            for (const kjson::Object &line : lines) {
                auto *lineRow = new QHBoxLayout;
                lineRow->addWidget(KRequestViews::wrapped(kjson::str(line, "name"), 13,
                                                          QFont::Normal, KTheme::kText),
                                   1);
                auto *quantity = KRequestViews::wrapped(
                    QStringLiteral("× ") + quantityText(kjson::at(line, "quantity")), 13,
                    QFont::Normal, KTheme::kHint);
                quantity->setObjectName(QStringLiteral("appr-quantity"));
                lineRow->addWidget(quantity);
                column->addLayout(lineRow);
            }
        }
        const QList<kjson::Object> stages = kjson::objects(item, "stages");
        if (!stages.isEmpty()) {
            auto *rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            column->addWidget(rule);
            auto *stageBox = new QWidget;
            auto *stageFlow = new KFlowLayout(stageBox, 6, 6);
            for (const kjson::Object &stage : stages) {
                QString text = kjson::str(stage, "label");
                if (!kjson::str(stage, "decided_by").isEmpty())
                    text += QStringLiteral(" · ") + kjson::str(stage, "decided_by");
                const QString status = kjson::str(stage, "status");
                stageFlow->addWidget(kStatusChip(
                    text, status == u"approved"   ? QStringLiteral(KCSS_SUCCESS)
                          : status == u"rejected" ? QStringLiteral(KCSS_DANGER_STRONG)
                                                  : QStringLiteral(KCSS_WARNING_BRIGHT)));
            }
            column->addWidget(stageBox);
        }
    }
    if (board)
        column->addWidget(ZangyoBoardUi::rule(item));
    const QString reason = kjson::trimmed(kjson::at(item, "reason"));
    if (!reason.isEmpty()) {
        auto *box = apprTile(KTheme::kNeutralSurface, 0, 8);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(10, 8, 10, 8);
        auto *text = KRequestViews::wrapped(reason, 13, QFont::Normal, KTheme::kText);
        text->setObjectName(QStringLiteral("appr-reason"));
        boxLayout->addWidget(text);
        column->addWidget(box);
    }
    const QString comment = kjson::trimmed(kjson::at(item, "comment"));
    if (!comment.isEmpty())
        column->addWidget(KRequestViews::wrapped(comment, 12, QFont::Normal, KTheme::kHint));
    const QString blocked = kjson::trimmed(kjson::at(item, "approve_blocked_reason"));
    if (!blocked.isEmpty() && !board)
        column->addWidget(KRequestViews::wrapped(blocked, 12.5, QFont::DemiBold, KRP::kWarnText));

    if (!m_selectMode) {
        const bool approvable =
            !(kjson::at(item, "can_approve") && kjson::at(item, "can_approve")->is_bool() &&
              !kjson::at(item, "can_approve")->get_bool());
        column->addLayout(decisionButtons(item, QStringLiteral("%1_%2").arg(kind, id),
                                          S::t(QStringLiteral("appr_reject")),
                                          S::t(QStringLiteral("appr_approve")), approvable));
    }
    QWidget *framed = ZangyoBoardUi::frame(board, content);
    framed->setProperty("cardId", idOf(item));
    return framed;
}

QWidget *ApprovalsScreen::panelCard(const kjson::Object &task)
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
        KRequestViews::wrapped(kjson::str(task, "label"), 14.5, QFont::Bold, KTheme::kText));
    QStringList subline;
    for (const char *key : {"origin_label", "dept_label"}) {
        if (!kjson::str(task, key).isEmpty())
            subline.append(kjson::str(task, key));
    }
    if (!subline.isEmpty())
        texts->addWidget(KRequestViews::wrapped(subline.join(QStringLiteral(" · ")), 12.5,
                                                QFont::Normal, KTheme::kHint));
    if (!kjson::str(task, "hint").isEmpty())
        texts->addWidget(KRequestViews::wrapped(
            kjson::str(task, "hint"), 12, QFont::Normal,
            kjson::isTrue(kjson::at(task, "overdue")) ? KRP::kFailure : KTheme::kHint));
    const QList<kjson::Object> tags = kjson::objects(task, "tags");
    if (!tags.isEmpty()) {
        auto *tagBox = new QWidget;
        auto *tagFlow = new KFlowLayout(tagBox, 6, 6);
        for (const kjson::Object &tag : tags)
            tagFlow->addWidget(
                kStatusChip(kjson::str(tag, "label"),
                            KRP::kTagTones.of(kjson::str(tag, "tone")).fg.name().toUpper()));
        texts->addWidget(tagBox);
    }
    head->addLayout(texts, 1);
    column->addLayout(head);
    if (!m_selectMode) {
        const QString id = idOf(task);
        QHBoxLayout *actions = decisionButtons(task, QStringLiteral("panel_") + id, rejectLabel(),
                                               approveLabel(), true);
        if (!kjson::str(task, "page_url").isEmpty()) {
            auto *page = KRequestViews::styledButton(
                S::t(QStringLiteral("appr_page")), QStringLiteral("description"), Qt::white,
                KTheme::kText, KRP::kSegmentLine, QStringLiteral("appr_page_") + id);
            connect(page, &QPushButton::clicked, this, [this, task] { openTaskPage(task); });
            actions->insertWidget(0, page);
        }
        column->addLayout(actions);
    }
    auto *card = new KCard(content);
    card->setProperty("cardId", idOf(task));
    return card;
}

QWidget *ApprovalsScreen::bulkBar()
{
    if (!m_selectMode || m_selection.isEmpty() || m_loading)
        return nullptr;
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("appr-bulk-bar"));
    bar->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceS, KTheme::kSpaceL, KTheme::kSpaceM);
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
