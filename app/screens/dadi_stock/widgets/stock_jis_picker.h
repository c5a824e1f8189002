#pragma once

#include "core/json.h"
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

// ---- Texts of the steel-shape catalogue.

/// A server template filled from left to right ("%s" and "%d" take the next value; missing
/// values give empty text, extra values are ignored).
[[nodiscard]] QString jisFmt(const QString &pattern, const QStringList &values);
/// A number (or a text that reads as one) with at most `digits` decimals: exact halves of the
/// binary value round away from zero, trailing zeros and point go ("2.50" → "2.5", 3 → "3");
/// empty for anything else.
[[nodiscard]] QString jisNum(const kjson::Value *value, int digits = 2);
[[nodiscard]] QString jisNum(double value, int digits = 2);
/// Pieces and metres of a record (`stock_units`, `stock_meters`) by the `pieces` and `meters`
/// texts: "3 pcs · 12.5 m"; empty without pieces unless `showZero`.
[[nodiscard]] QString jisStockLabel(const kjson::Object &texts, const kjson::Object &record,
                                    bool showZero = false);
/// Material and mass per metre (`kg_per_m`), else per square metre (`kg_per_m2`):
/// "SS400 · 7.85 kg/m"; empty without a positive mass.
[[nodiscard]] QString jisMassLabel(const kjson::Object &texts, const kjson::Object &record,
                                   const QString &material = QString());
/// The material of the size's variant whose mass matches the size's nominal one (within
/// 0.000001, else within 0.005); empty when none does.
[[nodiscard]] QString jisReferenceMaterial(const kjson::Object &size);
/// A family's title in a floor language: Portuguese first for "pt" and "jp", else `label`.
[[nodiscard]] QString jisFamilyTitle(const kjson::Object &family, const QString &lang);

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

/// A family's title with Portuguese first (`label_pt`, `label`, `spec_name`).
[[nodiscard]] QString jisFamilyPortuguese(const kjson::Object &family);
/// The measure group a size of `family` belongs to: the width of a flat bar ("50 mm"), the
/// thickness of a plate ("t 4.5 mm"), else the size text without its last dimension, else the
/// label.
[[nodiscard]] QString jisGroupKey(const kjson::Object &family, const kjson::Object &size);
/// The sizes of an answer collected under their group keys: groups with stock first, then by
/// the first number in the key, then by text; within a group sizes with stock first, then the
/// thinner.
[[nodiscard]] QList<std::pair<QString, QList<kjson::Object>>>
jisGroupSizes(const kjson::Object &family, const kjson::Object &sizesAnswer);
/// The family's stock outside the listed sizes, when more than 0.001; else 0.
[[nodiscard]] double jisOthersUnits(const kjson::Object &family, const kjson::Object &sizesAnswer);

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
    using SizeCallback = std::function<void(const kjson::Object &family, const kjson::Object &size,
                                            const kjson::Object &sizesAnswer)>;
    using RecordCallback = std::function<void(const kjson::Object &record)>;

    struct Options {
        QString endpoint = QStringLiteral("/api/mobile/v1/stock_forms.php");
        QString stockType;
        bool withItems = false;
        SizeCallback onPick;
        RecordCallback onCustom;
        RecordCallback onItem;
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
    [[nodiscard]] QString ui(std::string_view key, const char *fallback = "") const;
    [[nodiscard]] const kjson::Object *familyOf(const QString &specName) const;
    void buildFamilies();
    void buildFamily(const kjson::Object &family);
    [[nodiscard]] QWidget *familyTile(const kjson::Object &family);
    [[nodiscard]] QWidget *mismatchNotice(const kjson::Object &family, bool compact);
    [[nodiscard]] QWidget *groupCard(const kjson::Object &family, const kjson::Object &answer,
                                     const QString &key, const QList<kjson::Object> &sizes);
    [[nodiscard]] QWidget *sizeRow(const kjson::Object &family, const kjson::Object &answer,
                                   const kjson::Object &size);

    Options m_options;
    QList<kjson::Object> m_families;
    kjson::Object m_ui;
    bool m_loading = true;
    bool m_failed = false;
    QString m_open;
    QHash<QString, kjson::Object> m_sizes;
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
