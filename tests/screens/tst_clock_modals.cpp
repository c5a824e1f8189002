/*
 * Opens the clock dialogs in a real window and presses their controls by object name, alone and
 * chained through the result flow. Opening a dialog gives a pending task; a test waits for the
 * overlay, finds a control on the topmost surface, clicks it, and then awaits the task for the
 * answer. Services, loopback server and window are built anew around each test, while the motion
 * factor is set once for the run, so a test that changes it has to put it back. Text lookup,
 * address building and the choice of variant are checked as plain functions, without a dialog.
 */
#include "loopback_server.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "core/session.h"
#include "screens/attendance/clock_result_flow.h"
#include "shell/services.h"
#include "ui/clock/clock_button.h"
#include "ui/clock/clock_confirm_modal.h"
#include "ui/clock/clock_location_button.h"
#include "ui/clock/clock_modal_frame.h"
#include "ui/clock/clock_modal_text.h"
#include "ui/clock/clock_pulse_icon.h"
#include "ui/clock/clock_result_modal.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kAttendance = QStringLiteral("/api/mobile/brisel/v1/attendance.php");

// The parse result is dereferenced without a check, so the literal given has to be valid JSON with
// an object at its top.
kjson::Object object(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

} // namespace

// Qt Test runs init before and cleanup after each test function, and once more for each row that a
// function ending in _data supplies to its namesake.
class TestClockModals : public QObject {
    Q_OBJECT
private:
    // Shared by the whole run: init hands the same path to new services each time, so files left
    // there by one test are still there for the next.
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    // Made anew for each test, so the requests it has recorded belong to the current test and a
    // check for no requests is not upset by an earlier one.
    std::unique_ptr<KLoopbackServer> m_server;
    std::unique_ptr<QWidget> m_window;

    // Called once a dialog has been opened. The helpers below go through find and allow for a null
    // host, as they also run before that.
    KOverlayHost *host() const { return KOverlayHost::of(m_window.get()); }
    /// The control of that key in the topmost overlay, or null.
    template <typename T = QWidget>
    T *top(const QString &key) const
    {
        // No host and no overlay both give null, the same answer as a missing control. A test that
        // expects a control to be absent therefore waits for the overlay first, or the check would
        // pass on an empty window.
        KOverlayHost *h = KOverlayHost::find(m_window.get());
        if (!h || h->count() == 0)
            return nullptr;
        // Surfaces are counted from the bottom, so the last one is the topmost. A null key matches
        // a child of any name, which lets a test find the frame by its type alone.
        return h->surfaceAt(h->count() - 1)->findChild<T *>(key);
    }
    bool waitOverlays(int count) const
    {
        // A window that has no host yet counts as zero overlays, so the wait can start before the
        // first dialog has appeared.
        return kWaitFor([this, count] {
            KOverlayHost *h = KOverlayHost::find(m_window.get());
            return (h ? h->count() : 0) == count;
        });
    }
    /// Taps the scrim and presses back on the topmost overlay.
    void tapScrimAndBack() const
    {
        KOverlayHost *h = KOverlayHost::find(m_window.get());
        // The surface's parent is the layer that takes the scrim tap and the back key. The click
        // is sent straight to it, close to its top left corner, and not to the dialog's surface.
        QWidget *layer = h->surfaceAt(h->count() - 1)->parentWidget();
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(2, 2));
        // The tap may already have closed the dialog, so the count is read again; with none left,
        // the index would be -1. A dialog that must stay open gets both gestures.
        if (h->count() > 0)
            QTest::keyClick(h->surfaceAt(h->count() - 1)->parentWidget(), Qt::Key_Escape);
    }
    // Returned by value, so a test can remove a text from its own copy, as the one with the empty
    // question does, without changing what the others see.
    static QHash<QString, QString> dialogs()
    {
        return {{"confirm_title", "Confirmar ponto"},
                {"confirm_in", "Registrar a entrada agora?"},
                {"confirm_out", "Registrar a saída agora?"},
                {"exit_title", "Saída"},
                {"exit_body", "Intervalo ou saída definitiva?"},
                {"exit_interval", "Intervalo"},
                {"exit_definitive", "Saída definitiva"},
                {"location_title", "Onde você está?"},
                {"location_hint", "Escolha o local de trabalho."}};
    }

private Q_SLOTS:
    // With factor 0 nothing is animated, so the tests need not wait for dialogs to move in or out.
    void initTestCase() { KMotion::setFactor(0); }

    void init()
    {
        m_root = KServices::forTests(m_dir.path());
        // The transport and the session are reached through instance() and outlive a test. Their
        // hosts, token and language are therefore set again here, and the old host map is emptied
        // before the new server maps its own.
        KHttpTransport::instance().setDevHosts({});
        KSession::instance().applyEphemeral(QStringLiteral("T"), {}, QStringLiteral("pt"));
        m_server = std::make_unique<KLoopbackServer>();
        m_server->mapHosts({QStringLiteral("core.brisel.test")});
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 800);
        m_window->show();
    }

    void cleanup()
    {
        // The window goes first, with the dialogs in it, while the server and the services they
        // may still use exist; the services, made first in init, go last.
        m_window.reset();
        m_server.reset();
        m_root.reset();
    }

    void texts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pt confirm") << "confirm"
                                    << "pt"
                                    << "Confirmar";
        QTest::newRow("jp notice") << "clock_notice_title"
                                   << "jp"
                                   << "注意";
        // The lookup has two fallbacks: a language without its own text takes the English one, and
        // a key without any text comes back as itself, so the caller gets something to show in
        // both cases.
        QTest::newRow("fr falls back to English") << "cancel"
                                                  << "fr"
                                                  << "Cancel";
        QTest::newRow("unknown key") << "nope"
                                     << "en"
                                     << "nope";
    }
    void texts()
    {
        QFETCH(QString, key);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        QCOMPARE(kClockModalText(key, lang), expected);
    }

    void absoluteUrl_data()
    {
        // An address that has a scheme is kept, plain http included. Others are put on the core
        // host with one slash between, so "/att/short" and "att/short" give the same address, and
        // a query stays attached.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("https kept") << "https://x.test/a"
                                    << "https://x.test/a";
        QTest::newRow("http kept") << "http://x.test/a"
                                   << "http://x.test/a";
        QTest::newRow("rooted") << "/att/short?d=5"
                                << "https://core.brisel.test/att/short?d=5";
        QTest::newRow("relative") << "att/short"
                                  << "https://core.brisel.test/att/short";
    }
    void absoluteUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(kClockAbsoluteUrl(url), expected);
    }

    void variant_data()
    {
        // The rows fix the precedence: an interval_out action comes first, then success_variant,
        // then the action. So variant out with action in gives out, variant out with action
        // interval_out gives interval, and an action such as break ends up as in.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("success_variant out wins")
            << QByteArray(R"({"success_variant":"out","action":"in"})") << "out";
        QTest::newRow("interval_out action")
            << QByteArray(R"({"success_variant":"out","action":"interval_out"})") << "interval";
        QTest::newRow("action out") << QByteArray(R"({"action":"out"})") << "out";
        QTest::newRow("anything else") << QByteArray(R"({"action":"break"})") << "in";
    }
    void variant()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        QCOMPARE(clockResultVariant(object(answer)), expected);
    }

    // ---- confirmation

    void confirmWithoutLocationsGivesCompany()
    {
        // The first flag says that the locations are assigned ones, the second that leaving offers
        // a choice between interval and final exit. Both are off here, and with an empty location
        // list the answer still carries EMPRESA.
        auto pending =
            showClockConfirmModal(m_window.get(), "in", false, dialogs(), false, "pt", {}, {});
        QVERIFY(waitOverlays(1));
        QVERIFY(top("clockModalClose"));
        top<QPushButton>("clockConfirmOk")->click();
        // The task gives an optional: a choice when a button answered the dialog, empty when it
        // was closed without one. It is moved because it is awaited once.
        const std::optional<ClockConfirmChoice> choice = kAwait(std::move(pending));
        QVERIFY(choice);
        QCOMPARE(*choice, (ClockConfirmChoice{"in", "EMPRESA"}));
    }

    void confirmPrefersCompanyAndSwitches()
    {
        // EMPRESA stands second on purpose: it must be preselected by its code, not by its place
        // in the list.
        const QList<ClockLocation> locations = {{"Escritório", "OFFICE"}, {"Empresa", "EMPRESA"}};
        auto pending = showClockConfirmModal(m_window.get(), "out", false, dialogs(), false, "pt",
                                             locations, {"  ", "Você está fora do horário."});
        QVERIFY(waitOverlays(1));
        auto *company = top<KClockLocationButton>("clockLoc_EMPRESA");
        auto *office = top<KClockLocationButton>("clockLoc_OFFICE");
        QVERIFY(company && office);
        QVERIFY(company->selected());
        // The colour is compared without regard to case, because a style sheet may spell the same
        // hex digits either way.
        QVERIFY(company->styleSheet().contains("#2563eb", Qt::CaseInsensitive));
        QVERIFY(!office->selected());
        // The blank first warning adds no line, so the body is the question, one line break and
        // the second warning.
        QCOMPARE(top<QLabel>("clockConfirmBody")->text(),
                 "Registrar a saída agora?\nVocê está fora do horário.");
        QVERIFY(top("clockLocationHint"));
        // Selection is exclusive: choosing one location releases the other. The answer then
        // carries the location's code, OFFICE, and not its label.
        office->click();
        QVERIFY(office->selected() && !company->selected());
        top<QPushButton>("clockConfirmOk")->click();
        QCOMPARE(*kAwait(std::move(pending)), (ClockConfirmChoice{"out", "OFFICE"}));
    }

    void assignedSiteRowsAreInert()
    {
        const QList<ClockLocation> locations = {{"Obra Norte", "SITE_7"}, {"Empresa", "EMPRESA"}};
        auto pending = showClockConfirmModal(m_window.get(), "in", true, dialogs(), false, "pt",
                                             locations, {});
        QVERIFY(waitOverlays(1));
        // Assigned locations are not the user's to choose, so the hint that asks for a choice is
        // left out.
        QVERIFY(!top("clockLocationHint"));
        auto *site = top<KClockLocationButton>("clockLoc_SITE_7");
        // This attribute makes Qt hand real mouse input to whatever lies beneath the row. The
        // click sent afterwards must leave the selection on EMPRESA, although the site is listed
        // first.
        QVERIFY(site->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTest::mouseClick(site, Qt::LeftButton);
        QVERIFY(top<KClockLocationButton>("clockLoc_EMPRESA")->selected());
        QVERIFY(!site->selected());
        // A plain confirmation closes from the scrim with no result.
        tapScrimAndBack();
        QVERIFY(!kAwait(std::move(pending)));
    }

    void intervalChoiceHasNoWayOutButItsButtons()
    {
        // With the exit choice on, there is neither a close cross nor a plain confirm button: the
        // caller needs to know which kind of exit is meant, so the two exit buttons take their
        // place.
        auto pending = showClockConfirmModal(m_window.get(), "out", false, dialogs(), true, "pt",
                                             {{"Empresa", "EMPRESA"}}, {});
        QVERIFY(waitOverlays(1));
        QVERIFY(!top("clockModalClose"));
        QVERIFY(!top("clockConfirmOk"));
        // The scrim and back leave it open.
        tapScrimAndBack();
        QCOMPARE(host()->count(), 1);
        top<QPushButton>("clockExitInterval")->click();
        // The dialog was opened for out, but the interval button changes the action in the answer
        // to interval_out.
        QCOMPARE(*kAwait(std::move(pending)), (ClockConfirmChoice{"interval_out", "EMPRESA"}));
    }

    void emptyQuestionAndBlankWarningsLeaveNoBlock()
    {
        QHash<QString, QString> texts = dialogs();
        texts.remove("confirm_in");
        // With the question missing and the warnings "" and three spaces, nothing is left to say,
        // and the label is not created at all. The cancel text comes from the dialog's own table,
        // which answers fr in English.
        auto pending =
            showClockConfirmModal(m_window.get(), "in", false, texts, false, "fr", {}, {"", "   "});
        QVERIFY(waitOverlays(1));
        QVERIFY(!top("clockConfirmBody"));
        QCOMPARE(top<QPushButton>("clockConfirmCancel")->text(), "Cancel");
        top<QAbstractButton>("clockModalClose")->click();
        QVERIFY(!kAwait(std::move(pending)));
    }

    // ---- result dialog

    void resultTonesAndButtons()
    {
        // The flow carries all its optional parts at once, so that the full set of buttons appears
        // and their order can be checked.
        kjson::Object flow = object(
            R"({"type":"overtime_request","early_minutes":20,"early_hint":"Saída antecipada",)"
            R"("early_confirm_label":"Justificar saída","cancel_label":"Agora não",)"
            R"("shortfall_minutes":30,"shortfall_body":"Faltam 30 min","shortfall_url":"/s",)"
            R"("shortfall_cta":"Relatar","justification_pending":{"title":"Pendente",)"
            R"("body":"Dia 3","url":"/j","cta":"Justificar"}})");
        auto pending = showClockResultModal(m_window.get(), "Bom trabalho", flow, "pt", "", "out");
        QVERIFY(waitOverlays(1));
        auto *frame = top<KClockModalFrame>(QString());
        QVERIFY(frame);
        // The fourth number is the alpha: 0x47 is 71 of 255, about 28 percent. The empty title
        // passed above is replaced by the default one in the dialog's language.
        QCOMPARE(frame->tones().border, QColor(0xF5, 0x9E, 0x0B, 0x47));
        QCOMPARE(top<QLabel>("clockModalTitle")->text(), "Ponto registrado");
        QCOMPARE(top<QLabel>("clockResultPending")->text(), "Pendente — Dia 3");
        // Buttons in their order.
        QStringList order;
        // findChildren follows the order of the object tree, so this checks the order in which the
        // buttons were put into the dialog.
        for (auto *button : host()->surfaceAt(0)->findChildren<KClockButton *>())
            order.append(button->objectName());
        QCOMPARE(order,
                 (QStringList{"clockResultShortfallBtn", "clockResultPendingBtn",
                              "clockResultSecondary", "clockResultEarly", "clockResultPrimary"}));
        top<QPushButton>("clockResultEarly")->click();
        QCOMPARE(*kAwait(std::move(pending)), ClockResultChoice::early);
        QCOMPARE(clockResultChoiceName(ClockResultChoice::early), "ClockResultChoice.early");
    }

    // The count must be whole and above zero, but may come as a number or as text: 15 and "15"
    // show the notice, while 0, 2.5 and "2.5" do not. An empty array stands for a missing key.
    void shortfallNeedsAWholePositiveNumber_data()
    {
        QTest::addColumn<QByteArray>("minutes");
        QTest::addColumn<bool>("shown");
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("2.5") << QByteArray("2.5") << false;
        QTest::newRow("text 2.5") << QByteArray(R"("2.5")") << false;
        QTest::newRow("absent") << QByteArray() << false;
        QTest::newRow("15") << QByteArray("15") << true;
        QTest::newRow("text 15") << QByteArray(R"("15")") << true;
    }
    void shortfallNeedsAWholePositiveNumber()
    {
        QFETCH(QByteArray, minutes);
        QFETCH(bool, shown);
        QByteArray json = R"({"shortfall_url":"/s")";
        if (!minutes.isEmpty())
            json += R"(,"shortfall_minutes":)" + minutes;
        // Built directly, without an overlay, so its children are searched on the modal itself.
        // The address is present in each row, which leaves the minutes to decide, and the notice
        // and its button must appear or stay away together.
        ClockResultModal modal("t", "b", "in", object(json + "}"), "pt");
        QCOMPARE(bool(modal.findChild<QWidget *>("clockResultShortfall")), shown);
        QCOMPARE(bool(modal.findChild<QWidget *>("clockResultShortfallBtn")), shown);
    }

    void blockingResultHasNoWayOut()
    {
        auto pending = showClockResultModal(m_window.get(), "b", object(R"({"blocking":true})"),
                                            "pt", "T", "interval");
        QVERIFY(waitOverlays(1));
        QVERIFY(!top("clockModalClose"));
        // The interval variant has its own border colour, here with alpha 0x52, 82 of 255 or about
        // 32 percent.
        QCOMPARE(top<KClockModalFrame>(QString())->tones().border, QColor(0x0E, 0x74, 0x90, 0x52));
        tapScrimAndBack();
        QCOMPARE(host()->count(), 1);
        top<QPushButton>("clockResultPrimary")->click();
        QCOMPARE(*kAwait(std::move(pending)), ClockResultChoice::primary);
    }

    // ---- result flow

    void flowFollowUps_data()
    {
        // Each row names the button to press and what must follow: a request map, an address to
        // open, or neither. No row expects both.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QByteArray>("request"); // expected openRequest map, or empty
        QTest::addColumn<QString>("url");        // expected openUrl, or empty
        QTest::newRow("overtime")
            << QByteArray(
                   R"({"ok":true,"event_date":"2026-03-05","modal_flow":{"type":"overtime_request","minutes":45}})")
            << "clockResultPrimary"
            << QByteArray(R"({"kind":"overtime","date":"2026-03-05","minutes":45})") << "";
        // Minutes sent as text are left out of the request, yet the request is still made with its
        // kind and date. The shortfall minutes above are more lenient and accept text.
        QTest::newRow("overtime minutes as text")
            << QByteArray(
                   R"({"ok":true,"event_date":"2026-03-05","modal_flow":{"type":"overtime_request","minutes":"45"}})")
            << "clockResultPrimary" << QByteArray(R"({"kind":"overtime","date":"2026-03-05"})")
            << "";
        QTest::newRow("shortfall report")
            << QByteArray(
                   R"({"ok":true,"modal_flow":{"type":"shortfall_report","shortfall_url":"/att/short?d=5"}})")
            << "clockResultPrimary" << QByteArray() << "https://core.brisel.test/att/short?d=5";
        // The follow-up belongs to the button pressed, not to the flow's type: the pending button
        // opens its own address, and the relative "j/3" is made absolute on the way.
        QTest::newRow("pending justification")
            << QByteArray(
                   R"({"ok":true,"modal_flow":{"justification_pending":{"title":"x","url":"j/3","cta":"Ir"}}})")
            << "clockResultPendingBtn" << QByteArray() << "https://core.brisel.test/j/3";
        QTest::newRow("secondary ends")
            << QByteArray(
                   R"({"ok":true,"modal_flow":{"type":"overtime_request","cancel_label":"Não"}})")
            << "clockResultSecondary" << QByteArray() << "";
        QTest::newRow("no modal_flow") << QByteArray(R"({"ok":true,"success_title":"Ok"})")
                                       << "clockResultPrimary" << QByteArray() << "";
    }
    void flowFollowUps()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, press);
        QFETCH(QByteArray, request);
        QFETCH(QString, url);
        // An optional tells a callback that was not called from one that was called with an empty
        // map.
        std::optional<kjson::Object> requested;
        QString opened;
        // Both callbacks write into locals of this test through references, so the flow is awaited
        // before those locals are read.
        auto flow = runClockResultFlow(
            m_window.get(), object(answer), "pt",
            [&requested](kjson::Object map) -> QCoro::Task<void> {
                requested = map;
                co_return;
            },
            [&opened](QString link) -> QCoro::Task<void> {
                opened = link;
                co_return;
            });
        QVERIFY(waitOverlays(1));
        top<QPushButton>(press)->click();
        kAwait(std::move(flow));
        QCOMPARE(host()->count(), 0);
        QCOMPARE(opened, url);
        // The map is compared as serialized text, so the order of its keys (kind, date, minutes)
        // counts as much as their values.
        if (request.isEmpty())
            QVERIFY(!requested);
        else
            QCOMPARE(kjson::serialize(*requested), request);
        // None of these follow-ups may post to the attendance address; that belongs to the holiday
        // request tested next.
        QVERIFY(m_server->requestsTo(kAttendance).isEmpty());
    }

    void holidayWork_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("accepted")
            << 200
            << QByteArray(
                   R"({"ok":true,"success_title":"Pedido enviado","success_body":"Aguarde."})")
            << "Pedido enviado"
            << "Aguarde.";
        // A refusal has a message but no title. The message becomes the body and the title falls
        // back to the notice heading, in English because the flow runs in en.
        QTest::newRow("refused") << 403 << QByteArray(R"({"message":"Não permitido"})")
                                 << "Attention"
                                 << "Não permitido";
    }
    void holidayWork()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        QFETCH(QString, text);
        m_server->on("POST", kAttendance, KScript::json(status, body));
        auto flow = runClockResultFlow(
            m_window.get(), object(R"({"ok":true,"modal_flow":{"type":"holiday_work_request"}})"),
            "en", [](kjson::Object) -> QCoro::Task<void> { co_return; },
            [](QString) -> QCoro::Task<void> { co_return; });
        QVERIFY(waitOverlays(1));
        top<QPushButton>("clockResultPrimary")->click();
        // Counting overlays would not do here, because the first dialog already makes one. The
        // second is recognised by its missing close cross, so the wait ends when the server's
        // answer is on screen.
        QVERIFY(kWaitFor([this] { return top("clockResultBody") && !top("clockModalClose"); }));
        QCOMPARE(m_server->lastTo(kAttendance)->body,
                 QByteArray(R"({"action":"create_holiday_work_request"})"));
        QCOMPARE(top<QLabel>("clockModalTitle")->text(), title);
        QCOMPARE(top<QLabel>("clockResultBody")->text(), text);
        // Blocking: neither back nor the scrim close it.
        tapScrimAndBack();
        QCOMPARE(host()->count(), 1);
        top<QPushButton>("clockResultPrimary")->click();
        kAwait(std::move(flow));
        QCOMPARE(host()->count(), 0);
    }

    void flowStopsWhenItsScreenIsGone()
    {
        auto *screen = new QWidget(m_window.get());
        screen->show();
        bool asked = false;
        // The flow is started on a child of the window, not on the window itself, so that its
        // screen can go away while the dialog stays.
        auto flow = runClockResultFlow(
            screen, object(R"({"ok":true,"modal_flow":{"type":"overtime_request"}})"), "pt",
            [&asked](kjson::Object) -> QCoro::Task<void> {
                asked = true;
                co_return;
            },
            [](QString) -> QCoro::Task<void> { co_return; });
        QVERIFY(waitOverlays(1));
        // The button is looked up before the screen is deleted. It sits in the window's overlay,
        // so it outlives the screen and can still be pressed; the flow must then finish without
        // asking for overtime, which the same press does in the rows above.
        QPushButton *primary = top<QPushButton>("clockResultPrimary");
        delete screen;
        primary->click();
        kAwait(std::move(flow));
        QVERIFY(!asked);
    }

    // ---- pulse

    void pulseHoldsWhenMotionIsOff()
    {
        KClockPulseIcon icon(24);
        icon.show();
        QVERIFY(!icon.running());
        QCOMPARE(icon.value(), KClockPulseIcon::kReducedValue);
        KMotion::setFactor(1);
        // The icon is hidden and shown again so that it takes up the new factor when it appears.
        icon.hide();
        icon.show();
        QVERIFY(icon.running());
        // The factor is shared by the whole program and is set once for the class, so it goes back
        // to 0 for whatever runs next.
        KMotion::setFactor(0);
    }
};

QTEST_MAIN(TestClockModals)
#include "tst_clock_modals.moc"
