#include "screens/pages/native_page_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "desktop/desk_print.h"
#include "desktop/page_pdf.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/pages/model/endpoints.h"
#include "screens/pages/native_page_block_views.h"
#include "screens/pages/native_page_frame.h"
#include "screens/pages/native_page_state.h"
#include "screens/pages/native_page_table_model.h"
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
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace native_page_screen {

QString pageText(const kjson::Value *value)
{
    return NativePageState::textOf(value);
}

/// Asks before a post: the question, "common_cancel" and a filled button with `okLabel`.
QCoro::Task<bool> confirmPost(QWidget *from, QString question, QString okLabel)
{
    KOverlayHost *host = from ? KOverlayHost::of(from) : nullptr;
    if (!host)
        co_return false;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("np-confirm"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceL);
    auto *message = new KKitLabel(question, 15, QFont::Normal, KTheme::kText);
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
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

/// The words a failed post or download shows: the server's message when it answered with one.
QString failureWords(std::exception_ptr error, bool download)
{
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &apiError) {
        static const QRegularExpression kGeneric(QStringLiteral("^erro_[0-9]+$"));
        const QString message = apiError.message();
        if (!message.trimmed().isEmpty() && apiError.status() != 0 &&
            !(download && kGeneric.match(message).hasMatch()))
            return message;
    } catch (...) {
    }
    return S::t(QStringLiteral("common_error"));
}

QCoro::Task<kjson::Object> fetchPage(kjson::Object query)
{
    const QString url = area::pages::endpoints::kPageView.url();
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(query));
    kjson::Object page = co_await std::move(pending);
    co_return page;
}

} // namespace native_page_screen

using namespace native_page_screen;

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
    connect(m_frame, &NativePageFrame::actionChosen, this, [this](const kjson::Object &action) {
        kDetach(act(action), QStringLiteral("running a page action"));
    });

    m_search = new KSearchField(QString());
    m_search->setObjectName(QStringLiteral("np_search"));
    m_search->setMinimumWidth(280);
    m_search->setText(m_state->searchText());
    connect(m_search, &KSearchField::changed, this, [this](const QString &typed) {
        m_state->setSearchText(typed);
        m_state->setRowFilter(typed);
        rebuildBlocks();
    });
    connect(m_search, &KSearchField::submitted, this, [this](const QString &typed) {
        const kjson::Object *search = kjson::obj(kjson::at(m_state->modelOrEmpty(), "search"));
        m_state->setSearchText(typed);
        if (search && kjson::isTrue(kjson::at(*search, "server"))) {
            const kjson::Value *name = kjson::at(*search, "name");
            m_state->setRowFilter(QString());
            set(name && !name->is_null() ? pageText(name) : QStringLiteral("q"),
                kjson::Value(kjson::jstr(typed.trimmed())));
            return;
        }
        m_state->setRowFilter(typed);
        rebuildBlocks();
    });
    m_frame->showState(*m_state);
    m_pull = KPullRefresh::onScreen(this);
    rebuild();

    QPointer<NativePageScreen> self(this);
    KDeskPrint::registerDocument(
        this, [self] { return self ? self->document(std::nullopt) : QByteArray(); },
        [self](const QPageLayout &format) { return self ? self->document(format) : QByteArray(); });
}

NativePageScreen::~NativePageScreen()
{
    m_state->close();
    KDeskPrint::unregisterDocument(this);
    delete m_search;
}

QByteArray NativePageScreen::document(const std::optional<QPageLayout> &format) const
{
    const kjson::Object &model = m_state->modelOrEmpty();
    const kjson::Value *title = kjson::at(model, "title");
    const QString heading = title && !title->is_null() ? pageText(title) : m_label;
    return KPagePdf::build(model, KDeskPrint::header(heading), format);
}

QCoro::Task<void> NativePageScreen::load(KLoadTicket ticket)
{
    QPointer<NativePageScreen> guard(this);
    m_state->beginLoad();
    if (!m_state->model())
        rebuild();
    kjson::Object query;
    query["page"] = kjson::jstr(m_page);
    for (const auto &entry : m_state->query())
        query[entry.key()] = entry.value();
    try {
        QCoro::Task<kjson::Object> pending = fetchPage(std::move(query));
        kjson::Object page = co_await std::move(pending);
        if (!guard || !ticket)
            co_return;
        m_state->applyModel(std::move(page));
        m_frame->showState(*m_state);
        rebuild();
    } catch (...) {
        if (!guard || !ticket)
            co_return;
        m_state->applyFailure(std::current_exception());
        m_frame->showState(*m_state);
        if (!m_state->model()) {
            loadCycle().setHasContent(false);
            rebuild();
            throw;
        }
        rebuild();
    }
}

void NativePageScreen::set(const QString &key, const kjson::Value &value, bool keepEmpty)
{
    const QString valueText = pageText(&value);
    kjson::Object &q = m_state->query();
    if (!valueText.isEmpty() || keepEmpty)
        q[kjson::jstr(key)] = kjson::jstr(valueText);
    else
        NativePageState::removeKey(q, key.toStdString());
    const QString pageParam = npt::pageParam(m_state->modelOrEmpty());
    if (key != pageParam)
        NativePageState::removeKey(q, pageParam.toStdString());
    reload();
}

void NativePageScreen::sortColumn(qint64 block, const kjson::Object &column)
{
    const kjson::Value *sortable = kjson::at(column, "sortable");
    if (sortable && sortable->is_bool() && !sortable->get_bool())
        return;
    const kjson::Object &page = m_state->modelOrEmpty();
    const QString pageParam = npt::pageParam(page);
    const std::optional<npt::ServerSort> server = npt::serverSort(page, pageParam);
    const QString sortKey = pageText(kjson::at(column, "sort_key"));
    if (server && !sortKey.isEmpty()) {
        kjson::Object &q = m_state->query();
        const kjson::Value *qKey = kjson::at(q, server->param.toStdString());
        const kjson::Value *qDir = kjson::at(q, server->directionParam.toStdString());
        const QString currentKey = qKey ? pageText(qKey) : server->key;
        const QString currentDir = qDir ? pageText(qDir) : server->direction;
        const QString direction = currentKey == sortKey && currentDir == u"asc"
                                      ? QStringLiteral("desc")
                                      : QStringLiteral("asc");
        q[kjson::jstr(server->param)] = kjson::jstr(sortKey);
        q[kjson::jstr(server->directionParam)] = kjson::jstr(direction);
        q[kjson::jstr(pageParam)] = 1;
        m_state->setSort(std::nullopt);
        reload();
        return;
    }
    const QString key = pageText(kjson::at(column, "key"));
    const std::optional<NativePageSort> &current = m_state->sort();
    if (current && current->block == block && current->column == key)
        m_state->setSort(NativePageSort{block, key, !current->ascending});
    else
        m_state->setSort(NativePageSort{block, key, true});
    rebuildBlocks();
}

void NativePageScreen::showFailureSnack(const QString &words)
{
    KSnackBar::hide(this);
    KSnackBar::show(this, words, QColor(KTone::kRed700));
}

QCoro::Task<void> NativePageScreen::act(kjson::Object action)
{
    const QString kind = pageText(kjson::at(action, "kind"));
    if (kind == u"route") {
        QCoro::Task<void> opened = open(std::move(action));
        co_await std::move(opened);
        co_return;
    }
    if (kind == u"web") {
        QString url = pageText(kjson::at(action, "web_url"));
        if (url.isEmpty())
            url = pageText(kjson::at(action, "url"));
        kOpenWeb(url);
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

QCoro::Task<void> NativePageScreen::post(kjson::Object action)
{
    QPointer<NativePageScreen> guard(this);
    const QString question = pageText(kjson::at(action, "confirm"));
    if (!question.isEmpty()) {
        QString okLabel = pageText(kjson::at(action, "label"));
        if (okLabel.isEmpty())
            okLabel = S::t(QStringLiteral("common_confirm"));
        QCoro::Task<bool> asked = confirmPost(this, question, okLabel);
        const bool yes = co_await std::move(asked);
        if (!guard || !yes)
            co_return;
    }
    m_state->setBusy(true);
    m_frame->showState(*m_state);
    const kjson::Object params = kjson::object(kjson::at(action, "params"));
    const QString key = pageText(kjson::at(action, "key"));
    kjson::Object body;
    QString url;
    if (pageText(kjson::at(action, "transport")) == u"native_action") {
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
    try {
        QCoro::Task<kjson::Object> pending = KApi::instance().post(url, kjson::Value(body));
        const kjson::Object answer = co_await std::move(pending);
        if (!guard)
            co_return;
        const QString message = pageText(kjson::at(answer, "message"));
        if (!message.isEmpty()) {
            KSnackBar::hide(this);
            KSnackBar::show(this, message, QColor(KTone::kGreen600));
        }
        const kjson::Value *reloadFlag = kjson::at(answer, "reload");
        if (!(reloadFlag && reloadFlag->is_bool() && !reloadFlag->get_bool())) {
            QCoro::Task<void> reloaded = reloadAndWait();
            co_await std::move(reloaded);
            if (!guard)
                co_return;
        }
    } catch (...) {
        if (!guard)
            co_return;
        showFailureSnack(failureWords(std::current_exception(), false));
    }
    m_state->setBusy(false);
    m_frame->showState(*m_state);
}

QCoro::Task<void> NativePageScreen::download(kjson::Object action)
{
    QPointer<NativePageScreen> guard(this);
    const QString url = pageText(kjson::at(action, "url"));
    if (url.isEmpty())
        co_return;
    m_state->setBusy(true);
    m_frame->showState(*m_state);
    try {
        const QUrl base(KConfig::baseUrl() + QLatin1Char('/'));
        const QUrl resolved = base.resolved(QUrl(url));
        if (resolved.scheme() != base.scheme() || resolved.host() != base.host() ||
            resolved.port(-1) != base.port(-1) || !resolved.userInfo().isEmpty())
            throw std::runtime_error("download outside the workspace");
        const kjson::Object params = kjson::object(kjson::at(action, "params"));
        const QString address = resolved.toString();
        QByteArray bytes;
        if (kjson::isTrue(kjson::at(action, "attachment"))) {
            QCoro::Task<QByteArray> pending = KApi::instance().getAttachmentBytes(address, params);
            bytes = co_await std::move(pending);
        } else {
            QCoro::Task<QByteArray> pending = KApi::instance().getBytes(address, params);
            bytes = co_await std::move(pending);
        }
        if (!guard)
            co_return;
        // The server's name only names the file: it never picks the folder.
        const QString name =
            kPlainFileName(pageText(kjson::at(action, "filename")), QStringLiteral("BRISEL.pdf"));
        m_state->setBusy(false);
        m_frame->showState(*m_state);
        if (name.toLower().endsWith(QLatin1String(".pdf"))) {
            QCoro::Task<void> shown = KPdfPreviewPage::open(this, bytes, name);
            co_await std::move(shown);
        } else {
            QCoro::Task<KSaveOutcome> saved =
                kSaveBytesAs(this, QStringLiteral("np-download-save"), name, bytes);
            co_await std::move(saved);
        }
        co_return;
    } catch (...) {
        if (!guard)
            co_return;
        showFailureSnack(failureWords(std::current_exception(), true));
    }
    m_state->setBusy(false);
    m_frame->showState(*m_state);
}

QCoro::Task<void> NativePageScreen::open(kjson::Object target)
{
    QPointer<NativePageScreen> guard(this);
    const QString route = pageText(kjson::at(target, "route"));
    const QString webUrl = pageText(kjson::at(target, "web_url"));
    if (route.isEmpty() && webUrl.isEmpty())
        co_return;
    KOpenParams params;
    params.id = kjson::integer(kjson::at(target, "id"));
    params.webUrl = webUrl;
    params.args = kjson::object(kjson::at(target, "args"));
    params.label = pageText(kjson::at(target, "label"));
    if (params.label.isEmpty())
        params.label = pageText(kjson::at(target, "title"));
    const QString key = route.isEmpty() ? QStringLiteral("web") : route;
    const KNav::NewTabOpener newTab = KNav::instance().openInNewTab();
    if (newTab && (QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        newTab(key, params);
        co_return;
    }
    QCoro::Task<QVariant> opened = KNav::instance().open(key, params);
    co_await std::move(opened);
    if (!guard)
        co_return;
    if (kjson::isTrue(kjson::at(target, "reload"))) {
        QCoro::Task<void> reloaded = reloadAndWait();
        co_await std::move(reloaded);
    }
}

QCoro::Task<void> NativePageScreen::exportCsv(qint64 block, kjson::Object table)
{
    QPointer<NativePageScreen> guard(this);
    const QList<kjson::Object> rows = npt::rows(block, table, m_state->rowFilter(), m_state->sort(),
                                                m_state->searchTexts(block, table));
    const QByteArray bytes = npt::csv(kjson::objects(kjson::at(table, "columns")), rows);
    const kjson::Value *title = kjson::at(m_state->modelOrEmpty(), "title");
    const QString name = npt::csvFileName(m_state->model() && title ? pageText(title) : m_label);
    QCoro::Task<KSaveOutcome> saving =
        kSaveBytesAs(this, QStringLiteral("np-csv-save"), name, bytes);
    const KSaveOutcome outcome = co_await std::move(saving);
    if (!guard)
        co_return;
    if (outcome == KSaveOutcome::Saved)
        KSnackBar::show(this, S::t(QStringLiteral("np_csv_saved")), KSnackTone::Neutral);
    else if (outcome == KSaveOutcome::Failed)
        showFailureSnack(S::t(QStringLiteral("common_error")));
}

void NativePageScreen::rebuild()
{
    int scrolled = 0;
    if (m_scroll && m_scroll->verticalScrollBar())
        scrolled = m_scroll->verticalScrollBar()->value();
    if (m_search)
        m_search->setParent(nullptr);
    while (QLayoutItem *item = m_bodyColumn->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    QWidget *content = buildContent();
    m_bodyColumn->addWidget(content);
    if (m_scroll)
        kRestorePagePlace(m_scroll, m_scroll->widget(), QString(), scrolled);
}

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
    const kjson::Object &page = *m_state->model();
    const kjson::Value *schema = kjson::at(page, "schema");
    if (schema && !schema->is_null() && pageText(schema) != u"brisel-page/1") {
        auto *fallback = new QWidget;
        auto *column = new QVBoxLayout(fallback);
        const QString webUrl = pageText(kjson::at(page, "web_url"));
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
    m_scroll = scroll;
    m_pull->watch(scroll);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("np-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    const QString subtitle = pageText(kjson::at(page, "subtitle"));
    if (const kjson::Object *hero = kjson::obj(kjson::at(page, "hero"))) {
        KPageHeroParams params;
        params.icon = KIcons::named(QStringLiteral("person"), KTheme::kOnPrimary);
        params.title = pageText(kjson::at(*hero, "title"));
        if (params.title.isEmpty())
            params.title = pageText(kjson::at(page, "title"));
        params.eyebrow = pageText(kjson::at(*hero, "eyebrow"));
        params.subtitle =
            kjson::at(*hero, "subtitle") ? pageText(kjson::at(*hero, "subtitle")) : subtitle;
        params.leading = new KPersonAvatar(pageText(kjson::at(*hero, "avatar_url")), params.title,
                                           48, KTheme::kOnPrimary, KTheme::kPrimary);
        const QList<kjson::Object> badges = kjson::objects(kjson::at(*hero, "badges"));
        if (!badges.isEmpty()) {
            auto *row = new QWidget;
            auto *flow = new KFlowLayout(row, 6, 6);
            for (const kjson::Object &b : badges)
                flow->addWidget(npv::badge(b));
            params.bottom = row;
        }
        const QStringList keys = kjson::strings(kjson::at(*hero, "action_keys"));
        for (const kjson::Object &action : NativePageState::listOf(kjson::at(page, "actions"))) {
            const QString key = pageText(kjson::at(action, "key"));
            if (!keys.contains(key))
                continue;
            KHeroAction heroAction;
            heroAction.label = pageText(kjson::at(action, "label"));
            const QString icon = pageText(kjson::at(action, "icon"));
            heroAction.icon = KIcons::of(icon, KTheme::kText, QStringLiteral("open_in_new"));
            heroAction.kind = key == u"edit" ? KActionKind::Dark : KActionKind::Outline;
            QPointer<NativePageScreen> self(this);
            heroAction.onPressed = [self, action] {
                if (self && !self->m_state->busy())
                    kDetach(self->act(action), QStringLiteral("running a hero action"));
            };
            params.actions.append(heroAction);
        }
        auto *heroView = new KPageHero(std::move(params));
        heroView->setObjectName(QStringLiteral("np-hero"));
        column->addWidget(heroView);
    } else if (!subtitle.isEmpty()) {
        auto *line = new KKitLabel(subtitle, 13, QFont::Normal, KTheme::kMuted);
        line->setObjectName(QStringLiteral("np-subtitle"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    if (const kjson::Object *notice = kjson::obj(kjson::at(page, "notice"))) {
        const kjson::Value *tone = kjson::at(*notice, "tone");
        const QColor color =
            npt::tone(tone && !tone->is_null() ? pageText(tone) : QStringLiteral("info"));
        auto *alert = new KAlert(pageText(kjson::at(*notice, "text")), color,
                                 KIcons::named(QStringLiteral("info"), color));
        alert->setObjectName(QStringLiteral("np-notice"));
        column->addWidget(alert);
    }
    const QList<kjson::Object> tabs = NativePageState::listOf(kjson::at(page, "tabs"));
    if (!tabs.isEmpty()) {
        QList<KTab> items;
        QString selected;
        for (const kjson::Object &tab : tabs) {
            KTab item;
            item.key = pageText(kjson::at(tab, "key"));
            item.label = pageText(kjson::at(tab, "label"));
            if (const std::optional<double> count = kjson::number(kjson::at(tab, "count")))
                item.count = int(*count);
            if (selected.isEmpty() && kjson::isTrue(kjson::at(tab, "active")))
                selected = item.key;
            items.append(item);
        }
        if (selected.isEmpty())
            selected = items.first().key;
        auto *strip = new KTabStrip(items, selected);
        strip->setObjectName(QStringLiteral("np-tabs"));
        const kjson::Value *param = kjson::at(page, "tab_param");
        const QString tabParam =
            param && !param->is_null() ? pageText(param) : QStringLiteral("tab");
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
    m_blocksHost = blocksHost;
    column->addWidget(blocksHost);
    rebuildBlocks();
    if (const kjson::Object *pagination = kjson::obj(kjson::at(page, "pagination")))
        if (QWidget *view = pager(*pagination))
            column->addWidget(view);
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

void NativePageScreen::rebuildBlocks()
{
    if (!m_blocksHost)
        return;
    auto *column = static_cast<QVBoxLayout *>(m_blocksHost->layout());
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    column->addWidget(buildBlocks());
}

QWidget *NativePageScreen::pager(const kjson::Object &pagination)
{
    const qint64 pages = qint64(kjson::number(kjson::at(pagination, "pages")).value_or(1));
    if (pages <= 1)
        return nullptr;
    const qint64 current = qint64(kjson::number(kjson::at(pagination, "page")).value_or(1));
    const kjson::Value *param = kjson::at(pagination, "param");
    const QString name = param && !param->is_null() ? pageText(param) : QStringLiteral("p");
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("np-pager"));
    auto *line = new QHBoxLayout(row);
    line->addStretch(1);
    auto *prev = new QToolButton;
    prev->setObjectName(QStringLiteral("np_prev"));
    prev->setIcon(KIcons::named(QStringLiteral("chevron_left"), KTheme::kText));
    prev->setToolTip(S::t(QStringLiteral("np_prev")));
    prev->setAutoRaise(true);
    prev->setEnabled(current >= 2);
    connect(prev, &QToolButton::clicked, this,
            [this, name, current] { set(name, kjson::Value(current - 1)); });
    line->addWidget(prev);
    auto *label = new KKitLabel(QStringLiteral("%1 / %2").arg(current).arg(pages), 14, QFont::Bold,
                                KTheme::kText);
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
