#include "hostile_meter.h"
#include "mail_test_env.h"
#include "url_recorder.h"

#include "kits/mail/common_views.h"
#include "kits/mail/mail_body_view.h"
#include "kits/mail/reader_screen.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>

#include <QSignalSpy>

#include <ctime>

namespace {

/// How long a picture decoded in the worker may take to arrive: generous, for a loaded machine
/// running the whole suite at once (the picture is small; only the scheduling is slow).
constexpr int kPictureWaitMs = 30'000;

/// The PNG `png` with its header claiming `width` × `height` (its checksum made good).
QByteArray claimedSize(QByteArray png, quint32 width, quint32 height)
{
    const auto be = [](quint32 v) {
        QByteArray out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[i] = char(v >> (24 - 8 * i));
        return out;
    };
    png.replace(16, 4, be(width));
    png.replace(20, 4, be(height));
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : png.mid(12, 17)) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    png.replace(29, 4, be(~crc));
    return png;
}

} // namespace

using namespace mail_test;
using velmail::MailBodyDocument;
using velmail::MailBodyView;
using velmail::ReaderScreen;

namespace {

QByteArray rowJson(qint64 uid, const char *folder, const char *subject, const char *from = "Carlos")
{
    return "{\"uid\":" + QByteArray::number(uid) + ",\"folder\":\"" + folder + "\",\"subject\":\"" +
           subject + "\",\"fromName\":\"" + from + "\",\"fromAddr\":\"c@velmar.test\"}";
}

QByteArray messageJson(qint64 uid, const QByteArray &html, const QByteArray &text = "Oi",
                       const QByteArray &extra = {})
{
    return "{\"uid\":" + QByteArray::number(uid) +
           ",\"folder\":\"INBOX\",\"subject\":\"Assunto\",\"fromName\":\"Carlos\",\"fromAddr\":"
           "\"c@velmar.test\",\"to\":\"Ana Lima <ana@velmar.test>\",\"html\":\"" +
           html + "\",\"text\":\"" + text + "\"" + extra + "}";
}

velmail::MailRow row(qint64 uid, const QString &subject, const QString &folder = {})
{
    velmail::MailRow out;
    out.uid = uid;
    out.subject = subject;
    out.folder = folder;
    out.fromName = QStringLiteral("Carlos");
    return out;
}

struct ReaderEnv : MailEnv {
    ReaderEnv() : MailEnv(true, QSize(700, 860)) { recordScreens(); }
    ReaderScreen *open(velmail::ReaderInput input)
    {
        reader = new ReaderScreen(std::move(input));
        place(reader);
        [[maybe_unused]] const bool settled = kSettle();
        return reader;
    }
    [[nodiscard]] QString text(const QString &key) const
    {
        const QLabel *label = reader->findChild<QLabel *>(key);
        return label ? label->text() : QString();
    }
    [[nodiscard]] QStringList queries(const QString &path) const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : to(path))
            out.append(ownQuery(request));
        return out;
    }
    QPointer<ReaderScreen> reader;
};

/// A body view at a width, fitted.
void fitAt(MailBodyView &view, double width)
{
    view.setBodyWidth(width);
    QVERIFY(kWaitFor([&] { return std::abs(view.naturalWidth()) >= 0 && view.fittings() > 0; }));
    kDrainEvents();
}

/// `view` shown and fitted at `width`: the canvas its body is painted on.
QWidget *fittedCanvas(MailBodyView &view, double width)
{
    view.show();
    fitAt(view, width);
    return view.findChild<QWidget *>("velmail-body-canvas");
}

} // namespace

class TestMailReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsTheMessageThenItsConversation()
    {
        ReaderEnv env;
        env.server->on("GET", kApi + "message/41",
                       KScript::json(200, messageJson(41, "<p>Oi</p>")));
        env.server->on("GET", kApi + "thread",
                       KScript::json(200, "{\"messages\":[" + rowJson(36, "INBOX", "Cronograma") +
                                              "," +
                                              rowJson(60, "INBOX.Sent", "Re: Cronograma", "Ana") +
                                              "," + rowJson(38, "INBOX", "Re: Cronograma") + "," +
                                              rowJson(41, "INBOX", "Re: Cronograma") + "]}"));
        velmail::ReaderInput input;
        input.row = row(41, "Re: Cronograma ");
        input.folder = "INBOX";
        env.open(input);
        QCOMPARE(env.queries("message/41"), QStringList{"folder=INBOX"});
        QCOMPARE(env.queries("thread"), QStringList{"folder=INBOX&subject=Re: Cronograma "});
        QList<qint64> order;
        for (const velmail::MailRow &each : env.reader->conversation())
            order.append(each.uid);
        QCOMPARE(order, (QList<qint64>{41, 38, 60, 36}));
        QCOMPARE(*env.reader->openKey(), QStringLiteral("INBOX::41"));
        QVERIFY(env.reader->bodyOf("INBOX::41"));
        QVERIFY(kWaitFor([&] { return env.reader->bodyOf("INBOX::41")->fittings() > 0; }));
        kDrainEvents();
        QVERIFY(env.reader->findChild<QWidget *>("INBOX.Sent::60")
                    ->findChild<QLabel *>("velmail-card-sent"));
        QCOMPARE(env.reader->findChild<velmail::KCount *>("velmail-reader-count")->text(),
                 QStringLiteral("4"));
    }

    void aBlankSubjectAsksForNoConversation()
    {
        ReaderEnv env;
        env.server->on("GET", kApi + "message/5", KScript::json(200, messageJson(5, "")));
        velmail::ReaderInput input;
        input.row = row(5, "   ");
        env.open(input);
        QVERIFY(env.to("thread").isEmpty());
        QCOMPARE(env.text("velmail-reader-subject"), QStringLiteral("(no subject)"));
        QCOMPARE(env.reader->conversation().size(), 1);
    }

    void detailsAndTheRecipientLine()
    {
        ReaderEnv env;
        const QByteArray to = "Maria Eduarda Figueiredo <maria.eduarda@velmar.test>";
        env.server->on("GET", kApi + "message/7",
                       KScript::json(200, messageJson(7, "", "Oi",
                                                      ",\"replyTo\":\"c@velmar.test\",\"cc\":\"\"")
                                              .replace("Ana Lima <ana@velmar.test>", to)));
        velmail::ReaderInput input;
        input.row = row(7, QString());
        env.open(input);
        QCOMPARE(ReaderScreen::toLine(QString::fromUtf8(to)),
                 QString::fromUtf8(to.left(44)) + QStringLiteral("…"));
        QCOMPARE(env.text("velmail-reader-to-text"),
                 QStringLiteral("to ") + ReaderScreen::toLine(QString::fromUtf8(to)));
        env.reader->toggleDetails("INBOX::7");
        QCOMPARE(env.text("velmail-detail-from"), QStringLiteral("Carlos <c@velmar.test>"));
        QCOMPARE(env.text("velmail-detail-to"), QString::fromUtf8(to));
        QVERIFY(!env.reader->findChild<QLabel *>("velmail-detail-replyto")); // same as sender
        QVERIFY(!env.reader->findChild<QLabel *>("velmail-detail-cc"));
        QCOMPARE(env.text("velmail-detail-subject"), QStringLiteral("Assunto"));
        // Blank HTML shows the text.
        auto *text = env.reader->findChild<QLabel *>("velmail-body-text");
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Oi"));
    }

    void previousAndNextShowTheNewestRowOnly()
    {
        ReaderEnv env;
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        for (int uid = 1; uid <= 5; ++uid) {
            env.server->onRaw("GET", kApi + "message/" + QString::number(uid),
                              [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
                                  held.append(std::move(exchange));
                              });
        }
        velmail::ReaderInput input;
        for (int uid = 1; uid <= 5; ++uid)
            input.rows.append(row(uid, QString()));
        input.row = input.rows.first();
        input.index = 0;
        env.reader = new ReaderScreen(input);
        env.place(env.reader);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QCOMPARE(env.text("velmail-reader-pos"), QStringLiteral("1 of 5"));
        QVERIFY(!env.reader->findChild<QToolButton *>("velmail-reader-prev")->isEnabled());
        held.takeFirst()->respondJson(200, messageJson(1, "", "one"));
        QVERIFY(kWaitFor([&] { return env.reader->message().has_value(); }));

        env.reader->go(1);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        env.reader->go(1);
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        QCOMPARE(env.text("velmail-reader-pos"), QStringLiteral("3 of 5"));
        held.takeLast()->respondJson(200, messageJson(3, "", "three"));
        held.takeFirst()->respondJson(200, messageJson(2, "", "two"));
        QVERIFY(kSettle());
        QCOMPARE(env.reader->message()->uid, 3);
        QCOMPARE(env.reader->findChild<QLabel *>("velmail-body-text")->text(),
                 QStringLiteral("three"));

        env.reader->go(2);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QCOMPARE(env.text("velmail-reader-pos"), QStringLiteral("5 of 5"));
        QVERIFY(!env.reader->findChild<QToolButton *>("velmail-reader-next")->isEnabled());
        QVERIFY(env.reader->findChild<QToolButton *>("velmail-reader-prev")->isEnabled());
        held.takeFirst()->respondJson(200, messageJson(5, "", "five"));
        QVERIFY(kSettle());
    }

    void remoteContentWaitsForConsent()
    {
        ReaderEnv env;
        env.server->mapHosts({"cdn.brisel.test", "tracker.brisel.test"});
        env.server->on("GET", "/pic.png", KScript::raw(200, "image/png", kPng(Qt::red)));
        env.server->on("GET", "/open.gif", KScript::raw(200, "image/png", kPng(Qt::blue, {1, 1})));
        const QString bypass = QString::fromUtf8(kFixture("mail/remote_forms.html"));
        for (const QString &html :
             {QStringLiteral("<p>News</p><img src=\"https://cdn.brisel.test/pic.png\">"
                             "<img src=\"https://tracker.brisel.test/open.gif\">"),
              bypass}) {
            MailBodyView view(html, QString());
            view.resize(600, 400);
            view.show();
            fitAt(view, 600);
            QVERIFY(kSettle());
            QVERIFY(view.showsRemoteBar());
            QVERIFY(env.server->requestsTo("/pic.png").isEmpty());
            QVERIFY(env.server->requestsTo("/open.gif").isEmpty());
            for (const KLocalHttpRequest &request : env.server->requests())
                QVERIFY2(!request.path.contains(u".gif") && !request.path.contains(u".css"),
                         qPrintable(request.path));
        }

        MailBodyView view(QStringLiteral("<img src=\"https://cdn.brisel.test/pic.png\">"
                                         "<img src=\"file:///etc/hostname\">"),
                          QString());
        view.show();
        fitAt(view, 600);
        auto *show = view.findChild<QToolButton *>("velmail-remote-show");
        QVERIFY(show);
        QCOMPARE(show->text(), QStringLiteral("Show images"));
        QCOMPARE(view.findChild<QLabel *>("velmail-remote-text")->text(),
                 QStringLiteral("External images are hidden to protect your privacy."));
        show->click();
        QVERIFY(kWaitFor([&] { return env.server->requestsTo("/pic.png").size() == 1; }));
        QVERIFY(kSettle());
        const KLocalHttpRequest picture = env.server->requestsTo("/pic.png").first();
        for (const auto &[name, value] : picture.headers) {
            QVERIFY(name.toLower() != "authorization");
            QVERIFY(name.toLower() != "cookie");
        }
        QVERIFY(!view.showsRemoteBar());
        QCOMPARE(view.document()->fetched().size(), 1); // the file address never loads

        MailBodyView another(QStringLiteral("<img src=\"https://cdn.brisel.test/pic.png\">"),
                             QString());
        another.show();
        fitAt(another, 600);
        QVERIFY(another.showsRemoteBar());
    }

    void localPicturesNeedNoBar()
    {
        MailEnv env(false);
        const QString png = QString::fromLatin1(kPng(Qt::green).toBase64());
        MailBodyView data(QStringLiteral("<img src=\"data:image/png;base64,") + png +
                              QStringLiteral("\">"),
                          QString());
        data.show();
        fitAt(data, 500);
        QVERIFY(!data.showsRemoteBar());
        QVERIFY(kWaitFor(
            [&] {
                // The prepared body names its picture by a short key.
                return data.document()
                           ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("kimg:0")))
                           .value<QImage>()
                           .size() == QSize(40, 20);
            },
            kPictureWaitMs));
        MailBodyView relative(QStringLiteral("<img src=\"logo.png\">"), QString());
        relative.show();
        fitAt(relative, 500);
        QVERIFY(!relative.showsRemoteBar());
    }

    void embeddedPicturesDecodeInAWorkerWithinBounds()
    {
        MailEnv env(false);
        // One picture claims 20,000 × 20,000 pixels in a few hundred bytes; the other is real.
        const QByteArray huge = claimedSize(kPng(Qt::red, {1, 1}), 20000, 20000);
        const QString hugeUrl =
            QStringLiteral("data:image/png;base64,") + QString::fromLatin1(huge.toBase64());
        const QString fineUrl = QStringLiteral("data:image/png;base64,") +
                                QString::fromLatin1(kPng(Qt::blue, {300, 200}).toBase64());
        const KHostileMeter meter;
        velmail::MailBodyDocument document;
        QSignalSpy arrived(&document, &velmail::MailBodyDocument::imageArrived);
        document.setHtml(
            QStringLiteral("<img src='%1'><img src='%1'><img src='%2'>").arg(hugeUrl, fineUrl));
        // Asked on the UI thread, nothing is decoded there: the stand-in comes back at once.
        const QImage first =
            document.resource(QTextDocument::ImageResource, QUrl(fineUrl)).value<QImage>();
        QCOMPARE(first.size(), QSize(64, 1));
        QVERIFY(arrived.wait(kPictureWaitMs));
        QCOMPARE(
            document.resource(QTextDocument::ImageResource, QUrl(fineUrl)).value<QImage>().size(),
            QSize(300, 200));
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(arrived.count(), 1);
        QCOMPARE(
            document.resource(QTextDocument::ImageResource, QUrl(hugeUrl)).value<QImage>().size(),
            QSize(64, 1));
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
    }

    /// Embedded pictures are keyed once when the body is prepared: layouts and paints ask for
    /// a short key, each picture is decoded once, and the body's text never holds the photos.
    void embeddedPicturesAreKeyedOnce()
    {
        MailEnv env(false);
        QString html;
        const QByteArray png = kPng(Qt::blue, {120, 80}).toBase64();
        for (int i = 0; i < 8; ++i)
            html += QStringLiteral("<p>photo %1</p><img src=\"data:image/png;base64,").arg(i) +
                    QString::fromLatin1(png) + QStringLiteral("\">");
        MailBodyView view(html, QString());
        view.show();
        fitAt(view, 500);
        QVERIFY(kWaitFor(
            [&] {
                return view.document()
                           ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("kimg:7")))
                           .value<QImage>()
                           .size() == QSize(120, 80);
            },
            kPictureWaitMs));
        QVERIFY(kSettle());
        // Each picture is decoded once for each width the view was fitted at.
        const int asked = view.document()->picturesAsked();
        // Later layouts and paints find each picture by its key: none is decoded again.
        for (int i = 0; i < 5; ++i) {
            view.repaint();
            view.document()->markContentsDirty(0, view.document()->characterCount());
            (void)view.document()->size();
        }
        QCOMPARE(view.document()->picturesAsked(), asked);
        QVERIFY(!view.document()->toPlainText().contains(u"base64"));
        QVERIFY(!view.document()->toHtml().contains(u"data:image"));
    }

    /// A body at the view's letter bound (generated: quotes, links, an embedded and a remote
    /// picture in 4,000 paragraphs) is built and laid out in a worker: the UI thread takes each
    /// document in laid out, through the first fitting, the picture's arrival, "Show images"
    /// and a narrower width, and runs no layout pass of its own.
    void aLongBodyIsLaidOutOffTheUiThread()
    {
        ReaderEnv env;
        env.server->mapHosts({"cdn.brisel.test"});
        env.server->on("GET", "/banner.png", KScript::raw(200, "image/png", kPng(Qt::red)));
        QString html = QStringLiteral("<img src=\"data:image/png;base64,") +
                       QString::fromLatin1(kPng(Qt::green).toBase64()) +
                       QStringLiteral("\"><img src=\"https://cdn.brisel.test/banner.png\">");
        for (int i = 0; i < 4'000; ++i)
            html +=
                QStringLiteral("<p>Linha %1: ").arg(i) +
                QStringLiteral("palavra <b>forte</b> e <a href=\"https://velmar.test/\">elo</a> ")
                    .repeated(3) +
                (i % 50 == 0 ? QStringLiteral("<blockquote>citado</blockquote>") : QString()) +
                QStringLiteral("</p>");
        MailBodyView view(html, QString());
        view.resize(600, 800);
        view.show();
        // The preparation and the layout take a while in a debug build on a loaded machine.
        view.setBodyWidth(600);
        QVERIFY(kWaitFor([&] { return view.fittings() > 0; }, kPictureWaitMs));
        QVERIFY(view.cut());
        const auto laidOutAway = [&](double width) {
            MailBodyDocument *document = view.document();
            const QTextBlock last = document->lastBlock();
            return document->uiThreadLayouts() == 0 && document->textWidth() == width &&
                   last.layout() && last.layout()->lineCount() > 0;
        };
        QVERIFY(laidOutAway(600));
        QVERIFY(view.document()->toPlainText().contains(u"Linha 1000:"));
        QVERIFY(!view.quoteRules().isEmpty());
        auto *canvas = view.findChild<QWidget *>("velmail-body-canvas");
        QVERIFY(canvas);
        QCOMPARE(canvas->height(), int(std::ceil(view.document()->size().height())));
        // What the worker could not have (the picture's decode, the refused address) is asked
        // for once the document is in.
        QPointer<MailBodyDocument> before = view.document();
        QVERIFY(kWaitFor([&] { return view.showsRemoteBar(); }));
        const auto pictureIn = [&] {
            return view.document()
                       ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("kimg:0")))
                       .value<QImage>()
                       .size() == QSize(40, 20);
        };
        QVERIFY(kWaitFor(pictureIn, kPictureWaitMs));
        // The picture's arrival has the body laid out again, in a worker.
        QVERIFY(kWaitFor([&] { return !before; }, kPictureWaitMs));
        QVERIFY(laidOutAway(600));
        view.repaint();
        QCOMPARE(view.document()->uiThreadLayouts(), 0);

        before = view.document();
        view.findChild<QToolButton *>("velmail-remote-show")->click();
        QVERIFY(kWaitFor([&] { return env.server->requestsTo("/banner.png").size() == 1; },
                         kPictureWaitMs));
        QVERIFY(kWaitFor(
            [&] {
                return !before && view.document()
                                          ->resource(QTextDocument::ImageResource,
                                                     QUrl(QStringLiteral(
                                                         "https://cdn.brisel.test/banner.png")))
                                          .value<QImage>()
                                          .size() == QSize(40, 20);
            },
            kPictureWaitMs));
        QVERIFY(kWaitFor([&] { return laidOutAway(600); }, kPictureWaitMs));

        const int fits = view.fittings();
        view.setBodyWidth(420);
        QVERIFY(kWaitFor([&] { return view.fittings() == fits + 1; }, kPictureWaitMs));
        QVERIFY(laidOutAway(420));
        view.repaint();
        QCOMPARE(view.document()->uiThreadLayouts(), 0);

        // The count sees a layout on the UI thread (as the view ran them before, with setHtml
        // and setTextWidth there).
        view.document()->markContentsDirty(0, view.document()->characterCount());
        (void)view.document()->size();
        QVERIFY(view.document()->uiThreadLayouts() > 0);
    }

    /// A picture decoded while the view was narrow is decoded again once it is wider.
    void embeddedPicturesFollowTheWidth()
    {
        MailEnv env(false);
        const QUrl url(QStringLiteral("data:image/png;base64,") +
                       QString::fromLatin1(kPng(Qt::blue, {300, 200}).toBase64()));
        velmail::MailBodyDocument document;
        QSignalSpy arrived(&document, &velmail::MailBodyDocument::imageArrived);
        document.setImageWidth(30);
        document.setHtml(QStringLiteral("<img src='%1'>").arg(url.toString()));
        (void)document.resource(QTextDocument::ImageResource, url);
        QVERIFY(arrived.wait(kPictureWaitMs));
        QCOMPARE(document.resource(QTextDocument::ImageResource, url).value<QImage>().size(),
                 QSize(30, 20));
        document.setImageWidth(1200);
        document.setHtml(QStringLiteral("<img src='%1'>").arg(url.toString()));
        QCOMPARE(document.resource(QTextDocument::ImageResource, url).value<QImage>().size(),
                 QSize(64, 1)); // the stand-in while it decodes again
        QVERIFY(arrived.wait(kPictureWaitMs));
        QCOMPARE(document.resource(QTextDocument::ImageResource, url).value<QImage>().size(),
                 QSize(300, 200));
    }

    void blankBodies_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("italic");
        QTest::newRow("text") << "  \n "
                              << "Oi"
                              << "Oi" << false;
        QTest::newRow("nothing") << " "
                                 << " "
                                 << "(no content)" << true;
    }
    void blankBodies()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, italic);
        MailEnv env(false);
        MailBodyView view(html, text);
        QVERIFY(view.plainOnly());
        auto *label = view.findChild<QLabel *>("velmail-body-text");
        QCOMPARE(label->text(), shown);
        QCOMPARE(label->font().italic(), italic);
    }

    void quotesDrawTheirRule()
    {
        // The pixels beside each paragraph, wherever the machine's font puts the lines: the
        // quote's rule is 3 px wide and 2 px in, continuous through its paragraphs, a nested
        // quote adds its own one indent further, and a body's own block marks draw nothing.
        MailEnv env(false);
        MailBodyView view(QString::fromUtf8(kFixture("mail/quote.html")), QString());
        QWidget *canvas = fittedCanvas(view, 500);
        QVERIFY(canvas);
        const QImage shot = canvas->grab().toImage();
        const QRgb rule = velmail::currentTokens().border.rgb();
        const auto blockNamed = [&](const QString &text) {
            for (QTextBlock block = view.document()->begin(); block.isValid();
                 block = block.next()) {
                if (block.text().trimmed() == text)
                    return view.document()->documentLayout()->blockBoundingRect(block);
            }
            return QRectF();
        };
        const auto marginOf = [&](const QString &text) {
            for (QTextBlock block = view.document()->begin(); block.isValid();
                 block = block.next()) {
                if (block.text().trimmed() == text)
                    return block.blockFormat().leftMargin();
            }
            return -1.0;
        };
        const auto ruled = [&](double x, double y) { return shot.pixel(int(x), int(y)) == rule; };
        const QRectF before = blockNamed(QStringLiteral("Oi Ana,"));
        const QRectF first = blockNamed(QStringLiteral("Em 3 de maio, Carlos escreveu:"));
        const QRectF second = blockNamed(QString::fromUtf8("Segue o relat\xc3\xb3rio."));
        const QRectF nested = blockNamed(QStringLiteral("Conferido."));
        const QRectF after = blockNamed(QString::fromUtf8("Abra\xc3\xa7o"));
        for (const QRectF &box : {before, first, second, nested, after})
            QVERIFY(!box.isEmpty());
        QCOMPARE(view.quoteRules().size(), 2);

        const double mid = first.center().y();
        QVERIFY(!ruled(1, mid));
        for (int x = 2; x <= 4; ++x)
            QVERIFY(ruled(x, mid));
        QVERIFY(!ruled(5, mid));
        // The text keeps 12 px clear of the rule whatever the mail's own margin said.
        QCOMPARE(first.left() + marginOf(QStringLiteral("Em 3 de maio, Carlos escreveu:")),
                 MailBodyView::kQuoteRuleOffset + MailBodyView::kQuoteRuleWidth +
                     MailBodyView::kQuoteGap);
        QVERIFY(ruled(3, (first.bottom() + second.top()) / 2)); // through the paragraph gap
        QVERIFY(ruled(3, nested.center().y()));
        QVERIFY(ruled(19, nested.center().y()));
        QVERIFY(!ruled(19, second.center().y()));
        QVERIFY(!ruled(3, before.center().y()));
        QVERIFY(!ruled(3, after.center().y()));
    }

    void wideTablesScaleDown()
    {
        MailEnv env(false);
        const QString html = QStringLiteral("<table data-kw=\"1200\" style=\"width:1200px\"><tr>"
                                            "<td>a</td><td>b</td><td>c</td></tr></table>");
        MailBodyView view(html, QString());
        view.show();
        fitAt(view, 700);
        QCOMPARE(view.naturalWidth(), 1200.0);
        // Once (under CI load) the scale read 0.5 here for a moment; the fit at 700 is the one
        // that has to stay.
        QVERIFY(kWaitFor([&] { return qFuzzyCompare(view.scale(), 700.0 / 1200.0); }));
        QVERIFY(view.findChild<QWidget *>("mail-zoom"));
        const int fits = view.fittings();
        view.setBodyWidth(700.6);
        kDrainEvents();
        QCOMPARE(view.fittings(), fits);
        view.setBodyWidth(702);
        QVERIFY(kWaitFor([&] { return view.fittings() == fits + 1; }));

        MailBodyView narrow(html, QString());
        narrow.show();
        fitAt(narrow, 500);
        QCOMPARE(narrow.scale(), 0.5);
        auto *sideways = narrow.findChild<QWidget *>("velmail-body-sideways");
        QVERIFY(sideways);
        QCOMPARE(narrow.findChild<QWidget *>("mail-zoom")->width(), 600);
    }

    void aFittingANewWidthOvertookIsNotTheFittedOne()
    {
        // The body fitted at 700 is being laid out when 500 is asked; that layout ends first
        // (on a loaded machine a worker can end before the next width is asked). It is shown
        // for a moment, but the fitting the view reports is the one at 500.
        MailEnv env(false);
        QString html = QStringLiteral("<table data-kw=\"1200\" style=\"width:1200px\"><tr>"
                                      "<td>a</td><td>b</td><td>c</td></tr></table>");
        for (int i = 0; i < 1'500; ++i)
            html += QStringLiteral("<p>Linha %1: palavra <b>forte</b> e mais texto</p>").arg(i);
        MailBodyView view(html, QString());
        view.show();
        QSignalSpy fitted(&view, &MailBodyView::fitted);
        view.setBodyWidth(700);
        // The preparation at 700 is in once its natural width is; its layout is in a worker.
        QVERIFY(kWaitFor([&] { return view.naturalWidth() > 0; }, kPictureWaitMs));
        QCOMPARE(view.fittings(), 0);
        // The layout at 700 ends before 500 is asked; the preparation at 500 ends after it.
        // (Waited for without ending the layout's thread: the document keeps its fonts.)
        while (MailBodyView::layoutPool().activeThreadCount() > 0)
            QThread::yieldCurrentThread();
        view.setBodyWidth(500);
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(kWaitFor([&] { return view.fittings() > 0; }, kPictureWaitMs));
        kDrainEvents();
        QCOMPARE(view.fittings(), 1);
        QCOMPARE(fitted.size(), 1);
        QCOMPARE(view.scale(), 0.5);
        QCOMPARE(view.findChild<QWidget *>("mail-zoom")->width(), 600);
    }

    void aBodyPaintsAfterTheSharedWorkersEnded()
    {
        // The shared pool ends a thread that idled 30 seconds; a body laid out in one and
        // painted after that read font engines Qt had freed with the thread.
        MailEnv env(false);
        MailBodyView view(QString::fromUtf8(kFixture("mail/quote.html")), QString());
        QWidget *canvas = fittedCanvas(view, 500);
        QVERIFY(canvas);
        const QImage shown = canvas->grab().toImage();
        QThreadPool::globalInstance()->waitForDone(); // every shared thread ends
        QCOMPARE(canvas->grab().toImage(), shown);
    }

    void links()
    {
        MailEnv env(false);
        KUrlRecorder recorder({QStringLiteral("https"), QStringLiteral("javascript")});
        QStringList mailed;
        MailBodyView view(QStringLiteral("<p>x</p>"), QString(),
                          [&](const QString &to) { mailed.append(to); });
        view.openLink(QStringLiteral("mailto:x@y.test?subject=a"));
        view.openLink(QStringLiteral("javascript:alert(1)"));
        view.openLink(QStringLiteral("https://www.velmar.test/a"));
        QCOMPARE(mailed, QStringList{"x@y.test"});
        QCOMPARE(recorder.urls, (QList<QUrl>{QUrl("https://www.velmar.test/a")}));
        // A link whose text names another site asks first, naming the site it opens.
        const QString lure = QStringLiteral("https://evil.example/login");
        auto *lured = new MailBodyView(QStringLiteral("<p><a href=\"") + lure +
                                           QStringLiteral("\">www.velmar.test</a></p>"),
                                       QString());
        env.place(lured);
        fitAt(*lured, 400);
        QCOMPARE(lured->misleadingLinks().value(lure), QStringLiteral("www.velmar.test"));
        for (const char *answer : {"velmail-confirm-cancel", "velmail-confirm-ok"}) {
            lured->openLink(lure);
            QPushButton *button = nullptr;
            QVERIFY(kWaitFor([&] {
                return (button = env.window->findChild<QPushButton *>(answer)) != nullptr;
            }));
            auto *dialog = env.window->findChild<QWidget *>("velmail-confirm");
            QStringList texts;
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                texts.append(label->text());
            QVERIFY2(texts.join(' ').contains("www.velmar.test, but it opens evil.example"),
                     qPrintable(texts.join(' ')));
            button->click();
            QVERIFY(kWaitFor([&] { return env.overlays()->count() == 0; }));
            QVERIFY(kSettle());
        }
        QCOMPARE(recorder.urls, (QList<QUrl>{QUrl("https://www.velmar.test/a"), QUrl(lure)}));
        // The cleaner keeps only links of the four schemes and drops what runs.
        const QString clean = velmail::sanitizeMailHtml(QStringLiteral(
            "<a href=\" java\tscript:alert(1)\">a</a><a href=\"tel:+5511\">b</a>"
            "<img src=\"x.png\" onerror=\"alert(1)\" srcset=\"y.png 2x\"><script>alert(1)"
            "</script><iframe src=\"https://e.test\"></iframe>"));
        QVERIFY(!clean.contains(u"script"));
        QVERIFY(!clean.contains(u"iframe"));
        QVERIFY(!clean.contains(u"onerror"));
        QVERIFY(!clean.contains(u"srcset"));
        QVERIFY(clean.contains(u"href=\"tel:+5511\""));
        QVERIFY(!clean.contains(u"alert"));
    }
    void deepNestingNeverHoldsTheEventLoop()
    {
        // A mail of 1,000 nested <b> in a quote (3 KB) opens in the reader, laid out and
        // painted, with its parse and layout in workers: the UI thread lays nothing out and
        // spends little of its own time on it, however long the workers take.
        ReaderEnv env;
        const QByteArray html = "<blockquote>" + QByteArray("<b>").repeated(1000) + "Oi";
        env.server->on("GET", kApi + "message/9", KScript::json(200, messageJson(9, html)));
        env.server->on("GET", kApi + "message/8", KScript::json(200, messageJson(8, "<p>Oi</p>")));
        velmail::ReaderInput warm;
        warm.row = row(8, QStringLiteral("Oi"));
        warm.folder = QStringLiteral("INBOX");
        env.open(warm);
        QVERIFY(kWaitFor([&] { return env.reader->bodyOf("INBOX::8")->fittings() > 0; }));
        kDrainEvents();
        delete env.reader;

        const auto threadCpuMs = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
        };
        const double before = threadCpuMs();
        velmail::ReaderInput input;
        input.row = row(9, QStringLiteral("Oi"));
        input.folder = QStringLiteral("INBOX");
        env.open(input);
        QVERIFY(kWaitFor([&] {
            const MailBodyView *body = env.reader->bodyOf("INBOX::9");
            return body && body->fittings() > 0;
        }));
        MailBodyView *body = env.reader->bodyOf("INBOX::9");
        auto *canvas = body->findChild<QWidget *>("velmail-body-canvas");
        QVERIFY(canvas);
        const QImage shot = canvas->grab().toImage();
        kDrainEvents();
        const double spent = threadCpuMs() - before;
        QVERIFY(!shot.isNull());
        QVERIFY(body->document()->toPlainText().contains(u"Oi"));
        QCOMPARE(body->document()->uiThreadLayouts(), 0);
        // The UI thread's own CPU time (not the clock's, which a loaded machine stretches).
        QVERIFY2(spent <= 100.0, qPrintable(QStringLiteral("%1 ms").arg(spent)));
    }
};

QTEST_MAIN(TestMailReader)
#include "tst_mail_reader.moc"
