#pragma once

#include "screens/management/model/pm_page.h"
#include "screens/management/v19_frame.h"

#include <QString>
#include <QWidget>

#include <optional>

class KSearchField;

namespace area::management {

/// The company's projects: the hero with their count, the status choice, the search (applied
/// only when submitted), the choice of the list or the board, the page's projects as cards (a
/// list) or as columns of compact cards, one per stage (the board, scrolling sideways), the
/// pager when there is more than one page, and the page on the web. A new status or search asks
/// for page 1; the list and the board show the same page and never ask again. A card opens the
/// project's ticket. Owned by its navigator page; UI thread.
class PmProjectsScreen final : public V19Data {
    Q_OBJECT
public:
    static constexpr int kBoardHeight = 560;
    static constexpr int kColumnWidth = 290;
    static constexpr int kColumnGap = 10;
    static constexpr int kCardGap = 6;
    static constexpr int kStageBorder = 3;

    /// `view` "board" starts on the board, anything else on the list.
    explicit PmProjectsScreen(const QString &view = {}, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<PmPage> &page() const { return m_page; }
    [[nodiscard]] const PmQuery &pmQuery() const { return m_query; }
    [[nodiscard]] bool board() const { return m_board; }

    void setStatus(const QString &status);
    /// Applies a submitted search: trimmed, from page 1.
    void submitSearch(const QString &text);
    /// Shows the list (false) or the board (true); nothing is asked.
    void setBoard(bool board);
    /// One page back (-1) or forward (+1).
    void stepPage(int delta);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    void ask();
    void openKey(const QString &key);
    [[nodiscard]] QWidget *buildBoard(const PmPage &page);

    bool m_board;
    PmQuery m_query;
    /// What the search field holds (kept across the page's rebuilds).
    QString m_typed;
    std::optional<PmPage> m_page;
};

} // namespace area::management
