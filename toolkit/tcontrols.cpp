#include "tcontrols.h"

#include <QAccessibleWidget>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace {

// The pictures are PNG files: naming the format spares probing every image plug-in.
QPixmap loadPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}

// A picture is an image to a screen reader, named by its accessible name; Qt would present a plain
// widget as a "filler".
class AccessibleImage : public QAccessibleWidget {
public:
    explicit AccessibleImage(QWidget* image)
        : QAccessibleWidget(image, QAccessible::Graphic)
    {}
};

// A label that takes the focus is a link: its name is its text, and pressing it clicks it.
class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(TLabel* label)
        : QAccessibleWidget(label, QAccessible::Link)
    {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const TLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            auto* label = static_cast<TLabel*>(widget());
            Q_EMIT label->OnClick(label);
        }
    }
};

QAccessibleInterface* accessibleControl(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1StringView("TImage"))
        return new AccessibleImage(static_cast<QWidget*>(object));
    // Any other label is Qt's: its text is its name.
    if (className == QLatin1StringView("TLabel") &&
            static_cast<QWidget*>(object)->focusPolicy() & Qt::TabFocus)
        return new AccessibleLink(static_cast<TLabel*>(object));
    return nullptr;
}

void installAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

Picture Picture::load(const QString& path)
{
    Picture picture;
    picture.normal = loadPng(path);
    const QFileInfo file(path);
    const QString sharpPath =
            file.path() + u'/' + file.completeBaseName() + QStringLiteral("@2x.") + file.suffix();
    if (QFileInfo::exists(sharpPath)) {
        picture.sharp = loadPng(sharpPath);
        picture.sharp.setDevicePixelRatio(2.0);
    }
    return picture;
}

void TPanel::setBevelInner(TBevelCut cut)
{
    m_inner = cut;
    update();
}

void TPanel::setBevelOuter(TBevelCut cut)
{
    m_outer = cut;
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect frame = rect();
    for (TBevelCut cut : {m_outer, m_inner}) {
        if (cut == bvNone)
            continue;
        qDrawShadeRect(&painter, frame, palette(), cut == bvLowered, 1, 0);
        frame.adjust(1, 1, -1, -1);
    }
}

TImage::TImage(QWidget* parent)
    : QWidget(parent)
{
    installAccessibleControls();
}

void TImage::setPicture(const QString& path)
{
    // Decoded when first painted: a hidden window need not pay for its pictures.
    m_path = path;
    m_picture = {};
    update();
}

void TImage::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (m_picture.normal.isNull() && !m_path.isEmpty())
        m_picture = ::Picture::load(m_path);
    const QPixmap& pixmap = m_picture.forRatio(devicePixelRatioF());
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_stretch)
        painter.drawPixmap(rect(), pixmap);
    else
        painter.drawPixmap(0, 0, pixmap);
}

TLabel::TLabel(QWidget* parent)
    : QLabel(parent)
{
    installAccessibleControls();
}

void TLabel::setCaption(const QString& caption)
{
    setText(caption);
    if (m_autoSize)
        adjustSize();
}

void TLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        adjustSize();
}

QColor TLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TLabel::setFontColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void TLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (m_autoSize && event->type() == QEvent::FontChange)
        adjustSize();
}

void TLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // A label that takes the focus shows it, so a keyboard user sees which link Space follows.
    if (hasFocus()) {
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT OnClick(this);
}

void TLabel::keyPressEvent(QKeyEvent* event)
{
    // Space follows a focused link, as it presses a focused button.
    if (event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::KeypadModifier)) {
        Q_EMIT OnClick(this);
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    // As on Windows, Enter clicks the focused button, not only Space.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] { Q_EMIT OnClick(this); });
}
