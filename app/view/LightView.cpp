/*
 * Draws one key-shaped button per light and paints it from the light: a static effect in its own
 * colour, any other effect in theme colours, each labelled with its effect's name. Places come
 * from the key map when the device supports kKeyMapCommand, fitted into 800 by 420, and otherwise
 * from the simple keys laid out in one row. Clicking a light opens a modal form that writes the
 * light on every change and repaints its button; the plate's menu replaces every light with one
 * chosen effect.
 */
#include "view/LightView.h"

#include "component/FormModule/OptionGroupDialog.h"
#include "component/VirtualKey.h"
#include "component/VirtualKeyboard.h"
#include "helper/Theme.h"
#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/KeyManager.h"
#include "helper/manager/LightManager.h"
#include "helper/manager/SimpleKeyManager.h"
#include "helper/manager/VexoDevice.h"
#include "view/KeyPlate.h"
#include "view/PageRows.h"

#include <QMenu>

namespace {

constexpr int kLightCommand = 16;
constexpr int kKeyMapCommand = 22;
constexpr int kAreaWidth = 800;
constexpr int kAreaHeight = 420;
// The static effect keeps its colour at values 3, 4 and 5.
constexpr int kStaticCode = 0;
constexpr int kStaticRed = 3;

} // namespace

LightView::LightView(QWidget* parent)
    : QWidget(parent)
    , m_lights(VexoDevice::instance()->lightManager())
    , m_doc(DocHelper::instance())
    , m_keyboard(new VirtualKeyboard(this))
    // The keys are repainted after each write: a refusal is only told.
    , m_rebuilder(new RowRebuilder(this))
{
    KeyPlate::placeCentred(this, m_keyboard);

    createKeyboard();

    auto* menu = new QMenu(this);
    menu->addAction(Translator::translate("替换为..."), this, &LightView::replaceAll);
    KeyPlate::attachMenu(m_keyboard, menu);
    connect(m_keyboard, &VirtualKeyboard::actived, this, &LightView::onKeyActived);
}

LightView::~LightView() = default;

void LightView::createKeyboard()
{
    VexoDevice* device = VexoDevice::instance();
    Vexo::KeyPositions places;
    if (device->isSupport(kKeyMapCommand)) {
        for (const Vexo::Key& key : device->keyManager()->list())
            places.append(key.position());
        KeyPlate::fit(m_keyboard, places, kAreaWidth, kAreaHeight);
    } else {
        for (const Vexo::SimpleKey& key : device->simpleKeyManager()->list())
            places.append(key.position());
        // One row wide enough for every light, even where keys are fewer.
        if (!places.isEmpty()) {
            const double left = Vexo::KeyPosition::minLeft(places);
            // Every light gets the first key's width plus the left margin as spacing: width 40,
            // left 10 and 5 lights give (40 + 10) × 5 + 10 = 260.
            const double width = places.first().size().width();
            const int count = m_lights->list().size();
            m_keyboard->setSize(QSize(int((width + left) * count + left),
                                      int(Vexo::KeyPosition::maxBottom(places) + left)));
        }
    }
    for (const Vexo::Light& light : m_lights->list()) {
        const int number = light.number();
        // A light goes at the place whose index equals its number; a light without such a place
        // gets no button.
        if (number < 0 || number >= places.size())
            continue;
        VirtualKey* key = KeyPlate::addKey(m_keyboard, places.at(number), number);
        updateLight(key, number);
    }
}

void LightView::updateLight(VirtualKey* key, int number)
{
    const int index = Vexo::indexOfNumber(m_lights->list(), number);
    if (!key || index < 0)
        return;
    const Vexo::Light light = m_lights->list().at(index);
    const QList<int> values = light.values();
    Theme* theme = Theme::instance();
    // A static light read short of its colour has none to show.
    if (light.code() == kStaticCode && values.size() > kStaticRed + 2) {
        const QColor color(values.at(kStaticRed), values.at(kStaticRed + 1), values.at(kStaticRed + 2), 255);
        key->setColor(color);
        key->setHoverColor(color);
    } else {
        key->setColor(theme->primaryDark());
        key->setHoverColor(theme->accentColor());
    }
    // The label is the effect's name for every effect, static included.
    key->setText(m_doc->getModeName(kLightCommand, light.code()));
}

void LightView::onKeyActived(int id)
{
    const int index = Vexo::indexOfNumber(m_lights->list(), id);
    if (index < 0)
        return;
    const Vexo::Light light = m_lights->list().at(index);
    // Modal; the form starts from the light as it was when clicked.
    OptionGroupDialog dialog(FormGroupValue(kLightCommand, light.code(), light.values()), this);
    connect(&dialog, &OptionGroupDialog::valueChanged, this, [this, id](const FormGroupValue& data) {
        // Each change writes a whole new light under the clicked number.
        m_lights->setItem(Vexo::Light(id, data.mode(), data.values()));
        updateLight(m_keyboard->key(id), id);
    });
    // The form writes on every change; refusals are told once it is closed.
    m_rebuilder->watchWrites(m_lights, [&dialog] { dialog.exec(); });
}

void LightView::replaceAll()
{
    // Starts from effect 0 with a default light's values, not from any current light.
    OptionGroupDialog dialog(FormGroupValue(kLightCommand, 0, Vexo::Light().values()), this);
    connect(&dialog, &OptionGroupDialog::valueChanged, this, [this](const FormGroupValue& data) {
        QList<Vexo::Light> lights = m_lights->list();
        for (Vexo::Light& light : lights) {
            light.setCode(data.mode());
            light.setValues(data.values());
        }
        // One list write for all lights, each taking the same code and values.
        m_lights->setList(lights);
    });
    m_rebuilder->watchWrites(m_lights, [&dialog] { dialog.exec(); });
    // Repaints once after the dialog closes, since its change handler writes without repainting.
    for (const Vexo::Light& light : m_lights->list())
        updateLight(m_keyboard->key(light.number()), light.number());
}
