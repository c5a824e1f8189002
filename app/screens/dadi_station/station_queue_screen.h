#pragma once

#include "core/json.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_station/model/station_page.h"
#include "ui/runtime/screen.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class DadiApi;
class HidScanTarget;
class KAppBar;
class KAreaRegistry;
class KKpiTile;
class QLabel;
class QLineEdit;
class QVBoxLayout;

/// The screen of one station sub-step on the shop floor (a tablet at the station): three key
/// figures, a box to find a work order by its code or a scanned QR code (typed, the camera
/// scan page or the 2D reader), and two tabs, the work orders waiting at or running in the
/// sub-step with the step actions that fit their status, and the recent history. A card, an
/// action or a search the server resolves to one work order opens the work-order ticket
/// ("DadiTicketScreen" by class name, in the floor look) and the queue loads again when it is
/// closed.
///
/// Loads go through `KScreen`'s load sequence, so only the newest one applies. A refused reply
/// shows the load-error view above the cards of the earlier page; a failed request keeps the
/// earlier page without a message. Owned by its navigator page; UI thread.
class StationQueueScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr char kPath[] = "/api/mobile/v1/station.php";

    /// `step`: the sub-step's key (never empty); `label`: the title, the station's own label
    /// from the reply when empty.
    StationQueueScreen(DadiApi &api, DadiS texts, QString step, QString label,
                       QWidget *parent = nullptr);
    ~StationQueueScreen() override;

    [[nodiscard]] const QString &step() const { return m_step; }
    [[nodiscard]] bool historyTab() const { return m_historyTab; }
    [[nodiscard]] QLineEdit *searchField() const { return m_field; }
    /// The last accepted reply, if any.
    [[nodiscard]] const std::optional<area::dadi_station::StationPage> &page() const
    {
        return m_page;
    }
    /// The message of the last refused reply, if any.
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }

    /// Loads with the search text `q` (none when empty) as the newest load.
    void loadWith(const QString &q);
    /// Loads with the search field's trimmed text (search key, Search, Retry, returning).
    void search();
    /// Selects the history tab (true) or the queue; redraws only.
    void showHistory(bool history);
    /// Opens a work order's ticket (`action` "" for none) and loads again once it is closed.
    void openTicket(qint64 id, const QString &action = {}, const QString &stepKey = {},
                    qint64 focusMaterialId = 0);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> loadStation(KLoadTicket ticket, QString q);
    QCoro::Task<void> runTicket(qint64 id, QString action, QString stepKey, qint64 focusMaterialId);
    QCoro::Task<void> scanDemand();
    void render();
    void renderFigures();
    [[nodiscard]] QWidget *buildContent();
    void fillBar(KAppBar *bar);
    [[nodiscard]] QWidget *buildSearch();

    DadiApi &m_api;
    DadiS m_texts;
    QString m_step;
    QString m_label;

    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<area::dadi_station::StationPage> m_page;
    bool m_historyTab = false;

    QLabel *m_title = nullptr;
    KKpiTile *m_queueFigure = nullptr;
    KKpiTile *m_progressFigure = nullptr;
    KKpiTile *m_resultsFigure = nullptr;
    QLineEdit *m_field = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    HidScanTarget *m_scanTarget = nullptr;
};

/// Registers "StationQueueScreen" {step, label} with the floor's screens.
void registerStationQueueScreen(KAreaRegistry &registry);
