/*
 * Runs kFetchAndSave and kSetQueuedBack inside a real window, with the answers scripted on a
 * loopback server. Before each case init() builds a new environment and puts a chooser in place of
 * the save dialog: it notes the offered name and answers m_target, so what m_target holds decides
 * where the file goes. The save cases start the flow without awaiting its task, let the event loop
 * turn through kWaitFor or kSettle, and then look at the snack, the offered names, the request
 * count or the file on disk. The last case checks that a back action set on a page runs from the
 * event loop and not inside back().
 */
#include "screen_test_env.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/back_handler.h"

#include <QFile>
#include <QTest>
#include <QUrl>

namespace {

// Served as the answer and compared with the saved file byte for byte. The file is read back
// without text mode, so a changed CRLF would fail the comparison.
const QByteArray kCard = "BEGIN:VCARD\r\nFN:Ana\r\nEND:VCARD\r\n";

// Built anew on each call, as the base address is read from the configuration then; the routes
// below use only its path.
QString fileUrl()
{
    return KConfig::baseUrl() + QStringLiteral("/kit_file.php");
}

QCoro::Task<QByteArray> fetchFile()
{
    return KApi::instance().getBytes(fileUrl());
}

// A failure without words of the server's (no request is made).
QCoro::Task<QByteArray> failSilently()
{
    // The co_return after the throw is never reached, but it makes this function a coroutine: the
    // error is kept in the task and comes out where the task is awaited, not where fetch is
    // called.
    throw KApiError(QString(), 500, QString());
    co_return QByteArray();
}

} // namespace

/// The kit's fetch-and-save flow and the queued back action over a real loopback server.
class TstKitSave : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QStringList m_offered;
    // The chooser's answer. It is read when the chooser runs, so a test may change it after
    // init().
    QString m_target;
    int m_requests = 0;

    // With fetch false the result has neither a fetch nor bytes; the caller must fill in one of
    // them before use.
    KFetchSave what(bool fetch)
    {
        KFetchSave save;
        save.dialogName = QStringLiteral("kit-save");
        save.fileName = QStringLiteral("ana.vcf");
        if (fetch)
            save.fetch = fetchFile;
        save.savedText = QStringLiteral("Saved");
        save.failedText = QStringLiteral("Could not save");
        return save;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(600, 500));
        m_offered.clear();
        m_target = QDir(qEnvironmentVariable("TMPDIR", QDir::tempPath())).filePath("ana.vcf");
        // The name is the same for every case, so a file left by the last one would make the
        // exists() check true in a case that writes nothing.
        QFile::remove(m_target);
        m_requests = 0;
        kSetSaveTargetChooser([this](QWidget *, QString, QString name) -> QCoro::Task<QString> {
            m_offered.append(name);
            // A copy: the task's return would move a member out.
            QString target = m_target;
            co_return target;
        });
    }
    void cleanup()
    {
        // The chooser captured this, so it is replaced before the next case sets its own.
        kSetSaveTargetChooser({});
        m_env.reset();
    }

    void fetchAndSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("written") << 200 << kCard << true << "Saved" << QColor(0x16, 0xA3, 0x4A);
        // The message in the JSON body must reach the snack as it stands, and not the failedText
        // given by what().
        QTest::newRow("server's words") << 404 << QByteArray(R"({"message":"Sem contato"})")
                                        << false << "Sem contato" << QColor(0xB9, 0x1C, 0x1C);
    }
    void fetchAndSave()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_env->server->on("GET", QUrl(fileUrl()).path(), [&](const KLocalHttpRequest &) {
            ++m_requests;
            return status == 200 ? KScript::raw(200, "text/vcard", body)
                                 : KScript::json(status, body);
        });
        // The task is held but not awaited; the snack appearing is the sign that the flow has come
        // to its end.
        QCoro::Task<void> saving = kFetchAndSave(m_env->window.get(), what(true));
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QTEST(m_env->snack(), "snack");
        QTEST(m_env->snackColour(), "colour");
        QCOMPARE(m_requests, 1);
        QFETCH(bool, offered);
        // A failed fetch must end before the chooser is asked: the 404 row expects no offered name
        // and no file.
        QCOMPARE(m_offered, offered ? QStringList{"ana.vcf"} : QStringList());
        QFile file(m_target);
        QCOMPARE(file.exists(), offered);
        if (offered) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), kCard);
        }
    }

    void bytesAtHandAskNothing()
    {
        // The route is there only to count: a request made in spite of the bytes at hand would be
        // answered and show in m_requests.
        m_env->server->on("GET", QUrl(fileUrl()).path(), [&](const KLocalHttpRequest &) {
            ++m_requests;
            return KScript::raw(200, "text/vcard", kCard);
        });
        KFetchSave save = what(false);
        save.bytes = kCard;
        QCoro::Task<void> saving = kFetchAndSave(m_env->window.get(), std::move(save));
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        // Gives a late request time to arrive before the count is compared with zero.
        QVERIFY(kSettle());
        QCOMPARE(m_requests, 0);
        QCOMPARE(m_env->snack(), QStringLiteral("Saved"));
        QFile file(m_target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kCard);
    }

    void closedDialogSaysNothing()
    {
        m_env->server->on("GET", QUrl(fileUrl()).path(),
                          [](const KLocalHttpRequest &) { return KScript::raw(200, "x", kCard); });
        // An empty path is what the chooser answers for a dialog closed without a choice.
        m_target.clear();
        QCoro::Task<void> saving = kFetchAndSave(m_env->window.get(), what(true));
        // The snack is empty before the flow gets anywhere too, so the test first waits until the
        // name was offered and only then checks for silence.
        QVERIFY(kWaitFor([&] { return m_offered.size() == 1; }));
        QVERIFY(kSettle());
        QVERIFY(m_env->snack().isEmpty());
    }

    void failureWithoutWordsSaysFailed()
    {
        KFetchSave save = what(false);
        // The error carries an empty message, so the snack has to fall back to failedText.
        save.fetch = failSilently;
        QCoro::Task<void> saving = kFetchAndSave(m_env->window.get(), std::move(save));
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Could not save"));
        QVERIFY(m_offered.isEmpty());
    }

    void goneParentOffersNothing()
    {
        m_env->server->on("GET", QUrl(fileUrl()).path(),
                          [](const KLocalHttpRequest &) { return KScript::raw(200, "x", kCard); });
        auto *page = new QWidget(m_env->window.get());
        QCoro::Task<void> saving = kFetchAndSave(page, what(true));
        // The event loop has not run since the flow began, so the server's answer can arrive only
        // after the parent is gone.
        delete page;
        QVERIFY(kSettle());
        QVERIFY(m_offered.isEmpty());
        QVERIFY(m_env->snack().isEmpty());
    }

    void queuedBack()
    {
        auto *page = new QWidget;
        // A page that has not been pushed yet is refused.
        QVERIFY(!kSetQueuedBack(page, [] {}));
        m_env->navigator->push(page);
        int left = 0;
        QVERIFY(kSetQueuedBack(page, [&] { ++left; }));
        QVERIFY(m_env->navigator->back());
        // The navigator is still inside its handler: the action waits for the event loop.
        QCOMPARE(left, 0);
        QCOMPARE(m_env->navigator->top(), page);
        QVERIFY(kSettle());
        // The action only counts, so the page is still on top: a queued action takes the place of
        // leaving, it is not run in addition to it.
        QCOMPARE(left, 1);
        QCOMPARE(m_env->navigator->top(), page);

        // A page gone before its queued action ran takes nothing with it.
        QVERIFY(m_env->navigator->back());
        // take() hands the page back while its second action is still queued; deleting it must
        // drop that action, so the count stays at 1.
        delete m_env->navigator->take(page);
        QVERIFY(kSettle());
        QCOMPARE(left, 1);
    }
};

QTEST_MAIN(TstKitSave)
#include "tst_kit_save.moc"
