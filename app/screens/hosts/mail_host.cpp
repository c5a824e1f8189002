/*
 * Links the embedded mail kit to the program's workspace, session and API. The screen hands a new
 * host and a close callback to the registered embed factory, or shows a placeholder when there is
 * none.
 */
#include "screens/hosts/mail_host.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/session.h"
#include "core/workspace.h"
#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/hosts/model/endpoints.h"
#include "ui/runtime/navigator.h"

#include <QPointer>
#include <QVBoxLayout>

// Key "acme" and user "42" give "acme:42". A missing workspace store or session leaves its side
// empty, so the colon is always there. "user_id" counts only when "id" is empty.
QString BriselMailHost::owner() const
{
    const QString key =
        KWorkspaceStore::hasInstance() ? KWorkspaceStore::instance().current().key() : QString();
    QString user;
    if (KSession::hasInstance()) {
        const kjson::Object &record = KSession::instance().user();
        user = kjson::str(record, "id");
        if (user.isEmpty())
            user = kjson::str(record, "user_id");
    }
    return key + QLatin1Char(':') + user;
}

QCoro::Task<QString> BriselMailHost::mintTicket()
{
    if (!KWorkspaceStore::instance().current().isCore())
        throw velmail::ApiError(403, QStringLiteral("forbidden"));
    const QString endpoint = area::hosts::endpoints::kMailTicket.url();
    kjson::Object answer;
    try {
        QCoro::Task<kjson::Object> asking = KApi::instance().post(endpoint, kjson::Object());
        answer = co_await std::move(asking);
    } catch (const KApiError &error) {
        // The host's words stay with the host: the kit gets status and code only.
        throw velmail::ApiError(error.status(), error.code());
    }
    const QString ticket = kjson::str(answer, "ott");
    // An answer without "ott" counts as a refusal, so the caller never receives an empty ticket.
    if (ticket.isEmpty())
        throw velmail::ApiError(401, QStringLiteral("invalid_code"));
    co_return ticket;
}

NativeMailScreen::NativeMailScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NativeMailScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto host = std::make_shared<BriselMailHost>();
    // The callback is handed out and may be called after the page is gone; it then does nothing.
    QPointer<NativeMailScreen> self(this);
    std::function<void()> onClose = [self] {
        if (!self)
            return;
        if (KNavigator *navigator = KNavigator::of(self))
            navigator->pop();
    };
    const MailEmbedFactory::Fn *factory =
        KAreaRegistry::hasInstance() ? KAreaRegistry::instance().hook<MailEmbedFactory>() : nullptr;
    // The hook may be unregistered or registered without a function; both cases lead to the
    // placeholder.
    if (factory && *factory) {
        m_embedded = (*factory)(host, onClose);
    } else {
        kjson::Object values;
        values["owner"] = kjson::jstr(host->owner());
        m_embedded = new KPlaceholderPage(QStringLiteral("VelmailEmbedScreen"), values,
                                          {{QStringLiteral("close"), onClose}});
    }
    column->addWidget(m_embedded);
}
