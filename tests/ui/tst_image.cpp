/*
 * These tests show the image widgets for real, let them fetch over HTTP from a loopback server
 * that answers for the mapped host names, and then check the request that arrived and the pixels
 * that were painted. Loading is asynchronous, so a test first scripts the server's answer, shows
 * the widget, and waits for its state to become Shown or Failed before it looks at either.
 * Services, server, session and theme are set up again around each test function, while the
 * temporary directory lasts for the whole run. The icon-size and decode-width tests need no answer
 * and only ask the widget for its numbers.
 */
#include "test_support.h"

#include "core/media.h"
#include "core/session.h"
#include "core/workspace.h"
#include "loopback_server.h"
#include "shell/services.h"
#include "ui/image/image.h"
#include "ui/image/person_avatar.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kMediaPath = QStringLiteral("/api/mobile/brisel/v1/media.php");

/// How many pixels of `image` are exactly `color`.
int inked(const QImage &image, const QColor &color)
{
    // Antialiased edge pixels are blends and do not match, so the count is lower than the visible
    // shape; callers therefore compare it with a small minimum and not with an exact figure.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    }
    return count;
}

} // namespace

class TstImage : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    std::unique_ptr<KLoopbackServer> m_server;

    static KImage::Options options(const QString &url, double ratio)
    {
        // The 120 x 80 box has the same 3:2 shape as the 360 x 240 test picture, so Cover fills it
        // without cropping. The ratio is set explicitly so that the requested width does not
        // depend on the machine's screen.
        KImage::Options o;
        o.url = url;
        o.width = 120;
        o.height = 80;
        o.fit = KImage::Fit::Cover;
        o.radius = 12;
        o.devicePixelRatio = ratio;
        return o;
    }

private Q_SLOTS:
    void init()
    {
        // The services come first because the workspace store, the session and the preferences
        // used below are reached through them.
        m_root = KServices::forTests(m_dir.path());
        m_server = std::make_unique<KLoopbackServer>();
        // Both names lead to the loopback server, so a request to the foreign host can be
        // inspected as well.
        m_server->mapHosts({"acme.brisel.test", "elsewhere.example"});
        auto ws = KWorkspace::fromJson(
            kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value());
        kAwait(KWorkspaceStore::instance().set(*ws));
        kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":42})").value().as_object()));
        // Pictures cached on disk by an earlier test would otherwise be able to answer in place of
        // the server, and the tests that read the last request need a real one.
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
        KCachedImage::resetRun();
        KTheme::apply("pt", 1.0);
    }
    void cleanup()
    {
        // Torn down in the reverse order of init.
        m_server.reset();
        m_root.reset();
    }

    void uploadPictureAskedAtShownWidth_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QByteArray>("width");
        // 120 logical pixels x 1.5 for Cover x ratio 1 = 180; ratio 2 doubles that to 360.
        QTest::newRow("ratio 1") << 1.0 << QByteArray("180");
        QTest::newRow("ratio 2") << 2.0 << QByteArray("360");
    }
    void uploadPictureAskedAtShownWidth()
    {
        QFETCH(double, ratio);
        QFETCH(QByteArray, width);
        m_server->on("GET", kMediaPath,
                     KScript::raw(200, "image/png", kPng(Qt::red, QSize(360, 240))));
        KImage view(options("/system/uploads/ab/x.png", ratio));
        view.show();
        QVERIFY(kWaitFor([&] { return view.state() == KImage::State::Shown; }));

        const auto request = m_server->lastTo(kMediaPath);
        // QVERIFY returns from the test when nothing was received, which is what permits the
        // dereferences below.
        QVERIFY(request);
        // The leading /system is gone from the `u` parameter, the path is percent-encoded, and the
        // tenant is the key of the workspace set in init.
        QCOMPARE(request->target,
                 kMediaPath.toLatin1() + "?u=%2Fuploads%2Fab%2Fx.png&w=" + width + "&tenant=acme");
        QCOMPARE(request->header("Authorization"), "Bearer T");
        QVERIFY(!request->target.contains("ui_lang"));

        // The picture fills the box and is cut to its rounded corners.
        const QImage shot = view.grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::red));
        QVERIFY(shot.pixelColor(0, 0) != QColor(Qt::red));
    }

    void callerHeadersStayOffForeignHosts()
    {
        // Registered by path only; the host is checked separately from the recorded request.
        m_server->on("GET", "/a.png", KScript::raw(200, "image/png", kPng(Qt::red, QSize(40, 40))));
        KImage::Options o = options("https://elsewhere.example/a.png", 1);
        o.headers = {{"Authorization", "Bearer T"}};
        KImage view(o);
        view.show();
        QVERIFY(kWaitFor([&] { return view.state() == KImage::State::Shown; }));
        const auto request = m_server->lastTo("/a.png");
        QVERIFY(request);
        QCOMPARE(request->host(), QStringLiteral("elsewhere.example"));
        QVERIFY(!request->hasHeader("Authorization"));
    }

    void failureShowsTheNotSupportedIcon()
    {
        m_server->on("GET", "/broken.png", KScript::raw(500, "text/html", "<p>no</p>"));
        KImage::Options o = options("https://acme.brisel.test/broken.png", 1);
        o.width = 100;
        o.height = 50;
        o.background = KTheme::kSurface;
        KImage view(o);
        view.show();
        QVERIFY(kWaitFor([&] { return view.state() == KImage::State::Failed; }));
        // The box is 100 x 50 and the icon is 21; the next test covers very small, large and
        // missing sizes.
        QCOMPARE(view.fallbackIconSize(), 21);
        QVERIFY(inked(view.grab().toImage(), KTheme::kIconMuted) > 10);
    }

    void fallbackIconSizes_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<int>("side");
        // The icon does not simply scale with the box: a side ten times longer, 200 against 20,
        // takes it only from 12 to 40.
        QTest::newRow("20x20") << 20.0 << 20.0 << 12;
        QTest::newRow("200x200") << 200.0 << 200.0 << 40;
        QTest::newRow("no size") << 0.0 << 0.0 << 22;
    }
    void fallbackIconSizes()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(int, side);
        KImage::Options o;
        // The zero row leaves width and height untouched, so it tests the options' own defaults
        // and not an explicit 0.
        if (w > 0) {
            o.width = w;
            o.height = h;
        }
        QCOMPARE(KImage(o).fallbackIconSize(), side);
    }

    void decodeWidthFollowsThePlace()
    {
        QWidget place;
        place.resize(300, 100);
        KImage::Options o;
        o.url = "/uploads/ab/x.png";
        KImage inside(o, &place);
        QCOMPARE(inside.decodeLogicalWidth(), 450.0); // 300 × 1.5 for cover
        // With neither a width nor a parent to measure, the widget falls back to a fixed 768.
        KImage alone(o);
        QCOMPARE(alone.decodeLogicalWidth(), 768.0);
        // Without resizing the width is 0, even though no size is known here either.
        o.resize = false;
        QCOMPARE(KImage(o).decodeLogicalWidth(), 0.0);
    }

    void avatarFallsBackToInitials()
    {
        m_server->on("GET", kMediaPath, KScript::raw(404, "application/json", "{}"));
        KPersonAvatar avatar("/uploads/people/9.jpg", "joana lima", 48, KTheme::kPrimary,
                             KTheme::kNavIndicator);
        avatar.show();
        QVERIFY(avatar.image());
        QVERIFY(kWaitFor([&] { return avatar.image()->state() == KImage::State::Failed; }));
        const QImage shot = avatar.grab().toImage();
        // In a 48 pixel circle the point (2, 2) lies about 30 from the centre, beyond the radius
        // of 24. It may be transparent or show whatever is behind, but not the circle's fill.
        QCOMPARE(shot.pixelColor(2, 2).alpha() == 0 ||
                     shot.pixelColor(2, 2) != KTheme::kNavIndicator,
                 true);                              // outside the circle
        QVERIFY(inked(shot, KTheme::kPrimary) > 10); // the initials

        // A blank name has no initials: the person icon stands in, in the initials' colour.
        KPersonAvatar blank("", "   ", 40, KTheme::kPrimary, KTheme::kNavIndicator);
        // An empty URL creates no image child at all, so there is no state to wait for and the
        // avatar can be grabbed at once.
        QVERIFY(!blank.image());
        blank.show();
        QVERIFY(inked(blank.grab().toImage(), KTheme::kPrimary) > 10);
    }
};

QTEST_MAIN(TstImage)
#include "tst_image.moc"
