#pragma once

#include "dadi/model/dadi_home_page.h"

#include <QWidget>

#include <optional>

/// The worker's personal floor tiles on the home dashboards: a card with "Dadi · <label>",
/// the tiles and "Open Dadi". It loads the hub page once when created; the last page is kept
/// for the run per workspace, host, user and language, so a later block for the same person
/// starts with it, and is dropped at sign-out. Shows nothing without tiles and never an error.
/// Owned by its parent; UI thread.
class DadiHomeBlock final : public QWidget {
    Q_OBJECT
public:
    explicit DadiHomeBlock(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<area::dadi::DadiHomePage> &page() const { return m_page; }
    /// Forgets the kept page (sign-out).
    static void clearCache();

private:
    QCoro::Task<void> load();
    void show(area::dadi::DadiHomePage page);

    std::optional<area::dadi::DadiHomePage> m_page;
};
