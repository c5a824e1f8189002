#pragma once

#include "ui/kit/tappable.h"

#include <QIcon>
#include <QStringList>
#include <QWidget>

#include <optional>

class KFlowLayout;

/// One tab: its key, label, optional icon and optional count (0 included, shown in a pill).
struct KTab {
    QString key;
    QString label;
    QIcon icon;
    std::optional<int> count;
};

/// One painted tab of a strip. Owned by the strip.
class KTabButton final : public KTappable {
    Q_OBJECT
public:
    KTabButton(KTab tab, bool chosen, QWidget *parent = nullptr);
    [[nodiscard]] const KTab &tab() const { return m_tab; }
    [[nodiscard]] bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KTab m_tab;
    bool m_chosen;
};

/// A tab strip: the tabs flow in a wrapping row inside a card; the chosen tab (key equal to
/// `selected`) is blue and underlined. Tapping any tab, the chosen one too, emits changed();
/// the screen keeps the choice and calls setSelected. Owned by its screen; UI thread.
class KTabStrip final : public QWidget {
    Q_OBJECT
public:
    explicit KTabStrip(QList<KTab> tabs = {}, const QString &selected = {},
                       QWidget *parent = nullptr);
    void setTabs(QList<KTab> tabs);
    void setSelected(const QString &key);
    [[nodiscard]] QString selected() const { return m_selected; }
    [[nodiscard]] QList<KTabButton *> buttons() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void changed(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QList<KTab> m_tabs;
    QString m_selected;
    KFlowLayout *m_flow;
};

/// A segmented choice: (value, label) pills in a wrapping row with 6-pixel gaps; the chosen
/// one is light blue with a blue border. Tapping any segment emits changed(value); the screen
/// keeps the choice. Owned by its screen; UI thread.
class KSegmented final : public QWidget {
    Q_OBJECT
public:
    using Segment = std::pair<QString, QString>;
    explicit KSegmented(QList<Segment> segments = {}, const QString &selected = {},
                        QWidget *parent = nullptr);
    void setSelected(const QString &value);
    [[nodiscard]] QString selected() const { return m_selected; }
    /// Material icons shown before the labels, one per segment in order (empty: none).
    void setIconNames(QStringList names);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

signals:
    void changed(const QString &value);

private:
    void rebuild();

    QList<Segment> m_segments;
    QStringList m_iconNames;
    QString m_selected;
    KFlowLayout *m_flow;
};
