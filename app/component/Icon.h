#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

class CustomDialog;
class ToolTip;

// Flat button showing one Font Awesome glyph.
class Icon : public QPushButton
{
    Q_OBJECT
public:
    Icon(int glyph, QWidget* parent = nullptr);
    Icon(int glyph, const QString& tip, QWidget* parent = nullptr);
    ~Icon() override;

    using QPushButton::setIcon;
    void setIcon(int glyph);
    int glyph() const { return m_glyph; }
    ToolTip* toolTipWidget() const;

protected:
    void setGlyph(int glyph, const QVariantMap& options);

private:
    // The tip closes itself on close(); the guard keeps it from being freed twice.
    QPointer<ToolTip> m_toolTip;
    int m_glyph = 0;
};

// Glyph drawn in the accent colour.
class ActiveIcon : public Icon
{
    Q_OBJECT
public:
    ActiveIcon(int glyph, const QString& tip, QWidget* parent = nullptr);
    ~ActiveIcon() override;
};

class CloseIcon : public Icon
{
    Q_OBJECT
public:
    CloseIcon(CustomDialog* dialog, QWidget* parent = nullptr);
    ~CloseIcon() override;

signals:
    void beforeClose();

private:
    QPointer<CustomDialog> m_dialog;
};

class MiniIcon : public Icon
{
    Q_OBJECT
public:
    MiniIcon(CustomDialog* dialog, QWidget* parent = nullptr);
    ~MiniIcon() override;

private:
    QPointer<CustomDialog> m_dialog;
};

class WindowIcon : public Icon
{
    Q_OBJECT
public:
    WindowIcon(CustomDialog* dialog, QWidget* parent = nullptr);
    ~WindowIcon() override;

private:
    QPointer<CustomDialog> m_dialog;
};

// A glyph shown as the text of a label.
class TextIcon : public QLabel
{
    Q_OBJECT
public:
    explicit TextIcon(int glyph, QWidget* parent = nullptr);
    ~TextIcon() override;
};
