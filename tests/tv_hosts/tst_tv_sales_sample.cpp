// The sales-and-design board against the sample workspace server: the page in each language,
// the change check, records and files of its endpoint, and its TV route showing it.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "core/config.h"
#include "kits/tv_factory/sales_design_view.h"
#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/page_loop.h"
#include "nav/nav.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/tv_screens.h"

#include <QImage>
#include <QTest>

// Asks the sample server for the sales-and-design page, first through the API and then through the
// screen that shows it. The endpoint test reads JSON with get(), turns refusals into a number with
// status() and fetches files as bytes. The board test opens the route, waits for the view's first
// answer and then drives the view with a remote key. Both need the sample server that init()
// starts after the environment.
class TstTvSalesSample : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Blocks until the answer is there. A refusal leaves as KApiError, which status() relies on.
    static kjson::Object get(kjson::Object query)
    {
        return kAwait(KApi::instance().get(area::tv_hosts::endpoints::kSalesDesignPage.url(),
                                           std::move(query)));
    }
    // Drops the answer and keeps the outcome: 200 here means that no KApiError was thrown, it is
    // not read from the reply.
    static int status(kjson::Object query)
    {
        try {
            get(std::move(query));
        } catch (const KApiError &error) {
            return error.status();
        }
        return 200;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    void endpoint()
    {
        for (const char *lang : {"pt", "jp", "en", "tl"}) {
            const kjson::Object page = get({{"screen_lang", lang}});
            const kjson::Object payload = kjson::object(kjson::at(page, "payload"));
            QVERIFY(kjson::at(payload, "ok")->as_bool());
            QVERIFY(kjson::integerOrHex(kjson::at(payload, "now_ms")) > 0);
            QCOMPARE(kjson::integerOrHex(kjson::at(page, "sig_ms")), 8000);
            const kjson::Object copy = kjson::object(kjson::at(page, "copy"));
            QVERIFY(!kjson::textOrJson(kjson::at(copy, "title")).isEmpty());
            QVERIFY(!kjson::textOrJson(kjson::at(copy, "b_not_released")).isEmpty());
            // The light check must give the signature the full page carries. If the two differed,
            // comparing them would report a change where there is none.
            QCOMPARE(kjson::textOrJson(kjson::at(get({{"sig", "1"}}), "sig")),
                     kjson::textOrJson(kjson::at(payload, "sig")));
        }
        QVERIFY(
            !kjson::object(kjson::at(get({{"detail", "4512"}, {"screen_lang", "en"}}), "detail"))
                 .empty());
        QVERIFY(!kjson::object(kjson::at(get({{"event", "88"}, {"screen_lang", "en"}}), "event"))
                     .empty());
        QCOMPARE(status({{"detail", "4599"}, {"screen_lang", "en"}}), 404);
        // An id written like a path gets the same answer as an unknown one, so it does not reach
        // another record.
        QCOMPARE(status({{"event", "../client-31"}, {"screen_lang", "en"}}), 404);
        const kjson::Object meta = kjson::object(
            kjson::at(get({{"detail", "4512"}, {"file", "901"}, {"screen_lang", "en"}}), "file"));
        QCOMPARE(kjson::integerOrHex(kjson::at(meta, "pages")), 3);
        // Page 2 lies inside the three pages the file's record has just reported; it comes as a
        // picture, rendered per page.
        const QByteArray png = kAwait(KApi::instance().getAttachmentBytes(
            area::tv_hosts::endpoints::kSalesDesignPage.url(),
            {{"detail", "4512"}, {"file", "901"}, {"page", "2"}}));
        QVERIFY(!QImage::fromData(png).isNull());
        const QByteArray dxf = kAwait(KApi::instance().getAttachmentBytes(
            area::tv_hosts::endpoints::kSalesDesignPage.url(),
            {{"detail", "4512"}, {"file", "902"}, {"raw", "1"}}));
        QVERIFY(dxf.contains("SECTION"));
        const QByteArray glb = kAwait(KApi::instance().getAttachmentBytes(
            area::tv_hosts::endpoints::kSalesDesignPage.url(),
            {{"detail", "4512"}, {"file", "903"}, {"model", "1"}}));
        // A binary glTF file begins with these four bytes, so this tells a model from an error
        // text.
        QVERIFY(glb.startsWith("glTF"));
    }

    void boardShowsTheSamplePage()
    {
        QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("sales_design_tv"));
        // The route is looked for among the direct children of the top entry, and a missing top
        // gives null, so a failed opening ends in the check below instead of a crash.
        auto *page = (m_env->top() ? m_env->top()->findChild<SalesDesignTvScreen *>(
                                         QString(), Qt::FindDirectChildrenOnly)
                                   : nullptr);
        QVERIFY(page);
        auto *view = qobject_cast<SalesDesignTvView *>(page->view());
        QVERIFY(view);
        // The wait also ends on an error, so a failed load is reported at once by the next check
        // and does not use up the whole timeout.
        kWaitFor([view] { return view->response().has_value() || view->loop()->error(); });
        QVERIFY(view->response());
        // Sizes of the sample's lists; adding a record to the sample means changing its number
        // here.
        const QList<std::pair<const char *, int>> counts{{"quotes", 12}, {"meetings", 3},
                                                         {"clients", 5}, {"orders", 9},
                                                         {"mat_buy", 5}, {"mat_in", 4}};
        for (const auto &[id, n] : counts)
            QCOMPARE(view->items(QLatin1String(id)).size(), n);
        QCOMPARE(view->t(QStringLiteral("h_orders")), QStringLiteral("Orders in design"));
        QCOMPARE(view->loop()->sigPeriodMs(), 8000);
        // The live meeting opens its event.
        view->flush();
        view->cursorTo(QStringLiteral("meetings"));
        QVERIFY(view->remoteKey(VaduKey::ok));
        QVERIFY(view->modalRequest());
        QCOMPARE(view->modalRequest()->kind, QStringLiteral("event"));
        // The same event that the endpoint test asks for by its id.
        QCOMPARE(view->modalRequest()->id, 88);
        view->closeModal();
    }
};

QTEST_MAIN(TstTvSalesSample)
#include "tst_tv_sales_sample.moc"
