/*
 * Checks how scanned text is sorted into kinds, products, ids and parameters, without any window
 * or camera. A table of texts goes through a router with no recognizers, and each resulting action
 * is compared field by field. The static helpers for links and host names are tested directly, and
 * a last test puts a recognizer in front of the built-in rules.
 */
#include "kits/qr_scanner/qr_scanner.h"

#include <QTest>

namespace {

// What the router should make of one scanned text. `params` is compared as a whole, so an
// unexpected extra parameter fails as much as a missing one.
struct Case {
    const char *text;
    VelmarQrKind kind;
    const char *app; // "" for none
    // An empty string has a meaning of its own: the id must equal hex64(), which is built at run
    // time and cannot be written as a literal here.
    const char *id;  // nullptr for none
    QHash<QString, QString> params;
    // Whether the action carries a link. It is false for plain text, and also for the
    // "velchat-sn:" text although that one has a scheme.
    bool hasUri;
};

// Sixteen repeats of a four-character group give 64 hexadecimal characters. The upper-case form
// has the same length and value but is expected to be refused as a token.
QString hex64(bool upper = false)
{
    QString out;
    for (int i = 0; i < 16; ++i)
        out += upper ? QStringLiteral("ABC1") : QStringLiteral("abc1");
    return out;
}

} // namespace

/// The scanner kit's router: kinds, products, ids and parameters of scanned texts, the hosts of
/// the maker's products and the caller's recognizers first.
class TstQrRouter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Many rows come in pairs that differ in one detail, so that the exact border of a rule is
    // fixed. A friend code of seven characters is `other`, for example, while eight characters
    // make it an add-friend code.
    void kindsOfTexts()
    {
        // Rows built on this prefix need exactly one lower-case token of 64 characters to become
        // equipment. An upper-case token or a repeated one falls back to a plain house link.
        const QString station = QStringLiteral("https://pradel.brisel.test/station.php?token=");
        // Some less obvious rows: "12:30" is text, as a scheme cannot start with a digit. An `id`
        // that is present but empty is not replaced by `ticket_id`. The badge token "t%2B1+2"
        // decodes to "t+1 2", the plus sign being read as a blank. Product pages reached over
        // http, with a user name or on another port are ordinary web links.
        const QList<std::pair<QString, Case>> cases{
            {" word ", {"", VelmarQrKind::text, "", nullptr, {}, false}},
            {"12:30", {"", VelmarQrKind::text, "", nullptr, {}, false}},
            {"begin:vcard\nFN:Ana\nEND:VCARD",
             {"", VelmarQrKind::text, "", nullptr, {{"format", "vcard"}}, false}},
            {"https://example.org/a b", {"", VelmarQrKind::text, "", nullptr, {}, false}},
            {"mailto:a@b.test", {"", VelmarQrKind::other, "", nullptr, {}, true}},
            {"tel:+5511999", {"", VelmarQrKind::other, "", nullptr, {}, true}},
            {"velchat://add?c=abcdefg", {"", VelmarQrKind::other, "", nullptr, {}, true}},
            {"velchat://add?c=abcdefgh",
             {"", VelmarQrKind::velchatAddFriend, "VELCHAT", "abcdefgh", {}, true}},
            {"velchat://office?peer=42",
             {"", VelmarQrKind::velchatConversation, "VELCHAT", nullptr, {{"peer", "42"}}, true}},
            {"velchat://chat?c=room%201",
             {"", VelmarQrKind::velchatConversation, "VELCHAT", "room 1", {}, true}},
            {"velchat:nohost", {"", VelmarQrKind::other, "", nullptr, {}, true}},
            {"velchat-sn:x", {"", VelmarQrKind::houseLink, "VELCHAT", nullptr, {}, false}},
            {station + hex64(), {"", VelmarQrKind::pradelEquipment, "Pradel", "", {}, true}},
            {station + hex64(true), {"", VelmarQrKind::houseLink, "Pradel", nullptr, {}, true}},
            {station + hex64() + QStringLiteral("&token=") + hex64(),
             {"", VelmarQrKind::houseLink, "Pradel", nullptr, {}, true}},
            {"https://chat-x.brisel.test/a",
             {"", VelmarQrKind::houseLink, "VELMAR", nullptr, {}, true}},
            {"https://x-chat.brisel.test/a",
             {"", VelmarQrKind::houseLink, "VELCHAT", nullptr, {}, true}},
            {"https://brisel.test/anything",
             {"", VelmarQrKind::houseLink, "VELMAR", nullptr, {}, true}},
            {"https://brisel.brisel.test/system/sub_factory.php?ticket_id=12&m=5&stage=2",
             {"",
              VelmarQrKind::workOrder,
              "BRISEL",
              "12",
              {{"material", "5"}, {"stage", "2"}},
              true}},
            {"https://brisel.brisel.test/system/sub_factory.php?id=&ticket_id=12",
             {"", VelmarQrKind::houseLink, "BRISEL", nullptr, {}, true}},
            {"https://brisel.brisel.test/modules/tickets/gyoumu/case_editor.php?id=7",
             {"", VelmarQrKind::workOrder, "BRISEL", "7", {{"type", "case"}}, true}},
            {"https://dadi.brisel.test/ponto/qr?token=t%2B1+2",
             {"", VelmarQrKind::badge, "BRISEL", "t+1 2", {}, true}},
            {"https://brisel.brisel.test/modules/cadastros/material_stock/qr.php",
             {"", VelmarQrKind::houseLink, "BRISEL", nullptr, {{"type", "stock"}}, true}},
            {"https://sulmo.brisel.test/public_contact.php?id=12&sig=abcdefghijklmnopqrstuv",
             {"", VelmarQrKind::sulmoCard, "Sulmo", "12", {}, true}},
            {"https://chat.brisel.test/ja/join?token=abcdefgh",
             {"", VelmarQrKind::velchatJoinGroup, "VELCHAT", "abcdefgh", {}, true}},
            {"https://chat.brisel-apps.test/workspace/add.php?c=abcdefgh",
             {"", VelmarQrKind::velchatAddFriend, "VELCHAT", "abcdefgh", {}, true}},
            {"https://chat.brisel-apps.test/add?c=abcdefgh",
             {"", VelmarQrKind::webLink, "", nullptr, {}, true}},
            {"https://chat.brisel-apps.test:8443/workspace/add.php?c=abcdefgh",
             {"", VelmarQrKind::webLink, "", nullptr, {}, true}},
            {"https://pradel.brisel-apps.test/team-share.php?subject=12",
             {"", VelmarQrKind::houseLink, "Pradel", nullptr, {}, true}},
            {"https://pradel.brisel-apps.test/?page=team-tenken&subject=12&shared=0",
             {"", VelmarQrKind::webLink, "", nullptr, {}, true}},
            {"https://app.brisel.test/sub_factory?id=3",
             {"", VelmarQrKind::workOrder, "BRISEL", "3", {}, true}},
            {"https://app.brisel.test/system/sub_factory?id=3",
             {"", VelmarQrKind::webLink, "", nullptr, {}, true}},
            {"http://brisel.brisel.test/system/sub_factory?id=3",
             {"", VelmarQrKind::webLink, "", nullptr, {}, true}},
            {"https://ana@brisel.brisel.test/system/sub_factory?id=3",
             {"", VelmarQrKind::webLink, "", nullptr, {}, true}},
            {"https://example.org/x", {"", VelmarQrKind::webLink, "", nullptr, {}, true}},
            {"https://%zz", {"", VelmarQrKind::other, "", nullptr, {}, true}},
            {"", {"", VelmarQrKind::text, "", nullptr, {}, false}},
        };
        const VelmarQrRouter router;
        for (const auto &[text, c] : cases) {
            const VelmarQrAction action = router.parse(text);
            // Serves as the failure message, naming the row that failed. It is a local variable
            // because QVERIFY2 gets a bare pointer into it.
            const QByteArray where = text.toUtf8();
            QVERIFY2(action.kind == c.kind, where.constData());
            // Blanks around the scan are dropped, inner ones stay: " word " becomes "word".
            QVERIFY2(action.raw == text.trimmed(), where.constData());
            QVERIFY2(action.app == QString::fromUtf8(c.app), where.constData());
            // Three cases: an empty string stands for the 64-character token, another text for
            // itself, and a null pointer for an action without an id.
            if (c.id && QByteArray(c.id).isEmpty())
                QVERIFY2(action.id == hex64(), where.constData());
            else
                QVERIFY2(action.id == (c.id ? std::optional<QString>(QString::fromUtf8(c.id))
                                            : std::nullopt),
                         where.constData());
            QVERIFY2(action.params == c.params, where.constData());
            QVERIFY2(action.link.has_value() == c.hasUri, where.constData());
        }
    }

    void uriAndHosts()
    {
        // Scheme and host come back in lower case whatever the code contained, so later
        // comparisons need not care about case. No port is given, so port() returns the fallback
        // passed to it.
        const std::optional<QUrl> link =
            VelmarQrRouter::tryUri(QStringLiteral("HTTPS://App.Brisel.TEST/x"));
        QVERIFY(link);
        QCOMPARE(link->scheme(), QStringLiteral("https"));
        QCOMPARE(link->host(), QStringLiteral("app.brisel.test"));
        QCOMPARE(link->port(443), 443);
        // A no-break space is refused as well, although it is not an ASCII blank.
        QVERIFY(!VelmarQrRouter::tryUri(QStringLiteral("a\u00A0b:c")));
        // A host that cannot be decoded still yields a link, with its scheme kept and its host
        // empty. This is why the table expects `other` with a link for the same text.
        const std::optional<QUrl> bare = VelmarQrRouter::tryUri(QStringLiteral("https://%zz"));
        QVERIFY(bare && bare->host().isEmpty());
        QCOMPARE(bare->scheme(), QStringLiteral("https"));

        // The domain has to match at a dot and at the end of the name: a longer name that merely
        // ends in the same letters, or one that continues after the domain, belongs to no product.
        // Case is ignored, and a product can sit behind a prefix such as "dev-".
        const QList<std::pair<const char *, const char *>> hosts{
            {"chat.brisel-apps.test", "VELCHAT"},   {"PRADEL.brisel-apps.test", "Pradel"},
            {"app.brisel.test", "BRISEL"},          {"www.brisel.test", "VELMAR"},
            {"a.dev-pradel.brisel.test", "Pradel"}, {"velmail.brisel.test", "VelMail"},
            {"brisel.test.evil.test", ""},          {"evilbrisel.test", ""},
        };
        for (const auto &[host, product] : hosts)
            QCOMPARE(VelmarQrRouter::productForHost(QString::fromLatin1(host)),
                     QString::fromLatin1(product));
        // Any depth of subdomain counts here. The bare second domain does not, in contrast to the
        // bare first domain, which the table treats as a house link.
        QVERIFY(VelmarQrRouter::isHouseHost(QStringLiteral("x.y.brisel.test")));
        QVERIFY(!VelmarQrRouter::isHouseHost(QStringLiteral("brisel-apps.test")));

        // An action's web check looks at its link: http passes, mailto does not, even though both
        // are valid links.
        VelmarQrAction web;
        web.link = QUrl(QStringLiteral("http://a.test"));
        QVERIFY(web.isWebUrl());
        web.link = QUrl(QStringLiteral("mailto:a@b.test"));
        QVERIFY(!web.isWebUrl());
        // Fixes the numeric values of two kinds. A kind inserted before either of them shifts its
        // number and fails here.
        QCOMPARE(int(VelmarQrKind::badge), 4);
        QCOMPARE(int(VelmarQrKind::other), 10);
    }

    void recognizersComeFirst()
    {
        // Declared before the router because the recognizer writes to it by reference.
        QStringList seen;
        const VelmarQrRouter router(
            {[&seen](const QString &text,
                     const std::optional<QUrl> &link) -> std::optional<VelmarQrAction> {
                // Records what a recognizer is given: the trimmed text, and whether a link could
                // be parsed from it.
                seen.append(text + (link ? QStringLiteral(" uri") : QString()));
                // Returning nothing passes the text on to the built-in rules, as happens with the
                // mailto text below.
                if (!text.startsWith(u"velchat-sn:"))
                    return std::nullopt;
                VelmarQrAction mine;
                mine.kind = VelmarQrKind::houseLink;
                mine.app = QStringLiteral("BRISEL");
                mine.raw = text;
                return mine;
            }});
        // The built-in rules would name another product for this text, so the answer proves that
        // the recognizer won.
        QCOMPARE(router.parse(QStringLiteral(" velchat-sn:x ")).app, QStringLiteral("BRISEL"));
        QCOMPARE(router.parse(QStringLiteral("mailto:a@b.test")).kind, VelmarQrKind::other);
        // Two entries for two parses: the recognizer was asked once per text. The first entry has
        // its blanks removed and its link set, although the router's own answer for that text
        // carries no link.
        QCOMPARE(seen, (QStringList{"velchat-sn:x uri", "mailto:a@b.test uri"}));
    }
};

QTEST_MAIN(TstQrRouter)
#include "tst_qr_router.moc"
