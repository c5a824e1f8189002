#pragma once

#include "screens/floor_requests/model/call_page.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class DadiApi;
class KAreaRegistry;
class KLoadCycle;
class KTimer;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace area::floor_requests {

/// The opaque colour of six hexadecimal digits (a leading "#" allowed, mixed case), else
/// `fallback`.
[[nodiscard]] QColor ecaHex(const QString &text, const QColor &fallback);
/// The upper-case first letters of the first and last words of a name ("?" for a blank one),
/// each a whole user-perceived character.
[[nodiscard]] QString ecaInitials(const QString &name);
/// The template with every "{word}" replaced by its value (nothing when it has none).
[[nodiscard]] QString ecaFill(const QString &text, const QHash<QString, QString> &values);

/// A reason's tone word and colours: "come_here" and "come" are "come", unknown keys "assist".
struct EcaTone {
    /// The text on the tint (`fg`), the background (`bg`), and the border, icon and selected
    /// tile (`line`).
    KToneColors colors;
    QString word;

    [[nodiscard]] static EcaTone of(const QString &key);
};

/// Whom a help call goes to: a person ("user", kind "boss" or "person") or a department.
struct EcaTarget {
    QString type;
    QString kind;
    qint64 id = 0;
    QString name;
    QString photoUrl;
    QString subtitle;

    [[nodiscard]] bool same(const EcaTarget &other) const
    {
        return type == other.type && kind == other.kind && id == other.id;
    }
};

/// The layout classes of the wizard for a window size: no rail up to 900 wide, compact (docked
/// at the bottom, one column) up to 600, dense places up to 1366 wide or 860 high.
struct EcaLayout {
    bool noRail = false;
    bool compact = false;
    bool dense = false;

    [[nodiscard]] static EcaLayout of(QSize window);
    bool operator==(const EcaLayout &) const = default;
};

/// The floor's help-call wizard: who calls, where, whom to call and why, then the call
/// (`/api/mobile/v1/call.php` through `DadiApi`). Its texts are the server's (`widget.strings`
/// of the options). The options and the catalog of caller 0 come from `EcaCatalogCache` at once
/// when held and are refreshed quietly; another caller's catalog loads on choosing it, and only
/// the newest catalog load counts (the dialog's load cycle; closing supersedes it too).
///
/// Shown as an in-window dialog (a bottom sheet in a compact window) that the scrim does not
/// close; back, the close button and the cards do nothing while the call is sent. After
/// success it closes itself 2.2 s later. Owned by its overlay; UI thread; answers after it is
/// gone are dropped.
class EcaWizard final : public QWidget {
    Q_OBJECT
public:
    static constexpr char kLastPlaceKey[] = "brisel.dadiCall.lastPlace.v1";
    static constexpr int kCloseMs = 2200;

    explicit EcaWizard(DadiApi &api, QWidget *parent = nullptr);
    ~EcaWizard() override;

    /// Opens the wizard over `context`'s window; completes when it closes.
    static QCoro::Task<void> open(QPointer<QWidget> context, int walkTo = 0);

    [[nodiscard]] QString t(const QString &key) const;
    [[nodiscard]] bool valid(int step) const;
    [[nodiscard]] QString placeLabel() const;
    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] bool sent() const { return m_sent; }
    [[nodiscard]] bool loadFailed() const { return m_loadFailed; }
    [[nodiscard]] const QString &statusText() const { return m_statusText; }
    [[nodiscard]] bool statusError() const { return m_statusError; }
    [[nodiscard]] qint64 requesterId() const { return m_requesterId; }
    [[nodiscard]] const QString &sourceKey() const { return m_sourceKey; }
    [[nodiscard]] const std::optional<EcaTarget> &target() const { return m_target; }
    [[nodiscard]] const QString &messageTag() const { return m_messageTag; }
    [[nodiscard]] const QList<EcaPerson> &requesters() const { return m_catalog.requesters; }
    [[nodiscard]] EcaLayout layoutClass() const { return m_layout; }
    [[nodiscard]] QLineEdit *callerSearch() const { return m_callerQ; }
    [[nodiscard]] QLineEdit *placeSearch() const { return m_placeQ; }
    [[nodiscard]] QLineEdit *targetSearch() const { return m_targetQ; }
    [[nodiscard]] QLineEdit *customPlace() const { return m_customPlace; }
    /// Whether the close timer of the success view runs.
    [[nodiscard]] bool closing() const;

    // What the views do.
    void chooseCaller(qint64 id);
    void chooseSource(const QString &key);
    void chooseTarget(const EcaTarget &target);
    void chooseReason(const QString &key);
    void next();
    void back();
    void showStep(int step);
    void send();
    void close();
    void retry();

    /// The views built from the state now (the cards are made anew).
    void refresh();
    /// Walks on to `step` once the catalog is ready, choosing the first place and the boss on
    /// the way (the QA pictures of the later steps).
    void walkTo(int step);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> openFlow();
    QCoro::Task<void> loadCatalog(bool quiet);
    QCoro::Task<void> sendFlow();
    QCoro::Task<void> waitOptions();
    void applyOptions(const EcaOptionsPage &options);
    void applyCatalog(EcaCatalogPage catalog);
    [[nodiscard]] bool targetExists(const EcaTarget &target) const;
    void setReadyState();
    void setFailed();

    // Views (call_wizard_views.cpp).
    void buildFrame();
    void buildHead();
    void buildStepsBar();
    void buildStepTop();
    QWidget *buildBody();
    QWidget *stepCaller();
    QWidget *stepPlace();
    QWidget *stepTarget();
    QWidget *stepReview();
    QWidget *success();
    QWidget *rail();
    QList<QWidget *> railSlots();
    QWidget *status();
    QWidget *actions();
    QWidget *personCard(const EcaPerson &person, const QString &subtitle, bool selected,
                        std::function<void()> onTap, const QString &badge, bool group);
    QWidget *placeCard(const EcaSource &source, const QString &reason);
    QWidget *reasonCard(const EcaReason &reason);
    [[nodiscard]] QString query(const QLineEdit *field) const;

    DadiApi &m_api;
    KLoadCycle *m_cycle = nullptr;
    KTimer *m_closeTimer = nullptr;
    EcaLayout m_layout;

    QHash<QString, QString> m_strings;
    QList<EcaReason> m_messages;
    QString m_csrf;
    QString m_sourcePath = QStringLiteral("/dadi.php");
    qint64 m_loggedUserId = 0;
    int m_step = 1;
    bool m_ready = false;
    bool m_loading = false;
    bool m_sending = false;
    bool m_sent = false;
    QString m_statusText;
    bool m_statusError = false;
    bool m_loadFailed = false;
    /// The catalog shown, with its callers by id and places by key (the last of a repeated one).
    EcaCatalogPage m_catalog;
    QHash<qint64, EcaPerson> m_requesterById;
    qint64 m_requesterId = 0;
    QHash<QString, EcaSource> m_sourceByKey;
    QString m_sourceKey;
    std::optional<EcaTarget> m_target;
    QString m_messageTag;
    int m_walkTo = 0;
    /// Ends when the opening's options request ended.
    QFuture<void> m_optionsFuture;

    QLineEdit *m_callerQ = nullptr;
    QLineEdit *m_placeQ = nullptr;
    QLineEdit *m_targetQ = nullptr;
    QLineEdit *m_customPlace = nullptr;

    QVBoxLayout *m_root = nullptr;
    QWidget *m_head = nullptr;
    QWidget *m_stepsBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_page = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QWidget *m_stepTop = nullptr;
    int m_stepTopFor = 0;
    QWidget *m_cards = nullptr;
    QWidget *m_railBox = nullptr;
    QWidget *m_status = nullptr;
    QWidget *m_actions = nullptr;
    QBoxLayout *m_middle = nullptr;
};

/// Fills the floor's help-call hook with the wizard and provides its caches.
void registerCallWizard(KAreaRegistry &registry);

} // namespace area::floor_requests
