/*
 * Runs the profile client against a loopback HTTP server and checks what it returns as well as
 * what it sends. The network tests mostly script an answer with on, wait with kAwait or
 * kAwaitError, and then read the recorded request back through lastTo. One longer test talks to a
 * sample server that keeps state between calls. The tests for masking, texts and guide shapes call
 * the functions directly and send no request.
 */
#include "loopback_server.h"
#include "profile_test_transport.h"
#include "sample_server.h"
#include "screen_test_env.h"
#include "test_support.h"

#include "kits/profile/capture_screen.h"
#include "kits/profile/profile.h"

#include <QTest>

// Lets a ProfileMap serve as a test data column, as readsOcrAnswers_data needs. The macro has to
// stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(ProfileMap)

namespace {

// The path as the server sees it. The client below is given only the free/profile tail, so the
// front part is added on the way out.
const QString kApi = QStringLiteral("/api/mobile/v1/free/profile");
// Stands for the first eight of twelve digits; the last four stay readable after it.
const QString kDots = QString(8, QChar(0x25CF));

// Builds a new client and transport at each call, so two calls in one test share nothing through a
// client object.
VelmarProfileClient client()
{
    return VelmarProfileClient(std::make_shared<KTestProfileTransport>(),
                               QStringLiteral("free/profile"));
}

} // namespace

class TestProfileClient : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before each test function and each data row, so every row starts with
        // its own environment and its scripted answers have to be set again.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{"mail.brisel.test"});
    }
    // Runs after a failed check as well. Without it, the next init would construct its environment
    // while the old one still existed.
    void cleanup() { m_env.reset(); }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // A separate flag, because an empty text column cannot tell a missing message from an
        // empty one.
        QTest::addColumn<bool>("hasMessage");
        // The rows are all sent with HTTP status 200, so the refusal has to be recognised from the
        // body. With no error member the code falls back to "error", and the number 5 becomes the
        // text "5".
        QTest::newRow("ok false") << QByteArray("{\"ok\":false}") << "error"
                                  << "" << false;
        QTest::newRow("error and message")
            << QByteArray("{\"error\":\"locked\",\"message\":\"Ask your company\"}") << "locked"
            << "Ask your company" << true;
        QTest::newRow("numeric error") << QByteArray("{\"error\":5}") << "5"
                                       << "" << false;
    }
    void refusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(bool, hasMessage);
        m_env->server->on("GET", kApi, KScript::json(200, body));
        const std::exception_ptr error = kAwaitError(client().load());
        // Rethrowing a null exception_ptr is undefined, so this check has to come first; it leaves
        // the function when the call did not fail.
        QVERIFY(error);
        try {
            std::rethrow_exception(error);
        } catch (const VelmarProfileException &refused) {
            QCOMPARE(refused.code(), code);
            QCOMPARE(refused.message().has_value(), hasMessage);
            if (hasMessage)
                QCOMPARE(*refused.message(), message);
            // What the views show: the server's words, else the generic text.
            QCOMPARE(profileErrorText(error, ProfileStrings::of("en")),
                     hasMessage ? message
                                : QStringLiteral("Something went wrong. Please try again."));
        }
    }

    void readsTheProfile()
    {
        m_env->server->on("GET", kApi, KScript::json(200, kFixture("profile/profile.json")));
        const ProfileData p = kAwait(client().load());
        QCOMPARE(p.status, ProfileStatus::Incomplete);
        QCOMPARE(p.schema.size(), 6);
        QVERIFY(!p.schema.at(0).editable);
        QVERIFY(p.schema.at(3).editable); // 0 is not false
        // Values are taken over untrimmed: name_kana keeps its two leading blanks and the one at
        // its end.
        QCOMPARE(p.personal, (ProfileMap{{"name_kanji", "山田 花子"},
                                         {"name_kana", "  ヤマダ ハナコ "},
                                         {"birth_date", "1990-04-01"},
                                         {"postal_code", "1000001"},
                                         {"address", "Tokyo"}}));
        // The address stays relative and begins with the same base the client was built with. The
        // second photo has none, which reads as an empty optional.
        QCOMPARE(p.photos.at(0).url, std::optional<QString>("free/profile/file/face.jpg"));
        QVERIFY(!p.photos.at(1).url);
        QCOMPARE(p.missing, (QStringList{"body", "my_number_card"}));
        const DocRecord &license = p.documents.at(0);
        QCOMPARE(license.daysUntilExpiry, std::optional<int>(3));
        QCOMPARE(license.fields.at(0).kind, QStringLiteral("text"));
        QCOMPARE(license.fields.at(1).kind, QStringLiteral("date"));
        const DocRecord &residence = p.documents.at(1);
        QCOMPARE(residence.status, ProfileStatus::Rejected);
        QVERIFY(!residence.daysUntilExpiry); // a numeric text is no number
        QVERIFY(residence.sides.isEmpty());
        QCOMPARE(p.documents.at(2).sides, QStringList{"front"});
        QCOMPARE(p.documents.at(3).fields.at(0).options, (QStringList{"普通", "当座"}));
        QCOMPARE(p.source, QStringLiteral("product"));
    }

    // A wrong kind in these places fails the whole load, whereas a day count sent as text, as in
    // readsTheProfile, only leaves that one value unset.
    void wrongShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("schema text") << QByteArray("{\"schema\":\"x\"}");
        QTest::newRow("status number") << QByteArray("{\"profile\":{\"status\":3}}");
        QTest::newRow("sides object")
            << QByteArray("{\"documents\":[{\"type\":\"a\",\"sides\":{}}]}");
    }
    void wrongShapes()
    {
        QFETCH(QByteArray, body);
        m_env->server->on("GET", kApi, KScript::json(200, body));
        const std::exception_ptr error = kAwaitError(client().load());
        QVERIFY(error);
        // Checks the shown text, not the exception type: the user gets the generic sentence
        // without any detail of the mismatch.
        QCOMPARE(profileErrorText(error, ProfileStrings::of("en")),
                 QStringLiteral("Something went wrong. Please try again."));
    }

    void postalSendsOnlyUsableCodes()
    {
        // The null city has to come back as empty text with its key kept, and the bare 3 in the
        // list has to be dropped.
        m_env->server->on(
            "GET", kApi + "/postal",
            KScript::json(200, "{\"results\":[{\"pref\":\"東京都\",\"city\":null},3]}"));
        // Full-width digits and the full-width hyphen are normalised before sending, so the server
        // receives 1234567.
        const QList<ProfileMap> found = kAwait(client().postal(QStringLiteral("１２３－４５６７")));
        QCOMPARE(found, (QList<ProfileMap>{{{"pref", "東京都"}, {"city", ""}}}));
        QCOMPARE(m_env->server->lastTo(kApi + "/postal")->queryValue("zip"),
                 QStringLiteral("1234567"));
        // Five and eight digits give an empty result without asking the server. The count of one
        // below proves it, since only the first lookup was recorded.
        for (const char *unusable : {"12345", "12345678"})
            QVERIFY(kAwait(client().postal(QString::fromLatin1(unusable))).isEmpty());
        QCOMPARE(m_env->server->requestsTo(kApi + "/postal").size(), 1);
    }

    void masksMyNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        // Twelve digits are masked whether written in one run or in groups of four split by single
        // blanks or hyphens. Text around them stays, including the full stop right after the last
        // digit.
        QTest::newRow("groups") << "1234 5678 9012" << kDots + "9012";
        QTest::newRow("plain") << "123456789012" << kDots + "9012";
        QTest::newRow("sentence") << "No. 1234-5678-9012."
                                  << "No. " + kDots + "9012.";
        // The count must be exact: with 13 digits, the 12 inside the longer run must not be masked
        // either.
        QTest::newRow("11 digits") << "12345678901"
                                   << "12345678901";
        QTest::newRow("13 digits") << "1234567890123"
                                   << "1234567890123";
        QTest::newRow("two blanks") << "1234  5678 9012"
                                    << "1234  5678 9012";
        // Twelve digits of another script stay untouched, so the match has to be limited to ASCII
        // 0 to 9; a Unicode-aware digit class would break this row.
        const QString arabic = QString::fromUtf8("١٢٣٤٥٦٧٨٩٠١٢");
        QTest::newRow("arabic-indic") << arabic << arabic;
    }
    void masksMyNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(maskMyNumber(text), masked);
    }

    void confirmMasksOnlyMyNumberCards()
    {
        m_env->server->on("POST", kApi + "/document/confirm", KScript::json(200, "{\"ok\":true}"));
        const ProfileMap values{{"number", "1234-5678-9012"}, {"name", "Taro"}};
        kAwait(client().confirmDocument("my_number_card", values));
        // The body is compared byte by byte, so member order counts. The number comes before the
        // name, as in the map above, where sorting by key would swap them. Masking is done before
        // the request leaves the client.
        QCOMPARE(kBodyOf(*m_env->server->lastTo(kApi + "/document/confirm")),
                 QByteArray("{\"type\":\"my_number_card\",\"values\":{\"number\":\"") +
                     (kDots + "9012").toUtf8() + "\",\"name\":\"Taro\"}}");
        // The same values under another document type must go out unchanged, which shows that the
        // type decides and not the look of the number.
        kAwait(client().confirmDocument("residence_card", values));
        QCOMPARE(
            kBodyOf(*m_env->server->lastTo(kApi + "/document/confirm")),
            QByteArray("{\"type\":\"residence_card\",\"values\":{\"number\":\"1234-5678-9012\","
                       "\"name\":\"Taro\"}}"));
    }

    void readsOcrAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<ProfileMap>("read");
        // Blank and null values are dropped, but a value that is kept is not trimmed: " Taro "
        // retains its blanks.
        QTest::newRow("fields")
            << QByteArray(
                   "{\"ocr\":{\"fields\":{\"name\":\" Taro \",\"number\":\"  \",\"x\":null}}}")
            << ProfileMap{{"name", " Taro "}};
        // Without a fields member the ocr object itself is read as the map. An ocr value that is
        // plain text gives an empty map instead of an error.
        QTest::newRow("flat") << QByteArray("{\"ocr\":{\"name\":\"A\"}}")
                              << ProfileMap{{"name", "A"}};
        QTest::newRow("text") << QByteArray("{\"ocr\":\"none\"}") << ProfileMap{};
    }
    void readsOcrAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(ProfileMap, read);
        m_env->server->on("POST", kApi + "/document", KScript::json(200, body));
        const QString file = QDir::temp().filePath("side.jpg");
        // The upload takes a file path, so a real image has to be on disk before the call.
        QImage(8, 8, QImage::Format_RGB32).save(file);
        QCOMPARE(kAwait(client().uploadDocument("drivers_license", "front", file)), read);
        const KLocalHttpRequest sent = *m_env->server->lastTo(kApi + "/document");
        // In a multipart body an empty line parts the headers from the value, hence the doubled
        // line break in these patterns.
        QVERIFY(sent.body.contains("name=\"type\"\r\n\r\ndrivers_license"));
        QVERIFY(sent.body.contains("name=\"side\"\r\n\r\nfront"));
        // The local name side.jpg is not passed on; the part carries the fixed name photo.jpg.
        QVERIFY(sent.body.contains("name=\"file\"; filename=\"photo.jpg\""));
    }

    void strings_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("normalised");
        // Codes are matched regardless of case, and the aliases FIL and jp map to tl and ja. An
        // unsupported code such as zh, or an empty one, falls back to ja.
        QTest::newRow("PT") << "PT"
                            << "pt";
        QTest::newRow("FIL") << "FIL"
                             << "tl";
        QTest::newRow("tl") << "tl"
                            << "tl";
        QTest::newRow("jp") << "jp"
                            << "ja";
        QTest::newRow("en") << "en"
                            << "en";
        QTest::newRow("zh") << "zh"
                            << "ja";
        QTest::newRow("empty") << ""
                               << "ja";
    }
    void strings()
    {
        QFETCH(QString, lang);
        QFETCH(QString, normalised);
        QCOMPARE(ProfileStrings::of(lang).lang(), normalised);
    }

    void stringTexts()
    {
        const ProfileStrings en = ProfileStrings::of("en");
        QCOMPARE(en.t("missing_count", {{"n", "3"}}), QStringLiteral("3 items left"));
        // A parameter the text has no place for is ignored.
        QCOMPARE(en.t("save", {{"n", "3"}}), QStringLiteral("Save"));
        // An unknown key comes back as itself, so a missing text shows up on screen as its key.
        // For field, that key includes the f_ prefix.
        QCOMPARE(en.t("no_such_key"), QStringLiteral("no_such_key"));
        QCOMPARE(en.field("x"), QStringLiteral("f_x"));
        QCOMPARE(ProfileStrings::of("ja").t("expired_on", {{"d", "2025-01-31"}}),
                 QString::fromUtf8("有効期限切れ（2025-01-31）"));
        QCOMPARE(en.status(ProfileStatus::Rejected), QStringLiteral("Sent back"));
    }

    void errorTexts()
    {
        const ProfileStrings en = ProfileStrings::of("en");
        // The generic parameter keeps the concrete exception type. Taking std::exception by value
        // would slice the object, and the type could no longer be told apart.
        const auto text = [&](auto error) {
            return profileErrorText(std::make_exception_ptr(error), en);
        };
        // The code alone does not choose the text: even "network" gives the generic sentence when
        // no message came along.
        QCOMPARE(text(VelmarProfileException("network", std::nullopt)),
                 QStringLiteral("Something went wrong. Please try again."));
        QCOMPARE(text(VelmarProfileException("x", QString("Try again later"))),
                 QStringLiteral("Try again later"));
        const QString offline =
            QStringLiteral("No connection. Please try again where you have signal.");
        QCOMPARE(text(std::runtime_error("Connection timed out")), offline);
        QCOMPARE(text(std::runtime_error("socket closed")), offline);
        // A shape error must not be reported as a lost connection, unlike the two plain runtime
        // errors above.
        QCOMPARE(text(VelmarProfileShapeError("bad")),
                 QStringLiteral("Something went wrong. Please try again."));
    }

    void sampleServiceKeepsWhatItGets()
    {
        KSampleServer sample(kSampleDataDir());
        QVERIFY(sample.listen(0));
        // Points the host name from init at the sample server, so this has to happen before the
        // first load.
        KHttpTransport::instance().setDevHosts("mail.brisel.test=" + sample.origin());
        sample.state().insert("mail/token.vm-test", "livre@velmar.test");
        const ProfileData first = kAwait(client().load());
        QCOMPARE(first.status, ProfileStatus::Incomplete);
        QCOMPARE(first.missing.size(), 2);
        QVERIFY(first.photos.at(0).url && !first.photos.at(1).url);
        QVERIFY(std::any_of(first.schema.begin(), first.schema.end(),
                            [](const PersonalField &f) { return !f.editable; }));
        QCOMPARE(first.documents.at(0).daysUntilExpiry, std::optional<int>(12));
        QVERIFY(first.documents.at(1).reviewNote);
        QCOMPARE(first.documents.at(3).fields.at(2).kind, QStringLiteral("select"));
        QCOMPARE(kAwait(client().postal("1000001")).size(), 1);
        QCOMPARE(kAwait(client().postal("060-0000")).size(), 2);
        // The relative address from the profile goes straight back into the client, and the bytes
        // received must decode as an image.
        QVERIFY(!KCachedImage::decode(kAwait(client().file(*first.photos.at(0).url)), 0).isNull());

        const QString file = QDir::temp().filePath("card.jpg");
        QImage(16, 10, QImage::Format_RGB32).save(file);
        // The upload returns the number unmasked. It is masked only in confirmDocument, which is
        // why the stored card further down shows dots and 9012.
        const ProfileMap read = kAwait(client().uploadDocument("my_number_card", "front", file));
        QCOMPARE(profileMapValue(read, "number"), std::optional<QString>("1234 5678 9012"));
        kAwait(client().confirmDocument("my_number_card", read));
        kAwait(client().uploadPhoto("body", file));
        // Comes last because its answer is the profile after all the steps: the upload, the
        // confirmation and the photo must show in it along with the new address. The two missing
        // items from the first load are then gone.
        const ProfileData after = kAwait(client().save({{"address", "Sapporo"}}));
        QCOMPARE(profileMapValue(after.personal, "address"), std::optional<QString>("Sapporo"));
        QVERIFY(after.consented);
        QVERIFY(after.photos.at(1).url);
        QVERIFY(after.missing.isEmpty());
        const DocRecord &card = after.documents.at(2);
        QCOMPARE(card.status, ProfileStatus::InReview);
        QCOMPARE(profileMapValue(card.values, "number"), std::optional<QString>(kDots + "9012"));
        QVERIFY(profileMapValue(card.files, "front"));
    }

    void guideOutlines()
    {
        using velmar_profile::CaptureGuide;
        const auto body = velmar_profile::guideParts(CaptureGuide::Body, QSizeF(300, 600));
        QCOMPARE(body.size(), 4);
        const QRectF head = body.at(0).rect;
        // The head is centred across the 300 wide area, and its width is 0.8 of its height: 0.8 ×
        // 61.92 = 49.536.
        QVERIFY(qFuzzyCompare(head.width(), 49.536));
        QVERIFY(qFuzzyCompare(head.height(), 61.92));
        QVERIFY(qFuzzyCompare(head.center().x(), 150.0));
        QVERIFY(qFuzzyCompare(head.center().y(), 72.96));
        const QRectF wide =
            velmar_profile::guideParts(CaptureGuide::Card, QSizeF(1000, 400)).at(0).rect;
        // In a wide area the height is the limit: 0.8 × 400 = 320, and the card ratio 1.586 gives
        // 320 × 1.586 = 507.52.
        QVERIFY(qFuzzyCompare(wide.width(), 507.52));
        QVERIFY(qFuzzyCompare(wide.height(), 320.0));
        const QRectF tall =
            velmar_profile::guideParts(CaptureGuide::Card, QSizeF(400, 1000)).at(0).rect;
        // In a tall area the width is the limit: 0.9 × 400 = 360, and 360 / 1.586 is about
        // 226.986. The expected height is rounded, so it needs a tolerance that qFuzzyCompare
        // would not allow.
        QVERIFY(qFuzzyCompare(tall.width(), 360.0));
        QVERIFY(qAbs(tall.height() - 226.99) < 0.01);
        const QRectF face =
            velmar_profile::guideParts(CaptureGuide::Face, QSizeF(400, 400)).at(0).rect;
        QVERIFY(qFuzzyCompare(face.height(), 295.68));
        // The face sits above the middle of the area: 176 is 0.44 of 400, not half.
        QVERIFY(qFuzzyCompare(face.center().y(), 176.0));
    }
};

QTEST_MAIN(TestProfileClient)
#include "tst_profile_client.moc"
