#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

// Loads a picture and, where it exists, its sharper "@2x" rendering beside it.
struct Picture {
    QPixmap normal;
    QPixmap sharp;
    static Picture load(const QString& path);
    // The rendering that suits a screen of the given device pixel ratio.
    const QPixmap& forRatio(qreal ratio) const { return ratio > 1.0 && !sharp.isNull() ? sharp : normal; }
};

class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;
};

// A frame with an outer and an inner bevel, as Windows panels draw them.
class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(TBevelCut BevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(TBevelCut BevelOuter READ bevelOuter WRITE setBevelOuter)
public:
    enum TBevelCut { bvNone, bvLowered, bvRaised };
    Q_ENUM(TBevelCut)

    using QFrame::QFrame;
    TBevelCut bevelInner() const { return m_inner; }
    void setBevelInner(TBevelCut cut);
    TBevelCut bevelOuter() const { return m_outer; }
    void setBevelOuter(TBevelCut cut);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelCut m_inner = bvNone;
    TBevelCut m_outer = bvRaised;
};

// A picture, drawn at its own size or stretched to the control.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Picture READ picturePath WRITE setPicture)
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
public:
    explicit TImage(QWidget* parent = nullptr);
    QString picturePath() const { return m_path; }
    void setPicture(const QString& path);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    ::Picture m_picture;
    bool m_stretch = false;
};

// A text label that reports clicks and, with AutoSize, sizes itself to its
// caption. One that takes the focus (a link) is clicked with Space; Enter goes
// on to the window, whose default button it presses. A screen reader meets
// that one as a link, which its press action follows.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(QColor FontColor READ fontColor WRITE setFontColor)
public:
    explicit TLabel(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    QColor fontColor() const;
    void setFontColor(const QColor& color);

Q_SIGNALS:
    void OnClick(QObject* Sender);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_autoSize = true;
};

// A push button that reports clicks with its sender; Enter clicks it while it has the focus.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);

Q_SIGNALS:
    void OnClick(QObject* Sender);
};
