#pragma once

#include "core/json.h"
#include "screens/dadi_stock/model/jis_catalog.h"
#include "ui/runtime/load_cycle.h"

#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

class QLabel;

#include <functional>
#include <utility>

class QPainter;

// ---- Drawings of the steel-shape catalogue (its texts and records: model/jis_catalog.h).

/// The outline width of a steel-shape drawing of side `side`: the larger of 1.2 and 1.8 % of it.
[[nodiscard]] double jisShapeOutlineWidth(double side);
/// The single outlined silhouette of a shape key of side `side` (rectangles united, pipes with
/// the even-odd rule); empty for the keys drawn as figures of their own and for unknown keys.
[[nodiscard]] QPainterPath jisShapePath(const QString &shape, double side);
/// Paints the cross-section of `shape` into a square of side `side` at the painter's origin
/// (the background is the caller's). Any key that is none of the 24 draws the plain bar.
void jisPaintShape(QPainter &painter, const QString &shape, double side);

/// A steel-shape family's cross-section (angle, channel, beams, bars, pipes, plates, meshes …)
/// in a fixed white square of `size` logical pixels. It repaints only when given a new key.
/// Owned by its parent; UI thread.
class JisShapeIcon final : public QWidget {
    Q_OBJECT
public:
    JisShapeIcon(QString shape, int size, QWidget *parent = nullptr);

    [[nodiscard]] const QString &shape() const { return m_shape; }
    void setShape(const QString &shape);
    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_shape;
    int m_size;
};

class KAreaRegistry;
class QGridLayout;
class QVBoxLayout;

/// A plain-text, word-wrapped label in `color`, `points` points (at the floor's 0.75 scale) and
/// `weight`. Owned by whoever takes it; UI thread.
[[nodiscard]] QLabel *jisPlainLabel(const QString &text, const QColor &color, double points,
                                    int weight = QFont::Normal);

/// Finds a steel section by its family and then its size, with the company's stock of each, from
/// the server's steel-shape catalogue. In pick mode a tapped size goes to `onPick`; in items mode
/// a size expands to its stock items (`onItem`) and offers to register a new one
/// (`onRegisterNew`). Every text comes from the answer's `ui`. It sits in a scrolling parent,
/// which it scrolls to the top when a family opens or closes. Owned by its parent; UI thread.
class StockJisPicker final : public QWidget {
    Q_OBJECT
public:
    using SizeCallback = std::function<void(const JisFamily &family, const JisSize &size,
                                            const JisSizesPage &sizes)>;
    using FamilyCallback = std::function<void(const JisFamily &family)>;
    using ItemCallback = std::function<void(const JisStockItem &item)>;

    struct Options {
        QString endpoint = QStringLiteral("/api/mobile/v1/stock_forms.php");
        QString stockType;
        bool withItems = false;
        SizeCallback onPick;
        /// With the open family, or an empty one from the families.
        FamilyCallback onCustom;
        ItemCallback onItem;
        SizeCallback onRegisterNew;
        QString initialSpecName;
    };

    explicit StockJisPicker(Options options, QWidget *parent = nullptr);

    /// A new stock type empties the size cache and loads the families again; the opened family
    /// and the expanded group and size stay.
    void setStockType(const QString &stockType);

    [[nodiscard]] static int columnsFor(int width);
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] const QString &openFamily() const { return m_open; }
    [[nodiscard]] const QString &openGroup() const { return m_openGroup; }
    [[nodiscard]] const QString &openSize() const { return m_openSize; }
    [[nodiscard]] bool sizesLoading(const QString &specName) const
    {
        return m_sizesLoading.contains(specName);
    }
    [[nodiscard]] int columns() const { return m_columns; }

    /// Registers "StockJisPicker" (values: "endpoint", "stockType", "browse" for items mode,
    /// "specName", "canCreate"): it closes the overlay that holds it with {"item": …} for a
    /// tapped item, or {"jis_family", "jis_size", "jis_data"} for a size picked or to register.
    static void registerIn(KAreaRegistry &registry);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> load();
    QCoro::Task<void> loadSizes(QString specName);
    void startSizes(const QString &specName);
    void toggle(const QString &specName);
    void rebuild();
    void scrollTop();
    [[nodiscard]] QString ui(const char *key, const char *fallback = "") const;
    [[nodiscard]] const JisFamily *familyOf(const QString &specName) const;
    void buildFamilies();
    void buildFamily(const JisFamily &family);
    [[nodiscard]] QWidget *familyTile(const JisFamily &family);
    [[nodiscard]] QWidget *mismatchNotice(const JisFamily &family, bool compact);
    [[nodiscard]] QWidget *groupCard(const JisFamily &family, const JisSizesPage &answer,
                                     const QString &key, const QList<JisSize> &sizes);
    [[nodiscard]] QWidget *sizeRow(const JisFamily &family, const JisSizesPage &answer,
                                   const JisSize &size);

    Options m_options;
    JisFamiliesPage m_page;
    bool m_loading = true;
    bool m_failed = false;
    QString m_open;
    QHash<QString, JisSizesPage> m_sizes;
    QSet<QString> m_sizesLoading;
    QString m_openGroup;
    QString m_openSize;
    /// Side lane "families": a newer family list drops the older one and the sizes asked for
    /// under it (`m_familiesTicket`).
    KLoadCycle *m_cycle = nullptr;
    KLoadTicket m_familiesTicket;
    int m_columns = 2;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
};
