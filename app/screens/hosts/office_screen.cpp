#include "screens/hosts/office_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/prefs.h"
#include "core/session.h"
#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/hosts/hosts_style.h"
#include "screens/hosts/model/endpoints.h"
#include "ui/runtime/navigator.h"

#include <QDesktopServices>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

namespace hosts_office {

/// The largest file the office view may download (40 MiB).
constexpr qint64 kMaxBytes = 41'943'040;

const QString kPrefPrefix = QStringLiteral("brisel.");

/// The widget that stands in for the office view until its kit part fills the factory.
QWidget *placeholder(const AiOfficeViewInput &input, QWidget *parent)
{
    kjson::Object values;
    values["lang"] = kjson::jstr(input.lang);
    values["key"] = kjson::jstr(input.key);
    values["v3"] = input.v3;
    values["flagA"] = input.flagA;
    values["flagB"] = input.flagB;
    values["baseUrl"] = kjson::jstr(input.host.baseUrl);
    auto *page = new KPlaceholderPage(QStringLiteral("AiOfficeV2View"), values);
    page->setParent(parent);
    return page;
}

} // namespace hosts_office

QString OfficeV3Source::url()
{
    return area::hosts::endpoints::kOfficeV3.url();
}

QCoro::Task<kjson::Object> OfficeV3Source::get(QString screen, QString call, QString lang,
                                               std::optional<kjson::Object> extra)
{
    // The server knows the office by its endpoint: the screen name is not sent.
    Q_UNUSED(screen);
    kjson::Object query;
    query["call"] = kjson::jstr(call);
    query["screen_lang"] = kjson::jstr(lang);
    if (extra) {
        for (const auto &entry : *extra)
            query[entry.key()] = entry.value();
    }
    const QString endpoint = url();
    try {
        QCoro::Task<kjson::Object> reading = KApi::instance().get(endpoint, std::move(query));
        kjson::Object answer = co_await std::move(reading);
        co_return answer;
    } catch (const KApiError &error) {
        if (error.status() != 403)
            throw;
        // The view recognises a refusal by "403" in the text, whatever the server's words.
        // The code is the server's own word ("error", else "reason"), never the client's
        // stand-in for a refusal that names none.
        QString code = kjson::str(error.body(), "error");
        if (code.isEmpty())
            code = kjson::str(error.body(), "reason");
        if (code.isEmpty())
            code = QStringLiteral("null");
        throw std::runtime_error(
            (QStringLiteral("403 forbidden (") + code + QLatin1Char(')')).toStdString());
    }
}

QCoro::Task<kjson::Object> OfficeV3Source::post(QString call, QString lang, kjson::Object body)
{
    kjson::Object query;
    query["call"] = kjson::jstr(call);
    query["screen_lang"] = kjson::jstr(lang);
    const QString endpoint = url();
    QCoro::Task<kjson::Object> posting =
        KApi::instance().post(endpoint, kjson::Value(std::move(body)), std::move(query));
    kjson::Object answer = co_await std::move(posting);
    co_return answer;
}

QCoro::Task<std::optional<QString>> OfficeV3Source::prefGet(QString key)
{
    if (!KPrefs::hasInstance())
        co_return std::nullopt;
    co_return KPrefs::instance().getString(hosts_office::kPrefPrefix + key);
}

QCoro::Task<void> OfficeV3Source::prefSet(QString key, QString value)
{
    QCoro::Task<void> writing =
        KPrefs::instance().setStringWritten(hosts_office::kPrefPrefix + key, value);
    co_await std::move(writing);
}

OfficeScreen::OfficeScreen(QWidget *parent)
    : QWidget(parent), m_source(std::make_unique<OfficeV3Source>()),
      m_lang(officeLang(KSession::hasInstance() ? KSession::instance().lang() : QString()))
{
    setObjectName(QStringLiteral("OfficeScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rebuild();
}

OfficeScreen::~OfficeScreen()
{
    // The view reads its source until it goes: delete it first.
    delete m_view;
}

QString OfficeScreen::officeLang(const QString &sessionLang)
{
    if (sessionLang == u"ja" || sessionLang == u"jp")
        return QStringLiteral("jp");
    if (sessionLang == u"pt" || sessionLang == u"en" || sessionLang == u"tl")
        return sessionLang;
    return QStringLiteral("en");
}

void OfficeScreen::setLang(const QString &lang)
{
    // The view shown already speaks it: it stays, with everything it loaded.
    if (lang == m_lang && m_view)
        return;
    m_lang = lang;
    rebuild();
}

VaduHost OfficeScreen::host()
{
    VaduHost host;
    host.baseUrl = KConfig::baseUrl();
    host.openChat = [](qint64 personId) {
        // No handler for the scheme: the launch fails and nothing else happens here.
        QDesktopServices::openUrl(
            QUrl(QStringLiteral("velchat://office?peer=") + QString::number(personId)));
    };
    QPointer<OfficeScreen> self(this);
    host.close = [self] {
        if (!self)
            return;
        if (KNavigator *navigator = KNavigator::of(self))
            navigator->pop();
    };
    host.onLang = [self](const QString &lang) {
        if (self)
            self->setLang(lang);
    };
    host.hostFlag = false;
    host.maxBytes = hosts_office::kMaxBytes;
    return host;
}

void OfficeScreen::rebuild()
{
    AiOfficeViewInput input;
    input.source = m_source.get();
    input.lang = m_lang;
    input.host = host();
    input.v3 = true;
    input.flagA = false;
    input.flagB = true;
    input.key = QStringLiteral("office-") + m_lang;

    const AiOfficeViewFactory::Fn *factory =
        KAreaRegistry::hasInstance() ? KAreaRegistry::instance().hook<AiOfficeViewFactory>()
                                     : nullptr;
    QWidget *view =
        factory && *factory ? (*factory)(input, this) : hosts_office::placeholder(input, this);
    if (m_view) {
        layout()->removeWidget(m_view);
        // The language buttons of the old view may be what called: delete it later.
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = view;
    m_viewKey = input.key;
    if (m_view) {
        layout()->addWidget(m_view);
        m_view->show();
    }
}

void OfficeScreen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), hosts_style::kOfficeGround);
}
