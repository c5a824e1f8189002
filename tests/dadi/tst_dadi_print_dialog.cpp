/*
 * Drives the print dialog through its real widgets, with PDFs and texts from a loopback server and
 * a recording fake in place of the desktop dialog. Each test starts the environment itself,
 * because the language is fixed at that point, then opens a dialog as a coroutine that stays
 * suspended until the dialog closes. It acts on the widgets meanwhile and at the end awaits the
 * coroutine, whose result, where it has one, tells whether something was printed. The server reads
 * the page count and the texts at the time of each request, so a test sets them before the request
 * they are meant for.
 */
#include "screen_test_env.h"

#include "core/prefs.h"
#include "dadi/dadi_print.h"
#include "dadi/dadi_print_dialog.h"
#include "ui/runtime/completion.h"
#include "viewers/platform_print.h"

#include <QBuffer>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPdfView>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>

namespace {

const QString kPdfRoute = QStringLiteral("/api/mobile/v1/print_pdf.php");

// Made once per page count: the writer stamps the current second into each file, so two
// makings can differ.
QByteArray dialogPdf(int pages)
{
    static QHash<int, QByteArray> made;
    // Later calls return the very same bytes, so a test can compare what was printed with a fresh
    // call of this function.
    if (const auto it = made.constFind(pages); it != made.constEnd())
        return *it;
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        // A page the size of a small label, 62 by 29 mm, so previews and thumbnails have a
        // realistic shape.
        writer.setPageSize(QPageSize(QSizeF(62, 29), QPageSize::Millimeter));
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            painter.drawText(40, 80, QStringLiteral("label %1").arg(i + 1));
        }
    }
    made.insert(pages, bytes);
    return bytes;
}

// A missing label, a hidden one and an empty one all give an empty string, so the same call can
// wait for a message to appear or show that none is there. `root` must not be null.
QString visibleText(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label && label->isVisible() ? label->text() : QString();
}

} // namespace

/// The print dialog as users meet it: options by kind, the preview and its label thumbnails,
/// Print with and without a preview, the messages of its failures, the server's texts, back
/// while printing and the stored roll. The PDFs come from a loopback workspace server; the
/// desktop's print dialog is a recording fake.
class TestDadiPrintDialog : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QList<std::pair<QByteArray, QString>> m_printed;
    // Pages in the PDF that the server sends next.
    int m_pages = 1;
    // The server's reply to a texts request. `openOwn` parses it too, so it must stay a JSON
    // object with a "texts" object inside.
    QByteArray m_texts = R"({"texts":{}})";

    KLoopbackServer &server() { return *m_env->server; }

    // Called by the tests and not by `init`, since one of them needs other languages.
    void startEnv(const char *lang = "en")
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(900, 860), QStringList{}, lang);
        server().on("GET", kPdfRoute, [this](const KLocalHttpRequest &request) {
            // Texts and PDFs share one route, and only the texts parameter tells them apart. The
            // two helpers below filter on it for the same reason.
            if (request.queryValue(QStringLiteral("texts")) == QLatin1String("1"))
                return KScript::json(200, m_texts);
            // An HTML page with status 200: the dialog can notice the failure only from the
            // content, not from the status.
            if (request.queryValue(QStringLiteral("kind")) == QLatin1String("broken"))
                return KScript::raw(200, "text/html", "<html>");
            return KScript::raw(200, "application/pdf", dialogPdf(m_pages));
        });
    }

    // Looks the dialog up anew at each call and gives null when none is open, which is how tests
    // wait for it to appear and check that it has gone.
    DadiPrintDialog *dialog() const { return m_env->window->findChild<DadiPrintDialog *>(); }
    int pdfRequests() const
    {
        int n = 0;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPdfRoute))
            n += r.queryValue(QStringLiteral("texts")).isEmpty() ? 1 : 0;
        return n;
    }
    // Empty when no PDF has been requested. The loop runs to the end, so the latest request wins.
    QString lastPdfQuery() const
    {
        QString last;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPdfRoute))
            if (r.queryValue(QStringLiteral("texts")).isEmpty())
                last = KScreenTestEnv::ownQuery(r);
        return last;
    }

    /// A dialog opened straight with its own loader and sender.
    QCoro::Task<bool> openOwn(QString kind, DadiPrintSender sender, QString loaderKind = {})
    {
        DadiPrintDialog::Setup setup;
        setup.kind = kind;
        setup.title = QStringLiteral("doc");
        // The texts go in directly here, so a dialog opened this way does not depend on a texts
        // request.
        setup.texts = kjson::parse(m_texts)->as_object()["texts"].as_object();
        setup.lang = DadiApi::lang();
        // Copied into the loader, because the loader runs later, when this function has returned.
        const QString k = loaderKind.isEmpty() ? kind : loaderKind;
        setup.loader = [k](DadiPairs options) {
            return DadiPrint::loadPdf(k, {}, std::move(options));
        };
        // May be empty for a dialog that is never asked to print.
        setup.sender = std::move(sender);
        return DadiPrintDialog::open(m_env->window.get(), std::move(setup));
    }

private Q_SLOTS:
    // Puts back one page and no texts, and makes the service forget texts it remembers, so a
    // translation from one test cannot show up in the next.
    void init()
    {
        m_printed.clear();
        m_pages = 1;
        m_texts = R"({"texts":{}})";
        DadiPrint::forgetTexts();
        DadiPlatformPrint::setPrint(
            [this](QWidget *, QByteArray pdf, QString job) -> QCoro::Task<bool> {
                m_printed.append({pdf, job});
                co_return true;
            });
    }
    void cleanup()
    {
        DadiPlatformPrint::setPrint({});
        m_env.reset();
    }

    // Walks through the stock card dialog: the label paper it starts with, a preview on request, a
    // change to A4 and a print that has to load the PDF again.
    void stockCardsOptionsAndPreview()
    {
        startEnv();
        // The task is held and not awaited yet, because awaiting it here would block until
        // somebody closes the dialog.
        QCoro::Task<bool> opened = DadiPrint::stockCards(m_env->window.get(), 12,
                                                         QStringLiteral("raw_material"), QString());
        QVERIFY(kWaitFor([&] { return dialog() != nullptr; }));
        DadiPrintDialog *d = dialog();
        // No title was given, so one is built from the record's id.
        QCOMPARE(visibleText(d, "dadi-print-title"), QStringLiteral("stock-12"));

        auto *paper = d->findChild<QComboBox *>(QStringLiteral("dadi-print-paper"));
        QVERIFY(paper && paper->isVisible());
        QCOMPARE(paper->itemText(0), QStringLiteral("58 mm / 62 mm"));
        QCOMPARE(paper->itemText(1), QStringLiteral("A4"));
        QWidget *layoutRow = d->findChild<QWidget *>(QStringLiteral("dadi-print-layout-row"));
        // The layout can be chosen only for A4, so its row is hidden while label paper is
        // selected.
        QVERIFY(!layoutRow->isVisible());
        QVERIFY(d->thermal());
        // For stock cards, opening the dialog fetches no PDF. The preview button has to ask for
        // it.
        QCOMPARE(pdfRequests(), 0);

        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("dadi-print-preview")),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return d->hasPdf() && !d->loading(); }));
        QCOMPARE(
            lastPdfQuery(),
            QStringLiteral("kind=stock_cards&ids=12&stock_type=raw_material&cards_scope=selected"
                           "&paper=thermal_58mm&include_dimensions=1&layout=portrait"));
        auto *view = d->findChild<QPdfView *>(QStringLiteral("dadi-print-pdf"));
        QVERIFY(view->isVisible());
        QCOMPARE(view->height(), 300);

        // Setting the index from code does not emit `activated`, which Qt keeps for a choice made
        // by the user, so the test emits it by hand.
        paper->setCurrentIndex(1);
        Q_EMIT paper->activated(1);
        QVERIFY(layoutRow->isVisible());
        // The preview no longer fits the options and is dropped at once. It is not fetched again
        // by itself, so the count below is still 1.
        QVERIFY(!d->hasPdf());
        QVERIFY(!view->isVisible());
        auto *layout = d->findChild<QComboBox *>(QStringLiteral("dadi-print-layout"));
        layout->setCurrentIndex(1);
        Q_EMIT layout->activated(1);
        QVERIFY(!d->thermal());
        QCOMPARE(pdfRequests(), 1);

        // There is no preview at this point, so Print first loads the PDF with the current
        // options. That is the second request.
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("dadi-print-go")),
                          Qt::LeftButton);
        QVERIFY(kAwait(std::move(opened)));
        QCOMPARE(pdfRequests(), 2);
        QVERIFY(lastPdfQuery().endsWith(
            QStringLiteral("&paper=standard&include_dimensions=1&layout=landscape")));
        QCOMPARE(m_printed.size(), 1);
        QCOMPARE(m_printed[0].first, dialogPdf(1));
        QCOMPARE(m_printed[0].second, QStringLiteral("stock-12"));
        QVERIFY(!dialog());
    }

    // A layout picked for A4 must not leak into a label print. After standard, landscape and back
    // to thermal, the options say portrait again.
    void thermalStockCardsSendPortrait()
    {
        startEnv();
        QCoro::Task<bool> opened = DadiPrint::stockCards(
            m_env->window.get(), 5, QStringLiteral("product"), QStringLiteral("Chapa"));
        QVERIFY(kWaitFor([&] { return dialog() != nullptr; }));
        DadiPrintDialog *d = dialog();
        d->setPaper(QStringLiteral("standard"));
        d->setOrientation(QStringLiteral("landscape"));
        d->setPaper(QStringLiteral("thermal_58mm"));
        d->setIncludeDimensions(false);
        QCOMPARE(d->options(), (DadiPairs{{"paper", "thermal_58mm"},
                                          {"include_dimensions", "0"},
                                          {"layout", "portrait"}}));
        // Cancel ends the task with false, and no PDF was ever requested.
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("dadi-print-cancel")),
                          Qt::LeftButton);
        QVERIFY(!kAwait(std::move(opened)));
        QCOMPARE(pdfRequests(), 0);
    }

    // Several pages are shown as captioned thumbnails, a single page in the plain viewer without
    // captions or a count.
    void receiptLabels_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("five labels")
            << 5 << QStringList{"1 / 5", "2 / 5", "3 / 5", "4 / 5", "5 / 5"};
        QTest::newRow("one label") << 1 << QStringList{};
    }
    void receiptLabels()
    {
        QFETCH(int, pages);
        QFETCH(QStringList, captions);
        startEnv();
        // Set before the dialog opens, because receipt labels load their preview at once.
        m_pages = pages;
        QCoro::Task<void> opened = DadiPrint::receiptLabels(
            m_env->window.get(),
            QStringLiteral("https://acme.brisel.test/r?part_ids=3,4&layout=landscape"), QString());
        QVERIFY(kWaitFor([&] { return dialog() && dialog()->hasPdf() && !dialog()->loading(); }));
        DadiPrintDialog *d = dialog();
        QCOMPARE(visibleText(d, "dadi-print-title"), QStringLiteral("receipt"));
        // The part ids and the layout come from the link. The paper is added by the service.
        QCOMPARE(lastPdfQuery(),
                 QStringLiteral("kind=receipt_labels&part_ids=3,4&layout=landscape&paper=58"));
        QCOMPARE(d->pageCount(), pages);
        auto *view = d->findChild<QPdfView *>(QStringLiteral("dadi-print-pdf"));
        if (captions.isEmpty()) {
            QVERIFY(view->isVisible());
            QCOMPARE(visibleText(d, "dadi-print-count"), QString());
            QVERIFY(!d->findChild<DadiLabelThumbs *>());
        } else {
            QVERIFY(!view->isVisible());
            QCOMPARE(
                visibleText(d, "dadi-print-count"),
                QStringLiteral(
                    "5 labels — one per item, all in one job. Print only: nothing is received."));
            auto *thumbs = d->findChild<DadiLabelThumbs *>();
            QVERIFY(thumbs);
            // The thumbnails are filled some time after the PDF has arrived, so their captions
            // have to be waited for.
            QVERIFY(kWaitFor([&] { return !thumbs->captions().isEmpty(); }));
            QCOMPARE(thumbs->captions(), captions);
            // The dialog grows with what it shows while the window has room.
            QVERIFY(kWaitFor([&] { return d->height() == d->sizeHint().height(); }));
            QVERIFY(thumbs->height() > 150);
        }
        // Changing an option fetches a new preview at once.
        d->setOrientation(QStringLiteral("portrait"));
        // This relies on the setter dropping the old PDF or starting to load before it returns.
        // Otherwise the condition would already hold, and the next check would read the earlier
        // query.
        QVERIFY(kWaitFor([&] { return d->hasPdf() && !d->loading(); }));
        QVERIFY(lastPdfQuery().endsWith(QStringLiteral("&layout=portrait&paper=58")));
        QTest::mouseClick(d->findChild<QToolButton *>(QStringLiteral("dadi-print-close")),
                          Qt::LeftButton);
        kAwait(std::move(opened));
    }

    // Three inputs without a usable part id: a link that has none, a link that cannot be parsed
    // and a field with an empty value. Each returns without a dialog and without a single request,
    // not even for the texts.
    void receiptLinkWithoutItemsOpensNothing()
    {
        startEnv();
        kAwait(DadiPrint::receiptLabels(
            m_env->window.get(), QStringLiteral("https://acme.brisel.test/r?layout=landscape"),
            QString()));
        kAwait(DadiPrint::receiptLabels(
            m_env->window.get(), QStringLiteral("https://acme brisel/%zz?part_id=1"), QString()));
        QVERIFY(!kAwait(
            DadiPrint::receiptLabelFields(m_env->window.get(), {{"part_id", ""}}, QString())));
        QVERIFY(!dialog());
        QVERIFY(server().requests().isEmpty());
    }

    // Covers a preview that is no PDF, then three ways for a print to fail in one dialog that
    // stays open throughout.
    void failureMessages()
    {
        startEnv();
        // A page that is no PDF.
        QCoro::Task<bool> broken = openOwn(QStringLiteral("broken"), {});
        QVERIFY(kWaitFor([&] { return dialog() != nullptr; }));
        dialog()->findChild<QPushButton *>(QStringLiteral("dadi-print-preview"))->click();
        QVERIFY(kWaitFor([&] { return !visibleText(dialog(), "dadi-print-error").isEmpty(); }));
        QCOMPARE(visibleText(dialog(), "dadi-print-error"),
                 QStringLiteral("Could not prepare the PDF. Try again."));
        dialog()->findChild<QPushButton *>(QStringLiteral("dadi-print-cancel"))->click();
        QVERIFY(!kAwait(std::move(broken)));

        // Counts the sender's calls. The first returns false, the second throws a known code and
        // the third throws a code the dialog has no text for.
        int round = 0;
        DadiPrintSender sender = [&round](QByteArray, DadiPrintChoice) -> QCoro::Task<bool> {
            ++round;
            if (round == 2)
                throw DadiPrintError(QStringLiteral("CUPS_QUEUED"));
            if (round == 3)
                throw DadiPrintError(QStringLiteral("SOMETHING_NEW"));
            co_return false;
        };
        QCoro::Task<bool> opened = openOwn(QStringLiteral("kanban"), sender);
        QVERIFY(kWaitFor([&] { return dialog() != nullptr; }));
        DadiPrintDialog *d = dialog();
        // A plain false shows the general message alone. A known code gets its own text and an
        // unknown one the general text, both with the code on a second line.
        const QStringList expected{
            QStringLiteral(
                "Could not print. Check the printer, roll and connection before retrying."),
            QStringLiteral("The label is queued and prints when the Brother responds. Do not print "
                           "again.\nCUPS_QUEUED"),
            QStringLiteral("Could not print. Check the printer, roll and connection before "
                           "retrying.\nSOMETHING_NEW"),
        };
        for (const QString &message : expected) {
            kAwait(d->print());
            QCOMPARE(visibleText(d, "dadi-print-error"), message);
            // Print has to be usable again after each failure, or the next round could not start.
            QVERIFY(d->findChild<QPushButton *>(QStringLiteral("dadi-print-go"))->isEnabled());
        }
        // Not printing, back closes the dialog without a result.
        QTest::keyClick(d->findChild<QPushButton *>(QStringLiteral("dadi-print-preview")),
                        Qt::Key_Escape);
        QVERIFY(!kAwait(std::move(opened)));
    }

    // Server texts replace single entries and the built-in ones fill the gaps, so a translated
    // "print" leaves the preview button in English.
    void serverTextsAndLanguage_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("texts");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("preview");
        QTest::newRow("server print")
            << QByteArray("en") << QByteArray(R"({"texts":{"print":"Imprimir"}})")
            << QStringLiteral("Imprimir") << QStringLiteral("Preview");
        // An empty text from the server counts as missing, so the built-in Japanese word is shown
        // and not a blank button.
        QTest::newRow("empty server text")
            << QByteArray("jp") << QByteArray(R"({"texts":{"print":""}})") << QStringLiteral("印刷")
            << QStringLiteral("プレビュー");
        QTest::newRow("chinese reads english")
            << QByteArray("zh") << QByteArray(R"({"texts":{}})") << QStringLiteral("Print")
            << QStringLiteral("Preview");
    }
    void serverTextsAndLanguage()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, texts);
        QFETCH(QString, heading);
        QFETCH(QString, preview);
        startEnv(lang.constData());
        // Set after the server has started but before the dialog opens, which is when the texts
        // are requested.
        m_texts = texts;
        QCoro::Task<bool> opened =
            DadiPrint::dialog(m_env->window.get(), QStringLiteral("kanban"), {}, QString());
        QVERIFY(kWaitFor([&] { return dialog() != nullptr; }));
        // The heading and the print button show the same text, so one server entry changes both.
        QCOMPARE(visibleText(dialog(), "dadi-print-heading"), heading);
        QCOMPARE(dialog()->findChild<QPushButton *>(QStringLiteral("dadi-print-go"))->text(),
                 heading);
        QCOMPARE(dialog()->findChild<QPushButton *>(QStringLiteral("dadi-print-preview"))->text(),
                 preview);
        QCOMPARE(visibleText(dialog(), "dadi-print-title"), QString());
        dialog()->findChild<QPushButton *>(QStringLiteral("dadi-print-cancel"))->click();
        QVERIFY(!kAwait(std::move(opened)));
    }

    // A print under way cannot be left: Cancel is disabled and Escape does nothing until the
    // sender has finished.
    void backIsRefusedWhilePrinting()
    {
        startEnv();
        // The sender holds a copy of this gate, yet completing the original below wakes it, since
        // copies share one state. Until then the dialog stays in its printing state.
        const KCompletion<bool> gate;
        DadiPrintSender sender = [gate](QByteArray, DadiPrintChoice) -> QCoro::Task<bool> {
            const bool go = co_await gate;
            co_return go;
        };
        QCoro::Task<bool> opened = openOwn(QStringLiteral("kanban"), sender);
        QVERIFY(kWaitFor([&] { return dialog() != nullptr; }));
        DadiPrintDialog *d = dialog();
        d->findChild<QPushButton *>(QStringLiteral("dadi-print-go"))->click();
        QVERIFY(kWaitFor([&] { return d->printing(); }));
        QVERIFY(!d->findChild<QPushButton *>(QStringLiteral("dadi-print-cancel"))->isEnabled());
        // Escape goes to the dialog itself and to a button inside it, because a key press can
        // reach the dialog by either way.
        QTest::keyClick(d, Qt::Key_Escape);
        QTest::keyClick(d->findChild<QPushButton *>(QStringLiteral("dadi-print-preview")),
                        Qt::Key_Escape);
        // Lets queued events run first, so a close that comes a little late would still be noticed
        // by the checks below.
        QCoreApplication::processEvents();
        QVERIFY(dialog());
        QCOMPARE(m_env->overlays()->count(), 1);
        // The sender now returns true, and the dialog closes with that result.
        gate.complete(true);
        QVERIFY(kAwait(std::move(opened)));
    }

    // A stored roll is used only if the dialog knows it. The value "red" is not known and reads as
    // no roll.
    void storedRoll_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("roll");
        QTest::newRow("black and red")
            << QStringLiteral("black_red") << QStringLiteral("black_red");
        QTest::newRow("unknown") << QStringLiteral("red") << QString();
    }
    void storedRoll()
    {
        QFETCH(QString, stored);
        QFETCH(QString, roll);
        startEnv();
        // Has to be stored before the dialog opens, which is when the choice is taken over.
        KPrefs::instance().setString(QStringLiteral("dadi_brother_roll"), stored);
        std::optional<DadiPrintChoice> chosen;
        DadiPrintSender sender = [&chosen](QByteArray,
                                           DadiPrintChoice choice) -> QCoro::Task<bool> {
            chosen = choice;
            co_return true;
        };
        QCoro::Task<bool> opened = openOwn(QStringLiteral("logistics_58"), sender);
        QVERIFY(kWaitFor([&] { return dialog() != nullptr; }));
        QCOMPARE(dialog()->roll(), roll);
        dialog()->findChild<QPushButton *>(QStringLiteral("dadi-print-go"))->click();
        QVERIFY(kAwait(std::move(opened)));
        // The sender must have run at all before its choice is read. Apart from the roll it holds
        // defaults: one copy and no printer, USB path, address or queue.
        QVERIFY(chosen);
        QCOMPARE(chosen->roll, roll);
        QCOMPARE(chosen->copies, 1);
        QVERIFY(!chosen->printer && chosen->usb.isEmpty() && chosen->ip.isEmpty() &&
                chosen->queue.isEmpty());
    }
};

QTEST_MAIN(TestDadiPrintDialog)
#include "tst_dadi_print_dialog.moc"
