#pragma once

#include "core/json.h"
#include "screens/sales/model/sales_dashboard_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class KAppBar;
class KLoading;
class QComboBox;
class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

/// Children side by side in as many columns as `columns(width)` gives, `gap` apart both ways,
/// each (width − gap × (n − 1)) / n wide; a line is as high as its highest child. Owned by its
/// parent; UI thread.
class SalesColumns final : public QWidget {
    Q_OBJECT
public:
    SalesColumns(std::function<int(int)> columns, int gap, QWidget *parent = nullptr);
    void add(QWidget *child);
    [[nodiscard]] int columns() const;
    [[nodiscard]] double cellWidth() const;
    [[nodiscard]] const QList<QWidget *> &cells() const { return m_cells; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    std::function<int(int)> m_columns;
    int m_gap;
    QList<QWidget *> m_cells;
};

/// A thin painted bar filled to a fraction (0 to 1) in one colour. UI thread.
class SalesBar final : public QWidget {
    Q_OBJECT
public:
    SalesBar(double fraction, const QColor &color, QWidget *parent = nullptr);
    [[nodiscard]] double fraction() const { return m_fraction; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] QSize sizeHint() const override { return {100, 6}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
    QColor m_color;
};

/// The sales dashboard ("sales_dashboard"): the sales figures of one period for one
/// responsible person or for all — the header with the goal achievement and the active alerts,
/// the page's navigation links, a filter bar for managers (period with its arrows, responsible
/// person, filter), key-figure tiles with the goal bar, the funnel, the open opportunities by
/// phase, the ranking, the alerts and the stalled opportunities. Every link opens through
/// `KNav::open`. Nothing is posted or stored.
///
/// Loads are numbered by `KScreen`: only the newest answer shows. A failed first load shows the
/// failed-load pane; a failed reload shows the pane with its retry above the tiles, the last
/// page below it. Owned by its navigator page; UI thread.
class SalesDashboardScreen final : public KScreen {
    Q_OBJECT
public:
    explicit SalesDashboardScreen(kjson::Object args, QWidget *parent = nullptr);
    ~SalesDashboardScreen() override;

    [[nodiscard]] const std::optional<SalesDashboardPage> &page() const { return m_page; }
    [[nodiscard]] QString periodText() const;
    [[nodiscard]] const QString &selection() const { return m_user; }
    [[nodiscard]] QString titleText() const;
    /// The page's label "sc_<name>"; empty when there is none.
    [[nodiscard]] QString t(const QString &name) const;

    /// The user's actions, as the controls run them.
    void previous();
    void next();
    void submitPeriod();
    void chooseUser(const QString &id);
    void openLink(const SalesDashboardLink &link);

    /// Tiles per line for `width` pixels: 2 below 768, else (width + 14) / 174 between 1 and 9.
    [[nodiscard]] static int kpiColumns(int width);
    /// A tone's colour; any other name ink.
    [[nodiscard]] static QColor tone(const QString &name);
    /// A phase's colour: the text without its first "#" read as hexadecimal, the low 24 bits,
    /// opaque; #1D4ED8 when it does not read.
    [[nodiscard]] static QColor phaseColor(const QString &text);

    static constexpr int kWideFrom = 900;

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void applyLoading();
    QWidget *headerBlock();
    QWidget *navBlock();
    QWidget *filterBlock();
    QWidget *kpiBlock();
    QWidget *panelRow();
    QWidget *panel(const QString &title, QWidget *content, const QString &name);
    QWidget *funnelContent();
    QWidget *phasesContent();
    QWidget *rankingContent();
    QWidget *alertsBlock();
    QWidget *stalledBlock();
    QWidget *emptyBlock();
    QWidget *linkButton(const QString &text, const SalesDashboardLink &target,
                        const QString &name = {});
    [[nodiscard]] bool windowIsWide() const;
    template <typename W>
    W *whileIdle(W *widget)
    {
        m_idleControls.append(widget);
        return widget;
    }

    kjson::Object m_args;
    std::optional<SalesDashboardPage> m_page;
    std::exception_ptr m_error;
    QString m_period;
    QString m_user = QStringLiteral("0");
    bool m_wideWindow = false;

    KScreenFrame m_frame;
    QToolButton *m_refresh = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QLineEdit> m_periodField;
    QPointer<KLoading> m_busyBar;
    QList<QPointer<QWidget>> m_idleControls;
    QPointer<QWidget> m_window;
};
