#pragma once

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "component/VirtualKey.h"

class QButtonGroup;
class CustomShadowEffect;
class Theme;

// The plate that holds a device's keys, numbers them and marks one active.
class VirtualKeyboard : public QWidget
{
    Q_OBJECT
public:
    explicit VirtualKeyboard(QWidget* parent = nullptr);
    ~VirtualKeyboard() override;

    void addKey(VirtualKey* key, const QPoint& position, int id);
    VirtualKey* key(int id) const;
    int keyId(VirtualKey* key) const;
    void setActiveKey(VirtualKey* key);
    VirtualKey* activeKey() const { return m_activeKey; }
    void setSize(const QSize& size);
    void setRadius(double radius);

    QSize sizeHint() const override;

signals:
    void actived(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Theme* m_theme;
    QButtonGroup* m_group;
    // Pages rebuild their keys; a guarded pointer never reaches a deleted one.
    QPointer<VirtualKey> m_activeKey;
    QSize m_size{0, 0};
    double m_radius = 0.0;
    QColor m_plateColor{Qt::black};
    CustomShadowEffect* m_shadow;
};
