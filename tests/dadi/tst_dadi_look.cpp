/*
 * Compares fixed words and colours with what the floor texts, routes, pills and panels give back
 * or paint. Text tests build a DadiS from a language code and need no window. Route tests first
 * create a KScreenTestEnv, then open a route through KNav and wait for the top screen before they
 * read it. Colour tests grab a widget into an image and read single pixels, so the widget needs
 * its size before the grab. Test functions with a _data() partner run once for each row, and
 * cleanup() drops the environment between runs.
 */
#include "screen_test_env.h"

#include "dadi/dadi_routes.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_api.h"
#include "dadi/model/dadi_texts.h"
#include "l10n/extra.h"
#include "l10n/text_tables.h"
#include "ui/kit/panes.h"
#include "ui/runtime/screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

/// The floor texts, the floor look and the floor route table.
class TestDadiLook : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failed check, so
    // no row opens its route in the environment of the row before.
    void cleanup() { m_env.reset(); }

    void everyFloorTextHasItsFourLanguages()
    {
        const KTextTables &tables = KTextTables::shared();
        QStringList missing;
        for (const QString &key : DadiS::keys()) {
            for (const char *lang : {"pt", "jp", "en", "tl"}) {
                // Asks the table and not a DadiS getter, because a getter can answer in another
                // language (code xx reads Portuguese below) and so would hide a gap. A missing
                // text and an empty one count alike.
                const std::optional<QString> text = tables.handText(QString::fromLatin1(lang), key);
                if (!text || text->isEmpty())
                    missing << key + QLatin1Char(' ') + QLatin1String(lang);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        // With an empty key list the loop above would find nothing missing and pass; one known key
        // rules that out.
        QVERIFY(DadiS::keys().contains("dadi.stationQueueTitle"));
    }

    void floorTextsPickTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("retry");
        QTest::newRow("portuguese") << "pt"
                                    << "Tentar novamente";
        QTest::newRow("japanese") << "jp"
                                  << "再試行";
        QTest::newRow("english") << "en"
                                 << "Try again";
        QTest::newRow("tagalog: own text, not English") << "tl"
                                                        << "Subukang muli";
        // For zh, vi and es the expected word is looked up in KExtra from the English text, so
        // these rows check the way through the dictionary and stay right when a translation there
        // is reworded.
        QTest::newRow("chinese: English through the dictionary")
            << "zh" << KExtra::text("zh", "Try again");
        QTest::newRow("vietnamese") << "vi" << KExtra::text("vi", "Try again");
        QTest::newRow("spanish") << "es" << KExtra::text("es", "Try again");
        QTest::newRow("unknown code: Portuguese") << "xx"
                                                  << "Tentar novamente";
    }
    void floorTextsPickTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, retry);
        const DadiS texts(lang);
        QCOMPARE(texts.retry(), retry);
        QVERIFY(!texts.stationQueueTitle().isEmpty());
    }

    // Two getters may share a word in one language and differ in another: in Tagalog
    // requesterScanned() and newRequest() both read Humiling, while newRequest() is Request in
    // English. Merging getters by equal text would break the other languages.
    void sharedTextsStayTheirOwnGetters()
    {
        const DadiS en("en");
        const DadiS tl("tl");
        QCOMPARE(en.team(), QString("Team"));
        QCOMPARE(tl.team(), QString("Team"));
        QCOMPARE(tl.requesterScanned(), QString("Humiling"));
        QCOMPARE(tl.newRequest(), QString("Humiling"));
        QCOMPARE(en.newRequest(), QString("Request"));
        QCOMPARE(DadiS("pt").sent(), QString("Enviado ✅"));
        QCOMPARE(DadiS("jp").loading(), QString("読み込み中…"));
    }

    void fallbackTitlesSpeakTheFloorsLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("label");
        QTest::newRow("lookup, japanese") << "jp"
                                          << "dadi_ticket"
                                          << "TicketLookupScreen"
                                          << "現場オペレーション";
        QTest::newRow("lookup, english") << "en"
                                         << "dadi_ticket"
                                         << "TicketLookupScreen"
                                         << "Floor operations";
        QTest::newRow("lookup, portuguese") << "pt"
                                            << "dadi_ticket"
                                            << "TicketLookupScreen"
                                            << "Operação da fábrica";
        QTest::newRow("factory, english") << "en"
                                          << "dadi_factory"
                                          << "FactoryOverviewScreen"
                                          << "Production control";
        QTest::newRow("factory, spanish reads english") << "es"
                                                        << "dadi_factory"
                                                        << "FactoryOverviewScreen"
                                                        << "Production control";
        QTest::newRow("factory, japanese") << "jp"
                                           << "dadi_factory"
                                           << "FactoryOverviewScreen"
                                           << "製造管理";
        // The fallback language depends on the code: Tagalog expects the Portuguese title here,
        // while Spanish above expects the English one.
        QTest::newRow("factory, tagalog") << "tl"
                                          << "dadi_factory"
                                          << "FactoryOverviewScreen"
                                          << "Controle de fabricação";
        QTest::newRow("stock by QR, japanese") << "jp"
                                               << "dadi_stock_qr"
                                               << "DadiStockQrScreen"
                                               << "QrCode在庫";
        QTest::newRow("stock by QR, english") << "en"
                                              << "dadi_stock_qr"
                                              << "DadiStockQrScreen"
                                              << "QrCode在庫";
    }
    void fallbackTitlesSpeakTheFloorsLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, route);
        QFETCH(QString, screen);
        QFETCH(QString, label);
        // The byte array from toLatin1() is a temporary that lives to the end of this statement,
        // so its pointer is good only while the constructor runs.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList(),
                                                 lang.toLatin1().constData());
        // Has to come before open(): the checks below read class name and values from made, and
        // the cast to KPlaceholderPage counts on placeholders being built in place of real
        // screens.
        m_env->recordScreens();
        auto opened = KNav::instance().open(route);
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        QCOMPARE(m_env->made.size(), 1);
        QCOMPARE(m_env->made.first().className, screen);
        QCOMPARE(kjson::str(kjson::at(m_env->made.first().values, "label")), label);
        QCOMPARE(kjson::str(kjson::at(m_env->made.first().values, "lang")), lang);
        // Given labels win over the fallbacks.
        QWidget *given = dadiScreen(route, {}, "Mesa 3");
        QCOMPARE(qobject_cast<KPlaceholderPage *>(given)->value("label"), QString("Mesa 3"));
        delete given;
    }

    void floorRoutesOpenInTheFloorLook()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        KOpenParams params;
        params.label = "Corte";
        params.args = kjson::parse(R"({"step":"cut"})")->as_object();
        auto opened = KNav::instance().open("dadi_station", params);
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        auto *themed = qobject_cast<DadiThemed *>(m_env->top());
        QVERIFY(themed);
        QCOMPARE(themed->objectName(), QString("StationQueueScreen"));
        // A search for the screen from the themed frame has to end at the wrapped content, not at
        // the frame itself.
        QCOMPARE(KScreen::within(themed), themed->content());
        QCOMPARE(themed->palette().color(QPalette::Window), DadiTokens::kPage);
        auto *bar = themed->findChild<KAppBar *>();
        QVERIFY(bar);
        auto *title = bar->findChild<QLabel *>("station-queue-title");
        QVERIFY(title);
        QCOMPARE(title->text(), QString("Corte"));
        // The title comes from the caller's label; as plain text, a label with markup in it is
        // shown letter by letter and not rendered.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        // The page and the bar in the floor colours, the application's fonts kept.
        QVERIFY(kWaitFor([&] { return themed->isVisible() && themed->width() > 100; }));
        const QImage shot = themed->grab().toImage();
        QCOMPARE(QColor(shot.pixel(5, shot.height() - 5)), DadiTokens::kPage);
        // Half the bar's height is used as a y of the whole page's image, which hits the bar only
        // because it sits at the top.
        QCOMPARE(QColor(shot.pixel(shot.width() - 5, bar->height() / 2)), DadiTokens::kBar);
        QCOMPARE(title->font().family(), QApplication::font().family());
        // The floor texts in the floor language reach the screen.
        auto *field = themed->findChild<QLineEdit *>("station-search-field");
        QVERIFY(field);
        // The environment was made without a language, so the expected hint is built from whatever
        // DadiApi::lang() reports.
        QCOMPARE(field->placeholderText(), DadiS(DadiApi::lang()).demandCode());
    }

    // The last two rows fix the default: a tone without colours of its own, such as info or the
    // empty one, gets those of secondary.
    void tonesOfStatusPills_data()
    {
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::newRow("primary") << "primary" << QColor("#1D4ED8") << QColor("#DBEAFE");
        QTest::newRow("warning") << "warning" << QColor("#B45309") << QColor("#FEF3C7");
        QTest::newRow("success") << "success" << QColor("#15803D") << QColor("#DCFCE7");
        QTest::newRow("danger") << "danger" << QColor("#B91C1C") << QColor("#FEE2E2");
        QTest::newRow("secondary") << "secondary" << QColor("#475569") << QColor("#F1F5F9");
        QTest::newRow("info is secondary") << "info" << QColor("#475569") << QColor("#F1F5F9");
        QTest::newRow("none") << "" << QColor("#475569") << QColor("#F1F5F9");
    }
    void tonesOfStatusPills()
    {
        QFETCH(QString, tone);
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QCOMPARE(toneOf(tone).fg, text);
        QCOMPARE(toneOf(tone).bg, background);
        const std::unique_ptr<KChipLabel> pill(dadiStatusPill("Em andamento", tone));
        pill->resize(pill->sizeHint());
        const QImage shot = pill->grab().toImage();
        QCOMPARE(QColor(shot.pixel(shot.width() / 2, 2)), background);
    }

    void panelStripeCoversOnlyTheBottom()
    {
        // Locals are destroyed in reverse order, so root, declared first, outlives the widgets
        // below.
        KTestRoot root;
        QWidget host;
        auto *child = new QWidget;
        child->setFixedHeight(400);
        auto *panel = new DadiPanel(child, QMargins(16, 16, 16, 16), {}, QColor("#DC2626"), &host);
        panel->resize(300, panel->sizeHint().height());
        const QRect card = panel->cardRect();
        // 16 above, 400 for the child, 16 below and 3 more make 435. The stripe is 1.5 % of that,
        // about 6.5 pixels: bottom - 2 lies inside it, and int(435 * 0.03) = 13 pixels up is
        // already white.
        QCOMPARE(card.height(), 16 + 400 + 16 + 3);
        // cardRect() counts in widget pixels and the image in device pixels; the two match at a
        // device pixel ratio of 1.
        const QImage shot = panel->grab().toImage();
        const int x = card.center().x();
        const QColor accent("#DC2626");
        QCOMPARE(QColor(shot.pixel(x, card.bottom() - 2)), accent);
        // Above the bottom 1.5 % the card is white.
        QCOMPARE(QColor(shot.pixel(x, card.bottom() - int(card.height() * 0.03))),
                 QColor(Qt::white));
        QCOMPARE(QColor(shot.pixel(x, card.top() + card.height() / 2)), QColor(Qt::white));
        // Below the card: the 10 pixels of space, not the card.
        QVERIFY(QColor(shot.pixel(x, panel->height() - 3)) != accent);

        DadiPanel plain(new QWidget, QMargins(12, 12, 12, 12));
        plain.resize(200, 120);
        const QImage plainShot = plain.grab().toImage();
        QCOMPARE(QColor(plainShot.pixel(100, plain.cardRect().bottom() - 2)), QColor(Qt::white));
    }

    void tappedPanelRunsItsAction()
    {
        KTestRoot root;
        int taps = 0;
        DadiPanel panel(new QWidget, QMargins(12, 12, 12, 12), [&taps] { ++taps; });
        // Of the 100 pixels the lowest 10 are the space below the card, so y = 40 hits the card
        // and y = 96 misses it.
        panel.resize(200, 100);
        panel.show();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(100, 40));
        QCOMPARE(taps, 1);
        // A click on the space below the card is no tap.
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(100, 96));
        QCOMPARE(taps, 1);
        // The keyboard has to reach the same action: Return on the focused panel counts as a tap.
        panel.setFocus();
        QTest::keyClick(&panel, Qt::Key_Return);
        QCOMPARE(taps, 2);
    }
};

QTEST_MAIN(TestDadiLook)
#include "tst_dadi_look.moc"
