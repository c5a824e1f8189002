/*
 * Drives the profile, document and capture screens inside a real window against a loopback HTTP
 * server. A test scripts the server's answers, pushes a screen on the window's navigator, finds
 * child widgets by object name, clicks or types, then checks what the screens show and what
 * requests arrived. The fixture's members are shared by the tests and rebuilt before each one; the
 * picker handed to the screens returns a picture file written once at the start. Answers have to
 * be scripted before the step that triggers the request, because the screens load as soon as they
 * are opened.
 */
#include "loopback_server.h"
#include "profile_test_transport.h"
#include "screen_test_env.h"
#include "test_support.h"

#include "kits/profile/capture_screen.h"
#include "kits/profile/common_views.h"
#include "kits/profile/document_screen.h"
#include "kits/profile/profile.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using DocumentScreen = velmar_profile::DocumentScreen;

namespace {

// Server path of the profile endpoints. The client is given the shorter "free/profile", and file
// paths in records are written the same way, so "free/profile/file/face.jpg" arrives at the server
// as this path plus "/file/face.jpg".
const QString kApi = QStringLiteral("/api/mobile/v1/free/profile");
// Eight filled circles, the mask expected before the last four digits of a 12-digit number:
// 123456789012 is shown as the mask followed by 9012.
const QString kDots = QString(8, QChar(0x25CF));

// Collects the texts a user could read below `root`. Testing visibility relative to the window
// skips labels that are explicitly hidden, or sit in a hidden parent, without depending on the
// window itself being on screen.
QStringList labelTexts(const QWidget *root)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root->window()))
            out.append(label->text());
    }
    return out;
}

// Finds a button embedded in a line edit, which Qt exposes as an action and not as a child button.
// The result is null when no action has the name, and callers trigger it directly, so the name has
// to match the one set on the field.
QAction *actionNamed(QLineEdit *edit, const QString &name)
{
    for (QAction *action : edit->actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

} // namespace

// Every slot below runs between init() and cleanup(), so a test can count requests from zero.
// Slots ending in _data supply the rows for the slot of the same name and are not tests
// themselves.
class TestProfileScreens : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Shared with the clients made by client(), so a client held by a screen can keep the
    // transport alive beyond the fixture's own reference.
    std::shared_ptr<KTestProfileTransport> m_transport;
    QString m_photo;
    // Counts how often the picker was asked for a file, which lets a test prove that a click did
    // not reach it.
    int m_picks = 0;

    VelmarProfileClient client() const
    {
        return VelmarProfileClient(m_transport, QStringLiteral("free/profile"));
    }

    // The lambda is an ordinary function that counts the call and hands over to the coroutine
    // pickNow(). Were the lambda itself a coroutine, its captured `this` would be read through the
    // closure object, which may be gone by the time the coroutine resumes. m_photo is read at the
    // time of the call.
    ProfilePicker picker()
    {
        return [this](QWidget *, bool, bool) -> QCoro::Task<std::optional<QString>> {
            ++m_picks;
            return pickNow(m_photo);
        };
    }
    // Takes the path by value so that the coroutine frame owns its copy. There is nothing to wait
    // for inside, so the answer is ready as soon as it is called.
    static QCoro::Task<std::optional<QString>> pickNow(QString path)
    {
        co_return std::optional<QString>(path);
    }

    ProfileCtx ctx() { return ProfileCtx{client(), QStringLiteral("en"), picker()}; }

    /// The profile screen pushed on the window's navigator, once it shows a profile.
    VelmarProfileScreen *openProfile(const QByteArray &answer)
    {
        // The answer is scripted before the push, since the screen asks for the profile on its own
        // once it is opened.
        m_env->server->on("GET", kApi, KScript::json(200, answer));
        auto *screen = new VelmarProfileScreen(client(), QStringLiteral("en"), picker(),
                                               QStringLiteral("Profile"));
        m_env->navigator->push(screen);
        // Null on a timeout lets the caller fail with its own QVERIFY. A QVERIFY in here would
        // return from this helper alone and let the test run on.
        if (!kWaitFor([screen] { return screen->profile().has_value(); }))
            return nullptr;
        kDrainEvents();
        return screen;
    }

    // Needs no scripted profile: the record is parsed from `docJson` and handed to the screen
    // directly. `docJson` has to be a valid JSON object, because the parse result is dereferenced
    // without a check.
    DocumentScreen *openDocument(const QByteArray &docJson, bool readOnly = false)
    {
        const auto parsed = kjson::parse(docJson);
        auto *screen = new velmar_profile::DocumentScreen(
            ctx(), DocRecord::fromJson(parsed->as_object()), readOnly);
        m_env->navigator->push(screen);
        kDrainEvents();
        return screen;
    }

    /// Takes a picture of `side` through the capture page as a user would.
    void captureSide(QWidget *document, const QString &side)
    {
        auto *tile = document->findChild<QWidget *>(QStringLiteral("kp_side_") + side);
        // A failure here ends this helper but not the calling test, which then goes on and fails
        // at its next wait or comparison.
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
        kDrainEvents();
        // The capture page is remembered once, because both buttons below belong to it and the
        // navigator's top changes again after the photo is accepted.
        QWidget *page = m_env->navigator->top();
        QCOMPARE(page->objectName(), QStringLiteral("kp-capture"));
        // The camera button gets its file from picker(), which answers without suspending, so
        // draining the events is enough before the photo is accepted.
        page->findChild<QPushButton *>(QStringLiteral("kp_camera"))->click();
        kDrainEvents();
        page->findChild<QPushButton *>(QStringLiteral("kp_use_photo"))->click();
        kDrainEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The picker deals in file paths, so a real, decodable picture has to exist on disk. One
        // file serves all the tests, and the fixed name means a later run overwrites it.
        m_photo = QDir::temp().filePath(QStringLiteral("picked.jpg"));
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(m_photo));
    }
    // Gives each test, and each data row, its own window, server and transport, so scripted
    // answers and recorded requests do not carry over.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860),
                                                 QStringList{QStringLiteral("mail.brisel.test")});
        m_transport = std::make_shared<KTestProfileTransport>();
        m_picks = 0;
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QByteArray jpeg;
        // The JPEG is encoded in memory and served for both file paths below, so the tests need no
        // image fixture on disk.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");
        m_env->server->on("GET", kApi + "/file/face.jpg", KScript::raw(200, "image/jpeg", jpeg));
        m_env->server->on("GET", kApi + "/file/license-front.jpg",
                          KScript::raw(200, "image/jpeg", jpeg));
        // The picture cache is static and outlives the window. Without this, a face loaded by an
        // earlier test would be served from memory and the request counts in privateImageCache()
        // would depend on the order of the tests.
        PrivateImage::clear();
    }
    void cleanup()
    {
        // The window with its screens goes first, while the transport their clients send through
        // is still held here.
        m_env.reset();
        m_transport.reset();
    }

    // Covers the header, the field labels, the consent gate and the saved body in one pass. The
    // same fixture answers both the load and the save.
    void headerAndSave()
    {
        m_env->server->on("POST", kApi + "/save",
                          KScript::json(200, kFixture("profile/profile.json")));
        VelmarProfileScreen *screen = openProfile(kFixture("profile/profile.json"));
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel *>("kp-header-status")->text(),
                 QStringLiteral("Incomplete"));
        QCOMPARE(screen->findChild<QLabel *>("kp-header-completion")->text(),
                 QStringLiteral("2 items left"));
        QVERIFY(!screen->findChild<QLabel *>("kp-source-note"));
        // Required and editable fields are starred; locked ones carry a lock and no star.
        QCOMPARE(screen->findChild<QLabel *>("kp_label_name_kana")->text(),
                 QStringLiteral("Name (kana) *"));
        QCOMPARE(screen->findChild<QLabel *>("kp_label_name_kanji")->text(),
                 QStringLiteral("Name (kanji)"));
        QVERIFY(screen->findChild<QLineEdit *>("kp_f_name_kanji")->isReadOnly());

        auto *save = screen->findChild<QPushButton *>("kp_save");
        // First click without consent: the screen explains itself in the snack and sends nothing,
        // which the empty request list proves.
        save->click();
        kDrainEvents();
        QCOMPARE(m_env->snack(), QStringLiteral("Please agree to the purpose before saving."));
        QVERIFY(m_env->server->requestsTo(kApi + "/save").isEmpty());

        screen->findChild<QCheckBox *>("kp_consent")->setChecked(true);
        // The blanks around the address show that values are trimmed before sending: the body
        // below carries "Tokyo 1-1".
        screen->findChild<QLineEdit *>("kp_f_address")->setText(QStringLiteral("  Tokyo 1-1 "));
        save->click();
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Saved"; }));
        // Compares the whole body byte for byte, so key order counts too. The locked name_kanji is
        // left out of it, while the empty phone is still sent as an empty string.
        QCOMPARE(kBodyOf(*m_env->server->lastTo(kApi + "/save")),
                 QByteArray("{\"personal\":{\"name_kana\":\"") + QString("ヤマダ ハナコ").toUtf8() +
                     "\",\"birth_date\":\"1990-04-01\",\"phone\":\"\",\"postal_code\":"
                     "\"1000001\",\"address\":\"Tokyo 1-1\"},\"consent\":true}");
        // The answer's values are shown again.
        QCOMPARE(screen->findChild<QLineEdit *>("kp_f_address")->text(), QStringLiteral("Tokyo"));
    }

    // In a read-only profile the consent box and the save button are not built at all, as opposed
    // to being disabled, hence the null checks on findChild().
    void readOnlyProfile()
    {
        VelmarProfileScreen *screen = openProfile(kFixture("profile/read_only.json"));
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel *>("kp-source-note")->text(),
                 QStringLiteral("Only the HR office sees these details."));
        QVERIFY(!screen->findChild<QCheckBox *>("kp_consent"));
        QVERIFY(!screen->findChild<QPushButton *>("kp_save"));
        for (const char *key : {"kp_f_name_kanji", "kp_f_phone"}) {
            auto *edit = screen->findChild<QLineEdit *>(key);
            QVERIFY(edit->isReadOnly());
            // One action per field: the lock. An additional button, such as a lookup, would raise
            // the count.
            QCOMPARE(edit->actions().size(), 1);
        }
        // No star on the label here: a field that cannot be edited is not marked as required.
        QCOMPARE(screen->findChild<QLabel *>("kp_label_phone")->text(), QStringLiteral("Phone"));
        auto *face = screen->findChild<QWidget *>("kp_photo_face");
        QVERIFY(labelTexts(face).contains(QStringLiteral("No photo")));
        // Clicking the empty photo must have no effect. The screen staying on top rules out a
        // pushed page, and the pick count of 0 rules out a file dialog.
        QTest::mouseClick(face, Qt::LeftButton);
        kDrainEvents();
        QCOMPARE(m_env->navigator->top(), screen);
        QCOMPARE(m_picks, 0);
    }

    // `choose` is the zero-based index of the entry to click in the selection dialog, or -1 when
    // no dialog is expected because the lookup has a single result.
    void postalLookup_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("results");
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("expected");
        // Literals streamed into a row are stored as QString, which suits the text columns. The
        // results column is QByteArray, so its values are built as such beforehand.
        const QByteArray one = "{\"results\":[{\"pref\":\"東京都\",\"city\":\"千代田区\",\"town\":"
                               "\"千代田\"}]}";
        const QByteArray two =
            "{\"results\":[{\"pref\":\"北海道\",\"city\":\"札幌市\",\"town\":\"大通西\"},"
            "{\"pref\":\"北海道\",\"city\":\"札幌市\",\"town\":\"大通東\"}]}";
        // A hyphen in the postal code is accepted, and the unrelated address "Tokyo" is replaced
        // by prefecture, city and town joined without separators.
        QTest::newRow("one result") << "100-0001"
                                    << "Tokyo" << one << -1 << "東京都千代田区千代田";
        // The address already begins with the place that was found and goes on with a street
        // number, so it has to be left as typed.
        QTest::newRow("kept street")
            << "1000001"
            << "東京都千代田区千代田1-1" << one << -1 << "東京都千代田区千代田1-1";
        // Two results share prefecture and city and differ in the town. Index 1 picks the second
        // one, so the expected address ends in its town.
        QTest::newRow("chosen") << "0600000"
                                << "" << two << 1 << "北海道札幌市大通東";
    }
    void postalLookup()
    {
        QFETCH(QString, zip);
        QFETCH(QString, address);
        QFETCH(QByteArray, results);
        QFETCH(int, choose);
        QFETCH(QString, expected);
        m_env->server->on("GET", kApi + "/postal", KScript::json(200, results));
        VelmarProfileScreen *screen = openProfile(kFixture("profile/profile.json"));
        QVERIFY(screen);
        auto *postal = screen->findChild<QLineEdit *>("kp_f_postal_code");
        // The address is filled in before the lookup runs, because the outcome depends on what the
        // field already holds.
        screen->findChild<QLineEdit *>("kp_f_address")->setText(address);
        postal->setText(zip);
        actionNamed(postal, "kp_postal")->trigger();
        if (choose >= 0) {
            QWidget *dialog = nullptr;
            QVERIFY(kWaitFor([&] {
                // Searched from the window, not from the screen, as the dialog need not be a child
                // of the page that asked for it.
                dialog = m_env->window->findChild<QWidget *>("kp-postal-pick");
                return dialog && dialog->isVisible();
            }));
            QVERIFY(labelTexts(dialog).contains(QStringLiteral("Choose the address")));
            dialog->findChild<QPushButton *>("kp_postal_choice_" + QString::number(choose))
                ->click();
        }
        QVERIFY(kWaitFor(
            [&] { return screen->findChild<QLineEdit *>("kp_f_address")->text() == expected; }));
    }

    // Three digits are too few for a lookup, so the screen answers with a hint. The empty request
    // list shows that the check is made before anything is sent.
    void postalNeedsSevenDigits()
    {
        VelmarProfileScreen *screen = openProfile(kFixture("profile/profile.json"));
        QVERIFY(screen);
        auto *postal = screen->findChild<QLineEdit *>("kp_f_postal_code");
        postal->setText(QStringLiteral("123"));
        actionNamed(postal, "kp_postal")->trigger();
        kDrainEvents();
        QCOMPARE(m_env->snack(),
                 QStringLiteral("Enter the 7-digit postal code to fill in the address"));
        QVERIFY(m_env->server->requestsTo(kApi + "/postal").isEmpty());
    }

    // `before` and `after` say whether submitting is possible on opening and after typing into a
    // field.
    void submitNeedsFrontAndChange_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        // A document in review has its front picture but nothing new to send, so the button waits
        // for a change.
        QTest::newRow("in review") << QByteArray("{\"type\":\"drivers_license\",\"status\":"
                                                 "\"in_review\",\"fields\":[{\"key\":\"name\"}],"
                                                 "\"files\":{\"front\":\"free/profile/file/"
                                                 "license-front.jpg\"}}")
                                   << false << true;
        // The same record with the status approved can be submitted straight away, without a
        // change.
        QTest::newRow("approved") << QByteArray("{\"type\":\"drivers_license\",\"status\":"
                                                "\"approved\",\"fields\":[{\"key\":\"name\"}],"
                                                "\"files\":{\"front\":\"free/profile/file/"
                                                "license-front.jpg\"}}")
                                  << true << true;
        // With a back picture but no front, even a change does not enable the button. Together
        // with the first row this separates the two conditions.
        QTest::newRow("back only") << QByteArray("{\"type\":\"x\",\"sides\":[\"back\"],"
                                                 "\"fields\":[{\"key\":\"name\"}],\"files\":"
                                                 "{\"back\":\"free/profile/file/b.jpg\"}}")
                                   << false << false;
    }
    void submitNeedsFrontAndChange()
    {
        QFETCH(QByteArray, doc);
        QFETCH(bool, before);
        QFETCH(bool, after);
        DocumentScreen *screen = openDocument(doc);
        auto *submit = screen->findChild<QPushButton *>("kp_doc_submit");
        QCOMPARE(submit->isEnabled(), before);
        // Real key events go through the editor, as with a user typing, so the screen's change
        // tracking is exercised as well.
        QTest::keyClicks(screen->editor("name"), "Ana");
        QCOMPARE(submit->isEnabled(), after);
    }

    // Both uploads get the same reading, so any difference between the sides comes from the
    // screen. The back fills the empty number and leaves the typed name alone; the front then
    // overwrites the name.
    void captureFillsTheForm()
    {
        m_env->server->on("POST", kApi + "/document",
                          KScript::json(200, "{\"ocr\":{\"name\":\"FROM OCR\",\"number\":"
                                             "\"123456789012\"}}"));
        DocumentScreen *screen =
            openDocument("{\"type\":\"my_number_card\",\"sides\":[\"front\",\"back\"],\"fields\":"
                         "[{\"key\":\"name\"},{\"key\":\"number\"},{\"key\":\"my_number_masked\"}],"
                         "\"values\":{\"name\":\"Typed\"}}");
        QVERIFY(labelTexts(screen).contains(
            QStringLiteral("Take a photo of the FRONT of the My Number card only. Do not "
                           "photograph the back (the number).")));
        // The back is taken first, while the name still holds "Typed". After a front picture the
        // name would already be replaced and the rule for the back could not be seen.
        captureSide(screen, "back");
        // Waiting for an idle screen alone could succeed before the upload has begun, so the
        // filled-in number is required as well.
        QVERIFY(kWaitFor(
            [&] { return !screen->busyText() && screen->editor("number")->text() != ""; }));
        QCOMPARE(screen->editor("name")->text(), QStringLiteral("Typed")); // the back keeps it
        QCOMPARE(screen->editor("number")->text(), kDots + "9012");
        QCOMPARE(screen->findChild<QLabel *>("kp_help_number")->text(), QStringLiteral("OCR"));
        QVERIFY(!screen->findChild<QPushButton *>("kp_doc_submit")->isEnabled()); // no front yet
        captureSide(screen, "front");
        QVERIFY(kWaitFor(
            [&] { return !screen->busyText() && screen->editor("name")->text() == u"FROM OCR"; }));
        QVERIFY(screen->findChild<QPushButton *>("kp_doc_submit")->isEnabled());
        // The most recent upload is the front one. The check reads the raw multipart text: the
        // part's name, a blank line, then its value.
        const KLocalHttpRequest sent = *m_env->server->lastTo(kApi + "/document");
        QVERIFY(sent.body.contains("name=\"side\"\r\n\r\nfront"));
    }

    // The answer is held back for 400 ms so that there is a busy period to test in. An empty
    // reading is then a normal outcome: the user is asked to type, and the front picture is enough
    // to submit.
    void emptyReadingAndBackWhileBusy()
    {
        m_env->server->on("POST", kApi + "/document",
                          KScript::json(200, "{\"ocr\":{}}").withDelay(400));
        // The record lists no sides, yet a front tile is expected to be there for the capture.
        DocumentScreen *screen = openDocument("{\"type\":\"residence_card\",\"fields\":"
                                              "[{\"key\":\"name\"}]}");
        captureSide(screen, "front");
        QVERIFY(kWaitFor([&] { return screen->busyText().has_value(); }));
        QCOMPARE(*screen->busyText(), QStringLiteral("Reading the document…"));
        // Escape would normally lead back. While the document is being read the screen has to stay
        // on top.
        QTest::keyClick(screen, Qt::Key_Escape);
        kDrainEvents();
        QCOMPARE(m_env->navigator->top(), screen);
        QVERIFY(kWaitFor([&] { return !screen->busyText(); }));
        QCOMPARE(screen->findChild<QWidget *>("kp-reading-note")
                     ->findChild<QLabel *>("kp-notice-text")
                     ->text(),
                 QStringLiteral("We could not read it automatically. Please type it in."));
        QVERIFY(screen->findChild<QPushButton *>("kp_doc_submit")->isEnabled());
    }

    // Opens a document from the profile, submits it unchanged and expects to land on the same
    // profile screen, which loads its data once more.
    void submitClosesAndReloads()
    {
        m_env->server->on("POST", kApi + "/document/confirm", KScript::json(200, "{\"ok\":true}"));
        VelmarProfileScreen *profile = openProfile(kFixture("profile/profile.json"));
        QVERIFY(profile);
        QCOMPARE(m_env->server->requestsTo(kApi).size(), 1);
        QTest::mouseClick(profile->findChild<QWidget *>("kp_doc_drivers_license"), Qt::LeftButton);
        kDrainEvents();
        auto *doc = qobject_cast<DocumentScreen *>(m_env->navigator->top());
        QVERIFY(doc);
        doc->findChild<QPushButton *>("kp_doc_submit")->click();
        QVERIFY(kWaitFor([&] { return m_env->navigator->top() == profile; }));
        QCOMPARE(m_env->snack(), QStringLiteral("Submitted. Your company will review it."));
        // The values come from the fixture's document. A field left blank, expires_on, is sent as
        // an empty string and not dropped.
        QCOMPARE(kBodyOf(*m_env->server->lastTo(kApi + "/document/confirm")),
                 QByteArray("{\"type\":\"drivers_license\",\"values\":{\"name\":\"YAMADA HANAKO\","
                            "\"expires_on\":\"\"}}"));
        // The wait ends as soon as the second load arrives. Draining the events and counting again
        // catches a third, superfluous load.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kApi).size() == 2; }));
        kDrainEvents();
        QCOMPARE(m_env->server->requestsTo(kApi).size(), 2);
    }

    void privateImageCache()
    {
        const ProfileCtx context = ctx();
        auto *first = new PrivateImage(context, "free/profile/file/face.jpg");
        m_env->place(first);
        QVERIFY(kWaitFor([&] { return first->hasImage(); }));
        // A second widget with the same path gets its picture from the cache, so the server still
        // counts a single request.
        auto *second = new PrivateImage(context, "free/profile/file/face.jpg");
        m_env->place(second);
        QVERIFY(kWaitFor([&] { return second->hasImage(); }));
        QCOMPARE(m_env->server->requestsTo(kApi + "/file/face.jpg").size(), 1);
        // No answer is scripted for this path. The widget has to report failure and hold no image.
        auto *missing = new PrivateImage(context, "free/profile/file/gone.jpg");
        m_env->place(missing);
        QVERIFY(kWaitFor([&] { return missing->isFailed(); }));
        QVERIFY(!missing->hasImage());
        // A profile load empties the cache: the picture comes again.
        VelmarProfileScreen *screen = openProfile(kFixture("profile/profile.json"));
        QVERIFY(screen);
        QVERIFY(kWaitFor(
            [&] { return m_env->server->requestsTo(kApi + "/file/face.jpg").size() == 2; }));
    }

    // Walks through the screens at a narrow and a wide size and saves a screenshot of each stage.
    // The pictures are meant for the eye: the test checks that each stage is reached and that the
    // file could be written, not what the pixels show.
    void pictures()
    {
        m_env->server->on("POST", kApi + "/document",
                          KScript::json(200, "{\"ocr\":{\"name\":\"SILVA LUANA\",\"number\":"
                                             "\"1234 5678 9012\"}}"));
        // The environment variable selects the output folder; without it the files go to the
        // current directory. An existing folder is needed, because saving does not create one.
        const QDir out(qEnvironmentVariable("BRISEL_PROFILE_SHOTS", QDir::currentPath()));
        for (const QSize size : {QSize(420, 860), QSize(1440, 900)}) {
            m_env->window->resize(size);
            m_env->navigator->resize(size);
            VelmarProfileScreen *screen = openProfile(kFixture("profile/profile.json"));
            QVERIFY(screen);
            // The face arrives by a separate request after the profile, so without this wait the
            // screenshot could show the page before its photo.
            QVERIFY(kWaitFor([&] {
                auto *face = screen->findChild<PrivateImage *>();
                return face && face->hasImage();
            }));
            const QString w = QString::number(size.width());
            QVERIFY(m_env->window->grab().save(out.filePath("profile-" + w + ".png")));
            auto *scroll = screen->findChild<QScrollArea *>();
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            kDrainEvents();
            QVERIFY(m_env->window->grab().save(out.filePath("profile-docs-" + w + ".png")));
            QTest::mouseClick(screen->findChild<QWidget *>("kp_doc_my_number_card"),
                              Qt::LeftButton);
            kDrainEvents();
            auto *doc = qobject_cast<DocumentScreen *>(m_env->navigator->top());
            QVERIFY(doc);
            auto *tile = doc->findChild<QWidget *>("kp_side_front");
            QTest::mouseClick(tile, Qt::LeftButton);
            kDrainEvents();
            m_env->navigator->top()->findChild<QPushButton *>("kp_camera")->click();
            // The picked photo is loaded asynchronously too. The top page is looked up anew on
            // each try, as the capture page has just been pushed.
            QVERIFY(kWaitFor([&] {
                auto *picture = m_env->navigator->top()->findChild<PrivateImage *>();
                return picture && picture->hasImage();
            }));
            QVERIFY(m_env->window->grab().save(out.filePath("profile-capture-" + w + ".png")));
            m_env->navigator->top()->findChild<QPushButton *>("kp_use_photo")->click();
            // Both conditions are needed: the capture page has to be gone, and the reading has to
            // have come back, which the note shows.
            QVERIFY(kWaitFor([&] {
                return m_env->navigator->top() == doc &&
                       doc->findChild<QWidget *>("kp-reading-note");
            }));
            kDrainEvents();
            QVERIFY(m_env->window->grab().save(out.filePath("profile-document-" + w + ".png")));
            // Empties the stack down to its first page so that the next size starts from the same
            // place.
            m_env->navigator->popToFirst();
            kDrainEvents();
        }
    }
};

// The test class is declared in a .cpp file, so its meta-object code has to be included at the end
// of this same file.
QTEST_MAIN(TestProfileScreens)
#include "tst_profile_screens.moc"
