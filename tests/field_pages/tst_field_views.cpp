/*
 * Tests the widgets the field pages share by rendering them in a test window and reading back
 * pixels, sizes and the requests the loopback server got. A test usually puts its widgets in a
 * holder from host(), waits for layout or for a picture to load, then grabs the widget. Expected
 * colours are worked out against a bare widget's background, so they don't assume a particular
 * one. The tests that load pictures also check whether the bearer token went along.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/location_plan.h"
#include "ui/image/image.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/tint_chip.h"
#include "ui/runtime/image_picker.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QTest>

using namespace area::field_pages;

namespace {

const QColor kSky(0x0E, 0xA5, 0xE9);

// A plain green JPEG of the given size. The format is lossy, so pixels that come from it are
// compared with a tolerance.
QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x80, 0x20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

/// `over` at `alpha` on `ground`, as a painter blends it.
QColor blend(const QColor &over, double alpha, const QColor &ground)
{
    // Mixes the channels one by one. For kSky (14, 165, 233) at 0.12 on white, red is 14 × 0.12 +
    // 255 × 0.88 = 226, and the whole colour is about (226, 244, 252).
    return QColor::fromRgbF(float(over.redF() * alpha + ground.redF() * (1 - alpha)),
                            float(over.greenF() * alpha + ground.greenF() * (1 - alpha)),
                            float(over.blueF() * alpha + ground.blueF() * (1 - alpha)));
}

// Compares channel by channel, the limit included: with the default of 3, a red of 100 matches 103
// but not 104. Alpha is ignored.
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

/// The field pages' shared views and helpers: chips, counter tiles, thumbnails, the location
/// plan, the photo source sheet and the full-window picture.
class TstFieldViews : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Puts a new holder of the given size into the test window. Tests give their widgets this
    // parent or a layout on it, so they are really shown, laid out and painted.
    QWidget *host(QSize size = QSize(400, 300)) const
    {
        auto *holder = new QWidget;
        holder->resize(size);
        m_env->place(holder);
        return holder;
    }

private Q_SLOTS:
    void init()
    {
        // The extra host is the one asked for by the "another host" row of the plan background
        // test.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{"elsewhere.example"},
                                                 "en");
    }
    void cleanup() { m_env.reset(); }

    void emptyChipTakesNoRoom()
    {
        QWidget *row = host();
        auto *line = new QHBoxLayout(row);
        // With a gap of 6, a chip that still took part in the layout would put two gaps, at least
        // 12 pixels, between the labels.
        line->setSpacing(6);
        auto *a = new QLabel(QStringLiteral("A"));
        auto *chip = new KTintChip(QString(), kSky);
        auto *b = new QLabel(QStringLiteral("B"));
        line->addWidget(a);
        line->addWidget(chip);
        line->addWidget(b);
        line->addStretch(1);
        kDrainEvents();
        QVERIFY(!chip->isVisible());
        // Even an explicit show() must not bring up an empty chip, since a page or a layout may
        // call it without looking at the label.
        chip->show();
        kDrainEvents();
        QVERIFY(!chip->isVisible());
        // QRect::right() is the last pixel inside the rectangle, hence the -1: with A ending at 19
        // and B starting at 26, the gap is 26 - 19 - 1 = 6.
        QCOMPARE(b->geometry().left() - a->geometry().right() - 1, 6);
    }

    void chipIsAPill()
    {
        KTintChip chip(QStringLiteral("Em trânsito"), kSky);
        QFont bold = chip.font();
        bold.setPixelSize(12);
        bold.setWeight(QFont::Bold);
        // Rounded up, because a width cut to whole pixels could elide a label that should just
        // fit: an advance of 71.2 needs 72, which makes a chip of 8 + 72 + 8 = 88.
        const int text = int(std::ceil(QFontMetricsF(bold).horizontalAdvance(chip.label())));
        QCOMPARE(chip.sizeHint(), QSize(8 + text + 8, QFontMetrics(bold).height() + 6));
        chip.resize(chip.sizeHint());
        QCOMPARE(chip.shownLabel(), QStringLiteral("Em trânsito"));
        // Its fill at 12 % and its label, pixel for pixel: tst_field_values.

        KTintChip withIcon(QStringLiteral("Em trânsito"), kSky, QStringLiteral("local_shipping"));
        // The icon adds its 13 pixels and a gap of 4 to the width and nothing to the height.
        QCOMPARE(withIcon.sizeHint().width(), chip.sizeHint().width() + 13 + 4);
        QCOMPARE(withIcon.sizeHint().height(), chip.sizeHint().height());
    }

    void chipCutInANarrowRow()
    {
        QWidget *row = host(QSize(60, 40));
        // The fixed width keeps the row from growing to fit the chip, and the zero margins below
        // leave it the full 60 pixels.
        row->setFixedWidth(60);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *chip = new KTintChip(QStringLiteral("Aguardando aceite do cliente"), kSky);
        line->addWidget(chip);
        kDrainEvents();
        QVERIFY(chip->width() <= 60);
        QCOMPARE(chip->height(), chip->sizeHint().height());
        // The cut label has to end in an ellipsis and be shorter than the full one; label() itself
        // keeps the whole text.
        QVERIFY2(chip->shownLabel().endsWith(QStringLiteral("…")), qPrintable(chip->shownLabel()));
        QVERIFY(chip->shownLabel().size() < chip->label().size());
    }

    void statLooks_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("selected") << true;
        QTest::newRow("not selected") << false;
    }
    void statLooks()
    {
        QFETCH(bool, selected);
        QWidget *row = host(QSize(300, 100));
        auto *line = new QHBoxLayout(row);
        auto *stat =
            new V18Stat(QStringLiteral("12"), QStringLiteral("Em trânsito"), kSky, {}, selected);
        // A second tile with a shorter label, to show that the width is shared equally and not by
        // content. One pixel of difference is allowed for a width that doesn't divide evenly.
        auto *other = new V18Stat(QStringLiteral("3"), QStringLiteral("Atrasadas"), kSky);
        line->addWidget(stat);
        line->addWidget(other);
        kDrainEvents();
        // An equal share of the row.
        QVERIFY(std::abs(stat->width() - other->width()) <= 1);
        QCOMPARE(stat->accessibleName(), QStringLiteral("12 Em trânsito"));
        const QImage shot = stat->grab().toImage();
        // Sampled at half height, away from the rounded corners: x = 0 lies on the border and x =
        // 4 in the fill.
        const int y = shot.height() / 2;
        QWidget ground;
        ground.resize(stat->size());
        const QColor base = ground.grab().toImage().pixelColor(4, y);
        // A selected tile has a border in its own colour and a 12 % tint over the ground;
        // otherwise the border is light grey and the fill is white, whatever the ground.
        if (selected) {
            QVERIFY(near(shot.pixelColor(0, y), kSky, 2));
            QVERIFY(near(shot.pixelColor(4, y), blend(kSky, 0.12, base)));
        } else {
            QVERIFY(near(shot.pixelColor(0, y), QColor(0xE9, 0xEC, 0xEF), 2));
            QVERIFY(near(shot.pixelColor(4, y), Qt::white, 1));
        }
    }

    void statLabelStopsAtTwoLines()
    {
        V18Stat stat(
            QStringLiteral("7"),
            QStringLiteral("Entregas aguardando o aceite do motorista responsável pela rota"),
            kSky);
        // At 90 pixels the label would need more than two lines, so the second one ends in an
        // ellipsis. At 600 it fits on one line, and the tile needs less height.
        const QStringList lines = stat.labelLines(90);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.last().endsWith(QStringLiteral("…")));
        QVERIFY(stat.heightForWidth(90) > stat.heightForWidth(600));
        QCOMPARE(stat.labelLines(600).size(), 1);
    }

    void statTap()
    {
        QWidget *row = host(QSize(300, 100));
        auto *line = new QHBoxLayout(row);
        int taps = 0;
        // Without a callback the tile is just a display: it can't be tapped and takes no keyboard
        // focus.
        auto *inert = new V18Stat(QStringLiteral("1"), QStringLiteral("Aguardando"), kSky);
        auto *active = new V18Stat(QStringLiteral("2"), QStringLiteral("Atrasadas"), kSky,
                                   [&taps] { ++taps; });
        line->addWidget(inert);
        line->addWidget(active);
        kDrainEvents();
        QVERIFY(!inert->isTappable());
        QCOMPARE(inert->focusPolicy(), Qt::NoFocus);
        // Grabbed before, during and after the press, because a pressed look would suggest that
        // the tile does something.
        const QImage before = inert->grab().toImage();
        QTest::mousePress(inert, Qt::LeftButton, {}, inert->rect().center());
        const QImage pressed = inert->grab().toImage();
        QTest::mouseRelease(inert, Qt::LeftButton, {}, inert->rect().center());
        kDrainEvents();
        QCOMPARE(pressed, before);
        QCOMPARE(inert->grab().toImage(), before);
        QCOMPARE(taps, 0);
        QTest::mouseClick(active, Qt::LeftButton, {}, active->rect().center());
        kDrainEvents();
        QCOMPARE(taps, 1);
        QVERIFY(kUnnamedControls(row).isEmpty());
    }

    void thumbWithoutPictureAsksNothing()
    {
        // Forgets what setting up the environment may have asked for, so the empty list below is
        // about the thumbnail alone.
        m_env->server->clearRequests();
        QWidget *row = host(QSize(200, 100));
        auto *thumb = new V18Thumb(QString(), 56, QStringLiteral("image"), v18bearer(), row);
        thumb->show();
        QVERIFY(kSettle());
        // An empty address creates no image object at all, so callers of image() must expect null.
        QVERIFY(!thumb->image());
        QVERIFY(m_env->server->requests().isEmpty());
        const QImage tile = thumb->grab().toImage();
        QVERIFY(near(tile.pixelColor(5, 28), QColor(0xF0, 0xF2, 0xF5), 1));
    }

    void thumbFailureShowsTheTile()
    {
        const QString path = QStringLiteral("/missing.png");
        m_env->server->on("GET", path, KScript::raw(404, "application/json", "{}"));
        QWidget *row = host(QSize(200, 100));
        // The reference: a thumbnail with no address and the same icon. A picture that fails to
        // load must look exactly like it, which is why whole grabs are compared.
        auto *none = new V18Thumb(QString(), 56, QStringLiteral("view_in_ar"), {}, row);
        auto *failed = new V18Thumb(QStringLiteral("https://acme.brisel.test/missing.png"), 56,
                                    QStringLiteral("view_in_ar"), v18bearer(), row);
        // The two are moved apart by hand, since the row has no layout and they would otherwise
        // lie on top of each other.
        none->move(0, 0);
        failed->move(100, 0);
        none->show();
        failed->show();
        QVERIFY(kWaitFor([&] { return failed->image()->state() == KImage::State::Failed; }));
        kDrainEvents();
        QCOMPARE(failed->grab().toImage(), none->grab().toImage());
    }

    void thumbDecodesAtItsSize()
    {
        const QString path = QStringLiteral("/photo.jpg");
        m_env->server->on("GET", path, KScript::raw(200, "image/jpeg", jpeg(QSize(1000, 600))));
        QWidget *row = host(QSize(200, 100));
        auto *thumb = new V18Thumb(QStringLiteral("https://acme.brisel.test/photo.jpg"), 44,
                                   QStringLiteral("image"), v18bearer(), row);
        thumb->show();
        QVERIFY(kWaitFor([&] { return thumb->image()->state() == KImage::State::Shown; }));
        // Covering a square of 44 the picture is decoded 1.5 times as wide, at the screen's
        // pixel ratio (132 pixels at 2).
        QCOMPARE(thumb->image()->decodeLogicalWidth(), 66.0);
        const qreal ratio = thumb->devicePixelRatioF();
        QCOMPARE(thumb->image()->picture().width(), int(std::lround(66 * ratio)));
        const auto request = m_env->server->lastTo(path);
        QVERIFY(request);
        QCOMPARE(request->header("Authorization"), QByteArray("Bearer T"));
        const QImage shot = thumb->grab().toImage();
        QVERIFY(near(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0x20, 0x80, 0x20),
                     8));
        // Cover: the picture reaches the square's sides; the corners are cut at radius 10.
        QVERIFY(near(shot.pixelColor(1, shot.height() / 2), QColor(0x20, 0x80, 0x20), 8));
        // The corner must be clearly different from the picture, hence the negated check with a
        // wide tolerance.
        QVERIFY(!near(shot.pixelColor(0, 0), QColor(0x20, 0x80, 0x20), 30));
    }

    void planKeepsItsProportions()
    {
        const auto zones = std::make_shared<const QList<LocationPlanZone>>();
        LocationPlanView wide(1000, 500, zones, QString());
        // The height follows from the plan's own size: 600 × 500 / 1000 = 300.
        QCOMPARE(wide.heightForWidth(600), 300);
        QCOMPARE(wide.aspectRatio(), 2.0);
        // A height of 0 is treated as 1, so the ratio is 1000 / 1 and nothing is divided by zero.
        // A width of 0 makes the plan empty instead, with no height and no zones layer.
        LocationPlanView flat(1000, 0, zones, QString());
        QCOMPARE(flat.aspectRatio(), 1000.0);
        LocationPlanView none(0, 500, zones, QString());
        QVERIFY(none.isEmpty());
        QCOMPARE(none.heightForWidth(600), 0);
        QVERIFY(!none.zonesLayer());
        // NaN compares false with every number, so a check such as width <= 0 would let it
        // through. It has to count as empty too.
        LocationPlanView nan(std::nan(""), 500, zones, QString());
        QVERIFY(nan.isEmpty());

        QCOMPARE(wide.zoomView()->maxZoom(), 5.0);
        wide.resize(600, 300);
        // A zoom beyond the limit is held at 5 rather than refused. The view gets its size first,
        // so that the focus point (300, 150) is its centre.
        wide.zoomView()->setZoom(9, QPointF(300, 150));
        QCOMPARE(wide.zoomView()->zoom(), 5.0);
    }

    // The token goes out only when both the host and the scheme are the app's own: the last row
    // has the right host, but over plain http.
    void planBackgroundCarriesTheBearerOnTheOwnOrigin_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("bearer");
        QTest::newRow("own origin") << "https://acme.brisel.test/plan.png" << true;
        QTest::newRow("another host") << "https://elsewhere.example/plan.png" << false;
        QTest::newRow("plain http") << "http://acme.brisel.test/plan.png" << false;
    }
    void planBackgroundCarriesTheBearerOnTheOwnOrigin()
    {
        QFETCH(QString, url);
        QFETCH(bool, bearer);
        m_env->server->on("GET", QStringLiteral("/plan.png"),
                          KScript::raw(200, "image/png", kPng(Qt::blue, QSize(200, 100))));
        QWidget *holder = host(QSize(400, 200));
        auto *plan = new LocationPlanView(
            1000, 500, std::make_shared<const QList<LocationPlanZone>>(), url, holder);
        plan->resize(400, 200);
        plan->show();
        // Either end state will do, because a picture from another origin may fail to load; the
        // point is what was sent.
        QVERIFY(kWaitFor([&] {
            const KImage::State state = plan->background()->state();
            return state == KImage::State::Shown || state == KImage::State::Failed;
        }));
        const auto request = m_env->server->lastTo(QStringLiteral("/plan.png"));
        if (bearer) {
            QVERIFY(request);
            QCOMPARE(request->header("Authorization"), QByteArray("Bearer T"));
        } else {
            // No request at all is fine here. One that does arrive must not carry the header.
            QVERIFY(!request || !request->hasHeader("Authorization"));
        }
    }

    void failedBackgroundLeavesTheZonesOnTheGround()
    {
        m_env->server->on("GET", QStringLiteral("/gone.png"),
                          KScript::raw(404, "application/json", "{}"));
        QWidget *holder = host(QSize(400, 200));
        auto *plan =
            new LocationPlanView(1000, 500, std::make_shared<const QList<LocationPlanZone>>(),
                                 QStringLiteral("https://acme.brisel.test/gone.png"), holder);
        plan->resize(400, 200);
        plan->show();
        QVERIFY(kWaitFor([&] { return plan->background()->state() == KImage::State::Failed; }));
        kDrainEvents();
        const QImage shot = plan->grab().toImage();
        QWidget ground;
        ground.resize(plan->size());
        const QColor base = ground.grab().toImage().pixelColor(10, 10);
        // The middle of the plan shows the bare ground, so a failed background leaves no error
        // picture behind the zones.
        QVERIFY(near(shot.pixelColor(shot.width() / 2, shot.height() / 2), base, 1));
    }

    void zonesRepaintOnlyForAnotherList()
    {
        QWidget *holder = host(QSize(400, 200));
        auto zones = std::make_shared<const QList<LocationPlanZone>>(
            QList<LocationPlanZone>{LocationPlanZone::fromJson(
                kjson::parse(R"({"x":0,"y":0,"w":100,"h":50})")->as_object())});
        auto *plan = new LocationPlanView(1000, 500, zones, QString(), holder);
        int drawn = 0;
        // Set before the plan is shown, so that drawn counts from the first render and can be
        // compared with renders() at the end.
        plan->zonesLayer()->setPainter(
            [&drawn](QPainter &p, QSizeF size, double, const QList<LocationPlanZone> &list) {
                ++drawn;
                p.fillRect(QRectF(QPointF(), size / 2), QColor(0x0F, 0x76, 0x6E));
                Q_UNUSED(list);
            });
        plan->resize(400, 200);
        plan->show();
        kDrainEvents();
        plan->zonesLayer()->repaint();
        // Showing the plan may render more than once, so later counts are taken relative to this
        // one. renders() counts drawings of the zones, not paint events: a repaint with the same
        // list reuses the drawn result.
        const int first = plan->zonesLayer()->renders();
        QVERIFY(first >= 1);
        // The same shared pointer again, so nothing is drawn anew.
        plan->zonesLayer()->setZones(zones);
        plan->zonesLayer()->repaint();
        QCOMPARE(plan->zonesLayer()->renders(), first);
        // A copy with equal content still counts as another list, because the pointer is compared
        // and not the zones. Whoever changes zones must therefore pass a new list. The two
        // repaints after it cost one render.
        plan->zonesLayer()->setZones(std::make_shared<const QList<LocationPlanZone>>(*zones));
        plan->zonesLayer()->repaint();
        plan->zonesLayer()->repaint();
        QCOMPARE(plan->zonesLayer()->renders(), first + 1);
        QCOMPARE(drawn, first + 1);
    }

    void photoSheetOffersTwoSourcesAndDismissalGivesNothing()
    {
        QWidget *page = m_env->navigator->pageAt(0);
        bool done = false;
        // Starts with a value, so that an empty result at the end proves the picker returned
        // nothing and wasn't just never awaited.
        std::optional<QString> result = QStringLiteral("untouched");
        // The coroutine gets what it needs as parameters, not captures: parameters are copied into
        // its frame, whereas captures would be gone with the temporary lambda at the first
        // suspension.
        kDetach(
            [](QPointer<QWidget> from, bool *finished,
               std::optional<QString> *out) -> QCoro::Task<void> {
                QCoro::Task<std::optional<QString>> picking = v18pickPhoto(from);
                *out = co_await std::move(picking);
                *finished = true;
            }(page, &done, &result),
            QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));
        auto *camera =
            m_env->window->findChild<QAbstractButton *>(QStringLiteral("v18-photo-camera"));
        auto *gallery =
            m_env->window->findChild<QAbstractButton *>(QStringLiteral("v18-photo-gallery"));
        QVERIFY(camera && gallery);
        QCOMPARE(camera->accessibleName(), QStringLiteral("Camera"));
        QCOMPARE(gallery->accessibleName(), QStringLiteral("Gallery"));
        QVERIFY(KOverlayHost::optionsOf(camera)->dragHandle);
        QVERIFY(kUnnamedControls(m_env->overlays()->surfaceAt(0)).isEmpty());
        // Dismissing the sheet must finish the awaiting task with no value, and without an image
        // picker having been created on the page.
        QVERIFY(m_env->overlays()->dismissTop());
        QVERIFY(kWaitFor([&] { return done; }));
        QVERIFY(!result);
        QVERIFY(!page->findChild<KImagePicker *>());
    }

    void imagePageZoomsToSixTimes()
    {
        const QString path = QStringLiteral("/shot.png");
        m_env->server->on("GET", path,
                          KScript::raw(200, "image/png", kPng(Qt::red, QSize(300, 200))));
        v18openImage(m_env->navigator->pageAt(0),
                     QStringLiteral("https://acme.brisel.test/shot.png"), v18bearer(),
                     QStringLiteral("Layout da linha 2"));
        // The image page loads and opens asynchronously, so it is looked up only once it is on
        // top.
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        QWidget *page = m_env->top();
        QCOMPARE(page->objectName(), QStringLiteral("v18-image-page"));
        auto *zoom = page->findChild<KZoomImageView *>();
        QVERIFY(zoom);
        QCOMPARE(zoom->maxZoom(), 6.0);
        QCOMPARE(zoom->minZoom(), 1.0);
        // Asking for 10 ends at the page's limit of 6, one more than the plan allows.
        zoom->setZoom(10, QPointF(10, 10));
        QCOMPARE(zoom->zoom(), 6.0);
        auto *title = page->findChild<QLabel *>(QStringLiteral("v18-image-title"));
        QCOMPARE(title->text(), QStringLiteral("Layout da linha 2"));
        // Plain text keeps a title that contains tags from being rendered as markup, which QLabel
        // would otherwise detect and do by itself.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        auto *image = page->findChild<KImage *>();
        QVERIFY(kWaitFor([&] { return image->state() == KImage::State::Shown; }));
        QCOMPARE(m_env->server->lastTo(path)->header("Authorization"), QByteArray("Bearer T"));
        QVERIFY(kUnnamedControls(page).isEmpty());
    }
};

QTEST_MAIN(TstFieldViews)
#include "tst_field_views.moc"
