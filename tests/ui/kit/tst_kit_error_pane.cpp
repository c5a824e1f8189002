/*
 * Builds KErrorPane from stored exceptions and checks which sentence, permission line, detail and
 * retry button it then shows. failure() turns a short kind word into an exception_ptr, and
 * labelText() reads a label back by object name once the pane is on screen. The tables drive these
 * two: a row names a kind and the expected texts, where an empty text means that nothing is shown.
 * The last two tests cover the retry callback itself, first absent and then deleting the pane that
 * called it.
 */
#include "core/api_error.h"
#include "kit_test_util.h"
#include "l10n/s.h"
#include "ui/kit/error_pane.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <stdexcept>

namespace {

// Maps a row's kind word to a stored exception. The permission list is used by the 403 kind alone.
// A word that matches no branch, such as "runtime" in the tables, falls through to a plain
// std::runtime_error, so a mistyped kind gives that failure and no warning.
std::exception_ptr failure(const QString &kind, const QStringList &required)
{
    // As the client builds them from an answer: its "message" is the server's words.
    if (kind == QLatin1String("403"))
        return std::make_exception_ptr(KApiError(QStringLiteral("no"), 403,
                                                 QStringLiteral("forbidden"), required,
                                                 kjson::Object{{"message", "no"}}));
    // This kind and the next one both have status 0, so the status cannot tell them apart. The
    // pane has to go by the words: offline offers a retry, too large does not.
    if (kind == QLatin1String("0"))
        return std::make_exception_ptr(
            KApiError(QStringLiteral("offline"), 0, QStringLiteral("network")));
    if (kind == QLatin1String("too large"))
        return std::make_exception_ptr(
            KApiError(QStringLiteral("too_large"), 0, QStringLiteral("too_large")));
    if (kind == QLatin1String("500"))
        return std::make_exception_ptr(KApiError(QStringLiteral("boom"), 500,
                                                 QStringLiteral("server"), {},
                                                 kjson::Object{{"message", "boom"}}));
    // The body holds no "message", unlike the 500 above, so "erro_502" does not count as the
    // server's words.
    if (kind == QLatin1String("code"))
        return std::make_exception_ptr(
            KApiError(QStringLiteral("erro_502"), 502, QString(), {}, kjson::Object()));
    return std::make_exception_ptr(std::runtime_error("other"));
}

// Gives an empty string for a missing label as well as for a hidden one, so a row's "" accepts
// either. isVisible() is true only when the ancestors are shown too, so the pane must be on screen
// before this is called; earlier, every text would read as empty.
QString labelText(QWidget *pane, const QString &name)
{
    auto *label = pane->findChild<QLabel *>(name);
    return label && label->isVisible() ? label->text() : QString();
}

} // namespace

class TstKitErrorPane : public QObject {
    Q_OBJECT
private slots:
    // Runs after every row, also after one that failed. The language is global, so without the
    // reset the pt and jp rows would leave their language to later tests that expect English
    // sentences.
    void cleanup() { S::setLang(QStringLiteral("en")); }

    void shows_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("required");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("requiredLine");
        QTest::addColumn<bool>("retry");
        const QStringList two{QStringLiteral("stock.view"), QStringLiteral("stock.edit")};
        QTest::newRow("forbidden with names")
            << "en"
            << "403" << two << "You do not have permission to view this."
            << "Missing permission: stock.view, stock.edit" << false;
        // With no names the whole line is absent, prefix included, rather than ending after its
        // colon.
        QTest::newRow("forbidden without names")
            << "en"
            << "403" << QStringList() << "You do not have permission to view this."
            << "" << false;
        QTest::newRow("offline") << "en"
                                 << "0" << QStringList() << "No connection."
                                 << "" << true;
        // Asking again would bring the same answer past its bound.
        QTest::newRow("answer too large")
            << "en"
            << "too large" << QStringList() << "Too large to open on this device."
            << "" << false;
        QTest::newRow("answer too large in pt")
            << "pt"
            << "too large" << QStringList() << "Grande demais para abrir neste aparelho."
            << "" << false;
        // The exception carries "boom", yet the general sentence shows: with default options the
        // failure's own text stays off the screen.
        QTest::newRow("server error") << "en"
                                      << "500" << two << "Something went wrong."
                                      << "" << true;
        QTest::newRow("other failure") << "en"
                                       << "runtime" << QStringList() << "Something went wrong."
                                       << "" << true;
        QTest::newRow("forbidden in jp") << "jp"
                                         << "403" << two << "この画面を表示する権限がありません。"
                                         << "必要な権限: stock.view, stock.edit" << false;
    }
    void shows()
    {
        QFETCH(QString, lang);
        QFETCH(QString, kind);
        QFETCH(QStringList, required);
        QFETCH(QString, message);
        QFETCH(QString, requiredLine);
        QFETCH(bool, retry);
        // Set before the pane is built, so that its texts are made in the row's language. S::t()
        // below then looks up the button's words in the same one.
        S::setLang(lang);
        int retries = 0;
        KErrorPane pane(failure(kind, required), [&retries] { ++retries; });
        QVERIFY(kShowAt(&pane, 500, 400));
        QCOMPARE(labelText(&pane, QStringLiteral("error_message")), message);
        QCOMPARE(labelText(&pane, QStringLiteral("error_required")), requiredLine);
        auto *button = pane.findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        // Whether the button exists is itself a check: rows with retry == false need it to be
        // absent, not just hidden or disabled.
        QCOMPARE(button != nullptr, retry);
        if (button) {
            QCOMPARE(button->text(), S::t(QStringLiteral("common_retry")));
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(retries, 1);
        }
    }

    // Covers the two options that bring in text from outside the pane. failureText lets the
    // failure speak: a 500 gives "boom" from its body and a std::runtime_error gives "other" from
    // what(). detail has a label of its own, so in the "both" row it stands beside "boom" instead
    // of replacing it.
    void ownTextAndDetail_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("failureText");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detailLine");
        QTest::newRow("server words") << "500" << true << ""
                                      << "boom"
                                      << "";
        QTest::newRow("other exception") << "runtime" << true << ""
                                         << "other"
                                         << "";
        QTest::newRow("forbidden words") << "403" << true << ""
                                         << "no"
                                         << "";
        // A code word of the client's own is for the log: the pane's sentence shows.
        QTest::newRow("client code") << "code" << true << ""
                                     << "Something went wrong."
                                     << "";
        QTest::newRow("offline keeps its sentence") << "0" << true << ""
                                                    << "No connection."
                                                    << "";
        // label->text() returns the source string whatever the format, so comparing the text alone
        // would not notice tags drawn as bold. The format check in the test covers that.
        QTest::newRow("detail only") << "500" << false << "<b>Pedido 12</b>"
                                     << "Something went wrong."
                                     << "<b>Pedido 12</b>";
        QTest::newRow("both") << "500" << true << "tente mais tarde"
                              << "boom"
                              << "tente mais tarde";
    }
    void ownTextAndDetail()
    {
        QFETCH(QString, kind);
        QFETCH(bool, failureText);
        QFETCH(QString, detail);
        QFETCH(QString, message);
        QFETCH(QString, detailLine);
        KErrorPane::Options options;
        options.failureText = failureText;
        options.detail = detail;
        KErrorPane pane(
            failure(kind, {}), [] {}, options);
        QVERIFY(kShowAt(&pane, 500, 400));
        QCOMPARE(labelText(&pane, QStringLiteral("error_message")), message);
        QCOMPARE(labelText(&pane, QStringLiteral("error_detail")), detailLine);
        // QLabel starts out as Qt::AutoText, which would render "<b>Pedido 12</b>" as bold. The
        // loop visits every label in the pane, so a label added to it later must be set to plain
        // text as well.
        for (auto *label : pane.findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // Shows which sentence wins. The screen's message replaces both the general sentence and the
    // offline one, but a 403 keeps its permission sentence, and with failureText set the server's
    // "boom" comes before the screen's message.
    void screenSentenceAndRetryWords_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("failureText");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("retry");
        QTest::newRow("server error") << "500" << false << "Could not load."
                                      << "Again";
        QTest::newRow("offline") << "0" << false << "Could not load."
                                 << "Again";
        QTest::newRow("forbidden keeps its sentence")
            << "403" << false << "You do not have permission to view this."
            << "";
        QTest::newRow("server words win") << "500" << true << "boom"
                                          << "Again";
    }
    void screenSentenceAndRetryWords()
    {
        QFETCH(QString, kind);
        QFETCH(bool, failureText);
        QFETCH(QString, message);
        QFETCH(QString, retry);
        KErrorPane::Options options;
        options.failureText = failureText;
        options.message = QStringLiteral("Could not load.");
        options.retryText = QStringLiteral("Again");
        // The callback does nothing but has to be there: without one the pane has no retry button,
        // and retryText could not be read back.
        KErrorPane pane(
            failure(kind, {}), [] {}, options);
        QVERIFY(kShowAt(&pane, 500, 400));
        QCOMPARE(labelText(&pane, QStringLiteral("error_message")), message);
        auto *button = pane.findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        // A missing button reads as an empty string, which is what the forbidden row expects.
        QCOMPARE(button ? button->text() : QString(), retry);
    }

    void noRetryWithoutCallback()
    {
        // Kind "0" does offer a retry when a callback is given, as the offline row of shows()
        // checks, so the absence here is due to the missing callback. The pane need not be shown,
        // since findChild() finds hidden children too.
        KErrorPane pane(failure(QStringLiteral("0"), {}));
        QVERIFY(!pane.findChild<QAbstractButton *>(QStringLiteral("error_retry")));
    }

    // The callback deletes the pane and, with it, the child button whose click is still being
    // delivered. Nothing that belongs to the pane may therefore be used once the callback has run.
    void retryMayRemoveThePane()
    {
        auto *pane = new KErrorPane(failure(QStringLiteral("0"), {}), {});
        int retries = 0;
        delete pane;
        // The pointer is captured by reference because the lambda is created before the new
        // address is assigned; by the time of the click it holds this pane.
        pane = new KErrorPane(failure(QStringLiteral("0"), {}), [&retries, &pane] {
            ++retries;
            delete pane;
            pane = nullptr;
        });
        QVERIFY(kShowAt(pane, 400, 300));
        auto *button = pane->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        // The button is gone after this call, so the checks below read the counter and the pointer
        // and leave the button alone.
        button->click();
        QCOMPARE(retries, 1);
        QVERIFY(!pane);
    }
};

QTEST_MAIN(TstKitErrorPane)
#include "tst_kit_error_pane.moc"
