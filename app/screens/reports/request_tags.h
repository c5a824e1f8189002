#pragma once

#include "screens/reports/model/request_roadmap.h"
#include "ui/kit/tappable.h"
#include "ui/theme/brightness.h"
#include "ui/theme/chip_style.h"

#include <QColor>
#include <QHash>
#include <QPair>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KContentScroll;
class QVBoxLayout;

/// The fill and text colour of a request kind ("NEW", "UPGRADE", "FIX", "ROADMAP", other).
[[nodiscard]] QPair<QColor, QColor> requestKindColors(const QString &kind,
                                                      KBrightness brightness = KBrightness::light);
/// The colour of a request stage ("live" and "done" green, "stalled" amber, other slate).
[[nodiscard]] QColor requestStageColor(const QString &stage,
                                       KBrightness brightness = KBrightness::light);
/// A moment as month/day and hour:minute ("3/5 09:07"); empty for none.
[[nodiscard]] QString requestMoment(const std::optional<QDateTime> &at);

/// The kind of a request as a small pill (`reportspal::kRequestKindPill`) in the kind's
/// colours (view key "request-kind-pill"), always at its text's size. Owned by `parent`; UI
/// thread.
[[nodiscard]] KChipLabel *requestKindPill(const KRequestTag &tag,
                                          KBrightness brightness = KBrightness::light,
                                          QWidget *parent = nullptr);

/// The tag of a request on a report row (view key "request-tag-<id>") as a button without a
/// ground of its own: kind pill, optionally the requester, the stage with its mark, and an
/// expand mark. Tapping opens the roadmap sheet. Owned by its row; UI thread.
class KRequestTagButton final : public KTappable {
    Q_OBJECT
public:
    KRequestTagButton(KRequestTag tag, std::function<void()> onOpenReport, bool showRequester,
                      KBrightness brightness = KBrightness::light, QWidget *parent = nullptr);
    [[nodiscard]] const KRequestTag &tag() const { return m_tag; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    KRequestTag m_tag;
    std::function<void()> m_onOpenReport;
    QWidget *m_row = nullptr;
};

/// The timeline of a request (view key "request-steps"): one column per step, circles joined
/// by connectors that turn green up to the step reached, labels and moments under them.
/// Stateless; owned by its sheet; UI thread.
class KRequestStepBar final : public QWidget {
    Q_OBJECT
public:
    using When = std::function<QString(const std::optional<QDateTime> &)>;
    KRequestStepBar(QList<KRequestStep> steps, When when,
                    KBrightness brightness = KBrightness::light, QWidget *parent = nullptr);

    /// Whether the connector on the left of step `index` is drawn, and green.
    [[nodiscard]] static std::optional<bool> leftConnectorGreen(const QList<KRequestStep> &steps,
                                                                qsizetype index);
    /// Whether the connector on the right of step `index` is drawn, and green.
    [[nodiscard]] static std::optional<bool> rightConnectorGreen(const QList<KRequestStep> &steps,
                                                                 qsizetype index);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(int width);
    QList<KRequestStep> m_steps;
    KBrightness m_brightness;
    QList<QWidget *> m_circles;
    QList<QWidget *> m_texts;
};

/// The content of the roadmap sheet: loads the request's detail and the sheet texts once when
/// made and shows the tag, progress, requester, progress text and timeline, with close and
/// open-report buttons. Owned by its sheet; UI thread; answers after it is gone are dropped.
class KRequestRoadmapSheet final : public QWidget {
    Q_OBJECT
public:
    KRequestRoadmapSheet(KRequestTag tag, std::function<void()> onOpenReport,
                         KBrightness brightness = KBrightness::light, QWidget *parent = nullptr);
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] const std::optional<KRequestDetail> &detail() const { return m_detail; }
    /// A sheet text: the server's when not empty, else the built-in one.
    [[nodiscard]] QString text(const QString &key) const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<void> load();
    void rebuild();

    KRequestTag m_tag;
    std::function<void()> m_onOpenReport;
    KBrightness m_brightness;
    std::optional<KRequestDetail> m_detail;
    QHash<QString, QString> m_texts;
    bool m_loading = true;
    bool m_failed = false;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
    KContentScroll *m_scroll = nullptr;
};

/// Opens the roadmap sheet of `tag` over the window of `context`; its open-report button
/// closes the sheet and then runs `onOpenReport`. Completes when the sheet is closed.
QCoro::Task<void> showRequestRoadmapSheet(QWidget *context, KRequestTag tag,
                                          std::function<void()> onOpenReport);
