/*
 * Drives the shipping screen inside a test window against a local HTTP server and checks both what
 * is shown and what is sent. With id 0 the screen's body is the queue, and with a positive id it
 * is one delivery. The builder functions make the JSON answers, push and pushServed open a screen
 * and wait for its page, and getQueries and posts read back the requests the server saw. Tests
 * about timing hold an exchange open and answer it later, so the state in between can be checked.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_style.h"
#include "screens/field_pages/shipping_detail.h"
#include "screens/field_pages/shipping_list.h"
#include "screens/field_pages/shipping_screen.h"
#include "ui/image/image.h"
#include "ui/kit/info.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace area::field_pages;

namespace {

// Pages are read from and actions are posted to this same path, so the request helpers have to
// tell them apart by method.
const QString kShipping = QStringLiteral("/api/mobile/brisel/v1/shipping_page.php");

// The texts that the screens take from the server. Checks on counters, deadlines and accessible
// names expect these words, so changing one here changes the expected strings below.
QJsonObject labels()
{
    return {{"logistics_filter_status_open", "Open"},
            {"logistics_delivery_status_pending", "Waiting"},
            {"logistics_delivery_status_accepted", "In transit"},
            {"logistics_delivery_status_delivered", "Delivered"},
            {"all", "All"},
            {"factory_shipping_tv_kpi_overdue", "Overdue"},
            {"fab_transit_deadline_departed", "Due"},
            {"manufacturing_empty", ""},
            {"logistics_accept_delivery", "Accept"},
            {"logistics_complete_delivery", "Complete"},
            {"logistics_recipient_address", "Address"},
            {"logistics_recipient_contact", "Contact"},
            {"logistics_delivery_vehicle", "Vehicle"},
            {"logistics_view_delivery_photo", "Photo"},
            {"work_history", "History"}};
}

// Builds one queue entry. The title is derived from the code, so "ENT-1" gives "ENT-1 title", and
// status and priority are the same for every card unless a test overwrites them.
QJsonObject card(int id, const QString &code, const QString &client, const QString &recipient,
                 const QString &deadline = {})
{
    QJsonObject row{{"id", id},
                    {"code", code},
                    {"title", code + QStringLiteral(" title")},
                    {"client", client},
                    {"recipient", recipient},
                    {"status", QJsonObject{{"label", "Waiting"}, {"tone", "warning"}}},
                    {"priority", QJsonObject{{"label", "Urgent"}, {"tone", "danger"}}}};
    // Without a deadline the key is left out altogether, which is how the tests get a card with no
    // deadline line.
    if (!deadline.isEmpty())
        row["deadline"] = deadline;
    return row;
}

// The counters are fixed at 3, 2 and 1 whatever the queue holds, so a counter computed from the
// rows would be caught.
QByteArray listJson(const QJsonArray &queue, const QString &title = QStringLiteral("Deliveries"))
{
    return QJsonDocument(
               QJsonObject{{"title", title},
                           {"labels", labels()},
                           {"counts", QJsonObject{{"pending", 3}, {"accepted", 2}, {"overdue", 1}}},
                           {"queue", queue}})
        .toJson(QJsonDocument::Compact);
}

// A delivery with both actions allowed. It has no service note, delivery time or delivery photo,
// and tests that need one of those add it to the returned object.
QJsonObject delivery()
{
    return {{"id", 5},
            {"code", "ENT-5"},
            {"title", "Welding jigs"},
            {"client", "Toyoda Parts"},
            {"status", QJsonObject{{"label", "Waiting"}, {"tone", "warning"}}},
            {"priority", QJsonObject{{"label", "Urgent"}, {"tone", "danger"}}},
            {"can_accept", true},
            {"can_complete", true},
            {"recipient", "Line 2"},
            {"address", "Av. das Indústrias, 1200"},
            {"contact", "Tel. 03-1234-5678 (office)"},
            {"parts", QJsonArray{QJsonObject{{"name", "GS-12"}, {"qty", "1 pc"}}}},
            {"history", QJsonArray{}}};
}

// Wraps a delivery as the server's answer. An empty object passed in gives the page without a
// selection.
QByteArray detailJson(const QJsonObject &selected)
{
    return QJsonDocument(QJsonObject{{"title", "Deliveries"},
                                     {"labels", labels()},
                                     {"queue", QJsonArray{}},
                                     {"selected", selected}})
        .toJson(QJsonDocument::Compact);
}

// Plays the camera for the image picker. The static counter alternates the colour, with cyan for
// odd shots and magenta for even ones, so two pictures taken in a row never have the same content.
QCoro::Task<std::optional<QImage>> shot(QWidget *)
{
    static int taken = 0;
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(++taken % 2 ? Qt::darkCyan : Qt::darkMagenta);
    co_return image;
}

} // namespace

/// The shipping page's queue and delivery against a loopback server: what they show, the
/// requests their chips, cards and actions send, and the page closed in the middle.
class TstShippingScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Registers the answer before the screen is opened, because the screen asks for its page on
    // its own. This replaces a test's GET handler, so tests with a handler of their own call
    // pushServed instead.
    ShippingScreen *push(qint64 id, const QByteArray &json)
    {
        m_env->server->on("GET", kShipping, KScript::json(200, json));
        return pushServed(id);
    }
    ShippingScreen *pushServed(qint64 id)
    {
        auto *screen = new ShippingScreen(id);
        // The task returned by push is detached and not awaited, so that the helper can go on and
        // wait for the page itself.
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->hasPage(); });
        kDrainEvents();
        return screen;
    }
    // Returns the queries of the page loads and leaves the posts out. Its size is therefore the
    // number of loads so far, which is how the tests notice a reload or the lack of one.
    [[nodiscard]] QStringList getQueries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kShipping))
            if (r.method == "GET")
                out.append(KScreenTestEnv::ownQuery(r));
        return out;
    }
    [[nodiscard]] QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kShipping))
            if (r.method == "POST")
                out.append(r);
        return out;
    }
    // Searches the whole window and not just the screen, so it also finds the fields and buttons
    // of an open sheet.
    template <class W>
    W *child(const QString &name) const
    {
        return m_env->window->findChild<W *>(name);
    }
    // Gives null when the screen shows a delivery, since the body is then of the other type.
    static ShippingList *listOf(ShippingScreen *screen)
    {
        return qobject_cast<ShippingList *>(screen->body());
    }
    static ShippingDetail *detailOf(ShippingScreen *screen)
    {
        return qobject_cast<ShippingDetail *>(screen->body());
    }
    // Builds the end of a multipart field's header with its value, for example name="shipment_id",
    // an empty line, then 5. The match also fails if the value carries extra spaces or if
    // something follows the name in the header.
    static QString field(const QByteArray &name, const QByteArray &value)
    {
        return QString::fromUtf8("name=\"" + name + "\"\r\n\r\n" + value + "\r\n");
    }
    // A missing button counts as not enabled, so a true result shows both that the button exists
    // and that it can be pressed.
    static bool enabled(const QString &name, ShippingScreen *screen)
    {
        auto *button = screen->findChild<QPushButton *>(name);
        return button && button->isEnabled();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en");
        // The test camera is a static setting outside m_env. It is cleared before and after every
        // run, so that a camera set by one test cannot reach another.
        KImagePicker::setTestCamera(std::nullopt);
    }
    void cleanup()
    {
        KImagePicker::setTestCamera(std::nullopt);
        m_env.reset();
    }

    // ---- readers

    void tones_data()
    {
        // The words are matched with their case: "success" is green but "Success" falls to the
        // same grey as an empty or unknown word.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QColor>("color");
        QTest::newRow("success") << "success" << QColor(0x16, 0xA3, 0x4A);
        QTest::newRow("primary") << "primary" << QColor(0x00, 0x7B, 0xFF);
        QTest::newRow("danger") << "danger" << QColor(0xB9, 0x1C, 0x1C);
        QTest::newRow("warning") << "warning" << QColor(0xF5, 0x9E, 0x0B);
        QTest::newRow("info") << "info" << QColor(0x0E, 0xA5, 0xE9);
        QTest::newRow("Success") << "Success" << QColor(0x6C, 0x75, 0x7D);
        QTest::newRow("none") << "" << QColor(0x6C, 0x75, 0x7D);
        QTest::newRow("other") << "secondary" << QColor(0x6C, 0x75, 0x7D);
    }
    void tones()
    {
        QFETCH(QString, word);
        QFETCH(QColor, color);
        QCOMPARE(field_style::shippingTone(word), color);
    }

    void phones_data()
    {
        // The number is cut out of free text. In the first row the prefix and the bracketed word
        // go, and in the second the slash ends the number. A run of eight digits is too short to
        // count as a phone and nine are enough.
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("phone");
        QTest::newRow("office") << "Tel. 03-1234-5678 (office)"
                                << "03-1234-5678";
        QTest::newRow("plus") << "+81 3 1234 5678 / ext 12"
                              << "+81 3 1234 5678";
        QTest::newRow("eight digits") << "Tel. 12345678"
                                      << "";
        QTest::newRow("nine digits") << "123456789"
                                     << "123456789";
        QTest::newRow("no digits") << "Reception"
                                   << "";
    }
    void phones()
    {
        QFETCH(QString, contact);
        QFETCH(QString, phone);
        QCOMPARE(shippingPhone(contact), phone);
    }

    void cardLines_data()
    {
        // The arrow appears only between two different names. Equal names are written once, and a
        // single name stands alone without an arrow.
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("parties");
        QTest::newRow("both") << "Toyoda"
                              << "Dock 2"
                              << "Toyoda → Dock 2";
        QTest::newRow("equal") << "Acme"
                               << "Acme"
                               << "Acme";
        QTest::newRow("client only") << "Acme"
                                     << ""
                                     << "Acme";
        QTest::newRow("recipient only") << ""
                                        << "Dock 2"
                                        << "Dock 2";
        QTest::newRow("none") << ""
                              << ""
                              << "";
    }
    void cardLines()
    {
        QFETCH(QString, client);
        QFETCH(QString, recipient);
        QFETCH(QString, parties);
        QCOMPARE(shippingParties(client, recipient), parties);
        // An empty line still takes its place on the card.
        const ShippingRow row = ShippingRow::fromJson(
            kjson::parse(QJsonDocument(card(1, "E-1", client, recipient)).toJson())->as_object());
        // The layout is computed from the row, a font and a width, without a view, so the line
        // positions can be checked directly.
        const ShippingCardLayout layout = shippingCardLayout(row, QFont(), 380, true);
        QVERIFY(layout.parties.height() > 0);
        // The card was built without a deadline, and unlike the parties line that line gives up
        // its space.
        QVERIFY(layout.deadline.isEmpty());
    }

    // ---- the queue

    void queueCountersAndChips()
    {
        // The id 0 opens the queue. One card is enough, as the counters come from the answer's own
        // counts.
        ShippingScreen *screen =
            push(0, listJson(QJsonArray{card(7, "ENT-7", "Acme", "Acme", "30/12 14:00")}));
        ShippingList *list = listOf(screen);
        QVERIFY(list);
        const QList<QWidget *> counters = list->counters();
        QCOMPARE(counters.size(), 3);
        // The counters are compared by position, so this table also fixes their order: waiting, in
        // transit, overdue.
        const struct {
            const char *value;
            const char *label;
            QColor color;
        } expected[] = {{"3", "Waiting", QColor(0x6C, 0x75, 0x7D)},
                        {"2", "In transit", QColor(0x00, 0x7B, 0xFF)},
                        {"1", "Overdue", QColor(0xB9, 0x1C, 0x1C)}};
        for (int i = 0; i < 3; ++i) {
            auto *stat = qobject_cast<V18Stat *>(counters.at(i));
            QVERIFY(stat);
            QCOMPARE(stat->value(), QString::fromLatin1(expected[i].value));
            QCOMPARE(stat->label(), QString::fromLatin1(expected[i].label));
            QCOMPARE(stat->color(), expected[i].color);
            // The counters are plain figures here, and filtering is left to the chips.
            QVERIFY(!stat->isTappable());
            QVERIFY(!stat->isSelected());
        }
        QStringList keys;
        // The part of the object name after the prefix is the filter's key, the same word that
        // later appears in the request's query.
        for (QAbstractButton *chip : list->chips())
            keys.append(chip->objectName().mid(QStringLiteral("shipping-filter-").size()));
        QCOMPARE(keys, (QStringList{"open", "pending", "accepted", "delivered", "all"}));
        QVERIFY(list->chips().first()->isChecked());

        // A chip reloads with its filter; the chosen one again reloads with the same.
        child<QAbstractButton>(QStringLiteral("shipping-filter-delivered"))->click();
        QVERIFY(kSettle());
        QCOMPARE(getQueries(), (QStringList{"status_filter=open", "status_filter=delivered"}));
        QCOMPARE(screen->statusFilter(), QStringLiteral("delivered"));
        // The chip is looked up again after the reload, so the check does not depend on the
        // earlier widget having been kept.
        auto *delivered = child<QAbstractButton>(QStringLiteral("shipping-filter-delivered"));
        QVERIFY(delivered->isChecked());
        delivered->click();
        QVERIFY(kSettle());
        // The screen's first load and the two clicks make three requests. The second click on the
        // same chip neither unchecks it nor is ignored.
        QCOMPARE(getQueries().size(), 3);
        QCOMPARE(getQueries().last(), QStringLiteral("status_filter=delivered"));
        QVERIFY(child<QAbstractButton>(QStringLiteral("shipping-filter-delivered"))->isChecked());
        QVERIFY(kUnnamedControls(screen).isEmpty());
    }

    void queueCards()
    {
        // The second card has no parties and a tone in the wrong case, and the third has a plain
        // text where the status map belongs. Together with the first they cover a full, a sparse
        // and a partly unusable row.
        QJsonObject success = card(2, "ENT-2", "", "");
        success["status"] = QJsonObject{{"label", "Loaded"}, {"tone", "Success"}};
        QJsonObject bare = card(3, "ENT-3", "Acme", "Dock");
        bare["status"] = "pending";
        ShippingScreen *screen =
            push(0, listJson(QJsonArray{card(1, "ENT-1", "Acme", "Acme", "30/12"), success, bare}));
        ShippingQueueModel *rows = listOf(screen)->queue()->rows();
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->row(0).parties(), QStringLiteral("Acme"));
        // The line is the label and the text joined by a colon, with "Due" taken from the labels
        // of the answer.
        QCOMPARE(rows->deadlineLine(0), QStringLiteral("Due: 30/12"));
        QVERIFY(!listOf(screen)->queue()->cardOf(0).deadline.isEmpty());
        QCOMPARE(rows->row(1).parties(), QString());
        QVERIFY(listOf(screen)->queue()->cardOf(1).deadline.isEmpty());
        QCOMPARE(field_style::shippingTone(rows->row(1).statusTone), QColor(0x6C, 0x75, 0x7D));
        // A status that is no map gives no chip.
        QCOMPARE(rows->row(2).statusLabel, QString());
        // An unreadable status leaves its rectangle empty, and the priority beside it must still
        // be laid out.
        QVERIFY(listOf(screen)->queue()->cardOf(2).status.isEmpty());
        QVERIFY(!listOf(screen)->queue()->cardOf(2).priority.isEmpty());
        // A screen reader gets the whole card as one text: code, status, priority, title, parties
        // and deadline. The parties appear once because client and recipient are equal.
        QCOMPARE(rows->data(rows->index(0), Qt::AccessibleTextRole).toString(),
                 QStringLiteral("ENT-1, Waiting, Urgent, ENT-1 title, Acme, Due: 30/12"));
    }

    void aCardPushesItsDeliveryAndItsCloseReloadsTheQueue_data()
    {
        QTest::addColumn<int>("id");
        // A card whose id is 0 must open as well, and the pushed screen has to receive that 0
        // unchanged.
        QTest::newRow("7") << 7;
        QTest::newRow("no id") << 0;
    }
    void aCardPushesItsDeliveryAndItsCloseReloadsTheQueue()
    {
        QFETCH(int, id);
        ShippingScreen *screen = push(0, listJson(QJsonArray{card(id, "ENT-7", "Acme", "Dock")}));
        // Recording has to start before the click, or the screen made by it would be missed.
        m_env->recordScreens();
        ShippingQueueView *view = listOf(screen)->queue();
        const QRect row = view->visualRect(view->rows()->index(0));
        // Item views take their mouse events on the viewport, and visualRect is in viewport
        // coordinates, so the click goes there. The offset of 30 moves it from the row's corner
        // into the card.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(30, 30));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("ShippingScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), id);
        QVERIFY(kWaitFor([&] { return m_env->top() != screen; }));
        QVERIFY(kSettle());
        // Opening the delivery has added no request to this path, so the second one awaited after
        // the pop belongs to the queue's reload.
        QCOMPARE(getQueries().size(), 1);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return getQueries().size() == 2; }));
        QVERIFY(kSettle());
        // The reload after closing keeps the filter that was active before the card was opened.
        QCOMPARE(getQueries(), (QStringList{"status_filter=open", "status_filter=open"}));
    }

    void anEmptyQueue()
    {
        ShippingScreen *screen = push(0, listJson(QJsonArray{}));
        // With no rows the counters and chips must stay, since the user needs the chips to choose
        // another filter.
        QCOMPARE(listOf(screen)->counters().size(), 3);
        QCOMPARE(listOf(screen)->chips().size(), 5);
        QVERIFY(!listOf(screen)->queue()->isVisible());
        auto *empty = child<KEmpty>(QStringLiteral("shipping-empty"));
        QVERIFY(empty && empty->isVisible());
        // The text may sit in any label inside the empty state, so all of them are searched. It
        // does not come from the labels of the answer.
        bool said = false;
        for (QLabel *label : empty->findChildren<QLabel *>())
            said = said || label->text() == u"Nothing here";
        QVERIFY(said);
    }

    void newAnswersReachTheSameBodies_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::newRow("queue") << qint64(0);
        QTest::newRow("delivery") << qint64(5);
    }
    void newAnswersReachTheSameBodies()
    {
        QFETCH(qint64, id);
        int answers = 0;
        // The answer changes with every load: a delivery's title goes from "First" to "Second",
        // and the queue's card carries the load number as its id.
        m_env->server->on("GET", kShipping, [&answers, id](const KLocalHttpRequest &) {
            ++answers;
            QJsonObject one = delivery();
            one["title"] = answers == 1 ? "First" : "Second";
            return KScript::json(200, id > 0 ? detailJson(one)
                                             : listJson(QJsonArray{card(answers, "E", "", "")}));
        });
        ShippingScreen *screen = pushServed(id);
        // A QPointer turns null when its widget is deleted. If the reload built a new body, the
        // comparison below would fail instead of matching a stale address.
        QPointer<QWidget> body = screen->body();
        QVERIFY(body);
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(screen->body(), body.data());
        if (id > 0)
            QCOMPARE(child<QLabel>(QStringLiteral("shipping-title"))->text(),
                     QStringLiteral("Second"));
        else
            QCOMPARE(listOf(screen)->queue()->rows()->row(0).id, 2);
        QVERIFY(kUnnamedControls(screen).isEmpty());
    }

    // ---- the delivery

    void actionRow_data()
    {
        // Just the JSON value true grants an action. The number 1 and the text "true" do not, so a
        // sloppy answer hides a button instead of offering it.
        QTest::addColumn<QJsonValue>("accept");
        QTest::addColumn<QJsonValue>("complete");
        QTest::addColumn<bool>("row");
        QTest::addColumn<bool>("acceptShown");
        QTest::addColumn<bool>("completeShown");
        QTest::newRow("both") << QJsonValue(true) << QJsonValue(true) << true << true << true;
        QTest::newRow("accept 1") << QJsonValue(1) << QJsonValue(true) << true << false << true;
        QTest::newRow("accept text")
            << QJsonValue("true") << QJsonValue(true) << true << false << true;
        QTest::newRow("neither") << QJsonValue(false) << QJsonValue(false) << false << false
                                 << false;
    }
    void actionRow()
    {
        QFETCH(QJsonValue, accept);
        QFETCH(QJsonValue, complete);
        QFETCH(bool, row);
        QFETCH(bool, acceptShown);
        QFETCH(bool, completeShown);
        QJsonObject one = delivery();
        one["can_accept"] = accept;
        one["can_complete"] = complete;
        ShippingScreen *screen = push(5, detailJson(one));
        // The row and its buttons are looked up by existence and not by visibility: an action that
        // is not allowed has no widget, and with neither action the whole row is missing.
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("shipping-actions")) != nullptr, row);
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("shipping-accept")) != nullptr,
                 acceptShown);
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("shipping-complete")) != nullptr,
                 completeShown);
    }

    void informationRows()
    {
        // Catches the links for these two schemes, so a tap on a row can be checked by its address
        // without leaving the test.
        KUrlRecorder urls({QStringLiteral("tel"), QStringLiteral("https")});
        QJsonObject one = delivery();
        one["address"] = "";
        ShippingScreen *screen = push(5, detailJson(one));
        auto *info = child<KInfoSection>(QStringLiteral("shipping-info"));
        QVERIFY(info && info->isVisible());
        QList<KInfoRow *> shown;
        // Counts the rows that are visible, and each of them must have a value text. Fields
        // missing from the payload therefore show a placeholder instead of a blank.
        for (KInfoRow *row : info->findChildren<KInfoRow *>())
            if (row->isVisible())
                shown.append(row);
        QCOMPARE(shown.size(), 9);
        for (KInfoRow *row : shown) {
            auto *value = row->findChild<QLabel *>(QStringLiteral("info_value"));
            QVERIFY(value && !value->text().isEmpty());
        }
        auto *address = child<KInfoRow>(QStringLiteral("shipping-info-address"));
        // An empty address keeps its row with a dash, but there is nothing to open, so the row
        // does not react to taps.
        QCOMPARE(address->findChild<QLabel *>(QStringLiteral("info_value"))->text(),
                 QStringLiteral("—"));
        QVERIFY(!address->isTappable());
        auto *contact = child<KInfoRow>(QStringLiteral("shipping-info-contact"));
        QVERIFY(contact->isTappable());
        contact->click();
        // The number is reduced to its digits for the call: "Tel. 03-1234-5678 (office)" first
        // gives 03-1234-5678 and then tel:0312345678.
        QCOMPARE(urls.urls, QList<QUrl>{QUrl(QStringLiteral("tel:0312345678"))});
        // The service note and the delivery time are the exceptions to the dash: without a value
        // their rows are not built at all.
        QVERIFY(!child<QWidget>(QStringLiteral("shipping-info-service_note")));
        QVERIFY(!child<QWidget>(QStringLiteral("shipping-info-delivered_at")));
        QVERIFY(kUnnamedControls(screen).isEmpty());
    }

    void anEightDigitContactCallsNothing()
    {
        QJsonObject one = delivery();
        // One digit short of a phone number, so the row shows the full contact text but offers no
        // call. The other two fields are filled to make their optional rows appear.
        one["contact"] = "Tel. 12345678";
        one["service_note"] = "Ring twice";
        one["delivered_at"] = "30/12 15:10";
        push(5, detailJson(one));
        auto *contact = child<KInfoRow>(QStringLiteral("shipping-info-contact"));
        QVERIFY(!contact->isTappable());
        QCOMPARE(contact->findChild<QLabel *>(QStringLiteral("info_value"))->text(),
                 QStringLiteral("Tel. 12345678"));
        QVERIFY(child<KInfoRow>(QStringLiteral("shipping-info-address"))->isTappable());
        QVERIFY(child<KInfoRow>(QStringLiteral("shipping-info-service_note"))->isVisible());
        QVERIFY(child<KInfoRow>(QStringLiteral("shipping-info-delivered_at"))->isVisible());
    }

    void theDeliveryPhotoOpensWithoutCredentials()
    {
        const QString path = QStringLiteral("/media/uploads/records/proof.png");
        // The picture is served by the same local server as the page, which is what makes the
        // request's headers available for the check at the end.
        m_env->server->on("GET", path,
                          KScript::raw(200, "image/png", kPng(Qt::green, QSize(300, 200))));
        QJsonObject one = delivery();
        one["delivery_photo"] = path;
        ShippingScreen *screen = push(5, detailJson(one));
        child<QPushButton>(QStringLiteral("shipping-delivery-photo"))->click();
        QVERIFY(kWaitFor([&] { return m_env->top() && m_env->top() != screen; }));
        auto *image = m_env->top()->findChild<KImage *>();
        QVERIFY(image);
        // Waiting for the shown state ensures that the request has reached the server before its
        // headers are read.
        QVERIFY(kWaitFor([&] { return image->state() == KImage::State::Shown; }));
        QVERIFY(m_env->server->lastTo(path)->header("Authorization").isEmpty());
    }

    void anEmptySelection()
    {
        // The empty state takes the place of the head and the information section, although the
        // screen was opened with a valid id.
        ShippingScreen *screen = push(5, detailJson(QJsonObject{}));
        QVERIFY(child<KEmpty>(QStringLiteral("shipping-detail-empty")));
        QVERIFY(!child<QWidget>(QStringLiteral("shipping-head")));
        QVERIFY(!child<QWidget>(QStringLiteral("shipping-info")));
        QCOMPARE(screen->page()->selectedCode, QString());
    }

    void acceptPostsTheVehicleAndWaitsForTheReload_data()
    {
        // The message of the answer is shown when there is one, and otherwise the screen's own
        // "Saved".
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        QTest::newRow("message") << QByteArray(R"({"message":"Accepted"})") << "Accepted";
        QTest::newRow("none") << QByteArray("{}") << "Saved";
    }
    void acceptPostsTheVehicleAndWaitsForTheReload()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QList<std::shared_ptr<KLocalHttpExchange>> gets;
        m_env->server->onRaw("GET", kShipping, [&gets](std::shared_ptr<KLocalHttpExchange> e) {
            // The first load is answered at once so that the page appears. Later loads are just
            // kept, which leaves the reload pending until the test answers it.
            if (gets.isEmpty() && e)
                e->respond(200, {{"Content-Type", "application/json"}}, detailJson(delivery()));
            gets.append(std::move(e));
        });
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // The post is held as well, so the disabled buttons can be seen while it is under way.
        m_env->server->onRaw("POST", kShipping,
                             [&held](std::shared_ptr<KLocalHttpExchange> e) { held.append(e); });
        ShippingScreen *screen = pushServed(5);
        child<QPushButton>(QStringLiteral("shipping-accept"))->click();
        QVERIFY(kWaitFor([&] { return child<QLineEdit>(QStringLiteral("shipping-vehicle")); }));
        // The spaces around the name are typed on purpose: the field sent to the server must hold
        // "Truck 7" without them.
        QTest::keyClicks(child<QLineEdit>(QStringLiteral("shipping-vehicle")),
                         QStringLiteral(" Truck 7 "));
        child<QPushButton>(QStringLiteral("shipping-accept-confirm"))->click();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        const QByteArray body = held.first()->request().body;
        QVERIFY(held.first()->request().header("Content-Type").startsWith("multipart/form-data"));
        QVERIFY(body.contains(field("action", "accept_delivery").toUtf8()));
        QVERIFY(body.contains(field("shipment_id", "5").toUtf8()));
        QVERIFY(body.contains(field("delivery_vehicle", "Truck 7").toUtf8()));
        // Both actions are blocked during the post, not just the one that was pressed, so a second
        // action cannot start alongside it.
        QVERIFY(!enabled(QStringLiteral("shipping-accept"), screen));
        QVERIFY(!enabled(QStringLiteral("shipping-complete"), screen));
        held.first()->respond(200, {{"Content-Type", "application/json"}}, answer);
        QVERIFY(kWaitFor([&] { return gets.size() == 2; }));
        QCOMPARE(m_env->snack(), snack);
        // The reload of a delivery names the shipment and asks for every status, unlike the
        // queue's own load with "open".
        QCOMPARE(KScreenTestEnv::ownQuery(gets.at(1)->request()),
                 QStringLiteral("status_filter=all&shipment=5"));
        // The post has been answered but the reload has not. The delivery stays busy through both,
        // otherwise the user could press a button that is about to vanish.
        QVERIFY(detailOf(screen)->busy());
        QVERIFY(!enabled(QStringLiteral("shipping-accept"), screen));
        // The second answer withdraws the accept action. Its button must then be gone, while the
        // complete button becomes usable again.
        QJsonObject after = delivery();
        after["can_accept"] = false;
        gets.at(1)->respond(200, {{"Content-Type", "application/json"}}, detailJson(after));
        QVERIFY(kWaitFor([&] { return !detailOf(screen)->busy(); }));
        kDrainEvents();
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("shipping-accept")));
        QVERIFY(enabled(QStringLiteral("shipping-complete"), screen));
    }

    void dismissingSendsNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("accept") << "shipping-accept";
        QTest::newRow("complete") << "shipping-complete";
    }
    void dismissingSendsNothing()
    {
        QFETCH(QString, button);
        ShippingScreen *screen = push(5, detailJson(delivery()));
        child<QPushButton>(button)->click();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));
        // The completion sheet may use the full height of the window, which is read from the
        // options of the overlay that holds the notes field.
        if (button == u"shipping-complete")
            QCOMPARE(KOverlayHost::optionsOf(child<QWidget>(QStringLiteral("shipping-notes")))
                         ->maxHeightFactor,
                     1.0);
        QVERIFY(m_env->overlays()->dismissTop());
        QVERIFY(kSettle());
        kDrainEvents();
        // Closing the sheet is not a confirmation: there is no post, no second load, and both
        // buttons remain usable.
        QVERIFY(posts().isEmpty());
        QCOMPARE(getQueries().size(), 1);
        QVERIFY(!detailOf(screen)->busy());
        QVERIFY(enabled(QStringLiteral("shipping-accept"), screen));
        QVERIFY(enabled(QStringLiteral("shipping-complete"), screen));
    }

    void completeWithoutAPhoto()
    {
        m_env->server->on("POST", kShipping, KScript::json(200, "{}"));
        push(5, detailJson(delivery()));
        child<QPushButton>(QStringLiteral("shipping-complete"))->click();
        QVERIFY(kWaitFor([&] { return child<QPlainTextEdit>(QStringLiteral("shipping-notes")); }));
        // The text has blanks in front and a newline at the end, and the field sent must hold the
        // trimmed note.
        child<QPlainTextEdit>(QStringLiteral("shipping-notes"))
            ->setPlainText(QStringLiteral("  Left with Mr Sato \n"));
        // The preview exists from the start but stays hidden until a picture has been chosen.
        QVERIFY(!child<QWidget>(QStringLiteral("shipping-proof-preview"))->isVisible());
        child<QPushButton>(QStringLiteral("shipping-complete-submit"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        const QByteArray body = posts().first().body;
        QVERIFY(body.contains(field("action", "complete_delivery").toUtf8()));
        QVERIFY(body.contains(field("shipment_id", "5").toUtf8()));
        QVERIFY(body.contains(field("delivery_notes", "Left with Mr Sato").toUtf8()));
        // Without a picture the field is left out of the form, not sent empty.
        QVERIFY(!body.contains("delivery_photo"));
        QVERIFY(kWaitFor([&] { return getQueries().size() == 2; }));
    }

    void twoPicksSendTheSecondPhoto()
    {
        // Registers a camera that is present and takes its pictures from shot, so no device is
        // needed.
        KImagePicker::setTestCamera(true, shot);
        m_env->server->on("POST", kShipping, KScript::json(200, "{}"));
        ShippingScreen *screen = push(5, detailJson(delivery()));
        child<QPushButton>(QStringLiteral("shipping-complete"))->click();
        QVERIFY(kWaitFor([&] { return child<QPushButton>(QStringLiteral("shipping-proof")); }));
        QStringList seen;
        for (int pick = 0; pick < 2; ++pick) {
            child<QPushButton>(QStringLiteral("shipping-proof"))->click();
            // Two overlays are open at this point: the completion sheet and, above it, the choice
            // of the picture's source.
            QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 2; }));
            QVERIFY(kWaitFor([&] {
                auto *camera = child<QAbstractButton>(QStringLiteral("v18-photo-camera"));
                return camera && camera->isVisible();
            }));
            child<QAbstractButton>(QStringLiteral("v18-photo-camera"))->click();
            // A pick is finished when its file has been written and the upper overlay has closed.
            // The expected number of files is pick + 1, since the first picture stays in the
            // folder after the second is taken.
            QVERIFY(kWaitFor([&] {
                auto *picker = detailOf(screen)->findChild<KImagePicker *>();
                return picker && QDir(picker->folder()).entryList(QDir::Files).size() == pick + 1 &&
                       m_env->overlays()->count() == 1;
            }));
            kDrainEvents();
            QVERIFY(child<QWidget>(QStringLiteral("shipping-proof-preview"))->isVisible());
        }
        const QString folder = detailOf(screen)->findChild<KImagePicker *>()->folder();
        // QDir::Time puts the newest file first and Reversed turns that round, so index 0 is the
        // first pick and index 1 the second.
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Time | QDir::Reversed);
        QCOMPARE(files.size(), 2);
        child<QPushButton>(QStringLiteral("shipping-complete-submit"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        const QByteArray body = posts().first().body;
        QFile first(QDir(folder).filePath(files.at(0)));
        QFile second(QDir(folder).filePath(files.at(1)));
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        const QByteArray firstBytes = first.readAll();
        const QByteArray secondBytes = second.readAll();
        // The check on the body below would prove nothing if the two files were equal. The
        // alternating colours of shot make them differ.
        QVERIFY(firstBytes != secondBytes);
        // The form has a single photo part, with the name and the bytes of the second file. The
        // first picture must not travel along.
        QCOMPARE(body.count("name=\"delivery_photo\""), 1);
        QVERIFY(
            body.contains("name=\"delivery_photo\"; filename=\"" + files.at(1).toUtf8() + "\""));
        QVERIFY(body.contains(secondBytes));
        QVERIFY(!body.contains(firstBytes));
    }

    void aRefusedActionReloadsNothing()
    {
        m_env->server->on("POST", kShipping,
                          KScript::json(422, R"({"message":"Veículo inválido"})"));
        ShippingScreen *screen = push(5, detailJson(delivery()));
        // Sends the form through the detail directly, without the sheet, since this test is about
        // the handling of the answer.
        KMultipartForm form;
        form.addField(QStringLiteral("action"), QStringLiteral("accept_delivery"));
        kAwait(detailOf(screen)->send(form));
        QCOMPARE(m_env->snack(), QStringLiteral("Veículo inválido"));
        // The server's own message is shown in the red of the danger tone.
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(kSettle());
        // One load in total means that the refusal caused no reload, so the page must leave the
        // busy state by itself and give both buttons back.
        QCOMPARE(getQueries().size(), 1);
        QVERIFY(!detailOf(screen)->busy());
        QVERIFY(enabled(QStringLiteral("shipping-accept"), screen));
        QVERIFY(enabled(QStringLiteral("shipping-complete"), screen));
    }

    void aPageClosedDuringThePostShowsAndLoadsNothing()
    {
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("POST", kShipping,
                             [&held](std::shared_ptr<KLocalHttpExchange> e) { held.append(e); });
        ShippingScreen *screen = push(5, detailJson(delivery()));
        // The raw pointer dangles once the page is closed. The guard turns null at that moment and
        // tells the test when the screen is really gone.
        QPointer<ShippingScreen> guard(screen);
        KMultipartForm form;
        form.addField(QStringLiteral("action"), QStringLiteral("accept_delivery"));
        // The answer is held back, so awaiting the task here would never return. It is detached
        // and runs on while the page is closed.
        kDetach(detailOf(screen)->send(form), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        m_env->navigator->pop();
        // The screen must be destroyed before the answer is released, because the test is about a
        // reply that finds no page left.
        QVERIFY(kWaitFor([&] { return guard.isNull(); }));
        // The counter is created before the answer goes out, so it cannot miss it.
        KAnswerCounter counter(kShipping);
        held.first()->respond(200, {{"Content-Type", "application/json"}},
                              R"({"message":"Accepted"})");
        // The checks below expect that nothing happens, which means something only after the
        // answer has arrived and the remaining work has settled.
        QVERIFY(kWaitFor([&] { return counter.count() == 1; }));
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(m_env->snack(), QString());
        QCOMPARE(getQueries().size(), 1);
    }
};

QTEST_MAIN(TstShippingScreen)
#include "tst_shipping_screen.moc"
