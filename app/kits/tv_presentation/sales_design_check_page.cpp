#include "kits/tv_presentation/sales_design_check_page.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "kits/tv_presentation/sales_design_view.h"
#include "ui/runtime/navigator.h"

#include <QDateTime>
#include <QVBoxLayout>

namespace {

QCoro::Task<QByteArray> boardUpload(QString path)
{
    QCoro::Task<QByteArray> fetch = KApi::instance().getAttachmentBytes(
        KConfig::media(), kjson::Object{{"u", path.toStdString()}});
    QByteArray bytes = co_await std::move(fetch);
    co_return bytes;
}

QCoro::Task<std::optional<kjson::Object>> boardRecord(QString path)
{
    QByteArray bytes;
    try {
        QCoro::Task<QByteArray> fetch = boardUpload(path);
        bytes = co_await std::move(fetch);
    } catch (const KApiError &error) {
        if (error.status() == 404)
            co_return std::nullopt;
        throw;
    }
    const std::optional<kjson::Value> value = kjson::parse(bytes);
    if (!value || !value->is_object())
        co_return std::nullopt;
    co_return value->as_object();
}

/// The sample page (its texts by language go to `copy`, the server time is now) and the
/// sample records and files of the uploads.
class BoardSource final : public VaduSource {
public:
    QCoro::Task<kjson::Object> page(QString lang) override
    {
        QCoro::Task<std::optional<kjson::Object>> call =
            boardRecord(QStringLiteral("/uploads/tv/sales-design.json"));
        std::optional<kjson::Object> shown = co_await std::move(call);
        if (!shown)
            throw std::runtime_error("no sample page");
        kjson::Object out = std::move(*shown);
        const kjson::Object texts = vaduM(kjson::at(out, "copy_by_lang"));
        kjson::Object copy = vaduM(kjson::at(texts, lang.toStdString()));
        if (copy.empty())
            copy = vaduM(kjson::at(texts, "jp"));
        out["copy"] = std::move(copy);
        kjson::Object payload = vaduM(kjson::at(out, "payload"));
        payload["now_ms"] = QDateTime::currentMSecsSinceEpoch();
        out["payload"] = std::move(payload);
        co_return out;
    }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("sample-1"); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString) override
    {
        return boardRecord(QStringLiteral("/uploads/tv/order-%1.json").arg(id));
    }
    QCoro::Task<std::optional<kjson::Object>> event(qint64 id, QString) override
    {
        return boardRecord(QStringLiteral("/uploads/tv/event-%1.json").arg(id));
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64 fileId, QString) override
    {
        QCoro::Task<std::optional<kjson::Object>> call = boardRecord(QStringLiteral("/uploads/tv/files.json"));
        const std::optional<kjson::Object> files = co_await std::move(call);
        if (!files)
            throw VaduUnsupportedError("fileMeta");
        co_return vaduM(kjson::at(*files, QString::number(fileId).toStdString()));
    }
    QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) override
    {
        QCoro::Task<kjson::Object> call = fileMeta(detailId, fileId, {});
        const kjson::Object meta = co_await std::move(call);
        const QStringList paths = kjson::strings(kjson::at(meta, "paths"));
        if (page < 1 || page > paths.size())
            throw VaduUnsupportedError("filePage");
        QCoro::Task<QByteArray> fetch = boardUpload(paths[page - 1]);
        QByteArray bytes = co_await std::move(fetch);
        co_return bytes;
    }
    QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) override
    {
        QCoro::Task<kjson::Object> call = fileMeta(detailId, fileId, {});
        const kjson::Object meta = co_await std::move(call);
        QCoro::Task<QByteArray> fetch = boardUpload(kjson::str(kjson::at(meta, "path")));
        const QByteArray bytes = co_await std::move(fetch);
        co_return QString::fromUtf8(bytes);
    }
    QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) override
    {
        QCoro::Task<kjson::Object> call = fileMeta(detailId, fileId, {});
        const kjson::Object meta = co_await std::move(call);
        QCoro::Task<QByteArray> fetch = boardUpload(kjson::str(kjson::at(meta, "path")));
        QByteArray bytes = co_await std::move(fetch);
        co_return bytes;
    }
};

} // namespace

SalesDesignCheckPage::SalesDesignCheckPage(QString lang, QWidget *parent)
    : QWidget(parent), m_source(std::make_unique<BoardSource>())
{
    setObjectName(QStringLiteral("tv-sales-design-check"));
    if (lang.isEmpty()) {
        lang = KSession::instance().lang();
        if (lang == QLatin1String("ja"))
            lang = QStringLiteral("jp");
    }
    VaduHost host;
    host.baseUrl = KConfig::baseUrl();
    QPointer<SalesDesignCheckPage> self(this);
    host.close = [self] {
        if (KNavigator *navigator = self ? KNavigator::of(self) : nullptr)
            navigator->pop();
    };
    host.onLang = [self](const QString &code) {
        if (self)
            self->m_view->configure(code, self->m_view->host());
    };
    m_view = new SalesDesignTvView(m_source.get(), lang, host, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

SalesDesignCheckPage::~SalesDesignCheckPage()
{
    // The board goes first: it holds the source.
    delete m_view;
}
