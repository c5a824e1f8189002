/*
 * Exercises the file viewer from its name rules up to the open page: kinds and labels, the shared
 * byte loader, address and credential rules, project-file and drawing items, conversion previews
 * and the screen itself. The tests talk to the loopback server held by the test environment, so a
 * test registers its routes first, awaits the load, then reads back which requests arrived.
 * Requests are looked up there by path, so fetches from other hosts can be inspected the same way.
 * Time in the preview polling tests comes from a manual clock, which lets them compare waits
 * exactly.
 */
#include "../work_orders/wo_test_env.h"
#include "hostile_meter.h"
#include "manual_clock.h"

#include "core/detach.h"
#include "viewers/viewer_hub.h"
#include "viewers/viewer_sources.h"

#include <QCoro/QCoroTimer>
#include <QKeyEvent>
#include <QTest>

namespace {

// Used both to register the route and to look requests up, so it has to equal the path that
// projectFileItem asks for; otherwise the handler is never reached.
const QString kProjectFile = QStringLiteral("/api/mobile/brisel/v1/project_file.php");

kjson::Object obj(const char *json)
{
    // The parse result is dereferenced without a check, so the literal must be valid JSON with an
    // object at the top.
    return kjson::parse(QByteArray(json))->as_object();
}

QString errorText(std::exception_ptr error)
{
    // An exception_ptr can only be read by throwing it again. A null pointer, meaning that nothing
    // failed, gives an empty text, so a comparison with an expected message then fails as it
    // should. An exception not derived from std::exception passes through.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Bytes after a short wait, or a failure; counts its calls.
QCoro::Task<QByteArray> countedLoad(std::shared_ptr<int> calls, std::shared_ptr<bool> fail)
{
    // Counted before the first suspension. A QCoro task starts running when it is called, so the
    // count has already gone up when the caller gets the task back.
    ++*calls;
    // The flag is read before the wait, so a test has to set it before starting the load; changing
    // it during the 20 ms has no effect on that load.
    const bool failing = *fail;
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    if (failing)
        throw KViewerError("HTTP 500");
    co_return QByteArray("BYTES");
}

// The project-file endpoint answering `meta` for its description, `raw` for the bytes.
void serveProjectFile(KLoopbackServer &server, QByteArray meta, int rawStatus = 200)
{
    // One path serves two purposes and the query decides: raw=1 gets the three bytes RAW, or an
    // empty object with rawStatus when that is not 200, and any other request gets the
    // description. The description itself is sent with status 200 whatever rawStatus is.
    server.on("GET", kProjectFile, [meta, rawStatus](const KLocalHttpRequest &r) {
        if (r.queryValue("raw") == u"1")
            return rawStatus == 200 ? KScript::raw(200, "application/octet-stream", "RAW")
                                    : KScript::json(rawStatus, "{}");
        return KScript::json(200, meta);
    });
}

// The conversion service's wait between two status requests.
constexpr std::chrono::milliseconds kHubStep{2'000};

// Runs a hub preview load to its end on `clock`: each time every request has its answer and
// the load still waits, the clock moves on by one wait. Empty when it is still waiting after
// `steps` moves.
std::optional<std::optional<KHubPreview>>
hubLoadOnClock(KManualClock &clock, QCoro::Task<std::optional<KHubPreview>> load, int steps = 40)
{
    // The outer optional says whether the load ended, the inner one whether it found a preview. It
    // is shared because the detached task may still write to it after this function has returned
    // early.
    auto out = std::make_shared<std::optional<std::optional<KHubPreview>>>();
    // The lambda captures nothing and takes its state as parameters. Parameters are kept in the
    // coroutine frame, whereas captures would live in the closure, which is gone once this
    // function returns.
    auto keep =
        [](QCoro::Task<std::optional<KHubPreview>> task,
           std::shared_ptr<std::optional<std::optional<KHubPreview>>> into) -> QCoro::Task<void> {
        std::optional<KHubPreview> preview = co_await std::move(task);
        *into = std::move(preview);
    };
    kDetach(keep(std::move(load), out), QStringLiteral("test"));
    // With two pending answers the loop settles, moves to 2 s, settles, moves to 4 s and settles a
    // third time, when the result is there and the loop ends with the clock at 4 s.
    for (int step = 0; step <= steps && !out->has_value(); ++step) {
        if (!kSettle())
            return std::nullopt;
        // Checked again after settling, because the load may just have ended. A move past the end
        // would spoil the tests that compare clock.now() with an exact number of waits.
        if (!out->has_value())
            clock.advance(kHubStep);
    }
    return *out;
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot the rows of the slot with the same name
// plus _data. The columns are fetched by name and type, so a renamed or retyped column must change
// in both places.
class TstViewerItem : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WorkOrderTestEnv> m_env;

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so routes and recorded
    // requests do not carry over. The exact request counts below depend on that.
    void init() { m_env = std::make_unique<WorkOrderTestEnv>(); }
    void cleanup() { m_env.reset(); }

    // Only the last dot of the file name itself counts: the dot in v=1.2 belongs to the query and
    // the one in plans.old to a folder. Digits and an underscore may be part of an extension, a
    // hyphen may not.
    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<KFileKind>("kind");
        QTest::newRow("upper case") << "Report.PDF"
                                    << "pdf" << KFileKind::pdf;
        QTest::newRow("address with query") << "https://acme.brisel.test/files/report.pdf?v=1.2"
                                            << "pdf" << KFileKind::pdf;
        QTest::newRow("double extension") << "archive.tar.gz"
                                          << "gz" << KFileKind::other;
        QTest::newRow("jpeg") << "photo.jpeg"
                              << "jpeg" << KFileKind::image;
        QTest::newRow("parasolid") << "part.X_T"
                                   << "x_t" << KFileKind::cad3d;
        QTest::newRow("3gp") << "clip.3gp"
                             << "3gp" << KFileKind::video;
        QTest::newRow("svg is text") << "drawing.svg"
                                     << "svg" << KFileKind::text;
        // Length alone does not decide what counts as an extension: the ten letters of catproduct
        // are kept although their kind is other, while the nine letters of the next row give no
        // extension.
        QTest::newRow("catproduct") << "assembly.catproduct"
                                    << "catproduct" << KFileKind::other;
        QTest::newRow("nine letters") << "a.abcdefghi"
                                      << "" << KFileKind::other;
        QTest::newRow("dot in a folder") << "plans.old/readme"
                                         << "" << KFileKind::other;
        QTest::newRow("hyphen") << "a.p-d"
                                << "" << KFileKind::other;
        QTest::newRow("dot at end") << "x."
                                    << "" << KFileKind::other;
        QTest::newRow("no dot") << "README"
                                << "" << KFileKind::other;
        QTest::newRow("empty") << ""
                               << "" << KFileKind::other;
        QTest::newRow("office") << "notes.docx"
                                << "docx" << KFileKind::office;
        QTest::newRow("model") << "frame.glb"
                               << "glb" << KFileKind::model3d;
    }
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QFETCH(KFileKind, kind);
        QCOMPARE(viewerExtOf(name), ext);
        QCOMPARE(viewerKindOf(name), kind);
        // The loader is there only to build the item. Nothing here asks for its bytes, so /x needs
        // no route.
        const KViewerItem item([] { return viewerFetchUrl("/x"); }, name);
        QCOMPARE(item.ext(), ext);
    }

    // Kind texts carry the type name as a prefix while format names are bare, so the two kinds of
    // text cannot replace each other. Both three-dimensional kinds share one icon.
    void kindTextsAndIcons()
    {
        QCOMPARE(kFileKindText(KFileKind::pdf), QStringLiteral("KFileKind.pdf"));
        QCOMPARE(kFileKindText(KFileKind::other), QStringLiteral("KFileKind.other"));
        QCOMPARE(viewerIconOf(KFileKind::cad3d), viewerIconOf(KFileKind::model3d));
        QCOMPARE(viewerIconOf(KFileKind::other), QStringLiteral("insert_drive_file"));
        QCOMPARE(kHubFormatName(KHubFormat::glb), QStringLiteral("glb"));
    }

    // Zero and negative sizes have no label. The unit is chosen before rounding: 1048575 is one
    // byte short of a megabyte, so it stays in KB and 1023.999 rounds up to 1024 KB. Kilobytes are
    // whole numbers with halves going up (1536 / 1024 = 1.5 gives 2), megabytes keep one decimal.
    void sizeLabels_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("label");
        QTest::newRow("nothing") << qint64(0) << "";
        QTest::newRow("negative") << qint64(-5) << "";
        QTest::newRow("bytes") << qint64(1023) << "1023 B";
        QTest::newRow("one KB") << qint64(1024) << "1 KB";
        QTest::newRow("half up") << qint64(1536) << "2 KB";
        QTest::newRow("last KB") << qint64(1048575) << "1024 KB";
        QTest::newRow("one MB") << qint64(1048576) << "1.0 MB";
        QTest::newRow("MB") << qint64(3565158) << "3.4 MB";
    }
    void sizeLabels()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, label);
        QCOMPARE(kview::_sizeLabel(bytes), label);
    }

    void bytesAreLoadedOncePerCachedResult()
    {
        auto calls = std::make_shared<int>(0);
        auto fail = std::make_shared<bool>(false);
        const KViewerItem item([calls, fail] { return countedLoad(calls, fail); }, "a.pdf");

        // Two callers while the load runs share it.
        QCoro::Task<QByteArray> first = item.bytes();
        // Called before the first task is awaited, while its 20 ms wait is still running. It has
        // to join that load; a second loader call would make the count 2.
        QCoro::Task<QByteArray> second = item.bytes();
        QCOMPARE(kAwait(std::move(first)), QByteArray("BYTES"));
        QCOMPARE(kAwait(std::move(second)), QByteArray("BYTES"));
        QCOMPARE(*calls, 1);
        // Asked again after the load has ended, so this answer must come from the kept bytes and
        // the count stays at 1.
        QCOMPARE(kAwait(item.bytes()), QByteArray("BYTES"));
        QCOMPARE(*calls, 1);

        // Dropped bytes load again.
        item.dropBytes();
        QCOMPARE(kAwait(item.bytes()), QByteArray("BYTES"));
        QCOMPARE(*calls, 2);

        // A failure reaches every waiter and is not kept.
        const KViewerItem failing([calls, fail] { return countedLoad(calls, fail); }, "b.pdf");
        *fail = true;
        // The flag went up before this call because the loader reads it at its start. Both tasks
        // share one failing load, which takes the count from 2 to 3 and not to 4.
        QCoro::Task<QByteArray> a = failing.bytes();
        QCoro::Task<QByteArray> b = failing.bytes();
        QCOMPARE(errorText(kAwaitError(std::move(a))), QStringLiteral("HTTP 500"));
        QCOMPARE(errorText(kAwaitError(std::move(b))), QStringLiteral("HTTP 500"));
        QCOMPARE(*calls, 3);
        *fail = false;
        // A kept failure would be thrown again here and the count would stay at 3; the fresh load
        // brings it to 4.
        QCOMPARE(kAwait(failing.bytes()), QByteArray("BYTES"));
        QCOMPARE(*calls, 4);

        // Without a loader the bytes fail.
        QVERIFY(kAwaitError(KViewerItem().bytes()));
    }

    void namesAndPlans()
    {
        const KViewerItem item([] { return viewerFetchUrl("/x"); }, "Drawing 12");
        QStringList heard;
        QObject context;
        item.onRenamed(&context, [&heard](const QString &name) { heard << name; });
        // A copy is another handle on the same state. Renaming the copy must change the name seen
        // through the first item and reach the listener registered there.
        const KViewerItem copy = item;
        copy.rename("  plan.pdf ");
        QCOMPARE(item.name(), QStringLiteral("plan.pdf"));
        // A name that is blank after trimming is ignored: the old name stays and the listener is
        // not told, which is why the list of heard names holds one entry.
        item.rename("   ");
        QCOMPARE(item.name(), QStringLiteral("plan.pdf"));
        QCOMPARE(heard, QStringList{QStringLiteral("plan.pdf")});
        // The kind follows the current name. The item began as a label without an extension and
        // counts as a pdf only since the rename.
        QCOMPARE(item.kindByName(), KFileKind::pdf);

        // Without prepare every plan is the empty plan.
        const KViewerPlan plan = kAwait(item.plan());
        QVERIFY(!plan.kind && !plan.hub && plan.pages == 0 && plan.imageUrl.isEmpty());
    }

    // Scheme, host and port must all match, with capitals ignored and port 443 equal to no port.
    // The suffix row would pass a plain prefix comparison of the address, so the host has to be
    // compared as a whole. User info and relative addresses are refused as well.
    void ownHost_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("own");
        QTest::newRow("same") << "https://acme.brisel.test/files/t/1.png" << true;
        QTest::newRow("capitals") << "HTTPS://ACME.BRISEL.TEST/x" << true;
        QTest::newRow("default port named") << "https://acme.brisel.test:443/x" << true;
        QTest::newRow("suffix host") << "https://acme.brisel.test.evil.test/x" << false;
        QTest::newRow("other host") << "https://elsewhere.example/x" << false;
        QTest::newRow("http") << "http://acme.brisel.test/x" << false;
        QTest::newRow("other port") << "https://acme.brisel.test:8443/x" << false;
        QTest::newRow("user info") << "https://u@acme.brisel.test/x" << false;
        QTest::newRow("relative") << "/files/t/1.png" << false;
        QTest::newRow("garbage") << "ht!tp://%%" << false;
    }
    void ownHost()
    {
        QFETCH(QString, url);
        QFETCH(bool, own);
        QCOMPARE(viewerOwnHost(url), own);
    }

    void fetchSendsTheBearerOnlyHome()
    {
        m_env->server->on("GET", "/f.pdf", KScript::raw(200, "application/pdf", "%PDF-1.4"));
        m_env->server->on("GET", "/missing.pdf", KScript::json(404, "{}"));
        m_env->server->on("GET", "/none", KScript::raw(204, "text/plain", ""));
        m_env->server->on("GET", "/empty", KScript::raw(200, "text/plain", ""));
        QCOMPARE(kAwait(viewerFetchUrl("/f.pdf")), QByteArray("%PDF-1.4"));
        // A relative address is resolved against the own host, so it carries the token and gets
        // the tenant added to its query.
        QCOMPARE(m_env->server->lastTo("/f.pdf")->header("Authorization"), "Bearer T");
        QCOMPARE(m_env->server->lastTo("/f.pdf")->queryValue("tenant"), QStringLiteral("acme"));

        // The path is the same as before, so the request lands on the same route and becomes the
        // last one recorded there. Only then does the missing header below say something about
        // this fetch.
        kAwait(viewerFetchUrl("https://acme.brisel.test.evil.test/f.pdf"));
        QVERIFY(!m_env->server->lastTo("/f.pdf")->hasHeader("Authorization"));

        QCOMPARE(errorText(kAwaitError(viewerFetchUrl("/missing.pdf"))),
                 QStringLiteral("HTTP 404"));
        // Success needs bytes as well as a good status. An empty body fails even with 200, and the
        // error text names the status that came with it.
        QCOMPARE(errorText(kAwaitError(viewerFetchUrl("/none"))), QStringLiteral("HTTP 204"));
        QCOMPARE(errorText(kAwaitError(viewerFetchUrl("/empty"))), QStringLiteral("HTTP 200"));
    }

    void projectFileItemsFollowTheServer()
    {
        // A label becomes the file's real name, which then goes through the conversion service.
        serveProjectFile(*m_env->server, R"({"name":"part.step","kind":"other","pages":0,"size":9,)"
                                         R"("created_label":"-","original_url":"https:)"
                                         "//acme.brisel.test/p/1\"}");
        // The label has no extension, so the type is unknown until the server has described the
        // file. The size of 4 given here differs from the server's 9 so that the plan shows which
        // one wins.
        const KViewerItem drawing = projectFileItem(10, "Drawing 12", 1003, {.size = 4});
        QCOMPARE(drawing.attachmentId().value_or(0), 10);
        KViewerPlan plan = kAwait(drawing.plan());
        // The rename happens while the plan is made, so the name must be read after the plan was
        // awaited. The kind then follows the new name: step gives cad3d although the server said
        // other.
        QCOMPARE(drawing.name(), QStringLiteral("part.step"));
        QVERIFY(plan.hub);
        QCOMPARE(plan.kind.value_or(KFileKind::other), KFileKind::cad3d);
        QCOMPARE(plan.size, 9);
        // The server's dash stands for no date and must not reach the plan as a label.
        QVERIFY(plan.createdLabel.isEmpty());
        QCOMPARE(plan.headers.value(0).second, QStringLiteral("Bearer T"));
        QCOMPARE(kAwait(drawing.bytes()), QByteArray("RAW"));
        const auto raw = m_env->server->lastTo(kProjectFile);
        QCOMPARE(raw->queryValue("raw"), QStringLiteral("1"));
        QCOMPARE(raw->queryValue("tenant"), QStringLiteral("acme"));
        QCOMPARE(raw->header("Authorization"), "Bearer T");
    }

    void projectFilePlans_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<KFileKind>("kind");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("image");
        // The server's name replaces the item's only when the type changes: a.pdf stays although
        // the server says b.pdf, while photo, which has no extension, becomes photo.jpg.
        QTest::newRow("same type keeps its name")
            << "a.pdf" << QByteArray(R"({"name":"b.pdf","kind":"pdf","pages":3})") << "a.pdf"
            << KFileKind::pdf << 3 << "";
        QTest::newRow("no pages is one page")
            << "a.pdf" << QByteArray(R"({"name":"a.pdf","kind":"pdf","pages":0})") << "a.pdf"
            << KFileKind::pdf << 1 << "";
        // The server draws the sheet as pages and calls it a pdf. The kind still comes from the
        // xlsx name, and the page count is kept beside it.
        QTest::newRow("sheet rendered as pages")
            << "list.xlsx" << QByteArray(R"({"name":"list.xlsx","kind":"pdf","pages":2})")
            << "list.xlsx" << KFileKind::sheet << 2 << "";
        QTest::newRow("server picture")
            << "photo" << QByteArray(R"({"name":"photo.jpg","kind":"image"})") << "photo.jpg"
            << KFileKind::image << 0 << "asset=1&page=1";
        QTest::newRow("dwg is no hub file")
            << "plan.dwg" << QByteArray(R"({"name":"plan.dwg","kind":"other"})") << "plan.dwg"
            << KFileKind::other << 0 << "";
    }
    void projectFilePlans()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, meta);
        QFETCH(QString, shownName);
        QFETCH(KFileKind, kind);
        QFETCH(int, pages);
        QFETCH(QString, image);
        serveProjectFile(*m_env->server, meta);
        const KViewerItem item = projectFileItem(10, name, 1003);
        const KViewerPlan plan = kAwait(item.plan());
        QCOMPARE(item.name(), shownName);
        QCOMPARE(plan.kind.value_or(KFileKind::other), kind);
        QCOMPARE(plan.pages, pages);
        QVERIFY(!plan.hub);
        // The whole address is spelled out, so a changed parameter order fails too: the order id,
        // the attachment id, the page asked for and the tenant last.
        if (pages > 0)
            QCOMPARE(plan.pageUrl(1),
                     QStringLiteral("https://acme.brisel.test/api/mobile/brisel/v1/project_file.php"
                                    "?id=1003&attachment_id=10&asset=1&page=1&tenant=acme"));
        // One comparison covers both cases. With a picture expected the address must end in its
        // parameters and the tenant; with none expected it must not end in the tenant, which an
        // empty address satisfies.
        QCOMPARE(plan.imageUrl.endsWith(image + QStringLiteral("&tenant=acme")), !image.isEmpty());
    }

    void projectFileFailures()
    {
        // Page and size counts must be numbers.
        serveProjectFile(*m_env->server, R"({"name":"a.pdf","kind":"pdf","pages":"3"})", 404);
        const KViewerItem item = projectFileItem(10, "a.pdf", 1003,
                                                 {.fallbackUrl = "https:"
                                                                 "//cdn.brisel.test/f.pdf"});
        // The page count arrives as the text "3" instead of a number, and that fails the whole
        // plan; it is neither converted nor dropped.
        QVERIFY(kAwaitError(item.plan()));
        // A failed download comes from the fallback address, without the credentials.
        m_env->server->on("GET", "/f.pdf", KScript::raw(200, "application/pdf", "%PDF-CDN"));
        // The raw request gets the 404 set up above, and the item then fetches /f.pdf. The earlier
        // failure of the plan does not stop the bytes from loading.
        QCOMPARE(kAwait(item.bytes()), QByteArray("%PDF-CDN"));
        QVERIFY(!m_env->server->lastTo("/f.pdf")->hasHeader("Authorization"));
        QCOMPARE(m_env->server->lastTo(kProjectFile)->queryValue("raw"), QStringLiteral("1"));
        // Without a fallback the failure is the caller's.
        QCOMPARE(errorText(kAwaitError(projectFileItem(11, "b.pdf", 1003).bytes())),
                 QStringLiteral("HTTP 404"));
    }

    // The view's cap holds for the second address too, which is fetched after the first
    // answer: a missing raw file whose other address streams far past the cap is cut there; a
    // raw file cut at the cap is not fetched again from the other address.
    void theSecondAddressCarriesTheViewsCap_data()
    {
        QTest::addColumn<bool>("rawEndless");
        QTest::newRow("raw file missing") << false;
        QTest::newRow("raw file cut") << true;
    }
    void theSecondAddressCarriesTheViewsCap()
    {
        QFETCH(bool, rawEndless);
        // The cap is a multiple of the chunk size, so the bytes sent can be judged in chunks: 8 up
        // to the cap and at most 8 more on their way, 16 in all.
        constexpr qint64 kCap = 8 * KEndlessBody::kChunk;
        KEndlessBody raw("application/octet-stream", qint64(400) << 20);
        KEndlessBody other("application/octet-stream", qint64(400) << 20);
        // The handler holds the body by reference, so the body must stay alive as long as requests
        // can still arrive. Both bodies are therefore declared before the load starts.
        m_env->server->onRaw("GET", kProjectFile,
                             [&raw, rawEndless](std::shared_ptr<KLocalHttpExchange> exchange) {
                                 if (rawEndless)
                                     raw.serve(std::move(exchange));
                                 else
                                     exchange->respondJson(404, "{}");
                             });
        m_env->server->onRaw("GET", "/f.dxf", other.handler());
        const KViewerItem item =
            projectFileItem(10, "site.dxf", 1003, {.fallbackUrl = "https://cdn.brisel.test/f.dxf"});
        // As the view starts it: the cap lives while the load starts, not while it runs.
        std::optional<QCoro::Task<QByteArray>> loading;
        {
            // The second request goes out long after this object is gone, so the load must take
            // the cap over when it starts. The optional lets the task outlive the block.
            const KViewerFetchCap cap(kCap);
            loading.emplace(item.bytes());
        }
        const KHostileMeter meter;
        QCOMPARE(errorText(kAwaitError(std::move(*loading))), QStringLiteral("too_big"));
        // Cutting at the cap is a final answer and must not count as a failed download, which
        // would start the fallback. Only the 404 leads to the one request for the second address.
        QCOMPARE(m_env->server->requestsTo("/f.dxf").size(), rawEndless ? 0 : 1);
        // Only one body streams in a given row, and its count says how much the server got rid of
        // before the cut.
        const qint64 taken = rawEndless ? raw.written() : other.written();
        raw.stop();
        other.stop();
        // Uncut, all 400 MiB would have been read and held first; and the network layer takes
        // little more than the cap from the server before the cut, however late the UI thread
        // gets to it (it used to take 40-60 MiB here on a busy machine).
        QVERIFY2(taken <= kCap + 8 * KEndlessBody::kChunk, qPrintable(QString::number(taken)));
        QVERIFY2(meter.peakGrowthMiB() < KHostileMeter::peakBoundMiB(64),
                 qPrintable(QString::number(meter.peakGrowthMiB())));
    }

    void pieceDrawingItems()
    {
        // The name has no extension, so the kind is added in lower case: A-100 with DXF becomes
        // A-100.dxf. The size may be a number written as text here, unlike the page count of a
        // project file.
        const KViewerItem dxf = pieceDrawingItem(
            obj(R"({"open_url":"/files/o/1.dxf","thumbnail_url":"/files/t/1.png?v=2","kind":"DXF",)"
                R"("name":"A-100","size":"48213","created_label":"2026-12-10"})"));
        QCOMPARE(dxf.name(), QStringLiteral("A-100.dxf"));
        QCOMPARE(dxf.size(), 48213);
        QCOMPARE(dxf.createdLabel(), QStringLiteral("2026-12-10"));
        const KViewerPlan plan = kAwait(dxf.plan());
        QVERIFY(!plan.kind);
        // The thumbnail serves as the picture. Its own query stays in front, then the width and
        // the tenant are added, and being on the own host it gets the token.
        QCOMPARE(plan.imageUrl,
                 QStringLiteral("https://acme.brisel.test/files/t/1.png?v=2&w=1600&tenant=acme"));
        QCOMPARE(plan.headers.value(0).second, QStringLiteral("Bearer T"));

        const KViewerItem photo =
            pieceDrawingItem(obj("{\"open_url\":\"https:"
                                 "//elsewhere.example/p.jpg\",\"name\":\"site.jpg\","
                                 "\"size\":\"x\"}"));
        // A size that cannot be read as a number counts as 0 and does not fail the item.
        QCOMPARE(photo.size(), 0);
        const KViewerPlan photoPlan = kAwait(photo.plan());
        QCOMPARE(photoPlan.kind.value_or(KFileKind::other), KFileKind::image);
        // Without a thumbnail an image file is its own picture. The address is on another host, so
        // it stays as it is, with no width, tenant or credentials.
        QCOMPARE(photoPlan.imageUrl, QStringLiteral("https://elsewhere.example/p.jpg"));
        QVERIFY(photoPlan.headers.isEmpty());
        // The kind is only a stand-by for names without an extension; a name that has one is left
        // alone.
        QCOMPARE(pieceDrawingItem(obj(R"({"kind":"dxf","name":"a.pdf"})")).name(),
                 QStringLiteral("a.pdf"));
    }

    // An extension that is not known goes to the conversion service, a name without one does not.
    // The kind alone cannot decide: dwg counts as other, like xyz, and is still kept away.
    void hubChoice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hub");
        QTest::newRow("step") << "part.step" << true;
        QTest::newRow("unknown") << "thing.xyz" << true;
        QTest::newRow("gcode") << "cut.gcode" << true;
        QTest::newRow("nc") << "cut.NC" << true;
        QTest::newRow("dwg") << "plan.dwg" << false;
        QTest::newRow("sldprt") << "a.sldprt" << false;
        QTest::newRow("no extension") << "README" << false;
        QTest::newRow("pdf") << "a.pdf" << false;
        QTest::newRow("dxf") << "a.dxf" << false;
        QTest::newRow("glb") << "a.glb" << false;
    }
    void hubChoice()
    {
        QFETCH(QString, name);
        QFETCH(bool, hub);
        QCOMPARE(viewerUsesHub(name), hub);
    }

    void previewAddresses()
    {
        // An earlier preview value is removed, not doubled, and the new one goes to the end.
        QCOMPARE(
            kview::previewUrl("https://acme.brisel.test/f.php?file_id=7&preview=png&tenant=acme",
                              "auto"),
            QStringLiteral("https://acme.brisel.test/f.php?file_id=7&tenant=acme&preview=auto"));
        // The escapes must survive the rewrite. Decoded, %26c would turn into a separator and
        // split the value of q in two.
        QCOMPARE(kview::previewUrl("https://acme.brisel.test/f.php?q=a%2Bb%26c", "pdf"),
                 QStringLiteral("https://acme.brisel.test/f.php?q=a%2Bb%26c&preview=pdf"));
    }

    void hubPollsUntilReady()
    {
        int polls = 0;
        m_env->server->on("GET", "/hub.step", [&polls](const KLocalHttpRequest &r) {
            if (r.queryValue("preview") == u"png")
                return KScript::raw(200, "image/png", kPng(Qt::green));
            // Pictures return above without touching the counter, so it counts status requests
            // only: the first two are pending and the third is ready.
            return KScript::raw(200, "application/json",
                                ++polls <= 2
                                    ? R"({"state":"pending"})"
                                    : R"({"state":"ready","format":"png","embedded":true})");
        });
        KManualClock clock;
        const std::optional<std::optional<KHubPreview>> loaded = hubLoadOnClock(
            clock, loadViewerHubPreview("https://acme.brisel.test/hub.step?x=1", {}));
        QVERIFY(loaded && *loaded);
        const std::optional<KHubPreview> &preview = *loaded;
        // Two pending answers, each followed by one wait.
        QCOMPARE(clock.now(), 2 * kHubStep);
        QCOMPARE(preview->format, KHubFormat::png);
        QVERIFY(preview->embedded);
        // Taken before the picture is fetched, because that request goes to the same path and
        // would then be the last one.
        const auto status = m_env->server->lastTo("/hub.step");
        QCOMPARE(status->header("Accept"), "application/json");
        QCOMPARE(status->header("Authorization"), "Bearer T");
        QCOMPARE(status->queryValue("x"), QStringLiteral("1"));
        // The preview carries a loader, and the picture is asked for only now. With three status
        // requests before it, that makes the four counted below.
        QCOMPARE(kAwait(preview->load()), kPng(Qt::green));
        QCOMPARE(m_env->server->lastTo("/hub.step")->header("Accept"), "image/png");
        QCOMPARE(m_env->server->requestsTo("/hub.step").size(), 4);
    }

    void hubGivesUp_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("requests");
        // The load stops by itself after 16 answers. That is below the 40 moves the helper allows,
        // so it is the load that ends this row and not the helper.
        QTest::newRow("always pending")
            << QByteArray("application/json") << QByteArray(R"({"state":"pending"})") << 16;
        QTest::newRow("unknown format") << QByteArray("application/json")
                                        << QByteArray(R"({"state":"ready","format":"bmp"})") << 1;
        QTest::newRow("other state")
            << QByteArray("application/json") << QByteArray(R"({"state":"failed"})") << 1;
        QTest::newRow("html") << QByteArray("text/html") << QByteArray(R"({"state":"pending"})")
                              << 1;
        QTest::newRow("not an object")
            << QByteArray("application/json; charset=utf-8") << QByteArray("[1]") << 1;
        QTest::newRow("bad utf-8")
            << QByteArray("application/json") << QByteArray("{\"state\":\"\xff\"}") << 1;
        // The text around the filling takes 24 bytes in front and 2 behind, so 4097 - 26 = 4071
        // letters make a body of 4097 bytes. It is otherwise a valid pending answer, so only its
        // length can end the polling after one request.
        QTest::newRow("too long") << QByteArray("application/json")
                                  << QByteArray("{\"state\":\"pending\",\"x\":\"") +
                                         QByteArray(4097 - 26, 'x') + QByteArray("\"}")
                                  << 1;
    }
    void hubGivesUp()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QFETCH(int, requests);
        m_env->server->on("GET", "/hub.x", KScript::raw(200, type, body));
        KManualClock clock;
        const std::optional<std::optional<KHubPreview>> loaded =
            hubLoadOnClock(clock, loadViewerHubPreview("https://acme.brisel.test/hub.x", {}));
        // The first check says that the load ended, the second that it ended without a preview. A
        // load that was still waiting would fail the first.
        QVERIFY(loaded);
        QVERIFY(!*loaded);
        QCOMPARE(m_env->server->requestsTo("/hub.x").size(), requests);
        // One wait after each pending answer, none after another.
        QCOMPARE(clock.now(), (requests > 1 ? requests : 0) * kHubStep);
    }

    void hubStopsWhenNotWanted()
    {
        m_env->server->on("GET", "/hub.x",
                          KScript::raw(200, "application/json", R"({"state":"pending"})"));
        int asked = 0;
        // Says yes three times and no the fourth time. Two requests and a single wait mean that
        // the fourth question comes after the second request and before a second wait, so an
        // unwanted load does not sit out another step.
        const auto current = [&asked] { return ++asked < 4; };
        KManualClock clock;
        const std::optional<std::optional<KHubPreview>> loaded =
            hubLoadOnClock(clock, loadViewerHubPreview("https://acme.brisel.test/hub.x", current));
        QVERIFY(loaded);
        QVERIFY(!*loaded);
        QCOMPARE(m_env->server->requestsTo("/hub.x").size(), 2);
        QCOMPARE(clock.now(), kHubStep);
        // A foreign address is never asked.
        QVERIFY(!kAwait(loadViewerHubPreview("https://elsewhere.example/hub.x", {})));
        // The loader above answers a foreign address with no preview, whereas the fetch itself
        // fails with a message.
        QCOMPARE(errorText(kAwaitError(_fetchViewerHub("https://elsewhere.example/hub.x", "png"))),
                 QStringLiteral("Invalid preview origin"));
        // A foreign request would have been recorded under the same path, so an unchanged count
        // shows that none was sent.
        QVERIFY(m_env->server->requestsTo("/hub.x").size() == 2);
    }

    void hubPreviewLimits()
    {
        const qint64 limit = kview::hubLimit("pdf");
        // 40 MiB, as 40 * 1048576 = 41943040.
        QCOMPARE(limit, 41943040);
        const QString url = QStringLiteral("https://acme.brisel.test/big.pdf?preview=pdf");
        m_env->server->on("GET", "/big.pdf", [limit](const KLocalHttpRequest &r) {
            // The limit itself is still allowed, so the two answers lie on either side of it:
            // exactly the limit, and one byte more when extra=1 is in the query.
            const qint64 size = r.queryValue("extra") == u"1" ? limit + 1 : limit;
            return KScript::raw(200, "application/pdf", QByteArray(size, 'p'));
        });
        QCOMPARE(kAwait(_fetchViewerHub(url, "pdf")).size(), limit);
        // An announced length above the limit is refused unread.
        QCOMPARE(errorText(kAwaitError(_fetchViewerHub(url + "&extra=1", "pdf"))),
                 QStringLiteral("Preview unavailable"));
        // Without an announced length the body is cut as it passes the limit.
        m_env->server->onRaw("GET", "/stream.pdf", [limit](std::shared_ptr<KLocalHttpExchange> ex) {
            // No length is given in the headers, so the excess shows only when the single byte
            // after the full limit arrives. That is a different failure from the announced one and
            // has its own text.
            ex->startStream(200, {{"Content-Type", "application/pdf"}});
            ex->write(QByteArray(limit, 'p'));
            ex->write("x");
            ex->finish();
        });
        QCOMPARE(errorText(kAwaitError(
                     _fetchViewerHub("https://acme.brisel.test/stream.pdf?preview=pdf", "pdf"))),
                 QStringLiteral("Preview exceeds size limit"));
        // Another type or status is unavailable.
        m_env->server->on("GET", "/wrong.pdf", KScript::raw(200, "application/octet-stream", "x"));
        // The format asked for also fixes the type that is accepted: a 200 with another content
        // type is refused although it has a body.
        QCOMPARE(errorText(kAwaitError(
                     _fetchViewerHub("https://acme.brisel.test/wrong.pdf?preview=pdf", "pdf"))),
                 QStringLiteral("Preview unavailable"));
    }

    void viewerPageShowsItemsAndCloses()
    {
        m_env->server->on("GET", "/p.png", KScript::raw(200, "image/png", kPng(Qt::red, {64, 32})));
        m_env->server->on(
            "GET", "/d.dxf",
            KScript::raw(200, "text/plain",
                         "0\nSECTION\n2\nENTITIES\n0\nLINE\n11\n10\n0\nENDSEC\n0\nEOF\n"));
        QList<KViewerItem> items;
        for (int i = 0; i < 4; ++i) {
            const QString url = i == 1 ? "/p.png" : "/d.dxf";
            // The address is captured by value because the loader runs later, when the loop
            // variable is gone.
            items.append(KViewerItem([url] { return viewerFetchUrl(url); },
                                     QStringLiteral("file%1.%2").arg(i).arg(i == 1 ? "png" : "dxf"),
                                     {.createdLabel = "today", .size = 1234}));
        }
        // The start index 7 is past the four items and is brought back to the last one, 3. The
        // position text counts from one, so it reads 4 / 4.
        kOpenViewer(items, 7, std::nullopt, "Order 42");
        QVERIFY(kWaitFor([&] { return m_env->viewer() != nullptr; }));
        KFileViewerScreen *viewer = m_env->viewer();
        QCOMPARE(viewer->index(), 3);
        QCOMPARE(viewer->positionText(), QStringLiteral("Order 42 · 4 / 4"));
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        // A drawing fills no picture, so a null picture is a good result here; failed() is what
        // tells it from a broken load.
        QVERIFY(viewer->picture().isNull());
        QVERIFY(!viewer->failed());

        QTest::keyClick(viewer, Qt::Key_Left);
        QTest::keyClick(viewer, Qt::Key_Left);
        // The index follows the keys at once, 3 to 2 to 1, without waiting for the item passed on
        // the way. The picture needs the wait that follows.
        QCOMPARE(viewer->index(), 1);
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QCOMPARE(viewer->picture().size(), QSize(64, 32));
        QCOMPARE(viewer->positionText(), QStringLiteral("Order 42 · 2 / 4"));

        QTest::keyClick(viewer, Qt::Key_Escape);
        // A depth of 1 leaves only the page below the viewer.
        QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 1; }));
    }

    void closingWhileLoadingIsSafe()
    {
        // The delay keeps the answer away until after the page has been popped, so it arrives when
        // its viewer no longer exists.
        m_env->server->on("GET", "/slow.png",
                          KScript::raw(200, "image/png", kPng(Qt::blue)).withDelay(300));
        QList<KViewerItem> items{
            KViewerItem([] { return viewerFetchUrl("/slow.png"); }, "slow.png")};
        kOpenViewer(items, 0, "jp", {});
        QVERIFY(kWaitFor([&] { return m_env->viewer() != nullptr; }));
        QCOMPARE(m_env->viewer()->titleText(), QStringLiteral("slow.png"));
        // The QPointer turns null when the object is destroyed, so the wait below proves that the
        // viewer was deleted and not merely hidden.
        QPointer<KFileViewerScreen> viewer = m_env->viewer();
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return viewer.isNull(); }));
        // A second fetch of the same slow address ends after the first one's late answer.
        QCOMPARE(kAwait(viewerFetchUrl("/slow.png")).isEmpty(), false);
        // One request came from the closed viewer and one from the fetch above, so leaving the
        // page neither repeated the first nor merged the two.
        QCOMPARE(m_env->server->requestsTo("/slow.png").size(), 2);
        QCOMPARE(m_env->navigator->depth(), 1);
    }
};

// Supplies main with the application object that the widget tests need. The class with Q_OBJECT is
// declared in a .cpp file, so its generated .moc has to be included after it or linking fails.
QTEST_MAIN(TstViewerItem)
#include "tst_viewer_item.moc"
