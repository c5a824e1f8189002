#pragma once

#include "screens/tv_hosts/model/factory_board_logic.h"
#include "screens/tv_hosts/model/factory_board_page.h"
#include "screens/tv_hosts/wall_display.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <vector>

class QComboBox;
class QGraphicsObject;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;
class V2Text;

/// The factory board on the wall: the work orders of the factory as cards with their stages,
/// five key figures that filter them, a stage selector, a search, pages that turn by
/// themselves and a highlighted stage on every card that moves on every four seconds. A press
/// anywhere holds the board; once nobody has touched it for the idle period it clears the
/// viewer's choices and runs by itself again.
///
/// Drawn on one scene at the window's own size; only the stage selector and the search field
/// are widgets. Painted controls carry object names ("fb-kpi-<key>", "fb-code-<id>",
/// "fb-chip-<id>-<key>", "fb-prev", "fb-next", "fb-pause", "fb-refresh", "fb-back",
/// "fb-lang-<code>"). Every display text comes with the answer (`copy`). Opened by the route
/// "factory_board" inside the overlay host. UI thread.
class FactoryBoardScreen final : public KWallScene {
    Q_OBJECT
public:
    explicit FactoryBoardScreen(QWidget *parent = nullptr);
    ~FactoryBoardScreen() override;

    /// The display text of `key`: `copy[key]`, or the key itself when that is empty.
    [[nodiscard]] QString t(const QString &key) const;

    [[nodiscard]] const factory_board::Filters &filters() const { return m_filters; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] bool paused() const { return m_paused; }
    /// Columns and rows of the last layout (4 and 2 before the first).
    [[nodiscard]] QSize grid() const { return {m_cols, m_rows}; }
    [[nodiscard]] const QHash<qint64, QString> &focus() const { return m_focus; }
    [[nodiscard]] const QList<factory_board::Card> &cards() const { return m_board.cards; }
    /// The cards passing the filters now.
    [[nodiscard]] QList<factory_board::Card> visibleCards() const;

    [[nodiscard]] QComboBox *stageSelector() const { return m_stages; }
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    [[nodiscard]] int buildCount() const { return m_builds; }
    /// The grid's space of the last layout.
    [[nodiscard]] QSizeF gridSpace() const { return m_gridSpace; }

protected:
    void applyAnswer() override;
    void onTick() override;
    void onPress() override;

private:
    struct ShownCard;
    struct BoardLayout;

    void build() override;
    // The drawing's steps, top to bottom; each header step returns the top of the next.
    qreal buildHero(const BoardLayout &l, qreal y);
    qreal buildNotices(const BoardLayout &l, qreal y);
    qreal buildKeyFigures(const BoardLayout &l, qreal y);
    qreal buildToolbar(const BoardLayout &l, qreal y);
    /// The cards of the page from `y` down to the pager; returns the number of pages.
    int buildGrid(const BoardLayout &l, qreal y);
    void buildCard(const BoardLayout &l, const factory_board::Card &card, const QRectF &cell);
    void buildPager(const BoardLayout &l, int pages);
    void buildFooter(const BoardLayout &l);
    void updateLive();
    /// Moves the shown cards' highlights in place (chips and focus boxes only); false when
    /// the scene no longer matches the page and needs a rebuild.
    bool restyleStages();
    void pause();
    [[nodiscard]] qint64 now() const;
    void resetToUnattended(qint64 at);

    // controls
    void selectStatus(const QString &key);
    void selectStage(const QString &key);
    void searchChanged(const QString &text);
    void tapChip(qint64 cardId, const QString &key);
    void turnPage(int by);
    void togglePause();
    void openCard(qint64 id, const QString &code);

    [[nodiscard]] QString clockText() const;
    [[nodiscard]] QString stateText() const;
    [[nodiscard]] QString pageText() const;

    QComboBox *m_stages;
    QLineEdit *m_search;
    QPointer<V2Text> m_clock;
    QPointer<V2Text> m_state;
    QPointer<V2Text> m_pageLine;
    std::vector<ShownCard> m_shown;

    /// The last answer as the board reads it.
    FactoryBoardPage m_board;
    factory_board::Filters m_filters;
    QHash<qint64, QString> m_focus;
    qint64 m_page = 0;
    bool m_paused = false;
    qint64 m_touchedAt;
    qint64 m_pageAt;
    qint64 m_stageAt;
    int m_cols = 4;
    int m_rows = 2;
    QSizeF m_gridSpace;
    int m_builds = 0;
};
