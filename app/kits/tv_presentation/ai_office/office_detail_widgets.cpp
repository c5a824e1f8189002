// The widgets of the detail window's blocks: lines, sections, KPI tiles, hour charts, list rows
// (avatars, task faces, badges, photos) and the operator's control section.
#include "kits/tv_presentation/ai_office/office_details.h"

#include "kits/tv_presentation/ai/ai_kit.h"
#include "kits/tv_presentation/ai_office/office_building.h"
#include "kits/tv_presentation/ai_office/office_card.h"
#include "kits/tv_presentation/ai_office/office_hud.h"
#include "kits/tv_presentation/ai_office/office_view.h"
#include "kits/tv_presentation/ai_office/office_windows.h"
#include "kits/tv_presentation/model/office_art/office_art.h"
#include "ui/image/image.h"
#include "ui/kit/flow_layout.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace office_world;

namespace ai_office {

namespace {

// Turns the detail window's plain blocks into Qt widgets. detailRender passes the list to
// renderInto, which walks it in order, appends a widget for each block to the caller's column and
// calls itself for a section's children, so nested blocks land in the same column as their
// heading. The helpers build rows, tiles, charts and controls under a parent widget, which owns
// them from then on. Clicks and paints come after the build, so handlers and TaskFace hold the
// view through a QPointer, and row clicks hold the actor weakly; both are checked before use.
constexpr QRgb kHeading = 0xFFB9B2CC;

// Holds exactly eight entries because TaskFace masks its hash to 0..7; a shorter table would be
// read past its end.
const QString kTaskColours[8] = {QStringLiteral("#ff9f43"), QStringLiteral("#57b8ff"),
                                 QStringLiteral("#5af27a"), QStringLiteral("#c47dff"),
                                 QStringLiteral("#ff6b9a"), QStringLiteral("#ffd166"),
                                 QStringLiteral("#4ecdc4"), QStringLiteral("#f78c6b")};

// The plain text format is set before the text, so characters that look like markup in a name or
// title from the server show literally. Wrapping is on by default; callers that need a single
// line, such as badges and KPI values, switch it off afterwards.
QLabel *textLabel(const QString &text, QWidget *parent, QColor colour, double px, int weight = 400)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(vaduFont(px, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

/// The palette circle of a task without figure, with the task face when the bake has it.
class TaskFace final : public QWidget {
public:
    // The low three bits of the key's hash pick both the colour and the face, so a task keeps its
    // look each time the window is rebuilt. A hash of 13 gives 13 & 7 = 5, which is the sixth
    // colour.
    TaskFace(AiOfficeV2View &view, const QString &key, int side, QWidget *parent)
        : QWidget(parent), m_view(&view), m_index(int(ov3Fnv(key) & 7))
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(aiHex(kTaskColours[m_index]));
        painter.drawPath(circle);
        // The coloured circle is already painted here, so it stands alone as the picture while the
        // view is gone, not yet baked or without an atlas.
        if (!m_view || !m_view->baked() || m_view->images().atlas.isNull())
            return;
        // For index 5 the name starts with "ch:tk5:" and ends in the number of the pose that
        // stands facing down. It has to match the bake's naming exactly; a name the bake lacks
        // leaves just the circle.
        const QString sprite = QStringLiteral("ch:tk") + QString::number(m_index) +
                               QLatin1Char(':') +
                               QString::number(office_art::charPoseIndex(u"down", u"stand", 0, 0));
        const auto found = m_view->baked()->rects.find(sprite);
        if (found == m_view->baked()->rects.end())
            return;
        // Without the clip the square sprite would paint over the corners outside the circle.
        painter.setClipPath(circle);
        paintSpriteFace(painter, m_view->images().atlas,
                        QRect(found->x, found->y, found->w, found->h), QRectF(rect()));
    }

private:
    // Becomes null when the view is destroyed, so a late repaint of an open row finds no dangling
    // pointer.
    QPointer<AiOfficeV2View> m_view;
    int m_index;
};

class Dot final : public QWidget {
public:
    explicit Dot(QWidget *parent) : QWidget(parent) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(detail_tone::kGreen));
        // The inset of one pixel keeps the antialiased edge of the 8 pixel dot inside the 10 pixel
        // widget.
        painter.drawEllipse(QRectF(1, 1, 8, 8));
    }
};

/// A row that answers a click (its own, the pictures' and labels' inside it).
class RowWidget final : public QWidget {
public:
    RowWidget(std::function<void()> onClick, QWidget *parent)
        : QWidget(parent), m_onClick(std::move(onClick))
    {
        // A row without a callback keeps the normal cursor and gets no hover state, so it doesn't
        // look clickable.
        if (m_onClick) {
            setCursor(Qt::PointingHandCursor);
            setAttribute(Qt::WA_Hover, true);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the row and released outside it doesn't count as a click.
        // The queued call has this row as its context, so Qt drops it if the row is destroyed
        // first.
        if (m_onClick && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
            // The click may close the window holding the row: run it after this event.
            QMetaObject::invokeMethod(this, m_onClick, Qt::QueuedConnection);
            // Skipping the base handler leaves the event accepted, so it doesn't travel on to the
            // parent widget.
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

QWidget *picture(AiOfficeV2View &view, const AiOfficeDetailRow &row, QWidget *parent)
{
    switch (row.pic) {
    case AiOfficeDetailRow::Pic::Actor:
        return new AiOfficeAvatarWidget(view, row.actor.lock(), row.size, parent);
    case AiOfficeDetailRow::Pic::Task:
        // The actor may have left since the block was made. It is locked once and held through the
        // construction; when it is gone, the face derived from the key takes over.
        if (std::shared_ptr<OActor> actor = row.actor.lock())
            return new AiOfficeAvatarWidget(view, actor, row.size, parent);
        return new TaskFace(view, row.key, row.size, parent);
    case AiOfficeDetailRow::Pic::Badge: {
        QLabel *badge =
            textLabel(row.badge, parent, QColor::fromRgba(detail_tone::kAccent), 13.5, 800);
        // A fixed, unwrapped column makes the titles of badge rows start at the same place,
        // whether the badge is "#1" or "#12".
        badge->setWordWrap(false);
        badge->setFixedWidth(34);
        return badge;
    }
    case AiOfficeDetailRow::Pic::Dot:
        return new Dot(parent);
    case AiOfficeDetailRow::Pic::Photo: {
        const QString url = v3Abs(view.input().host.baseUrl, row.photo);
        KImage::Options options;
        options.url = url;
        options.width = row.size;
        options.height = row.size;
        options.fit = KImage::Fit::Cover;
        // Half the side as radius turns the square into a circle: a size of 28 gives 14.
        options.radius = row.size / 2;
        options.direct = true;
        // Takes the resolved address, the same one the image is loaded from, so the headers are
        // chosen for the real target and not for a relative path.
        options.headers = AiOfficePictures::headersFor(url);
        options.fallback = new AiOfficeAvatarWidget(view, nullptr, row.size);
        return new KImage(options, parent);
    }
    case AiOfficeDetailRow::Pic::Outline: {
        auto *icon = new QLabel(parent);
        // The pixmap is made for the screen's pixel ratio while the label is fixed to the logical
        // size, which keeps the icon sharp on dense screens.
        icon->setPixmap(KIcons::pixmap(QStringLiteral("person_outline"), row.size,
                                       QColor::fromRgba(kHeading), icon->devicePixelRatioF()));
        icon->setFixedSize(row.size, row.size);
        return icon;
    }
    }
    return new QWidget(parent);
}

QWidget *rowWidget(AiOfficeV2View &view, const AiOfficeDetailRow &row, QWidget *parent)
{
    std::function<void()> onClick;
    if (row.selects) {
        QPointer<AiOfficeV2View> self(&view);
        // A weak reference, so an open window doesn't keep an actor alive after the simulation has
        // let it go.
        std::weak_ptr<OActor> target = row.actor;
        onClick = [self, target, parent] {
            // The actor is locked before the window closes and stays alive until v3Select has run.
            // `parent` is captured as a raw pointer, which holds because the call is queued on the
            // row, a child of `parent`, and is dropped together with it.
            const std::shared_ptr<OActor> actor = target.lock();
            if (!self || !actor)
                return;
            if (parent)
                KOverlayHost::close(parent, std::nullopt);
            const qint64 us = self->v3Ui() ? self->v3Ui()->nowUs() : 0;
            self->v3Select(actor, us);
        };
    }
    auto *widget = new RowWidget(onClick, parent);
    widget->setObjectName(QStringLiteral("office-detail-row"));
    auto *line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(10);
    line->addWidget(picture(view, row, widget), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    if (!row.title.isEmpty()) {
        QLabel *title = textLabel(row.title, widget, Qt::white, 13.5,
                                  row.pic == AiOfficeDetailRow::Pic::Task ? 700 : 400);
        title->setObjectName(QStringLiteral("office-detail-row-title"));
        texts->addWidget(title);
    }
    if (!row.subtitle.isEmpty()) {
        QLabel *subtitle = textLabel(row.subtitle, widget, QColor::fromRgba(detail_tone::kAccent), 12);
        subtitle->setWordWrap(false);
        // An unwrapped label would otherwise demand its full text width and push the window wider;
        // with a minimum of 1 a long subtitle is cut instead.
        subtitle->setMinimumWidth(1);
        texts->addWidget(subtitle);
    }
    for (const QString &more : row.lines)
        texts->addWidget(textLabel(more, widget, QColor::fromRgba(detail_tone::kDim), 12));
    line->addLayout(texts, 1);
    return widget;
}

QWidget *kpiTile(const QString &value, const QString &label, QWidget *parent)
{
    auto *tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("office-kpi"));
    tile->setAttribute(Qt::WA_StyledBackground, true);
    // The selector matches the object name set above, so the frame applies to the tile and isn't
    // inherited by the labels inside it. Changing one name without the other loses the frame.
    tile->setStyleSheet(QStringLiteral("#office-kpi { background: #241E35; border: 1px solid "
                                       "#3A3150; border-radius: 10px; }"));
    tile->setMinimumWidth(104);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    QLabel *big = textLabel(value, tile, Qt::white, 20, 800);
    big->setWordWrap(false);
    column->addWidget(big);
    column->addWidget(textLabel(label, tile, QColor::fromRgba(detail_tone::kDim), 11));
    return tile;
}

QWidget *hoursWidget(AiOfficeV2View &view, const AiOfficeDetailBlock &block, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(4);
    QLabel *title =
        textLabel(view.text(QStringLiteral("ov3_table")).toUpper(), box, QColor::fromRgba(kHeading), 11, 800);
    column->addWidget(title);
    QList<AiOfficeHoursRow> rows;
    qint64 total = 0;
    for (const auto &[label, raw] : block.series) {
        // A series that isn't a row of 24 is left out with its legend, and the remaining series
        // still make a chart.
        const std::optional<std::vector<int>> counts = detailHourRow(raw);
        if (!counts)
            continue;
        AiOfficeHoursRow row;
        row.label = label;
        row.counts = QList<int>(counts->begin(), counts->end());
        total += row.total();
        rows.append(row);
    }
    // Rows that are valid but sum to zero get the same "none today" text as no rows, in place of
    // an empty chart. The caption below is added in both cases.
    if (rows.isEmpty() || total == 0) {
        column->addWidget(textLabel(view.text(QStringLiteral("ov3_today_none")), box,
                                    QColor::fromRgba(detail_tone::kDim), 12));
    } else {
        auto *chart = new AiOfficeHoursChart(box);
        chart->setObjectName(QStringLiteral("office-detail-chart"));
        chart->setRows(rows);
        column->addWidget(chart);
    }
    if (!block.text.isEmpty())
        column->addWidget(textLabel(block.text, box, QColor::fromRgba(detail_tone::kDim), 12));
    return box;
}

QWidget *controlsWidget(AiOfficeV2View &view, const kjson::Object &task, QWidget *parent)
{
    QPointer<AiOfficeV2View> self(&view);
    // The view may go while the window is still open; the key then stands in for the text.
    const OTr tr = [self](const QString &key, const OTextValues &values) {
        return self ? self->text(key, values) : key;
    };
    const AiOfficeCtlSection section =
        ctlSection(tr, view.v3State().ctl, view.hasExtras(), task);
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("office-ctl"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(6);
    QLabel *title = textLabel(section.title, box, QColor::fromRgba(detail_tone::kAmber), 12.5, 800);
    title->setObjectName(QStringLiteral("office-ctl-title"));
    column->addWidget(title);
    if (section.canAct) {
        auto *buttons = new QWidget(box);
        auto *flow = new KFlowLayout(buttons, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        const QString name = kjson::str(kjson::at(task, "name"));
        // Labels are read by the index of the action, so ctlSection has to return both lists with
        // the same length and order.
        for (qsizetype i = 0; i < section.actions.size(); ++i) {
            const QString action = section.actions.at(i);
            auto *button = new QPushButton(section.labels.at(i), buttons);
            button->setObjectName(QStringLiteral("office-ctl-") + action);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QStringLiteral(
                "QPushButton { background: transparent; color: #FFE9B8; border: 1px solid "
                "#6B5E86; border-radius: 6px; padding: 4px 10px; font-weight: 600; }"
                "QPushButton:hover { background: #2C2541; }"));
            QObject::connect(button, &QPushButton::clicked, box, [self, box, action, name] {
                // "defer" is the one action that gets its argument here. For "slots" the missing
                // count is what makes ctlRun ask for one.
                const std::optional<int> arg =
                    action == u"defer" ? std::optional<int>(30) : std::nullopt;
                // The run lasts as long as the detail window holding the section.
                QWidget *window = box;
                // Climbs from the section to the widget named "office-detail". If no ancestor has
                // that name, the section itself bounds the run.
                for (QWidget *up = box; up; up = up->parentWidget()) {
                    if (up->objectName() == u"office-detail") {
                        window = up;
                        break;
                    }
                }
                // "slots" concerns the whole system, so it goes out without a task name; the other
                // actions name the task, copied when the section was built.
                ctlRun(self, QPointer<QWidget>(window), action,
                       action == u"slots" ? QString() : name, arg);
            });
            flow->addWidget(button);
        }
        column->addWidget(buttons);
    }
    for (const QString &note : section.notes)
        column->addWidget(textLabel(note, box, QColor::fromRgba(detail_tone::kDim), 12));
    return box;
}

void renderInto(AiOfficeV2View &view, const AiOfficeDetailBlocks &blocks, QWidget *parent,
                QVBoxLayout *column)
{
    for (const AiOfficeDetailBlock &block : blocks) {
        switch (block.kind) {
        case AiOfficeDetailBlock::Kind::Line: {
            // An explicit colour wins over `dim`, and `dim` over white. The font size looks at
            // `dim` alone, so a line that is both coloured and dim keeps its colour at size 12.
            const QColor colour = block.colour.isValid() ? block.colour
                                  : block.dim            ? QColor::fromRgba(detail_tone::kDim)
                                                         : QColor(Qt::white);
            QLabel *label = textLabel(block.text, parent, colour, block.dim ? 12 : 13.5);
            label->setObjectName(QStringLiteral("office-detail-line"));
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            column->addWidget(label);
            break;
        }
        case AiOfficeDetailBlock::Kind::Section: {
            column->addSpacing(12);
            QLabel *heading = textLabel(block.title.toUpper(), parent, QColor::fromRgba(kHeading), 11, 800);
            heading->setObjectName(QStringLiteral("office-detail-section"));
            QFont font = heading->font();
            font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
            heading->setFont(font);
            column->addWidget(heading);
            // Children share the parent and the column, so a section adds no indent and its blocks
            // simply follow the heading.
            renderInto(view, block.children, parent, column);
            break;
        }
        case AiOfficeDetailBlock::Kind::Kpis: {
            auto *row = new QWidget(parent);
            auto *flow = new KFlowLayout(row, 6, 6);
            flow->setContentsMargins(0, 4, 0, 4);
            for (const auto &[value, label] : block.kpis) {
                // A pair is dropped only when both halves are empty; a label without a value still
                // gets its tile.
                if (value.isEmpty() && label.isEmpty())
                    continue;
                flow->addWidget(kpiTile(value, label, row));
            }
            column->addWidget(row);
            break;
        }
        case AiOfficeDetailBlock::Kind::Hours:
            column->addWidget(hoursWidget(view, block, parent));
            break;
        case AiOfficeDetailBlock::Kind::Row:
            column->addWidget(rowWidget(view, block.row, parent));
            break;
        case AiOfficeDetailBlock::Kind::Controls:
            column->addWidget(controlsWidget(view, block.task, parent));
            break;
        }
    }
}

} // namespace

void detailRender(AiOfficeV2View &view, const AiOfficeDetailBlocks &blocks, QWidget *parent,
                  QVBoxLayout *column)
{
    // Only appends, so on a refresh the caller has to empty the column first or the old widgets
    // stay above the new ones.
    renderInto(view, blocks, parent, column);
}

} // namespace ai_office
