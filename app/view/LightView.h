#pragma once

#include <QWidget>

class DocHelper;
class LightManager;
class RowRebuilder;
class VirtualKey;
class VirtualKeyboard;

// The lights, one key-shaped button each at a key's place, painted and
// labelled after the light's effect.
class LightView : public QWidget
{
    Q_OBJECT
public:
    explicit LightView(QWidget* parent = nullptr);
    ~LightView() override;

    VirtualKeyboard* keyboard() const { return m_keyboard; }

    void onKeyActived(int id);
    void replaceAll();
    void updateLight(VirtualKey* key, int number);
    void createKeyboard();

private:
    LightManager* m_lights;
    DocHelper* m_doc;
    VirtualKeyboard* m_keyboard;
    RowRebuilder* m_rebuilder;
};
