#pragma once

#include "core/json.h"
#include "screens/organisation/model/director_page.h"
#include "screens/organisation/organisation_page.h"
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
/// The page padding for a window `window` wide: 18 above 640, else 10.
[[nodiscard]] int padding(int window);
/// Whether the page is wide: a window above 900 and content of at least 900.
[[nodiscard]] bool isWide(int window, int content);
/// The headcount label column of a row `width` wide: min(0.42 × w, max(w − 70, 0)).
[[nodiscard]] int labelColumn(int width);
} // namespace people

/// A headcount list: label (one line, ellipsis, tooltip), the blue track and the count.
/// Painted; its height follows its rows. UI thread.
class PeopleHeadcount final : public QWidget {
    Q_OBJECT
public:
    explicit PeopleHeadcount(QList<DirectorBar> items, QWidget *parent = nullptr);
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
    QList<DirectorBar> m_items;
};

/// The directors' people dashboard ("director_people"): the hero with its actions (the second
/// the primary one), the key figures, the headcount by department and the active roster — a
/// sortable table on wide pages, person cards otherwise — the links and the disclaimer, all
/// composed by the server. Read-only.
///
/// Loads take `KScreen`'s tickets; a failed load shows the failed-load pane over the page, the
/// app bar keeping the held title. The roster's sort lasts until the screen closes (reloads and
/// table/card changes keep it). Owned by its navigator page; UI thread.
class DirectorPeopleScreen final : public OrgPageScreen<DirectorPeoplePage> {
    Q_OBJECT
public:
    explicit DirectorPeopleScreen(QWidget *parent = nullptr);

    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] std::optional<int> sortColumn() const { return m_sortColumn; }
    [[nodiscard]] bool sortAscending() const { return m_ascending; }
    /// The roster in the order shown.
    [[nodiscard]] QList<DirectorPerson> roster() const;
    /// What tapping the heading of `column` does.
    void sortBy(int column);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render() override;
    [[nodiscard]] int windowWidth() const;
    QWidget *hero(const DirectorPeoplePage &page, int window);
    QWidget *rosterBody(const DirectorPeoplePage &page);

    std::optional<int> m_sortColumn;
    bool m_ascending = true;
    bool m_wide = false;
    int m_renderedWindow = -1;
    int m_renderedBody = -1;
};
