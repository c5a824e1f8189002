// The overlay cards' shared look: initials, sizes from the screen width, the help-call tones and
// their icon names, the timed bar, the avatar with and without its photo, cut text.
#include "../support/screen_test_env.h"
#include "overlay_test_support.h"

#include "kits/tv_overlays/overlay_palette.h"
#include "kits/tv_overlays/tv_overlays.h"
#include "ui/theme/motion.h"

#include <QTest>

namespace {

/// Pixels of `image` close to `color` (within a small distance per channel).
int pixelsOf(const QImage &image, const QColor &color, int tolerance = 40)
{
    // A pixel counts when it is nearly opaque and each channel differs by less than the tolerance:
    // with the default 40, a red of 220 accepts 181 and above.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && std::abs(c.red() - color.red()) < tolerance &&
                std::abs(c.green() - color.green()) < tolerance &&
                std::abs(c.blue() - color.blue()) < tolerance)
                ++count;
        }
    return count;
}

// Paints the avatar at the origin of a square image of its own size, so image coordinates are
// avatar coordinates.
QImage paintAvatar(const VudAvatar &avatar)
{
    QImage image(int(avatar.size), int(avatar.size), QImage::Format_ARGB32_Premultiplied);
    // Opaque black lies far from the red and green the tests look for, so an area the avatar
    // leaves unpainted never counts as a match.
    image.fill(Qt::black);
    QPainter painter(&image);
    avatar.paint(painter, QPointF(0, 0));
    // The painter is ended before the image is returned, so that the image is no longer being
    // painted on when it is handed out.
    painter.end();
    return image;
}

} // namespace

// Most tests are tables of input and expected value for the small look functions. The bar and the
// avatar are painted into images and judged by single pixels or by counts of a colour, which does
// not tie them to the exact shapes of a font.
class TstTvOverlayLook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The motion factor is global, and a failing check leaves a test function at once, so the
    // reset has to be here and not at the end of the test that changes it.
    void cleanup() { KMotion::setFactor(0); }

    // The initials are the first characters of the first two words, with their case kept: "ana
    // maria silva" gives "am", and the third word is ignored. Any white space separates words, and
    // none at all in front or behind is needed.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("three words, spaces") << "  ana  maria silva "
                                             << "am";
        QTest::newRow("kanji") << "山田 太郎"
                               << "山太";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("one word") << "Velmar"
                                  << "V";
        // The first character lies outside the basic plane and takes two UTF-16 units, so the
        // expected text has two characters but three units. Taking one QChar per word would cut it
        // in half.
        QTest::newRow("outside the basic plane")
            << QString::fromUcs4(U"\U00020B9F\u7530 x", 4) << QString::fromUcs4(U"\U00020B9Fx", 2);
        QTest::newRow("tabs and newlines") << "Ana\tLima\nSouza"
                                           << "AL";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(vudInitials(name), initials);
    }

    // The value is the given percentage of the width, kept within min and max. 1920 gives 46.08
    // and is cut to 30, 800 gives 19.2 and is raised to 22, 1000 gives 24 and stays.
    void vw_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("value");
        QTest::newRow("1920 capped") << 1920.0 << 22.0 << 2.4 << 30.0 << 30.0;
        QTest::newRow("800 floored") << 800.0 << 22.0 << 2.4 << 30.0 << 22.0;
        QTest::newRow("between") << 1000.0 << 22.0 << 2.4 << 30.0 << 24.0;
        // With min above max the lower bound wins: 24 stays under 30, then is raised to 40.
        // std::clamp has undefined behaviour for such bounds, so it cannot simply take over here.
        QTest::newRow("crossed bounds") << 1000.0 << 40.0 << 2.4 << 30.0 << 40.0;
    }
    void vw()
    {
        QFETCH(double, width);
        QFETCH(double, min);
        QFETCH(double, percent);
        QFETCH(double, max);
        QFETCH(double, value);
        QCOMPARE(vudVw(width, min, percent, max), value);
    }

    // Keys must match exactly. Whatever is not listed, including the empty key and another letter
    // case, falls back to "assist", and the three deliver_ keys share "drink".
    void tones_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<bool>("urgent");
        QTest::newRow("urgent") << "urgent"
                                << "urgent" << true;
        QTest::newRow("equipment") << "equipment"
                                   << "equipment" << false;
        QTest::newRow("material") << "material"
                                  << "material" << false;
        QTest::newRow("quality") << "quality"
                                 << "quality" << false;
        QTest::newRow("come_here") << "come_here"
                                   << "come" << false;
        QTest::newRow("assistance") << "assistance"
                                    << "assist" << false;
        QTest::newRow("deliver_tea") << "deliver_tea"
                                     << "drink" << false;
        QTest::newRow("deliver_coffee") << "deliver_coffee"
                                        << "drink" << false;
        QTest::newRow("deliver_water") << "deliver_water"
                                       << "drink" << false;
        QTest::newRow("unknown") << "x"
                                 << "assist" << false;
        QTest::newRow("empty") << ""
                               << "assist" << false;
        QTest::newRow("case matters") << "URGENT"
                                      << "assist" << false;
    }
    void tones()
    {
        QFETCH(QString, key);
        QFETCH(QString, tone);
        QFETCH(bool, urgent);
        QCOMPARE(VudTone::of(key).name, tone);
        QCOMPARE(VudTone::urgent(key), urgent);
        // The addresses are compared, not the contents: a lookup by key and one by tone name must
        // return the same object, not two equal ones.
        QCOMPARE(&VudTone::of(key), &VudTone::named(tone));
    }

    void toneColours()
    {
        QCOMPARE(VudTone::named(u"urgent").colors.line, QColor("#DC2626"));
        QCOMPARE(VudTone::named(u"drink").colors.bg, QColor("#FEF3C7"));
        QCOMPARE(VudTone::named(u"come").colors.fg, QColor("#115E59"));
        QCOMPARE(VudTone::named(u"quality").icon, VaduIcon{0xF002});
        // The same code point that "fa-hand" gives in iconNames_data().
        QCOMPARE(VudTone::named(u"assist").icon, VaduIcon{0xF256});
    }

    // Outer spaces are trimmed, then the whole text must be one known name with its "fa-" prefix,
    // so a bare word or a list of two classes yields no icon. Both mug names lead to one code
    // point.
    void iconNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("codepoint"); // 0: none
        QTest::newRow("spaces around") << " fa-hand " << 0xF256;
        QTest::newRow("bare word") << "hand" << 0;
        QTest::newRow("class list") << "fa-solid fa-hand" << 0;
        QTest::newRow("mug saucer") << "fa-mug-saucer" << 0xF7B6;
        QTest::newRow("mug hot") << "fa-mug-hot" << 0xF7B6;
        QTest::newRow("droplet") << "fa-droplet" << 0xF043;
        QTest::newRow("walking") << "fa-person-walking" << 0xF554;
        QTest::newRow("empty") << "" << 0;
    }
    void iconNames()
    {
        QFETCH(QString, name);
        QFETCH(int, codepoint);
        const std::optional<VaduIcon> icon = VudTone::fa(name);
        // Presence is checked before the value, so a name that wrongly yields an icon fails here
        // even though its row has no code point to compare.
        QCOMPARE(icon.has_value(), codepoint != 0);
        if (icon)
            QCOMPARE(int(icon->codepoint), codepoint);
    }

    void timedBarEmptiesToTheLeft()
    {
        // The fractions below hold only with motion on, as the last check of this test shows.
        KMotion::setFactor(1);
        const VudTimedBar bar{9000, QColor(0, 255, 0), 3};
        QCOMPARE(bar.filled(0), 1.0);
        // The filled part is what remains of the time: 1 - 4500 / 9000 = 0.5. Past the end it
        // stays at 0 and does not turn negative.
        QCOMPARE(bar.filled(4500), 0.5);
        QCOMPARE(bar.filled(9000), 0.0);
        QCOMPARE(bar.filled(20'000), 0.0);
        QVERIFY(!bar.running(9000));
        QImage image(200, 3, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        bar.paint(painter, QRectF(0, 0, 200, 3), 4500);
        painter.end();
        QCOMPARE(image.pixelColor(10, 1), QColor(0, 255, 0));
        // Half of 200 is 100, so the edge lies there. The samples at 98 and 102 keep two pixels
        // away from it, where a blended edge could give a mixed colour.
        QCOMPARE(image.pixelColor(98, 1), QColor(0, 255, 0));
        QVERIFY(image.pixelColor(102, 1) != QColor(0, 255, 0));
        QVERIFY(image.pixelColor(190, 1) != QColor(0, 255, 0));
        // Without motion the bar stands empty at once: a card at rest.
        KMotion::setFactor(0);
        QCOMPARE(bar.filled(0), 0.0);
    }

    void textIsCutWithAnEllipsis()
    {
        const QFont font = vudFont(16);
        const VudText whole = VudText::make(QStringLiteral("short"), font, 400, 2);
        QCOMPARE(whole.lines, QStringList{"short"});
        QVERIFY(!whole.cut);
        // Four hundred characters, far more than three lines of 200 pixels hold at this size, so
        // the cut does not depend on the font in use.
        const QString longText = QString(QStringLiteral("word ")).repeated(80);
        const VudText cut = VudText::make(longText, font, 200, 3);
        QCOMPARE(cut.lines.size(), 3);
        QVERIFY(cut.cut);
        QVERIFY(cut.lines.constLast().endsWith(QChar(0x2026)));
        // The half pixel allows for fractional text widths.
        QVERIFY(cut.width <= 200.5);
        QVERIFY(VudText::make(QString(), font, 200, 3).isEmpty());
    }

    void avatarInitialsAndPhoto()
    {
        // Declared before the photos: locals are destroyed in reverse order, so the environment
        // outlives the objects that load through it. The server's answers are set before the first
        // photo asks.
        KScreenTestEnv env(QSize(800, 600));
        env.server->on("GET", "/photos/missing.jpg", KScript::json(404, "{}"));
        env.server->on("GET", "/photos/green.png",
                       KScript::raw(200, "image/png", kPng(QColor(0, 200, 0), QSize(64, 64))));
        const QColor red(0xDC, 0x26, 0x26);
        // A photo that answers 404 leaves the initials.
        VudPhoto missing(QStringLiteral("https://acme.brisel.test/photos/missing.jpg"), {}, 96);
        // Lets the failing request finish, so that the null image below is the outcome of the 404
        // and not merely a photo still on its way.
        QVERIFY(kSettle());
        QVERIFY(missing.image().isNull());
        const QImage withInitials =
            paintAvatar(VudAvatar{QStringLiteral("Ana Lima"), &missing, 64, 8, 0, red});
        // Only a low bound, because the number of pixels the letters cover depends on the font.
        QVERIFY(pixelsOf(withInitials, red) > 20);
        // No name and no photo: an empty square.
        const QImage empty = paintAvatar(VudAvatar{QString(), nullptr, 64, 8, 0, red});
        QCOMPARE(pixelsOf(empty, red), 0);
        // A photo that arrives covers the square.
        VudPhoto green(QStringLiteral("https://acme.brisel.test/photos/green.png"), {}, 96);
        // The spy is connected before the event loop runs again, so the arrival cannot slip by
        // unseen.
        QSignalSpy arrived(&green, &VudPhoto::arrived);
        QVERIFY(kWaitFor([&arrived] { return arrived.size() == 1; }));
        const QImage photo =
            paintAvatar(VudAvatar{QStringLiteral("Ana Lima"), &green, 64, 8, 0, red});
        QCOMPARE(photo.pixelColor(32, 32), QColor(0, 200, 0));
        // The name is given here too, so no red left means the photo replaces the initials.
        QCOMPARE(pixelsOf(photo, red), 0);
        // Avatars ask without request headers.
        const KLocalHttpRequest asked = env.server->requestsTo("/photos/green.png").constFirst();
        QVERIFY(!asked.hasHeader("Authorization"));
    }

    // Headers are kept only when both scheme and host match the workspace: another host loses
    // them, and so does the same host over plain http, where the token would travel unencrypted.
    void photoHeadersStayOnTheWorkspace()
    {
        KScreenTestEnv env(QSize(800, 600));
        const KMediaHeaders bearer{{QStringLiteral("Authorization"), QStringLiteral("Bearer T")}};
        VudPhoto own(QStringLiteral("https://acme.brisel.test/p.jpg"), bearer, 96);
        VudPhoto other(QStringLiteral("https://cdn.example/p.jpg"), bearer, 96);
        VudPhoto plain(QStringLiteral("http://acme.brisel.test/p.jpg"), bearer, 96);
        QCOMPARE(own.headers(), bearer);
        QVERIFY(other.headers().isEmpty());
        QVERIFY(plain.headers().isEmpty());
        // Lets the three requests end while the photos and the environment still exist.
        QVERIFY(kSettle());
    }
};

QTEST_MAIN(TstTvOverlayLook)
#include "tst_tv_overlay_look.moc"
