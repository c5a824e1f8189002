#pragma once

#include "shell/desk_model.h"

#include <QList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

/// The command palette: a query field over the ranked rows of two lists (commands and pages,
/// see `kdesk::paletteHits`), with a last row that hands a non-blank query to the global
/// search. Up/Down move (wrapping), Enter runs, Ctrl+Enter runs in a new tab, Esc closes;
/// the palette always closes before the entry runs. Knows nothing of the shell. UI thread.
class KCommandPalette final : public QWidget {
    Q_OBJECT
public:
    KCommandPalette(QList<kdesk::PaletteEntry> commands, QList<kdesk::PaletteEntry> pages,
                    std::function<void(const QString &query)> onSearchAll,
                    QWidget *parent = nullptr);

    /// Shows the palette as a dialog in `anyInWindow`'s window; completes when it has closed
    /// and the chosen entry has been started.
    QCoro::Task<void> show(QWidget *anyInWindow);

    [[nodiscard]] int selected() const { return m_selected; }
    /// The number of rows (hits, plus the search row for a non-blank query).
    [[nodiscard]] int total() const { return m_total; }
    /// The label of row `index`.
    [[nodiscard]] QString rowLabel(int index) const;
    void setQuery(const QString &text);
    void move(int delta);
    void go(bool newTab = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    QWidget *row(int index, const QIcon &icon, const QString &label, const QString &subtitle,
                 const QString &shortcut, bool canOpenInNewTab);
    void highlight();
    void close();

    QList<kdesk::PaletteEntry> m_commands;
    QList<kdesk::PaletteEntry> m_pages;
    std::function<void(const QString &)> m_onSearchAll;
    QList<int> m_hits;
    int m_selected = 0;
    int m_total = 0;
    QLineEdit *m_query = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<QWidget *> m_rows;
    std::function<void()> m_afterClose;
};
