#include "core/json_read.h"
#include "home_test_env.h"

#include "screens/home/desk_home.h"
#include "screens/home/home_model.h"
#include "screens/home/home_palette.h"
#include "screens/home/home_type.h"
#include "screens/home/home_widgets.h"
#include "screens/home/model/home_page.h"
#include "ui/kit/panel.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <memory>

namespace {

kjson::Object dashboard()
{
    return kFixtureJson(QStringLiteral("home/dashboard.json")).as_object();
}

/// A work row as a tree of widgets: a tap around the icon box, a column of texts and the pill
/// or count, each a widget of its own.
QWidget *workRowOfWidgets(const area::home::DeskWorkRow &row)
{
    auto *content = new QWidget;
    QHBoxLayout *layout = khome::row(content, 10);
    const QColor bg = KTheme::fromCss(row.bg, KRole::kInfoSoft);
    const QColor fg = KTheme::fromCss(row.fg, homepal::kRowInk);
    layout->addWidget(new KHomeIconBox(KIcons::of(row.icon, fg), 30, bg, fg, 6, 16));
    auto *texts = new QWidget;
    QVBoxLayout *lines = khome::column(texts, 1);
    lines->addWidget(
        new KHomeText(row.title, home_type::kWorkRowDemiBoldPx, QFont::DemiBold, homepal::kInk));
    if (!row.meta.isEmpty())
        lines->addWidget(
            new KHomeText(row.meta, home_type::kWorkRowNormalPx, QFont::Normal, homepal::kMuted));
    layout->addWidget(texts, 1);
    if (!row.pill.isEmpty())
        layout->addWidget(khome::pill(row.pill, homepal::kUrgent, KRole::kDangerTint));
    else if (row.count)
        layout->addWidget(new KHomeText(QString::number(*row.count), home_type::kWorkRowCountBoldPx,
                                        QFont::Bold,
                                        row.alert ? homepal::kUrgent : homepal::kSlate));
    return new KTapArea(content, QMargins(2, 6, 2, 6));
}

struct Opened {
    QString route;
    qint64 id;
    QString webUrl;
};

} // namespace

class TstDeskHome : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<HomeTestEnv> m_env;
    QList<Opened> m_opened;

    KDeskHome *make(const kjson::Object &page, int width = 1200)
    {
        m_opened.clear();
        auto *home = new KDeskHome(area::home::DeskHomePage::fromJson(page),
                                   [this](const QString &route, qint64 id, const QString &url) {
                                       m_opened.append({route, id, url});
                                   },
                                   {}, {});
        home->resize(width, 900);
        m_env->push(home);
        kDrainEvents();
        return home;
    }
    static QWidget *named(QWidget *root, const QString &name)
    {
        return root->findChild<QWidget *>(name);
    }
    static KDeskDeptCard *card(QWidget *home, const QString &key)
    {
        auto *found = qobject_cast<KDeskDeptCard *>(named(home, "desk_home_kpc_" + key));
        [&] { QVERIFY(found); }();
        return found;
    }
    static const KDeskTrendBars *trendOf(const KDeskDeptCard *card)
    {
        for (const KPaintedItem *item : card->parts().items()) {
            if (const auto *bars = dynamic_cast<const KDeskTrendBars *>(item))
                return bars;
        }
        return nullptr;
    }

private slots:
    void init() { m_env = std::make_unique<HomeTestEnv>(QSize(1200, 900)); }
    void cleanup() { m_env.reset(); }

    void greetingJoinsTheNameByLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("en") << "en"
                            << "Ana"
                            << "Good morning, Ana";
        QTest::newRow("jp") << "jp"
                            << "Ana"
                            << "Good morning、Ana";
        QTest::newRow("no name") << "jp"
                                 << ""
                                 << "Good morning";
    }
    void greetingJoinsTheNameByLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, name);
        QFETCH(QString, greeting);
        kAwait(KSession::instance().setLang(lang));
        kjson::Object data = dashboard();
        data["hero"].as_object()["name"] = kjson::jstr(name);
        KDeskHome *home = make(data);
        QCOMPARE(kHomeTexts(named(home, "desk_home_greeting")), QStringList{greeting});
        // An empty date leaves the role alone on its line.
        data["hero"].as_object()["role"] = "Lead";
        const area::home::HomePage typed = area::home::HomePage::fromJson(data);
        QCOMPARE(typed.desk.hero.line, QStringLiteral("Lead"));
        QCOMPARE(typed.hero.line, QStringLiteral("Lead / Plant 1"));
    }

    void noticesShowFiveAndWebOpensTheList()
    {
        KDeskHome *home = make(dashboard());
        const QList<QWidget *> rows =
            named(home, "desk_home_notices")->findChildren<QWidget *>("desk_home_notice");
        QCOMPARE(rows.size(), 5);
        kClick(rows.at(0)); // no route
        kClick(rows.at(2)); // "web"
        kClick(rows.at(3)); // report 5
        QCOMPARE(m_opened.size(), 3);
        QCOMPARE(m_opened.at(0).route, QStringLiteral("notification"));
        QCOMPARE(m_opened.at(1).route, QStringLiteral("notification"));
        QCOMPARE(m_opened.at(1).webUrl, QString());
        QCOMPARE(m_opened.at(2).route, QStringLiteral("report"));
        QCOMPARE(m_opened.at(2).id, 5);
    }

    void panelsFollowTheModel()
    {
        KDeskHome *home = make(dashboard());
        // The department panel, then the notices (no company).
        QWidget *content = home->widget();
        const int dept = content->layout()->indexOf(named(home, "desk_home_dept"));
        const int notices = content->layout()->indexOf(named(home, "desk_home_notices"));
        QVERIFY(dept > 0 && notices == dept + 1);
        QVERIFY(!named(home, "desk_home_company"));
        QVERIFY(named(home, "desk_home_my_reports"));

        // Urgent box: five rows and "+1" (the fixture's approval row is left out).
        QWidget *urgent = named(home, "desk_home_urgent");
        QCOMPARE(urgent->findChildren<QWidget *>("desk_home_row").size(), 5);
        kClick(named(urgent, "desk_home_more"));
        QCOMPARE(m_opened.last().route, QStringLiteral("tasks"));
        // A row without route opens "web" with its address; pill wins over count.
        QWidget *first = urgent->findChildren<QWidget *>("desk_home_row").first();
        QVERIFY(!named(first, "desk_home_count"));
        kClick(first);
        QCOMPARE(m_opened.last().route, QStringLiteral("web"));
        QCOMPARE(m_opened.last().webUrl,
                 QStringLiteral("https://acme.brisel.test/modules/tasks/view.php?id=3"));
        // A count of 0 shows "0".
        QWidget *second = urgent->findChildren<QWidget *>("desk_home_row").at(1);
        QCOMPARE(kHomeTexts(named(second, "desk_home_count")), QStringList{"0"});

        // Cards: n 0 without items shows the all-clear text; n as a text shows neither.
        KDeskDeptCard *quality = card(home, "quality");
        QCOMPARE(quality->parts().texts("desk_home_all_clear"), QStringList{"All good"});
        KDeskDeptCard *stock = card(home, "stock");
        QVERIFY(stock->parts().texts("desk_home_all_clear").isEmpty());
        QVERIFY(!named(stock, "desk_home_kpc_headline"));
        QVERIFY(!trendOf(stock)); // [0, 0, 0]

        // Trend [0, 5, 10]: 6 %, 50 %, 100 % and the sum 15.
        KDeskDeptCard *prod = card(home, "prod");
        const KDeskTrendBars *bars = trendOf(prod);
        QVERIFY(bars);
        QCOMPARE(bars->heights(), (QList<double>{0.06, 0.5, 1.0}));
        QCOMPARE(prod->parts().texts("desk_home_trend_sum"), QStringList{"15"});
        // Small figures: v 0 takes the grey "zero" tone; txt shows instead of v.
        QCOMPARE(prod->parts().texts("desk_home_stat_value"), (QStringList{"3", "0", "87%"}));
        // An item without url opens the card's url.
        kClick(named(prod, "desk_home_kpc_item"));
        QCOMPARE(m_opened.last().webUrl,
                 QStringLiteral("https://acme.brisel.test/modules/production/index.php"));
    }

    // A work row is one tap that draws its icon box, texts and pill (a count stays a text
    // widget): it paints what the same row made of widgets paints, with a pill, a count and
    // neither, in both sessions' faces, and for a line of Latin and Japanese, which its faces
    // centre on a half pixel.
    void workRowsPaintAsTheirWidgetsDid_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en";
        QTest::newRow("jp") << "jp";
    }
    void workRowsPaintAsTheirWidgetsDid()
    {
        QFETCH(QString, lang);
        kAwait(KSession::instance().setLang(lang));
        kjson::Object data = dashboard();
        data["attention"].as_object()["urgent"].as_array()[2].as_object()["meta"] =
            kjson::jstr(QStringLiteral("ライン 2 · 2 日前から未対応"));
        KDeskHome *home = make(data);
        const QList<area::home::DeskWorkRow> shown =
            area::home::DeskHomePage::fromJson(data).attention.urgent;
        QWidget *box = named(home, "desk_home_urgent");
        const QList<QWidget *> rows = box->findChildren<QWidget *>("desk_home_row");
        QCOMPARE(rows.size(), 5);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QWidget *row = rows.at(i);
            QWidget *widgets = workRowOfWidgets(shown.at(i));
            widgets->setParent(box);
            widgets->setGeometry(row->geometry());
            widgets->show();
            kDrainEvents();
            QCOMPARE(row->grab().toImage(), widgets->grab().toImage());
            delete widgets;
        }
    }

    void shortcutsMakeTheirBlockWhenFirstOpened()
    {
        QByteArray modules = "{\"modules\":[{\"key\":\"dadi\"}],\"badges\":{}}";
        m_env->server->on("GET", HomeTestEnv::kModules, [&modules](const KLocalHttpRequest &) {
            return KScript::json(200, modules);
        });
        // The first answer is the environment's own script, the next ones the one above.
        kAwait(KHub::instance().refresh());
        kAwait(KHub::instance().refresh());
        QVERIFY(KHub::instance().has(QStringLiteral("dadi")));
        KDeskHome *home = make(dashboard());
        auto *panel = named(home, "desk_home_shortcuts")->findChild<KPanel *>();
        QVERIFY(panel && panel->collapsed() == true);
        // Collapsed, the floor-module block is not made (nor does it load).
        QVERIFY(!m_env->madeClasses().contains("DadiHomeBlock"));
        for (const bool open : {true, false, true}) {
            kClick(panel->header());
            QCOMPARE(panel->collapsed(), !open);
        }
        QCOMPARE(m_env->madeClasses().count("DadiHomeBlock"), 1);
        QVERIFY(named(home, "desk_home_shortcuts_slot")->findChild<KPlaceholderPage *>());
        // Without the module the shortcuts go.
        modules = R"({"modules":[]})";
        kAwait(KHub::instance().refresh());
        QVERIFY(kWaitFor([&] { return !named(home, "desk_home_shortcuts"); }));
    }

    void panelsMakeTheirPartsInTheirCard_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("panel");
        QTest::newRow("hero's greeting") << "desk_home_greeting"
                                         << "desk_home_hero";
        QTest::newRow("hero's action") << "desk_home_action_tasks"
                                       << "desk_home_hero";
        QTest::newRow("key figure") << "desk_home_kpi_tasks"
                                    << "desk_home_needs";
        QTest::newRow("work box") << "desk_home_urgent"
                                  << "desk_home_needs";
        QTest::newRow("today's line") << "desk_home_today"
                                      << "desk_home_needs";
        QTest::newRow("department grid") << "desk_home_dept_grid"
                                         << "desk_home_dept";
        QTest::newRow("notice") << "desk_home_notice"
                                << "desk_home_notices";
    }

    void panelsMakeTheirPartsInTheirCard()
    {
        // Parts that only place others are layouts, not widgets: no level between a panel's
        // card and what it shows, so the style sheet reads one ancestor fewer per level saved.
        QFETCH(QString, part);
        QFETCH(QString, panel);
        KDeskHome *home = make(dashboard());
        QWidget *shown = named(home, part);
        QVERIFY(shown);
        QCOMPARE(shown->parentWidget(), named(home, panel));
        QVERIFY(shown->isVisible());
    }

    void companyReplacesTheNotices()
    {
        kjson::Object data = dashboard();
        data["dept"].as_object()["company"] =
            kjson::parse(
                R"({"kicker":"CO","title":"Company","links":[{"key":"calendar","label":"Calendar",
                "count":0,"url":"cal"},{"key":"wiki","label":"Wiki","url":"wiki"}]})")
                ->as_object();
        KDeskHome *home = make(data);
        QVERIFY(named(home, "desk_home_company"));
        QVERIFY(!named(home, "desk_home_notices"));
        QWidget *calendar = named(home, "desk_home_company_calendar");
        QCOMPARE(named(calendar, "desk_home_link_count")->accessibleName(), QStringLiteral("0"));
        QVERIFY(!named(named(home, "desk_home_company_wiki"), "desk_home_link_count"));
        kClick(calendar);
        kClick(named(home, "desk_home_company_wiki"));
        kClick(named(home, "desk_home_latest_notice"));
        QCOMPARE(m_opened.size(), 3);
        QCOMPARE(m_opened.at(0).route, QStringLiteral("calendar"));
        QCOMPARE(m_opened.at(0).webUrl, QStringLiteral("cal"));
        QCOMPARE(m_opened.at(1).route, QStringLiteral("web"));
        QCOMPARE(m_opened.at(2).route, QStringLiteral("notification"));
    }

    void gridAndTonesFollowTheirTables()
    {
        QList<QWidget *> cards;
        for (int i = 0; i < 3; ++i) {
            auto *card = new QWidget;
            card->setMinimumHeight(40);
            cards << card;
        }
        auto *grid = new KDeskDeptGrid(cards);
        m_env->push(grid);
        grid->resize(900, grid->heightForWidth(900));
        QCOMPARE(cards.at(0)->width(), 445);
        QCOMPARE(cards.at(1)->x(), 455);
        QCOMPARE(cards.at(2)->y(), cards.at(0)->height() + 10);
        grid->resize(899, grid->heightForWidth(899));
        QCOMPARE(cards.at(1)->width(), 899);
        QCOMPARE(cards.at(1)->x(), 0);

        QCOMPARE(khome::deptTone(QStringLiteral("purple")), QColor(0x25, 0x63, 0xEB));
        QCOMPARE(khome::deptTone(QStringLiteral("gold")), QColor(0xCA, 0x8A, 0x04));
        QCOMPARE(khome::kpiTone(QStringLiteral("nope")), QColor(0x1E, 0x5D, 0xC8));
        QCOMPARE(khome::stateTone(QStringLiteral("odd"), QStringLiteral("warn")).second,
                 QColor(0xCA, 0x8A, 0x04));
        QCOMPARE(khome::notificationTone(QString()).first, QColor(0xE2, 0xE8, 0xF0));
        const area::home::DeskHomePage low = area::home::DeskHomePage::fromJson(
            kjson::parse(R"({"dept":{"cards":[{"trend":{"pts":[1,100]}}]}})")->as_object());
        QCOMPARE(low.dept->cards.first().trend.heights.first(), 0.12);
    }

    void aGridMeasuresItsCardsOnlyOnceItHasItsWidth()
    {
        // A card that counts how often the grid asks its height.
        class CountingCard final : public QWidget {
        public:
            mutable int asked = 0;
            [[nodiscard]] bool hasHeightForWidth() const override { return true; }
            [[nodiscard]] int heightForWidth(int) const override
            {
                ++asked;
                return 40;
            }
        };
        // Filled card by card, as the home fills it, before any layout gives it a width.
        auto grid = std::make_unique<KDeskDeptGrid>(QList<QWidget *>{});
        QList<CountingCard *> cards;
        for (int i = 0; i < 6; ++i) {
            cards << new CountingCard;
            grid->addCard(cards.last());
        }
        for (const CountingCard *card : std::as_const(cards))
            QCOMPARE(card->asked, 0);
        QCOMPARE(grid->heightForWidth(900), 3 * 40 + 2 * 10);
        for (const CountingCard *card : std::as_const(cards))
            QCOMPARE(card->asked, 1);

        // Once sized, the cards stand in their places, and a card added later takes its own.
        m_env->push(grid.release());
        QWidget *shown = cards.first()->parentWidget();
        shown->resize(900, shown->heightForWidth(900));
        QCOMPARE(cards.at(1)->geometry(), QRect(455, 0, 445, 40));
        QCOMPARE(cards.at(5)->geometry(), QRect(455, 100, 445, 40));
        auto *late = new CountingCard;
        static_cast<KDeskDeptGrid *>(shown)->addCard(late);
        QCOMPARE(late->geometry(), QRect(0, 150, 445, 40));
    }

    void oddShapesReadAsEmpty()
    {
        const kjson::Object page = kjson::parse(R"({"hero":[1],"attention":"x","kpis":{"a":1},
            "approvals":{"items":[{"title":"A"}],"count":"many"},
            "notifications":{"items":[{"title":"n","id":"7"}, 3]}})")
                                       ->as_object();
        const area::home::HomePage typed = area::home::HomePage::fromJson(page);
        QVERIFY(typed.desk.hero == area::home::DeskHero());
        QVERIFY(typed.hero == area::home::HomeHeroExtras());
        QVERIFY(typed.kpis.isEmpty());
        QVERIFY(typed.desk.attention == area::home::DeskAttention());
        QCOMPARE(typed.attentionEntries, 0);
        QCOMPARE(typed.approvals.count, 1);
        QCOMPARE(typed.notices.size(), 1);
        QCOMPARE(typed.notices.first().route, QStringLiteral("notification"));
        QCOMPARE(area::home::DeskHomePage::fromJson(page).notices.items.first().target.id, 0);
        // An empty model still builds: hero, needs and notices, no department panel.
        KDeskHome *home = make(kjson::Object());
        QVERIFY(named(home, "desk_home_hero") && named(home, "desk_home_needs") &&
                named(home, "desk_home_notices"));
        QVERIFY(!named(home, "desk_home_dept"));
    }

    // A screen reader finds a name on every control it can press: the hero's actions, the
    // department cards, the key-figure tiles and the link rows read their own texts.
    void keptTextLinesFollowTheTextAndTheScale()
    {
        // Measured once per width, a wrapped text measures again when its text or the text
        // scale changes.
        KHomeText text(QStringLiteral("Ordem"), 13, QFont::Normal, Qt::black, 0);
        const int width = text.sizeHint().width();
        const int oneLine = text.heightForWidth(width);
        QCOMPARE(text.heightForWidth(width), oneLine);
        text.setText(QStringLiteral("Ordem Ordem Ordem Ordem"));
        QVERIFY(text.heightForWidth(width) >= 3 * oneLine);
        QVERIFY(text.sizeHint().width() > width);
        text.setText(QStringLiteral("Ordem"));
        QCOMPARE(text.heightForWidth(width), oneLine);
        KTheme::apply(QStringLiteral("en"), 2.0);
        QVERIFY(text.heightForWidth(width) > oneLine);
        QVERIFY(text.sizeHint().width() > width);
        // The one line measured at the first scale no longer fits: the word breaks.
        const QStringList scaled = KHomeText::breakLines(text.text(), text.textFont(), width, 0);
        QVERIFY(scaled.size() > 1);
        QCOMPARE(text.heightForWidth(width),
                 int(std::ceil(QFontMetricsF(text.textFont()).lineSpacing() * scaled.size())));
        KTheme::apply(QStringLiteral("en"), 1.0);
        QCOMPARE(text.heightForWidth(width), oneLine);
    }

    // A home text shaped once measures, breaks and draws as the plain calls do: its width as
    // the font's advance, its lines as `breakLines`, its pixels as `QPainter::drawText` of
    // each line, for texts that stand on one line, wrap, are cut, or hold what the painter
    // rewrites (line feeds, tabs, spaces at the ends, right-to-left text).
    void homeTextsMeasureBreakAndDrawAsThePlainCalls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLines");
        const QStringList texts{
            QStringLiteral("Ordem"),
            QStringLiteral("Ordem de serviço Nº 1234 — AV Wa To"),
            QStringLiteral("Pedidos de compra aguardando a sua aprovação nesta semana"),
            QStringLiteral("  spaces at both ends  "),
            QStringLiteral("two  spaces"),
            QStringLiteral("line one\nline two"),
            QStringLiteral("tab\there"),
            QStringLiteral("日本語のテキストです、折り返しもあります"),
            QStringLiteral("مرحبا بالعالم"),
            QStringLiteral("x"),
            // Last glyphs that may reach past their advance.
            QStringLiteral("Staff"),
            QStringLiteral("Relatório of"),
            QStringLiteral("W · y"),
        };
        for (const int maxLines : {1, 2, 0}) {
            for (const QString &text : texts)
                QTest::addRow("%d lines: %s", maxLines,
                              qPrintable(QString(text).replace(u'\n', u' ')))
                    << text << maxLines;
        }
    }
    void homeTextsMeasureBreakAndDrawAsThePlainCalls()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLines);
        const QColor ink(0x1E, 0x29, 0x3B);
        for (const auto &[px, weight] :
             {std::pair{13.0, QFont::Normal}, std::pair{12.5, QFont::DemiBold},
              std::pair{20.0, QFont::Bold}}) {
            KHomeTextLines lines(text, px, weight, ink, maxLines);
            const QFont font = lines.font();
            const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
            QCOMPARE(lines.sizeHint().width(), std::min(int(std::ceil(advance)) + 1, 480));
            for (const Qt::Alignment align : {Qt::AlignLeft, Qt::AlignHCenter}) {
                lines.setAlignment(align);
                // Around the one line's width too, its last glyph's overhang included, where
                // a text stops fitting whole.
                QTextLayout oneLine(text, font);
                oneLine.beginLayout();
                QTextLine line = oneLine.createLine();
                line.setLineWidth(1e6);
                const qreal natural = line.naturalTextWidth();
                oneLine.endLayout();
                const int ceiling = int(std::ceil(natural));
                for (const int width :
                     {1, 9, 40, 75, 120, 181, 300, lines.sizeHint().width(),
                      lines.sizeHint().width() - 1, ceiling - 1, ceiling, ceiling + 1}) {
                    const QStringList broken = KHomeText::breakLines(text, font, width, maxLines);
                    QCOMPARE(lines.lines(width), broken);
                    const QRect box(7, 5, width, 3 * 40);
                    auto paint = [&](bool shaped) {
                        QImage image(width + 20, 3 * 40 + 10, QImage::Format_ARGB32_Premultiplied);
                        image.fill(Qt::white);
                        QPainter p(&image);
                        if (shaped) {
                            lines.paint(p, box);
                            return image;
                        }
                        p.setFont(font);
                        p.setPen(ink);
                        const qreal spacing = QFontMetricsF(font).lineSpacing();
                        qreal y = box.y();
                        for (const QString &line : broken) {
                            p.drawText(QRectF(box.x(), y, box.width(), spacing),
                                       int(align | Qt::AlignVCenter), line);
                            y += spacing;
                        }
                        return image;
                    };
                    QCOMPARE(paint(true), paint(false));
                }
            }
        }
    }

    // One widget draws a department card; its taps stay widgets that read their texts, sit
    // apart inside the card and open what they opened, at both widths and after a new text
    // scale.
    void deptCardsDrawTheirTextsAroundTheirTaps_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("two columns") << 1440;
        QTest::newRow("one column") << 420;
    }
    void deptCardsDrawTheirTextsAroundTheirTaps()
    {
        QFETCH(int, width);
        m_env.reset();
        m_env = std::make_unique<HomeTestEnv>(QSize(width, 900));
        kjson::Object data = dashboard();
        kjson::Object &prodMap = data["dept"].as_object()["cards"].as_array()[0].as_object();
        prodMap["stats"].as_array()[0].as_object()["url"] = "https://acme.brisel.test/running";
        KDeskHome *home = make(data, width);
        KDeskDeptCard *prod = card(home, "prod");
        QVERIFY(prod->isVisible() && prod->width() > 0);
        QCOMPARE(prod->findChildren<QWidget *>().size(), 4); // arrow, headline, one figure, line

        // What a screen reader reads: the title, then the card's own texts; each tap its texts.
        QCOMPARE(prod->accessibleName(), QStringLiteral("Production"));
        const QStringList description = prod->accessibleDescription().split(QLatin1Char('\n'));
        QCOMPARE(description, (QStringList{"Stopped", "0", "Rate", "87%", "Week", "15"}));
        QCOMPARE(named(prod, "desk_home_kpc_open")->accessibleName(), QStringLiteral("Production"));
        QCOMPARE(named(prod, "desk_home_kpc_headline")->accessibleName(),
                 QStringLiteral("7, late"));
        QCOMPARE(named(prod, "desk_home_kpc_item")->accessibleName(),
                 QStringLiteral("Order 42, late, Late"));

        const auto checkPlaces = [prod] {
            QList<QRect> taps;
            for (QWidget *tap : prod->findChildren<KPaintedTap *>()) {
                QVERIFY(tap->isVisible());
                QVERIFY2(prod->rect().contains(tap->geometry()), qPrintable(tap->accessibleName()));
                for (const QRect &other : std::as_const(taps))
                    QVERIFY(!other.intersects(tap->geometry()));
                taps << tap->geometry();
                for (const KPaintedItem *item : static_cast<KPaintedTap *>(tap)->parts().items())
                    QVERIFY(tap->rect().contains(item->geometry()));
            }
            for (const KPaintedItem *item : prod->parts().items()) {
                QVERIFY(prod->rect().contains(item->geometry()));
                if (!item->text().isEmpty()) {
                    for (const QRect &tap : std::as_const(taps))
                        QVERIFY2(!tap.intersects(item->geometry()), qPrintable(item->text()));
                }
            }
        };
        checkPlaces();

        // The figure with an address opens it; the others open the card's address.
        const QList<KPaintedTap *> figures = prod->findChildren<KPaintedTap *>();
        auto running = std::find_if(figures.begin(), figures.end(), [](const QWidget *tap) {
            return tap->accessibleName() == u"Running, 3";
        });
        QVERIFY(running != figures.end());
        kClick(*running);
        QCOMPARE(m_opened.last().webUrl, QStringLiteral("https://acme.brisel.test/running"));
        kClick(named(prod, "desk_home_kpc_headline"));
        QCOMPARE(m_opened.last().webUrl,
                 QStringLiteral("https://acme.brisel.test/modules/production/index.php"));
        QCOMPARE(m_opened.size(), 2);

        // A larger text scale lays the card out again, larger; back at 1 it is as it was.
        const auto titleBox = [prod] {
            for (const KPaintedItem *item : prod->parts().items()) {
                if (item->text() == u"Production")
                    return item->geometry();
            }
            return QRect();
        };
        const int height = prod->height();
        const QRect title = titleBox();
        KTheme::apply(QStringLiteral("en"), 1.5);
        kDrainEvents();
        QVERIFY(prod->height() > height);
        QVERIFY(titleBox().height() > title.height());
        checkPlaces();
        KTheme::apply(QStringLiteral("en"), 1.0);
        kDrainEvents();
        QCOMPARE(prod->height(), height);
        QCOMPARE(titleBox(), title);
    }

    void everyControlReadsAName()
    {
        m_env.reset();
        m_env = std::make_unique<HomeTestEnv>(QSize(1440, 900));
        KDeskHome *home = make(dashboard(), 1440);
        const QStringList unnamed = kUnnamedControls(home);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        QVERIFY(!kNamedControls(home).isEmpty());
    }
};

QTEST_MAIN(TstDeskHome)
#include "tst_desk_home.moc"
