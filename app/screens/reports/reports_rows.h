#pragma once

#include "core/json.h"
#include "screens/reports/model/reports_page.h"
#include "screens/reports/model/request_roadmap.h"
#include "screens/reports/report_center_rows.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QMap>
#include <QSet>
#include <QStyledItemDelegate>

class KRecordPictures;

/// How the reports tab shows its reports: one card each (narrow) or one table row each (wide).
enum class ReportsRowMode { Card, Table };

/// The proportions of the wide table's columns (number, subject, type, status, last change).
inline constexpr int kReportsColumnWeights[5] = {13, 45, 10, 11, 21};
/// The left edges and widths of the table's five columns in a row `width` wide.
[[nodiscard]] QList<QRect> reportsColumns(int width);

/// What one report row is read against besides its record.
struct ReportsRowContext {
    const KRequestTag *tag = nullptr; ///< the report's request tag, if any
    bool showOriginal = false;        ///< subject and excerpt as written
    bool selected = false;            ///< in the bulk selection
    bool busy = false;                ///< a bulk confirmation runs (check boxes disabled)
    QString awaiting;                 ///< the text of the amber alert
};

/// Lays out one report of the tab: parts named "check", "id", "date", "status", "subject",
/// "type", "origin", "tag", "excerpt", "toggle", "updated", "avatar", "name", "tokens",
/// "cost" and "alert" (each only when the report has it). Cards carry the amber border of a
/// report waiting for the user. Pure apart from font metrics; UI thread.
[[nodiscard]] RcRowLayout reportsLayoutRow(const ReportsItem &row, ReportsRowMode mode, int width,
                                           const ReportsRowContext &context);

/// The reports shown by the tab with their request tags, the bulk selection and each row's
/// translation choice (kept by id across reloads). Heights are measured once per width and
/// mode; appending measures only the new rows. Owned by its view; UI thread.
class ReportsRowsModel final : public QAbstractListModel, public RcRowSource {
    Q_OBJECT
public:
    explicit ReportsRowsModel(QObject *parent = nullptr);

    void setRows(QList<ReportsItem> rows);
    void appendRows(const QList<ReportsItem> &rows);
    /// Puts fresh states of rows in place (matched by position), measuring the changed ones again.
    void replaceRows(const QList<ReportsItem> &rows);
    [[nodiscard]] const QList<ReportsItem> &rows() const { return m_rows; }
    [[nodiscard]] qint64 idAt(int index) const;
    /// The index of report `id`, or -1.
    [[nodiscard]] int indexOf(qint64 id) const;

    void setTags(QMap<qint64, KRequestTag> tags);
    [[nodiscard]] const QMap<qint64, KRequestTag> &tags() const { return m_tags; }
    [[nodiscard]] const KRequestTag *tagOf(qint64 id) const;

    void setSelection(const QSet<qint64> &selected, bool busy);
    [[nodiscard]] bool selected(qint64 id) const { return m_selected.contains(id); }
    [[nodiscard]] bool busy() const { return m_busy; }
    void setAwaitingText(const QString &text);

    void setMode(ReportsRowMode mode);
    [[nodiscard]] ReportsRowMode mode() const { return m_mode; }

    [[nodiscard]] bool showsOriginal(qint64 id) const { return m_original.contains(id); }
    void toggleOriginal(int index);

    [[nodiscard]] RcRowLayout layoutOf(int index, int width) const override;
    [[nodiscard]] int rowHeight(int index, int width) const override;
    /// Rows measured so far (the benchmark checks that a new page measures only its rows).
    [[nodiscard]] int measuredCount() const { return m_layouts.made(); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    [[nodiscard]] RcRowLayout makeLayout(int index, int width) const;
    void forget(int index);
    void forgetAll();
    void repaint(int index);

    QList<ReportsItem> m_rows;
    QMap<qint64, KRequestTag> m_tags;
    QSet<qint64> m_original;
    QSet<qint64> m_selected;
    bool m_busy = false;
    QString m_awaiting;
    ReportsRowMode m_mode = ReportsRowMode::Card;
    KWidthCache<RcRowLayout> m_layouts;
};

/// Paints the rows of `ReportsRowsView`.
class ReportsRowsDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    ReportsRowsDelegate(ReportsRowsModel *model, KRecordPictures *pictures, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;

private:
    ReportsRowsModel *m_model;
    KRecordPictures *m_pictures;
};

/// The reports of the tab as one tall painted list without its own scrolling (the page
/// around it scrolls; view key "reports-rows"). A click on a row opens it (`opened`), on its
/// check box toggles the selection (`selectionToggled`), on its tag chip shows the roadmap
/// (`tagOpened`), on its translation switch flips the row between translation and original.
/// Enter opens the current row, Space toggles its selection. Owned by its screen; UI thread.
class ReportsRowsView final : public RcPaintedRowsView {
    Q_OBJECT
public:
    explicit ReportsRowsView(QWidget *parent = nullptr);

    [[nodiscard]] ReportsRowsModel *rowsModel() const { return m_model; }
    /// A part of report `id` (empty when not shown).
    [[nodiscard]] QRect partRectOf(qint64 id, const QString &name) const;

Q_SIGNALS:
    void opened(qint64 id);
    void selectionToggled(qint64 id, bool on);
    void tagOpened(qint64 id);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void pressPart(int row, const QString &name) override;
    [[nodiscard]] bool checkedAt(int row) const override;

private:
    void toggleAt(int row);

    ReportsRowsModel *m_model;
};

/// A white card with a thin border and rounded corners, painted (no style sheet), for the
/// parts of the reports tab. Owned by its parent; UI thread.
class ReportsCardFrame final : public QWidget {
    Q_OBJECT
public:
    explicit ReportsCardFrame(QWidget *parent = nullptr);
    void setBorder(QColor colour);
    [[nodiscard]] QColor border() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_border;
};
