#pragma once

#include "core/json.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/model/ticket_page.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class KImage;
class QPushButton;

/// The label table of a work-order ticket (the answer's `labels`): the text of a key when it
/// is not empty, else the caller's fallback. Value type.
class DadiTicketLabels final {
public:
    DadiTicketLabels() = default;
    explicit DadiTicketLabels(QHash<QString, QString> labels) : m_labels(std::move(labels)) {}

    [[nodiscard]] QString l(std::string_view key, const QString &fallback = {}) const;

private:
    QHash<QString, QString> m_labels;
};

/// A person's round face: a circle of `size` with a 2 px #E2E8F0 ring on #E0E7EF, the photo
/// (cropped to fill, loaded with the floor client's headers) or the initials of the trimmed
/// name ("?" without one) in dark grey, bold, at 0.36 of the size. The name is the tooltip.
/// Owned by its parent; UI thread.
class DadiFace final : public QWidget {
    Q_OBJECT
public:
    DadiFace(const kjson::Object &person, int size, QWidget *parent = nullptr);

    [[nodiscard]] const QString &initials() const { return m_initials; }
    [[nodiscard]] KImage *photo() const { return m_photo; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_initials;
    KImage *m_photo = nullptr;
};

/// A small badge (`kDadiBsBadge`): the optional 12 px icon (a Material name) and the text in
/// the tone's colours. The tone "light" is #212529 on #F8F9FA with a #DEE2E6 border; any other
/// by `dadiBsTone`. Always at its text's size. Owned by `parent`; UI thread.
[[nodiscard]] KChipLabel *dadiBsBadge(QString text, const QString &tone, const QString &icon = {},
                                      QWidget *parent = nullptr);

/// Building blocks of the ticket's views. Plain text throughout; owned by `parent`.
/// A band on #FFF7ED with a 4 px #F59E0B bar on the left, the optional icon and the bold text
/// (20 px) in `colour`.
[[nodiscard]] QWidget *dadiBand(const QString &icon, const QString &text, const QColor &colour,
                                QWidget *parent = nullptr);
/// A fully rounded label in the colours of a tone word, 12.5 px bold.
[[nodiscard]] QWidget *dadiPill(const QString &text, const QString &tone,
                                QWidget *parent = nullptr);
/// A fully rounded grey chip (#F1F5F9): a 12 px icon (#475569) and the text (11.5 px, bold,
/// #334155).
[[nodiscard]] QWidget *dadiChip(const QString &icon, const QString &text,
                                QWidget *parent = nullptr);
/// A white box with a 1 px #E2E8F0 border around `child`, inset by `padding` on every side.
[[nodiscard]] QWidget *dadiWhiteBox(QWidget *child, int padding = 16, QWidget *parent = nullptr);

/// What a step card is made with; the card keeps no other state.
struct DadiStepCardSetup {
    /// Runs an action word ("start", "pause", "problem", "complete") on the card's step.
    using Act = std::function<void(const QString &action)>;

    DadiTicketStep step;
    DadiTicketLabels labels;
    Act act;
    /// The step's drawing entry with `thumb` set to its `hero`, when it has one.
    std::optional<kjson::Object> drawing;
    /// The answer's `drawing_hero.texts`, when it is an object.
    std::optional<kjson::Object> drawingTexts;
    /// The step's cut-label record, when it has one; `onCut` comes with it.
    std::optional<DadiTicketCut> cut;
    std::function<void()> onCut;
    /// Opens the order's parts sheet.
    std::function<void()> onParts;
};

/// One production step of a work order as the worker at a station sees it: name, phase and
/// badges, the drawing, the people responsible and at work, who started and completed it, and
/// the buttons that act on it (Join, the main action, pause, problem), the parts button and
/// the cut-label button. A click on the card outside its buttons runs the main action unless
/// the step is done or the screen is busy. While busy every button but the parts button is
/// disabled. The card calls no server. Owned by the ticket screen; UI thread.
class DadiStepCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr QColor kClosing = DadiTokens::kCase;
    static constexpr QColor kRunning = KRole::kFloorAccent;
    static constexpr QColor kPaused = KRole::kWarningBright;
    static constexpr QColor kDone = KRole::kFloorSuccess;
    static constexpr QColor kIdle = KRole::kTextFaint;

    DadiStepCard(DadiStepCardSetup setup, DadiS texts, bool busy, QWidget *parent = nullptr);

    /// The step's status, "not_started" when empty.
    [[nodiscard]] const QString &status() const { return m_status; }
    [[nodiscard]] const QString &key() const { return m_setup.step.key; }
    [[nodiscard]] bool done() const { return m_status == QLatin1String("done"); }
    [[nodiscard]] bool running() const { return m_status == QLatin1String("in_progress"); }
    [[nodiscard]] bool paused() const { return m_status == QLatin1String("paused"); }
    [[nodiscard]] bool closing() const { return m_setup.step.closing; }
    [[nodiscard]] bool stationFocus() const { return m_setup.step.stationFocus; }
    /// The left bar's colour: violet for a closing step, else by status.
    [[nodiscard]] QColor stateColour() const;
    [[nodiscard]] QColor borderColour() const;
    [[nodiscard]] int borderWidth() const;
    /// "complete" while running, else "start".
    [[nodiscard]] QString mainAction() const;
    [[nodiscard]] QPushButton *mainButton() const { return m_main; }

    void setBusy(bool busy);
    [[nodiscard]] bool busy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void build();
    QPushButton *button(const QString &label, const QString &icon, const QColor &colour,
                        std::function<void()> onTap, const QString &name, bool compact = false);
    QPushButton *iconButton(const QString &icon, const QColor &background, const QColor &foreground,
                            std::function<void()> onTap, const QString &tooltip,
                            const QString &name);
    QWidget *actorRow(const DadiTicketPerson &person, bool completed);
    QWidget *header();
    void run(const QString &action);

    DadiStepCardSetup m_setup;
    DadiS m_texts;
    QString m_status;
    bool m_busy;
    QPushButton *m_main = nullptr;
    /// Buttons that follow the busy flag (the parts button does not).
    QList<QPointer<QPushButton>> m_guarded;
};
