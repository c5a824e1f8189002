/*
 * Tests the message thread block: which side a bubble takes, how wide and high it gets, which of
 * its parts appear, and how attachments pass their action to the owner. Most tests show a thread
 * in a window through Shown, then read the labels, text views and geometry of its bubbles. Clicked
 * attachments end up in the actions list, and while the view is busy that list must not grow. JSON
 * written in the tests covers the odd values, while the fixture gives a thread of four messages.
 */
#include "../kit/kit_test_util.h"
#include "test_support.h"

#include "core/json.h"
#include "ui/blocks/page_correspondence.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

kjson::Object parsed(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

kjson::Object fixture()
{
    return kFixtureJson(QStringLiteral("blocks/correspondence.json")).as_object();
}

/// A thread in a window of the given width, and every action it handed to its owner.
struct Shown {
    QWidget window;
    KPageCorrespondence *view;
    QList<kjson::Object> actions;

    // The busy flag goes straight to the constructor, so a test can begin in the busy state
    // without a call to setBusy.
    explicit Shown(kjson::Object block, int width = 800, bool busy = false)
    {
        view = new KPageCorrespondence(
            std::move(block),
            [this](kjson::Object action) {
                actions.append(std::move(action));
                return done();
            },
            busy);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        // Takes the spare height, so the view keeps the height it asks for at its width;
        // heightFollowsWidth compares the two.
        layout->addStretch(1);
        kShowAt(&window, width, 900);
    }
    static QCoro::Task<void> done() { co_return; }
};

QString longBody()
{
    // 1600 characters, far too long for one line at the widths tested, so the bubble is pushed to
    // its largest width.
    return QStringLiteral("palavra ").repeated(200);
}

} // namespace

class TstPageCorrespondence : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A missing, empty or non-text empty_text gives the dash. An items value that is not a list,
    // or a list without objects, counts as a thread without messages.
    void withoutMessagesTheEmptyText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("no items") << QByteArray("{}") << "—";
        QTest::newRow("own text") << QByteArray("{\"empty_text\":\"Sem mensagens\"}")
                                  << "Sem mensagens";
        QTest::newRow("empty text") << QByteArray("{\"empty_text\":\"\"}") << "—";
        QTest::newRow("not a text") << QByteArray("{\"empty_text\":5}") << "—";
        QTest::newRow("items not a list")
            << QByteArray("{\"items\":{\"body\":\"x\"},\"empty_text\":\"Nada\"}") << "Nada";
        QTest::newRow("no objects") << QByteArray("{\"items\":[1,\"x\",null]}") << "—";
    }
    void withoutMessagesTheEmptyText()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        Shown shown(kjson::parse(json)->as_object());
        QVERIFY(shown.view->bubbles().isEmpty());
        QVERIFY(shown.view->emptyLabel());
        QCOMPARE(shown.view->emptyLabel()->text(), text);
        QCOMPARE(shown.view->emptyLabel()->textFormat(), Qt::PlainText);
    }

    // Just the exact text admin puts a bubble on the own side; Admin, a missing value and a number
    // all fall to the other.
    void sidesByAuthor()
    {
        Shown shown(parsed("{\"items\":[{\"author_type\":\"admin\",\"body\":\"a\"},"
                           "{\"author_type\":\"Admin\",\"body\":\"b\"},{\"body\":\"c\"},"
                           "{\"author_type\":5,\"body\":\"d\"}]}"),
                    800);
        const QList<KCorrespondenceBubble *> bubbles = shown.view->bubbles();
        QCOMPARE(bubbles.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(bubbles.at(i)->objectName(),
                     QStringLiteral("correspondence-message-%1").arg(i));
        QVERIFY(bubbles.at(0)->isOwn());
        // The right edge of a QRect is the last pixel inside, so width minus one means the bubble
        // touches the edge of the view.
        QCOMPARE(bubbles.at(0)->geometry().right(), shown.view->width() - 1);
        for (int i = 1; i < 4; ++i) {
            QVERIFY(!bubbles.at(i)->isOwn());
            QCOMPARE(bubbles.at(i)->x(), 0);
        }
        // Stacked in order, 10 apart.
        QCOMPARE(bubbles.at(1)->y(), bubbles.at(0)->geometry().bottom() + 1 + 10);
    }

    void bubbleWidthFollowsTheBlockWidth()
    {
        // The share changes at 576 px: 576 × 0.78 = 449.28, while one pixel less gives 575 × 0.92
        // = 529, so the narrower block has the wider bubble.
        QCOMPARE(KPageCorrespondence::maxBubbleWidth(576), 449.28);
        QCOMPARE(KPageCorrespondence::maxBubbleWidth(575), 529.0);
        for (int width : {576, 575}) {
            kjson::Object block;
            kjson::Array items;
            kjson::Object message;
            message["body"] = kjson::jstr(longBody());
            items.push_back(message);
            kjson::Object shortOne;
            shortOne["body"] = "Ok";
            items.push_back(shortOne);
            block["items"] = items;
            Shown shown(block, width);
            QCOMPARE(shown.view->width(), width);
            const QList<KCorrespondenceBubble *> bubbles = shown.view->bubbles();
            // Widget widths are whole pixels, so the cast drops the fraction: 449.28 becomes 449.
            QCOMPARE(bubbles.at(0)->width(), int(KPageCorrespondence::maxBubbleWidth(width)));
            QVERIFY(bubbles.at(1)->width() < 120); // as wide as its content
            QVERIFY(bubbles.at(0)->height() > 100);
        }
    }

    void partsShowOnlyWhenNotEmpty()
    {
        Shown shown(parsed("{\"items\":[{\"time\":\"09:12\"},{},{\"sender\":\"Rita\",\"time\":"
                           "\"\",\"subject\":7}]}"));
        const QList<KCorrespondenceBubble *> bubbles = shown.view->bubbles();
        KCorrespondenceBubble *timeOnly = bubbles.at(0);
        QVERIFY(timeOnly->header());
        QVERIFY(!timeOnly->senderLabel());
        QCOMPARE(timeOnly->timeLabel()->text(), QStringLiteral("09:12"));
        QVERIFY(!timeOnly->subject());
        QVERIFY(!timeOnly->body());

        KCorrespondenceBubble *bare = bubbles.at(1);
        QVERIFY(!bare->header());
        // With no parts to show, just the padding above and below remains.
        QCOMPARE(bare->height(), 2 * KCorrespondenceBubble::kPadding);

        KCorrespondenceBubble *senderOnly = bubbles.at(2);
        QCOMPARE(senderOnly->senderLabel()->text(), QStringLiteral("Rita"));
        QVERIFY(!senderOnly->timeLabel());
        QVERIFY(!senderOnly->subject()); // a number is not a text
    }

    void textsArePlainAndSelectable()
    {
        Shown shown(parsed("{\"items\":[{\"sender\":\"<b>Rita</b>\",\"subject\":\"<i>Re</i>\","
                           "\"body\":\"linha 1\\n<a href=x>linha 2</a>\"}]}"));
        KCorrespondenceBubble *bubble = shown.view->bubbles().first();
        QCOMPARE(bubble->senderLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(bubble->senderLabel()->text(), QStringLiteral("<b>Rita</b>"));
        QCOMPARE(bubble->subject()->toPlainText(), QStringLiteral("<i>Re</i>"));
        QCOMPARE(bubble->body()->toPlainText(), QStringLiteral("linha 1\n<a href=x>linha 2</a>"));
        QVERIFY(bubble->body()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QVERIFY(bubble->subject()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QVERIFY(bubble->body()->isReadOnly());
        // Body: 14 px at 150 % line height, on every line.
        QCOMPARE(bubble->body()->font().pixelSize(), KTheme::px(14));
        // The line break in the message starts a second text block, and block formats apply one by
        // one, so a format set on the first alone would fail here.
        for (QTextBlock block = bubble->body()->document()->begin(); block.isValid();
             block = block.next()) {
            QCOMPARE(block.blockFormat().lineHeight(), 150.0);
            QCOMPARE(block.blockFormat().lineHeightType(),
                     int(QTextBlockFormat::ProportionalHeight));
        }
        QCOMPARE(bubble->subject()->font().weight(), QFont::DemiBold);
    }

    void attachments()
    {
        // Of the seven entries three are dropped: one without a label, one with a number as label
        // and one that is no object. An empty or non-object action leaves plain text, and an
        // action with content makes a button.
        Shown shown(parsed(
            "{\"items\":[{\"attachments\":[{\"label\":\"notes.xlsx\",\"action\":{}},"
            "{\"label\":\"fatura.pdf\",\"action\":{\"kind\":\"download\",\"url\":\"/f.pdf\","
            "\"filename\":\"fatura.pdf\"}},{\"action\":{\"kind\":\"download\"}},"
            "{\"label\":5,\"action\":{\"kind\":\"x\"}},{\"label\":\"raw\",\"action\":\"x\"},"
            "\"not an object\",{\"label\":\"<b>tip</b>\",\"action\":{\"kind\":\"web\"}}]}]}"));
        KCorrespondenceBubble *bubble = shown.view->bubbles().first();
        const QList<QLabel *> plain = bubble->attachmentTexts();
        QCOMPARE(plain.size(), 2);
        QCOMPARE(plain.at(0)->text(), QStringLiteral("notes.xlsx"));
        QCOMPARE(plain.at(1)->text(), QStringLiteral("raw"));
        QCOMPARE(plain.at(0)->textFormat(), Qt::PlainText);
        const QList<KCorrespondenceAttachment *> buttons = bubble->attachmentButtons();
        QCOMPARE(buttons.size(), 2);
        // The last number counts buttons, not list entries: fatura.pdf is second in the list yet
        // ends in 0.
        QCOMPARE(buttons.at(0)->objectName(), QStringLiteral("correspondence-attachment-0-0"));
        QCOMPARE(buttons.at(0)->text(), QStringLiteral("fatura.pdf"));
        QVERIFY(buttons.at(0)->width() >= 44);
        QVERIFY(buttons.at(0)->height() >= 44);
        // Qt shows a tooltip that looks like HTML as rich text, so the label is escaped to appear
        // literally.
        QCOMPARE(buttons.at(1)->toolTip(), QStringLiteral("&lt;b&gt;tip&lt;/b&gt;"));

        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        kDrainEvents();
        QCOMPARE(shown.actions.size(), 1);
        QCOMPARE(shown.actions.first(),
                 *kjson::obj(kjson::at(parsed("{\"a\":{\"kind\":\"download\",\"url\":"
                                              "\"/f.pdf\",\"filename\":\"fatura.pdf\"}}"),
                                       "a")));

        // The same button pointers are used across both calls, so setBusy has to switch the
        // buttons in place and not rebuild them.
        shown.view->setBusy(true);
        QVERIFY(!buttons.at(0)->isEnabled());
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        // Draining lets a delivery that was merely queued show up before the list is counted.
        kDrainEvents();
        QCOMPARE(shown.actions.size(), 1);
        shown.view->setBusy(false);
        QVERIFY(buttons.at(0)->isEnabled());
    }

    void busyFromTheStart()
    {
        Shown shown(fixture(), 800, true);
        QCOMPARE(shown.view->bubbles().size(), 4);
        // The second fixture message has one button, which has to be disabled before any call to
        // setBusy.
        const QList<KCorrespondenceAttachment *> buttons =
            shown.view->bubbles().at(1)->attachmentButtons();
        QCOMPARE(buttons.size(), 1);
        QVERIFY(!buttons.first()->isEnabled());
        QCOMPARE(shown.view->bubbles().at(0)->attachmentTexts().size(), 1);
        QVERIFY(shown.view->bubbles().at(1)->isOwn());
        QVERIFY(!shown.view->bubbles().at(0)->isOwn());
    }

    void heightFollowsWidth()
    {
        Shown shown(fixture(), 800);
        // At 360 px the texts wrap into more lines than at 1200, so the height must be larger.
        const int tall = shown.view->heightForWidth(360);
        const int wide = shown.view->heightForWidth(1200);
        QVERIFY(tall > wide);
        QCOMPARE(shown.view->height(), shown.view->heightForWidth(800));
    }
};

// Creates the application and runs the private slots; widgets need the application to exist first.
QTEST_MAIN(TstPageCorrespondence)
#include "tst_page_correspondence.moc"
