/*
 * Checks the mdkit helpers that read loosely typed JSON, format amounts and dates, translate
 * server messages, and send a downloaded file to the preview or the save dialog. Formatting and
 * reading are compared directly, while the rest run on the window and local server of
 * KScreenTestEnv. For saving, init installs a chooser that notes the offered name in m_offered and
 * returns m_target, so no dialog waits for a user. Tests of helpers that wait for the user start
 * the task, act on the widget and only then await it.
 */
#include "screen_test_env.h"

#include "l10n/s.h"
#include "screens/mfg_docs/md_kit.h"
#include "ui/kit/save_bytes.h"
#include "viewers/pdf_preview_page.h"

#include <QPushButton>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/mfg_docs_page.php");

// JSON that does not parse becomes a default Value instead of stopping the test, so a typo in a
// literal shows up only as an unexpected result.
kjson::Value value(const char *json)
{
    return kjson::parse(QByteArray(json)).value_or(kjson::Value());
}

QByteArray tinyPdf()
{
    return "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
           "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
           "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
           "trailer<</Root 1 0 R>>\n%%EOF\n";
}

} // namespace

class TstMdKit : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QStringList m_offered;
    // Path the chooser returns; left empty, it plays a user who cancels.
    QString m_target;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(900, 700));
        m_offered.clear();
        m_target.clear();
        kSetSaveTargetChooser([this](QWidget *, QString, QString name) -> QCoro::Task<QString> {
            m_offered.append(name);
            co_return m_target;
        });
    }
    void cleanup()
    {
        // The installed chooser captures this test object, so it is taken out again after each
        // test.
        kSetSaveTargetChooser({});
        m_env.reset();
    }

    void readers()
    {
        // Named variables are needed because the readers take pointers; a null pointer stands for
        // a missing key.
        const kjson::Value one = value("1"), oneText = value("\"1\""), yes = value("true"),
                           trueText = value("\"true\""), two = value("2"), oneDouble = value("1.0");
        QVERIFY(kjson::flag(&one));
        QVERIFY(kjson::flag(&oneText));
        QVERIFY(kjson::flag(&yes));
        QVERIFY(kjson::flag(&oneDouble));
        // Only true and the value 1, as number or text, count as set. The word "true" and the
        // number 2 do not.
        QVERIFY(!kjson::flag(&trueText));
        QVERIFY(!kjson::flag(&two));
        QVERIFY(!kjson::flag(nullptr));
        const kjson::Value decimal = value("\"12.5\""), word = value("\"abc\"");
        QCOMPARE(mdkit::number(&decimal), 12.5);
        // Text that is no number reads as 0, the same as a missing value.
        QCOMPARE(mdkit::number(&word), 0.0);
        QCOMPARE(mdkit::number(nullptr), 0.0);
    }

    void yen_data()
    {
        // This column holds JSON source, so 1000 is a number while "2500" with inner quotes is a
        // JSON string.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half up") << "1234.5"
                                 << "¥1,235";
        // Negative halves move away from zero: -999.5 becomes -1000, and the minus sign stands
        // before the yen sign.
        QTest::newRow("half away from zero") << "-999.5"
                                             << "-¥1,000";
        QTest::newRow("999") << "999"
                             << "¥999";
        QTest::newRow("1000") << "1000"
                              << "¥1,000";
        QTest::newRow("million") << "1234567"
                                 << "¥1,234,567";
        QTest::newRow("text") << "\"2500\""
                              << "¥2,500";
        // Some text conversions accept such words as numbers, so a result that is not finite must
        // end as ¥0.
        QTest::newRow("NaN text") << "\"NaN\""
                                  << "¥0";
        QTest::newRow("Infinity text") << "\"Infinity\""
                                       << "¥0";
        // Finite, but far beyond the range of a 64-bit integer, so it must be caught before any
        // conversion to one.
        QTest::newRow("huge") << "1e300"
                              << "¥0";
        QTest::newRow("null") << "null"
                              << "¥0";
        QTest::newRow("word") << "\"abc\""
                              << "¥0";
    }
    void yen()
    {
        QFETCH(QString, json);
        QFETCH(QString, shown);
        // The temporary byte array lives until the whole expression ends, so the pointer stays
        // valid during the parse.
        const kjson::Value v = value(json.toUtf8().constData());
        QCOMPARE(mdkit::yen(&v), shown);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with time") << "2024-05-01T09:00"
                                   << "pt"
                                   << "2024/05/01";
        QTest::newRow("jp") << "2024-05-01T09:00"
                            << "jp"
                            << "2024年05月01日";
        // Both jp and ja select the Japanese form; the other languages tested with a valid date
        // use slashes.
        QTest::newRow("ja") << "2024-05-01"
                            << "ja"
                            << "2024年05月01日";
        // Only zero-padded dates are accepted; anything else gives empty text instead of a guess.
        QTest::newRow("unpadded") << "2024-5-1"
                                  << "en"
                                  << "";
        QTest::newRow("empty") << ""
                               << "en"
                               << "";
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, lang);
        QFETCH(QString, shown);
        QCOMPARE(mdkit::date(text, lang), shown);
    }

    void flashTranslatesServerMessages()
    {
        // The expected texts are English, so the language is fixed first.
        S::setLang(QStringLiteral("en"));
        // Surrounding blanks are removed before the lookup, otherwise this message would not be
        // recognised.
        QCOMPARE(mdkit::flash(QStringLiteral("  保存しました ")), QStringLiteral("Saved"));
        QCOMPARE(mdkit::flash(QStringLiteral("請求書を作成しました（納品書3件）")),
                 QStringLiteral("Invoice created (3 notes)"));
        QCOMPARE(mdkit::flash(QString()), QStringLiteral("Done."));
        QCOMPARE(mdkit::flash(QStringLiteral("権限がありません")), QStringLiteral("No permission"));
        // Unknown text comes back trimmed but otherwise unchanged, markup characters included.
        QCOMPARE(mdkit::flash(QStringLiteral(" Other <b> ")), QStringLiteral("Other <b>"));
    }

    void toastIgnoresBlankMessages()
    {
        // Comes first, while no snack has been shown yet; after a real toast the empty check would
        // prove nothing.
        mdkit::toast(m_env->window.get(), QStringLiteral("   "));
        QCOMPARE(m_env->snack(), QString());
        mdkit::toast(m_env->window.get(), QStringLiteral("Saved"));
        QCOMPARE(m_env->snack(), QStringLiteral("Saved"));
        QCOMPARE(m_env->snackColour(), QColor(QStringLiteral("#16A34A")));
        mdkit::toast(m_env->window.get(), QStringLiteral("No"), true);
        QCOMPARE(m_env->snackColour(), QColor(QStringLiteral("#B91C1C")));
    }

    void confirmButtonIsIndigo()
    {
        // Kept instead of awaited, because the dialog finishes only after the click that this same
        // function makes further down.
        QCoro::Task<bool> asking = mdkit::confirm(m_env->window.get(), QStringLiteral("Sure?"));
        QPushButton *ok = nullptr;
        QVERIFY(kWaitFor([&] {
            ok = m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-ok"));
            return ok && ok->isVisible();
        }));
        QCOMPARE(ok->property("fill").value<QColor>(), QColor(QStringLiteral("#4F46E5")));
        ok->click();
        QVERIFY(kAwait(std::move(asking)));
    }

    void pdfOpensInThePreview()
    {
        m_env->server->on("GET", kPath, KScript::raw(200, "application/pdf", tinyPdf()));
        kjson::Object query;
        query["doc"] = "inv";
        query["op"] = "pdf";
        query["id"] = 7;
        // The upper case extension must still lead to the preview. The task is held because the
        // page has to be inspected and closed before it is awaited.
        QCoro::Task<void> opening =
            mdkit::openFile(m_env->window.get(), "INV-0001.PDF", query, "INV-0001");
        KPdfPreviewPage *page = nullptr;
        QVERIFY(kWaitFor([&] {
            page = m_env->window->findChild<KPdfPreviewPage *>();
            return page != nullptr;
        }));
        QCOMPARE(page->title(), QStringLiteral("INV-0001"));
        QCOMPARE(page->fileName(), QStringLiteral("INV-0001.PDF"));
        const auto requests = m_env->server->requestsTo(kPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(requests.first()), QStringLiteral("doc=inv&op=pdf&id=7"));
        QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer T"));
        // The spinner is gone while the preview shows.
        QVERIFY(!m_env->window->findChild<QWidget *>(QStringLiteral("md-file-spinner")));
        KOverlayHost::close(page, std::nullopt);
        kAwait(std::move(opening));
    }

    void failedDownloadShowsTheServerMessage()
    {
        m_env->server->on("GET", kPath, KScript::json(404, "{\"message\":\"Not found\"}"));
        // The name ends in .pdf, yet the error must win: its message is shown in red and no
        // preview opens.
        kAwait(mdkit::openFile(m_env->window.get(), "x.pdf", {}, "x"));
        QCOMPARE(m_env->snack(), QStringLiteral("Not found"));
        QCOMPARE(m_env->snackColour(), QColor(QStringLiteral("#B91C1C")));
        QVERIFY(!m_env->window->findChild<KPdfPreviewPage *>());
    }

    void otherFilesGoToTheSaveDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("snack");
        QTest::newRow("saved") << "list.xlsx"
                               << "list.xlsx" << true << "File saved.";
        QTest::newRow("cancelled") << "list.xlsx"
                                   << "list.xlsx" << false << "";
        // The slash would act as a path separator, so it becomes an underscore, while the space
        // stays: A/B 1.xlsx is offered as A_B 1.xlsx.
        QTest::newRow("unsafe name") << "A/B 1.xlsx"
                                     << "A_B 1.xlsx" << false << "";
    }
    void otherFilesGoToTheSaveDialog()
    {
        QFETCH(QString, name);
        QFETCH(QString, offered);
        QFETCH(bool, save);
        QFETCH(QString, snack);
        S::setLang(QStringLiteral("en"));
        QTemporaryDir dir;
        // Without this m_target stays empty, which is the cancelled case: no snack and no file.
        if (save)
            m_target = dir.filePath(QStringLiteral("out.xlsx"));
        m_env->server->on("GET", kPath,
                          KScript::raw(200,
                                       "application/vnd.openxmlformats-officedocument."
                                       "spreadsheetml.sheet",
                                       QByteArray("PK\x03\x04", 4) + QByteArray(60, 'x')));
        kAwait(mdkit::openFile(m_env->window.get(), name, {}, name));
        QCOMPARE(m_offered, QStringList{offered});
        QCOMPARE(m_env->snack(), snack);
        // Checked while dir is still in scope, since QTemporaryDir deletes its folder when
        // destroyed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), save ? 1 : 0);
    }
};

QTEST_MAIN(TstMdKit)
#include "tst_md_kit.moc"
