#pragma once

#include "core/json.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <string_view>

class KAppBar;
class QBoxLayout;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

/// The small rules of the people dashboard.
namespace people {
/// The roster's columns, in order.
inline constexpr std::array<std::string_view, 6> kColumns{"name",       "department",  "role",
                                                          "employment", "nationality", "contact"};
/// The page padding for a window `window` wide: 18 above 640, else 10.
[[nodiscard]] int padding(int window);
/// Whether the page is wide: a window above 900 and content of at least 900.
[[nodiscard]] bool isWide(int window, int content);
/// The headcount label column of a row `width` wide: min(0.42 × w, max(w − 70, 0)).
[[nodiscard]] int labelColumn(int width);
/// The six roster headings: `labels.columns` when it holds six or more, else six empty texts.
[[nodiscard]] QStringList headings(const kjson::Object &labels);
/// The roster sorted by column `column` (none: as sent), by the lower-cased text forms
/// compared by code units; stable, so equal values keep the server's order.
[[nodiscard]] QList<kjson::Object> sorted(QList<kjson::Object> roster, std::optional<int> column,
                                          bool ascending);
} // namespace people

/// A headcount list: label (one line, ellipsis, tooltip), the blue track and the count.
/// Painted; its height follows its rows. UI thread.
class PeopleHeadcount final : public QWidget {
    Q_OBJECT
public:
    explicit PeopleHeadcount(QList<kjson::Object> items, QWidget *parent = nullptr);
    [[nodiscard]] qsizetype count() const { return m_items.size(); }
    [[nodiscard]] QRectF fillRect(qsizetype index) const;
    [[nodiscard]] QRectF trackRect(qsizetype index) const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] int rowHeight() const;
    QList<kjson::Object> m_items;
};

/// The directors' people dashboard ("director_people"): the hero with its actions (the second
/// the primary one), the key figures, the headcount by department and the active roster — a
/// sortable table on wide pages, person cards otherwise — the links and the disclaimer, all
/// composed by the server. Read-only.
///
/// Loads take `KScreen`'s tickets; a failed load shows the failed-load pane over the page, the
/// app bar keeping the held title. The roster's sort lasts until the screen closes (reloads and
/// table/card changes keep it). Owned by its navigator page; UI thread.
class DirectorPeopleScreen final : public KScreen {
    Q_OBJECT
public:
    explicit DirectorPeopleScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<kjson::Object> &page() const { return m_page; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] std::optional<int> sortColumn() const { return m_sortColumn; }
    [[nodiscard]] bool sortAscending() const { return m_ascending; }
    /// The roster in the order shown.
    [[nodiscard]] QList<kjson::Object> roster() const;
    /// What tapping the heading of `column` does.
    void sortBy(int column);

Q_SIGNALS:
    void pageShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    [[nodiscard]] int windowWidth() const;
    QWidget *hero(const kjson::Object &page, int window);
    QWidget *rosterBody(const kjson::Object &labels);

    std::optional<kjson::Object> m_page;
    std::optional<int> m_sortColumn;
    bool m_ascending = true;
    bool m_wide = false;
    int m_renderedWindow = -1;
    int m_renderedBody = -1;
    KScreenFrame m_frame;
};
