/*
 * Checks the rules behind the purchasing board by calling the model's functions directly on
 * records parsed from short JSON texts, with no requests and no board on screen. Most cases are
 * tables of input and expected result. The list entries are compared through shape(), which turns
 * them into one line of text, and card texts are read from the plain values that
 * PurchaseCard::from() fills. The cases share no members, so each can run alone and in any order.
 */
#include "screen_test_env.h"

#include "l10n/s.h"
#include "screens/purchasing/model/purchases_model.h"
#include "screens/purchasing/purchase_cards.h"

#include <QTest>

using purchasing::BoardEntry;

namespace {

// Builds a record from only the members a case cares about; those left out take whatever
// fromJson() gives them. The text must be a valid JSON object, since the parse result is used
// unchecked.
purchasing::Purchase purchase(const char *json)
{
    return std::make_shared<purchasing::PurchaseRecord>(
        purchasing::PurchaseRecord::fromJson(kjson::parse(QByteArray(json))->as_object()));
}

kjson::Object object(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

/// The entries as a short text: "H:missing", "C0", "-" (a gap).
QString shape(const QList<BoardEntry> &entries)
{
    QStringList parts;
    for (const BoardEntry &e : entries) {
        switch (e.kind) {
        case BoardEntry::Kind::Head:
            parts << QStringLiteral("H:") + e.section.key;
            break;
        case BoardEntry::Kind::Card:
            parts << QStringLiteral("C%1").arg(e.purchase);
            // The number is an index from 0 into the list of purchases, not a row, so a head or a
            // gap before a card does not shift it.
            break;
        case BoardEntry::Kind::Gap:
            parts << QStringLiteral("-");
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

/// The purchasing board's rules: the initial tab, the list entries under the price sections,
/// a card's texts, amounts, the correction arithmetic and the kinds of purchase links.
class TstPurchasesModel : public QObject {
    Q_OBJECT
private slots:
    void initialTab_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("tab");
        // Three names that are not tabs themselves, to_buy, awaiting_payment and overdue, all lead
        // to in_transit. Known tabs are kept, and an unknown name falls back to pending_approval.
        QTest::newRow("to buy, blanks and capitals") << " TO_BUY "
                                                     << "in_transit";
        QTest::newRow("awaiting payment") << "awaiting_payment"
                                          << "in_transit";
        QTest::newRow("overdue") << "overdue"
                                 << "in_transit";
        QTest::newRow("received, capitalised") << "Received"
                                               << "received";
        QTest::newRow("chief pending") << "chief_pending"
                                       << "chief_pending";
        QTest::newRow("cancelled") << "cancelled"
                                   << "cancelled";
        QTest::newRow("empty") << ""
                               << "pending_approval";
        QTest::newRow("unknown") << "unknown"
                                 << "pending_approval";
    }
    void initialTab()
    {
        QFETCH(QString, initial);
        QFETCH(QString, tab);
        QCOMPARE(purchasing::normalisedTab(initial), tab);
    }

    void entries_data()
    {
        QTest::addColumn<QString>("prices");   // one letter per purchase: m missing, p priced
        QTest::addColumn<QString>("sections"); // the section keys the page sends
        QTest::addColumn<QString>("expected");
        // Every card is followed by a gap. Heads appear only for sections the page sends, so with
        // none the two purchases follow each other whatever their prices.
        QTest::newRow("no sections") << "mp"
                                     << ""
                                     << "C0 - C1 -";
        // The missing head always opens the list when its section is sent, and the priced head
        // stands before the first priced purchase. Here that is purchase 0, so both heads meet
        // with no gap between them.
        QTest::newRow("both sections, none lacks a price: heads back to back")
            << "pp"
            << "missing,priced"
            << "H:missing H:priced C0 - C1 -";
        // Purchases 0 and 1 lack a price and 2 has one. The priced head goes in before C2 with an
        // extra gap of its own, which follows the gap that already closes C1: hence two in a row.
        QTest::newRow("missing first, then priced after a gap")
            << "mmp"
            << "missing,priced"
            << "H:missing C0 - C1 - - H:priced C2 -";
        // The priced head is placed by the first priced purchase, so when there is none it is left
        // out even though its section was sent.
        QTest::newRow("all missing: no priced head") << "mm"
                                                     << "missing,priced"
                                                     << "H:missing C0 - C1 -";
        // Without the missing section, C0 has no head above it, yet the priced head still gets its
        // extra gap because a card comes before it.
        QTest::newRow("only the priced record") << "mp"
                                                << "priced"
                                                << "C0 - - H:priced C1 -";
        QTest::newRow("priced record first purchase") << "p"
                                                      << "priced"
                                                      << "H:priced C0 -";
        QTest::newRow("unknown section keys are no heads") << "p"
                                                           << "other"
                                                           << "C0 -";
    }
    void entries()
    {
        QFETCH(QString, prices);
        QFETCH(QString, sections);
        QFETCH(QString, expected);
        QList<purchasing::Purchase> purchases;
        // Only a JSON true marks a price as missing. The string "1" is used for the priced
        // purchases to show that it is not taken for true.
        for (const QChar c : prices)
            purchases.append(
                purchase(c == u'm' ? R"({"price_missing":true})" : R"({"price_missing":"1"})"));
        QList<purchasing::PurchaseSection> records;
        // Empty parts are skipped so that a row without sections yields no record at all instead
        // of one with an empty key. Title and count play no part in shape() and are left blank.
        for (const QString &key : sections.split(QLatin1Char(','), Qt::SkipEmptyParts))
            records.append({key, QString(), 0});
        QCOMPARE(shape(purchasing::boardEntries(purchases, records)), expected);
    }

    void cardTexts()
    {
        KScreenTestEnv env;
        // The overdue label has two places for the number, and both must be filled. There is no
        // singular "item" label here, which the check of "1 items" further down relies on.
        const QHash<QString, QString> labels =
            purchasing::labelTexts(object(R"({"overdue":"late %d days [%d]","items":"items",
            "arrival":"Arrives","sent_order":""})"));
        const PurchaseCard three = PurchaseCard::from(
            *purchase(R"({"ref":"PO-1","overdue":true,"overdue_days":5,"stage":"pending_approval",
                "next_approval":"Kenji","arrival":"2026-12-01","items_count":3,
                "items":[{"name":"Bolt"},{"name":"Nut","photo":"/p/2.png"},{"name":"Washer"}],
                "sent_order_part":"88"})"),
            labels);
        // The first item gives the name and the others are counted: three items make "Bolt" and 3
        // − 1 = 2 more.
        QCOMPARE(three.name, QStringLiteral("Bolt and 2 more"));
        QCOMPARE(three.flags.value(0).label, QStringLiteral("late 5 days [5]"));
        // Being overdue decides the accent before the stage does: this purchase also waits for
        // approval, yet it is red.
        QCOMPARE(three.accent, QColor(KTone::kRed600));
        // The first item has no photo, so the card takes the first one it finds among the items,
        // here the second item's.
        QCOMPARE(three.photo, QStringLiteral("/p/2.png"));
        QCOMPARE(three.total, QStringLiteral("—"));
        QCOMPARE(three.itemsLine, QStringLiteral("3 items"));
        // The part arrives as the string "88" and is read as a number. A record without one gives
        // 0, as the next card shows, so 0 stands for no sent order.
        QCOMPARE(three.sentOrderPart, 88);
        QCOMPARE(three.sentOrderCaption, QStringLiteral("注文書"));
        QStringList meta;
        for (const KMetaChipData &chip : three.meta)
            meta << chip.label;
        // The order counts as well: arrival first, then the next approver.
        QCOMPARE(meta,
                 (QStringList{QStringLiteral("Arrives 2026-12-01"), QStringLiteral("Kenji")}));

        const PurchaseCard none = PurchaseCard::from(
            *purchase(R"({"overdue":true,"stage":"received","items":"none","next_approval":"X"})"),
            labels);
        // "items" is a string here and not a list, which is treated as having no items, so the
        // name becomes a dash.
        QCOMPARE(none.name, QStringLiteral("—"));
        // This record is overdue but has no number of days, so the label with its places for a
        // number is not used and the app's own text appears instead.
        QCOMPARE(none.flags.value(0).label, S::t(QStringLiteral("purchases_overdue")));
        QVERIFY(none.meta.isEmpty()); // the next approver only while waiting for approval
        QCOMPARE(none.sentOrderPart, 0);

        // One item takes the singular when the labels give it; without it, the plural stays.
        const QHash<QString, QString> withOne =
            purchasing::labelTexts(object(R"({"items":"items","item":"item"})"));
        QCOMPARE(PurchaseCard::from(*purchase(R"({"items_count":1})"), withOne).itemsLine,
                 QStringLiteral("1 item"));
        QCOMPARE(PurchaseCard::from(*purchase(R"({"items_count":2})"), withOne).itemsLine,
                 QStringLiteral("2 items"));
        QCOMPARE(PurchaseCard::from(*purchase(R"({"items_count":1})"), labels).itemsLine,
                 QStringLiteral("1 items"));

        // Accents: the first that applies.
        QCOMPARE(PurchaseCard::accentOf(*purchase(R"({"price_missing":true,"stage":"received"})")),
                 QColor(KTone::kOrange600));
        // The check before this one has a missing price on a received purchase and gets orange, so
        // a missing price also goes before the stage. Without either condition the stage alone
        // picks the colour.
        QCOMPARE(PurchaseCard::accentOf(*purchase(R"({"stage":"in_transit"})")),
                 QColor(KTone::kSky600));
        QCOMPARE(PurchaseCard::accentOf(*purchase(R"({"stage":"returned"})")),
                 QColor(KTone::kViolet600));
    }

    void amounts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative, sign after the yen") << -1234567.0 << "¥-1,234,567";
        // 1234.5 is held exactly in a double, so this is a true tie: rounding half to even would
        // give 1,234, while the rule here gives 1,235.
        QTest::newRow("half away from zero") << 1234.5 << "¥1,235";
        QTest::newRow("zero") << 0.0 << "¥0";
        // NaN must be caught before formatting, or it would reach the text of an amount.
        QTest::newRow("not finite counts as zero") << std::nan("") << "¥0";
    }
    void amounts()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(purchasing::yen(amount), text);
    }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("written");
        // One comma followed by one or two digits is a decimal comma, so "2,5" is 2.5 and "1,50"
        // is 1.5. With exactly three digits after it, as in "1,000", it groups thousands.
        QTest::newRow("comma decimal") << " 2,5 " << 2.5 << "2.5";
        QTest::newRow("whole") << "3.0" << 3.0 << "3";
        QTest::newRow("blank") << "" << 0.0 << "0";
        QTest::newRow("words") << "abc" << 0.0 << "0";
        QTest::newRow("not a number") << "nan" << 0.0 << "0";
        QTest::newRow("infinity") << "inf" << 0.0 << "0";
        QTest::newRow("shortest form") << "0.1" << 0.1 << "0.1";
        QTest::newRow("grouped thousands") << "1,000" << 1000.0 << "1000";
        QTest::newRow("grouped with decimals") << "12,345.5" << 12345.5 << "12345.5";
        QTest::newRow("a comma before two digits") << "1,50" << 1.5 << "1.5";
        // This fits neither reading, being no valid grouping and having more than one decimal
        // comma, so it counts as 0 like any other unreadable text.
        QTest::newRow("two decimal commas") << "1,5,5" << 0.0 << "0";
    }
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, written);
        QCOMPARE(purchasing::decimalOf(typed), value);
        // The value is written back in its shortest form, with a point and no grouping: "3.0"
        // comes back as "3" and "12,345.5" as "12345.5".
        QCOMPARE(purchasing::numberText(purchasing::decimalOf(typed)), written);
    }

    void typedYen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("posted");
        // Yen amounts are whole, and a comma may only group thousands. A readable amount is posted
        // without blanks and commas, so " 1,000 " becomes "1000".
        QTest::newRow("grouped") << " 1,000 " << 1000.0 << "1000";
        QTest::newRow("plain") << "1500" << 1500.0 << "1500";
        QTest::newRow("millions") << "1,234,567" << 1234567.0 << "1234567";
        // The same text is 1.5 as a plain number but unreadable as yen. Unreadable text is worth 0
        // for calculation, yet it is posted as typed and not as "0", so both results have to be
        // checked.
        QTest::newRow("no decimals") << "1,5" << 0.0 << "1,5";
        QTest::newRow("no decimal point") << "1.5" << 0.0 << "1.5";
        QTest::newRow("bad grouping") << "1,00" << 0.0 << "1,00";
        QTest::newRow("a sign") << "¥1000" << 0.0 << "¥1000";
    }
    void typedYen()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, posted);
        QCOMPARE(purchasing::decimalOf(typed, KAmountKind::Yen), value);
        QCOMPARE(purchasing::postedText(typed, KAmountKind::Yen), posted);
    }

    void correctionWritesTheItem()
    {
        // The item starts with one earlier history line and with quantities and a price that all
        // differ from the correction, so each changed field can be told from an untouched one.
        purchasing::PurchaseItem item = purchasing::PurchaseItem::fromJson(
            object(R"({"id":31,"qty":"2","received_qty":"1","unit_price":"¥900",
            "edit_history":[{"at":"old"}]})"));
        purchasing::applyCorrection(item, QStringLiteral("2,5"), QStringLiteral("1000"),
                                    QStringLiteral(" ok "), QStringLiteral("2026-12-19 10:30"),
                                    QStringLiteral("Ana"));
        // The corrected quantity is written to qty as well as to receivedQty and editQty, so the
        // ordered 2 is replaced by 2.5 too.
        QCOMPARE(item.qty, QStringLiteral("2.5"));
        QCOMPARE(item.receivedQty, QStringLiteral("2.5"));
        QCOMPARE(item.editQty, QStringLiteral("2.5"));
        // The price is kept in two forms: plain digits for editing again and a formatted yen text
        // for display. The total is calculated from the new values, 2.5 × 1000 = 2500.
        QCOMPARE(item.editPrice, QStringLiteral("1000"));
        QCOMPARE(item.unitPrice, QStringLiteral("¥1,000"));
        QCOMPARE(item.total, QStringLiteral("¥2,500"));
        const QList<purchasing::PurchaseEditLine> &history = item.history;
        // The new line goes in front and the old one moves to index 1, so the history reads newest
        // first. The note is stored without the blanks typed around it.
        QCOMPARE(history.size(), 2);
        const purchasing::PurchaseEditLine &line = history[0];
        QCOMPARE((QStringList{line.at, line.by, line.qtyFrom, line.qtyTo, line.priceFrom,
                              line.priceTo, line.note}),
                 (QStringList{"2026-12-19 10:30", "Ana", "", "2.5", "", "1000", "ok"}));
        QCOMPARE(history[1].at, QStringLiteral("old"));
        // The correction leaves the item's id alone; it is what still identifies the item
        // afterwards.
        QCOMPARE(kjson::integer(&item.id), 31);

        // A price of 0 is treated as no price: unit price and total are cleared instead of showing
        // ¥0, and the amounts from the first correction do not linger.
        purchasing::applyCorrection(item, QStringLiteral("4"), QStringLiteral("0"), {}, {}, {});
        QCOMPARE(item.unitPrice, QString());
        QCOMPARE(item.total, QString());
    }

    void linkKinds_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("kind");
        // An external link needs the http or https scheme and a host, and blanks around it are
        // ignored. A link on the maker's own host is of the house kind instead.
        QTest::newRow("shop") << " https://www.shop.example/item/9 "
                              << "PurchaseLinkKind.external";
        QTest::newRow("plain http shop") << "http://shop.example"
                                         << "PurchaseLinkKind.external";
        QTest::newRow("maker's host") << "https://core.brisel.test/modules/x"
                                      << "PurchaseLinkKind.house";
        QTest::newRow("mail") << "mailto:x@y"
                              << "PurchaseLinkKind.none";
        // Without a scheme the text is not taken for a web address, even though it looks like one;
        // no scheme is added on its behalf.
        QTest::newRow("no scheme") << "www.shop.com"
                                   << "PurchaseLinkKind.none";
        // The scheme is right but nothing stands between the slashes, so the host is empty and the
        // link is refused.
        QTest::newRow("no host") << "https:///x"
                                 << "PurchaseLinkKind.none";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "PurchaseLinkKind.none";
        QTest::newRow("empty") << ""
                               << "PurchaseLinkKind.none";
    }
    void linkKinds()
    {
        QFETCH(QString, link);
        QFETCH(QString, kind);
        KScreenTestEnv env;
        QCOMPARE(purchasing::linkKindName(purchasing::purchaseLinkKind(link)), kind);
    }

    void linkTexts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::newRow("pt") << "pt"
                            << "Abrir o site da loja?";
        QTest::newRow("jp") << "jp"
                            << "購入先のサイトを開きますか？";
        QTest::newRow("tl") << "tl"
                            << "Buksan ang website ng tindahan?";
        // Only pt, jp and tl have texts of their own among the languages tried here; es and zh
        // fall back to English, not to an empty text.
        QTest::newRow("es reads English") << "es"
                                          << "Open the store website?";
        QTest::newRow("zh reads English") << "zh"
                                          << "Open the store website?";
    }
    void linkTexts()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        QCOMPARE(purchasing::purchaseLinkText(lang, QStringLiteral("title")), title);
        // A key without a text comes back unchanged, in the languages with their own texts as well
        // as in those that fall back.
        QCOMPARE(purchasing::purchaseLinkText(lang, QStringLiteral("nope")),
                 QStringLiteral("nope"));
    }
};

// Defines main(), as the board's test does with its own QTEST_MAIN, so the two have to be built as
// separate programs.
QTEST_MAIN(TstPurchasesModel)
#include "tst_purchases_model.moc"
