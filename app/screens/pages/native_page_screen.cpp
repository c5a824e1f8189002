/*
 * Runs a server-described page: it loads the page's model, builds widgets from it and carries out
 * the actions the model offers. The query in `NativePageState` is the centre: filters, tabs, the
 * pager and server sorting change it and reload, `load` sends it, and `rebuild` makes a new body
 * from the answer. Local search and local sorting skip the request and redraw the blocks alone.
 * Actions arrive from the frame or the hero and are shared out by `act` to opening, downloading or
 * posting. The coroutines that go on using the screen after a wait keep a `QPointer` to it and
 * stop when it is gone.
 */
#include "screens/pages/native_page_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "desktop/desk_print.h"
#include "desktop/page_pdf.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/pages/model/endpoints.h"
#include "screens/pages/native_page_block_views.h"
#include "screens/pages/native_page_frame.h"
#include "screens/pages/native_page_state.h"
#include "screens/pages/native_page_table_model.h"
#include "screens/pages/pages_type.h"
#include "ui/image/person_avatar.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace native_page_screen {

/// Asks before a post: the question, "common_cancel" and a filled button with `okLabel`.
QCoro::Task<bool> confirmPost(QWidget *from, QString question, QString okLabel)
{
    // Without an overlay host the question cannot be asked, and the answer is no, so nothing is
    // posted unconfirmed.
    KOverlayHost *host = from ? KOverlayHost::of(from) : nullptr;
    if (!host)
        co_return false;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("np-confirm"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceL);
    auto *message =
        new KKitLabel(question, pages_type::kNativePageMessagePx, QFont::Normal, KTheme::kText);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setMinimumWidth(280);
    column->addWidget(message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("np-confirm-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(false)); });
    buttons->addWidget(cancel);
    // `okLabel` is the function's own copy, so doubling "&" in place does not change the caller's
    // text.
    auto *ok = new QPushButton(okLabel.replace(QLatin1Char('&'), QStringLiteral("&&")));
    ok->setObjectName(QStringLiteral("np-confirm-ok"));
    ok->setStyleSheet(QStringLiteral("QPushButton#np-confirm-ok { background: %1; color: %2; "
                                     "min-height: 40px; padding: 0 16px; }")
                          .arg(KTheme::kPrimary.name(), KTheme::kOnPrimary.name()));
    QObject::connect(ok, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(true)); });
    buttons->addWidget(ok);
    column->addLayout(buttons);
    KOverlayOptions options;
    options.maxWidth = 480;
    options.objectName = QStringLiteral("np-confirm-dialog");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // A yes needs an answer that is present, of type bool and true. Dismissing the dialog gives no
    // answer and counts as no.
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

// Errors of the request pass through to the caller; `load` turns them into the failure state.
QCoro::Task<kjson::Object> fetchPage(kjson::Object query)
{
    const QString url = area::pages::endpoints::kPageView.url();
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(query));
    kjson::Object page = co_await std::move(pending);
    co_return page;
}

} // namespace native_page_screen

using namespace native_page_screen;
using area::pages::NativePage;
using area::pages::NativePageAction;

// The state comes first, because the frame and the search field are filled from it. The body host
// is set into the frame once and stays; later rebuilds change only what is inside it.
NativePageScreen::NativePageScreen(QString page, kjson::Object query, QString label,
                                   QWidget *parent)
    : KScreen(parent), m_page(std::move(page)), m_label(std::move(label))
{
    setObjectName(QStringLiteral("NativePageScreen"));
    m_state = new NativePageState(m_page, query, m_label, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_frame = new NativePageFrame(this);
    outer->addWidget(m_frame);
    m_bodyHost = new QWidget;
    m_bodyHost->setObjectName(QStringLiteral("np-body"));
    m_bodyColumn = new QVBoxLayout(m_bodyHost);
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_frame->setBody(m_bodyHost);
    setFailurePaneArea(m_bodyHost);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    // A signal handler cannot wait for a coroutine, so the action is started detached.
    connect(m_frame, &NativePageFrame::actionChosen, this, [this](const NativePageAction &action) {
        kDetach(act(action), QStringLiteral("running a page action"));
    });

    // The search field is made once and outlives the rows it is shown in, which keeps its text and
    // its connections across rebuilds.
    m_search = new KSearchField(QString());
    m_search->setObjectName(QStringLiteral("np_search"));
    m_search->setMinimumWidth(280);
    // The text is set before the handlers are connected, so restoring it does not count as typing.
    m_search->setText(m_state->searchText());
    // Typing narrows the rows already loaded and redraws the blocks; no request goes out until the
    // text is submitted.
    connect(m_search, &KSearchField::changed, this, [this](const QString &typed) {
        m_state->setSearchText(typed);
        m_state->setRowFilter(typed);
        rebuildBlocks();
    });
    connect(m_search, &KSearchField::submitted, this, [this](const QString &typed) {
        const std::optional<area::pages::NativePageSearch> &search = m_state->modelOrEmpty().search;
        m_state->setSearchText(typed);
        // For a server search the local row filter is emptied first: the server picks the rows,
        // and filtering them again by the typed text could hide matches it found by other means.
        if (search && search->server) {
            m_state->setRowFilter(QString());
            set(search->name, kjson::Value(kjson::jstr(typed.trimmed())));
            return;
        }
        m_state->setRowFilter(typed);
        rebuildBlocks();
    });
    m_frame->showState(*m_state);
    m_pull = KPullRefresh::onScreen(this);
    rebuild();

    QPointer<NativePageScreen> self(this);
    // Two forms of the document are registered, one without a page layout and one for a given
    // layout. Both test the pointer, because they may be called when the screen is already gone,
    // and then return no bytes.
    KDeskPrint::registerDocument(
        this, [self] { return self ? self->document(std::nullopt) : QByteArray(); },
        [self](const QPageLayout &format) { return self ? self->document(format) : QByteArray(); });
}

// The search field is deleted by hand because it may have no parent: `rebuild` detaches it, and a
// page without a search does not take it back. If it does sit in a row, deleting it removes it
// from that parent, so it is not deleted twice.
NativePageScreen::~NativePageScreen()
{
    m_state->close();
    KDeskPrint::unregisterDocument(this);
    delete m_search;
}

QByteArray NativePageScreen::document(const std::optional<QPageLayout> &format) const
{
    const NativePage &model = m_state->modelOrEmpty();
    // The label the screen was opened with stands in when the model has no title. A title that is
    // present but empty is used as it is.
    const QString heading = model.title.value_or(m_label);
    return KPagePdf::build(model.content, KDeskPrint::header(heading), format);
}

// One run of the load cycle: build the query, fetch, then update state, frame and body in that
// order. The failure path uses the same order, as the frame and the body both read the state.
QCoro::Task<void> NativePageScreen::load(KLoadTicket ticket)
{
    QPointer<NativePageScreen> guard(this);
    m_state->beginLoad();
    // On a first load this puts up the loading sign. During a reload the old content stays on
    // screen until the answer arrives.
    if (!m_state->model())
        rebuild();
    kjson::Object query;
    query["page"] = kjson::jstr(m_page);
    // The query is copied entry by entry before the wait, so a change made during the request does
    // not alter what was sent.
    for (const auto &entry : m_state->query())
        query[entry.key()] = entry.value();
    try {
        QCoro::Task<kjson::Object> pending = fetchPage(std::move(query));
        const kjson::Object answer = co_await std::move(pending);
        // After the wait the screen may be gone or the ticket may no longer hold; in both cases
        // the answer is dropped and the state stays untouched.
        if (!guard || !ticket)
            co_return;
        m_state->applyModel(NativePage::fromJson(answer));
        m_frame->showState(*m_state);
        rebuild();
    } catch (...) {
        if (!guard || !ticket)
            co_return;
        m_state->applyFailure(std::current_exception());
        m_frame->showState(*m_state);
        // With no content yet, the error is thrown on to the load cycle that called this. With a
        // model present the old page is drawn again and the error ends here, since the state has
        // already recorded it.
        if (!m_state->model()) {
            loadCycle().setHasContent(false);
            rebuild();
            throw;
        }
        rebuild();
    }
}

// The common way for filters, tabs and the pager to change the query. The value is stored in its
// text form, so the pager's number ends up as text like the others.
void NativePageScreen::set(const QString &key, const kjson::Value &value, bool keepEmpty)
{
    const QString valueText = kjson::plainStr(&value);
    kjson::Object &q = m_state->query();
    // An empty value normally removes the entry, which brings back the server's default. With
    // `keepEmpty` it is stored as "", which `npf::current` reads as a choice the user made.
    if (!valueText.isEmpty() || keepEmpty)
        q[kjson::jstr(key)] = kjson::jstr(valueText);
    else
        NativePageState::removeKey(q, key.toStdString());
    const QString &pageParam = m_state->modelOrEmpty().pageParam;
    // Another filter or tab gives another list, so the old page number is dropped: changing a
    // filter on page 5 starts again at the server's first page. The pager sets this very key, so
    // its value stays.
    if (key != pageParam)
        NativePageState::removeKey(q, pageParam.toStdString());
    // Comes last, because `load` reads the query changed above.
    reload();
}

// Sorts on the server when the page offers it and the column has a sort key; otherwise the loaded
// rows are sorted locally, without a request.
void NativePageScreen::sortColumn(qint64 block, const area::pages::NativePageColumn &column)
{
    if (!column.sortable)
        return;
    const NativePage &page = m_state->modelOrEmpty();
    const QString &pageParam = page.pageParam;
    const std::optional<area::pages::NativePageServerSort> &server = page.serverSort;
    const QString &sortKey = column.sortKey;
    if (server && !sortKey.isEmpty()) {
        kjson::Object &q = m_state->query();
        // The query wins over the order the model reports, as it holds the user's latest choice;
        // before the first click the model's own key and direction count.
        const kjson::Value *qKey = kjson::at(q, server->param.toStdString());
        const kjson::Value *qDir = kjson::at(q, server->directionParam.toStdString());
        const QString currentKey = qKey ? kjson::plainStr(qKey) : server->key;
        const QString currentDir = qDir ? kjson::plainStr(qDir) : server->direction;
        // With "name" sorted "asc", a click on that column gives "desc" and the next one "asc"
        // again. A click on another column starts at "asc".
        const QString direction = currentKey == sortKey && currentDir == u"asc"
                                      ? QStringLiteral("desc")
                                      : QStringLiteral("asc");
        q[kjson::jstr(server->param)] = kjson::jstr(sortKey);
        q[kjson::jstr(server->directionParam)] = kjson::jstr(direction);
        // The order changed, so the reader goes back to page 1.
        q[kjson::jstr(pageParam)] = 1;
        // A local sort left in place would rearrange the rows the server has just ordered.
        m_state->setSort(std::nullopt);
        reload();
        return;
    }
    const QString &key = column.key;
    // The state holds a single local sort, marked with its block, so sorting a second table
    // replaces the sort of the first. A second click on the same column of the same block flips
    // the direction.
    const std::optional<NativePageSort> &current = m_state->sort();
    if (current && current->block == block && current->column == key)
        m_state->setSort(NativePageSort{block, key, !current->ascending});
    else
        m_state->setSort(NativePageSort{block, key, true});
    rebuildBlocks();
}

// The flag and the frame change together: the frame reads the flag only when `showState` runs.
void NativePageScreen::showBusy(bool busy)
{
    m_state->setBusy(busy);
    m_frame->showState(*m_state);
}

// The common end of a post or a failed download. A null `failure` means success and just ends the
// busy state.
void NativePageScreen::endAction(const std::exception_ptr &failure)
{
    if (failure)
        showFailureSnack(kFailureText(failure));
    showBusy(false);
}

void NativePageScreen::showFailureSnack(const QString &words)
{
    KSnackBar::hide(this);
    KSnackBar::show(this, words, QColor(KTone::kRed700));
}

// Accepts an action still in JSON form and hands it to the typed overload. The work stays in the
// awaited coroutine, so the caller waits until the action has finished.
QCoro::Task<void> NativePageScreen::act(kjson::Object action)
{
    QCoro::Task<void> run = act(NativePageAction::fromJson(action));
    co_await std::move(run);
}

QCoro::Task<void> NativePageScreen::open(kjson::Object target)
{
    QCoro::Task<void> opened = open(NativePageAction::fromJson(target));
    co_await std::move(opened);
}

// Picks the handler by kind. A kind other than "route", "web" or "download", an empty one
// included, is posted to the server.
QCoro::Task<void> NativePageScreen::act(NativePageAction action)
{
    const QString &kind = action.kind;
    if (kind == u"route") {
        QCoro::Task<void> opened = open(std::move(action));
        co_await std::move(opened);
        co_return;
    }
    if (kind == u"web") {
        // `webUrl` has precedence; `url` is used only when it is empty.
        kOpenWeb(action.webUrl.isEmpty() ? action.url : action.webUrl);
        co_return;
    }
    if (kind == u"download") {
        QCoro::Task<void> fetched = download(std::move(action));
        co_await std::move(fetched);
        co_return;
    }
    QCoro::Task<void> posted = post(std::move(action));
    co_await std::move(posted);
}

// Asks if the action carries a question, posts, shows the server's message and reloads if the
// answer says so. The action is the coroutine's own copy, so a reload that replaces the model does
// not pull it away.
QCoro::Task<void> NativePageScreen::post(NativePageAction action)
{
    QPointer<NativePageScreen> guard(this);
    const QString question = action.confirm;
    if (!question.isEmpty()) {
        QString okLabel = action.label;
        if (okLabel.isEmpty())
            okLabel = S::t(QStringLiteral("common_confirm"));
        QCoro::Task<bool> asked = confirmPost(this, question, okLabel);
        const bool yes = co_await std::move(asked);
        // Returning here, before the busy flag is set, leaves the page as it was after a no.
        if (!guard || !yes)
            co_return;
    }
    showBusy(true);
    const kjson::Object &params = action.params;
    const QString &key = action.key;
    kjson::Object body;
    QString url;
    // The two transports differ in which entry wins when names collide. Here `page` and `action`
    // are written after the parameters and replace entries of the same name; in the other branch
    // the parameters are written last and win.
    if (action.transport == u"native_action") {
        url = area::pages::endpoints::kPageAction.url();
        body = params;
        body["page"] = kjson::jstr(m_page);
        body["action"] = kjson::jstr(key);
    } else {
        url = area::pages::endpoints::kPageView.url();
        body["page"] = kjson::jstr(m_page);
        body["action"] = kjson::jstr(key);
        for (const auto &entry : params)
            body[entry.key()] = entry.value();
    }
    // The error is stored and handled after the block, so success and failure leave through the
    // same `endAction`.
    std::exception_ptr failure;
    try {
        QCoro::Task<kjson::Object> pending = KApi::instance().post(url, kjson::Value(body));
        const kjson::Object json = co_await std::move(pending);
        if (!guard)
            co_return;
        const area::pages::NativePagePostAnswer answer =
            area::pages::NativePagePostAnswer::fromJson(json);
        // The message is shown before the reload, so the user sees the result without waiting for
        // the new page.
        if (!answer.message.isEmpty()) {
            KSnackBar::hide(this);
            KSnackBar::show(this, answer.message, QColor(KTone::kGreen600));
        }
        // The reload is awaited while the busy flag is still set, which keeps the bar's buttons
        // disabled until the new page is in. An error from it lands in the handler below like one
        // from the post.
        if (answer.reload) {
            QCoro::Task<void> reloaded = reloadAndWait();
            co_await std::move(reloaded);
            if (!guard)
                co_return;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (guard)
        endAction(failure);
}

// Fetches the file's bytes first, then shows a PDF in the preview or offers another file for
// saving. An action without an address ends before anything on the screen changes.
QCoro::Task<void> NativePageScreen::download(NativePageAction action)
{
    QPointer<NativePageScreen> guard(this);
    const QString url = action.url;
    if (url.isEmpty())
        co_return;
    showBusy(true);
    std::exception_ptr failure;
    try {
        // The closing slash makes the last part of the base path count as a folder. With a base
        // path of "/app", "files/a.pdf" resolves to "/app/files/a.pdf"; without the slash it would
        // become "/files/a.pdf".
        const QUrl base(KConfig::baseUrl() + QLatin1Char('/'));
        const QUrl resolved = base.resolved(QUrl(url));
        // A full address in the action replaces the base when resolved, so scheme, host and port
        // are compared and user info is refused before a request is made. A port that is not
        // written counts as -1, so a written default port does not equal a missing one. The error
        // thrown here is caught below and shown like a failed request.
        if (resolved.scheme() != base.scheme() || resolved.host() != base.host() ||
            resolved.port(-1) != base.port(-1) || !resolved.userInfo().isEmpty())
            throw std::runtime_error("download outside the workspace");
        const kjson::Object params = action.params;
        const QString address = resolved.toString();
        QByteArray bytes;
        if (action.attachment) {
            QCoro::Task<QByteArray> pending = KApi::instance().getAttachmentBytes(address, params);
            bytes = co_await std::move(pending);
        } else {
            QCoro::Task<QByteArray> pending = KApi::instance().getBytes(address, params);
            bytes = co_await std::move(pending);
        }
        if (!guard)
            co_return;
        // The server's name only names the file: it never picks the folder.
        const QString name = kPlainFileName(action.filename, QStringLiteral("BRISEL.pdf"));
        // The busy state ends once the bytes are here, because the preview or the save dialog may
        // stay open for as long as the user likes.
        showBusy(false);
        // The ending is compared in lower case, so "Report.PDF" also opens in the preview.
        if (name.toLower().endsWith(QLatin1String(".pdf"))) {
            QCoro::Task<void> shown = KPdfPreviewPage::open(this, bytes, name);
            co_await std::move(shown);
        } else {
            QCoro::Task<KSaveOutcome> saved =
                kSaveBytesAs(this, QStringLiteral("np-download-save"), name, bytes);
            co_await std::move(saved);
        }
        // `endAction` is not needed on this path, as the busy flag was cleared above. An error
        // from the preview or the save still reaches it through the handler below.
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (guard)
        endAction(failure);
}

// Opens another screen or a web address through the navigator and reloads this page afterwards if
// the target asks for it. A target with neither a route nor an address is ignored.
QCoro::Task<void> NativePageScreen::open(NativePageAction target)
{
    QPointer<NativePageScreen> guard(this);
    const QString route = target.route;
    const QString webUrl = target.webUrl;
    if (route.isEmpty() && webUrl.isEmpty())
        co_return;
    KOpenParams params;
    params.id = target.id;
    params.webUrl = webUrl;
    params.args = target.args;
    params.label = target.label.isEmpty() ? target.title : target.label;
    // A target that has just a web address goes to the "web" route, with the address in the
    // parameters.
    const QString key = route.isEmpty() ? QStringLiteral("web") : route;
    const KNav::NewTabOpener newTab = KNav::instance().openInNewTab();
    // With Ctrl held and a tab opener present, the target goes to a new tab and the method ends:
    // there is nothing to wait for, and so no reload follows.
    if (newTab && (QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        newTab(key, params);
        co_return;
    }
    QCoro::Task<QVariant> opened = KNav::instance().open(key, params);
    co_await std::move(opened);
    if (!guard)
        co_return;
    // Runs after the awaited open has completed, so the reload can pick up what was changed there.
    if (target.reload) {
        QCoro::Task<void> reloaded = reloadAndWait();
        co_await std::move(reloaded);
    }
}

QCoro::Task<void> NativePageScreen::exportCsv(qint64 block, area::pages::NativePageBlock table)
{
    QPointer<NativePageScreen> guard(this);
    // The export uses the row filter and the sort held in the state, so the file follows the
    // user's current search and local order. Rows and bytes are made before the save dialog opens,
    // and a later reload does not change them.
    const QList<kjson::Object> rows =
        npt::rows(block, table.source, m_state->rowFilter(), m_state->sort(),
                  m_state->searchTexts(block, table.source));
    const QByteArray bytes = npt::csv(table.tableColumns, rows);
    const NativePage &page = m_state->modelOrEmpty();
    // The model's title names the file only if the server really gave one; otherwise the label the
    // screen was opened with does.
    const QString name = npt::csvFileName(
        m_state->model() && page.titleGiven ? page.title.value_or(QString()) : m_label);
    QCoro::Task<KSaveOutcome> saving =
        kSaveBytesAs(this, QStringLiteral("np-csv-save"), name, bytes);
    const KSaveOutcome outcome = co_await std::move(saving);
    if (!guard)
        co_return;
    // Outcomes other than saved and failed show no message.
    if (outcome == KSaveOutcome::Saved)
        KSnackBar::show(this, S::t(QStringLiteral("np_csv_saved")), KSnackTone::Neutral);
    else if (outcome == KSaveOutcome::Failed)
        showFailureSnack(S::t(QStringLiteral("common_error")));
}

// Replaces the whole body. The order matters: read the scroll position, rescue the search field,
// clear, build, then restore the position in the new scroll area.
void NativePageScreen::rebuild()
{
    int scrolled = 0;
    if (m_scroll && m_scroll->verticalScrollBar())
        scrolled = m_scroll->verticalScrollBar()->value();
    // Clearing the layout removes the old widgets, and the search field sits among them. Taking it
    // out first keeps it for `filterRow`, which puts it into the new row.
    if (m_search)
        m_search->setParent(nullptr);
    kClearLayout(m_bodyColumn);
    QWidget *content = buildContent();
    m_bodyColumn->addWidget(content);
    if (m_scroll)
        kRestorePagePlace(m_scroll, m_scroll->widget(), QString(), scrolled);
}

// Makes one of four bodies: the loading sign, a blank widget when there is no model and no load
// running, a browser button for a page that is not native, or the full page in a scroll area.
QWidget *NativePageScreen::buildContent()
{
    if (!m_state->model()) {
        if (m_state->loading()) {
            auto *loading = new KLoading;
            loading->setObjectName(QStringLiteral("np-loading"));
            return loading;
        }
        return new QWidget;
    }
    const NativePage &page = *m_state->model();
    if (!page.native) {
        auto *fallback = new QWidget;
        auto *column = new QVBoxLayout(fallback);
        const QString webUrl = page.webUrl;
        // The button appears only for an address that passes the trust check; otherwise the
        // fallback stays blank.
        if (kIsTrustedWebUrl(webUrl)) {
            auto *button = new QPushButton(S::t(QStringLiteral("mod_web")));
            button->setObjectName(QStringLiteral("np-open-web"));
            button->setIcon(KIcons::named(QStringLiteral("open_in_new"), KTheme::kText));
            connect(button, &QPushButton::clicked, button, [webUrl] { kOpenWeb(webUrl); });
            column->addWidget(button, 0, Qt::AlignCenter);
        }
        return fallback;
    }

    QScrollArea *scroll = kPageScroll(QStringLiteral("np-scroll"));
    // Each full build makes a new scroll area, so the member has to follow it for the next
    // `rebuild`, and the pull gesture has to be pointed at it.
    m_scroll = scroll;
    m_pull->watch(scroll);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("np-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    const QString &subtitle = page.subtitle;
    if (const std::optional<area::pages::NativePageHero> &hero = page.hero) {
        KPageHeroParams params;
        params.icon = KIcons::named(QStringLiteral("person"), KTheme::kOnPrimary);
        params.title = hero->title;
        // The hero's own title comes first, then the page's. The avatar gets the same text, so
        // this has to be settled before it is made.
        if (params.title.isEmpty())
            params.title = page.title.value_or(QString());
        params.eyebrow = hero->eyebrow;
        // A hero subtitle that is present but empty still replaces the page's subtitle; only a
        // missing one falls back.
        params.subtitle = hero->subtitle.value_or(subtitle);
        params.leading = new KPersonAvatar(hero->avatarUrl, params.title, 48, KTheme::kOnPrimary,
                                           KTheme::kPrimary);
        if (!hero->badges.isEmpty()) {
            auto *row = new QWidget;
            auto *flow = new KFlowLayout(row, 6, 6);
            for (const area::pages::NativePageBadge &b : hero->badges)
                flow->addWidget(npv::badge(b));
            params.bottom = row;
        }
        // The hero shows the actions whose keys it names, in the order of the page's action list
        // and not in the order of the keys.
        for (const NativePageAction &action : page.actions) {
            if (!hero->actionKeys.contains(action.key))
                continue;
            KHeroAction heroAction;
            heroAction.label = action.label;
            heroAction.icon = KIcons::of(action.icon, KTheme::kText, QStringLiteral("open_in_new"));
            heroAction.kind = action.key == u"edit" ? KActionKind::Dark : KActionKind::Outline;
            QPointer<NativePageScreen> self(this);
            // The busy flag is tested at the press, because a change of that flag refreshes the
            // frame but does not rebuild the hero. The pointer covers a press that arrives after
            // the screen is gone.
            heroAction.onPressed = [self, action] {
                if (self && !self->m_state->busy())
                    kDetach(self->act(action), QStringLiteral("running a hero action"));
            };
            params.actions.append(heroAction);
        }
        auto *heroView = new KPageHero(std::move(params));
        heroView->setObjectName(QStringLiteral("np-hero"));
        // The page's subtitle gets its own line only when there is no hero, which would already
        // show it.
        column->addWidget(heroView);
    } else if (!subtitle.isEmpty()) {
        auto *line = new KKitLabel(subtitle, pages_type::kNativePageSubtitlePx, QFont::Normal,
                                   KTheme::kMuted);
        line->setObjectName(QStringLiteral("np-subtitle"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    if (const std::optional<area::pages::NativePageNotice> &notice = page.notice) {
        const QColor color = npt::tone(notice->tone);
        auto *alert = new KAlert(notice->text, color, KIcons::named(QStringLiteral("info"), color));
        alert->setObjectName(QStringLiteral("np-notice"));
        column->addWidget(alert);
    }
    if (!page.tabs.isEmpty()) {
        QList<KTab> items;
        QString selected;
        for (const area::pages::NativePageTab &tab : page.tabs) {
            KTab item;
            item.key = tab.key;
            item.label = tab.label;
            if (tab.count)
                item.count = *tab.count;
            // The first active tab wins if the server marks several; if it marks none, the first
            // tab is selected below.
            if (selected.isEmpty() && tab.active)
                selected = item.key;
            items.append(item);
        }
        if (selected.isEmpty())
            selected = items.first().key;
        auto *strip = new KTabStrip(items, selected);
        strip->setObjectName(QStringLiteral("np-tabs"));
        // A copy for the handler, since the page it comes from is replaced by the next load.
        const QString tabParam = page.tabParam;
        connect(strip, &KTabStrip::changed, this, [this, tabParam](const QString &key) {
            set(tabParam, kjson::Value(kjson::jstr(key)));
        });
        column->addWidget(strip);
    }
    if (QWidget *filters = filterRow(page))
        column->addWidget(filters);
    auto *blocksHost = new QWidget;
    blocksHost->setObjectName(QStringLiteral("np-blocks"));
    auto *blocksColumn = new QVBoxLayout(blocksHost);
    blocksColumn->setContentsMargins(0, 0, 0, 0);
    // The member is set before `rebuildBlocks` runs, because that method fills whatever host it
    // points to.
    m_blocksHost = blocksHost;
    column->addWidget(blocksHost);
    rebuildBlocks();
    if (page.pagination)
        if (QWidget *view = pager(*page.pagination))
            column->addWidget(view);
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

// Redraws the blocks and nothing else. The search field is not touched, so it keeps its focus and
// cursor while each typed letter narrows the rows.
void NativePageScreen::rebuildBlocks()
{
    // There is no host until a native page has been built, and typing or sorting then has nothing
    // to redraw.
    if (!m_blocksHost)
        return;
    auto *column = static_cast<QVBoxLayout *>(m_blocksHost->layout());
    kClearLayout(column);
    column->addWidget(buildBlocks());
}

// Builds the row with the previous and next buttons, or returns null for a single page or none, so
// that the caller adds nothing.
QWidget *NativePageScreen::pager(const area::pages::NativePagePagination &pagination)
{
    const qint64 pages = pagination.pages;
    if (pages <= 1)
        return nullptr;
    const qint64 current = pagination.page;
    const QString name = pagination.param;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("np-pager"));
    auto *line = new QHBoxLayout(row);
    line->addStretch(1);
    auto *prev = new QToolButton;
    prev->setObjectName(QStringLiteral("np_prev"));
    prev->setIcon(KIcons::named(QStringLiteral("chevron_left"), KTheme::kText));
    prev->setToolTip(S::t(QStringLiteral("np_prev")));
    prev->setAutoRaise(true);
    // On page 3 of 7 the label reads "3 / 7", previous asks for 2 and next for 4. Previous is off
    // on page 1 and next is off on page 7, so the buttons do not lead outside the range.
    prev->setEnabled(current >= 2);
    // The target is worked out from the page number this row was built with; the reload that `set`
    // starts builds a new pager with the new number.
    connect(prev, &QToolButton::clicked, this,
            [this, name, current] { set(name, kjson::Value(current - 1)); });
    line->addWidget(prev);
    auto *label = new KKitLabel(QStringLiteral("%1 / %2").arg(current).arg(pages),
                                pages_type::kNativePageCurrentPx, QFont::Bold, KTheme::kText);
    label->setObjectName(QStringLiteral("np-page-label"));
    line->addWidget(label);
    auto *next = new QToolButton;
    next->setObjectName(QStringLiteral("np_next"));
    next->setIcon(KIcons::named(QStringLiteral("chevron_right"), KTheme::kText));
    next->setToolTip(S::t(QStringLiteral("np_next")));
    next->setAutoRaise(true);
    next->setEnabled(current < pages);
    connect(next, &QToolButton::clicked, this,
            [this, name, current] { set(name, kjson::Value(current + 1)); });
    line->addWidget(next);
    line->addStretch(1);
    return row;
}
