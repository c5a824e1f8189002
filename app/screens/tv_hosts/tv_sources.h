#pragma once

#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"
#include "screens/tv_hosts/team_map_pokes.h"

#include <QHash>
#include <QPointer>

#include <memory>

/// The data sources of the TV host screens: each implements a kit's source interface on one
/// page endpoint of the workspace. JSON goes through `KApi::get` (which adds `ui_lang`,
/// `tenant`, the bearer and the standard headers); file contents through the sources' own
/// downloads (`dadiTvFile`). Every source belongs to its host screen and lives as long as it;
/// UI thread.

/// The staff location page and the AI screens' page of the workspace.
[[nodiscard]] QString dadiTeamLocationPage();
[[nodiscard]] QString dadiAiScreensPage();

/// Downloads a file of a TV page endpoint: `pageUrl` with its query replaced by `query`,
/// `tenant` added outside the core workspace, the bearer only (no `ui_lang`, no app headers),
/// connect 20 s, receive 60 s, at most 256 MiB. 200 gives the body (maybe empty); another 2xx
/// fails as `KApiError` "file" with its status; any other status or a transport failure fails
/// as `KApiError` with that status (0 for a transport failure).
QCoro::Task<QByteArray> dadiTvFile(QString pageUrl, QList<std::pair<QString, QString>> query);

/// The sales-and-design board's source on sales_design_page.php.
class DadiVaduSource final : public VaduSource {
public:
    QCoro::Task<kjson::Object> page(QString lang) override;
    QCoro::Task<QString> sig() override;
    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) override;
    QCoro::Task<std::optional<kjson::Object>> event(qint64 id, QString lang) override;
    QCoro::Task<kjson::Object> fileMeta(qint64 detailId, qint64 fileId, QString lang) override;
    QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) override;
    QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) override;
    QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) override;
};

/// The V2 views' source on their page (factory V2, factory V3 or operations), with the
/// operations view's staff block and the team-map nudges. `procs` goes only with `page`.
class DadiV2Source final : public V2Pokes, public TvV2Source, public TvV2StaffSource {
    Q_OBJECT
public:
    DadiV2Source(QString url, QString procs, QObject *parent = nullptr);
    ~DadiV2Source() override;

    [[nodiscard]] const QString &url() const { return m_url; }
    [[nodiscard]] const QString &procs() const { return m_procs; }
    /// The nudge stream, once somebody listened (none before).
    [[nodiscard]] DadiPokeStream *pokes() const { return m_pokes; }

    QCoro::Task<kjson::Object> page(QString lang) override;
    QCoro::Task<QString> sig() override;
    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) override;
    QCoro::Task<kjson::Object> fileMeta(qint64 detailId, qint64 fileId, QString lang) override;
    QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) override;
    QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) override;
    QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) override;
    QCoro::Task<std::optional<kjson::Object>> staffBlock(QString lang) override;
    QCoro::Task<QString> staffSig() override;

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;
    bool event(QEvent *event) override;

private:
    void syncPokes();

    QString m_url;
    QString m_procs;
    QPointer<DadiPokeStream> m_pokes;
    bool m_syncPosted = false;
};

/// The people boards' source on tv_people_v2_page.php; no details and no files.
class DadiPeopleSource final : public TvV2Source {
public:
    explicit DadiPeopleSource(QString key) : m_key(std::move(key)) {}

    [[nodiscard]] const QString &key() const { return m_key; }

    /// The answer with its `payload` made an object holding `ok` true.
    QCoro::Task<kjson::Object> page(QString lang) override;
    QCoro::Task<QString> sig() override;
    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) override;
    QCoro::Task<kjson::Object> fileMeta(qint64 detailId, qint64 fileId, QString lang) override;
    QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) override;
    QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) override;
    /// Fails with `VaduUnsupportedError` "3d".
    QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) override;

private:
    QString m_key;
    QString m_screenLang;
};

/// The production monitor's source on zvr_fenlo_page.php: one request serves the change check
/// and the reload after it (a changed `sig` answer is kept for the next `page` in its
/// language). Details and files answer like the people source. Its state outlives it while a
/// call is under way, so a late answer lands in nothing that is gone.
class DadiZftSource final : public TvV2Source {
public:
    /// `params`: the route's non-empty members, in order.
    explicit DadiZftSource(QList<std::pair<QString, QString>> params);

    [[nodiscard]] const QString &lastSig() const { return m_state->lastSig; }
    [[nodiscard]] bool hasPending() const { return m_state->pending.has_value(); }

    QCoro::Task<kjson::Object> page(QString lang) override;
    QCoro::Task<QString> sig() override;
    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) override;
    QCoro::Task<kjson::Object> fileMeta(qint64 detailId, qint64 fileId, QString lang) override;
    QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) override;
    QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) override;
    QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) override;

    struct State {
        QList<std::pair<QString, QString>> params;
        QString lastSig;
        QString screenLang = QStringLiteral("jp");
        std::optional<kjson::Object> pending;
        QString pendingLang;

        [[nodiscard]] kjson::Object query(const QString &lang) const;
    };

private:
    std::shared_ptr<State> m_state;
};

/// The live map's source on live_map_page.php; `company` belongs to the view that shows it.
class DadiLiveMapSource final : public LiveMapSource {
public:
    DadiLiveMapSource(QString center, QString zoom)
        : m_center(std::move(center)), m_zoom(std::move(zoom))
    {
    }

    QCoro::Task<kjson::Object> page(QString lang) override;
    QCoro::Task<QString> sig() override;
    /// The photo through the picture cache with the bearer; none for an empty key.
    QCoro::Task<std::optional<QImage>> photo(QString key) override;
    /// The photo's URL: `photo` = key, then `company` when set, then the workspace's `tenant`
    /// outside the core workspace (no `ui_lang`).
    [[nodiscard]] QString photoUrl(const QString &key) const;
    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) override;
    QCoro::Task<kjson::Object> fileMeta(qint64 detailId, qint64 fileId, QString lang) override;
    QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) override;
    QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) override;
    QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) override;

private:
    void addQuery(kjson::Object &query) const;

    QString m_center;
    QString m_zoom;
    QString m_screenLang = QStringLiteral("jp");
};

/// The staff location map's source on team_location_page.php, with its nudges.
class DadiTeamMapSource final : public TeamMapSource {
    Q_OBJECT
public:
    explicit DadiTeamMapSource(QObject *parent = nullptr);
    ~DadiTeamMapSource() override;

    [[nodiscard]] DadiPokeStream *pokes() const { return m_pokes; }

    QCoro::Task<kjson::Object> page(QString lang) override;
    QCoro::Task<QString> sig() override;

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;
    bool event(QEvent *event) override;

private:
    void syncPokes();

    QPointer<DadiPokeStream> m_pokes;
    bool m_syncPosted = false;
};

/// The TV boards' source on tv_board_page.php: the answer unchanged.
class DadiBoardSource final : public BoardSource {
public:
    QCoro::Task<kjson::Object> board(QString key, QString lang, QString sig) override;
};

/// The AI views' source on ai_screens_page.php.
class DadiAiSource final : public AiScreenSource {
public:
    QCoro::Task<kjson::Object> get(QString screen, QString call, QString lang,
                                   std::optional<kjson::Object> extra = std::nullopt) override;
};
