/*
 * Checks the mail list from its data to its pixels: the texts derived from a row, the grouping of
 * rows into conversations, the painted tile, the clicks that the view turns into signals, and the
 * fetching of sender photos. Each test creates its MailEnv first, so that it outlives the models,
 * views and caches built after it. Rows come from one small builder and are recognised by their
 * uid; the photo test alone scripts a reply on the environment's server.
 */
#include "mail_test_env.h"

#include "kits/mail/common_views.h"
#include "kits/mail/mail_list.h"
#include "kits/mail/mail_row_tile.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

using namespace mail_test;
using velmail::MailRow;

namespace {

// Fields not set here keep their defaults, among them the recipients, which matter for sent mail.
// An empty thread key means the row belongs to no conversation.
MailRow row(qint64 uid, const QString &thread = {}, bool unread = false, bool attach = false,
            bool flagged = false)
{
    MailRow out;
    out.uid = uid;
    out.threadKey = thread;
    out.subject = QStringLiteral("Assunto %1").arg(uid);
    out.fromName = QStringLiteral("Carlos Nakamura");
    out.fromAddr = QStringLiteral("carlos.nakamura@velmar.test");
    out.unread = unread;
    out.hasAttachments = attach;
    out.flagged = flagged;
    return out;
}

// Gives one uid per conversation in list order, so a single comparison checks both the grouping
// and the sorting.
QList<qint64> heads(const QList<velmail::MailThread> &threads)
{
    QList<qint64> out;
    for (const velmail::MailThread &thread : threads)
        out << thread.head().uid;
    return out;
}

} // namespace

class TestMailList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowTexts()
    {
        MailEnv env(false);
        MailRow draft = row(1);
        draft.toName = QStringLiteral("Rui Costa");
        draft.toAddr = QStringLiteral("rui@velmar.test");
        draft.toCount = 3;
        const velmail::MailRowTexts toThree = velmail::MailRowTexts::of(draft, "INBOX.Drafts");
        QVERIFY(toThree.sentSide);
        // The first of the three recipients is named, which leaves 3 − 1 = 2 for the suffix.
        QCOMPARE(toThree.firstLine(), QStringLiteral("To: Rui Costa +2"));
        QCOMPARE(toThree.avatarEmail, QStringLiteral("rui@velmar.test"));
        // The folder name is compared with regard to case: "INBOX.Sent" is on the sent side,
        // "INBOX.sent" is not.
        QVERIFY(!velmail::MailRowTexts::of(draft, "INBOX.sent").sentSide);
        QCOMPARE(velmail::MailRowTexts::of(draft, "INBOX").firstLine(),
                 QStringLiteral("Carlos Nakamura"));

        // With no recipient at all the line falls back to the sender, and with the name cleared to
        // the sender's address.
        MailRow nobody = row(2);
        nobody.fromName.clear();
        QCOMPARE(velmail::MailRowTexts::of(nobody, "INBOX.Sent").firstLine(),
                 QStringLiteral("To: carlos.nakamura@velmar.test"));

        MailRow forms = row(3);
        // The "via" suffix is split from the name, so the avatar is based on the person alone.
        forms.fromName = QStringLiteral("Ana Lima (via Forms)");
        const velmail::MailRowTexts via = velmail::MailRowTexts::of(forms, "INBOX");
        QCOMPARE(via.firstLine(), QStringLiteral("Ana Lima · via Forms"));
        QCOMPARE(via.avatarName, QStringLiteral("Ana Lima"));

        MailRow bare = row(4);
        bare.subject.clear();
        QCOMPARE(velmail::MailRowTexts::of(bare, "INBOX").secondLine(), QStringLiteral("—"));
        bare.snippet = QStringLiteral("até amanhã");
        // The first dash stands for the missing subject, the second separates it from the snippet.
        QCOMPARE(velmail::MailRowTexts::of(bare, "INBOX").secondLine(),
                 QStringLiteral("— — até amanhã"));
    }

    void conversationsFiltersAndSelection()
    {
        MailEnv env(false);
        velmail::MailListModel model;
        // Rows 10 and 8 share a key and form one conversation, headed by the row listed first.
        // Rows 7 and 6 both have an empty key and must not be joined, so five rows give four
        // conversations.
        model.setRows({row(10, "a"), row(9, "b", true), row(8, "a", false, true), row(7),
                       row(6, "", false, false, true)});
        QCOMPARE(heads(model.threads()), (QList<qint64>{10, 9, 7, 6}));
        QCOMPARE(model.threadAt(0).count(), 2);
        QCOMPARE(model.rowCount(), 4);
        // The attachment belongs to row 8, yet the filter returns head 10: it looks at the whole
        // conversation. "all" comes last so that the checks after the loop see the unfiltered
        // list.
        const QList<std::pair<QString, QList<qint64>>> filters = {
            {"unread", {9}}, {"attach", {10}}, {"star", {6}}, {"all", {10, 9, 7, 6}}};
        for (const auto &[filter, expected] : filters) {
            model.setFilter(filter);
            QCOMPARE(heads(model.visible()), expected);
            QCOMPARE(model.rowCount(), expected.size());
        }
        // New mail goes on top; a further page after.
        model.prependRows({row(11, "b")});
        model.appendRows({row(5, "a")});
        QCOMPARE(heads(model.threads()), (QList<qint64>{11, 10, 7, 6}));
        QCOMPARE(model.threadAt(1).count(), 3);

        QSignalSpy changed(&model, &velmail::MailListModel::selectionChanged);
        model.setSelected(10, true);
        // Selecting a uid that is already selected must not signal again: three calls, two
        // signals.
        model.setSelected(10, true);
        model.setSelected(7, true);
        QCOMPARE(model.selected(), (QSet<qint64>{10, 7}));
        QCOMPARE(changed.size(), 2);
        model.clearSelection();
        QVERIFY(model.selected().isEmpty());
    }

    void rowsPaintTheirState()
    {
        MailEnv env(false);
        const velmail::Tokens tokens = velmail::currentTokens();
        const QRect rect(0, 0, 420, velmail::MailRowTile::kHeight);
        const MailRow shown = row(1, {}, true, true, true);
        const auto paint = [&](velmail::MailRowState state) {
            QImage image(rect.size(), QImage::Format_ARGB32);
            // On a transparent ground a spot that the tile leaves unpainted cannot pass for one of
            // the theme colours.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            velmail::MailRowTile::paint(painter, rect, shown,
                                        velmail::MailRowTexts::of(shown, "INBOX"), state, tokens);
            return image;
        };
        // A point near the lower right corner, above the separator in the last pixel row, where
        // the tile's background shows.
        const QPoint ground(rect.width() - 3, rect.height() - 4);
        QCOMPARE(paint({}).pixelColor(ground), tokens.bg);
        velmail::MailRowState selected;
        selected.selected = true;
        const QImage picked = paint(selected);
        QCOMPARE(picked.pixelColor(ground), tokens.accentWeak);
        // The accent circle in place of the avatar.
        const QRect avatar = velmail::MailRowTile::avatarRect(rect);
        // At mid-height the circle spans the full width of its square, so a point 4 pixels in from
        // the left lies inside it.
        QCOMPARE(picked.pixelColor(avatar.left() + 4, avatar.center().y()), tokens.accent);
        velmail::MailRowState active;
        active.active = true;
        const QImage open = paint(active);
        // An open row has an accent strip at its left edge, besides its own background and the
        // separator line.
        QCOMPARE(open.pixelColor(1, rect.height() / 2), tokens.accent);
        QCOMPARE(open.pixelColor(ground), tokens.soft);
        QCOMPARE(open.pixelColor(10, rect.height() - 1), tokens.line);
    }

    void tapsOfTheList()
    {
        MailEnv env(false);
        velmail::MailListModel model;
        model.setRows({row(3), row(2), row(1)});
        velmail::MailListView view(&model);
        view.resize(420, 400);
        view.show();
        // The clicks below depend on the row geometry, so the view has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy tapped(&view, &velmail::MailListView::rowTapped);
        QSignalSpy toggled(&view, &velmail::MailListView::rowToggled);
        QSignalSpy held(&view, &velmail::MailListView::rowLongPressed);
        const QRect second = view.visualRect(model.index(1));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(tapped.size(), 1);
        // The signal carries the row index: the second row is index 1, whereas its uid is 2.
        QCOMPARE(tapped.at(0).at(0).toInt(), 1);
        // The same row, hit on its avatar, must toggle the selection and leave the tap count at
        // one.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          velmail::MailRowTile::avatarRect(second).center());
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggled.at(0).at(1).toBool(), true);
        QCOMPARE(tapped.size(), 1);
        // A right click counts as a long press, without any waiting.
        QTest::mousePress(view.viewport(), Qt::RightButton, {}, second.center());
        QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, second.center());
        QCOMPARE(held.size(), 1);
        // Press and hold: the long press, and no tap when released.
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, second.center());
        // The signal has to arrive while the button is still down, so the wait stands before the
        // release.
        QVERIFY(held.wait());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(held.size(), 2);
        QCOMPARE(tapped.size(), 1);
    }

    void senderPhotosAreAskedOncePerList()
    {
        MailEnv env;
        // The reply has to be in place before the first lookup, since that lookup starts the
        // request.
        env.server->on("GET", kApi + "avatar/by-email",
                       KScript::raw(200, "image/png", kPng(Qt::red, QSize(72, 72))));
        velmail::MailPhotoCache photos(36);
        QSignalSpy changed(&photos, &velmail::MailPhotoCache::changed);
        // A lookup answers at once, with a null image until the photo arrives. The second one
        // differs only in the case of the address and must share the first request; the one
        // without an address must send none.
        QVERIFY(photos.photo("Carlos", "carlos.nakamura@velmar.test").isNull());
        QVERIFY(photos.photo("Carlos", "Carlos.Nakamura@velmar.test").isNull());
        QVERIFY(photos.photo("Sem endereço", "").isNull());
        QVERIFY(changed.wait());
        QVERIFY(!photos.photo("Carlos", "carlos.nakamura@velmar.test").isNull());
        // Lets any surplus request still under way reach the server before the count is taken.
        kDrainEvents();
        QCOMPARE(env.to("avatar/by-email").size(), 1);
    }
};

QTEST_MAIN(TestMailList)
#include "tst_mail_list.moc"
