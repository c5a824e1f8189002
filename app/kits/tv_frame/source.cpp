/*
 * Connects remote keys and file access with the television views. A key press yields to a focused
 * text field, is mapped to a VaduKey and goes to the caller's callback, while TvV2Controller
 * passes keys to the state bound to it. State and controller point at each other, and a state
 * clears the controller's pointer only while it still names that state. The file bridge forwards
 * file requests to the wrapped source and refuses the other operations.
 */
#include "kits/tv_frame/tv_frame.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QString vaduKeyName(VaduKey key)
{
    // Indexed by the enum's value, so the order must match VaduKey: `left` is 2 and gives
    // "VaduKey.left". A new key needs its name at the same place.
    static const char *const kNames[] = {"up", "down", "left", "right", "ok", "back"};
    return QStringLiteral("VaduKey.") + QLatin1String(kNames[int(key)]);
}

// ---- file bridge

QCoro::Task<kjson::Object> VaduFileBridge::page(QString)
{
    throw VaduUnsupportedError("page");
    // Never reached, but it makes the function a coroutine: the exception is then stored in the
    // task and surfaces at the caller's co_await, not at the call.
    co_return {};
}

QCoro::Task<QString> VaduFileBridge::sig()
{
    throw VaduUnsupportedError("sig");
    co_return {};
}

QCoro::Task<std::optional<kjson::Object>> VaduFileBridge::detail(qint64, QString)
{
    throw VaduUnsupportedError("detail");
    co_return std::nullopt;
}

QCoro::Task<std::optional<kjson::Object>> VaduFileBridge::event(qint64, QString)
{
    throw VaduUnsupportedError("event");
    co_return std::nullopt;
}

QCoro::Task<kjson::Object> VaduFileBridge::fileMeta(qint64 detailId, qint64 fileId, QString lang)
{
    kjson::Object meta = co_await m_source->fileMeta(detailId, fileId, std::move(lang));
    co_return meta;
}

QCoro::Task<QByteArray> VaduFileBridge::filePage(qint64 detailId, qint64 fileId, int page)
{
    QByteArray bytes = co_await m_source->filePage(detailId, fileId, page);
    co_return bytes;
}

QCoro::Task<QString> VaduFileBridge::fileRaw(qint64 detailId, qint64 fileId)
{
    QString text = co_await m_source->fileRaw(detailId, fileId);
    co_return text;
}

QCoro::Task<QByteArray> VaduFileBridge::fileModel(qint64 detailId, qint64 fileId)
{
    QByteArray bytes = co_await m_source->fileModel(detailId, fileId);
    co_return bytes;
}

// ---- controller

V2State::~V2State()
{
    // When a view is rebuilt, a newer state may have bound itself before this one ends; the
    // comparison keeps its binding. The QPointer is null if the controller went first.
    if (m_controller && m_controller->m_state == this)
        m_controller->m_state = nullptr;
}

void V2State::bindController(TvV2Controller *controller)
{
    // Moving to another controller releases the former one, which would otherwise keep sending
    // keys here.
    if (m_controller && m_controller != controller && m_controller->m_state == this)
        m_controller->m_state = nullptr;
    m_controller = controller;
    // The last state to bind wins. The state it displaces is not told and still points at the
    // controller.
    if (controller)
        controller->m_state = this;
}

bool TvV2Controller::remote(VaduKey key)
{
    return m_state ? m_state->remoteKey(key) : false;
}

// ---- keys

std::optional<VaduKey> vaduKeyOf(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Up:
        return VaduKey::up;
    case Qt::Key_Down:
        return VaduKey::down;
    case Qt::Key_Left:
        return VaduKey::left;
    case Qt::Key_Right:
        return VaduKey::right;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
    case Qt::Key_Space:
        return VaduKey::ok;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return VaduKey::back;
    default:
        return std::nullopt;
    }
}

namespace {

bool writableText(const QWidget *widget)
{
    // qobject_cast gives null for a null widget, so a missing widget falls through to false.
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly() && line->isEnabled();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly() && text->isEnabled();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly() && plain->isEnabled();
    return false;
}

} // namespace

bool vaduEditingText(const QGraphicsScene *scene)
{
    if (scene) {
        if (auto *proxy = qgraphicsitem_cast<QGraphicsProxyWidget *>(scene->focusItem())) {
            // The scene's focus item is only the proxy; the field that has the focus is a child of
            // its widget. When no child has it, the widget itself is tested.
            const QWidget *inner = proxy->widget() ? proxy->widget()->focusWidget() : nullptr;
            if (writableText(inner ? inner : proxy->widget()))
                return true;
        }
    }
    const QWidget *focus = QApplication::focusWidget();
    // A text area keeps the focus in its viewport's parent; the field itself is the focus.
    return focus && writableText(focus);
}

bool vaduRemoteKeyPress(const QKeyEvent &event, const QGraphicsScene *scene,
                        const std::function<bool(VaduKey)> &remoteKey)
{
    // The text test comes before the mapping, so Space, Return and the arrows still reach a field
    // being edited.
    if (event.type() != QEvent::KeyPress || vaduEditingText(scene))
        return false;
    const std::optional<VaduKey> key = vaduKeyOf(event);
    if (!key)
        return false;
    // Held arrows pass on and repeat, which allows continuous movement; a held OK acts once.
    if (event.isAutoRepeat() && (*key == VaduKey::ok || *key == VaduKey::back))
        return true; // holding OK or BACK does not repeat
    return remoteKey && remoteKey(*key);
}

QString BoardHost::abs(const QString &path) const
{
    if (path.isEmpty() || path.startsWith(QLatin1String("http")))
        return path;
    // With a baseUrl of "B", both "/a.png" and "a.png" give "B/a.png". A slash at the end of
    // baseUrl is not removed, so "B/" would give "B//a.png".
    if (path.startsWith(QLatin1Char('/')))
        return baseUrl + path;
    return baseUrl + QLatin1Char('/') + path;
}
