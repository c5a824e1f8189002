/*
 * Drives the viewer from its address helpers up to the full page, against a local server that
 * answers from scripts. A test first registers its answers, then runs a fetch, a loader or the
 * page, and afterwards inspects the last request the server received. An item offers two
 * asynchronous paths: `loader` yields the file's bytes, `prepare` yields a plan saying how to show
 * it. The access header and the tenant may go only to the workspace's own host, which several
 * tests check from different sides.
 */
#include "wo_test_env.h"

#include <QKeyEvent>
#include <QTest>

namespace {

const QString kProjectFile = QStringLiteral("/api/mobile/brisel/v1/project_file.php");

kjson::Object obj(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

} // namespace

class TstViewerItem : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WorkOrderTestEnv> m_env;

private Q_SLOTS:
    // Runs before each test and each data row, so scripted answers, recorded requests and the page
    // stack start out fresh. The request count in the last test relies on this.
    void init() { m_env = std::make_unique<WorkOrderTestEnv>(); }
    // Runs after a failed test as well, so an open viewer does not reach into the next one.
    void cleanup() { m_env.reset(); }

    // An address is the workspace's own only with https, the exact host in any case, the default
    // port and no user name.
    void ownHost_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("own");
        QTest::newRow("same") << "https://acme.brisel.test/files/t/1.png" << true;
        QTest::newRow("upper case host") << "https://ACME.brisel.test/x" << true;
        // The workspace's host is only the beginning of this one, so comparing prefixes would
        // wrongly accept it.
        QTest::newRow("suffix host") << "https://acme.brisel.test.evil.test/x" << false;
        QTest::newRow("other host") << "https://elsewhere.example/x" << false;
        QTest::newRow("http") << "http://acme.brisel.test/x" << false;
        QTest::newRow("other port") << "https://acme.brisel.test:8443/x" << false;
        QTest::newRow("user info") << "https://u@acme.brisel.test/x" << false;
        // Relative paths are refused here. They have to be made absolute first, as `_abs` does.
        QTest::newRow("relative") << "/files/t/1.png" << false;
        QTest::newRow("garbage") << "ht!tp://%%" << false;
    }
    void ownHost()
    {
        QFETCH(QString, url);
        QFETCH(bool, own);
        QCOMPARE(viewerOwnHost(url), own);
    }

    void extensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::newRow("plain") << "Plan.PDF" << "pdf";
        // The query has to be cut off before the last dot is sought, or the result would be "b".
        QTest::newRow("query") << "/files/o/1.dxf?w=1600&x=a.b" << "dxf";
        // This ten-letter extension passes while the nine letters in the next row are too long, so
        // length alone does not decide.
        QTest::newRow("catproduct") << "frame.CATProduct" << "catproduct";
        QTest::newRow("too long") << "a.abcdefghi" << "";
        QTest::newRow("no dot") << "README" << "";
        QTest::newRow("dot at end") << "name." << "";
        // A hyphen is not allowed in an extension, so nothing is returned, not even "tar".
        QTest::newRow("other form") << "a.tar-gz" << "";
    }
    void extensions()
    {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QCOMPARE(viewerExtOf(name), ext);
    }

    void absoluteAddresses()
    {
        QCOMPARE(kview::_abs("  "), QString());
        // A path without a leading slash is taken from the host's root. The tenant starts the
        // query here and is appended with & when there already is one.
        QCOMPARE(kview::_abs("files/t/1.png"),
                 QStringLiteral("https://acme.brisel.test/files/t/1.png?tenant=acme"));
        QCOMPARE(kview::_abs("/files/t/1.png?w=2"),
                 QStringLiteral("https://acme.brisel.test/files/t/1.png?w=2&tenant=acme"));
        // A foreign address stays untouched and gets no tenant.
        QCOMPARE(kview::_abs("https://elsewhere.example/a.png"),
                 QStringLiteral("https://elsewhere.example/a.png"));
        QCOMPARE(kview::_auth().value(0).second, QStringLiteral("Bearer T"));
    }

    void fetchSendsTheBearerOnlyHome()
    {
        // Scripts are matched by path alone: the request arrives with a tenant in its query and is
        // still answered.
        m_env->server->on("GET", "/f.pdf", KScript::raw(200, "application/pdf", "%PDF-1.4"));
        m_env->server->on("GET", "/missing.pdf", KScript::json(404, "{}"));
        QCOMPARE(kAwait(viewerFetchUrl("/f.pdf")), QByteArray("%PDF-1.4"));
        QCOMPARE(m_env->server->lastTo("/f.pdf")->header("Authorization"), "Bearer T");
        QCOMPARE(m_env->server->lastTo("/f.pdf")->queryValue("tenant"), QStringLiteral("acme"));

        // The test environment lists this look-alike host, so its request reaches the same server
        // under the same path. `lastTo` returns the latest request, so the checks of the first
        // fetch have to come before this one.
        kAwait(viewerFetchUrl("https://acme.brisel.test.evil.test/f.pdf"));
        QVERIFY(!m_env->server->lastTo("/f.pdf")->hasHeader("Authorization"));

        try {
            kAwait(viewerFetchUrl("/missing.pdf"));
            // Reached only when the fetch returns without throwing.
            QFAIL("a 404 must fail");
        } catch (const KViewerError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("HTTP 404"));
        }
    }

    void projectFilesComeFromTheEndpointWithAFallback()
    {
        // One endpoint plays two roles: with `raw=1` it sends the bytes, but only for attachment
        // 5, and without it the file's details. Other attachments get a 500, which triggers the
        // fallback below.
        m_env->server->on("GET", kProjectFile, [](const KLocalHttpRequest &r) {
            if (r.queryValue("raw") == u"1")
                return r.queryValue("attachment_id") == u"5"
                           ? KScript::raw(200, "application/octet-stream", "DXFBYTES")
                           : KScript::json(500, R"({"error":"gone"})");
            return KScript::json(200, R"({"name":"plate.dxf","kind":"dxf","size":8,)"
                                      R"("created_label":"2026-12-10","page_count":0})");
        });
        m_env->server->on("GET", "/fallback.dxf", KScript::raw(200, "text/plain", "FALLBACK"));

        const KViewerItem item = projectFileItem(5, "plate.dxf", 42, 0, "yesterday");
        QCOMPARE(item.attachmentId.value_or(0), 5);
        QCOMPARE(kAwait(item.loader()), QByteArray("DXFBYTES"));
        const auto raw = m_env->server->lastTo(kProjectFile);
        QCOMPARE(raw->queryValue("id"), QStringLiteral("42"));
        QCOMPARE(raw->queryValue("attachment_id"), QStringLiteral("5"));
        QCOMPARE(raw->queryValue("raw"), QStringLiteral("1"));
        QCOMPARE(raw->queryValue("tenant"), QStringLiteral("acme"));
        QCOMPARE(raw->header("Authorization"), "Bearer T");

        const KViewerPlan plan = kAwait(item.prepare());
        QCOMPARE(plan.kind, KFileKind::dxf);
        // The label from the endpoint replaces the "yesterday" given when the item was made.
        QCOMPARE(plan.createdLabel, QStringLiteral("2026-12-10"));
        // Preparing asks for the details only, so the latest request must lack `raw`. The earlier
        // raw request was saved above for that reason.
        QVERIFY(!m_env->server->lastTo(kProjectFile)->target.contains("raw"));

        // Attachment 6 fails with the 500, so the loader turns to the fallback address. Without
        // one, as in the last check, the error reaches the caller.
        const KViewerItem broken = projectFileItem(6, "x.dxf", 42, 0, {}, "/fallback.dxf");
        QCOMPARE(kAwait(broken.loader()), QByteArray("FALLBACK"));
        QVERIFY(kAwaitError(projectFileItem(6, "x.dxf", 42).loader()));
    }

    void pieceDrawingItems()
    {
        const KViewerItem dxf = pieceDrawingItem(obj(
            R"({"open_url":"/files/o/1.dxf","thumbnail_url":"/files/t/1.png?v=2","kind":"DXF",)"
            R"("name":"B1 plate","size":"48213","created_label":"2026-12-10"})"));
        // The name has no extension, so the kind is appended in lower case. The size arrives as
        // text and is still read as a number.
        QCOMPARE(dxf.name, QStringLiteral("B1 plate.dxf"));
        QCOMPARE(dxf.size, 48213);
        const KViewerPlan plan = kAwait(dxf.prepare());
        // A DXF with a thumbnail is shown as a picture: the plan takes the thumbnail's address,
        // keeps its `v=2` and adds a width and the tenant.
        QCOMPARE(plan.kind, KFileKind::image);
        QCOMPARE(plan.imageUrl,
                 QStringLiteral("https://acme.brisel.test/files/t/1.png?v=2&w=1600&tenant=acme"));
        QCOMPARE(plan.imageHeaders.value(0).second, QStringLiteral("Bearer T"));

        const KViewerItem photo = pieceDrawingItem(
            obj("{\"open_url\":\"https:" "//elsewhere.example/p.jpg\",\"name\":\"site.jpg\","
                "\"size\":\"x\"}"));
        QCOMPARE(photo.size, 0);
        const KViewerPlan photoPlan = kAwait(photo.prepare());
        QCOMPARE(photoPlan.imageUrl, QStringLiteral("https://elsewhere.example/p.jpg"));
        // The picture lies on a foreign host, so the access header must not be sent along.
        QVERIFY(photoPlan.imageHeaders.isEmpty());

        // A named extension the viewer knows stays as it is.
        QCOMPARE(pieceDrawingItem(obj(R"({"kind":"dxf","name":"a.pdf"})")).name,
                 QStringLiteral("a.pdf"));
    }

    void viewerPageShowsItemsAndCloses()
    {
        m_env->server->on("GET", "/p.png", KScript::raw(200, "image/png", kPng(Qt::red, {64, 32})));
        m_env->server->on("GET", "/d.dxf", KScript::raw(200, "text/plain", "0\nEOF\n"));
        QList<KViewerItem> items;
        for (int i = 0; i < 4; ++i) {
            const QString url = i == 1 ? "/p.png" : "/d.dxf";
            // The address is captured by value because the loader runs long after this loop
            // variable is gone.
            items.append(KViewerItem([url] { return viewerFetchUrl(url); },
                                     QStringLiteral("file%1.%2").arg(i).arg(i == 1 ? "png" : "dxf"),
                                     1234, "today"));
        }
        // Index 7 is beyond the four items and is clamped to the last, 3, which the title counts
        // from one as "4 / 4".
        kOpenViewer(items, 7, std::nullopt, "Order 42");
        QVERIFY(kWaitFor([&] { return m_env->viewer() != nullptr; }));
        KFileViewerScreen *viewer = m_env->viewer();
        QCOMPARE(viewer->index(), 3);
        QCOMPARE(viewer->titleText(), QStringLiteral("Order 42 · 4 / 4"));
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        // A DXF loads without error yet yields no picture, so an empty picture alone does not mean
        // failure.
        QVERIFY(viewer->picture().isNull());
        QVERIFY(!viewer->failed());

        // Two steps without a wait lead from 3 to 1, possibly while item 2 is still loading. The
        // picture checked afterwards must be that of item 1.
        QTest::keyClick(viewer, Qt::Key_Left);
        QTest::keyClick(viewer, Qt::Key_Left);
        QCOMPARE(viewer->index(), 1);
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QCOMPARE(viewer->picture().size(), QSize(64, 32));
        QCOMPARE(viewer->titleText(), QStringLiteral("Order 42 · 2 / 4"));

        QTest::keyClick(viewer, Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 1; }));
    }

    // The page is closed while its answer is still held back by 300 ms, so the late bytes arrive
    // when the viewer is gone.
    void closingWhileLoadingIsSafe()
    {
        m_env->server->on("GET", "/slow.png",
                          KScript::raw(200, "image/png", kPng(Qt::blue)).withDelay(300));
        QList<KViewerItem> items{
            KViewerItem([] { return viewerFetchUrl("/slow.png"); }, "slow.png")};
        kOpenViewer(items, 0, "jp", {});
        QVERIFY(kWaitFor([&] { return m_env->viewer() != nullptr; }));
        // With one item and an empty heading the title is the bare file name, without a counter.
        QCOMPARE(m_env->viewer()->titleText(), QStringLiteral("slow.png"));
        // The guarded pointer turns null when the page is destroyed, so the wait below can watch
        // for that without touching a dead object.
        QPointer<KFileViewerScreen> viewer = m_env->viewer();
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return viewer.isNull(); }));
        // A second fetch of the same slow address ends after the first one's late answer.
        QCOMPARE(kAwait(viewerFetchUrl("/slow.png")).isEmpty(), false);
        QCOMPARE(m_env->server->requestsTo("/slow.png").size(), 2);
        QCOMPARE(m_env->navigator->depth(), 1);
    }
};

QTEST_MAIN(TstViewerItem)
#include "tst_viewer_item.moc"
