#pragma once

#include "core/json.h"
#include "screens/management/model/v19_values.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

class KFlowLayout;
class KKitLabel;
class KRecordListView;
class QPushButton;
class QToolButton;
class QVBoxLayout;

/// The base of every management page: one server page model fetched from one endpoint with the
/// screen's query and shown in the page frame (`kScreenFrame`: bar, loading view, scroll with
/// the pull gesture). Until a page has loaded it shows the loading view, and the failed-load
/// pane when the first load fails (a retry, except for a forbidden answer, which lists the
/// missing permissions); a failed reload keeps the page shown and says nothing. A newer load
/// supersedes an older one still in flight, whose answer is dropped.
///
/// Subclasses give the endpoint and query, read the answer into their typed page
/// (`readPage`, which throws for an answer it cannot read: a failed load) and build the
/// content for it (`buildPage`). `setQuery` reloads over the shown page when the query's
/// serialized form changed; `restart` drops the page, so the loading view shows until the
/// next answer (a new month, the return from a detail, a decision).
///
/// Owned by its navigator page; UI thread. Closing the screen drops the load in flight.
class V19Data : public KScreen {
    Q_OBJECT
public:
    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] const kjson::Object &query() const { return m_query; }
    [[nodiscard]] const KScreenFrame &frame() const { return m_frame; }

protected:
    /// `key` names the frame's views ("<key>-app-bar", "<key>-scroll"); `title` is the bar's.
    V19Data(const QString &key, const QString &title, QString path, kjson::Object query,
            QWidget *parent = nullptr);

    /// Sets the query; reloads, keeping the page shown, when its serialized form (keys in
    /// order) differs from the one before.
    void setQuery(kjson::Object query);
    /// Drops the shown page and loads again: the loading view shows until the answer.
    void restart();
    /// `restart` with a new query.
    void restartWith(kjson::Object query);

    /// Reads the answer into the screen's page. Throws for an answer it cannot read.
    virtual void readPage(const kjson::Object &answer) = 0;
    /// The content showing the page read last.
    [[nodiscard]] virtual QWidget *buildPage() = 0;
    /// Shows the page read last again (after a change of the screen's own state).
    void showPage();

private:
    QCoro::Task<void> load(KLoadTicket ticket) override;

    QString m_path;
    kjson::Object m_query;
    KScreenFrame m_frame;
};

/// One line of a detail: the label in a column of `kLabelWidth`, the value beside it as
/// selectable plain text, both aligned at the top. Made only for a value that is not blank
/// (`make` gives null otherwise). Owned by its parent; UI thread.
class V19Field final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 128;

    /// The line, or null when `value` is blank after trimming.
    [[nodiscard]] static V19Field *make(const QString &label, const QString &value,
                                        QWidget *parent = nullptr);
    [[nodiscard]] QString label() const;
    [[nodiscard]] QString value() const;

private:
    V19Field(const QString &label, const QString &value, QWidget *parent);
};

/// One painted stamp of an approval chain: the state's icon and the step's text in the
/// state's colour on its 9 % tint, with a 35 % border. Owned by its chain; UI thread.
class V19StampChip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 8;
    static constexpr int kIconSide = 14;

    explicit V19StampChip(V19Step step, QWidget *parent = nullptr);
    [[nodiscard]] const V19Step &step() const { return m_step; }
    [[nodiscard]] QColor color() const;
    /// The name of the state's icon ("verified", "hourglass_empty", "undo", "circle").
    [[nodiscard]] QString iconName() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    [[nodiscard]] static QColor colorOf(V19StepState state);
    [[nodiscard]] static QString iconOf(V19StepState state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] QFont chipFont() const;

    V19Step m_step;
};

/// The stamps of an approval chain, in order, in a wrapping row with `kGap` pixels between
/// chips and lines. Made only for a chain with steps (`make` gives null otherwise). Owned by
/// its parent; UI thread.
class V19StampChain final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 6;

    [[nodiscard]] static V19StampChain *make(const QList<V19Step> &steps,
                                             QWidget *parent = nullptr);
    [[nodiscard]] QList<V19StampChip *> chips() const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    V19StampChain(const QList<V19Step> &steps, QWidget *parent);

    KFlowLayout *m_flow;
};

/// A snack bar in the window of `context`: green for `ok`, strong red otherwise.
void v19snack(QWidget *context, const QString &text, bool ok = true);

/// Makes `list` as high as all its rows, now and whenever its width changes, so that the page
/// around it scrolls them (the list's own bars are turned off).
void v19FitRows(KRecordListView *list);

/// The column a management page's content is laid out in: the page's margins and gaps.
[[nodiscard]] QVBoxLayout *v19PageColumn(QWidget *content);

/// An arrow of a stepper row (a month's, a day's): `icon` on the stepper's ground, view key
/// `key`, accessible name and tool tip `name`. Owned by `parent`; UI thread.
[[nodiscard]] QToolButton *v19StepArrow(const QString &icon, const QString &key,
                                        const QString &name, QWidget *parent = nullptr);

/// The month row of a month page: an arrow back, the month shown, centred and bold, and an
/// arrow forward, each arrow named by the month it asks for. Views "<key>-month" (the row),
/// "<key>-prev", "<key>-ym", "<key>-next". Owned by its page; UI thread.
class V19MonthRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kArrowSide = 36;
    static constexpr int kArrowIcon = 22;
    static constexpr qreal kMonthPx = 16;

    /// `month` is the page's month; the arrows' names step from it (from today's month when it
    /// does not read as one).
    V19MonthRow(const QString &key, const QString &month, QWidget *parent = nullptr);

signals:
    /// An arrow was pressed: -1 back, +1 forward.
    void stepped(int delta);
};

/// The two decision buttons of a detail, equally wide and 48 px high: the declining one
/// (return, reject) outlined in the strong red, the accepting one (approve, stamp) filled green.
/// `setBusy` disables both while a decision runs. Owned by its page; UI thread.
class V19DecisionRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    /// One button: its view key, caption and icon name.
    struct Choice {
        QString key;
        QString text;
        QString icon;
    };

    V19DecisionRow(const Choice &decline, const Choice &accept, QWidget *parent = nullptr);
    [[nodiscard]] QPushButton *declineButton() const { return m_decline; }
    [[nodiscard]] QPushButton *acceptButton() const { return m_accept; }
    void setBusy(bool busy);

signals:
    /// A button was pressed: true for the accepting one.
    void chosen(bool accept);

private:
    QPushButton *m_decline;
    QPushButton *m_accept;
};

/// Posts a decision `body` to `url` and shows how it went: the answer's message in a green
/// snack bar (the shared "appr_done" text when it has none) and a refresh of the hub's counts,
/// not awaited; or the failure's text (`v19err`) in a red one. Completes with true when the
/// server accepted the decision; false when it failed, or when `owner` was closed meanwhile
/// (then nothing shows and the hub is left alone). UI thread.
[[nodiscard]] QCoro::Task<bool> v19PostDecision(QPointer<QWidget> owner, QString url,
                                                kjson::Object body);

/// Waits for the decision a detail page handed to its list (`deciding`, begun after the page's
/// `setDeciding(true)`), then frees the page's decision row and goes back when the decision
/// went through; a refused or dismissed one leaves the page open. Nothing once the page is
/// closed. UI thread.
template <class Detail>
QCoro::Task<void> v19DecideThenBack(QPointer<Detail> detail, QCoro::Task<bool> deciding)
{
    const bool done = co_await std::move(deciding);
    if (!detail)
        co_return;
    detail->setDeciding(false);
    if (!done)
        co_return;
    if (KNavigator *navigator = KNavigator::of(detail.data()))
        navigator->back();
}
