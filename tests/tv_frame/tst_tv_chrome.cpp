// The television kit's live dot, clock, avatar and painted frame, looked at in pictures.
#include "loopback_server.h"
#include "manual_clock.h"
#include "painted_region.h"
#include "test_support.h"

#include "core/media_cache.h"
#include "core/wall_clock.h"
#include "kits/tv_frame/check_page.h"
#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_rail.h"
#include "ui/kit/tabular.h"
#include "ui/theme/font_asset.h"
#include "ui/theme/motion.h"

#include <QDateTime>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QScreen>
#include <QStaticText>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <functional>

namespace {

/// Paints one item alone on white at scale 1, the item's origin at `origin`.
QImage picture(QGraphicsItem &item, QSize size, QPointF origin)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QGraphicsScene scene;
    scene.addItem(&item);
    item.setPos(origin);
    {
        QPainter painter(&image);
        scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)),
                     QRectF(QPointF(0, 0), QSizeF(size)));
    }
    scene.removeItem(&item);
    return image;
}

qint64 utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toMSecsSinceEpoch();
}

} // namespace

class TstTvChrome : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_server.mapHosts({"core.brisel.test"});
        kAwait(KCachedImage::clearDisk()); // photos of an earlier run would answer from disk
    }
    void init() { m_server.clearRequests(); }

    void liveDotPulses()
    {
        KManualClock clock;
        VaduPulse dot(true, 9, true);
        QCOMPARE(dot.haloSpread(), 0.0);
        clock.advance(std::chrono::milliseconds(700));
        QVERIFY(qFuzzyCompare(dot.haloSpread(), 4.0));
        QVERIFY(qFuzzyCompare(dot.haloOpacity(), 0.53 / 2));
        clock.advance(std::chrono::milliseconds(700)); // 1.4 s: full spread, faded out
        QVERIFY(qFuzzyCompare(dot.haloSpread(), 8.0));
        QVERIFY(qAbs(dot.haloOpacity()) < 1e-9);
        // Nothing around the dot until the pulse starts again at 2 s.
        for (int step = 0; step < 5; ++step) {
            clock.advance(std::chrono::milliseconds(100));
            QVERIFY(qAbs(dot.haloOpacity()) < 1e-9);
            const QImage shot = picture(dot, QSize(40, 40), QPointF(20, 20));
            QCOMPARE(shot.pixelColor(20 + 9, 20), QColor(Qt::white));
        }
        clock.advance(std::chrono::milliseconds(100)); // 2.0 s
        QCOMPARE(dot.phase(), 0.0);
        clock.advance(std::chrono::milliseconds(300));
        const QImage growing = picture(dot, QSize(40, 40), QPointF(20, 20));
        QVERIFY(growing.pixelColor(20 + 6, 20) != QColor(Qt::white)); // inside the halo
        QCOMPARE(growing.pixelColor(20, 20), QColor(0x1FD05F));

        VaduPulse off(false, 9, true);
        clock.advance(std::chrono::milliseconds(300));
        QCOMPARE(off.haloSpread(), 0.0);
        const QImage grey = picture(off, QSize(40, 40), QPointF(20, 20));
        QCOMPARE(grey.pixelColor(20, 20), QColor(0x94A3B8));
        QCOMPARE(grey.pixelColor(20 + 7, 20), QColor(Qt::white));
        QCOMPARE(clock.activeTimers(), 2); // the tick runs while off too
    }

    void liveDotDrawsAsOneFill_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("whole pixels") << 1.0 << QPointF(20, 20);
        QTest::newRow("between pixels") << 1.0 << QPointF(20.5, 19.25);
        QTest::newRow("0.75×") << 0.75 << QPointF(27.3, 26.6);
        QTest::newRow("1.5×") << 1.5 << QPointF(14.2, 13.9);
    }
    /// The halo's ring and the dot are laid down from layers kept per step, scale and place
    /// within the device pixel (one fill of the ring would go to Qt's thread pool): at every
    /// step of two pulses, here and at another place, the dot shows what filling the ring and
    /// the dot at once shows.
    void liveDotDrawsAsOneFill()
    {
        QFETCH(qreal, scale);
        QFETCH(QPointF, origin);
        KManualClock clock;
        VaduPulse dot(true, 9, true);
        const QSize size(int(std::ceil(44 * scale)), int(std::ceil(44 * scale)));
        QPointF at = origin;
        const auto draw = [&](const std::function<void(QPainter &)> &paint) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(scale, scale);
            painter.translate(at);
            paint(painter);
            return image;
        };
        int halos = 0;
        for (int tick = 0; tick < 80; ++tick) {
            at = tick % 2 ? origin + QPointF(1.37, 2.6) : origin;
            const QImage expected = draw([&](QPainter &painter) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                if (dot.haloShows()) {
                    ++halos;
                    QColor halo(0x1FD05F);
                    halo.setAlphaF(float(dot.haloOpacity()));
                    painter.setBrush(halo);
                    QPainterPath outer;
                    outer.addEllipse(QPointF(0, 0), 4.5 + dot.haloSpread(), 4.5 + dot.haloSpread());
                    QPainterPath inner;
                    inner.addEllipse(QPointF(0, 0), 4.5, 4.5);
                    painter.drawPath(outer.subtracted(inner));
                }
                painter.setBrush(QColor(0x1FD05F));
                painter.drawEllipse(QPointF(0, 0), 4.5, 4.5);
            });
            const QImage drawn =
                draw([&](QPainter &painter) { dot.paint(&painter, nullptr, nullptr); });
            QVERIFY2(drawn == expected, qPrintable(QString::number(tick)));
            if (tick % 2)
                clock.advance(std::chrono::milliseconds(100));
        }
        QVERIFY(halos > 40);
    }

    /// Icons, face rings and rows paint from kept pictures and in bands of device rows: here the
    /// pixels are those of their own fills, on the frame's two picture formats, at the frame's
    /// scales, at places within a device pixel and inside a card's rounded clip.
    void partsPaintWhatTheirFillsPaint_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<bool>("clipped");
        QTest::newRow("1920 wide")
            << QImage::Format_ARGB32_Premultiplied << 1.0 << QPointF(7, 5) << false;
        QTest::newRow("fractional place")
            << QImage::Format_ARGB32_Premultiplied << 1.0 << QPointF(12.37, 20.61) << false;
        QTest::newRow("in a card") << QImage::Format_RGB32 << 1.0 << QPointF(24, 240.406) << true;
        QTest::newRow("opaque picture")
            << QImage::Format_RGB32 << 1.0 << QPointF(3.5, 9.25) << false;
        QTest::newRow("420 wide") << QImage::Format_ARGB32_Premultiplied << 420.0 / 1280
                                  << QPointF(31.3, 17.9) << true;
        QTest::newRow("scaled up") << QImage::Format_RGB32 << 1.5 << QPointF(4.1, 2.7) << false;
    }
    void partsPaintWhatTheirFillsPaint()
    {
        QFETCH(QImage::Format, format);
        QFETCH(qreal, scale);
        QFETCH(QPointF, origin);
        QFETCH(bool, clipped);
        const QSize size(int(std::ceil(900 * scale)), int(std::ceil(500 * scale)));
        // A repaint of a few places only, as a second of a ticker paints (none: all of it).
        QRegion repaint;
        const auto draw = [&](const std::function<void(QPainter &)> &paint) {
            QImage image(size, format);
            image.fill(QColor(0xEE, 0xF3, 0xF8));
            if (!repaint.isEmpty())
                image.paintEngine()->setSystemClip(repaint);
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
            painter.scale(scale, scale);
            painter.translate(origin);
            if (clipped) {
                // As inside a block card, which clips its elements to its rounded shape.
                QPainterPath card;
                card.addRoundedRect(QRectF(2.3, 1.7, 640, 190), 12, 12);
                painter.setClipPath(card);
            }
            paint(painter);
            return image;
        };

        struct Icon {
            char32_t codepoint;
            qreal side;
            QColor color;
        };
        const Icon icons[] = {{0xF007, 13.7, QColor(0x5B, 0x6B, 0x82)},
                              {0xF2F2, 19, QColor(0x25, 0x63, 0xEB)},
                              {0xF071, 11.2, QColor(0xDC, 0x26, 0x26, 0x90)},
                              {0xF0CB, 18.9, QColor(0x18, 0x4B, 0x82)}};
        const auto iconBox = [](int i) { return QRectF(10 + 40.3 * i, 10.45, 24, 24); };
        const QImage iconsFilled = draw([&](QPainter &painter) {
            for (int i = 0; i < int(std::size(icons)); ++i)
                KFontAsset::paintGlyph(painter, QStringLiteral(":/icon-fonts/fa-solid-6.0.0.ttf"),
                                       icons[i].codepoint, iconBox(i), icons[i].side,
                                       icons[i].color);
        });
        // The first paint takes the pictures, the second shows them.
        for (int pass = 0; pass < 2; ++pass) {
            const QImage iconsShown = draw([&](QPainter &painter) {
                for (int i = 0; i < int(std::size(icons)); ++i)
                    VaduIcon{icons[i].codepoint}.paint(painter, iconBox(i), icons[i].side,
                                                       icons[i].color);
            });
            QVERIFY2(iconsShown == iconsFilled, qPrintable(QString::number(pass)));
        }

        V2Box face;
        face.radius = 10.3356;
        face.ringSpread = 2;
        face.ring = QColor(0x25, 0x63, 0xEB);
        face.fill = Qt::transparent;
        face.resize({22.6712, 22.6712});
        face.setPos(40.2, 60.7);
        const QImage ringStroked = draw([&](QPainter &painter) {
            painter.translate(face.pos());
            painter.setPen(QPen(*face.ring, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(-1, -1, 24.6712, 24.6712), 11.3356, 11.3356);
        });
        for (int pass = 0; pass < 2; ++pass) {
            const QImage ringShown = draw([&](QPainter &painter) {
                painter.translate(face.pos());
                face.paint(&painter, nullptr, nullptr);
            });
            QVERIFY2(ringShown == ringStroked, qPrintable(QString::number(pass)));
        }

        // Rows taller than the raster engine's band, with their gradient, accent and rule: wide
        // and narrow, the tints of the boards that stop short of the right edge, where the last
        // colour runs on, and one whose gradient reaches across.
        struct RowLook {
            QSizeF size;
            QColor from;
            qreal end;
            QPointF at;
        };
        const RowLook rows[] = {
            {{612.4, 131.37}, QColor(0xEA, 0xF3, 0xFF), -0.1, {20.3, 50.55}},
            {{1333.3, 97.61}, QColor(0xFF, 0xE0, 0xE0), -0.2, {11.45, 21.3}},
            {{287.9, 41.2}, QColor(0xE3, 0xEF, 0xFF), 0.2, {401.7, 300.35}},
            {{455.15, 60.9}, QColor(0xFF, 0xF6, 0xE5), 0.1, {60.05, 380.8}},
            {{530.6, 33.3}, QColor(0xFF, 0xF1, 0xF1), 1, {300.2, 12.9}},
        };
        // Whether the row paints as its fills do, without and then under small repainted places:
        // on the tint, past it, on both and across the cut; and under a repaint of the whole
        // picture, which tells the row the pixels it covers in part.
        const auto rowPaintsItsFills = [&](const RowLook &look) {
            V2Row::Config config;
            config.accent = QColor(0x25, 0x63, 0xEB);
            config.gradient = V2Box::Gradient{look.from, Qt::white, {-1, 0}, {look.end, 0}};
            V2Row row(config);
            row.resize(look.size);
            const QImage rowFilled = draw([&](QPainter &painter) {
                painter.translate(look.at);
                const QRectF box(QPointF(), look.size);
                painter.fillRect(box, Qt::white);
                QLinearGradient gradient(
                    QPointF(0, box.center().y()),
                    QPointF(box.width() * (look.end + 1) / 2, box.center().y()));
                gradient.setColorAt(0, look.from);
                gradient.setColorAt(1, Qt::white);
                painter.fillRect(box, gradient);
                painter.fillRect(QRectF(0, 0, 4, box.height()), QColor(0x25, 0x63, 0xEB));
                painter.fillRect(QRectF(0, box.height() - 1, box.width(), 1),
                                 QColor(0xED, 0xF2, 0xF7));
            });
            const QImage rowShown = draw([&](QPainter &painter) {
                painter.translate(look.at);
                row.paint(&painter, nullptr, nullptr);
            });
            return rowShown == rowFilled;
        };
        const QList<QRegion> places{QRegion(),
                                    QRegion(40, 60, 30, 20),
                                    QRegion(500, 90, 60, 25),
                                    QRegion(40, 60, 30, 20) + QRegion(500, 90, 60, 25),
                                    QRegion(250, 40, 200, 150),
                                    QRegion(0, 0, 900, 500)};
        for (const QRegion &place : places) {
            repaint = QTransform::fromScale(scale, scale).map(place);
            for (const RowLook &look : rows)
                QVERIFY2(rowPaintsItsFills(look), qPrintable(QString::number(look.size.width())));
        }
        repaint = QRegion();

        // Glows too small for a shadow's patch (a status bar's, a dot's) paint their widening
        // layers from kept pictures, each made in bands of device rows: the pixels of the
        // layers filled straight over the board.
        struct Glow {
            QSizeF size;
            qreal radius;
            V2Box::Shadow shadow;
            QPointF at;
        };
        const Glow glows[] = {
            {{7, 44}, 3.5, {QColor(0x22, 0xC5, 0x5E, 82), {0, 0}, 12}, {300.3, 20.7}},
            {{5, 40}, 2.5, {QColor(0xF5, 0x9E, 0x0B, 82), {0, 0}, 12}, {330.45, 15.15}},
            {{10, 10}, 5, {QColor(0x25, 0x63, 0xEB, 77), {0, 0}, 10}, {360.55, 60.2}},
            {{9, 9}, 4.5, {QColor(0x1F, 0xD0, 0x5F, 79), {0, 2}, 8}, {390.1, 80.9}},
        };
        const QImage glowsFilled = draw([&](QPainter &painter) {
            for (const Glow &glow : glows) {
                painter.save();
                painter.translate(glow.at);
                QColor layer = glow.shadow.color;
                layer.setAlphaF(glow.shadow.color.alphaF() / 6 * 1.6f);
                painter.setPen(Qt::NoPen);
                painter.setBrush(layer);
                for (int i = 0; i < 6; ++i) {
                    const qreal grow = glow.shadow.blur * (i + 1) / 6 / 2;
                    painter.drawRoundedRect(QRectF(QPointF(), glow.size)
                                                .translated(glow.shadow.offset)
                                                .adjusted(-grow, -grow, grow, grow),
                                            glow.radius + grow, glow.radius + grow);
                }
                painter.restore();
            }
        });
        for (int pass = 0; pass < 2; ++pass) {
            const QImage glowsShown = draw([&](QPainter &painter) {
                for (const Glow &glow : glows) {
                    V2Box box;
                    box.fill = Qt::transparent;
                    box.radius = glow.radius;
                    box.shadow = glow.shadow;
                    box.resize(glow.size);
                    painter.save();
                    painter.translate(glow.at);
                    box.paint(&painter, nullptr, nullptr);
                    painter.restore();
                }
            });
            QVERIFY2(glowsShown == glowsFilled, qPrintable(QString::number(pass)));
        }
    }

    void liveDotRepaintsOnlyWhileItsHaloShows()
    {
        // Once a pulse's halo has faded, nothing of the dot changes until the next pulse
        // starts: those ticks repaint nothing, the others repaint the dot.
        KManualClock clock;
        QGraphicsScene scene(-20, -20, 40, 40);
        auto *dot = new VaduPulse(true, 9, true);
        scene.addItem(dot);
        QGraphicsView view(&scene);
        view.resize(60, 60);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        int changes = 0;
        connect(&scene, &QGraphicsScene::changed, &scene, [&changes] { ++changes; });
        kDrainEvents();
        for (int step = 1; step <= 40; ++step) {
            const bool before = dot->haloShows();
            changes = 0;
            clock.advance(std::chrono::milliseconds(100));
            kDrainEvents();
            const bool after = dot->haloShows();
            // The halo shows from the first tick of a pulse to its fourteenth (1.4 s).
            QCOMPARE(after, step % 20 >= 1 && step % 20 <= 13);
            QCOMPARE(changes > 0, before || after);
        }
    }

    void clockTexts()
    {
        const qint64 at = utc("2025-03-03T15:00:05Z");
        QCOMPARE(VaduClock::timeText(at, 0), QStringLiteral("00:00:05"));
        QCOMPARE(VaduClock::dateText(at, 0, QStringLiteral("jp")),
                 QStringLiteral("2025/03/04 (火) JST"));
        QCOMPARE(VaduClock::timeText(at, -60000), QStringLiteral("23:59:05"));
        QCOMPARE(VaduClock::dateText(at, -60000, QStringLiteral("jp")),
                 QStringLiteral("2025/03/03 (月) JST"));
        const qint64 monday = utc("2025-03-03T03:00:00Z");
        QCOMPARE(VaduClock::dateText(monday, 0, QStringLiteral("pt")),
                 QStringLiteral("2025/03/03 (seg) JST"));
        QCOMPARE(VaduClock::dateText(monday, 0, QStringLiteral("es")),
                 QStringLiteral("2025/03/03 (Mon) JST"));
        QCOMPARE(VaduClock::dateText(monday, 0, QStringLiteral("tl")),
                 QStringLiteral("2025/03/03 (Lun) JST"));
        const qint64 sunday = utc("2025-03-09T03:00:00Z");
        QCOMPARE(VaduClock::dateText(sunday, 0, QStringLiteral("pt")),
                 QStringLiteral("2025/03/09 (dom) JST"));
        // The time line is figured from the milliseconds: the last millisecond of a day, and
        // instants before 1970 (a server clock far behind), read as the calendar reads them.
        QCOMPARE(VaduClock::timeText(utc("2025-03-03T14:59:59.999Z"), 0),
                 QStringLiteral("23:59:59"));
        QCOMPARE(VaduClock::timeText(utc("1969-12-31T14:59:59.500Z"), 0),
                 QStringLiteral("23:59:59"));
        QCOMPARE(VaduClock::timeText(0, -86'400'000LL * 400 - 1), QStringLiteral("08:59:59"));
    }

    void aClockTickShowsWhatAFreshPaintShows()
    {
        // A second's tick repaints the time line, and the date line too when the day turns
        // (midnight in Japan): after each tick the window shows what painting it whole shows.
        using namespace std::chrono_literals;
        KManualClock clock;
        KWallClock::standAt(utc("2027-01-01T14:59:58Z"));
        QGraphicsScene scene(0, 0, 320, 90);
        scene.setBackgroundBrush(QColor(0x10264C));
        auto *header = new VaduClock(0, QStringLiteral("en"), 28);
        header->setPos(10.5, 6.25);
        scene.addItem(header);
        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(320, 90);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        kDrainEvents();
        const auto shot = [&view] {
            return view.screen()
                ->grabWindow(view.winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const auto dateRows = [&](const QImage &image) {
            const QRect box = view.mapFromScene(header->mapToScene(header->boundingRect()))
                                  .boundingRect()
                                  .adjusted(0, 28 + 2, 0, 0);
            return image.copy(box);
        };
        QImage shown = shot();
        for (const char *now : {"23:59:59", "00:00:00", "00:00:01"}) {
            clock.advance(1s);
            kDrainEvents();
            QCOMPARE(VaduClock::timeText(KWallClock::nowMs(), 0), QString::fromLatin1(now));
            const QImage ticked = shot();
            QVERIFY(ticked != shown);
            // The date line changed with the day only.
            QCOMPARE(dateRows(ticked) != dateRows(shown), QByteArray(now) == "00:00:00");
            view.viewport()->repaint();
            kDrainEvents();
            QCOMPARE(shot(), ticked);
            shown = ticked;
        }
        KWallClock::standAt(0);
    }

    void aClockSecondRepaintsTheFiguresThatChanged_data()
    {
        QTest::addColumn<qreal>("size");
        for (const qreal size : {20.0, 24.0, 26.0, 28.0, 32.0})
            QTest::addRow("%g px", size) << size;
    }
    void aClockSecondRepaintsTheFiguresThatChanged()
    {
        // The time line stands in tabular figures, so it keeps its width: each tick repaints the
        // glyphs of the figures that turned (and what their ink reaches), never the figures
        // before them; after each tick the window shows what painting it whole shows. Every
        // paint until the next tick shows the instant of the last one, so that a repaint in
        // between shows the same second.
        using namespace std::chrono_literals;
        QFETCH(qreal, size);
        KManualClock clock;
        const auto systemClock = qScopeGuard([] { KWallClock::standAt(0); });
        // 12:34:50 in Japan, nine hours on.
        KWallClock::standAt(utc("2027-01-01T03:34:50Z"));
        QGraphicsScene scene(0, 0, 320, 90);
        scene.setBackgroundBrush(QColor(0x10264C));
        auto *header = new VaduClock(0, QStringLiteral("en"), size);
        header->setPos(10.5, 6.25);
        scene.addItem(header);
        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(320, 90);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The first tick repaints the whole clock.
        clock.advance(1s);
        kDrainEvents();
        const QRect line =
            view.mapFromScene(
                    header->mapToScene(QRectF(0, 0, header->boundingRect().width(), size)))
                .boundingRect();
        const QFontMetricsF metrics(vaduFont(size, 900));
        const auto shot = [&view] { return view.grab().toImage(); };
        // The first row of the date's ink, below the time line: a second within the day leaves
        // the date's pixels alone, and so never draws its glyphs.
        int dateInk = -1;
        {
            const QImage image = shot();
            const QRect clockBox =
                view.mapFromScene(header->mapToScene(header->boundingRect())).boundingRect();
            const QRgb background = QColor(0x10264C).rgb();
            for (int y = line.bottom() + 1; y <= clockBox.bottom() && dateInk < 0; ++y) {
                for (int x = clockBox.left(); x <= clockBox.right(); ++x) {
                    if (image.pixel(x, y) != background) {
                        dateInk = y;
                        break;
                    }
                }
            }
        }
        QVERIFY(dateInk > line.bottom());
        KPaintedRegion painted(view.viewport());
        for (int second = 0; second < 75; ++second) {
            const QString from = VaduClock::timeText(KWallClock::nowMs(), 0);
            painted.region = QRegion();
            clock.advance(1s);
            kDrainEvents();
            const QString to = VaduClock::timeText(KWallClock::nowMs(), 0);
            const QRect region = painted.region.boundingRect();
            QVERIFY2(!region.isEmpty() && line.adjusted(-3, -3, 3, 3).contains(region),
                     qPrintable(to));
            QVERIFY2(region.bottom() < dateInk, qPrintable(to));
            qsizetype first = 0;
            while (from[first] == to[first])
                ++first;
            // The cells before the first figure that turned stay, the few pixels about its ink
            // that a repaint takes aside; a second that turns the last figure alone repaints
            // about one cell.
            const qreal cell = kTabularDigitCell(metrics);
            const qreal firstCell = line.left() + line.width() - kTabularAdvance(metrics, to) +
                                    kTabularAdvance(metrics, to.left(first));
            QVERIFY2(region.left() >= firstCell - 8, qPrintable(to));
            if (first == 7)
                QVERIFY2(region.width() <= cell + 16, qPrintable(to));
            const QImage ticked = shot();
            view.viewport()->repaint();
            QCOMPARE(shot(), ticked);
        }
        const QImage ticked = shot();
        // Ten seconds on without a tick: a whole repaint still shows the ticked second.
        KWallClock::standAt(KWallClock::nowMs() + 10'000);
        view.viewport()->repaint();
        QCOMPARE(shot(), ticked);
    }

    void clockTimeDrawsAsItsTextDrawn_data()
    {
        QTest::addColumn<qreal>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("28 px, whole pixels") << 28.0 << 1.0 << QPointF(10, 6);
        QTest::newRow("28 px, between pixels") << 28.0 << 1.0 << QPointF(10.5, 6.25);
        QTest::newRow("28.8 px (1920 wide)") << 28.8 << 1.0 << QPointF(3.37, 2.61);
        QTest::newRow("24.48 px (1440 wide)") << 24.48 << 1.0 << QPointF(7.9, 3.3);
        QTest::newRow("18.4 px at 0.75×") << 18.4 << 0.75 << QPointF(5.21, 4.5);
        QTest::newRow("28.8 px at 1.5×") << 28.8 << 1.5 << QPointF(2.5, 2.25);
    }
    /// The time line is drawn in tabular figures from glyphs kept for its font, each second
    /// placing its figures' glyphs where drawing its text with tabular figures puts them: the
    /// same pixels whatever the figures, the size, the painter's scale or the place between
    /// pixels, the first time and from what was kept.
    void clockTimeDrawsAsItsTextDrawn()
    {
        QFETCH(qreal, size);
        QFETCH(qreal, scale);
        QFETCH(QPointF, origin);
        const auto walk = qScopeGuard([] { KWallClock::standAt(0); });
        // Midnight of 2027-01-01 in Japan.
        const qint64 midnight = utc("2026-12-31T15:00:00Z");
        const QSize frame(int(std::ceil(260 * scale)), int(std::ceil(70 * scale)));
        const auto draw = [&](const std::function<void(QPainter &)> &paint) {
            QImage image(frame, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(0x10264C));
            QPainter painter(&image);
            painter.scale(scale, scale);
            painter.translate(origin);
            paint(painter);
            return image;
        };
        for (const char *time : {"00:00:00", "01:23:45", "06:07:08", "09:19:29", "10:58:37",
                                 "11:11:11", "14:40:04", "17:38:49", "20:10:11", "23:59:59"}) {
            const QTime at =
                QTime::fromString(QString::fromLatin1(time), QStringLiteral("hh:mm:ss"));
            KWallClock::standAt(midnight + qint64(at.msecsSinceStartOfDay()));
            VaduClock clock(0, QStringLiteral("en"), size);
            QCOMPARE(VaduClock::timeText(KWallClock::nowMs(), 0), QString::fromLatin1(time));
            const qreal width = clock.boundingRect().width();
            // The time line's text drawn anew in tabular figures, character by character.
            const QImage expected = draw([&](QPainter &painter) {
                painter.setRenderHint(QPainter::TextAntialiasing);
                painter.setFont(vaduFont(size, 900));
                painter.setPen(Qt::white);
                kDrawTabular(painter, QRectF(0, 0, width, size), Qt::AlignRight | Qt::AlignVCenter,
                             QString::fromLatin1(time));
                const QFont dateFont = vaduFont(10.5);
                QStaticText date(VaduClock::dateText(KWallClock::nowMs(), 0, QStringLiteral("en")));
                date.setTextFormat(Qt::PlainText);
                date.prepare(QTransform(), dateFont);
                painter.setFont(dateFont);
                painter.setPen(clock.dateColor());
                painter.drawStaticText(QPointF(width - date.size().width(), size), date);
            });
            for (int round = 0; round < 2; ++round) {
                const QImage drawn =
                    draw([&](QPainter &painter) { clock.paint(&painter, nullptr, nullptr); });
                QVERIFY2(drawn == expected, time);
            }
        }
    }

    void avatarContents()
    {
        vaduSetBaseUrl(QStringLiteral("https://core.brisel.test"));
        const kjson::Object lower = {{"name", "ana"}};
        VaduAvatar a(&lower, 40);
        QCOMPARE(a.content(), VaduAvatar::Content::Initial);
        QCOMPARE(a.letter(), QStringLiteral("a"));
        QCOMPARE(a.toolTip(), QStringLiteral("ana"));

        const kjson::Object onlyInitial = {{"initial", "K"}};
        QCOMPARE(VaduAvatar(&onlyInitial, 40).content(), VaduAvatar::Content::PersonIcon);

        VaduAvatar nobody(nullptr, 40);
        QCOMPARE(nobody.content(), VaduAvatar::Content::PersonIcon);
        const QImage empty = picture(nobody, QSize(44, 44), QPointF(2, 2));
        QCOMPARE(empty.pixelColor(2 + 6, 2 + 20), QColor(0xF1F5F9));  // fill, left of the icon
        QCOMPARE(empty.pixelColor(2 + 1, 2 + 20), QColor(Qt::white)); // border

        // Two faces of one size in one place each show their own letter, again and again.
        const kjson::Object other = {{"name", "Wu"}};
        VaduAvatar w(&other, 40);
        const QImage first = picture(a, QSize(44, 44), QPointF(2, 2));
        const QImage second = picture(w, QSize(44, 44), QPointF(2, 2));
        QVERIFY(first != second);
        QCOMPARE(picture(a, QSize(44, 44), QPointF(2, 2)), first);
        QCOMPARE(picture(w, QSize(44, 44), QPointF(2, 2)), second);

        QCOMPARE(VaduAvatar::firstGrapheme(QStringLiteral("e\u0301lan")),
                 QStringLiteral("e\u0301"));
        QCOMPARE(VaduAvatar::firstGrapheme(QStringLiteral("\U0001F600 x")),
                 QStringLiteral("\U0001F600"));

        // An icon with a background wins over a photo and is drawn white.
        const kjson::Object withPhoto = {{"name", "Ana"}, {"photo", "/p/ana.png"}};
        VaduAvatar::Options options;
        options.icon = VaduIcon{0xF0D1};
        options.background = QColor(0x1468E8);
        VaduAvatar tinted(&withPhoto, 40, options);
        QCOMPARE(tinted.content(), VaduAvatar::Content::Icon);
        const QImage icon = picture(tinted, QSize(44, 44), QPointF(2, 2));
        QSet<QRgb> colours;
        for (int x = 12; x < 32; ++x)
            colours.insert(icon.pixel(x, 22));
        QVERIFY(colours.contains(QColor(Qt::white).rgb()));
        QVERIFY(colours.contains(QColor(0x1468E8).rgb()));
        QVERIFY(m_server.requestsTo(QStringLiteral("/p/ana.png")).isEmpty());
    }

    void avatarPhotoWithoutCredentials()
    {
        m_server.on("GET", "/p/photo.png",
                    KScript::raw(200, "image/png", kPng(QColor(0xFF0000), QSize(200, 200))));
        vaduSetBaseUrl(QStringLiteral("https://core.brisel.test"));
        const kjson::Object person = {{"name", "Rui"}, {"photo", "/p/photo.png"}};
        VaduAvatar avatar(&person, 36);
        QCOMPARE(avatar.content(), VaduAvatar::Content::Photo);
        QCOMPARE(avatar.photoUrl(), QStringLiteral("https://core.brisel.test/p/photo.png"));
        QCOMPARE(avatar.photoWidth(), 72);
        // Faces are drawn from pictures kept per look: the initial while the photo loads, then
        // the photo in the same place.
        const QImage waiting = picture(avatar, QSize(40, 40), QPointF(2, 2));
        QCOMPARE_NE(waiting.pixelColor(20, 20), QColor(0xFF0000));
        QVERIFY(kWaitFor([&] { return avatar.hasPhoto(); }));
        const QList<KLocalHttpRequest> requests =
            m_server.requestsTo(QStringLiteral("/p/photo.png"));
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests[0].header("Authorization").isEmpty());
        const QImage shot = picture(avatar, QSize(40, 40), QPointF(2, 2));
        QCOMPARE(shot.pixelColor(20, 20), QColor(0xFF0000));

        // A photo that fails shows the initial.
        m_server.on("GET", "/p/missing.png", KScript::raw(404, "text/plain", "no"));
        const kjson::Object broken = {{"name", "Zé"}, {"photo", "/p/missing.png"}};
        VaduAvatar fallback(&broken, 36);
        QSignalSpy settled(&fallback, &VaduAvatar::photoSettled);
        QVERIFY(kWaitFor([&] { return settled.count() == 1; }));
        QVERIFY(!fallback.hasPhoto());
        QCOMPARE(fallback.letter(), QStringLiteral("Z"));
    }

    // The frame lays its colour down in bands of its own and not over the viewport's fill: what
    // shows is what a plain view of the same scene, colour and transform paints, at a scaled
    // size, at full size and at sizes that are no multiple of a band.
    void frameBackgroundIsWhatAPlainViewPaints_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("scaled down") << QSize(640, 400);
        QTest::newRow("odd, scaled") << QSize(1013, 587);
        QTest::newRow("full HD") << QSize(1920, 1080);
        QTest::newRow("odd, unscaled") << QSize(1441, 901);
    }
    void frameBackgroundIsWhatAPlainViewPaints()
    {
        QFETCH(QSize, size);
        VaduFrame frame;
        frame.setBackground(QColor(0xFF, 0xF0, 0xE0));
        frame.setBuilder([](QGraphicsWidget *root, const VaduMetrics &m) {
            auto *box = new QGraphicsRectItem(QRectF(m.w * 0.3, m.h * 0.3, m.w * 0.25, 33.3), root);
            box->setBrush(QColor(0x20, 0x40, 0x80));
            box->setPen(Qt::NoPen);
        });
        frame.resize(size);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.flush();
        kDrainEvents();

        QGraphicsView plain(frame.scene());
        plain.setFrameShape(QFrame::NoFrame);
        plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        plain.setRenderHints(frame.renderHints());
        plain.setAlignment(frame.alignment());
        plain.setBackgroundBrush(frame.backgroundBrush());
        plain.setTransform(frame.transform());
        plain.resize(size);
        plain.setSceneRect(frame.sceneRect());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        kDrainEvents();
        const QImage shown =
            frame.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage expected =
            plain.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown.size(), expected.size());
        QCOMPARE(shown, expected);
        QCOMPARE(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(0xFF, 0xF0, 0xE0));
    }

    void frameScalesAndTakesRemoteKeys()
    {
        VaduFrame frame;
        frame.resize(640, 400);
        QList<VaduKey> keys;
        frame.setRemoteKey([&](VaduKey key) {
            keys.append(key);
            return true;
        });
        int builds = 0;
        QSizeF built;
        frame.setBuilder([&](QGraphicsWidget *root, const VaduMetrics &m) {
            ++builds;
            built = QSizeF(m.w, m.h);
            auto *edit = new QLineEdit;
            edit->setObjectName(QStringLiteral("field"));
            auto *proxy = new QGraphicsProxyWidget(root);
            proxy->setWidget(edit);
        });
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(kWaitFor([&] { return builds >= 1; }));
        kDrainEvents();
        QCOMPARE(builds, 1); // the builder and the first resize made one build
        QCOMPARE(built, QSizeF(1280, 800));
        QCOMPARE(frame.scale(), 0.5);
        frame.rebuild();
        frame.rebuild();
        kDrainEvents();
        QCOMPARE(builds, 2);

        frame.setFocus();
        QTest::keyClick(&frame, Qt::Key_Right);
        QTest::keyClick(&frame, Qt::Key_Space);
        QCOMPARE(keys, (QList<VaduKey>{VaduKey::right, VaduKey::ok}));
        // Focus in a writable field: arrows and Space edit it.
        auto *edit = frame.findChild<QLineEdit *>(QStringLiteral("field"));
        if (!edit) {
            const QList<QGraphicsItem *> items = frame.scene()->items();
            for (QGraphicsItem *item : items) {
                if (auto *proxy = qgraphicsitem_cast<QGraphicsProxyWidget *>(item))
                    edit = qobject_cast<QLineEdit *>(proxy->widget());
            }
        }
        QVERIFY(edit);
        edit->setText(QStringLiteral("ab"));
        edit->setFocus();
        frame.scene()->setFocusItem(edit->graphicsProxyWidget());
        QVERIFY(vaduEditingText(frame.scene()));
        QTest::keyClick(&frame, Qt::Key_Left);
        QTest::keyClick(&frame, Qt::Key_Space);
        QCOMPARE(keys.size(), 2);
        QCOMPARE(edit->text(), QStringLiteral("a b"));
        edit->setReadOnly(true);
        QVERIFY(!vaduEditingText(frame.scene()));
    }

    void railLooks()
    {
        KMotion::setFactor(0);
        VaduProgress progress;
        progress.setValue(0.5);
        TvRail::Config config;
        config.items = {{"a", "Map", "map", ""}, {"b", "Tasks", "list-checks", ""}};
        config.selected = 0;
        config.cursor = 0;
        config.progress = &progress;
        config.width = 96;
        TvRail rail(config, 300);
        const int left = 5;
        const int top = 8;
        const QColor accent(0x1468E8);
        const auto columnHas = [](const QImage &image, int x, const QColor &colour) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y) == colour)
                    return true;
            }
            return false;
        };
        // Cursor on the selected entry: fill, outline and frame, accent bar, progress bar.
        const QImage both = picture(rail, QSize(100, 300), QPointF(0, 0));
        QCOMPARE(both.pixelColor(left + 43, top + 2), accent);
        QCOMPARE(both.pixelColor(left + 75, top + 15), QColor(0xE8F1FF));
        QCOMPARE(both.pixelColor(left + 1, top + 30), accent);
        QVERIFY(columnHas(both, left + 10, accent));
        QVERIFY(columnHas(both, left + 70, QColor(0xDCE8FA)));
        // No cursor: no frame; the selected look stays.
        rail.setSelection(0, std::nullopt);
        const QImage selected = picture(rail, QSize(100, 300), QPointF(0, 0));
        QCOMPARE(selected.pixelColor(left + 43, top + 2), QColor(0xE8F1FF));
        QCOMPARE(selected.pixelColor(left + 1, top + 30), accent);
        // The progress bar follows its value without a rebuild.
        progress.setValue(1.0);
        const QImage full = picture(rail, QSize(100, 300), QPointF(0, 0));
        QVERIFY(!columnHas(full, left + 70, QColor(0xDCE8FA)));
        QVERIFY(columnHas(full, left + 70, accent));
        // Moving the selection moves the bar and the fill.
        rail.setSelection(1, std::nullopt);
        const QImage moved = picture(rail, QSize(100, 300), QPointF(0, 0));
        QCOMPARE(moved.pixelColor(left + 75, top + 15), QColor(Qt::white));
        QCOMPARE(moved.pixelColor(left + 1, top + 30), QColor(Qt::white));
        // A rail shorter than its entries shows them cut at its foot; the accent and the bar of
        // the second entry, below it, stay out of the picture.
        TvRail shortRail(config, 40);
        shortRail.setSelection(1, std::nullopt);
        const QImage cut = picture(shortRail, QSize(100, 300), QPointF(0, 0));
        for (int y = 41; y < 300; ++y) {
            for (int x = 0; x < 100; ++x)
                QCOMPARE(cut.pixelColor(x, y), QColor(Qt::white));
        }

        // Taps give the entry's index.
        int tapped = -1;
        config.onSelect = [&](int index) { tapped = index; };
        QGraphicsScene scene;
        auto *tappable = new TvRail(config, 300);
        scene.addItem(tappable);
        QGraphicsView view(&scene);
        view.resize(120, 320);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QGraphicsItem *second = nullptr;
        for (QGraphicsItem *item : tappable->childItems()) {
            if (auto *object = item->toGraphicsObject();
                object && object->objectName() == u"tv-rail-b")
                second = item;
        }
        QVERIFY(second);
        const QPoint at = view.mapFromScene(second->mapToScene(second->boundingRect().center()));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(tapped, 1);
    }

    void railBarRepaintLeavesTheFullPicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPointF>("place");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        const QSize wide(960, 640);
        const QPointF place(12.3, 80.7);
        QTest::newRow("half the bar") << wide << place << 0.25 << 0.75;
        QTest::newRow("a second of a minute") << wide << place << 0.5 << 0.5 + 1.0 / 60;
        QTest::newRow("a second of an hour") << wide << place << 0.5 << 0.5 + 1.0 / 3600;
        QTest::newRow("from nothing") << wide << place << 0.0 << 0.02;
        QTest::newRow("narrower than its ends") << wide << place << 0.01 << 0.04;
        QTest::newRow("to the end") << wide << place << 0.97 << 1.0;
        QTest::newRow("back to nothing") << wide << place << 0.6 << 0.0;
        QTest::newRow("back a little") << wide << place << 0.6 << 0.55;
        // A narrow window draws the rail at a third of its size: its right border, laid on
        // whole device pixels, takes the pixel column left of where the rail's own edge falls,
        // which the repaint of the fill's end reaches.
        const QSize narrow(420, 860);
        QTest::newRow("narrow, to the end") << narrow << QPointF(12, 80) << 0.97 << 1.0;
        QTest::newRow("narrow, back from the end") << narrow << QPointF(12, 80) << 1.0 << 0.9;
        QTest::newRow("narrow, a second before the end")
            << narrow << QPointF(12.1, 80.9) << 1.0 - 2.0 / 60 << 1.0 - 1.0 / 60;
        QTest::newRow("narrow, back to nothing") << narrow << QPointF(12, 80) << 1.0 << 0.0;
        QTest::newRow("narrow, inside") << narrow << QPointF(12, 80) << 0.25 << 0.75;
    }
    void railBarRepaintLeavesTheFullPicture()
    {
        // The rail in a scaled frame placed off the window's corner: a repaint of its progress
        // bar alone (which draws no entry's icon or label, and repaints only where the fill's
        // end moved) leaves the same pixels as painting the whole frame again.
        QFETCH(QSize, size);
        QFETCH(QPointF, place);
        QFETCH(double, from);
        QFETCH(double, to);
        KMotion::setFactor(0);
        VaduProgress progress;
        progress.setValue(from);
        QWidget window;
        window.resize(QSize(1000, 700).expandedTo(size + QSize(40, 40)));
        VaduFrame frame(&window);
        frame.setGeometry(QRect(QPoint(37, 23), size));
        frame.setBuilder([&progress, place](QGraphicsWidget *root, const VaduMetrics &) {
            TvRail::Config config;
            config.items = {{"a", "Map", "map", "FENLO"}, {"b", "Tasks", "list-checks", ""}};
            config.selected = 1;
            config.progress = &progress;
            config.width = 96;
            auto *rail = new TvRail(config, 600, root);
            rail->setPos(place);
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        frame.flush();
        kDrainEvents();
        const auto shot = [&window] {
            return window.screen()
                ->grabWindow(window.winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage before = shot();
        progress.setValue(to);
        kDrainEvents();
        const QImage afterBar = shot();
        if (std::abs(to - from) > 0.01)
            QVERIFY(afterBar != before);
        frame.viewport()->repaint();
        kDrainEvents();
        QCOMPARE(shot(), afterBar);
    }

    void railEntriesLookAsUnderAClippingRail_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("half scale") << QSize(960, 640);
        QTest::newRow("a narrow window") << QSize(420, 860);
    }
    void railEntriesLookAsUnderAClippingRail()
    {
        QFETCH(QSize, size);
        // A rail whose entries fit does not clip them; in a scaled frame its icons and the
        // cursor frame still look as a rail too short for its entries (which clips them) draws
        // them.
        KMotion::setFactor(0);
        VaduProgress progress;
        progress.setValue(0.4);
        QWidget window;
        window.resize(1000, 700);
        VaduFrame frame(&window);
        frame.setGeometry(QRect(QPoint(37, 23), size));
        QList<TvRail *> rails;
        frame.setBuilder([&progress, &rails](QGraphicsWidget *root, const VaduMetrics &) {
            rails.clear();
            TvRail::Config config;
            config.items = {{"a", "Map", "map", "FENLO"}, {"b", "Tasks", "list-checks", ""}};
            config.selected = 0;
            config.cursor = 0;
            config.progress = &progress;
            config.width = 96;
            for (const auto &[x, height] : {std::pair{12.3, 600.0}, std::pair{212.3, 120.0}}) {
                auto *rail = new TvRail(config, height, root);
                rail->setPos(x, 80.7);
                rails << rail;
            }
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        frame.flush();
        kDrainEvents();
        QCOMPARE(rails.size(), 2);
        QVERIFY(!(rails[0]->flags() & QGraphicsItem::ItemClipsChildrenToShape));
        QVERIFY(rails[1]->flags() & QGraphicsItem::ItemClipsChildrenToShape);
        // The first entry, above the short rail's foot, in each rail.
        const auto place = [&frame](const TvRail *rail) {
            return frame.mapFromScene(rail->mapRectToScene(QRectF(0, 0, 96, 100))).boundingRect();
        };
        // The short rail moved a whole number of device pixels from the other.
        const qreal scale = frame.viewportTransform().m11();
        QVERIFY(scale < 1);
        rails[1]->setX(rails[0]->x() + 200 / scale);
        frame.viewport()->repaint();
        kDrainEvents();
        const QImage shot =
            frame.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect a = place(rails[0]);
        const QRect b = place(rails[1]);
        QCOMPARE(a.size(), b.size());
        QCOMPARE(shot.copy(b), shot.copy(a));
    }

    void checkPagePictures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow") << QSize(420, 860);
        QTest::newRow("wide") << QSize(1440, 900);
    }
    void checkPagePictures()
    {
        QFETCH(QSize, size);
        VaduCheckPage page;
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(kWaitFor([&] { return page.frame()->buildCount() >= 1; }));
        page.frame()->flush();
        const QImage shot = page.frame()->grab().toImage();
        QVERIFY(!shot.isNull());
        // The rail is white on the frame's ground, at the frame's scale.
        const qreal s = page.frame()->scale();
        const QPoint inRail(int((20 + 8) * s), int(page.frame()->height() * 0.95));
        QCOMPARE(shot.pixelColor(inRail), QColor(Qt::white));
        auto *rail = page.frame()->scene()->items().isEmpty() ? nullptr : page.frame()->root();
        QVERIFY(rail);
    }

private:
    KTestRoot m_root;
    KLoopbackServer m_server;
};

QTEST_MAIN(TstTvChrome)
#include "tst_tv_chrome.moc"
