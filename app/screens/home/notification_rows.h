#pragma once

#include "core/json.h"
#include "screens/home/model/notifications_page.h"
#include "ui/kit/painted_rows_accessible.h"

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QListView>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <optional>
#include <utility>
#include <vector>

class KRecordPictures;

/// One painted piece of a notification row, in row coordinates.
struct NotifPart {
    enum Kind { Tile, Text, Grouped, Toggle, Chip, Chevron };
    Kind kind = Text;
    /// What it is: "tile", "title", "body", "grouped", "toggle", "time", "actor", "read_at",
    /// "type", "unread", "archived", "chevron".
    QString name;
    QRect rect;
    /// The lines of a text; the one line of a chip, pill or switch.
    QStringList lines;
    QFont font;
    QColor ink;
    QColor fill;
    QString icon;   ///< an icon by name or class list (tile, chip, chevron)
    int iconPx = 0; ///< the icon's side
    QString photo;  ///< the actor chip's photo address
    QString person; ///< the actor's name (the avatar's initials)
};

/// The parts of one notification row at one width and the row's height (without the gap
/// under it).
struct NotifRowLayout {
    int height = 0;
    bool read = false;
    bool archived = false;
    QList<NotifPart> parts;
    [[nodiscard]] const NotifPart *find(QStringView name) const;
};

/// The page's words a row shows besides its record.
struct NotifRowLabels {
    QString readAt;
    QString unread;
    QString archived;
};

/// Lays out one row `width` wide. Pure apart from font metrics; UI thread.
[[nodiscard]] NotifRowLayout notifLayoutRow(const area::home::NotificationRecord &record, int width,
                                            bool showOriginal, const NotifRowLabels &labels);
/// What a screen reader reads for a row: its texts in reading order, the parts a user presses
/// on their own (the translation switch, the type chip) left out.
[[nodiscard]] QString notifSpoken(const area::home::NotificationRecord &record, bool showOriginal,
                                  const NotifRowLabels &labels);

/// The loaded notifications in the server's order and the translation choice of each row
/// (kept by id, so it survives further pages and reloads). Each row is read into its record
/// when it arrives and again when it changes (read, or its translation merged into the
/// server's row). Layouts are made once per row and width and kept while rows are appended.
/// UI thread.
class NotifRowsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit NotifRowsModel(QObject *parent = nullptr);

    void setRows(kjson::Array rows);
    /// Adds rows at the end; the layouts made so far stay.
    void appendRows(const kjson::Array &rows);
    /// The rows as the server sent them, with the merged translations and read marks.
    [[nodiscard]] const kjson::Array &rows() const { return m_rows; }
    /// Row `index` read; an empty record out of range.
    [[nodiscard]] const area::home::NotificationRecord &record(int index) const;
    /// Marks row `index` read (its look changes at once).
    void markRead(int index);
    /// Merges the fresh texts of rows that waited for their translation.
    void updateTranslations(const QList<std::pair<QString, kjson::Object>> &updates,
                            const QStringList &fields);
    void setLabels(NotifRowLabels labels);

    [[nodiscard]] bool showsOriginal(int index) const;
    void toggleOriginal(int index);

    /// The parts of row `index` at `width`.
    [[nodiscard]] const NotifRowLayout &layoutOf(int index, int width) const;
    [[nodiscard]] int rowHeight(int index, int width) const;
    /// Drops every kept layout (the text scale or the language changed).
    void invalidateLayouts();

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    void forget(int index);
    [[nodiscard]] static area::home::NotificationRecord decode(const kjson::Value &row);

    kjson::Array m_rows;
    QList<area::home::NotificationRecord> m_records;
    NotifRowLabels m_labels;
    QSet<QString> m_original;
    mutable std::vector<std::optional<NotifRowLayout>> m_layouts; ///< at m_width
    mutable int m_width = -1;
};

class NotifRowsView;

/// Paints the rows of `NotifRowsView` from `notifLayoutRow`.
class NotifRowsDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    NotifRowsDelegate(NotifRowsView *view, KRecordPictures *pictures);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;

private:
    NotifRowsView *m_view;
    KRecordPictures *m_pictures;
};

/// The notification rows as one painted list without scrolling of its own (the page around
/// it scrolls): its height follows its rows at its width. A click on a row (press and release
/// on it) emits `opened(row)` unless the row is archived; a click on a row's translation
/// switch flips it between translation and original; a click on its type chip emits
/// `typeChosen(type)`. The pointer shows which of them it is over. From the keyboard, Up and
/// Down move among the rows, Left and Right among the current row and its switch and chip,
/// Enter or Space presses the one in focus. A screen reader finds one list item per row and
/// in it the switch and the chip as buttons. objectName "notif_rows". UI thread.
class NotifRowsView final : public QListView, public KPaintedRowsAccess {
    Q_OBJECT
public:
    explicit NotifRowsView(QWidget *parent = nullptr);

    [[nodiscard]] NotifRowsModel *rowsModel() const { return m_model; }
    /// The row showing record `id` (its `id` as text), or -1.
    [[nodiscard]] int rowOf(const QString &id) const;
    /// The rectangle of row `row` (without the gap under it) in viewport coordinates.
    [[nodiscard]] QRect rowRect(int row) const;
    /// The rectangle of part `name` of row `row` in viewport coordinates (empty when the row
    /// lacks it).
    [[nodiscard]] QRect partRect(int row, QStringView name) const;
    /// The row and part under the pointer (-1 and "" for none).
    [[nodiscard]] int hoveredRow() const { return m_hoverRow; }
    [[nodiscard]] const QString &hoveredPart() const { return m_hoverPart; }
    /// The part of the current row in keyboard focus ("" for the row itself).
    [[nodiscard]] const QString &focusedPart() const { return m_focusPart; }
    /// The row's parts that a press acts on alone, in reading order.
    [[nodiscard]] QStringList pressableParts(int row) const;
    /// Acts on a press of part `name` of row `row` ("" for the row itself).
    void press(int row, const QString &name);
    /// Fits the view's height to its rows.
    void fitHeight();

    [[nodiscard]] QAbstractItemView *accessibleView() const override
    {
        return const_cast<NotifRowsView *>(this);
    }
    [[nodiscard]] QList<Part> accessibleParts(int row) const override;
    [[nodiscard]] bool accessibleRowPressable(int row) const override;
    void accessiblePress(int row, int part) override;

    /// The space under each row.
    static constexpr int kGap = 8;

Q_SIGNALS:
    void opened(int row);
    void typeChosen(const QString &type);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    /// The row and part at `at` in viewport coordinates.
    [[nodiscard]] std::pair<int, QString> hit(const QPoint &at) const;
    void setHover(int row, const QString &part);
    /// Scrolls the page so the current row shows.
    void revealCurrent();

    NotifRowsModel *m_model;
    KRecordPictures *m_pictures;
    int m_fittedWidth = -1;
    int m_hoverRow = -1;
    QString m_hoverPart;
    int m_pressRow = -1;
    QString m_pressPart;
    QString m_focusPart;
};
