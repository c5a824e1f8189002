#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

/// Records as a table on a wide window and as one labelled card per record on a narrow one.
/// From a top-level window 900 px wide the records are rows of equal columns (an optional bold
/// header row above, a light rule between rows) at least `minWidth` wide, in a sideways scroller;
/// narrower, each record is a card with one "header:" line per column. The window's width
/// decides, not the table's own: a filter on the window lays the table out again when 900 is
/// crossed, moving the same cell widgets (typed input and focus stay). With `onRowTap`, a tap on
/// any cell of a row, or anywhere on its card, calls it with the record's index (press
/// highlight, pointing hand); without it nothing reacts. No rows: only `emptyText`, 24 px in.
/// Takes ownership of the cells; calls no API. UI thread.
class ParityTable final : public QWidget {
    Q_OBJECT
public:
    ParityTable(QStringList headers, QList<QList<QWidget *>> rows, QString emptyText, int minWidth,
                bool showHeader, std::function<void(int)> onRowTap = {}, QWidget *parent = nullptr);
    ~ParityTable() override;

    /// True while the records are laid out as a table (false: cards, or no rows).
    [[nodiscard]] bool isWide() const { return m_wide; }
    /// The sideways scroller of the table layout (null in the card layout).
    [[nodiscard]] QScrollArea *scroller() const { return m_scroll; }
    [[nodiscard]] const QList<QList<QWidget *>> &rows() const { return m_rows; }

    static constexpr int kWideFrom = 900;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void watchWindow();
    void relayout();
    void placeWide();
    [[nodiscard]] bool windowIsWide() const;

    QStringList m_headers;
    QList<QList<QWidget *>> m_rows;
    QString m_emptyText;
    int m_minWidth;
    bool m_showHeader;
    std::function<void(int)> m_onRowTap;

    bool m_wide = false;
    bool m_laidOut = false;
    QPointer<QWidget> m_window;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_body;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_grid = nullptr;
};

/// A titled panel: white, a light grey border of 1 px with corners of radius 8, the content
/// clipped to that shape, the title in bold 12 px in, then the child across the full width, and
/// 12 px free below. Owns its child. UI thread.
class ParityPanel final : public QWidget {
    Q_OBJECT
public:
    ParityPanel(const QString &title, QWidget *child, QWidget *parent = nullptr);
    [[nodiscard]] QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_child;
};
