#pragma once

#include "screens/logistics/model/daskel_map_page.h"
#include "ui/runtime/screen.h"

#include <QString>

#include <chrono>
#include <optional>

class DaskelMapPreview;
class KAppBar;
class KLoading;
class KTimer;
class QLabel;
class QPushButton;
class QStackedLayout;

/// The map of one operation of the logistics product (a delivery run): its drivers and stops
/// on `DaskelMapPreview`, loaded from "daskel_map.php" and refreshed every 30 seconds while
/// the program is the active application. It works only in the core workspace and only under
/// the sign-in and workspace it opened with; otherwise it shows its error text and asks
/// nothing. Every load is numbered: only the newest one's answer counts, and only it
/// schedules the next refresh. Its texts are its own table (Portuguese, Japanese, else
/// English). Owned by its navigator page; UI thread.
class DaskelMapScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRefreshEvery{30'000};
    static constexpr qint64 kMaxOperation = 999'999'999;

    explicit DaskelMapScreen(qint64 operationId, QWidget *parent = nullptr);
    ~DaskelMapScreen() override;

    /// The screen's text of `key` in the language `lang` ("pt" Portuguese, "jp" Japanese, any
    /// other English); a key outside the table is itself.
    [[nodiscard]] static QString text(const QString &lang, const QString &key);
    /// Shows another operation: the map's page goes and a load runs.
    void setOperation(qint64 operationId);

    [[nodiscard]] qint64 operationId() const { return m_operation; }
    [[nodiscard]] int hours() const { return m_hours; }
    [[nodiscard]] bool isLive() const { return m_live; }
    [[nodiscard]] int generation() const { return loadCycle().seq(); }
    /// The last accepted answer (`DaskelMapPage::accepts`), none while the error or the first
    /// load shows.
    [[nodiscard]] const std::optional<area::logistics::DaskelMapPage> &page() const
    {
        return m_page;
    }
    /// Whether the refresh timer runs.
    [[nodiscard]] bool refreshScheduled() const;
    [[nodiscard]] bool scopeValid() const;
    [[nodiscard]] DaskelMapPreview *preview() const { return m_preview; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    [[nodiscard]] QString t(const QString &key) const;
    void rebuild();
    void setApplicationState(Qt::ApplicationState state);
    /// The sign-in or the workspace changed: out of its scope the map and any answer on its
    /// way go at once.
    void scopeChanged();

    qint64 m_operation;
    QString m_token;
    QString m_workspaceKey;
    QString m_workspaceHost;
    int m_hours = 12;
    bool m_loading = false;
    bool m_error = false;
    bool m_live = true;
    std::optional<area::logistics::DaskelMapPage> m_page;

    KAppBar *m_bar = nullptr;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_messagePage = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_retry = nullptr;
    KLoading *m_ring = nullptr;
    QWidget *m_mapPage = nullptr;
    DaskelMapPreview *m_preview = nullptr;
    KLoading *m_bar_progress = nullptr;
    KTimer *m_refresh = nullptr;
};
