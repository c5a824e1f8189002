#pragma once

#include "core/json.h"
#include "screens/logistics/dh_line_chart.h"
#include "screens/logistics/model/delivery_history_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QString>

#include <optional>

class QLineEdit;

/// The report of completed deliveries for a month or a year: the header with the period and
/// the completed count, the filters (month, year, priority, photo, search, provider; applied
/// by "filter" or Enter, emptied by "clear"), key-figure tiles, the period comparison, the
/// annual and throughput charts, four distribution bar cards and the delivered shipments (a
/// table from 900 px, cards below), then the web button. Every word but the title before the
/// first answer is the page's `t`. Loads are numbered by the load cycle: only the newest
/// answer shows; a failed reload keeps the report without a message. Owned by its navigator
/// page; UI thread.
class DeliveryHistoryScreen final : public KScreen {
    Q_OBJECT
public:
    explicit DeliveryHistoryScreen(QWidget *parent = nullptr);
    ~DeliveryHistoryScreen() override;

    /// Columns of the key-figure tiles for the width available to them: 3 from 900, 2 from
    /// 520, else 1.
    [[nodiscard]] static int tileColumns(int width);
    /// The width of the report list from which it is wide.
    static constexpr int kWideFrom = 900;

    [[nodiscard]] const std::optional<area::logistics::DeliveryHistoryPage> &page() const
    {
        return m_page;
    }
    [[nodiscard]] bool isWide() const { return m_wide; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] QString t(const QString &key) const;
    [[nodiscard]] kjson::Object query() const;
    [[nodiscard]] int listWidth() const;
    void loadNow(bool clear);
    void relayoutIfNeeded();
    void render();
    QWidget *hero();
    QWidget *filters();
    QWidget *kpis();
    QWidget *compare();
    QWidget *chartCard(const QString &title, const QString &hint, const QString &note,
                       const QList<std::pair<QString, QColor>> &legend,
                       QList<DhChartSeries> series);
    QWidget *bars(const QString &prefix, const QString &member, const QColor &colour, bool toned);
    QWidget *table();

    KScreenFrame m_frame;
    std::optional<area::logistics::DeliveryHistoryPage> m_page;
    QString m_month;
    QString m_year;
    QString m_priority = QStringLiteral("all");
    QString m_photo = QStringLiteral("all");
    QLineEdit *m_search = nullptr;
    QLineEdit *m_provider = nullptr;
    bool m_wide = false;
    bool m_relayoutQueued = false;
};
