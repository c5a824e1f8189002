/*
 * Runs the whole ticket screen against a loopback HTTP server and checks the widgets, the requests
 * that arrive and the number of reloads. startEnv sets up window, navigator and server scripts,
 * open pushes a screen and waits for its first load, and the finders (card, sheet, scanPage,
 * cutDialog) fetch what a click brought up. The ticket's GET handler reads m_answer and m_lookup
 * when a request comes in, so a case changes the next answer by assigning them. A step action goes
 * from the click through a possible question, the badge scan and a possible cut-label check to the
 * post and a reload, and leaving it on the way sends nothing. Pure helpers of the screen and of
 * the reason sheet are tested without a server.
 */
#include "core/json_read.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/platform_channels.h"
#include "core/prefs.h"
#include "dadi/dadi_cut_labels.h"
#include "dadi/dadi_routes.h"
#include "dadi/dadi_scan_page.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_api.h"
#include "dadi/ticket_deadline_button.h"
#include "screens/dadi_ticket/ticket_reason_sheet.h"
#include "screens/dadi_ticket/ticket_screen.h"
#include "screens/dadi_ticket/ticket_step_card.h"
#include "screens/work_orders/piece_detail.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

// One path serves three purposes: a plain GET loads the order, a GET with op=lookup finds an order
// by its code, and a POST records a step action. Counts by path have to tell these apart.
const QString kTicketPath = QStringLiteral("/api/mobile/v1/station.php");
// A GET asks whether a step has cut labels to print, a POST marks a print job as printed.
const QString kCutPath = QStringLiteral("/api/mobile/v1/cut_labels.php");
const QString kPdfPath = QStringLiteral("/api/mobile/v1/print_pdf.php");
const QString kPrintersPath = QStringLiteral("/api/mobile/v1/printers.php");
// Typed on the scan page and expected back unchanged as operator_payload.
const QString kBadge = QStringLiteral("EMP-0042");

// The uuid has to stay in step with the stored preference "uuid:abc" set in startEnv, and the name
// with the encoded body that reprintFromCard expects.
const QByteArray kPrinterRows = R"({"ok":true,"printers":[
 {"id":3,"name":"Corte — LP-62N","place":"Box 2","roll_mm":62,"model":"LP-62N","uuid":"abc",
  "kind":"label","status":"idle","status_text":"","connection":"network","ip":"192.168.0.31"}]})";

/// Order 1003 (the test's own copy of the sample workspace's): five steps (paint paused, cut
/// and weld at the station, assembly done, ship closing), Portuguese labels, reasons with lost
/// times.
QByteArray sampleTicket()
{
    return kFixture(QStringLiteral("dadi/ticket_1003.json"));
}

/// The sample answer changed by `edit`.
QByteArray ticketWith(const std::function<void(kjson::Object &)> &edit)
{
    // The fixture is read and parsed afresh on each call, so an edit made for one case does not
    // reach another.
    kjson::Object answer = kjson::parse(sampleTicket())->as_object();
    edit(answer);
    return kjson::serialize(answer);
}

// Builds a real PDF in memory with one page for each label, since the dialog under test loads its
// preview from this endpoint.
QByteArray labelsPdf(int pages)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // Writer and painter live in an inner block because the document is only finished when the
        // painter ends. Returning the bytes from inside the block would hand out an incomplete
        // PDF.
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QSizeF(62, 40), QPageSize::Millimeter));
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            // The writer starts out with a first page, so a break is needed only from the second
            // label on: three labels take two breaks.
            if (i > 0)
                writer.newPage();
            painter.drawText(40, 80, QStringLiteral("piece %1").arg(i + 1));
        }
    }
    return bytes;
}

/// The query items of a request by name (a "+" is a blank, as a server reads it).
QHash<QString, QString> queryOf(const KLocalHttpRequest &request)
{
    QHash<QString, QString> items;
    // QUrlQuery leaves "+" as it is, so it is replaced in the raw text before decoding:
    // "cut,+weld" becomes "cut, weld". A plus sign that was sent as %2B is not touched and still
    // decodes to a plus.
    QByteArray raw = request.rawQuery;
    raw.replace('+', "%20");
    // Items go into a hash, so a name that occurs twice keeps its last value and the order is
    // lost. Use formOf where the order matters.
    for (const auto &[name, value] :
         QUrlQuery(QString::fromUtf8(raw)).queryItems(QUrl::FullyDecoded))
        items.insert(name, value);
    return items;
}

/// The form fields of a request body, in order.
QList<std::pair<QString, QString>> formOf(const KLocalHttpRequest &request)
{
    // Returns a list instead of a hash so that tests can compare the order and pick fields by
    // position: index 2 is step_action and index 3 step_notes in the step posts below.
    QByteArray body = request.body;
    body.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(body)).queryItems(QUrl::FullyDecoded);
}

QStringList stepKeys(const QList<DadiStepCard *> &cards)
{
    QStringList keys;
    for (const DadiStepCard *card : cards)
        keys << card->key();
    return keys;
}

} // namespace

/// The work-order ticket against a loopback workspace: what it loads and shows (tabs, cards in
/// both layouts), the step actions with their questions, badge scan and post, the cut labels
/// around a start, the failures, the automatic action and the scan of another order.
class TestTicketScreen : public QObject {
    Q_OBJECT
private:
    // Holds server, window and navigator of the running case. It is empty until startEnv has run,
    // and the helpers below dereference it without asking.
    std::unique_ptr<KScreenTestEnv> m_env;
    /// What the station endpoint answers now: a load, and a lookup by the scanned text.
    KScript m_answer;
    // Called with the value of `q` when a request carries op=lookup, and free to answer
    // differently for different codes.
    std::function<KScript(const QString &q)> m_lookup;

    KLoopbackServer &server() { return *m_env->server; }

    // Has to be the first call of a case that uses the server or the window. Cases add or change
    // scripts afterwards, before the click that needs them.
    void startEnv(QSize size = QSize(420, 860), const QByteArray &answer = sampleTicket())
    {
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList{}, "pt");
        m_answer = KScript::json(200, answer);
        // By default no code is known, so a case that scans another order sets its own lookup.
        m_lookup = [](const QString &) { return KScript::json(200, R"({"ok":false})"); };
        // The lambda captures the test object and looks at m_answer for each request. Assigning
        // m_answer is therefore enough to change what the next reload gets, with no new
        // registration.
        server().on("GET", kTicketPath, [this](const KLocalHttpRequest &request) {
            return request.queryValue("op") == "lookup" ? m_lookup(request.queryValue("q"))
                                                        : m_answer;
        });
        server().on("GET", QString::fromLatin1(kPieceDetailPath),
                    KScript::json(200, R"({"ok":true,"pieces":[]})"));
        // Twelve pages, to go with the 12 labels that the print jobs in these cases announce.
        server().on("GET", kPdfPath, KScript::raw(200, "application/pdf", labelsPdf(12)));
        server().on("GET", kPrintersPath, KScript::json(200, kPrinterRows));
        server().on("POST", kPrintersPath, KScript::json(200, R"({"ok":true,"printer":{"id":3}})"));
        // Names the printer of kPrinterRows as the last one used, so the cut-label dialog can
        // settle on a printer without the case choosing one.
        KPrefs::instance().setString(QStringLiteral("dadi_printer_last"),
                                     QStringLiteral("uuid:abc"));
    }

    /// Pushes a ticket screen (in the floor look) over the first page and waits for its load.
    DadiTicketScreen *open(qint64 id = 1003, const QString &step = {}, const QString &action = {},
                           const QString &stepKey = {}, qint64 focus = 0, bool wait = true)
    {
        // The screen is wrapped for its look before it is pushed, and the bare screen is returned.
        // Its place in the navigator is therefore found with findChild on the top page, not by
        // comparing the page itself.
        auto *screen = new DadiTicketScreen(DadiApi::instance(), DadiS("pt"), id, step, action,
                                            stepKey, focus);
        kDetach(m_env->navigator->push(dadiThemed(screen)), "ticket");
        // The wait ends with an answer or an error, so a refused first load does not run into the
        // timeout. The outcome is not checked here; a case that needs the page verifies page()
        // itself.
        if (wait)
            kWaitFor([&] { return screen->page() || screen->error(); });
        return screen;
    }
    // Returns the cards a user would see, in reading order. Cards hidden by another tab are left
    // out by asking for visibility relative to the screen.
    static QList<DadiStepCard *> cards(const DadiTicketScreen *screen)
    {
        QList<DadiStepCard *> shown;
        for (DadiStepCard *card : screen->findChildren<DadiStepCard *>("dadi-step-card")) {
            if (card->isVisibleTo(screen))
                shown << card;
        }
        // findChildren follows the object tree and not the layout, so the cards are sorted by
        // position: first by y, then by x. In the wide layout cut and weld share a y, and x puts
        // the left one first.
        std::sort(shown.begin(), shown.end(), [screen](DadiStepCard *a, DadiStepCard *b) {
            const QPoint pa = a->mapTo(screen, QPoint());
            const QPoint pb = b->mapTo(screen, QPoint());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return shown;
    }
    // Returns null for a key that has no visible card, for instance while another tab is open.
    // Cards are looked up again after a reload rather than kept, as a new answer may bring new
    // widgets.
    static DadiStepCard *card(const DadiTicketScreen *screen, const QString &key)
    {
        for (DadiStepCard *found : cards(screen)) {
            if (found->key() == key)
                return found;
        }
        return nullptr;
    }
    // Passes a null card on as a null button, so that a failed lookup shows up in the caller's
    // check. A test that a button is absent needs a card that is known to exist.
    static QPushButton *buttonOf(const QWidget *card, const char *name)
    {
        return card ? card->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
    }
    /// The open scan page (waits for it), or null.
    DadiQrScanPage *scanPage(int waitMs = 5000)
    {
        DadiQrScanPage *found = nullptr;
        kWaitFor(
            [&] {
                for (DadiQrScanPage *candidate : m_env->window->findChildren<DadiQrScanPage *>()) {
                    // A page that has already delivered its code may still be in the tree for a
                    // moment. Skipping finished and hidden pages keeps a second scan from typing
                    // into the first one's field.
                    if (!candidate->done() && candidate->isVisible())
                        found = candidate;
                }
                return found != nullptr;
            },
            waitMs);
        return found;
    }
    /// Types `code` on the scan page and confirms.
    bool scan(const QString &code)
    {
        DadiQrScanPage *page = scanPage();
        if (!page)
            return false;
        page->field()->setText(code);
        QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
        return true;
    }
    DadiReasonSheet *sheet()
    {
        DadiReasonSheet *found = nullptr;
        // The sheet is built in response to the click, so it is searched for again on each poll
        // and not looked up once.
        kWaitFor([&] {
            found = m_env->window->findChild<DadiReasonSheet *>();
            return found && found->isVisible();
        });
        return found;
    }
    DadiCutLabelsDialog *cutDialog(int waitMs = 5000)
    {
        DadiCutLabelsDialog *found = nullptr;
        kWaitFor(
            [&] {
                found = m_env->window->findChild<DadiCutLabelsDialog *>();
                // Visible is not enough: the dialog first loads its data, and its texts and
                // buttons are read only after that.
                return found && found->isVisible() && !found->loading();
            },
            waitMs);
        return found;
    }
    // Reads the server's log from the start of the case, not since the last call. After a refused
    // post and a good one the size is 2.
    QList<KLocalHttpRequest> posts(const QString &path) const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path)) {
            if (request.method == "POST")
                found << request;
        }
        return found;
    }
    // On the ticket path this counts lookups together with loads, as both are GETs. Cases that
    // look at reloads either do no lookup or compare with a count taken just before.
    qsizetype gets(const QString &path) const
    {
        qsizetype count = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path))
            count += request.method == "GET" ? 1 : 0;
        return count;
    }
    // Needs a loaded page, since page() is dereferenced. An unknown key gives an empty step and
    // not an error.
    static DadiTicketStep stepOf(const DadiTicketScreen *screen, const QString &key)
    {
        for (const DadiTicketStep &step : screen->page()->orderedSteps()) {
            if (step.key == key)
                return step;
        }
        return {};
    }
    QString labelText(const QWidget *root, const QString &name) const
    {
        const auto *label = root->findChild<QLabel *>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

private Q_SLOTS:
    // The channels a case installs go with its root.
    void cleanup() { m_env.reset(); }

    // The route's values reach the server unchanged, the station's steps come first and pair
    // up from 900 px; tabs and title follow the answer's labels.
    void loadsAndLaysOut()
    {
        // Exactly 900 px, the smallest width that still gives the two-column layout.
        startEnv(QSize(900, 900));
        kjson::Object args;
        args["id"] = "1003";
        args["step"] = "cut, weld";
        // Goes through the route table with text arguments instead of open(), so the conversion of
        // "1003" and of the step list is part of the test.
        QWidget *made = dadiScreenFor(QStringLiteral("dadi_station"), args, QString());
        QVERIFY(made);
        kDetach(m_env->navigator->push(made), "route");
        auto *screen = made->findChild<DadiTicketScreen *>();
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        const QList<KLocalHttpRequest> loads = server().requestsTo(kTicketPath);
        QCOMPARE(loads.size(), 1);
        QCOMPARE(queryOf(loads.first()).value("id"), QString("1003"));
        // The blank after the comma has to survive the trip: the step list is passed on as it came
        // and not split or trimmed on the way.
        QCOMPARE(queryOf(loads.first()).value("step"), QString("cut, weld"));

        QCOMPARE(labelText(screen, "dadi-ticket-title"), QString("OS-1003"));
        // cut and weld are the station's steps and come first; the other three follow.
        QCOMPARE(stepKeys(cards(screen)),
                 QStringList({"cut", "weld", "paint", "assembly", "ship"}));
        QVERIFY(screen->wide());
        // Five cards in pairs make three rows, and the last row holds one card and one gap that
        // keeps the card at half width.
        QCOMPARE(screen->findChildren<QWidget *>("dadi-ticket-step-row").size(), 3);
        QCOMPARE(screen->findChildren<QWidget *>("dadi-ticket-step-gap").size(), 1);
        DadiStepCard *cut = card(screen, "cut");
        DadiStepCard *weld = card(screen, "weld");
        // Heights are evened out by the layout after the load, so this waits for them; the shared
        // y shows that both cards are in the same row.
        QTRY_COMPARE(cut->height(), weld->height());
        QCOMPARE(cut->mapTo(screen, QPoint()).y(), weld->mapTo(screen, QPoint()).y());

        auto *time = screen->findChild<QAbstractButton *>("dadi-ticket-tab-time");
        QVERIFY(time);
        QCOMPARE(time->accessibleName(), QString("QR"));
        auto *gyoumu = screen->findChild<QAbstractButton *>("dadi-ticket-tab-gyoumu");
        QVERIFY(gyoumu);
        QCOMPARE(gyoumu->accessibleName(), QString("Caso C-2026-131"));

        // One pixel below the limit. The cards have to keep their order in the single column, and
        // the change of layout must not load the order again.
        m_env->window->resize(899, 900);
        m_env->navigator->resize(899, 900);
        QTRY_VERIFY(!screen->wide());
        QTRY_COMPARE(screen->findChildren<QWidget *>("dadi-ticket-step-row").size(), 0);
        QCOMPARE(stepKeys(cards(screen)),
                 QStringList({"cut", "weld", "paint", "assembly", "ship"}));
        QCOMPARE(server().requestsTo(kTicketPath).size(), 1);
    }

    void labelsAndBusinessCaseTab()
    {
        // Sets the eyebrow and time-report labels and cuts the summary down to one member, so the
        // screen also has to cope with a summary that has none of the usual parts.
        startEnv(QSize(420, 860), ticketWith([](kjson::Object &a) {
                     a["labels"].as_object()["eyebrow"] = "Suporte · 1003";
                     a["labels"].as_object()["time_report"] = "Horas";
                     a["gyoumu"] = kjson::Object{{"tab", "Casos"}};
                     a["summary"] = kjson::Object{{"released_count", 0}};
                 }));
        DadiTicketScreen *screen = open();
        QCOMPARE(labelText(screen, "dadi-ticket-title"), QString("Suporte · 1003"));
        QCOMPARE(screen->findChild<QAbstractButton *>("dadi-ticket-tab-time")->accessibleName(),
                 QString("Horas"));
        auto *gyoumu = screen->findChild<QAbstractButton *>("dadi-ticket-tab-gyoumu");
        QVERIFY(gyoumu);
        QCOMPARE(gyoumu->accessibleName(), QString("Casos"));
        QTest::mouseClick(gyoumu, Qt::LeftButton);
        QCOMPARE(screen->tab(), QString("gyoumu"));
        // The steps belong to the first tab, so with the business case open no card may be
        // visible.
        QVERIFY(cards(screen).isEmpty());

        // The case goes away: its tab with it, and the steps show with no tab marked.
        m_answer = KScript::json(200, ticketWith([](kjson::Object &a) {
                                     a.erase("gyoumu");
                                     a.erase("gyoumu_case");
                                 }));
        screen->reload();
        QTRY_COMPARE(gets(kTicketPath), 2);
        // The reload has been requested at this point but its answer may still be on the way,
        // hence the wait for the tab to vanish.
        QTRY_VERIFY(!screen->findChild<QWidget *>("dadi-ticket-tab-gyoumu"));
        QCOMPARE(cards(screen).size(), 5);
        // The chosen key is kept although its tab is gone; the steps are only shown in its place.
        // Code that reads tab() cannot assume that a tab with this key exists.
        QCOMPARE(screen->tab(), QString("gyoumu"));
    }

    void focusOpensParts()
    {
        startEnv();
        // The last argument is a material id. A value other than 0 opens the parts tab at once
        // instead of the steps.
        DadiTicketScreen *screen = open(1003, {}, {}, {}, 7);
        QCOMPARE(screen->tab(), QString("pieces"));
        auto *pieces = screen->findChild<PieceDetailList *>("dadi-ticket-pieces");
        QVERIFY(pieces);
        // The parts list sends its own request, separate from the ticket's load, and has to carry
        // the same order id.
        QTRY_VERIFY(server().lastTo(QString::fromLatin1(kPieceDetailPath)).has_value());
        QCOMPARE(server().lastTo(QString::fromLatin1(kPieceDetailPath))->queryValue("id"),
                 QString("1003"));
        QVERIFY(cards(screen).isEmpty());
    }

    // The cards of the sample's steps: buttons, colours and faces; busy leaves only the parts
    // button usable.
    void stepCards()
    {
        startEnv();
        DadiTicketScreen *screen = open();
        // The finished step: its main button only states the result and cannot be pressed, and
        // pause and problem are left out instead of being disabled.
        DadiStepCard *assembly = card(screen, "assembly");
        QPushButton *done = buttonOf(assembly, "dadi-step-main");
        QCOMPARE(done->text(), QString("Concluída"));
        QVERIFY(!done->isEnabled());
        QCOMPARE(assembly->stateColour(), QColor("#198754"));
        QVERIFY(!buttonOf(assembly, "dadi-step-pause"));
        QVERIFY(!buttonOf(assembly, "dadi-step-problem"));
        QVERIFY(!assembly->findChild<QWidget *>("dadi-step-hint"));

        // The running step: the main button completes it, and a second button lets another person
        // join.
        DadiStepCard *weld = card(screen, "weld");
        QCOMPARE(buttonOf(weld, "dadi-step-join")->text(), QString("Entrar também"));
        QCOMPARE(weld->mainAction(), QString("complete"));
        QCOMPARE(buttonOf(weld, "dadi-step-main")->text(), QString("Concluir"));
        QVERIFY(buttonOf(weld, "dadi-step-pause"));
        QVERIFY(buttonOf(weld, "dadi-step-problem"));
        QCOMPARE(weld->borderWidth(), 2);

        // The paused step: the action behind the button is still "start", only its text changes to
        // "Retomar". There is nothing to pause and nobody to join.
        DadiStepCard *paint = card(screen, "paint");
        QCOMPARE(paint->stateColour(), QColor("#F59E0B"));
        QCOMPARE(paint->mainAction(), QString("start"));
        QCOMPARE(buttonOf(paint, "dadi-step-main")->text(), QString("Retomar"));
        QVERIFY(!buttonOf(paint, "dadi-step-pause"));
        QVERIFY(!buttonOf(paint, "dadi-step-join"));

        // The closing step has its own border and state colours, so that it stands out from the
        // others before it is started.
        DadiStepCard *ship = card(screen, "ship");
        QCOMPARE(ship->borderColour(), QColor("#7C3AED"));
        QCOMPARE(ship->borderWidth(), 2);
        QCOMPARE(ship->stateColour(), QColor("#6D28D9"));

        // Faces: a nameless person and a three-word name, without photos.
        kjson::Object people;
        // A name of blanks counts as no name and gives "?". With three words only the first two
        // supply a letter, so "ana maria souza" gives "AM" and not "AMS".
        people["name"] = "   ";
        QCOMPARE(DadiFace(people, 28).initials(), QString("?"));
        people["name"] = "ana maria souza";
        QCOMPARE(DadiFace(people, 28).initials(), QString("AM"));
        const QList<DadiFace *> faces = card(screen, "cut")->findChildren<DadiFace *>();
        QVERIFY(std::any_of(faces.begin(), faces.end(),
                            [](const DadiFace *face) { return face->initials() == "L"; }));

        // An empty status counts as not started; a cut record without texts shows " · ".
        DadiStepCardSetup setup;
        // The empty status is treated as "not_started" for the colour as well as the text. As the
        // answer brings no status label either, the chip shows the bare status word.
        setup.step = DadiTicketStep::fromJson(
            kjson::parse(R"({"key":"x","label":"X","status":""})")->as_object());
        // A record with neither label nor count leaves just the separator of the usual "Etiquetas
        // · 12" on the button.
        setup.cut = DadiTicketCut();
        setup.onCut = [] {};
        DadiStepCard blank(setup, DadiS("pt"), false);
        QCOMPARE(blank.status(), QString("not_started"));
        QCOMPARE(blank.stateColour(), QColor("#94A3B8"));
        QCOMPARE(blank.findChild<KChipLabel *>("dadi-step-status")->text(), QString("not_started"));
        QCOMPARE(buttonOf(&blank, "dadi-step-cut")->text(), QString(" · "));
    }

    // Pause with a picked reason and typed text: the reason goes out, the badge unchanged,
    // in the form's order; the green report names the operator; one reload follows.
    void pauseWithReason()
    {
        startEnv();
        DadiTicketScreen *screen = open();
        // The script is added after the load and before the first click; the post that follows the
        // scan finds it in place.
        server().on(
            "POST", kTicketPath,
            KScript::json(
                200, R"({"ok":true,"action":{"operator_name":"Ana Souza","step_label":"Solda"}})"));
        QTest::mouseClick(buttonOf(card(screen, "weld"), "dadi-step-pause"), Qt::LeftButton);
        DadiReasonSheet *reasons = sheet();
        QVERIFY(reasons);
        QCOMPARE(labelText(reasons, "dadi-reason-title"), QString("Solda · Pausar"));
        // Lost times are offered for a problem only. A pause shows the reasons and the free text.
        QVERIFY(reasons->findChildren<QPushButton *>("dadi-lost-chip").isEmpty());
        const QList<QPushButton *> chips = reasons->findChildren<QPushButton *>("dadi-reason-chip");
        QCOMPARE(chips.first()->text(), QString("Falta de material"));
        QTest::mouseClick(chips.first(), Qt::LeftButton);
        // Typed on top of a picked reason to show which one wins: the post below carries "Falta de
        // material" alone.
        reasons->otherField()->setText("x");
        QTest::mouseClick(reasons->confirmButton(), Qt::LeftButton);
        QVERIFY(scanPage());
        QCOMPARE(scanPage()->title(), QString("Solda · Pausar"));
        QVERIFY(scan(kBadge));
        QTRY_COMPARE(posts(kTicketPath).size(), 1);
        // Compared as an ordered list of pairs, so this fixes the names, the order and the
        // unchanged badge, and it fails if an extra field is sent.
        const QList<std::pair<QString, QString>> expected{{"ticket_id", "1003"},
                                                          {"step_key", "weld"},
                                                          {"step_action", "pause"},
                                                          {"step_notes", "Falta de material"},
                                                          {"operator_payload", kBadge}};
        QCOMPARE(formOf(posts(kTicketPath).first()), expected);
        QTRY_COMPARE(m_env->snack(), QString("Ana Souza · Solda — Registrado ✅"));
        QCOMPARE(m_env->snackColour(), QColor("#15803D"));
        QTRY_VERIFY(!screen->busy());
        // One load at the start and one reload after the post. The check comes after busy has
        // ended, as the reload belongs to the action.
        QCOMPARE(gets(kTicketPath), 2);
        QCOMPARE(posts(kTicketPath).size(), 1);
    }

    void reasonNotes()
    {
        // The notes are a picked reason or else the trimmed typed text, followed by the lost time
        // when there is one. "Medida errada" with 15 minutes gives "Medida errada ⏱ 15 min
        // (15min)", and the typed "ignored" is left out.
        const DadiTicketDuration quarter{"15 min", "15"};
        QCOMPARE(DadiReasonSheet::notes(std::nullopt, "", quarter), QString("⏱ 15 min (15min)"));
        QCOMPARE(DadiReasonSheet::notes(QString("Medida errada"), "ignored", quarter),
                 QString("Medida errada ⏱ 15 min (15min)"));
        QCOMPARE(DadiReasonSheet::notes(std::nullopt, "  typed  ", std::nullopt), QString("typed"));
        QCOMPARE(DadiReasonSheet::notes(std::nullopt, "", std::nullopt), QString());

        // A second tap clears the pick; "None" clears the lost time.
        DadiReasonSheet sheet(DadiS("pt"), "T", {"A", "B"},
                              {quarter, DadiTicketDuration{"1 h", "60"}});
        // Indexes count from 0, so this picks "B" and the second tap takes it back. Likewise
        // tapLostTime(1) below means the entry "1 h".
        sheet.tapReason(1);
        sheet.tapReason(1);
        QVERIFY(!sheet.pickedReason());
        sheet.tapLostTime(1);
        QCOMPARE(sheet.result(), QString("⏱ 1 h (60min)"));
        sheet.tapLostTime(std::nullopt);
        QCOMPARE(sheet.result(), QString());
    }

    // A problem with only a lost time sends the lost-time text.
    void problemWithLostTime()
    {
        startEnv();
        DadiTicketScreen *screen = open();
        server().on("POST", kTicketPath, KScript::json(200, R"({"ok":true,"message":"Anotado"})"));
        QTest::mouseClick(buttonOf(card(screen, "cut"), "dadi-step-problem"), Qt::LeftButton);
        DadiReasonSheet *reasons = sheet();
        QVERIFY(reasons);
        const QList<QPushButton *> lost = reasons->findChildren<QPushButton *>("dadi-lost-chip");
        // One chip for each lost time of the sample; the first is the 15 minutes that the notes
        // are checked for.
        QCOMPARE(lost.size(), 3);
        QTest::mouseClick(lost.first(), Qt::LeftButton);
        QTest::mouseClick(reasons->confirmButton(), Qt::LeftButton);
        QVERIFY(scan(kBadge));
        QTRY_COMPARE(posts(kTicketPath).size(), 1);
        // Index 3 is step_notes. With no reason and no typed text it holds the lost time by
        // itself.
        QCOMPARE(formOf(posts(kTicketPath).first()).at(3).second, QString("⏱ 15 min (15min)"));
        QTRY_COMPARE(m_env->snack(), QString("Anotado"));
        // A problem is no start: no cut-label check.
        QCOMPARE(gets(kCutPath), 0);
    }

    // Completing the closing step: a click outside the question, or a scan page left without
    // a code, sends nothing.
    void closingStepQuestions()
    {
        startEnv();
        DadiTicketScreen *screen = open();
        // The closing question belongs to completing, not to starting, so this click leads
        // straight to the badge scan.
        QTest::mouseClick(buttonOf(card(screen, "ship"), "dadi-step-main"), Qt::LeftButton);
        // Not started: the main action of the closing card is "start". Leave the scan.
        QVERIFY(scanPage());
        m_env->overlays()->dismissTop();
        QTRY_VERIFY(!scanPage(100));

        // The action is called directly because the card of a step that has not been started
        // offers no button to complete it.
        screen->act(stepOf(screen, "ship"), "complete");
        QTRY_VERIFY(m_env->window->findChild<QWidget *>("dadi-ticket-closing"));
        QCOMPARE(labelText(m_env->window.get(), "dadi-ticket-closing-text"),
                 QString("Concluir a expedição encerra a OS-1003. Confirmar?"));
        QWidget *scrim = m_env->window->findChild<QWidget *>("dadi-ticket-closing-scrim");
        QVERIFY(scrim);
        // The point near the corner lies on the dimmed area and outside the question box; the
        // default click position, the centre, would hit the box.
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(!m_env->window->findChild<QWidget *>("dadi-ticket-closing"));
        // The absence of a scan page means something only after pending work has run, so the
        // events are settled before looking.
        QVERIFY(kSettle());
        QVERIFY(!scanPage(100));

        // The second round confirms the question. It has to lead on to the scan, and leaving that
        // scan still sends nothing.
        screen->act(stepOf(screen, "ship"), "complete");
        QTRY_VERIFY(m_env->window->findChild<QPushButton *>("dadi-ticket-closing-confirm"));
        QTest::mouseClick(m_env->window->findChild<QPushButton *>("dadi-ticket-closing-confirm"),
                          Qt::LeftButton);
        QVERIFY(scanPage());
        QCOMPARE(scanPage()->title(), QString("Expedição · Concluir"));
        m_env->overlays()->dismissTop();
        QVERIFY(kSettle());
        // Counts the whole case, so it covers the abandoned start, the dismissed question and the
        // abandoned scan together.
        QCOMPARE(posts(kTicketPath).size(), 0);
    }

    // A fresh start of a step with cut labels runs in the dialog: one post from it, one
    // reload after it, no second dialog.
    void startThroughCutLabels()
    {
        startEnv(QSize(1100, 900));
        DadiTicketScreen *screen = open();
        // A check answered with cut true routes the start through the dialog; compare
        // startWithoutCutLabels, where false posts at once.
        server().on("GET", kCutPath, KScript::json(200, R"({"ok":true,"cut":true,"labels":"12"})"));
        // The answer also names a print job. A start that did not come from the dialog would open
        // one for it, so this shows that the dialog's own start does not open a second.
        server().on(
            "POST", kTicketPath,
            KScript::json(
                200,
                R"({"ok":true,"action":{"operator_name":"Ana Souza","cut_labels":{"print_id":57,"labels":12}}})"));
        QTest::mouseClick(buttonOf(card(screen, "cut"), "dadi-step-main"), Qt::LeftButton);
        QCOMPARE(scanPage()->title(), QString("Corte · Iniciar"));
        QVERIFY(scan(kBadge));
        DadiCutLabelsDialog *dialog = cutDialog();
        QVERIFY(dialog);
        const KLocalHttpRequest check = *server().lastTo(kCutPath);
        QCOMPARE(KScreenTestEnv::ownQuery(check), QString("ticket_id=1003&step_key=cut"));
        QCOMPARE(labelText(dialog, "dadi-cut-labels-heading"),
                 QString("OS-1003 · Suporte de aço · Corte"));
        QTRY_COMPARE(labelText(dialog, "dadi-cut-labels-count"), QString("12 etiquetas"));
        // At this point the badge has been scanned but the step is not started. The post waits for
        // the choice made in the dialog.
        QCOMPARE(posts(kTicketPath).size(), 0);
        const qsizetype loadsBefore = gets(kTicketPath);

        QTest::mouseClick(dialog->findChild<QPushButton *>("dadi-cut-labels-start-only"),
                          Qt::LeftButton);
        QTRY_VERIFY(!m_env->window->findChild<DadiCutLabelsDialog *>());
        QTRY_VERIFY(!screen->busy());
        QCOMPARE(posts(kTicketPath).size(), 1);
        QCOMPARE(formOf(posts(kTicketPath).first()).at(2).second, QString("start"));
        // Only a lower bound is set for the reloads; the exact count is checked in
        // printJobAfterStart.
        QTRY_VERIFY(gets(kTicketPath) >= loadsBefore + 1);
        QVERIFY(kSettle());
        QVERIFY(!m_env->window->findChild<DadiCutLabelsDialog *>());
    }

    // No labels (cut false, a failed check) posts at once; resume and Join never ask.
    void startWithoutCutLabels_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("checkStatus");
        // The number of cut-label requests expected. It is 0 for resume and join, so the status in
        // those rows is never used.
        QTest::addColumn<int>("checks");
        QTest::newRow("cut false") << "cut"
                                   << "dadi-step-main" << 200 << 1;
        // A failed check must not block the work: the step is started just as if there were no
        // labels.
        QTest::newRow("check fails") << "cut"
                                     << "dadi-step-main" << 500 << 1;
        QTest::newRow("resume") << "paint"
                                << "dadi-step-main" << 200 << 0;
        QTest::newRow("join") << "weld"
                              << "dadi-step-join" << 200 << 0;
    }
    void startWithoutCutLabels()
    {
        QFETCH(QString, step);
        QFETCH(QString, button);
        QFETCH(int, checkStatus);
        QFETCH(int, checks);
        startEnv();
        DadiTicketScreen *screen = open();
        server().on("GET", kCutPath, KScript::json(checkStatus, R"({"ok":true,"cut":false})"));
        server().on("POST", kTicketPath, KScript::json(200, R"({"ok":true})"));
        QTest::mouseClick(buttonOf(card(screen, step), button.toLatin1().constData()),
                          Qt::LeftButton);
        QVERIFY(scan(kBadge));
        QTRY_COMPARE(posts(kTicketPath).size(), 1);
        // Start, resume and join are sent as the same action "start". What sets them apart is the
        // status the step already has.
        QCOMPARE(formOf(posts(kTicketPath).first()).at(2).second, QString("start"));
        QCOMPARE(gets(kCutPath), checks);
        QTRY_COMPARE(m_env->snack(), QString("Registrado ✅"));
        QVERIFY(!m_env->window->findChild<DadiCutLabelsDialog *>());
    }

    // A start answered with a new print job opens its dialog after the reload; print id 0
    // opens none.
    void printJobAfterStart()
    {
        startEnv(QSize(1100, 900));
        DadiTicketScreen *screen = open();
        server().on("GET", kCutPath, KScript::json(200, R"({"ok":true,"cut":false})"));
        server().on("POST", kTicketPath,
                    KScript::json(
                        200, R"({"ok":true,"action":{"cut_labels":{"print_id":0,"labels":12}}})"));
        // Scripts are used in turn: the second post gets the print job.
        server().on(
            "POST", kTicketPath,
            KScript::json(200,
                          R"({"ok":true,"action":{"cut_labels":{"print_id":"57","labels":12}}})"));
        QTest::mouseClick(buttonOf(card(screen, "cut"), "dadi-step-main"), Qt::LeftButton);
        QVERIFY(scan(kBadge));
        // The first post answers with print id 0, which means no job. Waiting for busy to end
        // makes sure its reload is over before the absence of a dialog is checked.
        QTRY_VERIFY(!screen->busy() && posts(kTicketPath).size() == 1);
        QVERIFY(kSettle());
        QVERIFY(!m_env->window->findChild<DadiCutLabelsDialog *>());

        const qsizetype loads = gets(kTicketPath);
        QTest::mouseClick(buttonOf(card(screen, "cut"), "dadi-step-main"), Qt::LeftButton);
        QVERIFY(scan(kBadge));
        DadiCutLabelsDialog *dialog = cutDialog();
        QVERIFY(dialog);
        // The dialog comes after the reload and not before it, so exactly one more load has
        // arrived by the time it is open.
        QCOMPARE(gets(kTicketPath), loads + 1);
        // The action is not over while the dialog is open, so the step buttons stay locked behind
        // it.
        QVERIFY(screen->busy());
        // The step has already been started here, so the dialog is in its other mode: it prints an
        // existing job and offers no start.
        QVERIFY(!dialog->beforeStart());
        // Searches the whole log for a preview of job 57, as the order and number of PDF requests
        // are not fixed. The id came as text in the answer and has to arrive as the same number.
        const auto previewed = [this] {
            const QList<KLocalHttpRequest> previews = server().requestsTo(kPdfPath);
            return std::any_of(previews.begin(), previews.end(), [](const KLocalHttpRequest &r) {
                return r.queryValue("print_id") == "57";
            });
        };
        QTRY_VERIFY(previewed());
        QTest::mouseClick(dialog->findChild<QToolButton *>("dadi-cut-labels-close"),
                          Qt::LeftButton);
        QTRY_VERIFY(!screen->busy());
        // Closing the dialog loads the order once more, so that a print made there would show on
        // the card: one reload after the post, one after the dialog.
        QCOMPARE(gets(kTicketPath), loads + 2);
    }

    // The card's cut-label button on a printed record reprints; the printer's name is marked.
    void reprintFromCard()
    {
        startEnv(
            QSize(1100, 900), ticketWith([](kjson::Object &a) {
                // Replaces the whole cut_labels member, so cut is the only step with a record, and
                // its status makes it a reprint.
                a["cut_labels"] = *kjson::parse(
                    R"({"steps":{"cut":{"label":"Etiquetas","labels":"12","print_id":57,"status":"printed","printed_text":"Impressas ontem"}}})");
            }));
        server().on("POST", kCutPath, KScript::json(200, R"({"ok":true})"));
        // Answers each call on the printer channel with success, so the test runs without a
        // printer and the app goes on to report the job as printed.
        KPlatformChannels::instance().setHandler(
            QStringLiteral("velmar.dadi/printers"),
            [](const QString &, const QVariant &) { return KChannelReply::success(true); });
        DadiTicketScreen *screen = open();
        QPushButton *cutButton = buttonOf(card(screen, "cut"), "dadi-step-cut");
        QCOMPARE(cutButton->text(), QString("Etiquetas · 12"));
        QCOMPARE(labelText(card(screen, "cut"), "dadi-step-cut-note"), QString("Impressas ontem"));
        QTest::mouseClick(cutButton, Qt::LeftButton);
        DadiCutLabelsDialog *dialog = cutDialog();
        QVERIFY(dialog);
        // No printer is picked in this case; the dialog has to find it through the stored
        // preference and the printer list.
        QTRY_VERIFY(dialog->printer().has_value());
        QCOMPARE(labelText(dialog, "dadi-cut-labels-printed"), QString("Impressas ontem"));
        QPushButton *reprint = dialog->findChild<QPushButton *>("dadi-cut-labels-main");
        QCOMPARE(reprint->text(), QString("Imprimir de novo"));
        QTRY_VERIFY(reprint->isEnabled());
        QTest::mouseClick(reprint, Qt::LeftButton);
        QTRY_COMPARE(posts(kCutPath).size(), 1);
        // The printer goes out by name. In the form encoding blanks become "+", and the long dash
        // becomes its three UTF-8 bytes.
        QCOMPARE(
            posts(kCutPath).first().body,
            QByteArray("action=mark_printed&print_id=57&labels=12&printer=Corte+%E2%80%94+LP-62N"));
    }

    // Refusals and failures of a post, and a first load refused.
    void postFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        // Tells whether the order is loaded again after the failure. Refusals reload, since the
        // shown state may be out of date; the server error does not.
        QTest::addColumn<bool>("reloads");
        // "no_operator" is a code and not meant for people, so the general text is shown instead.
        // The sentence in the next row is passed on as it is.
        QTest::newRow("machine word") << 200 << QByteArray(R"({"ok":false,"error":"no_operator"})")
                                      << "Não foi possível carregar." << true;
        QTest::newRow("sentence") << 200 << QByteArray(R"({"ok":false,"error":"Crachá inválido"})")
                                  << "Crachá inválido" << true;
        QTest::newRow("not json") << 403 << QByteArray("<html>") << "Não foi possível carregar."
                                  << true;
        QTest::newRow("server error")
            << 500 << QByteArray(R"({"ok":false})") << "Não foi possível carregar." << false;
    }
    void postFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        QFETCH(bool, reloads);
        startEnv();
        DadiTicketScreen *screen = open();
        server().on("POST", kTicketPath, KScript::json(status, body));
        QTest::mouseClick(buttonOf(card(screen, "weld"), "dadi-step-main"), Qt::LeftButton);
        QVERIFY(scan("EMP-9"));
        QTRY_COMPARE(m_env->snack(), snack);
        QCOMPARE(m_env->snackColour(), QColor("#B91C1C"));
        QTRY_VERIFY(!screen->busy());
        // Two GETs mean the first load and the reload, one means that the failure left the page as
        // it was.
        QCOMPARE(gets(kTicketPath), reloads ? 2 : 1);
        // After a failure the user has to be able to try again, with the same button on a card
        // that may have been rebuilt.
        QVERIFY(buttonOf(card(screen, "weld"), "dadi-step-main")->isEnabled());
    }

    void busyAndClosedDuringPost()
    {
        startEnv();
        DadiTicketScreen *screen = open();
        // The delay keeps the post open long enough to look at the locked screen and to leave it.
        server().on("POST", kTicketPath, KScript::json(200, R"({"ok":true})").withDelay(2000));
        QTest::mouseClick(buttonOf(card(screen, "weld"), "dadi-step-main"), Qt::LeftButton);
        QVERIFY(scan(kBadge));
        QTRY_VERIFY(screen->busy());
        DadiStepCard *weld = card(screen, "weld");
        QVERIFY(buttonOf(weld, "dadi-step-parts")->isEnabled());
        // The four buttons that change the step are locked. The parts button only opens a list and
        // stays usable, as checked above.
        for (const char *name :
             {"dadi-step-main", "dadi-step-join", "dadi-step-pause", "dadi-step-problem"})
            QVERIFY2(!buttonOf(weld, name)->isEnabled(), name);
        QVERIFY(!screen->scanButton()->isEnabled());
        QVERIFY(screen->findChild<QWidget *>("dadi-ticket-busy")->isVisible());

        // Waits until the post has reached the server, load plus post making two, so that the
        // screen is closed with the request under way and not before it.
        QTRY_COMPARE(server().requestsTo(kTicketPath).size(), 2);
        m_env->navigator->back();
        QTRY_COMPARE(m_env->navigator->depth(), 1);
        QVERIFY(kSettle());
        // A closed screen must neither report the result nor load the order again, although the
        // server has received the action.
        QCOMPARE(m_env->snack(), QString());
        QCOMPARE(gets(kTicketPath), 1);
    }

    void firstLoadRefused()
    {
        // The status is 200 but ok is false, which counts as a failed load, with the answer's
        // message as the error text.
        startEnv(QSize(420, 860), R"({"ok":false,"message":"OS bloqueada"})");
        DadiTicketScreen *screen = open();
        QVERIFY(screen->error().has_value());
        QCOMPARE(*screen->error(), QString("OS bloqueada"));
        QWidget *view = screen->findChild<QWidget *>("dadi-ticket-error");
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        auto *retry = view->findChild<QPushButton *>("dadi-load-error-retry");
        QCOMPARE(retry->text(), QString("Tentar novamente"));
        // Without an order there is nothing to scan from, so the button is hidden, and the title
        // shows a placeholder.
        QVERIFY(!screen->scanButton()->isVisible());
        QCOMPARE(labelText(screen, "dadi-ticket-title"), QString("…"));

        // Set before the click, because the handler reads m_answer when the retry arrives.
        m_answer = KScript::json(200, sampleTicket());
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(screen->page().has_value());
        QVERIFY(!screen->error());
        QCOMPARE(cards(screen).size(), 5);

        // A failed reload replaces the content by the error view; the answer stays held.
        m_answer = KScript::json(500, "{}");
        screen->reload();
        QTRY_VERIFY(screen->error().has_value());
        // An answer without a message gives an error that is present but empty. Whether there is
        // an error has to be asked with has_value(), not by the length of the text.
        QCOMPARE(*screen->error(), QString());
        QVERIFY(cards(screen).isEmpty());
        QVERIFY(screen->page().has_value());
    }

    // The action handed in runs once after the first load, on the step it names or else the
    // first station step; never after a reload, and not at all when no step fits.
    void autoAction_data()
    {
        QTest::addColumn<QString>("stepKey");
        QTest::addColumn<QString>("title");
        // paint is paused, so "start" on it is titled "Retomar"; the two rows below fall back to
        // cut, the first station step, and read "Iniciar".
        QTest::newRow("named") << "paint"
                               << "Pintura · Retomar";
        QTest::newRow("empty key") << ""
                                   << "Corte · Iniciar";
        QTest::newRow("unknown key") << "zzz"
                                     << "Corte · Iniciar";
    }
    void autoAction()
    {
        QFETCH(QString, stepKey);
        QFETCH(QString, title);
        startEnv();
        DadiTicketScreen *screen = open(1003, "cut", "start", stepKey);
        QVERIFY(screen->page());
        QCOMPARE(scanPage()->title(), title);
        // The scan page is left without a code, so the action counts as used up although nothing
        // was posted. The reload below must not bring it back.
        m_env->overlays()->dismissTop();
        QTRY_VERIFY(!scanPage(100));
        screen->reload();
        QTRY_COMPARE(gets(kTicketPath), 2);
        QVERIFY(kSettle());
        QVERIFY(!scanPage(100));
    }
    void autoActionWithoutStep()
    {
        // Takes the station flag off each step. With an empty key as well, no step is left for the
        // action, so no scan page may open.
        startEnv(QSize(420, 860), ticketWith([](kjson::Object &a) {
                     for (kjson::Value &step : a["steps"].as_array())
                         step.as_object().erase("is_station_focus");
                 }));
        open(1003, "cut", "complete", "");
        QVERIFY(kSettle());
        QVERIFY(!scanPage(100));
    }

    // Another order by its code: nothing for blanks, the lookup with the code intact, the page
    // replaced (back returns to the opener), a text id refused.
    void scanOtherOrder()
    {
        startEnv();
        DadiTicketScreen *screen = open(1003, "cut");
        // Two kinds of answer, chosen by the scanned text: a numeric id for the long code and the
        // same id as text for the short one. Only the number is accepted.
        m_lookup = [](const QString &q) {
            return KScript::json(200, q.contains("a=b")
                                          ? QByteArray(R"({"ok":true,"ticket_id":1002})")
                                          : QByteArray(R"({"ok":true,"ticket_id":"1002"})"));
        };
        QVERIFY(screen->scanButton()->isVisible());
        QCOMPARE(screen->scanButton()->text(), QString("Ler outra OS"));

        QTest::mouseClick(screen->scanButton(), Qt::LeftButton);
        QVERIFY(scan("OS-1002"));
        QTRY_COMPARE(m_env->snack(), QString("Não foi possível carregar."));
        // After the refusal the same screen object is still on top, so nothing was pushed or
        // replaced.
        QCOMPARE(m_env->navigator->top()->findChild<DadiTicketScreen *>(), screen);

        QTest::mouseClick(screen->scanButton(), Qt::LeftButton);
        QVERIFY(scan("https://acme.brisel.test/q?m=7&a=b"));
        // Compares pointers on the top page, since the new screen shows the same kind of widget
        // and only its identity tells that the change has happened.
        QTRY_VERIFY(m_env->navigator->top()->findChild<DadiTicketScreen *>() != screen);
        std::optional<KLocalHttpRequest> lookup;
        // Two lookups have been made by now; the loop has no break and so ends with the later one,
        // which belongs to the long code.
        for (const KLocalHttpRequest &request : server().requestsTo(kTicketPath)) {
            if (request.queryValue("op") == "lookup")
                lookup = request;
        }
        // The code holds "?", "=" and "&" itself. If it were put into the query unescaped, the
        // text after "&" would arrive as a separate parameter and be missing here.
        QCOMPARE(lookup->queryValue("q"), QString("https://acme.brisel.test/q?m=7&a=b"));
        auto *other = m_env->navigator->top()->findChild<DadiTicketScreen *>();
        QCOMPARE(other->ticketId(), 1002);
        // The station step carries over to the new screen, while the material to focus comes from
        // m=7 in the scanned text and opens the parts tab.
        QCOMPARE(other->step(), QString("cut"));
        QCOMPARE(other->focusMaterialId(), 7);
        QCOMPARE(other->tab(), QString("pieces"));
        // First page plus one ticket: the new order has taken the old one's place, so a single
        // step back leads to the first page.
        QCOMPARE(m_env->navigator->depth(), 2);
        QTest::keyClick(other, Qt::Key_Escape);
        QTRY_COMPARE(m_env->navigator->depth(), 1);
    }

    // Order 1003 on a workspace that keeps what is done to it: a refused badge, a pause that
    // moves the step, a start through the cut labels that creates print job 57, and the lookup
    // of order 1002.
    void actionsChangeTheOrderTheWorkspaceKeeps()
    {
        startEnv(QSize(1100, 900));
        // The handler outlives this statement and changes the order with each post, so both share
        // one object; a plain copy inside the handler would be constant.
        auto order = std::make_shared<kjson::Object>(kjson::parse(sampleTicket())->as_object());
        server().on("GET", kCutPath, KScript::json(200, R"({"ok":true,"cut":true,"labels":"12"})"));
        server().on("POST", kTicketPath, [this, order](const KLocalHttpRequest &request) {
            QHash<QString, QString> form;
            for (const auto &[name, value] : formOf(request))
                form.insert(name, value);
            // A wrong badge is refused before the order is touched, so m_answer stays as it was
            // and the reload shows the old state.
            if (form.value("operator_payload") != kBadge)
                return KScript::json(200, R"({"ok":false,"error":"Crachá inválido"})");
            const QString key = form.value("step_key");
            const bool pause = form.value("step_action") == u"pause";
            // Stores the new status in the kept order: a pause gives "paused", while start, resume
            // and join give "in_progress". An unknown key changes nothing.
            for (kjson::Value &step : (*order)["steps"].as_array()) {
                if (kjson::str(step.as_object(), "key") == key)
                    step.as_object()["status"] = pause ? "paused" : "in_progress";
            }
            QByteArray reply =
                R"({"ok":true,"action":{"operator_name":"Ana Souza","step_label":"Solda"}})";
            // A start of cut also creates the print job. The chain of as_object calls needs the
            // sample to hold cut_labels, steps and cut as objects already.
            if (!pause && key == u"cut") {
                (*order)["cut_labels"]
                    .as_object()["steps"]
                    .as_object()["cut"]
                    .as_object()["print_id"] = 57;
                reply = R"({"ok":true,"action":{"operator_name":"Ana Souza",)"
                        R"("cut_labels":{"print_id":57,"labels":12}}})";
            }
            // Has to come before the reply is returned, because the screen loads the order again
            // as soon as it has the reply.
            m_answer = KScript::json(200, kjson::serialize(*order));
            return KScript::json(200, reply);
        });
        m_lookup = [](const QString &q) {
            return KScript::json(200, q == u"OS-1002"
                                          ? QByteArray(R"({"ok":true,"ticket_id":1002})")
                                          : QByteArray(R"({"ok":false})"));
        };
        DadiTicketScreen *screen = open(1003, "cut");
        QVERIFY(screen->page());
        QCOMPARE(cards(screen).size(), 5);

        QTest::mouseClick(buttonOf(card(screen, "weld"), "dadi-step-main"), Qt::LeftButton);
        QVERIFY(scan("EMP-1"));
        QTRY_COMPARE(m_env->snack(), QString("Crachá inválido"));
        QTRY_VERIFY(!screen->busy());

        QTest::mouseClick(buttonOf(card(screen, "weld"), "dadi-step-pause"), Qt::LeftButton);
        DadiReasonSheet *reasons = sheet();
        QVERIFY(reasons);
        // Confirmed with nothing picked or typed: a pause does not require a reason.
        QTest::mouseClick(reasons->confirmButton(), Qt::LeftButton);
        QVERIFY(scan(kBadge));
        QTRY_COMPARE(m_env->snack(), QString("Ana Souza · Solda — Registrado ✅"));
        QTRY_VERIFY(!screen->busy());
        // The status on the card comes from the reloaded order, so this shows the full circle from
        // the post through the kept order to the screen.
        QTRY_COMPARE(card(screen, "weld")->status(), QString("paused"));

        QTest::mouseClick(buttonOf(card(screen, "cut"), "dadi-step-main"), Qt::LeftButton);
        QVERIFY(scan(kBadge));
        // Twice the usual wait for the dialog in this long case.
        DadiCutLabelsDialog *dialog = cutDialog(10000);
        QVERIFY(dialog);
        QTRY_COMPARE(dialog->count(), 12);
        QTest::mouseClick(dialog->findChild<QPushButton *>("dadi-cut-labels-start-only"),
                          Qt::LeftButton);
        QTRY_VERIFY(!m_env->window->findChild<DadiCutLabelsDialog *>());
        QTRY_VERIFY(!screen->busy());
        QTRY_COMPARE(card(screen, "cut")->status(), QString("in_progress"));
        QVERIFY(screen->page()->cutFor(stepOf(screen, "cut")));
        // The id arrives with the reload after the start: the workspace stored it in the order,
        // and cutFor reads it from there.
        QCOMPARE(screen->page()->cutFor(stepOf(screen, "cut"))->printId, qint64(57));

        // The GET handler does not look at the requested id, so the answer is switched to order
        // 1002 before the scan. The old screen is not reloaded in between.
        m_answer = KScript::json(200, ticketWith([](kjson::Object &answer) {
                                     answer["ticket"].as_object()["ref"] = "OS-1002";
                                     answer["ticket"].as_object()["id"] = 1002;
                                 }));
        QTest::mouseClick(screen->scanButton(), Qt::LeftButton);
        QVERIFY(scan("OS-1002"));
        QTRY_VERIFY(m_env->navigator->top()->findChild<DadiTicketScreen *>() != screen);
        auto *other = m_env->navigator->top()->findChild<DadiTicketScreen *>();
        // The new screen is on top before its own load is finished, so its page has to be awaited
        // before the title is read.
        QTRY_VERIFY(other->page().has_value());
        QCOMPARE(labelText(other, "dadi-ticket-title"), QString("OS-1002"));
    }

    // The header's reference, quantity and deadline button; a saved deadline reloads once.
    void headerBands_data()
    {
        QTest::addColumn<QString>("pieces");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("refLabel");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("reference");
        // The three rows cover the choice of quantity: "12" is used as it is, "abc" is no number
        // and gives way to qty, and "0" without a qty shows nothing. An empty ref_label falls back
        // to the reference.
        QTest::newRow("count") << "12"
                               << ""
                               << ""
                               << "Qtd.: 12"
                               << "OS-1003";
        QTest::newRow("text count") << "abc"
                                    << "3 un"
                                    << "Pedido 77"
                                    << "Qtd.: 3 un"
                                    << "Pedido 77";
        QTest::newRow("none") << "0"
                              << ""
                              << ""
                              << ""
                              << "OS-1003";
    }
    void headerBands()
    {
        QFETCH(QString, pieces);
        QFETCH(QString, qty);
        QFETCH(QString, refLabel);
        QFETCH(QString, quantity);
        QFETCH(QString, reference);
        startEnv(QSize(420, 860), ticketWith([&](kjson::Object &answer) {
                     kjson::Object &ticket = answer["ticket"].as_object();
                     ticket["piece_qty"] = kjson::jstr(pieces);
                     ticket["qty"] = kjson::jstr(qty);
                     ticket["ref_label"] = kjson::jstr(refLabel);
                     // With the answer's own label removed, the caption "Qtd." has to come from
                     // the app's texts.
                     answer["labels"].as_object().erase("piece_qty");
                 }));
        DadiTicketScreen *screen = open();
        QVERIFY(screen->page());
        // Joins the non-empty texts of the named widget. A missing widget and one without text
        // both give an empty result, which is what the "none" row expects.
        const auto textsOf = [&](const char *name) {
            QStringList texts;
            if (auto *box = screen->findChild<QWidget *>(QString::fromLatin1(name))) {
                QList<QLabel *> labels = box->findChildren<QLabel *>();
                // findChildren returns descendants only, so when the named widget is itself a
                // label it is added by hand, in front.
                if (auto *self = qobject_cast<QLabel *>(box))
                    labels.prepend(self);
                for (const QLabel *label : labels)
                    if (!label->text().isEmpty())
                        texts << label->text();
            }
            return texts.join(QLatin1Char('|'));
        };
        QCOMPARE(textsOf("dadi-ticket-qty"), quantity);
        QCOMPARE(textsOf("dadi-ticket-ref"), reference);
        QCOMPARE(screen->findChild<QWidget *>("dadi-ticket-client")->accessibleName(),
                 QString("Armazéns Pioneiro"));
        QCOMPARE(labelText(screen, "dadi-ticket-name"), QString("Suporte de aço"));
    }

    // Facts, navigation and the information grid of the header card.
    void headerSummary_data()
    {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<QStringList>("navLabels");
        // Whether the navigation rule is drawn. It follows the presence of a non-empty nav member,
        // not the number of orders in it.
        QTest::addColumn<bool>("rule");
        QTest::addColumn<QStringList>("factIcons");
        QTest::addColumn<QString>("released");
        QTest::addColumn<bool>("healthSide");
        // One id is text and the other a number, as both forms are accepted for a neighbour.
        const QByteArray orders =
            R"("prev":{"id":"1002","ref":"OS-1002"},"next":{"id":1004,"ref":"OS-1004"})";
        // Only the first %s is filled in; a second one stays visible as it is. For the previous
        // order this gives "← OS-1002 · %s".
        QTest::newRow("pattern") << "{\"nav_label\":\"← %s · %s\",\"nav\":{" + orders + "}}"
                                 << QStringList{"← OS-1002 · %s", "← OS-1004 · %s"} << true
                                 << QStringList{} << "" << false;
        // An empty pattern falls back to "OS " followed by the reference, which gives "OS
        // OS-1002".
        QTest::newRow("no pattern")
            << "{\"nav_label\":\"\",\"nav\":{" + orders + "}}"
            << QStringList{"OS OS-1002", "OS OS-1004"} << true << QStringList{} << "" << false;
        QTest::newRow("empty nav") << QByteArray(R"({"nav":{}})") << QStringList{} << false
                                   << QStringList{} << "" << false;
        // A nav object with unrelated members counts as navigation and draws the rule, but offers
        // no order to go to.
        QTest::newRow("nav without orders") << QByteArray(R"({"nav":{"x":1}})") << QStringList{}
                                            << true << QStringList{} << "" << false;
        // There are three icons by position, and the fourth fact uses the first one again. The
        // number 4 is kept as a fact, and a missing released_count reads as "0".
        QTest::newRow("four facts")
            << QByteArray(R"({"facts":["a","b","c",4]})") << QStringList{} << false
            << QStringList{"lock_open", "qr_code", "history", "lock_open"} << "0" << false;
        QTest::newRow("released") << QByteArray(R"({"facts":["a"],"released_count":5})")
                                  << QStringList{} << false << QStringList{"lock_open"} << "5"
                                  << false;
        // With a health record the hint and the health box share one row. The alert 7 is a number
        // and is shown as text.
        QTest::newRow("danger") << QByteArray(
                                       R"({"flow_hint":"Siga a ordem","health":{"tone":"danger",
                                    "label":"Atrasada","line":"2 alertas","alerts":["Falta aço",7]}})")
                                << QStringList{} << false << QStringList{} << "" << true;
    }
    void headerSummary()
    {
        QFETCH(QByteArray, summary);
        QFETCH(QStringList, navLabels);
        QFETCH(bool, rule);
        QFETCH(QStringList, factIcons);
        QFETCH(QString, released);
        QFETCH(bool, healthSide);
        startEnv(QSize(1200, 900), ticketWith([&](kjson::Object &answer) {
                     answer["summary"] = *kjson::parse(summary);
                 }));
        DadiTicketScreen *screen = open();
        QVERIFY(screen->page());
        QStringList labels;
        for (const QLabel *label : screen->findChildren<QLabel *>("dadi-ticket-nav-label"))
            labels << label->text();
        QCOMPARE(labels, navLabels);
        QCOMPARE(screen->findChild<QWidget *>("dadi-ticket-nav-rule") != nullptr, rule);
        QStringList icons;
        for (const QWidget *cell : screen->findChildren<QWidget *>("dadi-ticket-fact"))
            icons << cell->property("icon").toString();
        QCOMPARE(icons, factIcons);
        const auto *chip = screen->findChild<QLabel *>("dadi-ticket-released");
        // A missing chip is treated like an empty one. Rows without facts expect no chip.
        QCOMPARE(chip ? chip->text() : QString(), released);
        auto *hint = screen->findChild<QWidget *>("dadi-ticket-hint");
        QVERIFY(hint);
        auto *health = screen->findChild<QWidget *>("dadi-ticket-health");
        QCOMPARE(health != nullptr, healthSide);
        // Guards the dereferences: without a health record the widget does not exist.
        if (healthSide) {
            QCOMPARE(health->property("ground").toString(), QString("#FEF2F2"));
            QCOMPARE(health->property("bar").toString(), QString("#DC2626"));
            QStringList alerts;
            for (const QLabel *label : health->findChildren<QLabel *>("dadi-ticket-alert"))
                alerts << label->text();
            QCOMPARE(alerts, (QStringList{"•  Falta aço", "•  7"}));
            // Same top edge, same height, and the hint on the left. Positions are taken in global
            // coordinates because the two widgets may have different parents.
            QTRY_COMPARE(hint->mapToGlobal(QPoint()).y(), health->mapToGlobal(QPoint()).y());
            QCOMPARE(hint->height(), health->height());
            QVERIFY(hint->mapToGlobal(QPoint()).x() < health->mapToGlobal(QPoint()).x());
        }
        if (!navLabels.isEmpty()) {
            // The previous order's id came as the text "1002" and has to open a screen with the
            // number 1002.
            QTest::mouseClick(screen->findChild<QPushButton *>("dadi-ticket-prev"), Qt::LeftButton);
            QTRY_VERIFY(m_env->navigator->top()->findChild<DadiTicketScreen *>() != screen);
            QCOMPARE(m_env->navigator->top()->findChild<DadiTicketScreen *>()->ticketId(), 1002);
        }
    }

    void headerSummaryLines()
    {
        startEnv(QSize(1200, 900), ticketWith([&](kjson::Object &answer) {
                     answer["summary"] = *kjson::parse(R"({"materials":[{"label":"Aço ","count":3,
                         "tone":"primary"},{"label":"Tinta","count":"2"},"x"],"eta":"",
                         "no_eta":"Sem previsão","times":[{"label":"Plano","value":"<b>4 h</b>"}],
                         "schedule":{"label":"","tone":"success"},"team":[]})");
                 }));
        DadiTicketScreen *screen = open();
        QVERIFY(screen->page());
        QStringList pills;
        for (const QWidget *pill : screen->findChildren<QWidget *>("dadi-ticket-material"))
            pills << pill->accessibleName();
        // Label and count are joined as they are: "Aço " brings its own blank and gives "Aço 3",
        // while "Tinta" gives "Tinta2". The stray "x" makes no pill.
        QCOMPARE(pills, (QStringList{"Aço 3", "Tinta2"}));
        auto *time = screen->findChild<QLabel *>("dadi-ticket-time");
        QVERIFY(time);
        // The value is put into a text with markup of its own, so it has to be escaped first;
        // otherwise the answer's tags would be rendered instead of shown.
        QVERIFY(time->text().contains("&lt;b&gt;4 h&lt;/b&gt;"));
        QVERIFY(!screen->findChild<QWidget *>("dadi-ticket-summary-3")->isVisibleTo(screen));
        // The step cards have faces too, so finding some on the screen proves nothing. With an
        // empty team only the summary's own block must be free of them.
        QVERIFY(screen->findChildren<DadiFace *>().isEmpty() ||
                !screen->findChild<QWidget *>("dadi-ticket-summary-1")->findChild<DadiFace *>());
    }

    void deadlineSaveReloadsTheTicket()
    {
        startEnv(QSize(1100, 900));
        const QString deadlinePath = QStringLiteral("/api/mobile/v1/ticket_deadline.php");
        // The deadline is changed in two posts to the same path: "prepare" returns a token and a
        // version, the other saves. The handler tells them apart by the body.
        server().on("POST", deadlinePath, [](const KLocalHttpRequest &request) {
            return request.body.contains("action=prepare")
                       ? KScript::json(200, R"({"ok":true,"edit_token":"t1","version":3})")
                       : KScript::json(200, R"({"ok":true})");
        });
        DadiTicketScreen *screen = open();
        QVERIFY(screen->page());
        auto *deadline = screen->findChild<QPushButton *>("dadi-deadline-button");
        QVERIFY(deadline);
        QCOMPARE(deadline->text(), QString("Alterar prazo"));
        const qsizetype loads = gets(kTicketPath);
        QTest::mouseClick(deadline, Qt::LeftButton);
        DadiTicketDeadlineDialog *dialog = nullptr;
        // The assignment sits inside the condition so that each retry searches again; the dialog
        // appears some time after the click.
        QTRY_VERIFY((dialog = m_env->window->findChild<DadiTicketDeadlineDialog *>()) &&
                    dialog->isVisible());
        // Opening the dialog alone must not contact the server. The first post needs the badge.
        QCOMPARE(posts(deadlinePath).size(), 0);
        QTest::mouseClick(dialog->findChild<QPushButton *>("dadi-deadline-identify"),
                          Qt::LeftButton);
        QVERIFY(scan(kBadge));
        QTRY_VERIFY(dialog->prepared());
        QCOMPARE(dialog->findChild<QLabel *>("dadi-deadline-ticket")->text(),
                 QString("OS-1003 · Suporte de aço"));
        QCOMPARE(dialog->findChild<QPushButton *>("dadi-deadline-date")->text(),
                 QString("Sem prazo"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("dadi-deadline-save"), Qt::LeftButton);
        QTRY_COMPARE(gets(kTicketPath), loads + 1);
        // The closed dialog may be deleted at once or only hidden for a while, and both are
        // accepted.
        QTRY_VERIFY(!m_env->window->findChild<DadiTicketDeadlineDialog *>() ||
                    !m_env->window->findChild<DadiTicketDeadlineDialog *>()->isVisible());
        // The count is checked a second time after settling, because a further reload could still
        // follow the first match.
        QVERIFY(kSettle());
        QCOMPARE(gets(kTicketPath), loads + 1);
        // One post to prepare and one to save.
        QCOMPARE(posts(deadlinePath).size(), 2);
    }

    void helpers()
    {
        const auto value = [](const char *json) { return *kjson::parse(json); };
        // Whole numbers are read from numbers and from text, a leading blank being allowed: " 7"
        // gives 7. Fractions, null and words give 0, so a caller cannot tell a broken value from a
        // real 0.
        const kjson::Value numbers = value(R"([12,"12","12.5",12.5,null,"x"," 7"])");
        const QList<qint64> read{12, 12, 0, 0, 0, 0, 7};
        for (qsizetype i = 0; i < read.size(); ++i)
            QCOMPARE(kjson::wholeText(&numbers.as_array()[size_t(i)]), read.at(i));

        const auto id = [&](const char *json) {
            return dadiTicketLookupId(value(json).as_object());
        };
        // The lookup is stricter than wholeText above: only an integer counts, not the text "1002"
        // and not 1002.0, and ok has to be the value true. Anything else gives 0, which stands for
        // not found.
        QCOMPARE(id(R"({"ok":true,"ticket_id":1002})"), 1002);
        QCOMPARE(id(R"({"ok":true,"ticket_id":"1002"})"), 0);
        QCOMPARE(id(R"({"ok":true,"ticket_id":1002.0})"), 0);
        QCOMPARE(id(R"({"ok":true,"ticket_id":0})"), 0);
        QCOMPARE(id(R"({"ok":"true","ticket_id":5})"), 0);

        const DadiS en("en");
        const DadiTicketStep step =
            DadiTicketStep::fromJson(value(R"({"label":"Weld"})").as_object());
        const auto outcome = [&](const char *json) {
            return DadiTicketScreen::postOutcome(value(json).as_object(), step, en);
        };
        // A message from the server wins over a text made from the action. Without step_label the
        // name of the step at hand is used, which gives "Ana · Weld".
        QCOMPARE(outcome(R"({"ok":true,"message":"Done","action":{}})"),
                 std::make_pair(QString("Done"), true));
        QCOMPARE(outcome(R"({"ok":true,"action":{"operator_name":"Ana"}})"),
                 std::make_pair(QString("Ana · Weld — Recorded ✅"), true));
        // An error member beside ok true is ignored for the text and for the outcome; the flag in
        // the pair follows ok.
        QCOMPARE(outcome(R"({"ok":true,"error":"warn_only"})"),
                 std::make_pair(QString("Recorded ✅"), true));
        QCOMPARE(outcome(R"({"ok":false,"error":"http_403"})"),
                 std::make_pair(QString("Unable to load."), false));

        // The status is pasted into the JSON as it is, so this helper works only for words without
        // quotes or backslashes.
        const auto label = [&](const char *action, const char *status) {
            return DadiTicketScreen::actionLabel(
                en, action,
                DadiTicketStep::fromJson(
                    value((QByteArray(R"({"status":")") + status + "\"}").constData())
                        .as_object()));
        };
        // For "start" the wording depends on the step's status, and an empty status counts as not
        // started. In these checks "complete" stays "Complete" on a running step.
        QCOMPARE(label("start", "paused"), QString("Resume"));
        QCOMPARE(label("start", "in_progress"), QString("Join"));
        QCOMPARE(label("start", ""), QString("Start"));
        QCOMPARE(label("complete", "in_progress"), QString("Complete"));

        QCOMPARE(DadiTicketScreen::caseTabLabel(
                     DadiTicketPage::fromJson(
                         value(R"({"gyoumu_case":{"labels":{"tab":"Caso"}}})").as_object()),
                     "pt"),
                 QString("Caso"));
        // With no text in the answer the label falls back to the app's own wording for the given
        // language.
        QCOMPARE(DadiTicketScreen::caseTabLabel(
                     DadiTicketPage::fromJson(value(R"({"gyoumu":{}})").as_object()), "jp"),
                 QString("業務管理"));
    }
};

// QTEST_MAIN defines main(), so this test and tst_ticket_page.cpp have to be built as two separate
// programs.
QTEST_MAIN(TestTicketScreen)
#include "tst_ticket_screen.moc"
