#pragma once

#include "core/json.h"
#include "screens/attendance/model/justify_day_page.h"
#include "ui/runtime/screen.h"

#include <QColor>
#include <QList>
#include <QString>

class QScrollArea;

/// The justification of one day of the time report: the day's unexplained time divided into
/// blocks, each a category, a duration in steps of 30 minutes and a note, sent to
/// `time_report_page.php` for review. It starts from the blocks already recorded for the day
/// (one block covering the target in half hours when there are none); a failed fetch of those
/// shows the failed-load pane with retry instead of the blocks, so an unread record is never
/// overwritten. A successful save closes it with the result true. Every text comes from the
/// report's `labels`. The day, labels and categories are read once into a `JustifyDayInput`,
/// the recorded blocks into a `JustifyDayPage`. Owned by its navigator; UI thread.
class JustifyDayScreen final : public KScreen {
    Q_OBJECT
public:
    struct Block {
        QString category;
        int minutes = 30;
        QString note;
    };

    JustifyDayScreen(kjson::Object day, kjson::Object labels, QList<kjson::Object> categories,
                     QWidget *parent = nullptr);

    [[nodiscard]] const QList<Block> &blocks() const { return m_blocks; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] bool saving() const { return m_saving; }
    /// The integer part of the day's `target_min` (0 when absent).
    [[nodiscard]] int target() const;
    [[nodiscard]] int sum() const;
    /// Appends a block covering the unexplained rest in whole half hours (30 to 960 minutes).
    void addBlock();
    void removeBlock(int index);
    /// Adds `delta` minutes to a block when the stepper allows it (30 < m for "−", m < 960 for
    /// "+").
    void step(int index, int delta);
    void setCategory(int index, const QString &category);
    void setNote(int index, const QString &note);
    /// Sends the blocks; refused with a red message while a block has no category.
    QCoro::Task<void> save();

    /// The first block of a day without recorded blocks: the target in whole half hours, or 30
    /// minutes without a target.
    [[nodiscard]] static int firstBlockMinutes(int target);
    /// The minutes of an added block for the target and the current sum.
    [[nodiscard]] static int addedBlockMinutes(int target, int sum);
    /// The colour of the justified figure: red above a positive target, slate below it, else
    /// green.
    [[nodiscard]] static QColor sumColour(int target, int sum);
    /// The message for an error code: `errors` without the first "trx_err_", else the code.
    [[nodiscard]] static QString errorText(const QHash<QString, QString> &errors,
                                           const QString &code);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void redraw();
    QWidget *body();
    QWidget *blockCard(int index);
    QString label(const char *key) const;
    void showError(const QString &code);

    JustifyDayInput m_input;
    QList<Block> m_blocks;
    bool m_loaded = false;
    bool m_saving = false;
    QScrollArea *m_scroll = nullptr;
};
