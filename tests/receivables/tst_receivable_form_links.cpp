/*
 * Drives the entry form's attachments, demand tags and reference dialog against a loopback server
 * whose answers a test can hold back. start() installs raw handlers that split the traffic on one
 * path: lookups wait in m_lookups for answerLookup(), other GETs get the page at once, multipart
 * POSTs are answered or held, and plain POSTs fail with 500. Tests about delays create a
 * KManualClock between start() and open(), advance it past the 220 ms typing delay or the 4 s life
 * of a failed row, and then wait for the real network.
 */
#include "multipart.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "manual_clock.h"
#include "screens/receivables/receivable_form_screen.h"
#include "ui/kit/chips.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/receivable_form_page.php");

/// Hands back the files the test sets.
class FixedPicker final : public KFilePicker {
public:
    QStringList answer;
    // Options of the calls in order, so a test can check how often the form asked and for what.
    QList<KPickOptions> asked;
    // The co_return makes this a coroutine, but nothing is awaited inside, so the answer does not
    // depend on the event loop.
    QCoro::Task<QStringList> choose(KPickOptions options) override
    {
        asked.append(options);
        const QStringList chosen = answer;
        co_return chosen;
    }
};

// Decodes the value fully, so the result compares with plain text. A key that is absent gives an
// empty string, which is how a page load without "op" is told from a lookup.
QString queryValue(const KLocalHttpRequest &request, const QString &key)
{
    return QUrlQuery(QString::fromUtf8(request.rawQuery)).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

/// The entry form's draft attachments (checks, the upload's body and its outcomes, removal,
/// save while sending), the linked-demand tags with their suggestions, and the reference
/// search dialog, against the loopback server; timers run on the manual clock.
class TstReceivableFormLinks : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Registered by pointer as the global picker in start() and taken out again in cleanup(). As a
    // member of the test object it outlives the forms that use it.
    FixedPicker m_picker;
    QByteArray m_upload;
    // Uploads caught while m_holdUploads is set. Keeping the exchange leaves the form's request
    // unanswered until the test responds.
    QList<std::shared_ptr<KLocalHttpExchange>> m_heldUploads;
    bool m_holdUploads = false;
    // Lookups in order of arrival; the position is the index that answerLookup() takes.
    QList<std::shared_ptr<KLocalHttpExchange>> m_lookups;
    int m_lookupStatus = 200;

    void start()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 900));
        // The largest accepted attachment is 10 MB and the multipart framing comes on top, so the
        // server's body limit is set to 32 MB, well above that.
        m_env->server->http().setMaxBodyBytes(32 * 1024 * 1024);
        m_dir = std::make_unique<QTemporaryDir>();
        KFilePicker::setInstance(&m_picker);
        m_picker.answer.clear();
        // The id and size of this answer come back in later checks: 31 in the delete request, 2048
        // as the "2.0 KB" on the row.
        m_upload = "{\"ok\":true,\"id\":31,\"size\":2048,\"mime\":\"application/pdf\"}";
        m_holdUploads = false;
        m_heldUploads.clear();
        m_lookups.clear();
        m_lookupStatus = 200;
        const QByteArray page = kFixture(QStringLiteral("receivables/form.json"));
        m_env->server->onRaw("GET", kPath, [this, page](std::shared_ptr<KLocalHttpExchange> ex) {
            // Lookups are held rather than answered, so a test can observe the loading state and
            // choose the order in which answers arrive.
            if (queryValue(ex->request(), QStringLiteral("op")) == u"lookup")
                m_lookups.append(std::move(ex));
            else
                ex->respond(200, {{"Content-Type", "application/json"}}, page);
        });
        m_env->server->onRaw("POST", kPath, [this](std::shared_ptr<KLocalHttpExchange> ex) {
            // Uploads are the multipart requests; save and delete_draft come as JSON and get the
            // 500. For those two the tests check what was sent, and the failure also shows that a
            // removed row does not come back.
            const bool multipart = ex->request().header("content-type").startsWith("multipart/");
            if (multipart && m_holdUploads) {
                m_heldUploads.append(std::move(ex));
                return;
            }
            ex->respond(multipart ? 200 : 500, {{"Content-Type", "application/json"}},
                        multipart ? m_upload : QByteArray("{\"error\":\"down\"}"));
        });
    }
    ReceivableFormScreen *open()
    {
        auto *screen = new ReceivableFormScreen(7, QStringLiteral("manual"));
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor(
            [screen] { return screen->page().has_value() && !screen->loadCycle().isLoading(); });
        kDrainEvents();
        return screen;
    }
    // Creates a file of an exact length in the temporary directory, which lasts until start()
    // replaces it.
    QString file(const QString &name, qint64 size, char fill = 'x')
    {
        const QString path = m_dir->filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        // Small files get real bytes. Larger ones are only extended to their length, which spares
        // writing 10 MB where the size is all that counts.
        if (size <= 4096)
            out.write(QByteArray(int(size), fill));
        else
            out.resize(size);
        // The QFile closes when it goes out of scope here, so buffered bytes are written before
        // the caller uses the path.
        return path;
    }
    // true gives the uploads, false the JSON posts, that is save and delete_draft.
    [[nodiscard]] QList<KLocalHttpRequest> posts(bool multipart) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == "POST" &&
                r.header("content-type").startsWith("multipart/") == multipart)
                out << r;
        }
        return out;
    }
    [[nodiscard]] QWidget *find(const QString &name) const
    {
        return m_env->window->findChild<QWidget *>(name);
    }
    // Empty unless a notice is on show, so callers can wait for a non-empty text. The visibility
    // test keeps a label that still exists but is hidden from counting as a notice.
    [[nodiscard]] QString noticeText() const
    {
        auto *label = m_env->window->findChild<QLabel *>(QStringLiteral("rf-notice-text"));
        return label && label->isVisible() ? label->text() : QString();
    }
    void closeNotice()
    {
        auto *close =
            m_env->window->findChild<QAbstractButton *>(QStringLiteral("rf-notice-close"));
        QVERIFY(close);
        close->click();
        kDrainEvents();
    }
    void answerLookup(int index, const QByteArray &body, int status = 200)
    {
        m_lookups[index]->respond(status, {{"Content-Type", "application/json"}}, body);
    }
    // One "name:state" for each draft row in list order, for example "ok.pdf:done" then
    // "bad.pdf:error", so a single comparison covers number, order and state.
    QStringList states(ReceivableFormScreen *screen) const
    {
        QStringList out;
        for (const auto &d : screen->draftFiles())
            out << d.name + QLatin1Char(':') + d.state;
        return out;
    }

private Q_SLOTS:
    // The held exchanges are let go while the server still exists, and the environment is
    // destroyed after them. The global picker is cleared so that it does not keep pointing at this
    // object's member.
    void cleanup()
    {
        KFilePicker::setInstance(nullptr);
        m_heldUploads.clear();
        m_lookups.clear();
        m_env.reset();
    }

    void sizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 B";
        QTest::newRow("1023") << qint64(1023) << "1023 B";
        QTest::newRow("1024") << qint64(1024) << "1.0 KB";
        QTest::newRow("1536") << qint64(1536) << "1.5 KB";
        // The unit is chosen by the byte count before rounding: 1048575 is below 1048576, so it
        // stays in KB, and 1023.999 rounds up to "1024.0 KB".
        QTest::newRow("1048575") << qint64(1048575) << "1024.0 KB";
        QTest::newRow("1048576") << qint64(1048576) << "1.0 MB";
        QTest::newRow("largest") << qint64(10485760) << "10.0 MB";
    }
    void sizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ReceivableFormScreen::bytesText(bytes), text);
    }

    void uploadChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("notice"); // "" when the file is sent
        // 10485760 bytes are 10 x 1024 x 1024 and are still sent; one byte more is refused.
        QTest::newRow("exactly the largest") << "big.pdf" << qint64(10485760) << "";
        QTest::newRow("one byte over")
            << "big.pdf" << qint64(10485761) << "Grande demais:\nbig.pdf";
        QTest::newRow("over and of a wrong type: size first")
            << "big.exe" << qint64(10485761) << "Grande demais:\nbig.exe";
        QTest::newRow("capital extension") << "SCAN.PDF" << qint64(10) << "";
        // Without a point the whole name is taken as the extension: "notes" is refused, while a
        // file called just "png" passes.
        QTest::newRow("no point") << "notes" << qint64(10) << "Tipo recusado:\nnotes";
        QTest::newRow("a name that is an extension") << "png" << qint64(10) << "";
        QTest::newRow("wrong type") << "sheet.xlsx" << qint64(10) << "Tipo recusado:\nsheet.xlsx";
    }
    void uploadChecks()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, notice);
        start();
        ReceivableFormScreen *screen = open();
        // Detached, because a refused file opens a notice that upload() may wait on, and this test
        // is the one that closes it.
        kDetach(screen->upload(file(name, size)), QStringLiteral("upload"));
        if (!notice.isEmpty()) {
            QVERIFY(kWaitFor([&] { return !noticeText().isEmpty(); }));
            QCOMPARE(noticeText(), notice);
            closeNotice();
            QVERIFY(screen->draftFiles().isEmpty());
            QCOMPARE(posts(true).size(), 0);
            return;
        }
        // The largest row moves 10 MB through the socket, so the wait gets a limit of its own,
        // 20000.
        QVERIFY(kWaitFor([&] { return screen->uploadsInFlight() == 0; }, 20000));
        QCOMPARE(posts(true).size(), 1);
        QCOMPARE(states(screen), QStringList{name + QStringLiteral(":done")});
        const auto parts = kSampleMultipart(posts(true)[0]);
        QVERIFY(parts);
        // The file is the last part. Comparing its length with the file on disk catches an upload
        // that was cut short.
        QCOMPARE(parts->last().fileName, name);
        QCOMPARE(parts->last().value.size(), size);
    }

    void uploadBody()
    {
        start();
        ReceivableFormScreen *screen = open();
        QByteArray bytes;
        // The values i * 7, cut to a byte, run through all 256 byte values, because 7 and 256
        // share no factor, and 3000 bytes repeat that more than eleven times. Zero bytes and line
        // breaks are thus included, and the upload has to carry them unchanged.
        for (int i = 0; i < 3000; ++i)
            bytes.append(char(i * 7));
        const QString path = m_dir->filePath(QStringLiteral("nota fiscal.pdf"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closed before the upload reads the path; bytes still in the buffer of the QFile would be
        // absent from the file otherwise.
        out.close();
        kAwait(screen->upload(path));
        // value(0) gives a default request when nothing was posted, where [0] would read out of
        // range.
        const auto parts = kSampleMultipart(posts(true).value(0));
        QVERIFY(parts);
        QStringList names;
        for (const KSamplePart &part : *parts)
            names << part.name;
        QCOMPARE(names, (QStringList{"kind", "id", "action", "draft_token", "file"}));
        QCOMPARE(parts->at(0).value, QByteArray("manual"));
        QCOMPARE(parts->at(1).value, QByteArray("7"));
        QCOMPARE(parts->at(2).value, QByteArray("upload_draft"));
        QCOMPARE(parts->at(3).value, QByteArray("tok-1"));
        QVERIFY(parts->at(4).file);
        QCOMPARE(parts->at(4).fileName, QStringLiteral("nota fiscal.pdf"));
        QCOMPARE(parts->at(4).value, bytes);
        // The done row: PDF icon, size, remove button; counted by the header.
        screen->findChild<QAbstractButton *>(QStringLiteral("rf-toggle-attach"))->click();
        kDrainEvents();
        QVERIFY(find("rf-attach-icon-picture_as_pdf"));
        // The size shown is the one the server reported, 2048 / 1024 = 2.0. The 3000 bytes on disk
        // would read "2.9 KB".
        QCOMPARE(qobject_cast<QLabel *>(find("rf-attach-status"))->text(),
                 QStringLiteral("2.0 KB"));
        QVERIFY(find("rf-toggle-attach")->findChild<QWidget *>(QStringLiteral("rf-toggle-count")));
    }

    void threeFilesSecondTooLarge()
    {
        start();
        ReceivableFormScreen *screen = open();
        m_picker.answer = {file("a.pdf", 10), file("b.pdf", 10485761), file("c.png", 10)};
        kDetach(screen->pickFiles(), QStringLiteral("pick"));
        // pickFiles() takes the files one after another and stops at the notice for b.pdf: a.pdf
        // is done by then and c.png has not been sent.
        QVERIFY(kWaitFor([&] { return !noticeText().isEmpty(); }));
        QCOMPARE(posts(true).size(), 1);
        QCOMPARE(states(screen), QStringList{"a.pdf:done"});
        QVERIFY(noticeText().endsWith(QStringLiteral("\nb.pdf")));
        // Pending events run before the count is taken again, to show that the third file waits
        // for the notice to be closed and was not just about to go out.
        kDrainEvents();
        QCOMPARE(posts(true).size(), 1);
        closeNotice();
        QVERIFY(kWaitFor([&] { return posts(true).size() == 2; }));
        QVERIFY(kWaitFor([&] { return screen->uploadsInFlight() == 0; }));
        QCOMPARE(states(screen), (QStringList{"a.pdf:done", "c.png:done"}));
        // One question to the picker covers all three files. The form passes -1 for maxFileBytes
        // and refuses b.pdf itself.
        QCOMPARE(m_picker.asked.size(), 1);
        QVERIFY(m_picker.asked[0].multiple);
        QCOMPARE(m_picker.asked[0].maxFileBytes, qint64(-1));
    }

    void refusedRowsFadeAndRemoval_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("status");
        QTest::newRow("no ok, no error") << QByteArray("{\"ok\":false}") << "Falha no anexo.";
        QTest::newRow("the server's text")
            << QByteArray("{\"ok\":false,\"error\":\"Arquivo ilegível\"}") << "Arquivo ilegível";
        // Only the boolean true counts as success: with "yes" the row fails even though an id came
        // along. The server's error text is shown when there is one, as in the row above,
        // otherwise a fixed text.
        QTest::newRow("ok not true")
            << QByteArray("{\"ok\":\"yes\",\"id\":3}") << "Falha no anexo.";
    }
    void refusedRowsFadeAndRemoval()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, status);
        start();
        // Created before the screen, so that the timers the form starts run on it. Time then moves
        // through advance() alone, and the limits below can be tested to the millisecond.
        KManualClock clock;
        ReceivableFormScreen *screen = open();
        screen->findChild<QAbstractButton *>(QStringLiteral("rf-toggle-attach"))->click();
        kAwait(screen->upload(file("ok.pdf", 10)));
        m_upload = answer;
        // A refusal by the server ends up on the row and opens no notice, so this upload can be
        // awaited, unlike one that fails the checks before sending.
        kAwait(screen->upload(file("bad.pdf", 10)));
        kDrainEvents();
        QCOMPARE(states(screen), (QStringList{"ok.pdf:done", "bad.pdf:error"}));
        QList<QWidget *> rows;
        // findChildren also returns rows that exist but are hidden, so the visible ones are picked
        // out before counting.
        for (QWidget *w : m_env->window->findChildren<QWidget *>(QStringLiteral("rf-attach-row")))
            if (w->isVisible())
                rows << w;
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1]->findChild<QLabel *>(QStringLiteral("rf-attach-status"))->text(), status);
        QVERIFY(!rows[1]->findChild<QWidget *>(QStringLiteral("rf-attach-remove")));
        // The badge counts the done row only.
        auto *badge =
            find("rf-toggle-attach")->findChild<KChipLabel *>(QStringLiteral("rf-toggle-count"));
        QVERIFY(badge);
        QCOMPARE(badge->text(), QStringLiteral("1"));
        // A failed row lives 4000 ms: at 3999 both rows are there, one millisecond later the
        // failed one is gone and the finished one stays.
        clock.advance(std::chrono::milliseconds(3999));
        QCOMPARE(screen->draftFiles().size(), 2);
        clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(states(screen), QStringList{"ok.pdf:done"});

        // Removing the done row: gone at once, the delete posted even though it fails.
        auto *remove =
            m_env->window->findChild<QAbstractButton *>(QStringLiteral("rf-attach-remove"));
        QVERIFY(remove);
        // The list is checked right after the click, with no event loop run in between, so the row
        // must go before the server has answered.
        remove->click();
        QVERIFY(screen->draftFiles().isEmpty());
        QVERIFY(kWaitFor([&] { return posts(false).size() == 1; }));
        const kjson::Object body = kjson::parse(posts(false)[0].body)->as_object();
        // The body is compared as text, so the key order and the numeric type of both ids count
        // too. 31 is the id that the upload's answer gave.
        QCOMPARE(kjson::serialize(body),
                 QByteArray("{\"kind\":\"manual\",\"id\":7,\"action\":\"delete_draft\","
                            "\"draft_token\":\"tok-1\",\"attachment_id\":31}"));
        kDrainEvents();
        QVERIFY(screen->draftFiles().isEmpty());
    }

    void saveWaitsForUploads()
    {
        start();
        ReceivableFormScreen *screen = open();
        // From here uploads stay unanswered, which keeps one in flight and makes save() show a
        // notice instead of posting.
        m_holdUploads = true;
        kDetach(screen->upload(file("held.pdf", 10)), QStringLiteral("upload"));
        QVERIFY(kWaitFor([&] { return m_heldUploads.size() == 1; }));
        kDetach(screen->save(), QStringLiteral("save"));
        QVERIFY(kWaitFor([&] { return !noticeText().isEmpty(); }));
        QCOMPARE(noticeText(), QStringLiteral("Aguarde os anexos."));
        closeNotice();
        QCOMPARE(posts(false).size(), 0);
        // A reload removes the row; the late answer still lowers the count.
        const int before = int(m_env->server->requestsTo(kPath).size());
        screen->reload();
        // The count covers GET and POST on the path. The upload was already recorded and the save
        // sent nothing, so one more request is the page load.
        QVERIFY(kWaitFor([&] {
            return m_env->server->requestsTo(kPath).size() > before &&
                   !screen->loadCycle().isLoading();
        }));
        QVERIFY(screen->draftFiles().isEmpty());
        // The rows and the number of running uploads are kept apart: the reload clears the rows,
        // while the number drops when the request itself ends. The late answer must not bring the
        // row back either.
        QCOMPARE(screen->uploadsInFlight(), 1);
        m_heldUploads[0]->respond(200, {{"Content-Type", "application/json"}}, m_upload);
        QVERIFY(kWaitFor([&] { return screen->uploadsInFlight() == 0; }));
        QVERIFY(screen->draftFiles().isEmpty());
        kDetach(screen->save(), QStringLiteral("save"));
        QVERIFY(kWaitFor([&] { return posts(false).size() == 1; }));
        QCOMPARE(kjson::str(kjson::at(kjson::parse(posts(false)[0].body)->as_object(), "action")),
                 QStringLiteral("save"));
    }

    void demandTyping()
    {
        start();
        KManualClock clock;
        ReceivableFormScreen *screen = open();
        // A new text restarts the 220 ms delay. "a" at 0 is replaced by "ab" at 100, so nothing
        // has been sent at 319, and at 320 a single lookup goes out, for "ab".
        screen->typeDemand(QStringLiteral("a"));
        clock.advance(std::chrono::milliseconds(100));
        screen->typeDemand(QStringLiteral("ab"));
        clock.advance(std::chrono::milliseconds(219));
        kDrainEvents();
        QCOMPARE(m_lookups.size(), 0);
        clock.advance(std::chrono::milliseconds(1));
        // The clock only fires the timer. The request crosses a real socket, so its arrival has to
        // be waited for.
        QVERIFY(kWaitFor([&] { return m_lookups.size() == 1; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_lookups[0]->request()),
                 QStringLiteral("kind=manual&id=7&op=lookup&scope=demand&query=ab"));
        // A later text: the answer for "ab" arrives after it and is dropped.
        screen->typeDemand(QStringLiteral("abc"));
        clock.advance(std::chrono::milliseconds(220));
        QVERIFY(kWaitFor([&] { return m_lookups.size() == 2; }));
        // The bare 3 in the list is not an object and is skipped, so one suggestion remains.
        answerLookup(1, "{\"items\":[{\"id\":55,\"label\":\"OS 55\",\"tag\":\"OS-55\"},3]}");
        QVERIFY(kWaitFor([&] { return screen->demandSuggestions().size() == 1; }));
        answerLookup(0, "{\"items\":[{\"id\":9,\"label\":\"Old\"}]}");
        kDrainEvents();
        QCOMPARE(screen->demandSuggestions()[0].label, QStringLiteral("OS 55"));
        // With suggestions the comma adds the first; ticket_id takes its id.
        QCOMPARE(screen->selection("ticket_id"), QStringLiteral("0"));
        // The first suggestion wins over the typed "abc", and the tag comes from its "tag" field,
        // "OS-55", not from its label "OS 55".
        screen->typeDemand(QStringLiteral("abc,"));
        QCOMPARE(screen->linkedRefs(), QStringList{"OS-55"});
        QCOMPARE(screen->selection("ticket_id"), QStringLiteral("55"));
        QVERIFY(screen->demandText().isEmpty());
        QVERIFY(screen->demandSuggestions().isEmpty());
        // Later demands leave ticket_id; removing a tag too.
        screen->addTag(QStringLiteral("OS-77"), 77);
        // ticket_id was already 55, so the 77 of the second demand does not replace it.
        QCOMPARE(screen->selection("ticket_id"), QStringLiteral("55"));
        screen->setLinkedRefs({});
        QCOMPARE(screen->selection("ticket_id"), QStringLiteral("55"));
    }

    void demandCommas_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("left"); // the input afterwards
        QTest::newRow("word and comma") << QStringList{"OS-12,"} << QStringList{"OS-12"} << "";
        // A comma ends a tag only as the last character, and just that one is cut off, so "a,b,"
        // gives "a,b".
        QTest::newRow("inner comma stays one tag")
            << QStringList{"a,b,"} << QStringList{"a,b"} << "";
        // Nothing is left after trimming, so no tag is made and the input keeps its text.
        QTest::newRow("blank before the comma") << QStringList{"  ,"} << QStringList{} << "  ,";
        // The second "OS-1" adds no tag, yet the input is cleared as if it had.
        QTest::newRow("a repeated tag")
            << QStringList{"OS-1,", "OS-2,", "OS-1,"} << QStringList{"OS-1", "OS-2"} << "";
        QTest::newRow("spaces trimmed") << QStringList{"  OS-3 ,"} << QStringList{"OS-3"} << "";
    }
    void demandCommas()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, tags);
        QFETCH(QString, left);
        start();
        ReceivableFormScreen *screen = open();
        // The texts follow each other without the event loop running, and a lookup would stay
        // unanswered anyway. So there are no suggestions and the comma takes the typed text; such
        // a tag has no id, and ticket_id remains "0".
        for (const QString &text : typed)
            screen->typeDemand(text);
        QCOMPARE(screen->linkedRefs(), tags);
        QCOMPARE(screen->demandText(), left);
        QCOMPARE(screen->selection("ticket_id"), QStringLiteral("0"));
    }

    void referenceFromCounterpart()
    {
        start();
        KManualClock clock;
        ReceivableFormScreen *screen = open();
        screen->setText("counterpart_name", "Acme");
        screen->setText("billing_place_name", "Loja 1");
        screen->choose("status", "open"); // rebuild with the texts
        auto *button = qobject_cast<QAbstractButton *>(find("rf-ref-open-counterpart"));
        QVERIFY(button);
        QCOMPARE(button->size(), QSize(44, 44));
        button->click();
        QVERIFY(
            kWaitFor([&] { return find("rf-ref-search") && find("rf-ref-search")->isVisible(); }));
        auto *search = qobject_cast<QLineEdit *>(find("rf-ref-search"));
        // The dialog starts with the form's name as its search text. That text waits the same 220
        // ms as a typed one, and the loading mark already shows meanwhile.
        QCOMPARE(search->text(), QStringLiteral("Acme"));
        // Asks the window for its focus widget instead of calling hasFocus(), which would also
        // need the window to be the active one.
        QVERIFY(kWaitFor([&] { return search->window()->focusWidget() == search; }));
        QVERIFY(find("rf-ref-loading"));
        clock.advance(std::chrono::milliseconds(219));
        kDrainEvents();
        QCOMPARE(m_lookups.size(), 0);
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kWaitFor([&] { return m_lookups.size() == 1; }));
        QCOMPARE(queryValue(m_lookups[0]->request(), "scope"), QStringLiteral("counterpart"));
        QCOMPARE(queryValue(m_lookups[0]->request(), "query"), QStringLiteral("Acme"));
        answerLookup(0, "{\"items\":[{\"id\":26,\"label\":\"Acme Energia\",\"kind\":\"supplier\","
                        "\"email\":\"c@acme.jp\"}]}");
        QVERIFY(kWaitFor([&] { return find("rf-ref-row"); }));

        // Another tab: the list empties, the spinner shows; "po" keeps records with a reference.
        qobject_cast<QAbstractButton *>(find("rf-ref-tab-po"))->click();
        kDrainEvents();
        QVERIFY(!find("rf-ref-row"));
        QVERIFY(find("rf-ref-loading"));
        // Changing the tab starts the delay anew, and the lookup then goes out with the new scope.
        clock.advance(std::chrono::milliseconds(220));
        QVERIFY(kWaitFor([&] { return m_lookups.size() == 2; }));
        QCOMPARE(queryValue(m_lookups[1]->request(), "scope"), QStringLiteral("po"));
        // The first record has no purchase_order_ref and is left out, so one row of two remains.
        answerLookup(1,
                     "{\"items\":[{\"id\":1,\"label\":\"No ref\"},{\"id\":2,\"label\":\"PO two\","
                     "\"purchase_order_ref\":\"PO-2\"}]}");
        QVERIFY(kWaitFor([&] { return find("rf-ref-row"); }));
        QCOMPARE(m_env->window->findChildren<QWidget *>(QStringLiteral("rf-ref-row")).size(), 1);

        // Back on the counterpart tab, a supplier fills the ids and leaves the billing place.
        qobject_cast<QAbstractButton *>(find("rf-ref-tab-counterpart"))->click();
        clock.advance(std::chrono::milliseconds(220));
        // Coming back to the tab asks the server a third time; the first answer for this scope is
        // not shown again.
        QVERIFY(kWaitFor([&] { return m_lookups.size() == 3; }));
        answerLookup(2, "{\"items\":[{\"id\":26,\"label\":\"Acme Energia\",\"kind\":\"supplier\","
                        "\"email\":\"c@acme.jp\"}]}");
        QVERIFY(kWaitFor([&] { return find("rf-ref-row"); }));
        qobject_cast<QAbstractButton *>(find("rf-ref-row"))->click();
        QVERIFY(kWaitFor([&] { return !find("rf-ref-search"); }));
        QCOMPARE(screen->text("counterpart_name"), QStringLiteral("Acme Energia"));
        // The record's kind decides which id is filled: a supplier sets supplier_id to 26 and
        // leaves client_id at "0".
        QCOMPARE(screen->selection("supplier_id"), QStringLiteral("26"));
        QCOMPARE(screen->selection("client_id"), QStringLiteral("0"));
        QCOMPARE(screen->text("billing_place_name"), QStringLiteral("Loja 1"));
        QCOMPARE(screen->text("billing_contact_email"), QStringLiteral("c@acme.jp"));
    }

    void referenceEscapeAndFailure()
    {
        start();
        KManualClock clock;
        ReceivableFormScreen *screen = open();
        const QString before = screen->text("counterpart_name");
        qobject_cast<QAbstractButton *>(find("rf-ref-open-counterpart"))->click();
        QVERIFY(kWaitFor([&] { return find("rf-ref-search"); }));
        clock.advance(std::chrono::milliseconds(220));
        QVERIFY(kWaitFor([&] { return m_lookups.size() == 1; }));
        QTest::keyClick(find("rf-ref-search"), Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return !find("rf-ref-search"); }));
        // Answers a lookup whose dialog has already been closed. The late record must not reach
        // the form, so the name is compared with the one from before.
        answerLookup(0, "{\"items\":[{\"id\":26,\"label\":\"Late\",\"kind\":\"client\"}]}");
        kDrainEvents();
        QCOMPARE(screen->text("counterpart_name"), before);

        // A failed lookup shows "—".
        qobject_cast<QAbstractButton *>(find("rf-ref-open-billing"))->click();
        QVERIFY(kWaitFor([&] { return find("rf-ref-search"); }));
        clock.advance(std::chrono::milliseconds(220));
        QVERIFY(kWaitFor([&] { return m_lookups.size() == 2; }));
        // The abandoned lookup still holds index 0, so the one for the billing place is index 1.
        answerLookup(1, "{\"error\":\"x\"}", 500);
        QVERIFY(kWaitFor([&] { return find("rf-ref-none"); }));
        QCOMPARE(qobject_cast<QLabel *>(find("rf-ref-none"))->text(), QStringLiteral("—"));
    }

    void applyReferences()
    {
        start();
        ReceivableFormScreen *screen = open();
        // Records are built from JSON text, so an absent field or an id that is no number goes
        // through RfRecord::fromJson.
        const auto record = [](const char *json) {
            return RfRecord::fromJson(kjson::parse(json)->as_object());
        };
        // An order without a numeric id stores "0" while the ticket is free.
        screen->applyReference("po", record("{\"id\":\"x\",\"tag\":\"OC-1\"}"));
        // This record has no purchase_order_ref, so its tag serves as the order's reference; for
        // "PO-9" below the field itself is there and is used.
        QCOMPARE(screen->text("purchase_order_ref"), QStringLiteral("OC-1"));
        QCOMPARE(screen->selection("ticket_id"), QStringLiteral("0"));
        screen->applyReference("demand", record("{\"id\":55,\"label\":\"OS 55\"}"));
        // Without a tag the label becomes the reference, "OS 55".
        QCOMPARE(screen->linkedRefs(), QStringList{"OS 55"});
        QCOMPARE(screen->selection("ticket_id"), QStringLiteral("55"));
        QVERIFY(find("rf-demand-body"));
        // The order's reference replaces the old one, but its id 90 does not replace the 55 that
        // the demand put into ticket_id.
        screen->applyReference("po", record("{\"id\":90,\"purchase_order_ref\":\"PO-9\"}"));
        QCOMPARE(screen->text("purchase_order_ref"), QStringLiteral("PO-9"));
        QCOMPARE(screen->selection("ticket_id"), QStringLiteral("55"));
        screen->applyReference("billing", record("{\"label\":\"Matriz\",\"email\":\"m@x.jp\"}"));
        QCOMPARE(screen->text("billing_place_name"), QStringLiteral("Matriz"));
        QCOMPARE(screen->text("billing_contact_email"), QStringLiteral("m@x.jp"));
        screen->applyReference("billing", record("{\"label\":\"Filial\",\"email\":\"f@x.jp\"}"));
        QCOMPARE(screen->text("billing_contact_email"), QStringLiteral("m@x.jp"));
    }
};

// QTEST_MAIN defines main(), so this test class is built as a program of its own. The moc output
// follows because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstReceivableFormLinks)
#include "tst_receivable_form_links.moc"
