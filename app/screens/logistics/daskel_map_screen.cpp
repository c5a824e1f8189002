/*
 * Loads one operation's drivers and stops and keeps them fresh on a map page. The retry button,
 * the timer, a new hours span, another operation and a return to the foreground all end in
 * `reload()`, and `load()` turns the answer into `m_page`, `m_loading` and `m_error`. `rebuild()`
 * alone picks the visible page from these three and from `scopeValid()`, so a change of state has
 * to be followed by it. The single-shot timer is stopped when a load starts and started when it
 * ends, so a refresh never overlaps the load that scheduled it.
 */
#include "screens/logistics/daskel_map_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/session.h"
#include "core/timers.h"
#include "core/workspace.h"
#include "l10n/lang_table.h"
#include "l10n/s.h"
#include "screens/logistics/daskel_map_preview.h"
#include "screens/logistics/logistics_palette.h"
#include "screens/logistics/model/endpoints.h"
#include "ui/kit/panes.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/theme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace daskel_map_screen {

const QString kTexts = QStringLiteral(":/logistics/daskel_map.json");
const char *const kPreviewKeys[] = {"drivers", "stops", "hours", "refresh", "fit",
                                    "empty",   "live",  "older", "stop",    "close"};

} // namespace daskel_map_screen

// The sign-in and workspace are recorded here once, and `scopeValid()` compares against them from
// then on. `rebuild()` comes last because it writes to widgets made above it.
DaskelMapScreen::DaskelMapScreen(qint64 operationId, QWidget *parent)
    : KScreen(parent), m_operation(operationId), m_token(KSession::instance().bearer()),
      m_workspaceKey(KWorkspaceStore::instance().current().key()),
      m_workspaceHost(KWorkspaceStore::instance().current().host())
{
    setObjectName(QStringLiteral("DaskelMapScreen"));
    // The map is the body's own page, beside the loading view and the message.
    KScreenFrameOptions options;
    options.scroll = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("daskel-map"), options);
    m_bar = frame.bar;
    m_stack = frame.body;
    m_ring = frame.loading;
    m_ring->setObjectName(QStringLiteral("daskel_map_loading"));

    m_messagePage = new QWidget;
    auto *messageColumn = new QVBoxLayout(m_messagePage);
    messageColumn->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL,
                                      KTheme::kSpaceL);
    messageColumn->addStretch(1);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("daskel_map_message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    messageColumn->addWidget(m_message);
    m_retry = new QPushButton;
    m_retry->setObjectName(QStringLiteral("daskel_map_retry"));
    m_retry->setFlat(true);
    m_retry->setCursor(Qt::PointingHandCursor);
    connect(m_retry, &QPushButton::clicked, this, [this] { reload(); });
    messageColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    messageColumn->addStretch(1);
    m_stack->addWidget(m_messagePage);

    m_mapPage = new QWidget;
    auto *mapColumn = new QVBoxLayout(m_mapPage);
    mapColumn->setContentsMargins(0, 0, 0, 0);
    mapColumn->setSpacing(0);
    m_bar_progress = KLoading::bar(nullptr, 3, logipal::kAccent);
    m_bar_progress->setObjectName(QStringLiteral("daskel_map_progress"));
    mapColumn->addWidget(m_bar_progress);
    m_preview = new DaskelMapPreview;
    mapColumn->addWidget(m_preview, 1);
    m_stack->addWidget(m_mapPage);

    m_refresh = KTimers::make(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(kRefreshEvery);
    connect(m_refresh, &KTimer::timeout, this, [this] { reload(); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &DaskelMapScreen::setApplicationState);
    connect(&KSession::instance(), &KSession::changed, this, &DaskelMapScreen::scopeChanged);
    connect(&KWorkspaceStore::instance(), &KWorkspaceStore::changed, this,
            &DaskelMapScreen::scopeChanged);
    rebuild();
}

void DaskelMapScreen::scopeChanged()
{
    if (scopeValid())
        return;
    // A load on its way belongs to the lost scope: its answer is dropped.
    [[maybe_unused]] const KLoadTicket superseded = loadCycle().nextTicket();
    m_refresh->stop();
    m_page.reset();
    m_loading = false;
    m_error = true;
    rebuild();
}

DaskelMapScreen::~DaskelMapScreen()
{
    m_refresh->stop();
}

QString DaskelMapScreen::text(const QString &lang, const QString &key)
{
    const QString column = lang == u"pt"   ? QStringLiteral("pt")
                           : lang == u"jp" ? QStringLiteral("ja")
                                           : QStringLiteral("en");
    return KLangTable::of(daskel_map_screen::kTexts).text(column, key);
}

QString DaskelMapScreen::t(const QString &key) const
{
    return text(S::lang(), key);
}

bool DaskelMapScreen::scopeValid() const
{
    // A screen opened in another workspace stays invalid even after a switch to "velmar", since
    // `m_workspaceKey` still holds the other key.
    const KWorkspace &current = KWorkspaceStore::instance().current();
    return current.key() == u"velmar" && KSession::instance().bearer() == m_token &&
           current.key() == m_workspaceKey && current.host() == m_workspaceHost;
}

bool DaskelMapScreen::refreshScheduled() const
{
    return m_refresh->isActive();
}

void DaskelMapScreen::setOperation(qint64 operationId)
{
    m_operation = operationId;
    // Dropped before the load so that `rebuild()` shows the ring; with the old page kept, the
    // former operation's map would stay up during the load.
    m_page.reset();
    reload();
}

void DaskelMapScreen::setApplicationState(Qt::ApplicationState state)
{
    m_live = state == Qt::ApplicationActive;
    // Stopped in both directions: in the background no refresh is due, and in the foreground the
    // immediate reload takes its place. A load that ends while `m_live` is false starts no timer
    // either.
    m_refresh->stop();
    if (m_live)
        reload();
}

QCoro::Task<void> DaskelMapScreen::load(KLoadTicket ticket)
{
    m_refresh->stop();
    // Ids 1 to 999999999 pass; 0 and 1000000000 end here without a request, and no refresh is
    // scheduled after them.
    if (!scopeValid() || m_operation < 1 || m_operation > kMaxOperation) {
        m_page.reset();
        m_error = true;
        m_loading = false;
        rebuild();
        co_return;
    }
    m_loading = true;
    m_error = false;
    rebuild();

    kjson::Object query{
        {"operation_id", m_operation}, {"hours", m_hours}, {"map_protocol", "map-preview-v1"}};
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::logistics::endpoints::kDaskelMap.url(), query);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(pending));
    // During the wait a newer load may have taken over the members, so a superseded one must leave
    // before it writes any.
    if (!ticket.alive())
        co_return;
    // Any failure shows the error view below; its detail is not shown.
    std::optional<area::logistics::DaskelMapPage> accepted;
    // The order matters: `*answer` may be read only after `answer` tested true, the scope may have
    // changed during the wait, and `fromJson` sees only what `accepts` passed for this operation.
    if (answer && scopeValid() && area::logistics::DaskelMapPage::accepts(*answer, m_operation))
        accepted = area::logistics::DaskelMapPage::fromJson(*answer);
    if (accepted) {
        m_page = std::move(accepted);
        m_error = false;
    } else {
        // A failed refresh also takes down the map shown so far, so old positions are not left
        // standing as current.
        m_page.reset();
        m_error = true;
    }
    m_loading = false;
    rebuild();
    // Counted from the end of the load: one that took 5 seconds puts 35 seconds between the two
    // starts. A failed load schedules the next attempt too.
    if (m_live && scopeValid())
        m_refresh->start();
}

void DaskelMapScreen::rebuild()
{
    m_bar->setTitle(t(QStringLiteral("title")));
    // The order of the tests sets the priority: lost scope, first load, error, map. No retry is
    // offered out of scope because `load()` would refuse at once.
    if (!scopeValid()) {
        m_message->setText(t(QStringLiteral("error")));
        m_retry->hide();
        m_stack->setCurrentWidget(m_messagePage);
        return;
    }
    if (m_loading && !m_page) {
        m_stack->setCurrentWidget(m_ring);
        return;
    }
    if (m_error || !m_page) {
        m_message->setText(t(QStringLiteral("error")));
        m_retry->setText(t(QStringLiteral("refresh")));
        m_retry->show();
        m_stack->setCurrentWidget(m_messagePage);
        return;
    }
    DaskelMapPreview::Inputs inputs;
    inputs.page = *m_page;
    for (const char *key : daskel_map_screen::kPreviewKeys) {
        const QString name = QString::fromLatin1(key);
        inputs.labels.insert(name, t(name));
    }
    inputs.refresh = [this] { reload(); };
    inputs.hours = [this](int hours) {
        m_hours = hours;
        reload();
    };
    m_preview->setInputs(std::move(inputs));
    m_preview->setBusy(m_loading);
    m_bar_progress->setVisible(m_loading);
    m_stack->setCurrentWidget(m_mapPage);
}
