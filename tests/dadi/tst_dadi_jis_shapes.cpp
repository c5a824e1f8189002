/*
 * Checks the drawing and text helpers of the steel-shape picker without a server. Shapes are
 * painted on a white image and judged by single pixels, by comparing whole images or by the bounds
 * of their path. The text tests feed small JSON records to the parsers and compare the labels made
 * from them, and the last test renders the icon widget off screen.
 */
#include "test_support.h"

#include "screens/dadi_stock/widgets/stock_jis_picker.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Compared exactly with painted pixels, so the sample points must lie clear of smoothed edges,
// where colours are blended.
const QColor kShapeFill(0xCB, 0xD5, 0xE1);
const QColor kShapeOutline(0x47, 0x55, 0x69);

// The white ground makes open parts of a shape show up as pure white. The painter is ended before
// the image is returned, as it must not outlive its work on it.
QImage shapeImage(const QString &shape, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    jisPaintShape(painter, shape, side);
    painter.end();
    return image;
}

// Looks for one exact match anywhere; blended edge pixels don't count.
bool shapeHas(const QImage &image, const QColor &color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

} // namespace

/// The steel-shape cross-sections: outline widths, single silhouettes, open pipes, the plain bar
/// for unknown keys, and the mesh figures.
class TestDadiJisShapes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outlineWidth()
    {
        QCOMPARE(jisShapeOutlineWidth(34), 1.2);
        QCOMPARE(jisShapeOutlineWidth(44), 1.2);
        // 2.016 is 0.018 of 112. The same share of 44 would be 0.792, below the 1.2 expected
        // there, so small icons keep a minimum width.
        QVERIFY(qAbs(jisShapeOutlineWidth(112) - 2.016) < 1e-9);
    }

    void silhouettes()
    {
        // The angle's legs overlap in the corner: one outline around the L, none across it.
        const int side = 200;
        const QImage angle = shapeImage("angle", side);
        const QPointF seam(0.2175 * side, 0.785 * side); // the leg's inner edge at the foot
        // With side 200 the seam is at (43.5, 157), and the sample lies two pixels below it. Legs
        // outlined one by one would leave a line near here.
        QCOMPARE(angle.pixelColor(seam.toPoint() + QPoint(0, 2)), kShapeFill);
        QCOMPARE(angle.pixelColor(QPoint(int(0.18 * side), int(0.5 * side))), kShapeOutline);
        // The outline sample above, at x = 36, lies on the left edge of this rectangle.
        QCOMPARE(jisShapePath("angle", side).boundingRect(), QRectF(36, 28, 128, 144));
        QCOMPARE(jisShapePath("angle_unequal", side).boundingRect().width(), 0.46 * side);
        QCOMPARE(jisShapePath("h_beam", side).boundingRect().width(), 0.72 * side);
        QCOMPARE(jisShapePath("i_beam", side).boundingRect().width(), 0.48 * side);
        // The pipe is open inside.
        QCOMPARE(shapeImage("round_pipe", side).pixelColor(side / 2, side / 2), QColor(Qt::white));
        QCOMPARE(shapeImage("round_bar", side).pixelColor(side / 2, side / 2), kShapeFill);
    }

    void figuresWithoutOutline()
    {
        const QImage plain = shapeImage("", 100);
        // An unknown key must paint the same picture as an empty one.
        QCOMPARE(shapeImage("no-such-shape", 100), plain);
        QVERIFY(!shapeHas(plain, kShapeOutline));
        QCOMPARE(plain.pixelColor(50, 50), kShapeFill);
        QCOMPARE(plain.pixelColor(50, 30), QColor(Qt::white));
        // The plain bar has no path, so callers can't take its bounds from here.
        QVERIFY(jisShapePath("", 100).isEmpty());
        QCOMPARE(shapeImage("mesh", 100), shapeImage("expanded", 100));
        const QImage grating = shapeImage("grating", 100);
        QVERIFY(grating != shapeImage("mesh", 100));
        QCOMPARE(grating.pixelColor(20, 50), QColor(Qt::white));
        QVERIFY(shapeImage("mesh", 100).pixelColor(20, 50) != QColor(Qt::white));
    }

    void texts()
    {
        // The parsed value is kept in a local, so the pointer given to jisNum stays valid during
        // the call.
        const auto num = [](const char *json, int digits = 2) {
            const kjson::Value value = *kjson::parse(json);
            return jisNum(&value, digits);
        };
        QCOMPARE(num("\"2.50\""), QString("2.5"));
        QCOMPARE(num("1234.5678"), QString("1234.57"));
        QCOMPARE(num("3"), QString("3"));
        QCOMPARE(num("\"abc\""), QString(""));
        // 0.125 is exact in binary, a true tie, and must round up to 0.13.
        QCOMPARE(num("0.125"), QString("0.13"));
        const kjson::Value ui = *kjson::parse(R"({"pieces":"%s pcs"})");
        const JisTexts texts = JisTexts::fromJson(&ui);
        const auto record = [](const char *json) { return kjson::parse(json)->as_object(); };
        const auto stock = [&](const char *json, bool zero = false) {
            return jisStockLabel(texts, JisStock::fromJson(record(json)), zero);
        };
        QCOMPARE(stock(R"({"stock_units":3,"stock_meters":12.5})"), QString("3 pcs · 12.5 m"));
        QCOMPARE(stock(R"({"stock_units":3,"stock_meters":0})"), QString("3 pcs"));
        // No units means no label at all, even with 5 metres given; only the zero flag below
        // forces one.
        QCOMPARE(stock(R"({"stock_units":0,"stock_meters":5})"), QString(""));
        QCOMPARE(stock(R"({})", true), QString("0 pcs · 0 m"));
        QCOMPARE(jisMassLabel({}, JisMass::fromJson(record(R"({"kg_per_m":7.85})")), "SS400"),
                 QString("SS400 · 7.85 kg/m"));
        QCOMPARE(jisMassLabel({}, JisMass::fromJson(record(R"({"kg_per_m2":62.8})"))),
                 QString("62.8 kg/m²"));
        // A placeholder without an argument becomes empty instead of staying in the text.
        QCOMPARE(jisFmt("%s / %d", {"4"}), QString("4 / "));
        // SS400 is second in the list but differs from the size's 4.43 by only 0.0000001, SUS304
        // by 0.004, so the mass decides and not the order.
        QCOMPARE(JisSize::fromJson(record(R"({"kg_per_m":4.43,"variants":[
            {"material":"SUS304","kg_per_m":4.434},{"material":"SS400","kg_per_m":4.4300001}]})"))
                     .referenceMaterial,
                 QString("SS400"));
        const JisFamily family =
            JisFamily::fromJson(record(R"({"label":"Angle","label_pt":"Cantoneira"})"));
        QCOMPARE(family.title("pt"), QString("Cantoneira"));
        QCOMPARE(family.title("en"), QString("Angle"));
    }

    void iconRepaintsOnANewKey()
    {
        JisShapeIcon icon("angle", 44);
        QCOMPARE(icon.size(), QSize(44, 44));
        icon.setShape("channel");
        QCOMPARE(icon.shape(), QString("channel"));
        // grab() renders the widget without showing it.
        const QImage drawn = icon.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(drawn.pixelColor(0, 0), QColor(Qt::white));
    }
};

QTEST_MAIN(TestDadiJisShapes)
#include "tst_dadi_jis_shapes.moc"
