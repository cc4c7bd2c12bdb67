/*
 * Shows width and height spin boxes and, as either changes, splits the value into its low and high
 * byte across four read-only fields. On opening it fills the boxes from DisplayModes, which fires
 * the change handlers and so fills the fields. Apply reads the four fields back as integers, emits
 * them and closes. It is enabled only while both sizes are above zero.
 */
#include "view/DisplaySetTool.h"

#include "component/Button.h"
#include "helper/Translator.h"
#include "view/DisplayModes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* sizeBox(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // Up to 10000 the high byte is at most 39, so each field holds one byte.
    box->setRange(0, 10000);
    return box;
}

} // namespace

DisplaySetTool::DisplaySetTool(QWidget* parent)
    : CustomDialog(parent)
    , m_width(sizeBox(this))
    , m_height(sizeBox(this))
    , m_apply(new Button(Translator::translate("点击自动设置"), Button::Primary, this))
{
    // The four fields, in order: width low, width high, height low, height high. They are
    // disabled, so only the spin boxes set them.
    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(this);
        field->setEnabled(false);
        m_bytes.append(field);
    }
    setFixedWidth(600);
    setTitle(Translator::translate("显示器分辨率设置工具"));

    auto* tip = new QLabel(Translator::translate("填值或者自动填写，仅支持单个显示器，有问题请咨询客服"), this);
    tip->setProperty("type", QStringLiteral("tip"));
    tip->setWordWrap(true);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(QStringLiteral("W"), this));
    sizeRow->addSpacing(8);
    sizeRow->addWidget(m_width);
    sizeRow->addSpacing(32);
    sizeRow->addWidget(new QLabel(QStringLiteral("H"), this));
    sizeRow->addSpacing(8);
    sizeRow->addWidget(m_height);
    sizeRow->addStretch();

    auto* bytesRow = new QHBoxLayout;
    for (QLineEdit* field : m_bytes)
        bytesRow->addWidget(field);

    auto* applyRow = new QHBoxLayout;
    applyRow->addWidget(m_apply);
    applyRow->addStretch();

    auto* content = new QVBoxLayout;
    content->addWidget(tip);
    content->addSpacing(16);
    content->addWidget(new QLabel(Translator::translate("显示器分辨率"), this));
    content->addSpacing(8);
    content->addLayout(sizeRow);
    content->addSpacing(16);
    content->addWidget(new QLabel(Translator::translate("参数预览"), this));
    content->addSpacing(8);
    content->addLayout(bytesRow);
    content->addSpacing(16);
    content->addWidget(new QLabel(Translator::translate("自动"), this));
    content->addSpacing(8);
    content->addLayout(applyRow);
    setContentLayout(content);

    connect(m_width, QOverload<int>::of(&QSpinBox::valueChanged), this, &DisplaySetTool::onWidthChanged);
    connect(m_height, QOverload<int>::of(&QSpinBox::valueChanged), this, &DisplaySetTool::onHeightChanged);
    connect(m_apply, &QPushButton::clicked, this, &DisplaySetTool::onClickApply);
    // Apply is disabled before filling, since both boxes start at 0.
    updateApply();
    // Filling comes after the connections so that setValue reaches the handlers and the byte
    // fields.
    fillFromScreen();
}

DisplaySetTool::~DisplaySetTool() = default;

void DisplaySetTool::onWidthChanged(int width)
{
    // For example, width 1920 gives 128 and 7, since 7 x 256 + 128 = 1920.
    m_bytes[0]->setText(QString::number(width % 256));
    m_bytes[1]->setText(QString::number(width / 256));
    updateApply();
}

void DisplaySetTool::onHeightChanged(int height)
{
    // For example, height 1080 gives 56 and 4.
    m_bytes[2]->setText(QString::number(height % 256));
    m_bytes[3]->setText(QString::number(height / 256));
    updateApply();
}

// A 0 x 0 resolution would only break the device's pointer mapping.
void DisplaySetTool::updateApply()
{
    m_apply->setEnabled(m_width->value() > 0 && m_height->value() > 0);
}

void DisplaySetTool::onClickApply()
{
    QList<int> params;
    for (QLineEdit* field : m_bytes)
        params.append(field->text().toInt());
    emit valueChanged(params);
    close();
}

// The last display listed wins, as the tip says only one is supported.
void DisplaySetTool::fillFromScreen()
{
    for (const QSize& mode : DisplayModes::current()) {
        // The loop stops at the first invalid size, keeping whatever an earlier display set.
        if (!mode.isValid())
            break;
        m_width->setValue(mode.width());
        m_height->setValue(mode.height());
    }
}
