/*
 * Feeds a finance screen with scripted JSON answers and checks what it asks for, keeps and shows.
 * A test writes its JSON in single quotes, page() merges it over defaults, and open() serves the
 * result and opens the screen through the router; the test then finds widgets by object name and
 * presses them. Timing tests use openHeld() instead, which parks each request in a Held list until
 * the test answers it. The test environment, with its server, window and navigator, is shared by
 * the helpers and rebuilt around each test row, so no state passes from one to the next. The last
 * test compares the figure tiles pixel by pixel with a reference painter kept here.
 */
#include "route_screen_test.h"
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/web_native_route.h"
#include "screens/automation_finance/dx_finance_invoice_table.h"
#include "screens/automation_finance/dx_finance_parts.h"
#include "screens/automation_finance/dx_finance_screen.h"
#include "shell/services.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/theme/icons.h"
#include "viewers/pdf_preview_page.h"

#include <QAccessible>
#include <QBuffer>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>

using namespace area::automation_finance;

namespace {

// The page and its PDFs come from this one path, told apart by op=pdf in the query. A handler for
// the path must therefore answer both when a test presses a PDF button, and request counts on it
// include PDF fetches.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/dx_finance_page.php");

/// JSON written with single quotes (test literals stay free of escapes).
QByteArray quoted(QByteArray json)
{
    // The replacement touches every apostrophe, so a literal cannot hold one inside a text. Double
    // quotes pass through unchanged, which lets real JSON be embedded in a single-quoted page. The
    // parameter is taken by value, so the caller's array stays as it was.
    return json.replace('\'', '"');
}

using Parts = QMap<QString, QByteArray>;

/// A page answer: every part has a small default; `parts` replaces or adds top-level members
/// (an empty value leaves the member out).
QByteArray page(const Parts &parts = {})
{
    // The defaults are chosen so that tests can tell cases apart: G1 and invoice 79 are both
    // canceled but only the group is listed, in_pct is fractional, out_pct passes 100, and
    // web.invoices already has a query. Many tests depend on exact values here, so change one only
    // together with the expectations that read it.
    Parts all{
        {"labels",
         "{'dx_financeiro_scoped_title':'Financeiro DX','dx_fin_delinquent_short':'inadimplentes',"
         "'dx_fin_operational_actions':'Ações','dx_fk_none_queue':'Fila vazia',"
         "'dx_fin_all_paid':'Tudo pago','dx_fin_invoice_sub_analysis':'Em análise',"
         "'dx_fin_row_pdf':'PDF','dx_fin_flow_in_the_red':'No vermelho'}"},
        {"tabs", "{'invoices':7,'furikomi':2,'costs':14}"},
        {"delinquent", "0"},
        {"head_links", "{'reports':{'route':'dx_v2'}}"},
        {"can_edit", "true"},
        {"web", "{'invoices':'https://acme.brisel.test/x?a=1',"
                "'furikomi':'https://acme.brisel.test/fk'}"},
        {"clients", "[{'value':0,'label':'Todos'},{'value':12,'label':'Tokai'},"
                    "{'value':5,'label':'Kanto'}]"},
        {"invoices",
         "{'counts':{'all':3,'open':1,'overdue':1,'analysis':2},'has_groups':true,'entries':["
         "{'type':'group','ref':'G1','status':'canceled','link':{'route':'dx_v2'}},"
         "{'type':'inv','id':77,'in_group':true,'status':'open','pdf':true,'company':'Tokai'},"
         "{'type':'inv','id':78,'status':'overdue','pdf':true},"
         "{'type':'inv','id':79,'status':'canceled'},"
         "{'type':'extra','id':80,'status':'open','number':'EX-1'}]}"},
        {"overview",
         "{'positive':true,'balance':'¥10','in_pct':57.9,'out_pct':130,"
         "'recent':[{'company':'Tokai','date':'2026-11-29','amount':'¥1'}],"
         "'ledger_link':{'route':'dx_v2'},'automation':{'sched':'6h','lifecycle':'7d'}}"},
        {"furikomi", "[]"},
    };
    // A part is swapped whole, never merged with its default. Passing overview as
    // {'positive':true} therefore drops the ledger link, the percentages and the recent receipts
    // too, which noLedgerLink() relies on.
    for (auto it = parts.begin(); it != parts.end(); ++it)
        all[it.key()] = it.value();
    QByteArray out = "{";
    for (auto it = all.begin(); it != all.end(); ++it) {
        // An empty value means the key is absent from the JSON, which differs from passing null,
        // an empty list or an empty text. Tests use it to see how the screen treats a member the
        // server did not send.
        if (it.value().isEmpty())
            continue;
        // The text starts as a lone brace, so a size above 1 means a member has been written and a
        // comma is due. Counting loop steps instead would put a stray comma after the brace when
        // the first part is left out.
        if (out.size() > 1)
            out += ',';
        out += "'" + it.key().toUtf8() + "':" + it.value();
    }
    // Quotes are converted once, at the very end, so keys and values can both be written with
    // apostrophes above. A part that already has double quotes, such as the merged output of
    // costs(), comes through untouched.
    return quoted(out + '}');
}

/// A costs block: three planned, one contracted and one inactive service, two categories,
/// two people and the summary; `extra` members are added after these (JSON keeps the last).
QByteArray costs(const QByteArray &extra = {})
{
    // The services are picked to separate the filter's rules: the letters "bot" occur in lower
    // case in two planned ones, in capitals in a third planned one and in a contracted one. Their
    // payment states cover paid, empty, unknown, overdue and pending, in that order, and
    // serviceCells() reads them by position. The category shares 60, 40, empty, 0 and 'x' feed the
    // weights in budgetBreakdown().
    QByteArray out =
        "{'limit':{'over':true,'projected':'¥1.6M','usage':'114%','limit':'¥1.4M',"
        "'excess':'¥196k','headroom':'¥0','fill':94,'mark':80,'over_pct':14},"
        "'services_budget':'¥1.1M','payroll_allocated':'¥480k','total_monthly':'¥1.6M',"
        "'contracted':'¥1.1M','planned':'¥880k','annual':'¥24M','services_count':5,"
        "'payroll_count':2,'reports_count':4,"
        "'services':[{'state':'planned','search':'robot arm','name':'Arm','icon':'fa-robot',"
        "'color':'#DC2626','pay_status':'paid','dossier':{'code':'D1','link':{'route':'web',"
        "'web_url':'https://acme.brisel.test/d1'}},'analysis':true},"
        "{'state':'planned','search':'ROBOT node','name':'Node','icon':'fa-nope','color':'zz',"
        "'pay_status':''},"
        "{'state':'planned','search':'chat bot','name':'Chat','pay_status':'weird',"
        "'dossier':{'code':'D2'}},"
        "{'state':'contracted','search':'bot farm','name':'Farm','pay_status':'overdue'},"
        "{'state':'inactive','search':'vpn','name':'Vpn','pay_status':'pending'}],"
        "'status_counts':{'contracted':1,'planned':3,'inactive':1},"
        "'month':{'due':'¥1.1M','paid':'¥165k','open':'¥951k','linked':'5'},"
        "'month_dossiers_link':{'route':'web','web_url':'https://acme.brisel.test/md'},"
        "'by_category':[{'label':'A','color':'#2563EB','share':60},"
        "{'label':'B','color':'#D97706','share':40},{'label':'C','share':''},"
        "{'label':'D','share':0},{'label':'E','share':'x'}],"
        "'payroll':{'count':2,'allocated':'¥480k','paid':'¥305k','open':'¥175k',"
        "'items':[{'name':'Ana','gross':'¥600k','allocated':'¥120k','status':'paid',"
        "'dossier':{'code':'P1'}},{'name':'Kenji','gross':'¥480k','allocated':'¥144k',"
        "'status':'missing_compensation','missing':true,'dossier':{'code':'P2','link':{"
        "'route':'web','web_url':'https://acme.brisel.test/p2'}}}],"
        "'time_link':{'route':'web','web_url':'https://acme.brisel.test/time'}},"
        "'report':{'status':[{'key':'contracted','label':'C','count':1},"
        "{'key':'archived','label':'Ar','count':2}],'categories':[{'color':'zz','label':'A',"
        "'count':3,'monthly':'¥1'}],'items':'12'}}";
    if (extra.isEmpty())
        return out;
    // The merge goes through QJsonObject so that a repeated member really replaces the first one.
    // It works on top-level members only: passing 'limit':{'over':true,'excess':'¥7'} also removes
    // the default fill, mark and headroom.
    QJsonObject merged = QJsonDocument::fromJson(quoted(out)).object();
    // The extra members come without their outer braces, which are added here. Text that does not
    // parse gives an empty object, and the block then keeps its defaults without any message, so a
    // typo shows up only as a failed expectation.
    const QJsonObject more = QJsonDocument::fromJson(quoted("{" + extra + "}")).object();
    for (auto it = more.begin(); it != more.end(); ++it)
        merged[it.key()] = it.value();
    return QJsonDocument(merged).toJson(QJsonDocument::Compact);
}

/// The sample's words of the costs tab the tests read.
const QByteArray kCostLabels =
    "{'dx_financeiro_scoped_title':'Financeiro DX','dx_fin_operational_actions':'Ações',"
    "'developer_costs_within_ceiling':'Dentro do teto','developer_costs_over_ceiling':'Acima',"
    "'developer_costs_ceiling_headroom':'Folga','developer_costs_ceiling_excess':'Excedente',"
    "'dx_fin_payroll_empty':'Ninguém','dx_fin_show_payroll_values':'Mostrar',"
    "'dx_fin_hide_payroll_values':'Ocultar','visible_count':'%d de %d',"
    "'developer_costs_empty':'Nada','developer_costs_filter_all':'Todos',"
    "'developer_costs_filter_cancelled':'Cancelados','developer_costs_filter_planned':'Plan',"
    "'dx_fin_reports':'Relatórios','dx_fin_costs_no_dossier':'Sem dossiê'}";

// Builds route arguments as the router takes them. The literal must be one valid JSON object,
// since the parse result is used straight away.
kjson::Object args(const char *json)
{
    return kjson::parse(quoted(json))->as_object();
}

/// A valid two-page PDF.
QByteArray twoPagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block sets the order of destruction: the painter goes first and ends the
        // painting, then the writer. The PDF is complete in the buffer only after that, so the
        // data must be read outside the block.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("1"));
        writer.newPage();
        painter.drawText(100, 100, QStringLiteral("2"));
    }
    return buffer.data();
}

/// Answers held back by the test, in the order asked.
struct Held {
    // Holding the shared pointer keeps a request open and unanswered until the test calls
    // respondJson() on it. The handlers append through a reference to this object, so it has to
    // stay in scope while requests can still arrive.
    QList<std::shared_ptr<KLocalHttpExchange>> exchanges;
};

/// The figure tile as its own widget painted it before it became a `KKpiTile`.
class OldDxfTile final : public QWidget {
public:
    // Takes the same icon name, label, figure, colour and second line as dxfTile() is given in the
    // test below, so one set of inputs drives both painters.
    OldDxfTile(QString icon, QString label, QString value, QColor color, QString sub)
        : m_icon(std::move(icon)), m_label(std::move(label)), m_value(std::move(value)),
          m_color(color), m_sub(std::move(sub))
    {
    }

protected:
    // Paints from the two ends towards the middle: the icon square stands at the left, the figure
    // is sized and placed at the right, and the label gets what is left between them. The figure
    // must be measured before the label, because the label's room depends on its width.
    void paintEvent(QPaintEvent *) override
    {
        namespace pal = area::automation_finance::palette;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Fills the whole rectangle, so the transparent picture underneath is covered everywhere
        // and two pictures differ only where the painting differs.
        p.fillRect(rect(), pal::kWhite);
        const qreal top = (height() - 32) / 2.0;
        const QRectF square(12, top, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(KKitStyle::withAlpha(m_color, 0.10));
        p.drawRoundedRect(square, 9, 9);
        // Taking 8 off each side of the 32 pixel square leaves 16 by 16 for the icon. The icon has
        // the full colour, while the square behind it has the same colour at a tenth of its
        // strength.
        KKitStyle::paintIcon(p, square.adjusted(8, 8, -8, -8), KKitStyle::icon(m_icon), m_color);
        // The square ends at 12 + 32 = 44, so the text begins at 54. The room up to the right
        // margin is then the width less 66; a tile 220 wide has 154 pixels for label and figure
        // together.
        const qreal textLeft = square.right() + 10;
        const qreal room = width() - 12 - textLeft;
        qreal px = 18;
        QFont valueFont = KKitStyle::font(px, QFont::Black);
        // The figure may take at most 55 percent of the room, 84.7 pixels of 154. It loses one
        // pixel of font size at a time from 18 and stops at 10 even when it is still too wide; the
        // elision further down handles that case.
        while (px > 10 && QFontMetricsF(valueFont).horizontalAdvance(m_value) > room * 0.55) {
            px -= 1;
            valueFont = KKitStyle::font(px, QFont::Black);
        }
        // The extra pixel keeps a figure that fits from being elided through rounding of its
        // measured width. When even the 10 pixel font is too wide, the cap of 55 percent wins and
        // the text ends in an ellipsis.
        const qreal valueWidth =
            std::min(room * 0.55, QFontMetricsF(valueFont).horizontalAdvance(m_value) + 1);
        p.setPen(pal::kInk);
        p.setFont(valueFont);
        p.drawText(QRectF(width() - 12 - valueWidth, 0, valueWidth, height()),
                   Qt::AlignVCenter | Qt::AlignRight,
                   QFontMetricsF(valueFont).elidedText(m_value, Qt::ElideRight, valueWidth));
        // Leaves a gap of 8 between label and figure. The floor of zero keeps a very narrow tile
        // from passing a negative width to the rectangle and the elision.
        const qreal labelRoom = std::max(0.0, room - valueWidth - 8);
        const QFont labelFont = KKitStyle::font(12, QFont::DemiBold);
        const QFont subFont = KKitStyle::font(11, QFont::Normal);
        const qreal lh = QFontMetricsF(labelFont).height();
        // A missing second line counts as no height, so the label alone is centred; with one, the
        // two lines are centred together as a block.
        const qreal sh = m_sub.isEmpty() ? 0 : QFontMetricsF(subFont).height();
        const qreal y = (height() - lh - sh) / 2.0;
        p.setPen(pal::kMuted);
        p.setFont(labelFont);
        p.drawText(QRectF(textLeft, y, labelRoom, lh), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(labelFont).elidedText(m_label, Qt::ElideRight, labelRoom));
        if (!m_sub.isEmpty()) {
            p.setPen(pal::kFaint);
            p.setFont(subFont);
            p.drawText(QRectF(textLeft, y + lh, labelRoom, sh), Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetricsF(subFont).elidedText(m_sub, Qt::ElideRight, labelRoom));
        }
    }

private:
    QString m_icon;
    QString m_label;
    QString m_value;
    QColor m_color;
    QString m_sub;
};

// Renders a widget without showing it. The empty flags leave out the window background and the
// child widgets, which render() would include by default, so the picture holds just what the
// widget's own paint event draws over a transparent ground.
QImage pictureOf(QWidget *widget, QSize size)
{
    widget->resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

/// The finance page against a loopback server: its arguments and load cycle, the frame, and the
/// overview, invoices and proofs tabs.
class TstDxFinanceScreen : public QObject, protected KRouteScreenTest<DxFinanceScreen> {
    Q_OBJECT
private:
    // Builds the window, the server and the language anew. Tests about width or language call it
    // again after init(), which throws away the environment made there; widgets found earlier must
    // not be used after that.
    void start(QSize size, const char *lang = "pt")
    {
        // The old environment has to be gone before the next is constructed. A plain assignment
        // would build the new one first and have both alive at once.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList{}, lang);
    }
    /// What the page's GET answers from now on (`open` serves it).
    KScript m_next;
    // Serves one answer for every request on the path and opens the route. It may be called twice
    // in one test, as long as start() has made a new environment in between.
    DxFinanceScreen *open(const QByteArray &answer, const char *routeArgs = "{}")
    {
        m_next = KScript::json(200, answer);
        // The handler reads m_next at each request rather than copying the answer now. A test can
        // therefore change what a later reload gets by assigning m_next, without registering
        // another handler.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) { return m_next; });
        return openRoute(QStringLiteral("dx_finance"), args(routeArgs));
    }
    /// Opens the page with every load held; returns once the first request arrived.
    DxFinanceScreen *openHeld(Held &held, const char *routeArgs = "{}")
    {
        // Takes over the path with a handler that only stores the exchange. Nothing is sent back,
        // so the screen stays in its loading state until the test answers.
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> e) {
            held.exchanges.append(std::move(e));
        });
        KOpenParams params;
        params.args = args(routeArgs);
        // The opening is detached instead of awaited, because the load cannot end before the test
        // has answered. The wait below is for the screen and its first request, not for a result;
        // callers check the returned pointer for the case that neither came.
        kDetach(KNav::instance().open(QStringLiteral("dx_finance"), params), QStringLiteral("t"));
        kWaitFor([&] { return screen() && held.exchanges.size() == 1; });
        return screen();
    }
    // QVERIFY2 leaves only this helper when the button is missing; the calling test is marked
    // failed but runs on. QAbstractButton::click() does nothing on a disabled button, so a test
    // that needs the press to count has to check its effect.
    void click(const QString &name) const
    {
        auto *button = child<QAbstractButton>(name);
        QVERIFY2(button, qPrintable(name));
        button->click();
    }
    // A busy line that does not exist and one that is hidden both count as not busy, so callers
    // need not know which of the two the screen uses.
    [[nodiscard]] bool busy() const
    {
        auto *bar = child<QWidget>(QStringLiteral("dxf-busy"));
        return bar && bar->isVisible();
    }
    // Gives an empty text when the banner is absent or hidden, which lets a test check its
    // disappearance and its words with the same call.
    [[nodiscard]] QString bannerText() const
    {
        auto *banner = child<QWidget>(QStringLiteral("screen-error-banner"));
        if (!banner || !banner->isVisible())
            return {};
        auto *label = banner->findChild<QWidget *>("screen-error-text")->findChild<QLabel *>();
        return label ? label->text() : QString();
    }
    // Lists the class names of the screens made since recording began, in order and joined with
    // commas. The tests start recordScreens() after the finance page is open, so the page itself
    // is not in the list and an empty text means that nothing was opened.
    [[nodiscard]] QString made() const
    {
        QStringList out;
        for (const KScreenTestEnv::Made &m : m_env->made)
            out << m.className;
        return out.join(QLatin1Char(','));
    }

private Q_SLOTS:
    // Runs before every test row, not just once per function. 1440 by 900 is the wide layout:
    // invoices and services stand in tables here rather than in cards.
    void init() { start(QSize(1440, 900)); }
    void cleanup() { m_env.reset(); }

    void argumentsPickTheTab_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("invSub");
        QTest::newRow("approvals") << QByteArray("{'fintab':'approvals'}") << "invoices"
                                   << "analysis";
        // The word approvals is a shortcut for the invoices tab on its analysis view, and it beats
        // an explicit invsub. Without that rule this row would end on open.
        QTest::newRow("approvals over invsub")
            << QByteArray("{'fintab':'approvals','invsub':'open'}") << "invoices"
            << "analysis";
        QTest::newRow("costs") << QByteArray("{'fintab':'costs'}") << "costs"
                               << "open";
        // Words the screen does not know fall back to the overview and to open invoices, exactly
        // as if the arguments were missing.
        QTest::newRow("unknown") << QByteArray("{'fintab':'xyz','invsub':'zzz'}") << "overview"
                                 << "open";
        QTest::newRow("none") << QByteArray("{}") << "overview"
                              << "open";
        QTest::newRow("overdue") << QByteArray("{'fintab':'invoices','invsub':'overdue'}")
                                 << "invoices"
                                 << "overdue";
    }
    void argumentsPickTheTab()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, tab);
        QFETCH(QString, invSub);
        DxFinanceScreen *s = open(page(), json.constData());
        QVERIFY(s);
        QCOMPARE(s->tab(), tab);
        QCOMPARE(s->invSub(), invSub);
        // The state and the drawn strip are checked separately: tab() could be right while the
        // wrong button is marked as selected.
        auto *selected = child<DxfTabButton>(QStringLiteral("dxf-tab-") + tab);
        QVERIFY(selected && selected->isSelected());
    }

    // Only a positive number, given as a number or as digits in a text, reaches the server. For 0,
    // -3 and abc the client member is left out entirely instead of being sent as zero. The whole
    // raw query is compared, with the language and tenant that the lists from queriesTo() do not
    // show.
    void clientArgument_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("12") << QByteArray("{'client':12}")
                            << QByteArray("client=12&ui_lang=pt&tenant=acme");
        QTest::newRow("'12'") << QByteArray("{'client':'12'}")
                              << QByteArray("client=12&ui_lang=pt&tenant=acme");
        QTest::newRow("0") << QByteArray("{'client':0}") << QByteArray("ui_lang=pt&tenant=acme");
        QTest::newRow("-3") << QByteArray("{'client':-3}") << QByteArray("ui_lang=pt&tenant=acme");
        QTest::newRow("abc") << QByteArray("{'client':'abc'}")
                             << QByteArray("ui_lang=pt&tenant=acme");
    }
    void clientArgument()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, query);
        QVERIFY(open(page(), json.constData()));
        const QList<KLocalHttpRequest> requests = m_env->server->requestsTo(kPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().rawQuery, query);
        QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer T"));
    }

    // The client belongs to the server's answer, not to the screen. The first answer names client
    // 5, so the next request carries client=5; the second answer names none, which resets the
    // client to 0, and the third request goes out without one.
    void answerSetsTheClient()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page({{"client", "5"}})));
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        DxFinanceScreen *s = openRoute(QStringLiteral("dx_finance"));
        QVERIFY(s);
        QCOMPARE(s->client(), qint64(5));
        QCOMPARE(s->clientPick(), qint64(5));
        s->reload();
        QVERIFY(kSettle());
        QCOMPARE(s->client(), qint64(0));
        s->reload();
        QVERIFY(kSettle());
        QCOMPARE(queriesTo(kPath), (QStringList{"", "client=5", ""}));
    }

    // The loading text stands in for the title both before the first answer and when the labels
    // lack the title's key. The refresh button tells the two apart: it is off only while the first
    // load runs.
    void titleBeforeAndWithoutLabel()
    {
        Held held;
        DxFinanceScreen *s = openHeld(held);
        QVERIFY(s);
        const QString loading = S::t(QStringLiteral("loading"));
        QCOMPARE(s->title(), loading);
        QVERIFY(!child<QAbstractButton>(QStringLiteral("dxf-refresh"))->isEnabled());
        held.exchanges.first()->respondJson(200, page({{"labels", "{'x':'y'}"}}));
        QVERIFY(kWaitFor([&] { return s->page().has_value(); }));
        QCOMPARE(s->title(), loading);
        QVERIFY(child<QAbstractButton>(QStringLiteral("dxf-refresh"))->isEnabled());
    }

    void firstLoadFailures_data()
    {
        QTest::addColumn<bool>("forbidden");
        QTest::addColumn<bool>("retry");
        // A refusal for lack of permission offers no retry, while a lost connection does. The two
        // rows keep these kinds of failure from being folded into one message.
        QTest::newRow("403") << true << false;
        QTest::newRow("offline") << false << true;
    }
    void firstLoadFailures()
    {
        QFETCH(bool, forbidden);
        QFETCH(bool, retry);
        m_env->server->on("GET", kPath,
                          forbidden ? KScript::json(403, quoted("{'message':'sem_permissao'}"))
                                    : KScript::dropped());
        KOpenParams params;
        kDetach(KNav::instance().open(QStringLiteral("dx_finance"), params), QStringLiteral("t"));
        // A failed first load leaves the screen with no page at all, so it shows the failure in
        // place of the content. The wait is for that state, and the settling afterwards gives the
        // retry button time to appear, or to prove absent in the 403 case.
        QVERIFY(kWaitFor([&] { return screen() && screen()->showsFailure(); }));
        QVERIFY(kSettle());
        QVERIFY(!screen()->page());
        QCOMPARE(child<QWidget>(QStringLiteral("error_retry")) != nullptr, retry);
    }

    // Once a page has been shown, a failing reload must not take it away: the tabs stay and the
    // error appears as a banner above them. That is the opposite of a failing first load, where
    // showsFailure() is true.
    void failedReloadShowsTheBanner()
    {
        DxFinanceScreen *s = open(page());
        QVERIFY(s);
        m_next = KScript::json(500, quoted("{'message':'Falhou'}"));
        s->reload();
        QVERIFY(kSettle());
        QVERIFY(child<QWidget>(QStringLiteral("dxf-tabs"))->isVisible());
        QCOMPARE(bannerText(), QStringLiteral("Falhou"));
        QVERIFY(!s->showsFailure());
        // Retry: the banner goes at once and the busy line shows until the answer.
        Held held;
        // Holding the retry's request makes the moment between press and answer observable. With
        // an immediate answer the busy line could come and go before the check.
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> e) {
            held.exchanges.append(std::move(e));
        });
        click(QStringLiteral("screen-error-retry"));
        // Checked straight after the press, before any waiting, so the banner has to vanish in the
        // click itself and not when the answer arrives.
        QCOMPARE(bannerText(), QString());
        QVERIFY(busy());
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        held.exchanges.first()->respondJson(500, "{}");
        QVERIFY(kWaitFor([&] { return !bannerText().isEmpty(); }));
        // No words of the server's: the screen's own text, not the client's code ("erro_500").
        QCOMPARE(bannerText(), S::t(QStringLiteral("error_generic")));
    }

    // Three loads overlap so that the second one is answered after the third was asked. The late
    // second answer must be dropped: the value stays 1, the busy line stays on, and only the third
    // answer brings 3 and ends the loading.
    void newerLoadWins()
    {
        Held held;
        DxFinanceScreen *s = openHeld(held);
        QVERIFY(s);
        held.exchanges.first()->respondJson(200, page({{"delinquent", "1"}}));
        QVERIFY(kWaitFor([&] { return s->page().has_value(); }));
        s->reload();
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        QVERIFY(busy());
        // The key starts another load while one is still running, so reloading is not blocked by a
        // pending request. It also covers F5 as the keyboard way to reload.
        QTest::keyClick(s, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 3; }));
        held.exchanges.at(1)->respondJson(200, page({{"delinquent", "2"}}));
        // One request is still held on purpose, so this waits for everything else to come to rest.
        // The checks after it show that the outdated answer was received and ignored, not merely
        // late.
        QVERIFY(kSettleHolding(1));
        QCOMPARE(s->page()->delinquent, 1.0);
        QVERIFY(busy());
        held.exchanges.at(2)->respondJson(200, page({{"delinquent", "3"}}));
        QVERIFY(kWaitFor([&] { return s->page()->delinquent == 3.0; }));
        QVERIFY(!busy());
    }

    void headAndBadges()
    {
        QVERIFY(open(page({{"tabs", "{'invoices':0,'furikomi':0,'costs':''}"},
                           {"delinquent", "3"},
                           {"head_links", "{'reports':{},'correspondence':{'route':'dx_v2'}}"}})));
        m_env->recordScreens();
        // A zero is a real count on the invoices tab and shows as "0", while the proofs tab hides
        // its badge at zero. An empty text for the costs and a tab without any count give no
        // badge.
        QCOMPARE(child<DxfTabButton>(QStringLiteral("dxf-tab-invoices"))->badge(),
                 QStringLiteral("0"));
        QCOMPARE(child<DxfTabButton>(QStringLiteral("dxf-tab-furikomi"))->badge(), QString());
        QCOMPARE(child<DxfTabButton>(QStringLiteral("dxf-tab-costs"))->badge(), QString());
        QCOMPARE(child<DxfTabButton>(QStringLiteral("dxf-tab-overview"))->badge(), QString());
        auto *pill = child<KChipLabel>(QStringLiteral("dxf-delinquent"));
        QVERIFY(pill);
        QCOMPARE(pill->text(), QStringLiteral("3 inadimplentes"));
        QCOMPARE(pill->chipStyle().tone.fg, palette::toneOf(u"bad").fg);
        QCOMPARE(pill->chipStyle().tone.bg, palette::toneOf(u"bad").bg);
        QVERIFY(pill->chipStyle().dot.isValid());
        // The reports link is an empty object here, so the button exists but leads nowhere;
        // settling first makes sure that no screen opens late. The correspondence link, which has
        // a route, shows that recording works.
        click(QStringLiteral("dxf-reports"));
        QVERIFY(kSettle());
        QCOMPARE(made(), QString());
        click(QStringLiteral("dxf-corr"));
        QVERIFY(kSettle());
        QCOMPARE(made(), QStringLiteral("DxV2Screen"));
    }

    void noDelinquentPill()
    {
        // Leaves the count out of the answer altogether. The screen must treat a missing number as
        // nobody being late and make no pill at all, rather than one without a figure.
        QVERIFY(open(page({{"delinquent", ""}})));
        QVERIFY(!child<KChipLabel>(QStringLiteral("dxf-delinquent")));
    }

    void overviewInTheRed()
    {
        // The overview has no positive member, and that alone counts as being in the red. The
        // percentages are unusable on purpose: -5 is raised to 0 and the text x reads as 0, so
        // neither bar gets a negative or undefined length.
        QVERIFY(open(page({{"overview", "{'balance':'-¥5','in_pct':-5,'out_pct':'x'}"}})));
        auto *card = child<DxfBox>(QStringLiteral("dxf-summary"));
        QCOMPARE(card->accent().value(), QColor(0xA3, 0x2D, 0x2D));
        auto *balance = child<KKitLabel>(QStringLiteral("dxf-balance"));
        QCOMPARE(balance->text(), QStringLiteral("-¥5"));
        QCOMPARE(balance->palette().color(QPalette::WindowText), QColor(0xA3, 0x2D, 0x2D));
        const QList<KKitLabel *> sign =
            child<QWidget>(QStringLiteral("dxf-sign"))->findChildren<KKitLabel *>();
        QCOMPARE(sign.first()->text(), QStringLiteral("No vermelho"));
        QCOMPARE(child<DxfBar>(QStringLiteral("dxf-bar-in"))->fraction(), 0.0);
        QCOMPARE(child<DxfBar>(QStringLiteral("dxf-bar-out"))->fraction(), 0.0);
    }

    void overviewBars()
    {
        QVERIFY(open(page()));
        // The percentage loses its decimals before it becomes a fraction: 57.9 turns into 57 and
        // then 0.57, not 0.579. The outgoing 130 is held at a full bar.
        QCOMPARE(child<DxfBar>(QStringLiteral("dxf-bar-in"))->fraction(), 0.57);
        QCOMPARE(child<DxfBar>(QStringLiteral("dxf-bar-out"))->fraction(), 1.0);
        QCOMPARE(child<DxfBox>(QStringLiteral("dxf-summary"))->accent().value(),
                 QColor(0x25, 0x63, 0xEB));
        // Received cash and MRR are no shortcuts.
        QVERIFY(!child<KKpiTile>(QStringLiteral("dxf-kv-received"))->isTappable());
        QVERIFY(!child<KKpiTile>(QStringLiteral("dxf-kv-mrr"))->isTappable());
        QVERIFY(child<KKpiTile>(QStringLiteral("dxf-kv-overdue"))->isTappable());
    }

    // Each row stands on one side of a breakpoint. Dates of receipts appear from 600, the flow
    // boxes stand side by side above 900 and the sections above 1100, so 900 and 1100 themselves
    // still give the stacked form.
    void overviewWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("flowBeside");
        QTest::addColumn<bool>("sectionsBeside");
        QTest::addColumn<bool>("dates");
        QTest::newRow("599") << 599 << false << false << false;
        QTest::newRow("600") << 600 << false << false << true;
        QTest::newRow("900") << 900 << false << false << true;
        QTest::newRow("901") << 901 << true << false << true;
        QTest::newRow("1100") << 1100 << true << false << true;
        QTest::newRow("1101") << 1101 << true << true << true;
    }
    void overviewWidths()
    {
        QFETCH(int, width);
        QFETCH(bool, flowBeside);
        QFETCH(bool, sectionsBeside);
        QFETCH(bool, dates);
        start(QSize(width, 860));
        DxFinanceScreen *s = open(page());
        QVERIFY(s);
        // The breakpoints only mean something when the screen fills the window, so this guards the
        // rows against a layout that takes some of the width for itself.
        QCOMPARE(s->width(), width);
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-flow-beside")) != nullptr, flowBeside);
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-sections-beside")) != nullptr, sectionsBeside);
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-receipt-date")) != nullptr, dates);
    }

    // Each overview tile leads to a tab and, where that tab has views, to one of them. The page
    // opens with costsub set to payroll, so that a tile which resets the cost view can be told
    // from one that leaves it alone.
    void overviewShortcuts_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("invSub");
        QTest::addColumn<QString>("costSub");
        QTest::newRow("open") << "open"
                              << "invoices"
                              << "open"
                              << "services";
        QTest::newRow("overdue") << "overdue"
                                 << "invoices"
                                 << "overdue"
                                 << "services";
        QTest::newRow("costs") << "costs"
                               << "costs"
                               << "open"
                               << "services";
        QTest::newRow("analysis") << "analysis"
                                  << "invoices"
                                  << "analysis"
                                  << "services";
        QTest::newRow("furikomi") << "furikomi"
                                  << "furikomi"
                                  << "open"
                                  << "services";
    }
    void overviewShortcuts()
    {
        QFETCH(QString, tile);
        QFETCH(QString, tab);
        QFETCH(QString, invSub);
        QFETCH(QString, costSub);
        DxFinanceScreen *s = open(page(), "{'costsub':'payroll'}");
        QVERIFY(s);
        click(QStringLiteral("dxf-kv-") + tile);
        QCOMPARE(s->tab(), tab);
        QCOMPARE(s->invSub(), invSub);
        // Only the costs tile switches the cost view back to services; the other tiles have to
        // leave payroll as it was.
        QCOMPARE(s->costSub(), tile == u"costs" ? costSub : QStringLiteral("payroll"));
        QVERIFY(kSettle());
        // Moving between tabs uses the page already loaded. A second request here would mean that
        // a tile had triggered a reload.
        QCOMPARE(queriesTo(kPath).size(), 1);
        QVERIFY(child<DxfTabButton>(QStringLiteral("dxf-tab-") + tab)->isSelected());
    }

    // The dossiers tile and the button for all receipts share the overview's ledger link, so
    // pressing both records the same screen twice.
    void ledgerLinks()
    {
        QVERIFY(open(page()));
        m_env->recordScreens();
        click(QStringLiteral("dxf-kv-dossiers"));
        QVERIFY(kSettle());
        click(QStringLiteral("dxf-view-all"));
        QVERIFY(kSettle());
        QCOMPARE(made(), QStringLiteral("DxV2Screen,DxV2Screen"));
    }

    // Without a ledger link both controls are still on the page and can be pressed, but they must
    // open nothing.
    void noLedgerLink()
    {
        QVERIFY(open(page({{"overview", "{'positive':true}"}})));
        m_env->recordScreens();
        click(QStringLiteral("dxf-kv-dossiers"));
        click(QStringLiteral("dxf-view-all"));
        QVERIFY(kSettle());
        QCOMPARE(made(), QString());
    }

    // A reload replaces the page data, so the open state must be kept by the screen and not by the
    // widgets that show it. The details are created and removed with each press, which is why the
    // checks ask whether they exist.
    void automationDetailsSurviveAReload()
    {
        DxFinanceScreen *s = open(page());
        QVERIFY(s);
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-automation-details")));
        click(QStringLiteral("dxf-automation"));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-automation-details")));
        s->reload();
        QVERIFY(kSettle());
        QVERIFY(s->automationOpen());
        QVERIFY(child<QWidget>(QStringLiteral("dxf-automation-details")));
        click(QStringLiteral("dxf-automation"));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-automation-details")));
    }

    // Two breakpoints meet here: the table gives way to cards below 900, and the client picker
    // goes from a fixed 420 pixels to the full width below 700. At 899 the cards therefore still
    // have the narrow picker.
    void invoiceLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::addColumn<int>("pickerWidth"); // 0: the full width
        QTest::newRow("1440") << 1440 << true << 420;
        QTest::newRow("900") << 900 << true << 420;
        QTest::newRow("899") << 899 << false << 420;
        QTest::newRow("700") << 700 << false << 420;
        QTest::newRow("699") << 699 << false << 0;
    }
    void invoiceLayouts()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        QFETCH(int, pickerWidth);
        start(QSize(width, 860));
        QVERIFY(open(page(), "{'fintab':'invoices','invsub':'all'}"));
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-inv-table")) != nullptr, table);
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-inv-cards")) != nullptr, !table);
        // The picker's name carries the client and a running number that has gone up by the second
        // answer: 0-1 on the first page, 12-2 after applying client 12. Tests use it to be sure
        // they hold the picker made for the latest answer.
        auto *picker = child<QComboBox>(QStringLiteral("dxf-client-0-1"));
        QVERIFY(picker);
        QWidget *holder = picker->parentWidget();
        auto *filter = child<QWidget>(QStringLiteral("dxf-filter"));
        if (pickerWidth > 0)
            QCOMPARE(holder->width(), pickerWidth);
        else
            QVERIFY(holder->width() > filter->width() - 40);
        if (table) {
            auto *scroll = child<DxfSideScroll>(QStringLiteral("dxf-inv-scroll"));
            // Whether the table scrolls is worked out from the real width and not written per row,
            // because the space around the scroll area decides it.
            QCOMPARE(scroll->scrolls(), scroll->width() < DxFinanceScreen::kTableMinWidth);
        }
    }

    // In a window of 1000 the table does not shrink to fit. It keeps its least width and the area
    // around it scrolls.
    void tableScrollsSideways()
    {
        start(QSize(1000, 860));
        QVERIFY(open(page(), "{'fintab':'invoices','invsub':'all'}"));
        auto *scroll = child<DxfSideScroll>(QStringLiteral("dxf-inv-scroll"));
        QVERIFY(scroll);
        QVERIFY(scroll->scrolls());
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-inv-table"))->width(),
                 DxFinanceScreen::kTableMinWidth);
    }

    // The heads and the ids are read whole at an ordinary desktop width, in every language and
    // whatever the machine's fonts: a fixed column widens to its widest piece that cannot wrap,
    // taking that room from the description before the table scrolls.
    void invoiceTableHeadsAndIdsStandWhole_data()
    {
        // The heads as the server words them in each language.
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("heads");
        QTest::newRow("en") << QByteArray("en")
                            << QByteArray("'dx_col_company':'Company','dx_field_description':"
                                          "'Description','dx_fin_due':'Due','dx_col_status':"
                                          "'Status','dx_fin_dossier':'Dossier',"
                                          "'dx_fin_charge_sent_col':'Request sent',"
                                          "'dx_fin_amount':'Amount','dx_col_actions':'Actions'");
        QTest::newRow("jp") << QByteArray("jp")
                            << QByteArray("'dx_col_company':'会社','dx_field_description':'内容',"
                                          "'dx_fin_due':'期日','dx_col_status':'状態',"
                                          "'dx_fin_dossier':'案件ファイル',"
                                          "'dx_fin_charge_sent_col':'請求送付',"
                                          "'dx_fin_amount':'金額','dx_col_actions':'操作'");
        QTest::newRow("pt") << QByteArray("pt")
                            << QByteArray("'dx_col_company':'Empresa','dx_field_description':"
                                          "'Descrição','dx_fin_due':'Vencimento',"
                                          "'dx_col_status':'Situação','dx_fin_dossier':'Dossiê',"
                                          "'dx_fin_charge_sent_col':'Cobrança enviada',"
                                          "'dx_fin_amount':'Valor','dx_col_actions':'Ações'");
    }
    void invoiceTableHeadsAndIdsStandWhole()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, heads);
        start(QSize(1440, 900), lang.constData());
        // The labels part replaces the default one whole, so the title's key is given again beside
        // the column heads.
        const QByteArray labels = "{'dx_financeiro_scoped_title':'DX'," + heads + "}";
        const QByteArray entries =
            "{'counts':{'all':2,'open':2},'has_groups':true,'entries':["
            "{'type':'group','ref':'G-2026-1042','company':'Tokai Denki','pill':'Partial',"
            "'status':'open','link':{'route':'dx_v2'}},"
            "{'type':'inv','id':104299,'in_group':true,'status':'open','pdf':true,"
            "'company':'Tokai Denki','dossier':{'code':'DS-118-2026'}}]}";
        QVERIFY(open(page({{"invoices", entries}, {"labels", labels}}),
                     "{'fintab':'invoices','invsub':'all'}"));
        auto *table = child<DxfInvoiceTable>(QStringLiteral("dxf-inv-table"));
        QVERIFY(table);
        QCOMPARE(table->rowNames(), (QStringList{"dxf-row-group-G-2026-1042", "dxf-row-104299"}));
        auto *scroll = child<DxfSideScroll>(QStringLiteral("dxf-inv-scroll"));
        QVERIFY(scroll);
        // The table must fit without scrolling at 1440; otherwise every column could keep its room
        // by scrolling and the loop below would prove nothing. A failure prints the available
        // width.
        QVERIFY2(!scroll->scrolls(), qPrintable(QString::number(scroll->width())));
        // The description column is left out of the measuring, since it is the one that gives up
        // its room to the others and may wrap.
        constexpr int kDescription = 2;
        QStringList whole;
        for (int row = 0; row < table->rows().size(); ++row) {
            const DxfTableRow &r = table->rows().at(row);
            for (int c = 0; c < r.cells.size(); ++c) {
                for (int i = 0; i < r.cells.at(c).pieces.size(); ++i) {
                    const DxfPiece &piece = r.cells.at(c).pieces.at(i);
                    const bool pill = piece.kind == DxfPiece::Kind::Pill;
                    const bool chip = piece.kind == DxfPiece::Kind::Dossier;
                    // Only pieces that cannot wrap are measured: those marked as one line, pills
                    // and dossier chips. Empty pieces have nothing to cut.
                    if (c == kDescription || piece.text.isEmpty() ||
                        !(piece.oneLine || pill || chip))
                        continue;
                    // A pill is measured with its own padding, because its piece covers the whole
                    // pill. For everything else the bare text is measured in the font the piece is
                    // painted with.
                    const int needs =
                        pill ? dxfPill(piece.tone).sizeFor(piece.text).width()
                             : QFontMetrics(dxfPieceFont(piece)).horizontalAdvance(piece.text);
                    // The text's room: the piece less its icon (and a chip's padding).
                    const QRect at = table->pieceRect(row, c, i);
                    int room = at.width();
                    if (piece.kind == DxfPiece::Kind::IconText)
                        room -= piece.iconPx + 4;
                    else if (chip)
                        room -= 2 * 8 + 12 + 4;
                    // A dossier chip loses 2 * 8 + 12 + 4 = 32 pixels to its sides, icon and gap,
                    // so a chip 120 wide leaves 88 for its code. Failing here prints the text with
                    // both widths, which names the column that is too tight.
                    QVERIFY2(room >= needs,
                             qPrintable(piece.text + QStringLiteral(": ") + QString::number(room) +
                                        QStringLiteral(" < ") + QString::number(needs)));
                    whole << piece.text;
                }
            }
        }
        // Makes sure the loop really measured the group's reference, the dossier code and the
        // pill. Had they been skipped by the conditions above, the test would pass without having
        // looked at them.
        QVERIFY2(whole.contains(QStringLiteral("G-2026-1042")), qPrintable(whole.join(u'|')));
        QVERIFY(whole.contains(QStringLiteral("DS-118-2026")));
        QVERIFY(whole.contains(QStringLiteral("Partial")));
        // The last head ("ACTIONS"), the narrowest column's.
        const QString actions = table->rows().at(0).cells.last().pieces.at(0).text;
        QVERIFY(!actions.isEmpty());
        QVERIFY(whole.contains(actions));
        // A window too narrow for them all scrolls the table sideways instead of cutting.
        start(QSize(1000, 860), lang.constData());
        QVERIFY(open(page({{"invoices", entries}, {"labels", labels}}),
                     "{'fintab':'invoices','invsub':'all'}"));
        auto *narrow = child<DxfInvoiceTable>(QStringLiteral("dxf-inv-table"));
        QVERIFY(narrow);
        QVERIFY(child<DxfSideScroll>(QStringLiteral("dxf-inv-scroll"))->scrolls());
        // Even when the table scrolls, its last column must end inside the table's own width.
        // Otherwise scrolling all the way to the right would still cut the actions.
        const int last = int(narrow->rows().at(0).cells.size()) - 1;
        QVERIFY(narrow->pieceRect(0, last, 0).right() < narrow->width());
    }

    // Groups stay in every view, even the canceled G1, while the canceled invoice 79 is in none of
    // them. The extra entry 80 is filtered by its status like an invoice, so it appears under all
    // and open but not under overdue.
    void subTabRows_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all") << "all"
                             << QStringList{"dxf-row-group-G1", "dxf-row-77", "dxf-row-78",
                                            "dxf-row-80"};
        QTest::newRow("open") << "open"
                              << QStringList{"dxf-row-group-G1", "dxf-row-77", "dxf-row-80"};
        QTest::newRow("overdue") << "overdue" << QStringList{"dxf-row-group-G1", "dxf-row-78"};
    }
    void subTabRows()
    {
        QFETCH(QString, sub);
        QFETCH(QStringList, rows);
        QVERIFY(open(page(), "{'fintab':'invoices'}"));
        click(QStringLiteral("dxf-inv-") + sub);
        auto *table = child<DxfInvoiceTable>(QStringLiteral("dxf-inv-table"));
        QVERIFY(table);
        QCOMPARE(table->rowNames(), rows);
        QVERIFY(child<QWidget>(QStringLiteral("dxf-grp-legend")));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-all-paid")));
        QVERIFY(child<DxfTabButton>(QStringLiteral("dxf-inv-") + sub)->isSelected());
    }

    // The painted links take the keyboard and show to a screen reader: Tab steps through
    // them in reading order, Enter and Space open one, and each is a named link child of the
    // table with a press action.
    void invoiceTableLinksByKeyboardAndScreenReader()
    {
        // Records the addresses the screen asks to open, so that a link can be checked without a
        // browser. It is created before the page so that it is in place for the first press.
        KUrlRecorder urls;
        QVERIFY(open(
            page({{"invoices",
                   "{'has_groups':true,'entries':["
                   "{'type':'group','ref':'G1','link':{'route':'web','web_url':"
                   "'https://acme.brisel.test/g1'}},"
                   "{'type':'inv','id':77,'status':'open','pdf':true,'company':'Tokai',"
                   "'client_link':{'route':'web','web_url':'https://acme.brisel.test/c77'},"
                   "'dossier':{'code':'D9','link':{'route':'web','web_url':"
                   "'https://acme.brisel.test/d9'}}},"
                   "{'type':'inv','id':78,'status':'overdue','pdf':true,'company':'Kanto'}]}"}}),
            "{'fintab':'invoices','invsub':'all'}"));
        auto *table = child<DxfInvoiceTable>(QStringLiteral("dxf-inv-table"));
        QVERIFY(table);
        // The links are the group's reference, the client of invoice 77 and its dossier D9.
        // Invoice 78 has neither a client link nor a dossier, and the PDF buttons are widgets of
        // their own and are not counted.
        QCOMPARE(table->linkCount(), 3);
        QCOMPARE(table->focusPolicy(), Qt::StrongFocus);
        table->window()->activateWindow();
        // The focus reason matters: coming in by Tab selects the first link. The window is
        // activated first, because a widget in an inactive window does not get the keyboard focus.
        table->setFocus(Qt::TabFocusReason);
        QVERIFY(table->hasFocus());
        QCOMPARE(table->focusedLink(), 0);
        QCOMPARE(table->linkName(0), QStringLiteral("G1"));
        QTest::keyClick(table, Qt::Key_Tab);
        QCOMPARE(table->focusedLink(), 1);
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return urls.urls.size() == 1; }));
        QCOMPARE(urls.urls.last().toString(), QStringLiteral("https://acme.brisel.test/c77"));
        QTest::keyClick(table, Qt::Key_Tab);
        QCOMPARE(table->focusedLink(), 2);
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(kWaitFor([&] { return urls.urls.size() == 2; }));
        QCOMPARE(urls.urls.last().toString(), QStringLiteral("https://acme.brisel.test/d9"));
        QTest::keyClick(table, Qt::Key_Backtab);
        QCOMPARE(table->focusedLink(), 1);
        // Past the last link the focus leaves the table.
        QTest::keyClick(table, Qt::Key_Tab);
        // From link 1, the first Tab goes to link 2 and this one goes out of the table. Without
        // that way out, keyboard users would be caught inside it.
        QTest::keyClick(table, Qt::Key_Tab);
        QVERIFY(!table->hasFocus());

        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(table);
        // At least three children are asked for, not exactly three, so that other children may
        // follow the links. The links themselves must come first and in reading order, as the loop
        // reads them from index 0.
        QVERIFY(access && access->childCount() >= 3);
        const QStringList names{"G1", "Tokai", "D9"};
        for (int i = 0; i < names.size(); ++i) {
            QAccessibleInterface *link = access->child(i);
            QVERIFY(link && link->isValid());
            QCOMPARE(link->role(), QAccessible::Link);
            QCOMPARE(link->text(QAccessible::Name), names.at(i));
            QCOMPARE(access->indexOfChild(link), i);
            QCOMPARE(link->parent(), access);
            QVERIFY(!link->rect().isEmpty());
        }
        QAccessibleActionInterface *press = access->child(0)->actionInterface();
        QVERIFY(press);
        // Presses through the accessibility interface, as a screen reader would, on a link that
        // does not have the focus. It must open the group's address, which the earlier key presses
        // never did.
        press->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(kWaitFor([&] { return urls.urls.size() == 3; }));
        QCOMPARE(urls.urls.last().toString(), QStringLiteral("https://acme.brisel.test/g1"));
    }

    void invoiceTableTapsAndSubTabsInPlace()
    {
        KUrlRecorder urls;
        QVERIFY(open(
            page({{"invoices",
                   "{'has_groups':true,'entries':["
                   "{'type':'group','ref':'G1','link':{'route':'web','web_url':"
                   "'https://acme.brisel.test/g1'}},"
                   "{'type':'inv','id':77,'status':'open','pdf':true,'company':'Tokai',"
                   "'client_link':{'route':'web','web_url':'https://acme.brisel.test/c77'},"
                   "'dossier':{'code':'D9','link':{'route':'web','web_url':"
                   "'https://acme.brisel.test/d9'}}},"
                   "{'type':'inv','id':78,'status':'overdue','pdf':true,'company':'Kanto'}]}"}}),
            "{'fintab':'invoices','invsub':'all'}"));
        auto *table = child<DxfInvoiceTable>(QStringLiteral("dxf-inv-table"));
        QVERIFY(table);
        QCOMPARE(table->rowNames(), (QStringList{"dxf-row-group-G1", "dxf-row-77", "dxf-row-78"}));
        // Shown rows: the head, G1, 77, 78. A tap on a piece with a link opens it; elsewhere
        // (the due date, a company without a link) nothing opens.
        const auto tap = [table](int row, int column) {
            // Aims at the first piece of a cell, not at the cell, because only the painted piece
            // answers to a press. Columns count from 0: 1 is the company, 3 the due date, 5 the
            // dossier and 8 the actions.
            const QRect piece = table->pieceRect(row, column, 0);
            QVERIFY(!piece.isEmpty());
            QTest::mouseClick(table, Qt::LeftButton, {}, piece.center());
        };
        tap(2, 3);
        tap(3, 1);
        // Waits before checking that nothing was opened, since an address may be opened only after
        // the click has returned.
        QVERIFY(kSettle());
        QVERIFY(urls.urls.isEmpty());
        tap(2, 1);
        QVERIFY(kWaitFor([&] { return urls.urls.size() == 1; }));
        QCOMPARE(urls.urls.last().toString(), QStringLiteral("https://acme.brisel.test/c77"));
        tap(2, 5);
        QVERIFY(kWaitFor([&] { return urls.urls.size() == 2; }));
        QCOMPARE(urls.urls.last().toString(), QStringLiteral("https://acme.brisel.test/d9"));
        // Row 1 is the group. Its link is reached here through the actions column, while the
        // keyboard test reaches the same address through the reference.
        tap(1, 8);
        QVERIFY(kWaitFor([&] { return urls.urls.size() == 3; }));
        QCOMPARE(urls.urls.last().toString(), QStringLiteral("https://acme.brisel.test/g1"));
        // The PDF buttons stand over their rows.
        QPointer<QWidget> pdf77 = child<QWidget>(QStringLiteral("dxf-pdf-77"));
        QVERIFY(pdf77 && pdf77->isVisible());
        // The buttons are real widgets laid over a painted table, so their place has to follow the
        // row. Row 2 is invoice 77, as row 0 is the head and row 1 the group.
        QVERIFY(table->rowRect(2).contains(pdf77->geometry().center()));
        // From one table to another the table and its buttons stay; only the rows change.
        click(QStringLiteral("dxf-inv-open"));
        // Comparing pointers shows that the table was kept and given new rows instead of being
        // built again. The QPointer for the PDF button would have turned null if the button had
        // been destroyed.
        QCOMPARE(child<DxfInvoiceTable>(QStringLiteral("dxf-inv-table")), table);
        QCOMPARE(table->rowNames(), (QStringList{"dxf-row-group-G1", "dxf-row-77"}));
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-pdf-77")), pdf77.data());
        // The button of a row that is filtered out is hidden, not deleted, so it can return when
        // the view goes back to all invoices.
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-pdf-78"))->isVisible());
        QVERIFY(child<DxfTabButton>(QStringLiteral("dxf-inv-open"))->isSelected());
        QVERIFY(!child<DxfTabButton>(QStringLiteral("dxf-inv-all"))->isSelected());
        // The analysis has no table; back on "all" the table is there again, every row shown.
        click(QStringLiteral("dxf-inv-analysis"));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-inv-table")));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-analysis"))->isVisible());
        QCOMPARE(child<KKitLabel>(QStringLiteral("dxf-sect-invoices-title"))->text(),
                 QStringLiteral("Em análise"));
        click(QStringLiteral("dxf-inv-all"));
        auto *again = child<DxfInvoiceTable>(QStringLiteral("dxf-inv-table"));
        QVERIFY(again && again->isVisible());
        // All three rows are back: the filter only limits what the table shows and loses no
        // entries on the way through the open and analysis views.
        QCOMPARE(again->rowNames().size(), 3);
        QVERIFY(child<QWidget>(QStringLiteral("dxf-pdf-78"))->isVisible());
    }

    // A group does not count as something left to pay. The one invoice is paid, so the overdue
    // view shows the message that all is settled, still with the legend that explains groups, and
    // no table.
    void onlyGroupsLeft()
    {
        QVERIFY(open(page({{"invoices", "{'has_groups':true,'entries':[{'type':'group','ref':"
                                        "'G1'},{'type':'inv','id':1,'status':'paid'}]}"}}),
                     "{'fintab':'invoices','invsub':'overdue'}"));
        auto *paid = child<KKitLabel>(QStringLiteral("dxf-all-paid"));
        QVERIFY(paid);
        QCOMPARE(paid->text(), QStringLiteral("Tudo pago"));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-grp-legend")));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-inv-table")));
    }

    void analysisSubTab()
    {
        KUrlRecorder urls;
        QVERIFY(open(page(), "{'fintab':'approvals'}"));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-analysis")));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-inv-table")));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-grp-legend")));
        click(QStringLiteral("dxf-analysis-web"));
        QVERIFY(kWaitFor([&] { return !urls.urls.isEmpty(); }));
        // The view's parameter is joined with an ampersand because the address already has a
        // query, a=1. A second question mark would break the link.
        QCOMPARE(urls.urls.first().toString(),
                 QStringLiteral("https://acme.brisel.test/x?a=1&invsub=analysis"));
    }

    void applyAndClearTheClient()
    {
        DxFinanceScreen *s = open(page(), "{'fintab':'invoices'}");
        QVERIFY(s);
        auto *picker = child<QComboBox>(QStringLiteral("dxf-client-0-1"));
        QVERIFY(picker);
        QCOMPARE(picker->currentText(), QStringLiteral("Todos"));
        // QComboBox sends activated only for a choice made by the user, so the test emits it by
        // hand. Entry 1 of the list is client 12; the choice is only noted, and no request may
        // follow before the apply button is pressed.
        emit picker->activated(1);
        QCOMPARE(s->clientPick(), qint64(12));
        QVERIFY(kSettle());
        QCOMPARE(queriesTo(kPath).size(), 1);
        // The new answer is set before the press. It names client 12, as the screen takes its
        // client from the answer and not from the picker.
        m_next = KScript::json(200, page({{"client", "12"}}));
        click(QStringLiteral("dxf-apply"));
        QVERIFY(kSettle());
        auto *after = child<QComboBox>(QStringLiteral("dxf-client-12-2"));
        QVERIFY(after);
        QCOMPARE(after->currentText(), QStringLiteral("Tokai"));
        m_next = KScript::json(200, page());
        click(QStringLiteral("dxf-clear"));
        QVERIFY(kSettle());
        // Clearing sends a request without a client instead of client=0. The invoice view chosen
        // before stays as it was.
        QCOMPARE(queriesTo(kPath), (QStringList{"", "client=12", ""}));
        QCOMPARE(s->client(), qint64(0));
        QCOMPARE(s->invSub(), QStringLiteral("open"));
    }

    // The answer names client 99, which the list does not have. The picker must then show no
    // choice, because falling back to its first entry would name a client that the page is not
    // about.
    void pickerMatchingNoClient()
    {
        QVERIFY(open(page({{"client", "99"}, {"clients", "[{'value':12,'label':'Tokai'}]"}}),
                     "{'fintab':'invoices'}"));
        auto *picker = child<QComboBox>(QStringLiteral("dxf-client-99-1"));
        QVERIFY(picker);
        QCOMPARE(picker->currentIndex(), -1);
    }

    void pdfPreview()
    {
        start(QSize(1440, 900));
        const QByteArray pdf = twoPagePdf();
        // One handler answers both kinds of request, choosing by the op parameter. The bytes are
        // captured by value, so the handler does not depend on the local variable.
        m_env->server->on("GET", kPath, [pdf](const KLocalHttpRequest &r) {
            if (r.queryValue(QStringLiteral("op")) == u"pdf")
                return KScript::raw(200, "application/pdf", pdf);
            return KScript::json(200, page());
        });
        QVERIFY(openRoute(QStringLiteral("dx_finance"), args("{'fintab':'invoices'}")));
        click(QStringLiteral("dxf-pdf-77"));
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(
            kWaitFor([&] { return (preview = m_env->window->findChild<KPdfPreviewPage *>()); }));
        QCOMPARE(preview->title(), QStringLiteral("#77"));
        QCOMPARE(preview->fileName(), QStringLiteral("invoice_77.pdf"));
        const KLocalHttpRequest last = *m_env->server->lastTo(kPath);
        // The fetch asks for the PDF by the invoice's id and, like the page load, carries the
        // bearer token. The title and the file name above are made from the same id.
        QCOMPARE(KScreenTestEnv::ownQuery(last), QStringLiteral("op=pdf&id=77"));
        QCOMPARE(last.header("Authorization"), QByteArray("Bearer T"));
    }

    void pdfFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        QTest::newRow("404") << 404 << QByteArray("application/json")
                             << quoted("{'message':'Fatura não encontrada'}")
                             << QStringLiteral("Fatura não encontrada");
        // The status alone does not make a PDF: a 200 with a zip inside has to fail as well. It
        // brings no message of its own, so the general text is shown, while the 404 above shows
        // the server's words.
        QTest::newRow("zip") << 200 << QByteArray("application/zip")
                             << QByteArray("PK\x03\x04 not an invoice")
                             << S::t(QStringLiteral("md_pdf_failed"));
    }
    void pdfFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        m_env->server->on("GET", kPath, [=](const KLocalHttpRequest &r) {
            if (r.queryValue(QStringLiteral("op")) == u"pdf")
                return KScript::raw(status, contentType, body);
            return KScript::json(200, page());
        });
        DxFinanceScreen *s = openRoute(QStringLiteral("dx_finance"), args("{'fintab':'invoices'}"));
        QVERIFY(s);
        click(QStringLiteral("dxf-pdf-77"));
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), snack);
        QVERIFY(!m_env->window->findChild<KPdfPreviewPage *>());
        // After a failure the screen must be ready for another try. If the busy mark were left
        // set, no PDF could be opened until the page was closed.
        QVERIFY(!s->pdfBusy());
        QVERIFY(child<QAbstractButton>(QStringLiteral("dxf-pdf-77"))->isEnabled());
    }

    void pdfWhileLoadingOrFetching()
    {
        Held held;
        DxFinanceScreen *s = openHeld(held, "{'fintab':'invoices','invsub':'all'}");
        QVERIFY(s);
        held.exchanges.first()->respondJson(200, page());
        QVERIFY(kWaitFor([&] { return s->page().has_value(); }));
        // A reload runs: the PDF buttons are off and a press does nothing.
        s->reload();
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        QVERIFY(!child<QAbstractButton>(QStringLiteral("dxf-pdf-77"))->isEnabled());
        // Calls the method directly, since a click on a disabled button would prove nothing about
        // it. It has to refuse by itself while the page is loading, so the number of requests
        // stays at 2.
        kAwait(s->showPdf(QStringLiteral("77")));
        QVERIFY(kSettleHolding(1));
        QCOMPARE(held.exchanges.size(), 2);
        held.exchanges.at(1)->respondJson(200, page());
        // The second answer ends the reload. Only then does a PDF press start a fetch, which
        // becomes the third held request.
        QVERIFY(kWaitFor([&] { return !s->loadCycle().isLoading(); }));
        // One fetch at a time.
        click(QStringLiteral("dxf-pdf-77"));
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 3; }));
        QVERIFY(s->pdfBusy());
        QVERIFY(!child<QAbstractButton>(QStringLiteral("dxf-pdf-78"))->isEnabled());
        // The same rule applies between PDFs: while 77 is being fetched, a call for 78 returns
        // without a request, and its button is off as well.
        kAwait(s->showPdf(QStringLiteral("78")));
        QVERIFY(kSettleHolding(1));
        QCOMPARE(held.exchanges.size(), 3);
        // Closed while the fetch is held: nothing follows.
        QPointer<DxFinanceScreen> guard(s);
        m_env->navigator->pop();
        // The fetch is still open when the page is popped, and the wait goes on until the screen
        // object has really been destroyed. The late 404 then has no screen to report to, so
        // neither a message nor a preview may appear.
        QVERIFY(kWaitFor([&] { return guard.isNull(); }));
        held.exchanges.at(2)->respondJson(404, quoted("{'message':'Fatura não encontrada'}"));
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), QString());
        QVERIFY(!m_env->window->findChild<KPdfPreviewPage *>());
    }

    // The proofs are left out of the answer, which must read like an empty list: the message for
    // an empty queue appears, and there is no count.
    void proofsEmpty()
    {
        QVERIFY(open(page({{"furikomi", ""}}), "{'fintab':'furikomi'}"));
        auto *none = child<QWidget>(QStringLiteral("dxf-proofs-none"));
        QVERIFY(none);
        QCOMPARE(none->findChild<KKitLabel *>()->text(), QStringLiteral("Fila vazia"));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-proofs-count")));
    }

    void proofsWithoutEditing()
    {
        // Without the right to edit, the inbox box and the web button go, but each proof still has
        // its row and a button to open it.
        QVERIFY(open(page({{"can_edit", "false"}, {"furikomi", "[{'id':1,'read_amount':'¥1'}]"}}),
                     "{'fintab':'furikomi'}"));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-proof-inbox")));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-web-furikomi")));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-proof-1")));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-proof-1"))); // the open button stays
        QVERIFY(child<QWidget>(QStringLiteral("dxf-proof-1"))->findChild<DxfButton *>());
        QCOMPARE(child<KKitLabel>(QStringLiteral("dxf-proofs-count"))->text(), QStringLiteral("1"));
    }

    void proofAmounts()
    {
        KUrlRecorder urls;
        QVERIFY(open(page({{"furikomi", "[{'id':1},{'id':2,'read_ok':false,'reasons':'x'},"
                                        "{'id':3,'read_ok':true,'reasons':['a','b'],"
                                        "'error':'Ilegível'}]"}}),
                     "{'fintab':'furikomi'}"));
        // Finds the amount label of a proof by its id and returns the text colour it is painted
        // with.
        auto colour = [this](const char *id) {
            return child<KKitLabel>(QStringLiteral("dxf-proof-amount-") + QLatin1String(id))
                ->palette()
                .color(QPalette::WindowText);
        };
        // The reading has three states, not two: an absent read_ok gives the neutral ink, false
        // gives red and true gives green. Reasons come once as a text and once as a list, and both
        // forms have to be accepted.
        QCOMPARE(colour("1"), QColor(0x0F, 0x17, 0x2A));
        QCOMPARE(colour("2"), QColor(0xA3, 0x2D, 0x2D));
        QCOMPARE(colour("3"), QColor(0x0F, 0x6E, 0x56));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-proof-error-1")));
        // The error line depends on the error member alone. Proof 3 was read well, and its amount
        // is green, but it still shows its error.
        QVERIFY(child<QWidget>(QStringLiteral("dxf-proof-error-3")));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-proof-inbox")));
        click(QStringLiteral("dxf-attach"));
        QVERIFY(kWaitFor([&] { return !urls.urls.isEmpty(); }));
        QCOMPARE(urls.urls.first().toString(), QStringLiteral("https://acme.brisel.test/fk"));
    }

    void webPathOpensNatively_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("native");
        QTest::newRow("invoices") << "https://acme.brisel.test/modules/developer/servicos/"
                                     "financeiro?fintab=invoices"
                                  << true;
        QTest::newRow("fragment") << "https://acme.brisel.test/modules/developer/servicos/"
                                     "financeiro?fintab=invoices#x"
                                  << false;
        QTest::newRow("other query") << "https://acme.brisel.test/modules/developer/servicos/"
                                        "financeiro?tab=1"
                                     << false;
    }
    void webPathOpensNatively()
    {
        QFETCH(QString, url);
        QFETCH(bool, native);
        const KAreaRegistry &areas = KServices::instance().areas();
        // Checks the registration before the route: no two areas may claim the same name or path,
        // and the screen must have a real factory and not a pending entry.
        QVERIFY2(areas.conflicts().isEmpty(), qPrintable(areas.conflicts().join(u'\n')));
        QVERIFY(areas.factory(QStringLiteral("DxFinanceScreen")));
        QVERIFY(!areas.isPending(QStringLiteral("DxFinanceScreen")));
        const KWebRouteRow *row =
            areas.webRoute(QStringLiteral("/modules/developer/servicos/financeiro"));
        QVERIFY(row);
        const QUrl link(url);
        // The path alone is not enough to open natively. A fragment or a query the screen has no
        // argument for makes the row return nothing, so the link is not taken over with part of
        // its meaning lost.
        const std::optional<WebNativeRoute> opened = (*row)(link, KWebQuery(link), 0);
        QCOMPARE(opened.has_value(), native);
        if (native) {
            QCOMPARE(opened->route, QStringLiteral("dx_finance"));
            QCOMPARE(kjson::str(opened->args, "fintab"), QStringLiteral("invoices"));
        }
    }
    // ---- The costs tab ----

    /// The finance page on its costs tab with `costsJson` and the cost labels.
    DxFinanceScreen *openCosts(const QByteArray &costsJson, const char *routeArgs,
                               const Parts &more = {})
    {
        // The additions are applied last, so they can replace the labels and the costs block as
        // well. An empty value among them reaches page() and leaves that member out, as
        // servicesButtons() does with can_edit.
        Parts parts{{"labels", kCostLabels}, {"costs", costsJson}};
        for (auto it = more.begin(); it != more.end(); ++it)
            parts[it.key()] = it.value();
        return open(page(parts), routeArgs);
    }
    [[nodiscard]] QString labelText(const QString &name) const
    {
        auto *label = child<KKitLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    void costPanel_data()
    {
        QTest::addColumn<QByteArray>("limit");
        QTest::addColumn<QColor>("stripe");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("bold");
        // A null limit means that no ceiling is set: the stripe is the calm green, and the status,
        // bar and note are not made, while the tiles and the equation stay.
        QTest::newRow("absent") << QByteArray("'limit':null") << QColor(0x16A34A) << QString()
                                << QString() << false;
        // Only a JSON true counts as over the ceiling. The text 'true' is read as within, so the
        // note names the headroom and not the excess.
        QTest::newRow("text true") << QByteArray("'limit':{'over':'true','headroom':'¥9'}")
                                   << QColor(0x16A34A) << "Dentro do teto"
                                   << "■ Folga: ¥9" << false;
        QTest::newRow("over") << QByteArray("'limit':{'over':true,'excess':'¥7'}")
                              << QColor(0xDC2626) << "Acima"
                              << "■ Excedente: ¥7" << true;
    }
    void costPanel()
    {
        QFETCH(QByteArray, limit);
        QFETCH(QColor, stripe);
        QFETCH(QString, head);
        QFETCH(QString, note);
        QFETCH(bool, bold);
        QVERIFY(openCosts(costs(limit), "{'fintab':'costs'}"));
        auto *panel = child<DxfBox>(QStringLiteral("dxf-cost-panel"));
        QVERIFY(panel);
        QCOMPARE(*panel->accent(), stripe);
        // An empty expected heading marks the row without a limit. The status and the bar must
        // exist exactly when there is a heading, which lets one comparison serve all rows.
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-ceiling-status")) != nullptr, !head.isEmpty());
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-ceiling-bar")) != nullptr, !head.isEmpty());
        QVERIFY(child<QWidget>(QStringLiteral("dxf-cost-tiles")));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-cost-equation")));
        if (head.isEmpty()) {
            QVERIFY(!child<QWidget>(QStringLiteral("dxf-ceiling-note")));
            return;
        }
        auto *headLine = child<QWidget>(QStringLiteral("dxf-ceiling-head"));
        QCOMPARE(headLine->findChild<KKitLabel *>()->text(), head);
        auto *noteLabel = child<KKitLabel>(QStringLiteral("dxf-ceiling-note"));
        QCOMPARE(noteLabel->text(), note);
        QCOMPARE(noteLabel->font().bold(), bold);
        QCOMPARE(noteLabel->palette().color(QPalette::WindowText),
                 bold ? QColor(0xDC2626) : QColor(0x64748B));
    }

    void ceilingBarIsClipped()
    {
        // The values run past the bar on purpose: a fill of 150 percent, and an excess that starts
        // at 90 and would end at 110. Both must stop at the bar's right edge, or the excess would
        // be painted outside the widget.
        QVERIFY(openCosts(costs("'limit':{'over':true,'fill':150,'mark':90,'over_pct':20}"),
                          "{'fintab':'costs'}"));
        auto *bar = child<DxfCeilingBar>(QStringLiteral("dxf-ceiling-bar"));
        QVERIFY(bar && bar->width() > 0);
        const DxfCeiling::Bar parts = bar->parts();
        QCOMPARE(parts.fillWidth, double(bar->width()));
        QCOMPARE(parts.overFrom + parts.overWidth, double(bar->width()));
        QCOMPARE(bar->height(), DxfCeilingBar::kHeight);
    }

    void costSubArguments_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("sub");
        QTest::newRow("reports") << QByteArray("{'fintab':'costs','costsub':'reports'}") << "costs"
                                 << "reports";
        QTest::newRow("payroll") << QByteArray("{'fintab':'costs','costsub':'payroll'}") << "costs"
                                 << "payroll";
        QTest::newRow("other word") << QByteArray("{'fintab':'costs','costsub':'zzz'}") << "costs"
                                    << "services";
        QTest::newRow("none") << QByteArray("{'fintab':'costs'}") << "costs"
                              << "services";
        // The cost view is taken from the arguments even when another tab opens first, and it
        // waits there until the costs tab is pressed.
        QTest::newRow("overview first")
            << QByteArray("{'fintab':'overview','costsub':'reports'}") << "overview"
            << "reports";
    }
    void costSubArguments()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, tab);
        QFETCH(QString, sub);
        DxFinanceScreen *s = openCosts(costs(), json.constData());
        QVERIFY(s);
        QCOMPARE(s->tab(), tab);
        if (tab != u"costs") {
            QVERIFY(!child<QWidget>(QStringLiteral("dxf-costs")));
            click(QStringLiteral("dxf-tab-costs"));
        }
        QCOMPARE(s->costSub(), sub);
        QVERIFY(child<DxfTabButton>(QStringLiteral("dxf-cost-") + sub)->isSelected());
        QVERIFY(child<QWidget>(QStringLiteral("dxf-sect-") + sub));
        // The switch's badges show also without a count.
        QVERIFY(child<DxfTabButton>(QStringLiteral("dxf-cost-payroll"))->alwaysBadge());
        // The count comes from reports_count in the block, which is 4, and not from the number of
        // rows in the report.
        QCOMPARE(child<DxfTabButton>(QStringLiteral("dxf-cost-reports"))->badge(),
                 QStringLiteral("4"));
    }

    // The page starts with the reports view chosen. The overview's costs tile has to lead to the
    // services all the same, since that is where the monthly costs are listed.
    void monthlyCostsTileShowsServices()
    {
        DxFinanceScreen *s = openCosts(costs(), "{'costsub':'reports'}");
        QVERIFY(s);
        click(QStringLiteral("dxf-kv-costs"));
        QCOMPARE(s->costSub(), QStringLiteral("services"));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-sect-services")));
    }

    void reloadKeepsTheSubViewAndTheToggle()
    {
        DxFinanceScreen *s = openCosts(costs(), "{'fintab':'costs'}");
        QVERIFY(s);
        click(QStringLiteral("dxf-cost-payroll"));
        // Shows the salaries before the reload. Both the chosen view and this switch must be kept
        // by the screen, because the widgets are filled again from the new answer.
        click(QStringLiteral("dxf-payroll-toggle"));
        QVERIFY(s->payrollShown());
        s->reload();
        QVERIFY(
            kWaitFor([&] { return queriesTo(kPath).size() == 2 && !s->loadCycle().isLoading(); }));
        QVERIFY(kSettle());
        QCOMPARE(s->costSub(), QStringLiteral("payroll"));
        QVERIFY(s->payrollShown());
        QCOMPARE(labelText(QStringLiteral("dxf-payroll-gross-0")), QStringLiteral("¥600k"));
    }

    void payrollEmpty_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("links");
        // The links to hours and dossiers appear from 700 pixels on; one pixel less and they are
        // gone, while the title and the switch stay at both widths.
        QTest::newRow("700") << 700 << true;
        QTest::newRow("699") << 699 << false;
    }
    void payrollEmpty()
    {
        QFETCH(int, width);
        QFETCH(bool, links);
        start(QSize(width, 900));
        // The total is sent although nobody is listed. The empty list decides: the message is
        // shown, and neither the figures nor the total line are made.
        QVERIFY(openCosts(costs("'payroll':{'items':[],'allocated':'¥1'}"),
                          "{'fintab':'costs','costsub':'payroll'}"));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-sect-payroll-title")));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-payroll-toggle")));
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-payroll-time")) != nullptr, links);
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-payroll-dossiers")) != nullptr, links);
        QCOMPARE(labelText(QStringLiteral("dxf-payroll-empty")), QStringLiteral("Ninguém"));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-payroll-figures")));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-payroll-total")));
    }

    void payrollAmountsHidden()
    {
        QVERIFY(openCosts(costs(), "{'fintab':'costs','costsub':'payroll'}"));
        // Amounts of single persons are masked when the view opens, whereas the sums of the team
        // stay readable. The mask has six dots whatever the amount, so its length tells nothing.
        const QString hidden = QStringLiteral("••••••");
        QCOMPARE(labelText(QStringLiteral("dxf-payroll-gross-0")), hidden);
        QCOMPARE(labelText(QStringLiteral("dxf-payroll-allocated-1")), hidden);
        QCOMPARE(
            child<KKpiTile>(QStringLiteral("dxf-kv-payroll-allocated"))->stack()->trailing->text,
            QStringLiteral("¥480k"));
        QCOMPARE(labelText(QStringLiteral("dxf-payroll-total-amount")), QStringLiteral("¥480k"));
        // The hidden amounts are nowhere else in the tab either.
        for (const QWidget *w : screen()->findChildren<QWidget *>()) {
            // A tooltip or an accessible name could still give away an amount that the label
            // hides, for instance when elided text puts its full form in a tooltip.
            for (const QString &text : {w->toolTip(), w->accessibleName()}) {
                QVERIFY2(!text.contains(QStringLiteral("¥600k")), qPrintable(w->objectName()));
                QVERIFY2(!text.contains(QStringLiteral("¥144k")), qPrintable(w->objectName()));
            }
        }
        auto *toggle = child<DxfButton>(QStringLiteral("dxf-payroll-toggle"));
        QCOMPARE(toggle->label(), QStringLiteral("Mostrar"));
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Mostrar"));
        toggle->click();
        QCOMPARE(labelText(QStringLiteral("dxf-payroll-gross-0")), QStringLiteral("¥600k"));
        QCOMPARE(labelText(QStringLiteral("dxf-payroll-allocated-1")), QStringLiteral("¥144k"));
        // The button is looked up again by name, so the check holds whether the press changed the
        // old button or made a new one.
        QCOMPARE(child<DxfButton>(QStringLiteral("dxf-payroll-toggle"))->label(),
                 QStringLiteral("Ocultar"));
    }

    void payrollRows()
    {
        start(QSize(699, 900));
        KUrlRecorder urls;
        QVERIFY(openCosts(costs(), "{'fintab':'costs','costsub':'payroll'}"));
        QCOMPARE(child<KChipLabel>(QStringLiteral("dxf-payroll-status-0"))->chipStyle().tone.fg,
                 palette::toneOf(u"ok").fg);
        QCOMPARE(child<KChipLabel>(QStringLiteral("dxf-payroll-status-1"))->chipStyle().tone.fg,
                 palette::toneOf(u"warn").fg);
        // Missing pay data shows twice: the pill has the warning tone and the whole row gets a
        // pale yellow ground.
        QCOMPARE(child<DxfBox>(QStringLiteral("dxf-payroll-row-1"))->fill(), QColor(0xFFFBEB));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-payroll-time")));
        auto *row = child<QWidget>(QStringLiteral("dxf-payroll-row-0"));
        auto *name = child<QWidget>(QStringLiteral("dxf-payroll-name-0"));
        // On a narrow page the name has a line to itself and takes the row's whole width less 28
        // for its sides.
        QCOMPARE(name->width(), row->contentsRect().width() - 28);
        // A dossier without a link does nothing; one with a link opens it.
        click(QStringLiteral("dxf-payroll-dossier-0"));
        QVERIFY(kSettle());
        QVERIFY(urls.urls.isEmpty());
        click(QStringLiteral("dxf-payroll-dossier-1"));
        QVERIFY(kWaitFor([&] { return !urls.urls.isEmpty(); }));
        QCOMPARE(urls.urls.first().toString(), QStringLiteral("https://acme.brisel.test/p2"));
    }

    void servicesFilter()
    {
        DxFinanceScreen *s = openCosts(costs(), "{'fintab':'costs'}");
        QVERIFY(s);
        click(QStringLiteral("dxf-cost-st-planned"));
        // The query has spaces around it and is in capitals, so it must be trimmed and lowered
        // first. "bot" then matches "robot arm" and "chat bot". The service's own search text is
        // not lowered, so "ROBOT node" is left out, and "bot farm" fails on its state.
        s->setServiceQuery(QStringLiteral(" BOT "));
        // "ROBOT node" has the letters only in capitals.
        QCOMPARE(s->visibleServices().size(), 2);
        QCOMPARE(s->visibleServices()[0].name, QStringLiteral("Arm"));
        QCOMPARE(s->visibleServices()[1].name, QStringLiteral("Chat"));
        // Both numbers are those of the rows that pass, 2 here and 3 after clearing the query; the
        // second one is not the total of 5 services.
        QCOMPARE(labelText(QStringLiteral("dxf-cost-visible")), QStringLiteral("2 de 2"));
        QCOMPARE(screen()->findChildren<QWidget *>(QRegularExpression("^dxf-cost-row-")).size(), 2);
        QCOMPARE(child<DxfTabButton>(QStringLiteral("dxf-cost-st-all"))->label(),
                 QStringLiteral("Todos 5"));
        // The counts in the block have no entry for cancelled services, and a missing entry shows
        // as 0.
        QCOMPARE(child<DxfTabButton>(QStringLiteral("dxf-cost-st-cancelled"))->label(),
                 QStringLiteral("Cancelados 0"));
        QVERIFY(child<DxfTabButton>(QStringLiteral("dxf-cost-st-planned"))->isSelected());
        s->setServiceQuery(QString());
        QCOMPARE(labelText(QStringLiteral("dxf-cost-visible")), QStringLiteral("3 de 3"));
    }

    void visibleCountWithoutPlaceholder()
    {
        QVERIFY(
            openCosts(costs(), "{'fintab':'costs'}", {{"labels", "{'visible_count':'linhas'}"}}));
        // A translation without placeholders is shown as it stands. The numbers must neither be
        // added at the end nor cause an error.
        QCOMPARE(labelText(QStringLiteral("dxf-cost-visible")), QStringLiteral("linhas"));
    }

    void nothingPassing()
    {
        DxFinanceScreen *s = openCosts(costs(), "{'fintab':'costs'}");
        QVERIFY(s);
        s->setServiceQuery(QStringLiteral("nothing like this"));
        QCOMPARE(labelText(QStringLiteral("dxf-cost-empty")), QStringLiteral("Nada"));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-cost-table")));
        // A search without hits replaces only the table. The month's figures and the budget
        // describe all services and stay in place.
        QVERIFY(child<QWidget>(QStringLiteral("dxf-month-figures")));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-budget")));
    }

    void queryKeptAcrossSubViews()
    {
        DxFinanceScreen *s = openCosts(costs(), "{'fintab':'costs'}");
        QVERIFY(s);
        auto *field = child<QLineEdit>(QStringLiteral("dxf-cost-search"));
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("vpn"));
        QCOMPARE(s->serviceQuery(), QStringLiteral("vpn"));
        QCOMPARE(s->visibleServices().size(), 1);
        // Typing goes on in the field made anew.
        QCOMPARE(child<QLineEdit>(QStringLiteral("dxf-cost-search"))->text(),
                 QStringLiteral("vpn"));
        // Leaving the view removes the search field, so the query has to live in the screen. On
        // the way back the new field is filled with it, and the list is still filtered to one
        // service.
        click(QStringLiteral("dxf-cost-payroll"));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-cost-search")));
        click(QStringLiteral("dxf-cost-services"));
        QCOMPARE(child<QLineEdit>(QStringLiteral("dxf-cost-search"))->text(),
                 QStringLiteral("vpn"));
        QCOMPARE(s->visibleServices().size(), 1);
    }

    void servicesLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("899") << 899 << false << false;
        // The table needs at least 1230 pixels, so at 900 it is already used but has to scroll; at
        // 1440 it fits.
        QTest::newRow("900") << 900 << true << true;
        QTest::newRow("1440") << 1440 << true << false;
    }
    void servicesLayouts()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        QFETCH(bool, scrolls);
        start(QSize(width, 900));
        QVERIFY(openCosts(costs(), "{'fintab':'costs'}"));
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-cost-table")) != nullptr, table);
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-cost-cards")) != nullptr, !table);
        if (table) {
            auto *scroll = child<DxfSideScroll>(QStringLiteral("dxf-cost-table-scroll"));
            QCOMPARE(scroll->scrolls(), scrolls);
            QVERIFY(child<QWidget>(QStringLiteral("dxf-cost-table"))->width() >= 1230);
        }
    }

    void serviceCells()
    {
        QVERIFY(openCosts(costs(), "{'fintab':'costs'}"));
        const QList<KChipLabel *> pills =
            screen()->findChildren<KChipLabel *>(QStringLiteral("dxf-pay-pill"));
        QCOMPARE(pills.size(), 5);
        // The tones follow the services' order: paid is ok, overdue is bad and pending is warn. An
        // empty state and an unknown one share the neutral tone and the same icon.
        const QStringList tones = {"ok", "", "", "bad", "warn"};
        const QStringList icons = {"check_circle", "event_busy", "event_busy", "warning_amber",
                                   "schedule"};
        for (qsizetype i = 0; i < pills.size(); ++i) {
            QCOMPARE(pills[i]->property("tone").toString(), tones[i]);
            QCOMPARE(pills[i]->property("iconName").toString(), icons[i]);
            QCOMPARE(pills[i]->chipStyle().tone, dxfPayPill(tones[i]).tone);
        }
        const QList<DxfServiceIcon *> marks = screen()->findChildren<DxfServiceIcon *>();
        QCOMPARE(marks.size(), 5);
        const QColor red(0xDC2626);
        const QImage layers = KIcons::named(QStringLiteral("layers"), red).pixmap(16).toImage();
        QVERIFY(marks[0]->icon().pixmap(16).toImage() != layers);
        QCOMPARE(marks[1]->color(), QColor(0x64748B));
        const QColor grey(0x64748B);
        // The second service has an unknown icon and an unreadable colour, which give the layers
        // icon in grey. The third names no icon at all and gets the same shape in whatever colour
        // its mark has.
        QCOMPARE(marks[1]->icon().pixmap(16).toImage(),
                 KIcons::named(QStringLiteral("layers"), grey).pixmap(16).toImage());
        QCOMPARE(marks[2]->icon().pixmap(16).toImage(),
                 KIcons::named(QStringLiteral("layers"), marks[2]->color()).pixmap(16).toImage());
    }

    void budgetBreakdown()
    {
        QVERIFY(openCosts(costs(), "{'fintab':'costs'}"));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-budget-body"))->isVisible());
        click(QStringLiteral("dxf-budget-toggle"));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-budget-body"))->isVisible());
        auto *bar = child<DxfStackBar>(QStringLiteral("dxf-budget-bar"));
        QList<int> weights;
        for (const auto &segment : bar->segments())
            weights << segment.second;
        // A share becomes a whole weight by multiplying by 100, with 1 as the least: 60 gives
        // 6000, while an empty text, 0 and x each give 1. Every category thus keeps a sliver of
        // the bar.
        QCOMPARE(weights, (QList<int>{6000, 4000, 1, 1, 1}));
        // The weights add up to 6000 + 4000 + 3 = 10003, so a bar of that width gives one pixel
        // per unit and the widths can be read off exactly.
        const QList<double> widths = bar->widthsAt(10003);
        QCOMPARE(widths[0], 6000.0);
        QCOMPARE(widths[1], 4000.0);
        QCOMPARE(widths[2], 1.0);
    }

    void servicesButtons()
    {
        KUrlRecorder urls;
        // Leaving can_edit out counts as not being allowed to edit, so the web button is missing,
        // yet links to dossiers still work.
        QVERIFY(openCosts(costs(), "{'fintab':'costs'}", {{"can_edit", ""}}));
        QVERIFY(!child<QWidget>(QStringLiteral("dxf-web-costs")));
        click(QStringLiteral("dxf-month-dossiers"));
        QVERIFY(kWaitFor([&] { return !urls.urls.isEmpty(); }));
        QCOMPARE(urls.urls.first().toString(), QStringLiteral("https://acme.brisel.test/md"));
        // A service dossier without a link does nothing.
        const QList<QWidget *> dossiers =
            screen()->findChildren<QWidget *>(QStringLiteral("dxf-service-dossier"));
        QCOMPARE(dossiers.size(), 2);
        // Only the first and third services have a dossier, so the second button found is the one
        // without a link. The recorded number must stay at 1 after pressing it.
        qobject_cast<QAbstractButton *>(dossiers[1])->click();
        QVERIFY(kSettle());
        QCOMPARE(urls.urls.size(), 1);
    }

    void servicesWebButtonForEditors()
    {
        QVERIFY(openCosts(costs(), "{'fintab':'costs'}"));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-web-costs")));
    }

    void reportsView_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("699") << 699 << false;
        QTest::newRow("700") << 700 << true;
    }
    void reportsView()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        start(QSize(width, 900));
        QVERIFY(openCosts(costs(), "{'fintab':'costs','costsub':'reports'}"));
        auto *status = child<QWidget>(QStringLiteral("dxf-report-status"));
        auto *categories = child<QWidget>(QStringLiteral("dxf-report-categories"));
        QVERIFY(status && categories);
        // Standing beside each other is told by an equal top edge. The widths are equal in both
        // forms: halves of the row when beside, the full row when stacked.
        QCOMPARE(status->y() == categories->y(), beside);
        QCOMPARE(status->width() == categories->width(), true);
        const QList<DxfDot *> dots = status->findChildren<DxfDot *>();
        QCOMPARE(dots.size(), 2);
        QCOMPARE(dots[0]->color(), QColor(0x16A34A));
        // A status the screen does not know, archived here, gets a pale grey dot, and the category
        // with an unreadable colour gets the darker grey below.
        QCOMPARE(dots[1]->color(), QColor(0x94A3B8));
        QCOMPARE(categories->findChildren<DxfDot *>().first()->color(), QColor(0x64748B));
    }

    void reportsEmptyAndLinks()
    {
        KUrlRecorder urls;
        QVERIFY(openCosts(costs("'report':{'status':[],'categories':[]}"),
                          "{'fintab':'costs','costsub':'reports'}"));
        m_env->recordScreens();
        QVERIFY(child<QWidget>(QStringLiteral("dxf-report-status")));
        QVERIFY(child<QWidget>(QStringLiteral("dxf-report-status"))
                    ->findChildren<DxfDot *>()
                    .isEmpty());
        // With no categories the box still stands, and its single label is the heading.
        QCOMPARE(child<QWidget>(QStringLiteral("dxf-report-categories"))
                     ->findChildren<KKitLabel *>()
                     .size(),
                 1);
        // The report block has no link, so this button opens neither an address nor a screen. The
        // header's button beside it works, as it takes its link from head_links.
        click(QStringLiteral("dxf-open-reports"));
        QVERIFY(kSettle());
        QVERIFY(urls.urls.isEmpty());
        QCOMPARE(made(), QString());
        // The header's reports button opens its own link, not this view.
        click(QStringLiteral("dxf-reports"));
        QVERIFY(kSettle());
        QCOMPARE(made(), QStringLiteral("DxV2Screen"));
    }
    /// The figure tiles paint what their own painter painted: short and long figures (scaled
    /// down, then cut), labels cut, with and without a second line, narrow and wide.
    void figureTilesPaintAsTheirOwnPainterDid_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<int>("width");
        QTest::newRow("plain") << QStringLiteral("Recebido") << QStringLiteral("¥1.2M") << QString()
                               << 220;
        QTest::newRow("with a second line")
            << QStringLiteral("Em aberto") << QStringLiteral("¥480k") << QStringLiteral("3 faturas")
            << 260;
        QTest::newRow("figure scaled down")
            << QStringLiteral("Overdue") << QStringLiteral("¥123,456,789")
            << QStringLiteral("12 invoices") << 200;
        // At 150 wide the room is 84 and the figure may take 46.2 of it. This one is still too
        // wide at 10 pixels, so the row covers the cut after the scaling has reached its end.
        QTest::newRow("figure cut at its least size")
            << QStringLiteral("Overdue") << QStringLiteral("¥123,456,789,012,345,678") << QString()
            << 150;
        QTest::newRow("label cut")
            << QStringLiteral("Custos mensais de todos os serviços") << QStringLiteral("¥9")
            << QStringLiteral("período de março") << 171;
        QTest::newRow("japanese") << QStringLiteral("入金済み") << QStringLiteral("¥3,400")
                                  << QStringLiteral("今月") << 333;
    }
    void figureTilesPaintAsTheirOwnPainterDid()
    {
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(QString, sub);
        QFETCH(int, width);
        const QColor color(0x25, 0x63, 0xEB);
        // The tile is made without a parent, so nothing else would delete it; the test owns it
        // through the pointer.
        std::unique_ptr<KKpiTile> tile(area::automation_finance::dxfTile(
            QStringLiteral("savings"), label, value, color, sub, false));
        OldDxfTile old(QStringLiteral("savings"), label, value, color, sub);
        const QSize size(width, tile->sizeHint().height());
        // The height is taken from the tile and used for both painters, so it is checked by
        // itself: 56 for one line and 60 with a second. A wrong hint would otherwise give two
        // pictures that match at the wrong size.
        QCOMPARE(size.height(), 56 + (sub.isEmpty() ? 0 : 4));
        // The images are compared whole, so a shift by one pixel or another shade at an edge
        // fails. Both are painted in the same run with the same fonts, which keeps the result
        // independent of the machine.
        QVERIFY(pictureOf(tile.get(), size) == pictureOf(&old, size));
    }
};

// Makes the program's entry point with a full application object, which widgets need. The class
// with its slots is declared in this source and not in a header, so the generated moc code has to
// be included after it.
QTEST_MAIN(TstDxFinanceScreen)
#include "tst_dx_finance_screen.moc"
