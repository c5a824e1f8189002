/*
 * Checks the receipt draft model and the preparation of pictures for OCR, with no window involved.
 * Small JSON texts become drafts, either from a stored row or from an OCR answer, and the tests
 * compare the field texts, the derived tax, the page totals and the body sent on saving. The
 * picture tests build PNG bytes in memory, write them to a temporary folder and look at what would
 * be uploaded. Tests with a _data partner run once for each row of it, and each run builds its own
 * drafts and files.
 */
#include "screens/financial_receipts/model/receipt_draft.h"
#include "screens/financial_receipts/model/receipt_ocr.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text must be a valid JSON object, since the parse result is unwrapped with no branch for
// failure.
kjson::Object object(const char *json)
{
    return kjson::parse(QByteArray(json)).value().as_object();
}

// Starts from an empty manual draft and sets just the three fields the tax rule reads. Setting
// them derives nothing and leaves amountDirty false, so a test decides itself when autoTax or
// commitAmount runs.
receipts::Draft draftWith(const QString &rate, const QString &amount, const QString &tax)
{
    receipts::Draft draft = receipts::Draft::fromRow();
    draft.set("tax_rate", rate);
    draft.set("amount", amount);
    draft.set("tax_amount", tax);
    return draft;
}

// Encodes a plain white picture in memory, so the tests need no image files beside them.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

/// A small PNG whose header claims `side` × `side` pixels (its header CRC mended).
QByteArray claimingPng(quint32 side)
{
    QByteArray bytes = png(QSize(4, 4));
    // In a PNG the header chunk follows the 8 signature bytes: width sits at offsets 16 to 19 and
    // height at 20 to 23, highest byte first. A side of 20000 (0x4E20) is written as 00 00 4E 20
    // in both places.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = char((side >> (24 - 8 * i)) & 0xFF);
        bytes[20 + i] = char((side >> (24 - 8 * i)) & 0xFF);
    }
    // The checksum must match the changed header, or a reader could reject the file for damage
    // before its claimed size matters. This is the standard CRC-32, which starts with all bits set
    // and is inverted at the end.
    quint32 crc = 0xFFFFFFFFu;
    // The checksum covers the 4 type bytes and the 13 data bytes of the header chunk, 17 from
    // offset 12, but not the length field before them.
    for (const char c : bytes.mid(12, 17)) {
        // The cast keeps a byte above 127 from being sign-extended into the upper bits of the
        // checksum.
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    // The checksum comes right after the 17 covered bytes, 12 + 17 = 29, also highest byte first.
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

} // namespace

class TstReceiptDraft : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A number becomes text in the form it was written, so 1100 stays "1100" and 100.0 stays
    // "100.0". Null and a member the draft doesn't know both read as an empty text.
    void fromARow()
    {
        const receipts::Draft edited = receipts::Draft::fromRow(
            object("{\"id\":7,\"amount\":1100,\"tax_amount\":100.0,\"tax_rate\":5,"
                   "\"driver_name\":\"Sato\",\"memo\":null,\"source\":\"ocr\",\"extra\":1}"));
        QCOMPARE(edited.value("amount"), QStringLiteral("1100"));
        QCOMPARE(edited.value("tax_amount"), QStringLiteral("100.0"));
        QCOMPARE(edited.value("tax_rate"), QStringLiteral("5"));
        QCOMPARE(edited.value("driver_name"), QStringLiteral("Sato"));
        QCOMPARE(edited.value("memo"), QString());
        QCOMPARE(edited.value("source"), QStringLiteral("ocr"));
        QCOMPARE(edited.value("extra"), QString());
        // With no row the draft starts as a manual one that is ticked, not yet saved and has no
        // amount waiting to be committed.
        const receipts::Draft added = receipts::Draft::fromRow();
        QCOMPARE(added.value("source"), QStringLiteral("manual"));
        QVERIFY(added.include && !added.saved && !added.amountDirty);
    }

    // The amount includes the tax, so the tax is amount × rate / (100 + rate), rounded to a whole
    // number: 550 at 10 % gives 550 × 10 / 110 = 50.
    void autoTax_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("derived");
        QTest::newRow("10 %") << "10"
                              << "550"
                              << ""
                              << "50";
        QTest::newRow("8 %") << "8"
                             << "540"
                             << ""
                             << "40";
        // 550 × 8 / 108 is 40.74, which rounds up to 41; cutting off the fraction would give 40.
        QTest::newRow("8 % rounded") << "8"
                                     << "550"
                                     << ""
                                     << "41";
        // A tax of zero or one that can't be read as a number counts as missing and is replaced; a
        // real one, such as the 30 below, is kept even where the rule would give 50.
        QTest::newRow("zero tax is none") << "10"
                                          << "1100"
                                          << "0"
                                          << "100";
        QTest::newRow("unreadable tax is none") << "10"
                                                << "1100"
                                                << "x"
                                                << "100";
        QTest::newRow("tax kept") << "10"
                                  << "550"
                                  << "30"
                                  << "30";
        // Only a rate the rule accepts leads to a tax. 5 is a rate a row may hold, yet nothing is
        // derived from it.
        QTest::newRow("rate 5 never") << "5"
                                      << "550"
                                      << ""
                                      << "";
        QTest::newRow("no rate") << ""
                                 << "550"
                                 << ""
                                 << "";
        // An amount with a thousands separator isn't read as 1200, so the tax stays empty instead
        // of being worked out from a wrong number.
        QTest::newRow("separator is no amount") << "10"
                                                << "1,200"
                                                << ""
                                                << "";
        QTest::newRow("no amount") << "10"
                                   << "0"
                                   << ""
                                   << "";
        QTest::newRow("fraction") << "10"
                                  << "110.0"
                                  << ""
                                  << "10";
    }
    void autoTax()
    {
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QFETCH(QString, tax);
        QFETCH(QString, derived);
        receipts::Draft draft = draftWith(rate, amount, tax);
        draft.autoTax();
        QCOMPARE(draft.value("tax_amount"), derived);
    }

    // commitAmount acts only while amountDirty is set, and clears it afterwards. The flag is set
    // by hand here because set() doesn't raise it.
    void committedAmountDerivesOnce()
    {
        receipts::Draft draft = draftWith("10", "550", "");
        draft.commitAmount(); // nothing typed: nothing happens
        QCOMPARE(draft.value("tax_amount"), QString());
        draft.amountDirty = true;
        draft.commitAmount();
        QCOMPARE(draft.value("tax_amount"), QStringLiteral("50"));
        QVERIFY(!draft.amountDirty);
        // 770 at 10 % would give 70, but the tax of 50 from the first commit is now a present
        // value and autoTax doesn't overwrite it.
        draft.set("amount", QStringLiteral("770"));
        draft.amountDirty = true;
        draft.commitAmount();
        QCOMPARE(draft.value("tax_amount"), QStringLiteral("50"));
    }

    // The totals start from the page's sums, take out the row being edited as it was stored and
    // add the drafts, so an edited receipt isn't counted twice.
    void totalsAfterSaving()
    {
        const kjson::Object page = object("{\"sums\":{\"amount\":10000,\"tax_amount\":900}}");
        const kjson::Object row = object("{\"id\":7,\"amount\":1100,\"tax_amount\":100}");
        receipts::Draft draft = receipts::Draft::fromRow(row);
        draft.set("amount", QStringLiteral("2200"));
        receipts::Sums totals = receipts::editorTotals(page, &row, {draft}, false);
        // 10000 − 1100 + 2200 = 11100; the tax is 900 − 100 + 100 = 900, and net is the
        // difference, 10200.
        QCOMPARE(totals.amount, 11100.0);
        QCOMPARE(totals.taxAmount, 900.0);
        QCOMPARE(totals.net, 10200.0);
        // OCR mode counts the ticked and the saved drafts only.
        receipts::Draft ticked = draftWith("", "500", "40");
        // The copies differ only in their flags: one unticked and unsaved, one unticked but saved.
        // No row is passed, so nothing is taken out of the page's sums.
        receipts::Draft unticked = ticked;
        unticked.include = false;
        receipts::Draft saved = unticked;
        saved.saved = true;
        totals = receipts::editorTotals(page, nullptr, {ticked, unticked, saved}, true);
        // Two of the three drafts count: 10000 + 2 × 500 = 11000 and 900 + 2 × 40 = 980.
        QCOMPARE(totals.amount, 11000.0);
        QCOMPARE(totals.taxAmount, 980.0);
        // Outside OCR mode the flags are ignored and all three count, 10000 + 3 × 500 = 11500.
        totals = receipts::editorTotals(page, nullptr, {ticked, unticked, saved}, false);
        QCOMPARE(totals.amount, 11500.0);
    }

    // The whole serialized body is compared, so the order of the members matters as well as their
    // values. Draft fields go out as texts, empty ones included, while id and classify are
    // numbers.
    void saveBodies()
    {
        const kjson::Object row =
            object("{\"id\":7,\"receipt_date\":\"2025-04-20\",\"amount\":1650,"
                   "\"expense_department\":\"logistics\",\"source\":\"manual\"}");
        const receipts::Period period{QStringLiteral("2025-04-01"), QStringLiteral("2025-04-30")};
        QCOMPARE(kjson::serialize(receipts::saveBody(receipts::Draft::fromRow(row), &row, period)),
                 QByteArray("{\"receipt_date\":\"2025-04-20\",\"category\":\"\",\"store_name\":"
                            "\"\",\"tax_rate\":\"\",\"amount\":\"1650\",\"tax_amount\":\"\","
                            "\"payment_method\":\"\",\"memo\":\"\",\"payment_type\":\"\","
                            "\"card_id\":\"\",\"expense_department\":\"logistics\","
                            "\"expense_category\":\"\",\"driver_name\":\"\","
                            "\"logistics_cost_kind\":\"\",\"logistics_cost_item\":\"\","
                            "\"logistics_cost_content\":\"\",\"source\":\"manual\",\"op\":"
                            "\"update\",\"id\":7,\"period_from\":\"2025-04-01\",\"period_to\":"
                            "\"2025-04-30\",\"classify\":1}"));
        // Without a row the body asks for a create and leaves out both id and classify, which
        // belong to the update above.
        const kjson::Object created =
            receipts::saveBody(receipts::Draft::fromRow(), nullptr, period);
        QCOMPARE(kjson::str(created, "op"), QStringLiteral("create"));
        QVERIFY(!kjson::at(created, "id"));
        QVERIFY(!kjson::at(created, "classify"));
    }

    // A missing rate is worked out from total and tax: 10 / (110 − 10) is 10 %. Amounts read from
    // the answer are written with one decimal, "110.0", whereas a derived tax is a whole number,
    // "50".
    void ocrReadings_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("warning");
        QTest::newRow("rate from total and tax")
            << QByteArray("{\"total_amount\":110,\"tax_amount\":10}") << "10"
            << "110.0"
            << "10.0"
            << "";
        QTest::newRow("8 % from total and tax")
            << QByteArray("{\"total_amount\":108,\"tax_amount\":8}") << "8"
            << "108.0"
            << "8.0"
            << "";
        // 5 / 100 is 5 %, which isn't taken over as a rate, but the amount and the tax that were
        // read stay.
        QTest::newRow("5 % gives no rate")
            << QByteArray("{\"total_amount\":105,\"tax_amount\":5}") << ""
            << "105.0"
            << "5.0"
            << "";
        QTest::newRow("tax derived from a given rate")
            << QByteArray("{\"total_amount\":\"550\",\"tax_rate\":\"10\"}") << "10"
            << "550.0"
            << "50"
            << "";
        // A total of 0 leaves the amount empty, so there is no tax to derive either; the given
        // rate is still kept.
        QTest::newRow("no total") << QByteArray("{\"total_amount\":0,\"tax_rate\":8}") << "8"
                                  << ""
                                  << ""
                                  << "";
        // The document type is compared without its outer spaces and regardless of case, and its
        // warning wins over the unpaid one.
        QTest::newRow("invoice whatever is_paid")
            << QByteArray("{\"doc_type\":\" Invoice \",\"is_paid\":false}") << ""
            << ""
            << ""
            << "invoice";
        // The text "0" gives no warning, unlike the number 0, the text "false" and the literal
        // false. An answer without is_paid gives none either, as the first rows show.
        QTest::newRow("text zero is paid") << QByteArray("{\"is_paid\":\"0\"}") << ""
                                           << ""
                                           << ""
                                           << "";
        QTest::newRow("number zero is unpaid") << QByteArray("{\"is_paid\":0}") << ""
                                               << ""
                                               << ""
                                               << "unpaid";
        QTest::newRow("false text is unpaid") << QByteArray("{\"is_paid\":\"false\"}") << ""
                                              << ""
                                              << ""
                                              << "unpaid";
        QTest::newRow("false is unpaid") << QByteArray("{\"is_paid\":false}") << ""
                                         << ""
                                         << ""
                                         << "unpaid";
    }
    void ocrReadings()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QFETCH(QString, tax);
        QFETCH(QString, warning);
        const receipts::Draft draft = receipts::Draft::fromOcr(object(data.constData()));
        QCOMPARE(draft.value("tax_rate"), rate);
        QCOMPARE(draft.value("amount"), amount);
        QCOMPARE(draft.value("tax_amount"), tax);
        QCOMPARE(draft.warning, warning);
        // A draft with a warning starts unticked, which keeps it out of the OCR totals until it is
        // ticked or saved.
        QCOMPARE(draft.include, warning.isEmpty());
        QCOMPARE(draft.value("source"), QStringLiteral("ocr"));
    }
    void ocrTextsAreTrimmed()
    {
        const receipts::Draft draft = receipts::Draft::fromOcr(
            object("{\"document_date\":\" 2025-04-03 \",\"place_name\":\"Konbini Shizuoka \","
                   "\"suggested_category\":\"\\tRefeição\"}"));
        QCOMPARE(draft.value("receipt_date"), QStringLiteral("2025-04-03"));
        QCOMPARE(draft.value("store_name"), QStringLiteral("Konbini Shizuoka"));
        QCOMPARE(draft.value("category"), QStringLiteral("Refeição"));
    }

    // The longer side is brought down to 1280 and the other follows in proportion: 4032 × 3024
    // becomes 1280 × 960. No size comes back when the longer side is already 1280 or the size is
    // invalid.
    void uploadSizes()
    {
        QCOMPARE(receipts::ocrUploadSize(QSize(2560, 1920)),
                 std::optional<QSize>(QSize(1280, 960)));
        QCOMPARE(receipts::ocrUploadSize(QSize(1000, 2560)),
                 std::optional<QSize>(QSize(500, 1280)));
        QCOMPARE(receipts::ocrUploadSize(QSize(4032, 3024)),
                 std::optional<QSize>(QSize(1280, 960)));
        QVERIFY(!receipts::ocrUploadSize(QSize(1280, 720)));
        QVERIFY(!receipts::ocrUploadSize(QSize()));
    }

    void ocrPreparation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("sentName");
        QTest::addColumn<QSize>("shrunk"); // invalid: the file goes up unchanged
        // A shrunk picture is encoded again as PNG and gets ".png" added to its full name, even if
        // it had that ending already.
        QTest::newRow("portrait twice 1280")
            << "tall.png" << png(QSize(1280, 2560)) << true << "tall.png.png" << QSize(640, 1280);
        QTest::newRow("exactly 1280")
            << "exact.png" << png(QSize(1280, 900)) << true << "exact.png" << QSize();
        // The ending alone, in whatever case, decides that a file is a PDF: these bytes aren't one
        // and it is still accepted unchanged.
        QTest::newRow("a PDF in capitals is not opened")
            << "SCAN.Pdf" << QByteArray("not even a PDF") << true << "SCAN.Pdf" << QSize();
        QTest::newRow("not a picture")
            << "broken.jpg" << QByteArray("garbage") << false << "broken.jpg" << QSize();
        // The file is tiny, but decoding 20000 × 20000 pixels at four bytes each would take 1.6
        // GB. It must be refused.
        QTest::newRow("claims 20000 x 20000")
            << "huge.png" << claimingPng(20000) << false << "huge.png" << QSize();
    }
    void ocrPreparation()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(QString, sentName);
        QFETCH(QSize, shrunk);
        // The folder is deleted when this object goes out of scope, so it has to outlive each call
        // that reads from it.
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out what is still buffered; prepareOcrUpload opens the file by its path
        // and would otherwise find it incomplete.
        file.close();
        const receipts::OcrUpload upload = receipts::prepareOcrUpload(path, name);
        QCOMPARE(upload.ok, ok);
        QCOMPARE(upload.name, sentName);
        if (shrunk.isValid()) {
            QImage image;
            QVERIFY(image.loadFromData(upload.bytes, "PNG"));
            QCOMPARE(image.size(), shrunk);
        } else {
            // Empty bytes mean that the file at path is what goes up. Refused files look the same
            // here, so ok has to be checked first.
            QVERIFY(upload.bytes.isEmpty());
            QCOMPARE(upload.path, path);
        }
        // A file that doesn't exist gives ok = false.
        QVERIFY(!receipts::prepareOcrUpload(dir.filePath(QStringLiteral("gone.png")),
                                            QStringLiteral("gone.png"))
                     .ok);
    }
};

// QImage and QBuffer need no GUI application, so the test also runs where there is no display.
QTEST_GUILESS_MAIN(TstReceiptDraft)
#include "tst_receipt_draft.moc"
