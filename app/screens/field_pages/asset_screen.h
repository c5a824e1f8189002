#pragma once

#include "screens/field_pages/common.h"
#include "screens/field_pages/model/asset_page.h"

#include <QPointer>
#include <QString>

#include <optional>

class HidScanTarget;
class KSearchField;
class QPushButton;

namespace area::field_pages {

/// The query of the asset page: `id` when above 0, else `rn` when not empty, else `q` when not
/// empty, else nothing.
[[nodiscard]] kjson::Object assetQuery(qint64 id, const QString &rn, const QString &query);
/// The body of a usage entry: `id`, `action` "log_usage", `duration_minutes` only for a whole
/// number above 0 in `minutes` (trimmed), `notes` trimmed (always).
[[nodiscard]] kjson::Object assetUsageBody(qint64 id, const QString &minutes, const QString &notes);

/// The asset page (asset_page.php): the list of assets with its search (`q`), or one asset
/// (`id`, or the registration number `rn`) with photos, details, its zone and recent use; an
/// editor logs minutes of use or adds a photo. The server's `mode` decides the view. Scanned
/// codes open a further asset page for that registration number. A search makes every later
/// reload of the page repeat it. Owned by its navigator page; UI thread.
class AssetScreen final : public FieldPage {
    Q_OBJECT
public:
    explicit AssetScreen(qint64 id = 0, QString rn = {}, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<AssetPage> &page() const { return m_page; }
    [[nodiscard]] bool busy() const { return m_busy; }
    /// A search as submitted: the page leaves its asset for the list of matches.
    void submitSearch(const QString &text);
    /// Opens a further asset page for a read code.
    void readCode(const QString &code);
    /// Posts a usage entry (the log sheet's save), or a photo of `path`; then reloads.
    QCoro::Task<void> postUsage(QString minutes, QString notes);
    QCoro::Task<void> postPhoto(QString path);
    [[nodiscard]] HidScanTarget *scanTarget() const { return m_target; }

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    [[nodiscard]] QWidget *list();
    [[nodiscard]] QWidget *asset();
    [[nodiscard]] qint64 assetId() const;
    QCoro::Task<void> logUsage();
    QCoro::Task<void> addPhoto();
    QCoro::Task<void> post(kjson::Object body, std::optional<QString> photo);
    QCoro::Task<void> scan();
    void setBusy(bool busy);
    void openAsset(qint64 id, const QString &rn);

    qint64 m_id;
    QString m_rn;
    QString m_query;
    QString m_draft;
    std::optional<AssetPage> m_page;
    bool m_busy = false;
    HidScanTarget *m_target = nullptr;
    QPointer<QPushButton> m_logButton;
    QPointer<QPushButton> m_photoButton;
};

} // namespace area::field_pages
