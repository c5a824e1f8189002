/*
 * Gives each wall-screen view a full-window widget that builds it, feeds it and takes it down. A
 * subclass constructor stores its parameters and calls rebuild(), which asks makeInput() for the
 * view's settings, source and callbacks and hands them to dadiTvBuildView. Sources and stores
 * belong to the base screen, which keeps them across rebuilds and frees them after the view; the
 * subclasses hold plain pointers to them. A language change goes through setLang() to
 * langChanged(), where a subclass may let the live view take it in place, and only otherwise to
 * rebuild(). Theme toggles follow the same pattern and then save the choice.
 */
#include "screens/tv_hosts/tv_screens.h"

#include "core/config.h"
#include "core/prefs.h"
#include "foundation/tv_lang.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_factory/tv_factory.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/tv_maps.h"
#include "kits/tv_overlays/tv_overlays.h"
#include "kits/tv_people/tv_people.h"
#include "l10n/s.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/tv_board_chrome.h"
#include "screens/tv_hosts/tv_sources.h"
#include "ui/kit/links.h"
#include "ui/runtime/navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace dadi_tv_screens {

// 40 MiB (40 × 1024 × 1024 bytes), passed as maxBytes with every host object that vaduHost()
// makes.
constexpr qint64 kMaxViewBytes = 41'943'040;

// Light is the default: only the exact text "dark" gives true, and without a preferences instance
// the answer is false.
bool readDark(const QString &key)
{
    return KPrefs::hasInstance() && KPrefs::instance().getString(key) == QLatin1String("dark");
}

// Writes the word that readDark() compares with. Without a preferences instance nothing is saved,
// and the choice lasts only as long as the screen's own m_dark.
void storeDark(const QString &key, bool dark)
{
    if (KPrefs::hasInstance())
        KPrefs::instance().setString(key, dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

// Names under which themes and view stores are kept. kLiveMapUi serves both the live map screen
// and the map inside the production monitor, so a change to it touches both. Renaming a theme key
// makes readDark() miss the choice saved under the old one.
const QString kLiveMapTheme = QStringLiteral("dadi.tlm.theme");
const QString kPeopleTheme = QStringLiteral("dadi.tv_theme");
const QString kLiveMapUi = QStringLiteral("dadi.tlm.ui");
const QString kZftUi = QStringLiteral("dadi.zft.ui");
const QString kFactoryV3Procs = QStringLiteral("dadi.factory_v3_tv.procs");

} // namespace dadi_tv_screens

namespace dts = dadi_tv_screens;

// ---- the common screen

DadiTvScreen::DadiTvScreen(const QString &className, QWidget *parent)
    : QWidget(parent), m_lang(KTvLang::initial()), m_layout(new QVBoxLayout(this))
{
    setObjectName(className);
    // The screen must accept focus itself, or showEvent() could not give it the keyboard and
    // Escape would not arrive here.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // No margins, so the view covers the window edge to edge.
    m_layout->setContentsMargins(0, 0, 0, 0);
}

// The order is the point. Left to Qt, the view would be deleted as a child in the QWidget
// destructor, which runs after the members of this class, m_owned among them, are destroyed; the
// view would then hold pointers to freed sources.
DadiTvScreen::~DadiTvScreen()
{
    // The view first: it calls its source until it goes.
    delete m_view;
    m_owned.clear();
}

// Picking the current language again does nothing. When langChanged() returns false the view has
// taken the language itself, and viewInput() still shows the language it was built with.
void DadiTvScreen::setLang(const QString &code)
{
    if (code == m_lang)
        return;
    // Stored before langChanged() is asked, because the overrides and makeInput() read the new
    // code through lang().
    m_lang = code;
    if (langChanged())
        rebuild();
}

// Pops only when this screen is the top page or sits inside it. A late close from a view whose
// screen is covered by another page therefore does nothing, rather than removing the page on top.
void DadiTvScreen::leave()
{
    KNavigator *navigator = KNavigator::of(this);
    QWidget *top = navigator ? navigator->top() : nullptr;
    if (navigator && navigator->depth() > 1 && top && (top == this || top->isAncestorOf(this)))
        navigator->pop();
}

// Example: "/system/files/a.pdf" loses its first 7 characters and becomes "/files/a.pdf", the loop
// makes it "files/a.pdf", and the result is the base URL plus "/files/a.pdf". An empty link gives
// the base URL and a slash.
QString DadiTvScreen::absLink(const QString &link)
{
    if (link.startsWith(QLatin1String("http")))
        return link;
    QString path = link;
    if (path.startsWith(QLatin1String("/system/")))
        path = path.mid(7);
    // A loop, so that "//a" and "/a" end the same and exactly one slash is put between base URL
    // and path.
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return KConfig::baseUrl() + QLatin1Char('/') + path;
}

void DadiTvScreen::openLink(const QString &link)
{
    kOpenWeb(absLink(link));
}

// The callbacks hold a guarded pointer, so a call that comes after the screen is destroyed has no
// effect. An opener that was not asked for stays as VaduHost sets it up; both openers, when set,
// lead to openLink().
VaduHost DadiTvScreen::vaduHost(bool openUrl, bool openViewer)
{
    VaduHost host;
    host.baseUrl = KConfig::baseUrl();
    QPointer<DadiTvScreen> self(this);
    host.close = [self] {
        if (self)
            self->leave();
    };
    host.onLang = [self](const QString &code) {
        if (self)
            self->setLang(code);
    };
    if (openUrl)
        host.openUrl = &DadiTvScreen::openLink;
    if (openViewer)
        host.openViewer = &DadiTvScreen::openLink;
    host.maxBytes = dts::kMaxViewBytes;
    return host;
}

// Called from the subclass constructors and not from the base one, where makeInput() is still pure
// virtual. The input is made first and kept in m_input; the old view is then retired and the new
// one built over the same sources.
void DadiTvScreen::rebuild()
{
    m_input = makeInput();
    if (m_view) {
        // Asked from the old view's own control (its language button): it goes on the next
        // turn, once that handler has returned.
        m_layout->removeWidget(m_view);
        // Hidden at once, since the deferred delete leaves the old widget a child of the screen
        // for a while and it would otherwise show beside the new view.
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = dadiTvBuildView(m_input, this);
    // A V2 view's frame ("tv-v2") takes the remote's keys: the screen's focus goes to it, so
    // the first Down needs no click (Escape still comes up to the screen).
    setFocusProxy(m_view ? m_view->findChild<QWidget *>(QStringLiteral("tv-v2")) : nullptr);
    m_layout->addWidget(m_view);
    // On a rebuild the screen is usually visible already, and Qt shows children along with their
    // parent only at the parent's own show.
    m_view->show();
}

void DadiTvScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A view whose frame took the focus for the remote keeps it; else the screen takes it.
    const QWidget *inner = focusWidget();
    // focusWidget() names the descendant that last asked for focus, even while the window is not
    // active, so a choice made during the build is respected here.
    if (inner && inner != this && isAncestorOf(inner))
        return;
    // With a focus proxy set by rebuild(), this call lands on the view's frame instead of the
    // screen.
    setFocus(Qt::OtherFocusReason);
}

// Escape is accepted before leaving, so it does not travel on to a parent that might act on it a
// second time. Other keys go to the QWidget default, which lets them pass up.
void DadiTvScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- sales and design

SalesDesignTvScreen::SalesDesignTvScreen(QWidget *parent)
    : DadiTvScreen(QStringLiteral("SalesDesignTvScreen"), parent),
      m_source(own(std::make_unique<DadiVaduSource>()))
{
    // The source already exists here, made in the initializer list, so makeInput() can use it
    // without a check.
    rebuild();
}

DadiTvViewInput SalesDesignTvScreen::makeInput()
{
    DadiTvViewInput input;
    input.view = DadiTvView::SalesDesign;
    input.lang = lang();
    input.host = vaduHost(true, true);
    input.vadu = m_source;
    return input;
}

// The return value is the reverse of the helper's: true from vaduSalesDesignRelang means the board
// took the language, so no rebuild is wanted.
bool SalesDesignTvScreen::langChanged()
{
    // The board keeps its state and reloads its page in the new language.
    if (vaduSalesDesignRelang(view(), lang()))
        return false;
    return true;
}

// ---- V2 boards

bool DadiTvV2Shell::langChanged()
{
    // vaduV2Relang returns true when the shown view took the language; only a view that did not is
    // built again.
    return !vaduV2Relang(view(), lang());
}

// `procs` is kept for V3 alone and dropped for the other two boards. The constructor does not
// build the view; each final class calls rebuild() itself.
DadiTvV2Shell::DadiTvV2Shell(const QString &className, bool isOps, bool isV3, QString procs,
                             QWidget *parent)
    : DadiTvScreen(className, parent), m_isOps(isOps), m_isV3(isV3),
      m_procs(isV3 ? std::move(procs) : QString())
{
    // Made once, outside makeInput(), so a rebuilt V3 view gets the same store as the one before
    // it.
    if (m_isV3)
        m_store = own(std::make_unique<DadiTvStore>(dts::kFactoryV3Procs));
}

// The source is made on the first call and reused later, so a rebuild does not lose its
// connections. V3 is tested before operations, for the page address here and for the view kind
// below.
DadiTvViewInput DadiTvV2Shell::makeInput()
{
    if (!m_source) {
        const QString url = m_isV3    ? area::tv_hosts::endpoints::kFactoryV3Page.url()
                            : m_isOps ? area::tv_hosts::endpoints::kOperationsV2Page.url()
                                      : area::tv_hosts::endpoints::kFactoryV2Page.url();
        m_source = own(std::make_unique<DadiV2Source>(url, m_procs));
    }
    DadiTvViewInput input;
    input.lang = lang();
    input.host = vaduHost(true, true);
    input.v2 = m_source;
    if (m_isV3) {
        input.view = DadiTvView::FactoryV3;
        input.args["procs"] = kjson::jstr(m_procs);
        input.stores = {{QStringLiteral("store"), m_store}};
        // Captures nothing, so it does not depend on the screen's lifetime. An empty optional is
        // passed on as well, not filtered out.
        input.reportColumns = [](const std::optional<QStringList> &columns) {
            if (VudProcessColumns::hasInstance())
                VudProcessColumns::instance().set(columns);
        };
    } else {
        input.view = m_isOps ? DadiTvView::OpsV2 : DadiTvView::FactoryV2;
    }
    return input;
}

// The two flags are isOps and isV3. The empty `procs` makes the source leave that parameter out of
// its page request.
OpsV2TvScreen::OpsV2TvScreen(QWidget *parent)
    : DadiTvV2Shell(QStringLiteral("OpsV2TvScreen"), true, false, {}, parent)
{
    rebuild();
}

// With both flags off the shell falls through to the factory V2 page and view.
FactoryV2TvScreen::FactoryV2TvScreen(QWidget *parent)
    : DadiTvV2Shell(QStringLiteral("FactoryV2TvScreen"), false, false, {}, parent)
{
    rebuild();
}

// `procs` reaches two places through the shell: the source's page request and the view's "procs"
// argument.
FactoryV3TvScreen::FactoryV3TvScreen(QString procs, QWidget *parent)
    : DadiTvV2Shell(QStringLiteral("FactoryV3TvScreen"), false, true, std::move(procs), parent)
{
    rebuild();
}

// ---- people boards

PeopleV2TvScreen::PeopleV2TvScreen(QString key, QWidget *parent)
    : DadiTvScreen(QStringLiteral("PeopleV2TvScreen"), parent), m_key(std::move(key)),
      m_dark(dts::readDark(dts::kPeopleTheme))
{
    rebuild();
}

// The flag is flipped first because a rebuild reads it in makeInput(). A rebuild started from the
// old view's own button is possible since rebuild() defers that view's deletion.
void PeopleV2TvScreen::toggleTheme()
{
    m_dark = !m_dark;
    // The board takes the flag itself; a placeholder view is built again.
    if (!vaduPeopleV2SetDark(view(), m_dark))
        rebuild();
    dts::storeDark(dts::kPeopleTheme, m_dark);
}

bool PeopleV2TvScreen::langChanged()
{
    // The board keeps its state and reloads its page in the new language.
    return !vaduV2Relang(view(), lang());
}

// The source depends only on the key, so one object serves every rebuild. The theme travels as an
// argument of the view, and the host gets a link opener but no viewer opener.
DadiTvViewInput PeopleV2TvScreen::makeInput()
{
    if (!m_source)
        m_source = own(std::make_unique<DadiPeopleSource>(m_key));
    DadiTvViewInput input;
    input.view = DadiTvView::PeopleV2;
    input.lang = lang();
    input.host = vaduHost(true, false);
    input.v2 = m_source;
    input.args["key"] = kjson::jstr(m_key);
    input.args["dark"] = m_dark;
    QPointer<PeopleV2TvScreen> self(this);
    input.toggleTheme = [self] {
        if (self)
            self->toggleTheme();
    };
    return input;
}

// ---- live map

LiveMapTvScreen::LiveMapTvScreen(QString company, QString center, QString zoom, QWidget *parent)
    : DadiTvScreen(QStringLiteral("LiveMapTvScreen"), parent), m_company(std::move(company)),
      m_center(std::move(center)), m_zoom(std::move(zoom)),
      m_dark(dts::readDark(dts::kLiveMapTheme)),
      m_store(own(std::make_unique<DadiTvStore>(dts::kLiveMapUi)))
{
    rebuild();
}

// The view is updated with language and theme together, so the current language must be passed
// again even though only the palette changes.
void LiveMapTvScreen::toggleTheme()
{
    m_dark = !m_dark;
    // The view keeps its state (searches, pages, cursor) and takes the other palette.
    if (!vaduLiveMapUpdate(view(), lang(), m_dark))
        rebuild();
    dts::storeDark(dts::kLiveMapTheme, m_dark);
}

bool LiveMapTvScreen::langChanged()
{
    // The view keeps its state and reloads its page in the new language.
    return !vaduLiveMapUpdate(view(), lang(), m_dark);
}

// Center and zoom go to the source when it is first made, while the company is handed to the view
// as an argument. The host gets neither link opener.
DadiTvViewInput LiveMapTvScreen::makeInput()
{
    if (!m_source)
        m_source = own(std::make_unique<DadiLiveMapSource>(m_center, m_zoom));
    DadiTvViewInput input;
    input.view = DadiTvView::LiveMap;
    input.lang = lang();
    input.host = vaduHost(false, false);
    input.liveMap = m_source;
    input.args["embedded"] = false;
    input.args["dark"] = m_dark;
    input.args["company"] = kjson::jstr(m_company);
    input.stores = {{QStringLiteral("store"), m_store}};
    QPointer<LiveMapTvScreen> self(this);
    input.toggleTheme = [self] {
        if (self)
            self->toggleTheme();
    };
    return input;
}

// ---- TV boards

TvBoardTvScreen::TvBoardTvScreen(QString key, QWidget *parent)
    : DadiTvScreen(QStringLiteral("TvBoardTvScreen"), parent), m_key(std::move(key)),
      m_source(own(std::make_unique<DadiBoardSource>())), m_chrome(new DadiTvBoardChrome(this))
{
    // makeInput() configures the chrome, so the chrome has to exist before this call; the
    // initializer list sees to that.
    rebuild();
    // Pointer events go to the board's inner widgets, not to the screen, so they are watched at
    // the application. Qt drops the filter when the screen is destroyed.
    qApp->installEventFilter(this);
    m_chrome->wake();
}

// Only "tl" is mapped, to "en"; lang() itself stays "tl", and that is what the picker receives as
// the current language.
QString TvBoardTvScreen::boardLang() const
{
    return lang() == QLatin1String("tl") ? QStringLiteral("en") : lang();
}

// Runs at each build and configures the chrome anew, so its labels follow a language change. This
// class keeps the default langChanged(), which means each new language builds the board again.
DadiTvViewInput TvBoardTvScreen::makeInput()
{
    // The chrome speaks the board's language (Tagalog boards and chrome are English).
    const QString texts = boardLang();
    DadiTvViewInput input;
    input.view = DadiTvView::TvBoard;
    input.lang = texts;
    input.boardHost.baseUrl = KConfig::baseUrl();
    input.board = m_source;
    input.args["key"] = kjson::jstr(m_key);
    input.args["loading"] = kjson::jstr(S::tIn(texts, QStringLiteral("dadi18_tv_loading")));
    input.args["offline"] = kjson::jstr(S::tIn(texts, QStringLiteral("dadi18_tv_offline")));
    QPointer<TvBoardTvScreen> self(this);
    m_chrome->configure(
        lang(), S::tIn(texts, QStringLiteral("dadi18_tv_back")),
        [self] {
            if (self)
                self->leave();
        },
        [self](const QString &code) {
            // After the picker's own call: the rebuild gives the picker new settings.
            QMetaObject::invokeMethod(
                self,
                [self, code] {
                    // Tested on the later turn, because the screen may have gone or the language
                    // may have been set since the pick. Choosing the current language ends here,
                    // without waking the chrome.
                    if (!self || code == self->lang())
                        return;
                    self->setLang(code);
                    self->m_chrome->wake();
                },
                Qt::QueuedConnection);
        });
    return input;
}

// Sees the events of the whole application, so the cheap type test comes first. Objects that are
// not widgets and widgets outside this screen are passed over, and events are only observed, not
// consumed.
bool TvBoardTvScreen::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
        type == QEvent::HoverMove) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == this || isAncestorOf(widget)))
            m_chrome->wake();
    }
    return QWidget::eventFilter(watched, event);
}

// The chrome is placed by hand, 10 pixels from the left and 30 above the bottom edge: in a window
// 1080 high, a chrome 60 high goes to y = 1080 - 30 - 60 = 990. Its size is settled first because
// the position uses its height, and it is raised to lie over the view.
void TvBoardTvScreen::resizeEvent(QResizeEvent *event)
{
    DadiTvScreen::resizeEvent(event);
    m_chrome->adjustSize();
    m_chrome->move(10, height() - 30 - m_chrome->height());
    m_chrome->raise();
}

// ---- production monitor

ZvrFenloTvScreen::ZvrFenloTvScreen(QList<std::pair<QString, QString>> params, QWidget *parent)
    : DadiTvScreen(QStringLiteral("ZvrFenloTvScreen"), parent), m_params(std::move(params)),
      m_mapSource(own(std::make_unique<DadiLiveMapSource>(QString(), QString()))),
      m_mapStore(own(std::make_unique<DadiTvStore>(dts::kLiveMapUi))),
      m_store(own(std::make_unique<DadiTvStore>(dts::kZftUi)))
{
    // The map source was made with empty center and zoom, which it leaves out of its requests.
    rebuild();
}

// The parameters are copied into the source at the first build but stay in m_params too, since
// each build passes them to the view again.
DadiTvViewInput ZvrFenloTvScreen::makeInput()
{
    if (!m_source)
        m_source = own(std::make_unique<DadiZftSource>(m_params));
    DadiTvViewInput input;
    input.view = DadiTvView::ZvrFenlo;
    input.lang = lang();
    input.host = vaduHost(true, false);
    input.v2 = m_source;
    input.liveMap = m_mapSource;
    // The pairs become an object here, so when a name occurs twice its later value replaces the
    // earlier one.
    kjson::Object params;
    for (const auto &[name, value] : m_params)
        params[kjson::jstr(name)] = kjson::jstr(value);
    input.args["params"] = std::move(params);
    input.stores = {{QStringLiteral("liveMapStore"), m_mapStore},
                    {QStringLiteral("store"), m_store}};
    return input;
}

bool ZvrFenloTvScreen::langChanged()
{
    return !vaduV2Relang(view(), lang());
}

// ---- staff location map

TeamMapTvScreen::TeamMapTvScreen(QString dept, QWidget *parent)
    : DadiTvScreen(QStringLiteral("TeamMapTvScreen"), parent), m_dept(std::move(dept)),
      m_source(own(std::make_unique<DadiTeamMapSource>()))
{
    rebuild();
}

// The department goes only to the view as an argument; the source is made without it and asks for
// the page without it.
DadiTvViewInput TeamMapTvScreen::makeInput()
{
    DadiTvViewInput input;
    input.view = DadiTvView::TeamMap;
    input.lang = lang();
    input.host = vaduHost(true, false);
    input.teamMap = m_source;
    input.args["dept"] = kjson::jstr(m_dept);
    return input;
}

// ---- AI views

AiScreenTvScreen::AiScreenTvScreen(QString screen, QWidget *parent)
    : AiScreenTvScreen(std::move(screen), QString(), parent)
{
}

AiScreenTvScreen::AiScreenTvScreen(QString screen, const QString &look, QWidget *parent)
    : DadiTvScreen(QStringLiteral("AiScreenTvScreen"), parent), m_screen(std::move(screen)),
      m_source(own(std::make_unique<DadiAiSource>()))
{
    rebuild();
    // Applied to the view just built and not stored, so a view rebuilt for another language starts
    // without it. An empty look, as the shorter constructor passes, is skipped.
    if (!look.isEmpty())
        (void)vaduAiLook(view(), look);
}

// The fallback has to agree with makeInput(), which also treats an unknown name as the office.
QString AiScreenTvScreen::keyOf(const QString &screen)
{
    if (screen == u"galaxy")
        return QStringLiteral("vuridud_galaxy");
    if (screen == u"graph")
        return QStringLiteral("vuridud");
    if (screen == u"opsmap")
        return QStringLiteral("ai-operating-map");
    return QStringLiteral("dadi_ai_office_v2");
}

DadiTvViewInput AiScreenTvScreen::makeInput()
{
    DadiTvViewInput input;
    input.view = m_screen == u"galaxy"   ? DadiTvView::AiGalaxy
                 : m_screen == u"graph"  ? DadiTvView::AiGraph
                 : m_screen == u"opsmap" ? DadiTvView::AiOpsMap
                                         : DadiTvView::AiOffice;
    input.lang = lang();
    input.host = vaduHost(false, false);
    input.ai = m_source;
    // These arguments are set for the office alone, including the case where an unknown screen
    // name fell back to it.
    if (input.view == DadiTvView::AiOffice) {
        input.args["extended"] = false;
        input.args["flagA"] = false;
        input.args["flagB"] = true;
    }
    return input;
}
