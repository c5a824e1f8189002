// The rich rows of the detail window (task faces, photos, person outlines, players, tasks with
// their engine and requester) and the operator's control section, as blocks and widgets.
#include "kits/tv_office/office_details.h"

#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_building.h"
#include "kits/tv_office/office_card.h"
#include "kits/tv_office/office_hud.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/office_windows.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office_world/model/office_world_model.h"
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

// Indexed by the three-bit value from TaskFace, so it must keep eight entries; fewer would let a
// hash read past the end.
const QString kTaskColours[8] = {tv_office_style::kOfficeDetailWidgetsTaskColoursSandyBrown,
                                 tv_office_style::kOfficeDetailWidgetsTaskColoursDeepSkyBlue,
                                 tv_office_style::kOfficeDetailWidgetsTaskColoursSpringGreen,
                                 tv_office_style::kOfficeDetailWidgetsTaskColoursMediumOrchid,
                                 tv_office_style::kOfficeDetailWidgetsTaskColoursHotPink,
                                 tv_office_style::kOfficeDetailWidgetsTaskColoursGoldenrod,
                                 tv_office_style::kOfficeDetailWidgetsTaskColoursMediumTurquoise,
                                 tv_office_style::kOfficeDetailWidgetsTaskColoursLightSalmon};

/// The palette circle of a task without figure, with the task face when the bake has it.
class TaskFace final : public QWidget {
public:
    // The low three bits of the key's hash pick both the disc colour and the sprite set, so one
    // key gets the same face wherever it is drawn. A hash ending in 0x2D gives 0x2D & 7 = 5, the
    // goldenrod entry and the "ch:tk5:" sprites.
    TaskFace(AiOfficeV2View &view, const QString &key, int side, QWidget *parent)
        : QWidget(parent), m_view(&view), m_index(int(ov3Fnv(key) & 7))
    {
        setFixedSize(side, side);
    }

protected:
    // Paints the coloured disc first and the sprite over it. Each early return therefore leaves a
    // complete plain disc: when the view is gone, nothing is baked, the atlas is null or the bake
    // lacks this sprite.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(aiHex(kTaskColours[m_index]));
        painter.drawPath(circle);
        if (!m_view || !m_view->baked() || m_view->images().atlas.isNull())
            return;
        // The sprite name is the task index plus the pose number for standing, facing down; it has
        // to match a key of the bake's rects exactly or the face is left out.
        const QString sprite = QStringLiteral("ch:tk") + QString::number(m_index) +
                               QLatin1Char(':') +
                               QString::number(office_art::charPoseIndex(u"down", u"stand", 0, 0));
        const auto found = m_view->baked()->rects.find(sprite);
        if (found == m_view->baked()->rects.end())
            return;
        // Without the clip the rectangular sprite would paint over the corners outside the disc.
        painter.setClipPath(circle);
        paintSpriteFace(painter, m_view->images().atlas,
                        QRect(found->x, found->y, found->w, found->h), QRectF(rect()));
    }

private:
    // Clears itself when the view is destroyed, so a repaint after that still works and shows the
    // disc alone.
    QPointer<AiOfficeV2View> m_view;
    int m_index;
};

// The 8 px circle sits 1 px inside the fixed 10 px square, which leaves room for its smoothed
// edge.
class Dot final : public QWidget {
public:
    explicit Dot(QWidget *parent) : QWidget(parent) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(tv_office_style::kDotPaintEventSpringGreen));
        painter.drawEllipse(QRectF(1, 1, 8, 8));
    }
};

/// A row that answers a click (its own, the pictures' and labels' inside it).
class RowWidget final : public QWidget {
public:
    // An empty onClick gives an inert row with no hand cursor and no click handling. The body
    // tests the member because the parameter has already been moved from.
    RowWidget(std::function<void()> onClick, QWidget *parent)
        : QWidget(parent), m_onClick(std::move(onClick))
    {
        if (m_onClick) {
            setCursor(Qt::PointingHandCursor);
            setAttribute(Qt::WA_Hover, true);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the row, after dragging off it, does not count as a click. The queued
        // call has this row as its context, so Qt drops it if the row is destroyed before it runs.
        if (m_onClick && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
            // The click may close the window holding the row: run it after this event.
            QMetaObject::invokeMethod(this, m_onClick, Qt::QueuedConnection);
            return;
        }
        // The base class ignores the event, which lets it travel on to the parent widget; a
        // handled click returns earlier and stops here.
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

// Builds the picture at the row's left and returns a widget in every case, so the caller can put
// the result in its layout unchecked.
QWidget *picture(AiOfficeV2View &view, const AiOfficeDetailRow &row, QWidget *parent)
{
    switch (row.pic) {
    case AiOfficeDetailRow::Pic::Task:
        // The row holds its actor weakly. If the actor has gone by the time the row is built, or
        // there never was one, the face drawn from the row's key takes its place.
        if (std::shared_ptr<OActor> actor = row.actor.lock())
            return new AiOfficeAvatarWidget(view, actor, row.size, parent);
        return new TaskFace(view, row.key, row.size, parent);
    case AiOfficeDetailRow::Pic::Dot:
        return new Dot(parent);
    case AiOfficeDetailRow::Pic::Photo: {
        // The address to load and the headers both come from this one resolved URL; taking either
        // from row.photo directly could make them disagree.
        const QString url = v3Abs(view.input().host.baseUrl, row.photo);
        KImage::Options options;
        options.url = url;
        options.width = row.size;
        options.height = row.size;
        options.fit = KImage::Fit::Cover;
        // Half the side as corner radius turns the square into a circle: a 40 px photo gets a
        // radius of 20.
        options.radius = row.size / 2;
        options.direct = true;
        // The session's credentials go only to the workspace's own origin.
        options.headers = AiOfficePictures::headersFor(url);
        options.fallback = new AiOfficeAvatarWidget(view, nullptr, row.size);
        return new KImage(options, parent);
    }
    case AiOfficeDetailRow::Pic::Outline: {
        auto *icon = new QLabel(parent);
        icon->setObjectName(QStringLiteral("office-detail-outline"));
        // The pixmap is made for the label's pixel ratio, while the fixed size below stays in
        // logical pixels, so the icon keeps its size on dense screens.
        icon->setPixmap(KIcons::pixmap(QStringLiteral("person_outline"), row.size,
                                       QColor::fromRgba(tone::kHeading),
                                       icon->devicePixelRatioF()));
        icon->setFixedSize(row.size, row.size);
        return icon;
    }
    }
    return new QWidget(parent);
}

// These words become the second field of a row's block key, so rows that differ only in the kind
// of picture get different keys.
QString picName(AiOfficeDetailRow::Pic pic)
{
    switch (pic) {
    case AiOfficeDetailRow::Pic::Task:
        return QStringLiteral("task");
    case AiOfficeDetailRow::Pic::Dot:
        return QStringLiteral("dot");
    case AiOfficeDetailRow::Pic::Photo:
        return QStringLiteral("photo");
    case AiOfficeDetailRow::Pic::Outline:
        return QStringLiteral("outline");
    }
    return {};
}

// Joins the fields of a block key and splits them again in detailRowTexts. It is a control
// character because titles and lines may hold ordinary punctuation; a text containing it would
// shift the fields after it.
constexpr QChar kSep = QChar(0x1F);

} // namespace

// Packs a row into a block: a key spelling out what the row shows, and a function that builds the
// widget later. The block keeps its own copy of the row, and the row's actor stays weakly held.
AiOfficeBlock detailRowBlock(const AiOfficeDetailInput &in, AiOfficeDetailRow row)
{
    AiOfficeBlock block;
    block.kind = AiOfficeBlock::Kind::Widget;
    const std::shared_ptr<OActor> actor = row.actor.lock();
    QStringList parts{QStringLiteral("row"), picName(row.pic), row.title, row.subtitle};
    parts += row.lines;
    // These five fields are added even when empty, since detailRowTexts cuts them off by count.
    // The actor's address separates rows whose texts are equal but whose actors differ.
    parts += {row.key, row.photo, QString::number(row.size),
              row.selects ? QStringLiteral("selects") : QString(),
              actor ? QString::number(quintptr(actor.get()), 16) : QString()};
    block.key = parts.join(kSep);
    const QPointer<AiOfficeV2View> view = in.view;
    // Stays empty unless the row selects and the input supplies a tap factory; RowWidget then
    // treats the row as not clickable.
    std::function<void()> tap;
    if (row.selects && in.tapFor)
        tap = in.tapFor(actor);
    block.make = [view, row, tap](QWidget *parent) -> QWidget * {
        if (!view)
            return new QWidget(parent);
        return makeDetailRow(*view, row, tap, parent);
    };
    return block;
}

// Recovers the visible texts from the key: title, subtitle, then the extra lines. With one extra
// line the key has 10 parts, and mid(2, 10 - 7) returns those three. An empty subtitle keeps its
// place as an empty string; a control section's key starts with "ctl" and yields an empty list.
QStringList detailRowTexts(const AiOfficeBlock &block)
{
    if (block.kind != AiOfficeBlock::Kind::Widget || !block.key.startsWith(QLatin1String("row")))
        return {};
    QStringList parts = block.key.split(kSep);
    // Kind and picture first; the key, photo, size, tap and actor last.
    return parts.mid(2, parts.size() - 7);
}

QWidget *makeDetailRow(AiOfficeV2View &view, const AiOfficeDetailRow &row,
                       std::function<void()> tap, QWidget *parent)
{
    auto *widget = new RowWidget(std::move(tap), parent);
    widget->setObjectName(QStringLiteral("office-detail-row"));
    auto *line = new QHBoxLayout(widget);
    line->setContentsMargins(2, 3, 2, 3);
    line->setSpacing(8);
    line->addWidget(picture(view, row, widget), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel *title = officeLabel(row.title, widget, 0xFFFFFFFF, 13,
                                row.pic == AiOfficeDetailRow::Pic::Task ? 700 : 600);
    title->setObjectName(QStringLiteral("office-detail-row-title"));
    texts->addWidget(title);
    if (!row.subtitle.isEmpty()) {
        // Created empty so that the label's own font metrics can measure the text, which is then
        // cut to 360 px with an ellipsis.
        QLabel *subtitle = officeLabel(QString(), widget, tone::kAccent, 12);
        subtitle->setObjectName(QStringLiteral("office-detail-row-sub"));
        subtitle->setWordWrap(false);
        subtitle->setMinimumWidth(0);
        // With the Ignored policy the text's width does not count as a wish for space, so a long
        // subtitle cannot widen the row.
        subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        subtitle->setText(subtitle->fontMetrics().elidedText(row.subtitle, Qt::ElideRight, 360));
        subtitle->setToolTip(row.subtitle);
        texts->addWidget(subtitle);
    }
    for (const QString &more : row.lines)
        texts->addWidget(officeLabel(more, widget, tone::kDim, 12));
    line->addLayout(texts, 1);
    // Lets clicks on a label reach the row beneath it. The search is recursive and covers only
    // labels that exist now, so it has to come after the last one is added.
    for (QLabel *label : widget->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

// --- The operator's controls -----------------------------------------------------------------

AiOfficeBlock ctlBlock(const AiOfficeDetailInput &in, const kjson::Object &task)
{
    // Worked out once and captured by value below, so the key and the widget built later describe
    // the same section.
    const AiOfficeCtlSection section = ctlSection(in.tr, in.ctl, in.canPost, task);
    const QString name = kjson::str(kjson::at(task, "name"));
    AiOfficeBlock block;
    block.kind = AiOfficeBlock::Kind::Widget;
    QStringList parts{QStringLiteral("ctl"), section.title};
    parts += section.labels;
    parts += section.notes;
    // The task by its hash: the section names no task.
    parts += {section.actions.join(QLatin1Char(',')), QString::number(ov3Fnv(name), 16)};
    block.key = parts.join(kSep);
    const QPointer<AiOfficeV2View> view = in.view;
    block.make = [view, section, name](QWidget *parent) -> QWidget * {
        if (!view)
            return new QWidget(parent);
        return makeCtlSection(*view, section, name, parent);
    };
    return block;
}

// Builds the title, the action buttons when the section allows acting, and the notes in either
// case. Actions and labels are parallel lists: each action needs a label at the same index.
QWidget *makeCtlSection(AiOfficeV2View &view, const AiOfficeCtlSection &section,
                        const QString &task, QWidget *parent)
{
    QPointer<AiOfficeV2View> self(&view);
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("office-ctl"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(6);
    QLabel *title = officeLabel(section.title, box, tone::kServer, 12.5, 800);
    title->setObjectName(QStringLiteral("office-ctl-title"));
    column->addWidget(title);
    if (section.canAct) {
        auto *buttons = new QWidget(box);
        auto *flow = new KFlowLayout(buttons, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (qsizetype i = 0; i < section.actions.size(); ++i) {
            const QString action = section.actions.at(i);
            auto *button = new QPushButton(section.labels.at(i), buttons);
            button->setObjectName(QStringLiteral("office-ctl-") + action);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(
                QStringLiteral(
                    "QPushButton { background: transparent; color: %1; border: 1px solid "
                    "%2; border-radius: 6px; padding: 4px 10px; font-weight: 600; }"
                    "QPushButton:hover { background: %3; }")
                    .arg(QColor(tv_office_style::kMakeCtlSectionTextMoccasin).name(),
                         QColor(tv_office_style::kMakeCtlSectionSlateGray).name(),
                         QColor(tv_office_style::kMakeCtlSectionBackgroundBlack).name()));
            // With box as the connection's context, Qt disconnects the handler when the section is
            // destroyed, which keeps the plain box pointer valid inside it. The view may go away
            // separately and is held through a guarded pointer.
            QObject::connect(button, &QPushButton::clicked, box, [self, box, action, task] {
                // Only "defer" carries an argument, the fixed value 30; the other actions pass
                // none.
                const std::optional<int> arg =
                    action == u"defer" ? std::optional<int>(30) : std::nullopt;
                // The run lasts as long as the detail window holding the section.
                QWidget *window = box;
                // Climbs from the section itself to the nearest widget named "office-detail". If
                // no ancestor has that name, the section stays the owner of the run.
                for (QWidget *up = box; up; up = up->parentWidget()) {
                    if (up->objectName() == u"office-detail") {
                        window = up;
                        break;
                    }
                }
                // The "slots" action is sent with an empty task name, the others with the task
                // this section was built for.
                ctlRun(self, QPointer<QWidget>(window), action,
                       action == u"slots" ? QString() : task, arg);
            });
            flow->addWidget(button);
        }
        column->addWidget(buttons);
    }
    for (const QString &note : section.notes) {
        QLabel *label = officeLabel(note, box, tone::kDim, 12);
        label->setObjectName(QStringLiteral("office-ctl-note"));
        column->addWidget(label);
    }
    return box;
}

} // namespace ai_office
