#include "view/BackupOption.h"

#include "component/RadioOption.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"

#include <QSettings>
#include <QVBoxLayout>

BackupOption::BackupOption(QWidget* parent)
    : CustomDialog(parent)
{
    setFixedWidth(480);
    setTitle(Translator::translate("备份选项"));
    // With nothing stored the row shows "Key" while the page would work by
    // layers: store what is shown, so the page follows what the user saw.
    if (!QSettings().contains(Settings::BackupKeyboard))
        QSettings().setValue(Settings::BackupKeyboard, QStringLiteral("Key"));
    auto* row = new RadioOption(Translator::translate("按键"), Settings::BackupKeyboard,
                                {QStringLiteral("Key"), QStringLiteral("Fn")}, this);
    row->setTip(Translator::translate("设置备份的按键显示，如果你的设置支持"));
    auto* layout = new QVBoxLayout;
    layout->addWidget(row);
    setContentLayout(layout);
    connect(this, &CustomDialog::beforeClosed, this, &BackupOption::valueChanged);
}

BackupOption::~BackupOption() = default;
