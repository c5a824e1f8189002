#pragma once

#include "screens/field_pages/common.h"
#include "screens/field_pages/model/fabrication_time_page.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace area::field_pages {

/// One column of a ranking table: its header and the text of its cell for a row.
struct FtCol {
    QString header;
    std::function<QString(const FtRow &)> cell;
};

/// A ranking table, painted: the first column the rows' `label`, then the right-aligned
/// columns; a 34-pixel header row and 42-pixel rows, 20 pixels between columns. A tap on a row
/// hands its row to `onTap`; rows keep no selection. It asks for its full width, so it sits in
/// a sideways scroller. Owned by its parent; UI thread.
class FtRankTable final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeader = 34;
    static constexpr int kRow = 42;
    static constexpr int kSpacing = 20;
    FtRankTable(QString firstHeader, QList<FtCol> columns, QList<FtRow> rows,
                std::function<void(const FtRow &)> onTap, QWidget *parent = nullptr);
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    /// The text of cell `column` of row `row` (column 0 the row's label).
    [[nodiscard]] QString cell(int row, int column) const;
    [[nodiscard]] QString header(int column) const;
    /// Taps row `row` (as a click on it does).
    void tapRow(int row);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] QList<int> widths() const;

    QString m_first;
    QList<FtCol> m_columns;
    QList<FtRow> m_rows;
    std::function<void(const FtRow &)> m_onTap;
};

/// The fabrication time page: for one period (the chips, "today" to "quarter") and the step,
/// worker and machine filters, the four key figures, the bottleneck, the steps in execution,
/// the charts, the most delayed steps and all steps, as the server computed them. Tiles, rows,
/// bars and legend rows open the drill-down sheets (one at a time; a sheet keeps what it was
/// given while the page loads anew behind it). Every choice loads the page again; a newer load
/// drops an older answer. Opened by the route "fabrication_time" with its `period`. Owned by
/// its navigator page; UI thread.
class FabricationTimeScreen final : public FieldPage {
    Q_OBJECT
public:
    explicit FabricationTimeScreen(QString period, QWidget *parent = nullptr);

    [[nodiscard]] const QString &period() const { return m_period; }
    [[nodiscard]] const QString &step() const { return m_step; }
    [[nodiscard]] qint64 worker() const { return m_worker; }
    [[nodiscard]] qint64 machine() const { return m_machine; }
    /// The page shown (none before the first answer).
    [[nodiscard]] const std::optional<FabricationTimePage> &page() const { return m_page; }

    void choosePeriod(const QString &period);
    void chooseStep(const QString &step);
    void chooseWorker(qint64 worker);
    void chooseMachine(qint64 machine);

    /// The drill-down sheets, given the page's parts; each opens nothing when its key
    /// matches no record. `from` is a sheet to close first (none from the page).
    void showStep(const QString &key, QWidget *from = nullptr);
    void showGroup(const QString &label, QWidget *from = nullptr);
    void showBottleneck();
    void showDelayAccumulated();
    void showDelayed();
    void showOnTime();
    void showTotal();

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    [[nodiscard]] kjson::Object queryFor() const;
    void loadAgain();

    QString m_period;
    QString m_step;
    qint64 m_worker = 0;
    qint64 m_machine = 0;
    std::optional<FabricationTimePage> m_page;
};

/// The tone of a deviation's step-row figure: red above 20, amber above 0, else green.
[[nodiscard]] QColor ftStepDeviationTone(double deviation);
/// The tone of an on-time share: green at 85 or more, amber at 60 or more, else red.
[[nodiscard]] QColor ftOnTimeTone(double pct);

} // namespace area::field_pages
