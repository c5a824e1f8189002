#pragma once

#include "screens/field_pages/common.h"
#include "screens/field_pages/model/daily_report_page.h"

#include <QColor>
#include <QString>

#include <optional>

class KKpiTile;
class QToolButton;
class QPushButton;

namespace area::field_pages {

/// Money of the report: the value as a number (a numeric text too; anything else, and none,
/// counts as 0) rounded half away from zero, with "¥" and "," between groups of three:
/// "1500000.4" → "¥1,500,000", -1234.5 → "¥-1,235".
[[nodiscard]] QString drYen(const kjson::Value *value);
/// The tone of a person's idle share: green below 30 %, amber from 30 %.
[[nodiscard]] QColor drIdleTone(qint64 pct);

/// A day-total tile of the daily report: a stacked key-figure tile, a large bold value in its
/// tone over a one-line grey label, as high as its width ÷ 2.6.
[[nodiscard]] KKpiTile *drTotalTile(const QString &value, const QString &label, QColor tone);

/// The daily operations report (daily_report_page.php): one working day for managers, who was
/// present, who is overdue or idle, the day's gap time, and six business areas' counters. The
/// server computes everything and names the previous, next and current day; the page steps
/// between them (a newer step's answer wins; a failed step keeps the report shown while the
/// page already names the new day). Every text of the body comes from the answer's `labels`,
/// its key when missing. Opened by the route and module "daily_report" with its `date`. Owned
/// by its navigator page; UI thread.
class DailyReportScreen final : public FieldPage {
    Q_OBJECT
public:
    explicit DailyReportScreen(QString date, QWidget *parent = nullptr);

    /// The day asked for ("" for the server's day).
    [[nodiscard]] const QString &date() const { return m_date; }
    /// The answer shown (none before the first one).
    [[nodiscard]] const std::optional<DailyReportPage> &page() const { return m_page; }
    /// Shows another day: a non-empty `date` becomes the day asked for and the page loads it;
    /// an empty one does nothing.
    void go(const QString &date);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    [[nodiscard]] QString t(const char *key) const;
    [[nodiscard]] QWidget *dayBar();
    [[nodiscard]] QWidget *person(const DailyReportPerson &entry) const;
    [[nodiscard]] QWidget *areaCard(const char *area) const;

    QString m_date;
    std::optional<DailyReportPage> m_page;
};

} // namespace area::field_pages
