#pragma once

#include "core/json.h"

#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QWidget>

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
