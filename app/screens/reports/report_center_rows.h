#pragma once

#include "core/json.h"
#include "screens/reports/model/report_center_page.h"
#include "screens/reports/model/request_roadmap.h"
#include "ui/kit/painted_rows_accessible.h"
#include "ui/kit/width_cache.h"

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QListView>
#include <QMap>
#include <QPixmap>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class KRecordPictures;

/// How the report center shows its rows: one table row each (wide) or one card each (narrow).
enum class RcRowMode { Table, Card };

/// One painted piece of a report row: what it is (`name`, e.g. "type", "status", "resolver"),
/// where it sits in the row, and what it shows. UI thread (fonts).
struct RcPart {
    enum Kind { Text, Chip, Pill, TargetChip, Avatar, Tag, Toggle, Icon };
    Kind kind = Text;
    QString name;
    QRect rect;
    QString text;
    QColor ink;
    QColor fill;
    QFont font;
    int maxLines = 1;
    QString iconName;
    QString photo;
    /// What a screen reader reads for a part a user can activate on its own, when not `text`.
    QString spoken;
};

/// The parts of one row at one width, and its height.
struct RcRowLayout {
    int height = 0;
    QColor border; ///< cards only: the border colour
    QList<RcPart> parts;
    [[nodiscard]] const RcPart *find(const QString &name) const;
};

/// What one row is made of besides its record.
struct RcRowContext {
    const QHash<QString, QString> *labels = nullptr; ///< the page's wording
    const KRequestTag *tag = nullptr;                ///< the row's request tag, if any
    bool showOriginal = false;                       ///< its subject as written
};

/// Lays out one row of the report center. Pure apart from font metrics; UI thread.
[[nodiscard]] RcRowLayout rcLayoutRow(const ReportCenterItem &row, RcRowMode mode, int width,
                                      const RcRowContext &context);

/// The painting pieces of the center's rows, for other report lists that paint alike.
namespace rcpaint {
[[nodiscard]] int textHeight(const QString &text, const QFont &font, int width, int maxLines);
[[nodiscard]] RcPart text(const QString &name, const QString &text, const QFont &font, QColor ink,
                          QRect rect, int maxLines = 1);
/// A meta chip (default colours when `colour` is none) at the origin.
[[nodiscard]] RcPart metaChip(const QString &name, const QString &label,
                              std::optional<QColor> colour, int maxWidth, const QString &icon = {});
/// The status pill of a row (its status label in the CSS colour `colour`) at the origin.
[[nodiscard]] RcPart statusPill(const QString &label, const QString &colour, int maxWidth);
/// Places chips left to right from `origin`, wrapping within `width`; answers the height used.
int flowChips(QList<RcPart> &chips, QPoint origin, int width);
/// The size of a request's tag chip without the requester, as the chip widget lays itself out.
[[nodiscard]] QSize tagSize(const KRequestTag &tag);
/// What that tag chip reads to a screen reader: its kind and its stage.
[[nodiscard]] QString tagSpoken(const KRequestTag &tag);
/// That tag chip as a picture (kept per look and pixel ratio).
[[nodiscard]] QPixmap tagPixmap(const KRequestTag &tag, qreal ratio);
/// Paints one part at `origin`; tag parts take their picture from `tagPixmap` by request id.
void paintPart(QPainter &p, const RcPart &part, const QPoint &origin, KRecordPictures *pictures,
               const std::function<QPixmap(qint64)> &tagPixmap);
} // namespace rcpaint

/// The proportions of the table's columns (queue, type, status, people, activity).
inline constexpr int kRcColumnWeights[5] = {5, 2, 2, 3, 2};
/// The left edges and widths of the table's five columns in a row `width` wide.
[[nodiscard]] QList<QRect> rcColumns(int width, int height = 0);

/// What a painted report list asks of its model: the height and the parts of a row at a width.
class RcRowSource {
public:
    virtual ~RcRowSource() = default;
    /// The parts of a row at `width`.
    [[nodiscard]] virtual RcRowLayout layoutOf(int index, int width) const = 0;
    [[nodiscard]] virtual int rowHeight(int index, int width) const = 0;
};

/// The rows of the report center: the loaded reports in the server's order, each read once into
/// a `ReportCenterItem` as it arrives (and again when its translation comes), their request
/// tags and the translation choice of each row (kept by id, so it survives load-more and
/// reloads). The records stay beside the rows for the translation watch. Heights are measured
/// once per width and mode and kept while rows are appended. Owned by its view; UI thread.
class RcRowsModel final : public QAbstractListModel, public RcRowSource {
    Q_OBJECT
public:
    explicit RcRowsModel(QObject *parent = nullptr);

    void setRows(kjson::Array rows);
    /// Adds rows at the end; the heights measured so far stay.
    void appendRows(const kjson::Array &rows);
    /// The records as they came (with the translations merged since).
    [[nodiscard]] const kjson::Array &rows() const { return m_records; }
    /// The row at `index` (an empty one out of range).
    [[nodiscard]] const ReportCenterItem &item(int index) const;
    /// Merges the fresh texts of rows that waited for their translation.
    void updateTranslations(const QList<std::pair<QString, kjson::Object>> &updates);

    void setLabels(QHash<QString, QString> labels);
    [[nodiscard]] const QHash<QString, QString> &labels() const { return m_labels; }
    void setTags(QMap<qint64, KRequestTag> tags);
    [[nodiscard]] const QMap<qint64, KRequestTag> &tags() const { return m_tags; }
    [[nodiscard]] const KRequestTag *tagOf(qint64 id) const;

    void setMode(RcRowMode mode);
    [[nodiscard]] RcRowMode mode() const { return m_mode; }

    /// Whether row `index` shows its subject as written.
    [[nodiscard]] bool showsOriginal(int index) const;
    void toggleOriginal(int index);

    /// The parts of a row at `width` (kept for the width the heights were measured at).
    [[nodiscard]] RcRowLayout layoutOf(int index, int width) const override;
    [[nodiscard]] int rowHeight(int index, int width) const override;
    /// Heights measured so far (benchmarks check that appending measures only the new rows).
    [[nodiscard]] int measuredCount() const { return m_layouts.made(); }
    void invalidateHeights();

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    [[nodiscard]] RcRowLayout makeLayout(int index, int width) const;
    void forgetHeight(int index);

    kjson::Array m_records;
    QList<ReportCenterItem> m_rows;
    QHash<QString, QString> m_labels;
    QMap<qint64, KRequestTag> m_tags;
    QSet<qint64> m_original;
    RcRowMode m_mode = RcRowMode::Card;
    KWidthCache<RcRowLayout> m_layouts;
};

/// Paints the rows of `RcRowsView` from `rcLayoutRow`.
class RcRowsDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    RcRowsDelegate(RcRowsModel *model, KRecordPictures *pictures, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;

private:
    [[nodiscard]] QPixmap tagPixmap(const KRequestTag &tag, qreal ratio) const;

    RcRowsModel *m_model;
    KRecordPictures *m_pictures;
    mutable QHash<QString, QPixmap> m_tagPixmaps;
};

/// A tall painted list of report rows without its own scrolling (the page around it scrolls):
/// its height follows its rows at the current width; wheel turns go to the page. Subclasses
/// attach their model and delegate. Owned by its screen; UI thread.
class RcPaintedRowsView : public QListView, public KPaintedRowsAccess {
    Q_OBJECT
public:
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }
    /// The height of every row at the current width.
    [[nodiscard]] int contentHeight() const;
    /// The rectangle of a part of a row in viewport coordinates (empty when the row lacks it).
    [[nodiscard]] QRect partRect(int row, const QString &name) const;
    /// Fits the view's height to its rows.
    void fitHeight();

    // A screen reader finds the parts a click acts on (check box, translation switch, tag)
    // inside each row.
    [[nodiscard]] QAbstractItemView *accessibleView() const override
    {
        return const_cast<RcPaintedRowsView *>(this);
    }
    [[nodiscard]] QList<Part> accessibleParts(int row) const override;
    void accessiblePress(int row, int part) override;

protected:
    explicit RcPaintedRowsView(QWidget *parent);
    /// Shows `model` (whose rows `source` measures) painted by `delegate`.
    void attach(QAbstractItemModel *model, const RcRowSource *source,
                QAbstractItemDelegate *delegate);
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    /// Acts on a click on part `name` of row `row` (empty: the row itself).
    virtual void pressPart(int row, const QString &name) = 0;
    /// Whether the check box of row `row` is on.
    [[nodiscard]] virtual bool checkedAt(int row) const
    {
        Q_UNUSED(row);
        return false;
    }

private:
    KRecordPictures *m_pictures;
    const RcRowSource *m_source = nullptr;
    int m_fittedWidth = -1;
};

/// The report rows of the center: a click on a row or its tag chip emits `opened(index)`; a
/// click on a row's translation switch flips that row between translation and original. Enter
/// opens the current row. Owned by its screen; UI thread.
class RcRowsView final : public RcPaintedRowsView {
    Q_OBJECT
public:
    explicit RcRowsView(QWidget *parent = nullptr);

    [[nodiscard]] RcRowsModel *rowsModel() const { return m_model; }

Q_SIGNALS:
    void opened(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void pressPart(int row, const QString &name) override;

private:
    RcRowsModel *m_model;
};

/// The head of the wide table: the eyebrow (the queue's name), the title (the total) and the
/// five column headings over a blue line. Owned by its screen; UI thread.
class RcTableHead final : public QWidget {
    Q_OBJECT
public:
    RcTableHead(QString eyebrow, QString title, QStringList headings, QWidget *parent = nullptr);
    [[nodiscard]] const QStringList &headings() const { return m_headings; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_eyebrow;
    QString m_title;
    QStringList m_headings;
};
