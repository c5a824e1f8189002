/*
 * Shared building blocks for the office workflow screens: API requests, failure texts, a confirm
 * dialog, and the hero, card, body and image widgets. DadiNextApi turns a short endpoint name into
 * an address and adds the session language to the query; a failure becomes readable text through
 * one of two functions here. WorkflowBody has no layout of its own: geometryAt computes where its
 * column and optional side go, heightForWidth reports that height to the parent and place applies
 * the same result, so the two agree for a given width. WorkflowImage shows a picture only when its
 * address resolves to the server of KConfig::baseUrl().
 */
#include "screens/office_workflows/office_workflows.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "l10n/failure_text.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/image/image.h"
#include "ui/kit/confirm.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace workflow_common {

constexpr int kBodyPadding = KTheme::kSpaceL;
constexpr int kHeroRadius = 18;
constexpr int kCardPadding = 16;

} // namespace workflow_common

namespace wfc = workflow_common;

// ---- DadiNextApi

QString DadiNextApi::urlOf(const QString &endpoint)
{
    // The endpoint is a bare name that goes in unescaped: "tickets" gives the base address
    // followed by "/api/mobile/v1/tickets.php".
    return KConfig::baseUrl() + QStringLiteral("/api/mobile/v1/") + endpoint +
           QStringLiteral(".php");
}

// Endpoint and query are taken by value because a coroutine may go on after the caller's own
// variables are gone. The session language replaces a "dadi_lang" the caller may have put in the
// query.
QCoro::Task<kjson::Object> DadiNextApi::get(QString endpoint, kjson::Object query)
{
    query["dadi_lang"] = kjson::jstr(workflow::sessionLang());
    QCoro::Task<kjson::Object> request = KApi::instance().get(urlOf(endpoint), std::move(query));
    kjson::Object answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<kjson::Object> DadiNextApi::post(QString endpoint, kjson::Object body)
{
    // The language travels in the query here too, as in get, so the body holds just what the
    // caller passed.
    kjson::Object query;
    query["dadi_lang"] = kjson::jstr(workflow::sessionLang());
    QCoro::Task<kjson::Object> request =
        KApi::instance().post(urlOf(endpoint), kjson::Value(std::move(body)), std::move(query));
    kjson::Object answer = co_await std::move(request);
    co_return answer;
}

// ---- failures and confirmation

QString workflowLoadFailureText(std::exception_ptr error)
{
    // The pointer must not be null: std::rethrow_exception requires an exception, and unlike
    // workflowErrorText this function does not test for one. An API error gives its own toString()
    // text rather than the kFailureText wording.
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &apiError) {
        return apiError.toString();
    } catch (const std::exception &other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        // Something thrown that is neither an API error nor a std::exception carries no text to
        // read, so the result is empty.
        return {};
    }
}

QString workflowErrorText(std::exception_ptr error)
{
    // Null means that nothing failed. It has to be caught here, since rethrowing a null pointer is
    // undefined.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &apiError) {
        // Handlers are tried in order, so an API error gets its kFailureText wording before the
        // general std::exception branch is considered.
        return kFailureText(apiError);
    } catch (const std::exception &other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return {};
    }
}

void workflowError(QWidget *context, const QString &text)
{
    // Without a widget there is nowhere to show the message, so it is dropped. Callers may
    // therefore pass a context that has become null.
    if (!context)
        return;
    KSnackBar::show(context, text, KSnackTone::Neutral);
}

void workflowError(QWidget *context, std::exception_ptr error)
{
    workflowError(context, workflowErrorText(error));
}

QCoro::Task<bool> workflowConfirm(QWidget *context, QString confirmLabel, QString message,
                                  QString title)
{
    // This is a plain function, not a coroutine: it fills in the request and hands back the task
    // of kConfirmAsk, whose bool is the answer. The arguments are moved, so they are empty from
    // here on.
    KConfirmAsk ask;
    ask.title = std::move(title);
    ask.message = std::move(message);
    ask.confirmLabel = std::move(confirmLabel);
    ask.cancelLabel = workflow::wt(QStringLiteral("Cancelar"), QStringLiteral("キャンセル"),
                                   QStringLiteral("Cancel"), QStringLiteral("Kanselahin"));
    KConfirmLook &look = ask.look;
    look.dialogName = QStringLiteral("workflow-confirm-dialog");
    look.scrimName.clear();
    look.contentName = QStringLiteral("workflow-confirm");
    look.titleName = QStringLiteral("workflow-confirm-title");
    look.messageName = QStringLiteral("workflow-confirm-message");
    look.scrollName.clear();
    look.cancelName = QStringLiteral("workflow-confirm-cancel");
    look.okName = QStringLiteral("workflow-confirm-ok");
    look.spacing = KTheme::kSpaceM;
    look.titleSize = 19;
    look.keepEmptyTitle = true;
    look.messageSelectable = false;
    look.buttonSpacing = -1;
    look.cancelHeight = 0;
    // The workflows' confirm button is the style's own.
    look.okButton = [](const QString &label, const QColor &) { return new QPushButton(label); };
    return kConfirmAsk(context, std::move(ask));
}

// ---- WorkflowHero

WorkflowHero::WorkflowHero(const QString &title, const QString &subtitle, QList<QWidget *> actions,
                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("workflow-hero"));
    // Like the cards: as high as the wrapped title needs at the width it gets.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask for a height that depends on the width, and
    // a title wrapped onto more lines would be cut.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(KTheme::kSpaceXs + 2);
    KKitLabel *heading = kKitText(title, office_workflows_type::kWorkflowHeroHeadingExtraBoldPx,
                                  QFont::ExtraBold, KTone::kWhite);
    heading->setObjectName(QStringLiteral("workflow-hero-title"));
    column->addWidget(heading);
    // An empty subtitle adds no label at all, because even an empty one would take a line's height
    // and the column's spacing.
    if (!subtitle.isEmpty()) {
        KKitLabel *second = kKitText(subtitle, office_workflows_type::kWorkflowHeroSecondNormalPx,
                                     QFont::Normal, KTone::kSlate300);
        second->setObjectName(QStringLiteral("workflow-hero-subtitle"));
        column->addWidget(second);
    }
    if (!actions.isEmpty()) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("workflow-hero-actions"));
        auto *flow = new KFlowLayout(row, KTheme::kSpaceS, KTheme::kSpaceS);
        // The top margin comes on top of the column's own spacing and sets the buttons further off
        // from the text.
        flow->setContentsMargins(0, KTheme::kSpaceS, 0, 0);
        for (QWidget *action : actions)
            flow->addWidget(action);
        column->addWidget(row);
    }
}

void WorkflowHero::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs along the top edge, so the colour changes from left to right only. In a
    // hero 400 wide it goes from x = 0 to x = 399.
    QLinearGradient fill(rect().topLeft(), rect().topRight());
    fill.setColorAt(0, KTone::kNavy950);
    fill.setColorAt(1, KTone::kNavyBlue);
    QPainterPath shape;
    // Only the rounded shape is filled. The corners outside it are left unpainted and show what
    // lies behind the hero.
    shape.addRoundedRect(QRectF(rect()), wfc::kHeroRadius, wfc::kHeroRadius);
    painter.fillPath(shape, fill);
}

// ---- WorkflowCard

WorkflowCard::WorkflowCard(QWidget *child, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("workflow-card"));
    setProperty("kRole", QStringLiteral("card"));
    // As high as its content at the width it gets: a Maximum policy would cap it at the height
    // of its size hint, which is measured at another width, and wrapped rows would be cut.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The layout is kept in a member, so the column stays reachable after construction. A null
    // child leaves a card that is just its padding, 16 + 16 = 32 high.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(wfc::kCardPadding, wfc::kCardPadding, wfc::kCardPadding,
                                 wfc::kCardPadding);
    m_column->setSpacing(KTheme::kSpaceS);
    if (child)
        m_column->addWidget(child);
}

// ---- WorkflowBody

WorkflowBody::WorkflowBody(QWidget *parent)
    : QWidget(parent), m_column(new QWidget(this)), m_columnLayout(new QVBoxLayout(m_column))
{
    // The margins of the inner column are zero because geometryAt already puts the padding around
    // it; margins here would count twice.
    setObjectName(QStringLiteral("workflow-body"));
    m_column->setObjectName(QStringLiteral("workflow-body-column"));
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(KTheme::kSpaceM);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WorkflowBody::addChild(QWidget *child)
{
    m_columnLayout->addWidget(child);
    // The parent is told that the height may have changed, and the column is placed at once for
    // the width the body has now.
    updateGeometry();
    place();
}

void WorkflowBody::setSide(QWidget *side)
{
    // The old side goes once control is back in the event loop, so this may be called from one of
    // its own signals. The new side must be another widget than the current one, which is deleted;
    // null just removes it.
    if (m_side)
        m_side->deleteLater();
    m_side = side;
    if (side) {
        side->setParent(this);
        // setParent hides a widget, so it has to be shown again explicitly.
        side->show();
    }
    updateGeometry();
    place();
}

// Computes the layout for a width without moving anything, which lets a parent try several widths.
// With a padding of 16 and a kMaxWidth of 1000, say, a width of 1200 gives inner = min(1168, 1000)
// = 1000 and left = 100, so the content is centred. At a width of 20, inner is 0 and left stays
// 16.
WorkflowBody::Geometry WorkflowBody::geometryAt(int width) const
{
    Geometry g;
    const int inner = std::max(0, std::min(width - 2 * wfc::kBodyPadding, kMaxWidth));
    const int left = std::max(wfc::kBodyPadding, (width - inner) / 2);
    const int top = wfc::kBodyPadding;
    // The test uses the whole width, not the inner one, and must stay the same as in sideBeside.
    const bool beside = m_side && width >= kSideFrom;
    if (beside) {
        const int columnWidth = std::max(0, inner - kGap - kSideWidth);
        // A column with wrapping content is measured at the width it will really get; otherwise
        // the plain size hint is enough.
        const int columnHeight = m_columnLayout->hasHeightForWidth()
                                     ? m_columnLayout->totalHeightForWidth(columnWidth)
                                     : m_columnLayout->totalSizeHint().height();
        const int sideHeight = m_side->hasHeightForWidth() ? m_side->heightForWidth(kSideWidth)
                                                           : m_side->sizeHint().height();
        g.column = QRect(left, top, columnWidth, columnHeight);
        g.side = QRect(left + columnWidth + kGap, top, kSideWidth, sideHeight);
        // Side by side, the taller of the two decides the height.
        g.height = top + std::max(columnHeight, sideHeight) + wfc::kBodyPadding;
        return g;
    }
    const int columnHeight = m_columnLayout->hasHeightForWidth()
                                 ? m_columnLayout->totalHeightForWidth(inner)
                                 : m_columnLayout->totalSizeHint().height();
    g.column = QRect(left, top, inner, columnHeight);
    int bottom = top + columnHeight;
    if (m_side) {
        const int sideHeight = m_side->hasHeightForWidth() ? m_side->heightForWidth(inner)
                                                           : m_side->sizeHint().height();
        g.side = QRect(left, bottom + KTheme::kSpaceM, inner, sideHeight);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height: a
        // side at 100 with height 50 has bottom 149, and the content ends at 150.
        bottom = g.side.bottom() + 1;
    }
    g.height = bottom + wfc::kBodyPadding;
    return g;
}

bool WorkflowBody::sideBeside() const
{
    return m_side && width() >= kSideFrom;
}

int WorkflowBody::heightForWidth(int width) const
{
    return geometryAt(width).height;
}

QSize WorkflowBody::sizeHint() const
{
    // A size hint has no width to go by, so the height is measured at this sample width. The real
    // one comes from heightForWidth.
    const int width = 420;
    return QSize(width, heightForWidth(width));
}

QSize WorkflowBody::minimumSizeHint() const
{
    // Zero lets a parent make the body narrower than its content's own minimum.
    return QSize(0, 0);
}

void WorkflowBody::place()
{
    const Geometry g = geometryAt(width());
    m_column->setGeometry(g.column);
    if (m_side)
        m_side->setGeometry(g.side);
}

void WorkflowBody::resizeEvent(QResizeEvent *event)
{
    // Besides a resize, place also runs after a child is added, the side is changed or a child
    // asks for a new layout.
    QWidget::resizeEvent(event);
    place();
}

bool WorkflowBody::event(QEvent *event)
{
    // A child's size changed (a card grew): lay out again and tell the scroll area.
    if (event->type() == QEvent::LayoutRequest) {
        // Having no layout, the body must answer the request itself, or a grown child would keep
        // its old rectangle.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

// ---- WorkflowImage

QString WorkflowImage::resolve(const QString &url, const QString &base)
{
    // The slash makes the last path part of the base count as a folder. With a base path of
    // "/app", "img/a.png" becomes "/app/img/a.png"; without it "app" would be replaced and give
    // "/img/a.png".
    const QUrl baseUrl(base + QStringLiteral("/"));
    const QUrl resolved = baseUrl.resolved(QUrl(url.trimmed()));
    // Scheme, host and port must all match, since the constructor sends credential headers to this
    // address. A port left out counts as 443, so an explicit ":443" is the same server.
    if (!resolved.isValid() || resolved.scheme() != u"https" ||
        resolved.host().compare(baseUrl.host(), Qt::CaseInsensitive) != 0 ||
        resolved.port(443) != baseUrl.port(443))
        return {};
    return resolved.toString();
}

WorkflowImage::WorkflowImage(const QString &url, int height, QWidget *parent)
    : QWidget(parent),
      m_resolved(url.trimmed().isEmpty() ? QString() : resolve(url, KConfig::baseUrl()))
{
    setObjectName(QStringLiteral("workflow-image"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (m_resolved.isEmpty()) {
        // A blank or refused address leaves a widget that takes up no room. A blank one never
        // reaches resolve, where it would resolve to the base address itself.
        setFixedSize(0, 0);
        return;
    }
    KImage::Options options;
    options.url = m_resolved;
    options.height = height;
    options.fit = KImage::Fit::Contain;
    options.direct = true;
    options.resize = true;
    options.background = KRole::kSurfaceMuted;
    // The headers are asked for the resolved address, the very one that is loaded.
    for (const auto &[name, value] : KConfig::credentialHeaders(QUrl(m_resolved)))
        options.headers.append({QString::fromLatin1(name), QString::fromLatin1(value)});
    auto *fallback = new QWidget;
    // The fallback is an empty widget without height, so it adds no picture or text of its own.
    fallback->setFixedHeight(0);
    options.fallback = fallback;
    auto *image = new KImage(std::move(options));
    image->setObjectName(QStringLiteral("workflow-image-view"));
    image->setFixedHeight(height);
    row->addWidget(image, 0, Qt::AlignLeft);
    // The stretch takes the rest of the row, which keeps the picture at the left.
    row->addStretch(1);
}
