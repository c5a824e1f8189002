#include "multipart.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "nav/nav.h"
#include "screens/receivables/receivables_screen.h"
#include "screens/receivables/rv_detail_parts.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/overlay_host.h"
#include "viewers/pdf_preview_page.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/receivable_detail_page.php");

// Answers a file choice at once with the preset list and ignores the options. Set `answer` before
// the button that asks for a file is pressed.
class FixedPicker final : public KFilePicker {
public:
    QStringList answer;
    QCoro::Task<QStringList> choose(KPickOptions) override
    {
        const QStringList chosen = answer;
        co_return chosen;
    }
};

// Where the save dialog of a test "writes": the name it was offered and the path it answers.
QString g_offeredName;
QString g_savePath;

// Matches the signature kSetSaveTargetChooser takes. An empty g_savePath plays a cancelled dialog.
// Tests wait for g_offeredName to become non-empty as the sign that the dialog was reached, so
// they must clear it before the click.
QCoro::Task<QString> chooseTarget(QWidget *, QString, QString suggested)
{
    g_offeredName = suggested;
    const QString path = g_savePath;
    co_return path;
}

// Encodes a real picture in memory, so the viewer can decode it. The cut-off data in
// attachments_data() is its counterpart.
QByteArray jpeg()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

} // namespace

/// The detail mode of the receivables screen against a loopback server: the request and its
/// tab, the chips, the layout rules, the settlement panel, the upload dialog and its multipart
/// post, the invoice and the attachments (preview, picture view, save).
class TstReceivableDetail : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // The handlers set in start() read these members when a request arrives, so a test can change
    // an answer between two loads without registering a handler again.
    QByteArray m_page;
    QByteArray m_pdf;        // answer of op=pdf
    QByteArray m_attachment; // answer of op=attachment
    int m_postStatus = 200;
    int m_pageStatus = 200; // answer of the page itself
    FixedPicker m_picker;
    QTemporaryDir m_dir;

    // Puts every answer back to its default, so changes to the members or a setPage() call must
    // come after it; made earlier, they would be overwritten.
    void start(QSize size = QSize(1400, 900), const char *lang = "en")
    {
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList{}, lang);
        m_page = kFixture(QStringLiteral("receivables/detail.json"));
        m_pdf = kFixture(QStringLiteral("receivables/receipt.pdf"));
        m_attachment = jpeg();
        m_postStatus = 200;
        m_pageStatus = 200;
        // One path gives three kinds of answer, chosen by `op`. m_pageStatus affects only the page
        // itself; the invoice and the attachments keep answering 200.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            const QString op = request.queryValue(QStringLiteral("op"));
            if (op == u"pdf")
                return KScript::raw(200, "application/pdf", m_pdf);
            // The content type is generic, so it does not tell the screen whether the bytes are a
            // picture.
            if (op == u"attachment")
                return KScript::raw(200, "application/octet-stream", m_attachment);
            if (m_pageStatus != 200)
                return KScript::json(m_pageStatus, "{\"message\":\"Fora do ar\"}");
            return KScript::json(200, m_page);
        });
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) {
            return m_postStatus == 200 ? KScript::json(200, "{\"ok\":true}")
                                       : KScript::json(m_postStatus, "{\"message\":\"Falhou\"}");
        });
    }
    // Goes through the named route instead of constructing the screen, so the handling of the
    // arguments is tested too. The id is fixed at 42, which is why that number appears in the
    // expected queries and file names.
    ReceivablesScreen *open(const char *kind = "manual", const char *tab = "overview")
    {
        KOpenParams params;
        params.id = 42;
        params.args["kind"] = kind;
        params.args["tab"] = tab;
        kDetach(KNav::instance().open(QStringLiteral("receivable_detail"), params),
                QStringLiteral("test"));
        ReceivablesScreen *screen = nullptr;
        // The route creates the screen, so the pointer is looked up again on each pass until the
        // page is there and the load has ended.
        kWaitFor([&] {
            screen = m_env->window->findChild<ReceivablesScreen *>();
            return screen && screen->page() && !screen->loadCycle().isLoading();
        });
        kDrainEvents();
        return screen;
    }
    // Without an argument this returns the page loads alone, as a request without `op` yields an
    // empty value. Uploads go to the same path but are left out by their method, so gets().size()
    // tells whether the page was loaded again.
    [[nodiscard]] QList<KLocalHttpRequest> gets(const QString &op = {}) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == "GET" && r.queryValue(QStringLiteral("op")) == op)
                out << r;
        }
        return out;
    }
    [[nodiscard]] QWidget *find(const QString &name) const
    {
        return m_env->window->findChild<QWidget *>(name);
    }
    // A failed check returns from this helper only: the test is marked as failed, but its next
    // statements still run.
    void click(const QString &name) const
    {
        auto *button = m_env->window->findChild<QAbstractButton *>(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(button->isEnabled(), qPrintable(name));
        button->click();
        kDrainEvents();
    }
    // Starts from the fixture on each call, so a second call drops the changes of the first. Call
    // it between start() and open(), or the first load will not see the change.
    void setPage(const std::function<void(boost::json::object &)> &change)
    {
        boost::json::object page =
            kFixtureJson(QStringLiteral("receivables/detail.json")).as_object();
        change(page);
        m_page = kjson::serialize(page);
    }

private Q_SLOTS:
    // The directory is shared by all tests of the class, so files written there stay until the end
    // and need distinct names.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // The picker and the save chooser are global. They are cleared here so that no later test gets
    // the answers of an earlier one, even when a check stopped the test midway.
    void cleanup()
    {
        KFilePicker::setInstance(nullptr);
        kSetSaveTargetChooser({});
        m_env.reset();
    }

    // An unknown tab is replaced before the request goes out: "bogus" is sent as "overview", and
    // tab() reports the same.
    void theRouteSendsIdKindAndTab_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("sent");
        QTest::newRow("documents") << "documents"
                                   << "documents";
        QTest::newRow("history") << "history"
                                 << "history";
        QTest::newRow("bogus") << "bogus"
                               << "overview";
    }
    void theRouteSendsIdKindAndTab()
    {
        QFETCH(QString, tab);
        QFETCH(QString, sent);
        start();
        ReceivablesScreen *screen = open("manual", qPrintable(tab));
        QVERIFY(screen && screen->isDetail());
        QCOMPARE(gets().size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(gets()[0]),
                 QStringLiteral("id=42&kind=manual&tab=") + sent);
        QCOMPARE(screen->tab(), sent);
        // Choosing the chips redraws without a request.
        click(QStringLiteral("detail-tab-history"));
        click(QStringLiteral("detail-tab-documents"));
        QVERIFY(find(QStringLiteral("detail-documents")));
        click(QStringLiteral("detail-tab-overview"));
        QVERIFY(find(QStringLiteral("detail-overview")));
        QCOMPARE(gets().size(), 1);
        QCOMPARE(screen->tab(), QStringLiteral("overview"));
    }

    void failedReloadPaneStaysAcrossTabs()
    {
        start();
        ReceivablesScreen *screen = open();
        QVERIFY(screen);
        // Set only after open(), so the first load succeeds and there is a page to keep when the
        // reload fails.
        m_pageStatus = 500;
        screen->reload();
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("receivables-reload-error")); }));
        kDrainEvents();
        QVERIFY(find(QStringLiteral("receivables-reload-error"))->isVisible());
        QVERIFY(find(QStringLiteral("detail-overview")));
        // Another tab draws the detail again without a request; the pane stays above it.
        click(QStringLiteral("detail-tab-documents"));
        QVERIFY(find(QStringLiteral("detail-documents")));
        // Two loads so far: the first one and the failed reload. The tab change must not add a
        // third.
        QCOMPARE(gets().size(), 2);
        const QList<QWidget *> panes =
            m_env->window->findChildren<QWidget *>(QStringLiteral("receivables-reload-error"));
        // Redrawing for another tab must carry the pane over without leaving a second one behind.
        QCOMPARE(panes.size(), 1);
        QVERIFY(panes.first()->isVisible());
        QVERIFY(find(QStringLiteral("receivable-detail"))->isAncestorOf(panes.first()));
        // Its retry asks again; the answer takes it down.
        m_pageStatus = 200;
        auto *retry = panes.first()->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        retry->click();
        QVERIFY(kWaitFor([&] { return gets().size() == 3 && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(!find(QStringLiteral("receivables-reload-error")));
        QCOMPARE(screen->tab(), QStringLiteral("documents"));
    }

    // A list that is missing and one of the wrong type, here the text "none", both count as 0 and
    // must not break the page.
    void chipsCountAndEmptyDocuments()
    {
        start();
        setPage([](boost::json::object &page) {
            page.erase("attachments");
            page["history"] = "none";
        });
        open();
        auto text = [&](const char *key) {
            return m_env->window->findChild<KChipButton *>(QLatin1String(key))->chipText();
        };
        // These labels are Portuguese although start() chose "en", while the message in
        // invoiceNeedsAPdf comes in English. Expect the chip texts not to follow the language set
        // here.
        QCOMPARE(text("detail-tab-overview"), QStringLiteral("Resumo"));
        QCOMPARE(text("detail-tab-documents"), QStringLiteral("Documentos (0)"));
        QCOMPARE(text("detail-tab-history"), QStringLiteral("Histórico (0)"));
        click(QStringLiteral("detail-tab-documents"));
        QVERIFY(find(QStringLiteral("detail-documents-empty")));
    }

    // The KPI columns follow the content width alone: 1 below 600, 2 from 600 to 999 and 4 from
    // 1000. The desktop columns need a content width of 1000 and also a window wider than 1200, so
    // 1000 in a window of 1200 has four KPI columns but no desktop layout.
    void layoutRules_data()
    {
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("kpis");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("599") << 599 << 1400 << 1 << false;
        QTest::newRow("600") << 600 << 1400 << 2 << false;
        QTest::newRow("999") << 999 << 1400 << 2 << false;
        QTest::newRow("1000") << 1000 << 1400 << 4 << true;
        QTest::newRow("1000 in a window of 1200") << 1000 << 1200 << 4 << false;
        QTest::newRow("1000 in a window of 1201") << 1000 << 1201 << 4 << true;
    }
    void layoutRules()
    {
        QFETCH(int, content);
        QFETCH(int, window);
        QFETCH(int, kpis);
        QFETCH(bool, desktop);
        const ReceivablesScreen::DetailLayout layout =
            ReceivablesScreen::detailLayoutFor(content, window);
        QCOMPARE(layout.kpiColumns, kpis);
        QCOMPARE(layout.desktop, desktop);
    }

    void layoutFollowsTheWindow()
    {
        start(QSize(1400, 900));
        ReceivablesScreen *screen = open();
        QVERIFY(screen->hasDesktopColumns());
        QVERIFY(find(QStringLiteral("detail-desktop-columns")));
        QCOMPARE(screen->detailKpiColumns(), 4);
        // Window and navigator are both resized to 420, which is under the 600 limit and so leaves
        // one KPI column. The layout is redone from the page already held, hence still a single
        // request.
        m_env->window->resize(420, 860);
        m_env->navigator->resize(420, 860);
        kDrainEvents();
        QVERIFY(kWaitFor([&] { return !find(QStringLiteral("detail-desktop-columns")); }));
        QCOMPARE(screen->detailKpiColumns(), 1);
        QCOMPARE(gets().size(), 1);
    }

    // Settling needs the right and open rows: without rows the note says "Já liquidado", without
    // the right "Sem permissão". The upload button follows its own permission; when that is
    // missing, the manual kind gets a note and the other kind gets nothing.
    void settlementAndUploadOffers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("settle");
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<QString>("settleShows"); // "button" or the note's text
        QTest::addColumn<QString>("uploadShows"); // "button", "manual" or ""
        QTest::newRow("settle, no rows") << "manual" << true << true << false << "Já liquidado"
                                         << "button";
        QTest::newRow("settleable") << "receivable" << true << true << true << "button"
                                    << "button";
        QTest::newRow("no right, manual without upload")
            << "manual" << false << false << true << "Sem permissão"
            << "manual";
        QTest::newRow("other kind without upload")
            << "receivable" << true << false << true << "button"
            << "";
    }
    void settlementAndUploadOffers()
    {
        QFETCH(QString, kind);
        QFETCH(bool, settle);
        QFETCH(bool, upload);
        QFETCH(bool, rows);
        QFETCH(QString, settleShows);
        QFETCH(QString, uploadShows);
        start();
        setPage([&](boost::json::object &page) {
            page["permissions"] = {{"settle", settle}, {"upload", upload}};
            if (!rows)
                page.erase("rows");
            // Removed for the check at the end: the source box must still be drawn, with an empty
            // value.
            page.erase("fields");
        });
        open(qPrintable(kind), "documents");
        if (settleShows == u"button") {
            QVERIFY(find(QStringLiteral("detail-settle")));
            QVERIFY(find(QStringLiteral("receivables-hero-settle")));
        } else {
            QVERIFY(!find(QStringLiteral("detail-settle")));
            QCOMPARE(qobject_cast<QLabel *>(find(QStringLiteral("detail-settle-note")))->text(),
                     settleShows);
        }
        QCOMPARE(find(QStringLiteral("detail-upload")) != nullptr, uploadShows == u"button");
        QCOMPARE(find(QStringLiteral("detail-upload-manual-only")) != nullptr,
                 uploadShows == u"manual");
        // Without fields the source box of the documents summary is empty.
        auto *source = find(QStringLiteral("detail-documents-summary"))
                           ->findChild<QWidget *>(QStringLiteral("detail-field-Origem"));
        QVERIFY(source);
        QCOMPARE(source->findChild<QLabel *>(QStringLiteral("detail-field-value"))->text(),
                 QString());
    }

    // Walks through one upload twice, first refused and then accepted, in the same dialog. The
    // file is chosen once, so the second attempt also shows that a refusal keeps the form filled
    // in.
    void uploadPostsTheFormAndReloads()
    {
        start();
        QFile file(m_dir.filePath(QStringLiteral("fatura.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_pdf);
        file.close();
        // The picker must be in place before the file button is pressed, and it is a member so
        // that it outlives the dialog that asks it.
        m_picker.answer = {file.fileName()};
        KFilePicker::setInstance(&m_picker);
        ReceivablesScreen *screen = open("manual", "documents");
        click(QStringLiteral("detail-upload"));
        auto *dialog = m_env->window->findChild<RvUploadDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->documentType(), QStringLiteral("seikyusho"));
        auto *confirm = m_env->window->findChild<QAbstractButton *>(
            QStringLiteral("receivable-upload-confirm"));
        // The document type has a default, so the missing file is what keeps the confirm button
        // disabled.
        QVERIFY(!confirm->isEnabled());
        click(QStringLiteral("receivable-upload-file"));
        QVERIFY(kWaitFor([&] { return confirm->isEnabled(); }));

        // A refusal keeps the dialog with the message in red; nothing loads again.
        m_postStatus = 500;
        click(QStringLiteral("receivable-upload-confirm"));
        QVERIFY(kWaitFor([&] { return !dialog->errorText().isEmpty(); }));
        QCOMPARE(dialog->errorText(), QStringLiteral("Falhou"));
        QVERIFY(m_env->window->findChild<RvUploadDialog *>());
        QCOMPARE(gets().size(), 1);

        m_postStatus = 200;
        click(QStringLiteral("receivable-upload-confirm"));
        // The accepted upload causes the second page load; waiting for it also covers the closing
        // of the dialog checked next.
        QVERIFY(kWaitFor([&] { return gets().size() == 2 && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(!m_env->window->findChild<RvUploadDialog *>());
        const QList<KLocalHttpRequest> posts = m_env->server->requestsTo(kPath).mid(0);
        QList<KLocalHttpRequest> sent;
        for (const KLocalHttpRequest &r : posts) {
            if (r.method == "POST")
                sent << r;
        }
        // The refused post is in the list too, so index 1 is the accepted one.
        QCOMPARE(sent.size(), 2);
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(sent[1]);
        QVERIFY(parts);
        QStringList names;
        QStringList values;
        for (const KSamplePart &part : *parts) {
            names << part.name;
            // A file part is listed by its file name, here without the folder it was picked from;
            // its content is compared separately below.
            values << (part.file ? part.fileName : QString::fromUtf8(part.value));
        }
        // The order is part of the check. The attachment comes last, which is what lets
        // parts->last() find its bytes.
        QCOMPARE(names, (QStringList{"id", "kind", "action", "document_type", "attachment"}));
        QCOMPARE(values,
                 (QStringList{"42", "manual", "upload_attachment", "seikyusho", "fatura.pdf"}));
        QCOMPARE(parts->last().value, m_pdf);
        // The reload keeps the tab from which the upload was made.
        QCOMPARE(KScreenTestEnv::ownQuery(gets()[1]),
                 QStringLiteral("id=42&kind=manual&tab=documents"));
    }

    void invoiceNeedsAPdf()
    {
        start();
        // The server still labels this as application/pdf, so the screen has to look at the bytes
        // to refuse it.
        m_pdf = QByteArray("PK\x03\x04 not a pdf", 15);
        ReceivablesScreen *screen = open();
        click(QStringLiteral("receivables-hero-0"));
        QVERIFY(kWaitFor([&] { return !screen->isBusy() && !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Could not open the file."));
        QCOMPARE(KScreenTestEnv::ownQuery(gets(QStringLiteral("pdf"))[0]),
                 QStringLiteral("id=42&kind=manual&op=pdf"));
        QVERIFY(!m_env->window->findChild<KPdfPreviewPage *>());
    }

    // The screen counts as busy for as long as the preview is open, not just during the download.
    void invoicePreviewKeepsBusyUntilClosed()
    {
        start();
        ReceivablesScreen *screen = open();
        click(QStringLiteral("receivables-hero-0"));
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor([&] {
            preview = m_env->window->findChild<KPdfPreviewPage *>();
            return preview != nullptr;
        }));
        QCOMPARE(preview->fileName(), QStringLiteral("invoice-manual-42.pdf"));
        QCOMPARE(preview->title(), QStringLiteral("invoice-manual-42.pdf"));
        QVERIFY(screen->isBusy());
        // A second request for the invoice while busy must do nothing: the count of pdf requests
        // below stays at 1.
        kDetach(screen->detailFile(std::nullopt, false), QStringLiteral("second"));
        kDrainEvents();
        QCOMPARE(gets(QStringLiteral("pdf")).size(), 1);
        // Closing the preview lets the waiting file action finish, and only then does the busy
        // state end.
        KOverlayHost::close(preview, std::nullopt);
        QVERIFY(kWaitFor([&] { return !screen->isBusy(); }));
    }

    void invoiceDownloadSavesOrCancels_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("saved") << false;
        QTest::newRow("cancelled") << true;
    }
    void invoiceDownloadSavesOrCancels()
    {
        QFETCH(bool, cancel);
        start();
        const QString target = m_dir.filePath(cancel ? "never.pdf" : "saved.pdf");
        // When cancelled, the chooser returns an empty path, while `target` still names the file
        // that must not appear.
        g_savePath = cancel ? QString() : target;
        g_offeredName.clear();
        kSetSaveTargetChooser(&chooseTarget);
        ReceivablesScreen *screen = open();
        click(QStringLiteral("receivables-hero-1"));
        QVERIFY(kWaitFor([&] { return !g_offeredName.isEmpty() && !screen->isBusy(); }));
        kDrainEvents();
        QCOMPARE(g_offeredName, QStringLiteral("invoice-manual-42.pdf"));
        QCOMPARE(QFile::exists(target), !cancel);
        if (!cancel) {
            QFile saved(target);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), m_pdf);
        }
        // Neither outcome shows a message; in particular, cancelling is not reported as an error.
        QCOMPARE(m_env->snack(), QString());
        QVERIFY(!m_env->window->findChild<KPdfPreviewPage *>());
    }

    void attachments_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("picture");
        QTest::newRow("jpeg") << jpeg() << true;
        // The signature is enough to open the picture page, but decoding then fails. The page must
        // show its error label and have no zoom view.
        QTest::newRow("jpeg signature, no picture")
            << QByteArray("\xFF\xD8\xFF\xE0 broken", 11) << false;
    }
    void attachments()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, picture);
        start();
        m_attachment = bytes;
        ReceivablesScreen *screen = open("manual", "documents");
        // Only what previews has the view button.
        QVERIFY(find(QStringLiteral("detail-attachment-preview-6")));
        QVERIFY(!find(QStringLiteral("detail-attachment-preview-7")));
        QVERIFY(find(QStringLiteral("detail-attachment-download-7")));
        click(QStringLiteral("detail-attachment-preview-6"));
        RvImagePage *page = nullptr;
        QVERIFY(kWaitFor([&] {
            page = m_env->window->findChild<RvImagePage *>();
            return page != nullptr;
        }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets(QStringLiteral("attachment"))[0]),
                 QStringLiteral("id=42&kind=manual&op=attachment&attachment_id=6"));
        QCOMPARE(page->zoomView() != nullptr, picture);
        if (picture) {
            QCOMPARE(page->zoomView()->minZoom(), 0.5);
            QCOMPARE(page->zoomView()->maxZoom(), 5.0);
        } else {
            QVERIFY(page->findChild<QLabel *>(QStringLiteral("receivable-image-error")));
        }
        // As with the invoice preview, the screen stays busy until the page is closed, and the
        // download below has to wait for that.
        QVERIFY(screen->isBusy());
        KOverlayHost::close(page, std::nullopt);
        QVERIFY(kWaitFor([&] { return !screen->isBusy(); }));
        // Saving proposes the server's name without its folders.
        g_savePath.clear();
        // The save path was emptied just before, so this download ends as cancelled and only the
        // offered name matters.
        g_offeredName.clear();
        kSetSaveTargetChooser(&chooseTarget);
        click(QStringLiteral("detail-attachment-download-6"));
        QVERIFY(kWaitFor([&] { return !g_offeredName.isEmpty() && !screen->isBusy(); }));
        QCOMPARE(g_offeredName, QStringLiteral("x.pdf"));
    }

    // Everything up to the last slash or backslash goes, then control characters and leading dots.
    // "../../x.pdf" becomes "x.pdf" and "..hidden.pdf" becomes "hidden.pdf". When nothing is left,
    // as with "dir/" or "...", the name is "document", so the result is not empty in these cases.
    void proposedNames_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("plain") << "nota.pdf"
                               << "nota.pdf";
        QTest::newRow("parent folders") << "../../x.pdf"
                                        << "x.pdf";
        QTest::newRow("windows path") << "C:\\tmp\\a.jpg"
                                      << "a.jpg";
        QTest::newRow("hidden") << "..hidden.pdf"
                                << "hidden.pdf";
        QTest::newRow("control characters") << QString("a\nb\tc.pdf") << "abc.pdf";
        QTest::newRow("empty") << ""
                               << "document";
        QTest::newRow("only a folder") << "dir/"
                                       << "document";
        QTest::newRow("dots") << "..."
                              << "document";
    }
    void proposedNames()
    {
        QFETCH(QString, server);
        QFETCH(QString, proposed);
        QCOMPARE(rvfile::proposedName(server), proposed);
    }
};

// Generates main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstReceivableDetail)
#include "tst_receivable_detail.moc"
