/*
 * Runs the piece list of a work order through loading, failing, retrying, collapsing and painting,
 * against a scripted local server or a loader handed in by the test. The list is created waiting,
 * starts its load when first shown and then turns into cards, a message or nothing at all. The
 * answer is therefore scripted before the list is placed, and the tests look at cards, labels and
 * buttons once loading has ended. Focus on a scanned material id changes which cards come first
 * and how many are shown. The last tests cover the drawing tiles, the sheet and the wide layout.
 */
#include "wo_test_env.h"

#include "screens/work_orders/piece_detail.h"
#include "screens/work_orders/thumb_source.h"
#include "ui/kit/panes.h"
#include "ui/theme/roles.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/material_piece_detail.php");

/// An answer with one piece per material id (numbers 1, 2, … in that order).
QByteArray answerOf(const QList<int> &materialIds, const QByteArray &extra = {})
{
    QByteArray pieces;
    for (int i = 0; i < materialIds.size(); ++i) {
        if (!pieces.isEmpty())
            pieces += ',';
        // Number and name both come from `%2`: ids {88, 5} become no. 1 "Piece 1" and no. 2 "Piece
        // 2". Ids may repeat, numbers do not.
        pieces += QStringLiteral(R"({"material_id":%1,"material_no":%2,"name":"Piece %2",)"
                                 R"("cut":[{"text":"Cut"}],"offcuts":[],"drawings":[]})")
                      .arg(materialIds.at(i))
                      .arg(i + 1)
                      .toUtf8();
    }
    // `extra` lands right behind the array inside the outer object, so it has to start with a
    // comma, as in `,"x":1`.
    return R"({"ok":true,"pieces":[)" + pieces + "]" + extra + "}";
}

// Ids 100 to 106, then 88, then 108 to 111: the scanned piece is eighth, so it comes first only if
// the list moves it there.
QList<int> twelveWith88()
{
    QList<int> ids;
    for (int i = 0; i < 12; ++i)
        ids << (i == 7 ? 88 : 100 + i);
    return ids;
}

/// A drawing entry whose preview lies at "https://" + `address` (built outside raw strings,
/// which moc cannot read).
QByteArray thumb(const char *address, const char *kind, const char *name)
{
    return QByteArray("{\"thumbnail_url\":\"https:") + "//" + address + "\",\"kind\":\"" + kind +
           "\",\"name\":\"" + name + "\"}";
}

// Searches the whole subtree, hidden buttons included. Callers use `.value(0)` on the filtered
// result, which yields an empty string when nothing matches, so a missing button fails the
// comparison.
QStringList buttonTexts(const QWidget *root)
{
    QStringList texts;
    for (const QAbstractButton *b : root->findChildren<QAbstractButton *>())
        texts << b->text();
    return texts;
}

/// A loader whose answer is already in hand: the load ends without waiting.
QCoro::Task<kjson::Object> answerInHand(kjson::Object answer)
{
    // Nothing is awaited and QCoro tasks start running at once, so the result is ready when the
    // call returns.
    co_return answer;
}

QStringList labelTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *l : root->findChildren<QLabel *>())
        texts << l->text();
    return texts;
}

} // namespace

class TstPieceDetail : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WorkOrderTestEnv> m_env;

    // An empty `load` leaves the list to its default, which asks the scripted server at kPath.
    // Placing the list shows it and so starts the load: the answer has to be scripted before this
    // call.
    PieceDetailList *makeList(int limit, qint64 focus, bool hideWhenEmpty = false,
                              PieceLoader load = {})
    {
        auto *list = new PieceDetailList(limit, hideWhenEmpty, nullptr, 42, std::move(load), "en",
                                         focus, false);
        m_env->place(list);
        return list;
    }
    // Says just that loading is over, whether it worked or not; tests that care also ask failed().
    static bool settled(const PieceDetailList *list) { return !list->isLoading(); }

private Q_SLOTS:
    // Later numbers rest on this size: the sheet's height is worked out from the 860, and the 420
    // keeps a card below the wide layout until a test resizes the window.
    void init() { m_env = std::make_unique<WorkOrderTestEnv>(QSize(420, 860)); }
    void cleanup() { m_env.reset(); }

    // A focus that matches collapses the list to the scanned card, although a limit of 0 otherwise
    // shows all pieces.
    void scannedPieceComesFirstAndIsScrolledTo()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answerOf(twelveWith88())));
        // A page that scrolls: a tall block above the embedded list.
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        auto *spacer = new QWidget;
        spacer->setFixedHeight(1500);
        column->addWidget(spacer);
        auto *list = new PieceDetailList(0, false, nullptr, 42, {}, "en", 88, true);
        column->addWidget(list);
        auto *below = new QWidget;
        // Room to scroll below the list: without it the page could end too soon to bring the card
        // up to the top of the viewport.
        below->setFixedHeight(1500);
        column->addWidget(below);
        scroll->setWidget(page);
        m_env->place(scroll);
        // Attached before the event loop runs again, so the scroll that follows the answer is not
        // missed.
        QSignalSpy scrolled(list, &PieceDetailList::focusScrolled);
        QVERIFY(kWaitFor([&] { return settled(list); }));

        const auto request = m_env->server->lastTo(kPath);
        QCOMPARE(request->queryValue("id"), QStringLiteral("42"));
        QCOMPARE(list->cards().size(), 1);
        PieceCard *card = list->cards().first();
        QVERIFY(card->highlighted());
        QCOMPARE(list->focusCard(), card);
        QVERIFY(labelTexts(card).contains("Scanned part"));
        QCOMPARE(buttonTexts(list).filter("See all").value(0),
                 QStringLiteral("See all parts (12)"));
        // Nothing more than the card and the button.
        QCOMPARE(list->findChildren<PieceCard *>().size(), 1);

        // The card's look: pale amber with a 2-pixel amber border.
        QVERIFY(kWaitFor([&] { return card->isVisible(); }));
        QImage shot(card->size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        card->render(&shot);
        // Row 1 lies inside the 2-pixel border, while the row 7 up from the bottom lies clear of
        // it on the fill. Sampling at mid-width keeps away from the corners.
        QCOMPARE(shot.pixelColor(shot.width() / 2, 1), QColor(0xF5, 0x9E, 0x0B));
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() - 7), QColor(0xFF, 0xFB, 0xEB));

        QVERIFY(kWaitFor([&] { return scrolled.count() == 1; }));
        // The card's top is wanted at 2 % of the viewport's height, give or take 2 pixels: in a
        // viewport 860 high that is 17.2, so 16 to 19 pass.
        const int top = card->mapTo(scroll->viewport(), QPoint()).y();
        QVERIFY2(qAbs(top - scroll->viewport()->height() * 0.02) <= 2,
                 qPrintable(QString::number(top)));

        // "See all" shows every piece after the scanned one.
        auto *all = list->findChild<QAbstractButton *>("piece-all");
        QTest::mouseClick(all, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return list->cards().size() == 12; }));
        QVERIFY(!list->collapsed());
    }

    // Ids need not be unique: both pieces with 88 are shown and highlighted, and the first of them
    // is the focus card. An id that matches nothing, 77, leaves the ordinary limit of 2 in force
    // with no highlight.
    void focusMatchesTwoOrNone()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answerOf({88, 5, 88, 6})));
        PieceDetailList *two = makeList(0, 88);
        QVERIFY(kWaitFor([&] { return settled(two); }));
        QCOMPARE(two->cards().size(), 2);
        QVERIFY(two->cards().at(0)->highlighted() && two->cards().at(1)->highlighted());
        QCOMPARE(two->focusCard(), two->cards().at(0));
        delete two;

        PieceDetailList *none = makeList(2, 77);
        QVERIFY(kWaitFor([&] { return settled(none); }));
        QCOMPARE(none->cards().size(), 2);
        for (PieceCard *card : none->cards())
            QVERIFY(!card->highlighted());
        QVERIFY(!none->focusCard());
        QCOMPARE(buttonTexts(none).filter("See all").value(0), QStringLiteral("See all parts (4)"));
    }

    // Three pieces reach the limit of 3 without exceeding it, so no button appears. A fourth is
    // held back, and the button names the total, 4, not the 1 hidden.
    void initialLimit_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("cards");
        QTest::addColumn<bool>("button");
        QTest::newRow("three") << 3 << 3 << false;
        QTest::newRow("four") << 4 << 3 << true;
    }
    void initialLimit()
    {
        QFETCH(int, pieces);
        QFETCH(int, cards);
        QFETCH(bool, button);
        // The round brackets make `pieces` copies of id 1; braces would make a list of two numbers
        // instead.
        m_env->server->on("GET", kPath, KScript::json(200, answerOf(QList<int>(pieces, 1))));
        PieceDetailList *list = makeList(3, 0);
        QVERIFY(kWaitFor([&] { return settled(list); }));
        QCOMPARE(list->cards().size(), cards);
        QCOMPARE(list->findChild<QAbstractButton *>("piece-all") != nullptr, button);
        if (button)
            QCOMPARE(list->findChild<QAbstractButton *>("piece-all")->text(),
                     QStringLiteral("See all parts (4)"));
    }

    void failuresShowRetryOrNothing()
    {
        // Answers for the same path are used in the order they were added: the first load gets
        // `ok` false, the retry gets a piece. Status 200 does not save the first, since `ok`
        // decides.
        m_env->server->on("GET", kPath, KScript::json(200, R"({"ok":false})"));
        m_env->server->on("GET", kPath, KScript::json(200, answerOf({1}, R"(,"x":1)")));
        PieceDetailList *list = makeList(0, 0);
        QVERIFY(kWaitFor([&] { return settled(list); }));
        QVERIFY(list->failed());
        QVERIFY(labelTexts(list).contains("Could not load"));
        auto *retry = list->findChild<QAbstractButton *>("piece-retry");
        QCOMPARE(retry->text(), QStringLiteral("Retry"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return settled(list) && !list->failed(); }));
        QCOMPARE(list->cards().size(), 1);
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 2);
    }

    // The list is made waiting: its first show starts the load and keeps the loading view it
    // was made with; the answer replaces it.
    void theLoadingViewIsMadeOnce()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answerOf({1, 2})));
        auto *list = new PieceDetailList(0, false, nullptr, 42, {}, "en", 0, false);
        // A QPointer turns null when its object is deleted, so the test can tell this loading view
        // from a replacement and see it go.
        const QPointer<KLoading> waiting = list->findChild<KLoading *>();
        QVERIFY(waiting && list->isLoading());
        m_env->place(list);
        QVERIFY(list->isLoading());
        QCOMPARE(list->findChildren<KLoading *>(), QList<KLoading *>{waiting.data()});
        QVERIFY(kWaitFor([&] { return settled(list); }));
        kDrainEvents();
        QVERIFY(!waiting && !list->findChild<KLoading *>());
        QCOMPARE(list->cards().size(), 2);
    }

    // An answer already in hand ends the load as the list is first shown: each card is made
    // once (none made and thrown away) and the list shows them.
    void anAnswerInHandMakesEachCardOnce()
    {
        const kjson::Object answer = kjson::parse(answerOf({1, 2, 3}))->as_object();
        PieceLoader inHand = [answer](QString, kjson::Object) { return answerInHand(answer); };
        auto *list = new PieceDetailList(0, false, nullptr, 42, inHand, "en", 0, false);
        m_env->place(list);
        // Checked without a wait: the load has ended by the time place() returns.
        QVERIFY(settled(list));
        QCOMPARE(list->cards().size(), 3);
        // cards() holds what the list keeps; this search would also find cards that were made and
        // dropped but not yet deleted.
        QCOMPARE(list->findChildren<PieceCard *>().size(), 3);
        kDrainEvents();
        QCOMPARE(list->cards().size(), 3);
        QVERIFY(labelTexts(list).contains(QStringLiteral("Piece 2")));
        QVERIFY(!list->findChild<KLoading *>());
    }

    void brokenAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("ok false") << QByteArray(R"({"ok":false})") << 200;
        QTest::newRow("cut not a list")
            << QByteArray(R"({"ok":true,"pieces":[{"cut":"x"}]})") << 200;
        QTest::newRow("server error") << QByteArray(R"({"error":"boom"})") << 500;
        QTest::newRow("empty") << QByteArray(R"({"ok":true,"pieces":[]})") << 200;
    }
    void brokenAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        m_env->server->on("GET", kPath, KScript::json(status, body));
        PieceDetailList *shown = makeList(0, 0);
        QVERIFY(kWaitFor([&] { return settled(shown); }));
        // An answer without pieces is valid and gets its own message; the other rows are failures.
        const bool empty = QTest::currentDataTag() == QByteArray("empty");
        QCOMPARE(shown->failed(), !empty);
        QVERIFY(
            labelTexts(shown).contains(empty ? "No parts list for this job" : "Could not load"));
        delete shown;

        // With hideWhenEmpty a failure and an empty answer look alike: blank and without height.
        // The hint may be -1, which a plain widget without a layout reports.
        PieceDetailList *hidden = makeList(0, 0, true);
        QVERIFY(kWaitFor([&] { return settled(hidden); }));
        QVERIFY(hidden->isBlank());
        QVERIFY(hidden->sizeHint().height() <= 0);
    }

    void loaderGetsTheServerLanguage()
    {
        QString path;
        kjson::Object query;
        // Notes the arguments before moving them on to the API loader. Both locals are held by
        // reference, so the load has to finish inside this test, which the wait below sees to.
        PieceLoader recording = [&path, &query](QString p, kjson::Object q) {
            path = p;
            query = q;
            return pieceApiLoader()(std::move(p), std::move(q));
        };
        m_env->server->on("GET", kPath, KScript::json(200, answerOf({1})));
        auto *list = new PieceDetailList(0, false, nullptr, 42, recording, "tl", 0, false);
        m_env->place(list);
        QVERIFY(kWaitFor([&] { return settled(list); }));
        QCOMPARE(path, kPath);
        QCOMPARE(kjson::str(query, "id"), QStringLiteral("42"));
        // The list is made with `tl`, yet the server is asked for `en`; the card's own wording
        // still follows `tl`.
        QCOMPARE(kjson::str(query, "ui_lang"), QStringLiteral("en"));
        QVERIFY(labelTexts(list).contains(QStringLiteral("Paghiwa")));
    }

    // The `size` put in place of the empty `offcuts` gives the card its fact box. The replacement
    // looks for the exact text written by answerOf(), so a change there has to be repeated here.
    void chipsAndFactsPaintTheirOwnBoxes()
    {
        // The chips and fact boxes are painted boxes around plain labels: they show their
        // texts in their tones, and no widget of a card parses a style sheet of its own.
        m_env->server->on(
            "GET", kPath,
            KScript::json(200, answerOf({1}).replace(R"("offcuts":[])", R"("size":"12 x 300")")));
        auto *list = new PieceDetailList(0, false, nullptr, 42, {}, "en", 0, false);
        m_env->place(list);
        QVERIFY(kWaitFor([&] { return settled(list) && list->cards().size() == 1; }));
        PieceCard *card = list->cards().first();
        QVERIFY(kWaitFor([&] { return card->isVisible(); }));
        QWidget *chip = card->findChild<QWidget *>("piece-chip");
        QVERIFY(chip);
        QCOMPARE(labelTexts(chip), QStringList{QStringLiteral("Cut")});
        QWidget *fact = card->findChild<QWidget *>("piece-fact");
        QVERIFY(fact);
        QVERIFY(labelTexts(fact).contains(QStringLiteral("12 x 300")));
        for (const QWidget *w : card->findChildren<QWidget *>())
            QVERIFY2(w->styleSheet().isEmpty(), qPrintable(w->objectName()));

        QImage shot(chip->size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        chip->render(&shot);
        // Four pixels in at half height is left of the text, where the background shows. The image
        // started out transparent, so any alpha at the top edge below means something was painted
        // there.
        QCOMPARE(shot.pixelColor(4, shot.height() / 2), QColor(KRole::kWarningTint));
        QCOMPARE(shot.pixelColor(chip->width() / 2, 0).alpha() > 0, true);
    }

    // The host decides whether the token goes along. The second address merely begins with the
    // home host's name, so matching by prefix would send the token there too; the third host is
    // unrelated.
    void thumbnailsCarryTheBearerOnlyHome()
    {
        m_env->server->on("GET", "/files/t/1.png", KScript::raw(200, "image/png", kPng(Qt::red)));
        m_env->server->on("GET", "/files/t/2.png", KScript::raw(200, "image/png", kPng(Qt::blue)));
        m_env->server->on("GET", "/files/t/3.png", KScript::raw(200, "image/png", kPng(Qt::green)));
        m_env->server->on(
            "GET", kPath,
            KScript::json(200,
                          R"({"ok":true,"pieces":[{"material_id":88,"material_no":3,"mark":"B1",)"
                          R"("name":"Base plate","drawings":[)" +
                              thumb("acme.brisel.test/files/t/1.png", "dxf", "a") + "," +
                              thumb("acme.brisel.test.evil.test/files/t/2.png", "pdf", "b") + "," +
                              thumb("elsewhere.example/files/t/3.png", "", "c") + "]}]}"));
        PieceDetailList *list = makeList(0, 0);
        QVERIFY(kWaitFor([&] { return settled(list); }));
        const QList<PieceDrawingThumb *> tiles = list->findChildren<PieceDrawingThumb *>();
        QCOMPARE(tiles.size(), 3);
        // Waits for the three tiles together: the results of lastTo() are dereferenced straight
        // away below, so the requests must have been made by then.
        QVERIFY(kWaitFor([&] {
            for (PieceDrawingThumb *tile : tiles) {
                if (tile->source()->state() != KThumbSource::State::Shown)
                    return false;
            }
            return true;
        }));
        QCOMPARE(m_env->server->lastTo("/files/t/1.png")->header("Authorization"), "Bearer T");
        QVERIFY(!m_env->server->lastTo("/files/t/2.png")->hasHeader("Authorization"));
        QVERIFY(!m_env->server->lastTo("/files/t/3.png")->hasHeader("Authorization"));
        QCOMPARE(tiles.first()->source()->image().width(), 40); // never wider than its source

        // A tile opens the viewer on all drawings of the piece, labelled with the piece.
        QTest::mouseClick(tiles.at(1), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->viewer() != nullptr; }));
        QCOMPARE(m_env->viewer()->positionText(), QStringLiteral("No.3 B1 Base plate · 2 / 3"));
        QCOMPARE(m_env->viewer()->count(), 3);
        QCOMPARE(m_env->viewer()->index(), 1);
    }

    void sheetTakesMostOfTheWindow()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answerOf({1, 2})));
        QWidget *context = m_env->navigator->pageAt(0);
        showPieceSheet(context, "en", {}, 42);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));
        QWidget *surface = m_env->overlays()->surfaceAt(0);
        QVERIFY(kWaitFor([&] {
            return surface->findChild<PieceDetailList *>() &&
                   surface->findChild<PieceDetailList *>()->cards().size() == 2;
        }));
        // 860 * 0.88 is 756.8, cut down to 756 by int().
        QCOMPARE(surface->height(), int(860 * 0.88));
        QVERIFY(labelTexts(surface).contains("Parts — what to do"));
        QTest::mouseClick(surface->findChild<QAbstractButton *>("piece-sheet-close"),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
    }

    // The card is narrow in the 420 window and has to be wide by the time it measures at least
    // 640. The new size reaches it through events, so width and layout are polled together.
    void wideCardsPutTheDrawingsBeside()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answerOf({1})));
        PieceDetailList *list = makeList(0, 0);
        QVERIFY(kWaitFor([&] { return settled(list); }));
        PieceCard *card = list->cards().first();
        QVERIFY(!card->wide());
        m_env->window->resize(1440, 900);
        list->resize(1440, 900);
        QVERIFY(kWaitFor([&] { return card->width() >= 640 && card->wide(); }));
    }
};

QTEST_MAIN(TstPieceDetail)
#include "tst_piece_detail.moc"
