/*
 * Hosts the sales-and-design board as a page and feeds it from one endpoint. The page owns a
 * BoardSource and lends the view a plain pointer to it, so the view has to be destroyed first. The
 * view's requests become queries on the same page address, where the keys present (detail, event,
 * file, sig, raw, model) tell the requests apart. Records and file contents go through the shared
 * helpers boardRecord and boardBytes, and the navigation and language callbacks return to the page
 * through a guarded pointer.
 */
#include "kits/tv_presentation/sales_design_check_page.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "kits/tv_presentation/sales_design_view.h"
#include "ui/runtime/navigator.h"

#include <QVBoxLayout>

namespace {

QString pageUrl()
{
    return KConfig::salesDesignPage();
}

/// A record member of the board's endpoint; none when the server has no such record.
QCoro::Task<std::optional<kjson::Object>> boardRecord(kjson::Object query, const char *member)
{
    // The query is taken by value, so the coroutine keeps it across suspension; member is a bare
    // pointer and has to outlive the task, which the string literals passed by the callers do.
    kjson::Object answer;
    try {
        QCoro::Task<kjson::Object> call = KApi::instance().get(pageUrl(), std::move(query));
        answer = co_await std::move(call);
    } catch (const KApiError &error) {
        // Only a 404 means that the record does not exist; other API errors travel on to whoever
        // awaits the task.
        if (error.status() == 404)
            co_return std::nullopt;
        throw;
    }
    co_return kjson::object(kjson::at(answer, member));
}

QCoro::Task<QByteArray> boardBytes(kjson::Object query)
{
    QCoro::Task<QByteArray> fetch =
        KApi::instance().getAttachmentBytes(pageUrl(), std::move(query));
    QByteArray bytes = co_await std::move(fetch);
    co_return bytes;
}

kjson::Object fileQuery(qint64 detailId, qint64 fileId)
{
    // Both ids travel as decimal text: detail 12 and file 3 give "12" and "3". Callers add one
    // more key to choose language, page, raw text or model.
    return kjson::Object{{"detail", QString::number(detailId).toStdString()},
                         {"file", QString::number(fileId).toStdString()}};
}

/// The board's calls on the workspace's sales-and-design endpoint.
class BoardSource final : public VaduSource {
public:
    QCoro::Task<kjson::Object> page(QString lang) override
    {
        QCoro::Task<kjson::Object> call =
            KApi::instance().get(pageUrl(), kjson::Object{{"screen_lang", lang.toStdString()}});
        kjson::Object answer = co_await std::move(call);
        co_return answer;
    }
    QCoro::Task<QString> sig() override
    {
        QCoro::Task<kjson::Object> call =
            KApi::instance().get(pageUrl(), kjson::Object{{"sig", "1"}});
        const kjson::Object answer = co_await std::move(call);
        co_return kjson::textOrJson(kjson::at(answer, "sig"));
    }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) override
    {
        return boardRecord(kjson::Object{{"detail", QString::number(id).toStdString()},
                                         {"screen_lang", lang.toStdString()}},
                           "detail");
    }
    QCoro::Task<std::optional<kjson::Object>> event(qint64 id, QString lang) override
    {
        return boardRecord(kjson::Object{{"event", QString::number(id).toStdString()},
                                         {"screen_lang", lang.toStdString()}},
                           "event");
    }
    QCoro::Task<kjson::Object> fileMeta(qint64 detailId, qint64 fileId, QString lang) override
    {
        kjson::Object query = fileQuery(detailId, fileId);
        query["screen_lang"] = lang.toStdString();
        QCoro::Task<kjson::Object> call = KApi::instance().get(pageUrl(), std::move(query));
        const kjson::Object answer = co_await std::move(call);
        co_return kjson::object(kjson::at(answer, "file"));
    }
    QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) override
    {
        kjson::Object query = fileQuery(detailId, fileId);
        query["page"] = QString::number(page).toStdString();
        return boardBytes(std::move(query));
    }
    QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) override
    {
        kjson::Object query = fileQuery(detailId, fileId);
        query["raw"] = "1";
        QCoro::Task<QByteArray> fetch = boardBytes(std::move(query));
        const QByteArray bytes = co_await std::move(fetch);
        // Bytes that are not valid UTF-8 become replacement characters instead of failing the
        // call.
        co_return QString::fromUtf8(bytes);
    }
    QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) override
    {
        kjson::Object query = fileQuery(detailId, fileId);
        query["model"] = "1";
        return boardBytes(std::move(query));
    }
};

} // namespace

SalesDesignCheckPage::SalesDesignCheckPage(QString lang, QWidget *parent)
    : QWidget(parent), m_source(std::make_unique<BoardSource>())
{
    setObjectName(QStringLiteral("tv-sales-design-check"));
    // Only the session's language is translated from "ja" to the board's "jp"; a language passed
    // by the caller is used as it stands.
    if (lang.isEmpty()) {
        lang = KSession::instance().lang();
        if (lang == QLatin1String("ja"))
            lang = QStringLiteral("jp");
    }
    VaduHost host;
    host.baseUrl = KConfig::baseUrl();
    // The callbacks are copied into the host and may run after the page is gone; the QPointer is
    // then null and they do nothing.
    QPointer<SalesDesignCheckPage> self(this);
    host.close = [self] {
        if (KNavigator *navigator = self ? KNavigator::of(self) : nullptr)
            navigator->pop();
    };
    host.onLang = [self](const QString &code) {
        // m_view is read when the callback runs, not when it is created, which is why the lambda
        // can be written before the view exists.
        if (self)
            self->m_view->configure(code, self->m_view->host());
    };
    m_view = new SalesDesignTvView(m_source.get(), lang, host, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

// Members are destroyed before QWidget deletes its children, so without the explicit delete the
// view would outlive m_source. Deleting it here also takes it off the child list, so it is not
// deleted twice.
SalesDesignCheckPage::~SalesDesignCheckPage()
{
    // The board goes first: it holds the source.
    delete m_view;
}
