#pragma once

#include "screens/field_pages/common.h"
#include "screens/field_pages/model/external_clock_page.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace area::field_pages {

/// The body of a clock action: `action`, and on a day that is no event day the trip's
/// destination and distance (trimmed, as text), route and by-way-of-the-company flag (1 or 0).
[[nodiscard]] kjson::Object externalClockBody(const QString &action, bool eventDay,
                                              const QString &destination, const QString &distance,
                                              const QString &route, bool via);

/// The external clock page (external_clock_page.php): a member of staff clocks in for a trip
/// (destination, distance, route, by way of the company) or a company event day, and clocks out
/// again, each after a confirmation. The server decides the state and gives every text. The
/// trip fields and choices survive reloads. Owned by its navigator page; UI thread.
class ExternalClockScreen final : public FieldPage {
    Q_OBJECT
public:
    explicit ExternalClockScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<ExternalClockPage> &page() const { return m_page; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &route() const { return m_route; }
    /// Clocks in or out (the clock buttons): checks, asks, posts and reloads.
    QCoro::Task<void> clock(QString action);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    [[nodiscard]] QPushButton *clockButton(const QString &action);
    void setBusy(bool busy);

    std::optional<ExternalClockPage> m_page;
    QLineEdit *m_dest = nullptr;
    QLineEdit *m_km = nullptr;
    QCheckBox *m_via = nullptr;
    QString m_route = QStringLiteral("ichigo100");
    bool m_busy = false;
    QList<QPointer<QPushButton>> m_buttons;
};

} // namespace area::field_pages
