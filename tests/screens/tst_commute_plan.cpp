/*
 * Runs the commute map panel and the company plan card as pages of a navigator in a real window,
 * against scripted answers and, at the end, the sample server. A test scripts the server, pushes a
 * panel, waits for its answer, then acts through its buttons or its pick and save tasks and reads
 * the requests the server recorded. The file picker and the browser are replaced for the whole
 * run: one returns the path a test has stored, the other records addresses. Window, navigator,
 * server and session are set up anew for each test.
 */
#include "loopback_server.h"
#include "multipart.h"
#include "sample_server.h"
#include "test_support.h"
#include "url_recorder.h"

#include "core/http_transport.h"
#include "core/session.h"
#include "kits/notify/notification_settings_screen.h"
#include "l10n/extra.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "screens/attendance/commute_map_panel.h"
#include "screens/menus/company_plan_card.h"
#include "shell/services.h"
#include "ui/kit/error_pane.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QString kCommute = QStringLiteral("/api/mobile/brisel/v1/commute_map_page.php");
const QString kPlan = QStringLiteral("/api/mobile/brisel/v1/plan.php");

// The extra text is spliced in after the labels, inside the outer object, so it has to begin with
// a comma, as in ,"max_bytes":2000.
QByteArray page(const QByteArray &extra = {})
{
    // The raw strings need the j delimiter because the history label contains a bracket followed
    // by a quote, which would end a plain one. The bare 7 in the history is not an entry and must
    // be skipped, so the rows are 0 for id 17, 1 for id 12 and 2 for id 9.
    return R"j({"current":{"id":31,"name":"rota.png","date":"05/03/2026","mime":"image/png",)j"
           R"j("web_url":"https://core.brisel.test/w/31"},"history":[)j"
           R"j({"id":17,"name":"route.pdf","date":"12/11/2025","mime":"application/pdf"},)j"
           R"j({"id":12,"name":"rota.heic","date":"01/02/2025","mime":"image/heic",)j"
           R"j("web_url":"https://core.brisel.test/w/12"},7,)j"
           R"j({"id":9,"name":"old.png","date":"01/01/2025","mime":"image/png"}],)j"
           R"j("labels":{"title":"Mapa de deslocamento","history":"Histórico (%d)",)j"
           R"j("attach":"Anexar","replace":"Substituir","save":"Enviar","saved":"Salvo!",)j"
           R"j("error_file":"Arquivo inválido"})j" +
           extra + "}";
}

} // namespace

class TestCommutePlan : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    std::unique_ptr<QWidget> m_window;
    // A child of m_window, which deletes it. The pointer is stale after cleanup until init assigns
    // a new one.
    KNavigator *m_navigator = nullptr;
    // The path the replaced picker returns next; empty means that the user chose nothing.
    QString m_picked;
    // Kept for the whole run, so init clears its list to stop one test from seeing addresses
    // opened by another.
    std::unique_ptr<KUrlRecorder> m_recorder;

    // The panel is pushed over the blank page from init, which makes the navigator two deep.
    // Answers must be scripted before this call, as the panel loads its page by itself.
    CommuteMapPanel *panel(const QString &target = QString())
    {
        auto *p = new CommuteMapPanel(target, QVariant(1));
        m_navigator->push(p);
        return p;
    }
    QString fileOf(qint64 size)
    {
        const QString path = m_dir.filePath(QStringLiteral("route.png"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // At most 64 bytes are written and the file is then resized, so the case just above 10 MiB
        // needs no buffer of that size. A size of 0 leaves an empty file. The name is fixed, so a
        // second call replaces the first file.
        file.write(QByteArray(int(std::min<qint64>(size, 64)), 'x'));
        file.resize(size);
        return path;
    }
    bool loaded(CommuteMapPanel *p) const
    {
        // The answer stays empty when the first load fails, so this gives false after the wait
        // runs out.
        return kWaitFor([p] { return p->answer().has_value(); });
    }
    /// The target of the latest page load (file fetches for previews come and go beside it).
    QString lastTarget() const
    {
        // Read from the newest request back, skipping uploads and fetches of a single file, which
        // share the same path.
        const QList<KLocalHttpRequest> requests = m_server->requestsTo(kCommute);
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if (it->method == "GET" && it->queryValue("file").isEmpty())
                return it->queryValue("target");
        }
        // Differs from an empty string, which is what a page load without a target gives.
        return QStringLiteral("<none>");
    }
    QString snack() const
    {
        // No snack bar reads as an empty text, so a test can compare with an empty string to say
        // that nothing was announced.
        KSnackBar *bar = KSnackBar::current(m_window.get());
        return bar ? bar->text() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        KMotion::setFactor(0);
        m_recorder = std::make_unique<KUrlRecorder>();
        // The picker is set on the class and serves all panels. It reads m_picked when called, so
        // a test sets the path just before pick().
        CommuteMapPanel::setFilePicker(
            [this](QWidget *, QStringList) -> QCoro::Task<std::optional<QString>> {
                const QString picked = m_picked;
                co_return picked.isEmpty() ? std::nullopt : std::optional<QString>(picked);
            });
    }
    void cleanupTestCase()
    {
        m_recorder.reset();
        // The picker holds a pointer to this test object, so it is taken back before the object is
        // gone.
        CommuteMapPanel::setFilePicker({});
    }

    void init()
    {
        m_root = KServices::forTests(m_dir.path());
        KHttpTransport::instance().setDevHosts({});
        KSession::instance().applyEphemeral(QStringLiteral("T"), {}, QStringLiteral("pt"));
        m_server = std::make_unique<KLoopbackServer>();
        m_server->mapHosts({QStringLiteral("core.brisel.test")});
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 800);
        m_navigator = new KNavigator(m_window.get());
        m_navigator->resize(420, 800);
        // A blank page lies at the bottom, so that the pages under test are pushed over something,
        // as in the depth of 3 that the PDF test expects.
        m_navigator->push(new QWidget);
        KNav::instance().setRootNavigator(m_navigator);
        m_window->show();
        m_recorder->urls.clear();
        m_picked.clear();
    }

    void cleanup()
    {
        // The navigator dies with the window, so the shared KNav has to let go of it first or it
        // would keep a pointer to a deleted object.
        KNav::instance().setRootNavigator(nullptr);
        m_window.reset();
        m_server.reset();
        m_root.reset();
    }

    // ---- commute map

    void loadsTheTargetAndListsHistory()
    {
        m_server->on("GET", kCommute, KScript::json(200, page()));
        CommuteMapPanel *p = panel("u12");
        QVERIFY(loaded(p));
        QCOMPARE(lastTarget(), "u12");
        QVERIFY(p->findChild<QWidget *>("commute-preview"));
        auto *history = p->findChild<QToolButton *>("commute-history");
        // Three of the four history items count, since the bare number is dropped, and the count
        // takes the place of %d in the label.
        QCOMPARE(history->text(), "Histórico (3)");
        // The button offers to replace and not to attach, because the answer has a current map.
        QCOMPARE(p->findChild<QPushButton *>("commute-pick")->text(), "Substituir");
        // A label without %d is used as it stands, and the count is left out.
        QCOMPARE(CommuteMapPanel::historyTitle("Sem contagem", 3), "Sem contagem");
        // The file address is built from the id on the page's own path, even though this map also
        // has a web_url.
        QCOMPARE(CommuteMapPanel::fileUrl(*p->answer()->current),
                 "https://core.brisel.test/api/mobile/brisel/v1/commute_map_page.php?file=31");
    }

    void pdfRowOpensThePreviewPage()
    {
        // One path serves both the page and its files, so the script answers by the file
        // parameter: 17 gets a PDF, other requests get the page.
        m_server->on("GET", kCommute, [](const KLocalHttpRequest &request) {
            if (request.queryValue("file") == "17")
                return KScript::raw(200, "application/pdf", "%PDF-1.4\n%%EOF\n");
            return KScript::json(200, page());
        });
        CommuteMapPanel *p = panel();
        QVERIFY(loaded(p));
        p->findChild<QToolButton *>("commute-history")->click();
        // The history rows are created when the list is opened, so the test clicks the heading and
        // waits for the row before pressing it.
        QVERIFY(kWaitFor([p] { return p->findChild<QPushButton *>("commute-history-0"); }));
        p->findChild<QPushButton *>("commute-history-0")->click();
        QVERIFY(kWaitFor([this] { return m_navigator->depth() == 3; }));
        // The preview of the current map may be fetched around it too.
        const QList<KLocalHttpRequest> fetches = m_server->requestsTo(kCommute);
        // The PDF fetch is searched for by its id, since the last request could as well be the
        // preview of the current map.
        const auto found =
            std::find_if(fetches.begin(), fetches.end(),
                         [](const KLocalHttpRequest &r) { return r.queryValue("file") == "17"; });
        QVERIFY(found != fetches.end());
        const KLocalHttpRequest fetch = *found;
        // The file is fetched with the session's token, just like the page.
        QCOMPARE(fetch.header("Authorization"), QByteArray("Bearer T"));
        auto *pdfPage = qobject_cast<KTitledPage *>(m_navigator->top());
        QVERIFY(pdfPage);
        QCOMPARE(pdfPage->title(), "route.pdf");
    }

    void heicOpensInTheBrowserWithoutPreview()
    {
        m_server->on("GET", kCommute, KScript::json(200, page()));
        CommuteMapPanel *p = panel();
        QVERIFY(loaded(p));
        p->findChild<QToolButton *>("commute-history")->click();
        QVERIFY(kWaitFor([p] { return p->findChild<QPushButton *>("commute-history-1"); }));
        // Row 1 is the HEIC file. Its web_url goes to the browser within the click itself, so the
        // recorder is read without waiting.
        p->findChild<QPushButton *>("commute-history-1")->click();
        QCOMPARE(m_recorder->urls, QList<QUrl>{QUrl("https://core.brisel.test/w/12")});
    }

    void pickChecksTheSize_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QByteArray() << qint64(0) << false;
        // The default limit is 10 × 1024 × 1024 = 10,485,760 bytes and is inclusive; one byte more
        // is refused. A max_bytes in the answer replaces it, so 2000 passes and 2001 does not. An
        // empty file is refused whatever the limit.
        QTest::newRow("default limit") << QByteArray() << qint64(10'485'760) << true;
        QTest::newRow("default limit + 1") << QByteArray() << qint64(10'485'761) << false;
        QTest::newRow("max_bytes") << QByteArray(R"(,"max_bytes":2000)") << qint64(2000) << true;
        QTest::newRow("max_bytes + 1")
            << QByteArray(R"(,"max_bytes":2000)") << qint64(2001) << false;
    }
    void pickChecksTheSize()
    {
        QFETCH(QByteArray, extra);
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        m_server->on("GET", kCommute, KScript::json(200, page(extra)));
        CommuteMapPanel *p = panel();
        QVERIFY(loaded(p));
        m_picked = fileOf(size);
        kAwait(p->pick());
        // The save button exists only while an accepted file waits to be sent, so its presence
        // tells whether the pick was taken. A refused file is announced with the page's error_file
        // label.
        QCOMPARE(bool(p->findChild<QPushButton *>("commute-save")), accepted);
        QCOMPARE(snack(), accepted ? QString() : QString("Arquivo inválido"));
    }

    void uploadReplacesTheFile()
    {
        m_server->on("GET", kCommute, KScript::json(200, page()));
        m_server->on(
            "POST", kCommute,
            KScript::json(
                200,
                R"({"current":{"id":40,"name":"route.png","mime":"image/png"},"labels":{"saved":"Salvo!"}})"));
        CommuteMapPanel *p = panel("u3");
        QVERIFY(loaded(p));
        m_picked = fileOf(300);
        kAwait(p->pick());
        p->findChild<QPushButton *>("commute-save")->click();
        QVERIFY(kWaitFor([this] { return snack() == "Salvo!"; }));
        // The new map's preview follows the upload.
        const QList<KLocalHttpRequest> requests = m_server->requestsTo(kCommute);
        // The upload may be followed by a fetch of the new map's preview, so the POST is looked up
        // by its method and not taken as the last request.
        const auto found =
            std::find_if(requests.begin(), requests.end(),
                         [](const KLocalHttpRequest &r) { return r.method == "POST"; });
        QVERIFY(found != requests.end());
        const KLocalHttpRequest upload = *found;
        const auto parts = kSampleMultipart(upload);
        QVERIFY(parts);
        // The target is sent along with the file, so the upload lands on the person whose page was
        // open.
        QCOMPARE(kSamplePart(*parts, "target")->value, QByteArray("u3"));
        const KSamplePart *file = kSamplePart(*parts, "commute_map_file");
        QCOMPARE(file->fileName, "route.png");
        QCOMPARE(file->value.size(), 300);
        QVERIFY(!p->busy());
        // Once the file is sent there is nothing left to save, and the button goes. The id arrives
        // as the number 40 and is kept as text.
        QVERIFY(!p->findChild<QPushButton *>("commute-save"));
        QCOMPARE(p->answer()->current->id, QString("40"));
    }

    void newTargetDropsAnUploadInFlight()
    {
        m_server->on("GET", kCommute, KScript::json(200, page()));
        // The two second delay keeps the upload unanswered while the target changes below.
        m_server->on("POST", kCommute, KScript::json(200, page()).withDelay(2000));
        CommuteMapPanel *p = panel("u3");
        QVERIFY(loaded(p));
        m_picked = fileOf(300);
        kAwait(p->pick());
        // The task runs up to its first wait when called, so the panel is already busy on the next
        // line.
        auto saving = p->save();
        QVERIFY(p->busy());
        p->setTarget("u4");
        // The dropped upload must still end its task, without a message and without leaving the
        // panel busy, or the pick button for the new target would stay disabled.
        kAwait(std::move(saving));
        QVERIFY(loaded(p));
        QCOMPARE(snack(), QString());
        QVERIFY(!p->busy());
        QVERIFY(p->findChild<QPushButton *>("commute-pick")->isEnabled());
        QCOMPARE(lastTarget(), "u4");
    }

    void failedFirstLoadShowsTheErrorPane()
    {
        m_server->on("GET", kCommute, KScript::json(500, R"({"error":"boom"})"));
        CommuteMapPanel *p = panel();
        QVERIFY(kWaitFor([p] { return p->findChild<KErrorPane *>(); }));
        QVERIFY(!p->answer());
    }

    // ---- company plan

    void planLine_data()
    {
        // A fractional limit is cut, not rounded, so 50.7 reads as 50; a limit of 0 counts as none
        // and leaves the name alone. The wording around the number depends on the language.
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en") << QByteArray(R"({"name":"Business","user_limit":50})") << "en"
                            << "Business · 50 people";
        QTest::newRow("jp") << QByteArray(R"({"name":"Business","user_limit":50})") << "jp"
                            << "Business · 50名まで";
        QTest::newRow("tl") << QByteArray(R"({"name":"Business","user_limit":50.7})") << "tl"
                            << "Business · 50 tao";
        QTest::newRow("no limit") << QByteArray(R"({"name":"Business","user_limit":0})") << "en"
                                  << "Business";
    }
    void planLine()
    {
        QFETCH(QByteArray, plan);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        QCOMPARE(CompanyPlanCard::planLine(KCompanyPlan::fromJson(kjson::parse(plan)->as_object()),
                                           lang),
                 expected);
    }

    void planTextsForExtraLanguages()
    {
        QCOMPARE(CompanyPlanCard::text("title", "pt"), "Plano da empresa");
        // Languages such as zh have no text in the card itself and are looked up in KExtra by the
        // English wording.
        QCOMPARE(CompanyPlanCard::text("title", "zh"), KExtra::text("zh", "Company plan"));
    }

    // The card needs the boolean true and a plan that is a map: the text "true", a plan given as a
    // plain string, or a server error each leave it without a plan.
    void planHiddenUnlessAdmin_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not admin")
            << 200 << QByteArray(R"({"admin":false,"plan":{"name":"Business"}})");
        QTest::newRow("admin as text")
            << 200 << QByteArray(R"({"admin":"true","plan":{"name":"Business"}})");
        QTest::newRow("no plan map") << 200 << QByteArray(R"({"admin":true,"plan":"Business"})");
        QTest::newRow("server error") << 500 << QByteArray(R"({"error":"x"})");
    }
    void planHiddenUnlessAdmin()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server->on("GET", kPlan, KScript::json(status, body));
        CompanyPlanCard card;
        // The spy is attached after the card is built, which works because the card settles later,
        // from the event loop that wait() runs.
        QSignalSpy settled(&card, &CompanyPlanCard::settled);
        QVERIFY(settled.wait());
        QVERIFY(card.isHidden());
        QVERIFY(!card.plan());
    }

    void planBellOpensNotificationSettings()
    {
        // The language is set before the card is built, so that its texts and those of the screen
        // it opens are Japanese.
        kAwait(KSession::instance().setLang("jp"));
        m_server->on(
            "GET", kPlan,
            KScript::json(200, R"({"admin":true,"plan":{"name":"Business","user_limit":50}})"));
        m_server->on("GET", "/api/mobile/brisel/v1/notify_prefs.php",
                     KScript::json(200, R"({"title":"通知","categories":[]})"));
        auto *card = new CompanyPlanCard;
        m_navigator->push(card);
        QVERIFY(kWaitFor([card] { return card->plan().has_value(); }));
        QCOMPARE(card->findChild<QLabel *>("company_plan_name")->text(), "Business · 50名まで");
        auto *bell = card->findChild<QPushButton *>("company_plan_notifications");
        QCOMPARE(bell->text(), "通知");
        // Under the application's look the bell is a text button: the card's white ground
        // behind its primary label, not the primary fill of the other push buttons.
        KTheme::apply("jp", 1.0);
        // The new look is applied through events, which have to be handled before the picture is
        // taken.
        kDrainEvents();
        // The card is grabbed and not the bell, so that the ground showing through behind the
        // button is in the picture. The bell's corner is therefore mapped into the card's
        // coordinates.
        const QImage look =
            card->grab(QRect(bell->mapTo(card, QPoint(0, 0)), bell->size())).toImage();
        // Its top padding, above the label.
        const QColor ground = look.pixelColor(look.width() / 2, 1);
        QVERIFY2(ground != KTheme::kPrimary, qPrintable(ground.name()));
        QCOMPARE(ground, QColor(Qt::white));
        // The style sheet belongs to the whole application, so it is emptied again for the tests
        // that follow.
        qApp->setStyleSheet(QString());
        bell->click();
        QVERIFY(kWaitFor([this] {
            return qobject_cast<VelmarNotificationSettingsScreen *>(m_navigator->top());
        }));
        auto *settings = qobject_cast<VelmarNotificationSettingsScreen *>(m_navigator->top());
        // The app's jp becomes the code ja on the settings screen.
        QCOMPARE(settings->texts().code(), "ja");
        QVERIFY(kWaitFor([this] {
            return m_server->lastTo("/api/mobile/brisel/v1/notify_prefs.php").has_value();
        }));
        // A page of its own: its title in the bar, and a back arrow that returns to the card.
        QCOMPARE(settings->findChild<QLabel *>("velmar_push_title")->text(), "通知");
        auto *back = settings->findChild<QToolButton *>("velmar_push-back");
        QVERIFY(back && back->isVisible());
        back->click();
        // The same card object must be on top again: going back removes the settings page and does
        // not build a new card.
        QVERIFY(kWaitFor([this, card] { return m_navigator->top() == card; }));
    }

    // ---- the sample server's data

    void sampleServerServesAndReplacesTheMap()
    {
        KSampleServer sample(kSampleDataDir());
        // Port 0 lets the system pick a free one, so the origin is read afterwards.
        QVERIFY(sample.listen(0));
        // Points the host at the sample server instead of the loopback server from init; the next
        // init clears this mapping.
        KHttpTransport::instance().setDevHosts("core.brisel.test=" + sample.origin());
        KSession::instance().applyEphemeral(QStringLiteral("brisel-demo-token"), {}, "pt");
        CommuteMapPanel *p = panel();
        QVERIFY(loaded(p));
        // Used for the checks before the upload only. Saving changes the panel's answer, so the
        // later checks ask the panel for it again.
        const CommuteMapPage &answer = *p->answer();
        QCOMPARE(answer.current->mime, "image/png");
        QCOMPARE(answer.history.size(), 2);
        QCOMPARE(p->findChild<QToolButton *>("commute-history")->text(), "Histórico (2)");
        m_picked = fileOf(500);
        kAwait(p->pick());
        kAwait(p->save());
        QCOMPARE(snack(), "Mapa de deslocamento salvo.");
        QCOMPARE(p->answer()->current->name, "route.png");
        // The replaced map moves into the history, which grows from 2 to 3.
        QCOMPARE(p->answer()->history.size(), 3);

        CompanyPlanCard card;
        QSignalSpy settled(&card, &CompanyPlanCard::settled);
        QVERIFY(settled.wait());
        QCOMPARE(CompanyPlanCard::planLine(*card.plan(), "en"), "Business · 50 people");
    }
};

QTEST_MAIN(TestCommutePlan)
#include "tst_commute_plan.moc"
