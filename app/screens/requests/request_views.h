#pragma once

#include "core/json.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <stdexcept>
#include <string_view>

class KAppBar;
class KKitLabel;
class KLoading;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

/// A page answer member of the wrong JSON type where the screen needs a map or a list of
/// records: the load that met it fails.
class KRequestShapeError final : public std::runtime_error {
public:
    explicit KRequestShapeError(const std::string &what) : std::runtime_error(what) {}
};

/// A rounded surface behind its children: a fill (or a left-to-right gradient), an optional
/// border, a corner radius (negative: fully rounded). The request and approval views draw their
/// tiles, pills, notices and frames with it. Owned by its parent; UI thread.
class KRequestSurface final : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        QColor fillTo; ///< invalid: a plain fill
        QColor line;   ///< invalid or transparent: no border
        qreal lineWidth = 1;
        qreal radius = -1;
    };
    explicit KRequestSurface(Look look, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

/// The small pieces the attendance request screens share: the look of a request kind, the
/// two strict readers of maps and record lists, the status pill and the avatar. Pure readers
/// and widget factories; UI thread for the widgets.
namespace KRequestViews {

/// Icon name and colour of a request kind; an unknown kind looks like "absence".
struct KindLook {
    QString icon;
    QColor color;
};
[[nodiscard]] KindLook kindLook(const QString &kind);
/// Icon name and colour of a request status: green "approved", red "rejected", amber for any
/// other status.
[[nodiscard]] KindLook statusLook(const QString &status);

/// An object member copied as it is; a missing or null value gives an empty map; any other
/// type throws `KRequestShapeError` naming `what`.
[[nodiscard]] kjson::Object map(const kjson::Value *value, const char *what = "map");
/// The objects of a list, in order (other elements skipped); a missing or null value gives
/// an empty list; any other type throws `KRequestShapeError`.
[[nodiscard]] QList<kjson::Object> list(const kjson::Value *value, const char *what = "list");

/// A member object as it is; anything else gives an empty map (tolerant reading).
[[nodiscard]] kjson::Object mapOf(const kjson::Object &object, std::string_view key);
/// The objects of a member list, in order, other elements skipped; anything else gives none.
[[nodiscard]] QList<kjson::Object> listOf(const kjson::Object &object, std::string_view key);

/// The text form of a member ("" when missing or null).
[[nodiscard]] QString textOf(const kjson::Object &object, std::string_view key);
/// A word-wrapped plain-text label in a type size, weight and colour.
[[nodiscard]] KKitLabel *wrapped(const QString &text, qreal px, QFont::Weight weight,
                                 const QColor &color);
/// A push button in a fill, ink and border colour with an optional icon; `key` is its view key.
/// Checked buttons (choice chips) turn violet.
[[nodiscard]] QPushButton *styledButton(const QString &text, const QString &icon,
                                        const QColor &fill, const QColor &ink, const QColor &line,
                                        const QString &key);

/// Lets `widget` take an equal share of a row however long its label: the row never grows
/// past a narrow window (the label is cut instead).
void shareRow(QWidget *widget);

/// The first user-perceived character of `name` (trimmed), or "?" when there is none.
[[nodiscard]] QString initialOf(const QString &name);

/// A rounded pill with the status icon and `label` in the status colour: green for
/// "approved", red for "rejected", amber for any other status.
[[nodiscard]] QWidget *statusPill(const QString &status, const QString &label,
                                  QWidget *parent = nullptr);
/// A round avatar of `size` pixels: the photo (session credentials, `initial` shown when it
/// cannot be loaded), or `initial` in indigo when there is no photo.
[[nodiscard]] QWidget *avatar(const QString &photo, const QString &initial, int size,
                              QWidget *parent = nullptr);

/// A column filling `host` edge to edge, `spacing` pixels between its items.
QVBoxLayout *column(QWidget *host, int spacing);

/// The frame of a request page: the app bar, and under it a stack that shows either the
/// loading view ("<key>-loading") or the scrolling page ("<key>-scroll").
struct Frame {
    KAppBar *bar = nullptr;
    QStackedLayout *body = nullptr;
    KLoading *loading = nullptr;
    QScrollArea *scroll = nullptr;
};
[[nodiscard]] Frame frame(QWidget *screen, const QString &key);
/// Puts `content` in `scroll` and shows it; the previous content is deleted later, since it
/// may hold the control whose handler asked for the new one.
void swapContent(const Frame &frame, QWidget *content);

/// Asks a yes/no question in an in-window dialog ("request-ask"): the title, the note when it
/// is not empty, "Cancel" ("request-ask-cancel") and a red confirm button ("request-ask-ok").
/// True only when the confirm button was pressed; closing the dialog otherwise answers no.
QCoro::Task<bool> ask(QWidget *anyInWindow, QString title, QString note, QString confirm);

} // namespace KRequestViews
