/*
 * Turns the job records of the current snapshot into a two-part panel of scheduled jobs and host
 * jobs, and into a detail view for one job of either kind. Plain face values are built first: the
 * scheduled jobs are ranked, sorted and, when collapsed, cut down, then each record becomes the
 * texts and colours of one row. The row widget measures and paints such a face without going back
 * to the record. Panel and details read the page through one helper, so they also work before the
 * first snapshot. Rows carry ids of the form "cron:<key>" and "host:<key>", and the toggle only
 * flips a flag held by the screen.
 */
#include "screens/automation_board/dx_v2_crons.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_now.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_screen.h"
#include "ui/kit/painted_box.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace area::automation_board {

namespace {

using namespace dx_palette;

// The order of these values matters: dxCronsSorted puts lower ranks first, and dxCronsShown takes
// everything up to kJobRankRunning as a row that must stay visible. A new rank has to be placed
// with both in mind.
constexpr int kJobRankFailing = 0;
constexpr int kJobRankRunning = 1;
constexpr int kJobRankEnabled = 2;
constexpr int kJobRankOff = 3;
constexpr double kJobNameSize = 12;
constexpr double kJobBelowSize = 11;
constexpr double kJobColumnSize = 11.5;
constexpr double kJobSummarySize = 10.5;
constexpr double kJobSummarySpacing = 0.8;
constexpr int kJobRowPadY = 7;
constexpr int kJobLineGap = 2;
constexpr int kJobChipGap = 6;
constexpr double kJobTapRadius = 4;
constexpr int kJobColumnsGap = 14;
constexpr int kJobToggleHeight = 30;
constexpr double kJobHostBoxRadius = 10;
constexpr double kJobHostLineSize = 11.5;

std::pair<QString, kjson::Value> jobArg(const char *name, const QString &value)
{
    return {QString::fromLatin1(name), kjson::Value(kjson::jstr(value))};
}

/// A label whose placeholder is left empty, trimmed ("Duration {t}" → "Duration").
QString jobBareLabel(const DxText &t, const char *key, const char *placeholder)
{
    return t(key, {jobArg(placeholder, QString())}).trimmed();
}

// Empty without a recorded duration; a recorded duration of 0 is still formatted, since the test
// is for presence and not for the number.
QString jobDurationOf(const DxCronRecord &job, const DxFmt &f)
{
    return job.durationS ? f.dur(*job.durationS) : QString();
}

/// The snapshot's page, an empty one before the first snapshot.
const DxV2Page &jobPageOf(const DxV2Screen &screen)
{
    // Static because the function returns a reference: an empty page made on the stack would be
    // gone by the time the caller reads it.
    static const DxV2Page none;
    return screen.page() ? *screen.page() : none;
}

/// The first job of `jobs` with the key `key`, or none.
template <typename Job>
const Job *jobFindJob(const QList<Job> &jobs, const QString &key)
{
    // The result points into `jobs`, so it holds only while that list stays alive and unchanged;
    // the detail builders read it at once and keep copies of the texts alone.
    for (const Job &job : jobs) {
        if (job.key == key)
            return &job;
    }
    return nullptr;
}

/// A part of the panel: its rows under a head, tappable.
QWidget *jobRowsPart(DxV2Screen &screen, QWidget *head, const QList<DxJobRowFace> &rows,
                     QWidget *tail)
{
    const QStringList fam = screen.families();
    const QStringList fallback = screen.fb();
    auto *part = new QWidget;
    auto *col = new QVBoxLayout(part);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(head);
    for (const DxJobRowFace &face : rows) {
        const QString id = face.id;
        const QString name = face.name;
        // The tap wrapper gets the id that says what the row opens and the job's name as its
        // label; the row itself handles no clicks.
        col->addWidget(dxTap(screen, id, new DxJobRow(face, fam, fallback), name, kJobTapRadius));
    }
    if (tail)
        col->addWidget(tail, 0, Qt::AlignLeft);
    // The stretch takes up spare height, so that the rows stay packed at the top when the other
    // part of the panel is taller.
    col->addStretch(1);
    return part;
}

} // namespace

// Failing counts only for an enabled job, and is tested before running. So an enabled job that
// fails and runs ranks 0, a disabled one that fails and runs ranks 1, and a disabled one that
// fails but is idle ranks 3, with the other disabled jobs.
int dxCronRank(const DxCronRecord &job)
{
    if (job.failing && job.enabled)
        return kJobRankFailing;
    if (job.running)
        return kJobRankRunning;
    return job.enabled ? kJobRankEnabled : kJobRankOff;
}

// Sorts by rank, then by latest start within a rank. The sort is stable, so jobs equal in both
// keep the snapshot's order and rows don't swap places between two builds from the same data.
QList<DxCronRecord> dxCronsSorted(const QList<DxCronRecord> &jobs)
{
    QList<DxCronRecord> sorted = jobs;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DxCronRecord &a, const DxCronRecord &b) {
                         const int ra = dxCronRank(a);
                         const int rb = dxCronRank(b);
                         if (ra != rb)
                             return ra < rb;
                         return a.started > b.started;
                     });
    return sorted;
}

// Expects the order of dxCronsSorted and keeps it. Collapsed, failing and running jobs are all
// listed, even beyond kCollapsedRows, and enabled ones fill what room is left: with a limit of 6,
// 2 hot jobs leave room for 4 enabled ones, while 8 hot jobs all show and no enabled one does.
// Disabled idle jobs appear only with `all`.
QList<DxCronRecord> dxCronsShown(const QList<DxCronRecord> &sorted, bool all)
{
    if (all)
        return sorted;
    QList<DxCronRecord> hot;
    QList<DxCronRecord> enabled;
    for (const DxCronRecord &job : sorted) {
        const int rank = dxCronRank(job);
        if (rank <= kJobRankRunning)
            hot.append(job);
        else if (rank == kJobRankEnabled)
            enabled.append(job);
    }
    // The floor of 0 is needed: QList::mid takes a negative length as "up to the end", so without
    // it too many hot jobs would bring in every enabled one.
    const qsizetype room = std::max<qsizetype>(0, DxJobsFace::kCollapsedRows - hot.size());
    hot.append(enabled.mid(0, room));
    return hot;
}

DxJobRowFace DxJobRowFace::ofCron(const DxCronRecord &job, const DxText &t, const DxFmt &f)
{
    const QString &key = job.key;
    const bool running = job.running;
    const int rank = dxCronRank(job);
    DxJobRowFace face;
    face.id = QStringLiteral("cron:") + key;
    face.name = key;
    // Red wins over cyan, so an enabled job that fails while it runs has a red name beside the
    // running text in its time column.
    face.nameColor = rank == kJobRankFailing ? kRed : running ? kCyan : kText;
    if (!job.enabled)
        face.chip = t("c_disabled");
    face.below = job.error;
    const qint64 finished = job.finished;
    if (running)
        face.time = t("c_running");
    else
        face.time = f.when(finished >= 1 ? finished : job.started);
    face.duration = running ? QString() : jobDurationOf(job, f);
    // Set even when the duration is empty, as for a running job: the column's width stays reserved
    // and the times of all cron rows line up.
    face.durationColumn = true;
    return face;
}

DxJobRowFace DxJobRowFace::ofHost(const DxHostJobRecord &job, const DxText &t, const DxFmt &f)
{
    const bool available = job.available;
    const QString &line = job.line;
    const qint64 at = job.at;
    DxJobRowFace face;
    face.id = QStringLiteral("host:") + job.key;
    face.name = job.label;
    // Warning and status line count only while the job is available; an unavailable job keeps the
    // plain colour and gets the "no line" text even if its record holds a line.
    face.nameColor = available && job.warn ? kAmber : kText;
    face.below = available && !line.isEmpty() ? line : t("c_noline");
    face.belowMono = true;
    // A known time is shown as an age whether or not the job is available. Without one, an
    // available job says that it has no hour and an unavailable one shows a dash.
    face.time = at > 0 ? f.ago(at) : available ? t("c_no_hour") : QStringLiteral("—");
    return face;
}

DxJobsFace DxJobsFace::of(const DxV2Page &page, bool all, const DxText &t, const DxFmt &f)
{
    const QList<DxCronRecord> &jobs = page.crons;
    const QList<DxCronRecord> sorted = dxCronsSorted(jobs);
    DxJobsFace face;
    face.total = int(jobs.size());
    // Counted over all jobs and not over the rows shown, so the verdict reads the same collapsed
    // and expanded. It goes by rank, which leaves disabled failing jobs out.
    for (const DxCronRecord &job : sorted) {
        if (dxCronRank(job) == kJobRankFailing)
            ++face.failing;
    }
    face.prefix = t("c_brisel").toUpper() + QStringLiteral(" · ");
    if (face.failing == 0) {
        face.verdict = t("c_ok_all");
        face.verdictColor = kGreen;
    } else {
        face.verdict = f.n(double(face.failing)) + u' ' + t("c_failing");
        face.verdictColor = kRed;
    }
    for (const DxCronRecord &job : dxCronsShown(sorted, all))
        face.rows.append(DxJobRowFace::ofCron(job, t, f));
    // The toggle names what a click will do, not the present state; its number is the total of all
    // jobs, disabled ones included.
    face.toggle = all ? t("c_show_less") : t("c_show_all", {{QStringLiteral("n"), face.total}});
    for (const DxHostJobRecord &job : page.hostJobs)
        face.hosts.append(DxJobRowFace::ofHost(job, t, f));
    return face;
}

// --- row -------------------------------------------------------------------------------------

DxJobRow::DxJobRow(DxJobRowFace face, const QStringList &families, const QStringList &fallback,
                   QWidget *parent)
    : QWidget(parent), m_face(std::move(face)), m_families(families),
      m_name(dxMono(fallback, kJobNameSize, m_face.nameColor, 600)),
      m_below(m_face.belowMono ? dxMono(fallback, kJobBelowSize, kMuted, 400)
                               : dxTs(families, kJobBelowSize, kMuted)),
      m_column(dxMono(fallback, kJobColumnSize, kMuted, 500))
{
    setObjectName(QStringLiteral("dx2_job_row"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Without this flag a layout would not ask for heightForWidth, and a wrapped lower text would
    // be given one line's height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRectF DxJobRow::timeRectAt(double width, double height) const
{
    const double right = width - (m_face.durationColumn ? kDurationWidth : 0);
    // A longer time ("5 h 33 min ago") widens its column to the left, up to half the row, so
    // that it stands whole; the column's right edge stays where the other rows have it.
    const double need = std::ceil(QFontMetricsF(m_column.font).horizontalAdvance(m_face.time)) + 1;
    // std::clamp needs its upper bound to be no less than the lower one. In a narrow row half of
    // `right` can fall below kTimeWidth, so the bound is raised to it and the column keeps its
    // base width.
    const double w = std::clamp(need, double(kTimeWidth), std::max(double(kTimeWidth), right / 2));
    return QRectF(right - w, 0, w, height);
}

double DxJobRow::belowHeight(double room) const
{
    const QFontMetricsF fm(m_below.font);
    // The very tall rectangle leaves the height open, so the text wraps by width alone. Room is
    // held at 1 or more to keep the rectangle valid, and the result is never less than one line.
    return std::max(fm.height(), fm.boundingRect(QRectF(0, 0, std::max(1.0, room), 1e6),
                                                 Qt::TextWordWrap, m_face.below)
                                     .height());
}

int DxJobRow::heightForWidth(int width) const
{
    double h = kJobRowPadY * 2 + QFontMetricsF(m_name.font).height();
    if (!m_face.below.isEmpty()) {
        // Must give the same room as `leftWidth` in paintEvent, or the text would wrap differently
        // when painted and be cut off or leave a gap. The height passed is 0 because only the left
        // edge is used.
        const double room = std::max(0.0, timeRectAt(width, 0).left() - kColumnGap);
        h += kJobLineGap + belowHeight(room);
    }
    return int(std::ceil(h));
}

QRectF DxJobRow::durationRect() const
{
    if (!m_face.durationColumn)
        return {};
    return QRectF(width() - kDurationWidth, 0, kDurationWidth, height());
}

// Counts a single line of lower text, as no width is known yet; the true height comes from
// heightForWidth.
QSize DxJobRow::sizeHint() const
{
    const QFontMetricsF name(m_name.font);
    double h = kJobRowPadY * 2 + name.height();
    if (!m_face.below.isEmpty())
        h += kJobLineGap + QFontMetricsF(m_below.font).height();
    return QSize(240, int(std::ceil(h)));
}

QSize DxJobRow::minimumSizeHint() const
{
    // Leaves 40 pixels for the name beside the columns. The duration column is counted for rows
    // without one too, so both parts share one minimum width.
    return QSize(kTimeWidth + kColumnGap + kDurationWidth + 40, sizeHint().height());
}

void DxJobRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double leftWidth = std::max(0.0, timeRect().left() - kColumnGap);
    const QFontMetricsF nameFm(m_name.font);
    double y = kJobRowPadY;
    double nameRoom = leftWidth;
    QSizeF chip;
    if (!m_face.chip.isEmpty()) {
        chip = dxChipSize(m_face.chip, m_families);
        // The chip may take at most half of the left side. With 200 pixels there, a chip of 120 is
        // cut to 100 and the name keeps 200 - 100 - 6 = 94.
        chip.setWidth(std::min(chip.width(), leftWidth / 2));
        nameRoom = std::max(0.0, leftWidth - chip.width() - kJobChipGap);
    }
    const QString name = dxFit(nameFm, m_face.name, nameRoom);
    p.setFont(m_name.font);
    p.setPen(m_name.color);
    p.drawText(QPointF(0, y + nameFm.ascent()), name);
    if (!m_face.chip.isEmpty()) {
        // Measured on the fitted name, so the chip follows right after the drawn text instead of
        // standing at the edge of the column.
        const double x = nameFm.horizontalAdvance(name) + kJobChipGap;
        const QRectF box(QPointF(x, y + (nameFm.height() - chip.height()) / 2), chip);
        dxPaintChip(p, box, m_face.chip, kDim, m_families);
    }
    y += nameFm.height();
    if (!m_face.below.isEmpty()) {
        // The error wraps at its words beside the time column rather than losing its end.
        y += kJobLineGap;
        p.setFont(m_below.font);
        p.setPen(m_below.color);
        p.drawText(QRectF(0, y, leftWidth, belowHeight(leftWidth)),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_face.below);
    }
    const QFontMetricsF columnFm(m_column.font);
    p.setFont(m_column.font);
    p.setPen(m_column.color);
    const QRectF time = timeRect();
    // Centred on the full height of the row, so beside a wrapped error the time stands halfway
    // down and not level with the name.
    p.drawText(time, Qt::AlignRight | Qt::AlignVCenter, dxFit(columnFm, m_face.time, time.width()));
    if (m_face.durationColumn && !m_face.duration.isEmpty()) {
        const QRectF duration = durationRect();
        p.drawText(duration, Qt::AlignRight | Qt::AlignVCenter,
                   dxFit(columnFm, m_face.duration, duration.width()));
    }
    p.setPen(QPen(QColor::fromRgba(kLine), 1));
    // The half pixel puts the 1 pixel pen exactly on the last pixel row; on a whole coordinate
    // antialiasing would smear it over two.
    p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

// --- toggle ----------------------------------------------------------------------------------

DxTextButton::DxTextButton(const QString &text, const QStringList &families, QWidget *parent)
    : QAbstractButton(parent),
      m_style(dxTs(families, automation_board_type::kTextButtonPx, kCyan, 0, 600))
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the button when the pointer enters or leaves, which the underMouse() test
    // in paintEvent relies on.
    setAttribute(Qt::WA_Hover);
}

QSize DxTextButton::sizeHint() const
{
    const QFontMetricsF fm(m_style.font);
    // The 16 pixels are the 8 on each side that paintEvent keeps free around the text; change them
    // together, or the label is shortened at its own preferred size.
    return QSize(int(std::ceil(fm.horizontalAdvance(text()))) + 16, kJobToggleHeight);
}

void DxTextButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kButton));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    if (hasFocus()) {
        p.setPen(QPen(withOpacity(kCyan, 0.8), 1.5));
        p.setBrush(Qt::NoBrush);
        // Drawn 1 pixel inside the edge: half of the 1.5 pixel pen, 0.75, falls outside the
        // outline and would otherwise be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    p.setFont(m_style.font);
    p.setPen(m_style.color);
    p.drawText(QRectF(rect()).adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
               dxFit(QFontMetricsF(m_style.font), text(), width() - 16));
}

// --- panel -----------------------------------------------------------------------------------

QWidget *dxCronsPanel(DxV2Screen &screen, const DxSlotArgs &args)
{
    const DxText t = screen.t();
    const QStringList fam = screen.families();
    const DxJobsFace face = DxJobsFace::of(jobPageOf(screen), screen.cronsAll(), t, screen.f());

    const DxStyle prefix = dxTs(fam, kJobSummarySize, kMuted, kJobSummarySpacing, 700);
    const DxStyle verdict = dxTs(fam, kJobSummarySize, face.verdictColor, kJobSummarySpacing, 700);
    auto *summary = new DxRuns({{face.prefix, prefix}, {face.verdict, verdict}});
    summary->setObjectName(QStringLiteral("dx2_crons_summary"));
    summary->setContentsMargins(0, 0, 0, 4);
    auto *toggle = new DxTextButton(face.toggle, fam);
    toggle->setObjectName(QStringLiteral("dx2_crons_toggle"));
    // The flag is read at the click and not captured when the panel is built. With the screen as
    // context object the connection ends with it, so the captured reference isn't used after its
    // death.
    QObject::connect(toggle, &QAbstractButton::clicked, &screen,
                     [&screen] { screen.setCronsAll(!screen.cronsAll()); });
    QWidget *product = jobRowsPart(screen, summary, face.rows, toggle);
    product->setObjectName(QStringLiteral("dx2_crons_brisel"));
    QWidget *host = jobRowsPart(screen, dxH3(t("c_host"), fam), face.hosts, nullptr);
    host->setObjectName(QStringLiteral("dx2_crons_host"));

    auto *body = new QWidget;
    // The casts give both branches one type; pointers to the two layout classes have no common
    // type that the conditional operator would find by itself.
    QBoxLayout *layout = args.sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout(body))
                                         : static_cast<QBoxLayout *>(new QVBoxLayout(body));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(args.sideBySide ? kJobColumnsGap : 0);
    // Equal stretch: side by side, the two parts share the width evenly whatever their contents.
    layout->addWidget(product, 1);
    layout->addWidget(host, 1);

    DxPanelHead head;
    head.title = t("s_crons");
    return screen.panel(body, QStringLiteral("dx2_crons"), head);
}

// --- details ---------------------------------------------------------------------------------

QWidget *dxCronDetail(DxV2Screen &screen, const QString &key)
{
    const QStringList fam = screen.families();
    // The key may name a job that the current snapshot doesn't hold; the view is then a lone dash.
    const DxCronRecord *found = jobFindJob(jobPageOf(screen).crons, key);
    if (!found)
        return dxEmpty(QStringLiteral("—"), fam);
    const DxCronRecord &job = *found;
    const DxText t = screen.t();
    const DxFmt f = screen.f();
    // Running is tested first here, unlike in dxCronRank: an enabled job that fails while it runs
    // reads as running in the details, though its row has the failing colour. Being disabled is
    // added to the state instead of replacing it, as in "ok · " and the disabled text.
    QString state = job.running   ? t("c_running")
                    : job.failing ? t("c_failing")
                                  : QStringLiteral("ok");
    if (!job.enabled)
        state += QStringLiteral(" · ") + t("c_disabled");

    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("dx2_cron_detail"));
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(dxDTitle(fam, key));
    col->addWidget(dxDSub(fam, QStringLiteral("cron/run.php")));
    col->addWidget(dxDl(fam, {{t("t_state"), state},
                              {t("t_started"), f.when(job.started)},
                              {t("t_ended"), f.when(job.finished)},
                              {jobBareLabel(t, "c_dur", "t"), jobDurationOf(job, f)},
                              {jobBareLabel(t, "c_runs", "n"), f.n(job.runs)},
                              {jobBareLabel(t, "c_errors", "n"), f.n(job.errors)},
                              {t("c_error"), job.error}}));
    col->addStretch(1);
    return view;
}

QWidget *dxHostDetail(DxV2Screen &screen, const QString &key)
{
    const QStringList fam = screen.families();
    const DxHostJobRecord *found = jobFindJob(jobPageOf(screen).hostJobs, key);
    if (!found)
        return dxEmpty(QStringLiteral("—"), fam);
    const DxHostJobRecord &job = *found;
    const DxText t = screen.t();
    const DxFmt f = screen.f();
    const qint64 at = job.at;
    // Below 1 there is no reading to format. Otherwise the moment comes first and its age follows
    // in brackets, where the row has room for the age alone.
    const QString last =
        at < 1 ? t("c_no_hour") : f.when(at) + QStringLiteral(" (") + f.ago(at) + u')';
    const QString &line = job.line;

    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("dx2_host_detail"));
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(dxDTitle(fam, job.label));
    col->addWidget(dxDSub(fam, key));
    col->addWidget(dxDl(fam, {{jobBareLabel(t, "c_last", "t"), last}}));
    col->addSpacing(10);

    // The status line in a dark box, selectable, whatever the job's availability.
    class LineBox final : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            kPaintBox(p, rect(), QColor::fromRgba(kLogGround), QColor::fromRgba(kLine),
                      kJobHostBoxRadius);
        }
    };
    auto *box = new LineBox;
    box->setObjectName(QStringLiteral("dx2_host_line"));
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(12, 10, 12, 10);
    // Wraps, so a long status line can be read in full here; the fallback text keeps the box from
    // standing empty.
    auto *text = dxWrap(line.isEmpty() ? t("c_noline") : line,
                        dxMono(screen.fb(), kJobHostLineSize, kText, 400));
    text->setObjectName(QStringLiteral("dx2_host_line_text"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    inner->addWidget(text);
    col->addWidget(box);
    col->addStretch(1);
    return view;
}

} // namespace area::automation_board
