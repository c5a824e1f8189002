/*
 * Gives the tests their shared footing: fixture and sample data, event-loop waits, a walk over the
 * accessibility tree, and ways to read or count HTTP answers. Settling combines three parts:
 * kDrainEvents runs queued work, kOpenRequests counts unfinished replies of the shared transport,
 * and kWaitFor spins until that count is low enough. They repeat because handling one answer may
 * start another request. These helpers run the event loop of the calling thread, so slots and
 * timers of the code under test fire inside them.
 */
#include "test_support.h"

#include "shell/services.h"

#include "area_menus.h"
#include "core/http_transport.h"
#include "local_http_server.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>

QByteArray kFixture(const QString &relativePath)
{
    QFile file(QStringLiteral(BRISEL_FIXTURES_DIR "/") + relativePath);
    // qFatal ends the test program, so a caller never mistakes a missing fixture for an empty one.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing: %s", qPrintable(relativePath));
    return file.readAll();
}

boost::json::value kFixtureJson(const QString &relativePath)
{
    const QByteArray bytes = kFixture(relativePath);
    // This overload of parse throws on malformed text, so a broken fixture surfaces as an
    // exception instead of a null value.
    return boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString kSampleDataDir()
{
    return QStringLiteral(BRISEL_SAMPLE_DATA_DIR);
}

boost::json::value kSampleMenuJson(const QString &relative)
{
    QFile file(kSampleDataDir() + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The merge works on the raw bytes and so comes before parsing; the error code below turns bad
    // JSON into the same null that a missing file gives.
    const QByteArray merged = kSampleMergeAreaMenus(kSampleDataDir(), relative, file.readAll());
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(
        boost::json::string_view(merged.constData(), size_t(merged.size())), error);
    return error ? boost::json::value() : value;
}

QString kSourceDir()
{
    return QStringLiteral(BRISEL_SOURCE_DIR);
}

QByteArray kPng(const QColor &color, QSize size)
{
    // Format_RGB32 stores no alpha, so the picture is opaque even when `color` is translucent.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return bytes;
}

bool kWaitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// m_dir is declared before m_services: the folder exists when its path is read here, and it is
// removed only after the services are destroyed.
KTestRoot::KTestRoot() : m_services(KServices::forTests(m_dir.path())) {}

// Defaulted here because the header only forward-declares KServices, and the unique_ptr needs the
// complete type to delete it.
KTestRoot::~KTestRoot() = default;
void kDrainEvents()
{
    // A few passes: work run by one pass may queue more (a coroutine resumed from a queued
    // call, a widget it deletes later).
    for (int pass = 0; pass < 10; ++pass) {
        // processEvents alone can leave deleteLater objects alive when no outer event loop runs,
        // so deferred deletions are sent explicitly, before and after the pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The dispatcher reports whether it processed anything; an idle pass ends the loop early.
        // Work that keeps queuing more is cut off after ten passes.
        if (auto *dispatcher = QAbstractEventDispatcher::instance();
            dispatcher && !dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

int kOpenRequests()
{
    if (!KHttpTransport::hasInstance())
        return 0;
    const QList<QNetworkReply *> replies =
        KHttpTransport::instance().manager()->findChildren<QNetworkReply *>(
            Qt::FindDirectChildrenOnly);
    int open = 0;
    for (const QNetworkReply *reply : replies) {
        // Finished replies stay children of the manager until they are deleted, so they must be
        // skipped. Event streams stay open by design and would keep the count from reaching zero.
        if (!reply->isFinished() &&
            reply->request().rawHeader("Accept") != QByteArrayLiteral("text/event-stream"))
            ++open;
    }
    return open;
}

namespace {

bool kActivatable(QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::Cell:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        break;
    }
    // Other roles count when they offer the press action, which catches custom clickable widgets.
    if (QAccessibleActionInterface *actions = iface->actionInterface())
        return actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    return false;
}

QString kAccessibleWho(QAccessibleInterface *iface)
{
    const QObject *object = iface->object();
    // Items without a QObject read "item". A nameless QPushButton inside "toolbar" gives
    // "QPushButton in toolbar"; without a named ancestor the suffix is left out.
    QString who = object ? (object->objectName().isEmpty()
                                ? QString::fromLatin1(object->metaObject()->className())
                                : object->objectName())
                         : QStringLiteral("item");
    for (QAccessibleInterface *up = iface->parent(); up; up = up->parent()) {
        if (const QObject *owner = up->object(); owner && !owner->objectName().isEmpty()) {
            who += QStringLiteral(" in ") + owner->objectName();
            break;
        }
    }
    return who;
}

// Walks the shown part of the tree; `named` collects names, else the unnamed controls.
void kCollectControls(QAccessibleInterface *iface, QStringList &found, bool named, int depth)
{
    // An invisible node hides its whole subtree from the result. The depth limit ends the walk
    // should a tree be very deep or loop back on itself.
    if (!iface || !iface->isValid() || depth > 64 || iface->state().invisible)
        return;
    if (kActivatable(iface)) {
        // Trimming makes a name of blanks count as no name.
        const QString name = iface->text(QAccessible::Name).trimmed();
        if (named && !name.isEmpty()) {
            found << name;
        } else if (!named && name.isEmpty()) {
            const char *role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role());
            found << QStringLiteral("%1 %2").arg(QString::fromLatin1(role), kAccessibleWho(iface));
        }
    }
    const int children = iface->childCount();
    // Children are visited below an activatable control too, so nested controls are judged on
    // their own.
    for (int i = 0; i < children; ++i)
        kCollectControls(iface->child(i), found, named, depth + 1);
}

} // namespace

QStringList kUnnamedControls(QWidget *root)
{
    QStringList found;
    kCollectControls(QAccessible::queryAccessibleInterface(root), found, false, 0);
    return found;
}

QStringList kNamedControls(QWidget *root)
{
    QStringList found;
    kCollectControls(QAccessible::queryAccessibleInterface(root), found, true, 0);
    return found;
}

bool kSettle(int timeoutMs)
{
    return kSettleHolding(0, timeoutMs);
}

bool kSettleHolding(int held, int timeoutMs)
{
    // The requests still open must be the held ones, and each must have reached its server's
    // handler: a request still on its way there is open as well and would pass for held.
    const auto settled = [held] {
        // With `held` 1 and one open request, 0 unanswered exchanges means it is still travelling,
        // so this is false; once the handler has it the count is 1 and this turns true.
        const int open = kOpenRequests();
        return open <= held && KLocalHttpExchange::unanswered() >= open;
    };
    QElapsedTimer spent;
    spent.start();
    // A successful wait does not return by itself: the loop drains again first, since handling the
    // last answer may have sent a new request.
    for (;;) {
        kDrainEvents();
        if (settled())
            return true;
        // The rounds share one time budget: after 1200 of 5000 ms, the next wait gets at most
        // 3800.
        const int left = int(timeoutMs - spent.elapsed());
        if (left <= 0 || !kWaitFor(settled, left)) {
            // Name what is still open: a failed settle otherwise says nothing of its cause.
            if (KHttpTransport::hasInstance()) {
                for (const QNetworkReply *reply :
                     KHttpTransport::instance().manager()->findChildren<QNetworkReply *>(
                         Qt::FindDirectChildrenOnly)) {
                    // Lists every unfinished reply, including the held ones and event streams.
                    if (!reply->isFinished())
                        qWarning().noquote() << "still open:" << reply->url().toString();
                }
            }
            return false;
        }
    }
}

KAnswerCounter::KAnswerCounter(QString path) : m_path(std::move(path))
{
    m_connection = QObject::connect(KHttpTransport::instance().manager(),
                                    &QNetworkAccessManager::finished, [this](QNetworkReply *reply) {
                                        // url().path() leaves out the query, so "/a?x=1" counts
                                        // for "/a". Failed replies count too, as `finished` is
                                        // emitted for them as well.
                                        if (m_path.isEmpty() || reply->url().path() == m_path)
                                            ++m_count;
                                    });
}

KAnswerCounter::~KAnswerCounter()
{
    // The lambda holds `this` and the connection has no receiver object to end it, so it must be
    // cut before the counter goes away.
    QObject::disconnect(m_connection);
}

QByteArray kReplyBody(QNetworkReply *reply, int *status)
{
    // A finished reply does not emit `finished` again, so entering the loop for it would wait
    // forever.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The status is 0 when no HTTP answer arrived, as the attribute is then unset.
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}
