/*
 * Delivers work orders from a searchable list, through a dialog that posts the chosen orders with
 * their dates and then offers reprinting and a PDF. Both widgets keep their state in members and
 * rebuild their view in render(), so a change means setting members and rendering again. The
 * list's load() may bring a leader prompt; authorizeLeader() then scans a badge, starts the
 * authorisation and loads again. confirm() opens the dialog and reloads the list once a delivery
 * was sent. Coroutines can outlive their widget, so those that use members after a co_await first
 * test a QPointer to it.
 */
#include "screens/dadi_factory/factory_delivery.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "dadi/dadi.h"
#include "screens/dadi_factory/dadi_factory_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace {

// Already carries a query string, so a further parameter is joined with "&", as pdf() does.
const QString kDeliveryPath = QStringLiteral("/api/mobile/v1/field_delivery.php?leader_capable=1");
const QString kLeaderPath = QStringLiteral("/api/mobile/v1/factory_panel.php");
// Used for both the delivery and the reprint request: 300 000 ms, or five minutes. The PDF gets 90
// seconds.
constexpr std::chrono::milliseconds kDeliverTimeout{300'000};
constexpr std::chrono::milliseconds kPdfTimeout{90'000};
// Both ends are allowed. pickDate() uses them as the calendar's range and to decide whether a
// stored date can be its starting point.
const QDate kFirstDate(2000, 1, 1);
const QDate kLastDate(2199, 12, 31);

QLabel *plainLabel(const QString &text, const QString &key, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(key);
    // Much of this text comes from the server. Plain text keeps QLabel from reading characters
    // such as "<" as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

const QString kOutlined = QStringLiteral(
    "QPushButton { background: white; color: " KCSS_FLOOR_ACCENT
    "; border: 1px solid " KCSS_FLOOR_ACCENT "; "
    "border-radius: 8px; padding: 6px 12px; } QPushButton:disabled { color: " KCSS_TEXT_FAINT "; "
    "border-color: " KCSS_BORDER_STRONG "; }");
const QString kTextButton =
    QStringLiteral("QPushButton { background: transparent; color: " KCSS_FLOOR_ACCENT
                   "; border: none; padding: 6px 12px; "
                   "font-weight: 600; } QPushButton:disabled { color: " KCSS_TEXT_FAINT "; }");

/// A scroll area that shows its parent's background.
QScrollArea *clearScroll(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

KLoading *thinBar(QWidget *parent)
{
    auto *bar = KLoading::bar(parent, 3);
    bar->setObjectName(QStringLiteral("delivery-progress"));
    return bar;
}

/// The first "%d" of `text` replaced by `count`.
QString withCount(QString text, qint64 count)
{
    // "%d selected" with 3 becomes "3 selected". The marker is not one that QString::arg() knows,
    // hence the search by hand; a text without it comes back unchanged.
    const qsizetype at = text.indexOf(QLatin1String("%d"));
    if (at >= 0)
        text.replace(at, 2, QString::number(count));
    return text;
}

/// Ends the leader authorisation on the server; the request lives on after the view is gone
/// and its answer or failure does not matter.
QCoro::Task<void> endLeader(DadiApi &api)
{
    // `api` is held by reference across the co_await, so it has to outlive the request. Swallowing
    // the exception lets the detached task end normally.
    try {
        QCoro::Task<DadiFormReply> posting =
            api.postForm(kLeaderPath, {{QStringLiteral("action"), QStringLiteral("leader_end")}});
        co_await std::move(posting);
    } catch (...) {
    }
}

/// Replaces a rebuilt view: the old one goes once the event that asked for the redraw is done.
void retire(QPointer<QWidget> &view)
{
    // render() is often reached from a signal of a widget inside this very view, such as a row's
    // check box. Deleting the view at once would destroy the sender during its own signal. Hiding
    // it frees its place in the layout until the event loop deletes it. On the first render the
    // pointer is null and nothing happens.
    if (view) {
        view->hide();
        view->deleteLater();
    }
}

} // namespace

using area::dadi_factory::FactoryDeliveryOrder;
using area::dadi_factory::FactoryDeliveryReceipt;

QString dadiIsoDate(const QDate &date)
{
    // Pads with zeros: 5 March 2024 becomes "2024-03-05". Qt reports 0 for the parts of an invalid
    // date, which would give "0000-00-00", so callers need a valid one.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate dadiReadIsoDate(const QString &text)
{
    // The pattern checks the shape and QDate the calendar: "2024-3-5" fails the match, while
    // "2024-02-30" matches but yields an invalid date. Callers therefore have to test isValid().
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch match = iso.match(text);
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

// ---------------------------------------------------------------------------------------------
// The delivery list

DadiFactoryDelivery::DadiFactoryDelivery(DadiApi &api, DadiS texts, std::function<void()> onDone,
                                         QWidget *parent)
    : QWidget(parent), m_api(api), m_texts(std::move(texts)), m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("factory-delivery"));
    m_cycle = new KLoadCycle(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(10);

    m_searchRow = new QWidget(this);
    auto *search = new QHBoxLayout(m_searchRow);
    search->setContentsMargins(0, 0, 0, 0);
    const QString label = tr3(QStringLiteral("OS を検索"), QStringLiteral("Buscar OS"),
                              QStringLiteral("Search work orders"));
    m_search = new QLineEdit(m_searchRow);
    m_search->setObjectName(QStringLiteral("delivery-search"));
    m_search->setPlaceholderText(label);
    search->addWidget(m_search, 1);
    m_clear = new QToolButton(m_searchRow);
    m_clear->setObjectName(QStringLiteral("delivery-search-clear"));
    m_clear->setIcon(KIcons::named(QStringLiteral("close"), KRole::kTextMuted));
    m_clear->setToolTip(tr3(QStringLiteral("検索をクリア"), QStringLiteral("Limpar busca"),
                            QStringLiteral("Clear search")));
    m_clear->setEnabled(false);
    search->addWidget(m_clear);
    auto *go = new QToolButton(m_searchRow);
    go->setObjectName(QStringLiteral("delivery-search-go"));
    go->setIcon(KIcons::named(QStringLiteral("search"), KRole::kTextMuted));
    go->setToolTip(label);
    search->addWidget(go);
    outer->addWidget(m_searchRow);

    // Typing sends no request: it drops the selection and redraws the rows of the last load. The
    // query goes out on Return or with one of the buttons.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clear->setEnabled(!text.isEmpty());
        m_selected.clear();
        render();
    });
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { kDetach(load(), QStringLiteral("loading the delivery list")); });
    connect(go, &QToolButton::clicked, this,
            [this] { kDetach(load(), QStringLiteral("loading the delivery list")); });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        // Clearing comes first because load() reads the search text as it starts.
        m_search->clear();
        kDetach(load(), QStringLiteral("loading the delivery list"));
    });

    // Has to exist before render() and load() below, since render() puts its view into this
    // layout.
    m_body = new QVBoxLayout;
    m_body->setSpacing(0);
    outer->addLayout(m_body, 1);
    render();
    kDetach(load(), QStringLiteral("loading the delivery list"));
}

DadiFactoryDelivery::~DadiFactoryDelivery()
{
    // endLeader() gets the api and not this object, so it can finish after the destructor. If the
    // view goes away while the authorisation is still being requested, the flag is not set yet and
    // authorizeLeader() gives it back instead.
    if (m_leaderActive)
        kDetach(endLeader(m_api), QStringLiteral("ending the leader authorisation"));
}

QString DadiFactoryDelivery::tr3(const QString &jp, const QString &pt, const QString &en) const
{
    return dadiFactoryText(m_texts, jp, pt, en);
}

QString DadiFactoryDelivery::tx(std::string_view key, const QString &fallback) const
{
    // Server wording wins once a page is loaded; before that, and after a failed load, the
    // built-in fallback is shown.
    return m_page ? m_page->text(key, fallback) : fallback;
}

QList<FactoryDeliveryOrder> DadiFactoryDelivery::rows() const
{
    return m_page ? m_page->items : QList<FactoryDeliveryOrder>{};
}

int DadiFactoryDelivery::batchLimit() const
{
    // Without a page the limit is the one a default-constructed page carries.
    return m_page ? m_page->batchLimit : area::dadi_factory::FactoryDeliveryPage().batchLimit;
}

bool DadiFactoryDelivery::canDeliver() const
{
    return m_page && m_page->canDeliver;
}

QList<FactoryDeliveryOrder> DadiFactoryDelivery::chosen() const
{
    // The result follows the order of the list, not the order of ticking, and skips selected ids
    // that are no longer among the rows.
    QList<FactoryDeliveryOrder> out;
    for (const FactoryDeliveryOrder &row : rows())
        if (m_selected.contains(row.id))
            out.append(row);
    return out;
}

void DadiFactoryDelivery::toggle(qint64 id, bool on)
{
    // The contains() test keeps an id from being listed twice. The batch limit is not checked
    // here; buildRow() enforces it by disabling the unticked boxes.
    if (on && !m_selected.contains(id))
        m_selected.append(id);
    if (!on)
        m_selected.removeAll(id);
    render();
}

void DadiFactoryDelivery::toggleAll()
{
    const QList<FactoryDeliveryOrder> all = rows();
    // With 5 rows and 2 ticked, the other 3 are added; with 5 ticked, the selection is cleared.
    // The button that calls this is shown only when the limit covers the whole list, so selecting
    // everything cannot exceed it.
    if (!all.isEmpty() && chosen().size() == all.size()) {
        m_selected.clear();
    } else {
        for (const FactoryDeliveryOrder &row : all)
            if (!m_selected.contains(row.id))
                m_selected.append(row.id);
    }
    render();
}

QCoro::Task<void> DadiFactoryDelivery::load()
{
    QPointer<DadiFactoryDelivery> self(this);
    // The ticket is taken before the request and tested after it. A load whose ticket no longer
    // holds returns without touching the state, which then belongs to a later load.
    const KLoadTicket ticket = m_cycle->nextTicket();
    const QString q = m_search->text().trimmed();
    m_loading = true;
    // The selection refers to the old rows, so it goes before the request starts. m_page itself
    // stays until the answer is in; render() hides its rows because it tests m_loading earlier.
    m_selected.clear();
    m_error.reset();
    m_copy.reset();
    render();
    QCoro::Task<kjson::Object> getting = m_api.getJson(kDeliveryPath, {{QStringLiteral("q"), q}});
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(getting));
    if (!self || !ticket)
        co_return;
    m_loading = false;
    // Three outcomes: a failed request gives the general load error, a reply with "ok" gives a
    // page, and another reply gives the server's message. In the two failing cases the old page is
    // dropped, so stale rows cannot be delivered.
    if (!answer) {
        m_page.reset();
        m_error = m_texts.loadError();
    } else {
        const kjson::Object &reply = *answer;
        if (kjson::isTrue(kjson::at(reply, "ok"))) {
            m_page = area::dadi_factory::FactoryDeliveryPage::fromJson(reply);
        } else {
            m_page.reset();
            m_error = dadiMsgOf(reply, m_texts);
        }
        // Read independently of "ok", so a refusal can set both m_error and m_copy. render() then
        // shows the leader prompt, and buildLeader() uses the error as its text.
        if (kjson::isTrue(kjson::at(reply, "leader_required"))) {
            m_copy = area::dadi_factory::FactoryLeaderPrompt::fromJson(kjson::at(reply, "copy"));
        }
    }
    render();
}

QCoro::Task<void> DadiFactoryDelivery::authorizeLeader()
{
    // A second press while a scan or request is running is ignored, as is a call without a prompt.
    if (m_busy || !m_copy)
        co_return;
    QPointer<DadiFactoryDelivery> self(this);
    // Copied because load() resets m_copy, and the scan waits for the user in between.
    const area::dadi_factory::FactoryLeaderPrompt copy = *m_copy;
    m_busy = true;
    render();
    try {
        // The title falls back step by step: the prompt's own, then the current error, then the
        // standard badge text.
        QString title = copy.title;
        if (title.isEmpty())
            title = m_error.value_or(QString());
        if (title.isEmpty())
            title = m_texts.scanBadge();
        DadiScanOptions options;
        options.hint = copy.placeholder;
        QCoro::Task<std::optional<QString>> scanning =
            scanQr(QPointer<QWidget>(this), m_texts, title, options);
        const std::optional<QString> scanned = co_await std::move(scanning);
        if (!self)
            co_return;
        // A cancelled or blank scan is no error: the prompt returns with its button enabled.
        // Trimming serves this test alone; the payload is posted as it was scanned.
        if (!scanned || scanned->trimmed().isEmpty()) {
            m_busy = false;
            render();
            co_return;
        }
        // Taken out of the member while this object is known to exist, so that it can still be
        // used below when `self` has become null.
        DadiApi &api = m_api;
        QCoro::Task<DadiFormReply> posting =
            api.postForm(kLeaderPath, {{QStringLiteral("action"), QStringLiteral("leader_start")},
                                       {QStringLiteral("operator_payload"), *scanned}});
        const DadiFormReply reply = co_await std::move(posting);
        const bool ok = kjson::isTrue(kjson::at(reply.body, "ok"));
        // The destructor has already run here, with m_leaderActive still false, so it did not end
        // the authorisation.
        if (!self) {
            // Nobody holds the authorisation any more: give it back at once.
            if (ok)
                kDetach(endLeader(api), QStringLiteral("ending the leader authorisation"));
            co_return;
        }
        if (!ok) {
            m_error = dadiMsgOf(reply.body, m_texts);
            m_busy = false;
            render();
            co_return;
        }
        // Set before the reload, so that a view destroyed while loading still ends the
        // authorisation in its destructor.
        m_leaderActive = true;
        QCoro::Task<void> loading = load();
        co_await std::move(loading);
        if (!self)
            co_return;
        // Stays true through the reload, which keeps the button disabled if the server answers
        // with a leader prompt again.
        m_busy = false;
        render();
    } catch (...) {
        if (!self)
            co_return;
        m_error = m_texts.loadError();
        m_busy = false;
        render();
    }
}

QCoro::Task<void> DadiFactoryDelivery::confirm(QList<FactoryDeliveryOrder> rows)
{
    if (rows.isEmpty())
        co_return;
    QPointer<DadiFactoryDelivery> self(this);
    // The server's date is preferred to the device's clock. An empty or malformed value reads as
    // an invalid date and falls back to the local one. The texts are copied along with it because
    // a reload can replace m_page while the dialog is open.
    QDate today;
    QHash<QString, QString> texts;
    if (m_page) {
        today = dadiReadIsoDate(m_page->today);
        texts = m_page->texts;
    }
    if (!today.isValid())
        today = QDate::currentDate();
    QCoro::Task<bool> opening =
        DadiDeliveryConfirmation::open(this, m_api, m_texts, std::move(rows), today, texts);
    // True means that a delivery was sent, not that it succeeded; see submit(). The list is
    // reloaded even when the outcome is unknown.
    const bool delivered = co_await std::move(opening);
    if (!delivered || !self)
        co_return;
    // The callback is copied and the reload started before done() runs, and no member is used
    // afterwards. The callback may thus destroy this widget: load() checks for that itself.
    std::function<void()> done = m_onDone;
    QCoro::Task<void> loading = load();
    if (done)
        done();
    co_await std::move(loading);
}

void DadiFactoryDelivery::render()
{
    retire(m_view);
    m_searchRow->setVisible(!m_copy);
    auto *view = new QWidget(this);
    m_view = view;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_body->addWidget(view);

    // The order of these branches sets what wins: leader prompt, loading, error, empty list, rows.
    // The prompt has to come before the error because both can be set, and before loading so that
    // it stays visible while it is up.
    if (m_copy) {
        column->addWidget(buildLeader(view));
        column->addStretch(1);
        return;
    }
    if (m_loading) {
        column->addWidget(thinBar(view));
        column->addStretch(1);
        return;
    }
    if (m_error) {
        column->addWidget(dadiLoadErrorView(
            m_texts, *m_error,
            [self = QPointer(this)] {
                if (self)
                    kDetach(self->load(), QStringLiteral("loading the delivery list"));
            },
            view));
        column->addStretch(1);
        return;
    }
    const QList<FactoryDeliveryOrder> all = rows();
    if (all.isEmpty()) {
        column->addWidget(
            plainLabel(tx("list_empty", m_texts.empty()), QStringLiteral("delivery-empty"), view));
        column->addStretch(1);
        return;
    }
    // Without the right to deliver the list is for reading: this bar is left out, and buildRow()
    // omits the check box and the delivery button.
    if (canDeliver())
        column->addWidget(buildBatchBar(view));
    QScrollArea *scroll = clearScroll(view);
    auto *list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    auto *rowsColumn = new QVBoxLayout(list);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(KTheme::kSpaceS);
    for (const FactoryDeliveryOrder &row : all)
        rowsColumn->addWidget(buildRow(row, list));
    // Takes up the spare height, so that a short list stays at the top.
    rowsColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

QWidget *DadiFactoryDelivery::buildLeader(QWidget *parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    // Dereferences m_copy, so this may be called only while a prompt is set, as render() does. A
    // server error takes precedence over the prompt's body.
    column->addWidget(plainLabel(m_error ? *m_error : m_copy->body,
                                 QStringLiteral("delivery-leader-text"), content));
    QString enter = m_copy->enter;
    if (enter.isEmpty())
        enter = m_texts.retry();
    auto *button =
        new QPushButton(KIcons::named(QStringLiteral("badge"), Qt::white), enter, content);
    button->setObjectName(QStringLiteral("delivery-leader-enter"));
    button->setEnabled(!m_busy);
    connect(button, &QPushButton::clicked, this,
            [this] { kDetach(authorizeLeader(), QStringLiteral("authorising a leader")); });
    column->addWidget(button, 0, Qt::AlignLeft);
    return new DadiPanel(content, QMargins(16, 16, 16, 16), {}, std::nullopt, parent);
}

QWidget *DadiFactoryDelivery::buildBatchBar(QWidget *parent)
{
    const QList<FactoryDeliveryOrder> all = rows();
    const int limit = batchLimit();
    const qsizetype count = chosen().size();
    auto *content = new QWidget;
    auto *flow = new KFlowLayout(content, 10, 8);
    // With a limit of 20, a list of 12 gets the select-all button. A list of 21 gets none and
    // shows the limit hint further down instead.
    if (limit >= all.size()) {
        // The list cannot be empty here, since render() returns before it builds the bar;
        // otherwise 0 of 0 would count as fully selected.
        const bool every = count == all.size();
        auto *all_ = new QPushButton(
            KIcons::named(every ? QStringLiteral("check_box")
                                : QStringLiteral("check_box_outline_blank"),
                          KRole::kAccentDeep),
            every ? tr3(QStringLiteral("選択を解除"), QStringLiteral("Limpar seleção"),
                        QStringLiteral("Clear selection"))
                  : tx("batch_select_all",
                       tr3(QStringLiteral("すべて選択"), QStringLiteral("Selecionar todas"),
                           QStringLiteral("Select all"))),
            content);
        all_->setObjectName(QStringLiteral("delivery-select-all"));
        connect(all_, &QPushButton::clicked, this, [this] { toggleAll(); });
        flow->addWidget(all_);
    }
    flow->addWidget(plainLabel(withCount(tx("batch_selected", tr3(QStringLiteral("%d 件選択中"),
                                                                  QStringLiteral("%d selecionadas"),
                                                                  QStringLiteral("%d selected"))),
                                         count),
                               QStringLiteral("delivery-count"), content));
    auto *deliver = new QPushButton(
        KIcons::named(QStringLiteral("local_shipping"), Qt::white),
        tx("batch_btn", tr3(QStringLiteral("まとめて納品"), QStringLiteral("Entregar selecionadas"),
                            QStringLiteral("Deliver selected"))),
        content);
    deliver->setObjectName(QStringLiteral("delivery-batch"));
    deliver->setEnabled(count > 0);
    // chosen() is evaluated at the click and handed over by value, so later changes to the
    // selection do not affect the open dialog.
    connect(deliver, &QPushButton::clicked, this,
            [this] { kDetach(confirm(chosen()), QStringLiteral("delivering work orders")); });
    flow->addWidget(deliver);
    if (all.size() > limit) {
        flow->addWidget(
            plainLabel(withCount(tx("batch_limit",
                                    tr3(QStringLiteral("一度に選べるのは %d 件までです。"),
                                        QStringLiteral("Selecione até %d OS por lote."),
                                        QStringLiteral("Select up to %d work orders per batch."))),
                                 limit),
                       QStringLiteral("delivery-limit"), content));
    }
    return new DadiPanel(content, QMargins(12, 10, 12, 10), {}, std::nullopt, parent);
}

QWidget *DadiFactoryDelivery::buildRow(const FactoryDeliveryOrder &row, QWidget *parent)
{
    const qint64 id = row.id;
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    if (canDeliver()) {
        auto *box = new QCheckBox(content);
        box->setObjectName(QStringLiteral("delivery-check-%1").arg(id));
        const bool on = m_selected.contains(id);
        // Set before the connection below. The other way round, restoring a tick would emit
        // toggled(), which calls render() and builds the rows again from within this one.
        box->setChecked(on);
        // At the limit the unticked boxes are disabled and the ticked ones stay usable. With a
        // limit of 2 and two ticked, a third needs one of them unticked first.
        box->setEnabled(on || chosen().size() < batchLimit());
        connect(box, &QCheckBox::toggled, this, [this, id](bool checked) { toggle(id, checked); });
        line->addWidget(box, 0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = plainLabel(row.label(), QStringLiteral("delivery-row-title"), content);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    texts->addWidget(plainLabel(row.client, QStringLiteral("delivery-row-client"), content));
    line->addLayout(texts, 1);
    if (canDeliver()) {
        auto *one = new QToolButton(content);
        one->setObjectName(QStringLiteral("delivery-one-%1").arg(id));
        one->setIcon(KIcons::named(QStringLiteral("local_shipping"), KRole::kFloorAccent));
        one->setToolTip(tx("deliver_btn", tr3(QStringLiteral("納品"), QStringLiteral("Entregar"),
                                              QStringLiteral("Deliver"))));
        // Captures the row by value, because a reload replaces the page it came from. It delivers
        // this order alone and leaves the ticked selection aside.
        connect(one, &QToolButton::clicked, this, [this, row] {
            kDetach(confirm({row}), QStringLiteral("delivering a work order"));
        });
        line->addWidget(one, 0, Qt::AlignVCenter);
    }
    return new DadiPanel(content, QMargins(12, 10, 12, 10), {}, std::nullopt, parent);
}

// ---------------------------------------------------------------------------------------------
// The confirmation

DadiDeliveryConfirmation::DadiDeliveryConfirmation(DadiApi &api, DadiS texts,
                                                   QList<FactoryDeliveryOrder> items, QDate today,
                                                   QHash<QString, QString> serverTexts,
                                                   QWidget *parent)
    : QWidget(parent), m_api(api), m_texts(std::move(texts)), m_items(std::move(items)),
      m_today(today), m_serverTexts(std::move(serverTexts))
{
    setObjectName(QStringLiteral("delivery-confirmation"));
    // A single order starts with its own default date. Several start with today's, since their
    // defaults may differ.
    m_sharedDate = m_items.size() == 1 ? dateFor(m_items.first()) : m_today;
    // Filled for every order up front, so that the lookups by id in submit(), pickDate() and
    // buildInput() find a date even if the user has changed none.
    for (const FactoryDeliveryOrder &row : m_items)
        m_dates.insert(row.id, dateFor(row));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->setSpacing(KTheme::kSpaceM);
    auto *title = plainLabel(
        withCount(tx("batch_title", tr3(QStringLiteral("まとめて納品（%d件）"),
                                        QStringLiteral("Entrega em lote (%d OS)"),
                                        QStringLiteral("Batch delivery (%d work orders)"))),
                  m_items.size()),
        QStringLiteral("delivery-title"), this);
    QFont font = title->font();
    font.setBold(true);
    font.setPixelSize(dadi_factory_type::kDadiDeliveryConfirmationPx);
    title->setFont(font);
    outer->addWidget(title);
    // The title lies outside this layout, so render() rebuilds just the part below it.
    m_body = new QVBoxLayout;
    outer->addLayout(m_body, 1);
    render();
}

QCoro::Task<bool> DadiDeliveryConfirmation::open(QWidget *context, DadiApi &api, DadiS texts,
                                                 QList<FactoryDeliveryOrder> items, QDate today,
                                                 QHash<QString, QString> serverTexts)
{
    // Without an overlay host there is nowhere to show the dialog, which is reported as nothing
    // delivered.
    KOverlayHost *host = KOverlayHost::of(context);
    if (!host)
        co_return false;
    auto *dialog = new DadiDeliveryConfirmation(api, std::move(texts), std::move(items), today,
                                                std::move(serverTexts));
    KOverlayOptions options;
    // A tap beside the dialog must not close it, because the answer tells the list whether to
    // reload.
    options.barrierDismissible = false;
    options.maxWidth = 460;
    options.objectName = QStringLiteral("delivery-confirmation-surface");
    // The guard may be asked after the dialog is gone; it then lets the way back pass.
    options.backGuard = [guard = QPointer<DadiDeliveryConfirmation>(dialog)] {
        return !guard || guard->mayGoBack();
    };
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, options);
    const std::optional<QVariant> answer = co_await std::move(showing);
    // The close button hands back m_delivered as a bool. An answer without a value, or of another
    // type, counts as not delivered.
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

QString DadiDeliveryConfirmation::tr3(const QString &jp, const QString &pt, const QString &en) const
{
    return dadiFactoryText(m_texts, jp, pt, en);
}

QString DadiDeliveryConfirmation::tx(std::string_view key, const QString &fallback) const
{
    // The size is passed along because a string_view need not end in a null character.
    return m_serverTexts.value(QString::fromUtf8(key.data(), qsizetype(key.size())), fallback);
}

QDate DadiDeliveryConfirmation::dateFor(const FactoryDeliveryOrder &row) const
{
    // A missing, malformed or impossible default date, such as "2024-02-30", is replaced by
    // today's.
    const QDate date = dadiReadIsoDate(row.defaultDate);
    return date.isValid() ? date : m_today;
}

QString DadiDeliveryConfirmation::pdfLabel() const
{
    return tx("batch_pdf",
              tr3(QStringLiteral("仮納品書 PDF"), QStringLiteral("PDF das guias provisórias"),
                  QStringLiteral("Provisional delivery notes PDF")));
}

QList<qint64> DadiDeliveryConfirmation::deliveryIds() const
{
    // Empty until a receipt is in, which also makes pdf() return at once.
    return m_result ? m_result->deliveryIds : QList<qint64>();
}

void DadiDeliveryConfirmation::setPerItem(bool perItem)
{
    // The mode decides which dates are sent, so it is frozen while a request runs. Switching keeps
    // both the shared date and the single dates; going back brings up the earlier choice.
    if (m_busy)
        return;
    m_perItem = perItem;
    render();
}

void DadiDeliveryConfirmation::setSharedDate(QDate date)
{
    m_sharedDate = date;
    render();
}

void DadiDeliveryConfirmation::setDate(qint64 id, QDate date)
{
    m_dates.insert(id, date);
    render();
}

QCoro::Task<void> DadiDeliveryConfirmation::submit()
{
    // m_delivered stays set after the first attempt, so an order batch is sent at most once per
    // dialog, even after an error.
    if (m_busy || m_delivered)
        co_return;
    QPointer<DadiDeliveryConfirmation> self(this);
    m_busy = true;
    // Set before the request and not taken back on failure: the server may have recorded the
    // delivery although its reply was lost. This removes the confirm button, and on closing it
    // makes the list reload.
    m_delivered = true;
    m_error.reset();
    render();
    DadiPairs form{{QStringLiteral("op"), QStringLiteral("deliver_batch")}};
    // One field per order, with the id in its name: order 7 on 5 March 2024 is sent as items[7] =
    // 2024-03-05. The mode selects between the order's own date and the shared one.
    for (const FactoryDeliveryOrder &row : m_items) {
        const qint64 id = row.id;
        form.append({QStringLiteral("items[%1]").arg(id),
                     dadiIsoDate(m_perItem ? m_dates.value(id) : m_sharedDate)});
    }
    try {
        QCoro::Task<DadiFormReply> posting =
            m_api.postForm(kDeliveryPath, form, DadiApi::Timeout(kDeliverTimeout));
        const DadiFormReply reply = co_await std::move(posting);
        if (!self)
            co_return;
        FactoryDeliveryReceipt receipt = FactoryDeliveryReceipt::fromJson(reply.body);
        // A receipt that counts as listed switches the view to buildReceipt(), even if it contains
        // failed orders. Otherwise the input stays in view with the server's message and without a
        // confirm button.
        if (receipt.listed) {
            // Read before the receipt is moved into m_result on the next line.
            m_printed = receipt.printed;
            m_result = std::move(receipt);
        } else {
            m_error = dadiMsgOf(reply.body, m_texts);
        }
    } catch (...) {
        if (!self)
            co_return;
        // Here the outcome is unknown rather than negative, so the text sends the user to the list
        // instead of offering another attempt.
        m_error = tr3(
            QStringLiteral("納品結果を確認できませんでした。一覧を更新して確認してください。"),
            QStringLiteral("Sem retorno da entrega. Atualize a lista e confira o estado das OS."),
            QStringLiteral(
                "Delivery could not be confirmed. Reload the list to check each work order."));
    }
    m_busy = false;
    render();
}

QCoro::Task<void> DadiDeliveryConfirmation::reprint()
{
    if (m_busy)
        co_return;
    QPointer<DadiDeliveryConfirmation> self(this);
    m_busy = true;
    m_error.reset();
    render();
    // The ids go out as one comma-separated field: deliveries 4 and 9 become "4,9".
    QStringList ids;
    for (qint64 id : deliveryIds())
        ids.append(QString::number(id));
    try {
        QCoro::Task<DadiFormReply> posting =
            m_api.postForm(kDeliveryPath,
                           {{QStringLiteral("op"), QStringLiteral("reprint_batch")},
                            {QStringLiteral("deliveries"), ids.join(QLatin1Char(','))}},
                           DadiApi::Timeout(kDeliverTimeout));
        const DadiFormReply reply = co_await std::move(posting);
        if (!self)
            co_return;
        // Success changes the print line and removes the reprint button at the next render().
        // After a failure the button stays, so the user can try again.
        if (kjson::isTrue(kjson::at(reply.body, "ok")))
            m_printed = true;
        else
            m_error = dadiMsgOf(reply.body, m_texts);
    } catch (...) {
        if (!self)
            co_return;
        m_error = m_texts.loadError();
    }
    m_busy = false;
    render();
}

QCoro::Task<void> DadiDeliveryConfirmation::pdf()
{
    // Copied once, so the request and the file name rest on the same ids. The empty check below
    // also protects ids.first().
    const QList<qint64> ids = deliveryIds();
    if (m_busy || ids.isEmpty())
        co_return;
    QPointer<DadiDeliveryConfirmation> self(this);
    m_busy = true;
    m_error.reset();
    render();
    QStringList parts;
    for (qint64 id : ids)
        parts.append(QString::number(id));
    // Worked out once for two cases: an answer that is no PDF, and an exception.
    const QString failure = tx("batch_pdf_failed", m_texts.loadError());
    try {
        QCoro::Task<std::optional<QByteArray>> getting = m_api.getBytes(
            kDeliveryPath + QStringLiteral("&pdf=") + parts.join(QLatin1Char(',')), kPdfTimeout);
        const std::optional<QByteArray> bytes = co_await std::move(getting);
        if (!self)
            co_return;
        // The server may answer with something else, such as an error text, so the content is
        // checked before the preview opens.
        if (bytes && KPdfPreviewPage::isPdf(*bytes)) {
            // The name carries just the first id: deliveries 4 and 9 give
            // "provisional-delivery-notes-4.pdf".
            const QString name =
                QStringLiteral("provisional-delivery-notes-%1.pdf").arg(ids.first());
            QCoro::Task<void> showing = KPdfPreviewPage::open(this, *bytes, name, pdfLabel());
            // m_busy remains set until this task completes, so the dialog's buttons stay disabled
            // for that time.
            co_await std::move(showing);
            if (!self)
                co_return;
        } else {
            m_error = failure;
        }
    } catch (...) {
        if (!self)
            co_return;
        m_error = failure;
    }
    m_busy = false;
    render();
}

QCoro::Task<void> DadiDeliveryConfirmation::pickDate(std::optional<qint64> id, QString reference)
{
    // No id means the shared date. Both parameters are taken by value, because the coroutine still
    // needs them after the user has answered.
    if (m_busy)
        co_return;
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<DadiDeliveryConfirmation> self(this);
    const QDate current = id ? m_dates.value(*id) : m_sharedDate;
    // A date outside the calendar's range, such as 1999-12-31, or an invalid one is replaced by
    // today's as the starting point. The stored date itself does not change unless the user picks
    // one.
    const QDate start =
        current.isValid() && current >= kFirstDate && current <= kLastDate ? current : m_today;
    auto *picker = new QWidget;
    picker->setObjectName(QStringLiteral("delivery-date-picker"));
    auto *column = new QVBoxLayout(picker);
    column->setContentsMargins(16, 14, 16, 14);
    QString help = tx("date_label", tr3(QStringLiteral("納品日"), QStringLiteral("Data de entrega"),
                                        QStringLiteral("Delivery date")));
    if (!reference.isEmpty())
        help += QStringLiteral(" · ") + reference;
    column->addWidget(plainLabel(help, QStringLiteral("delivery-date-help"), picker));
    auto *calendar = new QCalendarWidget(picker);
    calendar->setObjectName(QStringLiteral("delivery-calendar"));
    calendar->setDateRange(kFirstDate, kLastDate);
    calendar->setSelectedDate(start);
    column->addWidget(calendar);
    // Qt emits activated() on a double click or Enter, which takes the date at once. A single
    // click just selects it and is confirmed with OK.
    QObject::connect(calendar, &QCalendarWidget::activated, calendar,
                     [calendar](QDate date) { KOverlayHost::close(calendar, QVariant(date)); });
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(m_texts.cancel(), picker);
    cancel->setObjectName(QStringLiteral("delivery-date-cancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel,
                     [cancel] { KOverlayHost::close(cancel, std::nullopt); });
    actions->addWidget(cancel);
    auto *ok = new QPushButton(QStringLiteral("OK"), picker);
    ok->setObjectName(QStringLiteral("delivery-date-ok"));
    QObject::connect(ok, &QPushButton::clicked, ok, [ok, calendar] {
        KOverlayHost::close(ok, QVariant(calendar->selectedDate()));
    });
    actions->addWidget(ok);
    column->addLayout(actions);
    KOverlayOptions options;
    options.maxWidth = 380;
    options.objectName = QStringLiteral("delivery-date-surface");
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(picker, options);
    const std::optional<QVariant> answer = co_await std::move(showing);
    // The confirmation may have gone while the picker was open. Cancelling gives no value, so the
    // stored date stays as it was.
    if (!self || !answer || answer->typeId() != QMetaType::QDate)
        co_return;
    const QDate picked = answer->toDate();
    if (!picked.isValid())
        co_return;
    // Both setters call render(), which brings the new date onto its button.
    if (id)
        setDate(*id, picked);
    else
        setSharedDate(picked);
}

void DadiDeliveryConfirmation::render()
{
    retire(m_view);
    auto *view = new QWidget(this);
    m_view = view;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_body->addWidget(view);
    QScrollArea *scroll = clearScroll(view);
    // The presence of a receipt alone decides between the two views; once it is set, nothing in
    // this class goes back to the input.
    scroll->setWidget(m_result ? buildReceipt(scroll) : buildInput(scroll));
    column->addWidget(scroll, 1);
    if (m_busy)
        column->addWidget(thinBar(view));
    if (m_error) {
        QLabel *error = plainLabel(*m_error, QStringLiteral("delivery-error"), view);
        error->setStyleSheet(QStringLiteral("color: " KCSS_DANGER_STRONG ";"));
        column->addWidget(error);
    }
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    // Reads "cancel" until there is a receipt, even after a failed attempt. Disabling it during a
    // request keeps the dialog open until the outcome is in.
    auto *close = new QPushButton(m_result ? m_texts.close() : m_texts.cancel(), view);
    close->setObjectName(QStringLiteral("delivery-close"));
    close->setStyleSheet(kTextButton);
    close->setEnabled(!m_busy);
    connect(close, &QPushButton::clicked, close,
            [this, close] { KOverlayHost::close(close, QVariant(m_delivered)); });
    actions->addWidget(close);
    // Before sending there are two buttons. From the start of submit() the confirm button is gone,
    // so an error leaves closing as the way on.
    if (!m_result && !m_delivered) {
        auto *confirm =
            new QPushButton(tx("confirm", tr3(QStringLiteral("確定"), QStringLiteral("Confirmar"),
                                              QStringLiteral("Confirm"))),
                            view);
        confirm->setObjectName(QStringLiteral("delivery-confirm"));
        confirm->setEnabled(!m_busy);
        connect(confirm, &QPushButton::clicked, this,
                [this] { kDetach(submit(), QStringLiteral("delivering work orders")); });
        actions->addWidget(confirm);
    }
    column->addLayout(actions);
}

QWidget *DadiDeliveryConfirmation::buildInput(QWidget *parent)
{
    auto *input = new QWidget(parent);
    auto *column = new QVBoxLayout(input);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    const QString dateLabel =
        tx("date_label", tr3(QStringLiteral("納品日"), QStringLiteral("Data de entrega"),
                             QStringLiteral("Delivery date")));
    // The button's handler captures the id and reference by value, since the lambda's own
    // parameters are gone by the time of a click.
    const auto dateButton = [this, input](const QString &label, const QString &key,
                                          std::optional<qint64> id, const QString &reference) {
        auto *button = new QPushButton(
            KIcons::named(QStringLiteral("calendar_today"), KRole::kFloorAccent), label, input);
        button->setObjectName(key);
        button->setStyleSheet(kOutlined);
        button->setEnabled(!m_busy);
        connect(button, &QPushButton::clicked, this, [this, id, reference] {
            kDetach(pickDate(id, reference), QStringLiteral("picking a delivery date"));
        });
        return button;
    };
    // With a single order the two modes would mean the same, so the choice is left out.
    if (m_items.size() >= 2) {
        auto *same =
            new QRadioButton(tx("batch_mode_same", tr3(QStringLiteral("全件同じ納品日"),
                                                       QStringLiteral("Mesma data para todas"),
                                                       QStringLiteral("Same date for all"))),
                             input);
        same->setObjectName(QStringLiteral("delivery-mode-same"));
        auto *each =
            new QRadioButton(tx("batch_mode_each", tr3(QStringLiteral("OS ごとに納品日を指定"),
                                                       QStringLiteral("Uma data por OS"),
                                                       QStringLiteral("A date per work order"))),
                             input);
        each->setObjectName(QStringLiteral("delivery-mode-each"));
        (m_perItem ? each : same)->setChecked(true);
        same->setEnabled(!m_busy);
        each->setEnabled(!m_busy);
        // clicked() reacts to the user alone. toggled() would also fire for the button that loses
        // its mark, and both would call setPerItem() and rebuild the view.
        connect(same, &QRadioButton::clicked, this, [this] { setPerItem(false); });
        connect(each, &QRadioButton::clicked, this, [this] { setPerItem(true); });
        column->addWidget(same);
        column->addWidget(each);
    }
    if (!m_perItem)
        column->addWidget(dateButton(dateLabel + QStringLiteral(" · ") + dadiIsoDate(m_sharedDate),
                                     QStringLiteral("delivery-date-shared"), std::nullopt,
                                     QString()),
                          0, Qt::AlignLeft);
    // The labels are listed in both modes so that the user sees what will be delivered; the date
    // buttons per order are added in the second mode.
    for (const FactoryDeliveryOrder &row : m_items) {
        const qint64 id = row.id;
        column->addWidget(plainLabel(row.label(), QStringLiteral("delivery-item"), input));
        if (m_perItem)
            column->addWidget(dateButton(dadiIsoDate(m_dates.value(id)),
                                         QStringLiteral("delivery-date-%1").arg(id), id, row.ref),
                              0, Qt::AlignLeft);
    }
    column->addStretch(1);
    return input;
}

QWidget *DadiDeliveryConfirmation::buildReceipt(QWidget *parent)
{
    auto *receipt = new QWidget(parent);
    auto *column = new QVBoxLayout(receipt);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    // Dereferences m_result, so this may be called only once a receipt is set, as render()
    // ensures.
    column->addWidget(plainLabel(m_result->message, QStringLiteral("delivery-message"), receipt));
    QStringList failed;
    for (const FactoryDeliveryReceipt::Failure &entry : m_result->failures) {
        // The server's own text names the order unless its id matches one sent from here. If order
        // 7 was in the batch, a failure with id 7 shows that row's reference; without an id the
        // text stays.
        QString ref = entry.ticketText;
        for (const FactoryDeliveryOrder &row : m_items)
            if (entry.ticketId && row.id == *entry.ticketId)
                ref = row.ref;
        failed.append(ref + QStringLiteral(" · ") + entry.message);
    }
    if (!failed.isEmpty()) {
        QLabel *head =
            plainLabel(tx("batch_failed_list", tr3(QStringLiteral("記録できなかった OS"),
                                                   QStringLiteral("OS não registradas"),
                                                   QStringLiteral("Work orders not recorded"))),
                       QStringLiteral("delivery-failed-head"), receipt);
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        column->addWidget(head);
        for (const QString &line : failed)
            column->addWidget(plainLabel(line, QStringLiteral("delivery-failed"), receipt));
    }
    const QList<qint64> ids = deliveryIds();
    // Without recorded deliveries there is nothing to print, so the print line and both buttons
    // are left out. In a partly failed batch they apply to the recorded ones.
    if (!ids.isEmpty()) {
        column->addWidget(plainLabel(
            m_printed
                ? withCount(tx("batch_print_ok",
                               tr3(QStringLiteral("仮納品書 %d 件をまとめて印刷に送りました。"),
                                   QStringLiteral("%d guias enviadas juntas para impressão."),
                                   QStringLiteral("%d notes sent together for printing."))),
                            ids.size())
                : tx("print_failed", tr3(QStringLiteral("印刷を送信できませんでした。"),
                                         QStringLiteral("Falha no envio para a impressora."),
                                         QStringLiteral("The print job could not be sent."))),
            QStringLiteral("delivery-print-line"), receipt));
        auto *buttons = new QHBoxLayout;
        // The reprint is offered only while the last print was not reported as sent. The PDF
        // button below does not depend on that.
        if (!m_printed) {
            auto *again = new QPushButton(
                KIcons::named(QStringLiteral("refresh"), KRole::kFloorAccent),
                tx("reprint", tr3(QStringLiteral("再印刷"), QStringLiteral("Reimprimir"),
                                  QStringLiteral("Reprint"))),
                receipt);
            again->setObjectName(QStringLiteral("delivery-reprint"));
            again->setStyleSheet(kOutlined);
            again->setEnabled(!m_busy);
            connect(again, &QPushButton::clicked, this,
                    [this] { kDetach(reprint(), QStringLiteral("reprinting delivery notes")); });
            buttons->addWidget(again);
        }
        auto *notes =
            new QPushButton(KIcons::named(QStringLiteral("picture_as_pdf"), KRole::kFloorAccent),
                            pdfLabel(), receipt);
        notes->setObjectName(QStringLiteral("delivery-pdf"));
        notes->setStyleSheet(kOutlined);
        notes->setEnabled(!m_busy);
        connect(notes, &QPushButton::clicked, this,
                [this] { kDetach(pdf(), QStringLiteral("opening delivery notes")); });
        buttons->addWidget(notes);
        buttons->addStretch(1);
        column->addLayout(buttons);
    }
    column->addStretch(1);
    return receipt;
}
