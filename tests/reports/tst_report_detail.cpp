/*
 * Runs the report detail screen inside a test window against a local HTTP server and checks both
 * sides: the requests the server received and what the screen then shows. init() builds the
 * environment and registers handlers that answer from the member fields, which they read when a
 * request arrives. A test therefore sets those fields before it opens the screen, or between two
 * loads to change the next answer. Requests are asynchronous, so most checks first wait with
 * kWaitFor for a visible effect or a request count.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "core/timers.h"
#include "desktop/file_drop.h"
#include "multipart.h"
#include "screens/reports/report_card_actions.h"
#include "screens/reports/report_detail_parts.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/report_files.h"
#include "screens/reports/report_reply_card.h"
#include "ui/image/image.h"
#include "ui/kit/chips.h"
#include "ui/views/reader_translation_toggle.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The page is read with GET and changed with POST on this same path, so a plain count of its
// requests mixes the two; pageGets() and posts() tell them apart.
const QString kPagePath = QStringLiteral("/api/mobile/brisel/v1/report_view_page.php");
const QString kFilesPath = QStringLiteral("/api/mobile/files.php");
const QString kFilePath = QStringLiteral("/api/mobile/file.php");

// Encodes a small picture in memory, so that image answers and picked .png files hold a PNG that
// can really be decoded.
QByteArray tinyPng()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray serialized(const kjson::Object &object)
{
    return kjson::serialize(kjson::Value(object));
}

} // namespace

/// The report detail page against a loopback workspace server: loading, panels, workflow
/// actions, the conversation and its composer.
class TstReportDetail : public QObject {
    Q_OBJECT
private:
    // Created in init() and destroyed in cleanup(), so no window, navigator or server passes from
    // one test to the next.
    std::unique_ptr<KScreenTestEnv> m_env;
    // The page answer as an object. It is serialized anew for every GET, so a change shows at the
    // next load.
    kjson::Object m_page;
    QByteArray m_files;
    // Applies to successful page answers alone; an error answer is sent without it.
    int m_pageDelay = 0;
    // Any value but 200 replaces the page with an error body whose message is "db".
    int m_pageStatus = 200;
    int m_filesStatus = 200;
    QList<std::pair<int, QByteArray>> m_posts; // answers to POSTs, used in turn (last stays)
    // Lives as long as the test object, so files of earlier tests stay in it; localFile()
    // overwrites one of the same name.
    QTemporaryDir m_dir;

    // Opens report 7 and waits until its page is loaded and laid out. Returns null when that does
    // not happen in time, because QVERIFY cannot be used in a function that returns a value;
    // callers check the pointer themselves.
    ReportDetailScreen *open(QSize size = QSize(1440, 900))
    {
        // The window gets its size before the screen is pushed, so the screen is built for the
        // width asked for.
        m_env->window->resize(size);
        m_env->navigator->resize(size);
        auto *screen = new ReportDetailScreen(7);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        // A page laid out again for the window's width replaces the first one, which goes later.
        if (!kWaitFor([&] {
                return screen->page().has_value() &&
                       screen->findChildren<QWidget *>(QStringLiteral("report-detail-scroll"))
                               .size() == 1;
            }))
            return nullptr;
        return screen;
    }

    // Null when no such widget exists, which lets it serve directly as a wait condition for
    // dialogs.
    QWidget *find(const QString &name) const { return m_env->window->findChild<QWidget *>(name); }

    // Clicks a button of the window by its object name. When the button is not found the test is
    // marked as failed, but QVERIFY2 returns from this helper alone and the caller goes on.
    void click(const QString &name) const
    {
        auto *button = m_env->window->findChild<QAbstractButton *>(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Loads of the page, found by taking the POSTs from all requests to its path. After opening,
    // one confirm and the reload that follows, three requests less one POST give 2.
    [[nodiscard]] int pageGets() const
    {
        return int(m_env->server->requestsTo(kPagePath).size()) - posts();
    }
    [[nodiscard]] int posts() const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPagePath))
            n += request.method == "POST";
        return n;
    }
    // The POSTs in the order the server lists them; tests read first() and at(1) as the first and
    // second action sent.
    [[nodiscard]] QList<KLocalHttpRequest> postRequests() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPagePath)) {
            if (request.method == "POST")
                out.append(request);
        }
        return out;
    }

    // Writes a file for the composer to pick and returns its path. A name ending in .png gets a
    // real picture, any other the four letters "text".
    QString localFile(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(name.endsWith(QStringLiteral(".png")) ? tinyPng() : QByteArray("text"));
        return path;
    }

private Q_SLOTS:
    // Qt Test calls this before every test and every data row, all on the same object, so each
    // field a test may change has to be set back here.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        // The tests count on the contents of this fixture, such as the subject "Printer jam" and
        // the linked task 12.
        m_page = kFixtureJson(QStringLiteral("reports/report_detail_7.json")).as_object();
        // Two report pictures and one document. The first test expects two photo tiles from it,
        // and later ones compare the file count with 3.
        m_files = R"({"ok":true,"items":[
            {"index":0,"name":"a.png","viewer":"image","group":"report"},
            {"index":1,"name":"b.png","viewer":"image","group":"report"},
            {"index":2,"name":"notes.docx","viewer":"","group":"attachment","size":1064}]})";
        m_pageDelay = 0;
        m_pageStatus = 200;
        m_filesStatus = 200;
        // By default any action succeeds with a bare answer, without a message or a time for
        // undoing.
        m_posts = {{200, R"({"ok":true})"}};
        // The status is looked at first, so a failure ignores both m_page and the delay. The body
        // is made when the handler runs: changing m_page afterwards does not alter an answer
        // already built.
        m_env->server->on("GET", kPagePath, [this](const KLocalHttpRequest &) {
            if (m_pageStatus != 200)
                return KScript::json(m_pageStatus, R"({"message":"db"})");
            return KScript::json(200, serialized(m_page)).withDelay(m_pageDelay);
        });
        // The file list has a status of its own, so it can fail while the page succeeds.
        m_env->server->on("GET", kFilesPath, [this](const KLocalHttpRequest &) {
            return m_filesStatus == 200 ? KScript::json(200, m_files)
                                        : KScript::json(m_filesStatus, R"({"message":"down"})");
        });
        m_env->server->on("GET", kFilePath, [](const KLocalHttpRequest &) {
            return KScript::raw(200, "image/png", tinyPng());
        });
        // Takes answers from the front until one is left and then repeats that one: with A, B and
        // C set, four POSTs get A, B, C, C. The list must never be empty, since first() needs an
        // element.
        m_env->server->on("POST", kPagePath, [this](const KLocalHttpRequest &) {
            const std::pair<int, QByteArray> answer =
                m_posts.size() > 1 ? m_posts.takeFirst() : m_posts.first();
            return KScript::json(answer.first, answer.second);
        });
    }
    // Runs after a failed test too, so a picker set by a test never outlives it.
    void cleanup()
    {
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    // Opens the screen by hand, because open() returns after the page has arrived and the state
    // before that is what matters here.
    void opensWithBothRequestsTogetherAndItsHeader()
    {
        // The delay keeps the page answer back long enough to see the file request go out first.
        m_pageDelay = 300;
        // Without its labels the page shows which texts come from the server and which are built
        // in.
        m_page.erase("labels");
        auto *screen = new ReportDetailScreen(7);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        // The file list is asked for while the page answer is still on its way.
        QVERIFY(kWaitFor([&] { return !m_env->server->requestsTo(kFilesPath).isEmpty(); }));
        // Proves that the file request did not wait for the page: it is already at the server
        // while the screen still has no page.
        QVERIFY(!screen->page());
        QCOMPARE(m_env->server->requestsTo(kPagePath).size(), 1);
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        const KLocalHttpRequest page = m_env->server->requestsTo(kPagePath).first();
        // The page is asked for with the translation watch switched on; the file list names the
        // kind and the same id.
        QCOMPARE(KScreenTestEnv::ownQuery(page), QStringLiteral("id=7&translation_watch=1"));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kFilesPath).first()),
                 QStringLiteral("kind=report&id=7"));

        // The bar title is made of the id and the report's subject.
        QCOMPARE(screen->barTitle(), QStringLiteral("#7 · Printer jam"));
        auto *reopened = screen->findChild<KChipLabel *>(QStringLiteral("report-detail-reopened"));
        QVERIFY(reopened);
        // Without labels every label reads empty; the program's own texts stay.
        QCOMPARE(kMetaChipOf(reopened).label, QStringLiteral(" ×2"));
        QCOMPARE(screen->l(QStringLiteral("reopened")), QString());
        auto *refresh = screen->findChild<QToolButton *>(QStringLiteral("report-detail-refresh"));
        QVERIFY(refresh);
        // The tooltip is one of the program's own texts, so it is there although the labels are
        // gone.
        QCOMPARE(refresh->toolTip(), QStringLiteral("Refresh"));
        auto *mono = screen->findChild<QLabel *>(QStringLiteral("report-detail-mono"));
        QVERIFY(mono);
        // Fixed-pitch on whatever fonts the machine has.
        QVERIFY(QFontInfo(mono->font()).fixedPitch());
        auto *description =
            screen->findChild<QLabel *>(QStringLiteral("report-detail-description"));
        // The description can be selected for copying, and as plain text any markup in it is shown
        // instead of rendered.
        QVERIFY(description->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(description->textFormat(), Qt::PlainText);

        // Each photo tile asks the report file endpoint with the bearer.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kFilePath).size() == 2; }));
        for (const KLocalHttpRequest &tile : m_env->server->requestsTo(kFilePath)) {
            QCOMPARE(tile.header("Authorization"), QByteArray("Bearer T"));
            QCOMPARE(tile.queryValue(QStringLiteral("tenant")), QStringLiteral("acme"));
        }
    }

    // Covers both titles of a report without a subject: the bare number, and the title handed to
    // the constructor.
    void titleWithoutSubject()
    {
        // The object is copied out, changed and stored back; changing the copy alone would not
        // reach the answer.
        kjson::Object report = m_page["report"].as_object();
        report.erase("subject");
        m_page["report"] = report;
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->barTitle(), QStringLiteral("#7"));
        auto *given = new ReportDetailScreen(7, QStringLiteral("Jam at the line"));
        kDetach(KNav::instance().push(given), QStringLiteral("test"));
        // The title is compared after the load, which shows that a page without a subject does not
        // replace the title given.
        QVERIFY(kWaitFor([&] { return given->page().has_value(); }));
        QCOMPARE(given->barTitle(), QStringLiteral("Jam at the line"));
    }

    void photoGridColumnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The step from two columns to three lies exactly between these widths.
        QTest::newRow("699") << 699 << 2;
        QTest::newRow("700") << 700 << 3;
    }
    void photoGridColumnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QList<QWidget *> tiles;
        // Four tiles, so that even with three columns there is a tile at index 3 to begin the
        // second row.
        for (int i = 0; i < 4; ++i)
            tiles.append(new QWidget);
        RDetailPhotoGrid grid(tiles);
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.columns(), columns);
        // The gaps of 8 between columns are taken off first. At 700 this is (700 - 16) / 3 = 228,
        // with a height of 171; at 699 it is (699 - 8) / 2 = 345.5, cut to 345, with a height of
        // 259.
        const double tile = double(width - (columns - 1) * 8) / columns;
        QCOMPARE(tiles[0]->width(), int(tile));
        QCOMPARE(tiles[0]->height(), int(tile * 0.75));
        // The tile after a full row starts the next one.
        QCOMPARE(tiles[columns]->x(), 0);
        QVERIFY(tiles[columns]->y() > 0);
    }

    // Each row pairs a file list with the report's own attachment, since both decide which panels
    // appear.
    void photosAndAttachmentsPanels_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QByteArray>("attachment");
        QTest::addColumn<int>("photos");
        QTest::addColumn<QStringList>("rowUrls"); // web address of each file row; empty: no panel

        // A picture of a comment belongs to neither panel, and the report's own attachment adds no
        // file row when it is a picture.
        QTest::newRow("only a comment image")
            << QByteArray(R"([{"index":0,"name":"c.png","viewer":"image","group":"comment"}])")
            << QByteArray(R"({"name":"a.png","is_image":true,"url":"/u/a.png"})") << 0
            << QStringList();
        // The list gives no web addresses, so rows of the group "attachment" take the one of the
        // report's own attachment. The "report" row has none and stays empty.
        QTest::newRow("two report attachments share its web address")
            << QByteArray(R"([{"index":0,"name":"x.pdf","viewer":"","group":"attachment"},
                             {"index":1,"name":"y.pdf","viewer":"","group":"attachment"},
                             {"index":2,"name":"z.txt","viewer":"","group":"report"}])")
            << QByteArray(R"({"name":"x.pdf","is_image":false,"url":"/u/x.pdf"})") << 0
            << QStringList{"/u/x.pdf", "/u/x.pdf", ""};
        // With an empty list the report's own file still gets a row.
        QTest::newRow("own file alone")
            << QByteArray("[]")
            << QByteArray(R"({"name":"n.docx","is_image":false,"url":"/u/n.docx"})") << 0
            << QStringList{"/u/n.docx"};
        // Unlike the document above, a picture that is not in the file list opens neither panel.
        QTest::newRow("own picture alone")
            << QByteArray("[]")
            << QByteArray(R"({"name":"n.png","is_image":true,"url":"/u/n.png"})") << 0
            << QStringList();
        // Pictures of both groups count as photos, and a picture in the group "attachment" makes
        // no file row.
        QTest::newRow("photos in list order")
            << QByteArray(R"([{"index":3,"name":"p.png","viewer":"image","group":"report"},
                             {"index":4,"name":"q.png","viewer":"image","group":"attachment"}])")
            << QByteArray("null") << 2 << QStringList();
    }
    void photosAndAttachmentsPanels()
    {
        QFETCH(QByteArray, items);
        QFETCH(QByteArray, attachment);
        QFETCH(int, photos);
        QFETCH(QStringList, rowUrls);
        m_files = R"({"items":)" + items + "}";
        kjson::Object report = m_page["report"].as_object();
        // The row's text is parsed and dereferenced at once, so it must be valid JSON; "null" is
        // valid and stands for no attachment.
        report["attachment"] = *kjson::parse(attachment);
        m_page["report"] = report;
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        auto *photoPanel = screen->findChild<QWidget *>(QStringLiteral("report-detail-photos"));
        // Without photos the panel must not exist at all, rather than be there empty.
        QCOMPARE(photoPanel != nullptr, photos > 0);
        if (photoPanel) {
            QCOMPARE(screen->findChildren<QWidget *>(QStringLiteral("report-detail-photo")).size(),
                     photos);
        }
        auto *filesPanel =
            screen->findChild<QWidget *>(QStringLiteral("report-detail-attachments"));
        QCOMPARE(filesPanel != nullptr, !rowUrls.isEmpty());
        // Reached without a panel just when none was expected, as the comparison above has
        // settled.
        if (!filesPanel)
            return;
        const QList<RFileRow *> rows = filesPanel->findChildren<RFileRow *>();
        QCOMPARE(rows.size(), rowUrls.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Rows are compared by position, so their order counts as well as their addresses.
            QCOMPARE(rows[i]->property("rdetWebUrl").toString(), rowUrls[i]);
        }
    }

    // The time offered stays between 8 and 30 seconds: 45 is cut to 30, 12 is kept, and 5, 0 or no
    // value at all become 8.
    void confirmOffersUndoForTheServersTime_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("seconds");
        QTest::newRow("45 s") << QByteArray(R"({"ok":true,"undo_seconds":45})") << 30;
        QTest::newRow("none") << QByteArray(R"({"ok":true})") << 8;
        QTest::newRow("0 s") << QByteArray(R"({"ok":true,"undo_seconds":0})") << 8;
        QTest::newRow("5 s") << QByteArray(R"({"ok":true,"undo_seconds":5})") << 8;
        QTest::newRow("12 s") << QByteArray(R"({"ok":true,"undo_seconds":12})") << 12;
    }
    void confirmOffersUndoForTheServersTime()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, seconds);
        m_posts = {{200, answer}};
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        // Opening has already loaded the page and the files, so the reload after the action is
        // measured from these counts.
        const int gets = pageGets();
        const int fileLists = int(m_env->server->requestsTo(kFilesPath).size());
        click(QStringLiteral("report-detail-confirm"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-detail-confirm-dialog-yes")); }));
        // The button merely opens the dialog; nothing is sent before its "yes".
        QVERIFY(posts() == 0);
        click(QStringLiteral("report-detail-confirm-dialog-yes"));
        QVERIFY(kWaitFor([&] { return posts() == 1; }));
        QCOMPARE(kBodyOf(postRequests().first()), QByteArray(R"({"id":7,"action":"confirm"})"));
        // The answer has no message, so the program's own text is shown.
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Report confirmed as solved."; }));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        KSnackBar *bar = KSnackBar::current(m_env->window.get());
        QCOMPARE(bar->objectName(), QStringLiteral("rcard-confirm-snack"));
        QVERIFY(bar->actionButton());
        QCOMPARE(bar->actionButton()->text(), QStringLiteral("Undo"));
        // The timer's interval is read instead of waiting for it to run out: 12 seconds must give
        // 12000 milliseconds.
        QVERIFY(screen->undoTimer()->isActive());
        QCOMPARE(screen->undoTimer()->interval(), std::chrono::milliseconds(seconds * 1000));
        // Page and files again.
        QVERIFY(kWaitFor([&] {
            return pageGets() == gets + 1 &&
                   m_env->server->requestsTo(kFilesPath).size() == fileLists + 1;
        }));
    }

    // A refusal with "bad_request" tells the screen that undoing is not possible, and it remembers
    // this for later confirmations.
    void undoRefusedAsBadRequestIsOfferedNoMore()
    {
        // Answers in the order used: the confirm, the refused undo, and a second confirm that
        // offers 12 seconds again.
        m_posts = {{200, R"({"ok":true,"undo_seconds":12})"},
                   {400, R"({"ok":false,"reason":"bad_request"})"},
                   {200, R"({"ok":true,"undo_seconds":12})"}};
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        // Called directly, doConfirm() sends without the dialog, which keeps the test on the undo
        // button.
        kDetach(screen->doConfirm(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] {
            KSnackBar *bar = KSnackBar::current(m_env->window.get());
            return bar && bar->actionButton();
        }));
        // The button is looked up again here, since the pointer found while waiting belongs to the
        // lambda.
        QTest::mouseClick(KSnackBar::current(m_env->window.get())->actionButton(), Qt::LeftButton);
        QVERIFY(kWaitFor(
            [&] { return m_env->snack() == u"This confirmation can no longer be undone."; }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(kBodyOf(postRequests().at(1)), QByteArray(R"({"id":7,"action":"undo_confirm"})"));
        QVERIFY(screen->undoUnavailable());
        // The refused undo must have finished before the next action starts.
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
        kDetach(screen->doConfirm(), QStringLiteral("test"));
        // The first confirm showed the same message, so the count of three ties the wait to the
        // second one.
        QVERIFY(kWaitFor(
            [&] { return posts() == 3 && m_env->snack() == u"Report confirmed as solved."; }));
        // No button, although the answer again allows 12 seconds: the remembered refusal wins.
        QVERIFY(!KSnackBar::current(m_env->window.get())->actionButton());
    }

    // A move that is not allowed stays in view but disabled, and moving to "resolved" first asks
    // for the minutes spent.
    void statusWithMinutesAndDisabledMoves()
    {
        m_posts = {{200, R"({"ok":true,"message":"Moved"})"}};
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        auto *locked = m_env->window->findChild<QPushButton *>(
            QStringLiteral("report-detail-status-wont_fix"));
        QVERIFY(locked);
        QVERIFY(locked->isVisible());
        QVERIFY(!locked->isEnabled());
        // The click must have no effect. A request sent by it would be the first POST and fail the
        // comparison of the body further down.
        QTest::mouseClick(locked, Qt::LeftButton);
        click(QStringLiteral("report-detail-status-resolved"));
        QLineEdit *minutes = nullptr;
        // The lambda stores the field it finds in minutes, so the wait and the lookup are one
        // step.
        QVERIFY(kWaitFor([&] {
            return (minutes = m_env->window->findChild<QLineEdit *>(
                        QStringLiteral("report-detail-minutes-field")));
        }));
        // The field opens filled in with 15, so accepting it unchanged is possible, as the next
        // test does.
        QCOMPARE(minutes->text(), QStringLiteral("15"));
        // Zero and an empty field are not accepted as a time: the dialog stays open after "yes".
        for (const char *kept : {"0", ""}) {
            minutes->setText(QString::fromLatin1(kept));
            click(QStringLiteral("report-detail-minutes-dialog-yes"));
            // Lets pending events run, so a dialog that was wrongly closed would be gone before
            // the next check.
            QCoreApplication::processEvents();
            QVERIFY(find(QStringLiteral("report-detail-minutes-field")));
        }
        // Seven digits do not fit the field.
        minutes->clear();
        QTest::keyClicks(minutes, QStringLiteral("1234567"));
        QCOMPARE(minutes->text(), QStringLiteral("123456"));
        // setText() replaces the six digits typed above, and 45 is the number that must arrive in
        // the request.
        minutes->setText(QStringLiteral("45"));
        click(QStringLiteral("report-detail-minutes-dialog-yes"));
        QVERIFY(kWaitFor([&] { return posts() == 1; }));
        QCOMPARE(kBodyOf(postRequests().first()),
                 QByteArray(
                     R"({"id":7,"action":"status","status":"resolved","resolution_minutes":45})"));
        // The answer brings its own message, and that is shown.
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Moved"; }));
    }

    // Tells two kinds of failure apart. An answer with "ok" false opens a dialog with the server's
    // reason and reloads the page once it is closed; an error status shows a red message and
    // reloads nothing.
    void refusedAndFailedPosts()
    {
        m_posts = {{200, R"({"ok":false,"error_message":"Locked"})"}, {500, R"({"message":"db"})"}};
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        const int gets = pageGets();
        click(QStringLiteral("report-detail-minutes"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-detail-minutes-field")); }));
        click(QStringLiteral("report-detail-minutes-dialog-yes"));
        QLabel *reason = nullptr;
        QVERIFY(kWaitFor([&] {
            return (reason =
                        m_env->window->findChild<QLabel *>(QStringLiteral("rcard-refusal-reason")));
        }));
        // The reason is taken from "error_message" in the answer.
        QCOMPARE(reason->text(), QStringLiteral("Locked"));
        QCOMPARE(kBodyOf(postRequests().first()),
                 QByteArray(R"({"id":7,"action":"minutes","resolution_minutes":15})"));
        // While the refusal is open the page has not been asked for again.
        QCOMPARE(pageGets(), gets);
        click(QStringLiteral("rcard-refusal-ok"));
        // Waits for the reload as well as for the end of the action, so the second attempt starts
        // on an idle screen.
        QVERIFY(kWaitFor([&] { return pageGets() == gets + 1 && !screen->busy(); }));

        click(QStringLiteral("report-detail-minutes"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-detail-minutes-field")); }));
        click(QStringLiteral("report-detail-minutes-dialog-yes"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"db"; }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
        // Still one load more than at the start, the one after the refusal; the failed request
        // added none.
        QCOMPARE(pageGets(), gets + 1);
    }

    // A report cannot be reopened without saying why.
    void reopenAsksForAReason()
    {
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        click(QStringLiteral("report-detail-reopen"));
        QPlainTextEdit *field = nullptr;
        QVERIFY(kWaitFor([&] {
            return (field = m_env->window->findChild<QPlainTextEdit *>(
                        QStringLiteral("report-detail-reopen-reason")));
        }));
        // Blanks count as no reason, so this behaves like an empty field.
        field->setPlainText(QStringLiteral("   "));
        click(QStringLiteral("report-detail-reopen-dialog-yes"));
        // The message shows that the click has been handled, which gives the check for zero POSTs
        // below its meaning.
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Say why"; }));
        // The dialog stays open, so the same field can be filled in and sent again.
        QVERIFY(find(QStringLiteral("report-detail-reopen-reason")));
        QCOMPARE(posts(), 0);
        field->setPlainText(QStringLiteral("still broken"));
        click(QStringLiteral("report-detail-reopen-dialog-yes"));
        QVERIFY(kWaitFor([&] { return posts() == 1; }));
        QCOMPARE(kBodyOf(postRequests().first()),
                 QByteArray(R"({"id":7,"action":"reopen","reopen_reason":"still broken"})"));
    }

    // The page is loaded first and the server stopped afterwards, so it is the action that meets
    // the lost connection.
    void confirmWithoutServerShowsTheOfflineRefusal()
    {
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        m_env->server->stop();
        kDetach(screen->doConfirm(), QStringLiteral("test"));
        QLabel *reason = nullptr;
        // Given 15000 instead of the default wait, as a connection attempt may take a while to
        // fail.
        QVERIFY(kWaitFor(
            [&] {
                return (reason = m_env->window->findChild<QLabel *>(
                            QStringLiteral("rcard-refusal-reason")));
            },
            15000));
        QCOMPARE(reason->text(),
                 QStringLiteral("No connection to the server. Check the internet and try again."));
    }

    // Sends a comment made of files alone and checks the form parts, their order and the emptied
    // composer.
    void commentsWithFiles()
    {
        // The answer has no "ok" member and still counts as success; it takes an explicit false to
        // refuse, as in the next test.
        m_posts = {{200, R"({"message":"Saved"})"}};
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        // Blanks alone send nothing.
        screen->commentField()->setPlainText(QStringLiteral("   "));
        // Waits for the call to end, so that a count of zero afterwards is final.
        kAwait(screen->sendComment());
        QCOMPARE(posts(), 0);
        const QStringList names{"one.png", "two.txt", "three.txt"};
        QList<RPickedFile> picked;
        for (const QString &name : names)
            picked.append(RPickedFile::fromPath(localFile(name)));
        screen->addPicked(picked);
        // Picking files makes the strip that lists them appear.
        QVERIFY(screen->findChild<RPickedStrip *>());
        const int gets = pageGets();
        // The same blanks that sent nothing on their own do not hold back a comment that has
        // files.
        click(QStringLiteral("report-detail-send"));
        QVERIFY(kWaitFor([&] { return posts() == 1; }));
        // Empty when the body cannot be read as a multipart form, hence the check before it is
        // used.
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(postRequests().first());
        QVERIFY(parts);
        // File parts are listed by file name and the others by value, so one comparison covers
        // names, contents and order.
        QStringList seen;
        for (const KSamplePart &part : *parts)
            seen.append(part.name + QLatin1Char('=') +
                        (part.file ? part.fileName : QString::fromUtf8(part.value)));
        // The blanks set earlier arrive as an empty text. All files share one part name ending in
        // brackets and keep the order in which they were picked.
        QCOMPARE(
            seen,
            (QStringList{"action=comment", "id=7", "comment_text=", "comment_attachments[]=one.png",
                         "comment_attachments[]=two.txt", "comment_attachments[]=three.txt"}));
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Saved"; }));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        // A sent comment reloads the page once, and the composer is looked at after sending has
        // ended.
        QVERIFY(kWaitFor([&] { return pageGets() == gets + 1 && !screen->sending(); }));
        QVERIFY(screen->picked().isEmpty());
        QCOMPARE(screen->commentField()->toPlainText(), QString());
    }

    // A refused comment must cost the user nothing: text and file stay for another try. The
    // refusal comes as a red message, not as the dialog the workflow actions use.
    void refusedCommentKeepsTextAndFiles()
    {
        m_posts = {{200, R"({"ok":false,"message":"Closed"})"}};
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        screen->commentField()->setPlainText(QStringLiteral("Still jams"));
        screen->addPicked({RPickedFile::fromPath(localFile("one.png"))});
        const int gets = pageGets();
        click(QStringLiteral("report-detail-send"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Closed"; }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // The message may come before sending has ended, so the composer is read after this wait.
        QVERIFY(kWaitFor([&] { return !screen->sending(); }));
        QCOMPARE(screen->commentField()->toPlainText(), QStringLiteral("Still jams"));
        QCOMPARE(screen->picked().size(), 1);
        // Nothing changed on the server, so the page is not loaded again.
        QCOMPARE(pageGets(), gets);
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(postRequests().first());
        QCOMPARE(QString::fromUtf8(kSamplePart(*parts, QStringLiteral("comment_text"))->value),
                 QStringLiteral("Still jams"));
    }

    // A dropped file goes to the composer while the screen is in view, and no longer once another
    // screen covers it.
    void dropsReachOnlyTheVisibleDetail()
    {
        m_env->recordScreens();
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        const QList<RPickedFile> files{RPickedFile::fromPath(localFile("drop.png"))};
        // deliver() answers true when somebody took the files.
        QVERIFY(KFileDrop::instance().deliver(files));
        QCOMPARE(screen->picked().size(), 1);
        // A bare widget is enough to cover the detail screen, which stays alive below it.
        kDetach(KNav::instance().push(new QWidget), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return !screen->isVisible(); }));
        KFileDrop::instance().deliver(files);
        // Had the covered screen taken the second drop, there would be two files.
        QCOMPARE(screen->picked().size(), 1);
    }

    // Buttons appear when the report is awaiting an answer and at least one of confirm and reopen
    // is allowed; either condition alone is not enough.
    void replyCardActionsOnlyOnTheLatestCard_data()
    {
        QTest::addColumn<bool>("awaiting");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<bool>("actions");
        QTest::newRow("awaiting") << true << true << true << true;
        QTest::newRow("awaiting, reopen only") << true << false << true << true;
        QTest::newRow("not awaiting") << false << true << true << false;
        QTest::newRow("awaiting, nothing allowed") << true << false << false << false;
    }
    void replyCardActionsOnlyOnTheLatestCard()
    {
        QFETCH(bool, awaiting);
        QFETCH(bool, confirm);
        QFETCH(bool, reopen);
        QFETCH(bool, actions);
        // Both parts of the answer are copied, changed and written back before open(), as the
        // screen reads them while loading.
        kjson::Object report = m_page["report"].as_object();
        report["is_awaiting"] = awaiting;
        m_page["report"] = report;
        kjson::Object can = m_page["can"].as_object();
        can["confirm"] = confirm;
        can["reopen"] = reopen;
        m_page["can"] = can;
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        // The card with 31 is the latest reply and the one with 29 an older one, which must never
        // show buttons.
        auto *first = screen->findChild<ReportReplyCard *>(QStringLiteral("rcard-31"));
        auto *second = screen->findChild<ReportReplyCard *>(QStringLiteral("rcard-29"));
        QVERIFY(first && second);
        QVERIFY(!second->findChild<ReportCardActions *>());
        QCOMPARE(first->findChild<ReportCardActions *>() != nullptr, actions);
        // The card shows the picture: only the text file follows below it.
        QWidget *bubble = first->parentWidget();
        // The files are looked for in the card's parent, as they sit beside the card and not in
        // it.
        auto *below = bubble->findChild<QWidget *>(QStringLiteral("report-detail-comment-files"));
        QVERIFY(below);
        QCOMPARE(below->findChildren<RFileRow *>().size(), 1);
        QVERIFY(below->findChildren<QWidget *>(QStringLiteral("report-detail-comment-thumb"))
                    .isEmpty());
        auto *count =
            screen->findChild<KChipLabel *>(QStringLiteral("report-detail-comment-count"));
        // Counts the comments of the fixture's conversation.
        QCOMPARE(kMetaChipOf(count).label, QStringLiteral("3"));
    }

    // Replaces the conversation with one of each case: a status change, a translated comment, and
    // a comment with a file but no original text.
    void paintedCommentsShowTranslateAndCopyTheirText()
    {
        // Six repetitions make the text long enough to wrap, which the height checks below need.
        const QString longText =
            QStringLiteral("The guard panel still rattles whenever the door closes, ").repeated(6);
        kjson::Array timeline;
        timeline.push_back(kjson::Object{{"kind", "status"},
                                         {"actor", "Kenji Sato"},
                                         {"status_label", "In progress"},
                                         {"status_color", "#7C3AED"},
                                         {"at", "2026-12-16"}});
        // Having "text" as well as "text_original" is what gives this comment its switch.
        timeline.push_back(kjson::Object{{"kind", "comment"},
                                         {"id", 41},
                                         {"user_name", "Ana Lima"},
                                         {"at", "2026-12-16 10:00"},
                                         {"text", kjson::jstr(longText)},
                                         {"text_original", "O painel ainda vibra."}});
        timeline.push_back(kjson::Object{
            {"kind", "comment"},
            {"id", 42},
            {"user_name", "Rui Costa"},
            {"text", "Log attached"},
            {"attachments", kjson::Array{kjson::Object{
                                {"id", 5}, {"name", "log.txt"}, {"url", "/uploads/r/log.txt"}}}}});
        m_page["timeline"] = timeline;
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        const QList<RdetComment *> comments = screen->findChildren<RdetComment *>();
        // The status change has a type of its own, so two of the three entries are found here.
        QCOMPARE(comments.size(), 2);
        RdetComment *translated = comments.at(0);
        RdetComment *withFile = comments.at(1);
        QCOMPARE(translated->objectName(), QStringLiteral("report-detail-comment"));
        QCOMPARE(translated->accessibleName(), QStringLiteral("Ana Lima"));
        QCOMPARE(translated->text(), longText);
        QCOMPARE(translated->accessibleDescription(), longText);
        // The text wraps: a narrower comment is taller.
        QVERIFY(translated->heightForWidth(240) > translated->heightForWidth(900));
        // The comment must be at least as high as its text needs at the present width, or the last
        // lines would be cut.
        QVERIFY(translated->height() >= translated->heightForWidth(translated->width()));

        // The switch flips between the translation and the original.
        QVERIFY(translated->toggle() && translated->toggle()->isVisible());
        // Without an original text there is nothing to switch to, so no switch is made.
        QVERIFY(!withFile->toggle());
        QTest::mouseClick(translated->toggle(), Qt::LeftButton);
        QCOMPARE(translated->text(), QStringLiteral("O painel ainda vibra."));
        QVERIFY(translated->showOriginal());

        // The text is copied with the copy key.
        QGuiApplication::clipboard()->clear();
        translated->setFocus();
        QTest::keySequence(translated, QKeySequence::Copy);
        // What is copied is the text on display, here the original, and not the translation the
        // comment opened with.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("O painel ainda vibra."));

        // The attachments sit inside the comment, under its text.
        QWidget *files = withFile->files();
        QVERIFY(files && files->isVisible());
        QCOMPARE(files->objectName(), QStringLiteral("report-detail-comment-files"));
        QCOMPARE(files->findChildren<RFileRow *>().size(), 1);
        // The geometry of the files is compared with the comment's own rectangle, so they may not
        // stick out of it.
        QVERIFY(withFile->rect().contains(files->geometry()));
        QVERIFY(files->geometry().top() > 28);

        auto *status = screen->findChild<RdetStatusEvent *>();
        QVERIFY(status);
        QCOMPARE(status->objectName(), QStringLiteral("report-detail-status-event"));
        // Someone using a screen reader gets the person and the new status as one text.
        QCOMPARE(status->accessibleName(), QStringLiteral("Kenji Sato → In progress"));
        QVERIFY(status->height() >= status->heightForWidth(status->width()));
    }

    // A long conversation is shown in part at first, and a button brings the rest.
    void longConversationsAreBuiltInParts()
    {
        kjson::Array timeline;
        // Thirty entries must be more than kTimelineChunk, and one click must be enough to show
        // them all; changing that constant may call for another number here.
        for (int i = 0; i < 30; ++i)
            timeline.push_back(kjson::Object{
                {"kind", "comment"}, {"id", i + 1}, {"user_name", "Ana"}, {"text", "Hi"}});
        m_page["timeline"] = timeline;
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->timelineShown(), ReportDetailScreen::kTimelineChunk);
        auto *more = m_env->window->findChild<QPushButton *>(QStringLiteral("report-detail-more"));
        QVERIFY(more && more->isVisible());
        QTest::mouseClick(more, Qt::LeftButton);
        QCOMPARE(screen->timelineShown(), 30);
        // Once everything is shown the button hides, though the object is still there to be asked.
        QVERIFY(!more->isVisible());
        // A reload keeps what was shown.
        click(QStringLiteral("report-detail-refresh"));
        QVERIFY(kWaitFor([&] { return pageGets() == 2 && screen->timelineShown() == 30; }));
        auto *count =
            screen->findChild<KChipLabel *>(QStringLiteral("report-detail-comment-count"));
        // The chip gives the number of comments in the whole conversation, not of those built so
        // far.
        QCOMPARE(kMetaChipOf(count).label, QStringLiteral("30"));
    }

    // Sorts links three ways: a task of this workspace opens in the program, another page of the
    // workspace goes to the browser, and an address on a foreign host opens nothing.
    void contextLinks()
    {
        m_env->recordScreens();
        // Collects the addresses handed to the browser, so they can be counted.
        KUrlRecorder browser;
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        screen->openContextLink(QStringLiteral(
            "https://acme.brisel.test/system/modules/reports/bug_report_view.php?id=7"));
        QVERIFY(kWaitFor([&] { return browser.urls.size() == 1; }));
        // The report's own web page goes to the browser and creates no screen.
        QCOMPARE(m_env->made.size(), 0);
        screen->openContextLink(
            QStringLiteral("https://acme.brisel.test/system/modules/tasks/view.php?id=12"));
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("TaskDetailScreen"));
        // The id is taken from the query of the link.
        QCOMPARE(kjson::integer(m_env->made[0].values, "id"), 12);
        // A link of the report's own page, relative to the workspace, opens the same way.
        auto *link = screen->findChild<QAbstractButton *>(QStringLiteral("report-detail-link"));
        QVERIFY(link);
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(kjson::integer(m_env->made[1].values, "id"), 12);
        screen->openContextLink(
            QStringLiteral("https://elsewhere.example/modules/tasks/view.php?id=12"));
        // Nothing is expected to happen, so there is no effect to wait for; the test lets things
        // settle and then finds both counts unchanged.
        QVERIFY(kSettle());
        QCOMPARE(browser.urls.size(), 1);
        QCOMPARE(m_env->made.size(), 2);
    }

    // Follows the linked task and returns, then takes the server away to see how a page already
    // shown bears a failed reload.
    void linkedTaskOpensTheTaskAndLaterFailuresStaySilent()
    {
        m_env->recordScreens();
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        click(QStringLiteral("report-detail-task"));
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("TaskDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made[0].values, "id"), 12);
        // Goes back to the report, whose refresh button is needed next.
        KNav::instance().rootNavigator()->pop();
        QVERIFY(kWaitFor([&] { return screen->isVisible(); }));

        // A failed reload keeps the page and the files, with no message.
        const int gets = pageGets();
        m_env->server->stop();
        click(QStringLiteral("report-detail-refresh"));
        // Waits for the end of the load, since a failure over a shown page gives no other sign.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        QVERIFY(kSettle());
        QVERIFY(screen->page().has_value());
        QCOMPARE(screen->files().size(), 3);
        QCOMPARE(m_env->snack(), QString());
        // The failure pane is for a screen with nothing to show; this one still has its page.
        QVERIFY(!screen->showsFailure());
        Q_UNUSED(gets);
    }

    // When the page reloads but the file list fails, the page is renewed and the three files known
    // before are kept.
    void failedFileListOverAShownPageKeepsTheFiles()
    {
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->files().size(), 3);
        m_filesStatus = 500;
        int shown = 0;
        // Connected after open(), so the count starts at zero and the reload brings it to 1.
        connect(screen, &ReportDetailScreen::pageShown, this, [&] { ++shown; });
        click(QStringLiteral("report-detail-refresh"));
        QVERIFY(kWaitFor([&] { return shown == 1; }));
        // The second request shows that the list was really asked for again, and that the files
        // are not there for want of a reload.
        QCOMPARE(m_env->server->requestsTo(kFilesPath).size(), 2);
        QCOMPARE(screen->files().size(), 3);
    }

    // With no page to keep, a failure has to be shown. open() is of no use here, as it waits for a
    // page.
    void firstLoadFailureShowsThePane()
    {
        m_pageStatus = 500;
        auto *screen = new ReportDetailScreen(7);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QVERIFY(!screen->page());
        // The pane's retry loads the page and the files again.
        m_pageStatus = 200;
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->page().has_value() && !screen->showsFailure(); }));
        QCOMPARE(screen->files().size(), 3);
        // One request from the failed load and one from the retry: the files were asked for
        // although the page failed.
        QCOMPARE(m_env->server->requestsTo(kFilesPath).size(), 2);
    }

    // Covers two ways for an answer to be out of date: a newer load has been started, or the
    // language has changed meanwhile.
    void aLateAnswerIsDropped()
    {
        ReportDetailScreen *screen = open();
        QVERIFY(screen);
        // The first reload is slow and says one thing; the second, quick one wins.
        kjson::Object report = m_page["report"].as_object();
        report["subject"] = "Old";
        m_page["report"] = report;
        m_pageDelay = 400;
        click(QStringLiteral("report-detail-refresh"));
        // The slow request must have reached the server before the subject is changed, so that its
        // answer carries "Old".
        QVERIFY(kWaitFor([&] { return pageGets() == 2; }));
        report["subject"] = "New";
        m_page["report"] = report;
        // Without a delay the second answer overtakes the first, which is held back by 400.
        m_pageDelay = 0;
        click(QStringLiteral("report-detail-refresh"));
        // The title is checked twice, as the slow answer could still replace it after the quick
        // one has been shown.
        QVERIFY(kWaitFor([&] { return screen->barTitle() == u"#7 · New"; }));
        QVERIFY(kSettle());
        QCOMPARE(screen->barTitle(), QStringLiteral("#7 · New"));

        // An answer that comes after the language changed belongs to the old language.
        report["subject"] = "Other language";
        m_page["report"] = report;
        m_pageDelay = 300;
        click(QStringLiteral("report-detail-refresh"));
        // Opening, the two reloads above and this one make four; the language is changed while the
        // fourth answer is still held back.
        QVERIFY(kWaitFor([&] { return pageGets() == 4; }));
        kAwait(KSession::instance().setLang(QStringLiteral("pt")));
        QVERIFY(kSettle());
        // The title stays as it was, so "Other language" has been dropped on arrival.
        QCOMPARE(screen->barTitle(), QStringLiteral("#7 · New"));
    }
};

QTEST_MAIN(TstReportDetail)
#include "tst_report_detail.moc"
