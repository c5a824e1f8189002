/*
 * Checks viewer helpers for text decoding, PNG search, file names, media times, zip archives, PDF
 * pages and translated texts, and three small widgets. Slots ending in _data fill a table, and
 * QTest runs the slot of the matching name once per row, where QFETCH reads the columns by name.
 * Archives and PDFs are built in memory by the vfix helpers, so the expected sizes and bytes are
 * known beforehand. Failures arrive as exceptions, directly from kzip and through the QFuture from
 * kpdf, and the two helpers at the top turn them into plain values.
 */
#include "viewer_fixtures.h"

#include "viewers/viewer_controls.h"
#include "viewers/viewer_files.h"
#include "viewers/viewer_item.h"
#include "viewers/viewer_strings.h"

#include <QFutureWatcher>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <exception>

namespace {

// Returns the message of the std::exception that run throws, or an empty string when it returns
// normally. Callers test only for a non-empty result, so an exception without a message would look
// like success. Other exception types pass through.
QString failureOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Every result of a rasterising future, waiting for it to end; false (and none) when it failed.
bool collect(QFuture<QByteArray> future, QList<QByteArray> &pages)
{
    try {
        // waitForFinished rethrows an exception stored in the future, so a failed job ends in the
        // catch below.
        future.waitForFinished();
    } catch (...) {
        // pdfPages hands the same list to several calls; clearing it keeps pages of an earlier
        // success from passing as results of the failed one.
        pages.clear();
        return false;
    }
    pages = future.results();
    return true;
}

} // namespace

class TstViewerFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("clean");
        QTest::addColumn<QString>("text");
        // The length is given because the literal holds a zero byte. After the mark FF FE, 41 00
        // is U+0041 and the lone 42 is half a unit, which is dropped.
        QTest::newRow("UTF-16 LE, odd byte ignored")
            << QByteArray("\xFF\xFE\x41\x00\x42", 5) << true << QStringLiteral("A");
        // The mark FE FF puts the high byte first, so 30 42 is U+3042.
        QTest::newRow("UTF-16 BE")
            << QByteArray("\xFE\xFF\x30\x42", 4) << true << QStringLiteral("あ");
        // 00 D8 is the unit 0xD800, a high surrogate with no partner. It stays in the text as it
        // is and the result still counts as clean.
        QTest::newRow("UTF-16 LE unpaired surrogate kept")
            << QByteArray("\xFF\xFE\x00\xD8", 4) << true << QString(QChar(0xD800));
        QTest::newRow("only the UTF-8 mark") << QByteArray("\xEF\xBB\xBF") << true << QString();
        QTest::newRow("UTF-8 after its mark")
            << QByteArray("\xEF\xBB\xBFpor\xC3\xA3o") << true << QStringLiteral("porão");
        // 0x93 cannot start a UTF-8 sequence, so the bytes are decoded as UTF-8 with replacement
        // characters and reported as not clean; the decoder does not guess Shift_JIS.
        QTest::newRow("Shift_JIS is not clean")
            << QByteArray("\x93\xFA\x96\x7B") << false
            << QString::fromUtf8(QByteArray("\x93\xFA\x96\x7B"));
        QTest::newRow("empty") << QByteArray() << true << QString();
    }
    void textDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, clean);
        QFETCH(QString, text);
        const auto [isClean, decoded] = decodeViewerText(bytes);
        QCOMPARE(isClean, clean);
        QCOMPARE(decoded, text);
        // Guards the table itself too: a row marked not clean must really have lost bytes to
        // U+FFFD.
        if (!clean)
            QVERIFY(decoded.contains(QChar::ReplacementCharacter));
    }

    void embeddedPng()
    {
        // Two images of different sizes lie between other bytes. The larger must win although it
        // comes second, and its view must end at its own last byte, without "tail".
        const QByteArray small = vfix::fakePng(1500, 's');
        const QByteArray large = vfix::fakePng(40000, 'l');
        const QByteArray part = "SLDPRT" + small + "gap" + large + "tail";
        const std::optional<QByteArrayView> found = viewerEmbeddedPng(part);
        QVERIFY(found.has_value());
        QCOMPARE(found->size(), 40000);
        // A view on the buffer, not a copy.
        QCOMPARE(found->constData(), part.constData() + part.indexOf(large));
        // The 1500-byte image alone gives no result, while 3000 bytes are enough further down, so
        // the least accepted size lies between the two.
        QVERIFY(!viewerEmbeddedPng("head" + small + "tail").has_value());
        // A signature without a later IEND ends the search with what was found before.
        const QByteArray cut = large + QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(5000, 'c');
        QCOMPARE(viewerEmbeddedPng(cut)->size(), 40000);
        // Of equal sizes the first stays.
        const QByteArray twins = vfix::fakePng(3000, 'a') + vfix::fakePng(3000, 'b');
        // Byte 10 lies past the 8-byte PNG signature, in the filler that tells the twins apart.
        QCOMPARE(viewerEmbeddedPng(twins)->at(10), 'a');
    }

    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("reserved characters") << "a:b*c?.pdf"
                                             << "a_b_c_.pdf";
        // Each reserved character becomes one underscore, with no merging: the slash and quote
        // before y give two. The leading dots stay because the name is more than dots.
        QTest::newRow("slashes and quotes") << "..\\x/\"y\"<z>|.txt"
                                            << ".._x__y__z__.txt";
        QTest::newRow("control characters") << QString("a\tb\nc.txt") << "a_b_c.txt";
        // A name with nothing left after trimming, or made of dots alone as in the rows below,
        // falls back to a fixed name, so the result is never empty or a folder reference.
        QTest::newRow("spaces") << "   "
                                << "brisel-file";
        QTest::newRow("dot dot") << ".."
                                 << "brisel-file";
        QTest::newRow("dots") << " ... "
                              << "brisel-file";
        QTest::newRow("dot") << "."
                             << "brisel-file";
        QTest::newRow("trimmed") << "  plan.pdf "
                                 << "plan.pdf";
    }
    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(kview::_safeName(name), safe);
    }

    void openableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("openable");
        QTest::newRow("launcher after a document") << "report.pdf.desktop"
                                                   << "report.pdf";
        // Endings are removed again and again, whatever their case: first .AppImage, then .SH,
        // until .dxf is reached and kept.
        QTest::newRow("any case, repeated") << "plan.dxf.SH.AppImage"
                                            << "plan.dxf";
        QTest::newRow("windows program") << "invoice.exe"
                                         << "invoice";
        // Removing the ending leaves nothing, so the fallback name of _safeName applies here as
        // well.
        QTest::newRow("only a launcher") << ".desktop"
                                         << "brisel-file";
        // The space left at the end once .desktop is gone is trimmed too.
        QTest::newRow("spaces before it") << "notes.txt .desktop"
                                          << "notes.txt";
        QTest::newRow("documents stay") << "photo.jpeg"
                                        << "photo.jpeg";
        QTest::newRow("launcher word inside the name") << "desktop.pdf"
                                                       << "desktop.pdf";
        QTest::newRow("unsafe characters too") << "a/b.pdf.sh"
                                               << "a_b.pdf";
    }
    void openableNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, openable);
        QCOMPARE(kview::_openableName(name), openable);
    }

    void longNamesKeepTheirExtension()
    {
        // The limit counts UTF-8 bytes, not characters. This one takes 3 bytes, so the name starts
        // at 300 × 3 + 4 = 904 bytes, and at most 83 of them fit beside ".dxf" (249 + 4 = 253).
        // The cut has to fall between characters and before the extension.
        const QString safe = kview::_safeName(QString(300, QChar(u'図')) + QStringLiteral(".dxf"));
        QVERIFY(safe.toUtf8().size() <= 255);
        QVERIFY(safe.endsWith(QStringLiteral(".dxf")));
        QVERIFY(safe.startsWith(QChar(u'図')));
        const QString ascii = kview::_safeName(QString(400, u'a'));
        // With one byte per character the limit is used in full, so a cut that is too short fails
        // here.
        QCOMPARE(ascii.size(), 255);
    }

    void mediaTimes_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << qint64(7000) << "0:07";
        // Milliseconds are cut off, not rounded: 185999 ms is 185 whole seconds, so 3:05 and not
        // 3:06.
        QTest::newRow("minutes") << qint64(185999) << "3:05";
        // Minutes run on past 59 and no hour field appears.
        QTest::newRow("past an hour") << qint64((75 * 60 + 3) * 1000) << "75:03";
        QTest::newRow("negative") << qint64(-5) << "0:00";
    }
    void mediaTimes()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(kview::_fmt(ms), text);
    }

    void zipListing()
    {
        const QByteArray archive = vfix::zip({{"B.txt", "bee"},
                                              {"a.txt", "ay"},
                                              {"docs/", {}},
                                              {"docs/C.pdf", QByteArray(3000, 'c')},
                                              {"__MACOSX/x", "junk"},
                                              {"sub/.DS_Store", "junk"},
                                              {"../../evil.txt", "evil"}});
        const QList<KZipEntry> all = kzip::list(archive);
        QCOMPARE(all.size(), 6); // the folder is no file
        // Drops the __MACOSX entry and the .DS_Store file, leaving four of the six, and sorts them
        // without regard to case: by plain code order "B.txt" would come before "a.txt".
        const QList<KZipEntry> shown = kzip::shown(all);
        QStringList paths;
        for (const KZipEntry &e : shown)
            paths << e.path;
        QCOMPARE(paths, QStringList({"../../evil.txt", "a.txt", "B.txt", "docs/C.pdf"}));
        // The listing keeps the path as the archive has it; baseName drops the folders, so the
        // ".." parts do not reach the file name.
        QCOMPARE(kzip::baseName(shown.at(0).path), QStringLiteral("evil.txt"));
        QCOMPARE(kzip::folderOf(shown.at(3).path), QStringLiteral("docs"));
        QCOMPARE(kzip::folderOf(shown.at(1).path), QString());
        QCOMPARE(shown.at(3).size, 3000);
        // index is the place in the archive, not in the sorted list. Reading by list position
        // would return another entry's data.
        QCOMPARE(kzip::read(archive, shown.at(3).index), QByteArray(3000, 'c'));
        QCOMPARE(kzip::read(archive, shown.at(2).index), QByteArray("bee"));
    }

    void zipFailures()
    {
        QVERIFY(!failureOf([] { (void)kzip::list("not an archive at all"); }).isEmpty());
        QVERIFY(kzip::list(QByteArray()).isEmpty()); // an empty file is an empty archive
        // An entry that declares 1 KB and holds far more fails without being inflated past it.
        const QByteArray bomb = vfix::withDeclaredSize(
            vfix::zip({{"bomb.txt", QByteArray(64 * 1024 * 1024, '\0')}}), 1024);
        // The listing repeats the declared size without inflating anything, so the mismatch shows
        // only in the read below.
        QCOMPARE(kzip::list(bomb).first().size, 1024);
        QVERIFY(!failureOf([&] { (void)kzip::read(bomb, 0); }).isEmpty());
        // Data that does not match its checksum fails too.
        QByteArray stored = vfix::zip({{"s.txt", "stored text", false}});
        // The entry is stored uncompressed, so its text can be found in the raw archive. The
        // replacement has the same length, which keeps offsets and sizes right and leaves only the
        // checksum wrong.
        stored.replace("stored text", "STORED TEXT");
        QVERIFY(!failureOf([&] { (void)kzip::read(stored, 0); }).isEmpty());
    }

    void zipNamesWithoutUtf8Flag()
    {
        // Raw names: valid UTF-8, Shift_JIS, else CP437.
        QByteArray archive = vfix::zip({{"aaaa.txt", "1"}, {"bbbb.txt", "2"}, {"cccc.txt", "3"}});
        // Replaces a name in both its local header and the central directory. Old and new names
        // must be 4 bytes long, or the recorded lengths and offsets would no longer fit.
        const auto rename = [&archive](const QByteArray &from, const QByteArray &to) {
            qsizetype at = 0;
            while ((at = archive.indexOf(from, at)) >= 0) {
                archive.replace(at, from.size(), to);
                at += to.size();
            }
        };
        // Clear the UTF-8 flags (general purpose bit 11) so the names are read raw.
        for (const QByteArray &sig : {QByteArray("PK\x03\x04", 4), QByteArray("PK\x01\x02", 4)}) {
            qsizetype at = 0;
            while ((at = archive.indexOf(sig, at)) >= 0) {
                // The flags start at byte 6 of a local header and byte 8 of a central one; the
                // third signature byte tells which it is. Bit 11 is bit 3 of the high byte, hence
                // + 1 and 0x08.
                const qsizetype flags = at + (sig.at(2) == 3 ? 6 : 8);
                archive[flags + 1] = char(archive.at(flags + 1) & ~0x08);
                at += 4;
            }
        }
        rename("aaaa", "\xE5\x9B\xB3\x30"); // 図0 in UTF-8 (4 bytes)
        rename("bbbb", "\x90\x7D\x96\xCA"); // 図面 in Shift_JIS
        rename("cccc", "\x80\x81\xFF\x20"); // no Shift_JIS: CP437
        const QList<KZipEntry> entries = kzip::list(archive);
        QCOMPARE(entries.at(0).path, QStringLiteral("図0.txt"));
        QCOMPARE(entries.at(1).path, QStringLiteral("図面.txt"));
        QCOMPARE(entries.at(2).path, QStringLiteral("Çü\u00A0 .txt"));
    }

    void pdfPages()
    {
        QList<QByteArray> pages;
        QVERIFY(collect(kpdf::rasterise(vfix::pdf(1)), pages));
        QCOMPARE(pages.size(), 1);
        const QImage first = QImage::fromData(pages.first(), "PNG");
        // A6 is 297.6 × 419.5 points: 496 × 699 pixels at 120 dpi.
        QVERIFY2(qAbs(first.width() - 496) <= 2 && qAbs(first.height() - 699) <= 2,
                 qPrintable(QStringLiteral("%1x%2").arg(first.width()).arg(first.height())));

        // Pages past the limit are left out without making the job fail.
        QVERIFY(collect(kpdf::rasterise(vfix::pdf(250)), pages));
        QCOMPARE(pages.size(), kpdf::kMaxPages);

        QVERIFY(!collect(kpdf::rasterise("%PDF-1.4 damaged"), pages));
        QVERIFY(pages.isEmpty());

        // A huge page is scaled down to 24 megapixels.
        const QSize huge = kpdf::pageRaster(QSizeF(5000, 5000));
        QVERIFY(qint64(huge.width()) * huge.height() <= kpdf::kMaxPagePixels);
        QVERIFY(huge.width() > 4800);
    }

    void cancellingStopsRasterising()
    {
        QFuture<QByteArray> future = kpdf::rasterise(vfix::pdf(100));
        future.cancel();
        future.waitForFinished();
        // Pages finished before the cancel may still be counted, so the check asks only for fewer
        // than all.
        QVERIFY(future.resultCount() < 100);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("ja") << "ja"
                            << "prev"
                            << "前へ";
        QTest::newRow("jp") << "jp"
                            << "prev"
                            << "前へ";
        QTest::newRow("empty code") << ""
                                    << "prev"
                                    << "Previous";
        // Codes without a table, like the empty code above, fall back to English.
        QTest::newRow("unknown code") << "de"
                                      << "prev"
                                      << "Previous";
        QTest::newRow("model table") << "pt"
                                     << "measureTitle"
                                     << "Funções de medida";
        QTest::newRow("spanish") << "es"
                                 << "zip_count"
                                 << "{n} archivos";
        // An unknown key comes back as the key itself, which textPlaceholders uses to notice a
        // missing text.
        QTest::newRow("unknown key") << "pt"
                                     << "no_such_key"
                                     << "no_such_key";
    }
    void texts()
    {
        QFETCH(QString, code);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(ViewerStrings(code).t(key), text);
    }

    void textPlaceholders()
    {
        const ViewerStrings en(QStringLiteral("en"));
        QCOMPARE(en.lang(), QStringLiteral("en"));
        QCOMPARE(en.f("truncated", {{"r", 5000}, {"c", 200}}),
                 QStringLiteral("Showing only the first 5000 rows × 200 columns"));
        // A placeholder without a value stays in the text as written.
        QCOMPARE(en.f("page", {{"p", 2}}), QStringLiteral("Page 2 of {n}"));
        QCOMPARE(ViewerStrings("ja").lang(), QStringLiteral("jp"));
        // Every key is there in all seven languages.
        for (const char *code : {"pt", "jp", "en", "tl", "zh", "vi", "es"}) {
            const ViewerStrings texts(QString::fromLatin1(code));
            for (const char *key :
                 {"prev", "pause", "step_hint", "tab3d", "faceArea", "sldprtPreview"})
                QVERIFY2(texts.t(QString::fromLatin1(key)) != QLatin1String(key), key);
        }
    }

    void infoLayoutBreakpoint()
    {
        auto *view = new QLabel("view");
        auto *panel = new QLabel("panel");
        VwInfoLayout layout(view, panel);
        // The breakpoint is inclusive: at 900 the side panel takes 320 and the view 900 - 320 =
        // 580, while one pixel less hides the panel and gives the view the full width.
        layout.resize(900, 600);
        layout.show();
        QVERIFY(layout.sideShown());
        QCOMPARE(layout.findChild<QWidget *>("vw-info-side")->width(), 320);
        QCOMPARE(view->width(), 580);
        layout.resize(899, 600);
        QVERIFY(!layout.sideShown());
        QCOMPARE(view->width(), 899);
    }

    void measurePanelHeader()
    {
        int closed = 0;
        // No callback for clearing is passed, so its button is left out even though its label is
        // given. The second panel passes one and gets the button.
        VwMeasurePanel withoutClear("Measure", "hint", "Close", "Clear",
                                    {{"straighten", {{"Distance", "12.5 mm"}}, QColor(0xDBEAFE)}},
                                    [&closed] { ++closed; });
        QVERIFY(!withoutClear.findChild<QWidget *>("vw-measure-clear"));
        QCOMPARE(withoutClear.findChild<QLabel *>("vw-measure-Distance")->text(),
                 QStringLiteral("Distance: 12.5 mm"));
        VwMeasurePanel withClear(
            "Measure", "hint", "Close", "Clear", {}, [] {}, [] {});
        QVERIFY(withClear.findChild<QWidget *>("vw-measure-clear"));
    }

    void tabsWithoutSelection()
    {
        QString picked;
        // "none" matches neither tab key, so nothing is selected at first; a click must still
        // report the key of the tab.
        VwTabs tabs({{"3d", "3D"}, {"dim", "Dimensions"}}, "none",
                    [&picked](const QString &key) { picked = key; });
        tabs.resize(400, 60);
        tabs.show();
        QWidget *dim = tabs.findChild<QWidget *>("vw-tab-dim");
        QVERIFY(dim);
        QTest::mouseClick(dim, Qt::LeftButton);
        QCOMPARE(picked, QStringLiteral("dim"));
    }
};

QTEST_MAIN(TstViewerFiles)
#include "tst_viewer_files.moc"
