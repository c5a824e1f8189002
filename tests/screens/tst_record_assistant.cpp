/*
 * Drives the record assistant panel against a loopback HTTP server and checks both its widgets and
 * the requests that arrive. For each test init() builds new services, a session, a server and a
 * window; open() shows the panel over that window and ask() types and sends through the panel's
 * own input and button. Replies are scripted before the panel opens, because opening it can
 * already send the presentation GET. Session, transport and the panel's config cache outlive a
 * test, so init() sets them again. The last test maps the hosts to a sample server instead.
 */
#include "loopback_server.h"
#include "multipart.h"
#include "sample_server.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "core/session.h"
#include "screens/common/record_assistant_panel.h"
#include "shell/services.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"
#include "ui/views/rich_reply.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/record_assistant_page.php");

} // namespace

class TestRecordAssistant : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    std::unique_ptr<QWidget> m_window;

    // A QCoro task starts running at the call, so the overlay can be looked up at once without
    // awaiting. The result is null when no overlay came up. Pass closed to keep the task;
    // otherwise only its handle ends here and the panel stays open.
    KRecordAssistantPanel *open(qint64 id, const QString &type, const QString &label,
                                QCoro::Task<void> *closed = nullptr)
    {
        QCoro::Task<void> task = showRecordAi(m_window.get(), id, type, label);
        if (closed)
            *closed = std::move(task);
        KOverlayHost *host = KOverlayHost::find(m_window.get());
        if (!host || host->count() == 0)
            return nullptr;
        // The last surface is the newest, so this finds the panel of this call. Callers read
        // messages().first() right after, hence the wait for the greeting.
        auto *panel = host->surfaceAt(host->count() - 1)->findChild<KRecordAssistantPanel *>();
        kWaitFor([panel] { return !panel->messages().isEmpty(); });
        return panel;
    }
    void closeAll() { KOverlayHost::of(m_window.get())->dismissAll(); }
    static void ask(KRecordAssistantPanel *panel, const QString &question)
    {
        panel->findChild<QPlainTextEdit *>("ai-rec-input")->setPlainText(question);
        panel->findChild<QPushButton *>("ai-rec-send")->click();
    }
    static QByteArray messagesSent(const KLocalHttpRequest &request)
    {
        const auto parts = kSampleMultipart(request);
        return parts ? kSamplePart(*parts, "messages")->value : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    void init()
    {
        m_root = KServices::forTests(m_dir.path());
        KHttpTransport::instance().setDevHosts({});
        // The cache is static: an entry left for user 7 in English would suppress the GET that the
        // next test scripts and counts.
        KRecordAssistantPanel::clearConfigCache();
        kjson::Object user;
        user["id"] = 7;
        kAwait(KSession::instance().signIn("T", user));
        kAwait(KSession::instance().setLang("en"));
        m_server = std::make_unique<KLoopbackServer>();
        m_server->mapHosts({QStringLiteral("core.brisel.test")});
        m_window = std::make_unique<QWidget>();
        // At 900 the panel opens as a side panel, at 899 as a sheet, so the tests that keep this
        // size see the side layout.
        m_window->resize(900, 800);
        m_window->show();
    }

    void cleanup()
    {
        m_window.reset();
        m_server.reset();
        m_root.reset();
    }

    // The GET count shows what renews the cached presentation: records 5 and 6 share one fetch,
    // the switch to pt makes it two, and a new sign-in makes it three, although the user id is 7
    // both times. The %s in the greeting becomes the label and id, giving Oi Bobina (#5).
    void presentationIsFetchedOncePerLanguageAndUser()
    {
        m_server->on(
            "GET", kPath,
            KScript::json(200, R"({"agent":{"name":"Vera"},"i18n":{"greeting":"Oi %s"}})"));
        KRecordAssistantPanel *panel = open(5, "stock_item", "Bobina");
        QCOMPARE(panel->messages().first().text, "Oi Bobina (#5)");
        QCOMPARE(panel->findChild<QLabel *>("ai-rec-agent")->text(), "Vera");
        closeAll();
        open(6, "stock_item", "Chapa");
        closeAll();
        QCOMPARE(m_server->requestsTo(kPath).size(), 1);
        QCOMPARE(m_server->lastTo(kPath)->queryValue("entity_type"), "stock_item");

        kAwait(KSession::instance().setLang("pt"));
        open(6, "stock_item", "Chapa");
        closeAll();
        QCOMPARE(m_server->requestsTo(kPath).size(), 2);

        kAwait(KSession::instance().signOut());
        kjson::Object user;
        user["id"] = 7;
        kAwait(KSession::instance().signIn("T2", user));
        open(6, "stock_item", "Chapa");
        closeAll();
        QCOMPARE(m_server->requestsTo(kPath).size(), 3);
    }

    // Without a label the id stands for the record, and after a failed GET the panel still greets,
    // under its built-in agent name. The greeting holds the id between double asterisks, which
    // KRichReply must turn into a heavy span.
    void unnamedRecordAndFailedPresentation()
    {
        m_server->on("GET", kPath, KScript::json(500, R"({"error":"x"})"));
        KRecordAssistantPanel *panel = open(12, "outsourced", "");
        const KRecordAssistantPanel::Msg greeting = panel->messages().first();
        QVERIFY(greeting.greeting);
        QVERIFY(greeting.text.contains("**#12**"));
        QCOMPARE(panel->findChild<QLabel *>("ai-rec-record")->text(), "Record #12");
        QCOMPARE(panel->findChild<QLabel *>("ai-rec-agent")->text(), "Vask");
        QVERIFY(panel->findChild<KRichReply *>()->findChild<QLabel *>()->text().contains(
            "font-weight:800;\">#12</span>"));
    }

    void conversationIsSentWhole()
    {
        m_server->on("GET", kPath, KScript::json(200, "{}"));
        // Two replies for the same route are used in turn: Q1 gets the 500, Q2 the 200. The blanks
        // around Pronto are there to be trimmed.
        m_server->on("POST", kPath, KScript::json(500, R"({"error":"llm_down"})"));
        m_server->on("POST", kPath,
                     KScript::json(200,
                                   "{\"content\":\"  Pronto  "
                                   "\",\"owui_chat_url\":\"https://app.brisel.test/owui/c/1\"}"));
        KRecordAssistantPanel *panel = open(3, "mfg_ticket", "OS 3");
        QVERIFY(!panel->findChild<QPushButton *>("ai-rec-owui")->isVisibleTo(panel));

        // Three calls, one POST: the blank text is dropped before sending, and the third question
        // is ignored because the click on Q1 has already set busy().
        ask(panel, "   ");
        ask(panel, "Q1");
        QVERIFY(panel->busy());
        ask(panel, "Q1 again while busy");
        QVERIFY(kWaitFor([panel] { return !panel->busy(); }));
        QCOMPARE(m_server->requestsTo(kPath).size(), 2); // GET + one POST
        const KLocalHttpRequest first = *m_server->lastTo(kPath);
        // The greeting is the first message in the panel but is not part of what is sent.
        QCOMPARE(messagesSent(first), QByteArray(R"([{"role":"user","content":"Q1"}])"));
        const auto parts = kSampleMultipart(first);
        QCOMPARE(kSamplePart(*parts, "entity_type")->value, QByteArray("mfg_ticket"));
        QCOMPARE(kSamplePart(*parts, "entity_id")->value, QByteArray("3"));
        QCOMPARE(kSamplePart(*parts, "entity_label")->value, QByteArray("OS 3"));
        // The server's bare error word is for the log, not the bubble.
        QCOMPARE(panel->messages().last().text, "I could not answer right now.");
        QVERIFY(panel->messages().last().error);
        QVERIFY(panel->findChild<QLabel *>("ai-rec-error"));

        ask(panel, "Q2");
        QVERIFY(kWaitFor([panel] { return !panel->busy(); }));
        // Q1 stays in the history although its answer failed, while the error bubble is left out,
        // so two user turns follow each other.
        QCOMPARE(messagesSent(*m_server->lastTo(kPath)),
                 QByteArray(R"([{"role":"user","content":"Q1"},{"role":"user","content":"Q2"}])"));
        QCOMPARE(panel->messages().last().text, "Pronto");
        QCOMPARE(panel->owuiUrl(), "https://app.brisel.test/owui/c/1");
        QVERIFY(panel->findChild<QPushButton *>("ai-rec-owui")->isVisibleTo(panel));
    }

    void sidePanelFromNineHundredPixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("side");
        QTest::newRow("900") << 900 << true;
        QTest::newRow("899") << 899 << false;
    }
    void sidePanelFromNineHundredPixels()
    {
        QFETCH(int, width);
        QFETCH(bool, side);
        m_server->on("GET", kPath, KScript::json(200, "{}"));
        m_window->resize(width, 800);
        open(1, "service", "S");
        KOverlayHost *host = KOverlayHost::find(m_window.get());
        QCOMPARE(host->kindAt(0), side ? KOverlayKind::SidePanel : KOverlayKind::Sheet);
        QWidget *surface = host->surfaceAt(0);
        // The size may settle only after opening, so it is polled. For the sheet the target is
        // 0.86 of the 800 pixel window, which is 688.
        QVERIFY(kWaitFor([surface, side] {
            return side ? surface->width() == 440 : surface->height() == int(800 * 0.86);
        }));
        closeAll();
    }

    void sampleServerAnswersWithABoldRunAndAPicture()
    {
        KSampleServer sample(kSampleDataDir());
        // Port 0 asks for a free port, so origin() is usable only after listen() and the host
        // mapping must come after it.
        QVERIFY(sample.listen(0));
        KHttpTransport::instance().setDevHosts("core.brisel.test=" + sample.origin() +
                                               ",app.brisel.test=" + sample.origin());
        kjson::Object user;
        user["id"] = 1;
        kAwait(KSession::instance().signIn("brisel-demo-token", user));
        KRecordAssistantPanel *panel = open(41, "stock_item", "Bobina 1,2 mm");
        ask(panel, "O saldo está certo?");
        QVERIFY(kWaitFor([panel] { return !panel->busy(); }));
        const QString reply = panel->messages().last().text;
        QVERIFY(reply.startsWith("**Bobina 1,2 mm**"));
        const QList<KRichReply::Block> blocks = KRichReply::blocks(reply);
        QVERIFY(std::any_of(blocks.begin(), blocks.end(), [](const KRichReply::Block &b) {
            return b.kind == KRichReply::Block::Kind::Image &&
                   b.text == "https://app.brisel.test/assistant/stock-chart.png";
        }));
        QVERIFY(!panel->owuiUrl().isEmpty());
    }
};

QTEST_MAIN(TestRecordAssistant)
#include "tst_record_assistant.moc"
