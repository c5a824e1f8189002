/*
 * Drives a report's reply card as real widgets: the card with its versions and gallery, the
 * confirm and reopen actions, and the dialog for a refused action. A test turns JSON text into the
 * model, places the widget in the window of WorkOrderTestEnv, then finds parts by object name to
 * click or read them. Some tests call the plain helpers beside the widgets instead, for viewer
 * items, leftover attachments, authors and list pictures. init() builds a new environment for each
 * test and cleanup() drops it.
 */
#include "../work_orders/wo_test_env.h"

#include "l10n/s.h"
#include "screens/reports/model/report_panel_page.h"
#include "screens/reports/report_card_actions.h"
#include "screens/reports/report_reply_card.h"
#include "ui/image/image.h"
#include "ui/kit/tappable.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The text must be a valid JSON object, because the parse result is used without a check.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

ReportCardMedia media(const QByteArray &json)
{
    return ReportCardMedia::fromJson(obj(json));
}

// A card with tabs pt and ja; ja carries its own headings.
kjson::Object twoTabs(const QByteArray &defaultLang)
{
    // The blanks around pt are deliberate input: the tests look for rcard-tab-pt, so the code has
    // to be trimmed when read. defaultLang is pasted in without escaping, so pass plain codes
    // only.
    return obj(
        R"({"default_lang":")" + defaultLang +
        R"(","state":"done","tabs":[)"
        R"({"lang":" pt ","label":"Português","summary":"Resumo aqui","changes":"one"},)"
        R"({"lang":"ja","summary":"概要です","auto_translated":true,"labels":{"summary":"概要"}}]})");
}

// Collects label texts in the order findChildren gives them, so a comparison checks both content
// and order. Hidden labels are included, which means a label left over from an earlier version
// would show up as an extra entry.
QStringList texts(const QWidget *root, const QString &name)
{
    QStringList out;
    for (const QLabel *l : root->findChildren<QLabel *>(name))
        out << l->text();
    return out;
}

// Renders a card with the given state colour and returns the top left 40 by 20 piece of its
// header, so that two spellings of a colour can be compared as pictures. The events are drained
// before the grab so that the header has its layout. The view is deleted so that repeated calls do
// not pile up cards in the window.
QImage stateHeader(WorkOrderTestEnv &env, const QString &color)
{
    kjson::Object card = obj(R"({"state":"x","tabs":[{"lang":"en"}]})");
    // Setting the member on the parsed object lets a test pass any text, even an empty one,
    // without escaping it for JSON.
    card["state_color"] = kjson::jstr(color);
    auto *view = new ReportReplyCard(ReportCard::fromJson(card), "en");
    env.place(view);
    kDrainEvents();
    QWidget *header = view->findChild<QWidget *>("rcard-state");
    const QImage image = header->grab(QRect(0, 0, 40, 20)).toImage();
    delete view;
    return image;
}

} // namespace

class TstReportCard : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WorkOrderTestEnv> m_env;

private Q_SLOTS:
    void init() { m_env = std::make_unique<WorkOrderTestEnv>(QSize(900, 900)); }
    void cleanup()
    {
        // The handler is static and outlives the card. The one set in gallery() captures locals of
        // that test by reference, so it must be gone before another test can trigger it.
        ReportReplyCard::setOpenMedia({});
        m_env.reset();
    }

    // Follows the choice of version through its whole order: the card's default, a click, a reload
    // with the same card, a reload that loses the chosen version, and a default that names no tab.
    void versions()
    {
        auto *card = new ReportReplyCard(ReportCard::fromJson(twoTabs("ja")), "pt");
        m_env->place(card);
        auto *ja = card->findChild<KTappable *>("rcard-tab-ja");
        auto *pt = card->findChild<KTappable *>("rcard-tab-pt");
        QVERIFY(ja && pt);
        // The card's default_lang wins over the pt handed to the constructor.
        QCOMPARE(card->tab(), QStringLiteral("ja"));
        QVERIFY(!ja->isTappable());
        QVERIFY(pt->isTappable());
        // The ja version has a summary but no changes, so there is one heading, and its text comes
        // from the version's own labels. The pt version has no labels and takes the program's
        // texts below.
        QCOMPARE(texts(card, "rcard-heading"), QStringList{"概要"});
        QVERIFY(card->findChild<QWidget *>("rcard-auto-translated"));

        pt->click();
        QCOMPARE(card->tab(), QStringLiteral("pt"));
        QCOMPARE(texts(card, "rcard-heading"),
                 (QStringList{S::tIn("pt", "rcard_summary"), S::tIn("pt", "rcard_changes")}));
        // "one" as a single text is one bullet.
        QCOMPARE(texts(card, "rcard-item"), QStringList{"one"});

        // Reloaded: the chosen version stays while it exists, else the default or the first.
        card->setCard(ReportCard::fromJson(twoTabs("ja")));
        // The reloaded card again names ja as its default, yet the clicked pt stays.
        QCOMPARE(card->tab(), QStringLiteral("pt"));
        card->selectTab("ja");
        card->setCard(ReportCard::fromJson(
            obj(R"({"default_lang":"ja","tabs":[{"lang":"pt"},{"lang":"en"}]})")));
        // Both the chosen version and the default are ja here, and the new card has no such tab,
        // so the first tab is taken.
        QCOMPARE(card->tab(), QStringLiteral("pt"));

        auto *unknown = new ReportReplyCard(ReportCard::fromJson(twoTabs("xx")), "en");
        // No tab matches xx, so the first one is shown. The en passed to the constructor matches
        // no tab either and plays no part.
        QCOMPARE(unknown->tab(), QStringLiteral("pt"));
        delete unknown;

        auto *single = new ReportReplyCard(
            ReportCard::fromJson(obj(R"({"tabs":[{"lang":"en","changes":["a"," ",null,3]}]})")),
            "en");
        // A single version needs no tab bar. Of the four list entries the blank and the null are
        // dropped and the number 3 becomes text, which leaves two bullets.
        QVERIFY(!single->findChild<QWidget *>("rcard-tabs"));
        QCOMPARE(texts(single, "rcard-item"), (QStringList{"a", "3"}));
        delete single;
    }

    void stateColours()
    {
        // This picture is the reference: other spellings of the same colour have to produce the
        // same pixels, text included.
        const QImage plain = stateHeader(*m_env, "1E5DC8");
        QCOMPARE(plain.pixelColor(1, 10), QColor(0x1E, 0x5D, 0xC8));
        QCOMPARE(stateHeader(*m_env, "#1E5DC8"), plain);
        // With eight digits the first two are the alpha, so FF1E5DC8 is the same opaque colour.
        // The blanks around it are ignored.
        QCOMPARE(stateHeader(*m_env, " FF1E5DC8 "), plain);
        const QColor muted(0x64, 0x74, 0x8B);
        // The three-digit short form and a ten-digit text count as unreadable, just like letters
        // that are not hex, and give the muted colour.
        for (const QString &bad : {QStringLiteral("zz"), QStringLiteral("#0a0"),
                                   QStringLiteral("1E5DC8FF00"), QString()})
            QCOMPARE(stateHeader(*m_env, bad).pixelColor(1, 10), muted);
        // The alpha comes from the leading 80. The fallback black is opaque, so a refused text
        // would give 255 here instead.
        QCOMPARE(rcard::hexColor("801E5DC8", Qt::black).alpha(), 0x80);
    }

    void gallery()
    {
        // 560 is the first width with four columns, and 559 still has three. A width of 299 has
        // two.
        QCOMPARE(ReportReplyCard::galleryColumns(559), 3);
        QCOMPARE(ReportReplyCard::galleryColumns(560), 4);
        QCOMPARE(ReportReplyCard::galleryColumns(299), 2);
        const kjson::Object card =
            obj(R"({"default_lang":"en","tabs":[{"lang":"en"},{"lang":"pt"}],"media":[)"
                R"({"url":"/uploads/a.png","caption":"Before","attachment_id":9},)"
                R"({"url":"/uploads/b.png","captions":{"pt":"Depois"}},)"
                R"({"url":"  "},{"url":"/uploads/c.png"},{"url":"/v.mp4","kind":"video"}]})");
        auto *view = new ReportReplyCard(ReportCard::fromJson(card), "en");
        m_env->place(view);
        QWidget *gallery = view->findChild<QWidget *>("rcard-gallery");
        QVERIFY(gallery);
        QVERIFY(view->findChild<QWidget *>("rcard-media-9"));
        QVERIFY(view->findChild<QWidget *>("rcard-media-1"));
        // A tile is named after its attachment id, or without one after its position among the
        // shown pictures. The entry with the blank url is left out before counting, so c.png
        // becomes 2 and the video 3.
        const QList<QWidget *> tiles = {view->findChild<QWidget *>("rcard-media-9"),
                                        view->findChild<QWidget *>("rcard-media-1"),
                                        view->findChild<QWidget *>("rcard-media-2"),
                                        view->findChild<QWidget *>("rcard-media-3")};
        // At 559 there are three columns with two gaps of 8, so a tile is (559 - 16) / 3 = 181
        // wide and the fourth tile wraps to a second row. One pixel more puts all four on one row.
        gallery->resize(559, gallery->height());
        QCOMPARE(tiles[2]->y(), tiles[0]->y());
        QVERIFY(tiles[3]->y() > tiles[0]->y());
        QCOMPARE(tiles[0]->width(), (559 - 2 * 8) / 3);
        // The least height is a share of the width: 181 * 0.72 is 130.32, cut to 130.
        QCOMPARE(tiles[0]->height() >= int(tiles[0]->width() * 0.72), true);
        gallery->resize(560, gallery->height());
        QCOMPARE(tiles[3]->y(), tiles[0]->y());

        // The plain caption belongs to the default version only.
        QCOMPARE(texts(view, "rcard-media-caption"), QStringList{"Before"});
        view->selectTab("pt");
        QCOMPARE(texts(view, "rcard-media-caption"), QStringList{"Depois"});

        QList<int> opened;
        // The handler receives the whole list of shown items and the tapped position in it. The
        // size of 4 confirms that the blank entry is not passed on, so the index fits the list.
        ReportReplyCard::setOpenMedia([&](QWidget *, QList<ReportCardMedia> media, int index) {
            QCOMPARE(media.size(), 4);
            opened << index;
        });
        view->findChild<QAbstractButton *>("rcard-media-3")->click();
        QCOMPARE(opened, QList<int>{3});
    }

    void viewerItems()
    {
        // Without a name the item is called image.png or video.mp4 after its kind. The name "shot"
        // has no extension and gets .png, while clip.mov keeps its own. In "a.b c" the part after
        // the dot contains a blank, so it does not count as an extension and .png is added.
        const QList<KViewerItem> items =
            reportCardViewerItems({media(R"({"url":"/a"})"), media(R"({"url":"/b","name":"shot"})"),
                                   media(R"({"url":"/c","kind":"video"})"),
                                   media(R"({"url":"/d","name":"clip.mov","kind":"video"})"),
                                   media(R"({"url":"/e","name":"a.b c"})")});
        QStringList names;
        for (const KViewerItem &item : items)
            names << item.name();
        QCOMPARE(names,
                 (QStringList{"image.png", "shot.png", "video.mp4", "clip.mov", "a.b c.png"}));
        const KViewerPlan plan = kAwait(items[1].plan());
        // The kind is optional. Falling back to other makes a missing kind fail the comparison
        // instead of reading an empty value.
        QCOMPARE(plan.kind.value_or(KFileKind::other), KFileKind::image);
        // The relative address /b is completed with the workspace's host and tenant, and the
        // bearer token travels in the headers, not in the address.
        QCOMPARE(plan.imageUrl, QStringLiteral("https://acme.brisel.test/b?tenant=acme"));
        QCOMPARE(plan.headers, (KMediaHeaders{{"Authorization", "Bearer T"}}));
        QCOMPARE(kAwait(items[2].plan()).kind.value_or(KFileKind::other), KFileKind::video);
    }

    // One picture lies on the workspace's own host and one on another host. The token may go out
    // with the first request only, since any other host would otherwise receive the session's
    // credentials.
    void picturesCarryTheBearerOnlyHome()
    {
        m_env->server->on("GET", "/uploads/own.png", KScript::raw(200, "image/png", kPng(Qt::red)));
        m_env->server->on("GET", "/x.png", KScript::raw(200, "image/png", kPng(Qt::blue)));
        const kjson::Object card =
            obj(R"({"tabs":[{"lang":"en"}],"media":[{"url":"/uploads/own.png"},)"
                R"({"url":"https:\/\/elsewhere.example\/x.png"}]})");
        auto *view = new ReportReplyCard(ReportCard::fromJson(card), "en");
        m_env->place(view);
        const QList<KImage *> pictures = view->findChildren<KImage *>();
        QCOMPARE(pictures.size(), 2);
        // Shown and Failed both end the loading. The picture from the other host may end either
        // way; the test only needs both to be finished before it looks at the requests.
        QVERIFY(kWaitFor([&] {
            return std::all_of(pictures.cbegin(), pictures.cend(), [](const KImage *i) {
                return i->state() == KImage::State::Shown || i->state() == KImage::State::Failed;
            });
        }));
        QCOMPARE(pictures[0]->state(), KImage::State::Shown);
        QCOMPARE(m_env->server->lastTo("/uploads/own.png")->header("authorization"),
                 QByteArray("Bearer T"));
        for (const auto &r : m_env->server->requestsTo("/x.png"))
            QVERIFY(r.header("authorization").isEmpty());
    }

    void otherAttachments()
    {
        const kjson::Object message = obj(
            R"({"attachments":[{"id":9},{"name":"no id"},{"id":"10"},5],)"
            R"("card":{"tabs":[{"lang":"en"}],"media":[{"attachment_id":9},{"attachment_id":0},{"attachment_id":-1}]}})");
        // The gallery already shows attachment 9, so it leaves the list. The entry without an id
        // can match nothing and stays, "10" is read as the number 10 and stays, and the bare 5 is
        // no map and is dropped.
        const QList<kjson::Object> others = reportCardOtherAttachments(message);
        QCOMPARE(others.size(), 2);
        QCOMPARE(kjson::str(others[0], "name"), QStringLiteral("no id"));
        QCOMPARE(kjson::integer(others[1], "id"), 10);
        QCOMPARE(ReportCard().mediaIds(), QSet<qint64>());
        // Without tabs there is no card, and every attachment stays.
        QVERIFY(!reportCardOf(obj(R"({"card":{"tabs":[]},"attachments":[{"id":9}]})")));
        QCOMPARE(
            reportCardOtherAttachments(
                obj(R"({"card":{"tabs":"x","media":[{"attachment_id":9}]},"attachments":[{"id":9}]})"))
                .size(),
            1);
    }

    void technicalNote()
    {
        kjson::Object card = obj(R"({"tabs":[{"lang":"en","undo":"Ask support"}]})");
        QString longText;
        // Eighty lines need far more than 320 pixels, so the height check below tests the limit
        // and not just a short text.
        for (int i = 0; i < 80; ++i)
            longText += QStringLiteral("line %1\n").arg(i);
        card["technical"] = kjson::jstr(longText);
        auto *view = new ReportReplyCard(ReportCard::fromJson(card), "en");
        m_env->place(view);
        // The body does not exist until the toggle is clicked, so a long log costs no text widget
        // while it is folded.
        QVERIFY(!view->findChild<QPlainTextEdit *>("rcard-technical-body"));
        view->findChild<QAbstractButton *>("rcard-technical-toggle")->click();
        auto *body = view->findChild<QPlainTextEdit *>("rcard-technical-body");
        QVERIFY(body && body->isReadOnly());
        QVERIFY(body->height() <= 320);
        // QFont tells what was asked for and QFontInfo what the system found for it. Either one
        // being fixed pitch is enough, because the fonts installed differ between machines.
        QVERIFY(body->font().fixedPitch() || QFontInfo(body->font()).fixedPitch());
        QVERIFY(!view->findChild<QLabel *>("rcard-item"));
        view->findChild<QAbstractButton *>("rcard-undo-toggle")->click();
        QVERIFY(view->undoOpen());
    }

    void reopenNote()
    {
        QStringList sent;
        bool answer = false;
        auto *actions =
            new ReportCardActions("en", false, {}, [&](QString note) -> QCoro::Task<bool> {
                // The flag answer is captured by reference and read when the note is sent, so the
                // test can switch from a failed to a successful send between two clicks.
                sent << note;
                co_return answer;
            });
        m_env->place(actions);
        QVERIFY(!actions->findChild<QAbstractButton *>("rcard-confirm"));
        auto *send = actions->findChild<QAbstractButton *>("rcard-reopen-send");
        auto *field = actions->noteField();
        // A note of blanks is refused before the callback runs, so nothing is added to sent.
        field->setPlainText("   ");
        send->click();
        QCOMPARE(actions->error(), QStringLiteral("Write what is still missing."));
        QVERIFY(sent.isEmpty());
        // The first key typed clears the error; the user does not have to send again to get rid of
        // it.
        QTest::keyClick(field, Qt::Key_A);
        QVERIFY(actions->error().isEmpty());

        field->setPlainText("  Still broken ");
        send->click();
        QVERIFY(kWaitFor([&] { return sent.size() == 1; }));
        // The callback gets the trimmed note, but after the answer false the field keeps the text
        // exactly as typed, so the user can try again.
        QCOMPARE(sent.first(), QStringLiteral("Still broken"));
        QCOMPARE(field->toPlainText(), QStringLiteral("  Still broken "));
        answer = true;
        send->click();
        // Only the answer true empties the field.
        QVERIFY(kWaitFor([&] { return field->toPlainText().isEmpty(); }));

        // The note keeps 500 characters and never half a surrogate pair.
        field->setPlainText(QString(499, 'x') + QStringLiteral("😀"));
        // The emoji takes two UTF-16 units, so the text has 499 + 2 = 501. A cut at 500 would
        // split the pair, so the whole emoji goes and 499 characters remain.
        QCOMPARE(field->toPlainText(), QString(499, 'x'));
        field->setPlainText(QString(600, 'y'));
        QCOMPARE(field->toPlainText().size(), 500);
    }

    void busy()
    {
        int confirmed = 0;
        // The second argument starts the actions busy: both buttons are off, but the note field
        // still takes typing, so a draft can be written meanwhile.
        auto *actions = new ReportCardActions(
            "en", true, [&] { ++confirmed; }, [](QString) -> QCoro::Task<bool> { co_return true; });
        m_env->place(actions);
        auto *confirm = actions->findChild<QAbstractButton *>("rcard-confirm");
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!actions->findChild<QAbstractButton *>("rcard-reopen-send")->isEnabled());
        actions->noteField()->setFocus();
        QTest::keyClicks(actions->noteField(), "ok");
        QCOMPARE(actions->noteField()->toPlainText(), QStringLiteral("ok"));
        actions->setBusy(false);
        confirm->click();
        QCOMPARE(confirmed, 1);
    }

    void refusal()
    {
        ReportActionResult offline = ReportActionResult::offlineResult();
        // An offline result has a fixed text of its own, so this message must not appear.
        offline.message = "ignored";
        // The task ends when the dialog is closed. It is kept and awaited after the click, because
        // awaiting it here would wait for a button nobody presses.
        auto pending = showReportActionRefusal(m_env->navigator, offline, "en");
        QVERIFY(
            kWaitFor([&] { return m_env->window->findChild<QLabel *>("rcard-refusal-reason"); }));
        QCOMPARE(m_env->window->findChild<QLabel *>("rcard-refusal-reason")->text(),
                 QStringLiteral("No connection to the server. Check the internet and try again."));
        QVERIFY(m_env->window->findChild<QLabel *>("rcard-refusal-hint"));
        QVERIFY(m_env->window->findChild<QWidget *>("rcard-refusal"));
        m_env->window->findChild<QAbstractButton *>("rcard-refusal-ok")->click();
        kAwait(std::move(pending));
        QCOMPARE(m_env->overlays()->count(), 0);

        // A result without a message gets no reason line, not an empty one. The button text
        // follows the language passed in.
        ReportActionResult quiet;
        auto second = showReportActionRefusal(m_env->navigator, quiet, "zh");
        QVERIFY(kWaitFor(
            [&] { return m_env->window->findChild<QAbstractButton *>("rcard-refusal-ok"); }));
        QVERIFY(!m_env->window->findChild<QLabel *>("rcard-refusal-reason"));
        auto *ok = m_env->window->findChild<QAbstractButton *>("rcard-refusal-ok");
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        ok->click();
        kAwait(std::move(second));
    }

    void authorKinds_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<qint64>("myUid");
        QTest::addColumn<int>("kind");
        const int mine = int(ReportAuthorKind::mine), pellix = int(ReportAuthorKind::pellix),
                  agent = int(ReportAuthorKind::agent), person = int(ReportAuthorKind::person);
        // The rows fix the order of the rules: a true is_mine comes before the persona id, which
        // would give pellix on its own, as a later row shows.
        QTest::newRow("is_mine beats 43")
            << QByteArray(R"({"is_mine":true,"user_id":43})") << qint64(0) << mine;
        QTest::newRow("my id") << QByteArray(R"({"user_id":"12"})") << qint64(12) << mine;
        // A myUid of 0 stands for no known user, so two zeros must not count as a match.
        QTest::newRow("no id of mine") << QByteArray(R"({"user_id":0})") << qint64(0) << person;
        QTest::newRow("persona id") << QByteArray(R"({"user_id":43})") << qint64(12) << pellix;
        QTest::newRow("persona name")
            << QByteArray(R"({"user_name":" Pellix "})") << qint64(12) << pellix;
        // Only a real true counts for is_mine. The id 5 is neither the reader's 12 nor a listed
        // agent, so a person is left.
        QTest::newRow("is_mine as text")
            << QByteArray(R"({"is_mine":"true","user_id":5})") << qint64(12) << person;
        QTest::newRow("BOT") << QByteArray(R"({"author_kind":"BOT"})") << qint64(12) << agent;
        // Nothing in this message marks an agent; 88 is one only through the group's member list
        // in the test function below.
        QTest::newRow("group agent") << QByteArray(R"({"user_id":88})") << qint64(12) << agent;
        QTest::newRow("is_bot") << QByteArray(R"({"is_bot":true,"user_id":5})") << qint64(12)
                                << agent;
    }
    void authorKinds()
    {
        QFETCH(QByteArray, message);
        QFETCH(qint64, myUid);
        // Only the first member yields an id. "Agent" with a capital is not taken here, unlike the
        // author_kind "BOT" above, the third member has no uid, and the text is no member at all.
        const kjson::Object group = obj(
            R"({"members":[{"kind":"agent","uid":88},{"kind":"Agent","uid":89},{"kind":"agent"},"x"]})");
        const QSet<qint64> agents = ReportPanelGroup::fromJson(group).agentUids();
        QCOMPARE(agents, QSet<qint64>{88});
        // QTEST compares the value with the column named kind of the current row.
        QTEST(int(ReportPanelMessage::fromJson(obj(message)).author(agents, myUid)), "kind");
    }

    void listThumb()
    {
        // The relative thumb_url is passed over in favour of the absolute photo_url, whose blanks
        // are trimmed.
        QCOMPARE(reportListThumb(
                     obj(R"({"thumb_url":"/rel.png","photo_url":" https:\/\/a.test\/p.png "})")),
                 QStringLiteral("https://a.test/p.png"));
        // An address that starts with HTTP in capitals is not taken and null is no text, so no
        // picture is left.
        QCOMPARE(reportListThumb(obj(R"({"thumbnail":"HTTP:\/\/x","image_url":null})")), QString());
    }
};

QTEST_MAIN(TstReportCard)
#include "tst_report_card.moc"
