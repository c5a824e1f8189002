#pragma once

#include "screens/reports/model/report_panel_page.h"

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QListView>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>
#include <QVariantAnimation>

#include <functional>
#include <optional>
#include <vector>

class KRecordPictures;
class QTimer;

/// A row's date text: at most its last 11 characters, counted in whole characters (a
/// character outside the basic plane is never split).
[[nodiscard]] QString reportPanelDateText(const QString &label);
/// Whether a row's raw status is a finished one (exact words, letter case counts).
[[nodiscard]] bool reportPanelFinished(const QString &status);
/// The base colour of a status pill: amber for "awaiting_confirmation", else the colour text
/// read as 6 or 8 hexadecimal digits, else grey.
[[nodiscard]] QColor reportPanelPillBase(const QString &status, const QString &colour, bool dark);

/// What one list row shows, read once from its map when it first scrolls into view.
struct ReportPanelRowLook {
    qint64 id = 0;
    QString title;
    QString idText;
    QString date;
    QString pill;
    QColor pillBase;
    QString message; ///< "author: text", empty without a message
    QString avatarName;
    QString avatarPhoto;
    QString thumb;
    bool working = false;
    bool confirm = false; ///< the confirm button shows
};

/// What the rows are read against: the tab, whether an action runs, the signed-in user's
/// name and the texts the rows need.
struct ReportPanelRowContext {
    QString tab;
    bool busy = false;
    bool dark = false;
    QString meName;
    QString you;
    QString needsYou;
    QString confirmLabel;
    bool operator==(const ReportPanelRowContext &) const = default;
};

/// Reads one list row as the panel shows it. Pure; UI thread (texts).
[[nodiscard]] ReportPanelRowLook reportPanelRowLook(const ReportPanelRow &row,
                                                    const ReportPanelRowContext &context);

/// The items of the panel's list: the rows in order with a separator between two rows and,
/// while more pages exist, a load-more item at the end. Rows are read lazily; a change of the
/// held rows is told to the view as the smallest change that explains it (one row replaced,
/// removed, rows appended), so the view keeps its place. Owned by its view; UI thread.
class ReportPanelRowsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Kind { Row, Separator, More };
    enum Roles { KindRole = Qt::UserRole + 1, RowIndexRole, KeyRole };

    explicit ReportPanelRowsModel(QObject *parent = nullptr);

    void setState(const QList<ReportPanelRow> &rows, const ReportPanelRowContext &context,
                  bool hasMore, bool loadingMore);
    [[nodiscard]] int rowsCount() const { return int(m_rows.size()); }
    [[nodiscard]] const ReportPanelRow &rowAt(int index) const { return m_rows.at(index); }
    [[nodiscard]] const ReportPanelRowLook &look(int index) const;
    /// Whether row `index` shows its confirm button (read without building the row).
    [[nodiscard]] bool confirmShown(int index) const;
    [[nodiscard]] const ReportPanelRowContext &context() const { return m_context; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    /// The item of row `index`; -1 for none.
    [[nodiscard]] int itemOfRow(int index) const;
    /// Rows read so far (the benchmark checks that building reads only the rows shown).
    [[nodiscard]] int readCount() const { return m_read; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    [[nodiscard]] Kind kindOf(int item) const;

private:
    [[nodiscard]] int itemCount(qsizetype rows, bool more) const;

    QList<ReportPanelRow> m_rows;
    ReportPanelRowContext m_context;
    bool m_hasMore = false;
    bool m_loadingMore = false;
    mutable std::vector<std::optional<ReportPanelRowLook>> m_looks;
    mutable int m_read = 0;
};

/// The places inside one painted row or item, in the item's coordinates.
struct ReportPanelRowGeometry {
    QRect leading;
    QRect working;
    QRect title;
    QRect date;
    QRect idText;
    QRect pill;
    QRect message;
    QRect confirm;
};

/// The fonts of a list row and the height of a row without its confirm button.
struct ReportPanelRowFonts {
    QFont title;
    QFont date;
    QFont id;
    QFont message;
    QFont button;
    QFont initials;
    int rowHeight = 0;
};

/// Paints the items of `ReportPanelRowsView`.
class ReportPanelRowsDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    ReportPanelRowsDelegate(ReportPanelRowsModel *model, KRecordPictures *pictures,
                            QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;
    /// Where the parts of row `look` sit in an item `rect`.
    [[nodiscard]] ReportPanelRowGeometry geometry(const ReportPanelRowLook &look,
                                                  const QRect &rect) const;
    /// The load-more button inside its item.
    [[nodiscard]] static QRect moreButton(const QRect &rect);
    void setSpinnerAngle(int angle) { m_angle = angle; }

private:
    void paintRow(QPainter &p, const QRect &r, const ReportPanelRowLook &look, bool hovered,
                  bool pressedConfirm) const;
    void paintMore(QPainter &p, const QRect &r, bool hovered) const;
    [[nodiscard]] int rowHeight(bool confirm) const;
    [[nodiscard]] const ReportPanelRowFonts &fonts() const;

    ReportPanelRowsModel *m_model;
    KRecordPictures *m_pictures;
    int m_angle = 0;
    mutable std::optional<ReportPanelRowFonts> m_fonts;
    mutable qreal m_fontsScale = 0;
};

/// The panel's list (view key "report-panel-list"): the rows, separators and load-more item
/// of `ReportPanelRowsModel`, painted. A click on a row emits `opened`, on its confirm button
/// `confirmed`, on the load-more button `moreAsked`; Enter opens the current row, Space
/// confirms it (or loads more on the load-more item). F5 or a pull
/// past the top (the wheel at the top) asks for a reload. Tool tips for the working dot.
/// Owned by the panel's list face; UI thread.
class ReportPanelRowsView final : public QListView {
    Q_OBJECT
public:
    explicit ReportPanelRowsView(QWidget *parent = nullptr);

    [[nodiscard]] ReportPanelRowsModel *rowsModel() const { return m_model; }
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }
    /// Where a view key sits in the viewport ("report-panel-item-12", "report-panel-working-12",
    /// "report-panel-row-id-12", "report-panel-row-confirm-12", "report-panel-row-thumb-12",
    /// "report-panel-load-more"); empty when no such item is laid out.
    [[nodiscard]] QRect keyRect(const QString &key);
    /// The view keys of the parts under `point` of the viewport, innermost first.
    [[nodiscard]] QStringList keysAt(const QPoint &point);

Q_SIGNALS:
    void opened(int row);
    void confirmed(qint64 id);
    void moreAsked();
    void reloadAsked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void spin();

    ReportPanelRowsModel *m_model;
    KRecordPictures *m_pictures;
    ReportPanelRowsDelegate *m_delegate;
    QTimer *m_spinner;
    int m_angle = 0;
    QString m_pressedKey;
    int m_pullAtTop = 0;
};

/// One tab of the list: the icon with its count badge at the upper right and the label under
/// it; the chosen tab tinted. For assistive technology one button named "<tooltip>, <count>",
/// checked when chosen. The tint changes over 150 ms (`KMotion`). Owned by the list face;
/// UI thread.
class ReportPanelTabTile final : public QAbstractButton {
    Q_OBJECT
public:
    ReportPanelTabTile(QString key, QString icon, QString label, QString tooltip,
                       QWidget *parent = nullptr);

    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] QColor badgeColour() const;
    /// Shows the count and whether the tile is chosen; `animate` runs the tint's change.
    void setState(int count, bool chosen, bool dark, bool animate);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
    QString m_iconName;
    QString m_label;
    QString m_tooltip;
    int m_count = -1;
    bool m_chosen = false;
    bool m_dark = false;
    double m_tint = 0; ///< 0 plain, 1 chosen
    QVariantAnimation *m_animation = nullptr;
};
